/*
 * Implements the reshaping tools declared in the header. Envelope finds a point's fractions across
 * the box, then places it where lines between matching points on opposite handle edges cross, and
 * falls back to a bilinear mix of the handles. Sweep and MagnetStep move points in place only
 * inside the circle, and do nothing for a radius that is not positive.
 */
#include "model/Reshape.h"

#include <cmath>

#include "entities/Line.h"

using entities::Line;
using entities::Point;

namespace reshape {

namespace {

// The fraction of x from a to b; the middle when a and b coincide.
float Fraction(float x, float a, float b) { return b == a ? 0.5f : (x - a) / (b - a); }

Point Along(const Line& edge, float fraction) { return edge.PointAtDistance(edge.Length() * fraction); }

Point Mix(Point a, Point b, float t) { return a + (b - a) * t; }

}  // namespace

Handles Corners(const Box& box) {
  return {Point(box.right, box.top), Point(box.left, box.top), Point(box.left, box.bottom),
          Point(box.right, box.bottom)};
}

Point Envelope(const Box& box, const Handles& h, Point p) {
  const float u = Fraction(p.x, box.left, box.right), v = Fraction(p.y, box.bottom, box.top);
  // Each edge runs left to right or bottom to top, so u and v measure the same way on both edges
  // of a pair; with the box's own corners as handles, u = 0.25 finds points a quarter along the
  // top and the bottom.
  const Line top(h[1], h[0]), bottom(h[2], h[3]), left(h[2], h[1]), right(h[3], h[0]);
  const std::pair<bool, Point> cross =
      Line(Along(top, u), Along(bottom, u)).IntersectNoBounds(Line(Along(left, v), Along(right, v)));
  if (cross.first) return cross.second;
  // Handles on top of each other leave the lines no crossing.
  return Mix(Mix(h[2], h[3], u), Mix(h[1], h[0], u), v);
}

void Envelope(const Box& box, const Handles& handles, std::vector<PointList>& lists) {
  for (PointList& list : lists)
    for (Point& p : list.ps) p = Envelope(box, handles, p);
}

void Sweep(std::vector<PointList>& lists, Point centre, float radius, Point drag) {
  // The negated test also returns early for a NaN radius.
  if (!(radius > 0)) return;
  for (PointList& list : lists)
    for (Point& p : list.ps) {
      const float d = p.DistanceTo(centre);
      if (d <= radius) p += drag * (1 - d / radius);
    }
}

void MagnetStep(std::vector<PointList>& lists, Point centre, float radius, float speed, bool attract) {
  if (!(radius > 0)) return;
  const float halfpi = 1.5707963f;
  for (PointList& list : lists)
    for (Point& p : list.ps) {
      const float d = p.DistanceTo(centre);
      if (d > radius) continue;
      // At d = radius / 3, sin(pi/6) = 0.5, so the point moves half of speed times its offset to
      // the centre; at the rim the sine is 1 and it stays put.
      const Point move = (centre - p) * ((1 - std::sin(d / radius * halfpi)) * speed);
      if (attract)
        p += move;
      else
        p -= move;
    }
}

}  // namespace reshape
