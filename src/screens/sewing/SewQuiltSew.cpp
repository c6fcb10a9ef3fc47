// Sewing the stitch path: one regulation period per work-loop step, dwells
// and transitions on the way, the pause marker, obstructions and the end.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/MessageBox.h"
#include "gui/widgets/SettingsWidget.h"
#include "model/QuiltManager.h"
#include "motion/MicroComm.h"
#include "mrlib/Timer.h"
#include "mrlib/filesystem.h"
#include "screens/sewing/SewQuilt.h"
#include "view/View.h"

using entities::Point;
using namespace StitchModeEnums;

namespace {

// If low exceeds high, low wins.
float Clamp(float value, float low, float high) { return std::max(low, std::min(value, high)); }

// Zero counts as -1, so a target exactly on the pause mark is on the same side as one left of it.
int Sign(float value) { return value > 0 ? 1 : -1; }

// The machine stitches at a regulated length on one model when the speed
// varies; the link then waits longer for it to start.
void StartStitching(float minips, float maxips) {
  MicroComm& micro = *Glob::micro;
  // Example: speeds 1.0 and 2.0 differ by 1.0, above 0.5, so on model 2 with stitchcontrol 0 the
  // flag is set; a fixed speed clears it.
  micro.modelb_plus = maxips - minips > 0.5f && Glob::app->ReadInt("machine.stitchcontrol") == 0 &&
                      Glob::app->ReadInt("machine.model") == 2;
  micro.StartStitching();
}

}  // namespace

// --- one period of the Sewing state ---

void SewQuilt::SewPeriod() {
  // Read-outs and speed come first; the move for this period uses the speed just regulated.
  ShowReadOuts();
  RegulateSpeed();
  const float nextperiodmovedistance = curspeed * period;
  // Measured from the distance before this period's advance.
  const float nextdwellpointin = Sequence().NextDwellPointIn(curdistance);
  printf("curdistance: %f  curspeed: %f  period: %f  nextperiodmovedistance: %f  nextdwellpointin: %f\n",
         curdistance, curspeed, period, nextperiodmovedistance, nextdwellpointin);
  lastdesired = desired;
  curdistance += period * curspeed;
  desired = Sequence().PointAtDistance(curdistance);
  printf("curdistance: %f\n", curdistance);
  // The marker is checked after the advance. When it is reached, the period ends with curdistance
  // already advanced and no dwell or end check.
  if (markon && MarkerReached()) return;
  printf("\nCalc: %.2f\n", curdistance);
  // A dwell inside this period's move wins: the advance is undone and the target is the dwell
  // point. Example: curdistance 5.0, speed 2, period 0.05 gives a move of 0.1; a dwell 0.04 ahead
  // gives the target at 5.04.
  if (nextdwellpointin >= 0 && nextdwellpointin < nextperiodmovedistance) {
    curdistance -= period * curspeed;
    desired = Sequence().PointAtDistance(curdistance + nextdwellpointin);
    printf("Dwell: %.3f\n", curdistance + nextdwellpointin);
    transpoint = Sequence().SequencePointAt(curdistance + nextdwellpointin);
    const std::vector<SequencePoint>& path = Sequence().sequence;
    // A transition on the last point has nowhere to go: the path ends there.
    const bool transition = transpoint >= 0 && size_t(transpoint) + 1 < path.size() &&
                            (path[size_t(transpoint)].trans == TransitionType::TieOff ||
                             path[size_t(transpoint)].trans == TransitionType::JumpStitch);
    // The transition has no return status. A failed dwell returns without the end check, and
    // curdistance stays where the advance was undone.
    if (transition)
      TransitionPoint(nextdwellpointin);
    else if (!Dwell(nextdwellpointin))
      return;
    EndOfPath();
    return;
  }
  if (MotorsConnected()) {
    if (!SendTarget()) return;
    LogTarget();
    // Progress is read back only while the board queue holds more than two targets.
    if (Glob::micro->BufferLevel > 2) {
      GetCompletedDist();
      RedrawView();
    }
    // A needle lagging behind its targets stops the run as an obstruction.
    if (LagsBehind()) Obstructed();
  } else {
    // Simulation: the needle is put on the target, and a queue level of 5 stands in for the
    // board's.
    Wait(20000);
    curpos = desired;
    printf("Exec: %.2f\n", curdistance);
    Glob::micro->BufferLevel = 5;
    UpdateCurPos();
    GetCompletedDist();
    RedrawView();
  }
  EndOfPath();
}

