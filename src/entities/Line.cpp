/*
 * Measures and intersects two-point segments: distance to a point, signed angles, points along a
 * segment, crossings within both segments or of the infinite lines, and text output.
 */
#include "entities/Line.h"

#include <cmath>
#include <cstdio>
#include <sstream>

namespace entities {

namespace {

float PlainDistance(Point a, Point b) { return (a - b).Length(); }

// Slope and intercept of the line through a and b; a vertical line gets a
// very steep slope so that the two-line formula still applies.
void SlopeIntercept(const Line& l, double& m, double& q) {
  double dx = double(l.ps[1].x) - l.ps[0].x;
  double dy = double(l.ps[1].y) - l.ps[0].y;
  // Vertical lines get slope 1e10, so IntersectNoBounds gives an approximate point for one and
  // none for two, whose slopes are equal.
  m = dx == 0 ? 1e10 : dy / dx;
  q = l.ps[0].y - m * l.ps[0].x;
}

} // namespace

float Line::DistanceTo(Point p) const {
  Point v = ps[1] - ps[0];
  Point w = p - ps[0];
  float c1 = w.Dot(v);
  // c1 / c2 is p's projection as a fraction of the segment: (0, 0)-(4, 0) and p (2, 3) give 8 /
  // 16, foot (2, 0), distance 3. A zero-length segment gives c1 = 0, so no division happens.
  if (c1 <= 0) return PlainDistance(p, ps[0]);
  float c2 = v.Dot(v);
  if (c2 <= c1) return PlainDistance(p, ps[1]);
  return PlainDistance(p, ps[0] + v * (c1 / c2));
}

float Line::AngleTo(Point p) const {
  // The angle is between the segment's direction and the step from ps[1] to p, signed by Classify;
  // the guards keep zero vectors from being normalised.
  if (ps[1] == ps[0] || p == ps[1]) return 0;
  Point u = ps[1] - ps[0];
  Point w = p - ps[1];
  u.Normalise();
  w.Normalise();
  float angle = float(std::acos(double(u.Dot(w))));
  return Classify(p) < 0 ? -angle : angle;
}

float Line::AngleDiff(Line l) const {
  Point u = ps[1] - ps[0];
  Point w = l.ps[1] - l.ps[0];
  u.Normalise();
  w.Normalise();
  if (u == w) return 0;
  float angle = float(std::acos(double(u.Dot(w))));
  return Line(Point(0, 0), u).Classify(w) < 0 ? -angle : angle;
}

Point Line::PointAtDistance(float dist) const {
  if (dist <= 0) return ps[0];
  float len = ps[0].DistanceTo(ps[1]);
  if (dist >= len) return ps[1];
  return ps[0] + (ps[1] - ps[0]) * (dist / len);
}

std::pair<bool, Point> Line::Intersect(const Line& intline, bool debug) const {
  const std::pair<bool, Point> none(false, Point(0, 0));
  if (debug)
    printf("Line::Intersect() A: %s  B: %s\n", ToStr().c_str(), intline.ToStr().c_str());
  // Double precision keeps the exact end-point bounds exact for float input.
  double ax = ps[0].x, ay = ps[0].y, bx = ps[1].x, by = ps[1].y;
  double cx = intline.ps[0].x, cy = intline.ps[0].y, dx = intline.ps[1].x, dy = intline.ps[1].y;
  double den = (bx - ax) * (dy - cy) - (by - ay) * (dx - cx);
  // r is the fraction along this segment and s along intline. Both bounds are inclusive, so
  // touching ends count: (0, 0)-(2, 2) against (0, 2)-(2, 0) gives den -8, r and s 0.5, crossing
  // (1, 1).
  double r = ((ay - cy) * (dx - cx) - (ax - cx) * (dy - cy)) / den;
  if (r < 0 || r > 1) return none;
  double s = ((ay - cy) * (bx - ax) - (ax - cx) * (by - ay)) / den;
  if (s < 0 || s > 1) return none;
  Point crossing(float(ax + r * (bx - ax)), float(ay + r * (by - ay)));
  // Parallel segments make den 0. An infinite r or s fails the range tests, but a NaN passes them
  // and is rejected here.
  if (!std::isfinite(crossing.x)) {
    if (debug) printf("intp.x is not finite\n");
    return none;
  }
  if (!std::isfinite(crossing.y)) {
    if (debug) printf("intp.y is not finite\n");
    return none;
  }
  return std::make_pair(true, crossing);
}

std::pair<bool, Point> Line::IntersectNoBounds(const Line& intline) const {
  double m1, q1, m2, q2;
  SlopeIntercept(*this, m1, q1);
  SlopeIntercept(intline, m2, q2);
  double x = (q1 - q2) / (m2 - m1);
  double y = (m2 * q1 - m1 * q2) / (m2 - m1);
  if (!std::isfinite(x) || !std::isfinite(y)) return std::make_pair(false, Point(0, 0));
  return std::make_pair(true, Point(float(x), float(y)));
}

void Line::Print(const std::string& name) const {
  if (name.empty())
    printf("Line: ");
  else
    printf("Line(%s): ", name.c_str());
  printf("[%f, %f]  [%f, %f]\n", ps[0].x, ps[0].y, ps[1].x, ps[1].y);
}

std::string Line::ToStr() const {
  std::ostringstream os;
  os << "([" << double(ps[0].x) << ", " << double(ps[0].y) << "] [" << double(ps[1].x) << ", "
     << double(ps[1].y) << "])";
  return os.str();
}

} // namespace entities
