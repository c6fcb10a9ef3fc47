/*
 * Tests of PointList::Offset and its two corner helpers, OffsetRounded and OffsetSharp. Results
 * are compared with area formulas and with Boost.Geometry buffers, pinned bit for bit by BitPrint
 * fingerprints, and checked for step logging, open paths, pinched outlines and non-finite points.
 * Offset changes the list in place and returns further pieces separately. A positive offset grows
 * a counter-clockwise outline and shrinks a clockwise one. Logging is silenced through QuietOffset
 * except where a test reads the log.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

#include "support/BoostGeometry.h"

#include "BitPrint.h"
#include "Shapes.h"
#include "entities/PointList.h"

using entities::Line;
using entities::Point;

namespace {

const double kPi = M_PI;

// Reversing the point order turns the counter-clockwise square clockwise, which flips the meaning
// of the offset's sign.
PointList Clockwise(PointList pl) {
  pl.reverse();
  return pl;
}

// Offsetting logs a good deal; the tests read it only where it is the point.
std::vector<PointList> QuietOffset(PointList& pl, float offset, bool rounded) {
  testing::internal::CaptureStdout();
  // The list is offset in place, and only the extra pieces are returned.
  std::vector<PointList> extra = pl.Offset(offset, 0.5f, rounded);
  testing::internal::GetCapturedStdout();
  return extra;
}

// A closed, counter-clockwise blob: radius 5 with three random waves.
PointList RandomBlob(std::mt19937& gen, int count) {
  std::uniform_real_distribution<double> amplitude(0, 0.3);
  // The amplitudes sum to at most 0.75, so the radius stays between 1.25 and 8.75. The outline is
  // then never pinched through the centre, and each angle meets it once.
  const double a1 = amplitude(gen), a2 = amplitude(gen), a3 = amplitude(gen) / 2;
  const int f1 = 2 + int(gen() % 3), f2 = 4 + int(gen() % 5), f3 = 7 + int(gen() % 6);
  PointList pl;
  for (int k = 0; k < count; ++k) {
    const double t = 2 * M_PI * k / count;
    const double r = 5 * (1 + a1 * std::sin(f1 * t) + a2 * std::sin(f2 * t + 1) + a3 * std::sin(f3 * t + 2));
    pl.push_back(Point(float(r * std::cos(t)), float(r * std::sin(t))));
  }
  // The first point is repeated so the blob is closed.
  pl.push_back(pl.front());
  return pl;
}

// Area of the largest outline Boost.Geometry's buffer makes of `outline`,
// with arcs of 63 points a turn (about our 0.1 radian) or mitres cut at 5.
double BufferedArea(const PointList& outline, float offset, bool rounded) {
  namespace bg = boost::geometry;
  typedef bg::model::d2::point_xy<double> BgPoint;
  typedef bg::model::multi_polygon<bg::model::polygon<BgPoint, false>> BgShape;
  BgShape in, out;
  in.resize(1);
  for (const Point& p : outline) bg::append(in[0].outer(), BgPoint(p.x, p.y));
  // Fixes orientation and closure so the buffer grows for a positive distance and shrinks for a
  // negative one.
  bg::correct(in);
  namespace bs = bg::strategy::buffer;
  const bs::distance_symmetric<double> distance(offset);
  if (rounded)
    bg::buffer(in, out, distance, bs::side_straight(), bs::join_round(63), bs::end_flat(), bs::point_circle(63));
  else
    bg::buffer(in, out, distance, bs::side_straight(), bs::join_miter(5), bs::end_flat(), bs::point_circle(63));
  // Only the largest buffered piece is kept, to compare with the main outline that Offset leaves
  // in the list.
  double largest = 0;
  for (const auto& piece : out) largest = std::max(largest, double(bg::area(piece)));
  return largest;
}

bool Contains(const PointList& pl, const Point& p) { return std::find(pl.begin(), pl.end(), p) != pl.end(); }

} // namespace

// Formulas for the square: growing by 1 with rounding adds four 10 × 1 strips plus four quarter
// circles (π), giving 140 + π. A sharp grow gives 12² = 144, and shrinking by 1 gives 8² = 64.
// Growing by 5 gives 100 + 200 + 25π. Shrinking by 4 gives 2² = 4. On the clockwise square the
// signs swap, so +1 shrinks it and −1 grows it.
TEST(Offset, AreasOfOffsetOutlinesMatchTheirFormulas) {
  const PointList circle = shapes::Circle(Point(0, 0), 5, 360);
  // A 360-gon falls short of its circle by about 5e-5 of the area.
  struct Case {
    const char* name;
    PointList outline;
    float offset;
    bool rounded;
    double area;
  } cases[] = {
      {"circle grown, rounded", circle, 1, true, kPi * 36},
      {"circle grown, sharp", circle, 1, false, kPi * 36},
      {"circle shrunk, rounded", circle, -1, true, kPi * 16},
      {"circle shrunk, sharp", circle, -1, false, kPi * 16},
      {"square grown, rounded", shapes::Square(0, 0, 10), 1, true, 100 + 40 + kPi},
      {"square grown, sharp", shapes::Square(0, 0, 10), 1, false, 144},
      {"square shrunk, rounded", shapes::Square(0, 0, 10), -1, true, 64},
      {"square shrunk, sharp", shapes::Square(0, 0, 10), -1, false, 64},
      {"square grown in ten steps", shapes::Square(0, 0, 10), 5, true, 100 + 200 + kPi * 25},
      {"square shrunk nearly away", shapes::Square(0, 0, 10), -4, true, 4},
      {"clockwise square shrunk", Clockwise(shapes::Square(0, 0, 10)), 1, true, 64},
      {"clockwise square grown", Clockwise(shapes::Square(0, 0, 10)), -1, false, 144},
  };
  for (Case& c : cases) {
    PointList pl = c.outline;
    const float before = pl.SignedPolygonArea();
    QuietOffset(pl, c.offset, c.rounded);
    EXPECT_TRUE(pl.IsClosed()) << c.name;
    EXPECT_NEAR(pl.PolygonArea(), c.area, c.area * 2e-3) << c.name;
    // The signed area keeps its sign, so the outline still runs the same way.
    EXPECT_GT(pl.SignedPolygonArea() * before, 0) << c.name << ": direction kept";
    EXPECT_TRUE(PointList(pl).SplitOnIntersection(0).empty()) << c.name << ": no crossings left";
  }
}

// Six blobs, each offset both ways at two distances and with both corner styles, must match the
// buffer areas within 0.5%.
TEST(Offset, RandomBlobsMatchBoostGeometryBuffers) {
  std::mt19937 gen(5);
  for (int k = 0; k < 6; ++k) {
    const PointList blob = RandomBlob(gen, 400);
    for (float offset : {0.5f, -0.5f, 1.5f, -1.5f}) {
      for (bool rounded : {true, false}) {
        PointList pl = blob;
        QuietOffset(pl, offset, rounded);
        const double expected = BufferedArea(blob, offset, rounded);
        EXPECT_NEAR(pl.PolygonArea(), expected, expected * 5e-3)
            << "blob " << k << " offset " << offset << (rounded ? " rounded" : " sharp");
      }
    }
  }
}

// Offsetting is tuned for speed now and then; its results must stay what
// they were, bit for bit. The prints were taken from the offset as it was
// before any such tuning.
TEST(Offset, ResultsStayBitForBit) {
  const PointList smooth = shapes::Flower(10000, 12, 1.5, 0);
  const PointList jagged = shapes::Flower(10000, 12, 1.5, 0.005);
  const PointList deepjagged = shapes::JaggedFlower(2000, 7, 0.01);
  const PointList band = shapes::NotchedBand(10, 200);
  const PointList square = shapes::Square(0, 0, 10);
  const PointList zigzag = shapes::FromPoints({{0, 0}, {1, 3}, {2, 0}, {3, 3}, {4, 0}, {5, 3}, {6, 0}});
  struct Case {
    const char* name;
    const PointList& outline;
    float offset;
    bool rounded;
    size_t size;
    uint64_t print;
  } cases[] = {
      {"smooth out rounded", smooth, 0.3f, true, 3697, 0x47e7c78a3247f59cull},
      {"smooth in rounded", smooth, -0.3f, true, 3881, 0x13d77f0cc5a715f9ull},
      {"smooth out square", smooth, 0.3f, false, 3773, 0x6a87726d796d4c2eull},
      {"smooth in square", smooth, -0.3f, false, 3934, 0xdff6c76d08d2005bull},
      {"jagged out rounded", jagged, 0.3f, true, 8375, 0xb07f499bf988ea31ull},
      {"jagged in rounded", jagged, -0.3f, true, 8749, 0x507d24129c5f6231ull},
      {"jagged out square", jagged, 0.3f, false, 9996, 0xdc3209f37e972951ull},
      {"jagged in square", jagged, -0.3f, false, 9996, 0xdea98124a3c7f52bull},
      {"deep jagged out rounded", deepjagged, 0.1f, true, 3466, 0x4eb99aea5a770a03ull},
      {"deep jagged in rounded", deepjagged, -0.1f, true, 4778, 0xdfa93639bd2949c1ull},
      {"deep jagged far in rounded", deepjagged, -2.5f, true, 2478, 0x585354d66ac59081ull},
      {"deep jagged far out square", deepjagged, 2.5f, false, 1081, 0x9005f1c736203b86ull},
      {"self-crossing band out rounded", band, 0.5f, true, 97, 0x03b64bcb3027b8e2ull},
      {"self-crossing band in square", band, -0.5f, false, 77, 0x034212184075ed29ull},
      {"square out rounded", square, 0.2f, true, 61, 0x917ec454f05e5f89ull},
      {"square in square", square, -0.2f, false, 5, 0x9b35d9af6b1f4d91ull},
      {"open zigzag rounded", zigzag, 0.2f, true, 101, 0xe04a043fac730410ull},
      {"open zigzag square", zigzag, -0.2f, false, 7, 0xf94573a5a855ec8cull},
  };
  for (const Case& c : cases) {
    PointList pl = c.outline;
    const std::vector<PointList> extra = QuietOffset(pl, c.offset, c.rounded);
    // The fingerprint folds in every point of the main list, then of each extra piece in order.
    // Any change in count, order or a single bit of any coordinate changes the value.
    BitPrint print;
    for (const Point& p : pl) print.Add(p);
    for (const PointList& piece : extra)
      for (const Point& p : piece) print.Add(p);
    // The size is checked separately so that a change in point count shows plainly.
    EXPECT_EQ(pl.size(), c.size) << c.name;
    EXPECT_EQ(print.value, c.print) << c.name;
  }
}

// A 0.1 offset runs in one step and logs no step line. In the expected lines, f equals the offset
// divided by j: 1.5 / 7 ≈ 0.214286 and 5 / 10 = 0.5.
TEST(Offset, LargeOffsetsRunInAtMostTenSteps) {
  struct Case {
    float offset;
    const char* stepline;  // empty: a single step
  } cases[] = {{0.1f, ""}, {1.5f, "j: 7  f: 0.214286"}, {5, "j: 10  f: 0.5"}};
  for (const Case& c : cases) {
    PointList pl = shapes::Square(0, 0, 10);
    testing::internal::CaptureStdout();
    pl.Offset(c.offset, 0.5f, true);
    const std::string log = testing::internal::GetCapturedStdout();
    const size_t found = log.find("PL::Offset() Running offset: ");
    if (*c.stepline == 0)
      EXPECT_EQ(found, std::string::npos) << c.offset;
    else
      EXPECT_NE(log.find(c.stepline), std::string::npos) << c.offset << log.substr(0, 400);
  }
}

// An empty list and a single point return no pieces and keep their points.
TEST(Offset, ListsOfFewerThanTwoPointsStay) {
  for (PointList pl : {PointList(), shapes::FromPoints({{3, 4}})}) {
    const std::vector<Point> before = pl.ps;
    EXPECT_TRUE(QuietOffset(pl, 1, true).empty());
    EXPECT_EQ(pl.ps, before);
  }
}

// The start is moved to (5,0), the middle of the bottom edge. Growing by 0.1 puts the new start
// just below it at (5,-0.1), and the outline stays closed.
TEST(Offset, ClosedOutlineStartsWhereTheFirstOffsetPointLay) {
  PointList square = shapes::Square(0, 0, 10);
  square.MoveStartEndTo(Point(5, 0));
  QuietOffset(square, 0.1f, true);
  EXPECT_NEAR(square.front().x, 5, 0.01);
  EXPECT_NEAR(square.front().y, -0.1, 0.01);
  EXPECT_EQ(square.front(), square.back());
}

TEST(Offset, PinchedOutlineKeepsItsLargerIsland) {
  // Two squares, 10 and 6 wide, joined by a neck 1 high: shrinking by 1
  // closes the neck.
  PointList dumbbell = shapes::FromPoints({{0, 0}, {10, 0}, {10, 4.5f}, {14, 4.5f}, {14, 2}, {20, 2}, {20, 8},
                                           {14, 8}, {14, 5.5f}, {10, 5.5f}, {10, 10}, {0, 10}, {0, 0}});
  QuietOffset(dumbbell, -1, false);
  // The neck is 1 high, so shrinking by 1 from both sides closes it. The left square shrinks to 8
  // × 8 = 64, the 6-wide right one to 4 × 4, and only the larger stays, with x no more than 9.
  EXPECT_NEAR(dumbbell.PolygonArea(), 64, 0.01);
  dumbbell.CalcDimensions();
  EXPECT_LE(dumbbell.GetMax().x, 9.001f);
}

TEST(Offset, OpenPathLosesTheLoopItsOffsetMakes) {
  // A narrow V offset inwards with mitres: the two moved arms overlap and
  // cross; the stretch between the crossing segments goes.
  PointList vee = shapes::FromPoints({{0, 10}, {1, 0}, {2, 10}});
  vee.SetTransType(TransitionType::JumpStitch);
  QuietOffset(vee, -0.5f, false);
  // No segment may cross any other segment that is not its direct neighbour. The transition type
  // is reset to Continuous.
  for (size_t m = 0; m + 1 < vee.size(); ++m)
    for (size_t p = m + 2; p + 1 < vee.size(); ++p)
      EXPECT_FALSE(Line(vee[m], vee[m + 1]).Intersect(Line(vee[p], vee[p + 1])).first) << m << " " << p;
  EXPECT_EQ(vee.TransType(), TransitionType::Continuous);
}

TEST(OffsetRounded, OuterCornersGetArcsAndInnerCornersTheCrossing) {
  // An L: five convex corners and one concave corner at (5, 5).
  PointList ell = shapes::FromPoints({{0, 0}, {10, 0}, {10, 5}, {5, 5}, {5, 10}, {0, 10}, {0, 0}});
  const PointList original = ell;
  ell.OffsetRounded(1);
  // The concave corner (5,5) moves to where the offset edges y = 6 and x = 6 meet.
  EXPECT_TRUE(Contains(ell, Point(6, 6)));
  // Every point lies 1 from the original outline, or at the concave corner.
  for (const Point& p : ell) EXPECT_NEAR(original.MinDistanceToLine(p), 1, 1e-4) << p.ToStr();
  // Arc points about the corner (10, 0) are 0.1 radian apart.
  const Point corner(10, 0);
  std::vector<Point> arc;
  for (const Point& p : ell)
    if (p.x > 10 && p.y < 0) arc.push_back(p);
  // Points beyond the corner in both x and y can only belong to its arc. A quarter turn at 0.1
  // radian yields about 15 of them.
  ASSERT_GE(arc.size(), 10u);
  // Neighbouring points on a radius-1 arc spaced 0.1 radian apart lie 2·sin(0.05) apart.
  for (size_t k = 1; k < arc.size(); ++k) EXPECT_NEAR(arc[k].DistanceTo(arc[k - 1]), 2 * std::sin(0.05), 1e-4);
  // The arc ends within one step of (11,0), where the right edge's offset begins.
  EXPECT_LT(arc.back().DistanceTo(Point(11, 0)), kPi / 10);
}

TEST(OffsetRounded, EveryOuterCornerOfAnOutlineIsRounded) {
  // Whichever way the outline runs, the corner where it closes is rounded
  // like the others.
  struct Case {
    const char* name;
    PointList outline;
    float offset;
  } cases[] = {{"counter-clockwise", shapes::Square(0, 0, 10), 1}, {"clockwise", Clockwise(shapes::Square(0, 0, 10)), -1}};
  for (Case& c : cases) {
    PointList square = c.outline;
    square.OffsetRounded(c.offset);
    square.Close();
    // Growing the square by 1 with rounded corners gives 140 + π whichever way it runs, once
    // closed.
    EXPECT_NEAR(square.PolygonArea(), 140 + kPi, 0.02) << c.name;
    for (const Point& p : square) EXPECT_NEAR(c.outline.MinDistanceToLine(p), 1, 1e-4) << c.name << p.ToStr();
  }
}

TEST(OffsetRounded, OpenPathDropsSegmentsSwallowedByInnerCorners) {
  // The short first segment turns right into a long one; offset to the
  // right, its moved copy lies behind the next segment's and is dropped.
  PointList hook = shapes::FromPoints({{0, 0}, {0.2f, 0}, {0.2f, -10}, {5, -10}});
  hook.OffsetRounded(1);
  // With the first segment dropped, the path starts on the second segment (0.2,0)→(0.2,−10). Its
  // right side is −x, so its start moves to (−0.8, 0).
  EXPECT_EQ(hook.front(), Point(-0.8f, 0));
  // No point may lie where the moved copy of the dropped first segment would sit, around y = −1.
  for (const Point& p : hook) EXPECT_FALSE(p.y < -0.5f && p.y > -1.5f && p.x > -0.5f) << p.ToStr();
}

// Each corner gets a single mitre point, so the list keeps its 5 points.
TEST(OffsetSharp, OuterCornersGetOneMitrePoint) {
  PointList square = shapes::Square(0, 0, 10);
  square.OffsetSharp(1);
  const Point expected[] = {{11, -1}, {11, 11}, {-1, 11}, {-1, -1}};
  ASSERT_EQ(square.size(), 5u);
  for (const Point& p : expected) EXPECT_TRUE(Contains(square, p)) << p.ToStr();
  EXPECT_TRUE(square.IsClosed());
}

TEST(OffsetSharp, SpikeMitreIsCutFiveOffsetsBeyondTheChord) {
  PointList spike = shapes::FromPoints({{0, 0}, {10, 0.5f}, {0, 1}, {0, 0}});
  // The tip at x = 10 is cut near x = 10.5, which is five times the 0.1 offset beyond it.
  spike.OffsetSharp(0.1f);
  spike.CalcDimensions();
  EXPECT_LT(spike.GetMax().x, 10.6f);
  EXPECT_GT(spike.GetMax().x, 10.4f);
}

// The ends move straight across their own segment, and only the one inner corner gets a mitre, at
// (11,−1).
TEST(OffsetSharp, OpenPathIsMitredOnlyBetweenItsOwnSegments) {
  PointList ell = shapes::FromPoints({{0, 0}, {10, 0}, {10, 10}});
  ell.OffsetSharp(1);
  ASSERT_EQ(ell.size(), 3u);
  EXPECT_EQ(ell[0], Point(0, -1));
  EXPECT_EQ(ell[1], Point(11, -1));
  EXPECT_EQ(ell[2], Point(11, 10));
}

TEST(Offset, OpenPathRunsAlongsideItself) {
  for (bool rounded : {true, false}) {
    for (float offset : {1.f, -1.f}) {
      const PointList ell = shapes::FromPoints({{0, 0}, {10, 0}, {10, 10}});
      PointList pl = ell;
      QuietOffset(pl, offset, rounded);
      ASSERT_GE(pl.size(), 3u) << rounded << offset;
      // For both signs the ends move straight across their segments: (0,0) to (0,−offset) and
      // (10,10) to (10+offset, 10).
      EXPECT_EQ(pl.front(), Point(0, -offset)) << rounded << offset;
      EXPECT_EQ(pl.back(), Point(10 + offset, 10)) << rounded << offset;
      // A mitre point lies on the diagonal of its corner.
      const float farthest = rounded ? 1 : float(M_SQRT2);
      for (const Point& p : pl) {
        EXPECT_GT(ell.MinDistanceToLine(p), 1 - 2e-3f) << rounded << offset << p.ToStr();
        EXPECT_LT(ell.MinDistanceToLine(p), farthest + 2e-3f) << rounded << offset << p.ToStr();
      }
    }
  }
}

TEST(OffsetCorners, ZeroLengthSegmentsStayAndNonFinitePointsGo) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (bool rounded : {true, false}) {
    PointList pl = shapes::FromPoints({{0, 0}, {5, 0}, {5, 0}, {nan, 1}, {10, 0}});
    testing::internal::CaptureStdout();
    // Both corner helpers run on the same input. Each must log the non-finite point, leave only
    // finite points, and keep (5,0).
    rounded ? pl.OffsetRounded(1) : pl.OffsetSharp(1);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find(" Not finite: i: 1"), std::string::npos) << log;
    for (const Point& p : pl) EXPECT_TRUE(p.IsFinite());
    EXPECT_TRUE(Contains(pl, Point(5, 0))) << "the zero-length segment stays in place";
  }
}
