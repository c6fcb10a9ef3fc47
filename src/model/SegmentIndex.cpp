/*
 * Indexes a polyline's segments, points[s] to points[s + 1], in a uniform grid. Build sizes cells
 * for about one segment each and counts each short segment into every cell its bounding box
 * covers. Prefix sums of those counts become cellstart, and a second pass fills celllist. Segments
 * covering more than kLongSegmentCells cells go to longsegments and are offered in every search.
 * Search offers those, then visits square rings of cells outward from the query cell until the
 * rings lie farther than the best distance. Per-search stamps in seen keep any segment from being
 * offered twice.
 */
#include "model/SegmentIndex.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "entities/Line.h"

using entities::Point;

namespace {

// A segment whose bounds cover more cells than this is looked at in every search.
const long kLongSegmentCells = 64;
// Cells per segment, about.
const double kCellsPerSegment = 1.0;

}  // namespace

int SegmentIndex::Column(float x) const {
  // Clamping puts a point outside the bounds into the nearest edge cell.
  return std::clamp(int(std::floor((x - left) / cell)), 0, columns - 1);
}

int SegmentIndex::Row(float y) const { return std::clamp(int(std::floor((y - bottom) / cell)), 0, rows - 1); }

void SegmentIndex::Build() {
  const size_t segments = Segments();
  seen.assign(segments, 0);
  if (segments == 0) return;
  float right = points[0].x, top = points[0].y;
  left = right;
  bottom = top;
  for (const Point& p : points) {
    left = std::min(left, p.x);
    right = std::max(right, p.x);
    bottom = std::min(bottom, p.y);
    top = std::max(top, p.y);
  }
  const double width = double(right) - left, height = double(top) - bottom;
  const double cells = double(segments) * kCellsPerSegment;
  // The square root suits spread-out points; width or height over cells suits points along a line,
  // where the area is near zero; 1e-4 stops a zero cell size when all points coincide. For 100
  // segments over a 10 by 10 area, the cell is 1 and the grid 11 by 11.
  cell = float(std::max({std::sqrt(width * height / cells), std::max(width, height) / cells, 1e-4}));
  columns = int(width / cell) + 1;
  rows = int(height / cell) + 1;

  struct Span {
    int c0, c1, r0, r1;
  };
  auto span = [&](size_t s) {
    const Point &a = points[s], &b = points[s + 1];
    return Span{Column(std::min(a.x, b.x)), Column(std::max(a.x, b.x)), Row(std::min(a.y, b.y)),
                Row(std::max(a.y, b.y))};
  };
  auto islong = [](const Span& sp) { return long(sp.c1 - sp.c0 + 1) * (sp.r1 - sp.r0 + 1) > kLongSegmentCells; };
  // Counts go one slot ahead, so after the prefix sum count[i] is where cell i starts and the
  // final slot is the total.
  std::vector<uint32_t> count(size_t(columns) * rows + 1, 0);
  for (size_t s = 0; s < segments; ++s) {
    const Span sp = span(s);
    if (islong(sp)) continue;
    for (int r = sp.r0; r <= sp.r1; ++r)
      for (int c = sp.c0; c <= sp.c1; ++c) ++count[size_t(r) * columns + c + 1];
  }
  std::partial_sum(count.begin(), count.end(), count.begin());
  // The starts are copied before count serves as the write cursor of each cell in the second pass.
  cellstart = count;
  celllist.resize(cellstart.back());
  for (size_t s = 0; s < segments; ++s) {
    const Span sp = span(s);
    if (islong(sp)) {
      longsegments.push_back(uint32_t(s));
      continue;
    }
    for (int r = sp.r0; r <= sp.r1; ++r)
      for (int c = sp.c0; c <= sp.c1; ++c) celllist[count[size_t(r) * columns + c]++] = uint32_t(s);
  }
}

float SegmentIndex::DistanceTo(size_t segment, Point at) const {
  return entities::Line(points[segment], points[segment + 1]).DistanceTo(at);
}

void SegmentIndex::Offer(size_t segment, Point at, float& best,
                         const std::function<void(size_t, float&)>& consider) const {
  // A segment listed in several cells is offered only once per search.
  if (seen[segment] == searches) return;
  seen[segment] = searches;
  // consider may lower best, which tightens both later offers and the ring cut-off.
  if (DistanceTo(segment, at) <= best) consider(segment, best);
}

void SegmentIndex::Search(Point at, float& best, const std::function<void(size_t, float&)>& consider) const {
  if (Segments() == 0) return;
  // When the counter wraps, all stamps go back to 0 so that no old stamp matches a new search.
  if (++searches == 0) {
    std::fill(seen.begin(), seen.end(), 0);
    searches = 1;
  }
  for (uint32_t s : longsegments) Offer(s, at, best, consider);
  const int cx = Column(at.x), cy = Row(at.y);
  // The largest distance in cells to a grid edge, so the rings can cover the whole grid.
  const int reach = std::max({cx, columns - 1 - cx, cy, rows - 1 - cy});
  auto visit = [&](int c, int r) {
    if (c < 0 || c >= columns || r < 0 || r >= rows) return;
    const size_t index = size_t(r) * columns + c;
    for (uint32_t k = cellstart[index]; k < cellstart[index + 1]; ++k) Offer(celllist[k], at, best, consider);
  };
  for (int ring = 0; ring <= reach; ++ring) {
    // Every cell of this ring lies at least ring - 1 whole cells away.
    if (ring > 1 && float(ring - 1) * cell > best) break;
    if (ring == 0) {
      visit(cx, cy);
      continue;
    }
    const int c0 = std::max(cx - ring, 0), c1 = std::min(cx + ring, columns - 1);
    // Side columns skip the ring's corner rows, which the row loop below already visits; visit
    // ignores rows and columns off the grid.
    const int r0 = std::max(cy - ring + 1, 0), r1 = std::min(cy + ring - 1, rows - 1);
    for (int c = c0; c <= c1; ++c) {
      visit(c, cy - ring);
      visit(c, cy + ring);
    }
    for (int r = r0; r <= r1; ++r) {
      visit(cx - ring, r);
      visit(cx + ring, r);
    }
  }
}
