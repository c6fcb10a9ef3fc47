#include <benchmark/benchmark.h>

#include "OffsetOutline.h"
#include "model/ContourRings.h"

// Ten echo rings around a wavy outline of 10,000 points, 12 in across, with
// a quarter-inch gap and 25 % smoothing: the goal is under 100 ms. The
// geometry logs every step: run with standard output sent elsewhere, e.g.
//   marlo_bench --benchmark_filter=EchoRings --benchmark_out=echo.txt --benchmark_out_format=console >/dev/null

namespace {

PointList TwelveInchWavyOutline() {
  PointList outline = WavyOutline(10000, false);
  outline.CalcDimensions();
  const float scale = 12 / outline.GetWidth();
  for (entities::Point& p : outline) p = entities::Point(p.x * scale, p.y * scale);
  return outline;
}

void BM_EchoRings(benchmark::State& state) {
  const PointList outline = TwelveInchWavyOutline();
  contour::Settings settings;
  settings.gap = 0.25f;
  settings.smoothing = 25;
  settings.repeats = 10;
  for (auto _ : state) {
    contour::Rings rings(1, contour::FirstRing({outline}, settings, nullptr));
    contour::AddRepeatRings(rings, settings, [] { return false; }, nullptr);
    if (contour::RingCount(rings) != 10) state.SkipWithError("fewer rings than asked");
    benchmark::DoNotOptimize(rings);
  }
}
BENCHMARK(BM_EchoRings)->Unit(benchmark::kMillisecond);

}  // namespace
