/*
 * These tests drive the Combine screen through ReshapeFixture on quilts made of line patterns. A
 * touch on a pattern makes it the candidate, and next.but takes it into the chain, stored in
 * joinpats. Each join records a transition in ttypes: an end close to the next start runs on as
 * Continuous, while a wider gap puts the screen in Connect mode to ask. The buttons offered, the
 * instruction text and the screen mode are checked after each step. Finishing joins the chain, and
 * back leaves without joining.
 */
#include <gtest/gtest.h>

#include <functional>

#include "ReshapeFixture.h"
#include "screens/designer/Combine.h"
#include "support/ViewPixels.h"

using namespace reshapescreens;
using gui::widgets::ScriptedAnswers;

namespace {

typedef std::vector<std::string> Buttons;

class CombineTest : public ReshapeFixture {
 protected:
  void SetUp() override {
    ReshapeFixture::SetUp();
    // These stand in for the screens that Combine goes back to, with and without the "Split"
    // argument.
    StandIn({"QEditMainPattern", "SplitPattern"});
  }
  // The argument, such as "Split", picks which screen finishing or going back leads to.
  void Start(const std::string& arg = "") {
    combine = Open<Combine>("Combine", arg);
    ASSERT_NE(combine, nullptr);
  }
  // The first pattern runs right to (10, 10); the second starts `gap` in
  // to the right of that and runs up.
  void TwoPatterns(float gap) {
    first = AddLine({{5, 10}, {10, 10}});
    second = AddLine({{10 + gap, 10}, {10 + gap, 15}});
  }
  // The buttons are checked in a fixed order, so each expected list must keep that order.
  Buttons Offered() {
    Buttons shown;
    for (const char* b : {"swapse.but", "continous.but", "tiedown.but", "jumpstitch.but", "undo.but", "undo2.but",
                          "next.but", "finished.but"})
      if (Visible(b)) shown.push_back(b);
    return shown;
  }
  void Chain(const Point& touch) {
    Touch(touch);
    Press("next.but");
  }

