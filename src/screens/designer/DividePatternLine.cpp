/*
 * Keeps the DividePattern screen's dividing line and finishes the division. The line starts across
 * the first selected pattern. It is shifted by drag or by the up and down arrows, and turned about
 * its midpoint by drag or by the rotate buttons; the gap changes by horizontal drag or by the side
 * arrows. Line changes pass through LineChanged, which recalculates `divided` before the read-outs
 * and the drawing are refreshed. FinishedClick checks that division and, once it is accepted,
 * replaces the source pattern in the quilt with the built pieces and ends the modal run.
 */
#include <cmath>
#include <cstdio>
#include <string>

#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/MessageBox.h"
#include "gui/widgets/SettingsWidget.h"
#include "model/QuiltManager.h"
#include "mrlib/mrlib.h"
#include "screens/designer/DividePattern.h"
#include "view/View.h"

using entities::Line;
using entities::Point;

namespace {

// A rotation drag starts no nearer the line's midpoint than this, in pixels.
const int kRotationReach = 20;
// One press of the gap arrows, in inches.
const float kGapStep = 0.05f;
// Just under a full turn: the read-out wraps to 0 from here.
const double kFullTurn = 2 * M_PI - M_PI / 360;

Point Midpoint(const Line& line) { return (line.ps[0] + line.ps[1]) / 2; }

}  // namespace

// Only the front of the current patterns is used; with none selected the line is left as it was.
// Example: length 4, centre x 10, miny 2 and maxy 6 give a line from (8, 4) to (12, 4).
void DividePattern::InitDivideLine() {
  PatternManagerPtr pattern = Glob::qmgr->curpats.empty() ? PatternManagerPtr() : Glob::qmgr->curpats.front();
  if (!pattern) return;
  pattern->CalcTrans(0);
  const float y = (pattern->miny + pattern->maxy) / 2;
  const float x = pattern->center.x;
  divideline = Line(Point(x - basedividelinelength / 2, y), Point(x + basedividelinelength / 2, y));
}

// Only the second end is turned, by the negated angle. The line is then rebuilt about the
// unchanged midpoint at the base length, and the read-out takes the same angle.
void DividePattern::RotateDivideLine(float rotrads) {
  printf("DividePattern::RotateDivideLine(rotrads: %f)\n", rotrads);
  const Point mid = Midpoint(divideline);
  Point end = divideline.ps[1];
  mrlib::rotatearoundpointr(end.x, end.y, -rotrads, mid.x, mid.y);
  // Built again from the midpoint so that turning never changes the line's length or place.
  Point direction = end - mid;
  direction.Normalise();
  const Point half = direction * (basedividelinelength / 2);
  divideline = Line(mid - half, mid + half);
  UpdateRotationDisplay(rotrads);
}

// Keeps the read-out between 0 and just under a full turn, wrapping at most once per call.
// Example: 6.2 plus 0.1 is 6.3, which is above about 6.2745, so it becomes about 0.017; 0.05 minus
// 0.1 becomes about 6.233.
void DividePattern::UpdateRotationDisplay(float anglediff) {
  double a = double(rotationdisplay) + anglediff;
  if (a > kFullTurn)
    a -= 2 * M_PI;
  else if (a < 0)
    a += 2 * M_PI;
  rotationdisplay = float(a);
}

void DividePattern::LineChanged() {
  // CalcDivide runs first so that the read-outs and the drawing show the division of the line as
  // it now lies.
  CalcDivide();
  UpdateView();
  RedrawView();
}

void DividePattern::Shift(float dx, float dy) {
  for (Point& end : divideline.ps) end = end + Point(dx, dy);
  LineChanged();
}

// In Rotate mode the midpoint is turned into View pixels, with y counted down from the top. A
// press whose horizontal plus vertical distance to it is under kRotationReach is refused, since
// near the midpoint a small finger movement swings the angle widely. Example: midpoint at (300,
// 400), press at (310, 405): 10 + 5 = 15, so it is refused. A press further away records the ray
// from the midpoint to the touch as the starting angle.
bool DividePattern::OnMouseButtonDown(const SDL_MouseButtonEvent* event) {
  rotationactive = false;
  if (dividemode == Rotate && Glob::view) {
    const View& view = *Glob::view;
    const Point mid = Midpoint(divideline);
    const int midx = int(std::lround((mid.x - view.startx) * view.dpi));
    const int midy = view.Height() - int(std::lround((mid.y - view.starty) * view.dpi));
    if (std::abs(midx - event->x) + std::abs(midy - event->y) < kRotationReach) {
      printf("DividePattern::OnMouseButtonDown() Rotation NOT activated due to being to close to center point.\n");
    } else {
      lastrotline = Line(mid, Screen::TouchInches(event->x, event->y));
      rotationactive = true;
    }
  }
  RedrawView();
  return true;
}

