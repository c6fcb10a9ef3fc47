// The distort tool: the envelope's handles, their drags and the mapping of
// the stitches into the envelope.
#include "screens/designer/Distort.h"

#include <algorithm>
#include <cstdio>

#include "app/core/Glob.h"
#include "gui/core/App.h"
#include "gui/widgets/Button.h"
#include "gui/widgets/Label.h"
#include "model/QuiltManager.h"
#include "model/Reshape.h"
#include "view/View.h"

using entities::Line;
using entities::Point;
using gui::core::Rect;

namespace {

// A handle or an edge is grabbed from closer than this.
const float kDistortGrabPixels = 20;
const Color kHandleColour(0x00B400FFu);
const Color kGrabbedEdgeColour(0xFF0000FFu);

// Needs at least four points, taken in fourpoint's order.
reshape::Handles AsHandles(const std::vector<Point>& four) { return {four[0], four[1], four[2], four[3]}; }

}  // namespace

// -1 in both means nothing is grabbed.
Distort::Distort() : FingerTool("Distort", "distort"), dragpoint(-1), dragline(-1) {}

void Distort::CreateScreen() {
  using gui::widgets::BoldLabel;
  using gui::widgets::Label;
  CreateToolWindow("Distort", "Touch and move the squares or the lines");
  new BoldLabel(win.get(), "instructions2.label", Rect(80, 80, 608, 30), "", Label::Center);
  (new gui::widgets::Button(win.get(), "reset.but", Rect(250, 262, 230, 57), "Reset Handles", mbtype, 20, true, 0))
      ->sigClick.connect(this, &Distort::ResetClick);
}

bool Distort::OnShow(bool) {
  ShowTool();
  showrotation = false;
  QuiltManager& quilt = *Glob::qmgr;
  const bool pattern = quilt.curpms.size() > 0 && quilt.curpms[0]->type == PointManagerType::PatternManager;
  SetTextWidget("Distort.instructions2.label", pattern ? "to distort the pattern." : "to distort the block.", false);
  ShowWidget("Distort.instructions2.label", false);
  InitVars();
  // Entering starts a fresh quilt undo history.
  quilt.ClearUndoStack();
  UpdateView();
  return true;
}

void Distort::OnHide(bool) {
  // The shape is baked before the undo stack is cleared, so undo can't step back past the bake.
  BakeSelection();
  if (Glob::view) Glob::view->SaveZoom();
  Glob::qmgr->ClearUndoStack();
}

void Distort::InitVars() {
  dragpoint = dragline = -1;
  QuiltManager& quilt = *Glob::qmgr;
  {
    // The bounding box is read while the WorkingSet is alive; the handles start on its corners.
    WorkingSet set(*this);
    const float minx = quilt.GetMinXCur(), maxx = quilt.GetMaxXCur();
    const float miny = quilt.GetMinYCur(), maxy = quilt.GetMaxYCur();
    fourpoint = {Point(maxx, maxy), Point(minx, maxy), Point(minx, miny), Point(maxx, miny)};
    for (const Point& p : fourpoint) p.Print("backpoint");
  }
  // Each edge runs from the lower or left corner to the other: top is [1] to [0], and left is [2]
  // to [1].
  topline = Line(fourpoint[1], fourpoint[0]);
  bottomline = Line(fourpoint[2], fourpoint[3]);
  leftline = Line(fourpoint[2], fourpoint[1]);
  rightline = Line(fourpoint[3], fourpoint[0]);
}

void Distort::CalcDistort() {
  // The box is the reference rectangle {min x, min y, max x, max y} taken from the edges at the
  // last reset, while the handles give its current corners.
  const reshape::Box box{topline.ps[0].x, leftline.ps[0].y, topline.ps[1].x, leftline.ps[1].y};
  const reshape::Handles handles = AsHandles(fourpoint);
  QuiltManager& quilt = *Glob::qmgr;
  WorkingSet set(*this);
  for (unsigned i = 0; i < quilt.curpms.size(); ++i) {
    PointManager& item = *quilt.curpms[i];
    // The transformed points are rebuilt from the committed ones before each envelope, so moves
    // don't compound on earlier results.
    item.SetTainted();
    item.CalcTrans(0);
    reshape::Envelope(box, handles, item.pointstran);
  }
}

// --- touches ---

