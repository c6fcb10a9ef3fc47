/*
 * Configuration screen with a main page and three row pages, preferences, interface set-up and
 * test, and motor control, chosen by screenmode. CreateScreen builds every page's buttons once.
 * UpdateView hides every page widget, shows the entries kPages lists for the current mode, fills
 * the rows and sets the toolbar flags. Touches pick a row through RowAt and SelectRow, and while
 * the link test runs, touches on the status line switch units through ToggleTestedUnit. OnShow and
 * OnHide set the MicroComm test flags and IFTEST, and OnHide writes the configuration.
 * FinishedClick leads from a row page back to the main page, and from the main page to Utilities.
 */
#include "screens/setup/SewSetup.h"

#include <cstdio>

#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/draw/Font.h"
#include "gui/widgets/Button.h"
#include "gui/widgets/Label.h"
#include "gui/widgets/MessageBox.h"
#include "motion/MicroComm.h"
#include "mrlib/paths.h"
#include "view/View.h"

using gui::core::Rect;
using gui::widgets::Button;
using gui::widgets::Label;

namespace {

// The instruction text shown whenever no row is selected.
const char kPickRow[] = "Touch the item you want to change.";

// The row pages' buttons and label, hidden before a page shows its own.
const char* const kPageWidgets[] = {
    "SewSetup.stitchreset.but", "SewSetup.totalreset.but", "SewSetup.home.but",   "SewSetup.single.but",
    "SewSetup.start.but",       "SewSetup.commtest.but",   "SewSetup.touchcal.but", "SewSetup.threadbreak.label",
    "SewSetup.mousereg.but",    "SewSetup.stitch.but",     "SewSetup.motor.but",  "SewSetup.preferences.but",
    "SewSetup.autox.but",       "SewSetup.autoy.but",      "SewSetup.stop.but"};

// One page: title, instruction text, the name stored in subscreen, and up to five widgets to show.
// Unused widget slots are null from aggregate initialization and are skipped by UpdateView.
struct Page {
  const char* title;
  const char* instructions;
  const char* subscreen;
  const char* widgets[5];
};
// Indexed by ScreenMode from MainScreen to MotorControl. GridCal has no entry; UpdateView falls
// back to entry 0 for any mode with no rows.
const Page kPages[] = {
    {"Configuration", "", "MainScreen", {"SewSetup.stitch.but", "SewSetup.motor.but", "SewSetup.preferences.but"}},
    {"Preferences ",
     kPickRow,
     "Preferences",
     {"SewSetup.home.but", "SewSetup.stitchreset.but", "SewSetup.totalreset.but", "SewSetup.mousereg.but",
      "SewSetup.touchcal.but"}},
    {"Interface Setup/Test",
     kPickRow,
     "StitchControl",
     {"SewSetup.single.but", "SewSetup.start.but", "SewSetup.commtest.but", "SewSetup.threadbreak.label"}},
    {"Motor Control Setup/Test", kPickRow, "MotorControl", {"SewSetup.autox.but", "SewSetup.autoy.but"}},
};

// The tablets whose Preferences page has no touch calibration.
bool MouseOnlyModel() {
  // Called only from CreateScreen, so the layout follows the hardware version read then.
  return DideveRid::hwver == CubeI7 || DideveRid::hwver == CubeMix || DideveRid::hwver == MSSurfaceGo;
}

}  // namespace

// Starts on the main page with no row selected and slot 1 as the machine number.
SewSetup::SewSetup()
    : Screen("SewSetup", Window),
      screenmode(MainScreen),
      itemvalue(),
      itemvalue0(),
      selected(-1),
      lastselected(-1),
      sysno(1),
      testing(false),
      gridcal(false),
      tval(0),
      date(nullptr) {}

SewSetup::~SewSetup() = default;

