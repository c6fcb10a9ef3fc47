// Sequence streams at the end of quilt files: read, then write the order again.
#include <cstdint>
#include <cstdio>
#include <sstream>

#include "model/SequenceManager.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::freopen("/dev/null", "w", stdout);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::stringstream in(std::string(reinterpret_cast<const char*>(data), size));
  SequenceManager order;
  order.ReadStream(in);
  if (order.current >= order.patinames.size() || order.patinames.size() != order.pattranstype.size())
    __builtin_trap();
  std::stringstream out;
  order.WriteStream(out);
  return 0;
}
