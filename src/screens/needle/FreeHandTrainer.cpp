// The trainer's panel: its settings, the buttons and the countdown.
#include "screens/needle/FreeHandTrainer.h"

#include <chrono>
#include <cstdio>
#include <iostream>

#include "app/DideveRid.h"
#include "app/HardwareModel.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/Button.h"
#include "gui/widgets/Label.h"
#include "gui/widgets/NewSettingsWidget.h"
#include "model/QuiltManager.h"
#include "model/SequenceManager.h"
#include "motion/MicroComm.h"
#include "view/View.h"

using gui::core::Rect;
using gui::widgets::Button;
using gui::widgets::NewSettingsWidget;
using gui::widgets::SettingsWidget;

namespace {

// Default for `clock`. Only differences between readings are used, so the steady clock's
// unspecified epoch does not matter, and wall-clock changes cannot make a pass look negative or
// huge.
double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Smaller panels follow the needle with a narrower window.
float TrainerPanWidth(int hwver) { return hwver == VLPad || hwver == VLPad2 ? 2.139f : 2.6735f; }

// Used only to print the two boolean settings in StartClick's log line.
const char* OnOff(bool on) { return on ? "true" : "false"; }

}  // namespace

// `panwidth` starts with the width for an unknown hardware version, and OnShow replaces it with
// the real one. `clock` defaults to SteadySeconds, and tests may replace it.
FreeHandTrainer::FreeHandTrainer()
    : Screen("FreeHandTrainer", Window),
      curpos(0, 0),
      score(0),
      lastlooptimer(0),
      zoommod(1.0f),
      arrowon(false),
      sequencealpha(128),
      errorlimit(0.25f),
      displaytrail(false),
      wormmodesw(nullptr),
      speedsw(nullptr),
      wormlengthsw(nullptr),
      zoomsw(nullptr),
      wormfadesw(nullptr),
      dotsizesw(nullptr),
      arrowsw(nullptr),
      patternfadesw(nullptr),
      errorlimitsw(nullptr),
      trailsw(nullptr),
      mode(FHTMode::MoveToStartPoint),
      panwidth(TrainerPanWidth(Unknown)),
      clock(SteadySeconds),
      savedcurdistance(0),
      errorsum(0) {
  // Set here rather than in the initializer list. `clock` is declared after `lastlooptimer`, so it
  // is not yet built when `lastlooptimer` is initialised.
  lastlooptimer = clock();
  showzoombut = showgridbut = true;
}

FreeHandTrainer::~FreeHandTrainer() = default;

