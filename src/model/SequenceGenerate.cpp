/*
 * Builds the stitch path of the order and reworks it in a fixed chain of passes. GenerateSequence
 * walks patinames up to the open slot, clips and transforms each pattern, and hands it to
 * AppendPattern, which appends its points and the overlap runs to `sequence` and records where
 * each pattern starts and ends. AppendPattern keeps `sequencebacktrace` index for index with
 * `sequence`, and StretchIntoClipRectangle relies on that to write stretched points back into
 * their patterns, so it runs before RemoveDuplicates compacts the path. Later passes set dwell
 * flags from cumulative distances, so distances are recomputed after any pass that moves points.
 */
#include <algorithm>
#include <cmath>
#include <iostream>
#include <set>

#include "app/core/ConfigStore.h"
#include "app/core/Glob.h"
#include "app/core/ProgressControl.h"
#include "entities/Line.h"
#include "model/ProgressKeepAlive.h"
#include "model/QuiltManager.h"
#include "model/SequenceManager.h"

using entities::Point;

namespace {

// A list's end returns to a list's start when closer than this.
const float ReturnDistance = 0.04f;
// Step along a run between overlap points.
const float OverlapSpacing = 0.01f;
// A turn between two successive segments larger than this, in degrees, marks the corner point as a
// dwell point.
const float SharpTurnDegrees = 30;
// Dwell points closer than this along the path are merged.
const float MinDwellGap = 0.05f;
// How close the saved sewing position must lie to a segment of the new path to be found on it
// again.
const float SamePosition = 0.00001f;

// Transitions at which the machine stops, as opposed to running on.
bool IsStop(TransitionType::TransitionType t) {
  return t == TransitionType::TieOff || t == TransitionType::JumpStitch;
}

}  // namespace

// A pattern's first point carries `trans`; the first point of each later list carries how the list
// before it ends; every other point is Continuous.
void SequenceManager::AppendPattern(const PatternManagerPtr& pattern,
                                    TransitionType::TransitionType trans, float overlapdist) {
  const size_t start = sequence.size();
  startpoints.push_back(unsigned(start));
  const std::vector<PointList>& lists = pattern->pointstran;
  for (unsigned j = 0; j < lists.size(); j++) {
    // While nothing of this pattern has been appended yet, for example after empty leading lists,
    // the pattern's own transition is kept for the first point that does appear.
    if (j > 0 && sequence.size() > start) trans = lists[j - 1].TransType();
    for (unsigned k = 0; k < lists[j].size(); k++) {
      sequence.push_back(SequencePoint(lists[j][k], trans, false, 0));
      sequencebacktrace.push_back(SequenceBackTrace{pattern, j, k, true});
      trans = TransitionType::Continuous;
      KeepProgressBoxAlive();
    }
    // An empty list has no back() to compare, so it gets no overlap.
    if (overlapdist <= 0 || lists[j].size() == 0) continue;
    // A loop that ends where a run of the pattern began stitches over that
    // beginning again.
    for (unsigned l = 0; l <= j; l++) {
      // A copy, so that CalcDistanceData does not change the pattern's own list.
      PointList run = lists[l];
      // Runs up to and including j are tried, so a closed list that returns to its own start
      // overlaps itself.
      if (run.size() == 0 || run.front().DistanceTo(lists[j].back()) >= ReturnDistance) continue;
      run.CalcDistanceData();
      // With overlapdist 0.03 the points lie at 0, 0.01, 0.02 and, if the float sum does not
      // overshoot, 0.03 along the run.
      for (float d = 0; d <= overlapdist; d += OverlapSpacing) {
        sequence.push_back(
            SequencePoint(run.PointAtDistance(d), TransitionType::Continuous, false, 0));
        // Invalid back traces keep StretchIntoClipRectangle from writing these added points into
        // any pattern.
        sequencebacktrace.push_back(SequenceBackTrace{PatternManagerPtr(), 0, 0, false});
      }
    }
  }
  // The guard keeps size() - 1 from wrapping when the path is still empty.
  if (!sequence.empty()) endpoints.push_back(unsigned(sequence.size() - 1));
}

