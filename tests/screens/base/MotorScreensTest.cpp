/*
 * Tests the screens that drive the motors against the simulated board of the `OnTheBoard` fixture:
 * the manual-mode locks and motor test, the main menu's first-start checks, and roller cleaning.
 * Each test sets the simulation with `Control` and reads its axes with `Axis` or `Board`. It also
 * checks the frames sent, which `TakeHeard` returns and clears, so a test can take away earlier
 * traffic before the step it checks. Frames are compared only by their order and number, built
 * with `Framed`.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "boardsim/BoardServer.h"
#include "gui/widgets/ScriptedAnswers.h"
#include "model/QuiltManager.h"
#include "motion/MicroComm.h"
#include "screens/base/MainMenu.h"
#include "screens/base/ManualMode.h"
#include "screens/transfer/Utilities.h"
#include "mrlib/Timer.h"
#include "support/AppFixture.h"
#include "support/BoardLink.h"
#include "support/OnTheBoard.h"
#include "view/View.h"

namespace {

using boardsim::BoardCore;
using testsupport::Framed;


size_t Occurrences(const std::string& text, const std::string& part) {
  size_t n = 0;
  // The search resumes one byte past each match, so overlapping matches count: "aa" occurs twice
  // in "aaa".
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

using testsupport::OnTheBoard;

class ManualModeTest : public OnTheBoard {
 protected:
  void SetUp() override {
    OnTheBoard::SetUp();
    screen = dynamic_cast<ManualMode*>(Glob::ifmgr->GetScreen("ManualMode").get());
    ASSERT_NE(screen, nullptr);
  }
  std::string Caption(const std::string& button) { return screen->GetTextWidget("ManualMode." + button); }
  // Work-loop ticks until the caption of `button` changes from `from`.
  std::string NextCaption(const std::string& button, const std::string& from) {
    // At most 500 ticks with 10 ms sleeps gives the lift motors about five seconds. The caption is
    // returned even if it never changed, so the caller's comparison reports the failure.
    for (int i = 0; i < 500 && Caption(button) == from; ++i) {
      screen->OnThreadLoop();
      usleep(10000);
    }
    return Caption(button);
  }

  ManualMode* screen = nullptr;
};

TEST_F(ManualModeTest, ArrivingRaisesBothDrivesWithBothLocksOff) {
  // A lift time of 0 lets lift moves finish at once; dropping the motors first makes the arrival
  // raise them.
  Control("lifttime 0");
  Glob::micro->DropMotors();
  ASSERT_TRUE(Glob::ifmgr->ShowScreen("ManualMode"));
  for (int axis : {0, 1}) {
    EXPECT_EQ(Axis(axis).lifttarget, kLiftUp) << axis;
    EXPECT_FALSE(Axis(axis).held) << axis;
  }
  EXPECT_FALSE(screen->vlock || screen->hlock);
  EXPECT_EQ(Caption("vlock.but"), "Turn On Vertical Lock");
  EXPECT_EQ(Caption("hlock.but"), "Turn On Horizontal Lock");
}

// Each lock engages the other axis's drive: locking the vertical direction
// holds X, so the head moves only along Y.
TEST_F(ManualModeTest, LocksEngageAndFreeTheirOwnDrive) {
  const struct {
    bool (ManualMode::*click)(gui::widgets::Button*);
    std::string button, direction;
    int drive;
    bool ManualMode::*lock;
    bool ManualMode::*moving;
  } locks[] = {{&ManualMode::VLockClick, "vlock.but", "Vertical", 0, &ManualMode::vlock, &ManualMode::vmoving},
               {&ManualMode::HLockClick, "hlock.but", "Horizontal", 1, &ManualMode::hlock, &ManualMode::hmoving}};
  // Lift motors slow enough that a busy machine still sees them move.
  Control("lifttime 1000");
  for (const auto& l : locks) {
    ASSERT_TRUE(Glob::ifmgr->ShowScreen("ManualMode"));
    // Drives are 0 and 1, so `1 - l.drive` is the other one.
    const int other = 1 - l.drive;
    (screen->*l.click)(nullptr);
    EXPECT_TRUE(screen->*l.lock);
    EXPECT_EQ(Axis(l.drive).lifttarget, kLiftDown) << l.button;
    EXPECT_TRUE(Axis(l.drive).held) << l.button;
    EXPECT_EQ(Axis(other).lifttarget, kLiftUp) << l.button;
    EXPECT_FALSE(Axis(other).held) << l.button;

    // A second press while the lift motor runs is ignored.
    (screen->*l.click)(nullptr);
    EXPECT_TRUE(screen->*l.lock);
    EXPECT_EQ(Axis(l.drive).lifttarget, kLiftDown);
    // One tick shows the progress caption while the lift is still running.
    screen->OnThreadLoop();
    EXPECT_EQ(Caption(l.button), "Engaging...");
    EXPECT_EQ(NextCaption(l.button, "Engaging..."), "Turn Off " + l.direction + " Lock");
    EXPECT_FALSE(screen->*l.moving);

    (screen->*l.click)(nullptr);
    EXPECT_FALSE(screen->*l.lock);
    EXPECT_EQ(Axis(l.drive).lifttarget, kLiftUp);
    EXPECT_FALSE(Axis(l.drive).held);
    screen->OnThreadLoop();
    EXPECT_EQ(Caption(l.button), "Disengaging...");
    EXPECT_EQ(NextCaption(l.button, "Disengaging..."), "Turn On " + l.direction + " Lock");
  }
}

TEST_F(ManualModeTest, LeavingLowersBothDrivesThenReleasesThem) {
  Control("lifttime 0");
  ASSERT_TRUE(Glob::ifmgr->ShowScreen("ManualMode"));
  screen->VLockClick(nullptr);
  // Clears the frames sent by the lock, so `heard` later holds only what leaving sent.
  TakeHeard();
  EXPECT_TRUE(screen->DoneClick(nullptr));
  EXPECT_EQ(Glob::ifmgr->GetAll("screen"), "MainMenu");
  for (int axis : {0, 1}) {
    EXPECT_EQ(Axis(axis).lifttarget, kLiftDown) << axis;
    EXPECT_FALSE(Axis(axis).held) << axis;
  }
  // Each drive is held once it is down, then released.
  const std::string heard = TakeHeard();
  for (int unit : {0xA0, 0xB0}) {
    // `rfind` finds the last frame of each kind. If no 0x00 frame was sent at all, its `rfind`
    // returns npos and the next expectation fails.
    const size_t release = heard.rfind(Framed({unit | 0x6, 0x01}));
    ASSERT_NE(release, std::string::npos) << unit;
    EXPECT_LT(heard.rfind(Framed({unit | 0x6, 0x00})), release) << unit;
  }
}

TEST_F(ManualModeTest, MotorTestRunsItsCyclesOnce) {
  Control("lifttime 0");
  // The setting asks for three cycles; afterwards it is -1, which is why the second show sends
  // only the arrival's lift frame.
  Glob::app->SetInt("motortest", 3);
  TakeHeard();
  ASSERT_TRUE(screen->OnShow(false));
  // Three test cycles, then the lift on arrival.
  EXPECT_EQ(Occurrences(TakeHeard(), Framed({0xA0, 0x00})), 4u);
  EXPECT_EQ(Glob::app->ReadInt("motortest"), -1);
  EXPECT_STREQ(Glob::view->debugstr, " ");

  ASSERT_TRUE(screen->OnShow(false));
  EXPECT_EQ(Occurrences(TakeHeard(), Framed({0xA0, 0x00})), 1u);
}

TEST_F(ManualModeTest, ATouchEndsTheMotorTestAfterItsCycle) {
  Control("lifttime 0");
  Glob::app->SetInt("motortest", 5);
  // Both events are queued before the show, as a touch and a key would be during the test.
  SDL_Event touch{}, key{};
  touch.type = SDL_MOUSEBUTTONDOWN;
  key.type = SDL_KEYDOWN;
  ASSERT_EQ(SDL_PushEvent(&touch), 0);
  ASSERT_EQ(SDL_PushEvent(&key), 0);
  TakeHeard();
  ASSERT_TRUE(screen->OnShow(false));
  // Five cycles were asked for, but the count of 2 is one cycle plus the arrival lift: the touch
  // ended the test.
  EXPECT_EQ(Occurrences(TakeHeard(), Framed({0xA0, 0x00})), 2u);
  EXPECT_EQ(Glob::app->ReadInt("motortest"), -1);
  SDL_Event left;
  // Only the touch was consumed; the key is still in the queue for the program.
  ASSERT_EQ(SDL_PollEvent(&left), 1);
  EXPECT_EQ(left.type, SDL_KEYDOWN);
}

// The main menu's checks at the first work-loop tick with the motors up.
class FirstStartTest : public OnTheBoard {
 protected:
  void SetUp() override {
    OnTheBoard::SetUp();
    menu = new MainMenu;
    menu->CreateScreen();
    // The startup flag and both resolutions at 238 give the state in which every first-start check
    // applies.
    Glob::app->startup = true;
    Glob::app->SetFloat("Xres", 238);
    Glob::app->SetFloat("Yres", 238);
  }
  // Scripts the boxes, runs one tick and answers which boxes were shown.
  std::vector<std::string> BoxesShown(const std::string& calibrationanswer) {
    const std::vector<std::string> boxes = {"ACAdapterNotOngui::widgets::MessageBox", "MoveMachinePopup",
                                            "Not Calibrated", "ConfReset"};
    for (const std::string& box : boxes)
      gui::widgets::ScriptedAnswers::Script(box, box == "Not Calibrated" ? calibrationanswer : "Continue");
    menu->OnThreadLoop();
    std::vector<std::string> shown;
    std::string answer;
    for (const std::string& box : boxes)
      if (!gui::widgets::ScriptedAnswers::Take(box, &answer)) shown.push_back(box);
    return shown;
  }
  MainMenu* menu = nullptr;
};

TEST_F(FirstStartTest, RunOnceWithTheBeepAndZeroTheHeadWhereItStands) {
  Control("hand 476 -238");
  TakeHeard();
  EXPECT_EQ(BoxesShown("Calibrate"),
            std::vector<std::string>({"ACAdapterNotOngui::widgets::MessageBox", "MoveMachinePopup", "Not Calibrated"}));
  EXPECT_FALSE(Glob::app->startup);
  // The simulated head stood away from zero, and after the tick both positions read 0.
  EXPECT_EQ(Axis(0).position, 0);
  EXPECT_EQ(Axis(1).position, 0);
  const std::string heard = TakeHeard();
  const size_t beepon = heard.find(Framed({0xE2, 0x03}));
  ASSERT_NE(beepon, std::string::npos);
  // The beep must start before the A4 frame and stop after the B4 frame, so both fall inside the
  // beep.
  EXPECT_LT(beepon, heard.find(Framed({0xA4, 0, 0, 0})));
  EXPECT_GT(heard.rfind(Framed({0xE2, 0x00})), heard.find(Framed({0xB4, 0, 0, 0})));
  EXPECT_EQ(Glob::ifmgr->activescreen->GetName(), "Measure");

  // The first tick cleared `startup`, so a second tick shows nothing.
  EXPECT_TRUE(BoxesShown("Calibrate").empty());
}

TEST_F(FirstStartTest, CalibrationWarningOnlyAtTheDefaultResolution) {
  const struct {
    float xres, yres;
    bool warned;
  } cases[] = {{-238, 238, true}, {238, -238, true}, {238.5f, 238, false}, {250, 250, false}};
  for (const auto& c : cases) {
    Glob::app->startup = true;
    Glob::app->SetFloat("Xres", c.xres);
    Glob::app->SetFloat("Yres", c.yres);
    const std::vector<std::string> shown = BoxesShown("Ignore");
    EXPECT_EQ(std::find(shown.begin(), shown.end(), "Not Calibrated") != shown.end(), c.warned) << c.xres;
    // Answering "Ignore" leaves the board silent.
    EXPECT_EQ(Board([](BoardCore& b) { return b.beepcode; }), 0) << c.xres;
  }
  EXPECT_FALSE(Glob::ifmgr->GetScreen("Measure")->isActive());
}

TEST_F(FirstStartTest, WaitForTheMotors) {
  Glob::micro->connected = false;
  // Without the link nothing is shown and `startup` stays set, so the checks wait for a later
  // tick.
  EXPECT_TRUE(BoxesShown("Ignore").empty());
  EXPECT_TRUE(Glob::app->startup);
  Glob::app->confreset = true;
  // The configuration-reset notice does not wait for the motors and clears its flag once shown.
  EXPECT_EQ(BoxesShown("Ignore"), std::vector<std::string>({"ConfReset"}));
  EXPECT_FALSE(Glob::app->confreset);
}

// The rollers turn with both drives lifted and held, reverse after a stop,
// and stop, drop and release when cleaning ends, also when a hardware key
// leaves the screen meanwhile.
TEST_F(OnTheBoard, CleanRollersTurnsReversesAndStopsBothDrives) {
  Control("lifttime 0");
  Utilities* screen = dynamic_cast<Utilities*>(Glob::ifmgr->GetScreen("Utilities").get());
  ASSERT_NE(screen, nullptr);
  auto expect = [this](int lift, bool held, int direction, int level) {
    // The 20 ms pause gives the simulation time to act on the frames before the axes are read.
    usleep(20000);
    for (int axis : {0, 1}) {
      SCOPED_TRACE(axis);
      EXPECT_EQ(Axis(axis).lifttarget, lift);
      EXPECT_EQ(Axis(axis).held, held);
      EXPECT_EQ(Axis(axis).pwmdirection, direction);
      EXPECT_EQ(Axis(axis).pwmlevel, level);
    }
  };
  for (bool leavebykey : {false, true}) {
    SCOPED_TRACE(leavebykey ? "left by a key" : "finished");
    ASSERT_TRUE(Glob::ifmgr->ShowScreen("Utilities"));
    screen->direction = 0;
    screen->CleanRollerClick(nullptr);
    EXPECT_EQ(screen->screenmode, Utilities::CleanRollers);
    expect(kLiftUp, true, 1, 50);

    const mrlib::Timer reversing;
    screen->ReverseClick(nullptr);
    // Reversing stops the rollers first, so the click takes at least 200 ms.
    EXPECT_GE(reversing.curms(), 200u);
    expect(kLiftUp, true, 0, 50);

    // Showing the main menu stands in for the hardware key that leaves the screen; both ways must
    // end cleaning the same.
    if (leavebykey)
      ASSERT_TRUE(Glob::ifmgr->ShowScreen("MainMenu"));
    else
      screen->FinishedClick(nullptr);
    EXPECT_EQ(screen->screenmode, Utilities::Main);
    expect(kLiftDown, false, 0, 0);
  }
}

}  // namespace
