// The record screen's work loop and the buttons that take a recording or a
// paper digitising through its steps.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/InterfaceManager.h"
#include "app/Translation.h"
#include "app/core/Glob.h"
#include "gui/widgets/MessageBox.h"
#include "model/QuiltManager.h"
#include "motion/MicroComm.h"
#include "screens/needle/Record.h"
#include "view/View.h"

using gui::widgets::Button;

namespace {

// A recording sample needs a move of more than this since the last one.
const float kSampleStep = 0.01f;
// Moving this far between samples while turning this sharply is too fast
// for the recording to follow the curve.
const float kTooFastStep = 0.2f;
// Measured in degrees by TurnDegrees, and the warning needs both limits passed at once: a 0.3 step
// turning 25 degrees warns, a 0.3 step turning 10 degrees does not.
const float kTooFastTurn = 20;

// Degrees between two directions; 0 when either has no length.
float TurnDegrees(float ax, float ay, float bx, float by) {
  const float la = std::sqrt(ax * ax + ay * ay), lb = std::sqrt(bx * bx + by * by);
  // Dot product of the two unit vectors, so (1,0) then (0,1) gives acos(0) = 90 degrees; a zero
  // length makes a component 0/0, which is NaN and is caught below.
  const float turn = std::acos((ax / la) * (bx / lb) + (ay / la) * (by / lb)) * 180 / float(M_PI);
  return std::isnan(turn) ? 0 : turn;
}

// Halves go away from zero.
float ToGrid(float v, int perinch) { return std::round(v * perinch) / perinch; }

// Grid points per inch: Grid14 gives 4, Grid12 gives 2 and any other mode 1, so with 4 an x of
// 1.13 becomes round(4.52)/4 = 1.25.
int GridDivisions(GridMode mode) { return mode == Grid14 ? 4 : mode == Grid12 ? 2 : 1; }

}  // namespace

// One tick of the screen's loop, chosen by screenmode: SelectScreen returns false and does
// nothing, any mode not listed returns true untouched.
bool Record::OnThreadLoop() {
  switch (screenmode) {
    case SelectScreen:
      return false;
    case IdleScreen:
      // The needle is read only when recording; in the other modes curposx and curposy keep
      // whatever they last held.
      if (Glob::ifmgr->currentmode == RecordMode && Glob::micro) Glob::micro->GetXY(&curposx, &curposy);
      // Both past positions collapse onto the resting needle, so the first Sample after Start
      // measures its step and turn from here.
      lastlastx = lastx;
      lastlasty = lasty;
      lastx = posx0 = curposx;
      lasty = posy0 = curposy;
      if (curzoomstate == ZoomOff) FollowNeedleSquare();
      RedrawView();
      // The path is reinitialised on every idle tick, so it starts from nothing once Start is
      // pressed.
      actpat->Init();
      return true;
    case RunScreen:
      // Snap comes first so that FitLinePattern aims the piece at the snapped point and Sample
      // takes the grid-rounded needle.
      Snap();
      if (Contour()) FitLinePattern();
      if (Glob::ifmgr->currentmode == RecordMode) {
        if (curzoomstate == ZoomOff) FollowNeedleSquare();
        // Only recording samples by itself; in the other modes points enter the path through
        // OkClick.
        Sample();
      } else {
        KeepView();
      }
      RedrawView();
      return true;
    default:
      return true;
  }
}

// A square of side panwidth centred on the needle: with panwidth 4 and the needle at (10,5) it
// shows x 8 to 12 and y 3 to 7.
void Record::FollowNeedleSquare() {
  Glob::view->CalcDisplay(curposx - panwidth / 2, curposy - panwidth / 2, panwidth, panwidth, false, 10);
}

