/*
 * Tests for the machine set-up screen, driven through its click handlers, plus, minus and keypad
 * entry, and checked against its row values, widgets, drawn pixels and the configuration files
 * under conf/. The SewSetupTest fixture builds the GUI app with a fresh QuiltManager and a motion
 * link left unconnected. Its helpers store keys before showing the screen, open a page, send
 * touches, read slot files and count pixels of one colour. SewSetupSlotTest first writes distinct
 * slot files 2 and 3, and the board tests run against the simulated board with instant lift
 * motors.
 */
#include "screens/setup/SewSetup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/core/App.h"
#include "gui/widgets/Button.h"
#include "gui/widgets/ScriptedAnswers.h"
#include "model/QuiltManager.h"
#include "motion/MicroComm.h"
#include "mrlib/process.h"
#include "screens/setup/SewSetupFixture.h"
#include "screens/ToolScreen.h"
#include "support/AppFixture.h"
#include "support/FileSizeLimit.h"
#include "support/OnTheBoard.h"
#include "support/StandInScreen.h"
#include "view/View.h"

namespace {

using gui::widgets::ScriptedAnswers;
using sewsetuptest::ScopedModel;
using sewsetuptest::ShownSetup;
using sewsetuptest::SewSetupBoardTest;

// The set-up screen with the motion link present but not connected.
class SewSetupTest : public testsupport::GuiAppFixture {
 protected:
  void SetUp() override {
    GuiAppFixture::SetUp();
    Glob::qmgr.reset(new QuiltManager);
    // The new object is not kept here; the next line reaches it through Glob::micro, so each test
    // runs with the link present but unconnected.
    new MicroComm;
    Glob::micro->connected = false;
  }
  void TearDown() override {
    // Scripted answers are cleared so that an answer a test left unused cannot reach a dialog in
    // the next test.
    ScriptedAnswers::Clear();
    GuiAppFixture::TearDown();
  }
  // Keys stored in the active slot before the screen is shown.
  void Store(const std::map<std::string, std::string>& keys) {
    for (const auto& k : keys) Glob::app->SetStr(k.first, k.second);
    // The config is flagged tainted before the write, so the stored keys are on disk in the active
    // slot before the screen reads them.
    Glob::app->conftainted = true;
    Glob::app->WriteConfig();
  }
  // Shows the screen, then clicks the page's button; for MainScreen no button is clicked. Returns
  // nullptr when the screen is not shown.
  SewSetup* Page(SewSetup::ScreenMode page) {
    SewSetup* s = ShownSetup();
    if (!s) return nullptr;
    if (page == SewSetup::Preferences) s->PreferencesClick(nullptr);
    if (page == SewSetup::StitchControl) s->StitchClick(nullptr);
    if (page == SewSetup::MotorControl) s->MotorClick(nullptr);
    return s;
  }
  // A press and a release at the same point, so the screen sees one whole touch.
  void Touch(int x, int y) {
    toolbartest::SendButton(*app, SDL_MOUSEBUTTONDOWN, x, y);
    toolbartest::SendButton(*app, SDL_MOUSEBUTTONUP, x, y);
  }
  // The raw text of slot file conf/stitchN.conf, for example conf/stitch2.conf for n = 2.
  std::string Slot(int n) { return root->Root().Read("conf/stitch" + std::to_string(n) + ".conf"); }
  // Every file of conf/ by name.
  std::map<std::string, std::string> ConfFolder() {
    std::map<std::string, std::string> files;
    // Only regular files are kept, so a folder at conf/sysno drops out of the comparison instead
    // of failing the read.
    for (const auto& e : std::filesystem::directory_iterator(root->Path("conf")))
      if (e.is_regular_file()) files[e.path().filename()] = root->Root().Read("conf/" + e.path().filename().string());
    return files;
  }
  // How many pixels of the drawing surface in the band of rows y0..y1 have
  // exactly that colour.
  int PixelsOf(int y0, int y1, Uint8 r, Uint8 g, Uint8 b) {
    SDL_Surface* s = gui::core::App::screen;
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = 0; x < s->w; ++x) {
        Uint8 pr, pg, pb;
        // Pixels are read as 32-bit words, so the byte pitch is divided by 4; a pitch of 3200
        // bytes gives 800 words per row.
        SDL_GetRGB(static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x], s->format, &pr, &pg, &pb);
        n += pr == r && pg == g && pb == b;
      }
    return n;
  }
};

