// Foreign pattern files as they come from a USB drive: the same bytes read
// as an RX file, an SSD file and a DXF drawing.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "model/ForeignPatterns.h"
#include "model/PatternManager.h"

namespace {
std::string path;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::freopen("/dev/null", "w", stdout);
  char name[] = "/tmp/fuzz-foreign-XXXXXX";
  const int fd = mkstemp(name);
  if (fd >= 0) close(fd);
  path = name;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return 0;
  std::fwrite(data, 1, size, file);
  std::fclose(file);
  const foreignpatterns::StatusLine ignore = [](const std::string&) {};
  PatternManager rx, ssd, dxf;
  foreignpatterns::ReadRx(path, "f.rxp", nullptr, rx, ignore);
  foreignpatterns::ReadSsd(path, "f.ssd", ssd, ignore);
  foreignpatterns::ReadDxf(path, "f.dxf", dxf, ignore);
  return 0;
}
