/*
 * Reshapes and queries point lists: it thins points that barely turn, resamples at fixed or even
 * spacing, cuts a stretch by path distance, and finds, intersects or inserts points on the
 * segments. NearestSegment scans every segment for FindClosestPoint and InsertPointInline.
 * InterpolatePerfectSpacing, SubPL and FindClosestPoint read the distance table dd, which
 * CalcDistanceData builds for the current points.
 */
#include <cmath>
#include <cstdio>
#include <iostream>

#include "entities/PointList.h"

namespace entities {

namespace {

const double DegreesToRadians = 0.017453292519943295;
const float DefaultOptimizeDegrees = 0.5f;
// FindClosestPoint tests this many positions per unit of segment length, so a segment 0.5 long is
// tried at 64 positions.
const unsigned SamplesPerUnit = 128;

// Unit vectors of two consecutive steps; a straight continuation gives 1.
float TurnCosine(Point prev, Point cur, Point next) {
  Point u = cur - prev;
  Point w = next - cur;
  u.Normalise();
  w.Normalise();
  return u.Dot(w);
}

// Index of the segment nearest to p (the first of equally near ones) and
// its distance; `best` holds the start value that a segment must beat.
size_t NearestSegment(const std::vector<Point>& ps, Point p, float& best) {
  size_t start = 0;
  for (size_t i = 1; i < ps.size(); ++i) {
    float d = Line(ps[i - 1], ps[i]).DistanceTo(p);
    if (d < best) {
      best = d;
      start = i - 1;
    }
  }
  return start;
}

} // namespace

void PointListBase<Point>::Optimize(float degree, float keepiflongerthan) {
  if (ps.size() <= 3) return;
  // The turn threshold is in radians; a degree of zero or less falls back to 0.5 degrees, about
  // 0.0087.
  const float od = float((degree > 0 ? degree : DefaultOptimizeDegrees) * DegreesToRadians);
  const bool closedbefore = IsClosed();

  // Copies of the first point right after it are removed, so the first turn is measured over a
  // real step.
  size_t firstother = 1;
  while (firstother < ps.size() && ps[0] == ps[firstother]) ++firstother;
  ps.erase(ps.begin() + 1, ps.begin() + firstother);
  if (ps.size() <= 3) return;

  size_t write = 0;
  for (size_t read = 0; read < ps.size(); ++read) {
    if (ps[read].IsFinite())
      ps[write++] = ps[read];
    else
      printf("Optimize found NAN: %i\n", int(write));
  }
  ps.resize(write);
  if (ps.size() <= 3) return;

  std::vector<Point> kept;
  kept.reserve(ps.size());
  kept.push_back(ps[0]);
  // Each interior point is judged against the last point kept, not its original predecessor; the
  // first and last points always stay.
  for (size_t i = 0; i + 2 < ps.size(); ++i) {
    const Point& prev = kept.back();
    const Point& cur = ps[i + 1];
    bool keep;
    if (prev == cur) {
      keep = false;
    } else if (prev.DistanceTo(cur) > keepiflongerthan) {
      keep = true;
    } else {
      // With od at 0.5 degrees, a bend of 0.3 degrees (dot about 1 - 1.4e-5) is dropped and a bend
      // of 1 degree is kept.
      float dot = TurnCosine(prev, cur, ps[i + 2]);
      // A not-a-number turn (next equals cur exactly) fails both tests: kept.
      keep = !(std::fabs(dot - 1) < 0.00001f) && !(od > float(std::acos(double(dot))));
    }
    if (keep) kept.push_back(cur);
  }
  kept.push_back(ps.back());

  ps.clear();
  for (const Point& p : kept) AddPoint(p);
  // If the rebuilt list no longer ends at its start, the closing point is added back.
  if (closedbefore && !IsClosed()) ps.push_back(ps.front());
}

void PointListBase<Point>::Interpolate(float pointevery) {
  // A spacing that is not positive would never advance.
  if (ps.size() < 2 || !(pointevery > 0)) return;
  PointListBase newpl;
  newpl.ps.reserve(ps.size());
  newpl.ps.push_back(ps[0]);
  for (size_t i = 1; i < ps.size(); ++i) {
    Line segment(ps[i - 1], ps[i]);
    float length = segment.Length();
    // A segment 2.5 long with spacing 1 gains points at 1 and 2 before its end; a segment no
    // longer than the spacing keeps only its end.
    if (length > pointevery)
      for (float f = pointevery; f < length; f += pointevery) newpl.AddPoint(segment.PointAtDistance(f));
    newpl.AddPoint(ps[i]);
  }
  if (newpl.ps.size() >= 2) ps.swap(newpl.ps);
  for (size_t i = 1; i < ps.size(); ++i)
    if (ps[i] == ps[i - 1]) printf("PL::Inter() dup point i: %d\n", int(i));
}

void PointListBase<Point>::InterpolatePerfectSpacing(double pointevery) {
  if (ps.size() < 2) return;
  // dd[i] is the distance along the path to ps[i], and dd.back() is the whole length.
  CalcDistanceData();
  if (!(pointevery > 0)) return;
  PointListBase newpl;
  newpl.ps.push_back(ps[0]);
  // Samples ignore the old corners: a length of 10 with spacing 3 gives 3, 6 and 9, then the end
  // point.
  for (double f = pointevery; dd.back() > f; f += pointevery) newpl.ps.push_back(PointAtDistance(float(f)));
  newpl.AddPoint(ps.back());
  if (newpl.ps.size() < 2) return;
  ps.swap(newpl.ps);
  // The old distances would pass for current when the count happens to match.
  dd.clear();
}

void PointListBase<Point>::InterpolateToSize(unsigned int size) {
  if (size < 2 || size > 100000000) return;
  // Size 5 on a length of 8 gives spacing 2: samples at 2, 4 and 6 plus both ends.
  InterpolatePerfectSpacing(double(Length()) / (size - 1));
}

PointListBase<Point> PointListBase<Point>::SubPL(float start, float end) {
  if (dd.empty()) CalcDistanceData();
  PointListBase stretch;
  stretch.transtype = transtype;
  stretch.ps.push_back(PointAtDistance(start));
  // Original points strictly between start and end are copied, and the scan stops at the first
  // point at or past end.
  for (size_t i = 0; i < dd.size() && i < ps.size() && end > dd[i]; ++i)
    if (start < dd[i]) stretch.ps.push_back(ps[i]);
  stretch.ps.push_back(PointAtDistance(end));
  return stretch;
}

Point PointListBase<Point>::FindClosestPoint(Point p, unsigned int* n, float* dist) {
  float nearest = 10000;
  // When no segment is nearer than 10000, segment 0 is used.
  size_t j = NearestSegment(ps, p, nearest);
  Point best;
  if (ps.size() >= 2) {
    const Point a = ps[j];
    const Point delta = ps[j + 1] - a;
    const unsigned steps = unsigned(a.DistanceTo(ps[j + 1]) * SamplesPerUnit);
    best = a;
    float bestdist = a.DistanceTo(p);
    // Samples run from a towards ps[j+1]; k == steps, the far end, is not tested.
    for (unsigned k = 1; k < steps; ++k) {
      Point candidate = a + delta * (double(k) / steps);
      float d = candidate.DistanceTo(p);
      if (d < bestdist) {
        best = candidate;
        bestdist = d;
      }
    }
  }
  if (n) *n = unsigned(j);
  if (dist) {
    // The distance is dd[j] up to the segment start, plus the distance from there to the result.
    if (!HasCurrentDistanceData()) CalcDistanceData();
    *dist = dd.empty() ? 0 : dd[j] + best.DistanceTo(ps[j]);
  }
  return best;
}

std::vector<Point> PointListBase<Point>::LineIntersect(Line line, bool debug) const {
  std::vector<Point> hits;
  for (size_t i = 1; i < ps.size(); ++i) {
    std::pair<bool, Point> r = Line(ps[i - 1], ps[i]).Intersect(line, debug);
    if (!r.first) continue;
    hits.push_back(r.second);
    if (debug)
      std::cout << "PL::LineIntersect() ps.size(): " << ps.size() << "  Intersection found at i: " << i << "\n";
  }
  return hits;
}

unsigned int PointListBase<Point>::InsertPointInline(Point p, bool* inserted) {
  if (inserted) *inserted = false;
  // An existing point returns its index with *inserted true, and the points stay unchanged.
  int existing = FindPoint(p);
  if (existing >= 0) {
    if (inserted) *inserted = true;
    return unsigned(existing);
  }
  float nearest = 999999;
  size_t curi = NearestSegment(ps, p, nearest);
  // A point farther than Point::slack from every segment returns 0 with *inserted false, which
  // only the flag tells apart from index 0.
  if (!(nearest < Point::slack)) return 0;
  ps.insert(ps.begin() + curi + 1, p);
  if (inserted) *inserted = true;
  return unsigned(curi + 1);
}

std::vector<unsigned int> PointListBase<Point>::InsertPointInlineMulti(Point p, bool ignorestartpoint,
                                                                        bool ignoreendpoint) {
  std::cout << "PL::InsertPointInlineMulti()\n";
  std::vector<unsigned int> found;
  // After an insert, index moves onto the new point, so the next segment starts at the original
  // point that follows it.
  for (unsigned index = 0; index + 1 < ps.size(); ++index) {
    if (ps[index] == p) {
      if (index > 0 && !found.empty() && index == found.back() + 1) {
        std::cout << "This is just the starting point of the last intersection, ignore, don't add\n";
      } else if (!(index == 0 && ignorestartpoint)) {
        found.push_back(index);
        std::cout << "Inline point at index: " << index << " already exists, adding to retdata\n";
      }
    } else if (Line(ps[index], ps[index + 1]).DistanceTo(p) < Point::slack) {
      bool lastsegment = ps.size() == index + 2;
      // On the last segment with ignoreendpoint, a p equal to the end point is neither inserted
      // nor recorded.
      if (lastsegment && ignoreendpoint && ps.back() == p) continue;
      ps.insert(ps.begin() + index + 1, p);
      ++index;
      found.push_back(index);
      std::cout << "Inline point at index: " << index << "\n";
    }
  }
  return found;
}

} // namespace entities
