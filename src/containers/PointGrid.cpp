#include "containers/PointGrid.h"

#include <cmath>
#include <cstdio>

namespace containers {

namespace {

// Columns (or rows) of a span in double precision, so that absurd spans are
// measured instead of overflowing; not finite when the span is not.
double CellsAcross(float start, float end, float cellsize) {
  return std::floor((double(end) - double(start)) / double(cellsize)) + 1;
}

// Index along one axis: below 0 (or not a number) reads as too large, and
// too large becomes the last one.
unsigned int ClampedIndex(float offset, float cellsize, unsigned int count) {
  const double index = std::floor(double(offset) / double(cellsize));
  if (!(index >= 0) || index >= count) return count - 1;
  return static_cast<unsigned int>(index);
}

} // namespace

bool PointGrid::FitsCellLimit(float startx, float starty, float endx, float endy, float cellsize) {
  if (!(cellsize > 0)) return false;
  const double columns = CellsAcross(startx, endx, cellsize);
  const double rows = CellsAcross(starty, endy, cellsize);
  return columns >= 1 && rows >= 1 && columns * rows <= maxcells;  // false for NaN
}

int PointGrid::Generate(float startx, float starty, float endx, float endy, float cellsize) {
  printf("Grid::Generate(%f, %f, %f, %f, %f)\n", startx, starty, endx, endy, cellsize);
  this->startx = startx;
  this->starty = starty;
  this->endx = endx;
  this->endy = endy;
  this->cellsize = cellsize;
  grid.clear();
  xgridsize = ygridsize = 0;
  if (!FitsCellLimit(startx, starty, endx, endy, cellsize)) {
    printf("Grid::Generate() refused: no finite size or more than %.0f cells\n", maxcells);
    return -1;
  }
  xgridsize = static_cast<unsigned int>(CellsAcross(startx, endx, cellsize));
  ygridsize = static_cast<unsigned int>(CellsAcross(starty, endy, cellsize));
  grid.assign(xgridsize, std::vector<std::vector<entities::Point>>(ygridsize));
  return 0;
}

std::pair<unsigned int, unsigned int> PointGrid::FindGridCellIndex(entities::Point p) const {
  return {ClampedIndex(p.x - startx, cellsize, xgridsize), ClampedIndex(p.y - starty, cellsize, ygridsize)};
}

entities::Point PointGrid::PointFromGrid(unsigned int x, unsigned int y) const {
  return entities::Point(startx + x * cellsize + cellsize * 0.5f, starty + y * cellsize + cellsize * 0.5f);
}

void PointGrid::AddPoint(entities::Point p) {
  allpoints.push_back(p);
  if (grid.empty()) return;
  const std::pair<unsigned int, unsigned int> cell = FindGridCellIndex(p);
  const unsigned int cx = cell.first, cy = cell.second;
  // The window runs from two cells below and left of p's cell to one above
  // and right. Where it would start before the first column or row, p is
  // stored nowhere; this also keeps the window's end from underflowing on
  // grids of one or two columns or rows.
  if (cx < 2 || cy < 2) return;
  const unsigned int ex = cx + 2 >= xgridsize ? xgridsize - 2 : cx + 2;
  const unsigned int ey = cy + 2 >= ygridsize ? ygridsize - 2 : cy + 2;
  for (unsigned int x = cx - 2; x < ex; ++x)
    for (unsigned int y = cy - 2; y < ey; ++y)
      if (PointFromGrid(x, y).DistanceTo(p) < 2 * cellsize) grid[x][y].push_back(p);
}

int PointGrid::PointsWithinDistance(entities::Point p, float distance,
                                    std::vector<entities::Point>& results) const {
  if (grid.empty()) return static_cast<int>(results.size());
  const std::pair<unsigned int, unsigned int> cell = FindGridCellIndex(p);
  for (const entities::Point& q : grid[cell.first][cell.second]) {
    const float d = q.DistanceTo(p);
    if (d > 0.001f && d <= distance) results.push_back(q);
  }
  return static_cast<int>(results.size());
}

} // namespace containers
