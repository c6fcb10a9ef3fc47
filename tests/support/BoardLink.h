#pragma once
#include <unistd.h>

#include <initializer_list>
#include <string>

#include "boardsim/BoardServer.h"

namespace testsupport {

// A command or query as the link frames it: the bytes, then their sum modulo 128.
inline std::string Framed(std::initializer_list<int> values) {
  std::string bytes;
  unsigned sum = 0;
  for (int v : values) bytes += static_cast<char>(v), sum += static_cast<unsigned char>(v);
  return bytes + static_cast<char>(sum & 0x7F);
}

// The bytes the simulated board heard since the last call, once the last of
// them had time to arrive.
inline std::string TakeHeard(boardsim::BoardServer& server) {
  usleep(20000);
  return server.With([](boardsim::BoardCore& b) {
    std::string heard = b.heard;
    b.heard.clear();
    return heard;
  });
}

}  // namespace testsupport
