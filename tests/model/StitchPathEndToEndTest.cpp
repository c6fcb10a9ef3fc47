/*
 * Loads a saved quilt from the fixtures folder into a fresh QuiltManager and generates its order
 * once in SetUp, discarding printed output, then checks the whole stitch path point by point,
 * walks it, and checks that the sewing position outlives a save and reload. loaded and generated
 * start at -1 so a SetUp that stops early fails the tests' first checks.
 */
#include <gtest/gtest.h>

#include "model/QuiltTestSupport.h"
#include "support/AppFixture.h"

using entities::Point;

namespace {

// TwoPatterns.vlq: a 2 in square from (0, 0), closed, sewn first; a zigzag
// (4, 0) (5, 1) (6, 0) reached by a jump stitch; a spare block; no overlap.
class TwoPatternsQuilt : public testsupport::AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    Glob::qmgr.reset(new QuiltManager);
    testing::internal::CaptureStdout();
    loaded = Glob::qmgr->LoadFile(std::string(MARLO_FIXTURES_DIR) + "/quilt/TwoPatterns.vlq");
    generated = Glob::qmgr->seqmgr->GenerateSequence();
    testing::internal::GetCapturedStdout();
  }
  SequenceManager& order() { return *Glob::qmgr->seqmgr; }

  int loaded = -1;
  int generated = -1;
};

TEST_F(TwoPatternsQuilt, LoadsGeneratesAndWalksItsStitchPath) {
  ASSERT_EQ(0, loaded);
  ASSERT_EQ(0, generated);
  EXPECT_EQ("TwoPatterns", Glob::qmgr->GetName());
  EXPECT_EQ(1u, Glob::qmgr->blocks.size());
  EXPECT_EQ(2u, order().current);

  // Every run is clipped to the sewing run's clip rectangle (unbounded
  // here): resampled every 0.025 in and thinned so that no stretch is longer
  // than 1 in, which keeps the first sample past 1 in on every side.
  const float r = float(M_SQRT2), k = 1.025f / float(M_SQRT2);
  const std::vector<SequencePoint>& path = order().sequence;
  const struct {
    Point at;
    TransitionType::TransitionType trans;
    bool dwell;
    float distance;
  } expected[] = {
      {{0, 0}, TransitionType::Continuous, false, 0},
      {{1.025f, 0}, TransitionType::Continuous, false, 1.025f},
      {{2, 0}, TransitionType::Continuous, true, 2},
      {{2, 1.025f}, TransitionType::Continuous, false, 3.025f},
      {{2, 2}, TransitionType::Continuous, true, 4},
      {{0.975f, 2}, TransitionType::Continuous, false, 5.025f},
      {{0, 2}, TransitionType::Continuous, true, 6},
      {{0, 0.975f}, TransitionType::Continuous, false, 7.025f},
      {{0, 0}, TransitionType::JumpStitch, true, 8},  // rests before the jump
      {{4, 0}, TransitionType::Continuous, true, 12},  // a 45 degree turn
      {{4 + k, k}, TransitionType::Continuous, false, 13.025f},
      {{5, 1}, TransitionType::Continuous, true, 12 + r},
      {{5 + k, 1 - k}, TransitionType::Continuous, false, 13.025f + r},
      {{6, 0}, TransitionType::Continuous, true, 12 + 2 * r},
  };
  ASSERT_EQ(sizeof expected / sizeof expected[0], path.size());
  for (size_t i = 0; i < path.size(); i++) {
    EXPECT_EQ(expected[i].at, Point(path[i])) << i;
    EXPECT_EQ(expected[i].trans, path[i].trans) << i;
    EXPECT_EQ(expected[i].dwell, path[i].dwell) << i;
    EXPECT_NEAR(expected[i].distance, path[i].distance, 1e-4) << i;
  }
  // Seven points dwell: three later corners, the return to (0, 0) before the jump, and the
  // zigzag's start, peak and end.
  EXPECT_EQ(7u, order().dwellpoints.size());
  EXPECT_EQ(std::vector<unsigned>({0, 9}), order().startpoints);
  EXPECT_EQ(std::vector<unsigned>({8, 13}), order().endpoints);

  // Walking it.
  EXPECT_EQ(Point(2, 0), Point(order().PointAtDistance(10)));  // on the jump
  const Point between = order().PointAtDistance(12 + 1.5f * r);
  EXPECT_NEAR(5.5f, between.x, 1e-4);
  EXPECT_NEAR(0.5f, between.y, 1e-4);
  // From 8 the next dwell lies strictly ahead at 12; the last dwell at or before 11 is the point
  // at 8, which carries the jump.
  EXPECT_EQ(12, order().NextDwellPoint(8).first.distance);
  EXPECT_EQ(TransitionType::JumpStitch, order().LastDwellPoint(11).first.trans);
  EXPECT_NEAR(90, order().AngleChange(1.5f, 1, 1), 0.01);
  // (5, 1.2) lies nearest the zigzag's peak at distance 12 + r.
  EXPECT_NEAR(12 + r, order().FindDistanceFromPoint(Point(5, 1.2f), 13, 1, false), 0.01);
  EXPECT_EQ(0, order().minx);
  EXPECT_EQ(6, order().maxx);
  EXPECT_EQ(0, order().miny);
  EXPECT_EQ(2, order().maxy);
}

TEST_F(TwoPatternsQuilt, TheSewingPositionSurvivesASaveAndLoad) {
  ASSERT_EQ(0, generated);
  // The position 13 is written with the file and read back; regenerating keeps it and the same 14
  // points.
  order().curdistance = 13;
  testsupport::TempRoot folder;
  testing::internal::CaptureStdout();
  ASSERT_EQ(0, Glob::qmgr->WriteFile(folder.Path("Sewn.vlq")));
  ASSERT_EQ(0, Glob::qmgr->LoadFile(folder.Path("Sewn.vlq")));
  ASSERT_EQ(0, order().GenerateSequence());
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(13, order().curdistance);
  EXPECT_EQ(14u, order().sequence.size());
}

}  // namespace
