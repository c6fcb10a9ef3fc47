/*
 * Tests of crossing detection between outlines, merging overlapping outlines into their union, and
 * splitting self-crossing outlines into pieces that do not cross. Boost.Geometry serves as the
 * reference: its intersects decides crossings for random circle pairs, and its union_ and area
 * give the expected merged area. Stdout is captured wherever merging logs. ProgressGuard installs
 * a progress box that presses cancel after a set number of polls, to check what splitting returns
 * when cancelled.
 */
#include <gtest/gtest.h>

#include <random>

#include "support/BoostGeometry.h"

#include "CancellingProgress.h"
#include "Shapes.h"
#include "containers/OrderedLines.h"
#include "entities/PointList.h"

using entities::Point;

namespace {

namespace bg = boost::geometry;
typedef bg::model::d2::point_xy<double> BgPoint;
typedef bg::model::polygon<BgPoint, false> BgPolygon;  // counter-clockwise
typedef bg::model::multi_polygon<BgPolygon> BgMultiPolygon;
typedef bg::model::linestring<BgPoint> BgLine;

// Converted as an open linestring, so bg::intersects compares only the outline segments. As
// polygons, one shape wholly inside another would also count as intersecting.
BgLine ToBoostLine(const PointList& pl) {
  BgLine line;
  for (const Point& p : pl) bg::append(line, BgPoint(p.x, p.y));
  return line;
}

// bg::correct fixes the point order and closure to suit the counter-clockwise polygon type, so
// union and area work whichever way the input runs.
BgPolygon ToBoost(const PointList& pl) {
  BgPolygon poly;
  for (const Point& p : pl) bg::append(poly.outer(), BgPoint(p.x, p.y));
  bg::correct(poly);
  return poly;
}

double UnionArea(const PointList& a, const PointList& b) {
  BgMultiPolygon out;
  bg::union_(ToBoost(a), ToBoost(b), out);
  return bg::area(out);
}

// Requires a distance above 1e-3 from the outline, so points lying on the shared boundary of a
// union do not count as inside.
bool StrictlyInside(PointList outline, const Point& p) {
  return outline.IsPointInside(p) && outline.MinDistanceToLine(p) > 1e-3f;
}

// The segments (0,0)-(4,4) and (4,0)-(0,4) cross at (2,2), splitting the figure into two triangles
// of area 4 each.
PointList FigureEight() { return shapes::FromPoints({{0, 0}, {4, 4}, {4, 0}, {0, 4}, {0, 0}}); }

} // namespace

// An edge shared with a neighbouring box counts as a crossing. A square wholly inside crosses no
// segment, and an empty list crosses nothing.
TEST(DoesThisIntersectWith, CrossingOutlines) {
  struct Case {
    const char* name;
    PointList other;
    bool crosses;
  } cases[] = {
      {"overlapping square", shapes::Square(5, 5, 10), true},
      {"apart", shapes::Square(20, 20, 5), false},
      {"boxes sharing an edge", shapes::Square(10, 0, 10), true},
      {"wholly inside", shapes::Square(2, 2, 3), false},
      {"empty", PointList(), false},
  };
  for (Case& c : cases) {
    PointList square = shapes::Square(0, 0, 10);
    EXPECT_EQ(square.DoesThisIntersectWith(c.other, true), c.crosses) << c.name;
  }
}

// The fixed seed makes the 300 pairs repeatable. The varying point counts give circles of
// different polygon resolution.
TEST(DoesThisIntersectWith, AgreesWithBoostGeometryOnRandomCircles) {
  std::mt19937 gen(7);
  std::uniform_real_distribution<float> centre(-10, 10), radius(1, 8);
  int crossing = 0;
  for (int k = 0; k < 300; ++k) {
    PointList a = shapes::Circle(Point(centre(gen), centre(gen)), radius(gen), 20 + k % 50);
    PointList b = shapes::Circle(Point(centre(gen), centre(gen)), radius(gen), 7 + k % 30);
    const bool expected = bg::intersects(ToBoostLine(a), ToBoostLine(b));
    crossing += expected;
    EXPECT_EQ(a.DoesThisIntersectWith(b, true), expected) << "pair " << k;
  }
  EXPECT_GT(crossing, 50);  // both answers are well represented
  EXPECT_LT(crossing, 250);
}

