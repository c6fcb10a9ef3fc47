/*
 * Walks the stitch path by distance: it finds the segment or stored point at a distance, places a
 * point along a segment, looks up the dwell points on either side of a distance, sums the path's
 * turning over a stretch and scans a stretch for the distance nearest a point. All of these rely
 * on `sequence` and `dwellpoints` being in order of growing `distance`. PointAtDistance is the
 * step the scans repeat, and it calls SegmentAt to place a distance within one segment.
 */
#include <algorithm>
#include <cmath>
#include <iostream>

#include "model/SequenceManager.h"

using entities::Point;

namespace {

typedef std::pair<SequencePoint, bool> Found;

Found NotFound() { return Found(SequencePoint(), false); }

}  // namespace

// A halving search from the middle, then a short walk to the exact segment.
unsigned SequenceManager::SegmentAt(float distance) const {
  // Needs at least two points; PointAtDistance returns before calling here with fewer. The walks
  // leave e on the last point whose distance is not above `distance`. With distances 0,1,2,3,4 and
  // 2.5, the halving starts at 2, the walks go up to 3 and back to 2, so segment 2 is returned.
  // Keeping e at most n-2 keeps e+1 a valid point.
  const unsigned n = unsigned(sequence.size());
  const unsigned last = n - 1;
  unsigned e = n / 2;
  for (unsigned step = n / 4; step > 1; step /= 2) {
    if (distance > sequence[e].distance)
      e = std::min(e + step, last);
    else if (distance < sequence[e].distance)
      e = e >= step ? e - step : 0;
  }
  while (e < last && distance > sequence[e].distance) e++;
  while (e > 0 && distance < sequence[e].distance) e--;
  return std::min(e, n - 2);
}

SequencePoint SequenceManager::PointAtDistance(float distance) const {
  if (sequence.empty()) {
    std::cout << "SequenceManager::PointAtDistance() sequence is blank\n";
    return SequencePoint();
  }
  if (distance >= sequence.back().distance) return sequence.back();
  if (distance <= 0.001f || sequence.size() == 1) return sequence.front();
  const unsigned e = SegmentAt(distance);
  const SequencePoint& a = sequence[e];
  const SequencePoint& b = sequence[e + 1];
  const float length = float(std::hypot(double(b.x) - a.x, double(b.y) - a.y));
  // The fraction is taken over the segment's straight length, not its share of the path distance,
  // so the point stays on the segment. A segment of no length gives its start.
  const float t = length == 0 ? 0 : (distance - a.distance) / length;
  float x = a.x + t * (b.x - a.x);
  float y = a.y + t * (b.y - a.y);
  if (!std::isfinite(x)) {
    std::cout << "SequenceManager::PointAtDistance(" << distance << "), x was not finite, x: " << x
              << "\n";
    x = 0;
  }
  if (!std::isfinite(y)) {
    std::cout << "SequenceManager::PointAtDistance(" << distance << "), y was not finite, y: " << y
              << "\n";
    y = 0;
  }
  return SequencePoint(Point(x, y), TransitionType::Continuous, false, distance);
}

namespace {

bool DistanceBefore(const SequencePoint& p, float distance) { return p.distance < distance; }
bool DistanceAfter(float distance, const SequencePoint& p) { return distance < p.distance; }

}  // namespace

// The distances grow along the path: halving finds the nearest point, the
// first of equals, without walking the path.
int SequenceManager::SequencePointAt(float distance) const {
  if (sequence.empty()) return -1;
  const auto at = std::lower_bound(sequence.begin(), sequence.end(), distance, DistanceBefore);
  if (at == sequence.begin()) return 0;
  // Among equal distances the first is taken. With distances 0,1,1,3 and 1.8, `at` is index 3 and
  // `left` is index 1. Since 0.8 beats 1.2, index 1 is returned, and a tie also goes to the
  // earlier point.
  const auto left = std::lower_bound(sequence.begin(), at, (at - 1)->distance, DistanceBefore);
  if (at == sequence.end() || std::fabs(distance - left->distance) <= std::fabs(at->distance - distance))
    return int(left - sequence.begin());
  return int(at - sequence.begin());
}

std::pair<SequencePoint, bool> SequenceManager::NextDwellPoint(float distance) const {
  // The first dwell point strictly after `distance`. One exactly at it is passed over here but is
  // found by LastDwellPoint.
  const auto next = std::upper_bound(dwellpoints.begin(), dwellpoints.end(), distance, DistanceAfter);
  return next == dwellpoints.end() ? NotFound() : Found(*next, true);
}

float SequenceManager::NextDwellPointIn(float distance) const {
  Found next = NextDwellPoint(distance);
  return next.second ? next.first.distance - distance : -1;
}

std::pair<SequencePoint, bool> SequenceManager::LastDwellPoint(float distance) const {
  const auto next = std::upper_bound(dwellpoints.begin(), dwellpoints.end(), distance, DistanceAfter);
  return next == dwellpoints.begin() ? NotFound() : Found(*(next - 1), true);
}

float SequenceManager::AngleChange(float start, float distance, unsigned segs) const {
  if (sequence.size() < 2) return 0;
  // Each sample takes three points spacing apart, and the triple moves on by one spacing. For
  // example, segs 3 over a distance of 4 gives triples starting at 0, 1 and 2. An acos of a dot
  // product rounded past ±1 comes out NaN and is dropped.
  const float spacing = distance / float(segs + 1);
  float p = start < 0 ? 0 : start;
  const size_t samples = std::min<size_t>(segs, sequence.size() - 2);
  float sum = 0;
  for (size_t s = 0; s < samples; s++, p += spacing) {
    const Point first = PointAtDistance(p);
    const Point second = PointAtDistance(p + spacing);
    const Point third = PointAtDistance(p + 2 * spacing);
    Point a = second - first, b = third - second;
    a.Normalise();
    b.Normalise();
    const float degrees = float(std::acos(a.Dot(b)) * 180 / M_PI);
    if (!std::isnan(degrees)) sum += degrees;
  }
  return std::isfinite(sum) ? sum : 0;
}

float SequenceManager::FindDistanceFromPoint(Point findpoint, float distance, float scandistance,
                                             bool backward) const {
  if (sequence.empty()) return 0;
  const float length = sequence.back().distance;
  float result = 0;
  float best = 100000;
  auto sample = [&](float at) {
    const float d = PointAtDistance(at).DistanceTo(findpoint);
    // With <=, a tie goes to the later sample: scanning forward, the one farther along; scanning
    // backward, the one nearer the start. If nothing lies within 100000, the result stays 0.
    if (d <= best) {
      best = d;
      result = at;
    }
  };
  if (backward) {
    const float from = distance > length ? length : distance;
    for (float at = from; at > 0 && at > from - scandistance; at -= ScanStep) sample(at);
  } else {
    const float from = distance - scandistance < 0 ? 0 : distance - scandistance;
    for (float at = from; at < length && at < from + 2 * scandistance; at += ScanStep)
      sample(at);
  }
  return result;
}
