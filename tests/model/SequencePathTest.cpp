/*
 * Checks how SequenceManager builds the stitch path from committed patterns and how it answers
 * questions along that path. StitchPath works on a fresh open quilt: patterns are added first,
 * then committed in sewing order through SetCurIName, SetCurTrans and CommitCur, and
 * GenerateSequence runs with its printed output kept in log. Walk skips generation and lays points
 * out directly, letting CalcDistanceData fill in running distances, so walking queries can be
 * checked against small hand-worked paths. Stretch checks that a clip rectangle with tweak set
 * rescales the unsewn rest of the order and writes the result into the pattern itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "app/DideveRid.h"
#include "model/QuiltTestSupport.h"
#include "support/AppFixture.h"
#include "view/View.h"

using entities::Point;
using namespace quilttest;

namespace {

// The open quilt with the application's configuration behind it.
class StitchPath : public testsupport::AppFixture {
 protected:
  // The fresh QuiltManager gives each test an empty quilt and order; order() reaches the order
  // through it, so that accessor only works after this runs.
  void SetUp() override {
    AppFixture::SetUp();
    Glob::qmgr.reset(new QuiltManager);
  }
  QuiltManager& open() { return *Glob::qmgr; }
  SequenceManager& order() { return *Glob::qmgr->seqmgr; }

  PatternManagerPtr AddPattern(const std::vector<Point>& points) {
    PatternManagerPtr pattern = Outline<PatternManager>(points);
    open().Add(pattern);
    return pattern;
  }
  // Commits the pattern to the order as the sequencing screen does.
  void Sew(const PatternManagerPtr& pattern, TransitionType::TransitionType t) {
    order().SetCurIName(pattern->GetIName());
    order().SetCurTrans(t);
    order().CommitCur();
  }
  // Printed output is kept in log so a test can look for messages such as the missing-pattern
  // notice; these tests expect 0 for a generated path and -1 when no quilt is open.
  int Generate() {
    testing::internal::CaptureStdout();
    int result = order().GenerateSequence();
    log = testing::internal::GetCapturedStdout();
    return result;
  }
  // Only coordinates are copied, so the result compares exactly against plain point lists while
  // transitions, dwell flags and distances are checked separately.
  std::vector<Point> PathPoints() {
    std::vector<Point> points;
    for (const SequencePoint& p : order().sequence) points.push_back(p);
    return points;
  }

  std::string log;
};

// Generation still succeeds, with an empty path, when the quilt holds a pattern but nothing was
// committed.
TEST_F(StitchPath, NothingCommittedGivesNoPath) {
  AddPattern(Square(1));
  EXPECT_EQ(0, Generate());
  EXPECT_TRUE(order().sequence.empty());
}

// The detached manager is not the quilt's own; with Glob::qmgr gone, generation refuses with -1
// and prints that the quilt is missing.
TEST_F(StitchPath, NoOpenQuiltIsRefused) {
  SequenceManager detached;
  detached.SetCurIName("1");
  detached.CommitCur();
  Glob::qmgr.reset();
  testing::internal::CaptureStdout();
  EXPECT_EQ(-1, detached.GenerateSequence());
  EXPECT_EQ("SequenceManager::GenerateSequence() Glob::qmgr returned null?\n",
            testing::internal::GetCapturedStdout());
}

TEST_F(StitchPath, AClosedLoopStitchesOverItsBeginning) {
  // With 0.1 in of end overlap the path returns to (0, 0) and goes on along the bottom edge,
  // sampled every 0.01 in, up to 0.1 in past its beginning.
  Glob::app->SetFloat("machine.endoverlapdist", 0.1f);
  Sew(AddPattern({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}), TransitionType::Continuous);
  ASSERT_EQ(0, Generate());

  std::vector<Point> expected = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  // The overlap samples are built by summing 0.01 in a float from 0 and are compared exactly, not
  // within a tolerance.
  for (float d = 0; d <= 0.1f; d += 0.01f) expected.push_back(Point(d, 0));
  EXPECT_EQ(expected, PathPoints());
  const std::vector<SequencePoint>& path = order().sequence;
  ASSERT_EQ(expected.size(), path.size());
  // Only the turning corners and the final overlap sample dwell; the start and the return to (0,
  // 0), where the path runs on straight, do not.
  EXPECT_FALSE(path[0].dwell);
  EXPECT_TRUE(path[1].dwell);
  EXPECT_TRUE(path[2].dwell);
  EXPECT_TRUE(path[3].dwell);
  EXPECT_FALSE(path[4].dwell);
  EXPECT_TRUE(path.back().dwell);
  // Distance keeps counting through the overlap: the square's perimeter of 4 plus how far along
  // the bottom edge the last sample lies.
  EXPECT_NEAR(4 + path.back().x, path.back().distance, 1e-5);
  EXPECT_EQ(4u, order().dwellpoints.size());
  EXPECT_EQ(std::vector<unsigned>({0}), order().startpoints);
  EXPECT_EQ(std::vector<unsigned>({unsigned(path.size() - 1)}), order().endpoints);
}

TEST_F(StitchPath, AJumpRestsOnTheLastPointBeforeIt) {
  // Adding a pattern empties the order: add first, then sew.
  PatternManagerPtr first = AddPattern({{0, 0}, {1, 0}});
  PatternManagerPtr second = AddPattern({{2, 0}, {2, 0.03f}, {3, 0.03f}});
  Sew(first, TransitionType::Continuous);
  Sew(second, TransitionType::JumpStitch);
  ASSERT_EQ(0, Generate());
  const std::vector<SequencePoint>& path = order().sequence;
  ASSERT_EQ(5u, path.size());
  // The jump is recorded on (1, 0), the last point of the first pattern, which also dwells; the
  // second pattern starts at index 2, giving starts {0, 2} and ends {1, 4}.
  EXPECT_EQ(TransitionType::JumpStitch, path[1].trans);
  EXPECT_TRUE(path[1].dwell);
  EXPECT_EQ(TransitionType::Continuous, path[2].trans);
  EXPECT_FALSE(path[3].dwell) << "within 0.05 in after the jump";
  EXPECT_TRUE(path[4].dwell);
  EXPECT_EQ(std::vector<unsigned>({0, 2}), order().startpoints);
  EXPECT_EQ(std::vector<unsigned>({1, 4}), order().endpoints);
}

// A unit-radius arc turning 0.1 radian per point never dwells along the way; only its last point
// becomes a dwell point.
TEST_F(StitchPath, AGentleCurveRestsOnlyAtItsEnd) {
  std::vector<Point> arc;
  for (int i = 0; i <= 20; i++) arc.push_back(Point(std::cos(i * 0.1f), std::sin(i * 0.1f)));
  Sew(AddPattern(arc), TransitionType::Continuous);
  ASSERT_EQ(0, Generate());
  ASSERT_EQ(1u, order().dwellpoints.size());
  EXPECT_EQ(arc.back(), Point(order().dwellpoints[0]));
}

TEST_F(StitchPath, ADeletedPatternLeavesTheOrder) {
  PatternManagerPtr gone = AddPattern({{0, 0}, {1, 0}});
  PatternManagerPtr kept = AddPattern({{5, 0}, {6, 0}});
  Sew(gone, TransitionType::Continuous);
  Sew(kept, TransitionType::TieOff);
  open().Remove(gone);  // empties the order: build it again with the stale name
  Sew(gone, TransitionType::Continuous);
  Sew(kept, TransitionType::TieOff);
  // Removing a pattern empties the order, so its stale name is committed again; generation still
  // succeeds, prints a notice, moves the live name first with an empty name after it, sets current
  // to 1 and lays down only the kept pattern, led by its TieOff.
  ASSERT_EQ(0, Generate());
  EXPECT_NE(std::string::npos, log.find("Unable to find pattern, index: 0"));
  EXPECT_EQ(std::vector<std::string>({kept->GetIName(), ""}), order().patinames);
  EXPECT_EQ(1u, order().current);
  EXPECT_EQ(std::vector<Point>({{5, 0}, {6, 0}}), PathPoints());
  EXPECT_EQ(TransitionType::TieOff, order().sequence[0].trans);
}

TEST_F(StitchPath, TheSewingPositionStaysOnItsSpot) {
  PatternManagerPtr first = AddPattern({{0, 0}, {1, 0}});
  PatternManagerPtr second = AddPattern({{5, 0}, {8, 0}});
  Sew(first, TransitionType::Continuous);
  Sew(second, TransitionType::Continuous);
  ASSERT_EQ(0, Generate());
  order().curdistance = 6.5f;
  // Worked: the first line ends at distance 1 and the travel to (5, 0) adds 4, so 6.5 sits at
  // (6.5, 0); moving the first pattern to (-1, 0)..(0, 0) makes the travel 5, so the same spot
  // regenerates at 1 + 5 + 1.5 = 7.5.
  first->SetOffset(-1, 0, false);
  ASSERT_EQ(0, Generate());
  EXPECT_FLOAT_EQ(7.5f, order().curdistance);
  EXPECT_EQ(Point(6.5f, 0), Point(order().PointAtDistance(order().curdistance)));
}

TEST_F(StitchPath, APositionLoadedWithoutAPathIsKept) {
  // The first generation after loading has no old path to find a spot on.
  Sew(AddPattern({{-1, 0}, {1, 0}}), TransitionType::Continuous);
  order().curdistance = 1.5f;
  ASSERT_EQ(0, Generate());
  // The loaded 1.5 survives unchanged, since there is no earlier path to map it from.
  EXPECT_EQ(1.5f, order().curdistance);
}

TEST_F(StitchPath, EstimatesAddTheOrderedPatterns) {
  PatternManagerPtr square = AddPattern(Square(1));
  PatternManagerPtr line = AddPattern({{5, 0}, {8, 0}});
  AddPattern({{0, 0}, {100, 0}});
  Sew(square, TransitionType::Continuous);
  Sew(line, TransitionType::Continuous);
  // The never-committed 100 in line adds nothing: 7 is the committed line's 3 plus 4 for the
  // square, and both estimates give 7 here.
  EXPECT_FLOAT_EQ(7, order().SequenceLengthEstimate());
  EXPECT_EQ(7, order().SequenceSizeEstimate());
}

// Walking a path set up point by point.
class Walk : public ::testing::Test {
 protected:
  // CalcDistanceData replaces the zero distances pushed here with each point's running distance
  // from the start.
  void SetPath(const std::vector<Point>& points) {
    order.sequence.clear();
    for (const Point& p : points)
      order.sequence.push_back(SequencePoint(p, TransitionType::Continuous, false, 0));
    order.CalcDistanceData();
  }
  // Copies whole points, distances included, so it must follow SetPath, and every index must lie
  // within the path.
  void Dwell(const std::vector<unsigned>& indices) {
    order.dwellpoints.clear();
    for (unsigned i : indices) order.dwellpoints.push_back(order.sequence[i]);
  }
  SequenceManager order;
};

TEST_F(Walk, NoOrOnePointGivesNeutralAnswers) {
  // With no points, PointAtDistance prints a notice and returns the origin, and the other queries
  // answer -1, false or 0.
  testing::internal::CaptureStdout();
  EXPECT_EQ(Point(0, 0), Point(order.PointAtDistance(3)));
  EXPECT_EQ("SequenceManager::PointAtDistance() sequence is blank\n",
            testing::internal::GetCapturedStdout());
  EXPECT_EQ(-1, order.SequencePointAt(1));
  EXPECT_EQ(-1, order.NextDwellPointIn(0));
  EXPECT_FALSE(order.LastDwellPoint(5).second);
  EXPECT_EQ(0, order.AngleChange(0, 1, 10));
  EXPECT_EQ(0, order.FindDistanceFromPoint(Point(1, 1), 0, 1, false));

  // A single point answers every distance, even negative, NaN or infinite, with itself.
  SetPath({{2, 3}});
  for (float d : {-1.0f, 0.0f, 0.5f, NAN, INFINITY})
    EXPECT_EQ(Point(2, 3), Point(order.PointAtDistance(d))) << d;
  EXPECT_EQ(0, order.SequencePointAt(7));
  EXPECT_EQ(0, order.AngleChange(0, 1, 10));
  EXPECT_EQ(0, order.FindDistanceFromPoint(Point(2, 3), 0, 1, true));
}

TEST_F(Walk, PointAtDistanceOnAStraightSegment) {
  SetPath({{0, 0}, {1, 0}});
  order.sequence[0].trans = TransitionType::JumpStitch;
  SequencePoint p = order.PointAtDistance(0.25f);
  EXPECT_EQ(Point(0.25f, 0), Point(p));
  // An interpolated point takes Continuous and no dwell rather than the jump of the point it
  // starts from; only a distance right at the start, 0.0005 here, returns that point's jump.
  EXPECT_EQ(TransitionType::Continuous, p.trans);
  EXPECT_FALSE(p.dwell);
  EXPECT_EQ(0.25f, p.distance);
  EXPECT_EQ(TransitionType::JumpStitch, order.PointAtDistance(0.0005f).trans);
  // Past the end the last point comes back with its own distance of 1, not the asked 5.
  EXPECT_EQ(Point(1, 0), Point(order.PointAtDistance(5)));
  EXPECT_EQ(1, order.PointAtDistance(5).distance);
}

TEST_F(Walk, TheHalvingSearchFindsTheSameSegmentAsAScan) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> step(0, 0.3f);
  std::vector<Point> points = {{0, 0}};
  // Every third step is horizontal, so segments vary in length and direction.
  for (int i = 1; i < 3000; i++)
    points.push_back(points.back() + Point(step(random), i % 3 == 0 ? 0 : step(random)));
  SetPath(points);
  const std::vector<SequencePoint>& path = order.sequence;
  std::uniform_real_distribution<float> at(0.002f, path.back().distance);
  for (int trial = 0; trial < 2000; trial++) {
    const float d = at(random);
    // Reference scan: step forward while the next point is not past d, never beyond the last
    // segment, then interpolate; a d equal to a point's distance starts its segment at that point.
    size_t e = 0;
    while (e + 2 < path.size() && path[e + 1].distance <= d) e++;
    const float t = (d - path[e].distance) / path[e].DistanceTo(path[e + 1]);
    const Point expected = Point(path[e]) + (Point(path[e + 1]) - path[e]) * t;
    const Point found = order.PointAtDistance(d);
    EXPECT_NEAR(expected.x, found.x, 1e-3) << d;
    EXPECT_NEAR(expected.y, found.y, 1e-3) << d;
  }
}

TEST_F(Walk, DwellPointsAheadAndBehind) {
  SetPath({{0, 0}, {1, 0}, {2, 0}, {3, 0}});
  Dwell({1, 3});
  // NextDwellPoint looks strictly ahead, so from 1 it finds 3, while LastDwellPoint includes the
  // asked distance, so from 1 it finds 1; NextDwellPointIn gives the remaining length, 3 - 2.5 =
  // 0.5, or -1 when nothing lies ahead.
  EXPECT_EQ(3, order.NextDwellPoint(1).first.distance);
  EXPECT_EQ(1, order.NextDwellPoint(0.5f).first.distance);
  EXPECT_FLOAT_EQ(0.5f, order.NextDwellPointIn(2.5f));
  EXPECT_FALSE(order.NextDwellPoint(3).second);
  EXPECT_EQ(-1, order.NextDwellPointIn(3));
  EXPECT_EQ(1, order.LastDwellPoint(1).first.distance);
  EXPECT_TRUE(order.LastDwellPoint(2.9f).second);
  EXPECT_FALSE(order.LastDwellPoint(0.5f).second);
  // SequencePointAt gives the nearest index: 1.4 is nearer 1 than 2, and 1.5, halfway, stays at 1.
  EXPECT_EQ(1, order.SequencePointAt(1.4f));
  EXPECT_EQ(1, order.SequencePointAt(1.5f)) << "ties keep the earlier point";
}

TEST_F(Walk, TurningAhead) {
  SetPath({{0, 0}, {1, 0}, {2, 0}, {3, 0}});
  // A straight path gives 0; the corner at distance 1, ahead of 0.5, gives 90 degrees in both
  // calls, while from 1.5 the rest runs straight up and gives 0.
  EXPECT_EQ(0, order.AngleChange(0, 2, 2));
  SetPath({{0, 0}, {1, 0}, {1, 1}, {1, 2}});
  EXPECT_NEAR(90, order.AngleChange(0.5f, 1, 1), 0.01);
  EXPECT_NEAR(90, order.AngleChange(0.5f, 1, 2), 0.01);
  EXPECT_EQ(0, order.AngleChange(1.5f, 1, 1));
}

TEST_F(Walk, FindingTheNeedleOnThePath) {
  SetPath({{0, 0}, {1, 0}, {2, 0}});
  // (1, 0.5) is nearest the path at (1, 0), distance 1, whichever way the last flag is set.
  EXPECT_NEAR(1, order.FindDistanceFromPoint(Point(1, 0.5f), 1, 0.5f, false), 0.01);
  EXPECT_NEAR(1, order.FindDistanceFromPoint(Point(1, 0), 1.2f, 0.5f, true), 0.01);
  // Equally near on both sides of a fold: the forward scan keeps the later sample.
  SetPath({{0, 0}, {1, 0}, {0, 0}});
  EXPECT_NEAR(1.5f, order.FindDistanceFromPoint(Point(0.5f, 0.2f), 1, 1, false), 0.011);
}

TEST_F(Walk, TouchingThePathButNotTheTravelBetweenPatterns) {
  Glob::view.reset(new View(gui::core::Rect(0, 0, 768, 682)));
  SetPath({{1, 1}, {5, 1}, {5, 9}, {9, 9}});
  // Ends at indices 1 and 3 make the segment from (5, 1) to (5, 9) the travel between two
  // patterns, which a touch never picks.
  order.endpoints = {1, 3};
  // Inches become pixels at 20 per inch, with y counted up from the bottom of the 682 pixel view.
  auto touch = [&](float x, float y) {
    return order.GetSequencePointNearScreenPoint(TouchOnView(int(x * 20), int(682 - y * 20)));
  };
  // A touch 0.2 in above the first segment lands on (3, 1), 2 in along the path.
  std::pair<SequencePoint, bool> found = touch(3, 1.2f);
  ASSERT_TRUE(found.second);
  EXPECT_NEAR(3, found.first.x, 0.011);
  EXPECT_FLOAT_EQ(1, found.first.y);
  EXPECT_NEAR(2, found.first.distance, 0.011);
  EXPECT_FALSE(touch(5, 5).second) << "travel";
  EXPECT_TRUE(touch(7, 9).second);
  Glob::view.reset();
  // Without a view, no touch finds anything.
  EXPECT_FALSE(touch(3, 1.2f).second);
}

class Stretch : public OpenQuiltTest {};
TEST_F(Stretch, TheRestOfThePathStretchesIntoTheClipRectangleForGood) {
  PatternManagerPtr sewn = Outline<PatternManager>({{-1, 0}, {0, 0}});
  PatternManagerPtr rest = Outline<PatternManager>({{0, 0}, {2, 0}, {2, 2}});
  open().Add(sewn);
  open().Add(rest);
  SequenceManager& order = *open().seqmgr;
  for (const PatternManagerPtr& p : {sewn, rest}) {
    order.SetCurIName(p->GetIName());
    order.CommitCur();
  }
  // Worked: the first pattern is sewn up to distance 1, and the rest, (0, 0) to (2, 0) to (2, 2),
  // is stretched from tweakref (0, 0) into the 4 by 4 clip rectangle, doubling it to (4, 0) and
  // (4, 4).
  order.SetAllClips(4, 4, 0, 0);
  order.tweak = true;
  order.tweakref = Point(0, 0);
  order.curdistance = 1;  // the first pattern is sewn
  testing::internal::CaptureStdout();
  ASSERT_EQ(0, order.GenerateSequence());
  testing::internal::GetCapturedStdout();
  std::vector<Point> path;
  for (const SequencePoint& p : order.sequence) path.push_back(p);
  EXPECT_EQ(std::vector<Point>({{-1, 0}, {0, 0}, {4, 0}, {4, 4}}), path);
  // Recomputed from scratch, the pattern's own points end at (4, 4) while its scale stays 1, so
  // the stretch lives in its points; the sewn pattern keeps its first point at (-1, 0).
  rest->SetTainted();
  rest->CalcTrans(0);
  EXPECT_EQ(Point(4, 4), rest->pointstran[0].back()) << "baked into the pattern";
  EXPECT_EQ(1, rest->scale);
  EXPECT_EQ(Point(-1, 0), sewn->pointstran[0].front()) << "sewn part untouched";
}

}  // namespace
