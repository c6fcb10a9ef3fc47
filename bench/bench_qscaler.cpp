#include <benchmark/benchmark.h>

#include <cmath>

#include "BenchProgram.h"
#include "QuietStdout.h"
#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/ScriptedAnswers.h"
#include "model/QuiltManager.h"
#include "screens/editing/MoveStartEndPoint.h"
#include "screens/editing/QScaler.h"
#include "screens/editing/Repeat.h"
#include "screens/editing/ResizeQuilt.h"

namespace {

const unsigned Patterns = 20;
const unsigned PointsPerPattern = 5000;

// A zigzag across a 20-in clipping block, half of it outside.
PatternManagerPtr Zigzag(unsigned index) {
  PatternManagerPtr pattern(new PatternManager);
  pattern->AddNewPointList();
  for (unsigned i = 0; i < PointsPerPattern; i++) pattern->AddPoint(i * 0.008f - 20, (i % 2) * 0.1f + index);
  return pattern;
}

BlockManagerPtr ClippingBlock() {
  BlockManagerPtr block(new BlockManager);
  for (const entities::Point& p : {entities::Point(-10, -5), entities::Point(10, -5), entities::Point(10, 25),
                                   entities::Point(-10, 25), entities::Point(-10, -5)})
    block->AddPoint(p);
  return block;
}

// The clip of the modify screen's entry patterns to a clipping block: the
// trial, the confirmation (answered by its back button) and the patterns put
// back unclipped.
void BM_ModifyClipTrial(benchmark::State& state) {
  BenchProgram program(state);
  if (!program.ok) return;
  const QuietStdout quiet;
  for (unsigned i = 0; i < Patterns; i++) Glob::qmgr->Add(Zigzag(i));
  BlockManagerPtr block = ClippingBlock();
  Glob::qmgr->Add(block);
  Glob::qmgr->curpats = Glob::qmgr->patterns;
  Glob::ifmgr->ShowScreen("QEditMain");
  Glob::ifmgr->curContext->Set("blocktype", "clipping");
  Glob::ifmgr->curContext->Setl("noautofit", 1);
  Glob::app->SetInt("clipoffpromptdisabled", 1);
  Glob::ifmgr->ShowScreen("QScaler", "Block", "Move", "ClipBlock");
  QScaler* scaler = dynamic_cast<QScaler*>(Glob::ifmgr->GetScreen("QScaler").get());
  for (auto _ : state) {
    gui::widgets::ScriptedAnswers::Script("ClippingConfirm", "");
    scaler->ClipBlock();
  }
  state.SetItemsProcessed(state.iterations() * Patterns * PointsPerPattern);
}
BENCHMARK(BM_ModifyClipTrial)->Unit(benchmark::kMillisecond);

// The program with a View at 2 pixels per inch and an empty open quilt, the
// log kept quiet, touched as the operator does.
class BenchScene : public BenchProgram {
 public:
  explicit BenchScene(benchmark::State& state) : BenchProgram(state, 2) {}
  // `count` zigzags of `points` points in rows of 20.
  static void AddZigzags(unsigned count, unsigned points) {
    for (unsigned i = 0; i < count; i++) {
      PatternManagerPtr p(new PatternManager);
      p->AddNewPointList();
      for (unsigned k = 0; k < points; k++) p->AddPoint(k * 0.01f, (k % 2) * 0.1f);
      p->SetOffset(float(i % 20) * 8, float(i / 20) * 8, false);
      Glob::qmgr->Add(p);
    }
  }
  void Touch(Uint8 type, int x, int y) {
    SDL_Event e{};
    e.type = e.button.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = Uint16(x), e.button.y = Uint16(y);
    app.ProcessEvent(e);
  }
  void Motion(int x, int y) {
    SDL_Event e{};
    e.type = e.motion.type = SDL_MOUSEMOTION;
    e.motion.state = SDL_BUTTON(1);
    e.motion.x = Uint16(x), e.motion.y = Uint16(y);
    app.ProcessEvent(e);
  }

 private:
  const QuietStdout quiet;
};

// 200 patterns of 500 points each, the first one on the modify screen in
// Move, held by a snap point, with snapping on.
class MoveScene : public BenchScene {
 public:
  explicit MoveScene(benchmark::State& state) : BenchScene(state) {
    if (!ok) return;
    AddZigzags(200, 500);
    Glob::qmgr->curpats = {Glob::qmgr->patterns[0]};
    Glob::ifmgr->ShowScreen("QEditMain");
    Glob::ifmgr->curContext->Setl("noautofit", 1);
    Glob::ifmgr->ShowScreen("QScaler", "Pattern");
  }
};

// One motion of a Move drag: the transform, the search of every other
// pattern's snap points and the redraw.
void BM_ModifyMoveMotion(benchmark::State& state) {
  MoveScene scene(state);
  if (!scene.ok) return;
  const entities::Point held = Glob::qmgr->patterns[0]->GetSnapPoints().ps[0];
  const int x = Glob::view->ScreenX(held.x), y = Glob::view->ScreenY(held.y);
  scene.Touch(SDL_MOUSEBUTTONDOWN, x, y);
  int step = 0;
  for (auto _ : state) {
    ++step;
    scene.Motion(x + step % 50, y - step % 30);
  }
  scene.Touch(SDL_MOUSEBUTTONUP, x, y);
}
BENCHMARK(BM_ModifyMoveMotion)->Unit(benchmark::kMillisecond);

// The undo snapshot every touch-down takes.
void BM_ModifyTouchDownSnapshot(benchmark::State& state) {
  MoveScene scene(state);
  if (!scene.ok) return;
  for (auto _ : state) {
    Glob::qmgr->PushUndoStack();
    if (Glob::qmgr->mpmstackpos >= 20) Glob::qmgr->ClearUndoStack();
  }
}
BENCHMARK(BM_ModifyTouchDownSnapshot)->Unit(benchmark::kMillisecond);

}  // namespace

