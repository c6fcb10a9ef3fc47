// Nearest-point searches over the whole stitch path through a segment index.
#include <algorithm>
#include <cmath>
#include <limits>

#include "app/core/Glob.h"
#include "entities/Line.h"
#include "model/SegmentIndex.h"
#include "model/SequenceManager.h"
#include "view/View.h"

using entities::Point;

namespace {

// The spacing of the samples FindDistanceFromPoint takes.
const float SampleStep = 0.01f;
const float TouchPixels = 20;

}  // namespace

// The index and the path it was made of: a path cleared and refilled in
// place keeps its storage, so its ends and length are compared as well.
struct SequenceManager::PathIndex {
  SegmentIndex segments;
  const SequencePoint* data;
  size_t size;
  Point first, last;
  float length;

  explicit PathIndex(const std::vector<SequencePoint>& path)
      : segments(path), data(path.data()), size(path.size()), first(path.front()), last(path.back()),
        length(path.back().distance) {}
  bool Indexes(const std::vector<SequencePoint>& path) const {
    return data == path.data() && size == path.size() && first == path.front() && last == path.back() &&
           length == path.back().distance;
  }
};

const SequenceManager::PathIndex& SequenceManager::Index() const {
  if (!pathindex || !pathindex->Indexes(sequence)) pathindex = std::make_shared<PathIndex>(sequence);
  return *pathindex;
}

// The samples lie every 0.01 in from the start; on one segment the nearest
// is one of the two beside the point's projection onto it.
float SequenceManager::NearestDistanceOnPath(Point findpoint) const {
  if (sequence.size() < 2) return 0;
  const float length = sequence.back().distance;
  float result = 0;
  float best = std::numeric_limits<float>::infinity();
  Index().segments.Search(findpoint, best, [&](size_t s, float& bestgap) {
    const SequencePoint &a = sequence[s], &b = sequence[s + 1];
    const double first = std::ceil(a.distance / SampleStep);
    const double last = std::ceil(std::min(b.distance, length) / SampleStep) - 1;
    if (first > last) return;
    const Point v = b - a;
    const double along = v.Dot(v) > 0 ? std::clamp(double((findpoint - a).Dot(v) / v.Dot(v)), 0.0, 1.0) : 0;
    const double projected = (a.distance + along * (b.distance - a.distance)) / SampleStep;
    for (double k : {std::floor(projected), std::floor(projected) + 1}) {
      const float at = float(std::clamp(k, first, last) * SampleStep);
      const float gap = PointAtDistance(at).DistanceTo(findpoint);
      if (gap < bestgap || (gap == bestgap && at > result)) {
        bestgap = gap;
        result = at;
      }
    }
  });
  return result;
}

std::pair<SequencePoint, bool> SequenceManager::GetSequencePointNearScreenPoint(int x, int y) const {
  const View* view = Glob::view.get();
  if (!view || sequence.size() < 2) return std::make_pair(SequencePoint(), false);
  const Point at(view->InchX(x), view->InchY(y));
  const float radius = TouchPixels / view->dpi;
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
