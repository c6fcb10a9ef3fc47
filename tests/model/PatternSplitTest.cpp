/*
 * Tests CutSelectedPatternAt, which splits the one selected pattern of an open quilt at a drawn
 * point into the original and a new pattern after it. The PatternSplit fixture rebuilds the quilt
 * through Fresh so that it holds only the named, commented kRuns pattern. The cases check where
 * the cut falls, that no length is lost, the transitions, name, comment and selection of the new
 * part, undo through the pattern stack, cutting a rotated pattern where it is drawn, and refusal
 * without any change.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/PatternReshape.h"
#include "model/QuiltTestSupport.h"
#include "model/ReshapeTestSupport.h"

using namespace reshapetest;
using TransitionType::JumpStitch;
using TransitionType::TieOff;

namespace {

// Three stitch lines: an L, a tie-off jump to a second L, a jump to a bar.
const std::vector<Stitches> kRuns = {{{{0, 0}, {4, 0}, {4, 2}}, TieOff},
                                {{{6, 2}, {6, 4}, {8, 4}}, JumpStitch},
                                {{{10, 4}, {12, 4}}, TieOff}};

class PatternSplit : public quilttest::OpenQuiltTest {
 protected:
  // Table tests call Fresh again for each case, so SetUp and each case start from the same state.
  void SetUp() override { Fresh(); }
  // A new open quilt holding only the pattern of kRuns.
  void Fresh() {
    OpenQuiltTest::SetUp();
    pattern = PatternOf(kRuns);
    pattern->SetName("Vine");
    pattern->comment = "border";
    open().Add(pattern);
  }
  PatternManagerPtr pattern;
};

// Point (5,2) lies on the tie-off jump between (4,2) and (6,2), so the cut falls between lists
// with no added point; (4,0) ends one segment and starts the next, and the later segment wins,
// which leaves the first part ending (4,0),(4,0).
TEST_F(PatternSplit, CutsWhereThePointLiesAndLosesNoStitch) {
  const struct {
    const char* where;
    Point p;
    std::vector<PointRun> first, second;
  } cases[] = {
      {"mid-segment", {2, 0}, {{{0, 0}, {2, 0}}}, {{{2, 0}, {4, 0}, {4, 2}}, {{6, 2}, {6, 4}, {8, 4}}, {{10, 4}, {12, 4}}}},
      {"a list's first segment",
       {6, 3},
       {{{0, 0}, {4, 0}, {4, 2}}, {{6, 2}, {6, 3}}},
       {{{6, 3}, {6, 4}, {8, 4}}, {{10, 4}, {12, 4}}}},
      {"a list's last segment",
       {7, 4},
       {{{0, 0}, {4, 0}, {4, 2}}, {{6, 2}, {6, 4}, {7, 4}}},
       {{{7, 4}, {8, 4}}, {{10, 4}, {12, 4}}}},
      {"a transition", {5, 2}, {{{0, 0}, {4, 0}, {4, 2}}}, {{{6, 2}, {6, 4}, {8, 4}}, {{10, 4}, {12, 4}}}},
      {"a transition and a segment at once",
       {6, 2},
       {{{0, 0}, {4, 0}, {4, 2}}},
       {{{6, 2}, {6, 4}, {8, 4}}, {{10, 4}, {12, 4}}}},
      {"a shared point (the later segment wins)",
       {4, 0},
       {{{0, 0}, {4, 0}, {4, 0}}}, {{{4, 0}, {4, 2}}, {{6, 2}, {6, 4}, {8, 4}}, {{10, 4}, {12, 4}}}},
  };
  for (const auto& c : cases) {
    Fresh();
    const float before = TotalLength(*pattern);
    open().SetCurrentPattern(pattern);
    ASSERT_TRUE(CutSelectedPatternAt(open(), c.p)) << c.where;
    ASSERT_EQ(open().patterns.size(), 2u) << c.where;
    EXPECT_EQ(open().patterns[0], pattern) << c.where;
    PatternManager& second = *open().patterns[1];
    EXPECT_TRUE(SameLines(c.first, DrawnLines(*pattern))) << c.where;
    EXPECT_TRUE(SameLines(c.second, DrawnLines(second))) << c.where;
    // The two parts' lengths must add up to the original within 0.001, so a cut adds the cut point
    // to both sides but loses no stitch.
    EXPECT_NEAR(TotalLength(*pattern) + TotalLength(second), before, 0.001) << c.where;
    EXPECT_EQ(DrawnTransitions(second).back(), TieOff) << c.where;
    EXPECT_TRUE(open().notsaved) << c.where;
    // One undo entry is pushed, and popping it must bring back the single original pattern with
    // its original lines.
    EXPECT_EQ(open().mpmstackpos, 1u) << c.where;

    open().PopUndoStack();
    ASSERT_EQ(open().patterns.size(), 1u) << c.where;
    EXPECT_TRUE(SameLines(DrawnLines(*PatternOf(kRuns)), DrawnLines(*open().patterns[0]))) << c.where;
  }
}

TEST_F(PatternSplit, KeepsTheJumpKindsOfBothParts) {
  open().SetCurrentPattern(pattern);
  // The cut falls in the JumpStitch list: the first part ends TieOff then JumpStitch, and the
  // second keeps JumpStitch on its leading piece and ends with TieOff.
  ASSERT_TRUE(CutSelectedPatternAt(open(), Point(7, 4)));
  EXPECT_EQ(DrawnTransitions(*pattern), (std::vector<TransitionType::TransitionType>{TieOff, JumpStitch}));
  EXPECT_EQ(DrawnTransitions(*open().patterns[1]), (std::vector<TransitionType::TransitionType>{JumpStitch, TieOff}));
}

TEST_F(PatternSplit, TheNewPartHasNoNameButTheComment) {
  const std::string iname = pattern->iname;
  open().SetCurrentPattern(pattern);
  ASSERT_TRUE(CutSelectedPatternAt(open(), Point(2, 0)));
  PatternManagerPtr second = open().patterns[1];
  EXPECT_EQ(pattern->name, "Vine");
  EXPECT_EQ(pattern->iname, iname);
  EXPECT_EQ(second->name, "");
  EXPECT_NE(second->iname, iname);
  EXPECT_EQ(second->comment, "border");
  EXPECT_EQ(open().curpats, std::vector<PatternManagerPtr>{second});
}

TEST_F(PatternSplit, ATurnedPatternIsCutWhereItIsDrawn) {
  pattern->SetRotation(90, false);
  const std::vector<PointRun> drawn = DrawnLines(*pattern);
  // The midpoint of the first drawn segment after a 90 degree turn; the first part must be that
  // drawn half with rotation reset to 0.
  const Point p = (drawn[0][0] + drawn[0][1]) * 0.5;
  open().SetCurrentPattern(pattern);
  ASSERT_TRUE(CutSelectedPatternAt(open(), p));
  EXPECT_TRUE(SameLines({{drawn[0][0], p}}, DrawnLines(*pattern)));
  EXPECT_EQ(pattern->rotation, 0);
}

TEST_F(PatternSplit, RefusesWithoutChangeOffThePathAtItsEndsOrWithoutOneSelection) {
  const struct {
    const char* why;
    Point p;
    int selected;
  } cases[] = {
      {"off the path", {5, 5}, 1},
      {"the first point", {0, 0.0005f}, 1},
      {"the last point", {12, 4}, 1},
      {"nothing selected", {2, 0}, 0},
      {"two selected", {2, 0}, 2},
  };
  testing::internal::CaptureStdout();
  for (const auto& c : cases) {
    Fresh();
    if (c.selected == 2) open().Add(PatternOf({{{{20, 0}, {22, 0}}, TieOff}}));
    // curpats gets 0, 1 or 2 entries of pattern; the extra pattern added for the two-selected case
    // is not itself selected.
    open().curpats.assign(size_t(c.selected), pattern);
    const size_t count = open().patterns.size();
    EXPECT_FALSE(CutSelectedPatternAt(open(), c.p)) << c.why;
    EXPECT_EQ(open().patterns.size(), count) << c.why;
    // A refused cut must push no undo entry and leave the pattern count and lines unchanged.
    EXPECT_TRUE(open().mpmstack.empty()) << c.why;
    EXPECT_TRUE(SameLines(DrawnLines(*PatternOf(kRuns)), DrawnLines(*pattern))) << c.why;
  }
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_NE(log.find("Was unable to find the split point in pointstran"), std::string::npos);
}

}  // namespace
