/*
 * Covers the quilt's lifecycle, lookups by internal name, touch picking and realignment. Init
 * resets every field and makes a new SequenceManager; the constructor and StartNewQuilt both call
 * it. GetPointManagerNearScreenPoint scans pms and skips excluded, faded, wrong-type and distant
 * objects. It offers each segment of the transformed lists, and the line joining one list to the
 * next, to a PickCandidate that keeps the nearest one within the radius. The pattern and block
 * variants map the pick back to a shared pointer by internal name. FindClipBlock, a PointManager
 * member, resolves its block through Glob::qmgr.
 */
#include "model/QuiltManager.h"

#include <cstdio>
#include <iostream>

#include "app/core/Glob.h"
#include "entities/Line.h"

using entities::Point;

// The 16 characters plus the terminator fill the array; only the first MagicSize bytes are written
// and compared.
const char QuiltManager::Magic[17] = "MarloV1         ";

QuiltManager::QuiltManager() : notsaved(false), refp(0, 0), refpoint(false), wip(false) {
  std::cout << "QMGR::QuiltManager()\n";
  // The initializer list only gives defined values until Init sets the same fields and creates the
  // stitching order.
  Init();
}

QuiltManager::~QuiltManager() { std::printf("QMGR::~QuiltManager() name: %s\n", quiltName.c_str()); }

int QuiltManager::Init() {
  MultiPointManager::Init();
  quiltName.clear();
  quiltDesc.clear();
  // Each Init replaces the order object, so starting a new quilt drops the old order.
  seqmgr.reset(new SequenceManager);
  seqmgr->Init();
  notsaved = false;
  refp = Point(0, 0);
  refpoint = false;
  wip = false;
  return 0;
}

void QuiltManager::ResetStitchingOrder() {
  // Unlike Init, this keeps the same SequenceManager and only resets it; a null order is left
  // alone.
  if (seqmgr) seqmgr->Init();
}

PatternManagerPtr QuiltManager::GetPatternByIName(const std::string& iname) {
  for (const PatternManagerPtr& pattern : patterns)
    if (pattern->GetIName() == iname) return pattern;
  // When names repeat, the first match wins; with no match the result is an empty pointer.
  return PatternManagerPtr();
}

BlockManagerPtr QuiltManager::GetBlockByIName(const std::string& iname) {
  for (const BlockManagerPtr& block : blocks)
    if (block->GetIName() == iname) return block;
  // These fallbacks read Glob::qmgr and not this, so any quilt's lookup can return the open
  // quilt's last clip rectangle or its clip block.
  if (Glob::qmgr && Glob::qmgr->seqmgr && !Glob::qmgr->seqmgr->clipblocks.empty()) {
    BlockManagerPtr cliprect = Glob::qmgr->seqmgr->clipblocks.back();
    if (cliprect->GetIName() == iname) return cliprect;
  }
  if (Glob::qmgr && Glob::qmgr->clipblock && Glob::qmgr->clipblock->GetIName() == iname)
    return Glob::qmgr->clipblock;
  return BlockManagerPtr();
}

namespace {

// The nearest segment found so far by a pick.
struct PickCandidate {
  PointManager* object = nullptr;
  unsigned list = 0;
  unsigned k = 0;  // segment start, or the list's last point for a transition line
  // Starts far beyond any pick radius, so the first segment within the radius always replaces it.
  float distance = 1000000;

  void Offer(PointManager* o, unsigned l, unsigned start, Point a, Point b, Point at,
             float radius) {
    const float d = entities::Line(a, b).DistanceTo(at);
    // A tie with the current best keeps the earlier segment.
    if (d < radius && d < distance) {
      object = o;
      list = l;
      k = start;
      distance = d;
    }
  }
};

// Grows the bounding box by the radius; a touch outside it is more than the radius away from every
// point within the box.
bool FarOutside(const PointManager& o, Point at, float radius) {
  return o.minx - radius > at.x || at.x > o.maxx + radius || o.miny - radius > at.y ||
         at.y > o.maxy + radius;
}

// The sample of the segment, steps about four pixels apart, nearest to `at`.
Point NearestSample(Point pa, Point pb, Point at, float dpi) {
  // About one sample per four pixels: a 1-inch segment at 100 dpi gives 25 samples. Samples run
  // from pa toward pb but never reach pb, since s / steps stays below 1.
  int steps = int(pa.DistanceTo(pb) * dpi * 0.25f);
  if (steps < 1) steps = 1;
  Point best = pa;
  float bestdistance = 100000;
  for (int s = 0; s < steps; s++) {
    Point sample = pa + (pb - pa) * (float(s) / steps);
    float d = sample.DistanceTo(at);
    if (d < bestdistance) {
      bestdistance = d;
      best = sample;
    }
  }
  return best;
}

}  // namespace

