/*
 * Tests the reshape functions on point lists. Envelope maps points in a Box through four handles,
 * ordered top right, top left, bottom left and bottom right. Sweep drags points near a centre, and
 * MagnetStep moves them by one tick toward or away from a centre. Grid gives 45 points, 9 by 5, at
 * half-inch steps over the box.
 */
#include "model/Reshape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using entities::Point;

namespace {

// The 4 x 2 in box with its bottom left corner at (1, 1), and a grid of
// points over it.
const reshape::Box kBox{1, 1, 5, 3};

std::vector<PointList> Grid() {
  std::vector<PointList> lists(1);
  for (int i = 0; i <= 8; ++i)
    for (int j = 0; j <= 4; ++j) lists[0].ps.push_back(Point(1 + i * 0.5f, 1 + j * 0.5f));
  return lists;
}

void ExpectPointNear(Point want, Point got, float tolerance) {
  EXPECT_NEAR(want.x, got.x, tolerance);
  EXPECT_NEAR(want.y, got.y, tolerance);
}

TEST(EnvelopeTest, UntouchedHandlesMoveNoStitch) {
  std::vector<PointList> lists = Grid();
  const std::vector<PointList> before = lists;
  reshape::Envelope(kBox, reshape::Corners(kBox), lists);
  for (size_t k = 0; k < before[0].ps.size(); ++k) ExpectPointNear(before[0].ps[k], lists[0].ps[k], 1e-4f);
}

// Handles on a parallelogram map the box affinely.
TEST(EnvelopeTest, ParallelogramMapsAffinely) {
  const Point bl(1, 1), br(6, 2), tl(0, 4);
  // Top right is set to top left plus the bottom edge, which closes the parallelogram.
  const reshape::Handles handles{tl + (br - bl), tl, bl, br};
  std::vector<PointList> lists = Grid();
  const std::vector<PointList> before = lists;
  reshape::Envelope(kBox, handles, lists);
  for (size_t k = 0; k < before[0].ps.size(); ++k) {
    // u and v are the point's place across the box, from 0 to 1. The box corner (5, 3) has u = v =
    // 1 and maps to (0, 4) + (5, 1) = (5, 5).
    const float u = (before[0].ps[k].x - 1) / 4, v = (before[0].ps[k].y - 1) / 2;
    ExpectPointNear(bl + (br - bl) * u + (tl - bl) * v, lists[0].ps[k], 1e-4f);
  }
}

TEST(EnvelopeTest, MovedCornerCarriesTheBoxCorner) {
  reshape::Handles handles = reshape::Corners(kBox);
  handles[0] = Point(7, 4);
  // Only the top right handle moves, so the bottom edge, including its middle, stays put.
  ExpectPointNear(Point(7, 4), reshape::Envelope(kBox, handles, Point(5, 3)), 1e-4f);
  ExpectPointNear(Point(1, 1), reshape::Envelope(kBox, handles, Point(1, 1)), 1e-4f);
  ExpectPointNear(Point(1, 3), reshape::Envelope(kBox, handles, Point(1, 3)), 1e-4f);
  // The middle of the bottom edge stays on it.
  ExpectPointNear(Point(3, 1), reshape::Envelope(kBox, handles, Point(3, 1)), 1e-4f);
}

// Lines without a crossing, and a box without width, drop no stitch and
// make no NaN.
TEST(EnvelopeTest, DegenerateHandlesAndBoxesKeepEveryStitch) {
  const struct {
    const char* what;
    reshape::Box box;
    reshape::Handles handles;
  } cases[] = {
      {"all handles on one point", kBox, {Point(2, 2), Point(2, 2), Point(2, 2), Point(2, 2)}},
      {"a box without width", {1, 1, 1, 3}, reshape::Corners({1, 1, 1, 3})},
      {"a box without height", {1, 1, 5, 1}, {Point(6, 2), Point(1, 1), Point(1, 1), Point(5, 1)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<PointList> lists = Grid();
    reshape::Envelope(c.box, c.handles, lists);
    ASSERT_EQ(Grid()[0].ps.size(), lists[0].ps.size());
    for (const Point& p : lists[0].ps) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
  }
  std::vector<PointList> lists = Grid();
  reshape::Envelope(kBox, cases[0].handles, lists);
  // With all four handles on one spot, every stitch collapses onto (2, 2).
  for (const Point& p : lists[0].ps) ExpectPointNear(Point(2, 2), p, 1e-5f);
}

TEST(SweepTest, CentreMovesByTheDragRimNotAtAll) {
  std::vector<PointList> lists(1);
  lists[0].ps = {Point(2, 2), Point(2.5f, 2), Point(3, 2), Point(2, 1), Point(4, 2)};
  // At these points the move is the drag times 1 - d/r. The centre moves by the full drag to (2.4,
  // 1.8). (2.5, 2), half the radius out, moves half of it to (2.7, 1.9). The rim points and (4,
  // 2), outside the radius, stay where they are.
  reshape::Sweep(lists, Point(2, 2), 1, Point(0.4f, -0.2f));
  const std::vector<Point> want = {Point(2.4f, 1.8f), Point(2.7f, 1.9f), Point(3, 2), Point(2, 1), Point(4, 2)};
  for (size_t k = 0; k < want.size(); ++k) ExpectPointNear(want[k], lists[0].ps[k], 1e-6f);
}

// Size 2 in and Strength 50: the steps of a tick at a quarter, half and
// three quarters of the radius; centre and rim stay.
TEST(MagnetTest, TickMovesByTheMagnetLaw) {
  const struct {
    float d, move;
  } cases[] = {{0, 0}, {0.25f, 0.0077f}, {0.5f, 0.0073f}, {0.75f, 0.0029f}, {1, 0}, {1.01f, 0}};
  for (bool attract : {true, false}) {
    std::vector<PointList> lists(1);
    for (const auto& c : cases) lists[0].ps.push_back(Point(3 + c.d, 1));
    // 0.05 is the Strength of 50. `moved` is positive toward the centre: positive when attracting
    // and negative when repelling. Points at or beyond the radius of 1 stay.
    reshape::MagnetStep(lists, Point(3, 1), 1, 0.05f, attract);
    for (size_t k = 0; k < lists[0].ps.size(); ++k) {
      SCOPED_TRACE(cases[k].d);
      const float moved = (3 + cases[k].d) - lists[0].ps[k].x;
      EXPECT_NEAR(attract ? cases[k].move : -cases[k].move, moved, 1e-4f);
      EXPECT_FLOAT_EQ(1, lists[0].ps[k].y);
    }
  }
}

}  // namespace
