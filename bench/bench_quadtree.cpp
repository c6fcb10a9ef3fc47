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

void BM_QuadTreeFindLeaf(benchmark::State& state) {
  PointList outline = StarOutline(int(state.range(0)));
  PointInsideQuadTree tree;
  BuildTree(tree, outline);
  int i = 0;
  for (auto _ : state) {
    ++i;
    benchmark::DoNotOptimize(tree.FindQuadTree(Point(float(i % 251) / 10 - 12.5f, float(i % 241) / 10 - 12)));
  }
}
BENCHMARK(BM_QuadTreeFindLeaf)->Arg(100000);

// Query points spread over the box: most fall in unmarked cells and are
// answered from the leaf, the rest by the exact test.
void BM_QuadTreeInside(benchmark::State& state) {
  PointList outline = StarOutline(int(state.range(0)));
  PointInsideQuadTree tree;
  BuildTree(tree, outline);
  int i = 0;
  for (auto _ : state) {
    ++i;
    Point p(float(i % 251) / 10 - 12.5f, float(i % 241) / 10 - 12);
    benchmark::DoNotOptimize(TreeInside(tree, outline, p));
  }
}
BENCHMARK(BM_QuadTreeInside)->Arg(100000);

void BM_ExactInsideSameOutline(benchmark::State& state) {
  PointList outline = StarOutline(int(state.range(0)));
  int i = 0;
  for (auto _ : state) {
    ++i;
    benchmark::DoNotOptimize(outline.IsPointInside(Point(float(i % 251) / 10 - 12.5f, float(i % 241) / 10 - 12)));
  }
}
BENCHMARK(BM_ExactInsideSameOutline)->Arg(100000);

} // namespace
