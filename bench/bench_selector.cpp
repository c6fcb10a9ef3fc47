// The library browser on a throw-away program root: choosing a catalog of
// 1,000 or 10,000 pattern files (the listing reads 16 bytes of each and lays
// out the previews; nothing is loaded yet), and a search through 5,000 files
// of which 250 match and are copied. Free memory and disk are stand-ins, so
// the figures show the browser's own work.
//   build/bench/marlo_bench --benchmark_filter=Selector > /dev/null
// (the browser logs every file it looks at; the results go to stderr too
// with --benchmark_out=/dev/stderr)
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "AppFixture.h"
#include "DataRoot.h"
#include "Library.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/core/App.h"
#include "gui/widgets/ScriptedAnswers.h"
#include "model/QuiltManager.h"
#include "mrlib/filesystem.h"
#include "mrlib/Timer.h"
#include "screens/library/Selector.h"
#include "view/View.h"

namespace {

// The program with the browser shown on a fresh root; `fill` writes the
// library before the browser opens.
template <typename Fill, typename Body>
void WithBrowser(benchmark::State& state, Fill fill, Body body) {
  gui::core::App app;
  BenchDisplay display(state, app);
  if (!display.Ok()) return;
  testsupport::StartApp(display.Root());
  testsupport::StartView();
  Glob::qmgr.reset(new QuiltManager);
  testsupport::SystemFigures figures;
  fill();
  Selector* selector = dynamic_cast<Selector*>(Glob::ifmgr->GetScreen("Selector").get());
  Glob::ifmgr->ShowScreen("Selector", "Pattern", "Delete");
  body(state, *selector);
  testsupport::StopApp();
}

// `count` copies of one pattern written by the program's writer, named
// stem + number (copied byte for byte: writing each through the safe writer
// would spend the setup on flushing the disk).
void WritePatterns(const std::string& catalog, int count, const char* stem, int points = 20) {
  const std::string folder = "userdata/patterns/" + catalog + "/";
  const std::string model = folder + ".model";
  testsupport::WritePatternFile(model, points);
  const std::string bytes = testsupport::ReadWholeFile(model);
  std::remove(model.c_str());
  for (int i = 0; i < count; ++i) {
    char name[64];
    snprintf(name, sizeof name, "%s%05d.vlp", stem, i);
    std::ofstream(folder + name, std::ios::binary) << bytes;
  }
}

// Resident memory of the process in megabytes.
double ResidentMegs() {
  long pages = 0, resident = 0;
  std::ifstream("/proc/self/statm") >> pages >> resident;
  return resident * double(sysconf(_SC_PAGESIZE)) / (1024 * 1024);
}

void BM_SelectorChooseCatalog(benchmark::State& state) {
  const int files = int(state.range(0));
  WithBrowser(
      state, [files] { WritePatterns("Big", files, "pattern"); },
      [files](benchmark::State& s, Selector& selector) {
        for (auto _ : s) selector.ListBoxSelect(nullptr, "Big");
        s.counters["previews"] = double(selector.previews.size());
        if (int(selector.previews.size()) != files) s.SkipWithError("not every file was listed");
      });
}
BENCHMARK(BM_SelectorChooseCatalog)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_SelectorSearch5000(benchmark::State& state) {
  WithBrowser(
      state,
      [] {
        for (int c = 0; c < 10; ++c) WritePatterns("Catalog " + std::to_string(c), 475, "feather");
        WritePatterns("Hits", 250, "rosebud");
      },
      [](benchmark::State& s, Selector& selector) {
        for (auto _ : s) selector.PerformSearch("rose");
        s.counters["hits"] = double(mrlib::filesystem::listdir("userdata/patterns/Search Results", false, false).size());
      });
}
BENCHMARK(BM_SelectorSearch5000)->Unit(benchmark::kMillisecond);

// Choosing a catalog of patterns of 2,000 points until its first page is on
// the display: the choice draws it (loading the page's files) and puts it
// there itself. The View is drawn again only by the idle steps that follow.
void BM_SelectorFirstPage(benchmark::State& state) {
  const int files = int(state.range(0)), grid = int(state.range(1));
  WithBrowser(
      state, [files] { WritePatterns("Big", files, "pattern", 2000); },
      [grid](benchmark::State& s, Selector& selector) {
        selector.ChangeGridSize(grid, grid);
        for (auto _ : s) selector.ListBoxSelect(nullptr, "Big");
        if (int(selector.patterncache.size()) < grid * grid) s.SkipWithError("the first page was not drawn");
      });
}
BENCHMARK(BM_SelectorFirstPage)->Args({1000, 3})->Args({1000, 5})->Args({10000, 3})->Args({10000, 5})
    ->Unit(benchmark::kMillisecond);

// A fling across pages not loaded yet: the longest idle step and the longest
// redraw while it glides (the scrolling must never wait on previews), and the
// caches' memory once all 10,000 previews are loaded.
void BM_SelectorFlingAndCacheMemory(benchmark::State& state) {
  WithBrowser(
      state, [] { WritePatterns("Big", 10000, "pattern", 2000); },
      [](benchmark::State& s, Selector& selector) {
        double longeststep = 0, longestblit = 0;
        for (auto _ : s) {
          selector.ListBoxSelect(nullptr, "Big");
          Glob::view->Update();
          selector.MoveWithSpeed(4.0, selector.maxoffset);
          while (selector.curoffsetdest != -1) {
            mrlib::Timer step;
            selector.OnThreadLoop();
            longeststep = std::max(longeststep, step.raw() / 1000.0);
            mrlib::Timer blit;
            Glob::view->Update();
            longestblit = std::max(longestblit, blit.raw() / 1000.0);
          }
        }
        s.counters["longest_step_ms"] = longeststep;
        s.counters["longest_blit_ms"] = longestblit;
        const double before = ResidentMegs();
        for (const Selector::Preview& p : selector.previews) selector.GetPattern(p.filename);
        s.counters["cache_MB_10000"] = ResidentMegs() - before;
      });
}
BENCHMARK(BM_SelectorFlingAndCacheMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

// Deleting a whole catalog to the Recycle Bin, which is trimmed after every
// file that enters it.
void BM_SelectorDeleteCatalog(benchmark::State& state) {
  const int files = int(state.range(0));
  WithBrowser(
      state, [] {},
      [files](benchmark::State& s, Selector& selector) {
        for (auto _ : s) {
          s.PauseTiming();
          mrlib::filesystem::remove_all("userdata/patterns/Recycle Bin/", true);
          WritePatterns("Big", files, "pattern");
          selector.ListBoxSelect(nullptr, "Big");
          gui::widgets::ScriptedAnswers::Script("MBErase", "Yes");
          s.ResumeTiming();
          selector.SelectClick(nullptr);
        }
        if (mrlib::filesystem::exists("userdata/patterns/Big")) s.SkipWithError("the catalog was not deleted");
      });
}
BENCHMARK(BM_SelectorDeleteCatalog)->Arg(1000)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
