#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "app/core/Glob.h"
#include "entities/Line.h"
#include "model/SequenceManager.h"
#include "view/View.h"

using entities::Point;

namespace {

typedef std::function<Point(std::mt19937&, Point)> NextPoint;

// Samples lie 0.01 in apart and stop short of the path's end by up to one spacing.
const float kSampleSpacing = 0.0101f;

// A path of `count` points, each made from the one before.
SequenceManager RandomPath(unsigned seed, unsigned count, const NextPoint& next) {
  std::mt19937 random(seed);
  SequenceManager order;
  Point p(0, 0);
  for (unsigned i = 0; i < count; ++i) {
    order.sequence.push_back(SequencePoint(p, TransitionType::Continuous, false, 0));
    p = next(random, p);
  }
  order.CalcDistanceData();
  return order;
}

float Uniform(std::mt19937& random, float from, float to) {
  return std::uniform_real_distribution<float>(from, to)(random);
}

struct PathKind {
  std::string name;
  NextPoint next;
};

// Short wandering steps, long jumps across the quilt, points repeated, and
// a path with no height at all.
const PathKind kKinds[] = {
    {"wander", [](std::mt19937& r, Point p) { return p + Point(Uniform(r, -0.3f, 0.3f), Uniform(r, -0.3f, 0.3f)); }},
    {"jumps",
     [](std::mt19937& r, Point p) {
       return Uniform(r, 0, 1) < 0.1f ? Point(Uniform(r, -20, 20), Uniform(r, -20, 20))
                                      : p + Point(Uniform(r, -0.2f, 0.2f), Uniform(r, -0.2f, 0.2f));
     }},
    {"repeats",
     [](std::mt19937& r, Point p) { return Uniform(r, 0, 1) < 0.3f ? p : p + Point(Uniform(r, 0, 0.05f), 0.01f); }},
    {"flat", [](std::mt19937& r, Point p) { return p + Point(Uniform(r, 0.001f, 0.4f), 0); }},
};

// The indexed search finds a sample as near as the plain scan's, for
// points on, beside and far from random paths: both lie within a sample
// spacing of the path's nearest point (the plain scan's samples drift a
// little as it adds up its steps).
TEST(NearestOnPath, AgreesWithThePlainScanOnRandomPaths) {
  for (const PathKind& kind : kKinds) {
    for (unsigned seed = 1; seed <= 3; ++seed) {
      const SequenceManager order = RandomPath(seed, 400, kind.next);
      std::mt19937 random(seed * 7);
      for (int q = 0; q < 40; ++q) {
        const Point near = order.PointAtDistance(Uniform(random, 0, order.sequence.back().distance));
        const float spread = q < 20 ? 0.5f : 40;
        const Point at = near + Point(Uniform(random, -spread, spread), Uniform(random, -spread, spread));
        float nearest = 1e9;
        for (size_t i = 0; i + 1 < order.sequence.size(); ++i)
          nearest = std::min(nearest, entities::Line(order.sequence[i], order.sequence[i + 1]).DistanceTo(at));
        const float plain = order.PointAtDistance(order.FindDistanceFromPoint(at, 0, 10000, false)).DistanceTo(at);
        const float indexed = order.PointAtDistance(order.NearestDistanceOnPath(at)).DistanceTo(at);
        EXPECT_LE(indexed, nearest + kSampleSpacing) << kind.name << " seed " << seed << " query " << q;
        EXPECT_NEAR(indexed, plain, kSampleSpacing) << kind.name << " seed " << seed << " query " << q;
      }
    }
  }
}

TEST(NearestOnPath, FollowsThePathWhenItChangesInPlace) {
  SequenceManager order;
  for (const Point& p : {Point(0, 0), Point(10, 0)})
    order.sequence.push_back(SequencePoint(p, TransitionType::Continuous, false, 0));
  order.CalcDistanceData();
  EXPECT_NEAR(order.NearestDistanceOnPath(Point(4, 1)), 4, 0.011);
  // The same storage, size and length, but the path now runs the other way.
  order.sequence[0] = SequencePoint(Point(10, 0), TransitionType::Continuous, false, 0);
  order.sequence[1] = SequencePoint(Point(0, 0), TransitionType::Continuous, false, 10);
  EXPECT_NEAR(order.NearestDistanceOnPath(Point(4, 1)), 6, 0.011);
  order.sequence.resize(1);
  EXPECT_EQ(order.NearestDistanceOnPath(Point(4, 1)), 0);
}

// A touch picks the same path point as a walk over every segment would.
TEST(NearestOnPath, TouchPicksTheSegmentAPlainWalkPicks) {
  Glob::view.reset(new View(gui::core::Rect(0, 0, 768, 682)));
  View& view = *Glob::view;
  view.CalcDisplay(-5, -5, 10, 10, false, 10);
  for (const PathKind& kind : kKinds) {
    SequenceManager order = RandomPath(11, 300, kind.next);
    order.endpoints = {50, 51, 120, 299};
    const float radius = 20 / view.dpi;
    std::mt19937 random(5);
    for (int q = 0; q < 60; ++q) {
      const int x = int(Uniform(random, 0, 768)), y = int(Uniform(random, 0, 682));
      const Point at(view.InchX(x), view.InchY(y));
      float best = radius;
      size_t chosen = order.sequence.size();
      for (size_t i = 0; i + 1 < order.sequence.size(); ++i) {
        if (i == 50 || i == 51 || i == 120) continue;
        const float d = entities::Line(order.sequence[i], order.sequence[i + 1]).DistanceTo(at);
        if (d < best) best = d, chosen = i;
      }
      const std::pair<SequencePoint, bool> found = order.GetSequencePointNearScreenPoint(x, y);
      ASSERT_EQ(found.second, chosen != order.sequence.size()) << kind.name << " " << x << "," << y;
      if (found.second) {
        EXPECT_NEAR(found.first.distance, order.sequence[chosen].distance + Point(found.first).DistanceTo(order.sequence[chosen]), 1e-3)
            << kind.name;
      }
    }
  }
  Glob::view.reset();
}

}  // namespace