void SewQuilt::ShowReadOuts() {
  // Static, so it is shared by every call and keeps its value between runs; the labels change only
  // after the distance moved more than 0.05.
  static float lastupdatedcurdistance = 0;
  if (std::fabs(curdistance - lastupdatedcurdistance) <= 0.05f) return;
  // Running average: half the old value plus half of 0.05 times the thread counter.
  ThreadUsage = 0.5f * (ThreadUsage + 0.05f * float(Glob::micro->ThreadCounter()));
  const float remaining = PathLength() - curdistance;
  char text[64];
  // Lengths are in inches: 72 remaining shows 1.8m or 2.0yd.
  if (metric)
    snprintf(text, sizeof text, "Remaining Length: %.1fm", remaining * 0.0254);
  else
    snprintf(text, sizeof text, "Remaining Length: %.1fyd.", remaining / 36);
  SetTextWidget("SewQuilt.completed.label", text, false);
  // The time is shown only while the speed is nearly constant and minips is positive, so the
  // division is safe.
  if (maxips - minips <= 0.5f && minips > 0) {
    snprintf(text, sizeof text, "Remaining Time: %.1fmin.", remaining / minips / 60 + DwellTime());
    SetTextWidget("SewQuilt.time.label", text, false);
  }
  lastupdatedcurdistance = curdistance;
}

// Full speed on straight stretches, down to the lowest speed as the path
// ahead turns; slower still near tie-offs.
void SewQuilt::RegulateSpeed() {
  SequenceManager& seq = Sequence();
  // The speed from the last period is first brought into the current limits.
  curspeed = Clamp(curspeed, minips, maxips);
  // The turn is measured over the next half second of travel at this speed and limited to the
  // angle range.
  float anglechange = Clamp(seq.AngleChange(curdistance, curspeed * 0.5f, 10), minangle, maxangle);
  const float dwellahead = seq.NextDwellPointIn(curdistance);
  // A dwell within that stretch counts as the sharpest turn, giving the lowest speed.
  if (dwellahead > 0 && dwellahead < curspeed * 0.5f) anglechange = maxangle;
  // Linear map: minangle gives maxips, maxangle gives 0, raised to minips. Example: angles 10 to
  // 90, a turn of 50 and maxips 2 give 2*40/80 = 1.0.
  const float desiredspeed = Clamp(maxips * (maxangle - anglechange) / (maxangle - minangle), minips, maxips);
  // The change is limited to accel or decel times the period per step.
  if (curspeed < desiredspeed)
    curspeed = std::min(curspeed + accel * period, desiredspeed);
  else
    curspeed = std::max(curspeed - decel * period, desiredspeed);
  // The backstitch speed is taken before the halving below.
  backstitchspeed = 0.8f * curspeed;
  if (!forwardtie && InSlowZone()) curspeed *= 0.5f;
}

bool SewQuilt::InSlowZone() const {
  const SequenceManager& seq = Sequence();
  // Slow within tiestitchlen of either end of the path.
  if (curdistance < tiestitchlen || curdistance > PathLength() - tiestitchlen) return true;
  const std::pair<SequencePoint, bool> next = seq.NextDwellPoint(curdistance);
  // Also slow when the next dwell point is not continuous and lies within tiestitchlen ahead.
  if (next.second && next.first.trans != TransitionType::Continuous && next.first.distance - curdistance < tiestitchlen)
    return true;
  const std::pair<SequencePoint, bool> last = seq.LastDwellPoint(curdistance);
  if (!last.second) return false;
  // Looks one dwell point further back, just before the last one, and slows within tiestitchlen
  // past the last dwell point when that earlier one is not continuous.
  const std::pair<SequencePoint, bool> before = seq.LastDwellPoint(last.first.distance - 0.001f);
  return before.second && before.first.trans != TransitionType::Continuous &&
         curdistance - last.first.distance < tiestitchlen;
}

