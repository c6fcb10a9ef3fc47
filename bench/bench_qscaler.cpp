#include <benchmark/benchmark.h>

#include <iostream>
#include <sstream>

#include "AppFixture.h"
#include "DataRoot.h"
#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/ScriptedAnswers.h"
#include "model/QuiltManager.h"
#include "screens/QScaler.h"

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
  gui::core::App app;
  if (!OpenBenchScreen(state, app)) return;
  testsupport::TempRoot root;
  testsupport::StartApp(root);
  testsupport::StartView();
  Glob::qmgr.reset(new QuiltManager);
  std::ostringstream sink;
  std::streambuf* saved = std::cout.rdbuf(sink.rdbuf());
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
  std::cout.rdbuf(saved);
  state.SetItemsProcessed(state.iterations() * Patterns * PointsPerPattern);
  Glob::qmgr.reset();
  testsupport::StopApp();
  SDL_Quit();
}
BENCHMARK(BM_ModifyClipTrial)->Unit(benchmark::kMillisecond);

// 200 patterns of 500 points each, the first one on the modify screen in
// Move, held by a snap point, with snapping on.
class MoveScene {
 public:
  explicit MoveScene(benchmark::State& state) : ok(OpenBenchScreen(state, app)) {
    if (!ok) return;
    testsupport::StartApp(root);
    app.AddEventListener(testsupport::StartView(2, 0, 0));
    Glob::qmgr.reset(new QuiltManager);
    saved = std::cout.rdbuf(sink.rdbuf());
    for (unsigned i = 0; i < 200; i++) {
      PatternManagerPtr p(new PatternManager);
      p->AddNewPointList();
      for (unsigned k = 0; k < 500; k++) p->AddPoint(k * 0.01f, (k % 2) * 0.1f);
      p->SetOffset(float(i % 20) * 8, float(i / 20) * 8, false);
      Glob::qmgr->Add(p);
    }
    Glob::qmgr->curpats = {Glob::qmgr->patterns[0]};
    Glob::ifmgr->ShowScreen("QEditMain");
    Glob::ifmgr->curContext->Setl("noautofit", 1);
    Glob::ifmgr->ShowScreen("QScaler", "Pattern");
    scaler = dynamic_cast<QScaler*>(Glob::ifmgr->GetScreen("QScaler").get());
  }
  ~MoveScene() {
    if (!ok) return;
    std::cout.rdbuf(saved);
    Glob::qmgr.reset();
    testsupport::StopApp();
    SDL_Quit();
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

  gui::core::App app;
  bool ok;
  testsupport::TempRoot root;
  std::ostringstream sink;
  std::streambuf* saved = nullptr;
  QScaler* scaler = nullptr;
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
