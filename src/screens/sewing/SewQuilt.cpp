/*
 * Builds the sewing screen and holds its small path helpers. The constructor sets the run state to
 * released idling and marks the optional points and lines with sentinel values. CreateScreen makes
 * the window, registers the screen, and then adds buttons, labels and settings, each of which
 * needs `win` to exist. Widgets are found later by their name prefixed with "SewQuilt.".
 * InPreview, Sequence and PathLength read the shared quilt manager rather than this screen's
 * state.
 */
#include "screens/sewing/SewQuilt.h"

#include <cstdio>
#include <string>
#include <vector>

#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/Button.h"
#include "gui/widgets/Label.h"
#include "gui/widgets/NewSettingsWidget.h"
#include "gui/widgets/SettingsWidget.h"
#include "model/QuiltManager.h"

using gui::core::Rect;
using gui::widgets::Button;
using gui::widgets::SettingsWidget;
using namespace StitchModeEnums;

namespace {

const entities::Point kOrigin(0, 0);
const char kInchSign[] = "\"";

}  // namespace

// Sentinels mean "none": -10000 for `restart` and `distancefromneedle`, 10000 for `pausemark` and
// `firststop`, and -1 for `clipselected`.
SewQuilt::SewQuilt()
    : Screen("SewQuilt", Window),
      stitchmode(StitchMode::IdlingReleased),
      stitchmodeb(StitchModeB::A),
      transpoint(0),
      curpos(kOrigin),
      desired(kOrigin),
      lastdesired(kOrigin),
      restart(-10000, -10000),
      restartnext(kOrigin),
      startpoint(kOrigin),
      movefrom(kOrigin),
      target(kOrigin),
      lasttarget(kOrigin),
      savedcurpos(kOrigin),
      curdistance(0),
      desireddist(0),
      restartdist(0),
      pausemark(10000),
      firststop(10000),
      pausedist(0),
      panwidth(5.347f),
      minips(1.4f),
      maxips(1.4f),
      minangle(10),
      maxangle(70),
      accel(0.5f),
      decel(2),
      curspeed(0),
      backstitchspeed(0),
      tiestitchlen(0),
      forwardtie(false),
      period(0.1f),
      ramp(0.1f),
      snaptoneedle(false),
      snappointfound(false),
      marking(false),
      markreached(false),
      stopatpoint(false),
      clipmoved(false),
      sequpdate(false),
      clipselected(-1),
      initialclipminx(0),
      initialclipminy(0),
      initialclipmaxx(0),
      initialclipmaxy(0),
      incremental(false),
      cliprestart(false),
      distancefromneedle(-10000),
      stopped(false),
      hlock(false),
      vlock(false),
      hmoving(false),
      vmoving(false),
      bumpacc(0),
      bumpadjust(0),
      logptr(0),
      realignzoom(false),
      metric(false),
      ThreadUsage(0),
      firstcall(false),
      ignoreAC(false),
      ignorecal(false),
      transtypesw(nullptr),
      standardthressw(nullptr),
      adjustmodesw(nullptr),
      distancesw(nullptr),
      config1sw(nullptr),
      config2sw(nullptr),
      config3sw(nullptr),
      config4sw(nullptr),
      config5sw(nullptr),
      config6sw(nullptr),
      config7sw(nullptr),
      config8sw(nullptr),
      config9sw(nullptr) {
  // Every slot of the 500-entry target log starts at -10000, so unwritten entries can be told
  // apart from real ones.
  for (int i = 0; i < kLogSize; ++i) logx1[i] = logx2[i] = logy1[i] = logy2[i] = -10000;
  // The base toolbar shows the zoom and grid buttons in their off states and hides the mark and
  // dwell buttons.
  showzoombut = true;
  curzoommode = PanMode;
  curzoomstate = ZoomOff;
  showgridbut = true;
  curgridstate = GridOff;
  showmarkbut = markon = markpushed = false;
  showdwellbut = dwellpushed = false;
  curdwellmode = Dwell1;
}

SewQuilt::~SewQuilt() = default;

void SewQuilt::CreateScreen() {
  // The panel window spans x 0 to 767 and y 682 to 1022.
  win.reset(new gui::widgets::Window(name, nullptr, Rect(0, 682, 768, 341), "Window"));
  Glob::ifmgr->AddScreen(this);
  CreateButtons();
  CreateLabels();
  CreateSettings();
}

