// The work loop's frame and the states that wait, hold or travel.
#include <cmath>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "entities/Line.h"
#include "gui/widgets/MessageBox.h"
#include "gui/widgets/SettingsWidget.h"
#include "model/QuiltManager.h"
#include "motion/MicroComm.h"
#include "mrlib/Timer.h"
#include "screens/base/LockButton.h"
#include "screens/sewing/SewQuilt.h"
#include "view/View.h"

using namespace StitchModeEnums;

// Where the path ahead first crosses the pause marker inside the clip
// rectangle; a marker outside the rectangle, or crossings only above or
// below it, leave none (10000).
void SewQuilt::FindFirstStop() {
  if (stopatpoint) return;
  firststop = 10000;
  if (!Glob::qmgr) return;
  SequenceManager& seq = *Glob::qmgr->seqmgr;
  if (seq.GetLeftClip() > pausemark || pausemark > seq.GetRightClip()) return;
  const double bottom = seq.GetBottomClip(), top = seq.GetTopClip();
  const std::vector<SequencePoint>& path = seq.sequence;
  for (size_t k = 1; k < path.size(); ++k) {
    const SequencePoint &a = path[k - 1], &b = path[k];
    if (pausemark < std::min(a.x, b.x) || pausemark > std::max(a.x, b.x)) continue;
    if (b.distance < curdistance + 0.05f) continue;
    if (a.trans == TransitionType::JumpStitch || a.trans == TransitionType::TieOff) continue;
    const float y = std::fabs(b.x - a.x) < 0.001f ? b.y : a.y + (b.y - a.y) * (pausemark - a.x) / (b.x - a.x);
    if (y > bottom && y < top) {
      firststop = y;
      return;
    }
  }
}

namespace {

// Readings closer than this apart mean the needle rests.
const float kAtRest = 0.04f;

// Uncalibrated machines carry the default resolution on both axes.
bool Uncalibrated() {
  const float xres = Glob::app->ReadFloat("Xres"), yres = Glob::app->ReadFloat("Yres");
  return std::fabs(std::fabs(xres) - MicroComm::defaultresolution) <= 0.01f &&
         std::fabs(std::fabs(yres) - MicroComm::defaultresolution) <= 0.01f;
}

}  // namespace

void SewQuilt::EmptyBuffer(float stopdistance) { DrainQueue(stopdistance, -1); }

// Lets the queued targets run, following the needle along the path, for up
// to 50 passes until the queue is empty. The machine is switched off once
// the needle reaches `stopmachineat` (when above 0); the passes end once it
// reaches `until` (when 0 or more).
void SewQuilt::DrainQueue(float stopmachineat, float until) {
  MicroComm& micro = *Glob::micro;
  SequenceManager& seq = Sequence();
  const ExchangePasses drain(50, kDrainBytes);
  for (int pass = 0; drain.Due(pass); ++pass) {
    micro.IsBufferFull();
    UpdateCurPos();
    seq.curdistance = seq.FindDistanceFromPoint(curpos, curdistance - 1.0f, 1.0f, false);
    if (stopmachineat > 0 && seq.curdistance >= stopmachineat) micro.StopStitching();
    RedrawView();
    if (until >= 0 && seq.curdistance >= until) break;
    if (micro.BufferLevel <= 0) break;
  }
}

void SewQuilt::ShowObstruction() {
  if (stitchmode == StitchMode::BumpDetected) return;
  SetMode(StitchMode::BumpDetected);
  bumpacc = 0;
  UpdateView();
  RedrawView();
  StopMachine(false);
  Glob::micro->BeepOn(3);
}

