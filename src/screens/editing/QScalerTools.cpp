// The modify screen's start and end point of a pattern, and the reshaping
// tools of its second page.
#include <cmath>
#include <cstdio>

#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "entities/Line.h"
#include "model/QuiltManager.h"
#include "screens/editing/QScaler.h"
#include "view/View.h"

namespace {

// Ends closer than this share of the diagonal make a loop.
const float kClosedShare = 0.002f;
// A touched point closer than this to a stitch point starts there.
const float kVertexSnap = 0.01f;

bool IsClosedLoop(PointManager& pm) {
  pm.CalcTrans(0);
  if (pm.pointstran.empty() || pm.pointstran.front().ps.empty() || pm.pointstran.back().ps.empty()) return false;
  const float gap = pm.pointstran.front().ps.front().DistanceTo(pm.pointstran.back().ps.back());
  return gap < kClosedShare * std::sqrt(pm.width * pm.width + pm.height * pm.height);
}

// Appends a list of `points` leaving by `leave`.
void AppendList(PointManager& pm, const std::vector<entities::Point>& points, TransitionType::TransitionType leave) {
  pm.AddNewPointList();
  for (const entities::Point& p : points) pm.AddPoint(p);
  pm.points.back().SetTransType(leave);
}

}  // namespace

bool QScaler::StartEndClick(gui::widgets::Button*) {
  QuiltManager& quilt = *Glob::qmgr;
  if (quilt.curpats.size() != 1) return true;
  UnsetAllBold();
  scalermode = None;
  PatternManagerPtr current = quilt.curpats[0];
  if (IsClosedLoop(*current)) {
    newpat.reset(new PatternManager(current.get(), 0, 0));
    newpat->ReverseOrder();
    SetActiveWidget("QScaler.startend.but", true, false);
    scalermode = StartEnd;
    SetTextWidget("QScaler.instruction.label", "Touch the screen to move Start/End point.", false);
    UpdateLabels();
    RedrawView();
  }
  current->ReverseOrder();
  UpdateLabels();
  return true;
}

// Rebuilds newpat as the current pattern restarted at the touched point.
bool QScaler::DragStartEnd(int x, int y) {
  QuiltManager& quilt = *Glob::qmgr;
  if (quilt.curpats.empty() || !newpat) return false;
  if (!quilt.GetPatternNearScreenPoint(TouchOnView(x, y), &startend, "", kPickPixels)) return false;
  PatternManager& current = *quilt.curpats[0];
  current.CalcTrans(0);
  const std::vector<PointList>& lists = current.pointstran;
  float best = 10000;
  size_t g = 0, l = 0;
  for (size_t k = 0; k < lists.size(); ++k)
    for (size_t j = 1; j < lists[k].ps.size(); ++j) {
      const float d = entities::Line(lists[k].ps[j - 1], lists[k].ps[j]).DistanceTo(startend);
      if (d < best) best = d, g = k, l = j;
    }
  // The touched point lies on another pattern.
  if (best > 0.001f) return false;
  const std::vector<entities::Point>& picked = lists[g].ps;
  if (startend.DistanceTo(picked[l]) < kVertexSnap) startend = picked[l];
  if (startend.DistanceTo(picked[l - 1]) < kVertexSnap) startend = picked[l - 1];

  PatternManager& rebuilt = *newpat;
  rebuilt.points.clear();
  rebuilt.pointstran.clear();
  rebuilt.CommitTrans();
  rebuilt.CenterPoints(false);
  const size_t last = lists.size() - 1;
  // Every piece leaves as its list of the pattern did, but the old end runs
  // on into the old start without a break.
  auto leaving = [&](size_t k) { return k == last ? TransitionType::Continuous : lists[k].TransType(); };
  std::vector<entities::Point> head(1, startend);
  head.insert(head.end(), picked.begin() + long(l), picked.end());
  AppendList(rebuilt, head, leaving(g));
  for (size_t k = g + 1; k < lists.size(); ++k) AppendList(rebuilt, lists[k].ps, leaving(k));
  for (size_t k = 0; k < g; ++k) AppendList(rebuilt, lists[k].ps, leaving(k));
  std::vector<entities::Point> tail(picked.begin(), picked.begin() + long(l));
  tail.push_back(startend);
  AppendList(rebuilt, tail, TransitionType::Continuous);
  rebuilt.CommitTrans();
  rebuilt.CenterPoints(false);
  Glob::ifmgr->PurgeEvents();
  RedrawView();
  UpdateLabels();
  return true;
}

bool QScaler::MagnetToolClick(gui::widgets::Button*) {
  std::string result;
  Glob::ifmgr->RunModal("Magneto", &result, std::vector<std::string>());
  return RightScreenProcessRetData(result);
}

bool QScaler::FreeMorphClick(gui::widgets::Button*) {
  std::string result;
  Glob::ifmgr->RunModalArgs("Morphing", &result, "", "", "", "");
  return RightScreenProcessRetData(result);
}

bool QScaler::DistortClick(gui::widgets::Button*) {
  std::string result;
  Glob::ifmgr->RunModalArgs("Distort", &result, "", "", "", "");
  return RightScreenProcessRetData(result);
}

bool QScaler::RightScreenProcessRetData(std::string retdata) {
  printf("RightScreenProcessRetData: %s\n", retdata.c_str());
  if (retdata == "leftscreen") {
    MoveScreenOffsetTo(0, 10, true);
    HideWidget("QScaler.left.arrow", false);
  } else if (retdata == "distort") {
    DistortClick(nullptr);
  } else if (retdata == "morphing") {
    FreeMorphClick(nullptr);
  } else if (retdata == "magneto") {
    MagnetToolClick(nullptr);
  } else if (retdata == "finished") {
    FinishedClick(nullptr);
  }
  return true;
}

// The restarted pattern in red with an arrow along its first stitch, or
// into its last one when the first list does not move.
void QScaler::DrawStartEndPreview() {
  if (!newpat) return;
  View& view = *Glob::view;
  newpat->CalcTrans(0);
  const std::vector<PointList>& lists = newpat->pointstran;
  if (!lists.empty() && !lists.front().ps.empty()) {
    const std::vector<entities::Point>& first = lists.front().ps;
    const std::vector<entities::Point>& lastlist = lists.back().ps;
    bool drawn = false;
    for (size_t i = 1; i < first.size() && !drawn; ++i)
      if (first[0].DistanceTo(first[i]) > 0.01f) {
        view.DrawDirection(first[0], first[i], Color(0x00B400FFu), false);
        drawn = true;
      }
    const size_t m = lastlist.size();
    for (size_t i = m >= 2 ? m - 2 : 0; !drawn && i >= 1; --i)
      if (lastlist[i].DistanceTo(lastlist[m - 1]) > 0.01f) {
        view.DrawDirection(lastlist[i], lastlist[m - 1], Color(0x00B400FFu), true);
        drawn = true;
      }
  }
  view.showstartend = true;
  DrawItem(newpat.get(), Color(0xFF0000FFu), 3);
}
