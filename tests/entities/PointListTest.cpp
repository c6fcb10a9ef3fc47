/*
 * Covers the basic PointList behaviour: defaults and empty-list results, enum names, closing, area
 * and winding, inside tests, PointAtDistance with and without cached distances, the bounding box,
 * adding and appending, copying, distance and angle queries, thinning, sorting and debug printing.
 * Several methods are run twice, once on a walk over the points and once after CalcDistanceData
 * fills dd, to show both routes give the same answer. The box (min, max) and dd are only refreshed
 * by explicit calls, and several tests pin down what happens when they are stale. UnitSquare is
 * the counterclockwise closed square (0, 0), (1, 0), (1, 1), (0, 1), (0, 0), with area 1 and
 * perimeter 4.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

#include "PointChecks.h"
#include "Shapes.h"
#include "entities/PointList.h"

using entities::Point;

namespace {

using shapes::FromPoints;

// Shared quiet NaN for the cases that check how non-finite coordinates are skipped.
const float NaN = std::numeric_limits<float>::quiet_NaN();

PointList UnitSquare() { return shapes::Square(0, 0, 1); }

// Before CalcDimensions the box reads zero, and a new list is Continuous with type 1.
TEST(PointListTest, FreshListDefaults) {
  PointList pl;
  EXPECT_EQ(1, pl.getType());
  EXPECT_EQ(TransitionType::Continuous, pl.TransType());
  EXPECT_EQ(0, pl.GetMin().x);
  EXPECT_EQ(0, pl.GetMax().y);
  EXPECT_EQ(0u, pl.size());
}

// Empty lists give zero or false, 10000 for MinDistanceToLine and -1 for FindPoint.
TEST(PointListTest, EmptyListGivesNeutralResults) {
  PointList pl;
  EXPECT_EQ(0, pl.Length());
  EXPECT_EQ(0, pl.SignedPolygonArea());
  EXPECT_FALSE(pl.IsClosed());
  EXPECT_EQ(PointList::NotClosed, pl.Classify());
  EXPECT_EQ(10000, pl.MinDistanceToLine(Point(1, 1)));
  EXPECT_EQ(-1, pl.FindPoint(Point(0, 0)));
  EXPECT_FALSE(pl.IsPointInside(Point(0, 0)));
  EXPECT_EQ(0, pl.MaxAngle());
  pl.CalcDimensions();
  // CalcDimensions on no points leaves the starting box of min 10000 and max -10000, so the width
  // is -10000 - 10000 = -20000.
  EXPECT_EQ(10000, pl.GetMin().x);
  EXPECT_EQ(10000, pl.GetMin().y);
  EXPECT_EQ(-10000, pl.GetMax().x);
  EXPECT_EQ(-10000, pl.GetMax().y);
  EXPECT_EQ(-20000, pl.GetWidth());
  pl.Close();
  EXPECT_EQ(0u, pl.size());
  pl.CalcDistanceData();
  EXPECT_TRUE(pl.dd.empty());
}

TEST(PointListTest, TransitionNames) {
  PointList pl;
  const struct {
    int value;
    const char* name;
  } cases[] = {{0, "TieOff"}, {1, "JumpStitch"}, {2, "Continuous"}, {3, "Hidden"}, {7, "Unknown"}};
  for (const auto& c : cases) {
    pl.SetTransType(TransitionType::TransitionType(c.value));
    EXPECT_EQ(c.name, pl.TransTypeStr());
  }
}

TEST(PointListTest, DirectionNames) {
  EXPECT_EQ("Clockwise", PointList::ClassifyStr(PointList::Clockwise));
  EXPECT_EQ("CounterClockwise", PointList::ClassifyStr(PointList::CounterClockwise));
  EXPECT_EQ("NotClosed", PointList::ClassifyStr(PointList::NotClosed));
  EXPECT_EQ("NotForced", PointList::ClassifyStr(PointList::NotForced));
  // An out-of-range direction value gives "Unknown"; the member overload classifies the list
  // itself.
  EXPECT_EQ("Unknown", PointList::ClassifyStr(PointList::PointListDirection(9)));
  PointList sq = UnitSquare();
  EXPECT_EQ("CounterClockwise", sq.ClassifyStr());
}

TEST(PointListTest, ClosureSnapsTheLastPointOntoTheFirst) {
  // The last point is within 0.001 of the first on each axis, so the list counts as closed and
  // that point is moved exactly onto (0, 0).
  PointList pl = FromPoints({{0, 0}, {0.0008f, -0.0009f}});
  EXPECT_TRUE(pl.IsClosed());
  EXPECT_EQ(0, pl.back().x);
  EXPECT_EQ(0, pl.back().y);

  PointList single = FromPoints({{1, 1}});
  EXPECT_FALSE(single.IsClosed());
  // 0.002 away is outside the tolerance: not closed, and the last point is left where it is.
  PointList open = FromPoints({{0, 0}, {1, 0}, {0.002f, 0}});
  EXPECT_FALSE(open.IsClosed());
  EXPECT_EQ(0.002f, open.back().x);
}

TEST(PointListTest, CloseAppendsTheFirstPointOnlyWhenOpen) {
  PointList pl = FromPoints({{0, 0}, {1, 0}, {1, 1}});
  pl.Close();
  ExpectPoints(pl, {{0, 0}, {1, 0}, {1, 1}, {0, 0}});
  // A second Close finds the list closed and appends nothing.
  pl.Close();
  EXPECT_EQ(4u, pl.size());
}

TEST(PointListTest, AreaAndDirectionOfTheUnitSquare) {
  PointList sq = UnitSquare();
  // Counterclockwise winding gives positive area; reversing flips the sign, while PolygonArea
  // stays 1.
  EXPECT_FLOAT_EQ(1, sq.SignedPolygonArea());
  EXPECT_EQ(PointList::CounterClockwise, sq.Classify());
  sq.reverse();
  EXPECT_FLOAT_EQ(-1, sq.SignedPolygonArea());
  EXPECT_FLOAT_EQ(1, sq.PolygonArea());
  EXPECT_EQ(PointList::Clockwise, sq.Classify());

  PointList open = FromPoints({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  // The area of an open list is still computed as if it were closed, but Classify reports
  // NotClosed.
  EXPECT_FLOAT_EQ(1, open.SignedPolygonArea());
  EXPECT_EQ(PointList::NotClosed, open.Classify());

  PointList flat = FromPoints({{0, 0}, {1, 0}, {0, 0}});
  EXPECT_EQ(PointList::CounterClockwise, flat.Classify());  // zero area counts as CCW
}

TEST(PointListTest, ForceDirection) {
  PointList sq = UnitSquare();
  sq.ForceCW();
  EXPECT_EQ(PointList::Clockwise, sq.Classify());
  // Forcing an already clockwise list leaves it clockwise.
  sq.ForceCW();
  EXPECT_EQ(PointList::Clockwise, sq.Classify());
  sq.ForceCCW();
  EXPECT_EQ(PointList::CounterClockwise, sq.Classify());

  PointList open = FromPoints({{0, 0}, {0, 1}, {1, 1}});
  open.ForceCCW();
  // An open list has no winding to force, so its order is kept.
  ExpectPoints(open, {{0, 0}, {0, 1}, {1, 1}});
}

TEST(PointListTest, InsideTestOnTheUnitSquare) {
  const struct {
    Point p;
    bool inside;
  } cases[] = {
      {{0.5f, 0.5f}, true},  {{1, 0.5f}, true},    {{0, 0}, true},     {{0.5f, 1}, true},
      {{1.5f, 0.5f}, false}, {{-0.1f, 0.5f}, false}, {{0.5f, 1.2f}, false}, {{NaN, 0.5f}, false},
  };
  PointList sq = UnitSquare();
  PointList open = FromPoints({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  for (const auto& c : cases) {
    EXPECT_EQ(c.inside, sq.IsPointInside(c.p)) << c.p.ToStr();
    EXPECT_FALSE(open.IsPointInside(c.p)) << c.p.ToStr();
  }
}

TEST(PointListTest, InsideTestOnAConcaveOutline) {
  // A "U": the notch between the arms is outside.
  PointList u = FromPoints({{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}, {0, 0}});
  // Both arms and the base are inside, while (1.5, 2) lies in the notch and (4, 2) lies beyond the
  // right side.
  EXPECT_TRUE(u.IsPointInside(Point(0.5f, 2)));
  EXPECT_TRUE(u.IsPointInside(Point(2.5f, 2)));
  EXPECT_TRUE(u.IsPointInside(Point(1.5f, 0.5f)));
  EXPECT_FALSE(u.IsPointInside(Point(1.5f, 2)));
  EXPECT_FALSE(u.IsPointInside(Point(4, 2)));
}

// The grid answers against the point-by-point test on outlines whose edges,
// corners and crossings fall on grid rows and columns, and a star whose
// jagged edge passes between them.
TEST(PointListTest, GridInsideAgreesWithThePointTest) {
  const PointList outlines[] = {
      UnitSquare(),
      FromPoints({{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}, {0, 0}}),
      FromPoints({{0, 0}, {2, 2}, {2, 0}, {0, 2}, {0, 0}}),  // a bow tie crossing itself
      FromPoints({{0, 0}, {1, 0}, {1, 0}, {2, 1}, {2, 2}, {1, 2}, {1, 1}, {0, 1}, {0, 0}}),
      FromPoints({{0, 0}, {1, 1}, {0, 2}}),  // open: nothing inside
      shapes::JaggedFlower(2000, 7, 0.01),
  };
  // Taken by value because CalcDimensions writes the box and the array is const.
  for (PointList outline : outlines) {
    outline.CalcDimensions();
    std::vector<float> xs, ys;
    // The grid reaches half a unit past the box on every side: 41 values from left to left + width
    // + 1.
    const float left = outline.min.x - 0.5f, bottom = outline.min.y - 0.5f;
    for (int k = 0; k <= 40; ++k) {
      xs.push_back(left + (outline.GetWidth() + 1) * k / 40);
      ys.push_back(bottom + (outline.GetHeight() + 1) * k / 40);
    }
    // Up to 50 rows and columns run exactly through vertices, so edges and corners land on grid
    // lines.
    for (size_t k = 0; k < outline.size() && k < 50; ++k) {  // rows and columns through the points
      xs.push_back(outline[k].x);
      ys.push_back(outline[k].y);
    }
    const std::vector<bool> inside = outline.IsGridInside(xs, ys);
    // The result is row-major, one row per y, so row r and column c sit at r * xs.size() + c.
    ASSERT_EQ(xs.size() * ys.size(), inside.size());
    for (size_t r = 0; r < ys.size(); ++r)
      for (size_t c = 0; c < xs.size(); ++c) {
        const Point p(xs[c], ys[r]);
        ASSERT_EQ(outline.IsPointInside(p), inside[r * xs.size() + c]) << p.ToStr() << " of " << outline.size();
      }
  }
}

TEST(PointListTest, PointAtDistanceOnAnOpenList) {
  PointList pl = FromPoints({{0, 0}, {10, 0}});
  // The same checks run first by walking the points and then with dd filled.
  for (bool withdd : {false, true}) {
    if (withdd) pl.CalcDistanceData();
    // On an open list distances clamp: -5 gives the start and 15 the end.
    EXPECT_TRUE(pl.PointAtDistance(-5) == Point(0, 0));
    EXPECT_TRUE(pl.PointAtDistance(15) == Point(10, 0));
    EXPECT_TRUE(pl.PointAtDistance(2.5f) == Point(2.5f, 0));
  }
}

TEST(PointListTest, PointAtDistanceWrapsOnAClosedList) {
  PointList sq = UnitSquare();
  const struct {
    float d;
    Point p;
  } cases[] = {{5, {1, 0}}, {-1, {0, 1}}, {4, {0, 0}}, {2.5f, {0.5f, 1}}, {-8.5f, {0, 0.5f}}, {1e6f + 0.5f, {0.5f, 0}}};
  for (bool withdd : {false, true}) {
    if (withdd) sq.CalcDistanceData();
    for (const auto& c : cases)
      EXPECT_TRUE(sq.PointAtDistance(c.d) == c.p)
          << c.d << " gave " << sq.PointAtDistance(c.d).ToStr() << (withdd ? " with dd" : "");
  }
}

TEST(PointListTest, PointAtDistanceOnDegenerateLists) {
  // A single point, or points that all coincide, give that point for any distance.
  EXPECT_TRUE(FromPoints({{3, 4}}).PointAtDistance(7) == Point(3, 4));
  EXPECT_TRUE(FromPoints({{3, 4}, {3, 4}, {3, 4}}).PointAtDistance(7) == Point(3, 4));
  // A zero-length segment inside the list does not divide by zero.
  PointList pl = FromPoints({{0, 0}, {1, 0}, {1, 0}, {2, 0}});
  pl.CalcDistanceData();
  EXPECT_TRUE(pl.PointAtDistance(1) == Point(1, 0));
  EXPECT_TRUE(pl.PointAtDistance(1.5f) == Point(1.5f, 0));
  // A closed list asked for a non-finite distance still answers.
  PointList sq = UnitSquare();
  sq.PointAtDistance(std::numeric_limits<float>::infinity());
}

TEST(PointListTest, PointAtDistanceSearchAgreesWithTheWalkOnLongLists) {
  PointList pl;
  // 1001 points with y cycling through (i * 7) % 5 give segments of varying length and direction.
  for (int i = 0; i < 1001; ++i) pl.push_back(Point(float(i), float((i * 7) % 5)));
  PointList walked = pl;
  pl.CalcDistanceData();
  const float length = pl.Length();
  // Distances start 3 before the path and end 3 past it, so the clamped ends are compared too.
  for (float d = -3; d < length + 3; d += length / 97) {
    Point a = pl.PointAtDistance(d);
    Point b = walked.PointAtDistance(d);
    EXPECT_NEAR(a.x, b.x, 2e-3) << d;
    EXPECT_NEAR(a.y, b.y, 2e-3) << d;
  }
  // At each vertex's own cumulative distance the lookup returns that vertex exactly.
  for (unsigned i = 0; i < pl.size(); i += 37) EXPECT_TRUE(pl.PointAtDistance(pl.dd[i]) == pl[i]) << i;
}

TEST(PointListTest, DistanceDataAndLength) {
  PointList pl = FromPoints({{0, 0}, {3, 4}, {3, 10}});
  // Without dd the length is summed over the segments: 5 + 6 = 11.
  EXPECT_FLOAT_EQ(11, pl.Length());  // without dd
  pl.CalcDistanceData();
  ASSERT_EQ(3u, pl.dd.size());
  EXPECT_EQ(0, pl.DistanceData(0));
  EXPECT_FLOAT_EQ(5, pl.DistanceData(1));
  EXPECT_FLOAT_EQ(11, pl.DistanceData(2));
  // Indices past the end of dd give 0.
  EXPECT_EQ(0, pl.DistanceData(3));
  EXPECT_EQ(0, pl.DistanceData(100));
  EXPECT_EQ(pl.dd, pl.GetDD());
  // A stale dd (different count) is not used.
  pl.push_back(Point(3, 11));
  EXPECT_FLOAT_EQ(12, pl.Length());

  PointList single = FromPoints({{2, 2}});
  single.CalcDistanceData();
  // A single point has one cumulative distance, 0, and a length of 0.
  EXPECT_EQ(std::vector<float>{0}, single.dd);
  EXPECT_EQ(0, single.Length());
}

TEST(PointListTest, BoundingBoxAndCentre) {
  // The NaN y is skipped, so the y range is -4 to 2 and both sides are 6.
  PointList pl = FromPoints({{-1, 2}, {3, NaN}, {5, -4}});
  pl.CalcDimensions();
  EXPECT_EQ(-1, pl.GetMin().x);
  EXPECT_EQ(-4, pl.GetMin().y);
  EXPECT_EQ(5, pl.GetMax().x);
  EXPECT_EQ(2, pl.GetMax().y);
  EXPECT_EQ(6, pl.GetWidth());
  EXPECT_EQ(6, pl.GetHeight());
  EXPECT_TRUE(pl.GetCenter() == Point(2, -1));

  PointList far = FromPoints({{20000, 1}, {20001, 2}});
  far.CalcDimensions();
  // The box starts at min 10000, so x values above it never lower min.x, which stays 10000.
  EXPECT_EQ(10000, far.GetMin().x);
  EXPECT_EQ(20001, far.GetMax().x);
}

TEST(PointListTest, CenterMovesTheBoxCentreToTheOriginWithoutUpdatingTheBox) {
  PointList pl = FromPoints({{1, 1}, {3, 5}});
  // The box centre (2, 3) is subtracted from every point, giving (-1, -2) and (1, 2).
  pl.Center();
  ExpectPoints(pl, {{-1, -2}, {1, 2}});
  EXPECT_EQ(0, pl.GetMin().x);
  EXPECT_EQ(0, pl.GetMax().x);
}

TEST(PointListTest, AddPointDropsTolerantDuplicatesOfTheLastPoint) {
  PointList pl;
  EXPECT_EQ(0, pl.AddPoint(1, 1));
  // Within 0.001 of the last point on each axis, so the point is dropped; push_back adds it
  // anyway.
  EXPECT_EQ(0, pl.AddPoint(Point(1.0009f, 0.9991f)));
  EXPECT_EQ(1u, pl.size());
  pl.push_back(Point(1.0009f, 0.9991f));
  EXPECT_EQ(2u, pl.size());

  PointList other = FromPoints({{1, 1}, {2, 2}, {2, 2}, {3, 3}});
  pl.AddPointList(other);
  // (1, 1) and the first (2, 2) match the point before them and are dropped, adding two: 4.
  EXPECT_EQ(4u, pl.size());
  pl.Append(other);
  // Append adds every point without checking: 4 + 4 = 8, then 16 when a list is appended to
  // itself.
  EXPECT_EQ(8u, pl.size());
  pl.Append(pl);  // appending a list to itself doubles it
  EXPECT_EQ(16u, pl.size());
  pl.AddPointList(pl);
  EXPECT_EQ(28u, pl.size());  // two tolerance duplicates in each half are dropped
}

TEST(PointListTest, EditingAndAccess) {
  PointList pl = FromPoints({{0, 0}, {1, 0}, {2, 0}});
  pl.CalcDistanceData();
  pl.insert(pl.begin() + 1, Point(0.5f, 0));
  pl.erase(pl.begin());
  pl.pop_back();
  ExpectPoints(pl, {{0.5f, 0}, {1, 0}});
  EXPECT_TRUE(pl.front() == Point(0.5f, 0));
  EXPECT_TRUE(pl.back() == Point(1, 0));
  EXPECT_EQ(2u, pl.GetPS().size());
  pl.erase(pl.begin(), pl.end());
  EXPECT_EQ(0u, pl.size());
  // insert, erase and pop_back leave dd alone; clear empties dd but keeps the transition type.
  EXPECT_EQ(3u, pl.dd.size());  // editing leaves dd alone
  pl.SetTransType(TransitionType::Hidden);
  pl.clear();
  EXPECT_TRUE(pl.dd.empty());
  EXPECT_EQ(TransitionType::Hidden, pl.TransType());
}

// Vectors of lists move their elements when they grow instead of copying them.
static_assert(std::is_nothrow_move_constructible<PointList>::value, "PointList moves without copying");

// Points and dd are copied apart, so editing the copy leaves the source alone; the transition type
// and box come along.
TEST(PointListTest, CopiesAreDeep) {
  PointList a = FromPoints({{0, 0}, {1, 1}});
  a.SetTransType(TransitionType::JumpStitch);
  a.CalcDimensions();
  a.CalcDistanceData();
  PointList b = a;
  b[0] = Point(5, 5);
  b.dd[1] = 9;
  EXPECT_EQ(0, a[0].x);
  EXPECT_NE(9, a.dd[1]);
  EXPECT_EQ(TransitionType::JumpStitch, b.TransType());
  EXPECT_EQ(1, b.GetMax().x);
  PointList c;
  c = a;
  EXPECT_EQ(2u, c.size());
  EXPECT_EQ(2u, c.dd.size());
}

TEST(PointListTest, MinDistanceAndFindPoint) {
  PointList pl = FromPoints({{0, 0}, {10, 0}, {10, 10}});
  // The distance is to the nearest segment: 2 above the first edge, 1 right of the second.
  EXPECT_FLOAT_EQ(2, pl.MinDistanceToLine(Point(5, 2)));
  EXPECT_FLOAT_EQ(1, pl.MinDistanceToLine(Point(11, 5)));
  EXPECT_EQ(10000, FromPoints({{0, 0}}).MinDistanceToLine(Point(1, 1)));
  // FindPoint matches within tolerance, so 10.0005 finds the vertex (10, 0).
  EXPECT_EQ(1, pl.FindPoint(10.0005f, 0));
  EXPECT_EQ(2, pl.FindPoint(Point(10, 10)));
  EXPECT_EQ(-1, pl.FindPoint(5, 5));
}

TEST(PointListTest, MaxAngleIsTheSharpestTurn) {
  PointList pl = FromPoints({{0, 0}, {1, 0}, {2, 0}, {2, -1}, {3, 0}});
  // The turn at (2, 0), from east to south, is pi/2; the turn at (2, -1), from south to
  // north-east, is 3pi/4, the largest.
  EXPECT_NEAR(3 * M_PI / 4, pl.MaxAngle(), 1e-5);
  EXPECT_EQ(0, FromPoints({{0, 0}, {1, 0}}).MaxAngle());
  // A zero-length segment gives a not-a-number turn, which never wins.
  EXPECT_NEAR(M_PI / 2, FromPoints({{0, 0}, {1, 0}, {1, 0}, {1, 1}}).MaxAngle() + M_PI / 2, 1e-5);
}

TEST(PointListTest, MaxPointEveryKeepsPointsAtLeastMaxApart) {
  PointList pl = FromPoints({{0, 0}, {0.5f, 0}, {1.2f, 0}, {1.5f, 0}});
  // A point is kept only if it is at least 1 from the last kept one: 0.5 is dropped, 1.2 kept, and
  // 1.5 is 0.3 past it and dropped, though it is the end.
  pl.MaxPointEvery(1);
  ExpectPoints(pl, {{0, 0}, {1.2f, 0}});
  PointList empty;
  empty.MaxPointEvery(1);
  EXPECT_EQ(0u, empty.size());
}

TEST(PointListTest, SortByPolygonAreaPutsTheLargestFirst) {
  PointList small = FromPoints({{0, 0}, {1, 0}, {1, 1}, {0, 0}});
  PointList big = UnitSquare();
  big.reverse();  // negative area, compared by absolute value
  std::vector<PointList> v = {small, big};
  std::sort(v.begin(), v.end(), entities::SortByPolygonArea<Point>);
  // The reversed square, with area -1, ranks above the triangle, with area 0.5, so its 5 points
  // come first.
  EXPECT_EQ(5u, v[0].size());
}

TEST(PointListTest, DebugOutput) {
  PointList pl = FromPoints({{1, 2}, {3.5f, 4}});
  testing::internal::CaptureStdout();
  // The count caps how many points are listed: 5 shows both, 0 shows none.
  pl.PrintAll(5);
  pl.PrintAll(0);
  pl.Print();
  pl.Print("x");
  EXPECT_EQ("ps.size(): 2  [0](1,2) [1](3.5,4) \n"
            "ps.size(): 2  \n"
            "PL[0][1.000000,2.000000]\nPL[1][3.500000,4.000000]\n"
            "PL(x)[0][1.000000,2.000000]\nPL(x)[1][3.500000,4.000000]\n",
            testing::internal::GetCapturedStdout());

  PointList sq = UnitSquare();
  testing::internal::CaptureStdout();
  sq.PrintOverview();
  std::string overview = testing::internal::GetCapturedStdout();
  // The overview starts with the size, the signed area, the closed flag and the shared start and
  // end point.
  EXPECT_EQ(0u, overview.find("size: 5  SPolyArea() 1  IsClosed(): true  S/E Point: [0.0000,0.0000]"));
  EXPECT_NE(std::string::npos, overview.find("ClassifyStr(): CounterClockwise\n"));
  // PrintOverview recomputes the box, so max.x now reads 1 without a CalcDimensions call.
  EXPECT_EQ(1, sq.GetMax().x);  // the box is refreshed
}

} // namespace