void SewSetup::CreateScreen() {
  // Children are later looked up with the "SewSetup." prefix, which follows from the window's
  // name.
  win.reset(new gui::widgets::Window(name, nullptr, Rect(0, 682, 768, 341), "Window"));
  Glob::ifmgr->AddScreen(this);

  (new Button(win.get(), "help.but", Rect(696, 18, 59, 59), "", Button::Help, 20, true, 0))
      ->sigClick.connect(Glob::ifmgr.get(), &InterfaceManager::DefaultHelpHandler);
  new Label(win.get(), "title.label", Rect(84, 20, 600, 30), "", Label::Center);
  gui::widgets::BoldLabel* instructions =
      new gui::widgets::BoldLabel(win.get(), "instructions.label", Rect(80, 50, 608, 30), kPickRow, Label::Center);
  instructions->SetFontSize(25);
  instructions->SetFontColor(0, 255, 180);
  Label* threadbreak = new Label(win.get(), "threadbreak.label", Rect(302, 256, 200, 60), "Thread Break ---",
                                 Label::Left);
  threadbreak->SetFontSize(20);

  // Every page's buttons are created here at once. Rectangles of different pages overlap, since
  // only one page's widgets are shown at a time.
  struct MenuButton {
    const char* name;
    Rect rect;
    const char* caption;
    bool (SewSetup::*click)(Button*);
  };
  const MenuButton buttons[] = {
      {"stitch.but", Rect(22, 122, 354, 57), "Interface Setup/Test", &SewSetup::StitchClick},
      {"motor.but", Rect(22, 192, 354, 57), "Motor Control Setup/Test", &SewSetup::MotorClick},
      {"preferences.but", Rect(22, 262, 354, 57), "Preferences", &SewSetup::PreferencesClick},
      {"autox.but", Rect(22, 192, 354, 57), "X-Motor Auto Setup", &SewSetup::AutoXClick},
      {"autoy.but", Rect(22, 262, 354, 57), "Y-Motor Auto Setup", &SewSetup::AutoYClick},
      {"single.but", Rect(22, 192, 354, 57), "Single Radevi", &SewSetup::SingleClick},
      {"start.but", Rect(22, 262, 354, 57), "Start Switch", &SewSetup::StartClick},
      {"commtest.but", Rect(22, 122, 354, 57), "Communication Test", &SewSetup::CommTestClick},
      {"totalreset.but", Rect(22, 122, 354, 57), "Pause/Reset Project Time", &SewSetup::TotalResetClick},
      {"stitchreset.but", Rect(22, 192, 354, 57), "Reset Stitching Time", &SewSetup::StitchResetClick},
      {"home.but", Rect(22, 262, 354, 57), "Home Position", &SewSetup::HomeClick},
  };
  for (const MenuButton& b : buttons) {
    (new Button(win.get(), b.name, b.rect, b.caption, mbtype, 20, true, 0))->sigClick.connect(this, b.click);
  }
  // No click handler is connected to the Stop button here.
  new Button(win.get(), "stop.but", Rect(326, 202, 111, 111), "Stop", Button::Standard, 25, true, 0);

  const Button::Alignment align = mbtype == Button::Standard ? Button::Center : Button::Right;
  const bool mouseonly = MouseOnlyModel();
  // Without touch calibration, the mouse registration button moves down into that slot at y = 192.
  Button* mousereg = new Button(win.get(), "mousereg.but", Rect(400, mouseonly ? 192 : 122, 354, 57),
                                "Mouse Registration", mbtype, 20, true, 0);
  mousereg->SetAlignment(align);
  mousereg->sigClick.connect(this, &SewSetup::MouseRegClick);
  // On those models touchcal.but never exists, which is why UpdateView checks FindChildWidget
  // before showing a listed widget.
  if (!mouseonly) {
    Button* touchcal =
        new Button(win.get(), "touchcal.but", Rect(400, 192, 354, 57), "Touch Calibration", mbtype, 20, true, 0);
    touchcal->SetAlignment(align);
    touchcal->sigClick.connect(this, &SewSetup::TouchCalClick);
  }
  (new Button(win.get(), "finished.but", Rect(637, 262, 117, 57), "Finished", Button::Standard, 20, true, 0))
      ->sigClick.connect(this, &SewSetup::FinishedClick);
}

// Each showing hides the snap number, puts all three units into the link test, returns to the main
// page, makes the slot active and reloads the bold row font.
bool SewSetup::OnShow(bool) {
  DideveRid& app = *Glob::app;
  app.showsnapno = false;
  app.BatteryCharge();
  lastselected = -1;
  gridcal = false;
  MicroComm& micro = *Glob::micro;
  micro.testing_if = micro.testing_x = micro.testing_y = true;
  screenmode = MainScreen;
  ActivateSlot();
  app.SetInt("IFTEST", -1);
  printf("SewSetup::OnShow() screenmode: MainScreen \n");
  configitem.reset(new gui::draw::Font(mrlib::ProgramRoot() + "data/fonts/arialbd.ttf", 20));
  testing = false;
  UpdateView();
  return true;
}

