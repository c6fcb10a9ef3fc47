#include <cstdio>

#include "model/PointManager.h"

using entities::Point;

namespace {

// A wider gap is bridged by one more stitch back to the start; a narrower
// one is a slip of the hand, and the last point moves onto the first.
const float ClosingThreshold = 0.25f;
const float NoDistance = 10000;

}  // namespace

int PointManager::Close() {
  CalcTrans(0);
  if (IsClosed()) return 0;
  if (pointstran.empty() || pointstran[0].size() < 3) return -1;
  // The change goes into the raw lists; without one there is nothing to close.
  if (points.empty() || points[0].size() == 0) return -1;
  const float distance = pointstran[0].front().DistanceTo(pointstran[0].back());
  printf("PointManager::CloseBlock() distance: %f\n", distance);
  PointList& first = points[0];
  if (distance > ClosingThreshold) {
    PointList& last = points.back();
    if (last.size() == 0 || !(last.back() == first[0])) last.push_back(first[0]);
  } else {
    first[first.size() - 1] = first[0];
  }
  tainted = true;
  CalcTrans(0);
  return 0;
}

float PointManager::MinDistanceToLine(Point p) const {
  float nearest = NoDistance;
  for (const PointList& list : pointstran) {
    const float d = list.MinDistanceToLine(p);
    if (d < nearest) nearest = d;
  }
  return nearest;
}

entities::DetailedPoint PointManager::FindClosestPoint(Point p) {
  entities::DetailedPoint result(0, 0);
  for (unsigned i = 0; i < pointstran.size(); i++) {
    unsigned j = 0;
    float distance = 0;
    const Point q = pointstran[i].FindClosestPoint(p, &j, &distance);
    if (i > 0 && !(result.DistanceTo(p) > q.DistanceTo(p))) continue;
    result = entities::DetailedPoint(q);
    result.i = i;
    result.j = j;
    result.distance = distance;
  }
  return result;
}
