// The add page: polylines and three-point arcs drawn with a finger, and
// patterns fetched from the library.
#include <cstdio>

#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "entities/Stroke.h"
#include "model/QuiltManager.h"
#include "screens/designer/Designer.h"

namespace {

// A stroke must be longer than this (inches) before it shapes an arc.
const float kArcStrokeMinimum = 0.25f;

// One new generated pattern of `effect`, added to the open quilt as its only
// current pattern.
PatternManagerPtr BeginPattern(const std::string& effect) {
  PatternManagerPtr pattern(new PatternManager);
  Glob::qmgr->Add(pattern);
  pattern->effecttype = effect;
  pattern->tainted = true;
  return pattern;
}

bool IsFinishedArc(const PatternManager& arc) { return arc.epoints.size() == 1 && arc.epoints[0].size() == 3; }

}  // namespace

void Designer::OnEnterModeAddPolyline() { Glob::qmgr->curpats.clear(); }

bool Designer::OnMouseButtonDownAddPolyline(const SDL_MouseButtonEvent*) {
  PatternManagerPtr polyline = BeginPattern("Polyline");
  polyline->effectparams["segdist"].SetDouble(0.25);
  polyline->effectparams["sharpangle"].SetDouble(135);
  return true;
}

bool Designer::OnMouseMotionAddPolyline(const SDL_MouseMotionEvent*, bool down, int, int) {
  if (!down) return true;
  const PointList thinned = entities::ThinStroke(mousetrace);
  PatternManagerPtr polyline = LastCurrentPattern();
  if (!polyline) return true;
  polyline->epoints.assign(1, thinned);
  polyline->tainted = true;
  RedrawView();
  return true;
}

// A stroke that gave fewer than two control points leaves nothing behind.
bool Designer::OnMouseButtonUpAddPolyline(const SDL_MouseButtonEvent*) {
  PatternManagerPtr polyline = LastCurrentPattern();
  if (!polyline) return true;
  if (polyline->epoints.empty() || polyline->epoints[0].size() < 2) Glob::qmgr->Remove(polyline);
  return true;
}

void Designer::OnEnterModeAddArc() {
  arciname = BeginPattern("Arc3Point")->GetIName();
  printf("Designer::OnEnterModeAddArc() after curpats.size() %u\n", unsigned(Glob::qmgr->curpats.size()));
}

// Only the arc this mode began is finished or taken out: the screen may come
// back in arc mode with a pattern picked elsewhere as the last current one.
void Designer::OnExitModeAddArc() {
  puts("Designer::OnExitModeAddArc()");
  const std::string began = arciname;
  arciname.clear();
  if (!Glob::qmgr || began.empty()) return;
  PatternManagerPtr arc = Glob::qmgr->GetPatternByIName(began);
  if (!arc) return;
  if (IsFinishedArc(*arc))
    arc->CenterPoints(true);
  else
    Glob::qmgr->Remove(arc);
}

void Designer::DoArcFromMouseTrace() {
  PatternManagerPtr arc = LastCurrentPattern();
  if (!arc) {
    puts("Designer::DoArcFromMouseTrace() curpats.size()==0");
    return;
  }
  arc->epoints.assign(1, entities::ArcPointsOfStroke(mousetrace));
  arc->tainted = true;
  arc->CalcTrans(0);
}

bool Designer::OnMouseMotionAddArc(const SDL_MouseMotionEvent*, bool down, int, int) {
  if (!down || mousetrace.Length() <= kArcStrokeMinimum) return true;
  DoArcFromMouseTrace();
  RedrawView();
  return true;
}

bool Designer::OnMouseButtonUpAddArc(const SDL_MouseButtonEvent*) {
  PatternManagerPtr arc = LastCurrentPattern();
  if (!arc || arc->epoints.size() != 1) return true;
  if (mousetrace.Length() > kArcStrokeMinimum) DoArcFromMouseTrace();
  if (IsFinishedArc(*arc)) {
    OnExitModeAddArc();
    OnEnterModeAddArc();
  }
  return true;
}

// The browser's Back takes every current pattern out of the quilt: the
// pattern drawn last must not be among them.
bool Designer::AddPatternClick(gui::widgets::Button*) {
  Glob::qmgr->curpats.clear();
  Glob::ifmgr->ShowScreen("Selector", "Pattern", "Designer");
  return true;
}