// The repeat preview of a 10 x 10 grid of one 2,000-point pattern with both
// row kinds mirrored.
void BM_RepeatPreview(benchmark::State& state) {
  BenchScene scene(state);
  if (!scene.ok) return;
  BenchScene::AddZigzags(1, 2000);
  Glob::ifmgr->ShowScreen("QEditMain");
  Glob::ifmgr->ShowScreen("Repeat", "Pattern");
  Repeat* repeat = dynamic_cast<Repeat*>(Glob::ifmgr->GetScreen("Repeat").get());
  repeat->horrepeat = repeat->vertrepeat = 10;
  repeat->hordist = repeat->vertdist = 25;
  repeat->flipx1 = repeat->flipy2 = true;
  Glob::view->CalcDisplay(-5, -240, 260, 260, false, 0);
  for (auto _ : state) repeat->OnBlit();
}
BENCHMARK(BM_RepeatPreview)->Unit(benchmark::kMillisecond);

// Resizing a quilt of 200 patterns and 200,000 points, back and forth.
void BM_ResizeQuilt(benchmark::State& state) {
  BenchScene scene(state);
  if (!scene.ok) return;
  BenchScene::AddZigzags(200, 1000);
  Glob::ifmgr->ShowScreen("QEditMain");
  Glob::ifmgr->ShowScreen("ResizeQuilt");
  ResizeQuilt* resize = dynamic_cast<ResizeQuilt*>(Glob::ifmgr->GetScreen("ResizeQuilt").get());
  const double w = resize->width, h = resize->height;
  bool grow = true;
  for (auto _ : state) {
    resize->width = grow ? w * 1.5 : w;
    resize->height = grow ? h * 1.5 : h;
    resize->UpdateQuilt();
    grow = !grow;
  }
}
BENCHMARK(BM_ResizeQuilt)->Unit(benchmark::kMillisecond);

namespace {

// Twenty concentric closed circles of 2,000 points each around (50, 50), the
// parts of the start and end point screen, shown (and left) once.
MoveStartEndPoint* ShowConcentricParts() {
  for (int r = 1; r <= 20; ++r) {
    PatternManagerPtr p(new PatternManager);
    p->AddNewPointList();
    for (int k = 0; k <= 2000; ++k) {
      const double a = 2 * M_PI * (k % 2000) / 2000;
      p->AddPoint(float(50 + r * std::cos(a)), float(50 + r * std::sin(a)));
    }
    Glob::qmgr->Add(p);
  }
  Glob::qmgr->curpats = Glob::qmgr->patterns;
  Glob::ifmgr->ShowScreen("QEditMain");
  gui::widgets::ScriptedAnswers::Script("MoveStartEndPoint", "");
  Glob::ifmgr->RunModal("MoveStartEndPoint", nullptr, {});
  return dynamic_cast<MoveStartEndPoint*>(Glob::ifmgr->GetScreen("MoveStartEndPoint").get());
}

}  // namespace

// Lining the starts of 20 outlines up, chained from the first.
void BM_StartEndLineUp(benchmark::State& state) {
  BenchScene scene(state);
  if (!scene.ok) return;
  MoveStartEndPoint* screen = ShowConcentricParts();
  for (auto _ : state) {
    screen->lineupref = -1;
    screen->lastlineupref = 0;
    screen->LineUpClick(nullptr);
  }
}
BENCHMARK(BM_StartEndLineUp)->Unit(benchmark::kMillisecond);

// The spiral's set-up over 20 outlines: each opened and linked to the one
// before.
void BM_StartEndSpiral(benchmark::State& state) {
  BenchScene scene(state);
  if (!scene.ok) return;
  MoveStartEndPoint* screen = ShowConcentricParts();
  for (auto _ : state) {
    screen->JoinChange("Spiral", "None");
    state.PauseTiming();
    screen->JoinChange("None", "Spiral");
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartEndSpiral)->Unit(benchmark::kMillisecond);

// One restart of a closed 10,000-point pattern on the modify screen.
void BM_ModifyStartEndRebuild(benchmark::State& state) {
  BenchScene scene(state);
  if (!scene.ok) return;
  PatternManagerPtr p(new PatternManager);
  p->AddNewPointList();
  for (int k = 0; k <= 10000; ++k) {
    const double a = 2 * M_PI * (k % 10000) / 10000;
    p->AddPoint(float(50 + 40 * std::cos(a)), float(50 + 40 * std::sin(a)));
  }
  Glob::qmgr->Add(p);
  Glob::ifmgr->ShowScreen("QEditMain");
  Glob::ifmgr->curContext->Setl("noautofit", 1);
  Glob::ifmgr->ShowScreen("QScaler", "Pattern");
  QScaler* scaler = dynamic_cast<QScaler*>(Glob::ifmgr->GetScreen("QScaler").get());
  scaler->StartEndClick(nullptr);
  int step = 0;
  for (auto _ : state) {
    const double a = 0.1 * (++step % 60);
    const entities::Point touch(float(50 + 40 * std::cos(a)), float(50 + 40 * std::sin(a)));
    scene.Touch(SDL_MOUSEBUTTONDOWN, Glob::view->ScreenX(touch.x), Glob::view->ScreenY(touch.y));
    scene.Touch(SDL_MOUSEBUTTONUP, Glob::view->ScreenX(touch.x), Glob::view->ScreenY(touch.y));
  }
}
BENCHMARK(BM_ModifyStartEndRebuild)->Unit(benchmark::kMillisecond);
