// The start of a visit: motors engaged, settings loaded, the sewing
// position restored, and the head sent on its way to it.
#include <cmath>
#include <cstdio>
#include <iomanip>
#include <iostream>

#include "app/DideveRid.h"
#include "app/HardwareModel.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "model/QuiltManager.h"
#include "motion/MicroComm.h"
#include "screens/sewing/SewQuilt.h"
#include "view/View.h"

using namespace StitchModeEnums;

namespace {

// Maps the stored "dwell" setting to a dwell level: 1, 2 and 3 give the three levels, and any
// other value, including the -1 of a missing setting, gives DwellOff.
Screen::DwellMode DwellModeFor(int value) {
  switch (value) {
    case 1:
      return Screen::Dwell1;
    case 2:
      return Screen::Dwell2;
    case 3:
      return Screen::Dwell3;
    default:
      return Screen::DwellOff;
  }
}

}  // namespace

// Order matters: the motors are dropped, the mode is set to MoveToPoint step B and the motors are
// held again before any settings load. ignoreAC stays true for the whole setup and is only
// recomputed from the motor connection near the end. The view is then centred on the head and
// travel is logged. Always returns true.
bool SewQuilt::OnShow(bool) {
  DideveRid& app = *Glob::app;
  MicroComm& micro = *Glob::micro;
  ignorecal = false;
  ignoreAC = true;
  micro.DropMotors();
  // panwidth depends on the hardware version and sets the side of the square view window laid out
  // around the head further down.
  panwidth = PanWidthFor(DideveRid::hwver);
  SetMode(StitchMode::MoveToPoint, StitchModeB::B);
  micro.HoldMotors();
  subscreen = InPreview() ? "Preview" : "Pullup";
  HideWidget("SewQuilt.zoom.label", false);
  showdwellbut = false;
  activescreen = "Main";
  MoveScreenOffsetTo(0, 10, true);
  LoadSettings();
  app.SetInt("bumpdisplay", -1);
  app.SetInt("sewquilt.trace", -1);
  showtrace = true;
  trace.clear();
  // Reads the saved dwell level so it carries over from the last visit.
  SetDwellMode(DwellModeFor(app.ReadInt("dwell")));
  UpdateView();
  HideWidget("SewQuilt.stop.but", false);
  SetTextWidget("SewQuilt.instructions.label", "", false);
  win->SetVisible(true, false);

  SequenceManager& seq = *Glob::qmgr->seqmgr;
  // Tweak adjusting is on only when the stored "tweak" is exactly 1; a missing setting reads -1
  // and leaves it off.
  seq.tweak = app.ReadInt("tweak") == 1;
  InitClips();
  sequpdate = false;
  snaptoneedle = false;
  // RestorePosition must run before ResetVisit, because ResetVisit copies desired into
  // lastdesired.
  RestorePosition();
  ResetVisit();
  // A missing gain reads -1 and goes out as 127 once masked to 7 bits.
  micro.ConfigXPID(char(app.ReadInt("Xpid")), 100, 0);
  micro.ConfigYPID(char(app.ReadInt("Ypid")), 100, 0);
  UpdateView();
  LoadMachineSettings();
  mouseDown = false;
  clipselected = kNoLine;
  // Recomputed here because it was forced true during setup.
  ignoreAC = !MotorsConnected();
  markon = marking = false;
  UpdateCurPos();
  if (Glob::view) {
    // The view spans panwidth in each direction, starting half of panwidth left of and below the
    // current position, so the head sits in its middle.
    Glob::view->CalcDisplay(curpos.x - panwidth / 2, curpos.y - panwidth / 2, panwidth, panwidth, false, 10);
    Glob::view->Update();
  }
  metric = app.ReadInt("units") == 1;
  LogTravel();
  ThreadUsage = 0;
  firstcall = true;
  UpdateView();
  // Every travel-log slot is set to -10000 and logptr returns to 0, so no slot holds an earlier
  // position.
  for (int i = 0; i < kLogSize; ++i) logx1[i] = logx2[i] = logy1[i] = logy2[i] = -10000;
  logptr = 0;
  // With adjusting before start enabled, the screen goes straight into adjusting as if the clip
  // button had been pressed.
  if (app.ReadInt("adjustbeforestartenabled") > 0) ClipClick(nullptr);
  return true;
}

