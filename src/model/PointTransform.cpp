/*
 * Builds and queries the cached, placed copy of a pattern. CalcTrans runs only while the object is
 * tainted. It may regenerate the points from the control points, drops NaN points, thins each list
 * into pointstran, applies scale, rotation, flips and offset to pointstran and epointstran, takes
 * snap points, and then tidies and clips the lists. The queries below call CalcTrans(0) first so
 * they see the current placement, and CommitTrans bakes the placement into the raw points and
 * resets it to identity.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>

#include "model/PointManager.h"
#include "model/ProgressKeepAlive.h"

using entities::Point;

namespace {

// Turns p about the origin by the angle whose sine and cosine are given.
void Rotate(Point& p, float s, float c) {
  float x = c * p.x - s * p.y;
  float y = s * p.x + c * p.y;
  p.x = x;
  p.y = y;
}

typedef std::pair<unsigned, unsigned> ListPoint;

// Greatest x, least x, greatest y, least y; the first of equal extremes wins.
std::vector<ListPoint> FindExtremes(const std::vector<PointList>& lists) {
  // Starting bests of ±100000 mean points beyond that range are never chosen, and with no points
  // every entry stays (0, 0); the indices refer to the raw lists.
  std::vector<ListPoint> found(4, ListPoint(0, 0));
  float best[4] = {-100000, 100000, -100000, 100000};
  for (unsigned j = 0; j < lists.size(); j++) {
    for (unsigned i = 0; i < lists[j].size(); i++) {
      const Point& p = lists[j][i];
      const bool wins[4] = {p.x > best[0], p.x < best[1], p.y > best[2], p.y < best[3]};
      const float value[4] = {p.x, p.x, p.y, p.y};
      for (int k = 0; k < 4; k++) {
        if (wins[k]) {
          best[k] = value[k];
          found[k] = ListPoint(j, i);
        }
      }
    }
  }
  return found;
}

}  // namespace

int PointManager::CalcTrans(float skipdist) {
  if (!tainted) return 0;
  tainted = false;
  // The counter is shared by all objects, so each recompute anywhere gets a new stamp.
  static unsigned long laststamp = 0;
  transformstamp = ++laststamp;
  ClearInsideCache();
  // With a generator set, points are regenerated from the control points and parameters, and
  // anything stored in points before is discarded.
  if (!effecttype.empty()) {
    points.clear();
    PointEffects::GeneratePoints(effecttype, effectparams, epoints, points);
  }
  // tainted is already cleared here, so with no points the stale cache stays until something
  // taints the object again.
  if (points.empty()) return -1;

  ScrubNaNPoints();
  if (std::isnan(offset.x) || std::isnan(offset.y)) {
    std::cout << "CalcTrans(" << name << ") offset is NAN, reseting\n";
    offset = Point(0, 0);
  }
  // Extremes are found in the raw lists before thinning and cleanup, because removing and joining
  // lists later would shift the list indices they hold.
  std::vector<ListPoint> extremes = FindExtremes(points);

  pointstran.clear();
  epointstran.clear();
  distancedata.clear();
  // One empty transformed list is made per raw list with the same transition, since ThinInto
  // writes pointstran[k] for each points[k].
  for (const PointList& list : points) {
    pointstran.emplace_back();
    pointstran.back().SetTransType(list.TransType());
  }
  KeepProgressBoxAlive();
  epointstran.resize(epoints.size());
  KeepProgressBoxAlive();
  ThinInto(skipdist);
  KeepProgressBoxAlive();
  for (unsigned k = 0; k < epoints.size(); k++) epointstran[k].ps = epoints[k].ps;
  TransformPoints();
  KeepProgressBoxAlive();
  // Snap extremes are taken before CleanUpAndClip removes and merges lists, and the list ends are
  // added after it.
  CollectSnapPoints(extremes);
  CleanUpAndClip();
  AddSnapEnds();
  return 0;
}

int PointManager::ForceCalcTrans(float skipdist) {
  tainted = true;
  return CalcTrans(skipdist);
}

void PointManager::ScrubNaNPoints() {
  for (unsigned j = 0; j < points.size();) {
    PointList& list = points[j];
    for (unsigned i = 0; i < list.size();) {
      if (std::isnan(list[i].x) || std::isnan(list[i].y)) {
        std::cout << "CalcTrans(" << name << ") isnan x or y  j: " << j << " i: " << i
                  << "  points[j].size() " << list.size() << "\n";
        list.erase(list.begin() + i);
      } else {
        i++;
      }
    }
    if (list.size() == 0) {
      std::cout << "CalcTrans(" << name << ") removing points[" << j
                << "] because of no points, isnan scan\n";
      points.erase(points.begin() + j);
    } else {
      j++;
    }
  }
}

// Drawing callers thin dense lists to their pixel spacing before the work.
void PointManager::ThinInto(float skipdist) {
  for (unsigned k = 0; k < points.size(); k++) {
    const PointList& source = points[k];
    PointList& target = pointstran[k];
    if (source.size() <= 10 || skipdist <= 0.01f) {
      target.ps = source.ps;
      continue;
    }
    // Example in a list of more than ten points with skipdist 1: x = 0, 0.4, 0.9, 1.2, 1.7, 2.3
    // keeps 0, 1.2 and 2.3, each at least 1 from the last point kept; a final point too close to
    // the last kept one is dropped.
    Point kept = source[0];
    target.push_back(kept);
    for (unsigned i = 1; i < source.size(); i++) {
      float dx = source[i].x - kept.x, dy = source[i].y - kept.y;
      float distance = std::sqrt(dx * dx + dy * dy);
      if (distance >= skipdist) {
        kept = source[i];
        target.push_back(kept);
      }
    }
  }
}

// The order is scale, rotation in radians about the origin, flips, then offset. Example: (1, 0)
// with scale 2, rotation π/2, flipx and offset (5, 5) becomes (2, 0), then (0, 2), then (-0, 2),
// then (5, 7).
void PointManager::TransformPoints() {
  for (PointList& list : pointstran) {
    KeepProgressBoxAlive();
    for (Point& p : list) {
      p.x = p.x * scalex * scale;
      p.y = p.y * scaley * scale;
    }
  }
  for (PointList& list : epointstran) {
    for (Point& p : list) {
      p.x = p.x * scalex * scale;
      p.y = p.y * scaley * scale;
    }
  }
  if (rotation != 0 || std::isnan(rotation)) {
    KeepProgressBoxAlive();
    float s = std::sin(rotation), c = std::cos(rotation);
    for (PointList& list : pointstran) {
      for (Point& p : list) {
        KeepProgressBoxAlive();
        Rotate(p, s, c);
      }
    }
    for (PointList& list : epointstran)
      for (Point& p : list) Rotate(p, s, c);
  }
  for (std::vector<PointList>* lists : {&pointstran, &epointstran}) {
    for (PointList& list : *lists) {
      for (Point& p : list) {
        if (flipx) p.x = -p.x;
        if (flipy) p.y = -p.y;
      }
    }
  }
  // The bounds cover only pointstran, not the control points; with no transformed points the
  // sentinels stay and width comes out as -200000.
  minx = miny = 100000;
  maxx = maxy = -100000;
  for (PointList& list : pointstran) {
    for (Point& p : list) {
      p += offset;
      if (p.x < minx) minx = p.x;
      if (p.x > maxx) maxx = p.x;
      if (p.y < miny) miny = p.y;
      if (p.y > maxy) maxy = p.y;
    }
  }
  for (PointList& list : epointstran)
    for (Point& p : list) p += offset;
  width = maxx - minx;
  height = maxy - miny;
  center = Point((maxx + minx) * 0.5f, (maxy + miny) * 0.5f);
}

void PointManager::CollectSnapPoints(const std::vector<ListPoint>& extremes) {
  snappoints.clear();
  for (const ListPoint& e : extremes)
    if (e.first < pointstran.size() && e.second < pointstran[e.first].size())
      snappoints.push_back(pointstran[e.first][e.second]);
}

void PointManager::AddSnapEnds() {
  // The offset, the placement's origin, is a snap point, followed by both ends of each list of two
  // or more points.
  snappoints.push_back(offset);
  for (const PointList& list : pointstran) {
    if (list.size() < 2) continue;
    snappoints.push_back(list.front());
    snappoints.push_back(list.back());
  }
  for (unsigned i = 0; i < snappoints.size();) {
    if (std::isnan(snappoints[i].x) || std::isnan(snappoints[i].y)) {
      std::cout << "snappoints[" << i << "] x or y is NAN (PointManager) snappoints.size() "
                << snappoints.size() << "\n";
      snappoints.erase(snappoints.begin() + i);
    } else {
      i++;
    }
  }
}

void PointManager::RemoveShortLists() {
  for (unsigned k = 0; k < pointstran.size();) {
    if (pointstran[k].size() < 2)
      pointstran.erase(pointstran.begin() + k);
    else
      k++;
  }
}

// A run continues into the next one when the machine keeps sewing from its
// end to the next start: always for Continuous, never for Hidden, and for
// tie-offs and jumps only when the two already touch.
void PointManager::JoinTouchingLists() {
  for (unsigned k = 1; k < pointstran.size();) {
    PointList& a = pointstran[k - 1];
    PointList& b = pointstran[k];
    TransitionType::TransitionType t = a.TransType();
    bool join = t == TransitionType::Continuous ||
                (t != TransitionType::Hidden && a.back() == b.front());
    if (!join) {
      k++;
      continue;
    }
    // The joined list takes over b's transition so the gap after b keeps its type, and k stays put
    // so a chain of touching lists merges into one. Example: a TieOff run ending at (1, 1)
    // followed by a run starting at (1, 1) becomes one run.
    a.SetTransType(b.TransType());
    for (const Point& p : b) a.AddPoint(p);
    pointstran.erase(pointstran.begin() + k);
  }
}

bool PointManager::CleanUpAndClip() {
  // Short lists are dropped and touching runs joined before clipping so ClipPoints sees whole
  // runs, and the same pass afterwards tidies the lists clipping leaves.
  RemoveShortLists();
  JoinTouchingLists();
  if (!clipToBlock.empty()) {
    // Without the clip block the lists stay unclipped, the second pass is skipped and false is
    // returned.
    if (!FindClipBlock()) {
      std::printf("PointManager::CalcTrans() Unable to find clipToBlock: '%s'\n",
                  clipToBlock.c_str());
      return false;
    }
    ClipPoints();
  }
  RemoveShortLists();
  JoinTouchingLists();
  return true;
}

int PointManager::CenterPoints(bool fixoffset) {
  std::vector<PointList>& lists = epoints.empty() ? points : epoints;
  float lowx = 100000, lowy = 100000, highx = -100000, highy = -100000;
  for (const PointList& list : lists) {
    for (const Point& p : list) {
      if (p.x < lowx) lowx = p.x;
      if (p.x > highx) highx = p.x;
      if (p.y < lowy) lowy = p.y;
      if (p.y > highy) highy = p.y;
    }
  }
  // Example: x from 2 to 6 and y from 0 to 4 give c = (4, 2). With no points the sentinels give c
  // = (0, 0) and nothing moves. With fixoffset, c replaces the offset rather than being added to
  // it.
  Point c(lowx + (highx - lowx) * 0.5f, lowy + (highy - lowy) * 0.5f);
  if (fixoffset) offset = c;
  for (PointList& list : lists)
    for (Point& p : list) p -= c;
  tainted = true;
  return 0;
}

int PointManager::CommitTrans() {
  CalcTrans(0);
  // With skipdist 0 nothing is thinned, so pointstran holds every point placed and clipped, and
  // copying it into points bakes the whole placement in.
  points = pointstran;
  // Without its control points a generated pattern is centred on its baked
  // points, so it stays where it was like a plain one.
  epoints.clear();
  CenterPoints(true);
  // With the placement reset to identity and the offset set to the old centre by CenterPoints, the
  // recomputed pattern lies where it was.
  rotation = 0;
  scale = scalex = scaley = 1;
  width = height = minx = miny = maxx = maxy = -1;
  flipx = flipy = false;
  clipToBlock.clear();
  effecttype.clear();
  effectparams.clear();
  epoints.clear();
  pointstran.clear();
  epointstran.clear();
  snappoints.clear();
  distancedata.clear();
  tainted = true;
  CalcTrans(0);
  return 0;
}

// Rebuilds the raw control points from the placed ones by undoing the transform in reverse order:
// offset, flips, rotation, then scale. sin(-rotation) with cos(rotation) turns by -rotation, since
// cosine is even.
int PointManager::UnCalcEPointsTran() {
  epoints.clear();
  for (const PointList& list : epointstran) {
    epoints.emplace_back();
    epoints.back().ps = list.ps;
  }
  float s = std::sin(-rotation), c = std::cos(rotation);
  for (PointList& list : epoints) {
    for (Point& p : list) {
      p -= offset;
      if (flipx) p.x = -p.x;
      if (flipy) p.y = -p.y;
      if (rotation != 0 || std::isnan(rotation)) Rotate(p, s, c);
      p.x = p.x / (scalex * scale);
      p.y = p.y / (scaley * scale);
    }
  }
  return 0;
}

PointList PointManager::GetSnapPoints() {
  CalcTrans(0);
  return snappoints;
}

void PointManager::ReverseOrder() {
  tainted = true;
  if (points.empty()) return;
  // Each transition belongs to the gap after its list, so the gaps' types are reversed along with
  // the lists. Example: A (TieOff), B (JumpStitch), C becomes C (JumpStitch), B (TieOff), A, and
  // the last list keeps its own transition.
  std::vector<TransitionType::TransitionType> joins;
  for (unsigned k = 0; k + 1 < points.size(); k++) joins.push_back(points[k].TransType());
  for (PointList& list : points) list.reverse();
  std::reverse(points.begin(), points.end());
  std::reverse(joins.begin(), joins.end());
  for (unsigned k = 0; k < joins.size(); k++) points[k].SetTransType(joins[k]);
  CalcTrans(0);
}

bool PointManager::IsClosed() {
  CalcTrans(0);
  return pointstran.size() == 1 && pointstran[0].IsClosed();
}

bool PointManager::IsPointInside(Point p) {
  CalcTrans(0);
  if (!IsClosed()) return false;
  return pointstran[0].IsPointInside(p);
}

float PointManager::GetLength() {
  CalcTrans(0);
  float total = 0;
  for (const PointList& list : pointstran) total += list.Length();
  return total;
}

void PointManager::CalcDistanceData() {
  if (tainted)
    CalcTrans(0);
  else if (!distancedata.empty())
    return;
  distancedata.clear();
  float d = 0;
  for (unsigned k = 0; k < pointstran.size(); k++) {
    const PointList& list = pointstran[k];
    distancedata.emplace_back();
    for (unsigned i = 0; i < list.size(); i++) {
      // Distances run along the whole path, gaps between lists included. Example: lists
      // (0,0)-(3,4) and (3,8)-(3,10) give 0, 5 and then 9, 11.
      if (i > 0)
        d += list[i - 1].DistanceTo(list[i]);
      else if (k > 0 && pointstran[k - 1].size())
        d += pointstran[k - 1].back().DistanceTo(list[i]);
      distancedata.back().push_back(d);
    }
  }
}

Point PointManager::PointAtDistance(float distance) {
  if (distancedata.empty()) CalcDistanceData();
  if (distancedata.empty()) {
    std::puts("PointManager::PointAtDistance() distancedata is blank");
    return Point(0, 0);
  }
  const std::vector<float>& lastlist = distancedata.back();
  float total = lastlist.empty() ? 0 : lastlist.back();
  auto pathend = [this]() {
    if (pointstran.empty() || pointstran.back().size() == 0) return Point(0, 0);
    return pointstran.back().back();
  };
  if (distance >= total) return pathend();
  if (distance <= 0.001f) {
    if (pointstran.empty() || pointstran.front().size() == 0) return Point(0, 0);
    return pointstran.front().front();
  }
  unsigned l = 0;
  // The chosen list is the last one whose first distance lies below the target.
  for (unsigned i = 1; i < distancedata.size(); i++) {
    if (!distancedata[i].empty() && distance > distancedata[i].front())
      l = i;
    else
      break;
  }
  const std::vector<float>& q = distancedata[l];
  int n = int(q.size());
  int d = n / 2, e = n / 4;
  // A coarse search with halving steps is followed by single steps up and down that settle d on an
  // entry not above the target.
  while (e > 1) {
    if (distance > q[d]) d += e;
    if (distance < q[d]) d -= e;
    e /= 2;
  }
  while (d < n && distance > q[d]) d++;
  while (d > 0 && d < n && q[d] > distance) d--;
  if (d >= n) {
    std::printf("PointManager::PointAtDistance(%f) not found, pm length: %f\n", distance, total);
    return pathend();
  }
  const PointList& list = pointstran[l];
  if (d == n - 1) return list[d];
  Point p = list[d], next = list[d + 1];
  float s = p.DistanceTo(next);
  // Example: the list (0,0)-(3,4) with q = 0, 5 and distance 2.5 gives d = 0, f = 0.5 and the
  // point (1.5, 2); a zero-length segment gives f = 0.
  float f = s == 0 ? 0 : (distance - q[d]) / s;
  float x = p.x + f * (next.x - p.x);
  float y = p.y + f * (next.y - p.y);
  if (!std::isfinite(x)) {
    std::printf("PointManager::PointAtDistance(%f), x was not finite, x: %f", distance, x);
    x = 0;
  }
  if (!std::isfinite(y)) {
    std::printf("PointManager::PointAtDistance(%f), y was not finite, y: %f", distance, y);
    y = 0;
  }
  return Point(x, y);
}