// Sends `desired`; a board that is not ready, or a target it cannot hold,
// stops as an obstruction with the position kept at the last target sent.
bool SewQuilt::SendTarget() {
  MicroComm& micro = *Glob::micro;
  if (!micro.ReadyToSend()) {
    printf("Not ready to send!\n");
    ShowObstruction();
    return false;
  }
  // Stitching is (re)started before each target unless previewing.
  if (!InPreview()) StartStitching(minips, maxips);
  if (micro.SendXY(desired.x, desired.y) != 0) {
    printf("SewQuilt: target (%.2f,%.2f) at %.2f in lies outside the board's range\n", desired.x, desired.y,
           curdistance);
    // The period's advance is undone, so curdistance matches the kept target.
    curdistance -= period * curspeed;
    desired = lastdesired;
    ShowObstruction();
    return false;
  }
  return true;
}

void SewQuilt::LogTarget() {
  printf("Exec: %.2f\n", curdistance);
  UpdateCurPos();
  logx1[logptr] = desired.x;
  logy1[logptr] = desired.y;
  logx2[logptr] = curpos.x;
  logy2[logptr] = curpos.y;
  // The index wraps, so only the newest kLogSize entries are kept.
  logptr = (logptr + 1) % kLogSize;
}

// Writes the ring of targets and needle positions, newest first.
void SewQuilt::WriteTargetLog(const char* path) const {
  FILE* file = mrlib::filesystem::fopen(path, "w");
  if (!file) return;
  // Starts one slot before logptr, the newest entry, and walks back through all kLogSize slots,
  // including ones never written.
  for (int i = 0, at = logptr; i < kLogSize; ++i) {
    at = (at + kLogSize - 1) % kLogSize;
    fprintf(file, "%.2f, %.2f, %.2f, %.2f\n", logx1[at], logy1[at], logx2[at], logy2[at]);
  }
  fclose(file);
}

// --- pause marker, obstruction and the end of the path ---

bool SewQuilt::MarkerReached() {
  int before = 0, after = 0;
  // Two kinds of mark: a distance along the path, or the vertical line x = pausemark crossed
  // between two targets.
  if (stopatpoint) {
    // A negative pausedist means no distance mark.
    if (pausedist < 0 || curdistance < pausedist) return false;
  } else {
    before = Sign(lastdesired.x - pausemark);
    after = Sign(desired.x - pausemark);
    // Example: pausemark 20, last x 19.9, new x 20.1 give -1 and 1, a crossing; 20.1 to 20.3 gives
    // no crossing.
    if (before == after) return false;
  }
  printf("mark found, sign(%d) and sign(%d)\n", before, after);
  printf("desired.x: %f  lastdesired.x: %f  pausemark: %f\n", desired.x, lastdesired.x, pausemark);
  const bool connected = MotorsConnected();
  if (connected) {
    MicroComm& micro = *Glob::micro;
    // The crossing target is sent and the queue emptied before stitching stops, so the needle
    // stops at the mark.
    if (micro.ReadyToSend()) micro.SendXY(desired.x, desired.y);
    EmptyBuffer(0);
    micro.StopStitching();
    UpdateCurPos();
    GetCompletedDist();
    RedrawView();
  }
  markreached = true;
  if (stopatpoint) {
    // A distance mark fires once: pausedist and markon are cleared, and pausemark is set to 10000.
    pausedist = -1;
    pausemark = 10000;
    markon = false;
  } else {
    FindFirstStop();
  }
  RedrawView();
  ShowObstruction();
  // The target log is written only when real motors ran.
  if (connected) WriteTargetLog("log/marklog.txt");
  return true;
}

