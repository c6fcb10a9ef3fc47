#include <benchmark/benchmark.h>

#include "BenchProgram.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/SettingsWidget.h"
#include "model/QuiltManager.h"
#include "screens/CAPFancyStar.h"
#include "screens/CAPPointySpiral.h"
#include "screens/CAPSpirograph.h"
#include "screens/CAPWarpedMesh.h"

namespace {

// The program with a View and a quilt whose current pattern the generator
// screen `ScreenClass` rebuilds; `set` gives its widgets their values.
template <class ScreenClass, class Setter>
void SweepStep(benchmark::State& state, const char* name, Setter set) {
  BenchProgram program(state);
  if (!program.ok) return;
  Glob::qmgr->Add(PatternManagerPtr(new PatternManager));
  ScreenClass* screen = dynamic_cast<ScreenClass*>(Glob::ifmgr->GetScreen(name).get());
  set(screen);
  for (auto _ : state) screen->GenerateEffect();
  state.SetItemsProcessed(state.iterations() * Glob::qmgr->curpats.front()->NumOfPoints());
}

// One step of a sweep: a 50-point star generated and baked.
void BM_FancyStarSweepStep(benchmark::State& state) {
  SweepStep<CAPFancyStar>(state, "CAPFancyStar", [](CAPFancyStar* s) { s->pointsss->SetVal(50, false, false); });
}
BENCHMARK(BM_FancyStarSweepStep)->Unit(benchmark::kMicrosecond);

// One step of a sweep: a pointy spiral of 1,000 lines generated and baked.
void BM_PointySpiralSweepStep(benchmark::State& state) {
  SweepStep<CAPPointySpiral>(state, "CAPPointySpiral", [](CAPPointySpiral* s) {
    s->pointsss->SetVal(20, false, false);
    s->startss->SetAll(0, 0, 0, 1);
    s->endss->SetAll(0, 1000, 1000, 1);
  });
}
BENCHMARK(BM_PointySpiralSweepStep)->Unit(benchmark::kMicrosecond);

// One regeneration of the spirograph: 10,000 curve points, thinned, baked.
void BM_SpirographRegeneration(benchmark::State& state) {
  SweepStep<CAPSpirograph>(state, "CAPSpirograph", [](CAPSpirograph* s) { s->loopsss->SetVal(25, false, false); });
}
BENCHMARK(BM_SpirographRegeneration)->Unit(benchmark::kMicrosecond);

// One regeneration of the warped mesh, "Quad 1" at 50 divisions.
void BM_WarpedMeshQuad1Regeneration(benchmark::State& state) {
  SweepStep<CAPWarpedMesh>(state, "CAPWarpedMesh", [](CAPWarpedMesh* s) {
    s->typesw->SetValString("Quad 1", false, false);
    s->pointssw->SetVal(50, false, false);
  });
}
BENCHMARK(BM_WarpedMeshQuad1Regeneration)->Unit(benchmark::kMicrosecond);

}  // namespace
