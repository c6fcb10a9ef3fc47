/*
 * Handles the stitching-side actions of the setup screen: the link test, start/stop and single
 * stitch, the periodic thread loop, the F12 key, the timer dialogs and homing. Each handler works
 * through the shared MicroComm and DideveRid objects reached via Glob, sets widgets by name, and
 * redraws. The `testing` flag set by CommTestClick is read by OnThreadLoop, which keeps calling
 * Testing while the flag is on, but only on the StitchControl page. The timer dialogs keep their
 * popup in `textbox` and release it before events are purged.
 */
#include <cstdio>

#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/core/App.h"
#include "gui/widgets/Button.h"
#include "gui/widgets/Label.h"
#include "gui/widgets/MessageBox.h"
#include "motion/MicroComm.h"
#include "screens/setup/SewSetup.h"
#include "view/View.h"

using gui::widgets::Button;
using gui::widgets::Label;

namespace {

// Threshold for redrawtimer.raw() in OnThreadLoop; once it is reached the whole view is updated
// and the timer restarts.
const uint64_t kRedrawPeriodUs = 30000000;

// The label pointer is used unchecked, so the current screen must contain a widget with this name;
// `red` picks red text, otherwise white.
void SetThreadBreakLabel(Screen& screen, const char* text, bool red) {
  Label* label = static_cast<Label*>(screen.FindChildWidget("SewSetup.threadbreak.label"));
  if (red)
    label->SetFontColor(255, 0, 0);
  else
    label->SetFontColor(255, 255, 255);
  label->SetText(text, true);
}

}  // namespace

bool SewSetup::CommTestClick(Button*) {
  MicroComm& micro = *Glob::micro;
  // Each click flips the test, and the button's active look follows the flag.
  testing = !testing;
  SetActiveWidget("SewSetup.commtest.but", testing, true);
  if (testing) {
    // The first Testing pass runs with only the interface marked; X and Y are marked afterwards,
    // so later passes from OnThreadLoop cover all three and LinkStatusText shows "-" for X and Y
    // until then.
    micro.testing_if = true;
    micro.testing_x = micro.testing_y = false;
    micro.Testing();
    micro.testing_x = micro.testing_y = true;
  } else {
    // `connected` becomes true only when the interface and both motors all answered during the
    // test.
    micro.testing_if = micro.testing_x = micro.testing_y = false;
    micro.connected = micro.ifcomm && micro.mxcomm && micro.mycomm;
    ShowDebugStatus();
  }
  RedrawView();
  return true;
}

bool SewSetup::StartClick(Button*) {
  MicroComm& micro = *Glob::micro;
  showkeypad = false;
  RedrawView();
  // Acts as a toggle: a running stitch is stopped and the label goes back to a white "Thread Break
  // ---"; otherwise stitching starts with modelb_plus cleared.
  if (micro.isstitching) {
    SetActiveWidget("SewSetup.start.but", false, true);
    micro.StopStitching();
    SetThreadBreakLabel(*this, "Thread Break ---", false);
  } else {
    SetActiveWidget("SewSetup.start.but", true, true);
    micro.modelb_plus = false;
    micro.StartStitching();
  }
  return true;
}

bool SewSetup::SingleClick(Button*) {
  MicroComm& micro = *Glob::micro;
  showkeypad = false;
  RedrawView();
  // No single stitch while continuous stitching runs; the button stays highlighted only for the
  // duration of the SingleStitch call.
  if (micro.isstitching) return true;
  SetActiveWidget("SewSetup.single.but", true, true);
  micro.SingleStitch(true);
  SetActiveWidget("SewSetup.single.but", false, true);
  return true;
}

