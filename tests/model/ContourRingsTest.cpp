/*
 * Tests contour echo rings built from pattern outlines by comparing them with Boost.Geometry
 * buffers of the same outlines. Pattern places runs at an offset and fills pointstran. Shape and
 * Buffer turn a point list into a Boost multipolygon and buffer it with round or mitred joins, and
 * Apart measures how far an outline and a shape's boundary lie from each other in both directions.
 * Rings calls FirstRing on the patterns' part outlines, then AddRepeatRings with a cancel check
 * that never fires. The fixture captures stdout for each test and prints the captured tail to
 * stderr only if the test fails.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "support/BoostGeometry.h"

#include "model/ContourRings.h"

using entities::Point;

namespace {

namespace bg = boost::geometry;
typedef bg::model::d2::point_xy<double> BgPoint;
// The false template argument makes the polygons counter-clockwise, the order bg::correct enforces
// in Shape.
typedef bg::model::polygon<BgPoint, false> BgPolygon;
typedef bg::model::multi_polygon<BgPolygon> BgShape;
typedef std::vector<Point> Points;

Points RingCircle(Point c, float r, int n = 360) {
  Points ps;
  for (int i = 0; i <= n; i++) {
    const double a = 2 * M_PI * (i % n) / n;
    ps.push_back(Point(float(c.x + r * std::cos(a)), float(c.y + r * std::sin(a))));
  }
  return ps;
}

// An L of two 4 x 1.5 in arms, closed, counter-clockwise.
Points WideL() { return {{0, 0}, {4, 0}, {4, 1.5f}, {1.5f, 1.5f}, {1.5f, 4}, {0, 4}, {0, 0}}; }

PatternManagerPtr Pattern(const std::vector<Points>& lists, Point offset = Point(0, 0)) {
  PatternManagerPtr pm(new PatternManager);
  for (size_t k = 0; k < lists.size(); k++) {
    if (k > 0) pm->AddNewPointList(TransitionType::JumpStitch);
    for (const Point& p : lists[k]) pm->AddPoint(p);
  }
  pm->SetOffset(offset, false);
  // CalcTrans applies the offset, so pointstran holds the placed points that the buffers are built
  // from.
  pm->CalcTrans(0);
  return pm;
}

BgShape Shape(const PointList& outline) {
  BgShape shape;
  shape.resize(1);
  for (const Point& p : outline) bg::append(shape[0].outer(), BgPoint(p.x, p.y));
  // correct closes the ring and sets its orientation as the polygon type requires, so buffer and
  // area work on a valid polygon.
  bg::correct(shape);
  return shape;
}

// Boost.Geometry's buffer of the outline: round arcs of 72 points a turn, or mitres.
BgShape Buffer(const PointList& outline, double distance, bool rounded) {
  namespace bs = bg::strategy::buffer;
  BgShape out;
  // A negative distance shrinks the shape. The end and point strategies are required by
  // bg::buffer's signature but do not affect a polygon.
  const bs::distance_symmetric<double> by(distance);
  if (rounded)
    bg::buffer(Shape(outline), out, by, bs::side_straight(), bs::join_round(72), bs::end_flat(), bs::point_circle(72));
  else
    bg::buffer(Shape(outline), out, by, bs::side_straight(), bs::join_miter(5), bs::end_flat(), bs::point_circle(72));
  return out;
}

// The farthest any point of the outline lies from the shape's boundary, and
// the farthest any boundary vertex lies from the outline.
double Apart(const PointList& outline, const BgShape& shape) {
  bg::model::multi_linestring<bg::model::linestring<BgPoint>> edges;
  for (const BgPolygon& piece : shape) {
    edges.emplace_back(piece.outer().begin(), piece.outer().end());
    for (const auto& hole : piece.inners()) edges.emplace_back(hole.begin(), hole.end());
  }
  bg::model::linestring<BgPoint> line;
  for (const Point& p : outline) line.push_back(BgPoint(p.x, p.y));
  double farthest = 0;
  for (const BgPoint& p : line) farthest = std::max(farthest, double(bg::distance(p, edges)));
  for (const auto& edge : edges)
    for (const BgPoint& p : edge) farthest = std::max(farthest, double(bg::distance(p, line)));
  return farthest;
}

double MeanRadius(const PointList& outline, Point c) {
  double sum = 0;
  for (const Point& p : outline) sum += p.DistanceTo(c);
  return sum / outline.size();
}

contour::Settings Echo(float gap, int progress, int repeats, bool rounded = true) {
  contour::Settings s;
  s.gap = gap;
  s.gapprogress = progress;
  s.repeats = repeats;
  s.rounded = rounded;
  // Smoothing is turned off for every test.
  s.smoothing = 0;
  return s;
}

// Ring 0 of the patterns' part outlines, then the repeat rings.
contour::Rings Rings(const std::vector<PatternManagerPtr>& patterns, const contour::Settings& s) {
  // Ring 0 comes from FirstRing, with no progress callback. The repeat rings are then added with a
  // cancel check that always returns false.
  contour::Rings rings(1, contour::FirstRing(contour::PartOutlines(patterns), s, nullptr));
  contour::AddRepeatRings(rings, s, [] { return false; }, nullptr);
  return rings;
}

class ContourRings : public testing::Test {
 protected:
  // The geometry logs every step; a failure shows it.
  void SetUp() override { testing::internal::CaptureStdout(); }
  void TearDown() override {
    const std::string out = testing::internal::GetCapturedStdout();
    // Only the last 20000 characters are kept, to bound the output of a failure.
    if (HasFailure()) fputs(out.substr(out.size() > 20000 ? out.size() - 20000 : 0).c_str(), stderr);
  }
};

// For a circle and an L placed at (10, 10), growing and shrinking by each gap must give one closed
// ring within 0.125 of the round buffer. With rounded off, the ring's area must be within 2% of
// the mitred buffer's area.
TEST_F(ContourRings, FirstRingFollowsTheBufferOfThePatternOutline) {
  const struct {
    const char* name;
    Points outline;
  } shapes[] = {{"circle", RingCircle(Point(0, 0), 2)}, {"L", WideL()}};
  for (const auto& shape : shapes) {
    for (float gap : {0.25f, 0.5f, -0.25f}) {
      SCOPED_TRACE(std::string(shape.name) + " gap " + std::to_string(gap));
      PatternManagerPtr pattern = Pattern({shape.outline}, Point(10, 10));
      contour::Ring ring = contour::FirstRing(contour::PartOutlines({pattern}), Echo(gap, 0, 1), nullptr);
      ASSERT_EQ(ring.size(), 1u);
      EXPECT_TRUE(ring[0].IsClosed());
      EXPECT_LE(Apart(ring[0], Buffer(pattern->pointstran[0], gap, true)), 0.125);
      // Sharp corners keep the mitres: the area of the mitre buffer.
      ring = contour::FirstRing(contour::PartOutlines({pattern}), Echo(gap, 0, 1, false), nullptr);
      ASSERT_EQ(ring.size(), 1u);
      const double mitre = bg::area(Buffer(pattern->pointstran[0], gap, false));
      EXPECT_NEAR(ring[0].PolygonArea(), mitre, mitre * 0.02);
    }
  }
}

// gapprogress 50 makes each gap 1.5 times the last: 0.3, 0.45, 0.675. Each ring is compared with
// the buffer of the ring before it.
TEST_F(ContourRings, EachRepeatRingFollowsTheBufferOfTheRingBefore) {
  const contour::Settings s = Echo(0.3f, 50, 4);
  contour::Rings rings = Rings({Pattern({WideL()})}, s);
  ASSERT_EQ(contour::RingCount(rings), 4u);
  float gap = s.gap;
  for (size_t k = 1; k < rings.size(); ++k) {
    gap *= 1.5f;
    ASSERT_EQ(rings[k].size(), 1u) << k;
    EXPECT_LE(Apart(rings[k][0], Buffer(rings[k - 1][0], gap, true)), 0.02) << "ring " << k;
  }
}

// gapprogress 100 doubles the gap: 0.25, 0.5, 1 and 2. Adding these to radius 2 gives mean radii
// of 2.25, 2.75, 3.75 and 5.75.
TEST_F(ContourRings, GapProgressDoublesTheSpacingFromRingToRing) {
  contour::Rings rings = Rings({Pattern({RingCircle(Point(0, 0), 2)})}, Echo(0.25f, 100, 4));
  ASSERT_EQ(contour::RingCount(rings), 4u);
  const double radii[] = {2.25, 2.75, 3.75, 5.75};
  for (size_t k = 0; k < 4; ++k) EXPECT_NEAR(MeanRadius(rings[k][0], Point(0, 0)), radii[k], 0.01) << k;
}

// Each ring shrinks by 0.5. Radii 1.5, 1 and 0.5 are made, and the fourth would have no area, so
// only three rings are counted although ten repeats were asked.
TEST_F(ContourRings, RingsClosingInEndWhenTheyCollapse) {
  contour::Rings rings = Rings({Pattern({RingCircle(Point(0, 0), 2)})}, Echo(-0.5f, 0, 10));
  EXPECT_EQ(contour::RingCount(rings), 3u) << "radii 1.5, 1 and 0.5; the next one vanishes";
  EXPECT_NEAR(MeanRadius(rings[2][0], Point(0, 0)), 0.5, 0.01);
}

// Raising repeats to 4 keeps ring 1 as it was and continues the doubling to 5.75. Lowering repeats
// to 3 cuts the list back to three rings.
TEST_F(ContourRings, RaisingAndLoweringRepeatsKeepsTheRingsMade) {
  contour::Settings s = Echo(0.25f, 100, 2);
  contour::Rings rings = Rings({Pattern({RingCircle(Point(0, 0), 2)})}, s);
  const PointList second = rings[1][0];
  s.repeats = 4;
  contour::AddRepeatRings(rings, s, [] { return false; }, nullptr);
  ASSERT_EQ(contour::RingCount(rings), 4u);
  EXPECT_EQ(rings[1][0].ps, second.ps);
  EXPECT_NEAR(MeanRadius(rings[3][0], Point(0, 0)), 5.75, 0.01) << "the progression goes on";
  s.repeats = 3;
  contour::AddRepeatRings(rings, s, [] { return false; }, nullptr);
  EXPECT_EQ(rings.size(), 3u);
}

TEST_F(ContourRings, ACancelKeepsTheRingsMadeAndAddsEmptyOnes) {
  contour::Settings s = Echo(0.25f, 0, 5);
  contour::Rings rings(1, contour::FirstRing(contour::PartOutlines({Pattern({RingCircle(Point(0, 0), 2)})}), s, nullptr));
  int asked = 0, added = 0;
  // The cancel check returns true from its third call onward. Two repeat rings are made, the
  // remaining slots stay empty, and the progress callback still runs for all four repeats.
  // rings.size counts every slot, while RingCount counts only the three rings that were made.
  contour::AddRepeatRings(rings, s, [&] { return ++asked > 2; }, [&] { ++added; });
  EXPECT_EQ(rings.size(), 5u);
  EXPECT_EQ(added, 4);
  EXPECT_EQ(contour::RingCount(rings), 3u);
}

// Two circles of radius 2 whose centres are 3 apart must merge into one outline within one and a
// half grid cells of their Boost union. A small circle inside a larger one still reports success
// but stays a separate outline.
TEST_F(ContourRings, CrossingOutlinesMergeIntoTheirUnionAndNestedOnesStayApart) {
  const float gap = 0.25f;
  contour::Ring crossing = {PointList(), PointList()};
  for (const Point& p : RingCircle(Point(0, 0), 2)) crossing[0].push_back(p);
  for (const Point& p : RingCircle(Point(3, 0), 2)) crossing[1].push_back(p);
  BgShape both;
  bg::union_(Shape(crossing[0]), Shape(crossing[1]), both);
  ASSERT_TRUE(contour::MergeCrossing(crossing, gap / 2));
  ASSERT_EQ(crossing.size(), 1u);
  EXPECT_LE(Apart(crossing[0], both), std::max(gap / 2, contour::CoarseGrid) * 1.5)
      << "within one cell of the merge grid";

  contour::Ring nested = {PointList(), PointList()};
  for (const Point& p : RingCircle(Point(0, 0), 3)) nested[0].push_back(p);
  for (const Point& p : RingCircle(Point(0.5f, 0), 1)) nested[1].push_back(p);
  EXPECT_TRUE(contour::MergeCrossing(nested, gap / 2));
  EXPECT_EQ(nested.size(), 2u);
}

// Circles of radius 70 at a 0.05 gap are too large for the hull grid. MergeCrossing returns false,
// and the test reads the log itself, then restarts the capture so TearDown has one to end.
TEST_F(ContourRings, OutlinesTooLargeForTheHullGridStayUnmerged) {
  contour::Ring huge = {PointList(), PointList()};
  for (const Point& p : RingCircle(Point(0, 0), 70)) huge[0].push_back(p);
  for (const Point& p : RingCircle(Point(10, 0), 70)) huge[1].push_back(p);
  EXPECT_FALSE(contour::MergeCrossing(huge, 0.05f));
  EXPECT_EQ(huge.size(), 2u);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("too large"), std::string::npos);
  testing::internal::CaptureStdout();
}

TEST_F(ContourRings, TheOutlineChosenFollowsTheModeAndTheTouch) {
  // Two overlapping squares: the echo follows each part, the block both.
  PatternManagerPtr twosquares =
      Pattern({{{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}}, {{1, 1}, {3, 1}, {3, 3}, {1, 3}, {1, 1}}});
  PatternManagerPtr hidden = contour::OutlinePattern(contour::PartOutlines({twosquares}));
  ASSERT_EQ(hidden->pointstran.size(), 2u);
  EXPECT_EQ(hidden->pointstran[0].TransType(), TransitionType::JumpStitch);
  EXPECT_EQ(contour::EchoOutlines(*hidden, {twosquares}).size(), 2u);
  std::vector<PointList> block = contour::BlockOutline(*hidden, {twosquares});
  ASSERT_EQ(block.size(), 1u);
  EXPECT_NEAR(block[0].PolygonArea(), 7.0f, 0.2f);

  PatternManagerPtr ring = Pattern({RingCircle(Point(0, 0), 3)});
  std::vector<PointList> hole = contour::InsideOutlines({ring}, Point(0.5f, 0.5f));
  ASSERT_EQ(hole.size(), 1u);
  EXPECT_NEAR(hole[0].PolygonArea(), M_PI * 9, M_PI * 9 * 0.05);
  EXPECT_TRUE(contour::InsideOutlines({ring}, Point(5, 5)).empty()) << "outside every pattern";
  EXPECT_TRUE(contour::InsideOutlines({Pattern({RingCircle(Point(0, 0), 0.05f, 36)})}, Point(0, 0)).empty())
      << "a hole under 0.01 square inch";
}

// The 12001-point wavy ring must be thinned to at most 5000 points, while a 4001-point circle is
// below that limit and keeps every point.
TEST_F(ContourRings, LargeOutlinesAreThinnedHarderBeforeTheOffset) {
  PointList wavy;
  for (int i = 0; i <= 12000; ++i) {
    const double a = 2 * M_PI * (i % 12000) / 12000;
    const double r = 6 + 0.3 * std::sin(40 * a);
    wavy.push_back(Point(float(r * std::cos(a)), float(r * std::sin(a))));
  }
  contour::ThinLargeOutline(wavy, 2);
  EXPECT_LE(wavy.size(), 5000u);
  PointList small;
  for (const Point& p : RingCircle(Point(0, 0), 2, 4000)) small.push_back(p);
  contour::ThinLargeOutline(small, 2);
  EXPECT_EQ(small.size(), 4001u) << "at most 5000 points stay as they are";
}

// ContourBlock needs a closed outline with more than two distinct points and at least 0.01 square
// inch of area; the 0.05 square has only 0.0025. EchoPattern leaves the name empty when its flag
// is false and names the pattern echo when it is true, and it rejects a single point.
TEST_F(ContourRings, ResultsNeedEnoughPointsAndArea) {
  PointList square;
  for (const Point& p : Points{{1, 1}, {3, 1}, {3, 3}, {1, 3}, {1, 1}}) square.push_back(p);
  BlockManagerPtr block = contour::ContourBlock(square);
  ASSERT_TRUE(block);
  EXPECT_TRUE(block->IsClosed());
  EXPECT_NEAR(block->GetMinX(), 1, 1e-4);
  PointList flat;
  for (const Point& p : Points{{1, 1}, {3, 1}, {1, 1}}) flat.push_back(p);
  EXPECT_FALSE(contour::ContourBlock(flat)) << "two distinct points";
  PointList tiny;
  for (const Point& p : Points{{1, 1}, {1.05f, 1}, {1.05f, 1.05f}, {1, 1}}) tiny.push_back(p);
  EXPECT_FALSE(contour::ContourBlock(tiny)) << "under 0.01 square inch";

  PatternManagerPtr accepted = contour::EchoPattern(square, false);
  ASSERT_TRUE(accepted);
  EXPECT_EQ(accepted->GetName(), "");
  EXPECT_NEAR(accepted->pointstran[0][0].x, 1, 1e-4);
  PatternManagerPtr finished = contour::EchoPattern(square, true);
  ASSERT_TRUE(finished);
  EXPECT_EQ(finished->GetName(), "echo");
  EXPECT_NEAR(finished->pointstran[0][2].y, 3, 1e-4);
  PointList one;
  one.push_back(Point(1, 1));
  EXPECT_FALSE(contour::EchoPattern(one, true));
}

}  // namespace
