// Offsetting, splitting and smoothing of long point lists. These operations
// log a few lines per call; run with --benchmark_out=<file> for a clean table.

#include <benchmark/benchmark.h>

#include <cmath>

#include "../tests/entities/Shapes.h"
#include "OffsetOutline.h"
#include "entities/PointList.h"

namespace {

void BM_OffsetOutline(benchmark::State& state) {
  const PointList outline = WavyOutline(int(state.range(0)), state.range(3) != 0);
  const bool rounded = state.range(1) != 0;
  const float offset = state.range(2) != 0 ? kBenchOffset : -kBenchOffset;
  for (auto _ : state) {
    PointList pl = outline;
    pl.Offset(offset, 0.5f, rounded);
    benchmark::DoNotOptimize(pl.ps.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_OffsetOutline)->Apply(OffsetCases);

void BM_SplitSelfCrossingList(benchmark::State& state) {
  // 2 x 5000 points along the band, crossing itself state.range(0) times.
  const PointList band = shapes::NotchedBand(int(state.range(0)), 5000);
  size_t pieces = 0;
  for (auto _ : state) {
    PointList pl = band;
    pieces = pl.SplitOnIntersection(0).size();
    benchmark::DoNotOptimize(pieces);
  }
  state.counters["points"] = double(band.size());
  state.counters["pieces"] = double(pieces);
}
BENCHMARK(BM_SplitSelfCrossingList)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_SmoothList(benchmark::State& state) {
  // A ring about 100 inches round with a fine ripple, one point every
  // 0.001 inch, sampled and averaged at the same spacing.
  const int count = int(state.range(0));
  PointList ring;
  for (int k = 0; k < count; ++k) {
    const double a = 2 * M_PI * k / count;
    const double r = 16 + 0.02 * std::sin(2000 * a);
    ring.push_back(entities::Point(float(r * std::cos(a)), float(r * std::sin(a))));
  }
  ring.push_back(ring.front());
  for (auto _ : state) {
    PointList pl = ring;
    pl.Smooth(0.1f, 0.001f, 0.5f);
    benchmark::DoNotOptimize(pl.ps.data());
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_SmoothList)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
