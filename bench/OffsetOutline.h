#ifndef BENCH_OFFSETOUTLINE_H
#define BENCH_OFFSETOUTLINE_H

// The outline the offset benchmarks work on, shared with the reference run.

#include <benchmark/benchmark.h>

#include "../tests/entities/Shapes.h"
#include "entities/PointList.h"

// A closed, counter-clockwise flower of `count` points: radius 10 with 12
// gentle waves of 1.5, so that an inward offset meets tight places. With
// `jagged` every other point steps out by 0.005 inch, so that no point is
// thinned away before the offset.
inline PointList WavyOutline(int count, bool jagged) { return shapes::Flower(count, 12, 1.5, jagged ? 0.005 : 0); }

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
