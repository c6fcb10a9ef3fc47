/*
 * Tests of the application's idle step, run on a started application from RunningAppFixture. Each
 * pass of IdleThreadLoop steps the shown screen's work loop and returns its answer, and it also
 * runs periodic housekeeping: storing the project time each minute, reading the charger each
 * second, and ending the warning beep. Tests make a period fall due by backdating its timer and
 * then calling IdleThreadLoop once. Tests that check a period first make one pass, because the
 * first pass only reads the battery.
 */
#include <gtest/gtest.h>

#include "RunningAppFixture.h"
#include "screens/base/Screen.h"

namespace {

using apptest::RunningAppFixture;

// A screen whose work loop reports what the test asks for.
class Working : public Screen {
 public:
  // A plain window screen with an empty CreateScreen, so the only thing it does is the work loop
  // below.
  Working() : Screen("Working", Screen::Window, false) {}
  void CreateScreen() override {}
  // Counts each call and answers whatever the test put in more, so a test can see how many idle
  // passes reached the screen and what they returned.
  bool OnThreadLoop() override {
    ++steps;
    return more;
  }
  int steps = 0;
  bool more = true;
};

class IdleLoopTest : public RunningAppFixture {
 protected:
  // The first pass only reads the battery; the periods start after it.
  void FirstPass() { app->IdleThreadLoop(); }
};

TEST_F(IdleLoopTest, StepsTheScreenOnShowAndAnswersItsResult) {
  // With no screen on show there is nothing to step, and the pass answers false.
  EXPECT_FALSE(app->IdleThreadLoop());
  boost::shared_ptr<Working> screen(new Working);
  Glob::ifmgr->AddScreen(screen);
  ASSERT_TRUE(Glob::ifmgr->ShowScreen("Working"));
  // The first pass that reaches the screen returns its true; with more set to false the next
  // returns false, so steps ends at 2.
  EXPECT_TRUE(app->IdleThreadLoop());
  screen->more = false;
  EXPECT_FALSE(app->IdleThreadLoop());
  EXPECT_EQ(2, screen->steps);

  // Once the active screen and the interface manager are both gone, the pass is expected to answer
  // true rather than fail.
  Glob::ifmgr->activescreen.reset();
  Glob::ifmgr.reset();
  EXPECT_TRUE(app->IdleThreadLoop());
}

TEST_F(IdleLoopTest, EveryMinuteTheProjectTimeIsStored) {
  const struct {
    bool paused;
    int timersdisabled;
    float expected;
  } cases[] = {{false, 0, 130}, {false, 1, 0}, {true, 0, 100}};
  FirstPass();
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "paused " << c.paused << " disabled " << c.timersdisabled);
    app->SetInt("timersdisabled", c.timersdisabled);
    app->projecttime0 = 100;
    app->projectpause = c.paused;
    app->pt0 = StitchClock::Now();
    app->pt0.tv_sec -= 30;
    // Makes this pass the one-minute housekeeping point; the last check below shows the timer was
    // restarted.
    Backdate(app->housekeeping.timer60sec, 60);
    app->IdleThreadLoop();
    EXPECT_NEAR(c.expected, app->ReadFloat("timer.projecttime"), 1);
    EXPECT_EQ(c.paused ? 1 : 0, app->ReadInt("timer.projectpause"));
    EXPECT_LT(app->housekeeping.timer60sec.curseconds(), 1);
  }
}

TEST_F(IdleLoopTest, ChargerIsWatchedWhereItsIconIsShown) {
  // Both the sysfs and the ACPI adapter files report mains, so whichever of them a model reads
  // finds the charger on.
  sysroot->Write("/sys/class/power_supply/ADP/online", "1\n");
  sysroot->Write("/proc/acpi/ac_adapter/AC/state", "state:                   on-line\n");
  const struct {
    int model;
    int chargericon;
    bool follows;
  } cases[] = {{Cetrix, -1, true}, {Zrt250, 0, false}, {Zrt250, 1, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.model);
    DideveRid::hwver = c.model;
    app->SetInt("chargericon", c.chargericon);
    app->chargeron = false;
    Backdate(app->housekeeping.timer1sec, 1);
    // Two passes per case, so that the one-second check runs even on the first pass, which only
    // reads the battery.
    app->IdleThreadLoop();
    app->IdleThreadLoop();
    EXPECT_EQ(c.follows, app->chargeron);
  }
}

TEST_F(IdleLoopTest, WarningBeepEndsAfterItsConfiguredLength) {
  const struct {
    int warningsound;
    double sounded;
    bool stops;
  } cases[] = {{0, 100, false}, {8, 100, false}, {1, 0.4, false}, {1, 0.6, true}, {3, 9.4, false}, {3, 9.6, true}};
  FirstPass();
  MicroComm& micro = *Glob::micro;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "warningsound " << c.warningsound << " after " << c.sounded);
    app->SetInt("warningsound", c.warningsound);
    micro.connected = true;  // the beep is only switched off on a link
    micro.beepon = true;
    micro.warningtimer.start();
    Backdate(micro.warningtimer, c.sounded);
    app->IdleThreadLoop();
    EXPECT_EQ(!c.stops, micro.beepon);
  }
}

TEST_F(IdleLoopTest, FullScreenshotSeriesFlashesInsteadOfTakingAPicture) {
  FirstPass();
  std::filesystem::create_directories(root->Path("screenshots"));
  app->screenshotenabled = true;
  // snap50.png is written and the counter moves to 51; the next Snapshot is expected to hold a
  // notice for at least a second and write no snap51.png.
  app->snapfileno = 50;
  app->Snapshot();
  EXPECT_TRUE(root->Root().Exists("screenshots/snap50.png"));
  EXPECT_EQ(51, app->snapfileno);
  mrlib::Timer took;
  app->Snapshot();
  EXPECT_GE(took.curms(), 1000u);  // the notice stays up for a second
  EXPECT_FALSE(root->Root().Exists("screenshots/snap51.png"));
}

}  // namespace
