/*
 * Implements the Point list: editing the point vector, caching its bounding box and cumulative
 * distances, and geometric queries such as length, point at a distance, winding, area and inside
 * tests. The caches min, max and dd are filled only by CalcDimensions and CalcDistanceData. Length
 * and PointAtDistance use dd only when it holds one entry per point, and otherwise walk the
 * points. IsClosed snaps the last point exactly onto the first when they match within slack, so
 * Classify, IsPointInside and IsGridInside may change ps.
 */
#include "entities/PointList.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>

namespace entities {

namespace {

const float BoxSentinel = 10000;
// Returned by MinDistanceToLine when there are fewer than two points, so no segment exists.
const float NoSegmentDistance = 10000;

// Bounding box of the points; an empty list keeps the inverted sentinels.
void BoundingBox(const std::vector<Point>& ps, Point& min, Point& max) {
  // For an empty list, GetWidth and GetHeight then come out as -20000.
  min = Point(BoxSentinel, BoxSentinel);
  max = Point(-BoxSentinel, -BoxSentinel);
  for (const Point& p : ps) {
    if (p.x < min.x) min.x = p.x;
    if (p.x > max.x) max.x = p.x;
    if (p.y < min.y) min.y = p.y;
    if (p.y > max.y) max.y = p.y;
  }
}

} // namespace

PointListBase<Point>::PointListBase() : Entity(1), transtype(TransitionType::Continuous) {}

PointListBase<Point>::~PointListBase() {}

std::string PointListBase<Point>::TransTypeStr() const {
  switch (transtype) {
  case TransitionType::TieOff: return "TieOff";
  case TransitionType::JumpStitch: return "JumpStitch";
  case TransitionType::Continuous: return "Continuous";
  case TransitionType::Hidden: return "Hidden";
  }
  return "Unknown";
}

// Reads the cached box, so it is current only after CalcDimensions.
Point PointListBase<Point>::GetCenter() const {
  return Point(min.x + (max.x - min.x) * 0.5f, min.y + (max.y - min.y) * 0.5f);
}

// min, max and transtype keep their values.
void PointListBase<Point>::clear() {
  ps.clear();
  dd.clear();
}

// p is dropped when it equals the last point within slack: adding (1,1) and then (1.0005,1) keeps
// one point.
int PointListBase<Point>::AddPoint(Point p) {
  if (ps.empty() || !(ps.back() == p)) ps.push_back(p);
  return 0;
}

// Indexed loops with the count taken first make adding a list to itself safe.
int PointListBase<Point>::AddPointList(const PointListBase& pl) {
  size_t count = pl.ps.size();
  for (size_t i = 0; i < count; ++i) AddPoint(pl.ps[i]);
  return 0;
}

void PointListBase<Point>::Append(const PointListBase& newpl) {
  size_t count = newpl.ps.size();
  // With this room reserved, the loop never reallocates, so newpl.ps stays readable even when
  // newpl is this list. Unlike AddPointList, duplicates are kept.
  ps.reserve(ps.size() + count);
  for (size_t i = 0; i < count; ++i) ps.push_back(newpl.ps[i]);
}

void PointListBase<Point>::Close() {
  // A list with one point becomes two equal points; a list whose ends already match within slack
  // gets no new point and is only snapped.
  if (!ps.empty() && !IsClosed()) ps.push_back(ps.front());
}

void PointListBase<Point>::reverse() { std::reverse(ps.begin(), ps.end()); }

void PointListBase<Point>::ForceCCW() {
  // An open list is left unchanged, because Classify then returns NotClosed.
  if (Classify() == Clockwise) reverse();
}

void PointListBase<Point>::ForceCW() {
  if (Classify() == CounterClockwise) reverse();
}

void PointListBase<Point>::Center() {
  Point lo, hi;
  // Uses a fresh box rather than the cached min and max, and does not update them. A box spanning
  // x 2..6 shifts x by -4.
  BoundingBox(ps, lo, hi);
  Point shift(-(lo.x + hi.x) / 2, -(lo.y + hi.y) / 2);
  for (Point& p : ps) p += shift;
}

void PointListBase<Point>::MaxPointEvery(float max) {
  if (ps.empty()) return;
  std::vector<Point> kept;
  kept.reserve(ps.size());
  kept.push_back(ps.front());
  // Distance is measured from the last kept point, not the previous one. With max 1, points at x
  // 0, 0.4, 0.8, 1.2 keep 0 and 1.2. The last point may be dropped.
  for (size_t i = 1; i < ps.size(); ++i)
    if (!(kept.back().DistanceTo(ps[i]) < max)) kept.push_back(ps[i]);
  ps.swap(kept);
}

bool PointListBase<Point>::IsClosed() {
  if (ps.size() < 2 || !(ps.front() == ps.back())) return false;
  // Snapping makes later exact uses of the two ends agree.
  ps.back() = ps.front();
  return true;
}

PointListBase<Point>::PointListDirection PointListBase<Point>::Classify() {
  if (!IsClosed()) return NotClosed;
  // A zero area counts as CounterClockwise. NotForced is never returned here.
  return SignedPolygonArea() < 0 ? Clockwise : CounterClockwise;
}

std::string PointListBase<Point>::ClassifyStr() { return ClassifyStr(Classify()); }

std::string PointListBase<Point>::ClassifyStr(PointListDirection pld) {
  switch (pld) {
  case Clockwise: return "Clockwise";
  case CounterClockwise: return "CounterClockwise";
  case NotClosed: return "NotClosed";
  case NotForced: return "NotForced";
  }
  return "Unknown";
}

void PointListBase<Point>::CalcDimensions() { BoundingBox(ps, min, max); }

void PointListBase<Point>::CalcDistanceData() {
  dd.clear();
  if (ps.empty()) return;
  dd.reserve(ps.size());
  dd.push_back(0);
  // dd[i] is the path length from ps[0] to ps[i]: (0,0), (3,4), (3,5) gives 0, 5, 6.
  for (size_t i = 1; i < ps.size(); ++i) dd.push_back(dd.back() + ps[i - 1].DistanceTo(ps[i]));
}

float PointListBase<Point>::Length() const {
  if (ps.size() < 2) return 0;
  // Any dd with the same count as ps is used, even if points moved after it was computed.
  if (HasCurrentDistanceData()) return dd.back();
  float length = 0;
  for (size_t i = 1; i < ps.size(); ++i) length += ps[i - 1].DistanceTo(ps[i]);
  return length;
}

Point PointListBase<Point>::PointAtDistance(float targetdist) const {
  const size_t n = ps.size();
  if (n == 0) return Point();
  if (n == 1) return ps[0];
  const bool closed = ps.front() == ps.back();
  const bool current = HasCurrentDistanceData();
  const float length = current ? dd.back() : Length();
  // A list of near-zero length answers with its first point.
  if (length < 0.0001f) return ps[0];

  float d = targetdist;
  if (closed) {
    // Wrap into [0, length) from below and (0, length] from above; fmod
    // instead of repeated steps so that far or non-finite targets end.
    if (d < 0 || d > length) {
      bool above = d > length;
      // With length 10, a target of 23 becomes 3, -3 becomes 7, and 20 becomes 10, the end point
      // rather than the start.
      d = std::fmod(d, length);
      if (d < 0) d += length;
      if (above && d == 0) d = length;
    }
  } else {
    if (d <= 0) return ps.front();
    if (d >= length) return ps.back();
  }

  size_t e = 0;
  float curdist = 0;
  float f = 0;
  if (current) {
    // Coarse search from the middle with halving steps; each step stays inside the index range
    // because n/4 + n/8 + ... is less than n/2.
    size_t step = n / 4;
    e = n / 2;
    while (step > 1) {
      if (d > dd[e])
        e += step;
      else if (d < dd[e])
        e -= step;
      step /= 2;
    }
    while (e < n && d > dd[e]) ++e;
    while (e > 0 && dd[e] > d) --e;
    // d is at most dd.back() here, so the walks above never index past the end. Reaching the last
    // index means there is no following segment.
    if (e >= n - 1) return ps.back();
    curdist = dd[e];
    f = ps[e].DistanceTo(ps[e + 1]);
  } else {
    // Without distance data, adds segment lengths until the segment holding d is found.
    for (;; ++e) {
      if (e + 1 >= n) return ps.back();
      f = ps[e].DistanceTo(ps[e + 1]);
      if (curdist + f > d) break;
      curdist += f;
    }
  }
  // A zero-length segment would divide by zero, so its start is returned.
  if (f < 0.00001f) return ps[e];
  // A segment from cumulative distance 5 to 8 with d = 6 gives the point a third of the way along.
  return ps[e] + (ps[e + 1] - ps[e]) * ((d - curdist) / f);
}

float PointListBase<Point>::MinDistanceToLine(Point p) const {
  float best = NoSegmentDistance;
  // Covers only consecutive points, so the closing edge counts only when the last point repeats
  // the first.
  for (size_t i = 1; i < ps.size(); ++i) best = std::min(best, Line(ps[i - 1], ps[i]).DistanceTo(p));
  return best;
}

int PointListBase<Point>::FindPoint(Point findp) const {
  for (size_t i = 0; i < ps.size(); ++i)
    if (ps[i] == findp) return int(i);
  return -1;
}

// Shoelace sum. Wrapping from the last point back to ps[0] adds a zero term when the list is
// closed. A counter-clockwise unit square gives 1. Summing in double limits rounding.
float PointListBase<Point>::SignedPolygonArea() const {
  const size_t n = ps.size();
  double sum = 0;
  for (size_t i = 0; i < n; ++i) {
    const Point& a = ps[i];
    const Point& b = ps[(i + 1) % n];
    sum += double(a.x) * b.y - double(b.x) * a.y;
  }
  return float(sum / 2);
}

float PointListBase<Point>::MaxAngle() const {
  float largest = 0;
  // Fewer than three points give 0.
  for (size_t i = 2; i < ps.size(); ++i) {
    float a = std::fabs(Line(ps[i - 2], ps[i - 1]).AngleDiff(Line(ps[i - 1], ps[i])));
    if (a > largest) largest = a;
  }
  return largest;
}

bool PointListBase<Point>::IsPointInside(Point p) {
  if (!IsClosed()) return false;
  // Points within 1e-6 of the outline count as inside.
  if (MinDistanceToLine(p) < 1e-6f) return true;
  const size_t n = ps.size();
  bool inside = false;
  // Starting with j = n - 1 uses ps[n-1], which IsClosed made equal to ps[0], so each edge is
  // tested once. The half-open height test skips horizontal edges and counts a vertex on the ray
  // once. The division happens only when the edge's heights differ.
  for (size_t i = 1, j = n - 1; i < n; j = i++) {
    const Point& a = ps[i];
    const Point& b = ps[j];
    if (((a.y <= p.y && p.y < b.y) || (b.y <= p.y && p.y < a.y)) &&
        p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y))
      inside = !inside;
  }
  return inside;
}

