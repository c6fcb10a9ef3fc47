#ifndef CONTAINERS_ORDEREDLINES_H
#define CONTAINERS_ORDEREDLINES_H

#include <utility>
#include <vector>

#include "entities/Line.h"
#include "entities/Point.h"
#include "entities/PointList.h"

namespace entities {

// A point located on one of several point lists: which list (`i`), where in
// it (`j`) and at what distance, as the search that produced it reports them.
class DetailedPoint : public Point {
public:
  unsigned int i = 0;
  unsigned int j = 0;
  float distance = 0;

  DetailedPoint() {}
  DetailedPoint(float x, float y) : Point(x, y) {}
  DetailedPoint(const Point& p) : Point(p) {}
};

} // namespace entities

namespace containers {

// One crossing: the point and the indices of the two segments involved.
template <class T> struct IntersectDetail {
  T p;
  unsigned int i = 0;
  unsigned int j = 0;

  bool operator<(const IntersectDetail& o) const { return i < o.i || (i == o.i && j < o.j); }
};

template <class T> class OrderedLines;

// The segments of a point list sorted from left to right, each with its left
// end first and the index of the point where it begins. Crossing tests then
// only compare segments whose x ranges can overlap.
template <> class OrderedLines<entities::Point> {
public:
  typedef IntersectDetail<entities::Point> Detail;

  std::vector<std::pair<entities::Line, unsigned int>> orderedlines;
  // For each entry, the largest right x of it and every entry before it:
  // where a query must start so that no segment reaching into it is missed.
  std::vector<float> reachx;
  // For each entry, the lowest and highest y of its segment.
  std::vector<std::pair<float, float>> spany;

  explicit OrderedLines(const PointList& pl);

  // Where `line` crosses the indexed segments (i and j both name the segment
  // hit), in index order. Segments that begin left of the query but reach
  // into it are tested too.
  std::vector<Detail> LineIntersect(entities::Line line) const;

  // Crossings of segments that are not neighbours (i < j), sorted; with
  // `firstonly` just the first one met in the sweep.
  std::vector<Detail> SelfIntersects(bool firstonly, bool debug) const;

private:
  float LeftX(size_t k) const { return orderedlines[k].first.ps[0].x; }
  float RightX(size_t k) const { return orderedlines[k].first.ps[1].x; }
};

} // namespace containers

#endif
