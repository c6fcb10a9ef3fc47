/*
 * Exercises the PointList operations that resample a path or search along it: Optimize, the three
 * Interpolate variants, SubPL, FindClosestPoint, LineIntersect and the two InsertPointInline
 * calls. Each test builds lists with shapes::FromPoints, runs one operation on a copy, and
 * compares the points with exact float equality or ExpectPoints. Table-driven tests loop over case
 * structs and tag every failure with the case name or point. Where an operation prints
 * diagnostics, stdout is captured around the call and compared or discarded.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "PointChecks.h"
#include "Shapes.h"
#include "entities/PointList.h"

using entities::Line;
using entities::Point;

namespace {

using shapes::FromPoints;

// Three points where the path turns by the given angle at the middle one,
// followed by a long straight run.
PointList TurnAt(float degrees) {
  // The ray from (1, 0) leaves at angle r, so the only turn is r, at index 1; the turn at index 2
  // is zero because points 2 and 3 lie on the same ray.
  float r = float(degrees * M_PI / 180);
  return FromPoints({{0, 0}, {1, 0}, {1 + std::cos(r), std::sin(r)}, {1 + 2 * std::cos(r), 2 * std::sin(r)}});
}

// degree and keep are passed to Optimize in that order; expected is the whole resulting list.
struct OptimizeCase {
  const char* name;
  PointList input;
  float degree, keep;
  std::vector<Point> expected;
};

// Turns of 0.3 and 1 degree with a non-positive degree show the default angle falls between them;
// "long step kept" shows a keep distance of 1 forces (2, 0) to stay, while 0.5 keeps every point
// spaced 1 apart.
TEST(PointListResampleTest, OptimizeDropsPointsWhereThePathHardlyTurns) {
  const float NaN = std::numeric_limits<float>::quiet_NaN();
  const OptimizeCase cases[] = {
      {"straight", FromPoints({{0, 0}, {1, 0}, {2, 0}, {3, 0}}), 0.5f, 10, {{0, 0}, {3, 0}}},
      {"long step kept", FromPoints({{0, 0}, {1, 0}, {2, 0}, {3, 0}}), 0.5f, 1, {{0, 0}, {2, 0}, {3, 0}}},
      {"right angles", FromPoints({{0, 0}, {1, 0}, {1, 1}, {2, 1}}), 0.5f, 10, {{0, 0}, {1, 0}, {1, 1}, {2, 1}}},
      {"short keep distance", FromPoints({{0, 0}, {1, 0}, {2, 0}, {3, 0}}), 0.5f, 0.5f,
       {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
      {"three points untouched", FromPoints({{0, 0}, {NaN, 0}, {3, 0}}), 0.5f, 10, {{0, 0}, {NaN, 0}, {3, 0}}},
      {"leading duplicates, then too short", FromPoints({{0, 0}, {0.0005f, 0}, {0, 0.0005f}, {1, 0}, {2, 0}}),
       0.5f, 10, {{0, 0}, {1, 0}, {2, 0}}},
      {"leading duplicates", FromPoints({{0, 0}, {0.0005f, 0}, {1, 0}, {2, 0}, {3, 0}}), 0.5f, 10,
       {{0, 0}, {3, 0}}},
      {"not-a-number dropped", FromPoints({{0, 0}, {NaN, 1}, {1, NaN}, {1, 0}, {1, 1}, {2, 1}}), 0.5f, 10,
       {{0, 0}, {1, 0}, {1, 1}, {2, 1}}},
      {"turn 0.3 at default", TurnAt(0.3f), 0, 10, {{0, 0}, TurnAt(0.3f)[3]}},
      {"turn 1 at default", TurnAt(1), -5, 10, {{0, 0}, {1, 0}, TurnAt(1)[3]}},
      {"turn 1 at 2 degrees", TurnAt(1), 2, 10, {{0, 0}, TurnAt(1)[3]}},
  };
  for (const OptimizeCase& c : cases) {
    // Optimize works in place, so each case runs on a copy and the const table is left untouched.
    PointList pl = c.input;
    pl.Optimize(c.degree, c.keep);
    // ASSERT stops the case on a size mismatch before the loop indexes past the shorter list.
    ASSERT_EQ(c.expected.size(), pl.size()) << c.name;
    for (unsigned i = 0; i < pl.size(); ++i) {
      // NaN never compares equal, so a point also matches when both x values are NaN; only x is
      // checked because the NaN case puts it in x.
      bool same = pl[i] == c.expected[i] || (std::isnan(pl[i].x) && std::isnan(c.expected[i].x));
      EXPECT_TRUE(same) << c.name << " point " << i << " " << pl[i].ToStr();
    }
  }
}

// The NaN points start at indices 1 and 2, yet both lines report index 1.
TEST(PointListResampleTest, OptimizeReportsNotANumberPointsByTheirIndex) {
  const float NaN = std::numeric_limits<float>::quiet_NaN();
  PointList pl = FromPoints({{0, 0}, {NaN, 1}, {1, NaN}, {1, 0}, {1, 1}, {2, 1}});
  testing::internal::CaptureStdout();
  pl.Optimize(0.5f, 10);
  EXPECT_EQ("Optimize found NAN: 1\nOptimize found NAN: 1\n", testing::internal::GetCapturedStdout());
}

TEST(PointListResampleTest, OptimizeKeepsAClosedListClosed) {
  PointList pl;
  // 37 points at 10 degree steps, from angle 0 to a full turn; each turn is 10 degrees, below the
  // 30 passed to Optimize.
  for (int i = 0; i <= 36; ++i) pl.push_back(Point(std::cos(i * float(M_PI) / 18), std::sin(i * float(M_PI) / 18)));
  pl.push_back(Point(1, 0));  // the last point now repeats the first twice
  pl.Optimize(30, 10);
  EXPECT_TRUE(pl.IsClosed());
  // At least one of the 38 points must go.
  EXPECT_LT(pl.size(), 38u);
  // The straight closing runs of a square collapse, its corners stay.
  PointList sq = FromPoints({{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 1}, {0, 0}});
  // The midpoints (1, 0) and (0, 1) lie on straight runs and are dropped; the four corners and the
  // closing point stay.
  sq.Optimize(0.5f, 10);
  ExpectPoints(sq, {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}});
}

TEST(PointListResampleTest, InterpolateSplitsLongSegmentsOnly) {
  PointList pl = FromPoints({{0, 0}, {2.5f, 0}});
  // Samples go every 1 from the start and the 0.5 remainder before (2.5, 0) is left as it is.
  pl.Interpolate(1);
  ExpectPoints(pl, {{0, 0}, {1, 0}, {2, 0}, {2.5f, 0}});

  PointList mixed = FromPoints({{0, 0}, {0.5f, 0}, {0.5f, 2}});
  mixed.Interpolate(1);
  // The 0.5 segment is shorter than the spacing and stays whole; the segment 2 long gets one point
  // at its midpoint.
  ExpectPoints(mixed, {{0, 0}, {0.5f, 0}, {0.5f, 1}, {0.5f, 2}});

  PointList same = FromPoints({{0, 0}, {2.5f, 0}});
  same.Interpolate(0);  // a spacing that cannot advance leaves the list alone
  EXPECT_EQ(2u, same.size());
}

// The two points are 0.0005 apart: Interpolate reports index 1 as a duplicate but keeps both.
TEST(PointListResampleTest, InterpolateReportsDuplicatesItCannotRemove) {
  PointList pl = FromPoints({{0, 0}, {0.0005f, 0}});
  testing::internal::CaptureStdout();
  pl.Interpolate(1);
  EXPECT_EQ("PL::Inter() dup point i: 1\n", testing::internal::GetCapturedStdout());
  EXPECT_EQ(2u, pl.size());
}

TEST(PointListResampleTest, InterpolatePerfectSpacingSamplesEvenly) {
  PointList pl = FromPoints({{0, 0}, {3, 0}, {3, 1.5f}});
  // Spacing is measured along the whole path: 1, 2, 3 on the first segment, then 4 lands at (3,
  // 1), and the end (3, 1.5) is kept.
  pl.InterpolatePerfectSpacing(1);
  ExpectPoints(pl, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 1.5f}});

  PointList corner = FromPoints({{0, 0}, {1.5f, 0}, {1.5f, 1.5f}});
  corner.InterpolatePerfectSpacing(1);
  // The corner (1.5, 0) is not kept: distance 2 along the path falls 0.5 up the second segment, at
  // (1.5, 0.5).
  ExpectPoints(corner, {{0, 0}, {1, 0}, {1.5f, 0.5f}, {1.5f, 1.5f}});
}

TEST(PointListResampleTest, ResamplingToTheSameCountLeavesNoStaleDistances) {
  PointList pl = FromPoints({{0, 0}, {1, 0}, {10, 0}});
  // Three points over a length of 10 give a spacing of 5, even though the count is unchanged.
  pl.InterpolateToSize(3);
  ExpectPoints(pl, {{0, 0}, {5, 0}, {10, 0}});
  EXPECT_TRUE(pl.PointAtDistance(2) == Point(2, 0));
  // Distances must come from the new points: (7, 1) projects to (7, 0), which lies 7 along the
  // path.
  EXPECT_NEAR(5, pl.FindClosestPoint(Point(5, 1), nullptr, nullptr).x, 1.0 / 128);
  float dist = 0;
  pl.FindClosestPoint(Point(7, 1), nullptr, &dist);
  EXPECT_NEAR(7, dist, 1.0 / 128);
}

TEST(PointListResampleTest, InterpolateToSizeBounds) {
  const PointList source = FromPoints({{0, 0}, {3, 0}, {3, 3}});
  PointList pl = source;
  // A count of 1, or one above 100000000, is ignored and the list keeps its 3 points.
  pl.InterpolateToSize(1);
  EXPECT_EQ(3u, pl.size());
  pl.InterpolateToSize(100000001);
  EXPECT_EQ(3u, pl.size());
  pl.InterpolateToSize(2);
  ExpectPoints(pl, {{0, 0}, {3, 3}});
  pl = source;
  pl.InterpolateToSize(7);
  // Seven points over length 6 give a spacing of exactly 1, and the corner (3, 0) lands on a
  // sample.
  ExpectPoints(pl, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2}, {3, 3}});
  PointList flat = FromPoints({{1, 1}, {1, 1}});
  flat.InterpolateToSize(5);
  // A list of length zero cannot be resampled and keeps its 2 points.
  EXPECT_EQ(2u, flat.size());
}

TEST(PointListResampleTest, SubPLCutsAStretch) {
  PointList pl = FromPoints({{0, 0}, {2, 0}, {4, 0}});
  pl.SetTransType(TransitionType::JumpStitch);
  // SubPL takes the stretch from path distance 1 to 3, including the vertex (2, 0) that lies
  // between them.
  PointList sub = pl.SubPL(1, 3);
  ExpectPoints(sub, {{1, 0}, {2, 0}, {3, 0}});
  EXPECT_EQ(TransitionType::JumpStitch, sub.TransType());
  // The cut copies the transition type but carries no distance data.
  EXPECT_TRUE(sub.dd.empty());
  // With start after end the stretch runs backwards, and here the vertex (2, 0) is not included.
  ExpectPoints(pl.SubPL(3, 1), {{3, 0}, {1, 0}});
  // Out-of-range distances clamp to the ends, which then appear twice: once as the clamped point
  // and once as the vertex.
  ExpectPoints(pl.SubPL(-1, 9), {{0, 0}, {0, 0}, {2, 0}, {4, 0}, {4, 0}});
}

TEST(PointListResampleTest, SubPLWithStaleLongerDistanceDataStaysInTheList) {
  PointList pl = FromPoints({{0, 0}, {2, 0}, {4, 0}, {6, 0}});
  // dd is filled for 4 points and then the list is cut to 2, so dd is longer than the list.
  pl.CalcDistanceData();
  pl.pop_back();
  pl.pop_back();
  PointList sub = pl.SubPL(0.5f, 100);
  // SubPL must not return more than the 4 points that were once covered.
  EXPECT_LE(sub.size(), 4u);
}

TEST(PointListResampleTest, FindClosestPoint) {
  PointList pl = FromPoints({{0, 0}, {10, 0}});
  unsigned n = 99;
  float d = -1;
  // n gets the index where the closest segment starts, and d gets the distance along the path to
  // the returned point.
  Point p = pl.FindClosestPoint(Point(1, 5), &n, &d);
  EXPECT_NEAR(1, p.x, 1.0 / 128);
  EXPECT_EQ(0, p.y);
  EXPECT_EQ(0u, n);
  EXPECT_NEAR(1, d, 1.0 / 128);

  PointList path = FromPoints({{0, 0}, {4, 0}, {4, 4}, {0, 4}});
  p = path.FindClosestPoint(Point(5, 2.5f), &n, &d);
  EXPECT_NEAR(4, p.x, 1e-6);
  EXPECT_NEAR(2.5f, p.y, 1.0 / 128);
  EXPECT_EQ(1u, n);
  // (5, 2.5) projects to (4, 2.5) on segment 1, at 4 + 2.5 = 6.5 along the path.
  EXPECT_NEAR(6.5f, d, 1.0 / 128);

  PointList single = FromPoints({{3, 4}});
  p = single.FindClosestPoint(Point(1, 1), &n, &d);
  // A single point has no segment; the result is the origin, index 0 and d 5.
  EXPECT_TRUE(p == Point(0, 0));
  EXPECT_EQ(0u, n);
  EXPECT_FLOAT_EQ(5, d);
  PointList empty;
  empty.FindClosestPoint(Point(1, 1), &n, &d);
  EXPECT_EQ(0, d);
}

TEST(PointListResampleTest, LineIntersectReportsEveryCrossedSegment) {
  PointList pl = FromPoints({{0, 0}, {2, 0}, {2, 2}, {0, 2}});
  // The line from (1, -1) to (1, 3) crosses the bottom and the top; there is no closing segment
  // because the list is open.
  std::vector<Point> hits = pl.LineIntersect(Line(Point(1, -1), Point(1, 3)));
  ASSERT_EQ(2u, hits.size());
  EXPECT_TRUE(hits[0] == Point(1, 0));
  EXPECT_TRUE(hits[1] == Point(1, 2));
  // Through the shared vertex (2, 0): reported once for each segment.
  hits = pl.LineIntersect(Line(Point(1, -1), Point(3, 1)));
  ASSERT_EQ(2u, hits.size());
  EXPECT_TRUE(hits[0] == Point(2, 0) && hits[1] == Point(2, 0));
  // The infinite line through these points would touch the square at (0, 0) and (2, 2), so an
  // empty result shows the line is bounded by its two points.
  EXPECT_TRUE(pl.LineIntersect(Line(Point(5, 5), Point(6, 6))).empty());

  testing::internal::CaptureStdout();
  pl.LineIntersect(Line(Point(1, -1), Point(1, 1)), true);
  std::string out = testing::internal::GetCapturedStdout();
  // The second argument turns on printing; the crossing on the first segment is reported as i: 1.
  EXPECT_NE(std::string::npos, out.find("PL::LineIntersect() ps.size(): 4  Intersection found at i: 1\n"));
}

TEST(PointListResampleTest, InsertPointInline) {
  const struct {
    Point p;
    unsigned index;
    bool inserted;
    unsigned size;
  } cases[] = {
      {{5, 0.0005f}, 1, true, 3},
      {{5, 0.01f}, 0, false, 2},
      {{10, 0}, 1, true, 2},
      {{0.0004f, 0}, 0, true, 2},
  };
  for (const auto& c : cases) {
    PointList pl = FromPoints({{0, 0}, {10, 0}});
    // Starting the flag at the opposite value proves the call writes it.
    bool inserted = !c.inserted;
    EXPECT_EQ(c.index, pl.InsertPointInline(c.p, &inserted)) << c.p.ToStr();
    EXPECT_EQ(c.inserted, inserted) << c.p.ToStr();
    EXPECT_EQ(c.size, pl.size()) << c.p.ToStr();
  }
  PointList single = FromPoints({{0, 0}});
  // With no segment nothing is inserted and 0 comes back.
  EXPECT_EQ(0u, single.InsertPointInline(Point(1, 1)));
  EXPECT_EQ(1u, single.size());
}

struct MultiCase {
  Point p;
  bool ignorestart, ignoreend;
  std::vector<unsigned> indices;
  unsigned size;
};

TEST(PointListResampleTest, InsertPointInlineMultiOnAClosedSquare) {
  // (0, 0) is both the first and the last point, so it reports indices 0 and 4 while the list
  // grows by one; the two flags skip those ends, and (3, 3), inside the square, matches nothing.
  const MultiCase cases[] = {
      {{5, 0}, false, false, {1}, 6},
      {{0, 0}, false, false, {0, 4}, 6},
      {{0, 0}, true, true, {}, 5},
      {{0, 0}, true, false, {4}, 6},
      {{3, 3}, false, false, {}, 5},
  };
  for (const MultiCase& c : cases) {
    PointList sq = FromPoints({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
    testing::internal::CaptureStdout();
    std::vector<unsigned> got = sq.InsertPointInlineMulti(c.p, c.ignorestart, c.ignoreend);
    // The printed trace is discarded; only the indices and sizes are compared.
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(c.indices, got) << c.p.ToStr();
    EXPECT_EQ(c.size, sq.size()) << c.p.ToStr();
    for (unsigned i : got) EXPECT_TRUE(sq[i] == c.p);
  }
}

TEST(PointListResampleTest, InsertPointInlineMultiCrossingAPathTwice) {
  // The zigzag passes through (1, 0) on its first and its third segment.
  PointList pl = FromPoints({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, -1}});
  testing::internal::CaptureStdout();
  std::vector<unsigned> got = pl.InsertPointInlineMulti(Point(1, 0), false, false);
  std::string out = testing::internal::GetCapturedStdout();
  // The second hit was between indices 3 and 4, but the first insertion shifts it by one, so it
  // lands at 5.
  EXPECT_EQ((std::vector<unsigned>{1, 5}), got);
  ExpectPoints(pl, {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 0}, {1, -1}});
  EXPECT_EQ("PL::InsertPointInlineMulti()\nInline point at index: 1\nInline point at index: 5\n", out);
}

} // namespace
