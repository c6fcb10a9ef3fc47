// Pattern streams as they arrive in pattern and quilt files: read, and when
// the reader accepts the bytes, transform and write the pattern again.
#include <cstdint>
#include <cstdio>
#include <sstream>

#include "model/PointManager.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::freopen("/dev/null", "w", stdout);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::stringstream in(std::string(reinterpret_cast<const char*>(data), size));
  PointManager pm(PointManagerType::PatternManager);
  if (pm.ReadStream(in) == 0) {
    pm.CalcTrans(0);
    std::stringstream out;
    pm.WriteStreamV2(out);
  }
  return 0;
}
