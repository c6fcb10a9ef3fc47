/*
 * Checks the block marking screen on a simulated board. The fixture moves the head by a hand
 * command on the board's control channel, waits until the link reads it back, then presses OK to
 * take the point. Each test then reads the outline, the beeps the board logged, widget visibility
 * and the screen shown next. The screens it leads to are stood in, so a test can read where it
 * went and with which arguments. Open rebuilds the screen history on every call, so the back and
 * finish paths see the same history in each case.
 */
#include "screens/blocks/BlockDigitize.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/Label.h"
#include "gui/widgets/ScriptedAnswers.h"
#include "gui/widgets/SettingsWidget.h"
#include "model/QuiltTestSupport.h"
#include "motion/MicroComm.h"
#include "support/OnTheBoard.h"
#include "support/StandInScreen.h"

namespace {

typedef std::vector<std::string> Args;
using entities::Point;
using gui::widgets::ScriptedAnswers;

// Encoder counts per inch for converting inches to the counts the head is moved by; a one-count
// nudge is about 0.004 inch.
const float kCountsPerInch = 238;

// The marking screen against the simulated board, its drives released so
// the head is moved by hand; the screens it leads to are stood in for.
class BlockDigitizeTest : public testsupport::OnTheBoard {
 protected:
  void SetUp() override {
    OnTheBoard::SetUp();
    for (const char* target : {"QEditMain", "QEditAdd", "BlockInput", "Selector", "QScaler", "NoSewZone",
                               "ClipPattern", "Designer"})
      testsupport::StandInScreen(target);
    Glob::micro->ReleaseMotors();
    // The screen is held as BlockDigitize so its members and click handlers can be called
    // directly.
    screen = dynamic_cast<BlockDigitize*>(Glob::ifmgr->GetScreen("BlockDigitize").get());
    ASSERT_NE(screen, nullptr);
  }
  QuiltManager& quilt() { return *Glob::qmgr; }
  // Shows the screen from `from`, whose context holds `blocktype` when given.
  bool Open(const Args& args, const std::string& from = "BlockInput", const std::string& blocktype = "") {
    // The context is cleared so a blocktype from an earlier case does not carry over. QEditAdd and
    // then `from` are shown under the marking screen, so backing out returns to `from`.
    Glob::ifmgr->ClearContext();
    Glob::ifmgr->ShowScreen("QEditAdd");
    Glob::ifmgr->ShowScreen(from);
    // blocktype goes into `from`'s context, before the marking screen is shown.
    if (!blocktype.empty()) Glob::ifmgr->curContext->Set("blocktype", blocktype);
    Glob::ifmgr->ShowScreen("BlockDigitize", args);
    // False when the screen refused to show, as it does with no arguments.
    return Shown() == "BlockDigitize";
  }
  std::string Shown() { return Glob::ifmgr->GetAll("screen"); }
  Args ShownArgs() { return Glob::ifmgr->GetScreen(Shown())->GetArgs(); }
  // Rounds inches to counts: 3.13 * 238 = 744.94, so 745.
  void Hand(Point p) { HandCounts(int(std::lround(p.x * kCountsPerInch)), int(std::lround(p.y * kCountsPerInch))); }
  // The head moved by hand, and the link reading it there.
  void HandCounts(int x, int y) {
    Control("hand " + std::to_string(x) + " " + std::to_string(y));
    // Polls up to 50 times until both axes round to the commanded counts; a nonzero return from
    // GetXY, or a read taken before the move shows, just costs a try.
    for (int tries = 0; tries < 50; ++tries) {
      Point p;
      if (Glob::micro->GetXY(&p.x, &p.y) == 0 && std::lround(p.x * kCountsPerInch) == x &&
          std::lround(p.y * kCountsPerInch) == y)
        return;
    }
    ADD_FAILURE() << "the link never read the head at " << x << ", " << y;
  }
  void TakeAt(Point p) {
    Hand(p);
    screen->OkClick(nullptr);
  }
  int Beeps() {
    // Counts the beeps with a nonzero code; callers compare differences, since the log keeps
    // earlier beeps.
    return Board([](boardsim::BoardCore& b) {
      int on = 0;
      for (const auto& e : b.beeplog) on += e.code != 0;
      return on;
    });
  }
  BlockManager& Block() { return *screen->Block(); }
  std::vector<Point> Outline() {
    // Only the first point list is the outline; a block with no lists gives an empty vector.
    return screen->Block()->points.empty() ? std::vector<Point>() : screen->Block()->points[0].ps;
  }
  // The outline set as if marked: `points` as taken.
  void Marked(const std::vector<Point>& points) {
    // Both lists are reset to one empty list, the points are added, the transform is recalculated
    // and the view is updated, so the screen sees the state as if marked.
    Block().points.assign(1, PointList());
    Block().pointstran.assign(1, PointList());
    for (const Point& p : points) Block().AddPoint(p);
    Block().CalcTrans(0);
    screen->UpdateView();
  }
  bool Visible(const std::string& child) {
    gui::widgets::Widget* w = screen->FindChildWidget("BlockDigitize." + child);
    return w && w->IsVisible();
  }
  std::string Text(const std::string& child) { return screen->GetTextWidget("BlockDigitize." + child); }

