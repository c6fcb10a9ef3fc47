#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "entities/Point.h"

// A uniform grid over the segments of a polyline, so that a search for the
// segments near a point looks at the cells around it instead of at every
// segment. Segments that would cover many cells are kept apart and always
// looked at.
class SegmentIndex {
 public:
  template <class P>
  explicit SegmentIndex(const std::vector<P>& points) : points(points.begin(), points.end()) {
    Build();
  }

  size_t Segments() const { return points.size() < 2 ? 0 : points.size() - 1; }
  // The distance from `at` to the nearest point of segment `segment`.
  float DistanceTo(size_t segment, entities::Point at) const;

  // Offers every segment that may lie nearer to `at` than `best` to
  // `consider`, which may lower `best`, cells nearest first, each segment
  // once. The search ends when no cell left can hold a segment nearer than
  // `best`.
  void Search(entities::Point at, float& best, const std::function<void(size_t segment, float& best)>& consider) const;

 private:
  void Build();
  void Offer(size_t segment, entities::Point at, float& best,
             const std::function<void(size_t, float&)>& consider) const;
  int Column(float x) const;
  int Row(float y) const;

  std::vector<entities::Point> points;
  float left = 0, bottom = 0, cell = 1;
  int columns = 0, rows = 0;
  // Segments by cell, cell after cell: cell c holds celllist[cellstart[c]..cellstart[c+1]).
  std::vector<uint32_t> cellstart, celllist;
  std::vector<uint32_t> longsegments;
  // Marks the segments offered in the current search.
  mutable std::vector<uint32_t> seen;
  mutable uint32_t searches = 0;
};
