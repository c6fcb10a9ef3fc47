// One libFuzzer target per reader: the build names the reader in
// MARLO_FUZZ_READER.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "readers.h"

namespace {
fuzzreaders::Reader reader;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  reader = fuzzreaders::Find(MARLO_FUZZ_READER);
  if (!reader) abort();
  // The readers log every step; the fuzzer's own report goes to stderr.
  std::freopen("/dev/null", "w", stdout);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  reader(data, size);
  return 0;
}