  BlockDigitize* screen = nullptr;
};

// A closed triangle: the last point repeats the first.
const std::vector<Point> kTriangle = {{2, 2}, {6, 2}, {6, 5}, {2, 2}};

TEST_F(BlockDigitizeTest, FourCornersUnderEachGrid) {
  const struct {
    GridMode grid;
    bool snap;
    Point a, b, c;  // the expected corners
  } cases[] = {
      {Grid1, true, {3, 8}, {6, 8}, {6, 11}},
      {Grid12, true, {3, 7.5f}, {6, 7.5f}, {6, 10.5f}},
      {Grid14, true, {3.25f, 7.5f}, {6.25f, 7.5f}, {6.25f, 10.5f}},
      {Grid1, false, {3.13f, 7.62f}, {6.13f, 7.62f}, {6.13f, 10.62f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.grid) + (c.snap ? " snap" : " no snap"));
    quilt().blocks.clear();
    quilt().curblocks.clear();
    ASSERT_TRUE(Open({"Block"}));
    screen->curgridstate = GridOn;
    screen->curgridmode = c.grid;
    screen->cursnapgridmode = c.snap ? SnapGridOn : SnapGridOff;
    const int before = Beeps();
    TakeAt({3.13f, 7.62f});
    TakeAt({6.13f, 7.62f});
    TakeAt({6.13f, 10.62f});
    // One count right of the third point is taken as the same corner: no beep, no new point.
    HandCounts(int(std::lround(6.13f * kCountsPerInch)) + 1, int(std::lround(10.62f * kCountsPerInch)));
    screen->OkClick(nullptr);
    EXPECT_EQ(Beeps() - before, 3) << "a point one count from the last is the same corner";
    EXPECT_FALSE(Block().IsClosed());
    // A point near the first corner closes the outline, and the closing point equals the first
    // point's snapped place.
    TakeAt({3.17f, 7.60f});
    EXPECT_EQ(Beeps() - before, 4);
    ASSERT_TRUE(Block().IsClosed());
    const std::vector<Point> outline = Outline();
    ASSERT_EQ(outline.size(), 4u);
    const Point expected[] = {c.a, c.b, c.c, c.a};
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_NEAR(outline[i].x, expected[i].x, 0.005) << i;
      EXPECT_NEAR(outline[i].y, expected[i].y, 0.005) << i;
    }
    // Once closed, further OK presses neither beep nor add points.
    TakeAt({9, 9});
    EXPECT_EQ(Beeps() - before, 4) << "nothing is taken once closed";
    EXPECT_EQ(Outline().size(), 4u);
  }
}

TEST_F(BlockDigitizeTest, TheThirdPointDoesNotCloseHoweverClose) {
  ASSERT_TRUE(Open({"Block"}));
  TakeAt({2, 2});
  TakeAt({6, 2});
  // Though only 0.05 from the first, the third point does not close; the corner test closes from
  // the fourth point on.
  TakeAt({2.05f, 2});
  EXPECT_FALSE(Block().IsClosed());
  EXPECT_EQ(Outline().size(), 3u);
}

