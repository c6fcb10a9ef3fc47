#ifndef ENTITIES_LINE_H
#define ENTITIES_LINE_H

#include <string>
#include <utility>

#include "entities/Point.h"

namespace entities {

// A segment from ps[0] to ps[1].
class Line {
public:
  Point ps[2];

  Line() {}
  Line(Point a, Point b) { ps[0] = a; ps[1] = b; }

  Point& operator[](unsigned i) { return ps[i]; }
  const Point& operator[](unsigned i) const { return ps[i]; }

  // By start point; starts that coincide (tolerantly) are ordered by end point.
  bool operator<(const Line& o) const {
    return ps[0] < o.ps[0] || (ps[0] == o.ps[0] && ps[1] < o.ps[1]);
  }

  float Length() const { return ps[0].DistanceTo(ps[1]); }

  // Shortest distance from p to the segment.
  float DistanceTo(Point p) const;

  // Positive when p lies left of the direction start -> end.
  float Classify(Point p) const {
    return (ps[1].x - ps[0].x) * (p.y - ps[1].y) - (ps[1].y - ps[0].y) * (p.x - ps[1].x);
  }

  // Signed turn at the end point towards p, positive to the left.
  float AngleTo(Point p) const;

  // Signed angle from this segment's direction to l's.
  float AngleDiff(Line l) const;

  // The point at dist from the start, clamped to the ends.
  Point PointAtDistance(float dist) const;

  // Crossing of the two segments, ends included.
  std::pair<bool, Point> Intersect(const Line& intline, bool debug = false) const;

  // Crossing of the two unbounded lines.
  std::pair<bool, Point> IntersectNoBounds(const Line& intline) const;

  void Print(const std::string& name = "") const;
  std::string ToStr() const;
};

} // namespace entities

#endif
