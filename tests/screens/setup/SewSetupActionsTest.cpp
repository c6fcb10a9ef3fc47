#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "boardsim/BoardServer.h"
#include "gui/widgets/Button.h"
#include "gui/widgets/Label.h"
#include "gui/widgets/ScriptedAnswers.h"
#include "motion/MicroComm.h"
#include "mrlib/filesystem.h"
#include "mrlib/process.h"
#include "screens/setup/SewSetupFixture.h"
#include "support/LoadStretch.h"
#include "support/TempRoot.h"
#include "support/UsbDrive.h"
#include "view/View.h"

namespace {

using boardsim::BoardCore;
using gui::widgets::ScriptedAnswers;
using sewsetuptest::ScopedModel;
using sewsetuptest::ShownSetup;
using testsupport::Framed;

// Opens the SewSetup screen on the simulated board and calls Glob::micro->Testing() before each
// case.
class SewSetupActionsTest : public sewsetuptest::SewSetupBoardTest {
 protected:
  void SetUp() override {
    SewSetupBoardTest::SetUp();
    screen = ShownSetup();
    ASSERT_NE(screen, nullptr);
    Glob::micro->Testing();
  }
  std::vector<BoardCore::RelayEdge> Edges() {
    // Returns a copy of the board's relay log; each edge holds the relay number, whether it closed
    // and its time in ms.
    return Board([](BoardCore& b) { return b.relaylog; });
  }
  void Configure(const char* key, int value) {
    // Stores the value and writes the config so the screen picks it up in the key's own units.
    Glob::app->SetInt(key, value);
    Glob::app->WriteConfig();
  }
  std::string Label(const char* name) { return screen->GetTextWidget(std::string("SewSetup.") + name); }
  // True only when the thread-break label's font is pure red, 255/0/0.
  bool LabelIsRed() {
    gui::widgets::Widget* label = screen->FindChildWidget("SewSetup.threadbreak.label");
    SDL_Color c = label->GetFont()->GetColor();
    return c.r == 255 && c.g == 0 && c.b == 0;
  }

