#include <benchmark/benchmark.h>

#include "BenchProgram.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/SettingsWidget.h"
#include "model/QuiltManager.h"
#include "screens/generators/CAPFancyStar.h"
#include "screens/generators/CAPPointySpiral.h"
#include "screens/generators/CAPSpirograph.h"
#include "screens/generators/CAPWarpedMesh.h"
#include "screens/generators/EffectRays.h"
#include "screens/generators/EffectSpiral.h"

namespace {

// The program with a View and a quilt whose current pattern the generator
// screen `ScreenClass` rebuilds; `set` gives its widgets their values. An
// `effecttype` makes the pattern a generated one of that type, as the
// re-editing screens find it.
template <class ScreenClass, class Setter>
void SweepStep(benchmark::State& state, const char* name, Setter set, const std::string& effecttype = "") {
  BenchProgram program(state);
  if (!program.ok) return;
  PatternManagerPtr pattern(new PatternManager);
  if (!effecttype.empty()) pattern->SetEffectType(effecttype);
  Glob::qmgr->Add(pattern);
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

// One sweep step of the spiral re-editor at 100 turns inside a 10 in block:
// regenerated and transformed.
void BM_SpiralEffectSweepStep(benchmark::State& state) {
  SweepStep<EffectSpiral>(
      state, "EffectSpiral",
      [](EffectSpiral* s) {
        Glob::qmgr->curpats.front()->effectparams["spiralsize"].SetDouble(10.0);
        s->innerspiralsizess->SetAll(0.0f, 10.0f, 1.0f, 0.1f);
        s->numofspiralsss->SetVal(100.0f, false, false);
      },
      "Spiral");
}
BENCHMARK(BM_SpiralEffectSweepStep)->Unit(benchmark::kMicrosecond);

// One sweep step of the rays re-editor at 360 lines across the centre.
void BM_RaysEffectSweepStep(benchmark::State& state) {
  SweepStep<EffectRays>(
      state, "EffectRays",
      [](EffectRays* s) {
        s->linessw->SetVal(360, false, false);
        s->typesw->SetValString("Full", false, false);
      },
      "Rays");
}
BENCHMARK(BM_RaysEffectSweepStep)->Unit(benchmark::kMicrosecond);

}  // namespace
