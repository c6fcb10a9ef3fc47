// Moving the head: travel moves, stops, stitching to a point, back-stitch
// tie-offs and the stitched length the needle has really reached.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/core/App.h"
#include "model/QuiltManager.h"
#include "motion/MicroComm.h"
#include "mrlib/Timer.h"
#include "screens/sewing/SewQuilt.h"
#include "view/View.h"

using entities::Point;
using namespace StitchModeEnums;

namespace {

// Homing speed used when the `machine.homingspeed` setting reads 0 or less.
const float kDefaultHomingSpeed = 3.0f;
// Moves shorter than this from `startpoint` run at `kShortMoveSpeed`; it is also the span over
// which a move ramps up from rest and runs at full steps near its end.
const float kShortMove = 2.0f;
const float kShortMoveSpeed = 1.0f;
// Microseconds slept after a stop when `machine.ssdelay` is negative: 100000 is 0.1 s.
const int kDefaultStopDelay = 100000;

// On these hardware versions `MoveToPoint` skips the redraw after each target it queues.
bool SlowDisplay() {
  return DideveRid::hwver == VLPad || DideveRid::hwver == VLPad2 || DideveRid::hwver == VLPad3;
}

// The target the board executes now at queue level n, and the one before it.
bool ExecutingTarget(const MicroComm& micro, int n, Point* target, Point* before) {
  // Queue levels 0 to 9 index `Xbuf`/`Ybuf`; any other level leaves both outputs untouched and the
  // callers skip their check.
  if (n < 0 || n > 9) return false;
  *target = Point(micro.Xbuf[n], micro.Ybuf[n]);
  // The entry next to level n is n + 1, except at level 9, where it is 8; for example, level 3
  // pairs with 4.
  const int previous = n == 9 ? 8 : n + 1;
  *before = Point(micro.Xbuf[previous], micro.Ybuf[previous]);
  return true;
}

}  // namespace

// Scales every `Wait`: a factor of 0.5 turns `Wait(1000)` into a 500 µs sleep.
double SewQuilt::waitfactor = 1.0;

void SewQuilt::Wait(unsigned microseconds) { usleep(useconds_t(microseconds * waitfactor)); }

// Without motors the needle is modelled as the path point at `curdistance`.
void SewQuilt::ReadNeedle() {
  if (MotorsConnected())
    Glob::micro->GetXY(&curpos.x, &curpos.y);
  else
    curpos = Sequence().PointAtDistance(curdistance);
}

// The View follows the needle only with zoom off: in Clip only in sub-mode B, in ReAlign in B or
// in C while not marking, and in every other mode whenever not marking.
bool SewQuilt::FollowsNeedle() const {
  if (curzoomstate != ZoomOff) return false;
  if (stitchmode == StitchMode::Clip) return stitchmodeb == StitchModeB::B;
  if (stitchmode == StitchMode::ReAlign)
    return stitchmodeb == StitchModeB::B || (stitchmodeb == StitchModeB::C && !marking);
  return !marking;
}

void SewQuilt::UpdateCurPos() {
  ReadNeedle();
  // Recentres the View on a `panwidth` square around the needle.
  if (FollowsNeedle() && Glob::view)
    Glob::view->CalcDisplay(curpos.x - panwidth / 2, curpos.y - panwidth / 2, panwidth, panwidth, false, 10);
}

void SewQuilt::CenterOnNeedle() {
  // Unlike `UpdateCurPos`, this ignores the mode and checks only the zoom state.
  if (curzoomstate == ZoomOff)
    CalcDisplay(curpos.x - panwidth / 2, curpos.y - panwidth / 2, panwidth, panwidth, false, 10);
}

// The stop area is the run button's place at the bottom centre.
bool SewQuilt::EmergencyStop() {
  // Fallback sizes when no View or screen exists yet.
  const int w = Glob::view ? Glob::view->Width() : gui::widgets::kLayoutWidth;
  const int h = gui::core::App::screen ? gui::core::App::screen->h : 1024;
  bool pressed = false;
  SDL_Event event;
  // Every queued event is consumed, clicks outside the stop area included.
  while (SDL_PollEvent(&event)) {
    if (event.type != SDL_MOUSEBUTTONDOWN) continue;
    const int x = event.button.x, y = event.button.y;
    // A 120-pixel-wide box centred on the screen, from 134 to 14 pixels above the bottom; with h =
    // 1024 that is y between 890 and 1010.
    if (x > w / 2 - 60 && x < w / 2 + 60 && y > h - 134 && y < h - 14) pressed = true;
  }
  return pressed;
}

