#include <benchmark/benchmark.h>

#include <cmath>

#include "app/core/Glob.h"
#include "model/SequenceManager.h"
#include "view/View.h"

namespace {

// A wavy stitch path of `count` points, every hundredth a dwell point.
SequenceManager WavyPath(unsigned count) {
  SequenceManager seq;
  float distance = 0;
  entities::Point last(0, 0);
  for (unsigned i = 0; i < count; ++i) {
    const entities::Point p(i * 0.01f, 0.3f * std::sin(i * 0.05f));
    if (i > 0) distance += last.DistanceTo(p);
    SequencePoint sp(p, TransitionType::Continuous, i % 100 == 0, distance);
    seq.sequence.push_back(sp);
    if (sp.dwell) seq.dwellpoints.push_back(sp);
    last = p;
  }
  return seq;
}

// The path queries of one sewing period: read-out and dwell count, the
// look-ahead, the dwell checks and the one-inch completed-distance search.
void BM_SewingPeriodQueries(benchmark::State& state) {
  const SequenceManager seq = WavyPath(unsigned(state.range(0)));
  const float length = seq.sequence.back().distance;
  float at = 0;
  for (auto _ : state) {
    at = std::fmod(at + 37.3f, length);
    benchmark::DoNotOptimize(seq.SequencePointAt(at));
    benchmark::DoNotOptimize(seq.NextDwellPointIn(at));
    benchmark::DoNotOptimize(seq.NextDwellPoint(at));
    benchmark::DoNotOptimize(seq.LastDwellPoint(at));
    benchmark::DoNotOptimize(seq.AngleChange(at, 1.0f, 10));
    benchmark::DoNotOptimize(seq.PointAtDistance(at + 0.2f));
    benchmark::DoNotOptimize(seq.FindDistanceFromPoint(seq.PointAtDistance(at), at, 1.0f, false));
  }
}
BENCHMARK(BM_SewingPeriodQueries)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// Points near the path, off it by up to a quarter inch, spread along it.
entities::Point NearThePath(const SequenceManager& seq, float& at) {
  at = std::fmod(at + 3137.3f, seq.sequence.back().distance);
  return seq.PointAtDistance(at) + entities::Point(0.1f, -0.25f);
}

// The pause point put on the path when a touch ends, and the start found
// again on show: the whole path searched through its segment index (made
// once, outside the timing). Goal: under 10 ms on a 1,000,000-point path.
void BM_WholePathNearest(benchmark::State& state) {
  const SequenceManager seq = WavyPath(unsigned(state.range(0)));
  float at = 0;
  benchmark::DoNotOptimize(seq.NearestDistanceOnPath(NearThePath(seq, at)));
  for (auto _ : state) benchmark::DoNotOptimize(seq.NearestDistanceOnPath(NearThePath(seq, at)));
}
BENCHMARK(BM_WholePathNearest)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The same search sampling the whole path every 0.01 in, for comparison.
void BM_WholePathScan(benchmark::State& state) {
  const SequenceManager seq = WavyPath(unsigned(state.range(0)));
  float at = 0;
  for (auto _ : state) benchmark::DoNotOptimize(seq.FindDistanceFromPoint(NearThePath(seq, at), 0, 10000, false));
}
BENCHMARK(BM_WholePathScan)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

// One step of a pause-marker drag: the path point within 20 px of the
// touch. Goal: under 5 ms on a 1,000,000-point path.
void BM_MarkerDragStep(benchmark::State& state) {
  const SequenceManager seq = WavyPath(unsigned(state.range(0)));
  Glob::view.reset(new View(gui::core::Rect(0, 0, 768, 682)));
  Glob::view->CalcDisplay(0, -5, 10, 10, false, 10);
  benchmark::DoNotOptimize(seq.GetSequencePointNearScreenPoint(Glob::view->Touch(0, 0)));
  int x = 0;
  for (auto _ : state) {
    x = (x + 37) % 768;
    benchmark::DoNotOptimize(seq.GetSequencePointNearScreenPoint(Glob::view->Touch(x, 341)));
  }
  Glob::view.reset();
}
BENCHMARK(BM_MarkerDragStep)->Arg(1000000)->Unit(benchmark::kMicrosecond);

}  // namespace
