/*
 * A modal that confirms the transitions clipping leaves in the current patterns. Three stored
 * settings drive it: the transition type and two jump-stitch cutoff distances, one for block clips
 * and one for no-sew clips. Which distance applies depends on whether the context's "blocktype" is
 * "nosewzone". OnShow normalises the stored values, loads them into the widgets and recalculates
 * every current pattern. Each change of type or threshold stores the new value and runs Reclip,
 * which recalculates the patterns and recounts jumpstitches and tie-offs for the label. Accept
 * confirms, writes the configuration and quits with "accepted"; Cancel quits with "declined".
 */
#include "screens/blocks/ClippingConfirm.h"

#include <cstdio>
#include <vector>

#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/Button.h"
#include "gui/widgets/Label.h"
#include "gui/widgets/MessageBox.h"
#include "gui/widgets/NewSettingsWidget.h"
#include "model/QuiltManager.h"
#include "mrlib/Timer.h"
#include "view/View.h"

using gui::core::Rect;
using gui::widgets::Button;

namespace {

const char kTypeKey[] = "pattern.clippingtransitiontype";
const char kBlockThresholdKey[] = "pattern.blockclipautojumpstitchcutoffdist";
const char kNoSewThresholdKey[] = "pattern.nosewautojumpstitchcutoffdist";
// Once Reclip has run longer than this, it draws one interim update while patterns are still being
// recalculated.
const uint64_t kInterimRedrawMs = 250;

// Tolerates a null widget, so visibility calls work before or without CreateScreen's widgets.
void ShowOrHide(gui::widgets::Widget* w, bool shown, bool update) {
  if (w) w->SetVisible(shown, update);
}

}  // namespace

ClippingConfirm::ClippingConfirm()
    : Screen("ClippingConfirm", Modal),
      transtypesw(nullptr),
      standardthressw(nullptr),
      nosewthressw(nullptr),
      jumpstitches(0),
      tieoffs(0) {
  showzoombut = showgridbut = true;
}

ClippingConfirm::~ClippingConfirm() {}

void ClippingConfirm::CreateScreen() {
  win.reset(new gui::widgets::Window(name, nullptr, Rect(0, 682, 768, 341), "Window"));
  Glob::ifmgr->AddScreen(this);
  gui::widgets::Window* w = win.get();
  AddBackAndHelpButtons(w)->sigClick.connect(Glob::ifmgr.get(), &InterfaceManager::DefaultBackHandler);
  new gui::widgets::Label(w, "title.label", Rect(84, 20, 600, 30), "Clipping Confirmation",
                          gui::widgets::Label::Center);
  new gui::widgets::BoldLabel(w, "instructions.label", Rect(80, 50, 608, 30), "  ", gui::widgets::Label::Center);
  new gui::widgets::Label(w, "transition.label", Rect(22, 137, 354, 30), "", gui::widgets::Label::Left);
  using gui::widgets::NewSettingsWidget;
  standardthressw = NewSettingsWidget(swtype, w, "standardthres.sw", Rect(22, 192, 504, 57), 0.0f, 10.0f, 2.5f,
                                      0.05f, "Threshold: ", "\"");
  standardthressw->sigFloatChange.connect(this, &ClippingConfirm::StandardThresholdChange);
  transtypesw = NewSettingsWidget(swtype, w, "transtype.sw", Rect(22, 262, 354, 57),
                                  std::vector<std::string>{"Jumpstitch", "Tie-Off", "Continuous"},
                                  "Transition Type: ", "");
  transtypesw->SetRollover(true);
  transtypesw->sigStringChange.connect(this, &ClippingConfirm::TransTypeChange);
  // Shares the standard threshold's rectangle; ShowOrHide keeps at most one of the two thresholds
  // visible, chosen by NoSewClip.
  nosewthressw = NewSettingsWidget(swtype, w, "nosewthres.sw", Rect(22, 192, 504, 57), 0.0f, 10.0f, 2.5f, 0.05f,
                                   "No Sew Zone Threshold: ", "\"");
  nosewthressw->sigFloatChange.connect(this, &ClippingConfirm::NoSewZoneThresholdChange);
  // All three widgets are registered with the screen.
  for (gui::widgets::SettingsWidget* sw : {standardthressw, transtypesw, nosewthressw}) AddSettingsWidget(sw);
  (new Button(w, "accept.but", Rect(637, 262, 117, 57), "Accept", Button::Standard, 20, true, 0))
      ->sigClick.connect(this, &ClippingConfirm::AcceptClick);
  (new Button(w, "decline.but", Rect(637, 192, 117, 57), "Cancel", Button::Standard, 20, true, 0))
      ->sigClick.connect(this, &ClippingConfirm::DeclineClick);
}

