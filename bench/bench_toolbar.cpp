// What the toolbar, the zoom column, the grid and the ruler add to a redraw
// of the View over a 100,000-point quilt, and the animated fit of that quilt.
#include <benchmark/benchmark.h>

#include <cmath>

#include "AppFixture.h"
#include "DataRoot.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "model/QuiltManager.h"
#include "screens/base/Screen.h"
#include "view/View.h"

namespace {

// Tools by bit: 1 the zoom button and column (on), 2 the grid (on), 4 the
// ruler (on, with its arrows in the toolbar).
struct BenchScreen : Screen {
  explicit BenchScreen(int tools) : Screen("Bench", Window), tools(tools) {}
  void CreateScreen() override {
    win.reset(new gui::widgets::Window(name, nullptr, gui::core::Rect(0, 682, 768, 341), "Window"));
    Glob::ifmgr->AddScreen(this);
  }
  bool OnShow(bool) override {
    showzoombut = tools & 1;
    showgridbut = tools & 2;
    showmeasurebut = tools & 4;
    curzoomstate = ZoomOn;
    curgridstate = GridOn;
    measureon = showmeasurebut;
    return true;
  }
  int tools;
};

// A spiral of 100,000 points, 40 inches across.
void OpenQuilt() {
  Glob::qmgr.reset(new QuiltManager);
  PatternManagerPtr spiral(new PatternManager);
  for (int i = 0; i < 100000; ++i) {
    const float t = i * 0.01f, r = 20 * i / 100000.0f;
    spiral->AddPoint(20 + r * std::cos(t), 20 + r * std::sin(t));
  }
  spiral->CalcTrans(0);
  Glob::qmgr->Add(spiral);
}

// The program on a headless display showing the bench screen.
struct BenchScreenOnShow {
  BenchScreenOnShow(benchmark::State& state, int tools) : display(state, app) {
    if (!display.Ok()) return;
    testsupport::StartApp(display.Root());
    testsupport::StartView();
    OpenQuilt();
    (new BenchScreen(tools))->CreateScreen();
    Glob::ifmgr->ShowScreen("Bench");
  }
  ~BenchScreenOnShow() {
    if (display.Ok()) testsupport::StopApp();
  }
  gui::core::App app;
  BenchDisplay display;
};

void BM_RedrawView(benchmark::State& state) {
  BenchScreenOnShow program(state, int(state.range(0)));
  if (!program.display.Ok()) return;
  for (auto _ : state) Glob::view->Update();
}
BENCHMARK(BM_RedrawView)->Arg(0)->Arg(1)->Arg(2)->Arg(4)->Arg(7)->ArgName("tools")->Unit(benchmark::kMicrosecond);

void BM_AnimatedFitOfTheQuilt(benchmark::State& state) {
  BenchScreenOnShow program(state, 7);
  if (!program.display.Ok()) return;
  View* view = Glob::view.get();
  for (auto _ : state) {
    state.PauseTiming();
    view->CalcDisplay(0, 0, 5, 5, false, 10);
    state.ResumeTiming();
    Glob::qmgr->CalcDimensions();
    view->CalcDisplay(Glob::qmgr->minx, Glob::qmgr->miny, Glob::qmgr->width, Glob::qmgr->height, true, 10);
  }
}
BENCHMARK(BM_AnimatedFitOfTheQuilt)->Unit(benchmark::kMillisecond);

}  // namespace
