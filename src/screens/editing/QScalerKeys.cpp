// The modify screen's keys: typed values, plus and minus steps, the rotate
// key and the arrow nudges. A run of key steps is one undo step.
#include <cmath>

#include "app/DideveRid.h"
#include "app/core/Glob.h"
#include "gui/widgets/SettingsWidget.h"
#include "model/QuiltManager.h"
#include "screens/editing/QScaler.h"
#include "view/View.h"

namespace {

const double kScalerPi = 3.141592653589793;
// Sizes of 0.001 in or less cannot be scaled to a length.
const float kNoSize = 0.001f;

}  // namespace

float QScaler::WrapAngle(float u) {
  if (u > 6.274458660919615f) return u - 6.283185307179586f;
  if (u < 0) return u + 6.283185307179586f;
  return u;
}

float QScaler::WholeDegrees(float u) { return float(std::round(double(u) * 180 / kScalerPi) * kScalerPi / 180); }

bool QScaler::Mirrored(const PointManager& item) { return item.flipx != item.flipy; }

void QScaler::Redraw() {
  if (Glob::view) Glob::view->Update();
  UpdateLabels();
}

void QScaler::SnapshotOnceForKeys() {
  if (incremental) return;
  Glob::qmgr->PushUndoStack();
  incremental = true;
}

// Sets a factor of the edited item, and takes it back when the item has
// become too small.
void QScaler::SetFactor(float PointManager::*factor, float value) {
  PointManager* item = EditedItem();
  const float old = item->*factor;
  item->*factor = value;
  item->tainted = true;
  if (ObjectTooSmall()) {
    item->*factor = old;
    item->tainted = true;
    item->CalcTrans(0);
  }
}

void QScaler::OnViewKeypadEnter(float v) {
  if (activescreen == "Config") {
    config2sw->SetVal(v, true, true);
    Glob::app->SetFloat("clipping.patternlosspercent", v);
  }
  incremental = false;
  Glob::qmgr->PushUndoStack();
  PointManager* item = EditedItem();
  if (!item) return;
  item->CalcTrans(0);
  switch (scalermode) {
    case Width:
      // A flat item has no width to scale to the typed one.
      if (item->width > kNoSize) SetFactor(&PointManager::scalex, item->scalex * v / item->width);
      break;
    case Height:
      if (item->height > kNoSize) SetFactor(&PointManager::scaley, item->scaley * v / item->height);
      break;
    case Rotation: {
      // Reduced in floating point, so that no typed value overflows.
      double c = -double(v);
      if (c > 360) c -= 360 * std::trunc(c / 360);
      const float r = float(c * kScalerPi / 180);
      rotationdisplay = std::fabs(r);
      item->SetRotation(r, false);
      break;
    }
    case Scale:
      if (v > 0.99999f) SetFactor(&PointManager::scale, v / 100);
      break;
    default:
      break;
  }
  Redraw();
}

void QScaler::OnPlusClick() { StepKey(+1); }

void QScaler::OnMinusClick() { StepKey(-1); }

void QScaler::StepKey(int direction) {
  if (activescreen == "Config") {
    if (direction > 0)
      Screen::OnPlusClick();
    else
      Screen::OnMinusClick();
    return;
  }
  SnapshotOnceForKeys();
  PointManager* item = EditedItem();
  if (!item) return;
  item->CalcTrans(0);
  switch (scalermode) {
    case Width:
      // The width goes down to the grid line at or below it, the height to
      // the nearest one, before the step.
      if (!StepSize(&PointManager::scalex, item->width, 0.1f, direction)) return;
      break;
    case Height:
      if (!StepSize(&PointManager::scaley, item->height, 0.5f, direction)) return;
      break;
    case Rotation:
      TurnByKey(direction * rotationstep);
      break;
    case Scale:
      if (direction > 0) {
        item->scale += 0.01f;
        item->tainted = true;
      } else if (item->scale > 0.01f) {
        SetFactor(&PointManager::scale, item->scale - 0.01f);
      }
      break;
    default:
      return;
  }
  Redraw();
}

// One 0.05-in step of a size from the grid line the size is brought to;
// false for a size too small to scale.
bool QScaler::StepSize(float PointManager::*factor, float size, float bias, int direction) {
  if (size <= kNoSize) return false;
  PointManager* item = EditedItem();
  const float target = std::trunc(size * 20 + bias) / 20 + direction * 0.05f;
  if (direction > 0) {
    item->*factor = item->*factor * target / size;
    item->tainted = true;
  } else {
    SetFactor(factor, item->*factor * target / size);
  }
  return true;
}

// Plus turns like the rotate key: the read-out up, the item's rotation down
// (up for a mirrored item).
void QScaler::TurnByKey(float degrees) {
  PointManager* item = EditedItem();
  const float turn = float(degrees * kScalerPi / 180);
  const float rotation = Mirrored(*item) ? item->rotation + turn : item->rotation - turn;
  item->SetRotation(WholeDegrees(WrapAngle(rotation)), false);
  rotationdisplay = WholeDegrees(WrapAngle(rotationdisplay + turn));
}

void QScaler::OnRotateClick(float step) {
  SnapshotOnceForKeys();
  if (!EditedItem()) return;
  TurnByKey(step);
  Redraw();
}

void QScaler::OnUpClick() { Nudge(0, 1); }
void QScaler::OnDownClick() { Nudge(0, -1); }
void QScaler::OnLeftClick() { Nudge(-1, 0); }
void QScaler::OnRightClick() { Nudge(1, 0); }

// One View pixel at the current zoom. The drawn lists follow at once, so the
// nudge shows without a new transform.
void QScaler::Nudge(int dx, int dy) {
  SnapshotOnceForKeys();
  PointManager* item = EditedItem();
  if (item && scalermode == Move && Glob::view) {
    const float p = 1 / Glob::view->dpi;
    const entities::Point moved(item->offset.x + dx * p, item->offset.y + dy * p);
    const float mx = moved.x - item->offset.x, my = moved.y - item->offset.y;
    for (PointList& list : item->pointstran)
      for (entities::Point& q : list.ps) q.x += mx, q.y += my;
    item->piqt.Clean();
    item->tainted = true;
    item->offset = moved;
  }
  UpdateLabels();
  if (Glob::view) Glob::view->Update();
}
