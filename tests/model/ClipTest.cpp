/*
 * Tests how a pattern's transformed point lists are clipped to a square block in the global quilt
 * manager, and how a list that leaves the block and comes back is joined. The Clip fixture puts a
 * fresh QuiltManager in Glob::qmgr holding a 4 x 4 block from (0, 0) to (4, 4). Clipped builds a
 * throwaway PatternManager from the given lists, names that block in clipToBlock, runs ClipPoints
 * and returns the pieces. Application settings choose the joining transition and a cutoff
 * distance, and Configure sets both before Clipped is called. One test without the fixture checks
 * that a segment with huge coordinates still finishes.
 */
#include <gtest/gtest.h>

#include "app/DideveRid.h"
#include "model/QuiltTestSupport.h"
#include "support/AppFixture.h"

using entities::Point;
using namespace quilttest;

namespace {

// The open quilt with a 4 x 4 in clip block from (0, 0) to (4, 4).
class Clip : public testsupport::AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    // A new manager per test keeps blocks and zones added by one test out of the next; SquareBlock
    // with centre (2, 2) and side 4 spans (0, 0) to (4, 4).
    Glob::qmgr.reset(new QuiltManager);
    block = SquareBlock(Point(2, 2), 4);
    Glob::qmgr->Add(block);
  }
  // Clips `lists` (quilt coordinates, as transformed) to the block.
  std::vector<PointList> Clipped(const std::vector<std::vector<Point>>& lists,
                                 TransitionType::TransitionType t = TransitionType::Continuous) {
    PatternManager pattern;
    for (const std::vector<Point>& list : lists) {
      pattern.pointstran.emplace_back();
      pattern.pointstran.back().ps = list;
      // Every list gets the same transition t, so a test can see whether clipping kept it or
      // replaced it.
      pattern.pointstran.back().SetTransType(t);
    }
    // ClipPoints is pointed at the block by its name, so the block must already be in Glob::qmgr,
    // as SetUp ensures.
    pattern.clipToBlock = block->GetIName();
    // Anything ClipPoints prints goes into the capture and is thrown away.
    testing::internal::CaptureStdout();
    pattern.ClipPoints();
    testing::internal::GetCapturedStdout();
    // After ClipPoints, pointstran holds the clipped pieces rather than the input lists.
    return pattern.pointstran;
  }
  void Configure(const std::string& transition, float cutoff) {
    Glob::app->SetStr("pattern.clippingtransitiontype", transition);
    Glob::app->SetFloat("pattern.blockclipautojumpstitchcutoffdist", cutoff);
  }

  BlockManagerPtr block;
};

// Points where a path meets an edge are computed, so they are compared within 0.002 rather than
// exactly.
void ExpectNear(Point expected, Point found) {
  EXPECT_NEAR(expected.x, found.x, 0.002);
  EXPECT_NEAR(expected.y, found.y, 0.002);
}

TEST_F(Clip, APatternInsideComesBackAsItWas) {
  std::vector<PointList> pieces = Clipped({{{1, 1}, {2, 1}}, {{2, 2}, {3, 2}, {3, 3}}},
                                          TransitionType::TieOff);
  ASSERT_EQ(2u, pieces.size());
  EXPECT_EQ(std::vector<Point>({{1, 1}, {2, 1}}), pieces[0].ps);
  EXPECT_EQ(TransitionType::TieOff, pieces[0].TransType());
  EXPECT_EQ(std::vector<Point>({{2, 2}, {3, 2}, {3, 3}}), pieces[1].ps);
}

// The first list ends at (2, 1), where the second begins, so the first piece is expected to end
// Continuous even though JumpStitch was given.
TEST_F(Clip, AListStartingWhereThePieceBeforeEndedContinuesIt) {
  std::vector<PointList> pieces =
      Clipped({{{1, 1}, {2, 1}}, {{2, 1}, {3, 1}}}, TransitionType::JumpStitch);
  ASSERT_EQ(2u, pieces.size());
  EXPECT_EQ(TransitionType::Continuous, pieces[0].TransType());
}

