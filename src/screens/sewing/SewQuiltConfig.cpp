// The settings page beside the control panel, and the two settings of the
// adjust mode on the first page. Every setting stores its key at once.
#include <algorithm>
#include <string>

#include "app/DideveRid.h"
#include "app/core/Glob.h"
#include "gui/core/App.h"
#include "gui/widgets/SettingsWidget.h"
#include "model/QuiltManager.h"
#include "screens/sewing/SewQuilt.h"
#include "view/View.h"

using gui::widgets::SettingsWidget;
using namespace StitchModeEnums;

namespace {

// On/off keys hold 1 and -1.
int OnOffSetting(bool on) { return on ? 1 : -1; }

// Does nothing when the quilt manager or its sequence manager is absent, so the settings handlers
// can call it at any time.
void GenerateSequence() {
  if (Glob::qmgr && Glob::qmgr->seqmgr) Glob::qmgr->seqmgr->GenerateSequence();
}

}  // namespace

// Sets each setting of the page from its key, as a visit begins. The
// settings that store themselves write their key back normalised; the two
// zoom locks are only shown.
void SewQuilt::LoadSettings() {
  DideveRid& app = *Glob::app;
  // The key is inverted: Config1Change stores -1 for "Enabled", so any negative value shows as
  // enabled.
  config1sw->SetValString(app.ReadInt("realignpromptdisabled") < 0 ? "Enabled" : "Disabled", false, true);
  config2sw->SetValString(app.ReadInt("adjust.applyzoomlock") < 0 ? "Ignored" : "Applied", false, false);
  // Only exactly 1 reads as forward. Config3Change stores 1 or 0, not the 1 and -1 of the other
  // on/off keys.
  config3sw->SetValString(app.ReadInt("machine.forwardtie") == 1 ? "Forward Radevi" : "Backstitch", false, true);
  // A negative stored length is shown as 0.
  config4sw->SetVal(std::max(0.0f, app.ReadFloat("machine.tieoffstitchlength")), false, true);
  config5sw->SetVal(std::max(0.0f, app.ReadFloat("machine.endoverlapdist")), false, true);
  config6sw->SetValString(app.ReadInt("machine.securingss") == 1 ? "Enabled" : "Disabled", false, true);
  config7sw->SetValString(app.ReadInt("realign.applyzoomlock") < 0 ? "Ignored" : "Applied", false, false);
  // Any value below 1, including 0, shows as disabled.
  config8sw->SetValString(app.ReadInt("adjustbeforestartenabled") < 1 ? "Disabled" : "Enabled", false, true);
  // The cut at 1 matches LiftWhileAdvancing, which lifts for any value above 0.
  config9sw->SetValString(app.ReadInt("QAAmotorsup") < 1 ? "Engaged" : "Lifted", false, true);
}

// Hides all nine settings, then shows only those for the current mode: the zoom lock when
// adjusting, the zoom lock and wheel lift when realigning, and the six sewing settings otherwise.
// The children then slide one display width to the left, and FinishClick slides them back.
bool SewQuilt::ConfigClick(gui::widgets::Button*) {
  curzoomstate = ZoomOff;
  OnZoomOff();
  activescreen = "Config";
  SettingsWidget* const page[] = {config1sw, config2sw, config3sw, config4sw, config5sw,
                                  config6sw, config7sw, config8sw, config9sw};
  for (SettingsWidget* setting : page) {
    setting->SetActive(false, false);
    setting->SetVisible(false, false);
  }
  showkeypad = showauxkeypad = showplusminus = showleftright = showdwellbut = showtrace = showmarkbut = false;

  if (stitchmode == StitchMode::Clip) {
    SetTextWidget("SewQuilt.title2.label", "Adjust Screen Configuration", false);
    config2sw->SetVisible(true, false);
    adjustmodesw->SetActive(false, false);
    config2sw->SetActive(true, false);
    showplusminus = true;
    // Cleared while the configuration page is showing.
    markon = false;
    subscreen = "AdjustConfig";
  } else if (stitchmode == StitchMode::ReAlign) {
    SetTextWidget("SewQuilt.title2.label", "Realign Screen Configuration", false);
    config7sw->SetVisible(true, false);
    config9sw->SetVisible(true, false);
    showplusminus = false;
    subscreen = "RealignConfig";
  } else {
    SetTextWidget("SewQuilt.title2.label", "Sew Quilt Configuration", false);
    for (SettingsWidget* setting : {config1sw, config3sw, config4sw, config5sw, config6sw, config8sw})
      setting->SetVisible(true, false);
    subscreen = "SewQuiltConfig";
  }
  win->MoveChildren(-Screen::DisplayWidth(), 0, true);
  screenoffset = Screen::DisplayWidth();
  RedrawView();
  return true;
}

