#pragma once
#include <benchmark/benchmark.h>

#include "AppFixture.h"
#include "DataRoot.h"
#include "app/core/Glob.h"
#include "model/QuiltManager.h"
#include "view/View.h"

// The program on the headless screen for one benchmark: configuration on the
// screen's throw-away root, the screen manager, the View at `dpi` (the App's
// first event handler, as on the running program) and an empty open quilt;
// `ok` is false (and the benchmark skipped) when the screen cannot open.
// Everything is released again when it goes.
class BenchProgram {
 public:
  explicit BenchProgram(benchmark::State& state, float dpi = 20) : display(state, app), ok(display.Ok()) {
    if (!ok) return;
    testsupport::StartApp(display.Root());
    app.AddEventListener(testsupport::StartView(dpi, 0, 0));
    Glob::qmgr.reset(new QuiltManager);
  }
  ~BenchProgram() {
    if (!ok) return;
    Glob::qmgr.reset();
    testsupport::StopApp();
  }

  const testsupport::TempRoot& Root() const { return display.Root(); }

  gui::core::App app;

 private:
  BenchDisplay display;

 public:
  const bool ok;
};
