#include "containers/OrderedLines.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <utility>

using entities::Line;
using entities::Point;

namespace containers {

namespace {

typedef std::pair<Line, unsigned int> Entry;

// How many entries of the sweep are gathered at a time.
const size_t kSweepStretch = 256;

// A type of its own, not a function pointer, so that the sort inlines it.
struct EntryBefore {
  bool operator()(const Entry& a, const Entry& b) const {
    if (a.first < b.first) return true;
    if (b.first < a.first) return false;
    return a.second < b.second;
  }
};

// Puts the crossings in (i, j) order where they are: fresh memory for a
// sorted copy costs more than the sorting. Each pair of segments is met
// once, so no two crossings share both indices: grouping them by i, by
// counting and swapping each into its group, leaves only the few of each
// group to sort by j.
void SortByIndices(std::vector<IntersectDetail<Point>>& found, size_t segments) {
  std::vector<unsigned> groupstart(segments + 1, 0);
  for (const IntersectDetail<Point>& d : found) ++groupstart[d.i + 1];
  for (size_t k = 1; k <= segments; ++k) groupstart[k] += groupstart[k - 1];
  // Where the next crossing of each group goes; those before are in place.
  std::vector<unsigned> next(groupstart.begin(), groupstart.end() - 1);
  for (size_t k = 0; k < segments; ++k) {
    while (next[k] < groupstart[k + 1]) {
      IntersectDetail<Point>& d = found[next[k]];
      if (d.i == k)
        ++next[k];
      else
        std::swap(d, found[next[d.i]++]);
    }
  }
  for (size_t k = 0; k < segments; ++k)
    std::sort(found.begin() + groupstart[k], found.begin() + groupstart[k + 1]);
}

void PrintEntry(const char* tag, size_t pos, const Entry& e) {
  printf("%s: %d  orderedlines[%d] %f, %f -> %f, %f\n", tag, int(pos), int(e.second), e.first.ps[0].x,
         e.first.ps[0].y, e.first.ps[1].x, e.first.ps[1].y);
}

} // namespace

OrderedLines<Point>::OrderedLines(const PointList& pl) {
  if (pl.ps.size() < 2) return;
  orderedlines.reserve(pl.ps.size() - 1);
  for (size_t k = 0; k + 1 < pl.ps.size(); ++k) {
    const Point& a = pl.ps[k];
    const Point& b = pl.ps[k + 1];
    Line segment = b.x > a.x ? Line(a, b) : Line(b, a);
    orderedlines.push_back(Entry(segment, unsigned(k)));
  }
  // The tolerant point equality makes the order not quite transitive; a
  // merge sort stays within the range whatever the comparisons say.
  std::stable_sort(orderedlines.begin(), orderedlines.end(), EntryBefore());

  reachx.reserve(orderedlines.size());
  spany.reserve(orderedlines.size());
  float reach = -std::numeric_limits<float>::infinity();
  for (size_t k = 0; k < orderedlines.size(); ++k) {
    if (RightX(k) > reach) reach = RightX(k);  // a NaN end never raises the reach
    reachx.push_back(reach);
    const Line& l = orderedlines[k].first;
    spany.push_back(std::make_pair(std::min(l.ps[0].y, l.ps[1].y), std::max(l.ps[0].y, l.ps[1].y)));
  }
}

std::vector<OrderedLines<Point>::Detail> OrderedLines<Point>::LineIntersect(Line line) const {
  std::vector<Detail> found;
  const size_t n = orderedlines.size();
  if (n == 0) return found;
  if (line.ps[0].x > line.ps[1].x) std::swap(line.ps[0], line.ps[1]);
  const float qx = line.ps[0].x;
  const float rx = line.ps[1].x;

  // Every entry before the first one whose reach gets to qx ends left of
  // the query.
  const size_t first = size_t(std::lower_bound(reachx.begin(), reachx.end(), qx) - reachx.begin());
  for (size_t k = first; k < n && LeftX(k) <= rx; ++k) {
    std::pair<bool, Point> hit = line.Intersect(orderedlines[k].first, false);
    if (hit.first && line.DistanceTo(hit.second) < 0.001f) {
      Detail d;
      d.p = hit.second;
      d.i = d.j = orderedlines[k].second;
      found.push_back(d);
    }
  }
  return found;
}

std::vector<OrderedLines<Point>::Detail> OrderedLines<Point>::SelfIntersects(bool firstonly, bool debug) const {
  const size_t n = orderedlines.size();
  std::vector<Detail> found;
  // An offset outline of a jagged one crosses itself more than twice per
  // segment; growing the list on the way costs more than the search.
  if (!firstonly) found.reserve(3 * n);
  // A plain pointer, which the gathering loop below keeps in a register.
  const std::pair<float, float>* const ys = spany.data();
  if (debug) printf("SelfIntersects() orderedlines.size() %d\n", int(n));
  for (size_t a = 0; a < n; ++a) {
    const Entry& ea = orderedlines[a];
    const float rightx = RightX(a), lowy = spany[a].first, highy = spany[a].second;
    if (debug) PrintEntry("i", a, ea);
    size_t b = a + 1;
    while (b < n && LeftX(b) <= rightx) {
      // Most entries the sweep meets lie above or below. Those of a stretch
      // whose y range meets this one's are gathered first, without a jump
      // per entry that would mostly be mispredicted.
      size_t near[kSweepStretch];
      size_t nearcount = 0;
      for (const size_t end = std::min(n, b + kSweepStretch); b < end && LeftX(b) <= rightx; ++b) {
        near[nearcount] = b;
        nearcount += !(highy < ys[b].first) & !(ys[b].second < lowy);
      }
      for (size_t k = 0; k < nearcount; ++k) {
        const Entry& eb = orderedlines[near[k]];
        if (debug) {
          PrintEntry("j", near[k], eb);
          printf("here, about to do intersect test\n");
        }
        const unsigned lo = std::min(ea.second, eb.second);
        const unsigned hi = std::max(ea.second, eb.second);
        if (hi - lo <= 1) continue;            // neighbours share an end point
        if (lo == 0 && hi == n - 1) continue;  // first and last meet where an outline closes
        std::pair<bool, Point> hit = ea.first.Intersect(eb.first, false);
        if (!hit.first) continue;
        Detail d;
        d.p = hit.second;
        d.i = lo;
        d.j = hi;
        if (debug) {
          printf("SelfIntersect, i: %d j: %d  intersect: [%f, %f]    linea [%f, %f] to [%f, %f]    "
                 "lineb [%f, %f] to [%f, %f]\n",
                 int(a), int(near[k]), d.p.x, d.p.y, ea.first.ps[0].x, ea.first.ps[0].y, ea.first.ps[1].x,
                 ea.first.ps[1].y, eb.first.ps[0].x, eb.first.ps[0].y, eb.first.ps[1].x, eb.first.ps[1].y);
        }
        found.push_back(d);
        if (firstonly) return found;
      }
    }
  }
  SortByIndices(found, n);
  return found;
}

} // namespace containers