// The main page shows the four page buttons with the toolbar hidden, and a touch there leaves no
// row selected.
TEST_F(SewSetupTest, ShowStartsOnTheMainPageWithTheToolbarHidden) {
  SewSetup* s = ShownSetup();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->screenmode, SewSetup::MainScreen);
  EXPECT_EQ(s->GetTextWidget("SewSetup.title.label"), "Configuration");
  EXPECT_FALSE(s->showauxbar);
  for (const char* b : {"stitch.but", "motor.but", "preferences.but", "finished.but"})
    EXPECT_TRUE(s->FindChildWidget(std::string("SewSetup.") + b)->IsVisible()) << b;
  EXPECT_FALSE(s->FindChildWidget("SewSetup.autox.but")->IsVisible());
  EXPECT_EQ(Glob::app->ReadInt("IFTEST"), -1);
  // Touches on the main page select nothing.
  Touch(100, 100);
  EXPECT_EQ(s->selected, -1);
}

TEST_F(SewSetupTest, PagesShowTheirOwnButtonsAndFinishedLeadsBackThenOut) {
  testsupport::StandInScreen("Utilities");
  struct Case {
    SewSetup::ScreenMode page;
    const char* title;
    std::vector<std::string> shown;
  } cases[] = {
      {SewSetup::StitchControl, "Interface Setup/Test", {"single.but", "start.but", "commtest.but", "threadbreak.label"}},
      {SewSetup::Preferences, "Preferences ", {"home.but", "stitchreset.but", "totalreset.but", "mousereg.but", "touchcal.but"}},
      {SewSetup::MotorControl, "Motor Control Setup/Test", {"autox.but", "autoy.but"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    SewSetup* s = Page(c.page);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetTextWidget("SewSetup.title.label"), c.title);
    EXPECT_TRUE(s->showauxbar);
    for (const std::string& w : c.shown) EXPECT_TRUE(s->FindChildWidget("SewSetup." + w)->IsVisible()) << w;
    EXPECT_FALSE(s->FindChildWidget("SewSetup.stitch.but")->IsVisible());
    s->FinishedClick(nullptr);
    EXPECT_EQ(s->screenmode, SewSetup::MainScreen);
    EXPECT_STREQ(Glob::view->debugstr, "DEMO MODE");
    s->FinishedClick(nullptr);
    EXPECT_EQ(Glob::ifmgr->activescreen->GetName(), "Utilities");
    EXPECT_EQ(Glob::ifmgr->currentmode, NormalMode);
  }
}

// Models without touch calibration move the mouse-registration button up from y 122 to 192 and
// have no calibration button.
TEST_F(SewSetupTest, TouchCalibrationOnlyOnModelsWithATouchPanelToCalibrate) {
  struct Case {
    int model;
    int mousey;
    bool touchcal;
  } cases[] = {{CubeI7, 192, false}, {MSSurfaceGo, 192, false}, {Zrt250, 122, true}, {0, 122, true}};
  for (const Case& c : cases) {
    ScopedModel model(c.model);
    // A new manager is made so the screen is built again under the scoped model.
    Glob::ifmgr.reset(new InterfaceManager);  // the screen is made anew
    Screen* s = Glob::ifmgr->GetScreen("SewSetup").get();
    EXPECT_EQ(s->FindChildWidget("SewSetup.mousereg.but")->GetRect().y, c.mousey) << c.model;
    EXPECT_EQ(s->FindChildWidget("SewSetup.touchcal.but") != nullptr, c.touchcal) << c.model;
  }
}

// Rows are 36 pixels tall and start at y 83, so 83..118 is row 0, 119..154 is row 1 and 443 = 83 +
// 36 * 10 falls below row 9. Touches at x 50 or less, or within 50 pixels of the right edge,
// select nothing.
TEST_F(SewSetupTest, TouchesSelectRowsWithoutGaps) {
  SewSetup* s = Page(SewSetup::StitchControl);
  ASSERT_NE(s, nullptr);
  const int w = Glob::view->Width();
  const struct {
    int x, y, row;
  } cases[] = {{100, 82, -1}, {100, 83, 0},     {100, 118, 0},  {100, 119, 1}, {100, 154, 1},
               {50, 100, -1}, {51, 100, 0},     {w - 50, 100, -1}, {100, 441, 9}, {100, 443, -1}};
  for (const auto& c : cases) {
    Touch(c.x, c.y);
    EXPECT_EQ(s->selected, c.row) << c.x << "," << c.y;
  }
  // The toolbar's keys follow the row.
  Touch(100, 90 + 36 * 5);
  EXPECT_TRUE(s->showplusminus && s->showauxkeypad);
  Touch(100, 90 + 36 * 9);
  EXPECT_TRUE(s->showplusminus);
  EXPECT_FALSE(s->showauxkeypad);
}

// One row's plus, minus or typed value, from a stored configuration.
struct RowCase {
  const char* what;
  SewSetup::ScreenMode page;
  int row;
  std::map<std::string, std::string> stored;
  // A typed value v is written as v + kTyped, so 250 + kTyped is read back as a typed 250; neither
  // plus nor minus can be produced that way.
  std::vector<float> steps;  // +1 plus, -1 minus, anything else is typed (as value - 1000)
  std::vector<int> shown;    // the row after each step
  // An empty key skips the check of the stored result.
  std::string key, value;    // the stored result, when given
};

const float kTyped = 1000;

TEST_F(SewSetupTest, RowsFollowTheirRules) {
  // Worked cases: needle stop 0.95 goes to 100, which is stored as 1.000000, while 0.98 plus one
  // step shows 103. A typed pulse of 250 is stored as 250000. Typed start times of 20000 and -5
  // leave 400 shown, and 10000 is stored as 10000000. A typed homing speed of 1.25 shows 12, and
  // 4.5 is refused.
  const RowCase cases[] = {
      {"needle stop to the bound", SewSetup::StitchControl, 9, {{"machine.needlestopdist", "0.95"}},
       {1, 1}, {100, 100}, "machine.needlestopdist", "1.000000"},
      {"needle stop over the bound", SewSetup::StitchControl, 9, {{"machine.needlestopdist", "0.98"}}, {1}, {103}, "", ""},
      {"needle stop never below 0", SewSetup::StitchControl, 9, {{"machine.needlestopdist", "0.03"}}, {-1, -1}, {0, 0}, "", ""},
      {"missing phases", SewSetup::StitchControl, 3, {}, {0 + kTyped, 1, -1}, {-1, 2, 1}, "machine.singlestitch", "1"},
      {"pulse typed", SewSetup::StitchControl, 4, {{"machine.sstime", "200000"}}, {250 + kTyped}, {250},
       "machine.sstime", "250000"},
      {"pulse minus only from 10", SewSetup::StitchControl, 4, {{"machine.sstime", "5000"}}, {-1, 1, -1, -1},
       {5, 15, 5, 5}, "", ""},
      {"durations beyond 10 s are dropped", SewSetup::StitchControl, 7, {{"machine.starttime", "400000"}},
       {20000 + kTyped, -5 + kTyped, 10000 + kTyped}, {400, 400, 10000}, "machine.starttime", "10000000"},
      {"missing start delay", SewSetup::StitchControl, 8, {}, {1}, {10}, "machine.startdelay", "10000"},
      {"engagement", SewSetup::MotorControl, 0, {{"machine.xdroptime", "19"}}, {1, 1, 25 + kTyped, 2.9f + kTyped, -1},
       {20, 20, 20, 2, 2}, "machine.xdroptime", "2"},
      {"missing homing speed", SewSetup::MotorControl, 3, {}, {}, {}, "", ""},
      {"homing speed", SewSetup::MotorControl, 3, {{"machine.homingspeed", "3.0"}},
       {1.25f + kTyped, 4.5f + kTyped, -1, -1}, {12, 12, 11, 10}, "machine.homingspeed", "1.000000"},
      {"sensitivity", SewSetup::MotorControl, 4, {{"Xpid", "30"}}, {1, 8 + kTyped}, {25, 8}, "Ypid", "8"},
      {"beep typed", SewSetup::Preferences, 3, {{"warningsound", "2"}}, {6 + kTyped, 5 + kTyped, 1, 1, 1, 1},
       {2, 5, 6, 7, 8, 8}, "warningsound", "8"},
      {"touch pad speed", SewSetup::Preferences, 6, {}, {1, 1, 1}, {8, 9, 9}, "MSITPspeed", "2"},
      {"cursor", SewSetup::Preferences, 2, {{"cursor", "0"}}, {1, -1}, {1, 0}, "cursor", "0"},
  };
  for (const RowCase& c : cases) {
    SCOPED_TRACE(c.what);
    Store(c.stored);
    SewSetup* s = Page(c.page);
    ASSERT_NE(s, nullptr);
    s->selected = c.row;
    for (size_t i = 0; i < c.steps.size(); ++i) {
      const float step = c.steps[i];
      // Exact float comparison holds because plus and minus are written as exactly 1 and -1, and
      // typed values are offset by 1000.
      if (step == 1)
        s->OnPlusClick();
      else if (step == -1)
        s->OnMinusClick();
      else
        s->OnViewKeypadEnter(step - kTyped);
      EXPECT_EQ(s->itemvalue[c.row], c.shown[i]) << "step " << i;
    }
    // Only the case with no steps on MotorControl reaches this check; with no stored homing speed
    // the row shows 30.
    if (c.steps.empty() && c.page == SewSetup::MotorControl) {
      EXPECT_EQ(s->itemvalue[c.row], 30);
    }
    if (!c.key.empty()) {
      // Reloading from disk proves that the value was written, not only held in memory.
      Glob::app->LoadConfig();
      EXPECT_EQ(Glob::app->ReadStr(c.key, "missing"), c.value);
    }
  }
}

// Row 5 shows a brightness that depends on the model, and is checked again after one plus. For
// example, Zrt250 shows a stored 9 as 7, and Cetrix shows a stored 12 as 10 and a stored -1 as 1.
TEST_F(SewSetupTest, BrightnessFollowsTheHardwareModel) {
  struct Case {
    int model;
    const char* stored;
    int shown;
    int afterplus;
  } cases[] = {{Zrt250, "9", 7, 7}, {Zrt250, "5", 5, 6}, {Zrt250, "6", 6, 6}, {Cetrix, "9", 9, 9},
               {Cetrix, "8", 8, 9}, {Cetrix, "12", 10, 10}, {Cetrix, "-1", 1, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.model) + " " + c.stored);
    ScopedModel model(c.model);
    Store({{"brightness", c.stored}});
    SewSetup* s = Page(SewSetup::Preferences);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->itemvalue[5], c.shown);
    s->selected = 5;
    s->OnPlusClick();
    EXPECT_EQ(s->itemvalue[5], c.afterplus);
  }
}

