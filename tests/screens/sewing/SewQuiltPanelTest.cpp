/*
 * Exercises the SewQuilt sewing screen through the shared GUI fixture. Each test sets modes and
 * public fields on the live screen, calls UpdateView, click handlers or key handlers, and reads
 * back visible children, label texts, stored settings and the resulting mode. Before every test
 * the fixture builds a fresh QuiltManager with a 360-inch straight path and marks the motors
 * disconnected, so the expected lengths and times are worked from that path. Children are found by
 * their "SewQuilt." prefixed names, and settings are checked through Glob::app; one test writes
 * the store to disk and loads it into a new app object.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/core/App.h"
#include "gui/widgets/SettingsWidget.h"
#include "model/QuiltManager.h"
#include "motion/MicroComm.h"
#include "screens/sewing/SewQuilt.h"
#include "support/AppFixture.h"

namespace {

using namespace StitchModeEnums;
// Sets of child names, compared as a whole, so that ordering never matters and an extra visible
// child fails a case.
typedef std::set<std::string> WidgetSet;

// The children UpdateView shows or hides by mode (the instruction lines are
// checked by their texts).
const char* const kModeWidgets[] = {
    "zoom.label",    "config.but",     "markalign.but",      "completed.label",  "time.label",     "regulator.label",
    "continue.but",  "go.but",         "maxdown.but",        "maxspeed.label",
    "maxup.but",     "mindown.but",    "minspeed.label",     "minup.but",        "ok.but",         "pause.but",
    "stop.but",      "clip.but",       "realign.but",        "realign2.but",     "restart.but",    "sew.but",
    "back.but",      "help.but",       "manualmode.but",     "hlock.but",        "vlock.but",      "standardthres.sw",
    "transtype.sw",  "adjustundo.but", "finished.but",       "adjustmode.sw",    "distance.sw",    "cursnap.but",
    "refmove.but"};

// The read-outs and speed arrows that every idle or sewing view shows together; cases add their
// own buttons to this base with Plus.
const WidgetSet kSpeed = {"completed.label", "time.label",     "maxdown.but",  "maxup.but",
                      "maxspeed.label",  "mindown.but",    "minspeed.label", "minup.but"};

// Returns the union of the two sets; `a` is taken by value, so the caller's set is left unchanged.
WidgetSet Plus(WidgetSet a, const WidgetSet& b) {
  a.insert(b.begin(), b.end());
  return a;
}

// A straight path along x of `length` inches, a point every inch.
void StraightPath(SequenceManager& seq, int length) {
  seq.sequence.clear();
  // Uses `<=`, so length 360 gives 361 points from x=0 to x=360, each with its distance equal to
  // its x.
  for (int i = 0; i <= length; ++i)
    seq.sequence.push_back(SequencePoint(entities::Point(float(i), 0), TransitionType::Continuous, false, float(i)));
}

// Each test starts from a new QuiltManager and the "SewQuilt" screen owned by the interface
// manager, so screen fields set in one test do not reach the next through the manager.
class SewQuiltPanelTest : public testsupport::GuiAppFixture {
 protected:
  // The base SetUp must run first because it creates the app and interface manager that the lines
  // below reach through Glob.
  void SetUp() override {
    GuiAppFixture::SetUp();
    Glob::qmgr.reset(new QuiltManager);
    new MicroComm;
    Glob::micro->connected = false;
    screen = dynamic_cast<SewQuilt*>(Glob::ifmgr->GetScreen("SewQuilt").get());
    ASSERT_NE(screen, nullptr);
    // The 360-inch path is what the remaining-length, dwell and continue cases measure against.
    StraightPath(Seq(), 360);
  }

  SequenceManager& Seq() { return *Glob::qmgr->seqmgr; }
  gui::widgets::Widget* Child(const std::string& child) { return screen->FindChildWidget("SewQuilt." + child); }
  std::string Text(const std::string& child) { return screen->GetTextWidget("SewQuilt." + child); }
  bool Visible(const std::string& child) { return Child(child)->IsVisible(); }
  // Checks only the names in kModeWidgets, so a child outside that list can be visible without
  // affecting a case.
  WidgetSet VisibleModeWidgets() {
    WidgetSet shown;
    for (const char* child : kModeWidgets)
      if (Visible(child)) shown.insert(child);
    return shown;
  }
  // SetMode alone does not refresh the children; the tests always follow it with UpdateView before
  // reading visibility or text.
  void Show(SewQuilt::StitchMode mode, SewQuilt::StitchModeB step = StitchModeB::A) {
    screen->SetMode(mode, step);
    screen->UpdateView();
  }
  DideveRid& App() { return *Glob::app; }

  // Left null until SetUp succeeds; the ASSERT there stops the test before any helper dereferences
  // it.
  SewQuilt* screen = nullptr;
};

// The sentinel values (-10000, -10000) for the restart point and 10000 for the pause mark and
// first stop lie far outside the 0 to 360 inch path.
TEST_F(SewQuiltPanelTest, FreshScreenWaitsReleasedWithNoRestartOrPausePoint) {
  EXPECT_EQ(screen->stitchmode, StitchMode::IdlingReleased);
  EXPECT_EQ(screen->stitchmodeb, StitchModeB::A);
  EXPECT_EQ(screen->restart, entities::Point(-10000, -10000));
  EXPECT_EQ(screen->pausemark, 10000);
  EXPECT_EQ(screen->firststop, 10000);
  EXPECT_TRUE(screen->showzoombut && screen->showgridbut);
  EXPECT_FALSE(screen->showmarkbut || screen->showdwellbut);
}

// What the panel offers in each mode and step, in and out of preview, with
// and without motors.
TEST_F(SewQuiltPanelTest, EachModeShowsItsControlsTitleAndInstructions) {
  // One row per mode and step: whether preview mode and the motors are on, the exact set of
  // visible mode children, the three text lines and the subscreen name used for help.
  struct Case {
    SewQuilt::StitchMode mode;
    SewQuilt::StitchModeB step;
    bool preview, connected;
    WidgetSet shown;
    std::string title, line1, line2, subscreen;
  };
  // The idle set keeps the speed read-outs and adds start, gear, restart, realign, adjust, back
  // and help; the preview idle row below is the same set without the adjust button.
  const WidgetSet idle = Plus(kSpeed, {"go.but", "config.but", "restart.but", "realign.but", "clip.but", "back.but",
                                   "help.but"});
  // The stopped view offers only recovery buttons and navigation, without the speed read-outs.
  const WidgetSet halt = {"restart.but", "realign.but", "clip.but", "back.but", "help.but"};
  // The MoveToPointAndStart row expects a single space as its first line, not an empty string, so
  // the label is compared exactly.
  const Case cases[] = {
      {StitchMode::Sewing, StitchModeB::A, false, true, Plus(kSpeed, {"pause.but"}), "Sew Quilt", "", "",
       ""},
      {StitchMode::IdlingReleased, StitchModeB::A, false, true, idle, "Sew Quilt", "Pull up and secure bobbin thread.",
       "", "Pullup"},
      {StitchMode::IdlingReleased, StitchModeB::A, true, false,
       WidgetSet(Plus(kSpeed, {"go.but", "config.but", "restart.but", "realign.but", "back.but", "help.but"})),
       "Preview Mode", "Touch 'Start' to start preview.", "", "Preview"},
      {StitchMode::MoveToPoint, StitchModeB::B, false, true, WidgetSet({"stop.but"}), "Sew Quilt",
       "Moving to start point, please wait...", "", ""},
      {StitchMode::MoveToPointAndStart, StitchModeB::A, false, true, Plus(kSpeed, {"stop.but"}),
       "Sew Quilt", " ", "", ""},
      {StitchMode::JumpStitch, StitchModeB::A, false, true, WidgetSet({"stop.but"}), "Sew Quilt",
       "Performing automatic jump stitch...", "", ""},
      {StitchMode::TieOff, StitchModeB::A, false, true, WidgetSet({"go.but", "realign2.but", "back.but", "help.but"}),
       "Sew Quilt", "Cut the threads and touch START.", "", "TieOff"},
      {StitchMode::TieOff, StitchModeB::B, false, true,
       WidgetSet({"stop.but", "realign2.but", "back.but", "help.but"}), "Sew Quilt", "", "", ""},
      {StitchMode::Finished, StitchModeB::A, false, true, WidgetSet(), "Sew Quilt", "Sewing finished.", "", ""},
      {StitchMode::BumpDetected, StitchModeB::A, true, true,
       WidgetSet{"restart.but", "realign.but", "back.but", "help.but"},
       "Preview Mode", "Obstruction detected.", "", "Obstruction"},
      {StitchMode::ThreadBreakDetected, StitchModeB::A, false, true,
       WidgetSet({"restart.but", "back.but", "help.but"}), "Sew Quilt", "Thread break detected.", "", "ThreadBreak"},
      {StitchMode::LimitDetected, StitchModeB::A, false, true, WidgetSet({"restart.but", "back.but", "help.but"}),
       "Sew Quilt", "Limit switch detected.", "", "Limit"},
      {StitchMode::Stopped, StitchModeB::A, false, true, halt, "Sew Quilt", "Emergency stop.", "", "Stopped"},
      {StitchMode::Restart, StitchModeB::A, true, true, WidgetSet({"ok.but", "back.but", "help.but"}),
       "Restart Stitching", "Move the needle to the restart location", "and touch 'OK'.", "Restart"},
      {StitchMode::ReAlign, StitchModeB::A, false, true,
       WidgetSet({"config.but", "manualmode.but", "markalign.but", "continue.but", "back.but", "help.but"}),
       "Realign Quilt", "Touch a reference point on the screen.", "", "SelectRefpoint"},
      {StitchMode::ReAlign, StitchModeB::B, false, true, WidgetSet({"config.but", "ok.but", "back.but", "help.but"}),
       "Realign Quilt", "Move the needle to the location of the", "reference point and touch 'OK'.", "MoveToRefpoint"},
      {StitchMode::ReAlign, StitchModeB::C, false, true,
       WidgetSet({"config.but", "hlock.but", "vlock.but", "finished.but", "back.but", "help.but"}), "Manual Mode", "",
       "", "BastingMode"},
      {StitchMode::Clip, StitchModeB::A, false, true,
       WidgetSet({"config.but", "continue.but", "standardthres.sw", "transtype.sw", "adjustmode.sw", "back.but",
                    "help.but"}),
       "Adjust Sequence", "Touch a dashed line and drag it", "to the desired position.", "Clip"},
      {StitchMode::MoveReference, StitchModeB::A, false, true, WidgetSet({"ok.but"}), "Move Reference",
       "Move the needle to the tweak reference location", "and touch 'OK'.", "MoveReference"},
  };
  for (const Case& c : cases) {
    // Mode and connection are set on every pass because earlier rows leave them changed on the
    // shared globals.
    Glob::ifmgr->currentmode = c.preview ? PreviewMode : NormalMode;
    Glob::micro->connected = c.connected;
    // Cleared first so that a row expecting "" cannot pass on a subscreen name left by the row
    // before.
    screen->subscreen = "";
    Show(c.mode, c.step);
    const std::string where = "mode " + std::to_string(c.mode) + " step " + std::to_string(c.step);
    EXPECT_EQ(VisibleModeWidgets(), c.shown) << where;
    EXPECT_EQ(Text("title.label"), c.title) << where;
    EXPECT_EQ(Text("instructions.label"), c.line1) << where;
    EXPECT_EQ(Text("instructions1.label"), c.line2) << where;
    EXPECT_EQ(screen->subscreen, c.subscreen) << where;
    // Every subscreen name, the empty one included, must have a matching help file under
    // data/help, so adding a subscreen needs a new .help file.
    EXPECT_TRUE(std::filesystem::exists("data/help/SewQuilt" + c.subscreen + ".help")) << c.subscreen;
    if (c.preview) {
      EXPECT_FALSE(screen->showmarkbut) << where;
    }
  }
}

// With the motors disconnected, the realign start view keeps both the mark-align and manual
// buttons visible but disabled; connecting enables mark-align again.
TEST_F(SewQuiltPanelTest, RealignButtonsNeedTheMotors) {
  Glob::micro->connected = false;
  Show(StitchMode::ReAlign, StitchModeB::A);
  EXPECT_TRUE(static_cast<gui::widgets::Button*>(Child("markalign.but"))->IsDisabled());
  EXPECT_TRUE(static_cast<gui::widgets::Button*>(Child("manualmode.but"))->IsDisabled());
  EXPECT_EQ(Text("continue.but"), "Continue");
  Glob::micro->connected = true;
  Show(StitchMode::ReAlign, StitchModeB::A);
  EXPECT_FALSE(static_cast<gui::widgets::Button*>(Child("markalign.but"))->IsDisabled());
}

// Undo, snap and distance appear only when a clip block is stacked and a line is selected; the
// undo label counts the stacked blocks.
TEST_F(SewQuiltPanelTest, AdjustOffersUndoAndSnapOnlyWithAStackedRectangle) {
  // Starts from an empty stack, so the label reads "Undo (0)" and the first push makes it "Undo
  // (1)".
  Seq().ResetClipBlocks();
  Show(StitchMode::Clip);
  EXPECT_EQ(Text("adjustundo.but"), "Undo (0)");
  EXPECT_EQ(Text("continue.but"), "Finished");
  EXPECT_FALSE(Visible("adjustundo.but") || Visible("cursnap.but") || Visible("distance.sw"));

  Seq().PushClipBlock();
  // A selected line (3 here, any non-negative index) is needed for the snap and distance controls
  // to appear.
  screen->clipselected = 3;
  Show(StitchMode::Clip);
  EXPECT_EQ(Text("adjustundo.but"), "Undo (1)");
  EXPECT_TRUE(Visible("adjustundo.but") && Visible("cursnap.but") && Visible("distance.sw"));
  // While snapping to the needle, the distance control is hidden and the undo and snap buttons
  // stay.
  screen->snaptoneedle = true;
  Show(StitchMode::Clip);
  EXPECT_FALSE(Visible("distance.sw"));

  // Passing false as the last argument sets the switch without the store and regeneration that the
  // `true` form triggers in other tests.
  screen->transtypesw->SetValString("Continuous", false, false);
  Seq().tweak = true;
  Glob::micro->connected = false;
  Show(StitchMode::Clip);
  EXPECT_TRUE(Visible("refmove.but"));
  EXPECT_TRUE(static_cast<gui::widgets::Button*>(Child("refmove.but"))->IsDisabled());
  EXPECT_FALSE(Visible("transtype.sw") || Visible("standardthres.sw"));
  EXPECT_EQ(screen->adjustmodesw->GetValString(), "Tweak");

  // Turning on the pause marker changes the instruction text to mention the marker line; with
  // tweak off and the transition still Continuous, the threshold switch stays hidden.
  App().SetInt("pausemarker", 1);
  Seq().tweak = false;
  Show(StitchMode::Clip);
  EXPECT_TRUE(Visible("transtype.sw"));
  EXPECT_FALSE(Visible("standardthres.sw"));
  EXPECT_EQ(Text("instructions.label"), "Touch a dashed line or the marker line");
  EXPECT_EQ(Text("instructions1.label"), "and drag it to the desired position.");
}

// The first refresh after the marker is reached shows the marker text and subscreen; the next
// refresh of the same mode shows the obstruction text, so the flag is consumed by one UpdateView.
TEST_F(SewQuiltPanelTest, PauseMarkerMessageShowsOnce) {
  screen->markreached = true;
  Show(StitchMode::BumpDetected);
  EXPECT_EQ(Text("instructions.label"), "Pause Marker reached.");
  EXPECT_EQ(screen->subscreen, "Markreached");
  Show(StitchMode::BumpDetected);
  EXPECT_EQ(Text("instructions.label"), "Obstruction detected.");
}

// Remaining length is the path end (360 in) minus curdistance. For 260 that is 100 in: 100/36 =
// 2.78, shown as 2.8yd, or 2.54 m, shown as 2.5m. The time of 1.7min matches 100 in at the 1 in/s
// detail speed, 100 s.
TEST_F(SewQuiltPanelTest, ReadOutsTellRemainingLengthAndTime) {
  struct Case {
    bool metric;
    float minips, maxips, curdistance;
    std::string length, time;  // "" : no time shown
    bool regulator;
  };
  // Raising the top speed from 1.5 to 1.6 or 6.0 hides the time and shows the regulator label.
  // With zero speeds and nothing sewn, the length is the whole 360 in, 10.0yd, and no time is
  // shown.
  const Case cases[] = {
      {false, 1.0f, 1.5f, 260, "Remaining Length: 2.8yd.", "Remaining Time: 1.7min.", false},
      {true, 1.0f, 1.5f, 260, "Remaining Length: 2.5m", "Remaining Time: 1.7min.", false},
      {false, 1.0f, 1.6f, 260, "Remaining Length: 2.8yd.", "", true},
      {false, 1.0f, 6.0f, 260, "Remaining Length: 2.8yd.", "", true},
      {false, 0.0f, 0.0f, 0, "Remaining Length: 10.0yd.", "", false},
  };
  for (const Case& c : cases) {
    screen->metric = c.metric;
    screen->minips = c.minips;
    screen->maxips = c.maxips;
    screen->curdistance = c.curdistance;
    Show(StitchMode::Sewing);
    EXPECT_EQ(Text("completed.label"), c.length);
    EXPECT_EQ(Visible("time.label"), !c.time.empty()) << c.maxips;
    if (!c.time.empty()) {
      EXPECT_EQ(Text("time.label"), c.time);
    }
    EXPECT_EQ(Visible("regulator.label"), c.regulator) << c.maxips;
  }
  // With an empty sequence there is nothing left to time, so the time label is hidden even at 1
  // in/s.
  Seq().sequence.clear();
  screen->minips = screen->maxips = 1;
  Show(StitchMode::Sewing);
  EXPECT_FALSE(Visible("time.label"));
}

TEST_F(SewQuiltPanelTest, DwellPointsAheadAddTheirPause) {
  // Dwell points at 0, 5, 10 … 245 inches, one every fifth path point.
  for (int i = 0; i < 50; ++i) Seq().dwellpoints.push_back(Seq().sequence[size_t(i * 5)]);
  // The points at 50 through 245 lie beyond 45, and 40 of them add their pause. The expected
  // minutes work out per point to 0.1 s when off (4 s total), 0.2 s for Dwell1, 0.3 s for Dwell2
  // (12 s = 0.2 min) and 0.4 s for Dwell3.
  screen->curdistance = 45;  // 40 of them lie beyond
  struct Case {
    Screen::DwellMode mode;
    float minutes;
  } cases[] = {{Screen::DwellOff, 40.0f / 600}, {Screen::Dwell1, 40.0f / 300}, {Screen::Dwell2, 0.2f},
               {Screen::Dwell3, 40.0f / 150}};
  // SetDwellMode is called before each read, because DwellTime depends on the current mode.
  for (const Case& c : cases) {
    screen->SetDwellMode(c.mode);
    EXPECT_NEAR(screen->DwellTime(), c.minutes, 1e-6) << c.mode;
  }
}

// Each click moves a speed by 0.1 in/s and writes both speeds to the store. The rows probe the
// edges: min 3.0 does not rise, 2.95 rises to 3.05, and min 0.15 falls only to 0.1. Max 3.99 rises
// only to 4.0, max 0.4 with min 0.1 does not fall, and when min and max are equal the other speed
// moves with them.
TEST_F(SewQuiltPanelTest, SpeedButtonsStepAndStoreTheSpeeds) {
  struct Case {
    bool (SewQuilt::*click)(gui::widgets::Button*);
    float minips, maxips, newmin, newmax;
  };
  const Case cases[] = {
      {&SewQuilt::MinUpClick, 2.9f, 4.0f, 3.0f, 4.0f},   {&SewQuilt::MinUpClick, 3.0f, 4.0f, 3.0f, 4.0f},
      {&SewQuilt::MinUpClick, 2.95f, 4.0f, 3.05f, 4.0f}, {&SewQuilt::MinDownClick, 0.2f, 1.0f, 0.1f, 1.0f},
      {&SewQuilt::MinDownClick, 0.15f, 1.0f, 0.1f, 1.0f}, {&SewQuilt::MinUpClick, 1.0f, 1.0f, 1.1f, 1.1f},
      {&SewQuilt::MaxDownClick, 1.0f, 1.0f, 0.9f, 0.9f}, {&SewQuilt::MaxDownClick, 0.1f, 0.4f, 0.1f, 0.4f},
      {&SewQuilt::MaxUpClick, 1.0f, 3.99f, 1.0f, 4.0f},  {&SewQuilt::MaxUpClick, 1.0f, 3.95f, 1.0f, 4.05f},
  };
  for (const Case& c : cases) {
    screen->minips = c.minips;
    screen->maxips = c.maxips;
    App().SetFloat("sew.minips", c.minips);
    App().SetFloat("sew.maxips", c.maxips);
    // Handlers are called through member pointers with a null button, so none of these click
    // handlers may dereference its argument.
    EXPECT_TRUE((screen->*c.click)(nullptr));
    EXPECT_NEAR(screen->minips, c.newmin, 1e-5) << c.minips << " " << c.maxips;
    EXPECT_NEAR(screen->maxips, c.newmax, 1e-5) << c.minips << " " << c.maxips;
    EXPECT_NEAR(App().ReadFloat("sew.minips"), screen->minips, 1e-5);
    EXPECT_NEAR(App().ReadFloat("sew.maxips"), screen->maxips, 1e-5);
  }
}

// Raising the lowest speed past the highest stores the highest first.
TEST_F(SewQuiltPanelTest, RaisingDetailsPastSpeedStoresSpeedFirst) {
  // Removes both keys, together with their values at the same index, so that the click below
  // appends them again and their order in the store shows which was written first.
  for (const char* key : {"sew.minips", "sew.maxips"}) {
    std::vector<std::string>& names = App().confnames;
    const auto at = std::find(names.begin(), names.end(), key);
    if (at == names.end()) continue;
    App().confvalues.erase(App().confvalues.begin() + (at - names.begin()));
    names.erase(at);
  }
  // With min equal to max, raising min also pushes max, and the max key is expected to be written
  // before the min key.
  screen->minips = screen->maxips = 1.0f;
  screen->MinUpClick(nullptr);
  const std::vector<std::string>& names = App().confnames;
  // Asserting at least two entries first keeps the `end() - 2` slice from reading before the
  // start.
  ASSERT_GE(names.size(), 2u);
  EXPECT_EQ(std::vector<std::string>(names.end() - 2, names.end()),
            (std::vector<std::string>{"sew.maxips", "sew.minips"}));
}

// 1.0 in/s is 2.54 cm/s, shown as 2.5, and 2.0 in/s is 5.08 cm/s, shown as 5.1; imperial shows the
// inch value with a `"` sign.
TEST_F(SewQuiltPanelTest, MetricReadOutsShowCentimetresPerSecond) {
  screen->metric = true;
  screen->minips = 1.0f;
  screen->maxips = 2.0f;
  screen->UpdateSpeedLabels();
  EXPECT_EQ(Text("maxspeed.label"), "Speed: 5.1cm/s");
  EXPECT_EQ(Text("minspeed.label"), "Details: 2.5cm/s");
  screen->metric = false;
  screen->UpdateSpeedLabels();
  EXPECT_EQ(Text("maxspeed.label"), "Speed: 2.0\"/s");
}

// F8 turns the bump read-out on (stored as 1). F11 toggles tracing, stored as 1 or -1, and empties
// the trace only when turning it on.
TEST_F(SewQuiltPanelTest, DiagnosticKeysSwitchReadOutAndTrace) {
  ASSERT_TRUE(Glob::ifmgr->ShowScreen("SewQuilt"));
  SDL_KeyboardEvent key{};
  key.type = SDL_KEYDOWN;
  key.keysym.sym = SDLK_F8;
  EXPECT_TRUE(screen->OnKeyDown(&key));
  EXPECT_EQ(App().ReadInt("bumpdisplay"), 1);
  key.keysym.sym = SDLK_F11;
  screen->trace.push_back(entities::Point(1, 1));
  EXPECT_TRUE(screen->OnKeyDown(&key));
  EXPECT_EQ(App().ReadInt("sewquilt.trace"), 1);
  EXPECT_EQ(screen->trace.size(), 0u);
  // The second F11 turns tracing off and keeps the point pushed here, so the size is 1.
  screen->trace.push_back(entities::Point(1, 1));
  EXPECT_TRUE(screen->OnKeyDown(&key));
  EXPECT_EQ(App().ReadInt("sewquilt.trace"), -1);
  EXPECT_EQ(screen->trace.size(), 1u);
  // F9 is not handled, so OnKeyDown returns false and the key passes on.
  key.keysym.sym = SDLK_F9;
  EXPECT_FALSE(screen->OnKeyDown(&key));
}

// The remote's keys press the run button on show; hidden buttons and the
// OK button take no key, nor does a key with a modifier.
TEST_F(SewQuiltPanelTest, RemoteKeysPressOnlyAVisibleRunButton) {
  // Keys go through the window's event handler, not the screen, so the test covers routing from
  // the window to the visible run button.
  ASSERT_TRUE(Glob::ifmgr->ShowScreen("SewQuilt"));
  SDL_KeyboardEvent key{};
  key.type = SDL_KEYDOWN;
  struct Case {
    SewQuilt::StitchMode mode;
    SDLKey sym;
    SDLMod mod;
    bool pressed;
  } cases[] = {{StitchMode::Sewing, SDLK_PAGEUP, KMOD_NONE, true},
               {StitchMode::IdlingHold, SDLK_UP, KMOD_NONE, true},
               {StitchMode::MoveToPoint, SDLK_LEFT, KMOD_NONE, true},
               {StitchMode::Sewing, SDLK_PAGEUP, KMOD_LSHIFT, false},
               {StitchMode::Restart, SDLK_PAGEUP, KMOD_NONE, false},
               {StitchMode::Finished, SDLK_UP, KMOD_NONE, false}};
  // Page Up, Up and Left each press the run button in sewing, hold and move modes; a shifted key,
  // the Restart view with its OK button, and the Finished view, which shows no buttons, all return
  // false.
  for (const Case& c : cases) {
    Show(c.mode);
    key.keysym.sym = c.sym;
    key.keysym.mod = c.mod;
    // The handler's return value is compared, so a key that reaches no button must report false.
    EXPECT_EQ(screen->GetWindow()->eventKeyDown(&key), c.pressed) << c.mode << " " << c.sym;
  }
}

// Each setting stores its key in the form the machine reads, and the next
// start of the program shows it again.
TEST_F(SewQuiltPanelTest, SettingsStoreTheirKeysAndSurviveARestart) {
  // Each row sets a setting switch with storing on and checks the raw string the key holds.
  // Toggles store 1 or -1 (or 1 and 0 for the tie-off choice), depending on the key.
  ASSERT_TRUE(Glob::ifmgr->ShowScreen("SewQuilt"));
  struct Case {
    gui::widgets::SettingsWidget* SewQuilt::*setting;
    std::string value, key, stored;
  };
  const Case cases[] = {
      {&SewQuilt::config1sw, "Enabled", "realignpromptdisabled", "-1"},
      {&SewQuilt::config1sw, "Disabled", "realignpromptdisabled", "1"},
      {&SewQuilt::config2sw, "Ignored", "adjust.applyzoomlock", "-1"},
      {&SewQuilt::config3sw, "Forward Radevi", "machine.forwardtie", "1"},
      {&SewQuilt::config3sw, "Backstitch", "machine.forwardtie", "0"},
      {&SewQuilt::config6sw, "Enabled", "machine.securingss", "1"},
      {&SewQuilt::config7sw, "Ignored", "realign.applyzoomlock", "-1"},
      {&SewQuilt::config8sw, "Enabled", "adjustbeforestartenabled", "1"},
      {&SewQuilt::config9sw, "Lifted", "QAAmotorsup", "1"},
      {&SewQuilt::config9sw, "Engaged", "QAAmotorsup", "-1"},
  };
  // Rows run in order, so for each switch the later row is the value that remains before the
  // restart.
  for (const Case& c : cases) {
    (screen->*c.setting)->SetValString(c.value, false, true);
    EXPECT_EQ(App().ReadStr(c.key, ""), c.stored) << c.key << " " << c.value;
  }
  // The last config3 row chose Backstitch, which clears the screen's forward-tie flag at once.
  EXPECT_FALSE(screen->forwardtie);
  screen->config4sw->SetVal(0.25f, false, true);
  screen->config5sw->SetVal(0.15f, false, true);
  EXPECT_FLOAT_EQ(App().ReadFloat("machine.tieoffstitchlength"), 0.25f);
  EXPECT_FLOAT_EQ(App().ReadFloat("machine.endoverlapdist"), 0.15f);
  App().SetInt("adjustbeforestartenabled", -1);  // keep the next show out of adjust mode
  // Storing is off here, so the screen changes without changing the stored -1 set on the line
  // above.
  screen->config8sw->SetValString("Disabled", false, false);

  // A zero return means the file was written; the new app object below loads it, so a failed write
  // would make every later check read defaults.
  ASSERT_EQ(App().WriteConfig(), 0);
  Glob::ifmgr->ShowScreen("MainMenu");
  // The screen is left first, and the replacement app loads the written file, so the next show
  // reads every setting from disk rather than from memory.
  Glob::app.reset(new DideveRid);
  Glob::app->LoadConfig();
  ASSERT_TRUE(Glob::ifmgr->ShowScreen("SewQuilt"));
  EXPECT_EQ(screen->config1sw->GetValString(), "Disabled");
  EXPECT_EQ(screen->config2sw->GetValString(), "Ignored");
  EXPECT_EQ(screen->config3sw->GetValString(), "Backstitch");
  EXPECT_FLOAT_EQ(screen->config4sw->GetValFloat(), 0.25f);
  EXPECT_FLOAT_EQ(screen->config5sw->GetValFloat(), 0.15f);
  EXPECT_EQ(screen->config6sw->GetValString(), "Enabled");
  EXPECT_EQ(screen->config7sw->GetValString(), "Ignored");
  EXPECT_EQ(screen->config9sw->GetValString(), "Engaged");
}

// Out-of-range stored values are normalised when the screen is shown and written back: 0 becomes 1
// for the realign prompt and 2 becomes 0 for the forward tie. Keys that are missing get -1, which
// reads as Engaged and as both diagnostics off.
TEST_F(SewQuiltPanelTest, ShowStoresMissingSettingsNormalised) {
  App().SetInt("realignpromptdisabled", 0);
  App().SetInt("machine.forwardtie", 2);
  App().SetFloat("machine.tieoffstitchlength", -1);
  ASSERT_TRUE(Glob::ifmgr->ShowScreen("SewQuilt"));
  EXPECT_EQ(screen->config1sw->GetValString(), "Disabled");
  EXPECT_EQ(App().ReadInt("realignpromptdisabled"), 1);
  EXPECT_EQ(screen->config3sw->GetValString(), "Backstitch");
  EXPECT_EQ(App().ReadInt("machine.forwardtie"), 0);
  EXPECT_EQ(App().ReadInt("QAAmotorsup"), -1);
  EXPECT_EQ(screen->config9sw->GetValString(), "Engaged");
  EXPECT_EQ(App().ReadInt("bumpdisplay"), -1);
  EXPECT_EQ(App().ReadInt("sewquilt.trace"), -1);
}

// The gear opens the settings of the mode on show, and Finished returns.
TEST_F(SewQuiltPanelTest, GearOpensTheSettingsOfTheMode) {
  // Each mode's gear opens its own group of switches and a help subscreen whose file name ends in
  // "1".
  struct Case {
    SewQuilt::StitchMode mode;
    std::string title, subscreen;
    std::vector<gui::widgets::SettingsWidget* SewQuilt::*> shown;
  };
  const Case cases[] = {
      {StitchMode::IdlingHold, "Sew Quilt Configuration", "SewQuiltConfig",
       {&SewQuilt::config1sw, &SewQuilt::config3sw, &SewQuilt::config4sw, &SewQuilt::config5sw, &SewQuilt::config6sw,
        &SewQuilt::config8sw}},
      {StitchMode::ReAlign, "Realign Screen Configuration", "RealignConfig",
       {&SewQuilt::config7sw, &SewQuilt::config9sw}},
      {StitchMode::Clip, "Adjust Screen Configuration", "AdjustConfig", {&SewQuilt::config2sw}},
  };
  gui::widgets::SettingsWidget* SewQuilt::*const all[] = {
      &SewQuilt::config1sw, &SewQuilt::config2sw, &SewQuilt::config3sw, &SewQuilt::config4sw, &SewQuilt::config5sw,
      &SewQuilt::config6sw, &SewQuilt::config7sw, &SewQuilt::config8sw, &SewQuilt::config9sw};
  // Each pass ends with FinishClick back on the main page, so the next row starts from the same
  // layout.
  for (const Case& c : cases) {
    Show(c.mode);
    EXPECT_TRUE(screen->ConfigClick(nullptr));
    EXPECT_EQ(screen->activescreen, "Config");
    // The settings page is paged in by shifting the panel 768 pixels, one display width at the 768
    // size.
    EXPECT_EQ(screen->screenoffset, 768);
    EXPECT_EQ(Text("title2.label"), c.title);
    EXPECT_EQ(screen->subscreen, c.subscreen);
    EXPECT_TRUE(std::filesystem::exists("data/help/SewQuilt" + c.subscreen + "1.help")) << c.subscreen;
    for (auto member : all) {
      const bool expected = std::find(c.shown.begin(), c.shown.end(), member) != c.shown.end();
      EXPECT_EQ((screen->*member)->IsVisible(), expected) << c.subscreen << " " << (screen->*member)->GetName();
    }
    // Only the adjust group makes config2 active, even though it is a visible switch in that
    // group.
    EXPECT_EQ(screen->config2sw->IsActive(), c.mode == StitchMode::Clip);
    // The title sits at 84 while paged in; after Finish it is expected at 852, which is 84 + 768
    // shifted back off the display.
    EXPECT_EQ(Child("title2.label")->GetRect().x, 84);
    EXPECT_TRUE(screen->FinishClick(nullptr));
    EXPECT_EQ(screen->activescreen, "Main");
    EXPECT_EQ(screen->screenoffset, 0);
    EXPECT_EQ(screen->stitchmodeb, StitchModeB::A);
    EXPECT_EQ(Child("title2.label")->GetRect().x, 852);
  }
  // Finish on the main page keeps the offset at 0 rather than shifting again.
  EXPECT_TRUE(screen->FinishClick(nullptr));
  EXPECT_EQ(screen->screenoffset, 0);
}

// Choosing Continuous stores the name and hides the jump-stitch threshold; choosing Tie-Off shows
// it again, and the threshold stores its value under the auto-jump cut-off key.
TEST_F(SewQuiltPanelTest, TransitionSettingHidesThresholdForContinuousAndRegenerates) {
  Show(StitchMode::Clip);
  screen->transtypesw->SetValString("Continuous", false, true);
  EXPECT_EQ(App().ReadStr("pattern.clippingtransitiontype", ""), "Continuous");
  EXPECT_FALSE(Visible("standardthres.sw"));
  screen->transtypesw->SetValString("Tie-Off", false, true);
  EXPECT_TRUE(Visible("standardthres.sw"));
  screen->standardthressw->SetVal(3.0f, false, true);
  EXPECT_FLOAT_EQ(App().ReadFloat("pattern.blockclipautojumpstitchcutoffdist"), 3.0f);
}

TEST_F(SewQuiltPanelTest, TouchingASettingInAdjustDropsSnapAndLinePick) {
  Show(StitchMode::Clip);
  screen->clipselected = 2;
  screen->snaptoneedle = true;
  // The distance switch drops only snap-to-needle; the transition switch below also clears the
  // line pick to -1. In a mode other than adjust, neither is touched.
  screen->OnSettingsWidgetActivate(screen->distancesw);
  EXPECT_EQ(screen->clipselected, 2);
  EXPECT_FALSE(screen->snaptoneedle);
  screen->OnSettingsWidgetActivate(screen->transtypesw);
  EXPECT_EQ(screen->clipselected, -1);

  Show(StitchMode::IdlingHold);
  screen->clipselected = 1;
  screen->snaptoneedle = true;
  screen->OnSettingsWidgetActivate(screen->transtypesw);
  EXPECT_EQ(screen->clipselected, 1);
  EXPECT_TRUE(screen->snaptoneedle);
}

// The settings page is laid out like every panel, so on a wider display it
// keeps to the display when paged in.
class SewQuiltWideDisplayTest : public ::testing::TestWithParam<int> {};

// Builds its own app and display instead of using the fixture, so the width can vary while the
// height stays 1024.
TEST_P(SewQuiltWideDisplayTest, SettingsPageStaysOnTheDisplay) {
  const int width = GetParam();
  testsupport::GuiRoot root;
  gui::core::App app;
  // The last four arguments are passed as in this call; the test relies only on the width and
  // height taking effect.
  ASSERT_TRUE(app.InitScreen(width, 1024, 32, 0, false, 1.0, 1.0));
  testsupport::StartApp(root.Root());
  // A fresh QuiltManager is needed because this test does not run the fixture's SetUp.
  Glob::qmgr.reset(new QuiltManager);
  {
    SewQuilt* screen = dynamic_cast<SewQuilt*>(Glob::ifmgr->GetScreen("SewQuilt").get());
    ASSERT_NE(screen, nullptr);
    screen->SetMode(StitchMode::IdlingHold);
    screen->ConfigClick(nullptr);
    for (auto* setting : {screen->config1sw, screen->config3sw, screen->config4sw, screen->config5sw,
                          screen->config6sw, screen->config8sw}) {
      const gui::core::Rect r = setting->GetRect();
      EXPECT_GE(r.x, 0) << setting->GetName();
      EXPECT_LE(r.x + r.w, width) << setting->GetName();
    }
    const gui::core::Rect title = screen->FindChildWidget("SewQuilt.title2.label")->GetRect();
    // The title position scales with the width using integer division: 84 at 768, 87 at 800
    // (67200/768 = 87.5) and 98 at 900.
    EXPECT_EQ(title.x, 84 * width / 768);
  }
  // The inner block ends first so that the screen pointer is gone before the app shuts down.
  testsupport::StopApp();
  SDL_Quit();
}

// 768 is the base width; 800 and 900 check that the settings page scales to wider displays.
INSTANTIATE_TEST_SUITE_P(Widths, SewQuiltWideDisplayTest, ::testing::Values(768, 800, 900));

// Continue in each state: where sewing goes on, in which mode, and whether
// the obstruction sum is cleared. The adjust cases start at 10 in along the
// path with the clip rectangle from -1 to 400 across and `bottom` to 5 up.
TEST_F(SewQuiltPanelTest, ContinueResumesByState) {
  struct Case {
    const char* name;
    SewQuilt::StitchMode mode;
    bool tweak;
    float sewn, bottom, savedy;
    SewQuilt::StitchMode after;
    SewQuilt::StitchModeB step;
    float curdistance;
    entities::Point desired;
    bool bumpcleared;
  };
  // (-1, -1) means no target point was set; rows that leave the desired point alone expect it
  // unchanged.
  const entities::Point none(-1, -1);
  const Case cases[] = {
      {"tie-off", StitchMode::TieOff, false, 0, -5, 0, StitchMode::MoveToPointAndStart, StitchModeB::A, 6, none, true},
      {"restart", StitchMode::Restart, false, 0, -5, 0, StitchMode::MoveToPoint, StitchModeB::B, 7,
       entities::Point(7, 0), true},
      {"realign", StitchMode::ReAlign, false, 0, -5, 0, StitchMode::ReAlign, StitchModeB::B, 2, none, true},
      {"adjust, nothing sewn", StitchMode::Clip, false, 0, -5, 3, StitchMode::MoveToPoint, StitchModeB::B, 0,
       entities::Point(0, 0), false},
      {"adjust, moved 0.05", StitchMode::Clip, false, 10, -5, 0.05f, StitchMode::MoveToPoint, StitchModeB::B, 10,
       entities::Point(10, 0), false},
      {"adjust, moved 0.06", StitchMode::Clip, false, 10, -5, 0.06f, StitchMode::Restart, StitchModeB::A, 0,
       entities::Point(10, 0), false},
      {"adjust, tweaking", StitchMode::Clip, true, 10, -5, 3, StitchMode::MoveToPoint, StitchModeB::B, 10,
       entities::Point(10, 0), false},
      {"adjust, sewn point below the rectangle", StitchMode::Clip, false, 10, 1, 1, StitchMode::MoveToPoint,
       StitchModeB::B, 10, entities::Point(10, 1), false},
      {"adjust, position dropped", StitchMode::Clip, false, -1, -5, 0, StitchMode::Restart, StitchModeB::A, 0,
       entities::Point(0, 0), false},
      {"stopped", StitchMode::Stopped, false, 0, -5, 0, StitchMode::Stopped, StitchModeB::A, 2, none, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Show(c.mode);
    Seq().tweak = c.tweak;
    Seq().curdistance = c.sewn;
    // Every row stacks one rectangle, and adjust rows expect the stack to stay at one block after
    // Continue.
    Seq().SetAllClips(5, 400, c.bottom, -1);
    Seq().PushClipBlock();
    // The saved needle position lies on the path at the sewn distance (0 if that distance is -1),
    // raised by savedy. From 10 in, 0.05 resumes there while 0.06 sends the screen to Restart;
    // with nothing sewn or while tweaking, an offset of 3 still resumes.
    screen->savedcurpos = entities::Point(std::max(c.sewn, 0.0f), c.savedy);
    // 2, 6 and 7 are distinct, so curdistance shows which distance Continue chose: 6 for tie-off,
    // 7 for restart, and 2 where it keeps the current one.
    screen->curdistance = 2;
    screen->desireddist = 6;
    screen->restartdist = 7;
    screen->restart = entities::Point(7, 0);
    screen->desired = none;
    screen->bumpacc = 3;
    EXPECT_TRUE(screen->ContinueClick(nullptr));
    EXPECT_EQ(screen->stitchmode, c.after);
    EXPECT_EQ(screen->stitchmodeb, c.step);
    EXPECT_EQ(screen->curdistance, c.curdistance);
    EXPECT_EQ(screen->desired, c.desired);
    // Only tie-off, restart, realign and stopped clear the obstruction sum; adjust rows keep 3.
    EXPECT_EQ(screen->bumpacc, c.bumpcleared ? 0 : 3);
    if (c.mode == StitchMode::Clip) {
      EXPECT_EQ(Seq().clipblocks.size(), 1u);
      // Going to Restart from adjust resets the sequence's sewn distance to 0, and the Continue
      // button's text returns from "Finished" to "Continue".
      EXPECT_EQ(Seq().curdistance, c.after == StitchMode::Restart ? 0 : c.sewn);
      EXPECT_EQ(screen->cliprestart, c.after == StitchMode::Restart);
      EXPECT_EQ(Text("continue.but"), "Continue");
    }
  }
}

}  // namespace
