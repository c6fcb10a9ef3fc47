#include <benchmark/benchmark.h>

#include <cmath>

#include "BenchProgram.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/SettingsWidget.h"
#include "model/QuiltManager.h"
#include "screens/generators/FanPattern.h"
#include "screens/generators/PathPattern.h"

namespace {

// An open wave of `count` points, `length` inches long.
PatternManagerPtr Wave(int count, float length, float height) {
  PatternManagerPtr pattern(new PatternManager);
  pattern->AddNewPointList();
  for (int i = 0; i < count; ++i)
    pattern->AddPoint(length * i / (count - 1), height * std::sin(i * 0.3f));
  pattern->CalcTrans(0);
  return pattern;
}

// One preview of the fan: `range(0)` copies of a base of `range(1)` points.
void BM_FanPreview(benchmark::State& state) {
  BenchProgram program(state);
  if (!program.ok) return;
  FanPattern* fan = dynamic_cast<FanPattern*>(Glob::ifmgr->GetScreen("FanPattern").get());
  fan->fanpattern = Wave(int(state.range(1)), 4, 0.5f);
  fan->pivot = entities::Point(-1, -1);
  fan->repeatsw->SetVal(int(state.range(0)), false, false);
  for (auto _ : state) fan->GenerateFanPattern();
  state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(1));
}
BENCHMARK(BM_FanPreview)->Args({10, 2000})->Args({1000, 5000})->Unit(benchmark::kMillisecond);

// One warped layout of `range(0)` repeats along a 400-in path: about 40,000
// placed points whatever the repeats.
void BM_WarpedPath(benchmark::State& state) {
  BenchProgram program(state);
  if (!program.ok) return;
  PathPattern* screen = dynamic_cast<PathPattern*>(Glob::ifmgr->GetScreen("PathPattern").get());
  Glob::qmgr->Add(Wave(400, 400, 2));
  screen->pathpatternbase = Wave(50, 1, 0.1f);
  screen->offsetcorr = 1;
  screen->warpsw->SetValString("On", false, false);
  screen->repeatsw->SetVal(int(state.range(0)), false, false);
  size_t points = 0;
  for (auto _ : state) {
    screen->GeneratePathPattern();
    points = 0;
    for (const PatternManagerPtr& copy : screen->pathpatterns) points += copy->NumOfPoints();
  }
  state.counters["points"] = double(points);
}
BENCHMARK(BM_WarpedPath)->Arg(20)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