// Minus on row 4 turns the stored -1 into 1, zeroes both timers, pauses the project and disables
// both reset buttons. Plus restores -1 and enables the buttons again, while the stored project
// pause stays 1.
TEST_F(SewSetupTest, TimersOffClearsAndPausesThemAndDisablesTheResets) {
  Store({{"timersdisabled", "-1"}});
  SewSetup* s = Page(SewSetup::Preferences);
  ASSERT_NE(s, nullptr);
  Glob::app->stitchtime0 = 500;
  Glob::app->projecttime0 = 700;
  s->selected = 4;
  s->OnMinusClick();
  EXPECT_EQ(s->itemvalue[4], 1);
  EXPECT_EQ(Glob::app->stitchtime0, 0);
  EXPECT_EQ(Glob::app->projecttime0, 0);
  EXPECT_TRUE(Glob::app->projectpause);
  auto disabled = [&](const char* b) {
    return static_cast<gui::widgets::Button*>(s->FindChildWidget(std::string("SewSetup.") + b))->IsDisabled();
  };
  EXPECT_TRUE(disabled("stitchreset.but") && disabled("totalreset.but"));
  // Off again clears the totals again.
  Glob::app->stitchtime0 = 60;
  // A second minus from 1 clears the stitch timer again, so every minus applies the off state
  // anew.
  s->OnMinusClick();
  EXPECT_EQ(Glob::app->stitchtime0, 0);
  s->OnPlusClick();
  EXPECT_EQ(s->itemvalue[4], -1);
  EXPECT_FALSE(disabled("stitchreset.but") || disabled("totalreset.but"));
  Glob::app->LoadConfig();
  EXPECT_EQ(Glob::app->ReadInt("timersdisabled"), -1);
  EXPECT_EQ(Glob::app->ReadInt("timer.projectpause"), 1);
}