TEST_F(BlockDigitizeTest, RecordingTakesTheNeedleAsItMoves) {
  ASSERT_TRUE(Open({"Block", "Trace"}));
  ASSERT_TRUE(screen->trace);
  // In trace mode nothing is recorded until OK starts it; after that each loop pass records the
  // needle if it has moved, even by one count.
  HandCounts(500, 500);
  screen->EventThreadLoop();
  EXPECT_TRUE(Outline().empty()) << "nothing is recorded before Start";
  screen->OkClick(nullptr);
  ASSERT_TRUE(screen->recordon);
  EXPECT_EQ(Text("ok.but"), "Stop");
  screen->EventThreadLoop();
  EXPECT_EQ(Outline().size(), 1u);
  for (int i = 0; i < 3; ++i) screen->EventThreadLoop();
  EXPECT_EQ(Outline().size(), 1u) << "a needle standing still";
  HandCounts(501, 500);
  screen->EventThreadLoop();
  EXPECT_EQ(Outline().size(), 2u) << "a one-count move";
  HandCounts(900, 700);
  screen->EventThreadLoop();
  EXPECT_EQ(Outline().size(), 3u);
  // Single points stop the recording and turn the button back to OK, which then takes one point
  // per press.
  screen->SinglePointClick(nullptr);
  EXPECT_FALSE(screen->recordon);
  EXPECT_EQ(Text("ok.but"), "OK");
  HandCounts(1200, 900);
  screen->EventThreadLoop();
  EXPECT_EQ(Outline().size(), 3u) << "single points stop the recording";
  screen->OkClick(nullptr);
  EXPECT_EQ(Outline().size(), 4u);
}

TEST_F(BlockDigitizeTest, ThePageFollowsTheOutline) {
  // Every button the page may show; each case lists the ones that must be visible, and all others
  // must be hidden.
  const std::vector<std::string> all = {"ok.but", "done.but", "resetblock.but", "resetblock1.but",
                                        "closeblock.but", "closeblock1.but", "eraselast.but", "eraselast1.but",
                                        "singlepoint.but", "motorcontrol.but"};
  const struct {
    bool trace;
    std::vector<Point> outline;
    std::vector<std::string> shown;
    const char* line1;
    const char* line2;
  } cases[] = {
      {false, {}, {"ok.but", "motorcontrol.but"}, "Move the needle to the first point",
       "of the block and touch 'OK'."},
      {false, {{2, 2}, {6, 2}, {6, 5}}, {"ok.but", "resetblock.but", "closeblock1.but", "eraselast1.but",
       "motorcontrol.but"}, "Move the needle to the next point", "of the block and touch 'OK'."},
      {false, kTriangle, {"resetblock1.but", "done.but", "eraselast1.but", "motorcontrol.but"},
       "Block completed.", nullptr},
      {true, {}, {"ok.but", "singlepoint.but", "motorcontrol.but"},
       "Touch 'Start' when you are ready to record.", ""},
      {true, {{2, 2}, {6, 2}, {6, 5}}, {"ok.but", "resetblock.but", "closeblock.but", "eraselast.but",
       "singlepoint.but", "motorcontrol.but"}, "Touch 'Start' when you are ready to record.", ""},
      {true, kTriangle, {"resetblock1.but", "done.but", "eraselast.but", "singlepoint.but", "motorcontrol.but"},
       "Block completed.", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.trace ? "trace " : "marking ") + std::to_string(c.outline.size()));
    quilt().blocks.clear();
    quilt().curblocks.clear();
    ASSERT_TRUE(Open(c.trace ? Args{"Block", "Trace"} : Args{"Block"}));
    // A closed outline was open before its last point.
    if (c.outline.size() > 3) Marked(std::vector<Point>(c.outline.begin(), c.outline.end() - 1));
    if (!c.outline.empty()) Marked(c.outline);
    EXPECT_EQ(Text("title.label"), c.trace ? "Trace The Block" : "Mark The Block");
    for (const std::string& child : all) {
      const bool expected = std::find(c.shown.begin(), c.shown.end(), child) != c.shown.end();
      EXPECT_EQ(Visible(child), expected) << child;
    }
    EXPECT_EQ(Text("instructions1.label"), c.line1);
    // A null second line means the label is hidden, as for a closed outline.
    if (c.line2)
      EXPECT_EQ(Text("instructions2.label"), c.line2);
    else
      EXPECT_FALSE(Visible("instructions2.label"));
  }
}

