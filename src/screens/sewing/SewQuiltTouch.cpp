// Touches on the sewing view: the realign reference point, picking and
// dragging clip lines and the pause marker, and the toolbar's marker and
// dwell buttons.
#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/SettingsWidget.h"
#include "model/QuiltManager.h"
#include "screens/sewing/SewQuilt.h"
#include "view/View.h"

using entities::Point;
using namespace StitchModeEnums;

namespace {

// Reach of a touch, in pixels.
const int kPointReach = 20;
const int kTouchLineReach = 40;
// Touches this close to the bottom of the view belong to the toolbar.
const int kToolbarBand = 51;
// Touches at or above this row take the pause marker by its handle.
const int kMarkerHandle = 50;
// A pause point closer than this past the sewn distance stops nothing.
const float kLeastPauseAhead = 0.05f;

}  // namespace

bool SewQuilt::OnMouseButtonDown(const SDL_MouseButtonEvent* event) {
  if (activescreen == "Config") return false;
  mouseDownX = event->x;
  mouseDownY = event->y;
  mouseDown = true;
  if (stitchmode == StitchMode::ReAlign && stitchmodeb == StitchModeB::A && Glob::view)
    PickReference(event->x, event->y, false);
  if (stitchmode == StitchMode::Clip && Glob::view && event->y < Glob::view->Height() - kToolbarBand)
    PressInAdjust(event->x, event->y);
  if (showmarkbut && markpushed) ToggleMarker();
  if (showdwellbut && dwellpushed) {
    SetDwellMode(curdwellmode == DwellOff ? Dwell1 : curdwellmode == Dwell1 ? Dwell2 : curdwellmode == Dwell2 ? Dwell3
                                                                                                               : DwellOff);
    Glob::app->SetInt("dwell", int(curdwellmode));
    UpdateSpeedLabels();
  }
  return true;
}

// A pattern point near the touch, then the nearest snap point of a block
// or pattern within reach, becomes the reference point.
void SewQuilt::PickReference(int x, int y, bool snaptoreference) {
  QuiltManager& quilt = *Glob::qmgr;
  const View& view = *Glob::view;
  Point onpattern;
  if (quilt.GetPatternNearScreenPoint(TouchOnView(x, y), &onpattern, "", kPointReach)) {
    restart = quilt.refp = onpattern;
    quilt.refpoint = true;
    snappointfound = false;
  }
  const Point at(view.InchX(x), view.InchY(y));
  float best = 40;
  auto search = [&](PointManager& pm) {
    for (const Point& p : pm.GetSnapPoints()) {
      const float d = p.DistanceTo(at);
      if (d * view.dpi >= kPointReach || d >= best) continue;
      best = d;
      restart = p;
      snappointfound = true;
      if (snaptoreference) {
        quilt.refpoint = true;
        quilt.refp = p;
      }
    }
  };
  for (const BlockManagerPtr& block : quilt.blocks) search(*block);
  for (const PatternManagerPtr& pattern : quilt.patterns) search(*pattern);
}

