#include <benchmark/benchmark.h>

#include <cmath>

#include "entities/PointList.h"

using entities::Point;

namespace {

// A closed wavy ring of n points around the origin.
PointList WavyRing(int n, double radius = 10) {
  PointList pl;
  for (int i = 0; i < n; ++i) {
    double a = 2 * M_PI * i / n;
    double r = radius * (1 + 0.05 * std::sin(a * 40));
    pl.push_back(Point(float(r * std::cos(a)), float(r * std::sin(a))));
  }
  pl.push_back(pl[0]);
  return pl;
}

void BM_PointListCalcDistanceData(benchmark::State& state) {
  PointList pl = WavyRing(int(state.range(0)));
  for (auto _ : state) {
    pl.CalcDistanceData();
    benchmark::DoNotOptimize(pl.dd.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PointListCalcDistanceData)->Arg(1000)->Arg(1000000);

void BM_PointListCalcDimensions(benchmark::State& state) {
  PointList pl = WavyRing(int(state.range(0)));
  for (auto _ : state) {
    pl.CalcDimensions();
    benchmark::DoNotOptimize(pl.max);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PointListCalcDimensions)->Arg(1000)->Arg(1000000);

// Targets step around the list by `stepshare` of its length. With current
// distance data the segment is found by a halving search, so the time per
// call grows with the logarithm of the list length; small steps keep the
// probed entries in the cache and leave the pure cost of the search. Without
// distance data the list is walked from its start, for contrast.
void PointAtDistance(benchmark::State& state, bool withdistancedata, float stepshare) {
  PointList pl = WavyRing(int(state.range(0)));
  if (withdistancedata) pl.CalcDistanceData();
  const float length = pl.Length();
  const float step = length * stepshare;
  float d = 0;
  for (auto _ : state) {
    d += step;
    if (d > length) d -= length;
    benchmark::DoNotOptimize(pl.PointAtDistance(d));
  }
}
BENCHMARK_CAPTURE(PointAtDistance, Search, true, 0.6180339f)->Arg(1000)->Arg(1000000);
BENCHMARK_CAPTURE(PointAtDistance, SearchSweep, true, 1e-5f)->Arg(1000)->Arg(1000000);
BENCHMARK_CAPTURE(PointAtDistance, Walk, false, 0.6180339f)->Arg(1000)->Arg(1000000);

void BM_PointListIsPointInside(benchmark::State& state) {
  PointList pl = WavyRing(int(state.range(0)));
  int i = 0;
  for (auto _ : state) {
    ++i;
    benchmark::DoNotOptimize(pl.IsPointInside(Point(float(i % 23) - 11, float(i % 19) - 9)));
  }
}
BENCHMARK(BM_PointListIsPointInside)->Arg(1000)->Arg(1000000);

// About 0.06 between points, split into pieces of at most 0.02.
void BM_PointListInterpolate(benchmark::State& state) {
  const PointList outline = WavyRing(int(state.range(0)), 1000);
  for (auto _ : state) {
    PointList pl = outline;
    pl.Interpolate(0.02f);
    benchmark::DoNotOptimize(pl.ps.data());
    state.counters["points"] = double(pl.size());
  }
}
BENCHMARK(BM_PointListInterpolate)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