int SequenceManager::GenerateSequence() {
  mrlib::Timer timer;
  float overlapdist = Glob::config ? Glob::config->ReadFloat("machine.endoverlapdist") : 0;
  // The negated test also turns a NaN setting into 0.
  if (!(overlapdist > 0)) overlapdist = 0;
  QuiltManager* quilt = Glob::qmgr.get();
  if (!quilt) {
    std::cout << "SequenceManager::GenerateSequence() Glob::qmgr returned null?\n";
    return -1;
  }
  if (!tainted) {
    std::cout << "SequenceManager::GenerateSequence() No need to re-generate sequence, no "
                 "modification has occured\n";
    return 0;
  }
  std::cout << "SequenceManager::GenerateSequence() current: " << current
            << "  curdistance: " << curdistance << "  patinames.size() " << patinames.size()
            << "  pattranstype.size() " << pattranstype.size() << "\n";
  // Only a path that exists has a position to keep.
  const bool hadposition = curdistance > 0 && !sequence.empty();
  // The position is taken before the path is cleared, so KeepSewingPosition can look for it in the
  // new path.
  const Point saved = hadposition ? Point(PointAtDistance(curdistance)) : Point(0, 0);
  sequence.clear();
  sequencebacktrace.clear();
  // With current 0 only the open slot exists, so the path stays empty.
  if (current == 0) return 0;

  for (const BlockManagerPtr& block : quilt->blocks) block->nosewzone = false;
  BlockManagerPtr clipblock = clipblocks.empty() ? BlockManagerPtr() : clipblocks.back();
  if (clipblock) {
    clipblock->CalcTrans(0);
    if (!tweak) {
      for (const PointList& list : clipblock->pointstran) {
        std::cout << "Acive Clipblock: ";
        for (const Point& p : list) std::cout << " [" << p.x << "," << p.y << "]";
        std::cout << "\n";
      }
    }
  }
  if (Glob::progress) Glob::progress->ShowProgress("Updating sequence.", 250, -1, "Cancel", true);
  // Dropping the index makes Index() build it again for the new path.
  pathindex.reset();
  startpoints.clear();
  endpoints.clear();
  // p is advanced only after a pattern was appended; when a name is erased the next name slides
  // into p. The open slot at current has an empty name and ends the loop.
  for (unsigned p = 0; p <= current && p < patinames.size();) {
    if (patinames[p].empty()) break;
    PatternManagerPtr pattern = quilt->GetPatternByIName(patinames[p]);
    if (!pattern) {
      std::cout << "SequenceManager::GenerateSequence() Unable to find pattern, index: " << p
                << " iname: '" << patinames[p] << "'\n";
      patinames.erase(patinames.begin() + p);
      pattranstype.erase(pattranstype.begin() + p);
      if (current > 0) current--;
      continue;
    }
    // When tweaking, the path is stretched into the rectangle instead of clipped by it.
    if (!tweak && clipblock) {
      pattern->SetTainted();
      pattern->SetClipToBlock(clipblock->GetIName());
    }
    pattern->CalcTrans(0);
    AppendPattern(pattern, pattranstype[p], overlapdist);
    // After appending, the clip is taken off and the pattern transformed again, so the pattern
    // itself is left unclipped.
    pattern->SetTainted();
    pattern->SetClipToBlock("");
    pattern->CalcTrans(0);
    p++;
  }
  // GetCurLimits skips the sewn part by distance, so distances must be current first.
  CalcDistanceData();
  GetCurLimits();
  if (tweak) StretchIntoClipRectangle();
  // The stretch moves points, so distances are computed again before dwell points use them.
  CalcDistanceData();
  CalcDwellPoints();
  RemoveDuplicates();
  MoveTransitionsOntoDwellPoints();
  ThinDwellPoints();
  // The end of the path always rests, even if a pass cleared its flag.
  if (!sequence.empty()) sequence.back().dwell = true;
  dwellpoints.clear();
  for (const SequencePoint& p : sequence)
    if (p.dwell) dwellpoints.push_back(p);
  KeepSewingPosition(hadposition, saved);
  std::cout << "SequenceManager::GenerateSequence() current: " << current
            << "  size estimate: " << SequenceSizeEstimate()
            << "  sequence.size(): " << sequence.size() << "  timer: " << timer.curms()
            << "ms\n";
  updatetimer.start();
  if (Glob::progress) Glob::progress->HideProgress(true);
  return 0;
}

// Cumulative path length: points (0,0), (3,4), (3,5) get distances 0, 5 and 6.
void SequenceManager::CalcDistanceData() {
  float distance = 0;
  for (size_t i = 0; i < sequence.size(); i++) {
    if (i > 0) distance += sequence[i - 1].DistanceTo(sequence[i]);
    sequence[i].distance = distance;
  }
}