  SewSetup* screen = nullptr;
};

// The time between successive edges, in milliseconds.
std::vector<double> Gaps(const std::vector<BoardCore::RelayEdge>& edges) {
  // n edges give n-1 gaps, and fewer than two edges give none.
  std::vector<double> gaps;
  for (size_t i = 1; i < edges.size(); ++i) gaps.push_back(edges[i].ms - edges[i - 1].ms);
  return gaps;
}

TEST_F(SewSetupActionsTest, StartSwitchPulsesOrHoldsTheStartRelayByTheStitchControl) {
  screen->StitchClick(nullptr);
  // The configured 400000 is expected back as a 400 ms gap between relay edges.
  Configure("machine.starttime", 400000);
  for (int control : {0, 1}) {
    SCOPED_TRACE(control);
    Configure("machine.stitchcontrol", control);
    // The comma gives the lambda a value of 0 to return after clearing, so the log then holds only
    // this round's edges.
    Board([](BoardCore& b) { return b.relaylog.clear(), 0; });
    testsupport::LoadStretch load(*Glob::micro);
    screen->StartClick(nullptr);
    EXPECT_TRUE(Glob::micro->isstitching);
    EXPECT_TRUE(static_cast<gui::widgets::Button*>(screen->FindChildWidget("SewSetup.start.but"))->IsActive());
    std::vector<BoardCore::RelayEdge> edges = Edges();
    // Stitch control 0 pulses relay 1, closing and opening 400 ms apart; control 1 holds it closed
    // with a single edge.
    if (control == 0) {
      ASSERT_EQ(edges.size(), 2u);
      testsupport::ExpectWaited(Gaps(edges)[0], 400, load);
    } else {
      ASSERT_EQ(edges.size(), 1u);
      EXPECT_TRUE(edges[0].closed);
    }
    usleep(200000);
    screen->StartClick(nullptr);
    EXPECT_FALSE(Glob::micro->isstitching);
    edges = Edges();
    // A pulse stops the momentary switch; the held one opens.
    ASSERT_EQ(edges.size(), control == 0 ? 4u : 2u);
    // Gap 2 lies between the closing and opening of the stopping pulse.
    if (control == 0) testsupport::ExpectWaited(Gaps(edges)[2], 400, load);
    EXPECT_FALSE(edges.back().closed);
    for (const BoardCore::RelayEdge& e : edges) EXPECT_EQ(e.relay, 1);
  }
}

TEST_F(SewSetupActionsTest, SingleStitchFollowsItsTimingsAndPhases) {
  screen->StitchClick(nullptr);
  // sstime, ssdelay and sspause get distinct values, so the gaps show which ones are used.
  Configure("machine.sstime", 100000);
  Configure("machine.ssdelay", 150000);
  Configure("machine.sspause", 200000);
  const struct {
    int phases;
    std::vector<double> gaps;
  } cases[] = {{1, {100}}, {2, {100, 200, 100}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.phases);
    Configure("machine.singlestitch", c.phases);
    Board([](BoardCore& b) { return b.relaylog.clear(), 0; });
    testsupport::LoadStretch load(*Glob::micro);
    screen->SingleClick(nullptr);
    const std::vector<BoardCore::RelayEdge> edges = Edges();
    ASSERT_EQ(edges.size(), c.gaps.size() + 1);
    for (size_t i = 0; i < c.gaps.size(); ++i) {
      SCOPED_TRACE(i);
      testsupport::ExpectWaited(Gaps(edges)[i], c.gaps[i], load);
    }
    for (const BoardCore::RelayEdge& e : edges) EXPECT_EQ(e.relay, 2);
    EXPECT_FALSE(static_cast<gui::widgets::Button*>(screen->FindChildWidget("SewSetup.single.but"))->IsActive());
  }
  // Not while the machine runs.
  screen->StartClick(nullptr);
  // With the machine started, SingleClick must not move any relay.
  Board([](BoardCore& b) { return b.relaylog.clear(), 0; });
  screen->SingleClick(nullptr);
  EXPECT_TRUE(Edges().empty());
}

TEST_F(SewSetupActionsTest, F12SwitchesTheStartSignalTestWhichAddsFourBeeps) {
  SDL_KeyboardEvent f12 = {};
  f12.keysym.sym = SDLK_F12;
  SDL_KeyboardEvent other = {};
  other.keysym.sym = SDLK_F11;
  // F11 is not handled and returns false; each F12 flips IFTEST, to 1 on the first press and -1 on
  // the second.
  EXPECT_FALSE(screen->OnKeyDown(&other));
  EXPECT_TRUE(screen->OnKeyDown(&f12));
  EXPECT_EQ(Glob::app->ReadInt("IFTEST"), 1);
  EXPECT_TRUE(screen->OnKeyDown(&f12));
  EXPECT_EQ(Glob::app->ReadInt("IFTEST"), -1);

  // beeps() counts each place the framed beep message appears in what the board heard since the
  // last TakeHeard.
  const std::string beep = Framed({0xE2, 1});
  auto beeps = [&] {
    const std::string heard = TakeHeard();
    size_t n = 0;
    for (size_t at = heard.find(beep); at != std::string::npos; at = heard.find(beep, at + 1)) ++n;
    return n;
  };
  screen->StitchClick(nullptr);
  // Takes and drops what the board heard before the first start.
  TakeHeard();
  screen->StartClick(nullptr);
  // With IFTEST at -1 a start beeps once. After F12 sets it back to 1, the stop, the key and the
  // new start together produce five.
  EXPECT_EQ(beeps(), 1u);
  screen->StartClick(nullptr);
  screen->OnKeyDown(&f12);
  screen->StartClick(nullptr);
  EXPECT_EQ(beeps(), 5u);
  screen->StartClick(nullptr);
}

TEST_F(SewSetupActionsTest, ThreadBreakShowsOnlyAfterTheFirstSecondAndAHalf) {
  screen->StitchClick(nullptr);
  // The board reports a thread break from the moment stitching starts.
  Control("threadbreak 1");
  screen->StartClick(nullptr);
  screen->OnThreadLoop();
  // Within the first 1.5 s the break reads OFF in the normal colour; after 1.6 s it reads ON in
  // red.
  EXPECT_EQ(Label("threadbreak.label"), "Thread Break OFF");
  EXPECT_FALSE(LabelIsRed());
  usleep(1600000);
  screen->OnThreadLoop();
  EXPECT_EQ(Label("threadbreak.label"), "Thread Break ON");
  EXPECT_TRUE(LabelIsRed());
  screen->StartClick(nullptr);
  // Once stopped the label reads ---, and a later loop keeps it that way.
  EXPECT_EQ(Label("threadbreak.label"), "Thread Break ---");
  screen->OnThreadLoop();
  EXPECT_EQ(Label("threadbreak.label"), "Thread Break ---");
}

TEST_F(SewSetupActionsTest, CommunicationTestShowsEachUnitAndDemoModeWhenOneIsSilent) {
  screen->StitchClick(nullptr);
  // With the Y motor silent, the first loop reports the interface and X as O.K. and Y as an error.
  Control("fault silence y -1");
  screen->CommTestClick(nullptr);
  EXPECT_TRUE(screen->testing);
  screen->OnThreadLoop();
  EXPECT_EQ(screen->LinkStatusText(0), "INTERFACE: O.K.  ");
  EXPECT_EQ(screen->LinkStatusText(1), "X-MOTOR: O.K.  ");
  EXPECT_EQ(screen->LinkStatusText(2).substr(0, 13), "Y-MOTOR: ERR(");
  // A touch on a unit's status takes it out of the test.
  SDL_MouseButtonEvent touch = {};
  // x 384, 64 above the bottom edge, lands on the X-motor status, and each touch toggles
  // testing_x.
  touch.x = 384;
  touch.y = Uint16(Glob::view->Height() - 64);
  screen->OnMouseButtonDown(&touch);
  EXPECT_FALSE(Glob::micro->testing_x);
  EXPECT_EQ(screen->LinkStatusText(1), "X-MOTOR: -     ");
  screen->OnMouseButtonDown(&touch);
  EXPECT_TRUE(Glob::micro->testing_x);

  // Ending the test while a unit is silent disconnects and shows DEMO MODE. Once the silence is
  // lifted, another start, loop and end reconnects and clears the message.
  screen->CommTestClick(nullptr);
  EXPECT_FALSE(Glob::micro->connected);
  EXPECT_STREQ(Glob::view->debugstr, "DEMO MODE");

  Control("fault silence y 0");
  screen->CommTestClick(nullptr);
  screen->OnThreadLoop();
  screen->CommTestClick(nullptr);
  EXPECT_TRUE(Glob::micro->connected);
  EXPECT_STREQ(Glob::view->debugstr, "");
}

TEST_F(SewSetupActionsTest, ProjectAndStitchingTimers) {
  DideveRid& app = *Glob::app;
  screen->PreferencesClick(nullptr);
  // The project clock has 3600 s banked and was started 60 s ago, unpaused; stitch time has 600 s
  // banked.
  app.projecttime0 = 3600;
  app.stitchtime0 = 600;
  app.pt0 = StitchClock::Now();
  app.pt0.tv_sec -= 60;
  app.projectpause = false;
  Configure("timer.projectpause", 0);
  const std::string before = root->Root().Read("conf/stitch.conf");

  // Cancel and No leave both counters and the stored config file byte for byte unchanged.
  ScriptedAnswers::Script("MBResumeOrReset", "Cancel");
  ScriptedAnswers::Script("MBResetStitchTime", "No");
  screen->TotalResetClick(nullptr);
  screen->StitchResetClick(nullptr);
  EXPECT_EQ(app.projecttime0, 3600);
  EXPECT_EQ(app.stitchtime0, 600);
  EXPECT_EQ(root->Root().Read("conf/stitch.conf"), before);

  // Pause banks the 60 running seconds, 3600 + 60 = 3660 within 2 s, and the button turns to
  // resume.
  ScriptedAnswers::Script("MBResumeOrReset", "Pause");
  screen->TotalResetClick(nullptr);
  EXPECT_TRUE(app.projectpause);
  EXPECT_NEAR(app.projecttime0, 3660, 2);
  EXPECT_EQ(Label("totalreset.but"), "Resume/Reset Project Time");
  // Reset zeroes the total, unpauses and restarts the clock at the current time.
  ScriptedAnswers::Script("MBResumeOrReset", "Reset");
  screen->TotalResetClick(nullptr);
  EXPECT_FALSE(app.projectpause);
  EXPECT_EQ(app.projecttime0, 0);
  EXPECT_NEAR(StitchClock::Seconds(StitchClock::Now()) - StitchClock::Seconds(app.pt0), 0, 1);
  EXPECT_EQ(Label("totalreset.but"), "Pause/Reset Project Time");

  ScriptedAnswers::Script("MBResetStitchTime", "Yes");
  screen->StitchResetClick(nullptr);
  EXPECT_EQ(app.stitchtime0, 0);
  // Reloading the config shows that the resets and the unpaused state were written to it.
  app.LoadConfig();
  EXPECT_EQ(app.ReadInt("timer.projectpause"), 0);
  EXPECT_EQ(app.ReadFloat("timer.projecttime"), 0);
  EXPECT_EQ(app.ReadFloat("timer.stitchtime"), 0);
}

TEST_F(SewSetupActionsTest, HomePositionZeroesTheCountersAfterItsQuestion) {
  screen->PreferencesClick(nullptr);
  // The hand moves the counters off zero; after Continue on MBMoveMiddleTable, both axes read 0.
  Control("hand 500 -300");
  ScriptedAnswers::Script("MBMoveMiddleTable", "Continue");
  screen->HomeClick(nullptr);
  EXPECT_EQ(Axis(0).position, 0);
  EXPECT_EQ(Axis(1).position, 0);
}

// The automatic engagement set-up, one pass about two seconds.
class AutoSetupTest : public SewSetupActionsTest {
 protected:
  // Runs the set-up of `axis` ("x" or "y") on a wheel with that grip.
  bool Run(const char* axis, const std::string& grip) {
    // The grip string pairs strengths with the counts the wheel travels. For example, 5:476 is 2.0
    // in at 238 counts per inch and 2:20 is a 20-count slip.
    Control(std::string("grip ") + axis + " " + grip);
    screen->MotorClick(nullptr);
    // Start is scripted for the box named after the chosen axis.
    ScriptedAnswers::Script(*axis == 'x' ? "Auto Adjust X" : "Auto Adjust Y", "Start");
    return *axis == 'x' ? screen->AutoXClick(nullptr) : screen->AutoYClick(nullptr);
  }
  int Stored(const char* key) { return Glob::app->ReadInt(key); }
  void ExpectReleased() {
    // After any search, both drives are released, Finished is shown and Stop is hidden.
    for (int a : {0, 1}) EXPECT_FALSE(Axis(a).held) << a;
    EXPECT_TRUE(screen->FindChildWidget("SewSetup.finished.but")->IsVisible());
    EXPECT_FALSE(screen->FindChildWidget("SewSetup.stop.but")->IsVisible());
  }
};

// 20 counts slip (0.08 in); 476 counts are 2.0 in at 238 per inch.
TEST_F(AutoSetupTest, TheFirstStrengthThatRepeatsAGoodTravelIsStored) {
  // From strength 5 the travel is 2.0 in. Strength 6 is the first to repeat it, so 6 is stored and
  // shown as item 0.
  EXPECT_TRUE(Run("x", "2:20 5:476"));
  EXPECT_EQ(Stored("machine.xdroptime"), 6);
  EXPECT_EQ(screen->itemvalue[0], 6);
  ExpectReleased();
}

// A flexing bracket re-applies the best strength (1.5 in a leg at 8, 1.1 in
// at 9); a dead motor or sensor is reported and gets strength 3.
TEST_F(AutoSetupTest, WarningsEndTheSearchWithTheStrengthTheyChoose) {
  const struct {
    const char* axis;
    const char* grip;
    const char* warning;
    const char* key;
    int strength;
  } cases[] = {{"x", "2:20 8:357 9:262", "Flexing Bracket", "machine.xdroptime", 8},
               {"y", "2:0", "Sensor Failure", "machine.ydroptime", 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.warning);
    ScriptedAnswers::Script(c.warning, "Continue");
    EXPECT_TRUE(Run(c.axis, c.grip));
    std::string unused;
    // Take returns false once the warning's scripted answer has been used, which shows the warning
    // appeared.
    EXPECT_FALSE(ScriptedAnswers::Take(c.warning, &unused));
    EXPECT_EQ(Stored(c.key), c.strength);
    EXPECT_EQ(Axis(*c.axis == 'x' ? 0 : 1).dropstrength, c.strength);
    ExpectReleased();
  }
}

// A touch on Stop while the pass at strength 4 measures ends the search
// there; the touch arrives in the display's coordinates like any other.
TEST_F(AutoSetupTest, StopKeepsTheStrengthOfThePassUnderWay) {
  std::atomic<bool> done(false);
  std::thread toucher([&] {
    while (!done && Axis(0).dropstrength < 4) usleep(5000);
    SDL_Event touch = {};
    touch.type = SDL_MOUSEBUTTONDOWN;
    touch.button.type = SDL_MOUSEBUTTONDOWN;
    touch.button.x = 384;
    // The touch is queued as an SDL mouse-down at Stop's display position, and done keeps it from
    // being pushed after Run returns.
    touch.button.y = 950;
    if (!done) SDL_PushEvent(&touch);
  });
  EXPECT_TRUE(Run("x", "2:20"));
  // Setting done before join ends the toucher's wait if strength 4 never came.
  done = true;
  toucher.join();
  EXPECT_EQ(Stored("machine.xdroptime"), 4);
  ExpectReleased();
}

TEST_F(AutoSetupTest, CancelChangesNothing) {
  // Cancel on the start box returns false and leaves the stored 9 and the config file as they
  // were.
  Configure("machine.xdroptime", 9);
  const std::string before = root->Root().Read("conf/stitch.conf");
  screen->MotorClick(nullptr);
  ScriptedAnswers::Script("Auto Adjust X", "Cancel");
  EXPECT_FALSE(screen->AutoXClick(nullptr));
  EXPECT_EQ(root->Root().Read("conf/stitch.conf"), before);
  EXPECT_EQ(Stored("machine.xdroptime"), 9);
}

// Touch calibration and mouse registration on the board's stand-in system
// root.
class InputDevicesTest : public SewSetupActionsTest {
 protected:
  void SetUp() override {
    SewSetupActionsTest::SetUp();
    root_ = board->sysroot->path;
  }
  bool Exists(const std::string& absolute) { return mrlib::filesystem::exists(root_ + absolute); }
  void Write(const std::string& absolute, const std::string& content) { board->sysroot->Write(absolute, content); }
  // A USB device with its product name.
  void Device(const std::string& name, const std::string& product) {
    // The product file ends with a newline, which getline strips when it is read back.
    Write("/sys/class/usb_device/" + name + "/device/product", product + "\n");
  }
  void Link(const std::string& name) { Write("/dev/input/by-id/" + name, ""); }
  void Answer(const char* box, const char* answer, std::function<void()> action = nullptr) {
    ScriptedAnswers::Script(box, answer, action);
  }
  // Returns unset when no mousename has been stored.
  std::string Mouse() { return Glob::app->ReadStr("mousename", "unset"); }

