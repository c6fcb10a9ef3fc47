// The interactive library pass over two equal libraries: every file is
// compared once in each direction.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "BenchProgram.h"
#include "TempRoot.h"
#include "UsbDrive.h"
#include "app/InterfaceManager.h"
#include "mrlib/paths.h"
#include "screens/transfer/Synchronize.h"

namespace {

// 20 catalogs of 100 files of 100,000 bytes give 2,000 files and 200 MB on each side.
const int kCatalogs = 20;
const int kFilesPerCatalog = 100;
const int kFileBytes = 100 * 1000;

void WriteLibrary(const std::string& userdata, const std::string& content) {
  for (int c = 0; c < kCatalogs; ++c) {
    const std::string catalog = userdata + "patterns/Catalog" + std::to_string(c) + "/";
    std::filesystem::create_directories(catalog);
    for (int f = 0; f < kFilesPerCatalog; ++f)
      std::ofstream(catalog + "p" + std::to_string(f) + ".vlp", std::ios::binary) << content;
  }
}

void BM_TwoWayPassOverEqualLibraries(benchmark::State& state) {
  BenchProgram program(state);
  if (!program.ok) return;
  testsupport::TempSysRoot sysroot;
  testsupport::UsbDriveStandIn drive;
  std::string content(kFileBytes, '\0');
  // The same fixed byte pattern goes to both libraries, so every comparison finds equal files.
  for (int i = 0; i < kFileBytes; ++i) content[i] = static_cast<char>(i * 7919 % 251);
  WriteLibrary(mrlib::ProgramRoot() + "userdata/", content);
  // The drive copy sits under the program bundle's userdata folder, mirroring the program's own
  // library.
  WriteLibrary(drive.Path("DORN.app/Contents/Resources/userdata/"), content);
  Glob::ifmgr->ShowScreen("MainMenu");
  Synchronize* screen = dynamic_cast<Synchronize*>(Glob::ifmgr->GetScreen("Synchronize").get());
  // Every file logs lines; the log would dominate the measurement.
  std::fflush(stdout);
  // The real stdout is kept so it can be restored after the loop; the flush above sends pending
  // output there first, not into /dev/null.
  const int savedstdout = dup(1);
  const int devnull = open("/dev/null", O_WRONLY);
  dup2(devnull, 1);
  close(devnull);
  for (auto _ : state) {
    // Only the second work step is timed; finding the drive and mirroring the program data stay
    // outside the figure.
    state.PauseTiming();
    drive.mounted = true;
    Glob::ifmgr->ShowScreen("Synchronize");
    screen->OnThreadLoop();  // finds the drive, mirrors the program data
    state.ResumeTiming();
    screen->OnThreadLoop();  // the whole pass
    state.PauseTiming();
    // Leaving for the main menu makes the next ShowScreen start the pass afresh.
    Glob::ifmgr->ShowScreen("MainMenu");
    state.ResumeTiming();
  }
  std::fflush(stdout);
  dup2(savedstdout, 1);
  close(savedstdout);
  state.counters["same"] = screen->samecount;
  // Each file is compared in both directions: two iterations give 2 × 2,000 × 2 = 8,000 items.
  state.SetItemsProcessed(state.iterations() * kCatalogs * kFilesPerCatalog * 2);
}
BENCHMARK(BM_TwoWayPassOverEqualLibraries)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
