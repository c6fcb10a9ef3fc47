#include "screens/needle/ReAlign.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/ScriptedAnswers.h"
#include "model/QuiltManager.h"
#include "model/QuiltTestSupport.h"
#include "motion/MicroComm.h"
#include "support/OnTheBoard.h"
#include "support/StandInScreen.h"
#include "view/View.h"

namespace {

// The screen on the simulated board with a quilt of one block centred on the
// origin and one pattern just right of it, both squares of side 4.
class ReAlignTest : public testsupport::OnTheBoard {
 protected:
  void SetUp() override {
    OnTheBoard::SetUp();
    Control("lifttime 0");
    Glob::qmgr->Add(quilttest::SquareBlock(entities::Point(0, 0), 4));
    pattern = quilttest::SquarePattern(entities::Point(0.2f, 0), 4);
    Glob::qmgr->Add(pattern);
    testsupport::StandInScreen("MainMenu");
    testsupport::StandInScreen("QEditMain");
    // MainMenu is shown first so that ReAlign has a screen to go back to.
    ASSERT_TRUE(Glob::ifmgr->ShowScreen("MainMenu"));
    ASSERT_TRUE(Glob::ifmgr->ShowScreen("ReAlign"));
    screen = dynamic_cast<ReAlign*>(Glob::ifmgr->activescreen.get());
    ASSERT_NE(screen, nullptr);
  }
  void Touch(entities::Point at) {
    // A zeroed event with only the position filled in, converted from quilt inches to screen
    // pixels.
    SDL_MouseButtonEvent event = {};
    event.x = Uint16(Glob::view->ScreenX(at.x));
    event.y = Uint16(Glob::view->ScreenY(at.y));
    screen->OnMouseButtonDown(&event);
  }
  bool Visible(const std::string& name) { return screen->FindChildWidget("ReAlign." + name)->IsVisible(); }
  entities::Point Needle() {
    entities::Point p;
    Glob::micro->GetXY(&p.x, &p.y);
    return p;
  }
  std::string Shown() { return Glob::ifmgr->activescreen->name; }

