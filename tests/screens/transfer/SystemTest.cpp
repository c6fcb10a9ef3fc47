/*
 * Tests the System menu on top of the board-simulator fixture. The navigation test follows the log
 * and help export buttons and Back. The shutdown tests confirm or decline MBShutdown while a
 * ProcessRecorder or handler captures commands instead of running them, and expect them to equal
 * kPowerOff. They also check the timer and date saved, the beep code, the axis lift state, and a
 * tablet model that waits for unplugging. DideveRid::hwver is saved in SetUp and restored in
 * TearDown because one test switches it to VLPad.
 */
#include "screens/transfer/System.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "app/DideveRid.h"
#include "app/HardwareModel.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/ScriptedAnswers.h"
#include "motion/MicroComm.h"
#include "mrlib/process.h"
#include "support/OnTheBoard.h"

namespace {

using gui::widgets::ScriptedAnswers;
using Argv = std::vector<std::string>;
using Clock = std::chrono::steady_clock;

// killall comes before shutdown. The last test raises SIGTERM during the killall run and still
// expects the shutdown command to be recorded after it.
const std::vector<Argv> kPowerOff = {{"killall", "bin/marlokiosk"}, {"/sbin/shutdown", "-h", "now"}};

// The System menu over the main menu, with the board simulator on the link.
class SystemTest : public testsupport::OnTheBoard {
 protected:
  void SetUp() override {
    OnTheBoard::SetUp();
    savedmodel = DideveRid::hwver;
    ASSERT_TRUE(Glob::ifmgr->ShowScreen("MainMenu"));
    ASSERT_TRUE(Glob::ifmgr->ShowScreen("System"));
    // The cast lets the tests call the click handlers directly; ASSERT_NE stops the test if the
    // active screen is not a System.
    screen = dynamic_cast<System*>(Glob::ifmgr->activescreen.get());
    ASSERT_NE(screen, nullptr);
  }
  void TearDown() override {
    DideveRid::hwver = savedmodel;
    OnTheBoard::TearDown();
  }

  std::string Shown() { return Glob::ifmgr->activescreen->GetName(); }
  // The answer has to be scripted before the click, because the click asks MBShutdown.
  void ConfirmShutdown() {
    ScriptedAnswers::Script("MBShutdown", "Yes");
    screen->ShutdownClick(nullptr);
  }

  System* screen = nullptr;
  int savedmodel = 0;
};

// Showing System from ArchiveMode resets the mode to NormalMode. Both exports open the same kind
// of screen, told apart only by the args logs and help.
TEST_F(SystemTest, TheMenuLeadsToTheExportsAndBackAlwaysToTheMainMenu) {
  EXPECT_EQ(Glob::ifmgr->currentmode, NormalMode);
  screen->USBLogCopyClick(nullptr);
  EXPECT_EQ(Shown(), "USBLogCopy");
  EXPECT_EQ(Glob::ifmgr->activescreen->GetArgs(), Argv{"logs"});

  Glob::ifmgr->currentmode = ArchiveMode;
  Glob::ifmgr->ShowScreen("System");
  EXPECT_EQ(Glob::ifmgr->currentmode, NormalMode);
  screen->HelpDumpClick(nullptr);
  EXPECT_EQ(Glob::ifmgr->activescreen->GetArgs(), Argv{"help"});

  Glob::ifmgr->ShowScreen("System");
  screen->BackClick(nullptr);
  EXPECT_EQ(Shown(), "MainMenu");
}

// Declining leaves no commands run and no system.date written (the default "none" comes back). The
// app is not shut down and the menu is still shown.
TEST_F(SystemTest, ShutdownAskedAndDeclinedChangesNothing) {
  mrlib::ProcessRecorder recorder;
  ScriptedAnswers::Script("MBShutdown", "No");
  screen->ShutdownClick(nullptr);
  EXPECT_TRUE(recorder.runs.empty());
  EXPECT_EQ(Glob::app->ReadStr("system.date", "none"), "none");
  EXPECT_FALSE(Glob::app->IsShutdown());
  EXPECT_EQ(Shown(), "System");
}

TEST_F(SystemTest, WithoutALinkTheTimerAndDateAreSavedAndTheMachinePoweredOff) {
  struct Case {
    bool paused;
    float projecttime;
  } cases[] = {{true, 50}, {false, 150}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.paused);
    mrlib::ProcessRecorder recorder;
    Glob::micro->connected = false;
    DideveRid& app = *Glob::app;
    app.SetInt("timersdisabled", 0);
    app.projectpause = c.paused;
    app.projecttime0 = 50;
    app.pt0 = StitchClock::Now();
    app.pt0.tv_sec -= 100;

    ConfirmShutdown();

    EXPECT_EQ(recorder.runs, kPowerOff);
    EXPECT_EQ(app.ReadInt("timer.projectpause"), c.paused ? 1 : 0);
    EXPECT_NEAR(app.ReadFloat("timer.projecttime"), c.projecttime, 1.0);
    const std::string date = app.ReadStr("system.date", "");
    // The date is expected as three slash-separated fields, the first two two characters wide with
    // a space allowed as the leading digit, and a 20xx year.
    EXPECT_TRUE(std::regex_match(date, std::regex("[ 1][0-9]/[ 123][0-9]/20[0-9][0-9]"))) << date;
    EXPECT_TRUE(app.IsShutdown());
    EXPECT_FALSE(screen->GetWindow()->IsVisible());
    // With no link, the board is left with beep code 0.
    EXPECT_EQ(Board([](boardsim::BoardCore& b) { return b.beepcode; }), 0);
  }
}

