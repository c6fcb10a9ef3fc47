#include <cstdio>

#include "model/PointManager.h"

using entities::Point;

// The tree answers most inside tests from its cells; only cells that the
// outline passes through or touches fall back to the exact test.
void PointManager::BuildInsideTree() {
  const int treedepth = 6;
  PointList& outline = pointstran[0];
  piqt.Generate(minx, maxx, miny, maxy, treedepth);
  for (unsigned i = 1; i < outline.size(); i++) piqt.AddLine(outline[i - 1], outline[i]);

  containers::PointInsideQuadTree* corner = piqt.FindQuadTree(Point(minx, miny));
  if (!corner) return;
  const int cells = 1 << treedepth;
  float w = corner->Width(), h = corner->Height();
  float x = corner->center.x;
  for (int i = 0; i < cells; i++, x += w) {
    float y = corner->center.y;
    for (int j = 0; j < cells; j++, y += h) {
      containers::PointInsideQuadTree* cell = piqt.FindQuadTree(Point(x, y));
      if (!cell) {
        std::puts("Unable to find Quad tree in loop");
        continue;
      }
      cell->inside = outline.IsPointInside(Point(x, y));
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
