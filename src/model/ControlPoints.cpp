/*
 * Keeps groups of taken points per element, each addressed by list and point number into the
 * element's editable lists. Drags, deletions and restores edit those lists in place and then call
 * TakeBackEdits to regenerate the element. AddControlPoint records each point's position when it
 * is taken, and DraggedPosition moves the point from there. DeleteControlPoints sorts its group,
 * so RestoreControlPoints can insert the points in ascending order. FitSelectionToBox separately
 * maps each selected element's offset into the new box and scales the selection to match.
 */
#include "model/ControlPoints.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "model/MultiPointManager.h"
#include "model/PointManager.h"

using entities::Point;

namespace {

// Below this (radians) an element counts as unturned; below kFlat (inches)
// an influence counts as none.
const float kTurned = 0.01f;
// kNoInfluence: influences at or below this move every point by the whole move.
const float kNoInfluence = 0.01f;

// AddControlPoint keeps one group per element, so the first match is the only one.
ControlPoints* GroupOf(std::vector<ControlPoints>& cp, PointManager* pm) {
  for (ControlPoints& group : cp)
    if (group.pm == pm) return &group;
  return nullptr;
}

// Compared before and after a regeneration to tell whether the lists were rebuilt.
std::vector<size_t> ListSizes(PointManager& pm) {
  std::vector<size_t> sizes;
  for (const PointList& list : EditablePoints(pm)) sizes.push_back(list.size());
  return sizes;
}

}  // namespace

// Elements with control points are edited through their transformed control points, others through
// their transformed stitches.
std::vector<PointList>& EditablePoints(PointManager& pm) { return pm.epoints.empty() ? pm.pointstran : pm.epointstran; }

bool HoldsPoint(PointManager& pm, unsigned a, unsigned b) {
  const std::vector<PointList>& lists = EditablePoints(pm);
  return a < lists.size() && b < lists[a].size();
}

Point ControlPoints::GetPoint(int i) const {
  // A null element or an out-of-range entry gives the default point.
  if (!pm || i < 0 || size_t(i) >= points.size()) return Point();
  const PointIndex& at = points[size_t(i)];
  if (!HoldsPoint(*pm, at.indexa, at.indexb)) return Point();
  return EditablePoints(*pm)[at.indexa][at.indexb];
}

void AddControlPoint(std::vector<ControlPoints>& cp, PointManager* pm, unsigned indexa, unsigned indexb,
                     float distance) {
  ControlPoints* group = GroupOf(cp, pm);
  if (!group) {
    // The group pointer is taken from the back after push_back, since the push may move the
    // vector.
    cp.push_back(ControlPoints{pm, {}});
    group = &cp.back();
  }
  group->points.push_back(ControlPoints::PointIndex{indexa, indexb, Point(), distance});
  // The taken position is read from the element at once; a stale index records the default point.
  group->points.back().p = group->GetPoint(int(group->points.size()) - 1);
}

void RemoveControlPoint(std::vector<ControlPoints>& cp, PointManager* pm, unsigned indexa, unsigned indexb) {
  ControlPoints* group = GroupOf(cp, pm);
  if (!group) return;
  for (auto it = group->points.begin(); it != group->points.end(); ++it)
    if (it->indexa == indexa && it->indexb == indexb) {
      group->points.erase(it);
      break;
    }
  // The group's position in the vector comes from pointer arithmetic; an emptied group is removed.
  if (group->points.empty()) cp.erase(cp.begin() + (group - cp.data()));
}

bool ContainsControlPoint(const std::vector<ControlPoints>& cp, PointManager* pm, unsigned indexa,
                          unsigned indexb) {
  for (const ControlPoints& group : cp) {
    if (group.pm != pm) continue;
    for (const ControlPoints::PointIndex& at : group.points)
      if (at.indexa == indexa && at.indexb == indexb) return true;
    // Only the element's one group is searched.
    return false;
  }
  return false;
}

Point DraggedPosition(Point p, Point move, float distance, float influence) {
  // Influence 2 and distance 0.5 give a share of 0.75, so a move of (1, 0) shifts the point by
  // 0.75 in x.
  const float share = influence > kNoInfluence ? (influence - distance) / influence : 1;
  return Point(p.x + move.x * share, p.y + move.y * share);
}

