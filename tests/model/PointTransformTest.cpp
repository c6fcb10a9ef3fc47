/*
 * Tests for how PointManager turns its stored point lists into the transformed lists in
 * pointstran, and for the operations built on that result. They check when CalcTrans runs, how it
 * thins dense lists, the order of scale, rotation, flip and offset, how lists are joined by their
 * transitions, NaN scrubbing, snap points, clipping and generated shapes. Further tests cover
 * baking the transform with CommitTrans, centring, inverting the transform on control points,
 * reversing the order, and walking the path by distance. Patterns come from ListsPattern, which
 * sets each list's transition before adding it with AddPointList.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "model/PointManager.h"
#include "support/AppFixture.h"

using entities::Point;
typedef TransitionType::TransitionType Transition;

namespace {

const float NaN = std::numeric_limits<float>::quiet_NaN();

// A list of points together with the transition that ends it, as ListsPattern consumes it.
struct ListWithTransition {
  std::vector<Point> points;
  Transition t;
};

PointManager ListsPattern(const std::vector<ListWithTransition>& lists) {
  PointManager pm(PointManagerType::PatternManager);
  for (const ListWithTransition& given : lists) {
    PointList list;
    for (const Point& p : given.points) list.push_back(p);
    list.SetTransType(given.t);
    pm.AddPointList(list);
  }
  return pm;
}

// Count points along the X axis, starting at 0 and spaced evenly.
PointList Row(unsigned count, float spacing) {
  PointList list;
  for (unsigned i = 0; i < count; i++) list.push_back(Point(i * spacing, 0));
  return list;
}

void ExpectNearTransform(Point expected, Point actual, float tolerance = 1e-5f) {
  EXPECT_NEAR(expected.x, actual.x, tolerance);
  EXPECT_NEAR(expected.y, actual.y, tolerance);
}

// CalcTrans works only while tainted, so a hand edit to pointstran survives a second call;
// ForceCalcTrans recomputes regardless and overwrites it.
TEST(CalcTrans, RunsOnlyWhileTainted) {
  PointManager pm = ListsPattern({{{{0, 0}, {1, 0}}, TransitionType::Continuous}});
  EXPECT_EQ(0, pm.CalcTrans(0));
  pm.pointstran[0][0] = Point(9, 9);
  EXPECT_EQ(0, pm.CalcTrans(0));
  EXPECT_EQ(9, pm.pointstran[0][0].x);
  EXPECT_EQ(0, pm.ForceCalcTrans(0));
  EXPECT_EQ(0, pm.pointstran[0][0].x);
}

// With no geometry, CalcTrans returns -1 but still clears the taint.
TEST(CalcTrans, NoGeometryFailsAndKeepsTheOldResult) {
  PointManager pm(PointManagerType::PatternManager);
  EXPECT_EQ(-1, pm.CalcTrans(0));
  EXPECT_FALSE(pm.tainted);
}

// With skipdist 0.25, 11 points 0.1 apart keep only 0, 0.3, 0.6 and 0.9, and the end at 1.0 is
// dropped too. A skipdist of 0.01 keeps all 11, and a list of 10 points is not thinned even at
// 0.25.
TEST(CalcTrans, ThinsOnlyDenseListsAboveTheThreshold) {
  struct Case {
    unsigned count;
    float skipdist;
    std::vector<float> keptx;
  } cases[] = {
      {11, 0.25f, {0, 0.3f, 0.6f, 0.9f}},
      {11, 0.01f, {0, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f}},
      {10, 0.25f, {0, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f}},
  };
  for (const Case& c : cases) {
    PointManager pm(PointManagerType::PatternManager);
    pm.AddPointList(Row(c.count, 0.1f));
    pm.CalcTrans(c.skipdist);
    ASSERT_EQ(c.keptx.size(), pm.pointstran.at(0).size()) << c.count << " " << c.skipdist;
    for (unsigned i = 0; i < c.keptx.size(); i++) EXPECT_NEAR(c.keptx[i], pm.pointstran[0][i].x, 1e-5);
  }
}

// Traced: (1,0) scaled by 2 gives (2,0), the quarter turn gives (0,2), the X flip leaves x at 0,
// and the offset gives (5,2). (0,0) lands on (5,0), so minX is 5, the height is 2 and the centre
// is (5,1).
TEST(CalcTrans, ScalesRotatesFlipsThenMoves) {
  PointManager pm = ListsPattern({{{{1, 0}, {0, 0}}, TransitionType::Continuous}});
  pm.SetScale(2, false);
  pm.SetRotation(float(M_PI / 2), false);
  pm.SetFlipX(true, false);
  pm.SetOffset(5, 0, false);
  pm.CalcTrans(0);
  ExpectNearTransform(Point(5, 2), pm.pointstran[0][0]);
  ExpectNearTransform(Point(5, 0), pm.pointstran[0][1]);
  EXPECT_NEAR(5, pm.GetMinX(), 1e-5);
  EXPECT_NEAR(2, pm.GetHeight(), 1e-5);
  ExpectNearTransform(Point(5, 1), pm.GetCenter());
}

// Each case gives the number of transformed lists and the transition on the last one. Continuous
// joins lists however far apart they are, TieOff joins only when the lists touch, and Hidden never
// joins. A one-point list vanishes.
TEST(CalcTrans, JoinsListsByTheirTransition) {
  struct Case {
    const char* what;
    std::vector<ListWithTransition> lists;
    unsigned expectedlists;
    Transition lasttype;
  } cases[] = {
      {"continuous joins far apart",
       {{{{0, 0}, {1, 0}}, TransitionType::Continuous}, {{{5, 5}, {6, 5}}, TransitionType::JumpStitch}},
       1, TransitionType::JumpStitch},
      {"tie-off joins when touching",
       {{{{0, 0}, {1, 0}}, TransitionType::TieOff}, {{{1, 0}, {2, 0}}, TransitionType::JumpStitch}},
       1, TransitionType::JumpStitch},
      {"tie-off apart stays",
       {{{{0, 0}, {1, 0}}, TransitionType::TieOff}, {{{3, 0}, {4, 0}}, TransitionType::Continuous}},
       2, TransitionType::Continuous},
      {"hidden never joins",
       {{{{0, 0}, {1, 0}}, TransitionType::Hidden}, {{{1, 0}, {2, 0}}, TransitionType::Continuous}},
       2, TransitionType::Continuous},
      {"a lone point disappears",
       {{{{0, 0}}, TransitionType::TieOff}, {{{3, 0}, {4, 0}}, TransitionType::TieOff}},
       1, TransitionType::TieOff},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PointManager pm = ListsPattern(c.lists);
    pm.CalcTrans(0);
    ASSERT_EQ(c.expectedlists, pm.pointstran.size());
    EXPECT_EQ(c.lasttype, pm.pointstran.back().TransType());
  }
}

// Touching lists of two points each join to 2 + 2 − 1 = 3 points, because the shared point (1,0)
// is kept once.
TEST(CalcTrans, JoinedTouchingListsShareTheirMeetingPoint) {
  PointManager pm = ListsPattern({{{{0, 0}, {1, 0}}, TransitionType::TieOff},
                               {{{1, 0}, {2, 0}}, TransitionType::TieOff}});
  pm.CalcTrans(0);
  EXPECT_EQ(3u, pm.pointstran.at(0).size());
}

// NaN points are removed from the stored lists themselves, and a list left with nothing in it is
// removed.
TEST(CalcTrans, ScrubsNaNPointsAndLists) {
  PointManager pm = ListsPattern({{{{NaN, 0}, {0, 0}, {1, NaN}, {2, 0}}, TransitionType::TieOff},
                               {{{NaN, NaN}}, TransitionType::TieOff}});
  EXPECT_EQ(0, pm.CalcTrans(0));
  ASSERT_EQ(1u, pm.points.size());
  EXPECT_EQ(2u, pm.points[0].size());
}

// When every point is NaN, no transformed list remains and the offset (3,4) is the only snap
// point.
TEST(CalcTrans, OnlyNaNLeavesTheOffsetAsTheOnlySnapPoint) {
  PointManager pm = ListsPattern({{{{NaN, 1}, {2, NaN}}, TransitionType::TieOff}});
  pm.SetOffset(3, 4, false);
  EXPECT_EQ(0, pm.CalcTrans(0));
  EXPECT_TRUE(pm.pointstran.empty());
  ASSERT_EQ(1u, pm.snappoints.size());
  ExpectNearTransform(Point(3, 4), pm.snappoints[0], 0);
}

// A NaN in either coordinate resets the whole offset, so y = 2 is lost too.
TEST(CalcTrans, NaNOffsetIsReset) {
  PointManager pm = ListsPattern({{{{0, 0}, {1, 0}}, TransitionType::TieOff}});
  pm.SetOffset(NaN, 2, false);
  pm.CalcTrans(0);
  ExpectNearTransform(Point(0, 0), pm.GetOffset(), 0);
}

// GetSnapPoints transforms on its own. With the offset (10,0) the points become (10,0), (12,1),
// (11,3) and (9,2), giving, in order: max X, min X, max Y, min Y, the offset, the first point and
// the last point.
TEST(CalcTrans, SnapPointsAreExtremesOffsetAndEnds) {
  PointManager pm = ListsPattern({{{{0, 0}, {2, 1}, {1, 3}, {-1, 2}}, TransitionType::TieOff}});
  pm.SetOffset(10, 0, false);
  PointList snaps = pm.GetSnapPoints();
  const Point expected[] = {{12, 1}, {9, 2}, {11, 3}, {10, 0}, {10, 0}, {10, 0}, {9, 2}};
  ASSERT_EQ(7u, snaps.size());
  for (unsigned i = 0; i < 7; i++) ExpectNearTransform(expected[i], snaps[i], 0);
}

// An unknown clip block only logs a message; the points stay unclipped and CalcTrans still returns
// 0.
TEST(CalcTrans, UnknownClipBlockLeavesThePatternUnclipped) {
  PointManager pm = ListsPattern({{{{0, 0}, {1, 0}}, TransitionType::TieOff}});
  pm.SetClipToBlock("12345");
  testing::internal::CaptureStdout();
  EXPECT_EQ(0, pm.CalcTrans(0));
  std::string log = testing::internal::GetCapturedStdout();
  EXPECT_NE(std::string::npos, log.find("Unable to find clipToBlock: '12345'"));
  EXPECT_EQ(2u, pm.pointstran.at(0).size());
}

// The Rect generator is driven only by its parameters and yields one closed list of 5 points; the
// in/out checks run against that shape after the (1,1) offset.
TEST(CalcTrans, GeneratedPatternIsRegenerated) {
  PointManager pm(PointManagerType::PatternManager);
  pm.SetEffectType("Rect");
  pm.effectparams["left"].SetDouble(0);
  pm.effectparams["top"].SetDouble(0);
  pm.effectparams["right"].SetDouble(2);
  pm.effectparams["bottom"].SetDouble(1);
  pm.SetOffset(1, 1, false);
  EXPECT_EQ(0, pm.CalcTrans(0));
  ASSERT_EQ(1u, pm.pointstran.size());
  EXPECT_EQ(5u, pm.pointstran[0].size());
  EXPECT_TRUE(pm.IsClosed());
  EXPECT_TRUE(pm.IsPointInside(Point(2, 1.5f)));
  EXPECT_FALSE(pm.IsPointInside(Point(4, 1.5f)));
}

// CommitTrans moves the transform into the points: rotation and scale return to 0 and 1, the
// transformed points stay within 1e-4, and the offset moves to the pattern's centre.
TEST(CommitTrans, BakesAPlainPatternInPlace) {
  PointManager pm = ListsPattern({{{{0, 0}, {2, 0}, {2, 1}}, TransitionType::TieOff}});
  pm.SetRotation(float(M_PI / 6), false);
  pm.SetScale(1.5f, false);
  pm.SetOffset(3, 4, false);
  pm.CalcTrans(0);
  PointList before = pm.pointstran[0];
  EXPECT_EQ(0, pm.CommitTrans());
  EXPECT_EQ(0, pm.GetRotation());
  EXPECT_EQ(1, pm.GetScale());
  ASSERT_EQ(before.size(), pm.pointstran.at(0).size());
  for (unsigned i = 0; i < before.size(); i++) ExpectNearTransform(before[i], pm.pointstran[0][i], 1e-4f);
  ExpectNearTransform(pm.GetCenter(), pm.GetOffset(), 1e-4f);
}

// For a generated pattern, committing also drops the generator and its control points, leaving
// plain points in the same places.
TEST(CommitTrans, BakesAGeneratedPatternInPlace) {
  PointManager pm(PointManagerType::PatternManager);
  pm.SetEffectType("Arc");
  PointList controls;
  for (Point p : {Point(1, 0), Point(0, 1), Point(-1, 0)}) controls.push_back(p);
  pm.epoints.push_back(controls);
  pm.SetOffset(5, 5, false);
  pm.CalcTrans(0);
  PointList before = pm.pointstran.at(0);
  pm.CommitTrans();
  EXPECT_TRUE(pm.GetEffectType().empty());
  EXPECT_TRUE(pm.epoints.empty());
  ASSERT_EQ(before.size(), pm.pointstran.at(0).size());
  ExpectNearTransform(before[0], pm.pointstran[0][0], 1e-4f);
  ExpectNearTransform(before[before.size() / 2], pm.pointstran[0][before.size() / 2], 1e-4f);
  ExpectNearTransform(pm.GetCenter(), pm.GetOffset(), 1e-4f);
}

// Traced: the box (2,2)–(4,6) has its centre at (3,4), which becomes the offset, and the points
// shift by −(3,4), so (2,2) becomes (−1,−2) and transforms back to (2,2).
TEST(CenterPoints, FixOffsetKeepsThePatternInPlace) {
  PointManager pm = ListsPattern({{{{2, 2}, {4, 6}}, TransitionType::TieOff}});
  pm.CenterPoints(true);
  ExpectNearTransform(Point(3, 4), pm.GetOffset(), 0);
  ExpectNearTransform(Point(-1, -2), pm.points[0][0], 0);
  pm.CalcTrans(0);
  ExpectNearTransform(Point(2, 2), pm.pointstran[0][0], 0);
}

// After CalcTrans under scale, Y scale, rotation, flip and offset, UnCalcEPointsTran must bring
// the control points back to their given values within 1e-4.
TEST(UnCalcEPointsTran, InvertsTheTransform) {
  PointManager pm(PointManagerType::PatternManager);
  PointList controls;
  controls.push_back(Point(1, 2));
  controls.push_back(Point(-3, 0.5f));
  pm.epoints.push_back(controls);
  pm.AddPointList(controls);
  pm.SetScale(2, false);
  pm.SetScaleY(0.5f);
  pm.SetRotation(0.7f, false);
  pm.SetFlipX(true, false);
  pm.SetOffset(4, -1, false);
  pm.CalcTrans(0);
  pm.UnCalcEPointsTran();
  ASSERT_EQ(1u, pm.epoints.size());
  for (unsigned i = 0; i < controls.size(); i++) ExpectNearTransform(controls[i], pm.epoints[0][i], 1e-4f);
}

// The lists and their points are reversed. Each join keeps its type in the new order: the Jump
// between the second and third lists now ends the first list, and the TieOff follows it.
TEST(ReverseOrder, ReversesListsAndKeepsEachJoin) {
  PointManager pm = ListsPattern({{{{0, 0}, {1, 0}}, TransitionType::TieOff},
                               {{{5, 0}, {6, 0}}, TransitionType::JumpStitch},
                               {{{9, 0}, {10, 0}}, TransitionType::Continuous}});
  pm.ReverseOrder();
  ASSERT_EQ(3u, pm.points.size());
  ExpectNearTransform(Point(10, 0), pm.points[0][0], 0);
  ExpectNearTransform(Point(0, 0), pm.points[2][1], 0);
  EXPECT_EQ(TransitionType::JumpStitch, pm.points[0].TransType());
  EXPECT_EQ(TransitionType::TieOff, pm.points[1].TransType());
  EXPECT_EQ(TransitionType::TieOff, pm.points[2].TransType());
}

// Distance counts the jump: 2 along the first list plus 3 from (2,0) to (2,3) makes the second
// list start at 5, so 5.5 gives (2.5,3). Distances past the end clamp to (4,3), while GetLength
// counts only the two stitched lengths, 4.
TEST(PointAtDistance, WalksThePathIncludingJumps) {
  PointManager pm = ListsPattern({{{{0, 0}, {2, 0}}, TransitionType::TieOff},
                               {{{2, 3}, {4, 3}}, TransitionType::TieOff}});
  struct Case {
    float distance;
    Point expected;
  } cases[] = {
      {0, {0, 0}}, {1, {1, 0}}, {5.5f, {2.5f, 3}}, {7, {4, 3}}, {100, {4, 3}},
  };
  for (const Case& c : cases) ExpectNearTransform(c.expected, pm.PointAtDistance(c.distance));
  EXPECT_FLOAT_EQ(4, pm.GetLength());
  ASSERT_EQ(2u, pm.distancedata.size());
  EXPECT_FLOAT_EQ(5, pm.distancedata[1][0]);
}

// With no points, any distance gives the origin.
TEST(PointAtDistance, EmptyPatternGivesTheOrigin) {
  PointManager pm(PointManagerType::PatternManager);
  ExpectNearTransform(Point(0, 0), pm.PointAtDistance(1), 0);
}

class CalcTransWithProgressBox : public testsupport::AppFixture {};

// Inside the application the transform keeps the progress box turning; a
// cancelled or unarmed box must not change the result.
TEST_F(CalcTransWithProgressBox, GivesTheSameResult) {
  ASSERT_TRUE(Glob::ifmgr);
  Glob::ifmgr->progactive = true;
  Glob::ifmgr->progcancelclicked = true;
  PointManager pm = ListsPattern({{{{1, 0}, {0, 0}}, TransitionType::Continuous}});
  pm.SetRotation(float(M_PI / 2), false);
  EXPECT_EQ(0, pm.CalcTrans(0));
  ExpectNearTransform(Point(0, 1), pm.pointstran[0][0]);
  Glob::ifmgr->HideProgress(false);
}

}  // namespace
