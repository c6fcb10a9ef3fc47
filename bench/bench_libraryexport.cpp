// The library listings of the export screen on a large library.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "TempRoot.h"
#include "screens/USBLogCopy.h"

namespace {

const int kCatalogs = 20;
const int kFilesPerCatalog = 500;

void BM_ThreeListingsOfTenThousandFiles(benchmark::State& state) {
  testsupport::TempFolder library("bench-listing");
  for (int c = 0; c < kCatalogs; ++c) {
    const std::string catalog = library.path + "/Catalog " + std::to_string(c);
    std::filesystem::create_directories(catalog);
    for (int f = 0; f < kFilesPerCatalog; ++f) std::ofstream(catalog + "/p" + std::to_string(f) + ".vlp") << f;
  }
  for (auto _ : state)
    for (const libraryexport::Library& l : libraryexport::kLibraries)
      benchmark::DoNotOptimize(libraryexport::Listing(library.path, l.heading));
}
BENCHMARK(BM_ThreeListingsOfTenThousandFiles)->Unit(benchmark::kMillisecond);

}  // namespace
