// "Finished" on the pantograph: one pattern per row of joined repeats,
// clipped to the area, confirmed by the operator, then baked.
#include <cmath>

#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/core/App.h"
#include "model/QuiltManager.h"
#include "screens/editing/Pantograph.h"

namespace {

// Rows at either end with no more than this share of their height inside
// the area are left out.
const float kEndRowShare = 0.02f;

}  // namespace

// Flipping twice restores the pattern, so callers call this before and after use and the source
// ends as it was. It is only marked tainted when something changed.
void Pantograph::ToggleFlips(PatternManager& pm, bool x, bool y) {
  if (x) pm.flipx = !pm.flipx;
  if (y) pm.flipy = !pm.flipy;
  if (x || y) pm.SetTainted();
}

PatternManagerPtr Pantograph::BuildRow(PatternManager& source, float x, float y, int repeats) const {
  // The new pattern starts as the source moved by (x, y), which is repeat 0.
  PatternManagerPtr row(new PatternManager(&source, x, y));
  // Repeat k adds every point list of the source shifted k*hordist in x (e.g. 20 in for k = 2 and
  // hordist 10). Its first list continues the row's last list. Each later list starts a new list,
  // and the list it closes takes the transition type of the matching source list.
  for (int k = 1; k < repeats; ++k)
    for (size_t a = 0; a < source.points.size(); ++a) {
      if (a > 0) {
        row->points.back().SetTransType(source.points[a - 1].TransType());
        row->AddNewPointList();
      }
      PointList& last = row->points.back();
      for (const entities::Point& p : source.points[a]) {
        const entities::Point moved(p.x + k * hordist, p.y);
        // A repeat that starts where the one before ends adds no doubled point.
        if (!last.ps.empty() && last.back() == moved) continue;
        last.push_back(moved);
      }
    }
  row->SetTainted();
  row->CalcTrans(0);
  // CenterPoints moves the points, so the offset is corrected by the first point's drift. For
  // example, a first x of 3 moved to -7 adds 10, leaving the row where it was built.
  const float firstx = row->points.front().front().x;
  row->CenterPoints(false);
  row->offset.x += firstx - row->points.front().front().x;
  row->SetTainted();
  row->CalcTrans(0);
  return row;
}

bool Pantograph::DoneClick(gui::widgets::Button*) {
  const bool progressive = Glob::app->ReadInt("progressiveoffsetenabled") > 0;
  measureon = showmeasurebut = false;
  curzoomstate = ZoomOff;
  OnZoomOff();
  adjustmode = Nop;
  UpdateView();
  RedrawView();
  QuiltManager& quilt = *Glob::qmgr;
  const PatternManagerPtr even = EvenRows(), odd = OddRows();
  // One pattern picked for both rows is one object: it comes back as one.
  const PatternManagerPtr savedeven(new PatternManager(*even));
  const PatternManagerPtr savedodd = odd == even ? savedeven : PatternManagerPtr(new PatternManager(*odd));
  even->CommitTrans();
  if (odd != even) odd->CommitTrans();
  // One repeat length, taken from the even pattern, offsets both kinds of row.
  const float dx = std::fabs(even->pointstran.front().front().x - even->pointstran.back().back().x);
  const float h = even->GetHeight();
  const RowFrame f = Frame();
  const BlockManagerPtr area = Area();
  const std::string areaname = area->GetIName();
  Glob::ifmgr->ShowProgress("Updating quilt.", 250, -1, "Cancel", true);
  std::vector<PatternManagerPtr> rows;
  const int lastj = vertrepeat + f.extrarows - 1;
  for (int j = f.j0; j <= lastj; ++j) {
    // Same skip as in OnBlit: a single centred row drops the row above the first one.
    if (centered && vertrepeat == 1 && j == -1) continue;
    const float o = RowOffset(j, f.j0, progressive);
    // Even indices are the odd rows, counted from 1 at the top.
    const bool oddrow = j % 2 == 0;
    PatternManager& source = oddrow ? *odd : *even;
    const bool mx = oddrow ? flipx1 : flipx2, my = oddrow ? flipy1 : flipy2;
    ToggleFlips(source, mx, my);
    const float across = -f.shift * hordist + f.xoffs;
    // Without a progressive offset, even rows are not shifted.
    const float x = oddrow || progressive ? across - (o + offset2corr) * dx : across;
    // Rows step down by vertdist; odd rows are also moved by voffset2 times the even pattern's
    // height.
    const float y = (oddrow ? h * voffset2 : 0) - j * vertdist;
    source.CalcTrans(0);
    PatternManagerPtr row = BuildRow(source, x, y, horrepeat + f.extrarepeats);
    ToggleFlips(source, mx, my);
    const float before = row->GetHeight();
    row->SetClipToBlock(areaname);
    row->CalcTrans(0);
    // A clipped copy committed separately measures how much of the row stays inside the area.
    PatternManagerPtr trial(new PatternManager(row.get(), 0, 0));
    trial->SetClipToBlock(areaname);
    trial->CommitTrans();
    const float after = trial->GetHeight();
    // The first and last rows are dropped when the clipped height is not above 2% of the unclipped
    // height. For example, 0.15 in of a 10 in row is dropped because the limit is 0.2 in.
    if ((j == f.j0 || j == lastj) && !(after > kEndRowShare * before)) continue;
    quilt.Add(row);
    rows.push_back(row);
  }
  // Each removal takes one entry: a pattern picked for both rows is in twice.
  quilt.Remove(even);
  // Both sources leave the quilt, so OddRows and EvenRows no longer point at them.
  quilt.Remove(odd);
  Glob::ifmgr->ShowProgress("Updating transitions.", 250, -1, "Cancel", true);
  quilt.curpats = rows;
  std::string result;
  Glob::ifmgr->RunModal("ClippingConfirm", &result, {});
  // When the app is shutting down during the dialog, nothing more is done.
  if (gui::core::App::app && gui::core::App::app->IsShutdown()) return true;
  // Only an "accepted" result commits each row's transform and goes to the main editing screen.
  if (result == "accepted") {
    Glob::ifmgr->ShowProgress("Finishing quilt.", 500, -1, "Cancel", true);
    for (const PatternManagerPtr& row : rows) row->CommitTrans();
    quilt.curpats.clear();
    Glob::ifmgr->currentmode = NormalMode;
    Glob::ifmgr->ShowScreen("QEditMain");
    return true;
  }
  Glob::ifmgr->HideProgress(false);
  // On any other result the rows are removed and the saved copies re-added, odd first, so even
  // ends up last again as EvenRows expects.
  for (const PatternManagerPtr& row : rows) quilt.Remove(row);
  quilt.Add(savedodd);
  quilt.Add(savedeven);
  RedrawView();
  return true;
}