// One step of the work loop: the safety checks, the step of the current
// mode, then the needle and the View brought up to date.
bool SewQuilt::OnThreadLoop() {
  // A message box raised by a step must not run the loop again inside it.
  if (inthreadloop || !Glob::qmgr || !Glob::qmgr->seqmgr) return true;
  struct Running {
    bool& flag;
    explicit Running(bool& f) : flag(f) { flag = true; }
    ~Running() { flag = false; }
  } running(inthreadloop);
  const SequenceManagerPtr holdsequence = Glob::qmgr->seqmgr;
  mrlib::Timer cycle;
  if (MotorsConnected()) {
    if (!ignorecal && Uncalibrated()) {
      gui::widgets::MessageBox box("Not Calibrated", false);
      if (box.Popup("WARNING: System is not calibrated.", "", "Ignore", "Calibrate", "") == "Calibrate") {
        Glob::ifmgr->ShowScreen("Measure", "", "", "", "");
        return false;
      }
      ignorecal = true;
    }
    if (Glob::micro->CheckForErrors() == MicroComm::ThreadBreak && !InPreview() &&
        stitchmode != StitchMode::ThreadBreakDetected) {
      SetMode(StitchMode::ThreadBreakDetected);
      UpdateView();
      RedrawView();
      StopMachine(false);
      Glob::micro->BeepOn(3);
    }
  }
  if (MainsLost()) return true;

  switch (stitchmode) {
    case StitchMode::Sewing:
      SewPeriod();
      break;
    case StitchMode::JumpStitch:
      JumpStitchStep();
      break;
    case StitchMode::TieOff:
      TieOffStep();
      break;
    case StitchMode::IdlingHold:
      HoldPosition();
      break;
    case StitchMode::IdlingReleased:
      WaitReleased();
      break;
    case StitchMode::MoveToPoint:
    case StitchMode::MoveToPointAndStart:
      Travel();
      break;
    case StitchMode::Restart:
      FollowRestartPoint();
      break;
    case StitchMode::ReAlign:
      ServeLocks();
      break;
    case StitchMode::Clip:
      FollowClipLine();
      break;
    default:
      break;
  }
  if (stitchmode != StitchMode::Sewing) {
    UpdateCurPos();
    RedrawView();
  } else {
    printf("CYCLE: %d\n", int(cycle.curms()));
  }
  return true;
}

// Mains lost on a nearly empty battery stops the machine and asks for the
// adapter on every step until it is back or the operator ignores it.
bool SewQuilt::MainsLost() {
  DideveRid& app = *Glob::app;
  if (!MotorsConnected() || app.batterycharge < 0 || app.batterycharge > 3 || ignoreAC || app.ACAdapterOn())
    return false;
  printf("AC adapter is not plugged in!\n");
  StopMachine(false);
  Glob::micro->BeepOn(3);
  gui::widgets::MessageBox box("MBACAdapter", false);
  response = box.Popup("Please plug in the AC adapter", "to the in-line connector.", "Continue", "Ignore", "");
  Glob::micro->BeepOff();
  if (response == "Ignore") {
    printf("Warning ignored.\n");
    ignoreAC = true;
  }
  if (stitchmode != StitchMode::MoveToPoint) SetMode(StitchMode::IdlingHold);
  UpdateView();
  return true;
}

// A held head pushed away comes back.
void SewQuilt::HoldPosition() {
  UpdateCurPos();
  if (MotorsConnected() && curpos.DistanceTo(desired) > kArrived) {
    movefrom = lasttarget = startpoint = curpos;
    MoveToPoint(desired);
    UpdateCurPos();
    RedrawView();
  }
  bumpacc = 0;
}

void SewQuilt::WaitReleased() {
  if (firstcall && !InPreview()) {
    if (MotorsConnected() && !Glob::app->ACAdapterOn()) {
      printf("AC adapter is not plugged in!\n");
      gui::widgets::MessageBox box("MBPlugAC", false);
      response = box.Popup("Please plug in the AC adapter", "to the in-line connector.", "Continue", "", "");
    }
    gui::widgets::MessageBox box("MBRegulatedStitchLength", false);
    box.Popup("Please set the regulated stitch length", "or constant speed on the quilting machine.", "Continue", "",
              "");
  }
  firstcall = false;
  UpdateCurPos();
  if (MotorsConnected()) {
    restart = curpos;
    Glob::qmgr->refp = curpos;
    Glob::qmgr->refpoint = true;
  }
  bumpacc = 0;
}

