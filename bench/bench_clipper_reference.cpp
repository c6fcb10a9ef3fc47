// The same offsets as bench_offset.cpp, done by Clipper: the reference our
// own offsetting is measured against. Built only when Clipper is linked.

#ifdef MARLO_HAVE_CLIPPER

#include <benchmark/benchmark.h>

#include <polyclipping/clipper.hpp>

#include "OffsetOutline.h"

namespace {

// Clipper works on integers: 1/100000 inch.
const double kScale = 100000;

void BM_ClipperOffsetOutline(benchmark::State& state) {
  const PointList outline = WavyOutline(int(state.range(0)), state.range(3) != 0);
  ClipperLib::Path path;
  for (unsigned k = 0; k + 1 < outline.size(); ++k)
    path.push_back(ClipperLib::IntPoint(ClipperLib::cInt(outline[k].x * kScale),
                                        ClipperLib::cInt(outline[k].y * kScale)));
  const bool rounded = state.range(1) != 0;
  const double offset = (state.range(2) != 0 ? kBenchOffset : -kBenchOffset) * kScale;
  // Our arcs step 0.1 radian; the same chord error at this radius.
  const double arctolerance = kBenchOffset * kScale * (1 - std::cos(0.05));
  size_t points = 0;
  for (auto _ : state) {
    ClipperLib::ClipperOffset clipper(5, arctolerance);  // mitres cut at 5 offsets, like ours
    clipper.AddPath(path, rounded ? ClipperLib::jtRound : ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
    ClipperLib::Paths solution;
    clipper.Execute(solution, offset);
    points = solution.empty() ? 0 : solution.front().size();
    benchmark::DoNotOptimize(solution.data());
  }
  state.counters["points"] = double(points);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ClipperOffsetOutline)->Apply(OffsetCases);

} // namespace

#endif
