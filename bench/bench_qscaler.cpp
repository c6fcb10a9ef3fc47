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

}  // namespace
