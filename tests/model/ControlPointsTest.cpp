/*
 * Tests the control-point helpers: the falloff of DraggedPosition, and marking, deleting,
 * restoring and dragging points of a pattern's epoints lists. It also tests FitSelectionToBox,
 * which stretches the global quilt's current selection to a given box. Marks are kept in a vector
 * of ControlPoints entries, and three marks on one list of one pattern share a single entry. The
 * tests check that marks pointing past a list are skipped rather than applied. FitSelectionTest
 * runs on the OpenQuiltTest fixture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "model/ControlPoints.h"
#include "model/QuiltManager.h"
#include "PolylinePattern.h"
#include "QuiltTestSupport.h"

namespace {

using entities::Point;

TEST(ControlPointsTest, AShareOfTheDragFallsOffLinearlyWithDistance) {
  const struct {
    float distance, influence, share;
  } cases[] = {{0, 2, 1}, {1, 2, 0.5f}, {1.5f, 2, 0.25f}, {2, 2, 0}, {0, 0, 1}, {0.7f, 0.005f, 1}};
  for (const auto& c : cases) {
    // The share of the (2, -4) drag falls from 1 at distance 0 to 0 at the influence. For example,
    // 1 of 2 gives 0.5 and 1.5 of 2 gives 0.25. An influence of 0, or one as small as 0.005, gives
    // the full drag.
    const Point moved = DraggedPosition(Point(1, 1), Point(2, -4), c.distance, c.influence);
    EXPECT_NEAR(moved.x, 1 + 2 * c.share, 1e-5) << c.distance << " of " << c.influence;
    EXPECT_NEAR(moved.y, 1 - 4 * c.share, 1e-5) << c.distance << " of " << c.influence;
  }
}

TEST(ControlPointsTest, DeletingMarkedPointsRemovesExactlyThoseAndUndoPutsThemBack) {
  std::vector<Point> control;
  for (int i = 0; i < 8; i++) control.push_back(Point(float(i), float(i % 3)));
  PatternManagerPtr p = quilttest::PolylinePattern(control);
  std::vector<ControlPoints> marks;
  // Indices 2, 5 and 3 on list 0 are added out of order.
  for (unsigned b : {2u, 5u, 3u}) AddControlPoint(marks, p.get(), 0, b, 0);
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_TRUE(ContainsControlPoint(marks, p.get(), 0, 5));
  EXPECT_FALSE(ContainsControlPoint(marks, p.get(), 0, 4));

  DeleteControlPoints(marks[0]);
  std::vector<Point> left = control;
  // The expected list removes 5, then 3, then 2, so that each erase leaves the lower indices in
  // place.
  for (int b : {5, 3, 2}) left.erase(left.begin() + b);
  ASSERT_EQ(p->epoints.size(), 1u);
  EXPECT_EQ(p->epoints[0].ps, left);
  const std::vector<unsigned> order = {marks[0].points[0].indexb, marks[0].points[1].indexb, marks[0].points[2].indexb};
  // After the delete, the marks are held in ascending order of indexb.
  EXPECT_EQ(order, (std::vector<unsigned>{2, 3, 5}));

  RestoreControlPoints(marks[0]);
  EXPECT_EQ(p->epoints[0].ps, control);

  // Marks that no longer fit the list go back nowhere.
  marks[0].points.push_back(ControlPoints::PointIndex{3, 0, Point(9, 9), 0});
  marks[0].points.push_back(ControlPoints::PointIndex{0, 40, Point(9, 9), 0});
  RestoreControlPoints(marks[0]);
  EXPECT_EQ(p->epoints[0].size(), 11u);

  RemoveControlPoint(marks, p.get(), 0, 2);
  RemoveControlPoint(marks, p.get(), 0, 3);
  RemoveControlPoint(marks, p.get(), 0, 5);
  RemoveControlPoint(marks, p.get(), 3, 0);
  RemoveControlPoint(marks, p.get(), 0, 40);
  // Removing the last point of an entry, stale marks included, drops the entry and leaves the
  // vector empty.
  EXPECT_TRUE(marks.empty());
}

TEST(ControlPointsTest, ADragOfStalePointsWritesNothingAndEndsTheGesture) {
  PatternManagerPtr p = quilttest::PolylinePattern({{0, 0}, {1, 0}, {2, 1}});
  std::vector<ControlPoints> taken;
  AddControlPoint(taken, p.get(), 0, 1, 0);
  taken[0].points.push_back(ControlPoints::PointIndex{0, 7, Point(), 0});
  // A mark at index 7 of a three-point list makes the drag return false and leaves every point
  // where it was.
  EXPECT_FALSE(DragControlPoints(taken, Point(1, 1), 0));
  EXPECT_EQ(p->epoints[0].ps, (std::vector<Point>{{0, 0}, {1, 0}, {2, 1}}));
  taken[0].points.pop_back();
  EXPECT_TRUE(DragControlPoints(taken, Point(1, 1), 0));
  // Without the stale mark, (1, 0) moves by (1, 1) to (2, 1).
  EXPECT_EQ(p->epoints[0].ps, (std::vector<Point>{{0, 0}, {2, 1}, {2, 1}}));
}

class FitSelectionTest : public quilttest::OpenQuiltTest {};

TEST_F(FitSelectionTest, TheSelectionFillsTheNewBoxAndAFlatAxisKeepsItsPlace) {
  QuiltManager& q = *Glob::qmgr;
  PatternManagerPtr a = quilttest::SquarePattern({2, 2}, 2);  // 1..3
  PatternManagerPtr b = quilttest::SquarePattern({6, 4}, 2);  // 5..7, 3..5
  q.Add(a);
  q.Add(b);
  q.AddToCur(a.get());
  // The selection's box, 1 to 7 by 1 to 5, becomes 0 to 14 by 1 to 9, so the width of a scales by
  // 14 / 6.
  FitSelectionToBox(q, 0, 1, 14, 9);
  EXPECT_NEAR(q.GetMinXCur(), 0, 1e-4);
  EXPECT_NEAR(q.GetMaxXCur(), 14, 1e-4);
  EXPECT_NEAR(q.GetMinYCur(), 1, 1e-4);
  EXPECT_NEAR(q.GetMaxYCur(), 9, 1e-4);
  EXPECT_NEAR(a->GetMaxX() - a->GetMinX(), 2 * 14 / 6.0, 1e-4);  // the box grew from 6 to 14 wide

  // A horizontal line has no height: its y stays, nothing turns non-finite.
  q.curpats.clear();
  PatternManagerPtr line = quilttest::Outline<PatternManager>({{-1, 0}, {1, 0}}, {10, 20});
  q.Add(line);
  // The line has no height, so y stays at 20 while x is stretched to 8 to 14, and the offset and
  // scale stay finite.
  FitSelectionToBox(q, 8, 0, 14, 30);
  EXPECT_NEAR(q.GetMinXCur(), 8, 1e-4);
  EXPECT_NEAR(q.GetMaxXCur(), 14, 1e-4);
  EXPECT_NEAR(q.GetMinYCur(), 20, 1e-4);
  EXPECT_TRUE(std::isfinite(line->offset.y) && std::isfinite(line->scaley));
}

TEST_F(FitSelectionTest, ATurnedElementIsBakedUnturnedInPlaceBeforeItStretches) {
  QuiltManager& q = *Glob::qmgr;
  PatternManagerPtr p = quilttest::SquarePattern({5, 5}, 2);
  p->SetRotation(float(M_PI / 4), false);
  p->CalcTrans(0);
  q.Add(p);
  const float minx = q.GetMinXCur(), maxx = q.GetMaxXCur(), miny = q.GetMinYCur(), maxy = q.GetMaxYCur();
  // Fitting the turned square into its own box sets the rotation to 0, empties epoints and keeps
  // the box unchanged. The corner at x = 5 stays where it was.
  FitSelectionToBox(q, minx, miny, maxx, maxy);
  EXPECT_FLOAT_EQ(p->rotation, 0);
  EXPECT_TRUE(p->epoints.empty());
  EXPECT_NEAR(q.GetMinXCur(), minx, 1e-4);
  EXPECT_NEAR(q.GetMaxYCur(), maxy, 1e-4);
  EXPECT_NEAR(p->pointstran[0][0].x, 5, 1e-3);  // a corner of the diamond stays where it was
}

}  // namespace