TEST_F(BlockDigitizeTest, RecordingHidesTheEditingButtons) {
  ASSERT_TRUE(Open({"Block", "Trace"}));
  Marked({{2, 2}, {6, 2}, {6, 5}});
  // Starting the recording hides the close and erase buttons, though CloseBlockClick still closes
  // the block and also stops recording.
  screen->OkClick(nullptr);
  EXPECT_EQ(Text("instructions1.label"), "Recording...");
  EXPECT_FALSE(Visible("closeblock.but"));
  EXPECT_FALSE(Visible("eraselast.but"));
  screen->CloseBlockClick(nullptr);
  EXPECT_FALSE(screen->recordon);
  EXPECT_TRUE(Block().IsClosed());
}

TEST_F(BlockDigitizeTest, EraseAndRestart) {
  ASSERT_TRUE(Open({"Block"}));
  Marked(kTriangle);
  // Erasing on a closed triangle removes only the closing point, leaving it open with 3 points.
  screen->EraseLastClick(nullptr);
  EXPECT_FALSE(Block().IsClosed());
  EXPECT_EQ(Outline().size(), 3u);
  ScriptedAnswers::Script("MBSureRestart", "No");
  // Restart asks MBSureRestart and clears the points only on Yes.
  screen->ResetBlockClick(nullptr);
  EXPECT_EQ(Outline().size(), 3u);
  ScriptedAnswers::Script("MBSureRestart", "Yes");
  screen->ResetBlockClick(nullptr);
  EXPECT_TRUE(Block().points.empty());
  EXPECT_EQ(quilt().blocks.size(), 1u) << "the empty block stays";
}

TEST_F(BlockDigitizeTest, FinishedLeadsOn) {
  const struct {
    const char* blocktype;
    const char* from;
    Args args;
    const char* next;
    Args nextargs;
  } cases[] = {
      {"clipping", "BlockInput", {"Pattern"}, "QScaler", {"Block", "Move"}},
      {"", "NoSewZone", {"NoSewZone"}, "NoSewZone", {}},
      {"", "ClipPattern", {"ClipPattern"}, "ClipPattern", {}},
      {"", "BlockInput", {"Pantograph"}, "Selector", {"Pattern", "Pantograph"}},
      {"", "BlockInput", {"Block"}, "QEditMain", {}},
      {"", "BlockInput", {"Pattern", "Trace"}, "Selector", {"Pattern", "Select"}},
      {"", "BlockInput", {"Designer"}, "Designer", {}},
  };
  // The another-block prompt is disabled so DoneClick leads straight on.
  Glob::app->SetInt("addanotherblockdisabled", 1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0] + " from " + c.from);
    // A closed square is selected before entry. Coming from BlockInput, the new block becomes the
    // selection; coming from other screens, the old selection is put back.
    BlockManagerPtr before = quilttest::SquareBlock({20, 20});
    quilt().blocks.assign(1, before);
    quilt().SetCurrentBlock(before);
    ASSERT_TRUE(Open(c.args, c.from, c.blocktype));
    Marked(kTriangle);
    screen->DoneClick(nullptr);
    EXPECT_EQ(Shown(), c.next);
    EXPECT_EQ(ShownArgs(), c.nextargs);
    ASSERT_EQ(quilt().blocks.size(), 2u) << "the closed outline stays";
    EXPECT_TRUE(quilt().blocks[1]->IsClosed());
    const bool restored = std::string(c.from) != "BlockInput";
    EXPECT_EQ(quilt().curblocks[0], restored ? before : quilt().blocks[1]);
    // The kept selection is emptied once it has been put back.
    EXPECT_TRUE(screen->curblocksbefore.empty());
  }
}

