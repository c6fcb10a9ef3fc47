// The stitching order screen on a large quilt: a touch that picks a pattern
// and redraws the View, and the automatic ordering of 200 pantograph rows.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "AppFixture.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/core/App.h"
#include "gui/widgets/ScriptedAnswers.h"
#include "DataRoot.h"
#include "model/QuiltManager.h"
#include "screens/sewing/Sequence.h"

using entities::Point;

namespace {

// `rows` rows of `pointsper` stitch points each, one above the other,
// running left to right.
void FillQuilt(QuiltManager& quilt, int rows, int pointsper) {
  for (int r = 0; r < rows; ++r) {
    PatternManagerPtr p(new PatternManager);
    p->AddNewPointList();
    for (int i = 0; i < pointsper; ++i) {
      const float t = float(i) / pointsper;
      p->AddPoint(Point(100 * t, 1.5f * r + 0.5f * std::sin(t * 200)));
    }
    p->CalcTrans(0);
    quilt.Add(p);
  }
  quilt.curpats.clear();
}

// The program with the screen on show over a fresh quilt.
struct ScreenOnShow {
  explicit ScreenOnShow(benchmark::State& state, int rows, int pointsper) : display(state, app) {
    if (!display.Ok()) return;
    testsupport::StartApp(display.Root());
    testsupport::StartView();
    Glob::qmgr.reset(new QuiltManager);
    FillQuilt(*Glob::qmgr, rows, pointsper);
    Glob::ifmgr->ShowScreen("Sequence");
    screen = dynamic_cast<Sequence*>(Glob::ifmgr->GetScreen("Sequence").get());
  }
  ~ScreenOnShow() {
    if (display.Ok()) testsupport::StopApp();
  }
  gui::core::App app;
  BenchDisplay display;
  Sequence* screen = nullptr;
};

void BM_SequenceTouchOn200PatternsOf1000Points(benchmark::State& state) {
  ScreenOnShow show(state, 200, 1000);
  if (!show.screen) return;
  View& view = *Glob::view;
  const int x = view.ScreenX(50);
  int row = 0;
  for (auto _ : state) {
    // Alternate between two rows: each touch replaces the pending pattern.
    const PatternManagerPtr& p = Glob::qmgr->patterns[100 + row];
    show.screen->MouseHandler(x, view.ScreenY((p->GetMinY() + p->GetMaxY()) / 2));
    view.Update();
    row = 1 - row;
  }
}
BENCHMARK(BM_SequenceTouchOn200PatternsOf1000Points)->Unit(benchmark::kMillisecond);

void BM_SequenceWholeQuiltOf200Rows(benchmark::State& state) {
  ScreenOnShow show(state, 200, 100);
  if (!show.screen) return;
  View& view = *Glob::view;
  for (auto _ : state) {
    state.PauseTiming();
    Glob::qmgr->seqmgr->Init();
    const PatternManagerPtr& first = Glob::qmgr->patterns[0];
    show.screen->MouseHandler(view.ScreenX(50), view.ScreenY((first->GetMinY() + first->GetMaxY()) / 2));
    show.screen->NextClick(nullptr);
    for (const char* answer : {"L to R", "JUMP", "WHOLE"})
      gui::widgets::ScriptedAnswers::Script("Auto Sequencing", answer);
    state.ResumeTiming();
    show.screen->RepeatClick(nullptr);
  }
}
BENCHMARK(BM_SequenceWholeQuiltOf200Rows)->Unit(benchmark::kMillisecond);

}  // namespace
