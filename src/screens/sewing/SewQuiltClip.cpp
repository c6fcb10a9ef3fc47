// The clip rectangle of the adjust mode and moving its lines.
#include <algorithm>
#include <cmath>

#include "app/core/Glob.h"
#include "gui/widgets/SettingsWidget.h"
#include "model/QuiltManager.h"
#include "screens/sewing/SewQuilt.h"
#include "view/View.h"

namespace {

// In tweak mode a line keeps 0.1 in away from the reference point on its
// own side.
const float kTweakClearance = 0.1f;

}  // namespace

// When clipping, the value passes through unchanged. When tweaking, the bottom and left lines are
// capped 0.1 below or left of the reference, and the right and top lines are kept 0.1 above or
// right of it. For example, with ref.y 4, a bottom line asked for 4.5 becomes 3.9. Any other index
// is returned unchanged.
double SewQuilt::TweakHold(int line, double value) {
  const SequenceManager& seq = Sequence();
  if (!seq.tweak) return value;
  const entities::Point ref = seq.tweakref;
  switch (line) {
    case kBottomLine:
      return std::min(value, double(ref.y - kTweakClearance));
    case kLeftLine:
      return std::min(value, double(ref.x - kTweakClearance));
    case kRightLine:
      return std::max(value, double(ref.x + kTweakClearance));
    case kTopLine:
      return std::max(value, double(ref.y + kTweakClearance));
  }
  return value;
}

bool SewQuilt::Horizontal(int line) { return line == kBottomLine || line == kTopLine; }

// The index picks from bottom, left, right and top in that order, so it has to fall between 0 and
// 3.
double SewQuilt::ClipLine(int line) {
  SequenceManager& seq = Sequence();
  const double lines[] = {seq.GetBottomClip(), seq.GetLeftClip(), seq.GetRightClip(), seq.GetTopClip()};
  return lines[line];
}

// An index matching none of the four lines changes nothing.
void SewQuilt::SetClipLine(int line, double value) {
  SequenceManager& seq = Sequence();
  switch (line) {
    case kBottomLine:
      seq.SetBottomClip(value, true);
      break;
    case kLeftLine:
      seq.SetLeftClip(value, true);
      break;
    case kRightLine:
      seq.SetRightClip(value, true);
      break;
    case kTopLine:
      seq.SetTopClip(value, true);
      break;
  }
}

// A horizontal line is measured against the needle's y, a vertical line against its x.
float SewQuilt::NeedleAcross(int line) const { return Horizontal(line) ? curpos.y : curpos.x; }

void SewQuilt::SetClipLines(float x, float y) {
  // This value stays in place when no line is picked, and the editor then shows 0.
  distancefromneedle = -10000;
  if (clipselected != kNoLine) {
    SetClipLine(clipselected, TweakHold(clipselected, Horizontal(clipselected) ? y : x));
    distancefromneedle = float(ClipLine(clipselected)) - NeedleAcross(clipselected);
    // The left line counts from the needle outwards.
    if (clipselected == kLeftLine) distancefromneedle = -distancefromneedle;
  }
  distancesw->SetVal(clipselected == kNoLine ? 0.0f : std::fabs(distancefromneedle), true, true);
  distancesw->SetActive(false, false);
}

// The rectangle around the sequenced patterns, 1 in outside them (0.01 in
// when tweaking), with the undo history emptied.
void SewQuilt::InitClips() {
  // Cleared so that the next arrow press opens a new undo level.
  incremental = false;
  QuiltManager& quilt = *Glob::qmgr;
  SequenceManager& seq = *quilt.seqmgr;
  bool first = true;
  // Covers the slots up to and including the current one, bounded by the name list. Empty names
  // and names with no pattern are skipped.
  for (unsigned slot = 0; slot <= seq.current && slot < seq.patinames.size(); ++slot) {
    if (seq.patinames[slot].empty()) continue;
    const PatternManagerPtr pattern = quilt.GetPatternByIName(seq.patinames[slot]);
    if (!pattern) continue;
    if (first) {
      initialclipminx = pattern->minx;
      initialclipminy = pattern->miny;
      initialclipmaxx = pattern->maxx;
      initialclipmaxy = pattern->maxy;
      first = false;
    }
    initialclipminx = std::min(initialclipminx, double(pattern->minx));
    initialclipminy = std::min(initialclipminy, double(pattern->miny));
    initialclipmaxx = std::max(initialclipmaxx, double(pattern->maxx));
    initialclipmaxy = std::max(initialclipmaxy, double(pattern->maxy));
  }
  // Widened where it is kept: a line counts as moved against this rectangle.
  const double margin = seq.tweak ? 0.01 : 1.0;
  // For patterns spanning x 2 to 20, this gives 1 to 21 when clipping and 1.99 to 20.01 when
  // tweaking.
  initialclipminx -= margin;
  initialclipminy -= margin;
  initialclipmaxx += margin;
  initialclipmaxy += margin;
  showleftright = showupdown = false;
  clipmoved = false;
  clipselected = -1;
  stopatpoint = false;
  // The history is emptied before the new rectangle is set. SetAllClips takes its arguments as
  // top, right, bottom, left.
  seq.clipblocks.clear();
  seq.CheckClipBlocks();
  seq.SetAllClips(initialclipmaxy, initialclipmaxx, initialclipminy, initialclipminx);
  if (Glob::view)
    Glob::view->CalcDisplay(float(initialclipminx), float(initialclipminy), float(initialclipmaxx - initialclipminx),
                            float(initialclipmaxy - initialclipminy), false, 10);
}

// Each coordinate is clamped to the rectangle, so a point inside comes back unchanged.
// OnMouseButtonUp relies on a nonzero distance to mean the point lay outside. For example, with
// bottom 2 and top 8, a y of 9 becomes 8.
entities::Point SewQuilt::InsideClip(entities::Point p) {
  SequenceManager& seq = Sequence();
  p.y = float(std::min(std::max(double(p.y), seq.GetBottomClip()), seq.GetTopClip()));
  p.x = float(std::min(std::max(double(p.x), seq.GetLeftClip()), seq.GetRightClip()));
  return p;
}
