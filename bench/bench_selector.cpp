// The library browser on a throw-away program root: choosing a catalog of
// 1,000 or 10,000 pattern files (the listing reads 16 bytes of each and lays
// out the previews; nothing is loaded yet), and a search through 5,000 files
// of which 250 match and are copied. Free memory and disk are stand-ins, so
// the figures show the browser's own work.
//   build/bench/marlo_bench --benchmark_filter=Selector > /dev/null
// (the browser logs every file it looks at; the results go to stderr too
// with --benchmark_out=/dev/stderr)
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "AppFixture.h"
#include "DataRoot.h"
#include "Library.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/core/App.h"
#include "model/QuiltManager.h"
#include "mrlib/filesystem.h"
#include "screens/Selector.h"

namespace {

// The program with the browser shown on a fresh root; `fill` writes the
// library before the browser opens.
template <typename Fill, typename Body>
void WithBrowser(benchmark::State& state, Fill fill, Body body) {
  gui::core::App app;
  if (!OpenBenchScreen(state, app)) return;
  {
    testsupport::GuiRoot root;
    testsupport::StartApp(root.Root());
    testsupport::StartView();
    Glob::qmgr.reset(new QuiltManager);
    testsupport::SystemFigures figures;
    fill();
    Selector* selector = dynamic_cast<Selector*>(Glob::ifmgr->GetScreen("Selector").get());
    Glob::ifmgr->ShowScreen("Selector", "Pattern", "Delete");
    body(state, *selector);
    testsupport::StopApp();
  }
  SDL_Quit();
}

void WritePatterns(const std::string& catalog, int count, const char* stem) {
  for (int i = 0; i < count; ++i) {
    char name[64];
    snprintf(name, sizeof name, "%s%05d.vlp", stem, i);
    testsupport::WritePatternFile("userdata/patterns/" + catalog + "/" + name, 20);
  }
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

}  // namespace
