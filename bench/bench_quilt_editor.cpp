// The quilt editor's main screen over 200 patterns of 5,000 points each: a
// finger sliding across the quilt (each motion event picks the pattern under
// it and redraws the View with its label; one iteration is one event), and
// the autosave of the work in progress that Back and Sew make.
//   build/bench/marlo_bench --benchmark_filter=QuiltEditor > /dev/null
#include <benchmark/benchmark.h>

#include <iostream>
#include <sstream>

#include "BenchProgram.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "model/QuiltManager.h"
#include "screens/Screen.h"
#include "screens/WorkInProgress.h"
#include "view/View.h"

namespace {

const int kColumns = 20, kRows = 10, kPointsPerPattern = 5000;

// A wavy line 3 in wide in cell (column, row) of a 4-in grid.
PatternManagerPtr Wave(int column, int row) {
  PatternManagerPtr pattern(new PatternManager);
  pattern->AddNewPointList();
  for (int i = 0; i < kPointsPerPattern; ++i)
    pattern->AddPoint(column * 4 + i * 3.0f / kPointsPerPattern, row * 4 + (i % 50) * 0.04f);
  pattern->SetName("Wave");
  return pattern;
}

class QuietLog {
 public:
  QuietLog() : saved(std::cout.rdbuf(sink.rdbuf())) {}
  ~QuietLog() { std::cout.rdbuf(saved); }

 private:
  std::ostringstream sink;
  std::streambuf* saved;
};

// The main screen shown over the 200 patterns, the View fitted to them.
Screen* ShowEditor() {
  for (int column = 0; column < kColumns; ++column)
    for (int row = 0; row < kRows; ++row) Glob::qmgr->Add(Wave(column, row));
  Glob::qmgr->SetName("Bench");
  Glob::ifmgr->ShowScreen("QEditMain");
  return Glob::ifmgr->GetScreen("QEditMain").get();
}

void BM_QuiltEditorFingerSlide(benchmark::State& state) {
  BenchProgram program(state);
  if (!program.ok) return;
  QuietLog quiet;
  Screen* editor = ShowEditor();
  View& view = *Glob::view;
  SDL_MouseButtonEvent down{};
  down.type = SDL_MOUSEBUTTONDOWN;
  down.x = 10;
  down.y = Uint16(view.Height() / 2);
  editor->OnMouseButtonDown(&down);
  SDL_MouseMotionEvent motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.y = down.y;
  int x = 0;
  for (auto _ : state) {
    x = (x + 3) % view.Width();
    motion.x = Uint16(x);
    editor->OnMouseMotion(&motion);
  }
}
BENCHMARK(BM_QuiltEditorFingerSlide)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_QuiltEditorAutosave(benchmark::State& state) {
  BenchProgram program(state);
  if (!program.ok) return;
  QuietLog quiet;
  ShowEditor();
  QuiltManager& quilt = *Glob::qmgr;
  quilt.SetWIP();
  for (auto _ : state) {
    if (!AutosaveWorkInProgress(quilt, "bench")) state.SkipWithError("the autosave failed");
  }
}
BENCHMARK(BM_QuiltEditorAutosave)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
