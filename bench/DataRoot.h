#pragma once
#include <benchmark/benchmark.h>

#include <exception>
#include <memory>

#include "gui/core/App.h"
#include "gui_root.h"

// The 768x1024 screen a drawing benchmark runs on (headless where there is
// no display), over a throw-away program root of its own with the program
// data (images, fonts), entered while it lives. The screen is closed again
// when it goes, so that the next benchmark can open its own. When either
// cannot be had, the benchmark is skipped with the reason.
class BenchDisplay {
 public:
  BenchDisplay(benchmark::State& state, gui::core::App& app) {
    try {
      data.reset(new testsupport::GuiRoot);
    } catch (const std::exception&) {
      state.SkipWithError("cannot install the program data");
      return;
    }
    opened = app.InitScreen(768, 1024, 32, 0, false, 1.0, 1.0);
    if (!opened) state.SkipWithError("no display");
  }
  ~BenchDisplay() {
    if (opened) SDL_Quit();
  }
  BenchDisplay(const BenchDisplay&) = delete;
  BenchDisplay& operator=(const BenchDisplay&) = delete;

  bool Ok() const { return opened; }
  const testsupport::TempRoot& Root() const { return data->Root(); }

 private:
  std::unique_ptr<testsupport::GuiRoot> data;
  bool opened = false;
};