void SewQuilt::Obstructed() {
  // The mode is set only on the first detection, so a repeated call keeps it.
  if (stitchmode != StitchMode::BumpDetected) SetMode(StitchMode::BumpDetected);
  bumpacc = 0;
  UpdateView();
  RedrawView();
  StopMachine(false);
  Glob::micro->BeepOn(3);
  WriteTargetLog("log/bumplog.txt");
  // A row of -10000 separates this obstruction from later log entries.
  logx1[logptr] = logx2[logptr] = logy1[logptr] = logy2[logptr] = -10000;
  logptr = (logptr + 1) % kLogSize;
}

void SewQuilt::SecuringStitch(unsigned pause) {
  // With securingss set to 1, the single stitch is surrounded by two waits of `pause`.
  if (Glob::app->ReadInt("machine.securingss") == 1) {
    Wait(pause);
    Glob::micro->SingleStitch(true);
    Wait(pause);
  } else {
    Glob::micro->SingleStitch(false);
  }
}

void SewQuilt::EndOfPath() {
  // Acts only while sewing, once the distance reaches the path length.
  if (curdistance < PathLength() || stitchmode != StitchMode::Sewing) return;
  SequenceManager& seq = Sequence();
  HideWidget("SewQuilt.stop.but", false);
  HideWidget("SewQuilt.pause.but", false);
  SetTextWidget("SewQuilt.instructions.label", "Please wait...", true);
  printf("Stitching is complete\n");
  // The last point of the sequence is the target.
  desired = seq.sequence.back();
  desireddist = seq.sequence.back().distance;
  UpdateCurPos();
  GetCompletedDist();
  RedrawView();
  const bool connected = MotorsConnected();
  if (connected) {
    // The queue is emptied up to the needle stop distance before the end, and then the last
    // stretch is stitched to the final point.
    EmptyBuffer(desireddist - Glob::app->ReadFloat("machine.needlestopdist"));
    StitchToPoint(desired);
    Glob::micro->StopStitching();
  } else {
    GetCompletedDist();
  }
  UpdateCurPos();
  QuiltManager& quilt = *Glob::qmgr;
  quilt.refpoint = true;
  quilt.notsaved = true;
  quilt.refp = curpos;
  // The stored distance is 0 while Finished is shown, set to curdistance after the securing
  // stitch, and cleared again before leaving.
  seq.curdistance = 0;
  SetMode(StitchMode::Finished);
  UpdateView();
  RedrawView();
  if (connected && !InPreview()) SecuringStitch(500000);
  UpdateCurPos();
  seq.curdistance = curdistance;
  RedrawView();
  Glob::micro->BeepOn(3);
  movefrom = lasttarget = startpoint = curpos;
  FinishSound();
  // The realign prompt appears only with real motors and while realignpromptdisabled is negative.
  if (connected && Glob::app->ReadInt("realignpromptdisabled") < 0) {
    gui::widgets::MessageBox box("AutoRestart", false);
    const std::string answer = box.Popup("Do you want to realign the quilt?", "", "No", "Yes", "Don't ask");
    // "Yes" stays on this screen in ReAlign, with the finish point as the point to realign on.
    if (answer == "Yes") {
      Glob::micro->ReleaseMotors();
      restart = quilt.refp;
      SetMode(StitchMode::ReAlign);
      UpdateView();
      RedrawView();
      return;
    }
    // "Don't ask" stores 1, so the prompt is not shown again, and updates the settings widget.
    if (answer == "Don't ask") {
      Glob::app->SetInt("realignpromptdisabled", 1);
      config1sw->SetValString("Disabled", false, true);
    }
  }
  Glob::ifmgr->currentmode = NormalMode;
  seq.curdistance = 0;
  Glob::ifmgr->ShowScreen("QEditMain", "", "", "", "");
  Glob::ifmgr->PurgeEvents();
}