// Builds the panel once. Both setting tables and the handlers read the widgets through the stored
// pointers, so these must be created before the screen is first shown or updated.
void FreeHandTrainer::CreateScreen() {
  using gui::widgets::BoldLabel;
  using gui::widgets::Label;
  win.reset(new gui::widgets::Window("FreeHandTrainer", nullptr, Rect(0, 682, 768, 341), "Window"));
  Glob::ifmgr->AddScreen(this);
  AddLeftRightButtons();
  // Back goes through the interface manager's default handler, the same path FinishClick takes.
  AddBackAndHelpButtons(win.get())->sigClick.connect(Glob::ifmgr.get(), &InterfaceManager::DefaultBackHandler);
  Label* title = new Label(win.get(), "title.label", Rect(84, 20, 600, 30), "FreeHand Trainer", Label::Center);
  title->SetMoveable(false);
  const struct {
    const char* name;
    Sint16 y;
  } labels[] = {{"instructions.label", 50}, {"instructions2.label", 80}};
  for (const auto& label : labels) {
    BoldLabel* bold = new BoldLabel(win.get(), label.name, Rect(80, label.y, 608, 30), "", Label::Center);
    bold->SetFontColor(0, 255, 180);
    bold->SetFontSize(25);
    bold->SetMoveable(false);
  }
  const struct {
    const char* name;
    const char* text;
    bool (FreeHandTrainer::*handler)(Button*);
  } bigbuttons[] = {{"start.but", "Start", &FreeHandTrainer::StartClick},
                    {"pause.but", "Pause", &FreeHandTrainer::PauseClick}};
  // Start and Pause sit on the same spot with the same keys. UpdateView shows Start only when
  // Paused and Pause only while playing, so at most one of them is visible.
  for (const auto& b : bigbuttons) {
    Button* button = new Button(win.get(), b.name, Rect(326, 202, 111, 111), b.text, Button::Standard, 23, true, 0);
    button->sigClick.connect(this, b.handler);
    for (SDLKey key : {SDLK_PAGEUP, SDLK_UP, SDLK_LEFT}) button->AddKeySym(key, KMOD_NONE, 0);
  }
  (new Button(win.get(), "finished.but", Rect(637, 262, 117, 57), "Finished", Button::Standard, 20, true, 0))
      ->sigClick.connect(this, &FreeHandTrainer::FinishClick);

  gui::widgets::Window* w = win.get();
  // Index 0 is "Off" and index 1 is "On". ArrowChange and TrailChange compare the chosen string
  // against "On" exactly.
  const std::vector<std::string> onoff = {"Off", "On"};
  // StartClick and UpdateView compare this widget's string with "Chase the Worm" literally, so
  // renaming an entry here changes which mode Start picks.
  wormmodesw = NewSettingsWidget(swtype, w, "wormmode.sw", Rect(22, 122, 354, 57),
                                 std::vector<std::string>{"Chase the Worm", "Push the Worm"}, "Mode: ", "");
  wormmodesw->sigStringChange.connect(this, &FreeHandTrainer::WormModeChange);
  // Arguments read as min, max, default, step. A length of 0 gives CalcWorm zero points, so only
  // the optional arrow is drawn.
  wormlengthsw = NewSettingsWidget(swtype, w, "wormlength.sw", Rect(22, 192, 250, 57), 0.0f, 5.0f, 1.0f, 0.25f,
                                   "Worm Length: ", "");
  wormlengthsw->sigFloatChange.connect(this, &FreeHandTrainer::WormLengthChange);
  // Read on every chase pass and multiplied by elapsed seconds. At 1.0, a pass 0.05 s after the
  // last moves the worm 0.05 along the path.
  speedsw = NewSettingsWidget(swtype, w, "speed.sw", Rect(22, 262, 354, 57), 0.1f, 5.0f, 1.0f, 0.1f, "Speed: ", "");
  speedsw->sigFloatChange.connect(this, &FreeHandTrainer::SpeedChange);
  // A percentage: ZoomChange turns 250 into zoommod 2.5, which scales the followed window.
  zoomsw = NewSettingsWidget(swtype, w, "zoom.sw", Rect(550, 122, 250, 57), 10, 1000, 100, 10, "Zoom: ", "%");
  zoomsw->sigIntChange.connect(this, &FreeHandTrainer::ZoomChange);
  dotsizesw = NewSettingsWidget(swtype, w, "dotsize.sw", Rect(790, 122, 354, 57), 1, 30, 10, 1, "Dot Size: ", "");
  dotsizesw->sigIntChange.connect(this, &FreeHandTrainer::DotSizeChange);
  wormfadesw = NewSettingsWidget(swtype, w, "wormfade.sw", Rect(790, 192, 354, 57), 0, 100, 50, 10, "Fade: ", "%");
  wormfadesw->sigIntChange.connect(this, &FreeHandTrainer::WormFadeChange);
  arrowsw = NewSettingsWidget(swtype, w, "arrow.sw", Rect(790, 262, 354, 57), onoff, "Arrow: ", "");
  arrowsw->sigStringChange.connect(this, &FreeHandTrainer::ArrowChange);
  // The default 50 maps to sequencealpha 128 in PatternFadeChange, matching the constructor's
  // value.
  patternfadesw = NewSettingsWidget(swtype, w, "patternfade.sw", Rect(1168, 122, 354, 57), 0, 100, 50, 5,
                                    "Pattern Fade: ", "%");
  patternfadesw->sigIntChange.connect(this, &FreeHandTrainer::PatternFadeChange);
  // The default 0.25 matches the constructor's `errorlimit`, so push mode behaves the same before
  // the widget is first touched.
  errorlimitsw = NewSettingsWidget(swtype, w, "errorlimit.sw", Rect(1168, 192, 354, 57), 0.1f, 0.3f, 0.25f, 0.01f,
                                   "Error Limit: ", "");
  errorlimitsw->sigFloatChange.connect(this, &FreeHandTrainer::ErrorLimitChange);
  trailsw = NewSettingsWidget(swtype, w, "trail.sw", Rect(1168, 262, 354, 57), onoff, "Trail: ", "");
  trailsw->sigStringChange.connect(this, &FreeHandTrainer::TrailChange);
  for (SettingsWidget* sw : {wormmodesw, speedsw, wormlengthsw, zoomsw, wormfadesw, dotsizesw, arrowsw, patternfadesw,
                             errorlimitsw, trailsw})
    AddSettingsWidget(sw);
}

