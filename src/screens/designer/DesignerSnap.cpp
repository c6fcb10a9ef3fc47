// Snapping on the modify page: the grabbed point of what is dragged lands on
// a point of another element or on a grid point.
#include <cmath>
#include <cstdio>
#include <iostream>

#include "app/core/Glob.h"
#include "gui/widgets/SettingsWidget.h"
#include "model/QuiltManager.h"
#include "screens/designer/Designer.h"
#include "view/View.h"

using entities::Point;

namespace {

// Screen-pixel radii, divided by dpi: a snap source is grabbed within 30 px of the touch, and a
// target attracts the finger within 40 px.
const float kGrabPixels = 30, kTargetPixels = 40;

// An element's first and last stitch and its centre, when it has stitches.
void AddEnds(std::vector<Designer::SnapPoint>& set, PointManager& pm) {
  // Requires a non-empty first list. The last list's last stitch is added only when that list has
  // points, and the centre always follows.
  if (pm.pointstran.empty() || pm.pointstran[0].ps.empty()) return;
  set.emplace_back(pm.pointstran[0][0], true, true);
  if (!pm.pointstran.back().ps.empty()) set.emplace_back(pm.pointstran.back().back(), true, true);
  set.emplace_back(pm.center, true, true);
}

}  // namespace

void Designer::UpdateSnapFrom() {
  // The sources depend on the page: the first grabbed control point, the four Distort corners, or,
  // for Move/Scale and Rotate, each selected element's ends plus nine points of the selection's
  // box.
  snapfrom.clear();
  if (activescreen != "modify" || !Glob::qmgr) return;
  if (mode == "controlpoints") {
    if (!mcp.empty() && !mcp[0].points.empty()) snapfrom.emplace_back(mcp[0].GetPoint(0), true, true);
    return;
  }
  if (mode != "elements") return;
  const std::string tool = modifyelementmodesw->GetValString();
  if (tool == "Distort") {
    for (const Point& corner : mes.rect) snapfrom.emplace_back(corner, true, true);
    return;
  }
  if (tool != "Move/Scale" && tool != "Rotate") return;
  QuiltManager& q = *Glob::qmgr;
  for (unsigned i = 0; i < q.curpms.size(); i++) AddEnds(snapfrom, *q.curpms[i]);
  const float minx = q.GetMinXCur(), miny = q.GetMinYCur(), maxx = q.GetMaxXCur(), maxy = q.GetMaxYCur();
  const float midx = q.GetMidXCur(), midy = q.GetMidYCur();
  // The box's centre, corners and edge midpoints are added as non-clickable, so FindSnapPoint with
  // clickable true never picks them.
  for (const Point& p : {Point(midx, midy), Point(maxx, maxy), Point(minx, maxy), Point(minx, miny), Point(maxx, miny),
                         Point(maxx, midy), Point(midx, maxy), Point(minx, midy), Point(midx, miny)})
    snapfrom.emplace_back(p, false, false);
}

// Hidden elements (members of a group) are never targets: ungrouping would
// overwrite an edit made on them.
void Designer::UpdateSnapTo() {
  puts("Designer::UpdateSnapTo()");
  snapto.clear();
  QuiltManager* q = Glob::qmgr.get();
  // Control-point targets are every effect point of visible elements, except points equal to the
  // dragged point's starting position.
  if (activescreen == "modify" && q && mode == "controlpoints" && snappoint != -1) {
    for (unsigned i = 0; i < q->pms.size(); i++) {
      PointManager& pm = *q->pms[i];
      if (!pm.IsVisible()) continue;
      for (const PointList& list : pm.epointstran)
        for (const Point& p : list.ps)
          if (!(p == snappointoriginal)) snapto.emplace_back(p, true, true);
    }
  } else if (activescreen == "modify" && q && mode == "elements" &&
             modifyelementmodesw->GetValString() != "Distort") {
    for (unsigned i = 0; i < q->pms.size(); i++) {
      PointManager& pm = *q->pms[i];
      bool selected = false;
      // Selection is tested by internal name, so a selected element is never its own target.
      for (unsigned j = 0; j < q->curpms.size() && !selected; j++) selected = q->curpms[j]->GetIName() == pm.GetIName();
      if (!selected && pm.IsVisible()) AddEnds(snapto, pm);
    }
  }
  std::cout << "snapto.size(): " << snapto.size() << "\n";
}

int Designer::FindSnapPoint(Point p, bool setiffound, bool clickable) {
  // Returns the nearest source of the requested clickable kind within the grab radius, or -1. With
  // setiffound set, a miss also sets snappoint to -1.
  float bestdistance = kGrabPixels / Glob::view->dpi;
  int best = -1;
  for (size_t i = 0; i < snapfrom.size(); i++) {
    if (snapfrom[i].clickable != clickable) continue;
    const float d = snapfrom[i].DistanceTo(p);
    if (d < bestdistance) {
      bestdistance = d;
      best = int(i);
    }
  }
  if (setiffound) SetSnapPoint(best);
  return best;
}

void Designer::SetSnapPoint(int i) {
  snappoint = i;
  // An out-of-range index leaves snappointoriginal as it was.
  if (i >= 0 && size_t(i) < snapfrom.size()) snappointoriginal = snapfrom[size_t(i)];
}

// A target strictly nearer to the finger than the grid point wins; at equal
// distance the grid point does.
Point Designer::SnapFinger(Point real) {
  if (snappoint == -1) return real;
  const bool grid = curgridstate == GridOn && cursnapgridmode == SnapGridOn;
  // With the grid off, g lies far away, so any target within reach wins.
  Point g(-10000, -10000);
  if (grid) {
    // Grid steps per inch: Grid1 gives 1, Grid12 gives 2, any other mode 4. For example, x = 1.37
    // at 4 steps gives round(5.48) = 5, which is 1.25.
    const float per = curgridmode == Grid1 ? 1 : curgridmode == Grid12 ? 2 : 4;
    g = Point(std::round(real.x * per) / per, std::round(real.y * per) / per);
  }
  const SnapPoint* target = nullptr;
  float best = kTargetPixels / Glob::view->dpi;
  for (const SnapPoint& t : snapto) {
    const float d = t.DistanceTo(real);
    if (d < best) {
      best = d;
      target = &t;
    }
  }
  const float gdistance = g.DistanceTo(real);
  // The offset is added back, so the result is where the finger must be for the grabbed point to
  // sit exactly on the target or grid point.
  if (target && best < gdistance) return Point(target->x + snappointoffset.x, target->y + snappointoffset.y);
  if (grid) return Point(g.x + snappointoffset.x, g.y + snappointoffset.y);
  return real;
}

void Designer::SetSnapPointOffset(Point touch) {
  if (snappoint < 0 || size_t(snappoint) >= snapfrom.size()) {
    snappointoffset = Point();
    return;
  }
  const SnapPoint& s = snapfrom[size_t(snappoint)];
  // The offset runs from the grabbed source to the touch, and it is zero when no source is
  // grabbed.
  snappointoffset = Point(touch.x - s.x, touch.y - s.y);
  printf("Setting snappointoffset: %f %f\n", snappointoffset.x, snappointoffset.y);
}
