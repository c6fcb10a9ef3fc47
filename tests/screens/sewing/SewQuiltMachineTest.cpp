/*
 * Tests the sewing screen SewQuilt against a simulated board by building a path in the global
 * sequence manager, showing the screen, stepping its work loop with OnThreadLoop and then checking
 * the board's target and relay logs, the stitch modes, widget texts, needle position and files
 * written. PathThrough and PathOfPoints fill the sequence the screen reads, so a test must build
 * its path before it shows the screen. The fixture SewOnTheBoard shortens the machine timings.
 * SewQuiltStartTest runs the same screen with the board marked as not connected, SewingOnTheBoard
 * adds speed limits for sewing, and SewQuiltAutosaveTest checks what leaving the screen saves. All
 * of them share state through Glob, so each SetUp and TearDown resets the values it changes.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/core/App.h"
#include "gui/widgets/ScriptedAnswers.h"
#include "gui/widgets/SettingsWidget.h"
#include "model/QuiltManager.h"
#include "motion/MicroComm.h"
#include "screens/base/Placeholder.h"
#include "screens/sewing/SewQuilt.h"
#include "support/LoadStretch.h"
#include "support/OnTheBoard.h"
#include "support/StandInScreen.h"

namespace {

using boardsim::BoardCore;
using entities::Point;
using gui::widgets::ScriptedAnswers;
using namespace StitchModeEnums;

// Board counts per inch on both axes: board targets are turned into inches by dividing by it, and
// hand positions into counts by multiplying, so 10 in is 2500 counts.
const float kRes = 250;

// A path of straight pieces through `corners`, a point every inch or less.
void PathThrough(SequenceManager& seq, const std::vector<Point>& corners,
                 TransitionType::TransitionType trans = TransitionType::Continuous) {
  // Cleared first, so the same sequence manager can be rebuilt for each case of a test.
  seq.sequence.clear();
  // Running path length; each point stores the distance covered up to it, which the screen's
  // curdistance and restartdist values are compared against.
  float distance = 0;
  // `corners` must hold at least one point, because the first corner is read without a check.
  seq.sequence.push_back(SequencePoint(corners.front(), trans, false, 0));
  for (size_t c = 1; c < corners.size(); ++c) {
    const Point from = corners[c - 1], to = corners[c];
    // Each segment is cut into ceil(length) pieces, at least one, so no piece is longer than an
    // inch; a 3.5 in segment gives 4 pieces of 0.875 in, and a zero-length one still adds one
    // point.
    const int pieces = std::max(1, int(std::ceil(from.DistanceTo(to))));
    for (int i = 1; i <= pieces; ++i) {
      // With i running up to `pieces`, the last point is exactly `to`, so every corner lies on the
      // path.
      const Point p = from + (to - from) * (double(i) / pieces);
      // Measured from the last point pushed, so the first piece of a segment counts from the
      // previous corner.
      distance += seq.sequence.back().DistanceTo(p);
      seq.sequence.push_back(SequencePoint(p, trans, false, distance));
    }
  }
  // Runs once the whole path is in place, after the last point is added.
  seq.GetCurLimits();
}

// A path of exactly these points, `trans` set on point `at`.
void PathOfPoints(SequenceManager& seq, const std::vector<Point>& points, size_t at,
                  TransitionType::TransitionType trans) {
  seq.sequence.clear();
  float distance = 0;
  for (const Point& p : points) {
    // The first point stays at distance 0; each later point adds its straight distance from the
    // one before.
    if (!seq.sequence.empty()) distance += seq.sequence.back().DistanceTo(p);
    seq.sequence.push_back(SequencePoint(p, TransitionType::Continuous, false, distance));
  }
  // `at` must index a point of `points`; the transition goes on that point only, and every other
  // point stays Continuous.
  seq.sequence[at].trans = trans;
  // Both the chosen point and the last point become dwells; with the jump test's points, index 3
  // is (3, 0) at distance 3, and the end (5, 3) is at 3 + 3 + 2 = 8.
  seq.sequence[at].dwell = seq.sequence.back().dwell = true;
  // dwellpoints gets those two points in path order, the transition point first.
  seq.dwellpoints = {seq.sequence[at], seq.sequence.back()};
  seq.GetCurLimits();
}

// The sewing screen on the simulated board, with the machine's timings
// short and the motors lowered at once.
class SewOnTheBoard : public testsupport::OnTheBoard {
 protected:
  void SetUp() override {
    OnTheBoard::SetUp();
    // Sets the simulated lift motors' time to zero, so the drives are up or down as soon as they
    // are asked.
    Control("lifttime 0");
    DideveRid& app = *Glob::app;
    // The resolution is set both in the settings and in the micro object, so both of them convert
    // inches with the same 250 counts per inch.
    for (const char* key : {"Xres", "Yres"}) app.SetFloat(key, kRes);
    Glob::micro->Xres = Glob::micro->Yres = kRes;
    const std::pair<const char*, int> timings[] = {{"machine.ssdelay", 1000},   {"machine.sstime", 20000},
                                                   {"machine.sspause", 1000},   {"machine.starttime", 20000},
                                                   {"machine.stitchcontrol", 0}, {"adjustbeforestartenabled", -1}};
    // Each timing key is written as an integer setting before the screen is fetched and shown.
    for (const auto& t : timings) app.SetInt(t.first, t.second);
    // With -1 the mains-lost check asks nothing, as the -1 row of
    // MainsLostOnAnEmptyBatteryStopsAndAsks expects.
    app.batterycharge = -1;
    // waitfactor is static and scales the screen's waits; 0 removes them, and
    // FinishSoundLastsAsConfigured sets its own value.
    SewQuilt::waitfactor = 0;
    // Answers queued for these two questions, so showing the screen does not block on them.
    ScriptedAnswers::Script("MBRegulatedStitchLength", "Continue");
    ScriptedAnswers::Script("MBPlugAC", "Continue");
    // The screen object is taken from the interface manager once; later ShowScreen calls act on
    // this same object.
    screen = dynamic_cast<SewQuilt*>(Glob::ifmgr->GetScreen("SewQuilt").get());
    // A failed ASSERT in SetUp ends the test before its body runs.
    ASSERT_NE(screen, nullptr);
  }
  void TearDown() override {
    // Put back to 1 because the static value would otherwise carry over into later tests.
    SewQuilt::waitfactor = 1;
    OnTheBoard::TearDown();
  }

  SequenceManager& Seq() { return *Glob::qmgr->seqmgr; }
  // The carriage moved by hand to `p` (motors released).
  void Hand(Point p) {
    // Inches become board counts by truncation toward zero: (1.5, 0) becomes 375 and 0, and (3, 2)
    // becomes 750 and 500.
    Control("hand " + std::to_string(int(p.x * kRes)) + " " + std::to_string(int(p.y * kRes)));
  }
  Point Needle() {
    Point p;
    // Reads the needle in the same inch units as the path, so it can be compared directly with
    // path points.
    Glob::micro->GetXY(&p.x, &p.y);
    return p;
  }
  std::vector<BoardCore::TargetLine> Targets() {
    // The log is copied inside Board and returned, so the test reads the copy and not the live
    // board log.
    return Board([](BoardCore& b) { return b.targetlog; });
  }
  std::vector<BoardCore::RelayEdge> Relays() {
    return Board([](BoardCore& b) { return b.relaylog; });
  }
  // Work-loop steps until the mode leaves `mode` (at most `seconds`).
  void RunWhile(SewQuilt::StitchMode mode, double seconds = 20) {
    mrlib::Timer started;
    while (screen->stitchmode == mode && started.curseconds() < seconds) screen->OnThreadLoop();
  }
  // Shows the screen with the head at `needle` and the path starting at `start`.
  void ShowWithHeadAt(Point needle) {
    // The head is placed first, because showing the screen starts a travel from wherever the
    // needle is to the path start.
    Hand(needle);
    // A failing ASSERT here returns only from this helper; the calling test carries on unless it
    // checks again.
    ASSERT_TRUE(Glob::ifmgr->ShowScreen("SewQuilt"));
    ASSERT_EQ(screen->stitchmode, StitchMode::MoveToPoint);
  }

  // Set in SetUp; null only if the SewQuilt screen cannot be cast.
  SewQuilt* screen = nullptr;
};

TEST_F(SewOnTheBoard, TravelToTheStartRampsUpMarksAStitchAndReleases) {
  // The start is 10 in from the head at (0, 1), a travel long enough to show the ramp and the full
  // steps.
  PathThrough(Seq(), {Point(10, 1), Point(20, 1)});
  ShowWithHeadAt(Point(0, 1));
  // The motors are held as soon as the travel begins.
  EXPECT_TRUE(Axis(0).held && Axis(1).held);
  RunWhile(StitchMode::MoveToPoint);
  EXPECT_EQ(screen->stitchmode, StitchMode::IdlingReleased);
  EXPECT_LT(Needle().DistanceTo(Point(10, 1)), 0.05f);
  // Once the head arrives, both axes are released so the operator can pull up the bobbin thread.
  EXPECT_FALSE(Axis(0).held || Axis(1).held);
  EXPECT_EQ(screen->GetTextWidget("SewQuilt.instructions.label"), "Pull up and secure bobbin thread.");

  // The targets lie on the way, the first steps a tenth of the full 0.3 in
  // step and growing, full steps later, the last the start itself.
  const std::vector<BoardCore::TargetLine> targets = Targets();
  ASSERT_GT(targets.size(), 30u);
  std::vector<float> steps;
  float x = 0;
  for (const BoardCore::TargetLine& t : targets) {
    EXPECT_NEAR(t.y / kRes, 1, 0.01);
    // Only changes in x are recorded, so repeated targets of the same position do not count as
    // zero steps.
    if (t.x / kRes != x) steps.push_back(t.x / kRes - x);
    x = t.x / kRes;
  }
  EXPECT_NEAR(steps[0], 0.03, 0.01);
  EXPECT_GT(steps[3], steps[1]);
  // The middle step lies past the ramp, where each step is the full 0.3 in.
  EXPECT_NEAR(steps[steps.size() / 2], 0.3, 0.01);
  EXPECT_NEAR(targets.back().x / kRes, 10, 0.01);
  // One single stitch marks the start: the needle goes down and up again.
  int presses = 0;
  // Counts closings of relay 2 only; one stitch is one closing going down and one coming up, so 2
  // closings.
  for (const BoardCore::RelayEdge& e : Relays()) presses += e.relay == 2 && e.closed;
  EXPECT_EQ(presses, 2);
}

TEST_F(SewOnTheBoard, ShortTravelRunsAtOneInchPerSecond) {
  // The start at 1.5 in is close enough that the travel never reaches full steps.
  PathThrough(Seq(), {Point(1.5f, 0), Point(5, 0)});
  ShowWithHeadAt(Point(0, 0));
  RunWhile(StitchMode::MoveToPoint);
  // The axes are separate units: a board period may see only one of them
  // take its part of a target.
  std::vector<int> xs;
  for (const BoardCore::TargetLine& t : Targets())
    if (xs.empty() || t.x != xs.back()) xs.push_back(t.x);
  // 15 distinct x counts, 25 counts (0.1 in) apart, cover 0.1 in through 1.5 in.
  ASSERT_EQ(xs.size(), 15u);
  for (size_t i = 1; i < xs.size(); ++i) EXPECT_NEAR((xs[i] - xs[i - 1]) / kRes, 0.1, 0.01) << i;
  EXPECT_LT(Needle().DistanceTo(Point(1.5f, 0)), 0.05f);
}

TEST_F(SewOnTheBoard, PressOnTheStopAreaStopsATravel) {
  PathThrough(Seq(), {Point(10, 0), Point(20, 0)});
  ShowWithHeadAt(Point(0, 0));
  // One pass first, so the travel has already begun when the press arrives.
  screen->OnThreadLoop();
  SDL_Event press{};
  press.type = SDL_MOUSEBUTTONDOWN;
  press.button.button = SDL_BUTTON_LEFT;
  press.button.x = 384;
  press.button.y = 1024 - 74;
  // A left-button press at these screen coordinates goes onto the SDL event queue, where the work
  // loop picks it up.
  SDL_PushEvent(&press);
  RunWhile(StitchMode::MoveToPoint, 5);
  EXPECT_EQ(screen->stitchmode, StitchMode::Stopped);
  EXPECT_EQ(screen->GetTextWidget("SewQuilt.instructions.label"), "Emergency stop.");
  // The head is stopped short of the start at 10 in.
  EXPECT_LT(Needle().x, 9);
}

TEST_F(SewOnTheBoard, StallIsAnObstruction) {
  PathThrough(Seq(), {Point(5, 0), Point(10, 0)});
  ShowWithHeadAt(Point(0, 0));
  // Makes the simulated x axis stall, so it stops following its targets.
  Control("stall x 1");
  RunWhile(StitchMode::MoveToPoint);
  EXPECT_EQ(screen->stitchmode, StitchMode::BumpDetected);
  EXPECT_EQ(screen->GetTextWidget("SewQuilt.instructions.label"), "Obstruction detected.");
  // The board is expected to have been given beep code 3.
  EXPECT_EQ(Board([](BoardCore& b) { return b.beepcode; }), 3);
}

// A stop switches the machine off as soon as two readings of the needle
// agree, not once the board has run the targets it still holds: after a
// thread break every further stitch is wasted.
TEST_F(SewOnTheBoard, StopSwitchesTheMachineOffWithTargetsStillQueued) {
  // The path starts under the head, so the travel ends at once.
  PathThrough(Seq(), {Point(0, 0), Point(10, 0)});
  ShowWithHeadAt(Point(0, 0));
  RunWhile(StitchMode::MoveToPoint);
  Glob::micro->DropMotors();
  // Dropping and then holding leaves the drives down and held, as they are while sewing.
  Glob::micro->HoldMotors();
  screen->SetMode(StitchMode::IdlingHold);
  Glob::micro->StartStitching();
  // Eight targets 0.2 in apart, up to x 1.6, are queued on the board before the stop.
  for (int i = 1; i <= 8; ++i) Glob::micro->SendXY(0.2f * i, 0);
  screen->curdistance = 1.6f;  // the distance of the last target sent
  // The time bound below is widened by load.Ms(), which the failure message reports as load.
  testsupport::LoadStretch load(*Glob::micro);
  // Taken on the server's clock, the same clock as the relay edge times.
  const double stopped = server->NowMs();
  screen->StopMachine(false);
  EXPECT_FALSE(Glob::micro->isstitching);
  const std::vector<BoardCore::RelayEdge> edges = Relays();
  ASSERT_GE(edges.size(), 2u);
  const BoardCore::RelayEdge& off = edges.back();
  // The last relay edge must be relay 1 opening, the machine switched off.
  EXPECT_TRUE(off.relay == 1 && !off.closed);
  // Exchanges of about 60 ms at 9600 baud and the 20 ms stop pulse; eight
  // queued targets would take 800 ms.
  EXPECT_LT(off.ms - stopped, 300 + load.Ms()) << "of which load " << load.Ms() << " ms";
  // The stop point is taken from the needle readings, short of the 1.6 in end of the queued
  // targets.
  EXPECT_LT(screen->desired.x, 1.2f);
  // The targets still queued are dropped: the head stays where it stopped.
  EXPECT_TRUE(Axis(0).queue.empty());
  // Waits 300 ms so any motion left would show before the needle is read.
  usleep(300000);
  Point needle;
  Glob::micro->GetXY(&needle.x, &needle.y);
  EXPECT_LT(needle.DistanceTo(screen->curpos), 0.05f);
}

TEST_F(SewOnTheBoard, ThreadBreakStopsTheMachineOnce) {
  PathThrough(Seq(), {Point(0, 0), Point(10, 0)});
  ShowWithHeadAt(Point(0, 0));
  RunWhile(StitchMode::MoveToPoint);
  screen->SetMode(StitchMode::IdlingHold);
  Glob::micro->StartStitching();
  // The start time is moved back two seconds.
  Glob::micro->startstitchingtimer.tv.tv_sec -= 2;  // stitching long enough for the sensor to count
  // Edges counted before, so only those caused by the break are checked.
  const size_t before = Relays().size();
  Control("threadbreak 1");
  // Two passes of the work loop are given to see the break and act on it.
  screen->OnThreadLoop();
  screen->OnThreadLoop();
  EXPECT_EQ(screen->stitchmode, StitchMode::ThreadBreakDetected);
  EXPECT_EQ(Board([](BoardCore& b) { return b.beepcode; }), 3);
  const std::vector<BoardCore::RelayEdge> edges = Relays();
  std::vector<BoardCore::RelayEdge> after(edges.begin() + long(before), edges.end());
  // Exactly one close and one open of relay 1: a single stop pulse, not one per pass.
  ASSERT_EQ(after.size(), 2u);
  EXPECT_TRUE(after[0].relay == 1 && after[0].closed);
  EXPECT_TRUE(after[1].relay == 1 && !after[1].closed);
}

TEST_F(SewOnTheBoard, RestartPointFollowsTheNeedleMovedByHand) {
  // The path is 10 in along x, then 5 in up x = 10; its length is 15.
  PathThrough(Seq(), {Point(0, 0), Point(10, 0), Point(10, 5)});
  ShowWithHeadAt(Point(0, 0));
  RunWhile(StitchMode::MoveToPoint);
  screen->SetMode(StitchMode::Restart);
  // The nearest path point to (10.2, 2.5) is (10, 2.5), at 10 + 2.5 = 12.5 along the path.
  Hand(Point(10.2f, 2.5f));
  screen->OnThreadLoop();
  EXPECT_NEAR(screen->restartdist, 12.5, 0.03);
  EXPECT_NEAR(screen->restart.y, 2.5, 0.03);
  // restartnext is the point 0.1 in further along, so at y 2.6 on the vertical segment.
  EXPECT_NEAR(screen->restartnext.y, 2.6, 0.03);
}

// The quilt advance assistance answered in every way: the marked point, the
// cancels before and after the stitch, the end of the path.
TEST_F(SewOnTheBoard, AdvanceQuiltAnswers) {
  // The screens the answers may lead to must exist for ShowScreen to reach them.
  testsupport::StandInScreen("QEditMain");
  testsupport::StandInScreen("Sequence");
  struct Case {
    const char* name;
    // Answers given in order to the successive "Advance Quilt" questions of one case.
    std::vector<std::string> answers;
    bool atpathend;
    SewQuilt::StitchMode mode;
    SewQuilt::StitchModeB step;
    std::string shown;
    int stitches;
  };
  // The answer order of a complete advance, used where the assistance runs to its end.
  const std::vector<std::string> all = {"Done", "Done", "Done", "Lock", "Unlock", "Lock", "Done", "Done"};
  const Case cases[] = {
      {"cancel at the tape", {"Cancel"}, false, StitchMode::ReAlign, StitchModeB::A, "SewQuilt", 0},
      {"cancel over the tape", {"Done", "Cancel"}, false, StitchMode::ReAlign, StitchModeB::A, "SewQuilt", 0},
      {"marked and based", all, false, StitchMode::MoveToPoint, StitchModeB::B, "SewQuilt", 1},
      {"cancel the advance", {"Done", "Done", "Cancel"}, false, StitchMode::Advance, StitchModeB::A, "QEditMain", 1},
      {"cancel at the hole", {"Done", "Done", "Done", "Done", "Cancel"}, false, StitchMode::Advance, StitchModeB::A,
       "QEditMain", 1},
      {"at the path's end", all, true, StitchMode::MoveToPoint, StitchModeB::B, "Sequence", 1},
  };
  PathThrough(Seq(), {Point(0, 0), Point(10, 0)});
  // Setting read by the advance assistance, the same for every case.
  Glob::app->SetInt("QAAmotorsup", 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Shown again only when the previous case left for another screen.
    if (Glob::ifmgr->GetAll(Screen::screenstr) != "SewQuilt") {
      ASSERT_TRUE(Glob::ifmgr->ShowScreen("SewQuilt"));
    }
    // Each case starts from released motors and the head at (3, 2), so the cases do not depend on
    // each other.
    Glob::micro->ReleaseMotors();
    Hand(Point(3, 2));
    // Clearing the relay log makes the stitch count below belong to this case alone; the lambda
    // returns a value because Board passes one back.
    Board([](BoardCore& b) {
      b.relaylog.clear();
      return 0;
    });
    screen->SetMode(StitchMode::ReAlign);
    // 10 is the length of the path, so the end; 4 is partway along.
    Seq().curdistance = c.atpathend ? 10 : 4;
    for (const std::string& answer : c.answers) ScriptedAnswers::Script("Advance Quilt", answer);
    // The click handler returns false in every case.
    EXPECT_FALSE(screen->MarkAlignClick(nullptr));
    EXPECT_EQ(screen->stitchmode, c.mode);
    EXPECT_EQ(screen->stitchmodeb, c.step);
    EXPECT_EQ(Glob::ifmgr->GetAll(Screen::screenstr), c.shown);
    int presses = 0;
    for (const BoardCore::RelayEdge& e : Relays()) presses += e.relay == 2 && e.closed;
    // Each stitch is two closings of relay 2.
    EXPECT_EQ(presses, 2 * c.stitches);
    // The drive wheels are down again after the advance.
    EXPECT_EQ(Axis(0).lifttarget, 2);
    EXPECT_EQ(Axis(1).lifttarget, 2);
    if (c.mode == StitchMode::MoveToPoint) {
      // The marked point is where the head stood, (3, 2), and the needle is still there.
      EXPECT_EQ(Point(Glob::qmgr->refp), Point(3, 2));
      EXPECT_LT(Needle().DistanceTo(Point(3, 2)), 0.01f);
      // At the path's end the position starts over at 0; otherwise it stays at 4.
      EXPECT_EQ(c.atpathend ? 0.0f : 4.0f, Seq().curdistance);
      // Held only when the path goes on, and released at its end.
      EXPECT_EQ(!c.atpathend, Axis(0).held && Axis(1).held);
    } else {
      EXPECT_FALSE(Axis(0).held || Axis(1).held);
    }
  }
}

// The manual mode lifts both drives; a lock drops and holds one drive, a
// second touch while it moves changes nothing, and the work loop shows the
// new state once the lift motor has stopped.
TEST_F(SewOnTheBoard, ManualModeLocks) {
  PathThrough(Seq(), {Point(0, 0), Point(10, 0)});
  ShowWithHeadAt(Point(0, 0));
  RunWhile(StitchMode::MoveToPoint);
  // Lift moves now take time, so vmoving and hmoving stay set across some work-loop passes.
  Control("lifttime 300");
  screen->SetMode(StitchMode::ReAlign);
  // Basting enters the manual step C with both drives lifted (target 1).
  EXPECT_TRUE(screen->BasteClick(nullptr));
  EXPECT_EQ(screen->stitchmodeb, StitchModeB::C);
  EXPECT_EQ(screen->GetTextWidget("SewQuilt.vlock.but"), "Turn On Vertical Lock");
  EXPECT_EQ(Axis(0).lifttarget, 1);
  EXPECT_EQ(Axis(1).lifttarget, 1);

  EXPECT_TRUE(screen->VLockClick(nullptr));
  // This second touch comes while the first lift move runs, so vlock stays on instead of toggling
  // back.
  EXPECT_TRUE(screen->VLockClick(nullptr));
  EXPECT_TRUE(screen->vlock);
  EXPECT_EQ(Axis(0).lifttarget, 2);
  EXPECT_TRUE(Axis(0).held);
  EXPECT_EQ(Axis(1).lifttarget, 1);
  // One timer for all three waits: the limits 5, 10 and 15 s add up across them.
  mrlib::Timer started;
  while (screen->vmoving && started.curseconds() < 5) screen->OnThreadLoop();
  // The button text changes only after a work-loop pass sees the lift motor stopped.
  EXPECT_EQ(screen->GetTextWidget("SewQuilt.vlock.but"), "Turn Off Vertical Lock");

  // The horizontal lock drops and holds axis 1, the same way the vertical lock does for axis 0.
  EXPECT_TRUE(screen->HLockClick(nullptr));
  EXPECT_EQ(Axis(1).lifttarget, 2);
  EXPECT_TRUE(Axis(1).held);
  while (screen->hmoving && started.curseconds() < 10) screen->OnThreadLoop();
  // A third vertical touch once it has stopped lifts axis 0 again and releases it.
  EXPECT_TRUE(screen->VLockClick(nullptr));
  EXPECT_EQ(Axis(0).lifttarget, 1);
  EXPECT_FALSE(Axis(0).held);
  while (screen->vmoving && started.curseconds() < 15) screen->OnThreadLoop();

  // Finishing returns to step A, puts axis 0 down again and leaves both axes released.
  EXPECT_TRUE(screen->FinishedClick(nullptr));
  EXPECT_EQ(screen->stitchmodeb, StitchModeB::A);
  EXPECT_EQ(Axis(0).lifttarget, 2);
  EXPECT_FALSE(Axis(0).held || Axis(1).held);
}

// With snapping the picked line follows the head moved by hand, and the
// path is made again once, when the head has come to rest.
TEST_F(SewOnTheBoard, SnappedLineFollowsTheHandMovedHead) {
  PathThrough(Seq(), {Point(0, 0), Point(10, 0)});
  ShowWithHeadAt(Point(0, 0));
  RunWhile(StitchMode::MoveToPoint);
  EXPECT_TRUE(screen->ClipClick(nullptr));
  // The top line is picked directly by setting the field.
  screen->clipselected = SewQuilt::kTopLine;
  EXPECT_TRUE(screen->CurSnapClick(nullptr));
  // One pass before the hand move.
  screen->OnThreadLoop();
  Hand(Point(2, 3));
  // stdout is captured, because each path rebuild prints the line counted below.
  testing::internal::CaptureStdout();
  for (int i = 0; i < 6; ++i) screen->OnThreadLoop();
  const std::string log = testing::internal::GetCapturedStdout();
  // The top clip follows the head's y of 3, within 0.11.
  EXPECT_NEAR(Seq().GetTopClip(), 3, 0.11);
  size_t made = 0;
  // Searching on from at + 1 counts each occurrence once.
  for (size_t at = log.find("GenerateSequence() current:"); at != std::string::npos;
       at = log.find("GenerateSequence() current:", at + 1))
    ++made;
  // Six passes after the move give exactly one rebuild.
  EXPECT_EQ(made, 1u);
}

TEST_F(SewOnTheBoard, HeldHeadPushedAwayComesBack) {
  PathThrough(Seq(), {Point(1, 0), Point(10, 0)});
  ShowWithHeadAt(Point(0, 0));
  RunWhile(StitchMode::MoveToPoint);
  Glob::micro->DropMotors();
  // Dropped and held at the path point (1, 0).
  Glob::micro->HoldMotors();
  screen->SetMode(StitchMode::IdlingHold);
  // The head is released, pushed to (1.5, 0.5) and held again, so it is held away from where it
  // should be.
  Glob::micro->ReleaseMotors();
  Hand(Point(1.5f, 0.5f));
  Glob::micro->HoldMotors();
  mrlib::Timer started;
  while (Needle().DistanceTo(Point(1, 0)) >= 0.05f && started.curseconds() < 5) screen->OnThreadLoop();
  EXPECT_LT(Needle().DistanceTo(Point(1, 0)), 0.05f);
  EXPECT_EQ(screen->stitchmode, StitchMode::IdlingHold);
}

TEST_F(SewOnTheBoard, UncalibratedMachineAsksOnceAndCanLeaveForMeasuring) {
  PathThrough(Seq(), {Point(0, 0), Point(10, 0)});
  ShowWithHeadAt(Point(0, 0));
  // With these resolution values the screen asks the "Not Calibrated" question.
  Glob::app->SetFloat("Xres", -238);
  Glob::app->SetFloat("Yres", 238);
  ScriptedAnswers::Script("Not Calibrated", "Ignore");
  EXPECT_TRUE(screen->OnThreadLoop());
  // The Ignore answer is remembered, so the next pass does not ask again.
  EXPECT_TRUE(screen->ignorecal);
  EXPECT_TRUE(screen->OnThreadLoop());  // no second question

  // Showing the screen again asks once more; this time the answer leads away.
  ASSERT_TRUE(Glob::ifmgr->ShowScreen("SewQuilt"));
  ScriptedAnswers::Script("Not Calibrated", "Calibrate");
  // The pass returns false when it leaves for the Measure screen.
  EXPECT_FALSE(screen->OnThreadLoop());
  EXPECT_EQ(Glob::ifmgr->GetAll(Screen::screenstr), "Measure");
}

TEST_F(SewOnTheBoard, MainsLostOnAnEmptyBatteryStopsAndAsks) {
  PathThrough(Seq(), {Point(0, 0), Point(10, 0)});
  ShowWithHeadAt(Point(0, 0));
  // Each case below starts with the mains-lost question allowed.
  screen->ignoreAC = false;
  struct Case {
    int charge;
    SewQuilt::StitchMode mode;
    std::string answer;
    SewQuilt::StitchMode after;
    bool ignored;
  } cases[] = {{4, StitchMode::Restart, "", StitchMode::Restart, false},
               {-1, StitchMode::Restart, "", StitchMode::Restart, false},
               {3, StitchMode::Restart, "Continue", StitchMode::IdlingHold, false},
               {0, StitchMode::MoveToPoint, "Continue", StitchMode::MoveToPoint, false},
               {2, StitchMode::Restart, "Ignore", StitchMode::IdlingHold, true}};
  for (const Case& c : cases) {
    Glob::app->batterycharge = c.charge;
    screen->SetMode(c.mode);
    // The question is scripted only for rows that expect one to be asked.
    if (!c.answer.empty()) ScriptedAnswers::Script("MBACAdapter", c.answer);
    screen->OnThreadLoop();
    EXPECT_EQ(screen->stitchmode, c.after) << c.charge;
    EXPECT_EQ(screen->ignoreAC, c.ignored) << c.charge;
    // When an answer was scripted it must be the stored response; otherwise the value is compared
    // with itself and the check always holds.
    EXPECT_EQ(screen->response, c.answer.empty() ? screen->response : c.answer);
  }
}

// Start-up without a board: the needle is the path point, and arriving
// releases at once.
class SewQuiltStartTest : public SewOnTheBoard {
 protected:
  void SetUp() override {
    SewOnTheBoard::SetUp();
    // With the board marked as not connected, the screen takes the needle to be at the path point.
    Glob::micro->connected = false;
  }
};

TEST_F(SewQuiltStartTest, WithoutABoardArrivalReleasesAtOnce) {
  PathThrough(Seq(), {Point(3, 3), Point(10, 3)});
  ASSERT_TRUE(Glob::ifmgr->ShowScreen("SewQuilt"));
  // A single pass is enough for the arrival without a board.
  screen->OnThreadLoop();
  EXPECT_EQ(screen->stitchmode, StitchMode::IdlingReleased);
  EXPECT_EQ(screen->curpos, Point(3, 3));
  // No target ever reaches the board.
  EXPECT_TRUE(Targets().empty());
}

TEST_F(SewQuiltStartTest, ShowReadsAndNormalisesItsKeys) {
  PathThrough(Seq(), {Point(2, 0), Point(10, 0)});
  struct Case {
    const char* key;
    std::string value;  // "" removes the key
    std::string stored;
    // Pointer to the float member that each case reads after OnShow.
    float SewQuilt::*member;
    float expected;
  } cases[] = {
      {"sew.minips", "-1", "-1", &SewQuilt::minips, 1.4f},
      {"sew.minips", "0", "0", &SewQuilt::minips, 0},
      {"machine.obstruction.threshold", "25", "25", &SewQuilt::bumpadjust, 2.5f},
      {"machine.obstruction.threshold", "-3", "0", &SewQuilt::bumpadjust, 0},
      {"machine.tieoffstitchlength", "-1", "0.000000", &SewQuilt::tiestitchlen, 0},
      {"sew.maxips", "", "1.400000", &SewQuilt::maxips, 1.4f},
      {"sew.maxips", "1.0", "1.400000", &SewQuilt::maxips, 1.4f},
      {"sew.maxips", "2.5", "2.5", &SewQuilt::maxips, 2.5f},
  };
  DideveRid& app = *Glob::app;
  for (const Case& c : cases) {
    // Reset before every case, so the maxips rows meet a known minips of 1.4.
    app.SetStr("sew.minips", "1.4");
    if (c.value.empty()) {
      // Removes the key from the two parallel setting vectors at the same index, so names and
      // values stay aligned.
      std::vector<std::string>& names = app.confnames;
      const auto at = std::find(names.begin(), names.end(), c.key);
      if (at != names.end()) {
        app.confvalues.erase(app.confvalues.begin() + (at - names.begin()));
        names.erase(at);
      }
    } else {
      app.SetStr(c.key, c.value);
    }
    // Each pass of OnShow reads the keys again, so the cases can follow each other on one screen.
    ASSERT_TRUE(screen->OnShow(false));
    EXPECT_FLOAT_EQ(screen->*c.member, c.expected) << c.key << "=" << c.value;
    EXPECT_EQ(app.ReadStr(c.key, ""), c.stored) << c.key << "=" << c.value;
  }
}

TEST_F(SewQuiltStartTest, ShowPlacesThePauseMarkerAndPanWidth) {
  PathThrough(Seq(), {Point(2, 0), Point(10, 0)});
  ASSERT_TRUE(Glob::ifmgr->ShowScreen("SewQuilt"));
  // The first show places the marker at 1.9 for this path.
  EXPECT_FLOAT_EQ(screen->pausemark, 1.9f);
  screen->pausemark = 12.5f;
  const struct {
    int hwver;
    float panwidth;
  } models[] = {{VLPad, 4.278f}, {N2600, 4.278f}, {MSIWindpad, 4.428f}, {Cetrix, 5.347f}, {CubeMix, 5.347f}};
  // hwver is static and is put back after the loop, so later tests see the real model.
  const int model = DideveRid::hwver;
  for (const auto& m : models) {
    DideveRid::hwver = m.hwver;
    ASSERT_TRUE(screen->OnShow(false));
    // Only the hardware model changes across these shows, and the pan width follows it.
    EXPECT_FLOAT_EQ(screen->panwidth, m.panwidth) << m.hwver;
    // Showing again keeps a marker that was moved by hand.
    EXPECT_FLOAT_EQ(screen->pausemark, 12.5f);
  }
  DideveRid::hwver = model;
}

// A position just past a tie-off or jump resumes at the next section's start.
TEST_F(SewQuiltStartTest, SavedPositionSnapsPastATransition) {
  // Points lie at x 0, 1, 2, 3 and 4, each at the same distance along the path.
  PathThrough(Seq(), {Point(0, 0), Point(4, 0)});
  // Point 2, at distance 2, becomes a jump.
  Seq().sequence[2].trans = TransitionType::JumpStitch;
  // 2.9 lies past the jump's point, so the position moves to the next point, (3, 0) at distance 3.
  Seq().curdistance = 2.9f;
  ASSERT_TRUE(Glob::ifmgr->ShowScreen("SewQuilt"));
  EXPECT_EQ(screen->desired, Point(3, 0));
  EXPECT_NEAR(screen->curdistance, 3, 0.011);
  EXPECT_NEAR(Seq().curdistance, 3, 0.011);

  // A path of one point; a saved distance of 1 is kept unchanged.
  PathThrough(Seq(), {Point(5, 5)});
  Seq().curdistance = 1;
  ASSERT_TRUE(Glob::ifmgr->ShowScreen("SewQuilt"));
  EXPECT_EQ(screen->curdistance, 1);
}

TEST_F(SewQuiltStartTest, FirstStopIsNoneWithoutACrossingInsideTheRectangle) {
  // A square path of length 30 with corners at distances 0, 10, 20 and 30.
  PathThrough(Seq(), {Point(0, 0), Point(10, 0), Point(10, 10), Point(0, 10)});
  Seq().ResetClipBlocks();
  Seq().SetAllClips(8, 12, 5, -2);
  screen->curdistance = 0;
  screen->pausemark = 5;
  // Each call recomputes firststop from the current clips, curdistance and pausemark; 10000 stands
  // for no stop.
  screen->FindFirstStop();
  EXPECT_EQ(screen->firststop, 10000);  // crossings at y 0 and 10 lie outside
  Seq().SetAllClips(11, 12, -1, -2);
  screen->FindFirstStop();
  EXPECT_FLOAT_EQ(screen->firststop, 0);
  screen->curdistance = 6;
  screen->FindFirstStop();
  EXPECT_FLOAT_EQ(screen->firststop, 10);
  // A marker at 13 lies past x 10, the path's largest x, so no stop is found.
  screen->pausemark = 13;
  screen->FindFirstStop();
  EXPECT_EQ(screen->firststop, 10000);
}

// --- sewing the path ---

class SewingOnTheBoard : public SewOnTheBoard {
 protected:
  void SetUp() override {
    SewOnTheBoard::SetUp();
    DideveRid& app = *Glob::app;
    // Sewing speed limits of 1.0 and 2.0, as the later step checks assume.
    app.SetFloat("sew.minips", 1.0f);
    app.SetFloat("sew.maxips", 2.0f);
    app.SetFloat("machine.tieoffstitchlength", 0);
    app.SetFloat("machine.needlestopdist", 0);
    app.SetInt("realignpromptdisabled", 1);
    // Writes the log files of the marker and obstruction tests into this folder.
    app.SetInt("warningsound", -1);  // no wait at the end, but the warning beeps sound
    std::filesystem::create_directories("log");
  }
  // Shows the screen with the head on the path's start and starts sewing.
  void StartSewing() {
    // The head starts on the path's first point, so the opening travel ends at once.
    ShowWithHeadAt(Seq().sequence.front());
    RunWhile(StitchMode::MoveToPoint);
    ASSERT_EQ(screen->stitchmode, StitchMode::IdlingReleased);
    Glob::micro->DropMotors();
    // Drives down and held before sewing starts, as after the operator's preparation.
    Glob::micro->HoldMotors();
    // This mode first goes to the point and then starts sewing; the helper then waits for Sewing.
    screen->SetMode(StitchMode::MoveToPointAndStart);
    RunWhile(StitchMode::MoveToPointAndStart);
    ASSERT_EQ(screen->stitchmode, StitchMode::Sewing);
  }
  std::vector<int> DistinctX() {
    std::vector<int> xs;
    for (const BoardCore::TargetLine& t : Targets())
      if (xs.empty() || t.x != xs.back()) xs.push_back(t.x);
    return xs;
  }
  std::vector<std::string> LogLines(const std::string& file) {
    // A missing file gives no lines, because getline fails on an unopened stream.
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
};

// The speed rises by accel x period per period from the lowest speed, the
// targets follow the path, and at its end the machine stops and the quilt
// editor takes over.
TEST_F(SewingOnTheBoard, StraightLineSpeedsUpAndEndsAtTheLastPoint) {
  PathThrough(Seq(), {Point(0, 0), Point(3, 0)});
  // The only dwell is the path's end.
  Seq().dwellpoints.assign(1, Seq().sequence.back());
  StartSewing();
  // Targets from the travel are left out, so the steps below start with the first sewing target.
  const size_t before = DistinctX().size();
  RunWhile(StitchMode::Sewing);
  const std::vector<int> xs = DistinctX();
  ASSERT_GT(xs.size(), before + 8);
  std::vector<float> steps;
  // Starting at `before`, xs[before - 1] is the last travel target; `before` must be at least 1.
  for (size_t i = before; i < xs.size(); ++i) steps.push_back((xs[i] - xs[i - 1]) / kRes);
  EXPECT_NEAR(steps[0], 0.105, 0.006);
  // Each step grows by about 0.005 in: 0.105, 0.110, 0.115 and so on.
  for (size_t i = 1; i < 6; ++i) EXPECT_NEAR(steps[i] - steps[i - 1], 0.005, 0.006) << i;
  EXPECT_LT(Needle().DistanceTo(Point(3, 0)), 0.05f);
  EXPECT_EQ(Glob::ifmgr->GetAll(Screen::screenstr), "QEditMain");
  EXPECT_FALSE(Glob::micro->isstitching);
  const std::vector<BoardCore::RelayEdge> edges = Relays();
  ASSERT_FALSE(edges.empty());
  // At the end the last relay edge is relay 1 opening.
  EXPECT_TRUE(edges.back().relay == 1 && !edges.back().closed);
}

TEST_F(SewingOnTheBoard, JumpBackstitchesStopsTravelsAndTiesIn) {
  // With a 0.3 in tie-off, the backstitch reaches 2.7 and the landing 3.3.
  Glob::app->SetFloat("machine.tieoffstitchlength", 0.3f);
  Glob::app->SetInt("machine.securingss", 1);
  Glob::app->SetInt("machine.forwardtie", 0);
  // The jump from (3, 0) up to (3, 3).
  PathOfPoints(Seq(), {Point(0, 0), Point(1, 0), Point(2, 0), Point(3, 0), Point(3, 3), Point(4, 3), Point(5, 3)}, 3,
               TransitionType::JumpStitch);
  StartSewing();
  RunWhile(StitchMode::Sewing);
  ASSERT_EQ(screen->stitchmode, StitchMode::JumpStitch);
  // The head lands a tie-off length into the next segment.
  EXPECT_NEAR(screen->desired.x, 3.3, 0.01);
  EXPECT_NEAR(screen->desired.y, 3, 0.01);
  // Backstitch targets behind the stop, before the travel.
  std::vector<int> xs = DistinctX();
  ASSERT_FALSE(xs.empty());
  // The furthest x sent is the stop at 3.
  const auto top = std::max_element(xs.begin(), xs.end());
  EXPECT_NEAR(*top / kRes, 3, 0.01);
  // The last target is the backstitch, 3 - 0.3 = 2.7.
  EXPECT_NEAR(xs.back() / kRes, 2.7, 0.02);
  // Relay edges up to the start of the jump travel.
  const std::vector<BoardCore::RelayEdge> stopped = Relays();
  RunWhile(StitchMode::JumpStitch);
  EXPECT_EQ(screen->stitchmode, StitchMode::Sewing);
  // After the tie-in, sewing goes on from the next segment's start at distance 6.
  EXPECT_NEAR(screen->curdistance, 6, 0.02);
  // Stop pulse on relay 1 and the securing stitch on relay 2.
  int stops = 0, stitches = 0;
  for (const BoardCore::RelayEdge& e : stopped) {
    stops += e.relay == 1 && e.closed;
    stitches += e.relay == 2 && e.closed;
  }
  EXPECT_GE(stops, 2);  // the start, then the stop
  EXPECT_GE(stitches, 4);  // the marking stitch and the securing stitch, each down and up
  // At least one more stitch, two edges, after landing.
  EXPECT_GE(Relays().size(), stopped.size() + 2);  // the tie-in stitch after landing
}

TEST_F(SewingOnTheBoard, TieOffReleasesAndBeeps) {
  // Index 2, (2, 0) at distance 2, ties off; the next section starts at (2, 2), at distance 4.
  PathOfPoints(Seq(), {Point(0, 0), Point(1, 0), Point(2, 0), Point(2, 2), Point(3, 2), Point(4, 2)}, 2,
               TransitionType::TieOff);
  StartSewing();
  // Clears what was heard so far, so the search below sees only bytes from the tie-off.
  TakeHeard();
  RunWhile(StitchMode::Sewing);
  EXPECT_EQ(screen->stitchmode, StitchMode::TieOff);
  EXPECT_EQ(screen->stitchmodeb, StitchModeB::A);
  EXPECT_FALSE(Axis(0).held || Axis(1).held);
  EXPECT_NE(TakeHeard().find(testsupport::Framed({0xE2, 1})), std::string::npos);
  // The position to come back to is the next section's start at distance 4, while the needle stays
  // at (2, 0).
  EXPECT_NEAR(screen->desireddist, 4, 0.01);
  EXPECT_LT(Needle().DistanceTo(Point(2, 0)), 0.05f);
  EXPECT_EQ(screen->GetTextWidget("SewQuilt.instructions.label"), "Cut the threads and touch START.");
}

// The marker stops the machine where the path crosses it and writes the
// last targets, newest first, the rest of the ring read as -10000.
TEST_F(SewingOnTheBoard, PauseMarkerStopsAndWritesTheTargets) {
  PathThrough(Seq(), {Point(0, 0), Point(6, 0)});
  Seq().dwellpoints.assign(1, Seq().sequence.back());
  StartSewing();
  // The marker is turned on after the start, so it acts only while sewing.
  screen->markon = true;
  screen->pausemark = 1.0f;
  RunWhile(StitchMode::Sewing);
  EXPECT_EQ(screen->stitchmode, StitchMode::BumpDetected);
  EXPECT_EQ(screen->GetTextWidget("SewQuilt.instructions.label"), "Pause Marker reached.");
  EXPECT_NEAR(Needle().x, 1.0, 0.2);
  const std::vector<std::string> lines = LogLines("log/marklog.txt");
  // One line per slot of the ring: 500 lines.
  ASSERT_EQ(lines.size(), 500u);
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  // The newest entry comes first and holds four numbers; its x is near the marker.
  ASSERT_EQ(sscanf(lines[0].c_str(), "%f, %f, %f, %f", &x1, &y1, &x2, &y2), 4);
  EXPECT_NEAR(x1, 1.0, 0.2);
  float previous = 0;
  ASSERT_EQ(sscanf(lines[1].c_str(), "%f", &previous), 1);
  // The head moves in +x, so the entry before the newest has a smaller x.
  EXPECT_LT(previous, x1);
  // Slots never filled are written as -10000.
  EXPECT_EQ(lines.back(), "-10000.00, -10000.00, -10000.00, -10000.00");
}

TEST_F(SewingOnTheBoard, StalledAxisIsAnObstructionWithItsLog) {
  PathThrough(Seq(), {Point(0, 0), Point(6, 0)});
  Seq().dwellpoints.assign(1, Seq().sequence.back());
  StartSewing();
  Control("stall x 1");
  RunWhile(StitchMode::Sewing);
  EXPECT_EQ(screen->stitchmode, StitchMode::BumpDetected);
  EXPECT_EQ(screen->GetTextWidget("SewQuilt.instructions.label"), "Obstruction detected.");
  EXPECT_EQ(Board([](BoardCore& b) { return b.beepcode; }), 3);
  EXPECT_EQ(LogLines("log/bumplog.txt").size(), 500u);
  // The slot just before logptr, wrapping: logptr 0 gives kLogSize - 1.
  const int separator = (screen->logptr + SewQuilt::kLogSize - 1) % SewQuilt::kLogSize;
  EXPECT_EQ(screen->logx1[separator], -10000);
}

// Without a board the run is simulated on the path.
TEST_F(SewQuiltStartTest, SewingWithoutABoardSimulatesTheRunToTheEnd) {
  // Set before showing, so the end of the run goes on to the quilt editor without a prompt or a
  // wait.
  Glob::app->SetInt("realignpromptdisabled", 1);
  Glob::app->SetInt("warningsound", 0);
  PathThrough(Seq(), {Point(0, 0), Point(2, 0)});
  Seq().dwellpoints.assign(1, Seq().sequence.back());
  ASSERT_TRUE(Glob::ifmgr->ShowScreen("SewQuilt"));
  screen->SetMode(StitchMode::Sewing);
  // The simulated run has at most 10 s to reach the end.
  RunWhile(StitchMode::Sewing, 10);
  EXPECT_EQ(Glob::ifmgr->GetAll(Screen::screenstr), "QEditMain");
  EXPECT_EQ(screen->curpos, Point(2, 0));
  // Nothing is sent to the board.
  EXPECT_TRUE(Targets().empty());
}

// The speed one period chooses, by what lies ahead.
TEST_F(SewQuiltStartTest, RegulatedSpeedFollowsTheTurnsAhead) {
  Glob::app->SetFloat("sew.minips", 1.0f);
  Glob::app->SetFloat("sew.maxips", 2.0f);
  struct Case {
    const char* what;
    std::vector<Point> path;
    float dwellat;  // -1: none
    float tiestitchlen;
    bool forwardtie;
    float speed;
  } cases[] = {
      {"straight", {Point(0, 0), Point(20, 0)}, -1, 0, false, 2.0f},
      {"sharp turn ahead", {Point(0, 0), Point(5.5f, 0), Point(5.5f, 10)}, -1, 0, false, 1.8f},
      {"dwell closer than half a second", {Point(0, 0), Point(20, 0)}, 5.9f, 0, false, 1.8f},
      {"dwell at half a second", {Point(0, 0), Point(20, 0)}, 6.0f, 0, false, 2.0f},
      {"near the end", {Point(0, 0), Point(5.2f, 0)}, -1, 0.5f, false, 0.9f},
      {"forward tie-offs", {Point(0, 0), Point(5.2f, 0)}, -1, 0.5f, true, 1.8f},
  };
  // Each case starts at distance 5 at 2.0 in/s, so anything at 6 or more lies at least half a
  // second ahead.
  for (const Case& c : cases) {
    PathThrough(Seq(), c.path);
    Seq().dwellpoints.clear();
    // The dwell point is taken at the given distance; the end is always a dwell too.
    if (c.dwellat >= 0) Seq().dwellpoints.push_back(Seq().PointAtDistance(c.dwellat));
    Seq().dwellpoints.push_back(Seq().sequence.back());
    // OnShow reads the speed settings again and takes up the new path.
    ASSERT_TRUE(screen->OnShow(false));
    screen->SetMode(StitchMode::Sewing);
    screen->curdistance = 5.0f;
    screen->curspeed = 2.0f;
    screen->tiestitchlen = c.tiestitchlen;
    screen->forwardtie = c.forwardtie;
    screen->OnThreadLoop();
    // Rows: a dwell at 5.9 is 0.9 in ahead, under half a second at 2 in/s, so the speed drops to
    // 1.8; at 6.0 it stays 2.0; an end 0.2 in ahead with a 0.5 in tie-off gives 0.9.
    EXPECT_NEAR(screen->curspeed, c.speed, 1e-4) << c.what;
  }
}

TEST_F(SewQuiltStartTest, FinishSoundLastsAsConfigured) {
  // Waits are scaled to a hundredth, so a configured sound lasts a fraction of its time.
  SewQuilt::waitfactor = 0.01;
  Glob::app->SetInt("realignpromptdisabled", 1);
  struct Case {
    int w;
    bool press;
    double least, most;  // seconds
  } cases[] = {{0, false, 0, 0.2}, {-1, false, 0, 0.2}, {1, false, 0.004, 0.3}, {7, false, 0.26, 2.0},
               {7, true, 0, 0.2},  {8, true, 0, 0.2}};
  for (const Case& c : cases) {
    Glob::app->SetInt("warningsound", c.w);
    PathThrough(Seq(), {Point(0, 0), Point(0.5f, 0)});
    Seq().dwellpoints.assign(1, Seq().sequence.back());
    ASSERT_TRUE(Glob::ifmgr->ShowScreen("SewQuilt"));
    screen->SetMode(StitchMode::Sewing);
    // The position is already at the path's end, so one pass finishes the run.
    screen->curdistance = 0.5f;
    if (c.press) {
      SDL_Event press{};
      press.type = SDL_MOUSEBUTTONDOWN;
      press.button.x = 384;
      press.button.y = 1024 - 74;
      // The press is queued before the pass, so it is there while the finish sound plays.
      SDL_PushEvent(&press);
    }
    testsupport::LoadStretch load(*Glob::micro);
    mrlib::Timer timer;
    // Only this one pass is timed.
    screen->OnThreadLoop();
    const double seconds = timer.curseconds();
    EXPECT_GE(seconds, c.least) << c.w;
    // The upper bound is widened by load.Ms(), turned into seconds.
    EXPECT_LE(seconds, c.most + load.Ms() / 1000) << c.w;
    EXPECT_EQ(Glob::ifmgr->GetAll(Screen::screenstr), "QEditMain") << c.w;
  }
}

// --- run controls ---

// A pause holds the head where the targets sent so far end, or where the
// machine has coasted its stop distance; Start goes on from there.
TEST_F(SewingOnTheBoard, PauseHoldsTheHeadOnThePathAndResumes) {
  // Each stop distance runs the same pause and resume check.
  for (const float stopdistance : {-1.0f, 0.5f}) {
    Glob::app->SetFloat("machine.needlestopdist", stopdistance);
    PathThrough(Seq(), {Point(0, 0), Point(8, 0)});
    Seq().dwellpoints.assign(1, Seq().sequence.back());
    // Cleared so targets from the previous round do not count.
    Board([](BoardCore& b) { b.targetlog.clear(); });
    StartSewing();
    // Twelve passes bring the run up to speed before the pause.
    for (int i = 0; i < 12; ++i) screen->OnThreadLoop();
    EXPECT_TRUE(screen->PauseGoClick(nullptr));
    EXPECT_EQ(screen->stitchmode, StitchMode::IdlingHold) << stopdistance;
    // The board runs the targets it still holds; holding brings the head back.
    mrlib::Timer holding;
    // Waits until the board queue is empty and the head is back at desired, for at most 5 s.
    while (holding.curseconds() < 5 && (!Axis(0).queue.empty() || Needle().DistanceTo(screen->desired) >= 0.05f))
      screen->OnThreadLoop();
    const Point needle = Needle();
    EXPECT_LT(needle.DistanceTo(screen->desired), 0.05f) << stopdistance;
    // The path runs along x from 0, so its distance equals the needle's x.
    EXPECT_NEAR(screen->curdistance, needle.x, 0.05) << stopdistance;
    EXPECT_TRUE(Axis(0).queue.empty());
    EXPECT_TRUE(Axis(0).held && Axis(1).held);

    const size_t before = Targets().size();
    EXPECT_TRUE(screen->PauseGoClick(nullptr));
    EXPECT_EQ(screen->stitchmode, StitchMode::Sewing);
    for (int i = 0; i < 4; ++i) screen->OnThreadLoop();
    usleep(500000);
    const std::vector<BoardCore::TargetLine> after = Targets();
    ASSERT_GT(after.size(), before);
    // The first new target is a lowest-speed step of about 0.105 in past the needle, as in the
    // straight-line test.
    EXPECT_NEAR((after[before].x - needle.x * kRes) / kRes, 0.105, 0.02) << stopdistance;  // no gap
    // Leaving the screen lets the next round show it anew.
    Glob::ifmgr->ShowScreen("MainMenu");
  }
}

TEST_F(SewingOnTheBoard, RestartGoesWhereTheNeedleWasGuided) {
  PathThrough(Seq(), {Point(0, 0), Point(8, 0)});
  Seq().dwellpoints.assign(1, Seq().sequence.back());
  ShowWithHeadAt(Point(0, 0));
  RunWhile(StitchMode::MoveToPoint);
  EXPECT_TRUE(screen->RestartClick(nullptr));
  EXPECT_EQ(screen->stitchmode, StitchMode::Restart);
  // Restart releases both axes so the needle can be guided by hand.
  EXPECT_FALSE(Axis(0).held || Axis(1).held);
  Hand(Point(3.0f, 0.3f));
  screen->OnThreadLoop();
  // (3, 0.3) lies nearest to the path point at distance 3.
  EXPECT_NEAR(screen->restartdist, 3, 0.03);
  // No pass runs between this move and OK, so restartdist stays 3 and the travel starts from x 2.
  Hand(Point(2.0f, 0.3f));  // guided on: the needle is taken where it stands
  EXPECT_TRUE(screen->OkClick(nullptr));
  EXPECT_EQ(screen->stitchmode, StitchMode::MoveToPoint);
  EXPECT_EQ(screen->stitchmodeb, StitchModeB::B);
  RunWhile(StitchMode::MoveToPoint);
  EXPECT_EQ(screen->stitchmode, StitchMode::IdlingReleased);
  EXPECT_LT(Needle().DistanceTo(Point(3, 0)), 0.05f);
  // The sequence position is set to the restart distance.
  EXPECT_NEAR(Seq().curdistance, 3, 0.03);
}

class SewQuiltAutosaveTest : public SewQuiltStartTest {
 protected:
  void SetUp() override {
    SewQuiltStartTest::SetUp();
    testsupport::StandInScreen("Sequence");
    // Every autosave test starts with this path, 2.5 in sewn.
    PathThrough(Seq(), {Point(0, 0), Point(8, 0)});
    Seq().curdistance = 2.5f;
  }
  std::unique_ptr<QuiltManager> Load(const std::string& file) {
    std::unique_ptr<QuiltManager> quilt(new QuiltManager);
    // 0 from LoadFile means the file loaded.
    EXPECT_EQ(quilt->LoadFile(file), 0) << file;
    return quilt;
  }
};

TEST_F(SewQuiltAutosaveTest, LeavingSavesTheWorkInProgress) {
  Glob::qmgr->SetName("Stars");
  Glob::qmgr->SetWIP();
  // Leaving the screen writes the file.
  screen->OnHide(false);
  EXPECT_FALSE(Glob::qmgr->notsaved);
  // The work-in-progress file goes under "Work In Progress" with the quilt's name and .vlq.
  const std::unique_ptr<QuiltManager> saved = Load("userdata/quilts/Work In Progress/Stars.vlq");
  EXPECT_EQ(saved->GetName(), "Stars");
  EXPECT_TRUE(saved->IsWorkInProgress());
  EXPECT_NEAR(saved->seqmgr->curdistance, 2.5, 1e-4);
}

TEST_F(SewQuiltAutosaveTest, UnnamedQuiltIsTheOnlyFileOfItsFolder) {
  // A subfolder and another file in the folder, to see what the save leaves behind.
  std::filesystem::create_directories("userdata/quilts/UNSAVED/old");
  std::ofstream("userdata/quilts/UNSAVED/older.vlp") << "x";
  Glob::qmgr->SetName("UNSAVED 3");
  Glob::qmgr->SetWIP();
  screen->OnHide(false);
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator("userdata/quilts/UNSAVED"))
    files.push_back(entry.path().filename().string());
  // After the save, only UNSAVED.vlp is left in that folder.
  EXPECT_EQ(files, std::vector<std::string>{"UNSAVED.vlp"});
  EXPECT_TRUE(Glob::qmgr->IsWorkInProgress());
  // In memory the quilt stays work in progress, while the .vlp copy is not, and the
  // work-in-progress file is written as well.
  EXPECT_FALSE(Load("userdata/quilts/UNSAVED/UNSAVED.vlp")->IsWorkInProgress());
  EXPECT_TRUE(std::filesystem::exists("userdata/quilts/Work In Progress/UNSAVED 3.vlq"));
}

// A folder where the file should go makes the write fail: the old files
// stay and the quilt stays marked unsaved.
TEST_F(SewQuiltAutosaveTest, FailedSaveKeepsTheOldFilesAndTheMark) {
  // Directories take the places of both files, so each write fails.
  std::filesystem::create_directories("userdata/quilts/UNSAVED/UNSAVED.vlp");
  std::ofstream("userdata/quilts/UNSAVED/older.vlp") << "x";
  std::filesystem::create_directories("userdata/quilts/Work In Progress/UNSAVED 4.vlq");
  Glob::qmgr->SetName("UNSAVED 4");
  Glob::qmgr->SetWIP();
  screen->OnHide(false);
  EXPECT_TRUE(Glob::qmgr->notsaved);
  // The file that was already there is kept.
  EXPECT_TRUE(std::filesystem::exists("userdata/quilts/UNSAVED/older.vlp"));
}

TEST_F(SewQuiltAutosaveTest, NameCannotLeadTheFileOutOfItsFolder) {
  // Both names are saved in turn; the checks follow after the loop.
  for (const char* name : {"../escape", "a/b"}) {
    Glob::qmgr->SetName(name);
    Glob::qmgr->SetWIP();
    screen->OnHide(false);
  }
  EXPECT_FALSE(std::filesystem::exists("userdata/quilts/escape.vlq"));
  // The slash in the name becomes a dash.
  EXPECT_TRUE(std::filesystem::exists("userdata/quilts/Work In Progress/a-b.vlq"));
}

TEST_F(SewQuiltAutosaveTest, BackLeavesForTheSequenceScreen) {
  ASSERT_TRUE(Glob::ifmgr->ShowScreen("SewQuilt"));
  screen->SetMode(StitchMode::IdlingReleased);
  // A small distance sewn: Back goes to Sequence without a question and resets the position to 0.
  screen->curdistance = 0.2f;
  EXPECT_TRUE(screen->BackClick(nullptr));
  EXPECT_EQ(Glob::ifmgr->GetAll(Screen::screenstr), "Sequence");
  EXPECT_EQ(Seq().curdistance, 0);

  ASSERT_TRUE(Glob::ifmgr->ShowScreen("SewQuilt"));
  screen->SetMode(StitchMode::IdlingReleased);
  screen->curdistance = 2.0f;
  // With 2.0 sewn a question is asked; Yes keeps the position and leaves the quilt marked unsaved.
  ScriptedAnswers::Script("MBTemp", "Yes");
  EXPECT_TRUE(screen->BackClick(nullptr));
  EXPECT_EQ(Seq().curdistance, 2.0f);
  EXPECT_TRUE(Glob::qmgr->notsaved);
}

}  // namespace
