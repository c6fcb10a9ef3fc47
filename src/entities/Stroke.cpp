#include "entities/Stroke.h"

namespace entities {

namespace {
// A point turning less than this many degrees goes, unless the gap to the
// last point kept is longer than kKeepGap inches.
const float kThinDegrees = 10;
const float kKeepGap = 1;
}  // namespace

PointList ThinStroke(const PointList& stroke) {
  PointList thinned;
  thinned.ps = stroke.ps;
  thinned.Optimize(kThinDegrees, kKeepGap);
  return thinned;
}

PointList ArcPointsOfStroke(const PointList& stroke) {
  PointList arc;
  if (stroke.ps.empty()) return arc;
  arc.push_back(stroke.front());
  arc.push_back(stroke.PointAtDistance(0.5f * stroke.Length()));
  arc.push_back(stroke.back());
  return arc;
}

}  // namespace entities
