/*
 * Sets up the record screen and the start of each visit. The constructor fills default values and
 * three empty patterns. CreateScreen builds the main page from tables of labels and buttons, with
 * a configuration page one display width to the right. OnShow reads back the line-pattern piece
 * stack and picks the job. Each hide writes the stack back. The needle's path is kept in the first
 * point list of actpat, which the small path helpers below read and change.
 */
#include "screens/needle/Record.h"

#include <unistd.h>

#include "app/DideveRid.h"
#include "app/HardwareModel.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/Button.h"
#include "gui/widgets/Label.h"
#include "gui/widgets/NewSettingsWidget.h"
#include "gui/widgets/SettingsWidget.h"
#include "model/QuiltManager.h"
#include "motion/MicroComm.h"
#include "screens/base/ConfigPage.h"
#include "view/View.h"

using gui::core::Rect;
using gui::widgets::Button;

// panwidth holds the Unknown hardware width until OnShow reads the real version.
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
      refpat(new PatternManager),
      linepat(new PatternManager),
      snapped(false),
      cursnap(0, 0),
      stackptr(0),
      patternheight(2.0f),
      patternht0(2.0f),
      patternheight0(2.0f),
      vshift0(0),
      hshift0(0),
      hshift(0),
      vshift(0),
      angle(0),
      linepatexists(false),
      patternselected(false),
      config1sw(nullptr),
      config2sw(nullptr) {
  // The screen starts at true size, with the grid and snap grid off.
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
  win.reset(new gui::widgets::Window("Record", nullptr, Rect(0, 682, 768, 341), "Window"));
  Glob::ifmgr->AddScreen(this);
  gui::widgets::Window* w = win.get();
  AddBackAndHelpButtons(w)->sigClick.connect(this, &Record::BackClick);
  (new Label(w, "title.label", Rect(84, 20, 600, 30), "", Label::Center))->Hide(false);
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
  // Each row becomes a button wired to its handler. Some rows share a place: designer and hshift,
  // digitizing and selectpattern0, save and finished. Which one is shown decides what that spot
  // does. Finished also goes to SaveClick.
  const struct {
    const char* name;
    Rect rect;
    const char* text;
    Button::Type type;
    bool (Record::*handler)(Button*);
  } buttons[] = {
      {"designer.but", Rect(22, 122, 354, 57), "Draw Pattern", mbtype, &Record::DesignerClick},
      {"recording.but", Rect(22, 192, 354, 57), "Record Pattern", mbtype, &Record::RecordingClick},
      {"digitizing.but", Rect(22, 262, 354, 57), "Digitize Paper Pattern", mbtype, &Record::DigitizingClick},
      {"selectpattern0.but", Rect(22, 262, 111, 57), "Catalog", Button::Standard, &Record::SelectPatternClick},
      {"selectpattern.but", Rect(515, 262, 111, 57), "Catalog", Button::Standard, &Record::SelectPatternClick},
      {"scrollpattern0.but", Rect(22, 192, 111, 57), "Pattern", Button::Standard, &Record::ScrollPatternClick},
      {"scrollpattern.but", Rect(515, 122, 111, 57), "Pattern", Button::Standard, &Record::ScrollPatternClick},
      {"hshift.but", Rect(22, 122, 255, 57), "Shift X: 0.0\"", mbtype, &Record::HShiftClick},
      {"height.but", Rect(286, 122, 57, 57), "", Button::Standard, &Record::HeightClick},
      {"vshift.but", Rect(22, 192, 300, 57), "Shift Y0.0\"", mbtype, &Record::VShiftClick},
      {"flipx.but", Rect(22, 262, 80, 57), "Flip X", Button::Standard, &Record::FlipXClick},
      {"flipy.but", Rect(116, 262, 80, 57), "Flip Y", Button::Standard, &Record::FlipYClick},
      {"eraselast.but", Rect(637, 122, 117, 57), "Undo", Button::Standard, &Record::EraseLastClick},
      {"save.but", Rect(637, 262, 117, 57), "Save", Button::Standard, &Record::SaveClick},
      {"remove.but", Rect(515, 192, 111, 57), "Remove", Button::Standard, &Record::RemoveClick},
      {"finished.but", Rect(637, 262, 117, 57), "Finished", Button::Standard, &Record::SaveClick},
      {"restart.but", Rect(637, 192, 117, 57), "Restart", Button::Standard, &Record::RestartClick},
      {"config.but", Rect(630, 18, 59, 59), "", Button::Config, &Record::ConfigClick}};
  for (const auto& b : buttons)
    (new Button(w, b.name, b.rect, b.text, b.type, 20, true, 0))->sigClick.connect(this, b.handler);
  FindChildWidget("Record.designer.but")->Hide(false);
  // Both scroll buttons take PageDown, Down and Right, and start hidden.
  for (const char* name : {"Record.scrollpattern0.but", "Record.scrollpattern.but"}) {
    Button* scroll = static_cast<Button*>(FindChildWidget(name));
    for (SDLKey key : {SDLK_PAGEDOWN, SDLK_DOWN, SDLK_RIGHT}) scroll->AddKeySym(key, KMOD_NONE, 0);
    scroll->Hide(false);
  }
  new Label(w, "height.label", Rect(352, 120, 250, 30), "Height: 0.0\"", Label::Left);
  new Label(w, "heightpct.label", Rect(352, 147, 250, 30), "Scale: 100%", Label::Left);
  const struct {
    const char* name;
    const char* text;
    int fontsize;
    bool (Record::*handler)(Button*);
  } bigbuttons[] = {{"start.but", "Start", 23, &Record::StartClick},
                    {"pause.but", "Stop", 23, &Record::PauseGoClick},
                    {"ok.but", "OK", 25, &Record::OkClick}};
  // Start, Stop and OK share one square at the panel's centre and the same PageUp, Up and Left
  // keys.
  for (const auto& b : bigbuttons) {
    Button* button =
        new Button(w, b.name, Rect(326, 202, 111, 111), b.text, Button::Standard, b.fontsize, true, 0);
    button->sigClick.connect(this, b.handler);
    for (SDLKey key : {SDLK_PAGEUP, SDLK_UP, SDLK_LEFT}) button->AddKeySym(key, KMOD_NONE, 0);
  }
  CreateConfigPage();
}