// Each case stores model - 1, and plus moves the row to the model, which sets the signs of both
// resolutions. Model 7 gives positive 250/260, and models 3 and 8 give both negative. With Xres
// stored empty, model 3 gives -238.
TEST_F(SewSetupTest, AModelChangeSignsTheResolutionsByTheModelsTable) {
  struct Case {
    const char* xres;
    int model;
    float x, y;
  } cases[] = {{"250", 1, -250, 260}, {"-250", 3, -250, -260}, {"-250", 8, -250, -260},
               {"-250", 7, 250, 260}, {"", 3, -238, -260}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    Store({{"Xres", c.xres}, {"Yres", "260"}, {"machine.model", std::to_string(c.model - 1)}});
    SewSetup* s = Page(SewSetup::StitchControl);
    ASSERT_NE(s, nullptr);
    s->selected = 1;
    s->OnPlusClick();
    EXPECT_EQ(s->itemvalue[1], c.model);
    EXPECT_FLOAT_EQ(Glob::micro->Xres, c.x);
    EXPECT_FLOAT_EQ(Glob::micro->Yres, c.y);
    Glob::app->LoadConfig();
    EXPECT_FLOAT_EQ(Glob::app->ReadFloat("Xres"), c.x);
    EXPECT_EQ(Glob::app->ReadInt("machine.model"), c.model);
  }
}

