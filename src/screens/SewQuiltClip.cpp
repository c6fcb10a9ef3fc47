// The clip rectangle of the adjust mode and moving its lines.
#include <algorithm>
#include <cmath>

#include "app/core/Glob.h"
#include "gui/widgets/SettingsWidget.h"
#include "model/QuiltManager.h"
#include "screens/SewQuilt.h"
#include "view/View.h"

namespace {

// In tweak mode a line keeps 0.1 in away from the reference point on its
// own side.
const float kTweakClearance = 0.1f;

}  // namespace

// Outside tweak mode the value passes through unchanged. In tweak mode the bottom and left lines
// may go no higher than the reference minus 0.1, and the right and top lines no lower than the
// reference plus 0.1. With ref.y at 5, a bottom line dragged to 5.3 stops at 4.9. Any other line
// number passes unchanged.
double SewQuilt::TweakHold(int line, double value) {
  const SequenceManager& seq = *Glob::qmgr->seqmgr;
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

void SewQuilt::SetClipLines(float x, float y) {
  SequenceManager& seq = *Glob::qmgr->seqmgr;
  // The -10000 stays in place when no known line is selected.
  distancefromneedle = -10000;
  switch (clipselected) {
    case kBottomLine:
      seq.SetBottomClip(TweakHold(kBottomLine, y), true);
      // Each case reads the clip back after setting it, so the distance uses the value the
      // sequence manager kept rather than the one requested.
      distancefromneedle = float(seq.GetBottomClip()) - curpos.y;
      break;
    case kTopLine:
      seq.SetTopClip(TweakHold(kTopLine, y), true);
      distancefromneedle = float(seq.GetTopClip()) - curpos.y;
      break;
    case kLeftLine:
      seq.SetLeftClip(TweakHold(kLeftLine, x), true);
      distancefromneedle = curpos.x - float(seq.GetLeftClip());
      break;
    case kRightLine:
      seq.SetRightClip(TweakHold(kRightLine, x), true);
      distancefromneedle = float(seq.GetRightClip()) - curpos.x;
      break;
    default:
      break;
  }
  // Shown as a magnitude: a top clip at 12 with the needle at y 10 shows 2. With no line selected
  // (-1) it shows 0.
  distancesw->SetVal(clipselected == -1 ? 0.0f : std::fabs(distancefromneedle), true, true);
  distancesw->SetActive(false, false);
}

// The rectangle around the sequenced patterns, 1 in outside them (0.01 in
// when tweaking), with the undo history emptied.
void SewQuilt::InitClips() {
  incremental = false;
  QuiltManager& quilt = *Glob::qmgr;
  SequenceManager& seq = *quilt.seqmgr;
  bool first = true;
  // Only slots up to and including current are framed; empty names and names the quilt no longer
  // has are skipped. If no pattern is found, the bounds keep their previous values.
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
  // Patterns spanning x 2 to 20 and y 3 to 15 give clips from 1 to 21 and from 2 to 16 with the 1
  // in margin.
  const double margin = seq.tweak ? 0.01 : 1.0;
  const double minx = initialclipminx - margin, miny = initialclipminy - margin;
  const double maxx = initialclipmaxx + margin, maxy = initialclipmaxy + margin;
  showleftright = showupdown = false;
  clipmoved = false;
  clipselected = -1;
  stopatpoint = false;
  // The clip blocks are cleared before CheckClipBlocks runs, so it starts with none.
  seq.clipblocks.clear();
  seq.CheckClipBlocks();
  seq.SetAllClips(maxy, maxx, miny, minx);
  if (Glob::view)
    Glob::view->CalcDisplay(float(minx), float(miny), float(maxx - minx), float(maxy - miny), false, 10);
}
