#ifndef BENCH_OFFSETOUTLINE_H
#define BENCH_OFFSETOUTLINE_H

// The outline the offset benchmarks work on, shared with the reference run.

#include <benchmark/benchmark.h>

#include <cmath>

#include "entities/PointList.h"

// A closed, counter-clockwise flower of `count` points: radius 10 with 12
// gentle waves of 1.5, so that an inward offset meets tight places. With
// `jagged` every other point steps out by 0.005 inch, so that no point is
// thinned away before the offset.
inline PointList WavyOutline(int count, bool jagged) {
  PointList pl;
  for (int k = 0; k < count; ++k) {
    const double a = 2 * M_PI * k / count;
    const double r = 10 + 1.5 * std::sin(12 * a) + (jagged && k % 2 ? 0.005 : 0);
    pl.push_back(entities::Point(float(r * std::cos(a)), float(r * std::sin(a))));
  }
  pl.push_back(pl.front());
  return pl;
}

// Offsets measured on it: outwards and inwards, 0.3 inch.
const float kBenchOffset = 0.3f;

// Arguments: points, rounded (1) or mitred (0), outwards (1) or inwards (0),
// smooth (0) or jagged (1) outline.
inline void OffsetCases(benchmark::internal::Benchmark* b) {
  for (int jagged : {0, 1})
    for (int rounded : {1, 0})
      for (int outwards : {1, 0}) b->Args({10000, rounded, outwards, jagged});
  b->Unit(benchmark::kMillisecond);
}

#endif