// The run buttons share one place; UpdateView shows one of them at a time,
// and the remote's keys press whichever is visible.
void SewQuilt::CreateButtons() {
  // Each row of the table gives a name, place, caption, look, font size and the member handler the
  // button's click calls. It also says whether the remote's keys press the button and whether it
  // starts hidden.
  struct PanelButton {
    const char* name;
    Rect rect;
    const char* caption;
    Button::Type type;
    int fontsize;
    bool (SewQuilt::*click)(Button*);
    bool runkeys;
    bool hidden;
  };
  const Button::Type S = Button::Standard, M = mbtype;
  // `run` is shared by stop, sew, pause, go and ok; `side` is shared by realign2, restart,
  // continue and finished. Both places rely on UpdateView showing only one button at a time.
  const Rect run(326, 202, 111, 111), side(637, 262, 117, 57);
  const PanelButton buttons[] = {
      {"back.but", Rect(20, 18, 59, 59), "", Button::Back, 20, &SewQuilt::BackClick, false, false},
      {"stop.but", run, "Stop", S, 23, &SewQuilt::StopClick, true, false},
      {"sew.but", run, "Start", S, 23, &SewQuilt::SewClick, true, false},
      {"pause.but", run, "Pause", S, 23, &SewQuilt::PauseGoClick, true, false},
      {"go.but", run, "Start", S, 23, &SewQuilt::PauseGoClick, true, false},
      {"ok.but", run, "OK", S, 25, &SewQuilt::OkClick, false, false},
      {"clip.but", Rect(637, 122, 117, 57), "Adjust", S, 20, &SewQuilt::ClipClick, false, false},
      {"realign2.but", side, "Realign", S, 20, &SewQuilt::RealignClick, false, false},
      {"realign.but", Rect(637, 192, 117, 57), "Realign", S, 20, &SewQuilt::RealignClick, false, false},
      {"restart.but", side, "Restart", S, 20, &SewQuilt::RestartClick, false, false},
      {"continue.but", side, "Continue", S, 20, &SewQuilt::ContinueClick, false, false},
      {"finished.but", side, "Finished", S, 20, &SewQuilt::FinishedClick, false, false},
      {"maxdown.but", Rect(22, 192, 59, 59), "", Button::Down, 20, &SewQuilt::MaxDownClick, false, false},
      {"maxup.but", Rect(82, 192, 59, 59), "", Button::Up, 20, &SewQuilt::MaxUpClick, false, false},
      {"mindown.but", Rect(22, 262, 59, 59), "", Button::Down, 20, &SewQuilt::MinDownClick, false, false},
      {"minup.but", Rect(82, 262, 59, 59), "", Button::Up, 20, &SewQuilt::MinUpClick, false, false},
      {"manualmode.but", Rect(22, 262, 250, 57), "Manual Mode", M, 20, &SewQuilt::BasteClick, false, false},
      {"markalign.but", Rect(22, 192, 350, 57), "Quilt Advance Assistance", M, 20, &SewQuilt::MarkAlignClick, false,
       true},
      {"refmove.but", Rect(22, 192, 350, 57), "Move Reference", M, 20, &SewQuilt::MoveReferenceClick, false, true},
      {"hlock.but", Rect(22, 192, 354, 57), "", M, 20, &SewQuilt::HLockClick, false, false},
      {"vlock.but", Rect(22, 262, 354, 57), "", M, 20, &SewQuilt::VLockClick, false, false},
  };
  // Help clicks go to the interface manager's default handler rather than to this screen.
  Button* help = new Button(win.get(), "help.but", Rect(696, 18, 59, 59), "", Button::Help, 20, true, 0);
  help->sigClick.connect(Glob::ifmgr.get(), &InterfaceManager::DefaultHelpHandler);
  for (const PanelButton& b : buttons) {
    Button* button = new Button(win.get(), b.name, b.rect, b.caption, b.type, b.fontsize, true, 0);
    button->sigClick.connect(this, b.click);
    // PageUp, Up and Left with no modifier are bound to all five run buttons.
    if (b.runkeys)
      for (SDLKey key : {SDLK_PAGEUP, SDLK_UP, SDLK_LEFT}) button->AddKeySym(key, KMOD_NONE, 0);
    // The markalign and refmove buttons share their place with the speed and lock controls and
    // start hidden.
    if (b.hidden) button->SetVisible(false, false);
  }
}