void TakeBackEdits(PointManager& pm) {
  // Without control points the edited transformed stitches are committed; otherwise the edited
  // transformed control points are taken back.
  if (pm.epoints.empty())
    pm.CommitTrans();
  else
    pm.UnCalcEPointsTran();
  pm.tainted = true;
  pm.CalcTrans(0);
}

bool DragControlPoints(const std::vector<ControlPoints>& cp, Point move, float influence) {
  for (const ControlPoints& group : cp) {
    // A group without an element stops the whole drag.
    if (!group.pm) return false;
    PointManager& pm = *group.pm;
    // Every index is checked before any write, so a group is never half moved.
    for (const ControlPoints::PointIndex& at : group.points)
      if (!HoldsPoint(pm, at.indexa, at.indexb)) return false;
    for (const ControlPoints::PointIndex& at : group.points)
      EditablePoints(pm)[at.indexa][at.indexb] = DraggedPosition(at.p, move, at.distance, influence);
    const std::vector<size_t> before = ListSizes(pm);
    TakeBackEdits(pm);
    // A changed list size means the indexes no longer address the same points.
    if (ListSizes(pm) != before) return false;
  }
  return true;
}

void DeleteControlPoints(ControlPoints& group) {
  // Sorting puts the points of a list in ascending order, so each removal only shifts points still
  // to come.
  std::sort(group.points.begin(), group.points.end());
  std::vector<PointList>& lists = group.pm->epointstran;
  std::map<uint32_t, uint32_t> removed;
  for (size_t j = 0; j < group.points.size(); j++) {
    const ControlPoints::PointIndex& at = group.points[j];
    printf("j: %d indexa: %d  indexb: %d\n", int(j), int(at.indexa), int(at.indexb));
    printf("map offset: %d\n", int(removed[at.indexa]));
    // After removing (0, 2), entry (0, 5) is found at 5 − 1 = 4.
    const uint32_t b = at.indexb - removed[at.indexa];
    if (at.indexa >= lists.size() || b >= lists[at.indexa].size()) continue;
    lists[at.indexa].ps.erase(lists[at.indexa].ps.begin() + b);
    removed[at.indexa]++;
  }
  TakeBackEdits(*group.pm);
}

void RestoreControlPoints(const ControlPoints& group) {
  std::vector<PointList>& lists = group.pm->epointstran;
  for (const ControlPoints::PointIndex& at : group.points) {
    // A place equal to the list's size is allowed and appends the point.
    if (at.indexa >= lists.size() || at.indexb > lists[at.indexa].size()) continue;
    // Inserting in ascending order puts each point back at its first index, since earlier points
    // are already back.
    lists[at.indexa].ps.insert(lists[at.indexa].ps.begin() + at.indexb, at.p);
  }
  TakeBackEdits(*group.pm);
}

int FitSelectionToBox(MultiPointManager& mpm, float newminx, float newminy, float newmaxx, float newmaxy) {
  const float minx = mpm.GetMinXCur(), miny = mpm.GetMinYCur();
  const float width = mpm.GetWidthCur(), height = mpm.GetHeightCur();
  // A selection with no width or height leaves that axis untouched, which also avoids dividing by
  // zero.
  const bool fitx = width > 0, fity = height > 0;
  const float widthafter = newmaxx - newminx, heightafter = newmaxy - newminy;
  for (unsigned i = 0; i < mpm.curpms.size(); i++) {
    PointManager& pm = *mpm.curpms[i];
    pm.CalcTrans(0);
    // Turned elements are baked before their offsets are read.
    if (std::fabs(pm.rotation) > kTurned) pm.CommitTrans();
    const Point o = pm.offset;
    // Offsets map linearly into the box: minx 0, width 4, box 1 to 9 puts an offset at x 2 at 1 +
    // 8·2/4 = 5.
    const float x = fitx ? newminx + widthafter * (o.x - minx) / width : o.x;
    const float y = fity ? newminy + heightafter * (o.y - miny) / height : o.y;
    pm.SetOffset(x, y, false);
    pm.tainted = true;
  }
  // The selection is then scaled by the box's ratio, 8/4 = 2 in that example.
  if (fitx) mpm.ModCurScaleX(widthafter / width, false);
  if (fity) mpm.ModCurScaleY(heightafter / height, false);
  mpm.CalcCurTrans();
  return 0;
}