TEST_F(SewSetupTest, RowTextsAsDrawn) {
  struct Case {
    SewSetup::ScreenMode page;
    int row, value;
    const char* text;
  } cases[] = {
      {SewSetup::StitchControl, 1, 7, "Machine Model: Model L"},
      {SewSetup::StitchControl, 1, 9, "Machine Model: 9"},
      {SewSetup::StitchControl, 2, 2, "Stitching Control: Push On/Push Off Start Switch w. NP"},
      {SewSetup::StitchControl, 9, 25, "Needle Stop Distance [inches]: 0.25"},
      {SewSetup::StitchControl, 4, 200, "Single Radevi Pulse Duration [ms]: 200"},
      {SewSetup::MotorControl, 3, 30, "Homing Speed [inches/second]: 3.0"},
      {SewSetup::Preferences, 1, 1, "Cursor Type: CROSSHAIR"},
      {SewSetup::Preferences, 1, 0, "Cursor Type: HAND"},
      {SewSetup::Preferences, 2, 0, "Cursor: OFF"},
      {SewSetup::Preferences, 4, 0, "Timers: ON"},
      {SewSetup::Preferences, 4, 1, "Timers: OFF"},
      {SewSetup::Preferences, 5, 4, ""},  // brightness only on tablets with a backlight control
  };
  for (const Case& c : cases) {
    SewSetup* s = Page(c.page);
    ASSERT_NE(s, nullptr);
    s->itemvalue[c.row] = c.value;
    EXPECT_EQ(s->RowText(c.row), c.text);
  }
  SewSetup* s = Page(SewSetup::Preferences);
  // Row 3 values 0 to 8 map to these labels in order.
  const char* beeps[] = {"OFF", "1", "5", "10", "15", "20", "25", "30", "CONTINUOUS"};
  for (int v = 0; v <= 8; ++v) {
    s->itemvalue[3] = v;
    EXPECT_EQ(s->RowText(3), std::string("Warning Beep Duration [sec.]: ") + beeps[v]);
  }
  // sysno is set directly; MotorClick then rebuilds the title with that machine number.
  s->sysno = 2;
  s->MotorClick(nullptr);
  EXPECT_EQ(s->TitleText(), "MOTOR CONTROL CONFIGURATION FOR MACHINE #2");
}