TEST(DoesThisIntersectWith, TrustsStoredBoxesUnlessAskedToRecompute) {
  PointList a = shapes::Square(0, 0, 10);
  PointList b = shapes::Square(5, 5, 10);
  // Both boxes still (0, 0)-(0, 0) apart from each other: they touch, so the
  // segments decide.
  EXPECT_TRUE(a.DoesThisIntersectWith(b, false));
  // Now a has its real box, while b's stored box sits far away. Without recomputing, the boxes say
  // the outlines are apart. With recomputing, b's box comes from its points and the crossing is
  // found.
  a.CalcDimensions();
  b.min = Point(50, 50);
  b.max = Point(60, 60);
  EXPECT_FALSE(a.DoesThisIntersectWith(b, false));
  EXPECT_TRUE(a.DoesThisIntersectWith(b, true));
}

TEST(JoinTo, OverlappingOutlinesBecomeTheirUnion) {
  struct Case {
    const char* name;
    PointList a, b;
  } cases[] = {
      {"squares", shapes::Square(0, 0, 10), shapes::Square(5, 5, 10)},
      {"square and circle", shapes::Square(0, 0, 10), shapes::Circle(Point(10, 5), 4, 90)},
      {"circles", shapes::Circle(Point(0, 0), 5, 120), shapes::Circle(Point(6, 1), 4, 100)},
  };
  for (Case& c : cases) {
    const double expected = UnionArea(c.a, c.b);
    PointList a = c.a, b = c.b;
    // others starts with three entries; a successful join must leave it empty.
    std::vector<PointList> others(3);
    ASSERT_TRUE(a.JoinTo(b, others)) << c.name;
    // The other list is consumed by the join, while a becomes the union, matched against Boost's
    // area within 1e-4 relative.
    EXPECT_TRUE(b.ps.empty()) << c.name;
    EXPECT_TRUE(others.empty()) << c.name;
    EXPECT_NEAR(a.PolygonArea(), expected, expected * 1e-4) << c.name;
    // Nothing of either outline that lay inside the other is left.
    for (const Point& p : a) {
      EXPECT_FALSE(StrictlyInside(c.a, p)) << c.name << p.ToStr();
      EXPECT_FALSE(StrictlyInside(c.b, p)) << c.name << p.ToStr();
    }
  }
}

// Output is captured only to silence logging. JoinTo must succeed exactly when Boost says the
// outlines cross, and each union area must match.
TEST(JoinTo, UnionsOfRandomCirclesMatchBoostGeometry) {
  std::mt19937 gen(3);
  std::uniform_real_distribution<float> centre(-5, 5), radius(2, 6);
  int joined = 0;
  testing::internal::CaptureStdout();
  for (int k = 0; k < 200; ++k) {
    PointList a = shapes::Circle(Point(centre(gen), centre(gen)), radius(gen), 20 + k % 50);
    PointList b = shapes::Circle(Point(centre(gen), centre(gen)), radius(gen), 7 + k % 30);
    BgMultiPolygon expected;
    bg::union_(ToBoost(a), ToBoost(b), expected);
    std::vector<PointList> others;
    const bool crossed = bg::intersects(ToBoostLine(a), ToBoostLine(b));
    ASSERT_EQ(a.JoinTo(b, others), crossed) << "pair " << k;
    if (!crossed) continue;
    ++joined;
    EXPECT_TRUE(others.empty()) << "pair " << k;
    EXPECT_NEAR(a.PolygonArea(), bg::area(expected), bg::area(expected) * 1e-4) << "pair " << k;
  }
  testing::internal::GetCapturedStdout();
  EXPECT_GT(joined, 100);
}