// The travel to `desired`; on arrival either sewing starts or the head is
// marked with one stitch and released.
void SewQuilt::Travel() {
  if (!MoveToPoint(desired)) return;
  UpdateCurPos();
  if (curpos.DistanceTo(desired) >= kArrived) return;
  HideWidget("SewQuilt.stop.but", false);
  SetTextWidget("SewQuilt.instructions.label", "Please wait...", true);
  const bool connected = MotorsConnected();
  if (stitchmode == StitchMode::MoveToPointAndStart) {
    if (connected) {
      EmptyBuffer(0);
      Glob::micro->Synchronize();
    }
    SetMode(StitchMode::Sewing);
    curspeed = 0;
  } else {
    if (connected) {
      EmptyBuffer(0);
      if (!InPreview() && stitchmodeb == StitchModeB::B) {
        Glob::micro->SingleStitch(true);
        printf("MARKING SINGLE STITCH\n");
      }
      Glob::micro->ReleaseMotors();
    }
    SetMode(StitchMode::IdlingReleased);
  }
  UpdateView();
}

// The restart point follows the needle along the continuous stretches of
// the path.
void SewQuilt::FollowRestartPoint() {
  UpdateCurPos();
  SequenceManager& seq = Sequence();
  const std::vector<SequencePoint>& path = seq.sequence;
  if (path.size() >= 2) {
    size_t nearest = 1;
    float best = 10000;
    for (size_t k = 1; k < path.size(); ++k) {
      if (path[k - 1].trans != TransitionType::Continuous) continue;
      const float d = entities::Line(path[k - 1], path[k]).DistanceTo(curpos);
      if (d < best) {
        best = d;
        nearest = k;
      }
    }
    const float from = path[nearest - 1].distance, to = path[nearest].distance;
    restartdist = from;
    best = 10000;
    for (float d = from; d <= to; d += 0.025f) {
      const float gap = seq.PointAtDistance(d).DistanceTo(curpos);
      if (gap < best) {
        best = gap;
        restartdist = d;
      }
    }
  }
  restart = seq.PointAtDistance(restartdist);
  restartnext = seq.PointAtDistance(restartdist + 0.1f);
  bumpacc = 0;
}

void SewQuilt::ServeLocks() {
  if (stitchmodeb == StitchModeB::C && MotorsConnected()) {
    MicroComm& micro = *Glob::micro;
    ShowLockState(*this, "SewQuilt.vlock.but", "Vertical", micro.XAuxMoving(), vlock, vmoving);
    ShowLockState(*this, "SewQuilt.hlock.but", "Horizontal", micro.YAuxMoving(), hlock, hmoving);
    UpdateCurPos();
  }
  RedrawView();
}

// With snapping the picked line follows the needle, and the path is made
// again once the needle comes to rest; otherwise the distance editor tells
// how far the picked line lies from a moving needle.
void SewQuilt::FollowClipLine() {
  static entities::Point lastcurpos(0, 0);
  static bool restknown = false;
  static entities::Point stoppedpos;
  lastcurpos = curpos;
  UpdateCurPos();
  if (!restknown) {
    stoppedpos = curpos;
    restknown = true;
  }
  const float moved = curpos.DistanceTo(lastcurpos);
  if (snaptoneedle) {
    clipmoved = true;
    SetClipLines(curpos.x, curpos.y);
    if (curpos.DistanceTo(stoppedpos) > kArrived) stopped = false;
    if (!stopped && moved < kAtRest) {
      stopped = true;
      stoppedpos = curpos;
      Sequence().GenerateSequence();
      sequpdate = false;
      FindFirstStop();
    }
  } else if (moved > kAtRest && clipselected != -1) {
    distancesw->SetActive(false, false);
    SequenceManager& seq = Sequence();
    if (seq.clipblocks.empty()) seq.PushClipBlock();
    const double lines[] = {seq.GetBottomClip(), seq.GetLeftClip(), seq.GetRightClip(), seq.GetTopClip()};
    const float needle = clipselected == 1 || clipselected == 2 ? curpos.x : curpos.y;
    distancesw->SetVal(float(std::fabs(needle - lines[clipselected])), true, true);
  }
  RedrawView();
}
