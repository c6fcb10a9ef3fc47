#include <benchmark/benchmark.h>

#include <cmath>

#include "model/SequenceManager.h"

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

}  // namespace
