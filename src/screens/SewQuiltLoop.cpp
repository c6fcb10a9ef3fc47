// The work loop's frame and the states that wait, hold or travel.
#include <cmath>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/core/Glob.h"
#include "model/QuiltManager.h"
#include "screens/SewQuilt.h"

// Where the path ahead first crosses the pause marker inside the clip
// rectangle; a marker outside the rectangle, or crossings only above or
// below it, leave none (10000).
void SewQuilt::FindFirstStop() {
  if (stopatpoint) return;
  firststop = 10000;
  if (!Glob::qmgr) return;
  SequenceManager& seq = *Glob::qmgr->seqmgr;
  if (seq.GetLeftClip() > pausemark || pausemark > seq.GetRightClip()) return;
  const double bottom = seq.GetBottomClip(), top = seq.GetTopClip();
  const std::vector<SequencePoint>& path = seq.sequence;
  for (size_t k = 1; k < path.size(); ++k) {
    const SequencePoint &a = path[k - 1], &b = path[k];
    if (pausemark < std::min(a.x, b.x) || pausemark > std::max(a.x, b.x)) continue;
    if (b.distance < curdistance + 0.05f) continue;
    if (a.trans == TransitionType::JumpStitch || a.trans == TransitionType::TieOff) continue;
    const float y = std::fabs(b.x - a.x) < 0.001f ? b.y : a.y + (b.y - a.y) * (pausemark - a.x) / (b.x - a.x);
    if (y > bottom && y < top) {
      firststop = y;
      return;
    }
  }
}
