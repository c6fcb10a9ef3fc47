// Control points on the modify page (dragging one point exactly, or every
// point within reach like a soft brush) and deleting on the delete page.
#include <cstdio>

#include "app/core/Glob.h"
#include "gui/core/App.h"
#include "gui/widgets/SettingsWidget.h"
#include "model/QuiltManager.h"
#include "screens/designer/Designer.h"
#include "view/View.h"

using entities::Point;

namespace {

// Pick radius in screen pixels. Dividing it by the view's dpi turns it into inches, so at 160 dpi
// a point must lie within 0.125 inch.
const float kPointPickPixels = 20;
// An influence below this counts as none: the press takes only the single nearest point instead of
// every point within reach.
const float kNoInfluence = 0.01f;

// Converts the event's screen pixels to inches through the view, the same units as the transformed
// points it is compared with.
Point Touch(const SDL_MouseButtonEvent* event) {
  return Point(Glob::view->InchX(event->x), Glob::view->InchY(event->y));
}

// Looks a pattern or block up by internal name in a list of them.
template <class Ptr>
typename std::vector<Ptr>::iterator FindByIName(std::vector<Ptr>& list, const std::string& iname) {
  for (auto it = list.begin(); it != list.end(); ++it)
    if ((*it)->GetIName() == iname) return it;
  return list.end();
}

// Marks the element when unmarked, else unmarks it.
template <class Ptr>
void Toggle(std::vector<Ptr>& marks, Ptr element) {
  if (!element) return;
  auto it = FindByIName(marks, element->GetIName());
  if (it != marks.end())
    marks.erase(it);
  else
    marks.push_back(element);
}

// Compares pointers one by one. Delete and undo use it to skip a marked group whose element is no
// longer in the quilt.
bool InQuilt(PointManager* pm) {
  QuiltManager& q = *Glob::qmgr;
  for (unsigned i = 0; i < q.pms.size(); i++)
    if (q.pms[i] == pm) return true;
  return false;
}

}  // namespace

// Hidden elements (members of a group) offer no points.
bool Designer::NearestEffectPoint(Point f, PointManager** pm, unsigned* a, unsigned* b) {
  // Only points strictly nearer than the pick radius count, and a tie keeps the first one found.
  // The outputs are written only on a hit, so the caller's values stay as they were when it
  // returns false.
  float best = kPointPickPixels / Glob::view->dpi;
  bool found = false;
  QuiltManager& q = *Glob::qmgr;
  for (unsigned e = 0; e < q.pms.size(); e++) {
    PointManager* element = q.pms[e];
    if (!element->IsVisible()) continue;
    // Refreshes epointstran so the distances use the element's current transformed positions.
    element->CalcTrans(0);
    for (unsigned i = 0; i < element->epointstran.size(); i++)
      for (unsigned j = 0; j < element->epointstran[i].size(); j++) {
        const float d = element->epointstran[i][j].DistanceTo(f);
        if (d < best) {
          best = d;
          *pm = element;
          *a = i;
          *b = j;
          found = true;
        }
      }
  }
  return found;
}

bool Designer::OnMouseButtonDownModifyControlPoints(const SDL_MouseButtonEvent* event) {
  const float influence = influencesw->GetValFloat();
  // Each press builds the grabbed set afresh.
  mcp.clear();
  const Point f = Touch(event);
  // Single-point drag. UpdateSnapFrom makes mcp[0]'s first point the only snap source and
  // snappoint 0 selects it. snappointoriginal is remembered so that UpdateSnapTo, which builds
  // targets only when snappoint is not -1, leaves that point out.
  if (influence < kNoInfluence) {
    PointManager* pm = nullptr;
    unsigned a = 0, b = 0;
    if (NearestEffectPoint(f, &pm, &a, &b)) AddControlPoint(mcp, pm, a, b, 0);
    UpdateSnapFrom();
    snappoint = 0;
    if (!snapfrom.empty()) snappointoriginal = snapfrom[0];
    UpdateSnapTo();
    lastreal = f;
  } else {
    // Brush drag: the radius is kept for the motion handler, and each point is stored with its
    // distance from the touch.
    mcpinfluence = influence;
    QuiltManager& q = *Glob::qmgr;
    for (unsigned e = 0; e < q.pms.size(); e++) {
      PointManager* element = q.pms[e];
      if (!element->IsVisible()) continue;
      element->CalcTrans(0);
      const std::vector<PointList>& lists = EditablePoints(*element);
      for (unsigned i = 0; i < lists.size(); i++)
        for (unsigned j = 0; j < lists[i].size(); j++) {
          const float d = lists[i][j].DistanceTo(f);
          // Strictly inside the radius: with influence 0.5, a point 0.3 away is taken and one
          // exactly 0.5 away is not.
          if (influence > d) AddControlPoint(mcp, element, i, j, d);
        }
    }
  }
  RedrawView();
  return true;
}

bool Designer::OnMouseMotionModifyControlPoints(Point real, bool down, int downx, int downy) {
  if (!down) return true;
  const Point start(Glob::view->InchX(downx), Glob::view->InchY(downy));
  // The offset is measured from the press position, not from the last motion, so each call passes
  // the whole displacement so far. A false result means the indexes went stale, and the drag ends.
  if (!DragControlPoints(mcp, Point(real.x - start.x, real.y - start.y), mcpinfluence)) {
    EndPointDrag();
    return true;
  }
  UpdateSnapFrom();
  RedrawView();
  lastreal = real;
  return true;
}

