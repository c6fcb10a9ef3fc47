#pragma once
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace mrlib {

// Path numbers filed by the plane position of a path end, so that the paths
// with an end near a point are found without looking at every path.
//
// Cells are square and twice as wide as the matching tolerance: two points
// within the tolerance of each other then lie in the same or in neighbouring
// cells even after the rounding of the division that picks a cell, and a
// look at the nine cells around a point finds every candidate. Candidates may
// lie farther away; the caller decides with its own distance test.
class DxfEndIndex {
 public:
  explicit DxfEndIndex(double tolerance) : cellsize(2 * tolerance) {}

  void Add(double x, double y, std::size_t id) { cells[CellOf(x, y)].push_back(id); }

  // Takes back one filing of id at (x, y), as made by Add with the same
  // position; the order of the other ids in the cell may change.
  void Remove(double x, double y, std::size_t id) {
    auto found = cells.find(CellOf(x, y));
    if (found == cells.end()) return;
    std::vector<std::size_t>& ids = found->second;
    for (std::size_t& filed : ids) {
      if (filed != id) continue;
      filed = ids.back();
      ids.pop_back();
      break;
    }
    if (ids.empty()) cells.erase(found);
  }

  void Clear() { cells.clear(); }

  // Calls visit(id) for every id filed in the nine cells around (x, y); an
  // id filed twice is visited twice.
  template <class Visit>
  void VisitNear(double x, double y, Visit visit) const {
    const Cell centre = CellOf(x, y);
    for (std::int64_t dx = -1; dx <= 1; ++dx) {
      for (std::int64_t dy = -1; dy <= 1; ++dy) {
        auto found = cells.find(Cell{centre.x + dx, centre.y + dy});
        if (found == cells.end()) continue;
        for (std::size_t id : found->second) visit(id);
      }
    }
  }

 private:
  struct Cell {
    std::int64_t x, y;
    bool operator==(const Cell& rhs) const { return x == rhs.x && y == rhs.y; }
  };
  struct CellHash {
    std::size_t operator()(const Cell& c) const {
      // Neighbouring cells differ in their low bits only: mix every bit
      // into every other before the table takes its remainder.
      std::uint64_t h = std::uint64_t(c.x) * 0x9E3779B97F4A7C15ULL + std::uint64_t(c.y);
      h ^= h >> 31;
      h *= 0xBF58476D1CE4E5B9ULL;
      h ^= h >> 29;
      return std::size_t(h);
    }
  };

  // Far-out positions share the outermost cells instead of overflowing the
  // cell number; there every distinct coordinate is farther apart than any
  // tolerance, so only equal points need to meet, and they do.
  std::int64_t Quantise(double v) const {
    const double limit = 4611686018427387904.0;  // 2^62
    double q = std::floor(v / cellsize);
    if (!(q > -limit)) q = -limit;
    if (q > limit) q = limit;
    return std::int64_t(q);
  }
  Cell CellOf(double x, double y) const { return Cell{Quantise(x), Quantise(y)}; }

  double cellsize;
  std::unordered_map<Cell, std::vector<std::size_t>, CellHash> cells;
};

}  // namespace mrlib