// The game borrows the quilt's sewing position; it is put back on leaving.
bool FreeHandTrainer::OnShow(bool) {
  // Takes over the quilt's sewing position. The game runs from distance 0, and the old value is
  // kept in `savedcurdistance` for OnHide. The needle's position is read only when a motion
  // controller exists.
  SequenceManager& path = *Glob::qmgr->seqmgr;
  if (Glob::micro) {
    Glob::micro->LiftMotors();
    Glob::micro->GetXY(&curpos.x, &curpos.y);
  }
  savedcurdistance = path.curdistance;
  path.curdistance = 0;
  // Recomputed on every show, because the hardware version may not have been known when the
  // constructor ran.
  panwidth = TrainerPanWidth(DideveRid::hwver);
  mode = FHTMode::MoveToStartPoint;
  // The worm is rebuilt from distance 0 before UpdateView, so the first draw already shows it at
  // the path's start.
  CalcWorm();
  UpdateView();
  // Restarts the pass timer, so time spent off this screen is not counted as worm travel.
  lastlooptimer = clock();
  trail.clear();
  errortrace.clear();
  errorsum = 0;
  score = 0;
  return true;
}

// Drops the game's state and puts the sewing position back, but only when a quilt manager still
// exists.
void FreeHandTrainer::OnHide(bool) {
  worm.clear();
  trail.clear();
  errortrace.clear();
  errorsum = 0;
  if (Glob::qmgr) Glob::qmgr->seqmgr->curdistance = savedcurdistance;
}

void FreeHandTrainer::UpdateView() {
  // Indexed by the FHTMode value, so the order here must match the enum (0 to 3).
  static const char* const kInstructions[] = {"Please move to the starting point.", "Press the Start button to begin.",
                                              "Chase the worm.", "Push the worm."};
  SetTextWidget("FreeHandTrainer.instructions.label", kInstructions[mode], false);
  const bool playing = mode == FHTMode::ChaseTheWorm || mode == FHTMode::PushTheWorm;
  // Neither big button shows while moving to the start point. The game becomes Paused, and Start
  // appears, only when the needle reaches the start.
  if (mode == FHTMode::Paused)
    ShowWidget("FreeHandTrainer.start.but", false);
  else
    HideWidget("FreeHandTrainer.start.but", false);
  if (playing)
    ShowWidget("FreeHandTrainer.pause.but", false);
  else
    HideWidget("FreeHandTrainer.pause.but", false);
  ShowWidget("FreeHandTrainer.wormlength.sw", false);
  // Speed matters only in chase mode. In push mode the worm moves only when the needle pushes it.
  if (wormmodesw->GetValString() == "Chase the Worm")
    ShowWidget("FreeHandTrainer.speed.sw", false);
  else
    HideWidget("FreeHandTrainer.speed.sw", false);
  UpdateLeftRightButtons();
  win->Update();
}

