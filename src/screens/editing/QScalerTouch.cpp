// The modify screen's touches on the View: each touch-down is one undo step,
// the drag transforms the edited item live by mode.
#include <cmath>

#include "app/core/Glob.h"
#include "model/QuiltManager.h"
#include "mrlib/mrlib.h"
#include "screens/editing/QScaler.h"
#include "view/View.h"

namespace {

// A touch picks an own snap point from closer than this; a dragged snap
// point lands on another object's snap point from closer than the second.
const float kFingerReachPixels = 40;
const float kScalerSnapPixels = 20;
// Moving the finger this many pixels farther from the placement point adds
// 1.0 to the factor.
const double kPixelsPerFactor = 500;

float Angle(entities::Point v) { return mrlib::calcangle(v.x, v.y); }

entities::Point Minus(entities::Point a, entities::Point b) { return entities::Point(a.x - b.x, a.y - b.y); }

}  // namespace

// Finds the edited item's snap point nearest the touch and within kFingerReachPixels, comparing
// inch distance times dpi. At 200 dpi, 0.2 in gives exactly 40 px and is refused. The index goes
// into view.cursnap, which is -1 when nothing is in reach and is also the return value. *picked is
// written only on a hit.
int QScaler::PickOwnSnapPoint(entities::Point touch, entities::Point* picked) {
  const PointList snaps = EditedItem()->GetSnapPoints();
  View& view = *Glob::view;
  view.cursnap = -1;
  float best = 10000;
  for (size_t i = 0; i < snaps.ps.size(); ++i) {
    const float d = snaps.ps[i].DistanceTo(touch);
    if (d < best && d * view.dpi < kFingerReachPixels) {
      view.cursnap = int(i);
      best = d;
    }
  }
  if (view.cursnap >= 0) *picked = snaps.ps[size_t(view.cursnap)];
  return view.cursnap;
}

// Scans every block and pattern except the first current one of the kind being edited. *found
// takes the nearest point even when it is too far, so callers must reset their target when this
// returns false. With no other objects, *found is left untouched and the result is false.
bool QScaler::ForeignSnapPoint(entities::Point probe, entities::Point* found) {
  QuiltManager& quilt = *Glob::qmgr;
  float best = 100000;
  auto visit = [&](PointManager* object) {
    for (const entities::Point& s : object->GetSnapPoints().ps) {
      const float d = s.DistanceTo(probe);
      if (d < best) best = d, *found = s;
    }
  };
  for (const BlockManagerPtr& block : quilt.blocks)
    if (!(scalertype == Block && !quilt.curblocks.empty() && block == quilt.curblocks[0])) visit(block.get());
  for (const PatternManagerPtr& pattern : quilt.patterns)
    if (!(scalertype == Pattern && !quilt.curpats.empty() && pattern == quilt.curpats[0])) visit(pattern.get());
  return best * Glob::view->dpi < kScalerSnapPixels;
}

// Only runs when the grid is on and snapping to it is on. The grid mode sets steps per unit: Grid1
// gives 1, Grid12 gives 2, any other mode gives 4. For example, x = 1.3 with 4 steps gives
// round(5.2)/4 = 1.25.
bool QScaler::GridRounding(entities::Point* p) const {
  if (curgridstate != GridOn || cursnapgridmode != SnapGridOn) return false;
  const float per = curgridmode == Grid1 ? 1 : curgridmode == Grid12 ? 2 : 4;
  p->x = std::round(p->x * per) / per;
  p->y = std::round(p->y * per) / per;
  return true;
}

