// The steps of the re-align screen that use the needle: bringing it to the
// reference point, stitching a reference mark, and the manual mode with its
// axis locks.
#include <unistd.h>

#include <cstdio>

#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/Button.h"
#include "gui/widgets/MessageBox.h"
#include "model/QuiltManager.h"
#include "motion/MicroComm.h"
#include "screens/base/LockButton.h"
#include "screens/needle/ReAlign.h"
#include "view/View.h"

using gui::widgets::Button;

namespace {

// Without motors a lock change only takes the time its drive would.
const useconds_t kDemoVerticalLock = 4000000, kDemoHorizontalLock = 400000;

}  // namespace

// Done with no reference point picked only stops showing the rotation, and the screen stays in the
// choosing step. With a point picked, it enters mode 2 as "MoveToRefpoint". It hides every
// choosing, manual and lock control, so OK is the only way on.
bool ReAlign::DoneClick(Button*) {
  showrotation = false;
  if (!refpoint) return true;
  realignmode = 2;
  subscreen = "MoveToRefpoint";
  curzoomstate = ZoomOff;
  for (const char* name : {"ReAlign.done.but", "ReAlign.rotatecw.but", "ReAlign.rotateccw.but", "ReAlign.resize.but",
                           "ReAlign.manualmode.but", "ReAlign.hlock.but", "ReAlign.vlock.but", "ReAlign.setref.but"})
    HideWidget(name, false);
  ShowWidget("ReAlign.ok.but", false);
  SetTextWidget("ReAlign.instructions.label", "Move the needle to the reference point", true);
  SetTextWidget("ReAlign.instructions2.label", "and touch 'OK'.", true);
  OnZoomOff();
  return true;
}

// The design moves under the needle; the View window moves with it so the
// picture stays where it was on the display.
bool ReAlign::OkClick(Button*) {
  QuiltManager* quilt = Glob::qmgr.get();
  // The screen's own pick is cleared once the point is handed to the quilt, so a later Done needs
  // a fresh pick.
  refpoint = false;
  showcrosshairs = true;
  quilt->refpoint = quilt->notsaved = true;
  quilt->refp = refp;
  quilt->CalcDimensions();
  // The design's smallest x and y before the move. After ReAlign, their change is how far the
  // design went. For example, minx going from 3.0 to 5.5 moves the View window 2.5 inches right as
  // well.
  const float oldminx = quilt->minx, oldminy = quilt->miny;
  entities::Point needle(0, 0);
  // Without motors the needle counts as being at (0, 0), so the reference point is moved to the
  // origin.
  if (MotorsConnected()) Glob::micro->GetXY(&needle.x, &needle.y);
  quilt->ReAlign(needle);
  quilt->CalcDimensions();
  printf("%f %f %f %f\n", oldminx, oldminy, quilt->minx, quilt->miny);
  View& view = *Glob::view;
  const float dx = quilt->minx - oldminx, dy = quilt->miny - oldminy;
  view.startx += dx;
  view.endx += dx;
  view.starty += dy;
  view.endy += dy;
  RedrawView();
  printf("Realign::OKClick:  refx: %.2f  refy: %.2f\n", quilt->refp.x, quilt->refp.y);
  Glob::ifmgr->ShowScreen("QEditMain", "", "", "", "");
  return true;
}

