/*
 * Builds the record screen's panel and runs its start and hide steps. The constructor leaves the
 * screen on its selection page with an empty pattern. CreateScreen lays out the widgets and ties
 * each button to its handler. OnShow either resumes the run (on Back) or resets the path and lifts
 * the motors, and OnHide saves the piece stack and drops and releases them. The path lives in
 * actpat's first point list: AddPathPoint makes that list on demand and ClearPath empties it, so
 * PathPoints reads zero both before any sample and after a clear.
 */
#include "screens/Record.h"

#include <unistd.h>

#include "app/DideveRid.h"
#include "app/HardwareModel.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/Button.h"
#include "gui/widgets/Label.h"
#include "model/QuiltManager.h"
#include "motion/MicroComm.h"
#include "view/View.h"

using gui::core::Rect;
using gui::widgets::Button;

// panwidth starts from the width for an unknown hardware model; OnShow replaces it with the width
// for the detected hardware version.
Record::Record()
    : Screen("Record", Window),
      screenmode(SelectScreen),
      adjustmode(None),
      posx0(0),
      posy0(0),
      lastx(0),
      lasty(0),
      lastlastx(0),
      lastlasty(0),
      panwidth(PanWidthFor(Unknown)),
      actpat(new PatternManager),
      snapped(false),
      cursnap(0, 0),
      stackptr(0) {
  // These match the values the Screen constructor already gave these fields.
  curzoommode = TrueSizeMode;
  curgridstate = GridOff;
  curgridmode = Grid1;
  cursnapgridmode = SnapGridOff;
  snaponly = false;
}

Record::~Record() = default;

void Record::CreateScreen() {
  using gui::widgets::BoldLabel;
  using gui::widgets::Label;
  // The window takes the same rectangle as the help window that the Screen constructor makes.
  win.reset(new gui::widgets::Window("Record", nullptr, Rect(0, 682, 768, 341), "Window"));
  Glob::ifmgr->AddScreen(this);
  gui::widgets::Window* w = win.get();
  AddBackAndHelpButtons(w)->sigClick.connect(this, &Record::BackClick);
  (new Label(w, "title.label", Rect(84, 20, 600, 30), "", Label::Center))->Hide(false);
  // instructions2 and zoom start hidden; UpdateView shows instructions2 only while digitising.
  const struct {
    const char* name;
    Sint16 y;
    const char* text;
    bool hidden;
  } labels[] = {{"instructions.label", 50, "", false},
                {"instructions2.label", 80, "and touch 'OK' to sample points.", true},
                {"zoom.label", 50, "Touch the screen to zoom.", true}};
  for (const auto& label : labels) {
    BoldLabel* bold = new BoldLabel(w, label.name, Rect(80, label.y, 608, 30), label.text, Label::Center);
    bold->SetFontColor(0, 255, 180);
    bold->SetFontSize(25);
    if (label.hidden) bold->Hide(false);
  }
  (new Button(w, "recording.but", Rect(22, 192, 354, 57), "Record Pattern", mbtype, 20, true, 0))
      ->sigClick.connect(this, &Record::RecordingClick);
  (new Button(w, "digitizing.but", Rect(22, 262, 354, 57), "Digitize Paper Pattern", mbtype, 20, true, 0))
      ->sigClick.connect(this, &Record::DigitizingClick);
  // save.but and finished.but share one rectangle and both run SaveClick; UpdateView shows
  // finished.but and only ever hides save.but.
  const struct {
    const char* name;
    Rect rect;
    const char* text;
    bool (Record::*handler)(Button*);
  } buttons[] = {{"eraselast.but", Rect(637, 122, 117, 57), "Undo", &Record::EraseLastClick},
                 {"save.but", Rect(637, 262, 117, 57), "Save", &Record::SaveClick},
                 {"finished.but", Rect(637, 262, 117, 57), "Finished", &Record::SaveClick},
                 {"restart.but", Rect(637, 192, 117, 57), "Restart", &Record::RestartClick}};
  for (const auto& b : buttons)
    (new Button(w, b.name, b.rect, b.text, Button::Standard, 20, true, 0))->sigClick.connect(this, b.handler);
  // All three big buttons share one square and the same three key bindings; on the idle, run and
  // finish pages UpdateView shows at most one of them.
  const struct {
    const char* name;
    const char* text;
    int fontsize;
    bool (Record::*handler)(Button*);
  } bigbuttons[] = {{"start.but", "Start", 23, &Record::StartClick},
                    {"pause.but", "Stop", 23, &Record::PauseGoClick},
                    {"ok.but", "OK", 25, &Record::OkClick}};
  for (const auto& b : bigbuttons) {
    Button* button =
        new Button(w, b.name, Rect(326, 202, 111, 111), b.text, Button::Standard, b.fontsize, true, 0);
    button->sigClick.connect(this, b.handler);
    for (SDLKey key : {SDLK_PAGEUP, SDLK_UP, SDLK_LEFT}) button->AddKeySym(key, KMOD_NONE, 0);
  }
}