// An open list is refused whether it is the caller or the argument, and neither list changes size.
TEST(JoinTo, LeavesListsAloneWhenItCannotJoin) {
  std::vector<PointList> others(1);
  PointList open = shapes::FromPoints({{0, 0}, {10, 0}, {10, 10}});
  PointList square = shapes::Square(5, 5, 10);
  EXPECT_FALSE(open.JoinTo(square, others));
  EXPECT_FALSE(square.JoinTo(open, others));
  EXPECT_EQ(square.size(), 5u);
  EXPECT_EQ(open.size(), 3u);

  PointList a = shapes::Square(0, 0, 10);
  // The last point now sits 0.0005 from the first. The list still counts as closed and is snapped
  // back, but the squares are apart, so the join fails and others keeps its one entry.
  a.ps.back() = Point(0.0005f, 0);
  PointList b = shapes::Square(20, 0, 10);
  EXPECT_FALSE(a.JoinTo(b, others));
  EXPECT_EQ(a.size(), 5u);
  EXPECT_EQ(b.size(), 5u);
  EXPECT_EQ(a.ps.back().x, 0.f);  // snapped onto the first point
  EXPECT_EQ(others.size(), 1u);
}

TEST(JoinTo, DisjointPiecesOfTheUnionComeBackSeparately) {
  // A U shape over a bar joins into an outline with a hole; the hole comes
  // back as a further outline.
  PointList u = shapes::FromPoints({{0, 0}, {10, 0}, {10, 10}, {8, 10}, {8, 2}, {2, 2}, {2, 10}, {0, 10}, {0, 0}});
  PointList bar = shapes::FromPoints({{-1, 6}, {11, 6}, {11, 8}, {-1, 8}, {-1, 6}});
  std::vector<PointList> others;
  ASSERT_TRUE(u.JoinTo(bar, others));
  ASSERT_EQ(others.size(), 1u);
  EXPECT_NEAR(others[0].PolygonArea(), 6 * 4, 1e-3);  // the enclosed hole
  // u becomes the outer boundary, whose area is the union's area plus the enclosed hole. The hole
  // spans x 2 to 8 and y 2 to 6, so 6 × 4 = 24.
  EXPECT_NEAR(u.PolygonArea(), UnionArea(shapes::FromPoints({{0, 0}, {10, 0}, {10, 10}, {8, 10}, {8, 2}, {2, 2},
                                                             {2, 10}, {0, 10}, {0, 0}}),
                                         shapes::FromPoints({{-1, 6}, {11, 6}, {11, 8}, {-1, 8}, {-1, 6}})) +
                                   24,
              1e-3);
}

// Three points are too few to cross. The figure eight left open does not close. The collinear
// (1,0) is thinned away, leaving four corners. The circle has no crossing at all.
TEST(SplitOnIntersection, ListsThatDoNotSplit) {
  struct Case {
    const char* name;
    PointList pl;
  } cases[] = {
      {"three points", shapes::FromPoints({{0, 0}, {4, 4}, {4, 0}})},
      {"open figure eight", shapes::FromPoints({{0, 0}, {4, 4}, {4, 0}, {0, 4}, {0, 1}})},
      {"four points after thinning", shapes::FromPoints({{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}})},
      {"simple outline", shapes::Circle(Point(0, 0), 3, 40)},
  };
  for (Case& c : cases) EXPECT_TRUE(c.pl.SplitOnIntersection(0).empty()) << c.name;
}

// Even without a split, the repeated (0.5,0) is removed, taking the list from 7 points to 6.
TEST(SplitOnIntersection, SimpleOutlineIsThinnedAnyway) {
  PointList square = shapes::FromPoints({{0, 0}, {0.5f, 0}, {0.5f, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}});
  EXPECT_TRUE(square.SplitOnIntersection(0).empty());
  EXPECT_EQ(square.size(), 6u);
}

