#pragma once
#include <benchmark/benchmark.h>

#include "AppFixture.h"
#include "DataRoot.h"
#include "app/core/Glob.h"
#include "model/QuiltManager.h"
#include "view/View.h"

// The program on the headless screen for one benchmark: configuration on a
// throw-away root, the screen manager, the View at `dpi` (the App's first
// event handler, as on the running program) and an empty open quilt; `ok` is
// false (and the benchmark skipped) when the screen cannot open.
class BenchProgram {
 public:
  explicit BenchProgram(benchmark::State& state, float dpi = 20) : ok(OpenBenchScreen(state, app)) {
    if (!ok) return;
    testsupport::StartApp(root);
    app.AddEventListener(testsupport::StartView(dpi, 0, 0));
    Glob::qmgr.reset(new QuiltManager);
  }
  ~BenchProgram() {
    if (!ok) return;
    Glob::qmgr.reset();
    testsupport::StopApp();
    SDL_Quit();
  }

  const testsupport::TempRoot& Root() const { return root; }

  gui::core::App app;
  const bool ok;

 private:
  testsupport::TempRoot root;
};
