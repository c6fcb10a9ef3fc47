#include <benchmark/benchmark.h>

#include <cmath>

#include "model/BlockManager.h"

using entities::Point;

namespace {

// A block outline of n points, as a traced or digitized block gives.
BlockManager StarBlock(int n) {
  BlockManager block;
  for (int i = 0; i < n; ++i) {
    double a = 2 * M_PI * i / n;
    double r = 10 + 3 * std::sin(a * 7);
    block.AddPoint(Point(float(r * std::cos(a)), float(r * std::sin(a))));
  }
  block.AddPoint(block.points[0][0]);
  block.CalcTrans(0);
  return block;
}

// Query points on a grid over the outline's box and a little beyond.
Point QueryPoint(int i) { return Point(float(i % 251) / 10 - 12.5f, float(i % 241) / 10 - 12); }

// The inside tree as clipping to the block builds it on its first question.
void BM_QuadTreeBuild(benchmark::State& state) {
  BlockManager block = StarBlock(int(state.range(0)));
  for (auto _ : state) {
    block.piqt.Clean();  // forgotten, so the next question builds it again
    benchmark::DoNotOptimize(block.IsPointInsideQuadTree(Point(0, 0), true));
  }
}
BENCHMARK(BM_QuadTreeBuild)->Arg(100000)->Unit(benchmark::kMillisecond);

enum class Query { LeafOnly, TreeThenExact, ExactOnly };

// Leaf lookup alone; the inside test through the tree, which answers from
// the leaf outside the marked band and by the exact test within it; and the
// exact test alone on the same outline and points.
void InsideQueries(benchmark::State& state, Query query) {
  BlockManager block = StarBlock(int(state.range(0)));
  block.IsPointInsideQuadTree(Point(0, 0), true);
  int i = 0;
  for (auto _ : state) {
    Point p = QueryPoint(++i);
    switch (query) {
    case Query::LeafOnly: benchmark::DoNotOptimize(block.piqt.FindQuadTree(p)); break;
    case Query::TreeThenExact: benchmark::DoNotOptimize(block.IsPointInsideQuadTree(p, false)); break;
    case Query::ExactOnly: benchmark::DoNotOptimize(block.pointstran[0].IsPointInside(p)); break;
    }
  }
}
BENCHMARK_CAPTURE(InsideQueries, FindLeaf, Query::LeafOnly)->Arg(100000);
BENCHMARK_CAPTURE(InsideQueries, QuadTreeInside, Query::TreeThenExact)->Arg(100000);
BENCHMARK_CAPTURE(InsideQueries, ExactInside, Query::ExactOnly)->Arg(100000);

} // namespace
