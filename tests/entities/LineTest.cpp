/*
 * Unit tests for entities::Line that check distance, side classification, signed angles, clamped
 * walking along a segment, bounded and unbounded intersection, ordering and text output. Every
 * test builds small lines from literal points, so each expected value can be worked by hand.
 * Results that go through trigonometry are compared with a tolerance. Results where the code must
 * take an exact branch are compared exactly.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "entities/Line.h"

using entities::Line;
using entities::Point;

namespace {

const float Pi = float(M_PI);

// Each case reaches a different branch. (5,3) projects inside the segment, so the distance is its
// height, 3. (-4,3) lies before the start and measures to (0,0), which gives 5. (13,4) lies past
// the end, 3 across and 4 up from (10,0), which also gives 5.
TEST(LineTest, DistanceToSegmentUsesEndsOrPerpendicularFoot) {
  const Line l(Point(0, 0), Point(10, 0));
  const struct {
    Point p;
    float distance;
  } cases[] = {
      {{5, 3}, 3}, {{-4, 3}, 5}, {{13, 4}, 5}, {{0, 0}, 0}, {{10, -2}, 2},
  };
  for (const auto& c : cases) EXPECT_FLOAT_EQ(c.distance, l.DistanceTo(c.p)) << c.p.ToStr();
  // A zero-length line falls back to plain point distance: from (1,1) to (4,5) is 3 across and 4
  // up, so 5.
  EXPECT_FLOAT_EQ(5, Line(Point(1, 1), Point(1, 1)).DistanceTo(Point(4, 5)));
}

// The sign follows the line's direction: points to the left of (0,0)→(1,0) give positive values,
// points to the right negative ones, and points on the line zero.
TEST(LineTest, ClassifyIsPositiveOnTheLeft) {
  const Line l(Point(0, 0), Point(1, 0));
  EXPECT_FLOAT_EQ(1, l.Classify(Point(0, 1)));
  EXPECT_FLOAT_EQ(-1, l.Classify(Point(0, -1)));
  EXPECT_FLOAT_EQ(0, l.Classify(Point(5, 0)));
}

TEST(LineTest, AngleToIsTheSignedTurnAtTheEnd) {
  const Line l(Point(0, 0), Point(1, 0));
  EXPECT_NEAR(Pi / 2, l.AngleTo(Point(1, 1)), 1e-6);
  EXPECT_NEAR(-Pi / 2, l.AngleTo(Point(1, -1)), 1e-6);
  EXPECT_NEAR(0, l.AngleTo(Point(2, 0)), 1e-3);
  // The point lies within the point tolerance of the end, so the result must be an exact zero
  // rather than a nearly zero angle.
  EXPECT_EQ(0, l.AngleTo(Point(1.0005f, 0)));  // p equals the end point
  EXPECT_EQ(0, Line(Point(1, 1), Point(1, 1)).AngleTo(Point(5, 5)));
}

TEST(LineTest, AngleDiffIsTheSignedDirectionChange) {
  const Line l(Point(0, 0), Point(1, 0));
  // Only directions are compared, so the other line's position does not matter. (3,3)→(3,7) points
  // straight up, a left turn of +π/2. A zero-length line has no direction, so the result is NaN.
  EXPECT_NEAR(-Pi / 2, l.AngleDiff(Line(Point(0, 0), Point(0, -1))), 1e-6);
  EXPECT_NEAR(Pi / 2, l.AngleDiff(Line(Point(3, 3), Point(3, 7))), 1e-6);
  EXPECT_EQ(0, l.AngleDiff(Line(Point(5, 5), Point(9, 5))));
  EXPECT_TRUE(std::isnan(l.AngleDiff(Line(Point(2, 2), Point(2, 2)))));
}

// Distances below zero or past the length clamp to the ends. A zero-length line returns its start
// for any distance.
TEST(LineTest, PointAtDistanceIsClampedToTheEnds) {
  const Line l(Point(0, 0), Point(4, 0));
  EXPECT_TRUE(l.PointAtDistance(-1) == Point(0, 0));
  EXPECT_TRUE(l.PointAtDistance(9) == Point(4, 0));
  EXPECT_TRUE(l.PointAtDistance(1) == Point(1, 0));
  EXPECT_TRUE(Line(Point(2, 2), Point(2, 2)).PointAtDistance(1) == Point(2, 2));
}

struct IntersectCase {
  Line a, b;
  bool hit;
  Point at;
};

// Touching at an end counts as a hit. Parallel and collinear lines both report a miss, with the
// point left at (0,0).
TEST(LineTest, IntersectIsBoundedAndInclusive) {
  const IntersectCase cases[] = {
      {{{0, 0}, {2, 2}}, {{0, 2}, {2, 0}}, true, {1, 1}},
      {{{0, 0}, {2, 0}}, {{2, 0}, {2, 5}}, true, {2, 0}},     // shared end point
      {{{0, 0}, {2, 0}}, {{1, 0}, {1, 3}}, true, {1, 0}},     // touching at one end
      {{{0, 0}, {2, 0}}, {{3, -1}, {3, 1}}, false, {0, 0}},   // beyond the end
      {{{0, 0}, {2, 0}}, {{0, 1}, {2, 1}}, false, {0, 0}},    // parallel
      {{{0, 0}, {2, 0}}, {{1, 0}, {3, 0}}, false, {0, 0}},    // collinear overlap
  };
  for (const IntersectCase& c : cases) {
    std::pair<bool, Point> r = c.a.Intersect(c.b, false);
    EXPECT_EQ(c.hit, r.first) << c.a.ToStr() << " x " << c.b.ToStr();
    EXPECT_EQ(c.at.x, r.second.x);
    EXPECT_EQ(c.at.y, r.second.y);
  }
}

// With the debug flag set, both lines are printed along with the reason no point was found. For
// collinear lines the computed x is not finite, and the test pins the exact text.
TEST(LineTest, IntersectDebugTrace) {
  testing::internal::CaptureStdout();
  Line(Point(0, 0), Point(1, 0)).Intersect(Line(Point(0, 0), Point(2, 0)), true);
  EXPECT_EQ("Line::Intersect() A: ([0, 0] [1, 0])  B: ([0, 0] [2, 0])\nintp.x is not finite\n",
            testing::internal::GetCapturedStdout());
}

// Both lines are treated as infinite. The vertical x=2 and the horizontal y=3 meet at (2,3), a
// point neither segment reaches. y=x and y=5−x meet at (2.5, 2.5). Parallel pairs, including two
// vertical lines, report no crossing.
TEST(LineTest, IntersectNoBoundsCrossesInfiniteLines) {
  std::pair<bool, Point> r =
      Line(Point(2, 0), Point(2, 1)).IntersectNoBounds(Line(Point(0, 3), Point(1, 3)));
  EXPECT_TRUE(r.first);
  EXPECT_NEAR(2, r.second.x, 1e-6);
  EXPECT_NEAR(3, r.second.y, 1e-6);
  r = Line(Point(0, 0), Point(1, 1)).IntersectNoBounds(Line(Point(5, 0), Point(6, -1)));
  EXPECT_TRUE(r.first);
  EXPECT_NEAR(2.5, r.second.x, 1e-5);
  EXPECT_NEAR(2.5, r.second.y, 1e-5);
  EXPECT_FALSE(Line(Point(0, 0), Point(1, 1)).IntersectNoBounds(Line(Point(0, 1), Point(1, 2))).first);
  EXPECT_FALSE(Line(Point(0, 0), Point(0, 1)).IntersectNoBounds(Line(Point(2, 0), Point(2, 1))).first);
}

TEST(LineTest, OrderingByStartThenEnd) {
  const Line a(Point(0, 0), Point(1, 0));
  EXPECT_TRUE(a < Line(Point(1, 0), Point(0, 0)));
  // The starts differ by less than the point tolerance, so they count as equal and the ends decide
  // the order.
  EXPECT_TRUE(a < Line(Point(0.0005f, 0), Point(2, 0)));  // starts equal, end decides
  EXPECT_FALSE(Line(Point(0.0005f, 0), Point(2, 0)) < a);
  EXPECT_FALSE(a < a);
}

// ToStr prints the shortest float form, while Print uses six decimals and adds an optional label
// in parentheses. operator[] gives writable access to ps.
TEST(LineTest, TextFormsAndAccess) {
  Line l(Point(1.5f, 2), Point(-3, 0.25f));
  EXPECT_EQ("([1.5, 2] [-3, 0.25])", l.ToStr());
  EXPECT_FLOAT_EQ(4.5f, Line(Point(0, 0), Point(4.5f, 0)).Length());
  l[1] = Point(7, 7);
  EXPECT_EQ(7, l.ps[1].x);
  testing::internal::CaptureStdout();
  l.Print();
  l.Print("n");
  EXPECT_EQ("Line: [1.500000, 2.000000]  [7.000000, 7.000000]\n"
            "Line(n): [1.500000, 2.000000]  [7.000000, 7.000000]\n",
            testing::internal::GetCapturedStdout());
}

} // namespace
