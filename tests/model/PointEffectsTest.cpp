/*
 * Tests PointEffects: the EffectParam value holder and the generators behind GeneratePoints, which
 * picks a generator by effect name and builds point lists from a ParamMap and optional control
 * lists. Generate bundles the return code with the output, and ListOf, Rays, Star, Spiral and Fan
 * build inputs. The cases for each generator check its shape, closure, centring and transitions,
 * and what missing parameters and degenerate input do. The GeneratorLimits cases pass huge,
 * infinite and NaN counts and expect bounded output, with Star and Rays clamped to their maximums.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "model/PointEffects.h"

using entities::Point;
typedef PointEffects::ParamMap ParamMap;

namespace {

struct Generated {
  int result;
  std::vector<PointList> points;
};

// epoints are the control lists; in these tests result is 0 on success or for an unknown type, and
// -1 when a parameter is missing or the controls are collinear.
Generated Generate(const std::string& type, ParamMap params, std::vector<PointList> epoints = {}) {
  Generated g;
  g.result = PointEffects::GeneratePoints(type, params, epoints, g.points);
  return g;
}

PointList ListOf(std::initializer_list<Point> points,
                 TransitionType::TransitionType t = TransitionType::Continuous) {
  PointList list;
  for (const Point& p : points) list.push_back(p);
  list.SetTransType(t);
  return list;
}

void ExpectNearEffect(Point expected, Point actual, float tolerance = 1e-4f) {
  EXPECT_NEAR(expected.x, actual.x, tolerance);
  EXPECT_NEAR(expected.y, actual.y, tolerance);
}

// Works on a copy because CalcDimensions must run before GetCenter, and the caller's list is
// const.
void ExpectCentred(const PointList& list) {
  PointList copy = list;
  copy.CalcDimensions();
  ExpectNearEffect(Point(0, 0), copy.GetCenter());
}

// Unit vector at d degrees, used as the expected tip of a ray.
Point Degrees(float d) { return Point(std::cos(d * M_PI / 180), std::sin(d * M_PI / 180)); }

ParamMap Rays(int lines, const std::string& type) {
  ParamMap p;
  p["lines"].SetInt(lines);
  p["type"].SetStr(type);
  return p;
}

ParamMap Star(int starpoints, int rotations) {
  ParamMap p;
  p["starpoints"].SetInt(starpoints);
  p["rotations"].SetInt(rotations);
  return p;
}

ParamMap Spiral(double num, double in, double out) {
  ParamMap p;
  p["numofspirals"].SetDouble(num);
  p["innerspiralsize"].SetDouble(in);
  p["spiralsize"].SetDouble(out);
  return p;
}

// The curve flags are stored as ints, the way the generator reads them.
ParamMap Fan(double size, int number, bool bottomcurved = false, bool leftcurved = false) {
  ParamMap p;
  p["size"].SetDouble(size);
  p["number"].SetInt(number);
  p["bottomcurved"].SetInt(bottomcurved);
  p["leftcurved"].SetInt(leftcurved);
  return p;
}

std::vector<PointList> ArcControls(Point a, Point b, Point c) { return {ListOf({a, b, c})}; }

TEST(EffectParam, ExistsOnceAValueIsSetAndKeepsEveryKind) {
  // SetDesc alone does not make Exists true; setting a value does, and the str, double and int
  // slots are separate, so later sets don't clear earlier ones.
  PointEffects::EffectParam p;
  EXPECT_FALSE(p.Exists());
  p.SetDesc("width");
  EXPECT_FALSE(p.Exists());
  p.SetStr("Full");
  EXPECT_TRUE(p.Exists());
  p.SetDouble(2.5);
  p.SetInt(7);
  EXPECT_EQ("Full", p.GetStr());
  EXPECT_EQ(2.5, p.GetDouble());
  EXPECT_EQ(7, p.GetInt());
  EXPECT_EQ("width", p.GetDesc());
  EXPECT_TRUE(PointEffects::EffectParam("d", 3).Exists());
  EXPECT_EQ(3, PointEffects::EffectParam("d", 3).GetInt());
  EXPECT_EQ("d", PointEffects::EffectParam("d", 1.5).GetDesc());
}

// Arc and Arc3Point give the same 316 points; the lowercase arc yields 0 with no lists, and Spline
// also returns 0.
TEST(GeneratePoints, DispatchIsExactAndCaseSensitive) {
  std::vector<PointList> controls = ArcControls(Point(1, 0), Point(0, 1), Point(-1, 0));
  EXPECT_EQ(316u, Generate("Arc", {}, controls).points.at(0).size());
  EXPECT_EQ(316u, Generate("Arc3Point", {}, controls).points.at(0).size());
  Generated unknown = Generate("arc", {}, controls);
  EXPECT_EQ(0, unknown.result);
  EXPECT_TRUE(unknown.points.empty());
  EXPECT_EQ(0, Generate("Spline", {}).result);
}

TEST(GenerateRect, TracesTheClosedRectangle) {
  ParamMap p;
  p["left"].SetDouble(0);
  p["top"].SetDouble(0);
  p["right"].SetDouble(2);
  p["bottom"].SetDouble(1);
  Generated g = Generate("Rect", p);
  ASSERT_EQ(0, g.result);
  ASSERT_EQ(1u, g.points.size());
  const Point expected[] = {{0, 0}, {2, 0}, {2, 1}, {0, 1}, {0, 0}};
  ASSERT_EQ(5u, g.points[0].size());
  // Tolerance 0 demands exact corners, with the fifth point closing back on (0,0).
  for (unsigned i = 0; i < 5; i++) ExpectNearEffect(expected[i], g.points[0][i], 0);
  EXPECT_EQ(TransitionType::Continuous, g.points[0].TransType());
}

// Called directly without bottom, GenerateRect returns -1; the lookup leaves a default bottom
// entry that doesn't exist as a value, and the output stays as it was.
TEST(GenerateRect, MissingParameterFailsAndLeavesADefaultEntry) {
  ParamMap p;
  p["left"].SetDouble(0);
  p["top"].SetDouble(0);
  p["right"].SetDouble(2);
  std::vector<PointList> epoints, points(1);
  points[0].push_back(Point(5, 5));
  EXPECT_EQ(-1, PointEffects::GenerateRect(p, epoints, points));
  ASSERT_EQ(1u, p.count("bottom"));
  EXPECT_FALSE(p["bottom"].Exists());
  ASSERT_EQ(1u, points.size());
  EXPECT_EQ(1u, points[0].size());
}

TEST(GenerateStar, FivePointsTwoRotationsIsAClosedCentredStar) {
  Generated g = Generate("Star", Star(5, 2));
  ASSERT_EQ(0, g.result);
  const PointList& star = g.points.at(0);
  ASSERT_EQ(6u, star.size());
  ExpectNearEffect(star[0], star[5], 0);
  ExpectCentred(star);
  // Consecutive points are 144 degrees apart on a circle of radius 1.
  float chord = 2 * std::sin(144.0 / 2 * M_PI / 180);
  for (unsigned i = 1; i < star.size(); i++) EXPECT_NEAR(chord, star[i - 1].DistanceTo(star[i]), 1e-4);
}

TEST(GenerateStar, NoPointsGivesAnEmptyList) {
  Generated g = Generate("Star", Star(0, 1));
  ASSERT_EQ(1u, g.points.size());
  EXPECT_EQ(0u, g.points[0].size());
}

// 7 lines draw exactly as 6, point for point.
TEST(GenerateRays, OddCountsDrawAsTheEvenCountBelow) {
  Generated seven = Generate("Rays", Rays(7, "Full"));
  Generated six = Generate("Rays", Rays(6, "Full"));
  ASSERT_EQ(six.points[0].size(), seven.points[0].size());
  for (unsigned i = 0; i < six.points[0].size(); i++) ExpectNearEffect(six.points[0][i], seven.points[0][i], 0);
}

TEST(GenerateRays, FullAndHalfWithFourLines) {
  struct Case {
    const char* type;
    std::vector<Point> expected;
  } cases[] = {
      {"Full", {Degrees(0), Degrees(180), Degrees(270), Degrees(90)}},
      {"Half", {Point(0, 0), Degrees(0), Degrees(90), Point(0, 0), Degrees(180), Degrees(270), Point(0, 0)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    Generated g = Generate("Rays", Rays(4, c.type));
    ASSERT_EQ(c.expected.size(), g.points.at(0).size());
    for (unsigned i = 0; i < c.expected.size(); i++) ExpectNearEffect(c.expected[i], g.points[0][i]);
  }
}

// -3 lines gives an empty Full list, while Half still emits the single origin point.
TEST(GenerateRays, NegativeLineCounts) {
  EXPECT_EQ(0u, Generate("Rays", Rays(-3, "Full")).points.at(0).size());
  Generated half = Generate("Rays", Rays(-3, "Half"));
  ASSERT_EQ(1u, half.points.at(0).size());
  ExpectNearEffect(Point(0, 0), half.points[0][0], 0);
}

TEST(GenerateRays, MissingTypeFails) {
  ParamMap p;
  p["lines"].SetInt(4);
  // Without the type parameter the generator fails with -1.
  EXPECT_EQ(-1, Generate("Rays", p).result);
}

TEST(GenerateSpiral, ZeroTurnsGivesAnEmptyList) {
  Generated g = Generate("Spiral", Spiral(0, 0, 2));
  ASSERT_EQ(1u, g.points.size());
  EXPECT_EQ(0u, g.points[0].size());
}

// With spiralsize 2, the last point lies between 0.98 and 1 from the origin, and no point comes
// closer than the one before it.
TEST(GenerateSpiral, OneTurnRunsFromTheOriginToJustUnderTheOuterRadius) {
  Generated g = Generate("Spiral", Spiral(1, 0, 2));
  const PointList& spiral = g.points.at(0);
  ASSERT_GT(spiral.size(), 10u);
  ExpectNearEffect(Point(0, 0), spiral.front(), 0);
  float lastradius = spiral.back().Length();
  EXPECT_LT(lastradius, 1.0f);
  EXPECT_GT(lastradius, 0.98f);
  // The radius grows steadily along the turn.
  for (unsigned i = 1; i < spiral.size(); i++) EXPECT_GE(spiral[i].Length(), spiral[i - 1].Length());
}

// Leaving out sizeprogress must give the same points as setting it to 0.
TEST(GenerateSpiral, MissingSizeProgressActsAsZero) {
  ParamMap with = Spiral(3, 1, 4);
  with["sizeprogress"].SetInt(0);
  Generated a = Generate("Spiral", Spiral(3, 1, 4));
  Generated b = Generate("Spiral", with);
  ASSERT_EQ(a.points[0].size(), b.points[0].size());
  for (unsigned i = 0; i < a.points[0].size(); i++) ExpectNearEffect(a.points[0][i], b.points[0][i], 0);
}

// Zero turns still yields the three points (-1,0), (0,0) and (1,0).
TEST(GenerateDoubleSpiral, ZeroTurnsGivesTheThreeFixedPoints) {
  Generated g = Generate("DoubleSpiral", Spiral(0, 0, 0));
  const PointList& s = g.points.at(0);
  ASSERT_EQ(3u, s.size());
  ExpectNearEffect(Point(-1, 0), s[0], 0);
  ExpectNearEffect(Point(0, 0), s[1], 0);
  ExpectNearEffect(Point(1, 0), s[2], 0);
}

TEST(GenerateDoubleSpiral, IsPointSymmetricThroughTheOrigin) {
  Generated g = Generate("DoubleSpiral", Spiral(2, 0, 0));
  const PointList& s = g.points.at(0);
  ExpectNearEffect(Point(-1, 0), s.front(), 0);
  ExpectNearEffect(Point(1, 0), s.back(), 0);
  EXPECT_GT(s.size(), 20u);
}

// The first list's four points 0.1 apart on a straight line thin to 2 points, and each output list
// keeps its control list's transition.
TEST(GeneratePolyline, CopiesAndThinsEachControlList) {
  ParamMap p;
  p["segdist"].SetDouble(0.1);
  p["sharpangle"].SetDouble(30);
  std::vector<PointList> controls = {
      ListOf({{0, 0}, {0.1f, 0}, {0.2f, 0}, {0.3f, 0}}, TransitionType::JumpStitch),
      ListOf({{5, 5}, {6, 6}}, TransitionType::TieOff)};
  Generated g = Generate("Polyline", p, controls);
  ASSERT_EQ(0, g.result);
  ASSERT_EQ(2u, g.points.size());
  EXPECT_EQ(2u, g.points[0].size());
  EXPECT_EQ(TransitionType::JumpStitch, g.points[0].TransType());
  EXPECT_EQ(TransitionType::TieOff, g.points[1].TransType());
}

// Without sharpangle the call returns -1 and clears the output, even though it came in with two
// lists.
TEST(GeneratePolyline, MissingParameterEmptiesTheOutputAndFails) {
  ParamMap p;
  p["segdist"].SetDouble(0.1);
  std::vector<PointList> epoints = {ListOf({{0, 0}, {1, 1}})};
  std::vector<PointList> points(2);
  EXPECT_EQ(-1, PointEffects::GeneratePolyline(p, epoints, points));
  EXPECT_TRUE(points.empty());
}

TEST(GenerateArc, UpperHalfCircleCounterClockwise) {
  Generated g = Generate("Arc", {}, ArcControls(Point(1, 0), Point(0, 1), Point(-1, 0)));
  ASSERT_EQ(0, g.result);
  const PointList& arc = g.points.at(0);
  ASSERT_EQ(316u, arc.size());
  ExpectNearEffect(Point(1, 0), arc.front());
  ExpectNearEffect(Point(-1, 0), arc.back());
  // A quarter turn of the unit circle is pi/2 along the arc, so that point must lie near (0,1).
  ExpectNearEffect(Point(0, 1), arc.PointAtDistance(float(M_PI / 2)), 0.01f);
}

TEST(GenerateArc, StartsAtTheFirstControlPoint) {
  struct Case {
    Point p0, p1, p2;
    float midy;
  } cases[] = {
      {{-1, 0}, {0, 1}, {1, 0}, 1},    // same sweep, reversed afterwards
      {{1, 0}, {0, -1}, {-1, 0}, -1},  // the lower half
  };
  // Reversed controls still start at p0; the middle point's y shows which half circle was drawn.
  for (const Case& c : cases) {
    Generated g = Generate("Arc", {}, ArcControls(c.p0, c.p1, c.p2));
    const PointList& arc = g.points.at(0);
    ExpectNearEffect(c.p0, arc.front());
    ExpectNearEffect(c.p2, arc.back());
    EXPECT_NEAR(c.midy, arc[arc.size() / 2].y, 0.01);
  }
}

TEST(GenerateArc, DegenerateControls) {
  // Collinear controls give -1, while four control points or two control lists give 0 or no lists
  // at all.
  EXPECT_EQ(-1, Generate("Arc", {}, ArcControls(Point(0, 0), Point(1, 1), Point(2, 2))).result);
  std::vector<PointList> four = {ListOf({{0, 0}, {1, 0}, {1, 1}, {0, 1}})};
  Generated g = Generate("Arc", {}, four);
  EXPECT_EQ(0, g.result);
  EXPECT_TRUE(g.points.empty());
  std::vector<PointList> two = {ListOf({{0, 0}, {1, 0}, {1, 1}}), ListOf({{0, 0}, {1, 0}, {1, 1}})};
  EXPECT_TRUE(Generate("Arc", {}, two).points.empty());
}

TEST(GenerateBaptistFan, OneArcIsTheLeftEdgeAndAQuarterCircle) {
  Generated g = Generate("BaptistFan", Fan(12, 1));
  ASSERT_EQ(0, g.result);
  const PointList& fan = g.points.at(0);
  ASSERT_GE(fan.size(), 3u);
  // Before centring the stroke spans (0,0) to (12,12); it is centred afterwards.
  ExpectNearEffect(Point(-6, -6), fan[0], 0.01f);
  ExpectNearEffect(Point(-6, 6), fan[1], 0.01f);
  EXPECT_NEAR(6, fan.back().x, 0.01);
  EXPECT_NEAR(-6, fan.back().y, 0.2);
}

TEST(GenerateBaptistFan, TwoArcsWithoutCurvesFollowTheAxes) {
  Generated g = Generate("BaptistFan", Fan(2, 2));
  const PointList& fan = g.points.at(0);
  // Centred by (-1, -1): the stroke starts at the origin and runs along x.
  ExpectNearEffect(Point(-1, -1), fan[0], 0.01f);
  ExpectNearEffect(Point(0, -1), fan[1], 0.01f);
  EXPECT_NEAR(1, fan.back().x, 0.01);
}

TEST(GenerateBaptistFan, CurvedJoinsMakeOneUnbrokenStrokeFromTheOriginToTheOuterArc) {
  Generated g = Generate("BaptistFan", Fan(10, 5, true, true));
  ASSERT_EQ(0, g.result);
  const PointList& fan = g.points.at(0);
  ASSERT_GT(fan.size(), 10u);
  // Before centring the stroke starts at the origin and ends at (10, 0).
  EXPECT_NEAR(10, fan.front().DistanceTo(fan.back()), 0.01);
  EXPECT_NEAR(fan.front().y, fan.back().y, 0.1);  // the last arc steps 0.01 rad
  for (unsigned i = 1; i < fan.size(); i++) EXPECT_LT(fan[i - 1].DistanceTo(fan[i]), 1.5f);
}

TEST(GenerateBaptistFan, BadSizesAndCounts) {
  // A negative size fails, while 0 and NaN succeed with one empty list; 0 arcs gives an empty
  // list, and a missing leftcurved fails.
  EXPECT_EQ(-1, Generate("BaptistFan", Fan(-1, 3)).result);
  for (double size : {0.0, std::numeric_limits<double>::quiet_NaN()}) {
    Generated g = Generate("BaptistFan", Fan(size, 3));
    EXPECT_EQ(0, g.result);
    ASSERT_EQ(1u, g.points.size());
    EXPECT_EQ(0u, g.points[0].size());
  }
  Generated none = Generate("BaptistFan", Fan(5, 0));
  EXPECT_EQ(0u, none.points.at(0).size());
  ParamMap missing = Fan(5, 3);
  missing.erase("leftcurved");
  EXPECT_EQ(-1, Generate("BaptistFan", missing).result);
}

// Parameters come from pattern files: absurd counts must neither stall the
// generator nor make it allocate without bound.
TEST(GeneratorLimits, HostileCountsFinishWithBoundedOutput) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* type;
    ParamMap params;
  } cases[] = {
      {"Spiral", Spiral(300000, 1, 2)},  // a float counter stops growing here
      {"Spiral", Spiral(1e30, 1, 2)},
      {"Spiral", Spiral(inf, 1, 2)},
      {"Spiral", Spiral(nan, 1, 2)},
      {"DoubleSpiral", Spiral(1e9, 0, 0)},
      {"DoubleSpiral", Spiral(inf, 0, 0)},
      {"Star", Star(INT_MAX, 3)},
      {"Star", Star(7, INT_MAX)},
      {"Rays", Rays(INT_MAX, "Full")},
      {"Rays", Rays(INT_MAX - 1, "Half")},
      {"BaptistFan", Fan(5, INT_MAX, true, true)},
      {"BaptistFan", Fan(1e30, 3, true, true)},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.type);
    Generated g = Generate(c.type, c.params);
    // Adds up the points over all lists; 2,000,000 is the bound that every hostile case must stay
    // under.
    unsigned total = 0;
    for (const PointList& list : g.points) total += list.size();
    EXPECT_LT(total, 2000000u);
  }
}

// Star with INT_MAX points gives MaxStarPoints+1 points, counting the closing repeat, and Full
// rays give exactly MaxRayLines points.
TEST(GeneratorLimits, CountsAreClampedNotRefused) {
  Generated star = Generate("Star", Star(INT_MAX, 1));
  EXPECT_EQ(unsigned(PointEffects::MaxStarPoints + 1), star.points.at(0).size());
  Generated rays = Generate("Rays", Rays(INT_MAX, "Full"));
  EXPECT_EQ(unsigned(PointEffects::MaxRayLines), rays.points.at(0).size());
}

}  // namespace
