#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "model/Reshape.h"

namespace {

// A wave of `points` stitches, `length` in long and 2 in high.
std::vector<PointList> Wave(unsigned points, float length) {
  std::vector<PointList> lists(1);
  for (unsigned i = 0; i < points; ++i) {
    const float t = float(i) / (points - 1);
    lists[0].ps.push_back(entities::Point(length * t, 1 + std::sin(40 * t)));
  }
  return lists;
}

// One drag event of the envelope on 100,000 stitches, from the committed
// copy as the tool does.
void BM_EnvelopeDrag(benchmark::State& state) {
  const std::vector<PointList> committed = Wave(100000, 20);
  const reshape::Box box{0, 0, 20, 2};
  reshape::Handles handles = reshape::Corners(box);
  handles[0] = entities::Point(22, 3);
  for (auto _ : state) {
    std::vector<PointList> lists = committed;
    reshape::Envelope(box, handles, lists);
    benchmark::DoNotOptimize(lists[0].ps.data());
  }
  state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_EnvelopeDrag)->Unit(benchmark::kMillisecond);

// One sweep event with Smooth on: a 100-in pattern resampled at 0.01 in and
// swept by a 4-in circle.
void BM_SweepSmooth(benchmark::State& state) {
  const std::vector<PointList> committed = Wave(1000, 100);
  for (auto _ : state) {
    std::vector<PointList> lists = committed;
    lists[0].Interpolate(0.01f);
    reshape::Sweep(lists, entities::Point(50, 1), 2, entities::Point(0.5f, 0.5f));
    benchmark::DoNotOptimize(lists[0].ps.data());
  }
}
BENCHMARK(BM_SweepSmooth)->Unit(benchmark::kMillisecond);

// One magnet tick over 200,000 points.
void BM_MagnetTick(benchmark::State& state) {
  std::vector<PointList> lists = Wave(200000, 100);
  for (auto _ : state) {
    reshape::MagnetStep(lists, entities::Point(50, 1), 1, 0.05f, true);
    benchmark::DoNotOptimize(lists[0].ps.data());
  }
  state.SetItemsProcessed(state.iterations() * 200000);
}
BENCHMARK(BM_MagnetTick)->Unit(benchmark::kMillisecond);

}  // namespace