TEST_F(Clip, APatternOutsideVanishes) {
  EXPECT_TRUE(Clipped({{{5, 5}, {9, 5}}}).empty());
}

// The list goes up x = 1 and leaves at (1, 4), crosses above the block and comes back in at (3,
// 4). The expected pieces are the run up to the exit, a two-point path along the top edge from (1,
// 4) to (3, 4), and the run back down, which keeps the TieOff it was given.
TEST_F(Clip, LeavingAndComingBackRunsAlongTheOutline) {
  // Empty values read as missing keys.
  Glob::app->SetStr("pattern.clippingtransitiontype", "");
  Glob::app->SetStr("pattern.blockclipautojumpstitchcutoffdist", "");
  std::vector<PointList> pieces =
      Clipped({{{1, 1}, {1, 6}, {3, 6}, {3, 1}}}, TransitionType::TieOff);
  ASSERT_EQ(3u, pieces.size());
  ExpectNear(Point(1, 1), pieces[0].front());
  ExpectNear(Point(1, 4), pieces[0].back());
  EXPECT_EQ(TransitionType::Continuous, pieces[0].TransType());
  ASSERT_EQ(2u, pieces[1].size());
  ExpectNear(Point(1, 4), pieces[1].front());
  ExpectNear(Point(3, 4), pieces[1].back());
  EXPECT_EQ(TransitionType::Continuous, pieces[1].TransType());
  ExpectNear(Point(3, 4), pieces[2].front());
  ExpectNear(Point(3, 1), pieces[2].back());
  EXPECT_EQ(TransitionType::TieOff, pieces[2].TransType());
}

// Each case names the transition setting, the cutoff, the gap along the top edge between exit and
// re-entry, the expected piece count and how the first piece ends. Three pieces means a path along
// the outline was sewn. In the Tie-Off rows with cutoff 0.5, a gap of 0.4 is sewn along the
// outline, while a gap of 0.6 gets the configured TieOff instead.
TEST_F(Clip, TheConfigurationDecidesWhichPathsAreSewn) {
  const struct {
    const char* transition;
    float cutoff;
    float gap;
    size_t pieces;
    TransitionType::TransitionType firstends;
  } cases[] = {
      {"None", -1, 2, 2, TransitionType::JumpStitch},
      {"Continuous", 0.1f, 2, 3, TransitionType::Continuous},
      {"Tie-Off", 0.5f, 0.6f, 2, TransitionType::TieOff},
      {"Tie-Off", 0.5f, 0.4f, 3, TransitionType::Continuous},
      {"Jumpstitch", 0.5f, 0.6f, 2, TransitionType::JumpStitch},
  };
  for (const auto& c : cases) {
    Configure(c.transition, c.cutoff);
    // The list leaves through the top edge at x = 1 and comes back at x = 1 + gap.
    std::vector<PointList> pieces = Clipped({{{1, 1}, {1, 6}, {1 + c.gap, 6}, {1 + c.gap, 1}}});
    ASSERT_EQ(c.pieces, pieces.size()) << c.transition << " " << c.gap;
    EXPECT_EQ(c.firstends, pieces[0].TransType()) << c.transition << " " << c.gap;
  }
}