std::vector<bool> PointListBase<Point>::IsGridInside(const std::vector<float>& xs, const std::vector<float>& ys) {
  std::vector<bool> inside(xs.size() * ys.size(), false);
  // An open list answers false for every point.
  if (!IsClosed()) return inside;
  const size_t n = ps.size();
  // A segment can only come within 1e-6 of a point of the row when its
  // height range, widened by the rounding of its distance, meets the row.
  float largest = 0;
  for (const Point& p : ps) largest = std::max(largest, std::max(std::fabs(p.x), std::fabs(p.y)));
  for (float x : xs) largest = std::max(largest, std::fabs(x));
  for (float y : ys) largest = std::max(largest, std::fabs(y));
  // With largest 100, reach is 0.002.
  const float reach = 1e-3f + largest * 1e-5f;
  std::vector<float> crossings;
  for (size_t r = 0; r < ys.size(); ++r) {
    const float y = ys[r];
    std::vector<bool>::iterator row = inside.begin() + long(r * xs.size());
    // The same edges and the same arithmetic as IsPointInside, so the
    // answers agree to the last bit.
    crossings.clear();
    for (size_t i = 1, j = n - 1; i < n; j = i++) {
      const Point& a = ps[i];
      const Point& b = ps[j];
      if (!((a.y <= y && y < b.y) || (b.y <= y && y < a.y))) continue;
      const float crossing = a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y);
      // std::sort needs NaN values left out.
      if (!std::isnan(crossing)) crossings.push_back(crossing);
    }
    std::sort(crossings.begin(), crossings.end());
    for (size_t c = 0; c < xs.size(); ++c) {
      // These are the crossings that IsPointInside's test p.x < crossing would count. With
      // crossings 1 and 4, x = 2 leaves one crossing beyond it, so the point is inside; x = 4
      // leaves none, and the boundary pass below sets it.
      const long beyond = crossings.end() - std::upper_bound(crossings.begin(), crossings.end(), xs[c]);
      row[long(c)] = beyond % 2 == 1;
    }
    // Repeats IsPointInside's distance test, so points on the outline become true.
    for (size_t i = 1; i < n; ++i) {
      const Point& a = ps[i - 1];
      const Point& b = ps[i];
      if (!(std::min(a.y, b.y) - reach <= y && y <= std::max(a.y, b.y) + reach)) continue;
      const Line segment(a, b);
      for (size_t c = 0; c < xs.size(); ++c)
        if (segment.DistanceTo(Point(xs[c], y)) < 1e-6f) row[long(c)] = true;
    }
  }
  return inside;
}

