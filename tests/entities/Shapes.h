#ifndef TESTS_ENTITIES_SHAPES_H
#define TESTS_ENTITIES_SHAPES_H

// Outlines the geometry tests are built from.

#include <cmath>
#include <initializer_list>

#include "entities/PointList.h"

namespace shapes {

inline PointList FromPoints(std::initializer_list<entities::Point> points) {
  PointList pl;
  for (const entities::Point& p : points) pl.push_back(p);
  return pl;
}

// Counter-clockwise, closed, starting at its lower left corner.
inline PointList Square(float x0, float y0, float side) {
  return FromPoints({{x0, y0}, {x0 + side, y0}, {x0 + side, y0 + side}, {x0, y0 + side}, {x0, y0}});
}

// Counter-clockwise, closed, `count` distinct points.
inline PointList Circle(entities::Point centre, float radius, int count) {
  PointList pl;
  for (int k = 0; k < count; ++k) {
    const double a = 2 * M_PI * k / count;
    pl.push_back(entities::Point(float(centre.x + radius * std::cos(a)), float(centre.y + radius * std::sin(a))));
  }
  pl.push_back(pl.front());
  return pl;
}

// Counter-clockwise, closed, `count` distinct points: radius 10 with `waves`
// waves of `amplitude`, every other point stepped out by `jag`.
inline PointList Flower(int count, int waves, double amplitude, double jag) {
  PointList pl;
  for (int k = 0; k < count; ++k) {
    const double a = 2 * M_PI * k / count;
    const double r = 10 + amplitude * std::sin(waves * a) + (k % 2 ? jag : 0);
    pl.push_back(entities::Point(float(r * std::cos(a)), float(r * std::sin(a))));
  }
  pl.push_back(pl.front());
  return pl;
}

// A flower with waves of 3.
inline PointList JaggedFlower(int count, int waves, double jag) { return Flower(count, waves, 3, jag); }

// Closed and counter-clockwise overall, crossing itself `crossings` times:
// a wavy band whose top edge dips below its bottom edge and back in
// `crossings` / 2 notches. `pointsperedge` points along each long edge.
inline PointList NotchedBand(int crossings, int pointsperedge) {
  const float length = 1000;
  const int notches = crossings / 2;
  PointList pl;
  for (int k = 0; k < pointsperedge; ++k) pl.push_back(entities::Point(length * k / pointsperedge, 0));
  for (int k = pointsperedge; k >= 0; --k) {
    const float x = length * k / pointsperedge;
    // Each notch is a narrow dip of the top edge down to y = -2.
    const float phase = x / length * notches;
    const float within = phase - std::floor(phase);
    const bool dip = notches > 0 && within > 0.45f && within < 0.55f;
    pl.push_back(entities::Point(x, dip ? -2.f : 10.f));
  }
  pl.push_back(pl.front());
  return pl;
}

} // namespace shapes

#endif
