// Nearest-point searches over the whole stitch path through a segment index.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "entities/Line.h"
#include "model/SegmentIndex.h"
#include "model/SequenceManager.h"

using entities::Point;

namespace {

// The refinement step of a touch on one segment.
const float SampleStep = 0.01f;
const float TouchPixels = 20;
// The callers' scan over the whole path: from 0 over twice this.
const float WholePathScan = 10000;
// The scan's best distance before its first sample.
const float ScanStartGap = 100000;
// Far above the rounding of a few single-precision operations on the
// coordinates, in units of their magnitude.
const double RoundingPerMagnitude = 32 * std::numeric_limits<float>::epsilon();

// The scan's samples are sums of single-precision steps, so they drift from
// the multiples of ScanStep. Between powers of two each sum rounds the step
// the same way, so the samples are kept as runs of equal steps.
class ScanSamples {
 public:
  ScanSamples() {
    const float end = 2 * WholePathScan;
    for (float at = 0; at < end; at += SequenceManager::ScanStep) {
      const float step = (at + SequenceManager::ScanStep) - at;
      if (runs.empty() || runs.back().step != step) runs.push_back(Run{at, step, 0});
      ++runs.back().count;
    }
  }
  // The first sample at or after `at`; infinity when there is none.
  float FirstFrom(double at) const {
    if (at <= 0) return 0;
    auto run = std::upper_bound(runs.begin(), runs.end(), at, [](double a, const Run& r) { return a < r.first; });
    const Run& r = *(run - 1);
    double k = std::clamp(std::ceil((at - r.first) / r.step), 0.0, double(r.count));
    // The division rounds: the sample found is made the first one at or after `at`.
    while (k > 0 && r.first + (k - 1) * r.step >= at) --k;
    while (k < r.count && r.first + k * r.step < at) ++k;
    if (k < r.count) return float(r.first + k * r.step);
    return run == runs.end() ? std::numeric_limits<float>::infinity() : run->first;
  }

 private:
  struct Run {
    float first, step;
    uint32_t count;
  };
  std::vector<Run> runs;
};

const ScanSamples& Samples() {
  static const ScanSamples samples;
  return samples;
}

}  // namespace

// The index and the path it was made of: a path cleared and refilled in
// place keeps its storage, so its ends and length are compared as well.
struct SequenceManager::PathIndex {
  SegmentIndex segments;
  const SequencePoint* data;
  size_t size;
  Point first, last;
  float length;
  // The largest coordinate, for the rounding of the sample points.
  float magnitude = 0;
  // How far a sample's point may lie from its segment: path distances are
  // single-precision sums, so a segment's share of them differs a little
  // from its length, and points whose share rounds to nothing all stand at
  // one distance.
  double drift = 0;

  explicit PathIndex(const std::vector<SequencePoint>& path)
      : segments(path), data(path.data()), size(path.size()), first(path.front()), last(path.back()),
        length(path.back().distance) {
    double sameplace = 0;
    for (size_t i = 0; i < path.size(); ++i) {
      magnitude = std::max({magnitude, std::fabs(path[i].x), std::fabs(path[i].y)});
      if (i == 0) continue;
      const double segment = std::hypot(double(path[i].x) - path[i - 1].x, double(path[i].y) - path[i - 1].y);
      const double share = double(path[i].distance) - path[i - 1].distance;
      sameplace = share == 0 ? sameplace + segment : 0;
      drift = std::max({drift, sameplace, std::fabs(share - segment)});
    }
  }
  bool Indexes(const std::vector<SequencePoint>& path) const {
    return data == path.data() && size == path.size() && first == path.front() && last == path.back() &&
           length == path.back().distance;
  }
};

const SequenceManager::PathIndex& SequenceManager::Index() const {
  if (!pathindex || !pathindex->Indexes(sequence)) pathindex = std::make_shared<PathIndex>(sequence);
  return *pathindex;
}

// Rounding makes samples a little off the nearest one tie with it or beat
// it, so on each segment every sample whose exact distance comes within
// `slack` of the best gap found is measured as the scan measures it.
float SequenceManager::NearestDistanceOnPath(Point findpoint) const {
  if (sequence.size() < 2) return 0;
  const PathIndex& index = Index();
  const float end = std::min(sequence.back().distance, 2 * WholePathScan);
  const double slack =
      RoundingPerMagnitude * (index.magnitude + std::max(std::fabs(findpoint.x), std::fabs(findpoint.y)) + 1) +
      index.drift;
  float result = 0;
  float bestgap = ScanStartGap;
  float reach = float(bestgap + slack);
  index.segments.Search(findpoint, reach, [&](size_t s, float& searchreach) {
    const SequencePoint &a = sequence[s], &b = sequence[s + 1];
    const double from = a.distance, to = std::min(b.distance, end);
    if (!(from < to)) return;
    // Samples in [from, to), or in the band from `lo` to `hi` of them.
    auto measure = [&](double lo, double hi) {
      for (float at = Samples().FirstFrom(std::max(lo, from)); at < to && at <= hi; at += ScanStep) {
        const float gap = PointAtDistance(at).DistanceTo(findpoint);
        if (gap < bestgap || (gap == bestgap && at > result)) {
          bestgap = gap;
          result = at;
        }
      }
    };
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    const double length = std::hypot(dx, dy);
    if (length == 0) {
      measure(from, to);
    } else {
      const double qx = double(findpoint.x) - a.x, qy = double(findpoint.y) - a.y;
      const double centre = from + (qx * dx + qy * dy) / length;
      const double across = std::fabs(qx * dy - qy * dx) / length;
      // The samples either side of the nearest place first, to narrow the band.
      const double nearest = std::clamp(centre, from, to);
      measure(nearest - 2 * ScanStep, nearest + 2 * ScanStep);
      const double within = bestgap + slack;
      const double band = std::sqrt(std::max(0.0, within * within - across * across));
      measure(centre - band, centre + band);
    }
    searchreach = float(bestgap + slack);
  });
  return result;
}

std::pair<SequencePoint, bool> SequenceManager::GetSequencePointNearScreenPoint(const ViewTouch& touch) const {
  if (touch.dpi <= 0 || sequence.size() < 2) return std::make_pair(SequencePoint(), false);
  const Point at = touch.at;
  const float radius = TouchPixels / touch.dpi;
  float best = radius;
  size_t chosen = sequence.size();
  Index().segments.Search(at, best, [&](size_t i, float& bestd) {
    // The travel from one pattern to the next cannot be touched.
    if (std::binary_search(endpoints.begin(), endpoints.end(), unsigned(i))) return;
    const float d = entities::Line(sequence[i], sequence[i + 1]).DistanceTo(at);
    if (d < radius && (d < bestd || (d == bestd && i < chosen))) {
      bestd = d;
      chosen = i;
    }
  });
  if (chosen == sequence.size()) return std::make_pair(SequencePoint(), false);
  const entities::Line segment(sequence[chosen], sequence[chosen + 1]);
  const float length = segment.Length();
  SequencePoint result;
  float nearest = 1000000;
  // A segment of no length still offers its start.
  float f = 0;
  do {
    const Point p = segment.PointAtDistance(f);
    const float d = p.DistanceTo(at);
    if (d < nearest) {
      nearest = d;
      result = SequencePoint(p, TransitionType::Continuous, false, f + sequence[chosen].distance);
    }
    f += SampleStep;
  } while (f < length);
  return std::make_pair(result, true);
}