// Read from the context on every call, not cached.
bool ClippingConfirm::NoSewClip() const { return Glob::ifmgr->GetAll("blocktype") == "nosewzone"; }

bool ClippingConfirm::OnShow(bool) {
  // Each show starts with the type selector active and both thresholds inactive.
  transtypesw->SetActive(true, true);
  standardthressw->SetActive(false, true);
  nosewthressw->SetActive(false, true);
  showplusminus = showauxkeypad = false;
  SetTextWidget("ClippingConfirm.instructions.label", "", true);
  DideveRid& app = *Glob::app;
  // A missing type defaults to "Jumpstitch", and a negative threshold is clamped to 0 and stored.
  if (app.ReadStr(kTypeKey, "").empty()) app.SetStr(kTypeKey, "Jumpstitch");
  for (const char* key : {kBlockThresholdKey, kNoSewThresholdKey})
    if (app.ReadFloat(key) < 0) app.SetFloat(key, 0);
  std::string type = app.ReadStr(kTypeKey, "");
  // Any other value, e.g. an unknown word, becomes "Continuous" and is stored back, so the
  // selector always receives one of its three items.
  if (type != "Tie-Off" && type != "Jumpstitch") {
    type = "Continuous";
    app.SetStr(kTypeKey, type);
  }
  transtypesw->SetValString(type, true, false);
  transtypesw->BoundsCheck();
  transtypesw->Update();
  standardthressw->SetVal(app.ReadFloat(kBlockThresholdKey), true, false);
  nosewthressw->SetVal(app.ReadFloat(kNoSewThresholdKey), true, false);
  standardthressw->Update();
  nosewthressw->Update();
  // "Continuous" hides both thresholds. Otherwise only the one matching the clip kind shows: for a
  // no-sew zone with "Jumpstitch", that is the no-sew threshold.
  const bool continuous = type == "Continuous";
  ShowOrHide(standardthressw, !NoSewClip() && !continuous, false);
  ShowOrHide(nosewthressw, NoSewClip() && !continuous, false);
  // Counts are zeroed here and filled by UpdateView(true) after the recalculation below.
  jumpstitches = tieoffs = 0;
  SetTextWidget("ClippingConfirm.transition.label", "", false);
  win->SetVisible(true, false);
  // Every current pattern is recalculated under the stored settings before anything is counted.
  for (const PatternManagerPtr& pattern : Glob::qmgr->curpats) {
    pattern->tainted = true;
    pattern->CalcTrans(0);
  }
  SetTextWidget("ClippingConfirm.instructions.label", "", true);
  UpdateView(true);
  RedrawView();
  printf("ClippingConfirm::OnShow() jumps: %d tieoffs: %d\n", jumpstitches, tieoffs);
  return true;
}

void ClippingConfirm::CountTrans() {
  jumpstitches = tieoffs = 0;
  for (const PatternManagerPtr& pattern : Glob::qmgr->curpats) {
    const std::vector<PointList>& lists = pattern->pointstran;
    // Each list except a pattern's last is checked, so a pattern with three point lists adds at
    // most 2; a pattern with one list or none adds nothing.
    for (size_t i = 0; i + 1 < lists.size(); ++i) {
      if (lists[i].TransType() == TransitionType::JumpStitch) ++jumpstitches;
      if (lists[i].TransType() == TransitionType::TieOff) ++tieoffs;
    }
  }
}

// The label shows tie-offs for "Tie-Off" and jumpstitches otherwise, including "Continuous".
// Threshold visibility is then reapplied for the current type.
void ClippingConfirm::UpdateView(bool countrans) {
  if (countrans) CountTrans();
  const std::string type = transtypesw->GetValString();
  char text[64];
  if (type == "Tie-Off")
    snprintf(text, sizeof text, "Total Tie-Offs: %d\n", tieoffs);
  else
    snprintf(text, sizeof text, type == "Continuous" ? "Total Jumpstitches: %d\n" : "Total Jumpstitches: %d",
             jumpstitches);
  SetTextWidget("ClippingConfirm.transition.label", text, true);
  const bool continuous = type == "Continuous";
  ShowOrHide(standardthressw, !continuous && !NoSewClip(), true);
  ShowOrHide(nosewthressw, !continuous && NoSewClip(), true);
  Glob::ifmgr->PurgeEvents();
}