// Blocks first, then patterns, then the laid pieces (without the points
// near a piece's own end, where the next piece starts): on equal distances
// the first found wins.
void Record::Snap() {
  snapped = false;
  const entities::Point needle(curposx, curposy);
  // 100000 stands for nothing found yet; it also lets the grid test below win whenever no object
  // search ran.
  float best = 100000;
  const bool snapping = cursnapgridmode == SnapGridOn;
  // snaponly is set by UpdateView in contour mode, so object snapping happens only there, and only
  // while snapping is on.
  if (snaponly && snapping) {
    auto consider = [&](PointManager& object, const entities::Point* end) {
      for (const entities::Point& p : object.GetSnapPoints()) {
        if (end && p.DistanceTo(*end) <= kSnapReach) continue;
        const float d = needle.DistanceTo(p);
        if (d < best) {
          best = d;
          cursnap = p;
        }
      }
    };
    for (const BlockManagerPtr& block : Glob::qmgr->blocks) consider(*block, nullptr);
    for (const PatternManagerPtr& pattern : Glob::qmgr->patterns) consider(*pattern, nullptr);
    for (const PatternManagerPtr& piece : fullpats) {
      // The transform is recomputed so pointstran, and the end read from it, match the piece as
      // laid.
      piece->CalcTrans(0);
      if (piece->pointstran.empty() || piece->pointstran.back().size() == 0) continue;
      const entities::Point end = piece->pointstran.back().back();
      consider(*piece, &end);
    }
    // The nearest point counts only inside kSnapReach; a nearer one beyond it still lowers best
    // for the grid test.
    snapped = best < kSnapReach;
  }
  if (!snapped && curgridstate == GridOn && snapping) {
    const int k = GridDivisions(curgridmode);
    const entities::Point grid(ToGrid(curposx, k), ToGrid(curposy, k));
    // The grid point replaces the needle position itself, not just cursnap, and only if it is
    // nearer than every object point found.
    if (needle.DistanceTo(grid) < best) {
      curposx = grid.x;
      curposy = grid.y;
    }
  }
  // Without a snap, the target is the needle, grid-rounded if the grid moved it.
  if (!snapped) cursnap = entities::Point(curposx, curposy);
}

// The warning never stops the recording: the sample is taken all the same.
void Record::Sample() {
  // Compares the step into the last sample with the step from it to the needle.
  const float turn = TurnDegrees(lastx - lastlastx, lasty - lastlasty, curposx - lastx, curposy - lasty);
  const float dist = std::sqrt((curposx - lastx) * (curposx - lastx) + (lasty - curposy) * (lasty - curposy));
  View& view = *Glob::view;
  if (dist > kTooFastStep && turn > kTooFastTurn) {
    view.flashmessagestr = _T("TOO FAST!");
    printf("TOO FAST anglechange: %.2f\n", turn);
  } else {
    view.flashmessagestr.clear();
  }
  // A short move leaves the history alone, so small moves add up: three moves of 0.004 give 0.012
  // from the last sample and the third is taken.
  if (dist <= kSampleStep) return;
  lastlastx = lastx;
  lastx = curposx;
  lastlasty = lasty;
  lasty = curposy;
  AddPathPoint(entities::Point(curposx, curposy));
}

void Record::KeepView() {
  View& view = *Glob::view;
  // Before there is a segment the view centres on the needle, or frames the preview piece while
  // nothing is being adjusted.
  if (PathPoints() < 2) {
    if (curzoomstate != ZoomOff) return;
    if (!linepatexists)
      view.CalcDisplayCenter(curposx, curposy, view.curwidth, view.curheight, false, 10);
    else if (adjustmode == None && linepat->CalcTrans(0) == 0)
      view.CalcDisplay(linepat->minx, linepat->miny, linepat->width, linepat->height, false, 10);
    return;
  }
  actpat->CalcTrans(0);
  float minx = actpat->minx, miny = actpat->miny, maxx = actpat->maxx, maxy = actpat->maxy;
  // Away from the last path point in contour mode, the box is rebuilt from the preview and laid
  // pieces alone, leaving out the path.
  if (Contour() && actpat->points[0].back().DistanceTo(cursnap) > 0.1f) {
    minx = miny = 100000;
    maxx = maxy = -100000;
    auto widen = [&](PointManager& piece) {
      piece.CalcTrans(0);
      if (piece.pointstran.empty()) return;
      minx = std::min(minx, piece.minx), miny = std::min(miny, piece.miny);
      maxx = std::max(maxx, piece.maxx), maxy = std::max(maxy, piece.maxy);
    };
    widen(*linepat);
    for (const PatternManagerPtr& piece : fullpats) widen(*piece);
  }
  // No reframing while zoomed, dragging or adjusting, so the view holds still under the finger.
  if (curzoomstate != ZoomOff || mouseDown || adjustmode != None) return;
  minx = std::min(minx, curposx), miny = std::min(miny, curposy);
  maxx = std::max(maxx, curposx), maxy = std::max(maxy, curposy);
  // A box that fits in half the pan width just follows the needle: with panwidth 4, a 1.5 by 1.8
  // box keeps the square view.
  if (maxx - minx <= panwidth / 2 && maxy - miny <= panwidth / 2)
    FollowNeedleSquare();
  else
    view.CalcDisplay(minx, miny, maxx - minx, maxy - miny, false, 10);
}

