/*
 * Tests of PointList operations that reshape outlines: moving the start and end point of a closed
 * outline, generating an arc through three points, and blending one list toward another. Most
 * tests use the 10-wide square from shapes::Square, whose points run (0,0), (10,0), (10,10),
 * (0,10), (0,0). Tolerant point comparison comes from ExpectNear for computed coordinates, while
 * EXPECT_EQ relies on Point's own equality.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Shapes.h"
#include "entities/PointList.h"

using entities::Point;

namespace {

// Compares each coordinate separately with an explicit tolerance, for points produced by
// arithmetic.
void ExpectNear(const Point& actual, const Point& expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << actual.ToStr();
  EXPECT_NEAR(actual.y, expected.y, tolerance) << actual.ToStr();
}

PointList Square10() { return shapes::Square(0, 0, 10); }

} // namespace

// The nearest outline point to (5,-1) is (5,0) on the bottom edge. It is inserted as the new start
// and end, so the list grows from 5 to 6 points while the old corners keep their order.
TEST(MoveStartEndTo, MovesTheStartOntoTheNearestPointOfTheOutline) {
  PointList square = Square10();
  EXPECT_EQ(square.MoveStartEndTo(Point(5, -1)), 0);
  ASSERT_EQ(square.size(), 6u);
  ExpectNear(square.front(), Point(5, 0), 0.001f);
  ExpectNear(square.back(), Point(5, 0), 0.001f);
  const Point rest[] = {{10, 0}, {10, 10}, {0, 10}, {0, 0}};
  for (int k = 0; k < 4; ++k) EXPECT_EQ(square[k + 1], rest[k]);
  EXPECT_GT(square.SignedPolygonArea(), 99.9f);  // same shape, same direction
}

// Here the nearest point is the existing corner (10,10). The list is rotated rather than added to,
// so it keeps 5 points and the corner appears only at the two ends.
TEST(MoveStartEndTo, NearestCornerBecomesTheStartOnlyOnce) {
  PointList square = Square10();
  EXPECT_EQ(square.MoveStartEndTo(Point(12, 12)), 0);
  EXPECT_EQ(square.front(), Point(10, 10));
  EXPECT_EQ(square.back(), Point(10, 10));
  int corners = 0;
  for (const Point& p : square) corners += p == Point(10, 10);
  EXPECT_EQ(corners, 2);
  EXPECT_EQ(square.size(), 5u);
}

// A target within tolerance of the current start leaves the points unchanged. An open list is
// refused with -1 and keeps its size.
TEST(MoveStartEndTo, StartAlreadyThereOrOpenList) {
  PointList square = Square10();
  EXPECT_EQ(square.MoveStartEndTo(Point(0, 0.0005f)), 0);
  EXPECT_EQ(square.ps, Square10().ps);
  PointList open = shapes::FromPoints({{0, 0}, {10, 0}});
  EXPECT_EQ(open.MoveStartEndTo(Point(5, 0)), -1);
  EXPECT_EQ(open.size(), 2u);
}

// The offset is measured along the 40-long perimeter from the start. 15 lands 5 up the right edge
// at (10,5), and 55 wraps once (55 − 40 = 15) to the same point.
TEST(StartEndOffset, WrapsAroundTheOutline) {
  for (float offset : {15.f, 55.f}) {
    PointList square = Square10();
    EXPECT_EQ(square.StartEndOffset(offset), 0);
    ExpectNear(square.front(), Point(10, 5), 0.001f);
    ExpectNear(square.back(), Point(10, 5), 0.001f);
  }
}

// The three points lie on the unit circle, so the arc is the upper half: about 316 points over a
// length of π. Each point must sit at radius 1 with y ≥ 0.
TEST(GenerateArc, HalfCircleThroughThreePoints) {
  PointList arc = PointList().GenerateArc(Point(1, 0), Point(0, 1), Point(-1, 0));
  EXPECT_NEAR(double(arc.size()), 316, 2);
  ExpectNear(arc.front(), Point(1, 0), 1e-4f);
  ExpectNear(arc.back(), Point(-1, 0), 1e-4f);
  for (const Point& p : arc) {
    EXPECT_NEAR(p.Length(), 1, 1e-4);
    EXPECT_GE(p.y, -1e-4);
  }
}

TEST(GenerateArc, RunsFromAToCWhicheverWayItTurns) {
  // Clockwise through b: the arc still starts at a.
  const Point a(0, 2), b(2, 0), c(0, -2);
  PointList arc = PointList().GenerateArc(a, b, c);
  ExpectNear(arc.front(), a, 1e-4f);
  ExpectNear(arc.back(), c, 1e-4f);
  EXPECT_LT(arc.MinDistanceToLine(b), 0.02f);
  // A three-quarter arc passes through b on the long way round.
  PointList major = PointList().GenerateArc(Point(1, 0), Point(-1, 0), Point(0, -1));
  EXPECT_NEAR(major.Length(), 3 * M_PI / 2, 0.01);
}

// Three points in a line, or a equal to c, define no unique circle. The result is then just the
// two points a and c.
TEST(GenerateArc, DegenerateInputGivesTheStraightLine) {
  struct Case {
    const char* name;
    Point a, b, c;
  } cases[] = {
      {"in line", {0, 0}, {1, 0}, {2, 0}},
      {"a equals c", {0, 0}, {1, 1}, {0, 0}},
  };
  for (const Case& c : cases) {
    PointList arc = PointList().GenerateArc(c.a, c.b, c.c);
    ASSERT_EQ(arc.size(), 2u) << c.name;
    EXPECT_EQ(arc.front(), c.a) << c.name;
    EXPECT_EQ(arc.back(), c.c) << c.name;
  }
}

// A fraction near 0 copies this list. A fraction near 1 copies the other list, including its
// transition type.
TEST(DistanceBlend, EndsOfTheRangeCopyAList) {
  PointList a = shapes::FromPoints({{0, 0}, {10, 0}});
  PointList b = shapes::FromPoints({{0, 2}, {10, 2}});
  b.SetTransType(TransitionType::JumpStitch);
  EXPECT_EQ(a.DistanceBlend(b, 0.005f, 0.1f).ps, a.ps);
  PointList nearb = a.DistanceBlend(b, 0.995f, 0.1f);
  EXPECT_EQ(nearb.ps, b.ps);
  EXPECT_EQ(nearb.TransType(), TransitionType::JumpStitch);
}

// At fraction 0.5 the blend lies on y = 1. The expected x values 0, 2, 4, 6, 8, 9 fix the exact
// resampling, and the result is reset to Continuous with an empty dd.
TEST(DistanceBlend, HalfwayBetweenTwoLines) {
  PointList a = shapes::FromPoints({{0, 0}, {10, 0}});
  PointList blend = a.DistanceBlend(shapes::FromPoints({{0, 2}, {10, 2}}), 0.5f, 1);
  const Point expected[] = {{0, 1}, {2, 1}, {4, 1}, {6, 1}, {8, 1}, {9, 1}};
  ASSERT_EQ(blend.size(), 6u);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(blend[k], expected[k]);
  EXPECT_EQ(blend.TransType(), TransitionType::Continuous);
  EXPECT_TRUE(blend.dd.empty());
}

// A list of zero length, or a spacing of zero, yields an empty result.
TEST(DistanceBlend, ZeroLengthOrNoSpacingGivesNothing) {
  PointList dot = shapes::FromPoints({{1, 1}, {1, 1}});
  EXPECT_EQ(dot.DistanceBlend(shapes::FromPoints({{0, 2}, {10, 2}}), 0.5f, 1).size(), 0u);
  PointList a = shapes::FromPoints({{0, 0}, {10, 0}});
  EXPECT_EQ(a.DistanceBlend(shapes::FromPoints({{0, 2}, {10, 2}}), 0.5f, 0).size(), 0u);
}

// Each point moves toward the other list in proportion to how far along this list it lies. The
// middle point (5,0) goes halfway to y=4, giving (5,2), and the ends land on the other list's
// ends.
TEST(BlendTo, StartsAsThisListAndEndsOnTheOther) {
  PointList a = shapes::FromPoints({{0, 0}, {5, 0}, {10, 0}});
  PointList blend = a.BlendTo(shapes::FromPoints({{0, 4}, {10, 4}}));
  ASSERT_EQ(blend.size(), 3u);
  EXPECT_EQ(blend[0], Point(0, 0));
  EXPECT_EQ(blend[1], Point(5, 2));
  EXPECT_EQ(blend[2], Point(10, 4));
}

TEST(BlendTo, ListOfNoLengthStaysWhereItIs) {
  PointList dot = shapes::FromPoints({{1, 1}, {1, 1}});
  PointList blend = dot.BlendTo(shapes::FromPoints({{0, 4}, {10, 4}}));
  ASSERT_EQ(blend.size(), 2u);
  EXPECT_EQ(blend[0], Point(1, 1));
  EXPECT_EQ(blend[1], Point(1, 1));
}
