// Advancing the quilt with marking assistance, realigning, the manual mode
// with its axis locks, and the adjust mode's reference move, undo and the
// end of a line drag.
#include <cmath>
#include <cstdio>
#include <string>

#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/MessageBox.h"
#include "gui/widgets/SettingsWidget.h"
#include "model/QuiltManager.h"
#include "motion/MicroComm.h"
#include "screens/base/LockButton.h"
#include "screens/sewing/SewQuilt.h"

using gui::widgets::Button;
using gui::widgets::MessageBox;
using namespace StitchModeEnums;

namespace {

// The drive wheels are lifted while the quilt is rolled.
bool LiftWhileAdvancing() { return Glob::app->ReadInt("QAAmotorsup") > 0; }

}  // namespace

// The quilt was sewn to its end: the next run starts at the beginning, from
// the sequence screen.
bool SewQuilt::LeaveIfPathSewn() {
  SequenceManager& seq = Sequence();
  if (seq.sequence.empty() || std::fabs(seq.curdistance - seq.sequence.back().distance) > 0.05f) return false;
  seq.curdistance = 0;
  Glob::micro->ReleaseMotors();
  Glob::ifmgr->PurgeEvents();
  Glob::ifmgr->ShowScreen("Sequence", "", "", "", "");
  return true;
}

// A guided run of questions: the operator tapes the quilt, the needle marks
// the tape with one stitch, the quilt is advanced (and basted with the X
// drive locked, if wanted), and with the needle back over the stitch hole
// the counters are set to the marked point.
bool SewQuilt::MarkAlignClick(Button*) {
  curzoomstate = ZoomOff;
  MicroComm& micro = *Glob::micro;
  micro.ReleaseMotors();
  SetMode(StitchMode::Advance);
  const bool lift = LiftWhileAdvancing();
  {
    MessageBox box("Advance Quilt", true);
    auto cancelled = [&box](const char* line1, const char* line2) {
      return box.Popup(line1, line2, "Cancel", "Done", "") == "Cancel";
    };
    if (cancelled("Place a tape over the quilt at the", "desired alignment reference point.") ||
        cancelled("Move the needle over the tape.", ""))
      return CancelAdvance(false);
    Glob::ifmgr->ShowProgress("Single stitch...", 0, -1, "Cancel", true);
    UpdateCurPos();
    Glob::qmgr->refp = restart = curpos;
    Glob::qmgr->refpoint = true;
    RedrawView();
    micro.SingleStitch(true);
    Glob::ifmgr->HideProgress(false);
    if (lift) micro.LiftMotors();
    if (cancelled("Advance the quilt.", "")) return CancelAdvance(true);
    while (box.Popup("Baste the sides, if needed.", "X-Motor UNLOCKED.", "Lock", "Done", "") != "Done") {
      micro.DropXMotor();
      micro.HoldXMotor();
      if (box.Popup("Baste the sides, if needed.", "X-Motor LOCKED.", "Unlock", "Done", "") == "Done") break;
      if (lift) micro.LiftXMotor();
      micro.ReleaseXMotor();
    }
    UpdateCurPos();
    RedrawView();
    if (lift) micro.DropMotors();
    micro.ReleaseMotors();
    UpdateView();
    if (cancelled("Move the needle to the hole in the tape.", "")) return CancelAdvance(true);
  }
  UpdateCurPos();
  micro.PresetCounters(restart.x, restart.y);
  micro.GetXY(&startpoint.x, &startpoint.y);
  firstcall = true;
  movefrom = lasttarget = startpoint;
  micro.HoldMotors();
  SetMode(StitchMode::MoveToPoint, StitchModeB::B);
  UpdateView();
  Glob::ifmgr->PurgeEvents();
  RedrawView();
  LeaveIfPathSewn();
  return false;
}

// Before the stitch the operator goes back to realigning; after it the
// quilt has moved and is edited afresh.
bool SewQuilt::CancelAdvance(bool marked) {
  MicroComm& micro = *Glob::micro;
  if (LiftWhileAdvancing()) micro.DropMotors();
  micro.ReleaseMotors();
  if (!marked) {
    SetMode(StitchMode::ReAlign);
    UpdateView();
    return false;
  }
  Glob::ifmgr->ShowScreen("QEditMain", "", "", "", "");
  UpdateView();
  RedrawView();
  return false;
}

bool SewQuilt::RealignClick(Button*) {
  printf("SewQuilt::RealignClick()\n");
  Glob::micro->BeepOff();
  Glob::micro->ReleaseMotors();
  realignzoom = false;
  SetMode(StitchMode::ReAlign);
  if (!(Glob::app->ReadInt("realign.applyzoomlock") >= 0 && Glob::app->ReadInt("zoomlock") == 1)) ZoomFull();
  UpdateView();
  Glob::ifmgr->PurgeEvents();
  RedrawView();
  return true;
}