void SewQuilt::GetCompletedDist() {
  SequenceManager& seq = Sequence();
  if (!MotorsConnected()) {
    seq.curdistance = curdistance;
    return;
  }
  const MicroComm& micro = *Glob::micro;
  const int n = micro.BufferLevel;
  Point target, before;
  // An out-of-range queue level leaves `seq.curdistance` as it was.
  if (!ExecutingTarget(micro, n, &target, &before)) return;
  // The search starts n periods of travel at `curspeed` behind `curdistance`, near where the
  // executing target should lie on the path.
  const float d = seq.FindDistanceFromPoint(target, curdistance - period * curspeed * n, 1.0f, false);
  // The needle is taken to be short of the target by its straight distance to it: a target at 12.0
  // with the needle 0.3 away gives 11.7.
  seq.curdistance = d - curpos.DistanceTo(target);
}

// Ends as soon as two successive readings agree: a thread break or a pause
// must switch the machine off at once, not after the targets still queued.
void SewQuilt::SettleNeedle() {
  MicroComm& micro = *Glob::micro;
  ReadNeedle();
  const ExchangePasses readings(kSettleReadings, MicroComm::kPositionBytes);
  for (int reading = 0; readings.Due(reading); ++reading) {
    const Point previous = curpos;
    micro.GetXY(&curpos.x, &curpos.y);
    // Two successive readings within `kArrived` of each other count as at rest.
    if (curpos.DistanceTo(previous) < kArrived) return;
  }
}

// The steps run in this order: synchronise, hold the motors, take one reading that is thrown away,
// settle, stop stitching, reset the move anchors, then sleep.
void SewQuilt::StopMachine(bool) {
  if (MotorsConnected()) {
    MicroComm& micro = *Glob::micro;
    micro.Synchronize();
    micro.HoldMotors();
    Point scratch;
    micro.GetXY(&scratch.x, &scratch.y);
    SettleNeedle();
    if (!InPreview()) micro.StopStitching();
    // The next `MoveToPoint` measures its length and ramp from where the needle stopped.
    movefrom = lasttarget = startpoint = curpos;
    const int delay = Glob::app->ReadInt("machine.ssdelay");
    usleep(useconds_t(delay < 0 ? kDefaultStopDelay : delay));
    UpdateCurPos();
  } else {
    curpos = desired;
  }
  // Travel modes keep `curdistance`, since the needle is off the path.
  if (stitchmode == StitchMode::JumpStitch || stitchmode == StitchMode::MoveToPoint ||
      stitchmode == StitchMode::MoveToPointAndStart)
    return;
  SequenceManager& seq = Sequence();
  // A wide search (2.0) around the old distance, then a narrow one (0.5) after a fresh reading.
  curdistance = seq.FindDistanceFromPoint(curpos, curdistance, 2.0f, true);
  UpdateCurPos();
  curdistance = seq.FindDistanceFromPoint(curpos, curdistance, 0.5f, true);
  seq.curdistance = curdistance;
  // `desired` is snapped onto the path, so a later hold returns the head there.
  desired = seq.PointAtDistance(curdistance);
}

// Returns false, so `MoveToPoint` and `Arrive` report the move as failed; pending interface events
// are purged.
bool SewQuilt::EndStopped() {
  StopMachine(false);
  SetMode(StitchMode::Stopped);
  RedrawView();
  UpdateView();
  Glob::ifmgr->PurgeEvents();
  return false;
}

bool SewQuilt::EndNotReady() {
  printf("Not ready to send!\n");
  // Already in BumpDetected: the stop and the beep are not repeated.
  if (stitchmode == StitchMode::BumpDetected) return false;
  SetMode(StitchMode::BumpDetected);
  bumpacc = 0;
  return EndObstruction();
}

