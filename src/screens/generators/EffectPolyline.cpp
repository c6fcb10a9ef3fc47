/*
 * Edits a generated polyline: the base frame picks and drags control points, and a tap away from
 * them inserts a new one on the nearest segment. Two widgets store the segment distance and the
 * sharp-angle cut-off as pattern parameters before each recalculation.
 */
#include "screens/generators/EffectPolyline.h"

#include "app/core/Glob.h"
#include "gui/widgets/ScrollSetting.h"
#include "view/View.h"

using gui::core::Rect;

EffectPolyline::EffectPolyline()
    : ControlPointEditor("EffectPolyline", "Polyline Generator", "Polyline"), segdistsw(nullptr), sharpanglesw(nullptr) {}

void EffectPolyline::CreateControls() {
  // The base label comes first, then the two ranges: 0.1 to 5 (default 1) and 90 to 180 (default
  // 135).
  ControlPointEditor::CreateControls();
  segdistsw = AddValue(new gui::widgets::ScrollSetting(win.get(), "segdist.set", Rect(22, 122, 350, 57), 0.1f, 5.0f,
                                                       1.0f, 0.1f, "Segment Distance: ", "", 10),
                       0);
  sharpanglesw = AddValue(new gui::widgets::ScrollSetting(win.get(), "sharpangle.set", Rect(22, 192, 350, 57), 90.0f,
                                                          180.0f, 135.0f, 1.0f, "Sharp Angle CutOff: ", "", 10),
                          0);
  segdistsw->sigFloatChange.connect(this, &GeneratorScreen::RegenerateOnFloat);
  sharpanglesw->sigFloatChange.connect(this, &GeneratorScreen::RegenerateOnFloat);
}

// Both stored values reach their widgets before either is written back.
bool EffectPolyline::EnterValues() {
  curepointi = curepointj = -1;
  if (Param("segdist").Exists()) segdistsw->SetVal(float(Param("segdist").GetDouble()), false, false);
  if (Param("sharpangle").Exists()) sharpanglesw->SetVal(float(Param("sharpangle").GetDouble()), false, false);
  return true;
}

void EffectPolyline::GenerateEffect() {
  Param("segdist").SetDouble(segdistsw->GetValFloat());
  Param("sharpangle").SetDouble(sharpanglesw->GetValFloat());
  Recalculate();
}

// A control point is held only while the finger that picked it is down.
bool EffectPolyline::OnMouseMotion(const SDL_MouseMotionEvent* e) {
  if (!Glob::view) return true;
  const bool moved = curepointi != -1 && curepointj != -1;
  if (moved) MoveCurrentPoint(TouchPoint(e->x, e->y));
  if (moved || mouseDown) RedrawView();
  return true;
}

bool EffectPolyline::OnMouseButtonUp(const SDL_MouseButtonEvent* e) {
  // Either index still set means the press picked a point; that is a drag, and the pick is dropped
  // here.
  const bool dragged = curepointi != -1 || curepointj != -1;
  curepointi = curepointj = -1;
  if (dragged || !Glob::view) return false;
  // A tap that picked nothing inserts a point near the touch.
  if (InsertNearSegment(TouchPoint(e->x, e->y))) RedrawView();
  return false;
}

namespace {

float DistanceToSegment(entities::Point r, entities::Point a, entities::Point b) {
  const float bx = b.x - a.x, by = b.y - a.y;
  // t is the unnormalised projection of r onto a→b; compared with length2, it places the foot
  // before a, past b, or between them. For a = (0,0), b = (2,0) and r = (1,1), t is 2 of 4, so the
  // foot is (1,0) and the distance is 1.
  const float t = (r.x - a.x) * bx + (r.y - a.y) * by;
  const float length2 = bx * bx + by * by;
  // A zero-length segment gives t = 0 and the distance to a, so there is no division by zero.
  if (t <= 0) return r.DistanceTo(a);
  if (t >= length2) return r.DistanceTo(b);
  return r.DistanceTo(entities::Point(a.x + bx * t / length2, a.y + by * t / length2));
}

}  // namespace

bool EffectPolyline::InsertNearSegment(entities::Point r) {
  std::vector<PointList>& lists = CurrentPattern()->epointstran;
  float nearest = PickRadius();
  int list = -1, segment = -1;
  for (size_t i = 0; i < lists.size(); ++i)
    for (size_t j = 0; j + 1 < lists[i].size(); ++j) {
      const float d = DistanceToSegment(r, lists[i][j], lists[i][j + 1]);
      if (d <= nearest && (list == -1 || d < nearest)) {
        nearest = d;
        list = int(i);
        segment = int(j);
      }
    }
  if (list == -1) return false;
  // The new point goes between the segment's two ends.
  lists[list].insert(lists[list].begin() + segment + 1, r);
  Reshape();
  return true;
}