// The angle comes from the clamped dot product of the two unit directions: a=(1,0), b=(0,1) gives
// dot 0, 90 degrees, a dwell point. With fewer than three points nothing is reset or marked.
void SequenceManager::CalcDwellPoints() {
  if (sequence.size() < 3) return;
  for (SequencePoint& p : sequence) p.dwell = false;
  for (size_t i = 0; i + 2 < sequence.size(); i++) {
    Point a = Point(sequence[i + 1]) - sequence[i];
    Point b = Point(sequence[i + 2]) - sequence[i + 1];
    a.Normalise();
    b.Normalise();
    // Rounding can push the dot product just outside [-1, 1], where acos has no real result.
    const float dot = std::max(-1.0f, std::min(1.0f, a.Dot(b)));
    const float degrees = float(std::acos(dot) * 180 / M_PI);
    if (degrees > SharpTurnDegrees) sequence[i + 1].dwell = true;
    KeepProgressBoxAlive();
  }
  sequence.back().dwell = true;
}

void SequenceManager::GetCurLimits() {
  if (sequence.empty()) {
    minx = miny = maxx = maxy = 0;
    return;
  }
  // Sentinels: if every point is already sewn, the minimums stay above the maximums.
  minx = miny = 10000;
  maxx = maxy = -10000;
  for (const SequencePoint& p : sequence) {
    if (p.distance < curdistance) continue;
    minx = std::min(minx, p.x);
    miny = std::min(miny, p.y);
    maxx = std::max(maxx, p.x);
    maxy = std::max(maxy, p.y);
  }
}

// Stretches the part not yet sewn into the clip rectangle about tweakref and
// bakes the stretch into the patterns it came from.
void SequenceManager::StretchIntoClipRectangle() {
  if (sequence.size() != sequencebacktrace.size())
    std::cout << "SMGR::GenerateSequence() ERROR sequence.size(): " << sequence.size()
              << "  sequencebacktrace.size(): " << sequencebacktrace.size() << "\n";
  // Makes sure a rectangle exists for back() below.
  CheckClipBlocks();
  BlockManager& rect = *clipblocks.back();
  rect.CalcTrans(0);
  const float tx = tweakref.x, ty = tweakref.y;
  const struct {
    float factor;
    bool horizontal;
    int side;  // +1: beyond the anchor, -1: before it
  } passes[] = {
      {(rect.maxx - tx) / (maxx - tx), true, 1},
      {(rect.minx - tx) / (minx - tx), true, -1},
      {(rect.maxy - ty) / (maxy - ty), false, 1},
      {(rect.miny - ty) / (miny - ty), false, -1},
  };
  for (const auto& pass : passes) {
    // 0/0 arises when the extent and the edge both lie on the anchor; such a pass is skipped.
    if (std::isnan(pass.factor)) continue;
    for (size_t i = 0; i < sequence.size(); i++) {
      SequencePoint& p = sequence[i];
      if (p.distance < curdistance) continue;
      float& coordinate = pass.horizontal ? p.x : p.y;
      const float anchor = pass.horizontal ? tx : ty;
      // Only points strictly on the pass's side move, so each point is moved by at most one
      // horizontal and one vertical pass.
      if ((coordinate - anchor) * pass.side <= 0) continue;
      coordinate = anchor + (coordinate - anchor) * pass.factor;
      if (i >= sequencebacktrace.size() || !sequencebacktrace[i].valid) continue;
      const SequenceBackTrace& from = sequencebacktrace[i];
      // The stored indices are checked against the pattern's current lists before writing back.
      if (from.i < from.pat->pointstran.size() && from.j < from.pat->pointstran[from.i].size()) {
        Point& source = from.pat->pointstran[from.i][from.j];
        (pass.horizontal ? source.x : source.y) = coordinate;
      }
    }
  }
  // The set makes each pattern commit its transform only once.
  std::set<PatternManager*> baked;
  for (const SequenceBackTrace& from : sequencebacktrace)
    if (from.valid && baked.insert(from.pat.get()).second) from.pat->CommitTrans();
}