// Recording waits in IdleScreen for Start, unlike digitising below, which runs at once.
bool Record::RecordingClick(Button*) {
  screenmode = IdleScreen;
  Glob::ifmgr->currentmode = RecordMode;
  actpat->Init();
  RedrawView();
  UpdateView();
  return true;
}

bool Record::DigitizingClick(Button*) {
  gui::widgets::MessageBox("MBNeedleDown", true)
      .Popup("To improve accuracy, move the needle down", "manually so it is just above the pattern.", "OK", "", "");
  Glob::ifmgr->currentmode = DigitizeMode;
  screenmode = RunScreen;
  actpat->Init();
  RedrawView();
  UpdateView();
  return true;
}

bool Record::PauseGoClick(Button*) {
  Beep();
  // Only a running screen moves to FinishScreen; from any other mode the button just beeps.
  if (screenmode == RunScreen) screenmode = FinishScreen;
  UpdateView();
  return true;
}

bool Record::EraseLastClick(Button*) {
  if (PathPoints() > 0) {
    actpat->RemoveLastPoint();
    // In contour mode the last laid piece and its angle go with the point, keeping fullpats and
    // lastangle in step with the path.
    if (Contour() && !fullpats.empty()) {
      fullpats.pop_back();
      if (!lastangle.empty()) lastangle.pop_back();
    }
  } else {
    // With no points left the button only drops the preview.
    linepatexists = false;
  }
  UpdateView();
  RedrawView();
  return true;
}

bool Record::RestartClick(Button*) {
  // Any answer but Yes leaves the work as it was and returns false.
  if (gui::widgets::MessageBox("MBSureRestart", true)
          .Popup("Are you sure you want to restart?", "(Your design will be lost)", "Yes", "No", "") != "Yes")
    return false;
  if (Contour()) {
    adjustmode = None;
    fullpats.clear();
    // The angle read-out compares with the last entry: one is always there.
    lastangle.assign(1, 0.0f);
  }
  ClearPath();
  linepatexists = false;
  showplusminus = showupdown = showleftright = signchange = showauxkeypad = false;
  for (const char* name : {"Record.eraselast.but", "Record.restart.but", "Record.finished.but"})
    HideWidget(name, false);
  actpat->Init();
  // Recording goes back to waiting for Start; digitising and contour work keep running.
  screenmode = Glob::ifmgr->currentmode == RecordMode ? IdleScreen : RunScreen;
  UpdateView();
  RedrawView();
  return true;
}

// A drag adjusts the piece from the values it had at touch-down.
bool Record::OnMouseButtonDown(const SDL_MouseButtonEvent*) {
  if (curzoomstate != ZoomOff || adjustmode == None) return true;
  // Baselines that OnMouseMotion adds the drag distance to.
  patternheight0 = patternheight;
  vshift0 = vshift;
  hshift0 = hshift;
  return false;
}

bool Record::OnMouseButtonUp(const SDL_MouseButtonEvent*) { return false; }
