/*
 * Builds the outlines that contour blocks and echo rings follow, all from the point manager's
 * concave-hull generation: one outline per part, one around the whole selection, or the empty area
 * around a start point. FirstRing offsets, closes, smooths and thins the outlines into ring 0. It
 * merges crossing outlines by hulling each crossing pair as one single-hull pattern.
 * AddRepeatRings then offsets the last ring again and again, by a gap that grows each time.
 * ThinnedPartOutlines thins the patterns' own points, so PartOutlines, and EchoOutlines when it
 * falls back to the patterns, change their input.
 */
#include "model/ContourRings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using entities::Point;

namespace contour {

namespace {

// Start passed to the hull generator when the caller gives none.
const Point NoStart(-10000, -10000);
// Passed as the last argument of every hull generation made here.
const unsigned StepBudget = 10000000;
// Outlines larger than this are thinned harder before the offset.
const unsigned LargeOutline = 5000;
// With optimizedegree 2, ThinLargeOutline tries degrees 2, 2.5, … 10, at most 17 passes, stopping
// as soon as the outline is small enough.
const float HardestThinning = 10;
const float ThinningStep = 0.5f;
// The smoothing samples the path this often and thins inside at this angle.
const float SmoothSpacing = 0.001f;
// Also the angle at which the smoothing thins.
const float SmoothThinning = 0.5f;
// Thinning of the selected patterns' own points before their outlines.
const float PatternThinning = 0.5f;
// Ring lists with this many points or fewer after merging are dropped.
const unsigned FewestRingPoints = 3;

// Every hull in this file goes through here, so all of them share one step budget.
std::vector<PointList> Hulls(PointManager& pm, float grid, HullType::HullType type, Point start = NoStart) {
  return pm.GenerateConcaveHullGrid(grid, type, start, StepBudget);
}

// The pattern's own points thinned (for good), and its outlines.
std::vector<PointList> ThinnedPartOutlines(PatternManager& pattern, float grid) {
  // Marked tainted and retransformed after thinning, so the hulls are taken from the thinned
  // points and not from stale transformed ones.
  pattern.SetTainted();
  for (PointList& list : pattern.points) list.Optimize(PatternThinning, 1.0f);
  pattern.CalcTrans(0);
  return Hulls(pattern, grid, HullType::MultiHull);
}

void Append(std::vector<PointList>& to, const std::vector<PointList>& from) {
  to.insert(to.end(), from.begin(), from.end());
}

// Smoothing is a percent: 25 gives a window of 0.25.
void SmoothAndThin(PointList& outline, const Settings& settings) {
  outline.Smooth(settings.smoothing / 100.0f, SmoothSpacing, SmoothThinning);
  outline.Optimize(settings.optimizedegree, 1.0f);
}

// The grid crossing outlines are merged on.
float MergeGrid(const Settings& settings) { return settings.gap / 2; }

// Erase-remove: keeps the order of the lists that stay; the predicate may also edit a list it
// keeps.
void RemoveIf(std::vector<PointList>& lists, const std::function<bool(PointList&)>& drop) {
  lists.erase(std::remove_if(lists.begin(), lists.end(), drop), lists.end());
}

// The ring's lists offset by `gap`, each dropped when it
// shrank below the least area, turned inside out, or grew while closing in.
void OffsetRing(Ring& ring, float gap, const Settings& settings) {
  // Direction and area are taken before the offset so the offset list can be compared with what it
  // was.
  RemoveIf(ring, [&](PointList& list) {
    list.Optimize(settings.optimizedegree, 1.0f);
    const PointList::PointListDirection direction = list.Classify();
    const float area = list.PolygonArea();
    list.Offset(gap, settings.optimizedegree, settings.rounded);
    CloseOutline(list);
    const float newarea = list.PolygonArea();
    // With gap −0.1, a list whose area goes from 4 to 4.3 has grown while closing in and is
    // dropped.
    return newarea < LeastArea || list.Classify() != direction || (gap < 0 && newarea > area);
  });
}

}  // namespace

// Fine-grid hulls of each pattern in turn, concatenated.
std::vector<PointList> PartOutlines(const std::vector<PatternManagerPtr>& patterns) {
  std::vector<PointList> outlines;
  for (const PatternManagerPtr& pattern : patterns) Append(outlines, ThinnedPartOutlines(*pattern, FineGrid));
  return outlines;
}

PatternManagerPtr OutlinePattern(const std::vector<PointList>& outlines) {
  PatternManagerPtr hidden(new PatternManager);
  for (size_t i = 0; i < outlines.size(); ++i) {
    // Each outline after the first starts a new list behind a jump stitch.
    if (i > 0) hidden->AddNewPointList(TransitionType::JumpStitch);
    for (const Point& p : outlines[i]) hidden->AddPoint(p);
  }
  hidden->CalcTrans(0);
  return hidden;
}

std::vector<PointList> InsideOutlines(const std::vector<PatternManagerPtr>& patterns, Point start) {
  for (const PatternManagerPtr& pattern : patterns) {
    // Only a pattern whose multi-hull parts hold `start` is searched; the first such pattern
    // decides the result.
    std::vector<PointList> parts = Hulls(*pattern, FineGrid, HullType::MultiHull);
    if (!std::any_of(parts.begin(), parts.end(), [&](PointList& part) { return part.IsPointInside(start); }))
      continue;
    // The internal hull grows from `start`, giving the outlines of the area that holds it.
    std::vector<PointList> inside = Hulls(*pattern, FineGrid, HullType::InternalHull, start);
    RemoveIf(inside, [](PointList& list) { return list.PolygonArea() < LeastArea; });
    return inside;
  }
  printf("Unable to coorelate starting point with a selected pattern.\n");
  return std::vector<PointList>();
}

std::vector<PointList> BlockOutline(PatternManager& hidden, const std::vector<PatternManagerPtr>& patterns) {
  hidden.CalcTrans(0);
  // One list in the hidden pattern is taken as the outline as it is; several are hulled into one.
  if (hidden.pointstran.size() == 1) return hidden.pointstran;
  if (hidden.pointstran.size() > 1) return Hulls(hidden, FineGrid, HullType::SingleHull);
  if (patterns.empty()) return std::vector<PointList>();
  // With nothing drawn, the first selected pattern is hulled on the coarse grid.
  return Hulls(*patterns.front(), CoarseGrid, HullType::SingleHull);
}

std::vector<PointList> EchoOutlines(PatternManager& hidden, const std::vector<PatternManagerPtr>& patterns) {
  hidden.CalcTrans(0);
  // Outlines drawn in the hidden pattern take precedence; only without them are the patterns
  // thinned and hulled.
  if (!hidden.pointstran.empty()) return hidden.pointstran;
  std::vector<PointList> outlines;
  for (const PatternManagerPtr& pattern : patterns) Append(outlines, ThinnedPartOutlines(*pattern, CoarseGrid));
  return outlines;
}

void ThinLargeOutline(PointList& outline, float optimizedegree) {
  // Each pass re-thins with the next tolerance until the point count drops to 5000 or the
  // tolerance passes 10.
  for (float degree = optimizedegree; outline.size() > LargeOutline && degree <= HardestThinning;
       degree += ThinningStep)
    outline.Optimize(degree, 1.0f);
}

void CloseOutline(PointList& outline) {
  if (outline.size() == 0) return;
  // Ends that already match are left matching; a one-point outline gets a copy of its point
  // appended.
  if (outline.size() >= 2 && outline.front() == outline.back())
    outline[outline.size() - 1] = outline.front();
  else
    outline.push_back(outline.front());
}

Ring FirstRing(std::vector<PointList> outlines, const Settings& settings, std::vector<PointList>* extra) {
  Ring ring;
  // The parameter is taken by value and swapped in, so the caller's vector is not copied twice.
  ring.swap(outlines);
  for (PointList& outline : ring) ThinLargeOutline(outline, settings.optimizedegree);
  for (size_t i = 0; i < ring.size(); ++i) {
    PointList& outline = ring[i];
    printf("hull[%d] before offset area: %f  classify: %s\n", int(i), outline.SignedPolygonArea(),
           outline.ClassifyStr().c_str());
    // Gaps under LeastGap in size skip the offset, but the outline is still closed, smoothed and
    // thinned.
    if (std::fabs(settings.gap) >= LeastGap) {
      // Offset changes the outline in place; the pieces it returns only reach `extra`.
      std::vector<PointList> split = outline.Offset(settings.gap, settings.optimizedegree, settings.rounded);
      if (extra) Append(*extra, split);
    }
    CloseOutline(outline);
    printf("hull[%d] after offset area: %f  classify: %s\n", int(i), outline.SignedPolygonArea(),
           outline.ClassifyStr().c_str());
  }
  for (PointList& outline : ring) SmoothAndThin(outline, settings);
  // Merging comes last, after smoothing, on a grid of half the gap.
  MergeCrossing(ring, MergeGrid(settings));
  return ring;
}

bool MergeCrossing(Ring& ring, float grid) {
  if (ring.empty()) return false;
  // Every outline gets its dimensions before any intersection test.
  for (PointList& outline : ring) outline.CalcDimensions();
  for (size_t i = 0; i < ring.size(); ++i) {
    // j is only advanced past outlines that do not cross: after a merge the next outline slides
    // into place j and is tested against the grown ring[i].
    for (size_t j = i + 1; j < ring.size();) {
      if (!ring[i].DoesThisIntersectWith(ring[j], false)) {
        ++j;
        continue;
      }
      printf("Joining crossing outlines %d and %d of %d\n", int(i), int(j), int(ring.size()));
      PatternManager both;
      for (const Point& p : ring[i]) both.AddPoint(p);
      both.AddNewPointList(TransitionType::JumpStitch);
      for (const Point& p : ring[j]) both.AddPoint(p);
      // Both outlines are placed in one pattern, each in its own list, and hulled as one.
      both.CenterPoints(true);
      both.CalcTrans(0);
      std::vector<PointList> merged = Hulls(both, grid, HullType::SingleHull);
      // A merge that does not give exactly one outline ends the merging with the ring partly
      // merged.
      if (merged.size() != 1) {
        printf("contour::MergeCrossing() %d outlines, should equal 1\n", int(merged.size()));
        return false;
      }
      ring[i] = merged[0];
      // The merged outline gets its dimensions again, as every outline did before the loop.
      ring[i].CalcDimensions();
      ring.erase(ring.begin() + long(j));
    }
  }
  return true;
}

void AddRepeatRings(Rings& rings, const Settings& settings, const CancelHook& cancelled,
                    const std::function<void()>& ringadded) {
  if (rings.empty() || rings[0].empty()) return;
  // Repeats below 1 count as 1; extra rings are cut off.
  const size_t wanted = size_t(std::max(settings.repeats, 1));
  if (rings.size() > wanted) rings.resize(wanted);
  const float growth = 1 + settings.gapprogress / 100.0f;
  float gap = settings.gap;
  // The gap the last existing ring was made with: with gap 0.25 and gapprogress 20, ring 0 uses
  // 0.25, ring 1 0.3, ring 2 0.36.
  for (size_t k = 1; k < rings.size(); ++k) gap *= growth;
  bool stopped = false;
  while (rings.size() < wanted) {
    Ring next;
    for (const PointList& list : rings.back()) {
      // Once the hook has said stop, it is not asked again; every later ring starts empty and
      // stays empty.
      if (!stopped && cancelled()) stopped = true;
      if (stopped) break;
      next.push_back(list);
    }
    if (!next.empty()) {
      next.back().CalcDimensions();
      // Only the last list of the copied ring is measured; one wider or taller than LargestRing
      // ends the series with fewer rings than wanted.
      if (next.back().GetWidth() > LargestRing || next.back().GetHeight() > LargestRing) break;
    }
    gap *= growth;
    OffsetRing(next, gap, settings);
    rings.push_back(next);
    MergeCrossing(rings.back(), MergeGrid(settings));
    // Lists of three points or fewer are dropped; the rest are smoothed and thinned.
    RemoveIf(rings.back(), [&](PointList& list) {
      if (list.size() <= FewestRingPoints) return true;
      SmoothAndThin(list, settings);
      return false;
    });
    if (ringadded) ringadded();
  }
}

unsigned RingCount(const Rings& rings) {
  unsigned count = 0;
  while (count < rings.size() && !rings[count].empty()) ++count;
  return count;
}

PatternManagerPtr EchoPattern(const PointList& outline, bool finished) {
  PatternManagerPtr pattern(new PatternManager);
  for (const Point& p : outline) pattern->AddPoint(p);
  // Placed where the outline lies; a finished pattern bakes that placement into its points, an
  // unfinished one only recomputes the transform.
  pattern->CenterPoints(true);
  if (finished)
    pattern->CommitTrans();
  else
    pattern->CalcTrans(0);
  // No list, or a first list under two points, gives a null pattern.
  if (pattern->pointstran.empty() || pattern->pointstran[0].size() < 2) return PatternManagerPtr();
  if (finished) pattern->SetName("echo");
  return pattern;
}

BlockManagerPtr ContourBlock(const PointList& outline) {
  std::vector<Point> distinct;
  for (const Point& p : outline) {
    // The scan stops at three distinct points, so a long outline is not searched all the way.
    if (std::find(distinct.begin(), distinct.end(), p) == distinct.end()) distinct.push_back(p);
    if (distinct.size() == 3) break;
  }
  if (distinct.size() < 3 || outline.PolygonArea() < LeastArea) return BlockManagerPtr();
  BlockManagerPtr block(new BlockManager);
  // The new block's default points are cleared before the outline's points go in.
  block->points.clear();
  for (const Point& p : outline) block->AddPoint(p);
  block->Close();
  block->CenterPoints(true);
  block->CalcTrans(0);
  return block;
}

}  // namespace contour