// Records the state each drag mode measures from.
bool QScaler::OnMouseButtonDown(const SDL_MouseButtonEvent* e) {
  PointManager* item = EditedItem();
  if (curzoomstate != ZoomOff || !item || !Glob::view) return true;
  // Each touch-down is one undo step, except in None, Stretch1 and StartEnd modes.
  if (scalermode != None && scalermode != Stretch1 && scalermode != StartEnd) Glob::qmgr->PushUndoStack();
  View& view = *Glob::view;
  const entities::Point touch = Screen::TouchInches(e->x, e->y);
  switch (scalermode) {
    case Width:
    case Height:
    case Scale:
      scalexstart0 = item->scalex;
      scaleystart0 = item->scaley;
      scalestart0 = item->scale;
      if (scalermode == Scale) item->CalcTrans(0);
      // The item's offset in screen pixels; DragFactor measures finger distances from it.
      centx0 = view.ScreenX(item->offset.x);
      centy0 = view.ScreenY(item->offset.y);
      break;
    case Rotation:
      rotationstart0 = item->rotation;
      rotationcentx0 = item->offset.x;
      rotationcenty0 = item->offset.y;
      rotationdisplay0 = rotationdisplay;
      buttondownrot0 = Angle(Minus(touch, entities::Point(rotationcentx0, rotationcenty0)));
      break;
    case Move:
    case Stretch1:
    case Stretch2: {
      if (needledrag) break;
      rotationstart0 = item->rotation;
      scalestart0 = item->scale;
      centerstartx0 = item->offset.x;
      centerstarty0 = item->offset.y;
      entities::Point picked;
      const int i = PickOwnSnapPoint(touch, &picked);
      // With no own snap point under the finger, the stretch mode stays as it is.
      if (i < 0) break;
      snapon = true;
      // Stretching is a chain of modes. The first touch fixes the anchor (Stretch1 to Stretch2),
      // and a second, distinct point starts dragging (Stretch3). Release returns to Stretch2, so
      // each new touch picks a new drag point about the same anchor.
      if (scalermode == Stretch1) {
        anchor = i;
        anchorp = picked;
        SetTextWidget("QScaler.instruction.label", "Now touch another snappoint of the pattern.", false);
        scalermode = Stretch2;
      } else if (scalermode == Stretch2) {
        const float dx = anchorp.x - picked.x, dy = anchorp.y - picked.y;
        // The squared inch distance must exceed 2/dpi. At 200 dpi that is 0.01, about 0.1 in
        // apart. This keeps the divisor in DragStretch from being zero.
        if (dx * dx + dy * dy > 2 / view.dpi) {
          drag = i;
          dragp = picked;
          SetTextWidget("QScaler.instruction.label", "Stretch the pattern.", false);
          scalermode = Stretch3;
          view.Update();
        }
      }
      break;
    }
    default:
      break;
  }
  return true;
}

bool QScaler::OnMouseMotion(const SDL_MouseMotionEvent* e) {
  PointManager* item = EditedItem();
  // Motion is ignored unless a button is held, zoom is off and an item is being edited.
  if (!mouseDown || curzoomstate != ZoomOff || !item || !Glob::view) return true;
  if (scalermode == StartEnd) {
    DragStartEnd(e->x, e->y);
    return false;
  }
  switch (scalermode) {
    case Width:
      DragFactor(&PointManager::scalex, scalexstart0, e->x, e->y);
      break;
    case Height:
      DragFactor(&PointManager::scaley, scaleystart0, e->x, e->y);
      break;
    case Scale:
      DragFactor(&PointManager::scale, scalestart0, e->x, e->y);
      break;
    case Rotation:
      DragRotation(Screen::TouchInches(e->x, e->y));
      break;
    case Move:
      if (!needledrag) DragMove(e->x, e->y);
      break;
    case Stretch3:
      DragStretch(Screen::TouchInches(e->x, e->y));
      break;
    default:
      break;
  }
  Glob::view->Update();
  UpdateLabels();
  return false;
}

void QScaler::DragFactor(float PointManager::*factor, float start, int x, int y) {
  // For example, with start 1.0, the finger 100 px from the centre at touch-down and 350 px now,
  // the factor is (350-100)/500 + 1.0 = 1.5. Results of zero or below are dropped, so the factor
  // stays positive.
  const double d0 = std::hypot(double(mouseDownX) - centx0, double(mouseDownY) - centy0);
  const double d1 = std::hypot(double(x) - centx0, double(y) - centy0);
  const double v = (d1 - d0) / kPixelsPerFactor + start;
  if (v > 0) SetFactor(factor, float(v));
}