bool DividePattern::OnMouseMotion(const SDL_MouseMotionEvent* event) {
  if (!mouseDown || curzoomstate != ZoomOff || !Glob::view) return true;
  const float dpi = Glob::view->dpi;
  // Pixel steps become inches through the dpi, with y flipped because screen y grows downward: at
  // 100 dpi a 50 pixel drag to the right is 0.5 inch.
  const float dx = (event->x - lastx) / dpi, dy = (lasty - event->y) / dpi;
  if (dividemode == Move) {
    for (Point& end : divideline.ps) end = end + Point(dx, dy);
  } else if (dividemode == Rotate && rotationactive) {
    const Line currotline(Midpoint(divideline), Screen::TouchInches(event->x, event->y));
    RotateDivideLine(currotline.AngleDiff(lastrotline));
    lastrotline = currotline;
  } else if (dividemode == Gap && FullStitching()) {
    gap += dx;
  }
  // The division is recalculated after every counted motion, whatever the mode.
  LineChanged();
  return true;
}

bool DividePattern::OnMouseButtonUp(const SDL_MouseButtonEvent*) {
  // The next press must qualify for rotation again.
  rotationactive = false;
  return false;
}

// One press moves the line by one View pixel, expressed in inches.
void DividePattern::OnUpClick() { Shift(0, 1 / Glob::view->dpi); }
void DividePattern::OnDownClick() { Shift(0, -1 / Glob::view->dpi); }

void DividePattern::OnLeftClick() {
  // Only the read-outs and the drawing are refreshed here; `divided` is not recalculated for the
  // new gap.
  gap -= kGapStep;
  UpdateView();
  RedrawView();
}

void DividePattern::OnRightClick() {
  gap += kGapStep;
  UpdateView();
  RedrawView();
}

// The step comes in degrees: 5 becomes about 0.0873 radians. Outside Rotate mode the line is not
// turned, but the division is still recalculated.
void DividePattern::OnRotateClick(float rotationstep) {
  if (curzoomstate == ZoomOff) OnZoomOff();
  if (dividemode == Rotate) RotateDivideLine(float(rotationstep * M_PI / 180));
  LineChanged();
}

// --- finishing ---

bool DividePattern::FinishedClick(gui::widgets::Button*) {
  gui::widgets::MessageBox msgbox("MBClosedPantoPattern", true);
  const auto tell = [&](const char* line1, const char* line2) { msgbox.Popup(line1, line2, "Continue", "", ""); };
  QuiltManager& quilt = *Glob::qmgr;
  // Returns false only here and for LineOutside; every other refusal, and the accepted finish,
  // return true.
  if (!divided.valid || quilt.curpats.empty()) {
    tell("The dividing line is outside of the pattern!", "Change the dividing line.");
    return false;
  }
  PatternManagerPtr srcpat = quilt.curpats.front();
  division::Finish finish;
  finish.open = OpenMode();
  finish.full = FullStitching();
  finish.jumpstitch = transtypesw->GetValString() == "Jumpstitch";
  finish.pantograph = pantomode;
  finish.linepattern = linepatternmode;
  finish.gap = gap;
  switch (division::CheckDivision(divided, divideline, finish, srcpat->width)) {
    case division::LineOutside:
      tell("The dividing line is outside of the pattern!", "Change the dividing line.");
      return false;
    case division::EndsTooClose:
      tell("Start and end points are too close!", "Change the dividing line.");
      return true;
    case division::EndsTooCloseGap:
      tell("Start and end points are too close!", "Change the dividing line or increase the gap.");
      return true;
    case division::LargeOverlap:
      if (msgbox.Popup("This pattern has large overlap.", "Do you want to continue?", "Continue", "Reject", "") ==
          "Reject")
        return true;
      // In divide mode, an overlap the user accepts may still leave no more than two pieces.
      if (!finish.open && divided.pieces.size() > 2) {
        tell("More than two segments .", "Change the dividing line.");
        return true;
      }
      break;
    case division::TooManyPieces:
      tell("More than two segments .", "Change the dividing line.");
      return true;
    case division::Usable:
      break;
  }
  int refused = -1;
  const std::vector<PatternManagerPtr> made =
      division::BuildPatterns(divided, divideline, finish, srcpat->GetName(), srcpat->comment, &refused);
  // An empty result means the pieces could not be built; the quilt is left unchanged.
  if (made.empty()) {
    tell("One of the segments cannot be used in Pantograph!", "Change the dividing line.");
    return true;
  }
  // The source pattern goes before its pieces are added, and the selection is cleared; the modal
  // result names the mode used.
  quilt.Remove(srcpat);
  for (const PatternManagerPtr& pattern : made) quilt.Add(pattern);
  quilt.curpats.clear();
  QuitModal(finish.open ? "open" : "divide");
  return true;
}