void SewQuilt::CreateLabels() {
  using gui::widgets::Label;
  new Label(win.get(), "title.label", Rect(84, 20, 600, 30), "Sewing Quilt", Label::Center);
  struct Instruction {
    const char* name;
    Sint16 y;
    const char* text;
  };
  // The instructions label and the zoom label share y 50.
  const Instruction lines[] = {{"instructions.label", 50, ""},
                               {"instructions1.label", 80, " "},
                               {"zoom.label", 50, "Touch the screen to zoom."}};
  for (const Instruction& line : lines) {
    Label* label = new gui::widgets::BoldLabel(win.get(), line.name, Rect(80, line.y, 608, 30), "", Label::Center);
    label->Init();
    label->SetAlignment(Label::Center, true);
    label->SetFontColor(0x00, 0xFF, 0xB4);
    label->SetFontSize(25);
    label->SetText(line.text, false);
  }
  struct Readout {
    const char* name;
    Rect rect;
    const char* text;
  };
  // The time and regulator read-outs share one rectangle.
  const Readout readouts[] = {{"completed.label", Rect(22, 122, 500, 30), ""},
                              {"time.label", Rect(22, 152, 500, 30), ""},
                              {"regulator.label", Rect(22, 152, 500, 30), "Radevi Regulation Required"},
                              {"maxspeed.label", Rect(152, 192, 160, 60), "Speed:"},
                              {"minspeed.label", Rect(152, 262, 160, 60), "Details:"}};
  for (const Readout& r : readouts) {
    Label* label = new Label(win.get(), r.name, r.rect, "", Label::Left);
    label->Init();
    label->SetText(r.text, false);
  }
  // The cast assumes the widget found under this name is a Label; it makes the regulator warning
  // red.
  static_cast<Label*>(FindChildWidget("SewQuilt.regulator.label"))->SetFontColor(0xFF, 0x00, 0x00);
}