// The zone spans (1, 3) to (3, 5). The line along y = 3.5 goes into it at x = 1 and out at x = 3,
// and the middle piece goes round the zone's outline: down 0.5, across 2 and up 0.5, for a length
// of 3.
TEST_F(Clip, NoSewZonesAreCutOutButNeverJoinedToTheClipBlock) {
  Configure("Continuous", -1);
  BlockManagerPtr zone = SquareBlock(Point(2, 4), 2);  // from (1, 3) to (3, 5)
  zone->nosewzone = true;
  Glob::qmgr->Add(zone);
  // Along y = 2 the zone is missed; along y = 3.5 the line runs into it and
  // back out, and the path goes round the zone's outline.
  std::vector<PointList> pieces = Clipped({{{0.5f, 3.5f}, {3.5f, 3.5f}}});
  ASSERT_EQ(3u, pieces.size());
  ExpectNear(Point(1, 3.5f), pieces[0].back());
  ExpectNear(Point(1, 3.5f), pieces[1].front());
  ExpectNear(Point(3, 3.5f), pieces[1].back());
  EXPECT_NEAR(3, pieces[1].Length(), 0.01) << "the shorter way round: down, across, up";
  // Out through the clip block's edge and back in through the zone: no path.
  pieces = Clipped({{{2, 1}, {5, 1}, {5, 4.5f}, {2, 4.5f}, {2, 2}}});
  ASSERT_EQ(2u, pieces.size());
  ExpectNear(Point(4, 1), pieces[0].back());
  ExpectNear(Point(2, 3), pieces[1].front());
  EXPECT_EQ(TransitionType::JumpStitch, pieces[0].TransType());
}

// When the clip block itself carries the no-sew flag, a list inside it is still kept whole.
TEST_F(Clip, AClipBlockFlaggedAsZoneStillOnlyClips) {
  block->nosewzone = true;
  std::vector<PointList> pieces = Clipped({{{1, 1}, {2, 1}}});
  ASSERT_EQ(1u, pieces.size());
  EXPECT_EQ(std::vector<Point>({{1, 1}, {2, 1}}), pieces[0].ps);
}

// The line runs along y = 1 from x = -5 to 15. With the sequence clips set, every sequence point
// must lie within x 2 to 6, and the final distance of 4 equals that span.
TEST_F(Clip, TheStitchPathStaysInsideTheClipRectangle) {
  PatternManagerPtr pattern = Outline<PatternManager>({{-5, 1}, {15, 1}});
  Glob::qmgr->Add(pattern);
  SequenceManager& order = *Glob::qmgr->seqmgr;
  order.SetAllClips(3, 6, 0, 2);
  // The pattern is made the sequence's current element and committed before the sequence is
  // generated.
  order.SetCurIName(pattern->GetIName());
  order.CommitCur();
  testing::internal::CaptureStdout();
  ASSERT_EQ(0, order.GenerateSequence());
  testing::internal::GetCapturedStdout();
  ASSERT_FALSE(order.sequence.empty());
  for (const SequencePoint& p : order.sequence) {
    EXPECT_GE(p.x, 2 - 0.001f);
    EXPECT_LE(p.x, 6 + 0.001f);
  }
  EXPECT_NEAR(4, order.sequence.back().distance, 0.01);
  // Clipping for the sequence leaves the pattern's own clip block name empty and its points
  // unchanged; the last point is still (15, 1).
  EXPECT_EQ("", pattern->GetClipToBlock());
  EXPECT_EQ(Point(15, 1), pattern->pointstran[0].back());
}

// Damaged files can hold coordinates far beyond any frame: clipping such a
// segment must still come to an end.
TEST(ClipFarAway, ASegmentTooLongForItsStepsStillEnds) {
  // Without the fixture, this test sets up its own global manager and clears it again at the end.
  Glob::qmgr.reset(new QuiltManager);
  BlockManagerPtr block = SquareBlock(Point(2, 2), 4);
  Glob::qmgr->Add(block);
  PatternManager pattern;
  pattern.pointstran.emplace_back();
  pattern.pointstran.back().ps = {{-1e9f, 1}, {1e9f, 1}};
  pattern.clipToBlock = block->GetIName();
  testing::internal::CaptureStdout();
  pattern.ClipPoints();
  testing::internal::GetCapturedStdout();
  // At most one piece may remain; the test mainly checks that ClipPoints returns at all.
  EXPECT_LE(pattern.pointstran.size(), 1u);
  Glob::qmgr.reset();
}

}  // namespace