// After a touch on row 2, that band has red pixels and the band above has none. The band from h -
// 78 to h - 55 has blue pixels, which go away once row 4 is set to 0 and the view is drawn again.
TEST_F(SewSetupTest, TheSelectedRowIsRedAndTheTimesShowOnlyWithTimersOn) {
  Store({{"timersdisabled", "-1"}});
  SewSetup* s = Page(SewSetup::Preferences);
  ASSERT_NE(s, nullptr);
  Touch(100, 90 + 36 * 2);
  ASSERT_EQ(s->selected, 2);
  const int h = Glob::view->Height();
  Glob::view->Update();
  EXPECT_GT(PixelsOf(90 + 36 * 2, 90 + 36 * 3, 255, 0, 0), 20);
  EXPECT_EQ(PixelsOf(90 + 36 * 1, 90 + 36 * 2, 255, 0, 0), 0);
  EXPECT_GT(PixelsOf(h - 78, h - 55, 0, 0, 255), 20);
  EXPECT_NE(s->RowText(0).find("Date/Time: "), std::string::npos);

  // y 600 is outside every row, so the touch clears the selection.
  Touch(100, 600);
  EXPECT_EQ(s->selected, -1);
  s->itemvalue[4] = 0;
  Glob::view->Update();
  EXPECT_EQ(PixelsOf(80, 90 + 36 * 7, 255, 0, 0), 0);
  EXPECT_EQ(PixelsOf(h - 78, h - 55, 0, 0, 255), 0);
}

// The recorder captures each command run and answers it with the given exit status. Twelve digits
// run date, and hwclock --systohc follows only when date returns 0. Ten digits, or digits with a
// dot, run nothing. The instructions label reads the same in every case.
TEST_F(SewSetupTest, ClockTakesTwelveDigitsAsArgumentVectors) {
  struct Case {
    const char* typed;
    int datestatus;
    std::vector<std::vector<std::string>> runs;
  } cases[] = {
      {"031415302025", 0, {{"date", "031415302025"}, {"hwclock", "--systohc"}}},
      {"031415302025", 1, {{"date", "031415302025"}}},
      {"0314153020", 0, {}},
      {"0314153020.5", 0, {}},
  };
  SewSetup* s = Page(SewSetup::Preferences);
  ASSERT_NE(s, nullptr);
  for (const Case& c : cases) {
    mrlib::ProcessRecorder recorder(mrlib::ProcessResult{c.datestatus, ""});
    s->selected = 0;
    // The buffer holds the digits followed by an underscore, and the keypad entry then reads them
    // from it.
    snprintf(s->keypadbuf, sizeof s->keypadbuf, "%s_", c.typed);
    s->OnViewKeypadEnter(1);
    EXPECT_EQ(recorder.runs, c.runs) << c.typed;
    EXPECT_EQ(s->GetTextWidget("SewSetup.instructions.label"), "Enter date/time  as MMDDhhmmYYYY.");
  }
}

// Slots: each machine keeps its own configuration.
class SewSetupSlotTest : public SewSetupTest {
 protected:
  // Slot 3 starts as a copy of slot 1, and slot 2 differs from it in model (7) and pulse duration
  // (300000), so each switch shows which file was read.
  void SetUp() override {
    SewSetupTest::SetUp();
    const std::string base = root->Root().Read("conf/stitch1.conf");
    root->Root().Write("conf/stitch3.conf", base);
    // Slot 2 names its own model first.
    std::string two = base;
    // 15 and 21 are the lengths of "machine.model=0" and "machine.sstime=200000", so each whole
    // entry is replaced.
    two.replace(two.find("machine.model=0"), 15, "machine.model=7");
    two.replace(two.find("machine.sstime=200000"), 21, "machine.sstime=300000");
    root->Root().Write("conf/stitch2.conf", two);
  }
};

// Row 0 picks the machine. Minus at 1 does nothing. Plus writes "2\n" to conf/sysno and shows slot
// 2's rows, and minus brings back slot 1's values.
TEST_F(SewSetupSlotTest, SwitchingShowsEachMachinesRows) {
  SewSetup* s = Page(SewSetup::StitchControl);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->itemvalue[0], 1);
  s->selected = 0;
  s->OnMinusClick();  // at 1: nothing
  EXPECT_EQ(s->sysno, 1);
  s->OnPlusClick();
  EXPECT_EQ(s->sysno, 2);
  EXPECT_EQ(root->Root().Read("conf/sysno"), "2\n");
  EXPECT_EQ(s->itemvalue[1], 7);
  EXPECT_EQ(s->itemvalue[4], 300);
  s->OnMinusClick();
  EXPECT_EQ(s->sysno, 1);
  EXPECT_EQ(s->itemvalue[1], 0);
  EXPECT_EQ(s->itemvalue[4], 200);
  // Equal positions mean the first model entry in slot 2 is still the one set to 7.
  EXPECT_EQ(Slot(2).find("machine.model=7"), Slot(2).find("machine.model="));
}