// A bake changed the element's lists: the taken indexes no longer address
// the points they were taken for.
void Designer::EndPointDrag() {
  puts("Designer: the dragged points changed their lists, the drag ends");
  // Everything that still refers to the old indexes is cleared, so later motions drag nothing.
  mcp.clear();
  mes.state.clear();
  snappoint = -1;
  snapfrom.clear();
  RedrawView();
}

void Designer::DropDeleteMarks() {
  dpelements.clear();
  dbelements.clear();
  dcp.clear();
  showdeleteundo = false;
}

bool Designer::OnMouseButtonDownDeleteElements(const SDL_MouseButtonEvent* event) {
  // After a deletion, the next tap hides Undo. The undo lists themselves stay filled until the
  // next deletion or undo.
  if (showdeleteundo) {
    showdeleteundo = false;
    dpelements.clear();
    dbelements.clear();
  }
  QuiltManager& q = *Glob::qmgr;
  PointManager* picked = q.GetPointManagerNearScreenPoint(TouchOnView(event->x, event->y), PointManagerType::All, nullptr, "", 20);
  if (picked && picked->IsVisible()) {
    // Patterns and blocks are marked in separate lists and looked up by internal name. Toggle
    // ignores a lookup that returns null.
    if (picked->GetType() == PointManagerType::PatternManager)
      Toggle(dpelements, q.GetPatternByIName(picked->GetIName()));
    else
      Toggle(dbelements, q.GetBlockByIName(picked->GetIName()));
  }
  UpdateView();
  RedrawView();
  return true;
}

bool Designer::OnMouseButtonDownDeleteControlPoints(const SDL_MouseButtonEvent* event) {
  if (showdeleteundo) {
    showdeleteundo = false;
    dcp.clear();
  }
  PointManager* pm = nullptr;
  unsigned a = 0, b = 0;
  const bool found = NearestEffectPoint(Touch(event), &pm, &a, &b);
  printf("Designer::OnMouseButtonDownDeleteControlPoints() bestfound: %s\n", found ? "true" : "false");
  if (found) {
    // Tapping a marked point unmarks it. Points of an Arc3Point effect are never marked; the user
    // gets a brief message instead.
    if (ContainsControlPoint(dcp, pm, a, b))
      RemoveControlPoint(dcp, pm, a, b);
    else if (pm->effecttype != "Arc3Point")
      AddControlPoint(dcp, pm, a, b, 0);
    else
      Glob::view->FlashMessage("Can't Erase Arc Points", 750, 32);
  }
  UpdateView();
  RedrawView();
  return true;
}

// Each deletion empties the other kind's undo list, so Undo always brings
// back the last deletion.
bool Designer::DeleteDeleteClick(gui::widgets::Button*) {
  QuiltManager& q = *Glob::qmgr;
  // Element deletion comes first: when any element is marked, marked points stay marked and
  // untouched.
  if (!dpelements.empty() || !dbelements.empty()) {
    for (const PatternManagerPtr& p : dpelements) q.Remove(p);
    for (const BlockManagerPtr& b : dbelements) q.Remove(b);
    // Swapping and then clearing hands the marks to the undo lists and discards whatever they held
    // before.
    undodpelements.swap(dpelements);
    undodbelements.swap(dbelements);
    dpelements.clear();
    dbelements.clear();
    undodcp.clear();
  } else {
    // With nothing marked, the click returns before Undo is shown.
    if (dcp.empty()) return true;
    for (ControlPoints& group : dcp)
      if (InQuilt(group.pm)) DeleteControlPoints(group);
    undodcp.swap(dcp);
    dcp.clear();
    undodpelements.clear();
    undodbelements.clear();
  }
  showdeleteundo = true;
  UpdateView();
  RedrawView();
  return true;
}

bool Designer::DeleteUndoClick(gui::widgets::Button*) {
  QuiltManager& q = *Glob::qmgr;
  if (!undodpelements.empty() || !undodbelements.empty()) {
    // Restored elements become marked again, so pressing Delete once more would remove them again.
    for (const PatternManagerPtr& p : undodpelements) q.Add(p);
    for (const BlockManagerPtr& b : undodbelements) q.Add(b);
    dpelements.swap(undodpelements);
    dbelements.swap(undodbelements);
    undodpelements.clear();
    undodbelements.clear();
  } else {
    if (undodcp.empty()) return true;
    dcp.clear();
    // Only groups whose element is still in the quilt are restored and re-marked; the others are
    // dropped with the undo list.
    for (const ControlPoints& group : undodcp)
      if (InQuilt(group.pm)) {
        RestoreControlPoints(group);
        dcp.push_back(group);
      }
    undodcp.clear();
  }
  showdeleteundo = false;
  UpdateView();
  RedrawView();
  return true;
}

void Designer::OnBlitDeleteMarks() {
  View& view = *Glob::view;
  SDL_Surface* screen = gui::core::App::screen;
  // Marked patterns are outlined at width 3 and blocks at width 1; marked points are drawn as
  // squares.
  for (const PatternManagerPtr& p : dpelements) view.DrawPM(p.get(), screen, Color(kSelectedColour), 3, true, false);
  for (const BlockManagerPtr& b : dbelements) view.DrawPM(b.get(), screen, Color(kSelectedColour), 1, true, false);
  for (const ControlPoints& group : dcp)
    for (size_t i = 0; i < group.points.size(); i++)
      view.DrawSquarePoint(group.GetPoint(int(i)), Color(kMarkColour), 2);
}
