#include <benchmark/benchmark.h>

#include <cmath>

#include "containers/QuadTree.h"
#include "entities/PointList.h"

using containers::PointInsideQuadTree;
using entities::Point;

namespace {

const int TreeDepth = 6;

PointList StarOutline(int n) {
  PointList pl;
  for (int i = 0; i < n; ++i) {
    double a = 2 * M_PI * i / n;
    double r = 10 + 3 * std::sin(a * 7);
    pl.push_back(Point(float(r * std::cos(a)), float(r * std::sin(a))));
  }
  pl.push_back(pl[0]);
  return pl;
}

// Builds the tree the way a pattern does: cells along the outline marked,
// every leaf centre classified once by the exact test.
void BuildTree(PointInsideQuadTree& tree, PointList& outline) {
  outline.CalcDimensions();
  tree.Clean();
  tree.Generate(outline.min.x, outline.max.x, outline.min.y, outline.max.y, TreeDepth);
  for (unsigned i = 1; i < outline.size(); ++i) tree.AddLine(outline[i - 1], outline[i]);
  const int cells = 1 << TreeDepth;
  const float w = outline.GetWidth() / cells, h = outline.GetHeight() / cells;
  for (int col = 0; col < cells; ++col)
    for (int row = 0; row < cells; ++row) {
      PointInsideQuadTree* leaf = tree.FindQuadTree(Point(outline.min.x + (col + 0.5f) * w, outline.min.y + (row + 0.5f) * h));
      leaf->inside = outline.IsPointInside(leaf->center);
    }
}

// Query points on a grid over the outline's box and a little beyond.
Point QueryPoint(int i) { return Point(float(i % 251) / 10 - 12.5f, float(i % 241) / 10 - 12); }

bool TreeInside(PointInsideQuadTree& tree, PointList& outline, Point p) {
  PointInsideQuadTree* leaf = tree.FindQuadTree(p);
  if (!leaf) return false;
  return leaf->containsline ? outline.IsPointInside(p) : leaf->inside;
}

void BM_QuadTreeBuild(benchmark::State& state) {
  PointList outline = StarOutline(int(state.range(0)));
  PointInsideQuadTree tree;
  for (auto _ : state) BuildTree(tree, outline);
}
BENCHMARK(BM_QuadTreeBuild)->Arg(100000)->Unit(benchmark::kMillisecond);

enum class Query { LeafOnly, TreeThenExact, ExactOnly };

// Leaf lookup alone; the inside test through the tree, which answers from
// the leaf outside the marked band and by the exact test within it; and the
// exact test alone on the same outline and points.
void InsideQueries(benchmark::State& state, Query query) {
  PointList outline = StarOutline(int(state.range(0)));
  PointInsideQuadTree tree;
  BuildTree(tree, outline);
  int i = 0;
  for (auto _ : state) {
    Point p = QueryPoint(++i);
    switch (query) {
    case Query::LeafOnly: benchmark::DoNotOptimize(tree.FindQuadTree(p)); break;
    case Query::TreeThenExact: benchmark::DoNotOptimize(TreeInside(tree, outline, p)); break;
    case Query::ExactOnly: benchmark::DoNotOptimize(outline.IsPointInside(p)); break;
    }
  }
}
BENCHMARK_CAPTURE(InsideQueries, FindLeaf, Query::LeafOnly)->Arg(100000);
BENCHMARK_CAPTURE(InsideQueries, QuadTreeInside, Query::TreeThenExact)->Arg(100000);
BENCHMARK_CAPTURE(InsideQueries, ExactInside, Query::ExactOnly)->Arg(100000);

} // namespace
