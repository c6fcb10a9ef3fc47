#pragma once
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <stdexcept>

#include "gui/core/App.h"
#include "gui_root.h"

// Benchmarks that draw need the program data (images, fonts) under a program
// root: one throw-away root is laid out on first use and entered for the run.
inline const testsupport::GuiRoot* DataRoot() {
  try {
    static testsupport::GuiRoot root;
    return &root;
  } catch (const std::exception&) {
    return nullptr;
  }
}

inline bool EnterDataRoot() { return DataRoot() != nullptr; }

// Opens the 768x1024 headless screen a drawing benchmark runs on, with the
// program data entered; when that fails the benchmark is skipped with the reason.
inline bool OpenBenchScreen(benchmark::State& state, gui::core::App& app) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  if (!EnterDataRoot()) {
    state.SkipWithError("cannot install the program data");
    return false;
  }
  if (!app.InitScreen(768, 1024, 32, 0, false, 1.0, 1.0)) {
    state.SkipWithError("no display");
    return false;
  }
  return true;
}