bool Record::OnShow(bool back) {
  MoveScreenOffsetTo(0, 10, true);
  if (Glob::micro) Glob::micro->GetXY(&curposx, &curposy);
  OnZoomOff();
  // Back from a screen opened on top of this one resumes the run with the path untouched.
  if (back) {
    screenmode = RunScreen;
    RedrawView();
    UpdateView();
    return true;
  }
  curzoomstate = ZoomOff;
  showplusminus = showupdown = showleftright = showauxkeypad = signchange = false;
  showzoombut = showgridbut = showsnapbut = snaponly = false;
  // A fresh visit reloads the piece stack and moves the previous last position into lastlast
  // before last and posx0 take the needle's place.
  RestorePatternStack();
  adjustmode = None;
  lastlastx = lastx;
  lastlasty = lasty;
  lastx = posx0 = curposx;
  lasty = posy0 = curposy;
  // The path restarts as an empty version-2 pattern with a new point list.
  actpat->Init();
  actpat->SetVersion(2);
  actpat->AddNewPointList();
  screenmode = SelectScreen;
  // Motors are lifted on every fresh visit; OnHide drops and releases them again.
  if (Glob::micro) Glob::micro->LiftMotors();
  panwidth = PanWidthFor(DideveRid::hwver);
  FollowNeedleSquare();
  Glob::view->HideCrossHair();
  RedrawView();
  UpdateView();
  return true;
}

// Only digitise mode is turned back to normal here; record mode is left as it is.
void Record::OnHide(bool) {
  SavePatternStack();
  if (Glob::micro) {
    Glob::micro->DropMotors();
    Glob::micro->ReleaseMotors();
  }
  if (Glob::ifmgr->currentmode == DigitizeMode) Glob::ifmgr->currentmode = NormalMode;
  Glob::view->SaveZoom();
}

// Pressed again after Stop, the recording goes on: the new point joins the
// earlier samples with a straight stretch.
bool Record::StartClick(Button*) {
  screenmode = RunScreen;
  Beep();
  if (Glob::micro) Glob::micro->GetXY(&curposx, &curposy);
  // The needle's current place becomes a path point, and both previous positions are set to it.
  AddPathPoint(entities::Point(curposx, curposy));
  lastx = lastlastx = curposx;
  lasty = lastlasty = curposy;
  UpdateView();
  RedrawView();
  return true;
}

// Sounds for 0.2 s and blocks the caller meanwhile; without a motion controller nothing happens.
void Record::Beep() {
  if (!Glob::micro) return;
  Glob::micro->BeepOn(1);
  usleep(200000);
  Glob::micro->BeepOff();
}

unsigned Record::PathPoints() const { return actpat->points.empty() ? 0 : actpat->points[0].size(); }

// The first list is made in points and pointstran together, so index 0 exists in both before
// AddPoint runs.
void Record::AddPathPoint(entities::Point p) {
  if (actpat->points.empty()) {
    actpat->points.emplace_back();
    actpat->pointstran.emplace_back();
  }
  actpat->AddPoint(p);
}

// Points are removed one by one until PathPoints reads zero; the first list itself is kept and the
// pattern is marked tainted.
void Record::ClearPath() {
  while (PathPoints() > 0) actpat->RemoveLastPoint();
  actpat->SetTainted();
}
