#include "screens/setup/Measure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/ScriptedAnswers.h"
#include "motion/MicroComm.h"
#include "support/FileSizeLimit.h"
#include "support/OnTheBoard.h"
#include "support/StandInScreen.h"

namespace {

using gui::widgets::ScriptedAnswers;

TEST(MeasureRound, PutsValuesOnTheTwentiethGridByItsRule) {
  const struct {
    float v, expected;
  } cases[] = {{0.024f, 0}, {0.025f, 0.05f}, {0.06f, 0.05f}, {-0.06f, 0}, {-0.076f, -0.05f}, {-4, -3.95f}, {3, 3}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(measureround(c.v), c.expected) << c.v;
}

// The screen on the simulated board, the head moved by the simulator's hand.
class MeasureScreenTest : public testsupport::OnTheBoard {
 protected:
  void SetUp() override {
    OnTheBoard::SetUp();
    Control("lifttime 0");
    testsupport::StandInScreen("Utilities");
    ASSERT_TRUE(Glob::ifmgr->ShowScreen("Utilities"));
    ASSERT_TRUE(Glob::ifmgr->ShowScreen("Measure"));
    screen = dynamic_cast<Measure*>(Glob::ifmgr->activescreen.get());
    ASSERT_NE(screen, nullptr);
  }
  void TearDown() override {
    ScriptedAnswers::Clear();
    OnTheBoard::TearDown();
  }
  // The stored and live resolutions, and the simulator's counts at the start.
  void Resolutions(float x, float y) {
    Glob::app->SetFloat("Xres", x);
    Glob::app->SetFloat("Yres", y);
    Glob::micro->Xres = x;
    Glob::micro->Yres = y;
    Glob::app->WriteConfig();
  }
  void Hand(int x, int y) { Control("hand " + std::to_string(x) + " " + std::to_string(y)); }
  // The answers of one successful pass that moves the head by these counts
  // and back to the start.
  void Pass(int acrossx, int downy) {
    ScriptedAnswers::Script("MBMoveMachine", "Done");
    ScriptedAnswers::Script("MBMoveMachine", "Done", [=] { Hand(acrossx, 0); });
    ScriptedAnswers::Script("MBMoveMachine", "Done", [=] { Hand(acrossx, downy); });
    ScriptedAnswers::Script("MBMoveMachine", "OK", [=] { Hand(0, 0); });
    ScriptedAnswers::Script("MBMoveMachine", "Continue");
  }
  // Ends a pass started again after a failure: Cancel, then leave it.
  void GiveUp() {
    ScriptedAnswers::Script("MBMoveMachine", "Cancel");
    ScriptedAnswers::Script("MBMoveMachine", "Ignore");
  }
  bool Unanswered() {
    std::string unused;
    return ScriptedAnswers::Take("MBMoveMachine", &unused);
  }

  Measure* screen = nullptr;
};

TEST_F(MeasureScreenTest, ReadoutsFollowTheHandFromTheStartPoint) {
  Resolutions(238, 238);
  Hand(0, 0);
  screen->ResetClick(nullptr);
  Hand(3 * 238, 4 * 238);
  screen->OnThreadLoop();
  const std::vector<std::string> shown = {" 3.00", " 4.00", " 5.00", " 12.00", " 5.00"};
  for (int row = 0; row < 5; ++row) EXPECT_EQ(screen->ReadoutText(row), shown[row]) << row;
  screen->ResetClick(nullptr);
  screen->OnThreadLoop();
  screen->ResetClick(nullptr);  // nothing moved: nothing more banked
  screen->OnThreadLoop();
  EXPECT_FLOAT_EQ(screen->total, 5);
  Hand(3 * 238, 0);
  screen->OnThreadLoop();
  EXPECT_EQ(screen->ReadoutText(1), "-3.95");
  EXPECT_EQ(screen->ReadoutText(4), " 8.95");
  screen->TotalClick(nullptr);
  screen->OnThreadLoop();
  EXPECT_EQ(screen->ReadoutText(4), " 3.95");
}

// The board counts 250 and 245 per inch; the store says 238 and -238.
TEST_F(MeasureScreenTest, CalibrationDerivesBothResolutionsWithTheirSigns) {
  Resolutions(238, -238);
  Hand(0, 0);
  Glob::micro->DropMotors();  // each move then needs the other drive's hold
  Pass(24 * 250, -12 * 245);
  EXPECT_TRUE(screen->CalibrateClick(nullptr));
  EXPECT_FALSE(Unanswered());
  EXPECT_NEAR(Glob::micro->Xres, 250, 0.5);
  EXPECT_NEAR(Glob::micro->Yres, -245, 0.5);
  Glob::app->LoadConfig();
  EXPECT_NEAR(Glob::app->ReadFloat("Xres"), 250, 0.5);
  EXPECT_NEAR(Glob::app->ReadFloat("Yres"), -245, 0.5);
  for (int a : {0, 1}) EXPECT_FALSE(Axis(a).held) << a;
}

// At 200 counts per inch the distances come out exact.
TEST_F(MeasureScreenTest, MovesAndTheReturnMustLieWithinTheirLimits) {
  const struct {
    const char* what;
    int acrossx, downy, returnx;
    bool movesok, calibrated;
  } cases[] = {{"19.00 in across", 3800, 2400, 0, false, false},
               {"19.01 in across", 3802, 2400, 0, true, true},
               {"9.00 in down", 4800, 1800, 0, false, false},
               {"9.01 in down", 4800, 1802, 0, true, true},
               {"back within 0.09 in", 4800, 2400, 18, true, true},
               {"back 0.11 in off", 4800, 2400, 22, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Resolutions(200, 200);
    Hand(0, 0);
    ScriptedAnswers::Script("MBMoveMachine", "Done");
    ScriptedAnswers::Script("MBMoveMachine", "Done", [=] { Hand(c.acrossx, 0); });
    ScriptedAnswers::Script("MBMoveMachine", "Done", [=] { Hand(c.acrossx, c.downy); });
    if (c.movesok) ScriptedAnswers::Script("MBMoveMachine", "OK", [=] { Hand(c.returnx, 0); });
    if (c.calibrated) {
      ScriptedAnswers::Script("MBMoveMachine", "Continue");
    } else {
      // The deviation box resets the defaults; the pass that starts again
      // is given up.
      ScriptedAnswers::Script("MBMoveMachine", "Calibrate");
      GiveUp();
    }
    EXPECT_TRUE(screen->CalibrateClick(nullptr));
    EXPECT_FALSE(Unanswered());
    EXPECT_NEAR(Glob::micro->Xres, c.calibrated ? c.acrossx / 24.0f : 238, 0.01);
  }
}

TEST_F(MeasureScreenTest, DamagedResolutionsAreResetBeforeTheFirstQuestionAndCancelWarns) {
  Resolutions(150, 240);
  ScriptedAnswers::Script("MBMoveMachine", "Cancel");
  ScriptedAnswers::Script("MBMoveMachine", "Ignore");
  EXPECT_FALSE(screen->CalibrateClick(nullptr));
  EXPECT_FALSE(Unanswered());
  EXPECT_FLOAT_EQ(Glob::micro->Xres, 238);
  EXPECT_FLOAT_EQ(Glob::micro->Yres, 238);
  Glob::app->LoadConfig();
  EXPECT_FLOAT_EQ(Glob::app->ReadFloat("Yres"), 238);

  // Not at the defaults: Cancel asks nothing more.
  Resolutions(-241.5f, 239);
  ScriptedAnswers::Script("MBMoveMachine", "Cancel");
  EXPECT_TRUE(screen->CalibrateClick(nullptr));
  EXPECT_FLOAT_EQ(Glob::micro->Xres, -241.5f);
}

// A failed write is said instead of success; the new values still apply.
TEST_F(MeasureScreenTest, TheTenInchTableAndAFailedWrite) {
  root->Root().Write("10inchdepth", "");
  Resolutions(200, 200);
  Hand(0, 0);
  Pass(4800, 2100);
  {
    ScopedFileSizeLimit full(10);
    EXPECT_TRUE(screen->CalibrateClick(nullptr));
  }
  EXPECT_FALSE(Unanswered());
  // 10.5 in down over 10: 210 counts per inch, live, not yet stored.
  EXPECT_FLOAT_EQ(Glob::micro->Yres, 210);
  EXPECT_TRUE(Glob::app->conftainted);
}

}  // namespace
