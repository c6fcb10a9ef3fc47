// How the parts are joined: the transition setting, the sequence, the
// spiral links between outlines and the line-up of the start points.
#include <cmath>

#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/SettingsWidget.h"
#include "model/QuiltManager.h"
#include "screens/editing/MoveStartEndPoint.h"

namespace {

// A spiral part keeps at least the last tenth of its outline.
const float kKeptShare = 0.9f;
// The link follows the next outline with one point per this many inches.
const float kLinkStep = 0.05f;

}  // namespace

int MoveStartEndPoint::JoinChange(std::string newval, std::string oldval) {
  // With outlines in separate pieces a spiral cannot lead from one into the
  // next: the setting steps on past it.
  if (newval == "Spiral" && Glob::ifmgr->GetAlll("multihull") == 1) {
    newval = oldval == "None" ? "Tie-Off" : "None";
    joinsw->SetValString(newval, false, false);
  }
  const bool sequenced = newval == "Jumpstitch" || newval == "Tie-Off";
  pathsw->SetVisible(sequenced, false);
  lineup->SetVisible(!sequenced, false);
  ShowScreen();
  if (newval != "Spiral") {
    SetTextWidget("MoveStartEndPoint.instructions.label", "Now you can move the start/end points", false);
    newstart.clear();
    newend.clear();
    newsp.clear();
    newep.clear();
    linkpl.clear();
    for (unsigned i = 0; i < savedpl.size(); ++i) {
      // The spiral committed shortened outlines: the parts get them whole back.
      if (oldval == "Spiral") SetPartList(i, savedpl[i]);
      newstart.push_back(0);
      newend.push_back(savedpl[i].size());
      newsp.push_back(savedpl[i].front());
      newep.push_back(savedpl[i].back());
    }
    return 0;
  }
  Glob::ifmgr->ShowProgress("Generating spiral transitions.", 250, -1, "Cancel", true);
  pathsw->SetValString(std::string("Consecutive"), false, false);
  SetTextWidget("MoveStartEndPoint.instructions.label", "Now you can move the start points", false);
  TakeOutlines(true);
  if (!savedpl.empty()) {
    const PointList& first = savedpl.front();
    ChainStarts(first[first.size() / 8], 1, int(savedpl.size()), 1);
  }
  lineupref = selected = -1;
  lastlineupref = 0;
  RedrawView();
  Glob::ifmgr->HideProgress(false);
  return 0;
}

int MoveStartEndPoint::PathChange(std::string, std::string) { return 0; }

// Parts from `first` on, by `step` and short of `end`, each start at their
// point nearest the start found on the part before in the chain.
void MoveStartEndPoint::ChainStarts(entities::Point from, int first, int end, int step) {
  for (int i = first; i != end; i += step) {
    from = savedpl[i].FindClosestPoint(from);
    selected = i;
    RunPoint(from);
    Glob::ifmgr->UpdateProgress();
  }
}

void MoveStartEndPoint::CalcOrder() {
  order.clear();
  const unsigned n = unsigned(Glob::qmgr->curpats.size());
  if (n == 0) return;
  if (pathsw->GetValString() == "Consecutive") {
    for (unsigned i = 0; i < n; ++i) order.push_back(i);
    return;
  }
  const std::vector<PatternManagerPtr>& parts = Glob::qmgr->curpats;
  std::vector<unsigned> remaining;
  for (unsigned i = 1; i < n; ++i) remaining.push_back(i);
  order.push_back(0);
  while (!remaining.empty()) {
    const entities::Point end = parts[order.back()]->pointstran.back().back();
    float best = 10000;
    size_t pick = 0;
    for (size_t r = 0; r < remaining.size(); ++r) {
      const float d = end.DistanceTo(parts[remaining[r]]->pointstran.front().front());
      if (d < best) best = d, pick = r;
    }
    order.push_back(remaining[pick]);
    remaining.erase(remaining.begin() + long(pick));
  }
}

bool MoveStartEndPoint::LineUpClick(gui::widgets::Button*) {
  curzoomstate = ZoomOff;
  OnZoomOff();
  RedrawView();
  if (lastlineupref == lineupref) return false;
  Glob::ifmgr->ShowProgress("Lining up start points.", 250, -1, "Cancel", true);
  lastlineupref = lineupref;
  const bool spiral = Join() == "Spiral";
  auto start = [&](int i) { return spiral ? newsp[i] : savedpl[i].front(); };
  const int n = int(savedpl.size()), from = lineupref;
  if (n > 0) {
    if (from <= 0) {
      ChainStarts(start(0), 1, n, 1);
    } else {
      ChainStarts(start(from), from - 1, -1, -1);
      ChainStarts(start(from), from + 1, n, 1);
    }
  }
  if (!spiral) TakeOutlines(true);
  selected = -1;
  Glob::ifmgr->HideProgress(false);
  return true;
}

void MoveStartEndPoint::SpiralStartMove(unsigned k, unsigned g, entities::Point t) {
  const PointList& outline = savedpl[k];
  const unsigned count = outline.size();
  if (g < kKeptShare * count) {
    newstart[k] = g;
    newsp[k] = t;
  } else {
    newstart[k] = unsigned(kKeptShare * count);
    newsp[k] = outline[newstart[k]];
  }
  if (k > 0) linkpl[k] = SpiralLink(k);
  PointList kept;
  kept.push_back(newsp[k]);
  kept.ps.insert(kept.ps.end(), outline.ps.begin() + newstart[k], outline.ps.begin() + newend[k]);
  kept.push_back(newep[k]);
  SetPartList(k, kept);
}

// From the first point of the outline before (A) over to this one (B), then
// along B to the new start, blending the two paths.
PointList MoveStartEndPoint::SpiralLink(unsigned k) const {
  PointList a = savedpl[k - 1], b = savedpl[k];
  const unsigned ca = a.size(), cb = b.size();
  unsigned ci = 0, pi = 0;
  const entities::Point cs = b.FindClosestPoint(a[0], &ci);
  const entities::Point ce = newsp[k];
  const entities::Point pe = a.FindClosestPoint(ce, &pi);
  PointList c, p;
  if (pi <= unsigned(kKeptShare * ca)) {
    c.push_back(cs);
    p.push_back(a[0]);
    if (ci >= 0.5 * cb || newstart[k] > ci + 1) {
      unsigned j = ci + 1 == cb ? 0 : ci + 1;
      do {
        c.push_back(b[j]);
        j = j + 1 == cb ? 0 : j + 1;
      } while (j != newstart[k]);
      p.ps.insert(p.ps.end(), a.ps.begin() + 1, a.ps.begin() + pi + 1);
    }
    p.push_back(pe);
    c.push_back(ce);
  }
  PointList link;
  const float lc = c.Length(), lp = p.Length();
  if (lc > 0) {
    c.CalcDistanceData();
    p.CalcDistanceData();
    const int m = int(lc / kLinkStep);
    for (int j = 0; j < m; ++j) {
      const entities::Point p1 = p.PointAtDistance(j * lp / m), p2 = c.PointAtDistance(j * kLinkStep);
      link.push_back(entities::Point((p1.x * (m - j) + p2.x * j) / m, (p1.y * (m - j) + p2.y * j) / m));
    }
  }
  link.push_back(ce);
  link.Optimize(2, 1);
  return link;
}
