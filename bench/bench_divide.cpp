#include <benchmark/benchmark.h>

#include <cmath>

#include "model/PatternDivision.h"

// The division is recomputed on every drag event: on a closed outline of
// 100,000 points the goal is under 10 ms. It logs: run with standard output
// sent elsewhere, e.g.
//   marlo_bench --benchmark_filter=DivideOnDrag --benchmark_out=divide.txt --benchmark_out_format=console >/dev/null

namespace {

void BM_DivideOnDrag(benchmark::State& state) {
  PointList outline;
  const int count = 100000;
  for (int k = 0; k < count; ++k) {
    const double a = 2 * M_PI * k / count;
    const double r = 6 + 0.5 * std::sin(9 * a);
    outline.push_back(entities::Point(float(r * std::cos(a)), float(r * std::sin(a))));
  }
  outline.push_back(outline.front());
  division::Division divided;
  float y = 0.1f;
  for (auto _ : state) {
    y = -y;  // each drag event moves the line a little
    division::Divide(outline, entities::Line(entities::Point(-1000, y), entities::Point(1000, y)), divided);
    if (!divided.valid) state.SkipWithError("no division");
  }
}
BENCHMARK(BM_DivideOnDrag)->Unit(benchmark::kMillisecond);

}  // namespace
