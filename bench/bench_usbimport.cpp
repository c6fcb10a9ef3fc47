// Loading designs from a USB drive: native patterns through the load
// screen's whole work step, and the RX reader on a large file.
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "BenchProgram.h"
#include "QuietStdout.h"
#include "UsbDrive.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "model/ForeignPatterns.h"
#include "model/PatternManager.h"
#include "model/QuiltManager.h"
#include "screens/transfer/USBLoad.h"

namespace {

// 2,000 native patterns of 2,000 points each go on the drive; the RX file has 100,000 points.
const int kPatterns = 2000;
const int kPointsPerPattern = 2000;
const int kRxPoints = 100000;

// The seed shifts the wave's phase, so every file holds different points; the (i % 7) term adds a
// small jitter. The pattern is returned as its serialized version-2 bytes.
std::string WavyPattern(int seed) {
  PatternManager pattern;
  pattern.SetName("wave" + std::to_string(seed));
  for (int i = 0; i < kPointsPerPattern; ++i)
    pattern.AddPoint(i * 0.01f, std::sin(i * 0.05f + seed) * 2 + (i % 7) * 0.001f);
  std::ostringstream out;
  pattern.WriteStreamV2(out);
  return out.str();
}

void BM_ImportNativePatterns(benchmark::State& state) {
  BenchProgram program(state);
  if (!program.ok) return;
  const testsupport::TempRoot& root = program.Root();
  std::filesystem::create_directories(root.Path("userdata/patterns"));
  testsupport::UsbDriveStandIn drive;
  testsupport::ScopedFreeSpace space(100000);
  for (int i = 0; i < kPatterns; ++i) drive.Write("patterns/p" + std::to_string(i) + ".vlp", WavyPattern(i));
  Glob::ifmgr->ShowScreen("MainMenu");
  USBLoad* screen = dynamic_cast<USBLoad*>(Glob::ifmgr->GetScreen("USBLoad").get());
  const QuietStdout quiet;
  for (auto _ : state) {
    state.PauseTiming();
    // The downloads folder is removed before each pass, so no iteration finds files from the one
    // before.
    std::filesystem::remove_all(root.Path("userdata/patterns/downloads"));
    drive.mounted = true;
    Glob::ifmgr->ShowScreen("USBLoad");
    screen->OnThreadLoop();  // finds the drive
    state.ResumeTiming();
    screen->OnThreadLoop();  // the whole import
    state.PauseTiming();
    // Going back leaves the load screen, so the next ShowScreen opens it again from the start.
    Glob::ifmgr->DefaultBackHandler(nullptr);
    state.ResumeTiming();
  }
  // Items count imported patterns: 2 iterations × 2,000 = 4,000.
  state.SetItemsProcessed(state.iterations() * kPatterns);
}
BENCHMARK(BM_ImportNativePatterns)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_ReadRxFile(benchmark::State& state) {
  testsupport::TempFolder folder("bench-rx");
  const std::string path = folder.path + "/big.rxp";
  {
    std::ofstream out(path);
    // The header, a pen-up at X0 Y0 and a pen-down, then 99,999 coordinate lines from i = 1,
    // together 100,000 points.
    out << "Big\nPU\nX0 Y0\nPD\n";
    for (int i = 1; i < kRxPoints; ++i) out << "X" << i * 0.01 << " Y" << std::sin(i * 0.01) << "\n";
    out << "END\n";
  }
  // Status lines are discarded so only the reading is measured.
  const foreignpatterns::StatusLine ignore = [](const std::string&) {};
  for (auto _ : state) {
    // A fresh pattern each iteration keeps points from piling up across reads.
    PatternManager pattern;
    // The copy destination is opened anew each iteration and closed after the read.
    FILE* copy = std::fopen((folder.path + "/copy.rxp").c_str(), "wb");
    benchmark::DoNotOptimize(foreignpatterns::ReadRx(path, "big.rxp", copy, pattern, ignore));
    std::fclose(copy);
  }
}
BENCHMARK(BM_ReadRxFile)->Unit(benchmark::kMillisecond);

}  // namespace