bool SewQuilt::EndObstruction() {
  SetMode(StitchMode::BumpDetected);
  UpdateView();
  RedrawView();
  StopMachine(false);
  Glob::micro->BeepOn(3);
  return false;
}

// True when the needle lags so far behind the target being executed that
// something holds the head.
bool SewQuilt::LagsBehind() {
  const MicroComm& micro = *Glob::micro;
  const int n = micro.BufferLevel;
  Point target, before;
  if (!ExecutingTarget(micro, n, &target, &before)) return false;
  // The expected lag is `curspeed` at level 0, otherwise ten times the step between the two queued
  // targets.
  const float expected = n == 0 ? curspeed : 10 * target.DistanceTo(before);
  const float lag = curpos.DistanceTo(target) - 0.2f * expected;
  const float limit = bumpadjust + 0.5f;
  // Example with `bumpadjust` 0.5, so limit 1.0: a lag of 0.4 resets the sum; 0.7 adds to
  // `bumpacc`; a following 0.6 gives 1.3 > 1.0 and reports a lag.
  if (lag <= limit * 0.5f) {
    bumpacc = 0;
    return false;
  }
  if (lag + bumpacc > limit) {
    printf("SewQuilt: needle lags %.2f in behind (%.2f,%.2f) at queue level %d\n", lag + bumpacc, target.x, target.y,
           n);
    bumpacc = 0;
    return true;
  }
  bumpacc += lag;
  return false;
}

bool SewQuilt::MoveToPoint(Point p) {
  curspeed = Glob::app->ReadFloat("machine.homingspeed");
  // A speed of 0 would never get anywhere: it reads as missing.
  if (curspeed <= 0) curspeed = kDefaultHomingSpeed;
  // An x of 10000 marks "no point" (as in `firststop`); nothing moves and the call returns false.
  if (std::fabs(p.x - 10000) < 0.1f) return false;
  if (!MotorsConnected()) {
    curpos = p;
    printf("SewQuilt::MoveToPoint() No microcontroller, setting curpos to movepoint\n");
    return true;
  }
  MicroComm& micro = *Glob::micro;
  Point needle;
  micro.GetXY(&needle.x, &needle.y);
  printf("SewQuilt::MoveToPoint() curpos: [%f,%f]\n", needle.x, needle.y);

  // The length runs from `startpoint`, not from the needle's current reading.
  const float length = p.DistanceTo(startpoint);
  if (length < kShortMove) curspeed = kShortMoveSpeed;
  ramp = 1;
  const float stepdistance = curspeed * period;
  // Each step is `stepdistance` long along the move, or the whole move if that is shorter.
  const Point step = length > stepdistance ? (p - startpoint) * (stepdistance / length) : p - startpoint;
  bool sent = false;
  while (!sent) {
    RedrawView();
    if (EmergencyStop()) return EndStopped();
    if (!micro.ReadyToSend()) return EndNotReady();
    const float remaining = p.DistanceTo(lasttarget);
    if (remaining > stepdistance) {
      const float covered = lasttarget.DistanceTo(movefrom);
      // Within the first 2.0 covered, the step is scaled by covered + 0.1, capped at 1: after 0.3
      // covered, 0.4 of a step.
      ramp = covered < kShortMove ? std::min(covered + 0.1f, 1.0f) : 1.0f;
      if (remaining < kShortMove) ramp = 1.0f;
      target = lasttarget + step * ramp;
      printf("MoveToPoint: start: (%.2f,%.2f) moveto: (%.2f,%.2f) last: (%.2f,%.2f) target: (%.2f,%.2f) \n",
             startpoint.x, startpoint.y, p.x, p.y, lasttarget.x, lasttarget.y, target.x, target.y);
      lasttarget = target;
    } else {
      // The last target is `p` itself, which ends the loop.
      target = lasttarget = p;
      sent = true;
    }
    micro.SendXY(target.x, target.y);
    // The lag check runs only once more than one target is queued.
    if (micro.BufferLevel > 1) {
      ReadNeedle();
      if (!SlowDisplay()) RedrawView();
      if (LagsBehind()) return EndObstruction();
    }
    // With more than four targets queued, the call returns true before reaching `p`; a later call
    // continues from `lasttarget`.
    if (micro.BufferLevel > 4 && !sent) return true;
  }
  return Arrive(p);
}