// The turn is the change of the finger's angle around the offset recorded at touch-down. Mirrored
// items turn the opposite way, and the displayed value moves opposite to the turn from its own
// start.
void QScaler::DragRotation(entities::Point touch) {
  PointManager* item = EditedItem();
  const float a = Angle(Minus(touch, entities::Point(rotationcentx0, rotationcenty0)));
  const float turn = a - buttondownrot0;
  const float u = Mirrored(*item) ? rotationstart0 - turn : rotationstart0 + turn;
  rotationdisplay = WholeDegrees(WrapAngle(buttondownrot0 - a + rotationdisplay0));
  item->SetRotation(WholeDegrees(WrapAngle(u)), false);
}

// The offset follows the finger, with screen y subtracted because it grows downward. If a snap
// point is held, the item is then shifted so that point lands on a foreign snap point or on the
// grid. For example, held (2.1, 3.0) and target (2.0, 3.0) shift the offset by (-0.1, 0).
void QScaler::DragMove(int x, int y) {
  PointManager* item = EditedItem();
  const float dpi = Glob::view->dpi;
  item->offset = entities::Point(centerstartx0 + (x - mouseDownX) / dpi, centerstarty0 - (y - mouseDownY) / dpi);
  item->tainted = true;
  item->CalcTrans(0);
  const int held = Glob::view->cursnap;
  if (held < 0) return;
  const PointList snaps = item->GetSnapPoints();
  if (size_t(held) >= snaps.ps.size()) return;
  const entities::Point g = snaps.ps[size_t(held)];
  entities::Point target = g;
  snapped = false;
  if (snapon) snapped = ForeignSnapPoint(g, &target);
  if (!snapped) {
    target = g;
    snapped = GridRounding(&target);
  }
  if (snapped) {
    item->offset = Minus(item->offset, Minus(g, target));
    item->tainted = true;
  }
  snapped = false;
}

// Rotation is the change of angle from anchor-to-drag-point to anchor-to-target. Scale is
// multiplied by the ratio of their lengths, so a drag point 2 in from the anchor moved to 3 in
// scales by 1.5. The offset is then corrected so the anchor snap point stays at anchorp.
void QScaler::DragStretch(entities::Point touch) {
  PointManager* item = EditedItem();
  entities::Point target = touch;
  snapped = ForeignSnapPoint(touch, &target);
  if (!snapped) {
    target = touch;
    snapped = GridRounding(&target);
  }
  const float delta = Angle(Minus(target, anchorp)) - Angle(Minus(dragp, anchorp));
  rotationdisplay = WrapAngle(rotationstart0 - delta);
  item->SetRotation(WrapAngle(Mirrored(*item) ? rotationstart0 - delta : rotationstart0 + delta), false);
  SetFactor(&PointManager::scale, target.DistanceTo(anchorp) * scalestart0 / dragp.DistanceTo(anchorp));
  const PointList snaps = item->GetSnapPoints();
  if (anchor >= 0 && size_t(anchor) < snaps.ps.size()) {
    const entities::Point now = snaps.ps[size_t(anchor)];
    item->offset = entities::Point(item->offset.x + anchorp.x - now.x, item->offset.y + anchorp.y - now.y);
    item->tainted = true;
  }
}

bool QScaler::OnMouseButtonUp(const SDL_MouseButtonEvent*) {
  if (scalermode == Stretch3) {
    scalermode = Stretch2;
    SetTextWidget("QScaler.instruction.label", "Now touch another snappoint of the pattern.", false);
  }
  // The held snap point is released unless grabbed is set.
  if (!grabbed && Glob::view) Glob::view->cursnap = -1;
  if (Glob::view) Glob::view->Update();
  return false;
}