// The sewing position the quilt's sequence remembers; a position just after
// a tie-off or jump resumes at the start of the next section.
void SewQuilt::RestorePosition() {
  SequenceManager& seq = *Glob::qmgr->seqmgr;
  printf("Savedcurdistance OnShow: %.2f\n", seq.curdistance);
  fflush(stdout);
  curdistance = seq.curdistance;
  desired = seq.PointAtDistance(curdistance);
  if (curdistance > 0) {
    const int i = seq.SequencePointAt(curdistance);
    // i must be above 0 so that i - 1 indexes the point before, and below the size so that i
    // itself exists.
    if (i > 0 && size_t(i) < seq.sequence.size()) {
      const TransitionType::TransitionType before = seq.sequence[size_t(i - 1)].trans;
      if (before == TransitionType::TieOff || before == TransitionType::JumpStitch) {
        desired = seq.sequence[size_t(i)];
        // The resumed distance is written back to the sequence as well, so both agree on the new
        // start.
        curdistance = seq.curdistance = seq.NearestDistanceOnPath(desired);
      }
    }
  }
  seq.tweakref = desired;
  // The start of the move is wherever the motors report the head to be now, not the sewing
  // position.
  Glob::micro->GetXY(&startpoint.x, &startpoint.y);
  movefrom = restart = lasttarget = startpoint;
  // restartnext uses restartdist before it is cleared on the next line, so these two steps cannot
  // be swapped.
  restartnext = seq.PointAtDistance(restartdist + 0.1f);
  restartdist = 0;
}

void SewQuilt::ResetVisit() {
  lastdesired = desired;
  curzoomstate = ZoomOff;
  showzoombut = false;
  markreached = false;
  showcrosshairs = false;
  snappointfound = false;
  // A pausemark of 10000 means unset; it is parked 0.1 left of the path's smallest x, so the
  // marker sits off the path.
  if (pausemark == 10000) pausemark = Glob::qmgr->seqmgr->minx - 0.1f;
  // 10000 is the unset value; UpdateMarking looks for a stop again while firststop is above 9999.
  firststop = 10000;
  pausedist = -1;
  period = 0.1f;
  stopatpoint = false;
  cliprestart = false;
  bumpacc = 0;
  curspeed = 0;
}

// A highest speed missing or below the lowest inverted the speed clamp: it
// becomes the lowest and is stored.
void SewQuilt::LoadMachineSettings() {
  DideveRid& app = *Glob::app;
  minips = app.ReadFloat("sew.minips");
  // A missing setting reads -1, so the lowest speed falls back to 1.4.
  if (minips < 0) minips = 1.4f;
  maxips = app.ReadFloat("sew.maxips");
  if (maxips < minips) {
    printf("SewQuilt::OnShow() sew.maxips %.2f below sew.minips %.2f, taking %.2f\n", maxips, minips, minips);
    maxips = minips;
    app.SetFloat("sew.maxips", maxips);
  }
  minangle = 10;
  maxangle = 70;
  accel = 0.5f;
  decel = 2;
  tiestitchlen = app.ReadFloat("machine.tieoffstitchlength");
  // A negative tie-off stitch length is stored back as 0, so the repair persists.
  if (tiestitchlen < 0) {
    tiestitchlen = 0;
    app.SetFloat("machine.tieoffstitchlength", 0);
  }
  forwardtie = app.ReadInt("machine.forwardtie") > 0;
  // The threshold is stored in tenths: a stored 25 gives 2.5.
  bumpadjust = app.ReadInt("machine.obstruction.threshold") * 0.1f;
  if (bumpadjust < 0) {
    bumpadjust = 0;
    app.SetInt("machine.obstruction.threshold", 0);
  }
}

// Sums the x and y steps of the path separately, as absolute differences. For points (0,0), (3,4)
// and (1,4) this gives x travel 3 + 2 = 5 and y travel 4 + 0 = 4. A path of fewer than two points
// prints zeros.
void SewQuilt::LogTravel() {
  const std::vector<SequencePoint>& path = Glob::qmgr->seqmgr->sequence;
  double totalx = 0, totaly = 0;
  for (size_t i = 1; i < path.size(); ++i) {
    totalx += std::fabs(path[i - 1].x - path[i].x);
    totaly += std::fabs(path[i - 1].y - path[i].y);
  }
  std::cout << std::fixed << std::setprecision(3) << "\n SewQuilt::OnShow()  totalXtravel: " << totalx
            << "  totalYtravel: " << totaly << "\n";
}
