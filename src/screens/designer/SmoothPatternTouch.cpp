#include <SDL/SDL_gfxPrimitives.h>

#include "app/core/Glob.h"
#include "gui/core/App.h"
#include "model/PatternReshape.h"
#include "model/QuiltManager.h"
#include "screens/designer/SmoothPattern.h"
#include "view/View.h"

namespace {

// A marker is taken within this many pixels of the touch and follows the
// finger while it stays this near the stitch path.
const float kTakePixels = 30, kFollowPixels = 60;
// Marker this near the start of the first list is the end of the pattern.
const float kAtStart = 0.01f;
// Corners of the smoothed stretch that turn more than this are ringed.
const float kRingedTurn = 30;

}  // namespace

bool SmoothPattern::OnMouseButtonDown(const SDL_MouseButtonEvent* event) {
  startdrag = enddrag = false;
  const entities::Point p = TouchInches(event->x, event->y);
  const float reach = kTakePixels / Glob::view->dpi;
  // The nearer marker, the end one when both are as near.
  if (p.DistanceTo(endp) > p.DistanceTo(startp)) startdrag = p.DistanceTo(startp) < reach;
  if (!startdrag) enddrag = p.DistanceTo(endp) < reach;
  if (startdrag || enddrag) RedrawView();
  return true;
}

bool SmoothPattern::OnMouseMotion(const SDL_MouseMotionEvent* event) {
  if ((!startdrag && !enddrag) || Glob::qmgr->curpats.size() != 1) return true;
  const entities::Point p = TouchInches(event->x, event->y);
  PatternManager& current = Current();
  current.CalcTrans(0);
  if (current.MinDistanceToLine(p) > kFollowPixels / Glob::view->dpi) return true;
  const entities::DetailedPoint c = current.FindClosestPoint(p);
  if (startdrag) {
    // Never past the end marker on its own list.
    if (c.i != endp.i || c.distance < endp.distance) startp = c;
  } else if (c.i != startp.i) {
    endp = c;
    if (c.i == 0 && c.distance < kAtStart) ResetEnd();
  } else if (startp.distance < c.distance) {
    endp = c;
  }
  GeneratePattern();
  return true;
}

bool SmoothPattern::OnMouseButtonUp(const SDL_MouseButtonEvent*) {
  if (!startdrag && !enddrag) return false;
  startdrag = enddrag = false;
  RedrawView();
  return false;
}

bool SmoothPattern::OnBlit() {
  View& view = *Glob::view;
  SDL_Surface* surface = gui::core::App::screen;
  view.DrawQuilt(Color(0, 90, 160, 255), false);
  smoothpat.CalcTrans(0);
  if (showpoints) view.ShowCurPMsPoints();
  if (!smoothpat.pointstran.empty() && Glob::qmgr->curpats.size() == 1) {
    for (PointList& piece : drawpls) view.DrawPointList(piece, surface, Color(0, 255, 0, 255), 3, false);
    std::vector<PointList>& lists = Current().pointstran;
    if (startp.i < lists.size()) {
      const entities::Point ahead = lists[startp.i].PointAtDistance(startp.distance + 0.1f);
      view.DrawDirection(startp, ahead, Color(0, 180, 0, 255), false);
    }
    for (const entities::Point& corner : SharpCorners(drawpls, kRingedTurn)) {
      const Sint16 x = Sint16(view.ScreenX(corner.x)), y = Sint16(view.ScreenY(corner.y));
      circleRGBA(surface, x, y, 2, 255, 0, 0, 255);
      circleRGBA(surface, Sint16(x + 1), y, 2, 255, 0, 0, 255);
      circleRGBA(surface, x, Sint16(y + 1), 2, 255, 0, 0, 255);
    }
  }
  view.DrawPointLabel(startp, 'S', Color(0, 255, 0, 180), 0);
  view.DrawPointLabel(endp, 'E', Color(255, 0, 0, 180), 10);
  return true;
}