// The manual mode: both drive wheels up, the head guided by hand.
bool SewQuilt::BasteClick(Button*) {
  curzoomstate = ZoomOff;
  firstcall = true;
  showdwellbut = false;
  RedrawView();
  Glob::micro->LiftMotors();
  stitchmodeb = StitchModeB::C;
  SetTextWidget("SewQuilt.vlock.but", LockCaption("Vertical", false), false);
  SetTextWidget("SewQuilt.hlock.but", LockCaption("Horizontal", false), false);
  hlock = vlock = false;
  UpdateView();
  HideWidget("SewQuilt.config.but", false);
  RedrawView();
  Glob::ifmgr->PurgeEvents();
  return true;
}

// The vertical lock holds the X drive, so the head moves only along Y.
bool SewQuilt::VLockClick(Button*) {
  ToggleLock(vlock, vmoving, &MicroComm::DropXMotor, &MicroComm::HoldXMotor, &MicroComm::LiftXMotor,
             &MicroComm::ReleaseXMotor);
  return true;
}

// The horizontal lock holds the Y drive, so the head moves only along X.
bool SewQuilt::HLockClick(Button*) {
  ToggleLock(hlock, hmoving, &MicroComm::DropYMotor, &MicroComm::HoldYMotor, &MicroComm::LiftYMotor,
             &MicroComm::ReleaseYMotor);
  return true;
}

// The work loop shows the change on the button until the lift motor has
// stopped; a touch meanwhile changes nothing.
void SewQuilt::ToggleLock(bool& lock, bool& moving, DriveCommand drop, DriveCommand hold, DriveCommand lift,
                          DriveCommand release) {
  if (moving) return;
  lock = !lock;
  if (MotorsConnected()) {
    MicroComm& micro = *Glob::micro;
    (micro.*(lock ? drop : lift))();
    (micro.*(lock ? hold : release))();
  }
  moving = true;
}

bool SewQuilt::MoveReferenceClick(Button*) {
  SetMode(StitchMode::MoveReference);
  UpdateView();
  RedrawView();
  subscreen = "MoveReference";
  return true;
}

void SewQuilt::ShowUndoLevel() {
  SetTextWidget("SewQuilt.adjustundo.but", UndoLevel(), false);
  if (Sequence().clipblocks.size() > 1)
    ShowWidget("SewQuilt.adjustundo.but", false);
  else
    HideWidget("SewQuilt.adjustundo.but", false);
}

bool SewQuilt::AdjustUndoClick(Button*) {
  SequenceManager& seq = Sequence();
  if (seq.clipblocks.size() > 1) seq.clipblocks.pop_back();
  SetTextWidget("SewQuilt.adjustundo.but", UndoLevel(), false);
  seq.GenerateSequence();
  UpdateView();
  if (seq.clipblocks.size() == 1) HideWidget("SewQuilt.adjustundo.but", false);
  incremental = false;
  clipselected = kNoLine;
  showleftright = showupdown = showplusminus = showauxkeypad = false;
  showtrace = true;
  trace.clear();
  HideWidget("SewQuilt.cursnap.but", false);
  distancesw->SetVisible(false, false);
  return true;
}

// The end of a line drag: the path is made for the new rectangle. A sewing
// position the rectangle moved away from is dropped, and so is a pause
// point outside it or behind the sewing position.
bool SewQuilt::OnMouseButtonUp(const SDL_MouseButtonEvent*) {
  mouseDown = false;
  if (stitchmode != StitchMode::Clip || !sequpdate) return true;
  SequenceManager& seq = Sequence();
  RedrawView();
  seq.GenerateSequence();
  curdistance = seq.curdistance;
  const entities::Point p = InsideClip(seq.PointAtDistance(curdistance));
  if (curdistance > 0 && !seq.tweak && p.DistanceTo(savedcurpos) > 0.05f) seq.curdistance = curdistance = -1;
  sequpdate = false;
  if (stopatpoint) {
    const entities::Point stop(pausemark, firststop);
    if (InsideClip(stop).DistanceTo(stop) > 0) {
      pausedist = -1;
    } else {
      pausedist = seq.NearestDistanceOnPath(stop);
      if (pausedist < curdistance + 0.05f) seq.curdistance = pausedist = -1;
    }
  } else {
    FindFirstStop();
  }
  ShowUndoLevel();
  Glob::ifmgr->PurgeEvents();
  return true;
}