  PatternManagerPtr pattern;
  ReAlign* screen = nullptr;
};

TEST_F(ReAlignTest, TouchPicksSnapPointsBeforeLinesAndBlocksBeforePatterns) {
  // Tolerances and touch offsets below are given in pixels through this factor.
  const float px = 1 / Glob::view->dpi;  // one pixel in inches
  const struct {
    const char* what;
    entities::Point touch;
    bool picked, snap;
    entities::Point refp;
  } cases[] = {
      {"on the pattern's top edge", {1.2f, 2.0f + 3 * px}, true, false, {1.2f, 2.0f}},
      {"nearer the block's centre", {0.09f, 0}, true, true, {0, 0}},
      {"nearer the pattern's centre", {0.11f, 0}, true, true, {0.2f, 0}},
      {"halfway: the block's wins", {0.1f, 0}, true, true, {0, 0}},
      {"beyond 20 pixels of everything", {1.2f, 2.0f + 25 * px}, false, false, {0, 0}},
  };
  for (const auto& c : cases) {
    // Each case starts from a fresh show with no reference point, so an earlier pick does not
    // carry over.
    Glob::qmgr->refpoint = false;
    screen->OnShow(false);
    Touch(c.touch);
    EXPECT_EQ(screen->refpoint, c.picked) << c.what;
    EXPECT_EQ(Visible("done.but"), c.picked) << c.what;
    if (!c.picked) continue;
    EXPECT_EQ(screen->realignmode, 1) << c.what;
    EXPECT_EQ(screen->snappointfound, c.snap) << c.what;
    EXPECT_NEAR(screen->refp.x, c.refp.x, 2 * px) << c.what;
    EXPECT_NEAR(screen->refp.y, c.refp.y, 2 * px) << c.what;
  }
}

// The needle stands where the hand left it; every object moves by the
// needle minus the picked point, which becomes the quilt's reference.
TEST_F(ReAlignTest, OkShiftsEveryObjectByTheNeedleMinusThePoint) {
  // Touching the pattern's centre snaps to (0.2, 0), the point that OkClick brings to the needle.
  Touch(entities::Point(0.2f, 0));
  ASSERT_TRUE(screen->snappointfound);
  screen->DoneClick(nullptr);
  EXPECT_EQ(screen->subscreen, "MoveToRefpoint");
  EXPECT_TRUE(Visible("ok.but"));
  Control("hand 476 -238");
  const entities::Point needle = Needle();
  const float startx = Glob::view->startx;
  const entities::Point block = Glob::qmgr->blocks[0]->offset, pat = pattern->offset;
  screen->OkClick(nullptr);
  // Each object moves by the needle minus the picked point; the point had y = 0, so the y shift is
  // the needle's y.
  const entities::Point shift(needle.x - 0.2f, needle.y);
  EXPECT_NEAR(Glob::qmgr->blocks[0]->offset.x, block.x + shift.x, 1e-4);
  EXPECT_NEAR(Glob::qmgr->blocks[0]->offset.y, block.y + shift.y, 1e-4);
  EXPECT_NEAR(pattern->offset.x, pat.x + shift.x, 1e-4);
  EXPECT_NEAR(pattern->offset.y, pat.y + shift.y, 1e-4);
  EXPECT_NEAR(Glob::qmgr->refp.x, needle.x, 1e-4);
  EXPECT_NEAR(Glob::qmgr->refp.y, needle.y, 1e-4);
  EXPECT_TRUE(Glob::qmgr->refpoint && Glob::qmgr->notsaved);
  // The View window moved with the design: the picture stayed still.
  EXPECT_NEAR(Glob::view->startx, startx + shift.x, 1e-3);
  EXPECT_EQ(Shown(), "QEditMain");
}

TEST_F(ReAlignTest, ToolbarTurnGoesAgainstTheStepSignInStepsOfAboutFiveDegrees) {
  const struct {
    float degrees;
    const char* steps;
  } cases[] = {{1, "steps: 1 "}, {5, "steps: 1 "}, {30, "steps: 7 "}, {90, "steps: 19 "}, {-30, "steps: 7 "}};
  for (const auto& c : cases) {
    Glob::qmgr->CalcDimensions();
    // The turn is about the centre of the quilt's bounds, recomputed before each case because the
    // previous turn moved them.
    const entities::Point centre((Glob::qmgr->minx + Glob::qmgr->maxx) / 2, (Glob::qmgr->miny + Glob::qmgr->maxy) / 2);
    const entities::Point before = pattern->offset - centre;
    testing::internal::CaptureStdout();
    screen->OnRotateClick(c.degrees);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find(c.steps), std::string::npos) << c.degrees << ": " << out;
    // A positive step turns the design clockwise (y up).
    const float a = float(-c.degrees * M_PI / 180);
    const entities::Point after = pattern->offset - centre;
    EXPECT_NEAR(after.x, before.x * std::cos(a) - before.y * std::sin(a), 1e-3) << c.degrees;
    EXPECT_NEAR(after.y, before.x * std::sin(a) + before.y * std::cos(a), 1e-3) << c.degrees;
    // Any turn from the toolbar clears the reference point, both on the screen and in the quilt.
    EXPECT_FALSE(screen->refpoint || Glob::qmgr->refpoint);
  }
}

// With motors a 90-degree turn keeps the point in quilt space; without, it
// is dropped and "Continue" goes.
TEST_F(ReAlignTest, QuarterTurnKeepsThePointOnlyWithMotors) {
  // Touching the origin picks the block's centre as a snap point.
  Touch(entities::Point(0, 0));
  screen->RotateCWClick(nullptr);
  EXPECT_TRUE(screen->refpoint);
  EXPECT_TRUE(Visible("done.but"));
  // Bounds run from -2 to 2.2 in x, so the centre is (0.1, 0). The pattern is 0.1 right of it, and
  // a clockwise quarter turn puts it 0.1 below, at y = -0.1.
  EXPECT_NEAR(pattern->offset.y, -0.2f + 0.1f, 1e-3);  // about the box centre (0.1, 0)
  Glob::micro->connected = false;
  screen->RotateCCWClick(nullptr);
  EXPECT_FALSE(screen->refpoint || Glob::qmgr->refpoint);
  EXPECT_FALSE(Visible("done.but"));
  Glob::micro->connected = true;
}