// A value set only in memory is written to the slot being left when switching, and showing the
// screen again writes it to the current slot 2.
TEST_F(SewSetupSlotTest, ShowAndSwitchWriteChangesMarkedOnlyInMemoryFirst) {
  SewSetup* s = Page(SewSetup::StitchControl);
  ASSERT_NE(s, nullptr);
  Glob::app->SetInt("machine.ssdelay", 7000);  // marked, not written
  s->selected = 0;
  s->OnPlusClick();
  EXPECT_NE(Slot(1).find("machine.ssdelay=7000\n"), std::string::npos);
  Glob::app->SetInt("machine.ssdelay", 8000);
  ShownSetup();
  EXPECT_NE(Slot(2).find("machine.ssdelay=8000\n"), std::string::npos);
  EXPECT_EQ(Glob::app->ReadInt("machine.ssdelay"), 8000);
}

// In both cases a failed switch to slot 3 leaves every regular file in conf/ unchanged and keeps
// machine 1, and the failure is reported through the SlotSwitch dialog.
TEST_F(SewSetupSlotTest, AFailedSwitchKeepsEveryFileAndTheOldMachine) {
  struct Case {
    const char* what;
    bool sizelimit;
    bool folder;
  } cases[] = {{"file-size limit", true, false}, {"a folder in the way of sysno", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SewSetup* s = Page(SewSetup::StitchControl);
    ASSERT_NE(s, nullptr);
    // The slot to switch to is larger than the store may grow; or sysno
    // cannot be replaced.
    if (c.sizelimit) root->Root().Write("conf/stitch3.conf", Slot(3) + std::string(4000, 'q') + "=1\n");
    if (c.folder) {
      std::filesystem::remove(root->Path("conf/sysno"));
      std::filesystem::create_directory(root->Path("conf/sysno"));
    }
    Store({});
    const auto before = ConfFolder();
    ScriptedAnswers::Script("SlotSwitch", "OK");
    s->selected = 0;
    s->itemvalue[0] = 2;  // plus goes to slot 3
    {
      std::unique_ptr<ScopedFileSizeLimit> limit;
      // The limit is held only across the click and is lifted when the block ends.
      if (c.sizelimit) limit.reset(new ScopedFileSizeLimit(Slot(1).size() + 100));
      s->OnPlusClick();
    }
    EXPECT_EQ(ConfFolder(), before);
    if (c.folder) {
      // The folder is replaced by a sysno file again, so the next case starts from a readable
      // number.
      std::filesystem::remove_all(root->Path("conf/sysno"));
      root->Root().Write("conf/sysno", "1");
    }
    std::string unused;
    // Take returns false once the scripted answer has been used, which shows the dialog came up.
    EXPECT_FALSE(ScriptedAnswers::Take("SlotSwitch", &unused)) << "the failure was said";
    EXPECT_EQ(s->sysno, 1);
    EXPECT_EQ(s->itemvalue[0], 1);
  }
}

// With sysno missing, the screen starts at machine 1 and writes "1\n". The existing slot 2 stays
// as it is, and the missing slot 3 is filled from conf/stitch.conf.
TEST_F(SewSetupSlotTest, AnUnreadableSysnoSeedsOnlyMissingSlots) {
  std::filesystem::remove(root->Path("conf/sysno"));
  std::filesystem::remove(root->Path("conf/stitch3.conf"));
  const std::string two = Slot(2);
  SewSetup* s = ShownSetup();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->sysno, 1);
  EXPECT_EQ(root->Root().Read("conf/sysno"), "1\n");
  EXPECT_EQ(Slot(2), two);
  EXPECT_EQ(Slot(3), root->Root().Read("conf/stitch.conf"));
}

