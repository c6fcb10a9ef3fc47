/*
 * Tests PatternManager's grid-based concave hull search and its outline queries Close,
 * MinDistanceToLine and FindClosestPoint. Fill builds a pattern from runs joined by jump stitches
 * and calls CalcTrans so that pointstran holds the transformed points the tests compare against.
 * GenerateConcaveHullGrid takes a grid gap, a hull type, a start point used by the internal hull,
 * and a step budget; OnlyHull wraps it for searches that must find exactly one hull. The cases
 * cover simple, self-crossing and multi-list outlines, straight lines, step budgets and grid size
 * refusals. They also check that the search leaves the pattern's placement as it was.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "model/PatternManager.h"

using entities::Point;

namespace {

typedef std::vector<Point> Points;

// NoStart lies far outside every test pattern, and Unlimited is a step budget that no test
// reaches.
const Point NoStart(-10000, -10000);
const unsigned Unlimited = 10000000;

// A pattern of separate runs joined by jump stitches, transformed.
void Fill(PointManager& pm, const std::vector<Points>& lists) {
  for (unsigned k = 0; k < lists.size(); k++) {
    // The first run goes into the pattern's initial list; each later run opens a new list joined
    // by a jump stitch.
    if (k > 0) pm.AddNewPointList(TransitionType::JumpStitch);
    for (const Point& p : lists[k]) pm.AddPoint(p);
  }
  // CalcTrans(0) fills pointstran, which the tests compare with hulls and read directly.
  pm.CalcTrans(0);
}

// Closed and clockwise, so a returned copy shows that it was turned.
Points ClockwiseSquare(float x, float y, float side) {
  // Starting at (x, y), the square goes up, right and down, then back to its first point, which is
  // clockwise with y pointing up.
  return {{x, y}, {x, y + side}, {x + side, y + side}, {x + side, y}, {x, y}};
}

Points Circle(Point c, float r, unsigned n) {
  Points ps;
  for (unsigned i = 0; i <= n; i++) {
    // i runs to n inclusive and i % n maps the last index back to angle 0, so the n + 1 points end
    // exactly on the first one and the circle is closed, counter-clockwise.
    const double a = 2 * M_PI * (i % n) / n;
    ps.push_back(Point(c.x + r * std::cos(a), c.y + r * std::sin(a)));
  }
  return ps;
}

Points Reversed(Points ps) { return Points(ps.rbegin(), ps.rend()); }

void ExpectSameList(const Points& expected, const PointList& actual) {
  ASSERT_EQ(expected.size(), actual.size());
  for (unsigned i = 0; i < expected.size(); i++) EXPECT_EQ(expected[i], actual[i]) << "point " << i;
}

// Every point of the outline lies on the pattern's stitch lines.
void ExpectOnPattern(const PointManager& pm, const PointList& outline, float tolerance) {
  for (const Point& p : outline) EXPECT_LT(pm.MinDistanceToLine(p), tolerance) << p.x << "," << p.y;
}

PointList OnlyHull(PatternManager& pm, float gap, HullType::HullType type, Point start = NoStart) {
  std::vector<PointList> hulls = pm.GenerateConcaveHullGrid(gap, type, start, Unlimited);
  // EXPECT rather than ASSERT lets the helper still return; an empty list stands in when no hull
  // came back.
  EXPECT_EQ(1u, hulls.size());
  return hulls.empty() ? PointList() : hulls[0];
}

// A closed outline that does not cross itself comes back as the same points in reverse order,
// which turns clockwise into counter-clockwise, for both hull types.
TEST(ConcaveHull, SimpleClosedOutlineIsItsOwnHullCounterClockwise) {
  for (HullType::HullType type : {HullType::MultiHull, HullType::SingleHull}) {
    PatternManager pm;
    Fill(pm, {ClockwiseSquare(0, 0, 4)});
    ExpectSameList(Reversed(ClockwiseSquare(0, 0, 4)), OnlyHull(pm, 0.25f, type));
  }
}

// Started from the square's centre, the internal hull has more than the square's five points, so
// it was walked cell by cell. It must be closed, contain the start, and keep every point within
// 0.001 of the square's lines.
TEST(ConcaveHull, InternalHullWalksTheEmptyRegionAroundThePoint) {
  PatternManager pm;
  Fill(pm, {ClockwiseSquare(0, 0, 4)});
  PointList hull = OnlyHull(pm, 0.25f, HullType::InternalHull, Point(2, 2));
  EXPECT_GT(hull.size(), 5u);
  EXPECT_TRUE(hull.IsClosed());
  EXPECT_TRUE(hull.IsPointInside(Point(2, 2)));
  ExpectOnPattern(pm, hull, 0.001f);
}

// The figure eight crosses itself at (2, 2). A hull whose size differs from the five input points
// shows the outline was walked rather than returned as given.
TEST(ConcaveHull, SelfCrossingOutlineIsWalked) {
  PatternManager pm;
  const Points eight = {{0, 0}, {4, 4}, {4, 0}, {0, 4}, {0, 0}};
  Fill(pm, {eight});
  PointList hull = OnlyHull(pm, 0.25f, HullType::MultiHull);
  EXPECT_NE(eight.size(), hull.size());
  EXPECT_TRUE(hull.IsClosed());
  ExpectOnPattern(pm, hull, 0.001f);
  // The walk goes round the outside: the corners are on it.
  for (const Point& corner : {Point(0, 0), Point(4, 4), Point(4, 0), Point(0, 4)})
    EXPECT_LT(hull.MinDistanceToLine(corner), 0.3f);
}

TEST(ConcaveHull, MultiHullGivesEachSimpleOutlineInOrder) {
  PatternManager pm;
  Fill(pm, {ClockwiseSquare(0, 0, 2), ClockwiseSquare(5, 0, 3)});
  std::vector<PointList> hulls = pm.GenerateConcaveHullGrid(0.25f, HullType::MultiHull, NoStart, Unlimited);
  ASSERT_EQ(2u, hulls.size());
  ExpectSameList(Reversed(ClockwiseSquare(0, 0, 2)), hulls[0]);
  ExpectSameList(Reversed(ClockwiseSquare(5, 0, 3)), hulls[1]);
}

// The circle has radius 1 and the line runs from (0.5, 0), inside the circle, out to (3, 1). The
// single hull must pass near the circle's left and top and the line's far end.
TEST(ConcaveHull, SingleHullWalksAroundAllLists) {
  PatternManager pm;
  Fill(pm, {Circle(Point(0, 0), 1, 40), {{0.5f, 0}, {3, 1}}});
  PointList hull = OnlyHull(pm, 0.25f, HullType::SingleHull);
  EXPECT_TRUE(hull.IsClosed());
  EXPECT_EQ(PointList::CounterClockwise, hull.Classify());
  ExpectOnPattern(pm, hull, 0.001f);
  for (const Point& p : {Point(-1, 0), Point(0, 1), Point(3, 1)}) EXPECT_LT(hull.MinDistanceToLine(p), 0.3f);
}

// A straight line encloses no area. The hull must still lie on y = 0 from x = 0 to 6. Afterwards
// the rotation reads 0 again, and a fresh CalcTrans puts the line back on y = 0.
TEST(ConcaveHull, StraightLineIsTracedTurnedAndTurnedBack) {
  PatternManager pm;
  Fill(pm, {{{0, 0}, {6, 0}}});
  pm.SetRotation(0, false);
  pm.CalcTrans(0);
  PointList hull = OnlyHull(pm, 0.25f, HullType::MultiHull);
  EXPECT_EQ(0, pm.GetRotation());
  EXPECT_GT(hull.size(), 2u);
  float lowx = 100, highx = -100;
  for (const Point& p : hull) {
    EXPECT_NEAR(0, p.y, 0.001f);
    lowx = std::min(lowx, p.x);
    highx = std::max(highx, p.x);
  }
  EXPECT_NEAR(0, lowx, 0.01f);
  EXPECT_NEAR(6, highx, 0.01f);
  pm.CalcTrans(0);
  EXPECT_NEAR(0, pm.pointstran[0][0].y, 0.0001f);
}

// Gaps of 0.03125 and 0.0625 give identical hulls, so a gap below 0.0625 acts as 0.0625.
TEST(ConcaveHull, GapsBelowTheLeastAreRaisedToIt) {
  PatternManager pm;
  Fill(pm, {Circle(Point(0, 0), 1, 30), {{-1, 1.5f}, {1, 2}}});
  std::vector<PointList> fine = pm.GenerateConcaveHullGrid(0.03125f, HullType::SingleHull, NoStart, Unlimited);
  std::vector<PointList> least = pm.GenerateConcaveHullGrid(0.0625f, HullType::SingleHull, NoStart, Unlimited);
  ASSERT_EQ(1u, fine.size());
  ASSERT_EQ(1u, least.size());
  ExpectSameList(least[0].GetPS(), fine[0]);
}

TEST(ConcaveHull, SpentStepBudgetReturnsTheWalkedCellCentres) {
  PatternManager pm;
  Fill(pm, {{{0, 0}, {3, 2}}});
  std::vector<PointList> hulls = pm.GenerateConcaveHullGrid(0.25f, HullType::MultiHull, NoStart, 1);
  ASSERT_EQ(1u, hulls.size());
  ASSERT_EQ(2u, hulls[0].size());
  const float step = hulls[0][0].DistanceTo(hulls[0][1]);
  EXPECT_TRUE(std::fabs(step - 0.25f) < 1e-4f || std::fabs(step - 0.25f * std::sqrt(2.0f)) < 1e-4f) << step;
}

// An empty pattern and a single-point pattern give no hull of any type.
TEST(ConcaveHull, PatternsWithoutAnOutlineGiveNone) {
  PatternManager empty;
  EXPECT_TRUE(empty.GenerateConcaveHullGrid(0.25f, HullType::SingleHull, NoStart, Unlimited).empty());
  PatternManager onepoint;
  Fill(onepoint, {{{1, 1}}});
  for (HullType::HullType type : {HullType::MultiHull, HullType::SingleHull, HullType::InternalHull})
    EXPECT_TRUE(onepoint.GenerateConcaveHullGrid(0.25f, type, Point(1, 1), Unlimited).empty());
}

// A 200 x 200 extent at a gap of 0.0625 would need 3200 x 3200 cells. The log must report the size
// as too large and show no grid generation line, so the grid is refused before it is built.
TEST(ConcaveHull, RefusesAGridTooLargeToBuildBeforeBuildingIt) {
  PatternManager pm;
  Fill(pm, {{{0, 0}, {200, 200}}});
  testing::internal::CaptureStdout();
  std::vector<PointList> hulls = pm.GenerateConcaveHullGrid(0.0625f, HullType::SingleHull, NoStart, Unlimited);
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_TRUE(hulls.empty());
  EXPECT_NE(std::string::npos, log.find("too large")) << log;
  EXPECT_EQ(std::string::npos, log.find("Grid::Generate")) << log;
}

// The long second run makes the pattern too wide for the grid. The whole result is then empty,
// including the square's hull found before the limit was reached.
TEST(ConcaveHull, RefusesAPatternWiderThanTheGridSizeLimit) {
  PatternManager pm;
  Fill(pm, {ClockwiseSquare(0, 0, 2), {{10, 10}, {4000, 11}}});
  testing::internal::CaptureStdout();
  std::vector<PointList> hulls = pm.GenerateConcaveHullGrid(0.0625f, HullType::MultiHull, NoStart, Unlimited);
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_TRUE(hulls.empty());  // the square found first is dropped too
  EXPECT_NE(std::string::npos, log.find("over 100000")) << log;
}

// The rotation of 0.3 and the offset of (4, 5) must survive an internal hull search; recomputed
// pointstran must match the copy taken before the search.
TEST(ConcaveHull, SearchLeavesThePatternAsItWas) {
  PatternManager pm;
  Fill(pm, {Circle(Point(0, 0), 2, 50)});
  pm.SetRotation(0.3f, false);
  pm.SetOffset(4, 5, false);
  pm.CalcTrans(0);
  const std::vector<PointList> before = pm.pointstran;
  pm.GenerateConcaveHullGrid(0.25f, HullType::InternalHull, Point(4, 5), Unlimited);
  pm.CalcTrans(0);
  ASSERT_EQ(before.size(), pm.pointstran.size());
  ExpectSameList(before[0].GetPS(), pm.pointstran[0]);
  EXPECT_FLOAT_EQ(0.3f, pm.GetRotation());
}

// Holds a case label, the input outline, the return value expected from Close and the points
// expected afterwards.
struct CloseCase {
  const char* name;
  Points outline;
  int result;
  Points after;
};

// The first case's gap from (1, 1) back to (0, 0) is about 1.41, so a closing point is appended.
// The second case's gap of 0.2 is closed by moving the last point onto the first. Two points
// return -1 unchanged, and an outline that is already closed stays as it is. IsClosed must agree
// with a result of 0.
TEST(OutlineQueries, CloseBridgesWideGapsAndSnapsNarrowOnes) {
  const CloseCase cases[] = {
      {"wide gap gets a closing point", {{0, 0}, {1, 0}, {1, 1}}, 0, {{0, 0}, {1, 0}, {1, 1}, {0, 0}}},
      {"narrow gap moves the last point", {{0, 0}, {1, 0}, {1, 1}, {0, 0.2f}}, 0, {{0, 0}, {1, 0}, {1, 1}, {0, 0}}},
      {"two points cannot close", {{0, 0}, {1, 0}}, -1, {{0, 0}, {1, 0}}},
      {"closed stays as it is", {{0, 0}, {1, 0}, {1, 1}, {0, 0}}, 0, {{0, 0}, {1, 0}, {1, 1}, {0, 0}}},
  };
  for (const CloseCase& c : cases) {
    SCOPED_TRACE(c.name);
    PatternManager pm;
    Fill(pm, {c.outline});
    EXPECT_EQ(c.result, pm.Close());
    ExpectSameList(c.after, pm.points[0]);
    EXPECT_EQ(c.result == 0, pm.IsClosed());
  }
}

// Scale 2 turns the 0.2 gap into 0.4 on the placed outline, so a fifth point is appended to
// points[0] rather than the last one being moved.
TEST(OutlineQueries, CloseMeasuresThePlacedOutline) {
  PatternManager pm;
  Fill(pm, {{{0, 0}, {1, 0}, {1, 1}, {0, 0.2f}}});
  pm.SetScale(2, false);  // the 0.2 gap is 0.4 as placed: bridged, not snapped
  EXPECT_EQ(0, pm.Close());
  EXPECT_EQ(5u, pm.points[0].size());
  EXPECT_TRUE(pm.IsClosed());
}

// With no lists, Close returns -1, the distance is 10000 and the nearest point is all zeros.
TEST(OutlineQueries, PatternWithoutListsGivesNeutralAnswers) {
  PatternManager pm;
  EXPECT_EQ(-1, pm.Close());
  EXPECT_EQ(10000, pm.MinDistanceToLine(Point(3, 4)));
  entities::DetailedPoint nearest = pm.FindClosestPoint(Point(3, 4));
  EXPECT_EQ(Point(0, 0), nearest);
  EXPECT_EQ(0u, nearest.i);
  EXPECT_EQ(0u, nearest.j);
  EXPECT_EQ(0, nearest.distance);
}

// (3, 2.5) is 0.5 from the second list's y = 3 line and 2.5 from the first list. The nearest point
// is on list 1, segment 1, at (3, 3). Its distance field is 3, the run along the list from (0, 3),
// not the 0.5 gap to the query point.
TEST(OutlineQueries, NearestPointAndDistanceOverAllLists) {
  PatternManager pm;
  Fill(pm, {{{0, 0}, {4, 0}}, {{0, 3}, {2, 3}, {4, 3}}});
  EXPECT_NEAR(0.5f, pm.MinDistanceToLine(Point(3, 2.5f)), 1e-5f);
  entities::DetailedPoint nearest = pm.FindClosestPoint(Point(3, 2.5f));
  EXPECT_EQ(1u, nearest.i);
  EXPECT_EQ(1u, nearest.j);
  EXPECT_NEAR(3, nearest.x, 1.0f / 128);
  EXPECT_NEAR(3, nearest.y, 1e-5f);
  EXPECT_NEAR(3, nearest.distance, 1.0f / 128);
}

// (1, 1) is 1 away from both lines, and the first list wins the tie.
TEST(OutlineQueries, NearestPointOfEquallyNearListsIsOnTheFirst) {
  PatternManager pm;
  Fill(pm, {{{0, 0}, {4, 0}}, {{0, 2}, {4, 2}}});
  entities::DetailedPoint nearest = pm.FindClosestPoint(Point(1, 1));
  EXPECT_EQ(0u, nearest.i);
  EXPECT_NEAR(0, nearest.y, 1e-5f);
}

}  // namespace
