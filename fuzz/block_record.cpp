// Block records of quilt files: read, then ask the block what its users ask.
#include <cstdint>
#include <cstdio>
#include <sstream>

#include "model/BlockManager.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::freopen("/dev/null", "w", stdout);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::stringstream in(std::string(reinterpret_cast<const char*>(data), size));
  BlockManager block;
  if (block.ReadStreamForQuilt(in) == 0) {
    block.GetSnapPoints();
    PatternManager probe;
    probe.AddPoint(0, 0);
    probe.AddPoint(1, 1);
    probe.CalcTrans(0);
    block.PercentInside(&probe);
    std::stringstream out;
    block.WriteStreamForQuilt(out);
  }
  return 0;
}
