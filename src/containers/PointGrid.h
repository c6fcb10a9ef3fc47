#ifndef CONTAINERS_POINTGRID_H
#define CONTAINERS_POINTGRID_H

#include <utility>
#include <vector>

#include "entities/Point.h"

namespace containers {

// A uniform grid of square cells that finds the stored points near a point
// by looking into one cell only: each point is stored in every cell of a
// small window around it whose centre lies within two cells of it.
//
// Choose the rectangle with a margin: a point closer than two cells to the
// lower or left edge, or beyond the grid, is stored in no cell (it still
// counts in allpoints).
class PointGrid {
public:
  // The most cells a grid may have: some 100 MB of empty cells. Larger
  // rectangles (or finer cells) are refused rather than allowed to exhaust
  // memory.
  static constexpr double maxcells = 4000000;

  float startx = 0, starty = 0;
  float endx = 0, endy = 0;
  float cellsize = 0;
  unsigned int xgridsize = 0;  // columns: floor((endx - startx) / cellsize) + 1
  unsigned int ygridsize = 0;  // rows, likewise
  std::vector<std::vector<std::vector<entities::Point>>> grid;  // grid[x][y]
  std::vector<entities::Point> allpoints;                      // every point added

  // Whether Generate would accept these bounds: all finite, a positive cell
  // size, end not before start, and at most maxcells cells. Lets a caller
  // refuse a pattern before it builds anything.
  static bool FitsCellLimit(float startx, float starty, float endx, float endy, float cellsize);

  // Sets the geometry and builds empty cells, discarding earlier cells but
  // not allpoints. 0, or -1 with a log line when FitsCellLimit refuses: the
  // grid then has no cells, stores nothing and finds nothing.
  int Generate(float startx, float starty, float endx, float endy, float cellsize);

  void AddPoint(entities::Point p);

  // Appends to results the points stored in p's cell whose distance to p
  // lies in (0.001, distance]; returns the size of results afterwards. Every
  // stored point within a distance of at most cellsize is found.
  int PointsWithinDistance(entities::Point p, float distance, std::vector<entities::Point>& results) const;

  // The cell that holds p. An index beyond the grid, or below it (which
  // counts as very large), becomes the last column or row.
  std::pair<unsigned int, unsigned int> FindGridCellIndex(entities::Point p) const;

  // The centre of cell (x, y).
  entities::Point PointFromGrid(unsigned int x, unsigned int y) const;
};

} // namespace containers

#endif