// The loop cut off at the crossing comes first, and the remaining main piece second.
TEST(SplitOnIntersection, FigureEightFallsIntoTheLoopThenTheMainPiece) {
  PointList eight = FigureEight();
  std::vector<PointList> pieces = eight.SplitOnIntersection(0);
  ASSERT_EQ(pieces.size(), 2u);
  // The loop cut off at the crossing: (2,2), (4,4), (4,0), (2,2).
  EXPECT_EQ(pieces[0].front(), Point(2, 2));
  EXPECT_EQ(pieces[0][1], Point(4, 4));
  EXPECT_EQ(pieces[0].back(), Point(2, 2));
  EXPECT_EQ(pieces[1].front(), Point(0, 0));
  EXPECT_EQ(pieces[1].back(), Point(0, 0));
  for (PointList& p : pieces) {
    EXPECT_TRUE(p.IsClosed());
    // Each piece is one of the two triangles, for example (0,0), (2,2), (0,4): base 4 and height 2
    // give area 4.
    EXPECT_NEAR(p.PolygonArea(), 4, 1e-4);
    EXPECT_EQ(p.TransType(), TransitionType::Continuous);
  }
}

// The band crosses itself 8 times, as OrderedLines confirms before splitting. The reference area
// samples a grid of 0.5 × 0.1 cells, adding 0.05 for each sample the even-odd test finds inside,
// and the pieces' total must match it within 1%.
TEST(SplitOnIntersection, PiecesCoverTheOutlineWithoutCrossings) {
  // Band crossing itself 8 times: every piece is free of crossings, and the
  // pieces together enclose what the even-odd rule says the band encloses.
  PointList band = shapes::NotchedBand(8, 200);
  ASSERT_EQ(containers::OrderedLines<Point>(band).SelfIntersects(false, false).size(), 8u);
  const PointList original = band;
  std::vector<PointList> pieces = band.SplitOnIntersection(0);
  ASSERT_GE(pieces.size(), 5u);
  float total = 0;
  for (PointList& p : pieces) {
    EXPECT_TRUE(p.IsClosed());
    EXPECT_TRUE(PointList(p).SplitOnIntersection(0).empty());
    total += p.PolygonArea();
  }
  // Even-odd area of the band by sampling a fine grid.
  double sampled = 0;
  PointList probe = original;
  for (float x = 0.05f; x < 1000; x += 0.5f)
    for (float y = -1.95f; y < 10; y += 0.1f)
      if (probe.IsPointInside(Point(x, y))) sampled += 0.5 * 0.1;
  EXPECT_NEAR(total, sampled, sampled * 0.01);
}

// At level 1002 the call returns at once, without splitting or thinning, so the 5 points stay.
// Level 1001 still splits, and it logs its recursion level.
TEST(SplitOnIntersection, RecursionLimits) {
  PointList eight = FigureEight();
  EXPECT_TRUE(eight.SplitOnIntersection(1002).empty());
  EXPECT_EQ(eight.size(), 5u);
  testing::internal::CaptureStdout();
  EXPECT_EQ(eight.SplitOnIntersection(1001).size(), 2u);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("recurselevel: 1001"), std::string::npos);
}

TEST(SplitOnIntersection, CancelLeavesTheListUnsplit) {
  // A count of 0 starts with cancel already pressed, so splitting returns nothing and leaves the
  // list as it was.
  ProgressGuard cancel(0);
  PointList eight = FigureEight();
  EXPECT_TRUE(eight.SplitOnIntersection(0).empty());
  EXPECT_EQ(eight.size(), 5u);
}

// Cancel comes at the second poll, partway through the recursion. The pieces found by then are
// returned: at least one, but fewer than a full split gives.
TEST(SplitOnIntersection, CancelInsideTheRecursionKeepsThePiecesFoundSoFar) {
  PointList band = shapes::NotchedBand(8, 200);
  const size_t full = PointList(band).SplitOnIntersection(0).size();
  ProgressGuard cancel(2);
  std::vector<PointList> pieces = band.SplitOnIntersection(0);
  EXPECT_GE(pieces.size(), 1u);
  EXPECT_LT(pieces.size(), full);
}
