/*
 * Measures one threshold change on the clipping confirmation screen: a 20 by 20 inch block and ten
 * zigzag patterns clipped to it are added to the quilt and all selected. The screen is run modally
 * once with a scripted "declined" answer so it is set up. The loop then calls
 * StandardThresholdChange, and the last jump count is reported.
 */
#include <benchmark/benchmark.h>

#include "BenchProgram.h"
#include "QuietStdout.h"
#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/ScriptedAnswers.h"
#include "gui/widgets/SettingsWidget.h"
#include "model/QuiltManager.h"
#include "screens/blocks/ClippingConfirm.h"

namespace {

const unsigned Patterns = 10;
const unsigned PointsPerPattern = 10000;

// A zigzag that leaves a 20-inch clipping block and comes back many times.
PatternManagerPtr Zigzag(unsigned index, const std::string& block) {
  PatternManagerPtr pattern(new PatternManager);
  pattern->AddNewPointList();
  for (unsigned i = 0; i < PointsPerPattern; i++)
    pattern->AddPoint(i * 0.004f - 20, (i % 2) * 0.5f + 9.75f + (index % 2) * 0.1f);
  pattern->clipToBlock = block;
  return pattern;
}

// A threshold change on the clipping confirmation: the selected patterns
// clipped again and recounted.
void BM_ClippingThresholdChange(benchmark::State& state) {
  BenchProgram program(state);
  if (!program.ok) return;
  const QuietStdout quiet;
  BlockManagerPtr block(new BlockManager);
  for (const entities::Point& p : {entities::Point(-10, -10), entities::Point(10, -10), entities::Point(10, 10),
                                   entities::Point(-10, 10), entities::Point(-10, -10)})
    block->AddPoint(p);
  Glob::qmgr->Add(block);
  // Each pattern names the block through its internal name, so the block must be added first.
  for (unsigned i = 0; i < Patterns; i++) Glob::qmgr->Add(Zigzag(i, block->GetIName()));
  Glob::qmgr->curpats = Glob::qmgr->patterns;
  Glob::app->SetStr("pattern.clippingtransitiontype", "Jumpstitch");
  Glob::ifmgr->ShowScreen("QEditMain");
  gui::widgets::ScriptedAnswers::Script("ClippingConfirm", "declined");
  std::string result;
  Glob::ifmgr->RunModal("ClippingConfirm", &result, {});
  ClippingConfirm* screen = dynamic_cast<ClippingConfirm*>(Glob::ifmgr->GetScreen("ClippingConfirm").get());
  float threshold = 0;
  for (auto _ : state) {
    // Toggling between 0 and 0.2 makes every timed call a real change of threshold.
    threshold = threshold > 0 ? 0 : 0.2f;
    screen->StandardThresholdChange(threshold, 0, true);
  }
  state.counters["jumps"] = screen->jumpstitches;
  state.SetItemsProcessed(state.iterations() * Patterns * PointsPerPattern);
}
BENCHMARK(BM_ClippingThresholdChange)->Unit(benchmark::kMillisecond);

}  // namespace