bool Distort::OnMouseButtonDown(const SDL_MouseButtonEvent* button) {
  // Ignored while zooming or when TouchCounts rejects the position.
  if (curzoomstate != ZoomOff || !TouchCounts(button->x, button->y)) return true;
  const Point touch = Inches(button->x, button->y);
  const float dpi = Glob::view->dpi;
  dragpoint = dragline = -1;
  // Handles are tried before edges, so a touch near a corner grabs the corner. The first candidate
  // within reach wins, not the nearest.
  for (int i = 0; i < 4 && dragpoint < 0; ++i)
    if (fourpoint[i].DistanceTo(touch) * dpi < kDistortGrabPixels) {
      dragpoint = i;
      printf("Detected near point: %d\n", i);
    }
  for (int i = 0; i < 4 && dragpoint < 0 && dragline < 0; ++i)
    if (Line(fourpoint[i], fourpoint[(i + 1) % 4]).DistanceTo(touch) * dpi < kDistortGrabPixels) {
      dragline = i;
      printf("Detected mousedown on line: %d\n", i);
    }
  if (dragpoint >= 0 || dragline >= 0) {
    // The quilt state and the handles are pushed together, so UndoClick pops both in step; a press
    // that grabs nothing pushes neither.
    Glob::qmgr->PushUndoStack();
    undofourpoint.push_back(fourpoint);
  }
  CalcDistort();
  UpdateView();
  RedrawView();
  return true;
}

bool Distort::OnMouseMotion(const SDL_MouseMotionEvent* motion) {
  if (!mouseDown || curzoomstate != ZoomOff) return true;
  if (dragpoint >= 0) {
    // A grabbed handle jumps to the finger.
    fourpoint[dragpoint] = Inches(motion->x, motion->y);
  } else if (dragline >= 0) {
    // An edge moves by the step since the last motion, and both its handles move the same amount.
    const Point move = Inches(motion->x, motion->y) - Inches(lastx, lasty);
    fourpoint[dragline] += move;
    fourpoint[(dragline + 1) % 4] += move;
  } else {
    return true;
  }
  CalcDistort();
  RedrawView();
  return true;
}

bool Distort::OnMouseButtonUp(const SDL_MouseButtonEvent*) {
  dragpoint = dragline = -1;
  RedrawView();
  return true;
}

// --- buttons ---

// The popped quilt already holds the shape that goes with the handles.
bool Distort::UndoClick(gui::widgets::Button*) {
  // The handles are restored only when a copy was saved, but the quilt stack is popped regardless.
  if (!undofourpoint.empty()) {
    fourpoint = undofourpoint.back();
    undofourpoint.pop_back();
  }
  {
    WorkingSet set(*this, false);
    Glob::qmgr->PopUndoStack();
  }
  showkeypad = false;
  curzoomstate = ZoomOff;
  OnZoomOff();
  UpdateView();
  return true;
}

// Every selected item keeps its bend, not only the first.
bool Distort::ResetClick(gui::widgets::Button*) {
  // The current bend is committed first, so the new box is drawn around the bent shape.
  BakeSelection();
  InitVars();
  Glob::qmgr->ClearUndoStack();
  UpdateView();
  RedrawView();
  return true;
}

// --- zoom ---

void Distort::OnZoomOn() {
  FingerTool::OnZoomOn();
  HideWidget("Distort.instructions2.label", false);
}

void Distort::OnZoomOff() {
  FingerTool::OnZoomOff();
  ShowWidget("Distort.instructions2.label", false);
}

void Distort::ZoomFull() {
  QuiltManager& quilt = *Glob::qmgr;
  quilt.CalcDimensions();
  // Does nothing unless the quilt spans more than 0.1 inch in at least one direction.
  if (!(quilt.maxx - quilt.minx > 0.1f || quilt.maxy - quilt.miny > 0.1f)) return;
  float minx = quilt.minx, miny = quilt.miny, maxx = quilt.maxx, maxy = quilt.maxy;
  // The view widens to include handles dragged outside the quilt.
  for (const Point& p : fourpoint) {
    minx = std::min(minx, p.x), miny = std::min(miny, p.y);
    maxx = std::max(maxx, p.x), maxy = std::max(maxy, p.y);
  }
  if (Glob::view) Glob::view->CalcDisplay(minx, miny, maxx - minx, maxy - miny, true, 10);
}

// --- drawing ---

bool Distort::OnBlit() {
  DrawQuiltAndReference();
  View& view = *Glob::view;
  for (int i = 0; i < 4; ++i) {
    view.DrawSquarePoint(view.ScreenX(fourpoint[i].x), view.ScreenY(fourpoint[i].y), kHandleColour, 2);
    // The grabbed edge is drawn red and thicker, and a grabbed handle also gets a circle.
    const bool grabbed = i == dragline;
    view.DrawLine(Line(fourpoint[i], fourpoint[(i + 1) % 4]), grabbed ? kGrabbedEdgeColour : kHandleColour,
                  grabbed ? 3 : 1);
  }
  if (dragpoint >= 0) view.DrawCirclePoint(fourpoint[dragpoint], kHandleColour, 3);
  return true;
}
