#include <benchmark/benchmark.h>

#include <cmath>

#include "model/BlockManager.h"

// Hull and fit of a 5,000-point pattern on a 12-inch block. The fit must end
// well inside its own time limits (5 s for the coarse stage, 10 s for the
// local search); the hull has none of its own and should take a fraction of
// a second. Both log heavily: run with standard output sent elsewhere, e.g.
//   marlo_bench --benchmark_filter='Hull|OnBlock' --benchmark_out=hull.txt --benchmark_out_format=console >/dev/null

namespace {

const unsigned PatternPoints = 5000;

// One continuous meander of wavy rows, about 8 x 8 in: a concave, open path.
PatternManagerPtr Meander() {
  PatternManagerPtr pm(new PatternManager);
  const unsigned rows = 10, perrow = PatternPoints / rows;
  for (unsigned r = 0; r < rows; r++) {
    for (unsigned i = 0; i < perrow; i++) {
      const float along = 8.0f * i / (perrow - 1);
      const float x = r % 2 ? 8 - along : along;
      pm->AddPoint(x, r * 0.8f + 0.25f * std::sin(x * 4));
    }
  }
  pm->CalcTrans(0);
  return pm;
}

// A closed seven-petal outline of 5,000 points, about 8 in across: its own hull.
PatternManagerPtr Flower() {
  PatternManagerPtr pm(new PatternManager);
  for (unsigned i = 0; i <= PatternPoints; i++) {
    const double a = 2 * M_PI * (i % PatternPoints) / PatternPoints;
    const double r = 3 + std::sin(7 * a);
    pm->AddPoint(float(r * std::cos(a)), float(r * std::sin(a)));
  }
  pm->CalcTrans(0);
  return pm;
}

BlockManager TwelveInchSquare() {
  BlockManager block;
  for (entities::Point p : {entities::Point(0, 0), entities::Point(12, 0), entities::Point(12, 12),
                            entities::Point(0, 12), entities::Point(0, 0)})
    block.AddPoint(p);
  block.CalcTrans(0);
  return block;
}

void BM_Hull(benchmark::State& state, float gap, HullType::HullType type) {
  PatternManagerPtr pm = Meander();
  size_t outlinepoints = 0;
  for (auto _ : state) {
    std::vector<PointList> hulls = pm->GenerateConcaveHullGrid(gap, type, entities::Point(-10000, -10000), 10000000);
    outlinepoints = hulls.empty() ? 0 : hulls[0].size();
  }
  state.counters["outline_points"] = double(outlinepoints);
}
BENCHMARK_CAPTURE(BM_Hull, meander_fit_grid, 0.5f, HullType::MultiHull)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Hull, meander_finest_grid, 0.0625f, HullType::SingleHull)->Unit(benchmark::kMillisecond);

void BM_FitOnBlock(benchmark::State& state, PatternManagerPtr (*pattern)()) {
  BlockManager block = TwelveInchSquare();
  int result = -1;
  float scale = 0;
  for (auto _ : state) {
    PatternManagerPtr pm = pattern();
    result = block.FitPatOnBlock(pm);
    scale = pm->GetScale();
  }
  state.counters["result"] = result;
  state.counters["scale"] = scale;
}
BENCHMARK_CAPTURE(BM_FitOnBlock, meander, Meander)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_FitOnBlock, flower, Flower)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
