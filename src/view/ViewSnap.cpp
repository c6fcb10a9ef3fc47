/*
 * Draws the snap markers of the current quilt on top of the View: squares at each block's snap
 * points, square points at visible patterns' snap points, black alignment marks, and rings around
 * the snap point being dragged. Every entry point reads Glob::qmgr and draws nothing when it is
 * null. The interface manager's mode decides whether the dragged point belongs to the first
 * selected pattern or the first selected block; with no interface manager the mode counts as
 * NormalMode. DrawSnapPoints calls DrawBlockSnapPoints first, so block squares lie under the
 * pattern points.
 */
#include <SDL/SDL_gfxPrimitives.h>

#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/core/App.h"
#include "view/View.h"

using entities::Line;
using entities::Point;

namespace {

const Color kSnap(0x00B400FFu);
const Color kAlignment(0x000000FFu);
const int kSnapMarkWidth = 2;
// Half the side of a snap square, and the radius of the dragged point's rings, in pixels.
const float kSquareHalfPixels = 5;
const Sint16 kDraggedRadius = 20;

ProgramMode CurrentMode() { return Glob::ifmgr ? Glob::ifmgr->currentmode : NormalMode; }

}  // namespace

void View::DrawSnapSquares(const PointList& snaps, Color col) {
  // The half side is turned from pixels into quilt units by dividing by dpi, so squares keep one
  // screen size at any zoom: at dpi 50, s is 0.1.
  const float s = kSquareHalfPixels / dpi;
  for (const Point& p : snaps) {
    // The fifth corner repeats the first, so the four consecutive pairs close the outline.
    const Point corners[5] = {{p.x - s, p.y - s}, {p.x + s, p.y - s}, {p.x + s, p.y + s}, {p.x - s, p.y + s},
                              {p.x - s, p.y - s}};
    for (int k = 0; k < 4; ++k) DrawLine(Line(corners[k], corners[k + 1]), col, kSnapMarkWidth);
  }
}

void View::DrawDraggedSnapPoint(PointManager& pm, int index) {
  const PointList snaps = pm.GetSnapPoints();
  // An index outside the snap list, including the -1 that means no point, draws nothing.
  if (index < 0 || unsigned(index) >= snaps.size()) return;
  const Sint16 x = Sint16(ScreenX(snaps[unsigned(index)].x)), y = Sint16(ScreenY(snaps[unsigned(index)].y));
  SDL_Surface* display = gui::core::App::screen;
  // Three rings, offset one pixel right and one pixel down, give a thicker outline than a single
  // circleRGBA call.
  const Sint16 centres[3][2] = {{x, y}, {Sint16(x + 1), y}, {x, Sint16(y + 1)}};
  for (const auto& c : centres)
    circleRGBA(display, c[0], c[1], kDraggedRadius, kSnap.GetR(), kSnap.GetG(), kSnap.GetB(), kSnap.GetA());
}

int View::DrawSnapPoints() {
  DrawBlockSnapPoints();
  if (!Glob::qmgr) return 0;
  QuiltManager& quilt = *Glob::qmgr;
  for (const PatternManagerPtr& pattern : quilt.patterns) {
    if (!pattern->isvisible) continue;
    // The pattern's transform is recomputed with argument 0 before its snap points are read, as
    // DrawAlignmentPoints also does.
    pattern->CalcTrans(0);
    for (const Point& p : pattern->GetSnapPoints()) DrawSquarePoint(p, kSnap, kSnapMarkWidth);
  }
  // Rings are drawn only while the mouse is held in pattern edit mode, a pattern is selected and
  // cursnap is not -1.
  if (CurrentMode() == PatternEditMode && mouseDown && !quilt.curpats.empty() && cursnap != -1)
    DrawDraggedSnapPoint(*quilt.curpats.front(), cursnap);
  return 0;
}

int View::DrawBlockSnapPoints() {
  if (!Glob::qmgr) return 0;
  QuiltManager& quilt = *Glob::qmgr;
  for (const BlockManagerPtr& block : quilt.blocks) DrawSnapSquares(block->GetSnapPoints(), kSnap);
  if (CurrentMode() == BlockEditMode && mouseDown && !quilt.curblocks.empty() && cursnap != -1)
    DrawDraggedSnapPoint(*quilt.curblocks.front(), cursnap);
  return 0;
}

int View::DrawCurSnapPoints() {
  if (!Glob::qmgr) return 0;
  QuiltManager& quilt = *Glob::qmgr;
  // In every mode other than pattern edit, the first selected block's points are the ones shown.
  if (CurrentMode() == PatternEditMode) {
    if (!quilt.curpats.empty()) DrawSnapSquares(quilt.curpats.front()->GetSnapPoints(), kSnap);
  } else if (!quilt.curblocks.empty()) {
    DrawSnapSquares(quilt.curblocks.front()->GetSnapPoints(), kSnap);
  }
  return 0;
}

int View::DrawAlignmentPoints() {
  if (!Glob::qmgr) return 0;
  QuiltManager& quilt = *Glob::qmgr;
  for (const BlockManagerPtr& block : quilt.blocks)
    for (const Point& p : block->GetSnapPoints()) DrawSquarePoint(p, kAlignment, kSnapMarkWidth);
  if (!quilt.seqmgr) return 0;
  const SequenceManager& seq = *quilt.seqmgr;
  // Patterns are taken up to and including seq.current, and never past the end of patinames: with
  // current 2 and five names, indices 0, 1 and 2 are drawn.
  for (size_t f = 0; f <= seq.current && f < seq.patinames.size(); ++f) {
    if (seq.patinames[f].empty()) continue;
    const PatternManagerPtr pattern = quilt.GetPatternByIName(seq.patinames[f]);
    if (!pattern) continue;
    pattern->CalcTrans(0);
    DrawSnapSquares(pattern->GetSnapPoints(), kAlignment);
  }
  return 0;
}
