// Quilt files as they arrive from other machines: load, and when the loader
// accepts the bytes, generate the stitch path, walk it and save the quilt.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

#include "app/core/Glob.h"
#include "model/QuiltManager.h"

namespace {
std::string folder;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::freopen("/dev/null", "w", stdout);
  char pattern[] = "/tmp/marlo-fuzz-quilt-XXXXXX";
  folder = mkdtemp(pattern);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input = folder + "/input.vlq";
  std::ofstream(input, std::ios::binary).write(reinterpret_cast<const char*>(data), size);
  Glob::qmgr.reset(new QuiltManager);
  QuiltManager& quilt = *Glob::qmgr;
  if (quilt.LoadFile(input) == 0) {
    SequenceManager& order = *quilt.seqmgr;
    order.GenerateSequence();
    const float length = order.sequence.empty() ? 0 : order.sequence.back().distance;
    order.PointAtDistance(length / 3);
    order.AngleChange(length / 2, 1, 10);
    order.NextDwellPoint(order.curdistance);
    quilt.WriteFile(folder + "/output.vlq");
  }
  Glob::qmgr.reset();
  return 0;
}