// The beeper sounds for a time set by "warningsound", or until the run
// button's place is pressed.
void SewQuilt::FinishSound() {
  const int w = Glob::app->ReadInt("warningsound");
  if (w > 0) {
    ShowWidget("SewQuilt.ok.but", true);
    if (w <= 7) {
      // Wait counts: 1 gives 4 steps, 2 gives 40, and 7 gives 265 steps of Wait(100000). Values
      // above 7 wait for the emergency stop only.
      const int n = w == 1 ? 1 : 5 * w - 5;
      for (int step = 0; step < 9 * n - 5 && !EmergencyStop(); ++step) Wait(100000);
    } else {
      while (!EmergencyStop()) usleep(10000);
    }
    Glob::micro->BeepOff();
  }
  HideWidget("SewQuilt.ok.but", false);
  // The beeper is turned off even when no warning sound is set.
  Glob::micro->BeepOff();
}

// --- dwells and transitions ---

// Holds the head on the dwell point for one to four board periods; false
// when the board stopped taking targets.
bool SewQuilt::Dwell(float nextdwellpointin) {
  // DwellOff sends once, Dwell1 twice, Dwell2 three times, and any other mode four times.
  const int sends = curdwellmode == DwellOff ? 1 : curdwellmode == Dwell1 ? 2 : curdwellmode == Dwell2 ? 3 : 4;
  printf("RRRRRRRR: %d\n", sends);
  for (int i = 0; i < sends; ++i) {
    printf("Dwell: %f %f\n", desired.x, desired.y);
    if (MotorsConnected()) {
      MicroComm& micro = *Glob::micro;
      if (!micro.ReadyToSend()) {
        printf("Not ready to send!\n");
        ShowObstruction();
        return false;
      }
      if (!InPreview()) StartStitching(minips, maxips);
      // The result of the send is not checked here, unlike in SendTarget.
      micro.SendXY(desired.x, desired.y);
      LogTarget();
      GetCompletedDist();
      UpdateCurPos();
      RedrawView();
    } else {
      curpos = desired;
      Glob::micro->BufferLevel = 5;
      RedrawView();
      Wait(50000);
    }
  }
  if (Glob::micro->BufferLevel > 2) GetCompletedDist();
  curspeed = 0;
  // SewPeriod undid the advance, so the distance jumps just past the dwell point, capped at the
  // path length. Example: 5.0 with the dwell 0.04 ahead gives 5.041.
  curdistance = std::min(curdistance + nextdwellpointin + 0.001f, PathLength());
  desired = Sequence().PointAtDistance(curdistance);
  printf("After dwell: %.2f\n", curdistance);
  return true;
}

void SewQuilt::TransitionPoint(float nextdwellpointin) {
  SequenceManager& seq = Sequence();
  // A copy, taken before the sequence is used again below.
  const SequencePoint point = seq.sequence[size_t(transpoint)];
  printf("SewQuilt() Detected transistion point, stopping stitching\n");
  desired = point;
  const bool connected = MotorsConnected();
  if (connected) {
    // The transition point is sent twice; a board that is not ready shows the obstruction, but the
    // transition goes on.
    for (int i = 0; i < 2; ++i) {
      UpdateCurPos();
      GetCompletedDist();
      RedrawView();
      if (Glob::micro->ReadyToSend()) {
        Glob::micro->SendXY(desired.x, desired.y);
        LogTarget();
      } else {
        printf("Not ready to send!\n");
        ShowObstruction();
      }
    }
    GetCompletedDist();
    RedrawView();
    // The distance at which stitching must stop to end on the point, given the needle stop
    // distance.
    const float stopdistance = point.distance - Glob::app->ReadFloat("machine.needlestopdist");
    if (point.trans == TransitionType::JumpStitch) {
      // A jump stitch first backstitches tiestitchlen from the dwell point, then the queue is
      // emptied.
      BackStitch(curdistance + nextdwellpointin, tiestitchlen);
      EmptyBuffer(stopdistance);
      SetMode(StitchMode::JumpStitch);
    } else {
      EmptyBuffer(stopdistance);
      StitchToPoint(desired);
      SetMode(StitchMode::TieOff);
      Glob::qmgr->refp = curpos;
      Glob::qmgr->refpoint = true;
      restart = desired;
    }
    UpdateView();
    GetCompletedDist();
    RedrawView();
    // Stopping and the securing stitch happen only outside preview.
    if (!InPreview()) {
      Glob::micro->StopStitching();
      SecuringStitch(500000);
    }
  } else {
    GetCompletedDist();
    UpdateCurPos();
    RedrawView();
  }
  // SewPeriod takes this path only when a following point exists.
  const SequencePoint& next = seq.sequence[size_t(transpoint) + 1];
  desired = next;
  desireddist = next.distance;
  movefrom = lasttarget = startpoint = curpos;
  if (point.trans == TransitionType::JumpStitch) {
    SetMode(StitchMode::JumpStitch);
    // Example: next point at 30 and tiestitchlen 0.2 give 30.2 without forwardtie, or 30 with it.
    curdistance = forwardtie ? desireddist : desireddist + tiestitchlen;
    desired = seq.PointAtDistance(curdistance);
    printf("Jump To: X: %.2f Y: %.2f DDIST: %.2f  CDIST: %.2f\n", desired.x, desired.y, desireddist, curdistance);
    UpdateView();
  } else {
    curdistance = desireddist;
    // For a tie-off the motors are released so the operator can tie the thread; the beeper sounds
    // through the Wait(2000000).
    SetMode(StitchMode::TieOff);
    UpdateView();
    Glob::micro->BeepOn(1);
    Glob::micro->ReleaseMotors();
    Wait(2000000);
    Glob::micro->BeepOff();
  }
  UpdateCurPos();
  GetCompletedDist();
  RedrawView();
}