// The second page, one display width right of the main page: whether the
// two questions of Save and Back are asked.
void Record::CreateConfigPage() {
  using gui::widgets::Label;
  gui::widgets::Window* w = win.get();
  // The config title sits 84 pixels into the second page, as the main title does on the first.
  new Label(w, "title2.label", Rect(Sint16(Screen::DisplayWidth() + 84), 20, 600, 30),
            "Line Pattern Screen Configuration", Label::Center);
  (new Button(w, "helpright.but", Rect(1464, 18, 59, 59), "", Button::Help, 20, true, 0))
      ->sigClick.connect(Glob::ifmgr.get(), &InterfaceManager::DefaultHelpHandler);
  config1sw = gui::widgets::NewSettingsWidget(swtype, w, "config1.sw", Rect(790, 192, 510, 57),
                                              configpage::EnabledDisabled(), "Start Another Line Pattern Prompt ", "");
  config1sw->sigStringChange.connect(this, &Record::Config1Change);
  config2sw = gui::widgets::NewSettingsWidget(swtype, w, "config2.sw", Rect(790, 262, 510, 57),
                                              configpage::EnabledDisabled(), "Delete Saved Patterns Prompt ", "");
  config2sw->sigStringChange.connect(this, &Record::Config2Change);
  AddSettingsWidget(config1sw);
  AddSettingsWidget(config2sw);
  (new Button(w, "finishright.but", Rect(1405, 262, 117, 57), "Finished", Button::Standard, 20, true, 0))
      ->sigClick.connect(this, &Record::FinishClick);
}