// A press drops the line picked before; it takes the pause marker, or a
// line within reach (bottom, left, right, top first), and every press that
// is not on the marker begins an undo level.
void SewQuilt::PressInAdjust(int x, int y) {
  const View& view = *Glob::view;
  SequenceManager& seq = Sequence();
  clipselected = kNoLine;
  adjustmodesw->SetActive(false, false);
  showupdown = showleftright = showplusminus = false;
  EnableSnap();
  distancesw->SetActive(false, false);
  distancesw->SetVisible(false, false);
  HideWidget("SewQuilt.cursnap.but", false);
  win->Update();
  if (markon && std::abs(x - view.ScreenX(pausemark)) < kTouchLineReach) {
    marking = true;
    stopatpoint = y > kMarkerHandle;
    if (!stopatpoint) {
      showleftright = true;
      FindFirstStop();
      pausedist = 0;
    }
    RedrawView();
    return;
  }
  incremental = false;
  seq.PushClipBlock();
  struct Reach {
    int line;
    int gap;
    bool* arrows;
  };
  const Reach reaches[] = {{kBottomLine, y - view.ScreenY(float(seq.GetBottomClip())), &showupdown},
                           {kLeftLine, x - view.ScreenX(float(seq.GetLeftClip())), &showleftright},
                           {kRightLine, x - view.ScreenX(float(seq.GetRightClip())), &showleftright},
                           {kTopLine, y - view.ScreenY(float(seq.GetTopClip())), &showupdown}};
  for (const Reach& r : reaches) {
    if (std::abs(r.gap) >= kTouchLineReach) continue;
    clipselected = r.line;
    *r.arrows = true;
    break;
  }
  if (clipselected != kNoLine) {
    snaptoneedle = false;
    showauxkeypad = false;
    ShowWidget("SewQuilt.cursnap.but", false);
    EnableSnap();
    marking = false;
    for (gui::widgets::SettingsWidget* editor : {standardthressw, transtypesw, adjustmodesw})
      editor->SetActive(false, false);
    showplusminus = false;
    UpdateView();
  } else {
    showplusminus = showauxkeypad = false;
  }
  RedrawView();
}

void SewQuilt::ToggleMarker() {
  markon = !markon;
  if (stitchmode != StitchMode::Clip) return;
  if (!markon) {
    pausedist = -1;
    pausemark = Sequence().minx - 0.1f;
  }
  Glob::app->SetInt("pausemarker", markon ? 1 : 0);
  UpdateView();
}

bool SewQuilt::OnMouseMotion(const SDL_MouseMotionEvent* motion) {
  if (activescreen == "Config") return false;
  if (!mouseDown || curzoomstate == ZoomOn || !Glob::view) return true;
  if (stitchmode == StitchMode::ReAlign && stitchmodeb == StitchModeB::A)
    PickReference(motion->x, motion->y, true);
  else if (stitchmode == StitchMode::Clip && clipselected != kNoLine)
    DragLine(motion->x, motion->y);
  else if (marking)
    DragMarker(motion->x, motion->y);
  return true;
}

// The path is made again when the touch ends.
void SewQuilt::DragLine(int x, int y) {
  SequenceManager& seq = Sequence();
  clipmoved = true;
  marking = false;
  if (!snaptoneedle) SetClipLines(Glob::view->InchX(x), Glob::view->InchY(y));
  if (!seq.clipblocks.empty()) seq.clipblocks.back()->CalcTrans(0);
  stopatpoint = false;
  pausedist = -1;
  FindFirstStop();
  RedrawView();
  sequpdate = true;
}

// On the marker line the stop goes to the path point under the touch; by
// its handle the marker moves across and finds its stop again.
void SewQuilt::DragMarker(int x, int y) {
  SequenceManager& seq = Sequence();
  const Point at(Glob::view->InchX(x), Glob::view->InchY(y));
  if (!stopatpoint) {
    pausedist = 0;
    pausemark = at.x;
    FindFirstStop();
    RedrawView();
    return;
  }
  pausemark = at.x;
  firststop = at.y;
  const bool onpath = InsideClip(at).DistanceTo(at) == 0 && at.x >= seq.minx && at.x <= seq.maxx &&
                      at.y >= seq.miny && at.y <= seq.maxy;
  const std::pair<SequencePoint, bool> found =
      onpath ? seq.GetSequencePointNearScreenPoint(Glob::view->Touch(x, y)) : std::make_pair(SequencePoint(), false);
  pausedist = -1;
  if (found.second) {
    pausemark = found.first.x;
    firststop = found.first.y;
    pausedist = found.first.distance;
    if (pausedist < curdistance + kLeastPauseAhead) seq.curdistance = pausedist = -1;
  }
  RedrawView();
}