// Leaving restores the snap number, writes the configuration, stops a running stitch test and
// restores its button, resets the thread-break label and ends the link test.
void SewSetup::OnHide(bool) {
  DideveRid& app = *Glob::app;
  MicroComm& micro = *Glob::micro;
  micro.testing_if = micro.testing_x = micro.testing_y = true;
  app.SetInt("IFTEST", -1);
  app.showsnapno = true;
  app.WriteConfig();
  Glob::ifmgr->currentmode = NormalMode;
  ShowDebugStatus();
  if (micro.isstitching) {
    SetActiveWidget("SewSetup.start.but", false, true);
    SetTextWidget("SewSetup.start.but", "Start Switch", true);
    micro.StopStitching();
  }
  Label* threadbreak = static_cast<Label*>(FindChildWidget("SewSetup.threadbreak.label"));
  threadbreak->SetFontColor(255, 255, 255);
  threadbreak->SetText("Thread Break ---", true);
  testing = false;
  SetActiveWidget("SewSetup.commtest.but", false, true);
}

// The View names the demo mode while a unit of the board did not answer.
void SewSetup::ShowDebugStatus() {
  snprintf(Glob::view->debugstr, sizeof Glob::view->debugstr, "%s", Glob::micro->connected ? "" : "DEMO MODE");
}

// Two levels: the main page leads to Utilities, and a row page writes the configuration and
// returns to the main page.
bool SewSetup::FinishedClick(Button*) {
  if (screenmode == MainScreen) {
    Glob::ifmgr->ShowScreen("Utilities");
    return true;
  }
  MicroComm& micro = *Glob::micro;
  Glob::app->WriteConfig();
  if (screenmode == StitchControl) {
    for (const char* button : {"SewSetup.commtest.but", "SewSetup.single.but", "SewSetup.start.but"})
      SetActiveWidget(button, false, true);
    micro.StopStitching();
    testing = false;
    Glob::view->showbattery = false;
  }
  screenmode = MainScreen;
  // The board counts as connected only when all three links answer, and the status line shown
  // follows that value.
  micro.connected = micro.ifcomm && micro.mxcomm && micro.mycomm;
  ShowDebugStatus();
  micro.ReleaseMotors();
  showkeypad = false;
  UpdateView();
  return true;
}

// Clearing lastselected makes the first touch on the new page redraw.
bool SewSetup::PreferencesClick(Button*) {
  screenmode = Preferences;
  lastselected = -1;
  UpdateView();
  return true;
}

bool SewSetup::StitchClick(Button*) {
  screenmode = StitchControl;
  lastselected = -1;
  UpdateView();
  return true;
}

bool SewSetup::MotorClick(Button*) {
  screenmode = MotorControl;
  lastselected = -1;
  UpdateView();
  return true;
}

void SewSetup::UpdateView() {
  // Hides every page widget first so nothing from the previous page stays visible.
  for (const char* widget : kPageWidgets) HideWidget(widget, false);
  ShowWidget("SewSetup.finished.but", false);
  const bool rowpage = RowCount() > 0;
  // Modes with no rows, MainScreen and GridCal, use the main page's entry.
  const Page& page = kPages[rowpage ? screenmode : MainScreen];
  SetTextWidget("SewSetup.instructions.label", page.instructions, false);
  subscreen = page.subscreen;
  SetTextWidget("SewSetup.title.label", page.title, false);
  if (screenmode == Preferences)
    SetTextWidget("SewSetup.totalreset.but",
                  Glob::app->projectpause ? "Resume/Reset Project Time" : "Pause/Reset Project Time", false);
  for (const char* widget : page.widgets)
    if (widget && FindChildWidget(widget)) ShowWidget(widget, false);
  // The main page has no rows, so the toolbar, plus/minus and keypad are all hidden.
  if (!rowpage) {
    showauxbar = showplusminus = showauxkeypad = false;
    Update();
    RedrawView();
    return;
  }
  if (screenmode == MotorControl) {
    // The auto set-up buttons can be used only while the motors answer.
    if (MotorsConnected()) {
      EnableButton("SewSetup.autox.but", false);
      EnableButton("SewSetup.autoy.but", false);
    } else {
      DisableButton("SewSetup.autox.but", "Motors are not connected.", "", false);
      DisableButton("SewSetup.autoy.but", "Motors are not connected.", "", false);
    }
  }
  FillRows();
  showauxbar = true;
  // Every refresh clears the selection, so plus and minus act only after a new touch.
  selected = -1;
  showplusminus = showauxkeypad = false;
  Update();
  RedrawView();
  ShowRepairNotice();
}