bool Record::OnShow(bool back) {
  activescreen = "Main";
  MoveScreenOffsetTo(0, 10, true);
  // A stored value below zero shows Enabled; any other value, zero included, shows Disabled.
  gui::widgets::SelectChoice(config1sw, Glob::app->ReadInt("anotherlinepatterndisabled") < 0 ? "Enabled" : "Disabled");
  gui::widgets::SelectChoice(config2sw,
                          Glob::app->ReadInt("deletesavedlinepatternsdisabled") < 0 ? "Enabled" : "Disabled");
  // The config button is shown only for line patterns.
  if (Contour())
    ShowWidget("Record.config.but", false);
  else
    HideWidget("Record.config.but", false);
  // Without a micro, curposx and curposy keep their last values.
  if (Glob::micro) Glob::micro->GetXY(&curposx, &curposy);
  OnZoomOff();
  // Coming back resumes the running job without touching the path or the stack.
  if (back) {
    screenmode = RunScreen;
    RedrawView();
    UpdateView();
    return true;
  }
  curzoomstate = ZoomOff;
  showplusminus = showupdown = showleftright = showauxkeypad = signchange = false;
  showzoombut = showgridbut = showsnapbut = snaponly = false;
  HideWidget("Record.scrollpattern0.but", false);
  HideWidget("Record.scrollpattern.but", false);
  // A failed read leaves the stack empty, and later steps test for that.
  RestorePatternStack();
  bool newjob = true;
  // With a piece already picked, the laid pieces and the preview are cleared. The current piece
  // becomes its stack entry again because the read-back stack holds new objects.
  if (Contour() && patternselected) {
    adjustmode = None;
    Glob::qmgr->curpats.clear();
    linepat->Init();
    fullpats.clear();
    linepatexists = false;
    // Read back, the stack holds new objects: the current piece is its entry again.
    if (!patternstack.empty()) refpat = patternstack[size_t(stackptr)];
  } else if (Contour()) {
    // With nothing picked, the straight line stands in, and height, shift and adjustment return to
    // their defaults.
    UseDefaultPiece();
    if (!patternstack.empty()) refpat = patternstack[size_t(stackptr)];
    ResetPieceValues();
    fullpats.clear();
  } else if (Glob::ifmgr->currentmode == LinePatternMode) {
    // A cancelled division aborts the show. Otherwise the existing path is kept, not restarted.
    if (!ImportPiece()) return false;
    newjob = false;
  }
  // A new job moves the previous end into lastlast. It then starts the path at the needle's
  // present position with one empty point list.
  if (newjob) {
    adjustmode = None;
    lastlastx = lastx;
    lastlasty = lasty;
    lastx = posx0 = curposx;
    lasty = posy0 = curposy;
    actpat->Init();
    actpat->SetVersion(2);
    actpat->AddNewPointList();
  }
  // Line patterns begin running with the drives released. Other jobs begin at job selection with
  // the drives lifted, so the head moves freely.
  if (Contour()) {
    screenmode = RunScreen;
    patternselected = !patternstack.empty();
    if (Glob::micro) Glob::micro->ReleaseMotors();
  } else {
    screenmode = SelectScreen;
    if (Glob::micro) Glob::micro->LiftMotors();
  }
  panwidth = PanWidthFor(DideveRid::hwver);
  FollowNeedleSquare();
  Glob::view->HideCrossHair();
  RedrawView();
  UpdateView();
  return true;
}

void Record::OnHide(bool) {
  // The stack is written on every hide. The drives are dropped and released only when the job was
  // not a line pattern. Digitize mode falls back to normal mode.
  SavePatternStack();
  if (Glob::micro && !Contour()) {
    Glob::micro->DropMotors();
    Glob::micro->ReleaseMotors();
  }
  if (Glob::ifmgr->currentmode == DigitizeMode) Glob::ifmgr->currentmode = NormalMode;
  Glob::view->SaveZoom();
}

// Pressed again after Stop, the recording goes on: the new point joins the
// earlier samples with a straight stretch.
bool Record::StartClick(Button*) {
  // Start both begins and resumes. Setting last and second-last to the new point makes the next
  // sample measure from here.
  screenmode = RunScreen;
  Beep();
  if (Glob::micro) Glob::micro->GetXY(&curposx, &curposy);
  AddPathPoint(entities::Point(curposx, curposy));
  lastx = lastlastx = curposx;
  lasty = lastlasty = curposy;
  UpdateView();
  RedrawView();
  return true;
}

bool Record::DesignerClick(Button*) {
  Glob::qmgr->curpats.clear();
  Glob::ifmgr->ShowScreen("Designer");
  return true;
}

// Without a micro there is no sound. Otherwise the beep lasts 200 ms, blocking this thread.
void Record::Beep() {
  if (!Glob::micro) return;
  Glob::micro->BeepOn(1);
  usleep(200000);
  Glob::micro->BeepOff();
}

// Only the first list counts. An actpat with no list reads 0 points.
unsigned Record::PathPoints() const { return actpat->points.empty() ? 0 : actpat->points[0].size(); }

void Record::AddPathPoint(entities::Point p) {
  // The points and pointstran lists are created together, so both have a first list before
  // AddPoint.
  if (actpat->points.empty()) {
    actpat->points.emplace_back();
    actpat->pointstran.emplace_back();
  }
  actpat->AddPoint(p);
}

void Record::ClearPath() {
  while (PathPoints() > 0) actpat->RemoveLastPoint();
  actpat->SetTainted();
}