// Starts or resumes a round. The score, trail and error history are cleared, but `curdistance` is
// not, so after a pause the worm carries on from where it stopped.
bool FreeHandTrainer::StartClick(Button*) {
  mode = wormmodesw->GetValString() == "Chase the Worm" ? FHTMode::ChaseTheWorm : FHTMode::PushTheWorm;
  std::cout << "FHT::StartClick() zoommod: " << zoommod << "  arrowon: " << OnOff(arrowon)
            << "  sequencealpha: " << sequencealpha << "  errorlimit: " << errorlimit
            << "  displaytrail: " << OnOff(displaytrail) << "\n";
  trail.clear();
  errortrace.clear();
  errorsum = 0;
  score = 0;
  UpdateView();
  CalcWorm();
  RedrawView();
  // The timer is reset after these countdown calls, so any time they take is not added to the
  // worm's first move.
  for (const char* count : {"3", "2", "1"}) Glob::view->FlashMessage(count, 1000, 128);
  Glob::view->FlashMessage("Go!", 500, 128);
  lastlooptimer = clock();
  return true;
}

// Play stops advancing the worm while Paused. The trail and score are kept until the next Start
// clears them.
bool FreeHandTrainer::PauseClick(Button*) {
  mode = FHTMode::Paused;
  UpdateView();
  CalcWorm();
  RedrawView();
  return true;
}

bool FreeHandTrainer::FinishClick(Button* but) {
  Glob::ifmgr->DefaultBackHandler(but);
  return true;
}

namespace {

// Every setting shows at once on the panel, in the worm and on the View.
void Refresh(FreeHandTrainer& trainer) {
  trainer.UpdateView();
  trainer.CalcWorm();
  Glob::view->Update();
}

}  // namespace

// The new mode takes effect only at the next Start. The refresh shows or hides the speed widget at
// once.
int FreeHandTrainer::WormModeChange(std::string, std::string) {
  Refresh(*this);
  return 0;
}

// CalcWorm reads the length straight from the widget, so nothing is stored here.
int FreeHandTrainer::WormLengthChange(float, float, bool) {
  Refresh(*this);
  return 0;
}

// Play reads the speed from the widget on each chase pass, so no field is kept.
int FreeHandTrainer::SpeedChange(float, float, bool) {
  Refresh(*this);
  return 0;
}

// OnBlit reads the dot radius from the widget when it draws.
int FreeHandTrainer::DotSizeChange(int, int, bool) {
  Refresh(*this);
  return 0;
}

// DrawWorm reads the fade percentage from the widget when it draws.
int FreeHandTrainer::WormFadeChange(int, int, bool) {
  Refresh(*this);
  return 0;
}

int FreeHandTrainer::ZoomChange(int value, int, bool) {
  zoommod = value / 100.0f;
  std::cout << "FHT::ZoomInClick() zoommod: " << zoommod << "\n";
  Refresh(*this);
  return 0;
}

int FreeHandTrainer::ArrowChange(std::string value, std::string) {
  arrowon = value == "On";
  Refresh(*this);
  return 0;
}

int FreeHandTrainer::TrailChange(std::string value, std::string) {
  displaytrail = value == "On";
  Refresh(*this);
  return 0;
}

int FreeHandTrainer::ErrorLimitChange(float value, float, bool) {
  errorlimit = value;
  Refresh(*this);
  return 0;
}

// The percentage becomes an opacity for the path. 0 gives 255; 50 gives 255 - int(127.49...) =
// 128; 100 gives 255 - 254 = 1. The clamp matters only for values outside 0 to 100.
int FreeHandTrainer::PatternFadeChange(int value, int, bool) {
  const int alpha = 255 - int(value * double(2.55f));
  sequencealpha = alpha < 0 ? 0 : alpha > 255 ? 255 : alpha;
  Refresh(*this);
  return 0;
}