bool SewQuilt::FinishClick(gui::widgets::Button*) {
  // Acts only while the page is showing, so a second call cannot shift the children back twice.
  if (activescreen != "Config") return true;
  stitchmodeb = StitchModeB::A;
  activescreen = "Main";
  win->MoveChildren(Screen::DisplayWidth(), 0, true);
  screenoffset = 0;
  config1sw->SetActive(false, false);
  config2sw->SetActive(false, false);
  showkeypad = showauxkeypad = showplusminus = false;
  UpdateView();
  return true;
}

int SewQuilt::Config1Change(std::string newval, std::string) {
  // "Enabled" stores -1 here; LoadSettings reads the same inversion.
  Glob::app->SetInt("realignpromptdisabled", newval == "Enabled" ? -1 : 1);
  return 0;
}

// Applied: the view keeps to the needle; ignored: it shows the whole area
// being adjusted.
int SewQuilt::Config2Change(std::string newval, std::string) {
  const bool applied = newval == "Applied";
  Glob::app->SetInt("adjust.applyzoomlock", OnOffSetting(applied));
  if (applied) {
    // Centres a square of panwidth on the needle, but only when zoomlock is 0 or more. For
    // example, a needle at (30, 12) with a panwidth of 10 shows 25 to 35 by 7 to 17.
    if (Glob::app->ReadInt("zoomlock") >= 0)
      CalcDisplay(curpos.x - panwidth / 2, curpos.y - panwidth / 2, panwidth, panwidth, true, 10);
  } else if (Glob::qmgr && Glob::view) {
    SequenceManager& seq = *Glob::qmgr->seqmgr;
    // With an empty clip history, a block is pushed before the rectangle is read.
    if (seq.clipblocks.empty()) seq.PushClipBlock();
    const double left = seq.GetLeftClip(), bottom = seq.GetBottomClip();
    Glob::view->CalcDisplay(float(left), float(bottom), float(seq.GetRightClip() - left),
                            float(seq.GetTopClip() - bottom), true, 10);
  }
  RedrawView();
  return 0;
}

int SewQuilt::Config3Change(std::string newval, std::string) {
  forwardtie = newval != "Backstitch";
  // Stored as 1 or 0, so LoadSettings shows Backstitch for anything other than 1.
  Glob::app->SetInt("machine.forwardtie", forwardtie ? 1 : 0);
  return 0;
}

int SewQuilt::Config4Change(float newval, float, bool) {
  // Stored as given; LoadSettings only clamps negative values when it displays them.
  Glob::app->SetFloat("machine.tieoffstitchlength", newval);
  return 0;
}

int SewQuilt::Config5Change(float newval, float, bool) {
  Glob::app->SetFloat("machine.endoverlapdist", newval);
  return 0;
}

int SewQuilt::Config6Change(std::string newval, std::string) {
  Glob::app->SetInt("machine.securingss", OnOffSetting(newval == "Enabled"));
  return 0;
}

int SewQuilt::Config7Change(std::string newval, std::string) {
  const bool applied = newval == "Applied";
  Glob::app->SetInt("realign.applyzoomlock", OnOffSetting(applied));
  // Ignoring the lock shows the whole area; applying it centres on the needle in the same way as
  // Config2Change.
  if (!applied)
    ZoomFull();
  else if (Glob::app->ReadInt("zoomlock") >= 0)
    CalcDisplay(curpos.x - panwidth / 2, curpos.y - panwidth / 2, panwidth, panwidth, true, 10);
  RedrawView();
  return 0;
}

int SewQuilt::Config8Change(std::string newval, std::string) {
  Glob::app->SetInt("adjustbeforestartenabled", OnOffSetting(newval == "Enabled"));
  return 0;
}

int SewQuilt::Config9Change(std::string newval, std::string) {
  Glob::app->SetInt("QAAmotorsup", OnOffSetting(newval == "Lifted"));
  return 0;
}

int SewQuilt::TransTypeChange(std::string newval, std::string) {
  Glob::app->SetStr("pattern.clippingtransitiontype", newval);
  // Follows the same show and hide rule as ClipClick, then regenerates so the new transition type
  // takes effect.
  if (newval == "Continuous")
    HideWidget("SewQuilt.standardthres.sw", false);
  else
    ShowWidget("SewQuilt.standardthres.sw", false);
  GenerateSequence();
  return 0;
}

int SewQuilt::StandardThresholdChange(float newval, float, bool) {
  Glob::app->SetFloat("pattern.blockclipautojumpstitchcutoffdist", newval);
  // The keypad used to enter the threshold is closed before the path is rebuilt.
  showkeypad = false;
  win->SetVisible(true, false);
  GenerateSequence();
  return 0;
}

void SewQuilt::OnSettingsWidgetActivate(SettingsWidget* widget) {
  // Acts only in the adjust mode. Activating any widget other than the distance editor drops the
  // picked line, and snapping is cleared so the snap button can be used again.
  if (stitchmode != StitchMode::Clip) return;
  if (widget != distancesw) clipselected = -1;
  showupdown = showleftright = false;
  SetActiveWidget("SewQuilt.cursnap.but", false, false);
  snaptoneedle = false;
  UpdateView();
  RedrawView();
}
