/*
 * Times the stitch-path queries on a wavy path of a million points, built once per benchmark
 * before the timed loop, and the regeneration of a whole stitching order for a quilt of 200
 * patterns. WavyPath fills SequenceManager::sequence directly and then computes its distance data,
 * which the distance queries read. The generation benchmark puts its quilt in the global
 * Glob::qmgr and clears it again at the end.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "QuietStdout.h"
#include "app/core/Glob.h"
#include "model/QuiltManager.h"

namespace {

// A wavy path of `count` points, about 0.02 in apart.
SequenceManager WavyPath(unsigned count) {
  SequenceManager order;
  for (unsigned i = 0; i < count; i++)
    order.sequence.push_back(SequencePoint(entities::Point(i * 0.02f, std::sin(i * 0.01f)),
                                           TransitionType::Continuous, false, 0));
  // Each point is pushed with 0 as its distance, so this runs once after the last push; the
  // benchmarks then read sequence.back().distance as the path length.
  order.CalcDistanceData();
  return order;
}

const unsigned MillionPoints = 1000000;

void BM_PointAtDistance(benchmark::State& state) {
  SequenceManager order = WavyPath(MillionPoints);
  const float length = order.sequence.back().distance;
  // Fixed seeds make every run ask the same positions.
  std::mt19937 random(1);
  std::uniform_real_distribution<float> at(0, length);
  for (auto _ : state) benchmark::DoNotOptimize(order.PointAtDistance(at(random)));
}
BENCHMARK(BM_PointAtDistance)->Unit(benchmark::kMicrosecond);

// The sewing loop's look-ahead: the turning over the next inch.
void BM_AngleChangeAhead(benchmark::State& state) {
  SequenceManager order = WavyPath(MillionPoints);
  const float length = order.sequence.back().distance;
  std::mt19937 random(2);
  // The range stops one inch short of the end, so the one-inch look-ahead never runs past the
  // path.
  std::uniform_real_distribution<float> at(0, length - 1);
  for (auto _ : state) benchmark::DoNotOptimize(order.AngleChange(at(random), 1, 10));
}
BENCHMARK(BM_AngleChangeAhead)->Unit(benchmark::kMicrosecond);

// The open quilt: 200 zigzag patterns of 1,000 points, all in the order.
void BM_GenerateSequence(benchmark::State& state) {
  Glob::qmgr.reset(new QuiltManager);
  QuiltManager& quilt = *Glob::qmgr;
  for (unsigned p = 0; p < 200; p++) {
    PatternManagerPtr pattern(new PatternManager);
    pattern->AddNewPointList();
    for (unsigned i = 0; i < 1000; i++) pattern->AddPoint(i * 0.05f, (i % 2) * 0.1f);
    // Twenty patterns per row, 60 in apart, rows 2 in apart: p = 45 lands at x = 300, y = 4.
    pattern->SetOffset(float(p % 20) * 60, float(p / 20) * 2, false);
    quilt.Add(pattern);
  }
  // Each pattern is committed with a jump stitch, so all 200 are in the order before generation
  // starts.
  for (const PatternManagerPtr& pattern : quilt.patterns) {
    quilt.seqmgr->SetCurIName(pattern->GetIName());
    quilt.seqmgr->SetCurTrans(TransitionType::JumpStitch);
    quilt.seqmgr->CommitCur();
  }
  const QuietStdout quiet;
  for (auto _ : state) quilt.seqmgr->GenerateSequence();
  state.counters["points"] = double(quilt.seqmgr->sequence.size());
  // The global quilt must not outlive this benchmark.
  Glob::qmgr.reset();
}
BENCHMARK(BM_GenerateSequence)->Unit(benchmark::kMillisecond);

}  // namespace
