// Smoothing by a moving average over evenly spaced samples of the path.

#include <cmath>
#include <cstdio>
#include <deque>

#include "entities/PointList.h"
#include "entities/ProgressPoll.h"

namespace entities {

namespace {

// A window of consecutive samples with running sums, so each output point
// costs one addition and one subtraction whatever the window length.
class MovingAverage {
public:
  explicit MovingAverage(unsigned size) : size(size) {}

  void Add(const Point& p) {
    window.push_back(p);
    sumx += p.x;
    sumy += p.y;
    if (window.size() > size) {
      sumx -= window.front().x;
      sumy -= window.front().y;
      window.pop_front();
    }
  }
  bool Full() const { return window.size() == size; }
  Point Mean() const { return Point(float(sumx / size), float(sumy / size)); }

private:
  unsigned size;
  std::deque<Point> window;
  double sumx = 0;
  double sumy = 0;
};

// Polls the progress box; a cancel is logged, and the path is left as it was.
bool Cancelled() {
  if (!ProgressCancelled()) return false;
  printf("PointList::Smooth() UpdateProgress cancel\n");
  return true;
}

// The averaging polls only every thousandth step.
bool CancelledAtStep(size_t i) { return i % 1000 == 0 && Cancelled(); }

} // namespace

void PointListBase<Point>::Smooth(float segdist, float pointevery, float optimizedegree) {
  if (segdist < 0.01f) return;
  CalcDistanceData();
  const float length = Length();
  // Neither a spacing that cannot advance nor an empty window can sample.
  if (!(pointevery > 0)) return;
  double windowsize = std::floor(segdist / pointevery);
  while (windowsize > 1000) {
    pointevery *= 2;
    windowsize = std::floor(segdist / pointevery);
  }
  const unsigned smoothnum = unsigned(windowsize);
  if (smoothnum == 0) return;
  const float spacing = segdist / float(smoothnum);
  if (ps.size() < 3) return;

  std::vector<Point> samples;
  // Long outlines give tens of thousands of samples: grown once, not step by step.
  samples.reserve(size_t(length / spacing) + 2);
  if (length > 0) {
    for (float f = 0; f < length; f += spacing) {
      samples.push_back(PointAtDistance(f));
      if (Cancelled()) return;
    }
  }
  samples.push_back(ps.back());

  const bool closed = IsClosed();
  const size_t s = samples.size();
  // An outline of no length is a single sample: nothing to average.
  if (closed && s < 2) return;

  MovingAverage average(smoothnum);
  std::vector<Point> smoothed;
  smoothed.reserve(s + smoothnum + 2);
  if (closed) {
    // The window wraps across the closing point; the repeated last sample
    // is skipped.
    for (size_t k = s - smoothnum / 2; k < s; ++k) average.Add(samples[k]);
    for (size_t i = 0; i < smoothnum / 2 + s; ++i) {
      average.Add(samples[i % (s - 1)]);
      if (average.Full()) smoothed.push_back(average.Mean());
      if (CancelledAtStep(i)) return;
    }
    if (!smoothed.empty() && !(smoothed.front() == smoothed.back())) smoothed.push_back(smoothed.front());
  } else {
    for (size_t i = 0; i < smoothnum; ++i) {
      average.Add(ps.front());
      if (CancelledAtStep(i)) return;
    }
    smoothed.push_back(ps.front());
    for (size_t i = 0; i < s + smoothnum; ++i) {
      average.Add(i < s ? samples[i] : ps.back());
      if (average.Full()) smoothed.push_back(average.Mean());
      if (CancelledAtStep(i)) return;
    }
    smoothed.push_back(ps.back());
  }
  ps.swap(smoothed);
  Optimize(optimizedegree, 1);
}

void PointListBase<Point>::SmoothButKeepSharpPoints(float splitangle, float segdist, float pointevery,
                                                    float optimizedegree) {
  if (ps.size() < 2) return;
  std::vector<PointListBase> pieces(1);
  pieces.back().ps.push_back(ps.front());
  for (size_t k = 1; k + 1 < ps.size(); ++k) {
    Point a = ps[k] - ps[k - 1];
    Point b = ps[k + 1] - ps[k];
    a.Normalise();
    b.Normalise();
    // A zero-length step gives no angle, which never splits.
    const float change = float(std::acos(a.Dot(b)) * 180 / 3.141592653589793);
    pieces.back().ps.push_back(ps[k]);
    if (change > splitangle) {
      pieces.push_back(PointListBase());
      pieces.back().ps.push_back(ps[k]);
    }
  }
  pieces.back().ps.push_back(ps.back());

  ps.clear();
  dd.clear();
  for (PointListBase& piece : pieces) {
    piece.Smooth(segdist, pointevery, optimizedegree);
    piece.Optimize(1, 1);
    for (const Point& p : piece.ps) AddPoint(p);
  }
}

} // namespace entities