// A continuous point equal to the next one goes. Each point is compared with
// its original successor, so one pass decides them all.
void SequenceManager::RemoveDuplicates() {
  if (sequence.size() <= 2) return;
  // removedbefore[p] counts the points removed before index p: for A, A, B with the first A
  // continuous and not a dwell point it is 0, 1, 1, 1, so a start index 2 becomes 1.
  std::vector<unsigned> removedbefore(sequence.size() + 1, 0);
  size_t kept = 0;
  for (size_t p = 0; p < sequence.size(); p++) {
    const bool duplicate = p + 1 < sequence.size() &&
                           sequence[p].trans == TransitionType::Continuous &&
                           !sequence[p].dwell && Point(sequence[p]) == Point(sequence[p + 1]);
    removedbefore[p + 1] = removedbefore[p] + (duplicate ? 1 : 0);
    // kept never passes p, so sequence[p + 1] is still unwritten when it is compared.
    if (!duplicate) sequence[kept++] = sequence[p];
  }
  sequence.resize(kept);
  for (std::vector<unsigned>* indices : {&startpoints, &endpoints})
    for (unsigned& index : *indices)
      index -= removedbefore[std::min<size_t>(index, removedbefore.size() - 1)];
}

// The point before a tie-off or jump carries it and rests; nearby dwell
// points on either side are dropped.
void SequenceManager::MoveTransitionsOntoDwellPoints() {
  for (size_t p = 1; p < sequence.size(); p++) {
    if (!IsStop(sequence[p].trans)) continue;
    // The stop moves back one point; the stop point itself becomes Continuous, so the forward loop
    // does not take it up again.
    sequence[p - 1].trans = sequence[p].trans;
    sequence[p - 1].dwell = true;
    sequence[p].trans = TransitionType::Continuous;
    const float before = sequence[p - 1].distance - MinDwellGap;
    // Clears dwell flags walking back from p - 2 while points lie within MinDwellGap of the new
    // stop; indices 0 and 1 are never cleared.
    for (size_t k = p - 1; k-- > 2 && sequence[k].distance > before;) sequence[k].dwell = false;
    const float after = sequence[p].distance + MinDwellGap;
    // Points after p within MinDwellGap of it lose their dwell flag; p keeps its own.
    for (size_t k = p + 1; k < sequence.size() && sequence[k].distance < after; k++)
      sequence[k].dwell = false;
  }
}

// A dwell point is kept only when it lies at least MinDwellGap past the last kept one: dwells at
// 0.02, 0.06, 0.09 keep just 0.06. Stop points close to the last one stay dwell points but do not
// move lastdwelldist. The first point is never looked at.
void SequenceManager::ThinDwellPoints() {
  float lastdwelldist = 0;
  for (size_t p = 1; p < sequence.size(); p++) {
    SequencePoint& point = sequence[p];
    if (!point.dwell) continue;
    if (point.distance - lastdwelldist < MinDwellGap) {
      if (point.trans == TransitionType::Continuous) point.dwell = false;
    } else {
      lastdwelldist = point.distance;
    }
  }
}

void SequenceManager::KeepSewingPosition(bool hadposition, Point saved) {
  // Nothing to do when the distance still lands on the same point.
  if (!hadposition || sequence.size() < 2 || Point(PointAtDistance(curdistance)) == saved)
    return;
  for (size_t p = 1; p < sequence.size(); p++) {
    // The first segment passing within SamePosition of the saved point wins; if none does,
    // curdistance stays as it was.
    if (entities::Line(sequence[p - 1], sequence[p]).DistanceTo(saved) < SamePosition) {
      // A segment starting at distance 2.0 with the saved point 0.3 from its start gives 2.3.
      curdistance = sequence[p - 1].distance + sequence[p - 1].DistanceTo(saved);
      return;
    }
  }
}

namespace {

// Patterns of the order found in the open quilt, freshly transformed.
template <class Visit>
void ForEachOrderedPattern(const std::vector<std::string>& patinames, Visit visit) {
  // Unlike GenerateSequence, every name in the order is visited, not only those up to current;
  // names without a pattern are skipped.
  if (!Glob::qmgr) return;
  for (const std::string& iname : patinames) {
    PatternManagerPtr pattern = Glob::qmgr->GetPatternByIName(iname);
    if (!pattern) continue;
    // Each visit transforms the pattern again, so the estimates change pattern state too.
    pattern->CalcTrans(0);
    visit(*pattern);
  }
}

}  // namespace

// Sum of the transformed list lengths, without overlap runs, clipping or stretching.
float SequenceManager::SequenceLengthEstimate() {
  float length = 0;
  ForEachOrderedPattern(patinames, [&](PatternManager& pattern) {
    for (const PointList& list : pattern.pointstran) length += list.Length();
  });
  return length;
}

// Counts transformed points; overlap points and removed duplicates make it differ from
// sequence.size().
int SequenceManager::SequenceSizeEstimate() {
  int size = 0;
  ForEachOrderedPattern(patinames, [&](PatternManager& pattern) {
    for (const PointList& list : pattern.pointstran) size += int(list.size());
  });
  return size;
}
