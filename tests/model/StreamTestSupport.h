#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace modeltest {

inline std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(MARLO_FIXTURES_DIR) + "/model/" + name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

template <class T>
std::string Bytes(T value) {
  return std::string(reinterpret_cast<const char*>(&value), sizeof value);
}
inline std::string U32(uint32_t v) { return Bytes(v); }
inline std::string F32(float v) { return Bytes(v); }
inline std::string I16(int16_t v) { return Bytes(v); }

typedef std::function<int(const std::string&)> Reader;

// Files come from other machines: every damaged variant of a valid stream
// must be read or refused without a crash, and a cut-off stream never
// succeeds. Returns, per flipped bit, what the reader made of it.
inline std::vector<int> FeedDamagedCopies(const std::string& valid, const Reader& read) {
  testing::internal::CaptureStdout();
  for (size_t length = 0; length < valid.size(); length++)
    EXPECT_EQ(-1, read(valid.substr(0, length))) << "cut at " << length;
  std::vector<int> flipresults;
  for (size_t bit = 0; bit < valid.size() * 8; bit++) {
    std::string flipped = valid;
    flipped[bit / 8] ^= char(1 << (bit % 8));
    flipresults.push_back(read(flipped));
  }
  for (size_t at = 0; at + 4 <= valid.size(); at++) {
    std::string oversized = valid;
    std::memcpy(&oversized[at], "\xff\xff\xff\x7f", 4);
    read(oversized);
  }
  testing::internal::GetCapturedStdout();
  return flipresults;
}

}  // namespace modeltest