void SewSetup::ShowRepairNotice() {
  DideveRid& app = *Glob::app;
  // The flag is cleared before asking, so the notice shows once per repair.
  if (!app.confreset) return;
  app.confreset = false;
  textbox.reset(new gui::widgets::MessageBox("ConfReset", true));
  response = textbox->Popup("Configuration file was updated.", " Check/adjust Preferences and calibrate system.", "OK",
                            "", "");
}

// Row counts per page; the largest, 10, fits within kRows.
int SewSetup::RowCount() const {
  switch (screenmode) {
    case StitchControl:
      return 10;
    case Preferences:
      return 7;
    case MotorControl:
      return 5;
    default:
      return 0;
  }
}

// Rows follow each other without a gap, 36 pixels apart, between the side
// margins.
int SewSetup::RowAt(int x, int y) const {
  // Horizontally, a touch must lie more than 50 pixels inside either edge. Vertically, y = 100
  // gives row 0 (82.8 < 100 < 118.8) and y = 120 gives row 1; no whole-pixel y falls on a border.
  if (x <= 50 || x >= Glob::view->Width() - 50) return -1;
  for (int row = 0; row < RowCount(); ++row)
    if (y > 82.8 + 36 * row && y < 118.8 + 36 * row) return row;
  return -1;
}

// A touch outside the rows deselects and hides the controls. Only a change of selection triggers a
// redraw.
void SewSetup::SelectRow(int x, int y) {
  selected = RowAt(x, y);
  if (selected < 0) {
    showplusminus = showauxkeypad = false;
    SetTextWidget("SewSetup.instructions.label", kPickRow, true);
  } else if (screenmode == Preferences) {
    // Row 0 of Preferences is the clock, which is typed on the keypad; the other rows step with
    // plus and minus.
    const bool clock = selected == 0;
    showauxkeypad = clock;
    showplusminus = !clock;
    SetTextWidget("SewSetup.instructions.label", clock ? "Enter date/time  as MMDDhhmmYYYY." : kPickRow, true);
  } else if (screenmode == StitchControl) {
    showplusminus = true;
    // Interface rows 4 to 8 also take typed values.
    showauxkeypad = selected >= 4 && selected <= 8;
  } else {
    showplusminus = showauxkeypad = true;
  }
  if (selected != lastselected) RedrawView();
  lastselected = selected;
}

bool SewSetup::OnMouseButtonDown(const SDL_MouseButtonEvent* button) {
  // The main page has no rows, so touches there do not select anything.
  if (screenmode == MainScreen) return true;
  SelectRow(button->x, button->y);
  if (testing) ToggleTestedUnit(button->x, button->y);
  return false;
}

// The three texts of the link test's status line switch their unit in and
// out of the test.
void SewSetup::ToggleTestedUnit(int x, int y) {
  const int w = Glob::view->Width(), h = Glob::view->Height();
  // The status line is the band between 78 and 50 pixels above the bottom edge.
  if (y <= h - 78 || y >= h - 50) return;
  MicroComm& micro = *Glob::micro;
  // The references bind each zone to a MicroComm flag, so toggling writes through. With w = 768
  // the X zone is 294 < x < 474.
  const struct {
    bool hit;
    bool& tested;
    const char* name;
  } units[] = {{x >= 51 && x <= 229, micro.testing_if, "INTERFACE"},
               {x > w / 2 - 90 && x < w / 2 + 90, micro.testing_x, "X-MOTOR"},
               {x > w - 230 && x < w - 50, micro.testing_y, "Y-MOTOR"}};
  for (const auto& unit : units) {
    if (!unit.hit) continue;
    unit.tested = !unit.tested;
    // MicroComm::Testing runs only when a unit is switched on.
    if (unit.tested) micro.Testing();
    printf("%s %s\n", unit.name, unit.tested ? "ON" : "OFF");
    RedrawView();
  }
}

bool SewSetup::OnMouseMotion(const SDL_MouseMotionEvent* motion) {
  // Dragging with the button held keeps moving the selection.
  if (screenmode != MainScreen && mouseDown) SelectRow(motion->x, motion->y);
  return true;
}
