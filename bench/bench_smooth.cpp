// One marker move on the smooth screen: the whole preview rebuilt from a
// fresh copy of the pattern, here a wavy line of 20,000 stitches 500 inches
// long smoothed end to end at the largest amount.
#include <benchmark/benchmark.h>

#include <cmath>

#include "model/PatternReshape.h"

namespace {

void BM_SmoothPreviewOnMarkerMove(benchmark::State& state) {
  PatternManager pattern;
  pattern.AddNewPointList();
  for (int i = 0; i < 20000; i++) pattern.AddPoint(i * 0.025f, 10 + 2 * std::sin(i * 0.01f));
  pattern.CalcTrans(0);
  PointList& path = pattern.pointstran[0];
  path.CalcDistanceData();
  entities::DetailedPoint start(path.front()), end(path.back());
  end.distance = path.Length();
  for (auto _ : state) {
    const SmoothedStretch preview = SmoothPatternStretch(pattern, start, end, 100, 0);
    benchmark::DoNotOptimize(preview.pieces.data());
  }
}
BENCHMARK(BM_SmoothPreviewOnMarkerMove)->Unit(benchmark::kMillisecond);

}  // namespace
