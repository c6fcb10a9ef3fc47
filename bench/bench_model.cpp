/*
 * Times the transform of a large point list and three point generators. A ten-run wavy pattern is
 * built once, given a fixed scale, rotation and offset, and then transformed again on every
 * iteration. Each generator runs from a parameter map that is built before timing starts.
 */
#include <benchmark/benchmark.h>

#include <cmath>

#include "model/PointManager.h"

namespace {

// A wavy pattern of `count` points in ten runs joined by jump stitches.
PointManager WavyPattern(unsigned count) {
  PointManager pm(PointManagerType::PatternManager);
  const unsigned runs = 10;
  for (unsigned r = 0; r < runs; r++) {
    pm.AddNewPointList(TransitionType::JumpStitch);
    // Integer division: 100,000 points give 10,000 per run, and a count not divisible by ten drops
    // the remainder.
    for (unsigned i = 0; i < count / runs; i++)
      pm.AddPoint(i * 0.01f, r + 0.3f * std::sin(i * 0.05f));
  }
  return pm;
}

void BM_CalcTrans(benchmark::State& state) {
  PointManager pm = WavyPattern(unsigned(state.range(0)));
  pm.SetScale(1.3f, false);
  pm.SetRotation(0.4f, false);
  pm.SetOffset(12, 7, false);
  for (auto _ : state) {
    // The transform is set once before timing, and ForceCalcTrans recomputes the transformed
    // points on every iteration even though nothing has changed.
    pm.ForceCalcTrans(0);
    benchmark::DoNotOptimize(pm.pointstran.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CalcTrans)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_Generate(benchmark::State& state, const char* type, PointEffects::ParamMap params) {
  for (auto _ : state) {
    std::vector<PointList> epoints, points;
    PointEffects::GeneratePoints(type, params, epoints, points);
    benchmark::DoNotOptimize(points.data());
  }
}

PointEffects::ParamMap SpiralParams() {
  PointEffects::ParamMap p;
  p["numofspirals"].SetDouble(50);
  p["innerspiralsize"].SetDouble(0.5);
  p["spiralsize"].SetDouble(20);
  return p;
}

PointEffects::ParamMap FanParams() {
  PointEffects::ParamMap p;
  p["size"].SetDouble(12);
  p["number"].SetInt(12);
  p["bottomcurved"].SetInt(1);
  p["leftcurved"].SetInt(1);
  return p;
}

BENCHMARK_CAPTURE(BM_Generate, Spiral50Turns, "Spiral", SpiralParams())->Unit(benchmark::kMillisecond);
// Both spirals take the same parameters, so their times compare like for like.
BENCHMARK_CAPTURE(BM_Generate, DoubleSpiral50Turns, "DoubleSpiral", SpiralParams())
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Generate, CurvedFan12Arcs, "BaptistFan", FanParams())->Unit(benchmark::kMillisecond);

}  // namespace