void PointListBase<Point>::PrintAll(unsigned max) const {
  std::cout << "ps.size(): " << ps.size();
  unsigned i = 0;
  // Shows at most max points on one line.
  for (; i < max && i < ps.size(); ++i)
    std::cout << (i == 0 ? "  " : ") ") << "[" << i << "](" << ps[i].x << "," << ps[i].y;
  std::cout << (i == 0 ? "  " : ") ") << "\n";
}

void PointListBase<Point>::Print(const std::string& prefix) const {
  for (size_t i = 0; i < ps.size(); ++i) {
    if (prefix.empty())
      printf("PL[%d][%f,%f]\n", int(i), ps[i].x, ps[i].y);
    else
      printf("PL(%s)[%d][%f,%f]\n", prefix.c_str(), int(i), ps[i].x, ps[i].y);
  }
}

void PointListBase<Point>::PrintOverview() {
  // Refreshes the box so the center, width and height shown are current. IsClosed may snap the end
  // point.
  CalcDimensions();
  // Shown as front and back when the list is empty.
  const float missing = -31337;
  std::cout << "size: " << ps.size() << "  SPolyArea() " << SignedPolygonArea()
            << "  IsClosed(): " << (IsClosed() ? "true" : "false");
  if (IsClosed()) {
    std::cout << "  S/E Point: " << ps.front().ToStr();
  } else {
    Point first = ps.empty() ? Point(missing, missing) : ps.front();
    Point last = ps.empty() ? Point(missing, missing) : ps.back();
    // The precision stays set on std::cout after this call.
    std::cout.precision(4);
    std::cout << "  front() " << first.x << " " << first.y << "  back() " << last.x << " " << last.y;
  }
  std::cout << "  Center: " << GetCenter().ToStr() << "  min: " << min.ToStr()
            << "  max: " << max.ToStr() << "  width: " << GetWidth() << "  height: " << GetHeight()
            << "  ClassifyStr(): " << ClassifyStr() << "\n";
}

} // namespace entities
