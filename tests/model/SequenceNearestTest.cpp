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

// A path through `corners`, its distances made as the sequence makes them.
SequenceManager PathThrough(const std::vector<Point>& corners) {
  SequenceManager order;
  for (const Point& p : corners) order.sequence.push_back(SequencePoint(p, TransitionType::Continuous, false, 0));
  order.CalcDistanceData();
  return order;
}

// A path of `count` points, each made from the one before.
SequenceManager RandomPath(unsigned seed, unsigned count, const NextPoint& next) {
  std::mt19937 random(seed);
  std::vector<Point> corners;
  Point p(0, 0);
  for (unsigned i = 0; i < count; ++i) {
    corners.push_back(p);
    p = next(random, p);
  }
  return PathThrough(corners);
}

float Uniform(std::mt19937& random, float from, float to) {
  return std::uniform_real_distribution<float>(from, to)(random);
}

struct PathKind {
  std::string name;
  NextPoint next;
};

// Short wandering steps, long jumps across the quilt, points repeated, a
// path with no height at all, and one that walks a grid of whole inches,
// passing its crossings again and again.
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
    {"grid",
     [](std::mt19937& r, Point p) {
       const int turn = std::uniform_int_distribution<int>(0, 3)(r);
       const Point step = turn == 0 ? Point(1, 0) : turn == 1 ? Point(-1, 0) : turn == 2 ? Point(0, 1) : Point(0, -1);
       const Point next = p + step;
       return std::fabs(next.x) > 3 || std::fabs(next.y) > 3 ? p - step : next;
     }},
};

float PlainScan(const SequenceManager& order, Point at) { return order.FindDistanceFromPoint(at, 0, 10000, false); }

// Points on the path's corners, on it, beside it and far from it: the
// indexed search answers exactly as the plain scan, whose samples drift as
// it adds up its steps and whose ties go to the later sample.
TEST(NearestOnPath, AnswersExactlyAsThePlainScan) {
  for (const PathKind& kind : kKinds) {
    for (unsigned seed = 1; seed <= 3; ++seed) {
      const SequenceManager order = RandomPath(seed, 400, kind.next);
      std::mt19937 random(seed * 7);
      for (int q = 0; q < 60; ++q) {
        const float length = order.sequence.back().distance;
        const Point on = order.PointAtDistance(Uniform(random, 0, length));
        const float spread = q < 20 ? 0 : q < 40 ? 0.5f : 40;
        const Point at = q < 10 ? Point(order.sequence[size_t(Uniform(random, 0, 399))])
                                : on + Point(Uniform(random, -spread, spread), Uniform(random, -spread, spread));
        EXPECT_EQ(order.NearestDistanceOnPath(at), PlainScan(order, at))
            << kind.name << " seed " << seed << " query " << q << " at " << at.x << "," << at.y;
      }
    }
  }
}

// Sewing resumed near a corner the path passes twice goes on from the first
// pass, as the scan finds it, and not from the second, which would leave
// the square between them unsewn.
TEST(NearestOnPath, PathPassingAPointTwiceResumesAtTheFirstPass) {
  const SequenceManager order =
      PathThrough({Point(1, 2), Point(13, 2), Point(16, 2), Point(16, 5), Point(13, 5), Point(13, 2), Point(13, 0)});
  ASSERT_EQ(order.sequence[5].distance, 24.0f);
  const float scan = PlainScan(order, Point(13, 2));
  EXPECT_NEAR(scan, 12, 0.01);
  EXPECT_EQ(order.NearestDistanceOnPath(Point(13, 2)), scan);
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
      const std::pair<SequencePoint, bool> found = order.GetSequencePointNearScreenPoint(view.Touch(x, y));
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