TEST_F(SystemTest, TheMachineWaitsForTheTabletUnpluggedAndTheMotorsSwitchedOff) {
  mrlib::ProcessRecorder recorder;
  DideveRid::hwver = VLPad;
  // The tablet model reads the AC online flag, starting plugged in.
  board->sysroot->Write("/sys/class/power_supply/AC0/online", "1\n");
  // The operator: once the drives are lifted and the beep sounds, unplugs
  // the tablet a moment later; the motors are switched off at once.
  std::thread operatorhands([this] {
    // Polls every 20 ms until the board shows beep code 3, then sends the two fault-silence
    // controls, waits 300 ms and marks AC offline.
    while (Board([](boardsim::BoardCore& b) { return b.beepcode; }) != 3)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    server->Control("fault silence x 1000000");
    server->Control("fault silence y 1000000");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    board->sysroot->Write("/sys/class/power_supply/AC0/online", "0\n");
  });
  const Clock::time_point start = Clock::now();
  ConfirmShutdown();
  operatorhands.join();

  // At least 300 ms elapsed, so shutdown waited for the unplugging rather than powering off first.
  // Both axes end with lift bit 0 set and the beep cleared.
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(300));
  EXPECT_EQ(recorder.runs, kPowerOff);
  EXPECT_EQ(Board([](boardsim::BoardCore& b) { return b.beepcode; }), 0);
  EXPECT_EQ(Axis(0).liftstate & 1, 1);
  EXPECT_EQ(Axis(1).liftstate & 1, 1);
}

TEST_F(SystemTest, TheProgramOutlivesItsOwnKillallUntilThePowerOff) {
  Glob::micro->connected = false;
  // The body runs in a child process. It exits 0 only if both commands were recorded in order, so
  // SIGTERM raised inside the killall run must not end the process before the shutdown command.
  EXPECT_EXIT(
      {
        DideveRid::ShutDownOnTerminationSignals();
        std::vector<Argv> runs;
        mrlib::setprocesshandler([&runs](const Argv& argv) {
          runs.push_back(argv);
          // Raises SIGTERM at the program itself from within the killall run.
          if (argv[0] == "killall") raise(SIGTERM);
          return std::optional<mrlib::ProcessResult>(mrlib::ProcessResult{0, ""});
        });
        ConfirmShutdown();
        std::exit(runs == kPowerOff ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
