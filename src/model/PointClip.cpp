/*
 * Clips the transformed stitch lists of a point manager to a chosen block, leaving out any closed
 * no-sew zones. Every segment is sampled at small steps, and each sample is tested against the
 * region. A run of inside samples becomes a piece. Where stitching leaves and comes back,
 * GenerateClipTransition looks for a short path along the shared outline so the pieces can join
 * without a break; if there is none, the earlier piece ends with a jump stitch or a tie-off, as
 * configured. Blocks come from Glob::qmgr, and the transition type and cut-off distances come from
 * Glob::config.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "app/core/ConfigStore.h"
#include "app/core/Glob.h"
#include "entities/Line.h"
#include "model/QuiltManager.h"

using entities::Point;
typedef TransitionType::TransitionType Transition;

namespace {

// Distance between samples along a segment, in pattern units; crossings are only found to within
// one step.
const float ClipSampleStep = 0.025f;
// Only the very first sample of a list, at distance 0, falls below this, because the next sample
// is already one full step along.
const float StartsInside = 0.0125f;
// Points closer than this count as the same point: a new piece then continues the last one, and a
// point counts as lying on an outline.
const float Touching = 0.001f;
// Segments longer than this many steps are sampled with a proportionally longer step.
const float MaxSamplesPerSegment = 1000000;

std::string ClippingTransitionType() {
  // Empty when there is no configuration store; the callers compare against "Tie-Off",
  // "Continuous" and "None", and any other text takes the default branch.
  return Glob::config ? Glob::config->ReadStr("pattern.clippingtransitiontype", "") : std::string();
}

// A missing key, like a missing configuration store, means no limit.
float CutOff(const char* key) { return Glob::config ? Glob::config->ReadFloat(key) : -1; }

// Where the stitching is allowed: inside the clip block, outside the zones.
struct ClipRegion {
  // Borrowed from the BlockManagerPtr that ClipPoints holds for as long as the region is used.
  BlockManager* block;
  // Closed no-sew blocks other than the clip block; a point inside any of them is outside the
  // region.
  std::vector<BlockManager*> zones;

  bool Contains(Point p) const {
    if (!block->IsPointInsideQuadTree(p, false)) return false;
    for (BlockManager* zone : zones)
      if (zone->IsPointInsideQuadTree(p, false)) return false;
    return true;
  }

  // Where the step from `from` to `to` crosses the clip block's outline, or
  // else a zone's outline.
  bool Crossing(Point from, Point to, Point& crossing) const {
    const entities::Line step(from, to);
    // The clip block goes first, so its crossing wins when a step crosses it and a zone at once;
    // only each outline's first transformed list is tested.
    std::vector<BlockManager*> outlines(1, block);
    outlines.insert(outlines.end(), zones.begin(), zones.end());
    for (BlockManager* outline : outlines) {
      if (outline->pointstran.empty()) continue;
      std::vector<Point> found = outline->pointstran[0].LineIntersect(step, false);
      if (!found.empty()) {
        crossing = found.front();
        return true;
      }
    }
    return false;
  }
};

// True when the last finished piece ends within Touching of p, so a piece starting at p continues
// it with no gap; false when there are no pieces or the last one is empty.
bool EndsAt(const std::vector<PointList>& pieces, Point p) {
  return !pieces.empty() && pieces.back().size() > 0 && pieces.back().back().DistanceTo(p) < Touching;
}

}  // namespace

// Resamples every list along its segments and keeps what lies in the clip
// region; where the stitching leaves and comes back, the pieces are joined by
// a path along the crossed outline or end with a jump or tie-off.
void PointManager::ClipPoints() {
  // Any value other than "Tie-Off", including an empty one, ends a piece with a jump stitch when
  // no outline path joins it to the next.
  const Transition newtranstype = ClippingTransitionType() == "Tie-Off"
                                          ? TransitionType::TieOff
                                          : TransitionType::JumpStitch;
  BlockManagerPtr curblock = Glob::qmgr ? Glob::qmgr->GetBlockByIName(clipToBlock) : BlockManagerPtr();
  if (!curblock) {
    std::printf("PointManager::CalcTrans() curblock went NULL\n");
    return;
  }
  ClipRegion region{curblock.get(), {}};
  const std::string ownname = GetIName();
  // Rebuilds the transform of every other block, so that their outlines and inside tests match
  // their current settings; the block whose internal name matches this manager's is skipped.
  for (const BlockManagerPtr& block : Glob::qmgr->blocks)
    if (block->GetIName() != ownname) block->CalcTrans(0);
  for (const BlockManagerPtr& block : Glob::qmgr->blocks) {
    // No-sew blocks are rebuilt again here; only the closed ones that are not the clip block
    // become excluded zones.
    if (!block->nosewzone) continue;
    block->CalcTrans(0);
    if (block->IsClosed() && block->GetIName() != clipToBlock) region.zones.push_back(block.get());
  }
  // Only the first list is checked; later lists with fewer than two points simply produce no
  // samples.
  if (pointstran.empty() || pointstran[0].size() < 2) {
    std::printf("PointManager::ClipPoints() There is no point lists to clip\n");
    return;
  }

  // finished collects the output pieces; piece is the one being built; intersecttrans is the
  // transition given to a piece that is closed by leaving the region; exitindex is the source list
  // where stitching last left, or -1 if it has not left.
  std::vector<PointList> finished;
  PointList piece;
  Transition intersecttrans = TransitionType::JumpStitch;
  int exitindex = -1;
  for (unsigned w = 0; w < pointstran.size(); w++) {
    PointList& source = pointstran[w];
    source.CalcDistanceData();
    // Each list starts out as outside, so its first inside sample goes through one of the entry
    // branches.
    bool lastinside = false;
    for (unsigned v = 1; v < source.size(); v++) {
      PointList segment;
      segment.push_back(source[v - 1]);
      segment.push_back(source[v]);
      // One extra step past the length makes the last sample land on the segment end. For example,
      // length 0.1 gives total 0.125 and 5 samples, at 0, 0.025, ..., 0.1.
      const float total = segment.Length() + ClipSampleStep;
      // Counted samples, so a step too small for the float to notice cannot
      // hold the walk; absurdly long segments (damaged files) get longer steps.
      const float step = std::max(ClipSampleStep, total / MaxSamplesPerSegment);
      // A non-finite length gives zero samples, and that segment is skipped.
      const long samples = std::isfinite(total) ? long(std::ceil(total / step)) : 0;
      // A segment's start was sampled as the end of the one before.
      for (long sample = v == 1 ? 0 : 1; sample < samples; sample++) {
        const float curdist = sample * step;
        const Point curpoint = segment.PointAtDistance(curdist);
        const bool curinside = region.Contains(curpoint);
        Point crossing;
        // The outline crossing is searched only when the inside state changes, on the step from
        // the previous sample to this one.
        const bool crossed =
            curinside != lastinside &&
            region.Crossing(segment.PointAtDistance(curdist - step), curpoint, crossing);
        if (curinside && lastinside) {
          piece.push_back(curpoint);
        } else if (curinside && v == 1 && curdist < StartsInside) {
          // The list begins inside.
          piece.clear();
          piece.push_back(curpoint);
          piece.SetTransType(source.TransType());
          intersecttrans = source.TransType();
          if (EndsAt(finished, curpoint)) {
            finished.back().SetTransType(TransitionType::Continuous);
            intersecttrans = TransitionType::Continuous;
          }
        } else if (curinside) {
          // Coming back in: along the outline from where the last piece left.
          PointList path;
          // True when stitching left through an earlier source list whose own transition is not
          // continuous; in that case no outline path is tried.
          const bool leftbystop = exitindex >= 0 && unsigned(exitindex) != w &&
                                  pointstran[exitindex].TransType() != TransitionType::Continuous;
          if (!leftbystop && !finished.empty() && finished.back().size() > 0)
            path = GenerateClipTransition(finished.back().back(), crossed ? crossing : curpoint);
          piece = path;
          // A path was found: the last piece and the path become continuous, the path is stored as
          // its own piece, and a fresh piece starts at the crossing.
          if (path.size() > 0) {
            finished.back().SetTransType(TransitionType::Continuous);
            path.SetTransType(TransitionType::Continuous);
            finished.push_back(path);
            piece.clear();
            piece.SetTransType(intersecttrans);
            if (crossed) piece.push_back(crossing);
            piece.push_back(curpoint);
          } else {
            // No path: the new piece starts here, and the last finished piece is marked continuous
            // if it ends here, or else ends with the configured transition.
            if (crossed) piece.push_back(crossing);
            piece.push_back(curpoint);
            piece.SetTransType(source.TransType());
            intersecttrans = source.TransType();
            if (EndsAt(finished, curpoint))
              finished.back().SetTransType(TransitionType::Continuous);
            else if (!finished.empty())
              finished.back().SetTransType(newtranstype);
          }
        } else if (lastinside) {
          // Leaving.
          exitindex = int(w);
          if (crossed) piece.push_back(crossing);
          if (piece.size() >= 2) finished.push_back(piece);
          piece.clear();
          if (!finished.empty()) finished.back().SetTransType(intersecttrans);
        }
        lastinside = curinside;
      }
    }
    // A piece still open at the end of a list is kept even with one point, and takes that list's
    // transition.
    if (piece.size() > 0) {
      finished.push_back(piece);
      piece.clear();
      finished.back().SetTransType(source.TransType());
    }
  }
  // The result replaces pointstran, so the transformed lists no longer match the source lists one
  // to one.
  for (PointList& list : finished) list.Optimize(0.5f, 1);
  pointstran = finished;
}

// Gives a path along one outline from p0 to p1, taking the shorter way round, when both points lie
// within Touching of the same clip or no-sew outline; an empty list means no such path exists or
// it is longer than the cut-off.
PointList PointManager::GenerateClipTransition(Point p0, Point p1) {
  std::vector<BlockManager*> outlines;
  BlockManagerPtr clipblock =
      Glob::qmgr ? Glob::qmgr->GetBlockByIName(clipToBlock) : BlockManagerPtr();
  if (clipblock) outlines.push_back(clipblock.get());
  if (Glob::qmgr)
    for (const BlockManagerPtr& block : Glob::qmgr->blocks)
      if (block->nosewzone) outlines.push_back(block.get());

  struct Nearest {
    // Points farther than this from every outline segment find no outline.
    float distance = 10000;
    BlockManager* outline = nullptr;
    unsigned segment = 0;
  };
  auto nearest = [&](Point p) {
    Nearest best;
    for (BlockManager* outline : outlines) {
      if (outline->pointstran.empty()) continue;
      const PointList& q = outline->pointstran[0];
      for (unsigned k = 0; k + 1 < q.size(); k++) {
        const float d = entities::Line(q[k], q[k + 1]).DistanceTo(p);
        // A strict comparison, so ties keep the earlier outline and segment, with the clip block
        // first.
        if (d < best.distance) best = Nearest{d, outline, k};
      }
    }
    return best;
  };
  const Nearest a = nearest(p0), b = nearest(p1);
  if (a.distance >= Touching || b.distance >= Touching || a.outline != b.outline) return PointList();

  const PointList& q = a.outline->pointstran[0];
  const unsigned n = q.size();
  // Round the outline from one segment to the other, one way or the other.
  auto around = [&](Point from, unsigned fromsegment, Point to, unsigned tosegment) {
    PointList path;
    path.AddPoint(from);
    // Adds the vertices from the one after fromsegment up to and including the one that starts
    // tosegment+1, wrapping modulo n. With n = 6, going from segment 4 to segment 1 adds q[5],
    // q[0] and q[1]; when the two segments are the same, no vertex is added.
    for (unsigned k = fromsegment + 1; k % n != tosegment + 1; k++) path.AddPoint(q[k % n]);
    path.AddPoint(to);
    return path;
  };
  PointList lista = around(p0, a.segment, p1, b.segment);
  PointList listb = around(p1, b.segment, p0, a.segment);

  float cutoff;
  // "Continuous" never limits the path, and "None" rejects any path longer than zero; otherwise a
  // per-outline distance from configuration applies.
  if (ClippingTransitionType() == "Continuous")
    cutoff = -1;
  else if (ClippingTransitionType() == "None")
    cutoff = 0;
  else
    cutoff = CutOff(a.outline->GetIName() == clipToBlock ? "pattern.blockclipautojumpstitchcutoffdist"
                                                         : "pattern.nosewautojumpstitchcutoffdist");
  // On equal lengths the reverse way, listb, is taken.
  PointList shortest = listb.Length() <= lista.Length() ? listb : lista;
  if (cutoff >= 0 && shortest.Length() > cutoff) return PointList();
  // listb runs from p1, so it is turned round to start at p0.
  if (!(shortest.front() == p0)) shortest.reverse();
  shortest.SetTransType(TransitionType::Continuous);
  return shortest;
}