// The jump: travel without sewing, then tie in and sew on.
void SewQuilt::JumpStitchStep() {
  // Called each work-loop step: the move goes on until the head is within kArrived of the target.
  if (!MoveToPoint(desired)) return;
  UpdateCurPos();
  if (curpos.DistanceTo(desired) >= kArrived) return;
  RedrawView();
  HideWidget("SewQuilt.stop.but", false);
  const bool connected = MotorsConnected();
  if (connected && !InPreview()) {
    if (Glob::app->ReadInt("machine.securingss") == 1) {
      Glob::micro->SingleStitch(true);
      Wait(1000000);
    } else {
      Glob::micro->SingleStitch(false);
    }
    // Stitching restarts only when a tie stitch will be sewn.
    if (tiestitchlen > 0) StartStitching(minips, maxips);
  }
  if (connected) BackStitch(desireddist + tiestitchlen, tiestitchlen);
  SequenceManager& seq = Sequence();
  // Below 0.05 there is no tie stitch: the head stitches directly to the next sequence point.
  if (tiestitchlen < 0.05f) {
    const SequencePoint& next = seq.sequence[size_t(transpoint) + 1];
    desired = next;
    desireddist = next.distance;
    if (connected) StitchToPoint(desired);
  }
  // Sewing resumes at desireddist with the speed ramping up from zero.
  curdistance = seq.curdistance = desireddist;
  printf("After jumpstitch & tiestitch  curdist: %.2f \n", curdistance);
  SetMode(StitchMode::Sewing);
  curspeed = 0;
  UpdateView();
  UpdateCurPos();
  RedrawView();
}

void SewQuilt::TieOffStep() {
  // In substate A the head is free: only its position is tracked.
  if (stitchmodeb == StitchModeB::A) {
    UpdateCurPos();
    return;
  }
  if (!MoveToPoint(desired)) return;
  UpdateCurPos();
  // Waits each step until within kArrived, then makes the single stitch and resumes sewing.
  if (curpos.DistanceTo(desired) >= kArrived) return;
  RedrawView();
  HideWidget("SewQuilt.stop.but", false);
  SetTextWidget("SewQuilt.instructions.label", "Please wait...", true);
  if (MotorsConnected() && !InPreview())
    Glob::micro->SingleStitch(Glob::app->ReadInt("machine.securingss") == 1);
  curdistance = Sequence().curdistance = desireddist;
  SetMode(StitchMode::Sewing);
  curspeed = 0;
  UpdateView();
  RedrawView();
}