// The timer starts here. The first pattern reached after 250 ms triggers one redraw with the old
// counts via UpdateView(false), and with showselector the type selector is made visible then too.
// Counts are refreshed only after all patterns are done.
void ClippingConfirm::Reclip(bool showselector) {
  mrlib::Timer started;
  bool interimdrawn = false;
  for (const PatternManagerPtr& pattern : Glob::qmgr->curpats) {
    if (!interimdrawn && started.curms() > kInterimRedrawMs) {
      interimdrawn = true;
      if (showselector) transtypesw->SetVisible(true, false);
      UpdateView(false);
      RedrawView();
    }
    pattern->tainted = true;
    pattern->CalcTrans(0);
  }
  SetTextWidget("ClippingConfirm.instructions.label", "", true);
  Glob::ifmgr->HideProgress(false);
  UpdateView(true);
  RedrawView();
}

// An unchanged value does nothing. Otherwise the label is refreshed with the old counts before the
// new type is stored and the patterns are reclipped.
int ClippingConfirm::TransTypeChange(std::string newvalue, std::string oldvalue) {
  if (newvalue == oldvalue) return 0;
  Glob::ifmgr->ShowProgress("Updating transitions.", 500, -1, "Cancel", true);
  UpdateView(false);
  Glob::app->SetStr(kTypeKey, newvalue);
  Reclip(true);
  return 0;
}

int ClippingConfirm::StandardThresholdChange(float newvalue, float, bool) {
  StoreThreshold(kBlockThresholdKey, newvalue);
  return 0;
}

int ClippingConfirm::NoSewZoneThresholdChange(float newvalue, float, bool) {
  StoreThreshold(kNoSewThresholdKey, newvalue);
  return 0;
}

// Shared by both thresholds: shows progress, stores the value, then reclips without touching the
// selector.
void ClippingConfirm::StoreThreshold(const char* key, float value) {
  Glob::ifmgr->ShowProgress("Updating transitions.", 500, -1, "Cancel", true);
  Glob::app->SetFloat(key, value);
  Reclip(false);
}

bool ClippingConfirm::AcceptClick(Button*) {
  // Any answer but "Yes" leaves the modal open with nothing written.
  const std::string answer = gui::widgets::MessageBox("MBCommit", true)
                                 .Popup("Do you want to commit the transitions?",
                                        "(You will not be able to change them later)", "Yes", "No", "");
  if (answer != "Yes") return true;
  // Only Accept calls WriteConfig. Cancel quits without it, although values changed during the
  // visit were already passed to SetStr or SetFloat.
  Glob::app->WriteConfig();
  QuitModal("accepted");
  return true;
}

bool ClippingConfirm::DeclineClick(Button*) {
  QuitModal("declined");
  return true;
}

bool ClippingConfirm::OnBlit() {
  if (Glob::view) Glob::view->DrawQuilt(Color(0x005AA0FFu), false);
  return true;
}

// Logs the touch position converted with InchX and InchY; the touch is always reported as handled.
bool ClippingConfirm::OnMouseButtonDown(const SDL_MouseButtonEvent* button) {
  if (Glob::view)
    printf("ClippingConfirm::OnMouseButtonDown() Quilt coordinates: %f %f\n", Glob::view->InchX(button->x),
           Glob::view->InchY(button->y));
  return true;
}

// While zooming, all three settings widgets are inactive, the keypads and plus/minus are off, and
// the instruction label shows a hint that OnZoomOff clears.
void ClippingConfirm::OnZoomOn() {
  for (gui::widgets::SettingsWidget* sw : {transtypesw, standardthressw, nosewthressw}) sw->SetActive(false, true);
  win->SetVisible(true, true);
  showauxkeypad = showkeypad = showplusminus = false;
  RedrawView();
  SetTextWidget("ClippingConfirm.instructions.label", "Touch the screen to zoom.", false);
}

void ClippingConfirm::OnZoomOff() { SetTextWidget("ClippingConfirm.instructions.label", "", false); }