// The settings of the adjust mode on the first page, then the settings page
// beside it (laid out one panel width to the right).
void SewQuilt::CreateSettings() {
  using gui::widgets::NewSettingsWidget;
  typedef std::vector<std::string> Texts;
  // The settings page's title sits one layout width to the right. Its other widgets use fixed x
  // values from 790 up.
  const int page = gui::widgets::kLayoutWidth;
  Button* cursnap = new Button(win.get(), "cursnap.but", Rect(463, 122, 291, 57), "Snap To Needle", mbtype, 20, true, 0);
  cursnap->sigClick.connect(this, &SewQuilt::CurSnapClick);
  (new Button(win.get(), "adjustundo.but", Rect(637, 192, 117, 57), "Undo", Button::Standard, 20, true, 0))
      ->sigClick.connect(this, &SewQuilt::AdjustUndoClick);

  distancesw = NewSettingsWidget(swtype, win.get(), "distance.sw", Rect(246, 262, 350, 57), 0.1f, 10000.0f, 5.0f,
                                 0.05f, "Distance From Needle: ", kInchSign);
  distancesw->sigFloatChange.connect(this, &SewQuilt::DistanceChange);
  standardthressw = NewSettingsWidget(swtype, win.get(), "standardthres.sw", Rect(22, 122, 296, 57), 0.0f, 10.0f,
                                      2.5f, 0.05f, "Threshold: ", kInchSign);
  standardthressw->sigFloatChange.connect(this, &SewQuilt::StandardThresholdChange);
  transtypesw = NewSettingsWidget(swtype, win.get(), "transtype.sw", Rect(22, 192, 296, 57),
                                  Texts{"Jumpstitch", "Tie-Off", "Continuous"}, "Transition: ", "");
  transtypesw->sigStringChange.connect(this, &SewQuilt::TransTypeChange);
  adjustmodesw = NewSettingsWidget(swtype, win.get(), "adjustmode.sw", Rect(22, 262, 296, 57),
                                   Texts{"Clip", "Tweak"}, "Mode: ", "");
  adjustmodesw->sigStringChange.connect(this, &SewQuilt::AdjustModeChange);

  (new Button(win.get(), "config.but", Rect(630, 18, 59, 59), "", Button::Config, 20, true, 0))
      ->sigClick.connect(this, &SewQuilt::ConfigClick);
  // The config button starts hidden.
  FindChildWidget("SewQuilt.config.but")->SetVisible(false, false);
  new gui::widgets::Label(win.get(), "title2.label", Rect(page + 84, 20, 600, 30), "Sew Quilt Configuration",
                          gui::widgets::Label::Center);
  Button* helpright = new Button(win.get(), "helpright.but", Rect(1464, 18, 59, 59), "", Button::Help, 20, true, 0);
  helpright->sigClick.connect(Glob::ifmgr.get(), &InterfaceManager::DefaultHelpHandler);

  // These choice lists are shared by several settings.
  const Texts enabled{"Enabled", "Disabled"}, applied{"Applied", "Ignored"};
  config1sw = NewSettingsWidget(swtype, win.get(), "config1.sw", Rect(1114, 192, 410, 57), enabled,
                                "Realign Prompt ", "");
  config1sw->sigStringChange.connect(this, &SewQuilt::Config1Change);
  // config2 and config7 share a place and a caption; both are hidden at creation.
  config2sw = NewSettingsWidget(swtype, win.get(), "config2.sw", Rect(790, 262, 410, 57), applied, "Zoom Lock ", "");
  config2sw->sigStringChange.connect(this, &SewQuilt::Config2Change);
  config3sw = NewSettingsWidget(swtype, win.get(), "config3.sw", Rect(790, 122, 410, 57),
                                Texts{"Backstitch", "Forward Radevi"}, "Tie-off Type: ", "");
  config3sw->sigStringChange.connect(this, &SewQuilt::Config3Change);
  config4sw = NewSettingsWidget(swtype, win.get(), "config4.sw", Rect(790, 192, 410, 57), 0.0f, 0.5f, 0.0f, 0.05f,
                                "Tie-off Length: ", kInchSign);
  config4sw->sigFloatChange.connect(this, &SewQuilt::Config4Change);
  config5sw = NewSettingsWidget(swtype, win.get(), "config5.sw", Rect(790, 262, 410, 57), 0.0f, 0.25f, 0.0f, 0.05f,
                                "End Point Overlap: ", kInchSign);
  config5sw->sigFloatChange.connect(this, &SewQuilt::Config5Change);
  config6sw = NewSettingsWidget(swtype, win.get(), "config6.sw", Rect(1114, 262, 410, 57), enabled, "Securing S/S ",
                                "");
  config6sw->sigStringChange.connect(this, &SewQuilt::Config6Change);
  config7sw = NewSettingsWidget(swtype, win.get(), "config7.sw", Rect(790, 262, 410, 57), applied, "Zoom Lock ", "");
  config7sw->sigStringChange.connect(this, &SewQuilt::Config7Change);
  config8sw = NewSettingsWidget(swtype, win.get(), "config8.sw", Rect(1114, 122, 410, 57), enabled,
                                "Adjust Before Start ", "");
  config8sw->sigStringChange.connect(this, &SewQuilt::Config8Change);
  // The installed panel names this setting like the one before it; code
  // reaches it only through config9sw.
  config9sw = NewSettingsWidget(swtype, win.get(), "config8.sw", Rect(790, 192, 410, 57),
                                Texts{"Lifted", "Engaged"}, "Motors In QAA ", "");
  config9sw->sigStringChange.connect(this, &SewQuilt::Config9Change);
  // Each pointer is registered with the base screen, including the two settings created under the
  // name "config8.sw".
  for (SettingsWidget* setting : {distancesw, standardthressw, transtypesw, adjustmodesw, config1sw, config2sw,
                                  config3sw, config4sw, config5sw, config6sw, config7sw, config8sw, config9sw})
    AddSettingsWidget(setting);
  config2sw->SetVisible(false, false);
  config7sw->SetVisible(false, false);
  (new Button(win.get(), "finishright.but", Rect(1405, 262, 117, 57), "Finished", Button::Standard, 20, true, 0))
      ->sigClick.connect(this, &SewQuilt::FinishClick);
}

// Gives false when there is no interface manager.
bool SewQuilt::InPreview() { return Glob::ifmgr && Glob::ifmgr->currentmode == PreviewMode; }

// Assumes the quilt manager and its sequence manager both exist.
SequenceManager& SewQuilt::Sequence() { return *Glob::qmgr->seqmgr; }

float SewQuilt::PathLength() {
  const SequenceManager* seq = Glob::qmgr ? Glob::qmgr->seqmgr.get() : nullptr;
  // The last element's distance is the path's total length. For example, a path whose last point
  // lies at 42.5 gives 42.5.
  return seq && !seq->sequence.empty() ? seq->sequence.back().distance : 0;
}