  std::string root_;
};

TEST_F(InputDevicesTest, TouchCalibrationLeavesAMarkerOrRunsTheToolSavesAndRestarts) {
  screen->PreferencesClick(nullptr);
  Write("/tmp/keep", "");
  {
    // On the N2600 model, No leaves no marker and Yes only leaves /tmp/calibrate; neither runs a
    // program.
    ScopedModel model(N2600);
    testsupport::UsbDriveStandIn drive;
    Answer("MBSureRecalibrate", "No");
    screen->TouchCalClick(nullptr);
    EXPECT_FALSE(Exists("/tmp/calibrate"));
    Answer("MBSureRecalibrate", "Yes");
    screen->TouchCalClick(nullptr);
    EXPECT_TRUE(Exists("/tmp/calibrate"));
    EXPECT_TRUE(drive.runs.empty());
  }
  {
    // On the Zrt250 model, the calibration tool runs from the libs folder, the drive is unmounted
    // and reboot comes last. Mount calls are left out of that order, and the config is saved with
    // the project time.
    ScopedModel model(Zrt250);
    testsupport::UsbDriveStandIn drive;
    drive.mounted = true;
    Glob::app->projecttime0 = 7200;
    Glob::app->pt0 = StitchClock::Now();
    Answer("MBSureRecalibrate", "Yes");
    Answer("MBRestartForCalibration", "OK");
    screen->TouchCalClick(nullptr);
    std::vector<std::string> programs;
    for (const auto& argv : drive.runs)
      if (argv[0] != "/bin/mount") programs.push_back(argv[0]);
    ASSERT_GE(programs.size(), 3u);
    EXPECT_EQ(programs.front(), root->Path("libs/slim_touchscr-1.5.6/calibrate"));
    EXPECT_EQ(programs[1], "/bin/umount");
    EXPECT_EQ(programs.back(), "/sbin/reboot");
    EXPECT_FALSE(drive.mounted);
    EXPECT_FALSE(Glob::app->conftainted);
    const std::string conf = root->Root().Read("conf/stitch.conf");
    // 7200 s of project time is stored; only the start of the value is matched.
    EXPECT_NE(conf.find("timer.projecttime=72"), std::string::npos);
  }
}

TEST_F(InputDevicesTest, MouseRegistrationTakesTheFirstNewDevice) {
  screen->PreferencesClick(nullptr);
  struct Case {
    const char* what;
    bool usbfolder, linkfolder;
    std::vector<std::string> plugged;  // "usb:name:product" or "link:name", plugged in when asked
    std::string expected;              // "" none found; "first" the first new one listed
  } cases[] = {
      {"a new product", true, true, {"usb:1-2:Wireless Receiver"}, "Wireless Receiver"},
      {"a product already present", true, true, {"usb:1-3:Keyboard", "link:usb-Logi_Mouse-event-mouse"},
       "usb-Logi_Mouse-event-mouse"},
      {"two new devices", true, false, {"usb:2-1:Mouse A", "usb:2-2:Mouse B"}, "first"},
      {"no device folders", false, false, {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from an empty /sys and /dev/input, then adds a Keyboard device and link
    // where the case has those folders.
    std::filesystem::remove_all(root_ + "/sys");
    std::filesystem::remove_all(root_ + "/dev/input");
    if (c.usbfolder) Device("1-1", "Keyboard");
    if (c.linkfolder) Link("usb-Keyboard-event-kbd");
    // The operator unplugs the devices when asked to, and plugs them in.
    auto plug = [&](bool in) {
      for (const std::string& p : c.plugged) {
        // For usb:1-2:Wireless Receiver, colon is 3 and second is 7, giving name 1-2 and product
        // Wireless Receiver. A link spec has no second colon, so its name runs to the end.
        const size_t colon = p.find(':'), second = p.find(':', colon + 1);
        const bool usb = p.compare(0, colon, "usb") == 0;
        const std::string name = p.substr(colon + 1, usb ? second - colon - 1 : std::string::npos);
        if (!in)
          std::filesystem::remove_all(root_ + (usb ? "/sys/class/usb_device/" : "/dev/input/by-id/") + name);
        else if (usb)
          Device(name, p.substr(second + 1));
        else
          Link(name);
      }
    };
    // Removal and insertion answers are queued twice, one pair for each round of asking.
    for (int round = 0; round < 2; ++round) {
      Answer("RemoveMouse", "Continue", [&] { plug(false); });
      Answer("InsertMouse", "Continue", [&] { plug(true); });
    }
    Answer("FoundMouse", "Continue");
    Answer("MouseNotFound", "Continue");
    EXPECT_TRUE(screen->MouseRegClick(nullptr));
    std::string expected = c.expected;
    // first is resolved by listing usb_device in its listed order and taking the first product
    // that is not Keyboard.
    if (expected == "first") {
      for (const std::string& entry : mrlib::filesystem::listdir(root_ + "/sys/class/usb_device/", true, false)) {
        std::string product;
        std::getline(std::ifstream(entry + "/device/product"), product);
        if (product != "Keyboard") {
          expected = product;
          break;
        }
      }
    }
    EXPECT_EQ(Mouse(), expected);
    std::string unused;
    // MouseNotFound stays queued when a mouse was found and is used up when none was.
    EXPECT_EQ(ScriptedAnswers::Take("MouseNotFound", &unused), !expected.empty());
    // Drops any leftover answers so they cannot reach the next case.
    ScriptedAnswers::Clear();
  }
}

TEST_F(InputDevicesTest, CancelKeepsTheRegisteredMouse) {
  screen->PreferencesClick(nullptr);
  Glob::app->SetStr("mousename", "Old Mouse");
  // Cancel on RemoveMouse returns false and keeps the stored name.
  Link("usb-Keyboard-event-kbd");
  Answer("RemoveMouse", "Cancel");
  EXPECT_FALSE(screen->MouseRegClick(nullptr));
  EXPECT_EQ(Mouse(), "Old Mouse");
}

}  // namespace
