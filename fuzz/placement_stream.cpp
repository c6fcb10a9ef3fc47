// Placement streams: the first byte chooses the version, the rest is read.
#include <cstdint>
#include <cstdio>
#include <sstream>

#include "model/PatternManager.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::freopen("/dev/null", "w", stdout);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::stringstream in(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
  PatternManager pm;
  pm.AddPoint(0, 0);
  pm.AddPoint(1, 1);
  pm.SetVersion(data[0] % 2 + 1);
  if (pm.ReadStreamExtended(in) == 0) pm.CalcTrans(0);
  return 0;
}