TEST_F(SewSetupSlotTest, AnOldNumberingIsConvertedAndNoticedOnce) {
  std::string three = Slot(3);
  three.replace(three.find("machine.model=0"), 15, "machine.model=9");
  // 24 is the length of "machine.stitchcontrol=0\n", so the whole line, newline included, is
  // removed.
  three.erase(three.find("machine.stitchcontrol=0\n"), 24);
  root->Root().Write("conf/stitch3.conf", three);
  SewSetup* s = Page(SewSetup::StitchControl);
  ASSERT_NE(s, nullptr);
  ScriptedAnswers::Script("ConfReset", "OK");
  s->selected = 0;
  s->itemvalue[0] = 2;
  // Switching to slot 3 converts model 9 to 2, gives the missing stitch control the value 2 and
  // shows the ConfReset notice once.
  s->OnPlusClick();
  std::string unused;
  EXPECT_FALSE(ScriptedAnswers::Take("ConfReset", &unused)) << "the notice came up";
  EXPECT_EQ(s->sysno, 3);
  EXPECT_EQ(s->itemvalue[1], 2);
  EXPECT_EQ(s->itemvalue[2], 2);
  // The next switch without a repair asks nothing.
  ScriptedAnswers::Script("ConfReset", "OK");
  s->OnMinusClick();
  // A true Take means the answer was never used, so switching back raised no notice.
  EXPECT_TRUE(ScriptedAnswers::Take("ConfReset", &unused));
}

// Plus on row 1 raises the stored Y strength by one and hands it to drive 1, with a lift target of
// 2. A typed 12 on row 0 reaches drive 0.
TEST_F(SewSetupBoardTest, ANewStrengthLiftsAndDropsTheDrivesWithIt) {
  SewSetup* s = ShownSetup();
  ASSERT_NE(s, nullptr);
  s->MotorClick(nullptr);
  s->selected = 1;
  const int before = s->itemvalue[1];
  s->OnPlusClick();
  EXPECT_EQ(Glob::app->ReadInt("machine.ydroptime"), before + 1);
  EXPECT_EQ(Axis(1).dropstrength, before + 1);
  EXPECT_EQ(Axis(1).lifttarget, 2);
  s->selected = 0;
  s->OnViewKeypadEnter(12);
  EXPECT_EQ(Axis(0).dropstrength, 12);
}

// After the switch to model 3, a hand move of 238 counts in X reads as -1.00, which matches the X
// resolution of -238 for model 3 found in the resolution test.
TEST_F(SewSetupBoardTest, AfterModelThreeAHandMoveReadsTheOtherWay) {
  SewSetup* s = ShownSetup();
  ASSERT_NE(s, nullptr);
  s->StitchClick(nullptr);
  s->selected = 1;
  s->itemvalue[1] = 2;
  s->OnPlusClick();
  ASSERT_EQ(s->itemvalue[1], 3);
  Glob::micro->LiftMotors();
  Glob::micro->ReleaseMotors();
  Glob::micro->ResetXY();
  Control("hand 238 0");
  float x = 0, y = 0;
  ASSERT_EQ(Glob::micro->GetXY(&x, &y), 0);
  EXPECT_NEAR(x, -1.00, 0.005);
}

// From the stitch page, the first Finished stops a running machine. The second leaves the screen,
// stops it again and resets the start button, the thread-break label and the debug string.
TEST_F(SewSetupBoardTest, LeavingStopsARunningMachine) {
  testsupport::StandInScreen("Utilities");
  SewSetup* s = ShownSetup();
  ASSERT_NE(s, nullptr);
  s->StitchClick(nullptr);
  Glob::micro->Testing();
  Glob::micro->StartStitching();
  ASSERT_TRUE(Glob::micro->isstitching);
  s->FinishedClick(nullptr);
  EXPECT_FALSE(Glob::micro->isstitching);
  Glob::micro->StartStitching();
  s->FinishedClick(nullptr);
  ASSERT_EQ(Glob::ifmgr->activescreen->GetName(), "Utilities");
  EXPECT_FALSE(Glob::micro->isstitching);
  EXPECT_EQ(s->GetTextWidget("SewSetup.start.but"), "Start Switch");
  EXPECT_EQ(s->GetTextWidget("SewSetup.threadbreak.label"), "Thread Break ---");
  EXPECT_STREQ(Glob::view->debugstr, "");
}

}  // namespace