TEST_F(BlockDigitizeTest, AnotherBlockPrompt) {
  Glob::app->SetInt("addanotherblockdisabled", -1);
  ASSERT_TRUE(Open({"Block"}));
  Marked(kTriangle);
  // Yes stays on the marking screen with a fresh, empty block added to the quilt.
  ScriptedAnswers::Script("MBAnotherBlock", "Yes");
  screen->DoneClick(nullptr);
  EXPECT_EQ(Shown(), "BlockDigitize");
  ASSERT_EQ(quilt().blocks.size(), 2u);
  EXPECT_TRUE(Outline().empty()) << "the next block is being marked";
  Marked(kTriangle);
  ScriptedAnswers::Script("MBAnotherBlock", "No");
  screen->DoneClick(nullptr);
  EXPECT_EQ(Shown(), "QEditMain");
  // No leads on and leaves the setting at -1.
  EXPECT_EQ(Glob::app->ReadInt("addanotherblockdisabled"), -1);
  ASSERT_TRUE(Open({"Block"}));
  // The switch shows Enabled while the setting is -1.
  EXPECT_EQ(screen->config1sw->GetValString(), "Enabled");
  Marked(kTriangle);
  // Don't ask stores 1 and leads on; the three marked blocks all stay.
  ScriptedAnswers::Script("MBAnotherBlock", "Don't ask");
  screen->DoneClick(nullptr);
  EXPECT_EQ(Shown(), "QEditMain");
  EXPECT_EQ(Glob::app->ReadInt("addanotherblockdisabled"), 1);
  EXPECT_EQ(quilt().blocks.size(), 3u);
}

TEST_F(BlockDigitizeTest, LeavingKeepsOnlyAClosedOutline) {
  ASSERT_TRUE(Open({"Block"}));
  Marked({{2, 2}, {6, 2}, {6, 5}});
  // Backing out with an open outline drops the block; with a closed one the block is kept.
  Glob::ifmgr->DefaultBackHandler(nullptr);
  EXPECT_EQ(Shown(), "BlockInput");
  EXPECT_TRUE(quilt().blocks.empty());
  ASSERT_TRUE(Open({"Block"}));
  Marked(kTriangle);
  Glob::ifmgr->DefaultBackHandler(nullptr);
  EXPECT_EQ(quilt().blocks.size(), 1u);
}

// Entry reuses an empty block left in the quilt: it must be the block every
// step works on, even when another one was selected.
TEST_F(BlockDigitizeTest, AReusedEmptyBlockIsTheOneMarked) {
  BlockManagerPtr other = quilttest::SquareBlock({20, 20});
  BlockManagerPtr empty(new BlockManager);
  quilt().Add(other);
  quilt().Add(empty);
  quilt().SetCurrentBlock(other);
  ASSERT_TRUE(Open({"Block"}));
  EXPECT_EQ(quilt().blocks.size(), 2u);
  // The reused empty block is the screen's block even though the square was selected, and points
  // go only to it; the square keeps its 5.
  EXPECT_EQ(screen->Block(), empty.get());
  TakeAt({2, 2});
  EXPECT_EQ(empty->NumOfPoints(), 1u);
  EXPECT_EQ(other->NumOfPoints(), 5u);
}

TEST_F(BlockDigitizeTest, EntryNeedsAnArgumentAndShowsTheConfigurationForBlocks) {
  // With no arguments the screen refuses to show; the configuration button shows for Block but not
  // for Pattern.
  EXPECT_FALSE(Open({}));
  ASSERT_TRUE(Open({"Block"}));
  EXPECT_TRUE(Visible("config.but"));
  ASSERT_TRUE(Open({"Pattern"}));
  EXPECT_FALSE(Visible("config.but"));
}

TEST_F(BlockDigitizeTest, TheMotorButtonLiftsAndDropsForTracing) {
  ASSERT_TRUE(Open({"Block", "Trace"}));
  EXPECT_EQ(Text("motorcontrol.but"), "Lift Motors");
  // Lifting stores trace.disengaged 1 and sets liftstate 1; dropping stores 0, sets liftstate 2
  // and leaves the axis released.
  screen->MotorControlClick(nullptr);
  EXPECT_EQ(Text("motorcontrol.but"), "Drop Motors");
  EXPECT_EQ(Glob::app->ReadInt("trace.disengaged"), 1);
  EXPECT_EQ(Axis(0).liftstate, 1);
  screen->MotorControlClick(nullptr);
  EXPECT_EQ(Text("motorcontrol.but"), "Lift Motors");
  EXPECT_EQ(Glob::app->ReadInt("trace.disengaged"), 0);
  EXPECT_EQ(Axis(0).liftstate, 2);
  EXPECT_FALSE(Axis(0).held) << "dropped and released for moving by hand";
  // Counts drop entries in the board's lift log over both lifts; two means both axes were dropped.
  const int drops = Board([](boardsim::BoardCore& b) {
    int down = 0;
    for (const auto& e : b.liftlog) down += e.down;
    return down;
  });
  EXPECT_EQ(drops, 2) << "both axes";
}

}  // namespace