// The destination is sent: re-send it until the needle is there, then let
// the queues drain.
bool SewQuilt::Arrive(Point p) {
  MicroComm& micro = *Glob::micro;
  printf("Target reached\n");
  // `target` equals `p` here, so each resend repeats the destination.
  const ExchangePasses resends(20, kResendBytes);
  for (int resent = 0;;) {
    if (EmergencyStop()) return EndStopped();
    ReadNeedle();
    if (curpos.DistanceTo(p) <= kArrived) break;
    if (!micro.ReadyToSend()) return EndNotReady();
    ++resent;
    micro.SendXY(target.x, target.y);
    printf("I:  %d  curpos:  (%.2f,%.2f)\n", resent, curpos.x, curpos.y);
    CenterOnNeedle();
    RedrawView();
    // Running out of resends before the needle arrives counts as an obstruction.
    if (!resends.Due(resent)) return EndObstruction();
  }
  const ExchangePasses drain(50, kDrainBytes);
  // Up to 50 passes, ending as soon as the queue is empty.
  for (int pass = 0; drain.Due(pass) && micro.BufferLevel > 0; ++pass) {
    micro.IsBufferFull();
    ReadNeedle();
    printf("MoveToPoint Buffer: %dTarget: (%.2f,%.2f) Curpos: (%.2f,%.2f)\n", micro.BufferLevel, target.x, target.y,
           curpos.x, curpos.y);
    CenterOnNeedle();
    RedrawView();
  }
  return true;
}

bool SewQuilt::MoveToPointWait(Point p, float seconds) {
  printf("SewQuilt::MoveToPointWait() [%f,%f]\n", p.x, p.y);
  if (!MotorsConnected()) {
    curpos = p;
    return true;
  }
  // Repeats `MoveToPoint` until the needle is within `kArrived`, returning false once `seconds`
  // have passed since the call.
  const mrlib::Timer started;
  for (;;) {
    MoveToPoint(p);
    UpdateCurPos();
    if (curpos.DistanceTo(p) < kArrived) return true;
    if (started.curseconds() >= seconds) return false;
  }
}

void SewQuilt::StitchToPoint(Point p) {
  // Up to 10 passes; each resends `p` when the board is ready and returns once the needle is
  // within `kArrived`.
  const ExchangePasses passes(10, MotorsConnected() ? kResendBytes : 0);
  for (int pass = 0; passes.Due(pass); ++pass) {
    UpdateCurPos();
    GetCompletedDist();
    if (curpos.DistanceTo(p) <= kArrived) return;
    if (MotorsConnected() && Glob::micro->ReadyToSend()) Glob::micro->SendXY(p.x, p.y);
    RedrawView();
  }
}

// Steps of at least 0.1 in/s worth: a speed of 0 would send one target
// forever.
void SewQuilt::BackStitch(float startdist, float length) {
  // Nothing is sewn for a forward tie or for a length under 0.05.
  if (forwardtie || length < 0.05f) return;
  SequenceManager& seq = Sequence();
  const float step = period * std::max(backstitchspeed, kLeastStitchSpeed);
  // Targets walk backwards from `startdist`: with a step of 0.02, a start of 5.0 and a length of
  // 0.1, they go 5.0, 4.98 and on down until the loop stops short of 4.9.
  for (float d = startdist; d > startdist - length; d -= step) {
    const Point q = seq.PointAtDistance(d);
    printf("BackStitch()  curdist: %.2f  Desired.x:  %.2f  desired.y:  %.2f\n", d, q.x, q.y);
    // Without motors the points are only logged.
    if (!MotorsConnected()) continue;
    if (!Glob::micro->ReadyToSend()) {
      EndNotReady();
      return;
    }
    Glob::micro->SendXY(q.x, q.y);
  }
  // The loop stops short of the end, so the exact end point is sent last.
  const Point last = seq.PointAtDistance(startdist - length);
  if (MotorsConnected()) Glob::micro->SendXY(last.x, last.y);
}
