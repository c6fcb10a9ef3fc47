// The library optimizer and a whole-catalog copy on a catalog of 1,000
// patterns of 2,000 points each, in a throw-away program root.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/core/App.h"
#include "gui/widgets/ListBox.h"
#include "DataRoot.h"
#include "model/PatternManager.h"
#include "model/QuiltManager.h"
#include "screens/library/DirectorySelector.h"
#include "screens/library/LibraryOptimizer.h"

namespace {

// The catalog size: 1,000 pattern files of 2,000 points each.
const int kFiles = 1000;
const int kPoints = 2000;

// Builds the pattern once and writes it under kFiles names, p0.vlp to p999.vlp, in `folder`. It
// returns the paths in write order. The y values cycle through seven heights; for example, i = 8
// gives 0.02.
std::vector<std::string> WriteCatalog(const std::string& folder) {
  std::filesystem::create_directories(folder);
  PatternManager pattern;
  pattern.SetName("wave");
  for (int i = 0; i < kPoints; ++i) pattern.AddPoint(0.01f * i, (i % 7) * 0.02f);
  std::vector<std::string> files;
  for (int i = 0; i < kFiles; ++i) {
    files.push_back(folder + "/p" + std::to_string(i) + ".vlp");
    pattern.WriteFile(files.back());
  }
  return files;
}

void BM_OptimizerRewrite1000Patterns(benchmark::State& state) {
  testsupport::TempRoot root;
  // The catalog is rebuilt with timing paused, so each timed pass runs OptimizeFile on freshly
  // written files.
  for (auto _ : state) {
    state.PauseTiming();
    // Clears all of userdata, so no file from the previous iteration remains.
    std::filesystem::remove_all(root.Path("userdata"));
    const std::vector<std::string> files = WriteCatalog(root.Path("userdata/patterns/Big"));
    state.ResumeTiming();
    for (const std::string& file : files) LibraryOptimizer::OptimizeFile(file);
  }
}
BENCHMARK(BM_OptimizerRewrite1000Patterns)->Unit(benchmark::kMillisecond)->Iterations(1);

// Select on the catalog chooser for a "batchcopy" of the catalog "Big".
void BM_BatchCopy1000Patterns(benchmark::State& state) {
  gui::core::App app;
  // When the display cannot open, the benchmark is skipped and StartApp is never called, so
  // StopApp is not reached either.
  BenchDisplay display(state, app);
  if (!display.Ok()) return;
  const testsupport::TempRoot& root = display.Root();
  testsupport::StartApp(root);
  testsupport::StartView();
  Glob::qmgr.reset(new QuiltManager);
  // The source catalog is written once; only the target folder is emptied each time.
  WriteCatalog(root.Path("userdata/patterns/Big"));
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(root.Path("userdata/patterns/Target"));
    std::filesystem::create_directories(root.Path("userdata/patterns/Target"));
    Glob::ifmgr->ShowScreen("QEditMain");
    // The copy mode and source catalog go on the context that is current once QEditMain is shown,
    // before the selector opens.
    Glob::ifmgr->curContext->Set("savemode", "batchcopy");
    Glob::ifmgr->curContext->Set("sourcedir", "Big");
    Glob::ifmgr->ShowScreen("DirectorySelector", "Pattern", "Select");
    DirectorySelector* selector =
        dynamic_cast<DirectorySelector*>(Glob::ifmgr->GetScreen("DirectorySelector").get());
    selector->selecteddir = "Target";
    state.ResumeTiming();
    // Only the selection that starts the batch copy into Target is timed.
    selector->SelectClick(nullptr);
  }
  testsupport::StopApp();
}
BENCHMARK(BM_BatchCopy1000Patterns)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