// Always returns false; the redraw check runs on every page, the rest only on StitchControl.
bool SewSetup::OnThreadLoop() {
  if (redrawtimer.raw() >= kRedrawPeriodUs) {
    Glob::view->Update();
    redrawtimer.start();
  }
  if (screenmode != StitchControl) return false;
  MicroComm& micro = *Glob::micro;
  if (micro.isstitching) {
    // The label reads ON in red only when CheckForErrors reports ThreadBreak, and OFF in white
    // otherwise.
    const bool broken = micro.CheckForErrors() == MicroComm::ThreadBreak;
    SetThreadBreakLabel(*this, broken ? "Thread Break ON" : "Thread Break OFF", broken);
    ShowWidget("SewSetup.threadbreak.label", true);
  }
  if (testing) {
    micro.Testing();
    RedrawView();
  }
  return false;
}

bool SewSetup::OnKeyDown(const SDL_KeyboardEvent* key) {
  // Every other key is left unhandled by returning false.
  if (key->keysym.sym != SDLK_F12) return false;
  DideveRid& app = *Glob::app;
  // A negative IFTEST becomes 1 and anything else becomes -1, so an unset 0 turns into -1.
  app.SetInt("IFTEST", app.ReadInt("IFTEST") < 0 ? 1 : -1);
  gui::core::App::PurgeEvents();
  return true;
}

// The first button reads Resume while timing is paused and Pause otherwise; Cancel leaves
// `caption` null.
bool SewSetup::TotalResetClick(Button*) {
  DideveRid& app = *Glob::app;
  textbox.reset(new gui::widgets::MessageBox("MBResumeOrReset", true));
  const bool paused = app.projectpause;
  response = textbox->Popup(paused ? "Do you want to resume or reset" : "Do you want to pause or reset",
                            "project timing?", paused ? "Resume" : "Pause", "Reset", "Cancel");
  const char* caption = nullptr;
  if (response == "Resume") {
    app.projectpause = false;
    // The banked time is already in projecttime0, so resuming only restarts the running interval
    // from app.pt's seconds.
    app.pt0.tv_sec = app.pt.tv_sec;
    app.SetInt("timer.projectpause", 0);
    caption = "Pause/Reset Project Time";
  } else if (response == "Pause") {
    app.pt = StitchClock::Now();
    // Elapsed seconds since pt0 are banked before pt0 moves up, so they count once: with pt0 at
    // 1000 and now at 1600, projecttime0 grows by 600.
    app.projecttime0 += app.pt.tv_sec - app.pt0.tv_sec;
    app.pt0.tv_sec = app.pt.tv_sec;
    app.projectpause = true;
    app.SetInt("timer.projectpause", 1);
    caption = "Resume/Reset Project Time";
  } else if (response == "Reset") {
    // Reset clears the banked time and leaves timing running from now.
    app.projecttime0 = 0;
    app.pt0 = StitchClock::Now();
    app.SetFloat("timer.projecttime", 0);
    app.projectpause = false;
    app.SetInt("timer.projectpause", 0);
    caption = "Pause/Reset Project Time";
  }
  // Only a recognised answer writes the config and relabels the button.
  if (caption) {
    app.WriteConfig();
    SetTextWidget("SewSetup.totalreset.but", caption, true);
  }
  textbox.reset();
  Glob::ifmgr->PurgeEvents();
  RedrawView();
  return true;
}

bool SewSetup::StitchResetClick(Button*) {
  DideveRid& app = *Glob::app;
  textbox.reset(new gui::widgets::MessageBox("MBResetStitchTime", true));
  // The empty third label leaves only Yes and No.
  response = textbox->Popup("Are you sure you want to reset", "the stitching time?", "Yes", "No", "");
  if (response == "Yes") {
    app.stitchtime0 = 0;
    app.SetFloat("timer.stitchtime", 0);
    app.WriteConfig();
  }
  textbox.reset();
  Glob::ifmgr->PurgeEvents();
  RedrawView();
  return true;
}

bool SewSetup::HomeClick(Button*) {
  showkeypad = false;
  RedrawView();
  {
    // The box is destroyed at the end of this block, after Continue and before ResetXY runs.
    gui::widgets::MessageBox box("MBMoveMiddleTable", true);
    box.Popup("Move the machine to the middle of the table,", "close to the front roller.", "Continue", "", "");
  }
  Glob::micro->ResetXY();
  Glob::ifmgr->PurgeEvents();
  return true;
}