bool ReAlign::SetRefPointClick(Button*) {
  gui::widgets::MessageBox box("Advance Quilt", true);
  curzoomstate = ZoomOff;
  OnZoomOff();
  Glob::micro->ReleaseMotors();
  // Cancel at either prompt leaves with nothing stitched or stored.
  if (box.Popup("Place a tape over the quilt at the", "desired alignment reference point.", "Cancel", "Done", "") ==
      "Cancel")
    return true;
  if (box.Popup("Move the needle over the tape.", "", "Cancel", "Done", "") == "Cancel") return true;
  QuiltManager* quilt = Glob::qmgr.get();
  // Only with motors does one stitch mark the tape and the needle's position become the stored
  // reference. Without motors the quilt is still marked unsaved but keeps its old reference.
  if (MotorsConnected()) {
    Glob::micro->SingleStitch(true);
    Glob::micro->GetXY(&refp.x, &refp.y);
    quilt->refp = refp;
    quilt->refpoint = refpoint = true;
  }
  quilt->notsaved = true;
  RedrawView();
  sleep(1);
  Glob::ifmgr->ShowScreen("QEditMain", "", "", "", "");
  return true;
}

bool ReAlign::ManualModeClick(Button*) {
  // Mode 2 with "ManualMode" is what makes OnThreadLoop follow the needle with the View.
  realignmode = 2;
  subscreen = "ManualMode";
  showrotation = false;
  RedrawView();
  Glob::micro->LiftMotors();
  // Both drives are lifted, so both locks start off, and their captions are set to match before
  // the flags.
  SetTextWidget("ReAlign.vlock.but", LockCaption("Vertical", false), false);
  SetTextWidget("ReAlign.hlock.but", LockCaption("Horizontal", false), false);
  hlock = vlock = false;
  for (const char* name : {"ReAlign.zoom.label", "ReAlign.done.but", "ReAlign.rotatecw.but", "ReAlign.rotateccw.but",
                           "ReAlign.manualmode.but"})
    HideWidget(name, false);
  ShowWidget("ReAlign.hlock.but", false);
  ShowWidget("ReAlign.vlock.but", false);
  HideWidget("ReAlign.ok.but", false);
  HideWidget("ReAlign.resize.but", false);
  ShowWidget("ReAlign.finished.but", false);
  SetTextWidget("ReAlign.title.label", "Manual Mode", false);
  ShowWidget("ReAlign.title.label", false);
  SetTextWidget("ReAlign.instructions.label", "", false);
  SetTextWidget("ReAlign.instructions2.label", "", true);
  return true;
}

bool ReAlign::VLockClick(Button*) {
  // The vertical lock passes true. Without motors, the toggle waits the demo time instead of the
  // drive's.
  ToggleAxisLock(true, vlock, vmoving, kDemoVerticalLock);
  return true;
}

bool ReAlign::HLockClick(Button*) {
  ToggleAxisLock(false, hlock, hmoving, kDemoHorizontalLock);
  return true;
}

bool ReAlign::OnThreadLoop() {
  // Runs only in the needle step and only with motors. It returns false in every case.
  if (realignmode != 2 || !MotorsConnected()) return false;
  MicroComm& micro = *Glob::micro;
  // The vertical caption follows XAuxMoving and the horizontal one follows YAuxMoving.
  ShowLockState(*this, "ReAlign.vlock.but", "Vertical", micro.XAuxMoving(), vlock, vmoving);
  ShowLockState(*this, "ReAlign.hlock.but", "Horizontal", micro.YAuxMoving(), hlock, hmoving);
  if (subscreen != "ManualMode") return false;
  float x = 0, y = 0;
  micro.GetXY(&x, &y);
  // The View is recentred only while unzoomed: a square panwidth wide about the needle. For
  // example, with the needle at (10, 8) and panwidth 4, it shows x 8 to 12 and y 6 to 10.
  if (curzoomstate == ZoomOff)
    Glob::view->CalcDisplay(x - panwidth / 2, y - panwidth / 2, panwidth, panwidth, false, 10);
  RedrawView();
  return false;
}

bool ReAlign::FinishedClick(Button*) {
  // This handler checks Glob::micro before using it. The drives are dropped and released before
  // the screen starts over.
  if (Glob::micro) {
    Glob::micro->DropMotors();
    Glob::micro->ReleaseMotors();
  }
  // Shown again as if newly opened, the screen returns to choosing a reference point.
  OnShow(false);
  return true;
}
