#include <algorithm>
#include <cmath>
#include <cstdio>

#include "model/PointManager.h"

using entities::Point;

namespace {

// Marking a segment samples it once per the smaller cell side. Over a very
// thin box (outline points from a damaged file) that would be billions of
// samples; there a sample per cell along each axis marks the same band.
void MarkSegment(containers::PointInsideQuadTree& root, float cellwidth, float cellheight,
                 Point a, Point b) {
  const double maxsamples = 100000;
  double side = std::min(cellwidth, cellheight);
  if (!(side > 0)) side = std::max(cellwidth, cellheight);
  if (!(a.DistanceTo(b) / side > maxsamples)) {
    root.AddLine(a, b);
    return;
  }
  containers::PointInsideQuadTree* cur = root.FindQuadTree(a);
  if (!cur) return;
  cur->SetSurroundingContainsLine();
  double alongx = cellwidth > 0 ? std::fabs(b.x - a.x) / cellwidth : 0;
  double alongy = cellheight > 0 ? std::fabs(b.y - a.y) / cellheight : 0;
  unsigned count = unsigned(std::min(maxsamples, std::ceil(std::max(alongx, alongy))));
  for (unsigned j = 1; j <= count; j++) {
    containers::PointInsideQuadTree* leaf = root.FindQuadTree(a + (b - a) * (double(j) / count));
    if (leaf && leaf != cur) leaf->SetSurroundingContainsLine();
    if (leaf) cur = leaf;
  }
}

}  // namespace

// The tree answers most inside tests from its cells; only cells that the
// outline passes through or touches fall back to the exact test.
void PointManager::BuildInsideTree() {
  const int treedepth = 6;
  PointList& outline = pointstran[0];
  const int cells = 1 << treedepth;
  piqt.Generate(minx, maxx, miny, maxy, treedepth);
  containers::PointInsideQuadTree* corner = piqt.FindQuadTree(Point(minx, miny));
  if (!corner) return;
  float w = corner->Width(), h = corner->Height();
  for (unsigned i = 1; i < outline.size(); i++) MarkSegment(piqt, w, h, outline[i - 1], outline[i]);

  std::vector<float> xs(cells), ys(cells);
  float x = corner->center.x, y = corner->center.y;
  for (int i = 0; i < cells; i++, x += w, y += h) {
    xs[i] = x;
    ys[i] = y;
  }
  const std::vector<bool> inside = outline.IsGridInside(xs, ys);
  for (int i = 0; i < cells; i++) {
    for (int j = 0; j < cells; j++) {
      containers::PointInsideQuadTree* cell = piqt.FindQuadTree(Point(xs[i], ys[j]));
      if (!cell) {
        std::puts("Unable to find Quad tree in loop");
        continue;
      }
      cell->inside = inside[size_t(j) * cells + i];
    }
  }
}

bool PointManager::IsPointInsideQuadTree(Point p, bool quick) {
  if (tainted) CalcTrans(0);
  if (piqt.depth == 0) {
    if (!IsClosed()) return false;
    BuildInsideTree();
  }
  if (!IsClosed()) return false;
  if (p.x < minx || p.x > maxx || p.y < miny || p.y > maxy) return false;
  containers::PointInsideQuadTree* cell = piqt.FindQuadTree(p);
  if (!cell) return false;
  if (quick || !cell->containsline) return cell->inside;
  return pointstran[0].IsPointInside(p);
}
