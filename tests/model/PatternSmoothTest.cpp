/*
 * Tests SmoothPatternStretch, which smooths the part of a pattern between two markers and returns
 * the new pattern with the smoothed pieces, and SharpCorners, which lists turns sharper than a
 * given angle. A marker names a point list index and a distance along that list. The cases check
 * that a closed shape stays closed, that only the marked stretch moves, that an amount of 0 only
 * removes points, that a start on a later list than the end selects nothing, and that a 180 degree
 * threshold keeps corners.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "model/PatternReshape.h"
#include "model/ReshapeTestSupport.h"

using namespace reshapetest;
using entities::DetailedPoint;
using TransitionType::JumpStitch;
using TransitionType::TieOff;

namespace {

// Only the list index and distance are set; SmoothPatternStretch reads the stretch from these two
// fields.
DetailedPoint Marker(unsigned list, float distance) {
  DetailedPoint m;
  m.i = list;
  m.distance = distance;
  return m;
}

// A zigzag of `teeth` half-inch teeth, `from` to the right.
PointRun Zigzag(float from, int teeth) {
  PointRun l;
  // Gives 2*teeth+1 points, 0.25 apart in x, with y alternating between 0 and 0.25, so each step
  // is sqrt(2)/4 long; Zigzag(3, 8) ends at x=7.
  for (int k = 0; k <= 2 * teeth; k++) l.push_back(Point(from + 0.25f * k, k % 2 ? 0.25f : 0));
  return l;
}

// Largest distance from any of points to path, or 0 for an empty run.
float LongestDeviation(const PointList& path, const PointRun& points) {
  float worst = 0;
  for (const Point& p : points) worst = std::max(worst, path.MinDistanceToLine(p));
  return worst;
}

TEST(PatternSmooth, AClosedPatternStaysClosed) {
  PatternManagerPtr square = PatternOf({{{{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}}, TieOff}});
  // The 4x4 square is 16 long, so markers at 0 and 16 cover the whole loop, and rounding must add
  // points beyond the five corners.
  const SmoothedStretch out = SmoothPatternStretch(*square, Marker(0, 0), Marker(0, 16), 50, 0);
  PatternManager result = out.pattern;
  const std::vector<PointRun> lines = DrawnLines(result);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].front(), lines[0].back());
  EXPECT_GT(lines[0].size(), 5u);
  EXPECT_EQ(result.rotation, 0);
}

TEST(PatternSmooth, OnlyTheStretchChanges) {
  const std::vector<Stitches> runs = {{{{0, 0}, {1, 1}, {2, 0}}, TieOff},
                                 {Zigzag(3, 8), JumpStitch},
                                 {{{10, 0}, {11, 1}, {12, 0}}, TieOff}};
  PatternManagerPtr source = PatternOf(runs);
  const std::vector<PointRun> before = DrawnLines(*source);
  // From 1 in to 3 in along the zigzag, which is sqrt(2) / 4 in a step.
  const SmoothedStretch out = SmoothPatternStretch(*source, Marker(1, 1), Marker(1, 3), 25, 0);
  PatternManager result = out.pattern;
  const std::vector<PointRun> after = DrawnLines(result);
  ASSERT_EQ(after.size(), 3u);
  EXPECT_TRUE(SameLines({before[0], before[2]}, {after[0], after[2]}));
  EXPECT_EQ(DrawnTransitions(result), DrawnTransitions(*source));
  ASSERT_EQ(out.pieces.size(), 1u);
  const float step = std::sqrt(2.0f) / 4;
  // The zigzag's points before 1 in and after 3 in are kept as they were.
  for (const Point& p : before[1]) {
    // The address difference gives the point's index, so along is its distance from the zigzag's
    // start; the 0.01 margin leaves out points sitting right at the stretch ends.
    const float along = float(&p - &before[1][0]) * step;
    if (along < 1 - 0.01f || along > 3 + 0.01f) {
      EXPECT_NE(std::find(after[1].begin(), after[1].end(), p), after[1].end()) << along;
    }
  }
  EXPECT_EQ(after[1].front(), before[1].front());
  EXPECT_EQ(after[1].back(), before[1].back());
}

TEST(PatternSmooth, AmountZeroOnlyThins) {
  PointRun straight;
  // 41 points 0.1 apart, straight to (2,0) and then diagonal to (4,2), so thinning can drop the
  // inner points of each leg without leaving the path.
  for (int k = 0; k <= 40; k++) straight.push_back(Point(0.1f * k, k < 20 ? 0 : 0.1f * (k - 20)));
  PatternManagerPtr source = PatternOf({{straight, TieOff}});
  PatternManager copy = *source;
  // The drawn copy gives the whole drawn length for the end marker and serves as the reference
  // path for the deviation check.
  const PointList drawn = copy.pointstran[0];
  const SmoothedStretch out = SmoothPatternStretch(*source, Marker(0, 0), Marker(0, drawn.Length()), 0, 0);
  PatternManager result = out.pattern;
  const std::vector<PointRun> after = DrawnLines(result);
  ASSERT_EQ(after.size(), 1u);
  EXPECT_LT(after[0].size(), straight.size());
  EXPECT_LT(LongestDeviation(drawn, after[0]), 0.001f);
  EXPECT_EQ(after[0].front(), straight.front());
  EXPECT_EQ(after[0].back(), straight.back());
}

TEST(PatternSmooth, AStartOnALaterListSelectsNothing) {
  PatternManagerPtr source = PatternOf({{Zigzag(0, 4), TieOff}, {Zigzag(5, 4), TieOff}});
  const std::vector<PointRun> before = DrawnLines(*source);
  // The start marker is on list 1 and the end on list 0, so no piece is smoothed and every line
  // stays as it was.
  const SmoothedStretch out = SmoothPatternStretch(*source, Marker(1, 1), Marker(0, 1), 50, 0);
  PatternManager result = out.pattern;
  EXPECT_TRUE(out.pieces.empty());
  EXPECT_TRUE(SameLines(before, DrawnLines(result)));
}

TEST(PatternSmooth, AHighThresholdKeepsTheCorners) {
  // The L has a corner at (4,0) and a length of 8: threshold 0 rounds it by more than 0.1, and
  // threshold 180 keeps it within 0.001.
  PatternManagerPtr source = PatternOf({{{{0, 0}, {4, 0}, {4, 4}}, TieOff}});
  const SmoothedStretch rounded = SmoothPatternStretch(*source, Marker(0, 0), Marker(0, 8), 50, 0);
  const SmoothedStretch kept = SmoothPatternStretch(*source, Marker(0, 0), Marker(0, 8), 50, 180);
  PatternManager a = rounded.pattern, b = kept.pattern;
  EXPECT_GT(a.pointstran[0].MinDistanceToLine(Point(4, 0)), 0.1f);
  EXPECT_LT(b.pointstran[0].MinDistanceToLine(Point(4, 0)), 0.001f);
}

// With a 30 degree limit, 29 degrees gives no corner and 31 gives one; 1e-7 wiggles count as
// straight, a repeated point yields 2, and two points cannot turn.
TEST(SharpCorners, RingTurnsOverTheLimit) {
  const float c31 = std::cos(31 * M_PI / 180), s31 = std::sin(31 * M_PI / 180);
  const struct {
    const char* what;
    PointRun piece;
    size_t corners;
  } cases[] = {
      {"a straight run with rounding", {{0, 0}, {1, 0.0000001f}, {2, 0}, {3, 0.0000001f}}, 0},
      {"a right angle", {{0, 0}, {1, 0}, {1, 1}}, 1},
      {"a turn of 29 degrees", {{0, 0}, {1, 0}, {1 + float(std::cos(29 * M_PI / 180)), float(std::sin(29 * M_PI / 180))}}, 0},
      {"a turn of 31 degrees", {{0, 0}, {1, 0}, {1 + c31, s31}}, 1},
      {"a repeated point", {{0, 0}, {1, 0}, {1, 0}, {2, 0}}, 2},
      {"two points", {{0, 0}, {1, 1}}, 0},
  };
  for (const auto& c : cases) {
    PointList piece;
    piece.ps = c.piece;
    EXPECT_EQ(SharpCorners({piece}, 30).size(), c.corners) << c.what;
  }
}

}  // namespace