  Combine* combine = nullptr;
  PatternManagerPtr first, second;
};

TEST_F(CombineTest, AnEmptyQuiltHasNothingToCombine) {
  Start();
  EXPECT_EQ(Text("instructionsa.label"), "No more patterns to combine.");
  EXPECT_EQ(Offered(), Buttons{});
}

TEST_F(CombineTest, PatternsAreTouchedAndConfirmedInOrder) {
  TwoPatterns(0.5f);
  Start();
  EXPECT_EQ(Text("instructionsa.label"), "Select the first pattern to combine.");
  Touch(Point(7, 10));
  EXPECT_EQ(combine->curpat, first);
  EXPECT_EQ(Offered(), (Buttons{"swapse.but", "next.but"}));
  Press("next.but");
  EXPECT_EQ(combine->joinpats, std::vector<PatternManagerPtr>{first});
  EXPECT_EQ(Offered(), Buttons{});
  EXPECT_EQ(Text("instructionsa.label"), "Select the next pattern to combine.");
  // A touch on a pattern already in the chain gives no candidate and puts the screen in Blank
  // mode.
  Touch(Point(7, 10));
  EXPECT_FALSE(combine->curpat);
  EXPECT_EQ(combine->screenmode, Combine::Blank);
  Touch(Point(10.5f, 13));
  EXPECT_EQ(Offered(), (Buttons{"swapse.but", "undo.but", "next.but"}));
  Press("next.but");
  EXPECT_EQ(Text("instructionsa.label"), "How do you want to connect this pattern?");
  EXPECT_EQ(Offered(), (Buttons{"continous.but", "tiedown.but", "jumpstitch.but"}));
}

// What is not in the chain is drawn over the View's kept picture: a
// pattern touched, taken into the chain, and another touched must each
// look as a full drawing does.
TEST_F(CombineTest, EachStepLeavesTheViewAsAFullDrawingWould) {
  TwoPatterns(0.5f);
  AddLine({{2, 3}, {14, 4}});
  Start();
  Glob::view->Update();
  const struct {
    const char* what;
    std::function<void()> step;
  } steps[] = {
      {"the first touched", [&] { Touch(Point(7, 10)); }},
      {"taken into the chain", [&] { Press("next.but"); }},
      {"the next touched", [&] { Touch(Point(10.5f, 13)); }},
      {"undone", [&] { Press("undo.but"); }},
  };
  // Each step runs in turn on the state the step before it left, and each one is checked right
  // after it.
  for (const auto& s : steps) {
    s.step();
    EXPECT_TRUE(testsupport::RedrawnAsAFullDrawing(*Glob::view)) << s.what;
  }
}

TEST_F(CombineTest, NearEndsRunOnAndOthersAsk) {
  const struct {
    float gap;
    Combine::ScreenMode mode;
    size_t joints;
  } cases[] = {{0.0199f, Combine::UndoFinish, 1}, {0.02f, Combine::Connect, 0}};
  for (const auto& c : cases) {
    // A new quilt for each case, so the patterns from the case before it are gone.
    Glob::qmgr.reset(new QuiltManager);
    TwoPatterns(c.gap);
    Start();
    Chain(Point(7, 10));
    Chain(Point(10 + c.gap, 13));
    EXPECT_EQ(combine->screenmode, c.mode) << c.gap;
    ASSERT_EQ(combine->ttypes.size(), c.joints) << c.gap;
    if (c.joints) {
      EXPECT_EQ(combine->ttypes[0], TransitionType::Continuous);
    }
  }
  // Asking, touches wait for the answer.
  Touch(Point(7, 10));
  EXPECT_FALSE(combine->curpat);
  Press("tiedown.but");
  EXPECT_EQ(combine->ttypes, std::vector<TransitionType::TransitionType>{TransitionType::TieOff});
  EXPECT_EQ(Offered(), (Buttons{"undo.but", "finished.but"}));
  EXPECT_EQ(Text("instructionsa.label"), "No more patterns to combine.");
}

TEST_F(CombineTest, UndoTakesTheCandidateAndTheLastMemberBack) {
  TwoPatterns(0.5f);
  Start();
  Chain(Point(7, 10));
  Touch(Point(10.5f, 13));
  // Undo here drops both the touched candidate and the one chain member, and leaves nothing to
  // offer.
  Press("undo.but");
  EXPECT_TRUE(combine->joinpats.empty());
  EXPECT_FALSE(combine->curpat);
  EXPECT_EQ(Offered(), Buttons{});

  Chain(Point(7, 10));
  Chain(Point(10.5f, 13));
  Press("jumpstitch.but");
  // After a jump stitch, undo removes the transition and the second member but keeps the first,
  // leaving only undo2 to offer.
  Press("undo.but");
  EXPECT_EQ(combine->joinpats, std::vector<PatternManagerPtr>{first});
  EXPECT_TRUE(combine->ttypes.empty());
  EXPECT_EQ(Offered(), Buttons{"undo2.but"});
}

TEST_F(CombineTest, SwappingTurnsTheCandidateRound) {
  TwoPatterns(0.5f);
  Start();
  Touch(Point(7, 10));
  Press("swapse.but");
  // Swapping reverses the candidate's points, so its end (10, 10) becomes its start. Its new end,
  // (5, 10), is 5.5 from the second's start, so the screen asks.
  EXPECT_EQ(first->pointstran[0].front(), Point(10, 10));
  Press("next.but");
  Chain(Point(10.5f, 13));
  EXPECT_EQ(combine->screenmode, Combine::Connect);
}

TEST_F(CombineTest, FinishedJoinsTheChainAndGoesBack) {
  // A gap of 0.01 is below the run-on threshold, and the third line is never touched.
  TwoPatterns(0.01f);
  AddLine({{20, 20}, {25, 20}});
  Start("Split");
  Chain(Point(7, 10));
  Chain(Point(10.01f, 13));
  Press("finished.but");
  EXPECT_EQ(Shown(), "SplitPattern");
  // The chain becomes one pattern with a single point list, moved to the back of the quilt. Its
  // last point is the second line's end, and the untouched line remains as the other pattern.
  ASSERT_EQ(quilt().patterns.size(), 2u);
  EXPECT_EQ(quilt().patterns.back(), first);
  EXPECT_EQ(first->pointstran.size(), 1u);
  EXPECT_EQ(first->pointstran[0].back(), Point(10.01f, 15));
  EXPECT_TRUE(quilt().curpats.empty());
}

TEST_F(CombineTest, BackAsksOnlyWithTwoOrMore) {
  TwoPatterns(0.5f);
  Start();
  Chain(Point(7, 10));
  // With one member there is nothing to lose, so back goes without asking.
  Press("back.but");
  EXPECT_EQ(Shown(), "QEditMainPattern");

  Start("Split");
  Chain(Point(7, 10));
  Chain(Point(10.5f, 13));
  ScriptedAnswers::Script("MBSureExit", "No");
  Press("back.but");
  EXPECT_EQ(Shown(), "Combine");
  ScriptedAnswers::Script("MBSureExit", "Yes");
  Press("back.but");
  EXPECT_EQ(Shown(), "SplitPattern");
  // Leaving with Yes joins nothing, so both lines are still there.
  EXPECT_EQ(quilt().patterns.size(), 2u);

  Start();
  // A fresh show starts with an empty chain.
  EXPECT_TRUE(combine->joinpats.empty());
}

}  // namespace
