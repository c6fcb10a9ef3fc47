// The library listings of the export screen on a large library.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "DataRoot.h"
#include "TempRoot.h"
#include "UsbDrive.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "model/QuiltManager.h"
#include "mrlib/Timer.h"
#include "screens/transfer/USBLogCopy.h"

namespace {

// Twenty catalogs of 500 files give the 10,000 files of the benchmark's name, and each file holds
// only its own number, so the listings meet many small files.
const int kCatalogs = 20;
const int kFilesPerCatalog = 500;

void BM_ThreeListingsOfTenThousandFiles(benchmark::State& state) {
  testsupport::TempFolder library("bench-listing");
  for (int c = 0; c < kCatalogs; ++c) {
    const std::string catalog = library.path + "/Catalog " + std::to_string(c);
    std::filesystem::create_directories(catalog);
    for (int f = 0; f < kFilesPerCatalog; ++f) std::ofstream(catalog + "/p" + std::to_string(f) + ".vlp") << f;
  }
  // The library is built once before timing, and each iteration lists it once for every entry of
  // kLibraries, under that library's heading.
  for (auto _ : state)
    for (const libraryexport::Library& l : libraryexport::kLibraries)
      benchmark::DoNotOptimize(libraryexport::Listing(library.path, l.heading));
}
BENCHMARK(BM_ThreeListingsOfTenThousandFiles)->Unit(benchmark::kMillisecond);

// The screen manager, timing every step of the progress box: the gaps
// between two updates and between two redraws of its turning indicator,
// within each box (-1 marks where one box ends).
class TimedInterfaceManager : public InterfaceManager {
 public:
  // Every reading of the clock is recorded, and because the method is const the vectors are
  // mutable.
  long long NowMs() const override {
    const long long now = InterfaceManager::NowMs();
    updates.push_back(now);
    return now;
  }
  void AdvanceProgressIndicator() override {
    redraws.push_back(InterfaceManager::NowMs());
    InterfaceManager::AdvanceProgressIndicator();
  }
  // The -1 markers close each box, so the pause between two boxes is never taken as a gap.
  void RemoveProgressBox(bool update) override {
    updates.push_back(-1);
    redraws.push_back(-1);
    InterfaceManager::RemoveProgressBox(update);
  }
  // Gaps touching a -1 are skipped: for {10, 40, -1, 100, 130} the pairs 10-40 and 100-130 give 30
  // and the pairs around -1 count nothing, so the result is 30, while fewer than two entries give
  // 0.
  static long long LongestGap(const std::vector<long long>& times) {
    long long gap = 0;
    for (size_t i = 1; i < times.size(); ++i)
      if (times[i] >= 0 && times[i - 1] >= 0) gap = std::max(gap, times[i] - times[i - 1]);
    return gap;
  }
  mutable std::vector<long long> updates, redraws;
};

void BM_ArchiveTwoHundredMegabytes(benchmark::State& state) {
  gui::core::App app;
  BenchDisplay display(state, app);
  if (!display.Ok()) return;
  const testsupport::TempRoot& root = display.Root();
  testsupport::StartApp(root);
  TimedInterfaceManager* timed = new TimedInterfaceManager;
  // Glob::ifmgr takes ownership, and timed stays as a plain pointer to read the records.
  Glob::ifmgr.reset(timed);
  testsupport::StartView();
  Glob::qmgr.reset(new QuiltManager);
  // Incompressible bytes, so gzip works as hard as on real photos of quilts.
  std::mt19937_64 random(5);
  std::string megabyte(1 << 20, '\0');
  for (int f = 0; f < 200; ++f) {
    // Each megabyte is refilled eight bytes at a time from the seeded generator, so every file
    // differs and each run writes the same data.
    for (size_t i = 0; i < megabyte.size(); i += 8) {
      const uint64_t r = random();
      megabyte.replace(i, 8, reinterpret_cast<const char*>(&r), 8);
    }
    root.Write("userdata/patterns/Big/p" + std::to_string(f) + ".vlp", megabyte);
  }
  root.Write("userdata/blocks/Stars/star.vlb", "star");
  root.Write("userdata/quilts/Mine/q.vlq", "quilt");
  testsupport::UsbDriveStandIn drive;
  Glob::ifmgr->ShowScreen("MainMenu");
  auto* screen = dynamic_cast<USBLogCopy*>(Glob::ifmgr->GetScreen("USBLogCopy").get());
  for (auto _ : state) {
    drive.mounted = true;
    Glob::ifmgr->currentmode = ArchiveMode;
    Glob::ifmgr->ShowScreen("USBLogCopy");
    screen->OnThreadLoop();  // finds the drive
    // The records are cleared after the drive is found, so they hold only the archive step.
    timed->updates.clear();
    timed->redraws.clear();
    screen->OnThreadLoop();  // the three archives
    // The counters are overwritten on each iteration and keep the last iteration's gaps.
    state.counters["longest_update_gap_ms"] = double(TimedInterfaceManager::LongestGap(timed->updates));
    state.counters["longest_redraw_gap_ms"] = double(TimedInterfaceManager::LongestGap(timed->redraws));
    Glob::ifmgr->DefaultBackHandler(nullptr);
  }
  testsupport::StopApp();
}
BENCHMARK(BM_ArchiveTwoHundredMegabytes)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
