#include <benchmark/benchmark.h>

#include <cmath>
#include <iostream>
#include <sstream>

#include "BenchProgram.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/ScriptedAnswers.h"
#include "model/QuiltManager.h"
#include "screens/editing/Pantograph.h"
#include "view/View.h"

namespace {

// A meander of `points` stitches, 6 in from start to end and 3 in high: three
// waves, start and end level.
PatternManagerPtr Meander(unsigned points) {
  PatternManagerPtr pattern(new PatternManager);
  pattern->AddNewPointList();
  for (unsigned i = 0; i < points; i++) {
    const double t = double(i) / (points - 1);
    pattern->AddPoint(float(6 * t), float(1.5 - 1.5 * std::cos(6 * M_PI * t)));
  }
  return pattern;
}

// The pantograph on show over a w x h area and two meanders, the log kept
// quiet while it lives.
class PantographScene {
 public:
  PantographScene(benchmark::State& state, float w, float h, unsigned points) : program(state) {
    saved = std::cout.rdbuf(sink.rdbuf());
    if (!program.ok) return;
    QuiltManager& quilt = *Glob::qmgr;
    BlockManagerPtr area(new BlockManager);
    for (const entities::Point& p : {entities::Point(0, 0), entities::Point(w, 0), entities::Point(w, h),
                                     entities::Point(0, h), entities::Point(0, 0)})
      area->AddPoint(p);
    quilt.Add(area);
    quilt.Add(Meander(points));
    quilt.Add(Meander(points));
    quilt.curblocks = {area};
    quilt.curpats = {quilt.patterns.back()};
    Glob::ifmgr->ShowScreen("Pantograph");
    screen = dynamic_cast<Pantograph*>(Glob::ifmgr->GetScreen("Pantograph").get());
    if (!screen || Glob::ifmgr->GetAll("screen") != "Pantograph") state.SkipWithError("the pantograph refused");
  }
  ~PantographScene() { std::cout.rdbuf(saved); }

  BenchProgram program;
  Pantograph* screen = nullptr;

 private:
  std::ostringstream sink;
  std::streambuf* saved;
};

// One redraw of the preview: 50 rows of 40 repeats of a 10,000-point
// pattern, past what the editor lets through.
void BM_PantographPreview(benchmark::State& state) {
  PantographScene scene(state, 80, 50, 10000);
  if (!scene.screen) return;
  Pantograph& screen = *scene.screen;
  screen.rows = 50;
  screen.Optimize();
  screen.vertrepeat = 50;
  if (screen.horrepeat != 40) state.SkipWithError("the layout did not give 40 repeats");
  for (auto _ : state) screen.OnBlit();
  state.SetItemsProcessed(state.iterations() * 50 * 40);
}
BENCHMARK(BM_PantographPreview)->Unit(benchmark::kMillisecond);

// "Finished" on edge-aligned rows of 200,000 points in all, declined so that
// the sources come back for the next round.
void BM_PantographFinished(benchmark::State& state) {
  PantographScene scene(state, 80, 40, 2000);
  if (!scene.screen) return;
  Pantograph& screen = *scene.screen;
  screen.rows = 10;
  screen.gap = 0;
  screen.centered = false;
  screen.UpdateView();
  screen.vertrepeat = 10;
  if (screen.horrepeat * screen.vertrepeat != 100) state.SkipWithError("the layout did not give 10 x 10 repeats");
  for (auto _ : state) {
    gui::widgets::ScriptedAnswers::Script("ClippingConfirm", "declined");
    screen.DoneClick(nullptr);
  }
  state.SetItemsProcessed(state.iterations() * 200000);
}
BENCHMARK(BM_PantographFinished)->Unit(benchmark::kMillisecond);

}  // namespace