TEST_F(ReAlignTest, ManualModeFreesTheHeadAndEachLockHoldsItsOwnAxis) {
  screen->ManualModeClick(nullptr);
  EXPECT_EQ(screen->subscreen, "ManualMode");
  for (int axis : {0, 1}) EXPECT_EQ(Axis(axis).lifttarget, kLiftUp) << axis;
  // Both drives are lifted at this point, so the hand can move the head along both axes.
  Control("hand 238 238");
  screen->VLockClick(nullptr);
  EXPECT_EQ(Axis(0).lifttarget, kLiftDown);
  EXPECT_TRUE(Axis(0).held);
  EXPECT_EQ(Axis(1).lifttarget, kLiftUp);
  // Up to 100 passes, to let the vertical move finish before its button text is checked.
  for (int i = 0; i < 100 && screen->vmoving; ++i) screen->OnThreadLoop();
  EXPECT_EQ(screen->GetTextWidget("ReAlign.vlock.but"), "Turn Off Vertical Lock");
  // Axis 0 is locked and refuses the hand, while axis 1 still moves freely with an empty reply.
  EXPECT_EQ(server->Control("hand 476 238"), "drive engaged and holding");
  EXPECT_EQ(server->Control("hand 238 476"), "");
  // The View follows the needle.
  const entities::Point needle = Needle();
  EXPECT_NEAR((Glob::view->startx + Glob::view->endx) / 2, needle.x, 0.01);

  // Finishing lowers both drives, releases the hold and returns the screen to picking a reference
  // point.
  screen->FinishedClick(nullptr);
  for (int axis : {0, 1}) {
    EXPECT_EQ(Axis(axis).lifttarget, kLiftDown) << axis;
    EXPECT_FALSE(Axis(axis).held) << axis;
  }
  EXPECT_EQ(screen->realignmode, 0);
  EXPECT_EQ(screen->subscreen, "SelectRefpoint");
}

TEST_F(ReAlignTest, BackLeavesForTheEditorOnlyInRealignMode) {
  // Outside RealignMode, Back returns to the screen shown before, here MainMenu.
  screen->BackClick(nullptr);
  EXPECT_EQ(Shown(), "MainMenu");
  Glob::ifmgr->currentmode = RealignMode;
  ASSERT_TRUE(Glob::ifmgr->ShowScreen("ReAlign"));
  screen->BackClick(nullptr);
  EXPECT_EQ(Shown(), "QEditMain");
}

using gui::widgets::ScriptedAnswers;

TEST_F(ReAlignTest, SetReferencePointStoresTheNeedleUnlessCancelled) {
  // Cancel at the prompt stores nothing and stays on this screen.
  ScriptedAnswers::Script("Advance Quilt", "Cancel");
  screen->SetRefPointClick(nullptr);
  EXPECT_FALSE(Glob::qmgr->refpoint);
  EXPECT_EQ(Shown(), "ReAlign");

  ScriptedAnswers::Script("Advance Quilt", "Done");
  // Two prompts come in turn; the second moves the hand before answering, so the stored point is
  // where the needle stands after that move.
  ScriptedAnswers::Script("Advance Quilt", "Done", [this] { Control("hand 714 476"); });
  screen->SetRefPointClick(nullptr);
  const entities::Point needle = Needle();
  EXPECT_TRUE(Glob::qmgr->refpoint && Glob::qmgr->notsaved);
  EXPECT_NEAR(Glob::qmgr->refp.x, needle.x, 1e-4);
  EXPECT_NEAR(Glob::qmgr->refp.y, needle.y, 1e-4);
  EXPECT_EQ(Shown(), "QEditMain");
  // The next visit offers the stored mark at once.
  ASSERT_TRUE(Glob::ifmgr->ShowScreen("ReAlign"));
  // With a point stored, the next show offers Done and Set Reference at once, without a touch.
  EXPECT_TRUE(Visible("done.but") && Visible("setref.but"));
}

}  // namespace