PointManager* QuiltManager::GetPointManagerNearScreenPoint(const ViewTouch& touch,
                                                           PointManagerType::PointManagerType type,
                                                           Point* retpoint,
                                                           const std::string& excludediname,
                                                           int pixeldist) {
  if (!touch.inside) return nullptr;
  const Point at = touch.at;
  // Pixels become quilt units: 10 pixels at 50 dpi is a radius of 0.2.
  const float radius = pixeldist / touch.dpi;
  PickCandidate best;
  for (unsigned i = 0; i < pms.size(); i++) {
    PointManager* object = pms[i];
    if (object->GetIName() == excludediname || object->isFaded()) continue;
    if (type != PointManagerType::All && object->GetType() != type) continue;
    if (FarOutside(*object, at, radius)) continue;
    object->CalcTrans(0);
    const std::vector<PointList>& lists = object->pointstran;
    for (unsigned l = 0; l < lists.size(); l++) {
      const PointList& list = lists[l];
      if (list.size() == 0) continue;
      for (unsigned k = 0; k + 1 < list.size(); k++)
        best.Offer(object, l, k, list[k], list[k + 1], at, radius);
      if (l + 1 < lists.size() && lists[l + 1].size() > 0) {
        PointManager* before = best.object;
        float beforedistance = best.distance;
        // The joining line runs from this list's last point to the next list's first point; k is
        // set to the last index to mark it.
        best.Offer(object, l, list.size() - 1, list.back(), lists[l + 1].front(), at, radius);
        if (best.object != before || best.distance != beforedistance)
          std::cout << "new match with transistion line\n";
      }
    }
  }
  if (!best.object) return nullptr;
  if (retpoint) {
    const PointList& list = best.object->pointstran[best.list];
    *retpoint = best.k + 1 >= list.size()
                    ? list[best.k]
                    : NearestSample(list[best.k], list[best.k + 1], at, touch.dpi);
  }
  return best.object;
}

PatternManagerPtr QuiltManager::GetPatternNearScreenPoint(const ViewTouch& touch, Point* retpoint,
                                                          const std::string& excludediname,
                                                          int pixeldist) {
  PointManager* picked = GetPointManagerNearScreenPoint(touch, PointManagerType::PatternManager,
                                                        retpoint, excludediname, pixeldist);
  return picked ? GetPatternByIName(picked->GetIName()) : PatternManagerPtr();
}

BlockManagerPtr QuiltManager::GetBlockNearScreenPoint(const ViewTouch& touch, Point* retpoint,
                                                      const std::string& excludediname,
                                                      int pixeldist) {
  PointManager* picked = GetPointManagerNearScreenPoint(touch, PointManagerType::BlockManager,
                                                        retpoint, excludediname, pixeldist);
  return picked ? GetBlockByIName(picked->GetIName()) : BlockManagerPtr();
}

// Works on this quilt, which is the open quilt wherever the screens call it.
BlockManagerPtr QuiltManager::ReAlign(Point needle) {
  // With refp (1, 1) and the needle at (3, 2), every offset moves by (2, 1).
  const Point shift = needle - refp;
  for (const BlockManagerPtr& block : blocks) {
    block->SetTainted();
    block->SetOffsetX(block->offset.x + shift.x);
    block->SetOffsetY(block->offset.y + shift.y);
  }
  for (const PatternManagerPtr& pattern : patterns) {
    const Point old = pattern->offset;
    pattern->SetTainted();
    pattern->SetOffsetX(old.x + shift.x);
    pattern->SetOffsetY(old.y + shift.y);
    std::printf(
        "......realign old offs (%.2f, %.2f) curpos (%.2f, %.2f) refp (%.2f, %.2f) newoffs "
        "(%.2f, %.2f)\n",
        old.x, old.y, needle.x, needle.y, refp.x, refp.y, pattern->offset.x,
        pattern->offset.y);
  }
  refp = needle;
  // Always returns an empty pointer.
  return BlockManagerPtr();
}

// The transform finds a pattern's clip block through the open quilt.
BlockManagerPtr PointManager::FindClipBlock() {
  // Without an open quilt there is nothing to search, so the result is empty.
  return Glob::qmgr ? Glob::qmgr->GetBlockByIName(clipToBlock) : BlockManagerPtr();
}
