/*
 * Tests PointGrid. Generate sizes a grid of cells from a bounding box and a cell size, AddPoint
 * appends each point to allpoints and copies it into nearby cells, and PointsWithinDistance
 * answers only from what the cells hold. The tests pin the cell counts, the index given to points
 * off the grid, which cells store a point, and when PointsWithinDistance finds a neighbour. They
 * also check the refusal of oversized or invalid sizes, and that refused or tiny grids store
 * nothing.
 */
#include "containers/PointGrid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>
#include <vector>

namespace {

using containers::PointGrid;
using entities::Point;
using Cells = std::set<std::pair<unsigned, unsigned>>;

// A grid built with its log line swallowed.
PointGrid Grid(float startx, float starty, float endx, float endy, float cellsize, int* result = nullptr) {
  // Generate prints a line to stdout, so it is captured and thrown away, and the return value is
  // handed out only when asked for.
  PointGrid grid;
  testing::internal::CaptureStdout();
  const int generated = grid.Generate(startx, starty, endx, endy, cellsize);
  testing::internal::GetCapturedStdout();
  if (result) *result = generated;
  return grid;
}

// Scans every cell for exact coordinate matches and gives the set of (column, row) indices holding
// the point.
Cells CellsHolding(const PointGrid& grid, Point p) {
  Cells cells;
  for (unsigned x = 0; x < grid.xgridsize; ++x)
    for (unsigned y = 0; y < grid.ygridsize; ++y)
      for (const Point& q : grid.grid[x][y])
        if (q.x == p.x && q.y == p.y) cells.insert({x, y});
  return cells;
}

// Both ends are inclusive.
Cells Block(unsigned x0, unsigned x1, unsigned y0, unsigned y1) {
  Cells cells;
  for (unsigned x = x0; x <= x1; ++x)
    for (unsigned y = y0; y <= y1; ++y) cells.insert({x, y});
  return cells;
}

TEST(PointGrid, GenerateSizesTheGridAndLogsIt) {
  PointGrid grid;
  grid.allpoints.push_back(Point(1, 1));
  testing::internal::CaptureStdout();
  // The span of 10 with cell size 1 gives floor(10 / 1) + 1 = 11 columns and 11 rows.
  EXPECT_EQ(grid.Generate(0, 0, 10, 10, 1), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Grid::Generate(0.000000, 0.000000, 10.000000, 10.000000, 1.000000)\n");
  EXPECT_EQ(grid.xgridsize, 11u);
  EXPECT_EQ(grid.ygridsize, 11u);
  ASSERT_EQ(grid.grid.size(), 11u);
  EXPECT_EQ(grid.grid[10].size(), 11u);
  // Generate does not clear allpoints.
  EXPECT_EQ(grid.allpoints.size(), 1u);  // kept across Generate

  // x spans 4.5 / 0.5 = 9 cells, plus one makes 10. y spans 0.2 / 0.5 = 0.4, floored to 0, plus
  // one makes 1.
  PointGrid oblong = Grid(-1, 2, 3.5, 2.2, 0.5);
  EXPECT_EQ(oblong.xgridsize, 10u);
  EXPECT_EQ(oblong.ygridsize, 1u);
}

TEST(PointGrid, CellIndexClampsToTheLastColumnAndRow) {
  const PointGrid grid = Grid(0, 0, 10, 10, 1);
  struct Case {
    Point p;
    unsigned x, y;
  } cases[] = {
      {Point(5.5, 3.2), 5, 3},   {Point(0, 0), 0, 0},        {Point(10.9, 10.9), 10, 10},
      {Point(50, 2), 10, 2},     {Point(-0.5, 2), 10, 2},    {Point(2, -7), 2, 10},
      {Point(NAN, 1), 10, 1},    {Point(1e30f, -1e30f), 10, 10},
  };
  for (const Case& c : cases) {
    const std::pair<unsigned, unsigned> cell = grid.FindGridCellIndex(c.p);
    EXPECT_EQ(cell.first, c.x) << c.p.x << "," << c.p.y;
    EXPECT_EQ(cell.second, c.y) << c.p.x << "," << c.p.y;
  }
  // PointFromGrid gives the cell centre: 3 + 0.5 and 7 + 0.5 with cell size 1.
  const Point centre = grid.PointFromGrid(3, 7);
  EXPECT_FLOAT_EQ(centre.x, 3.5f);
  EXPECT_FLOAT_EQ(centre.y, 7.5f);
}

TEST(PointGrid, PointIsStoredInTheCellsWhoseCentresLieWithinTwoCells) {
  struct Case {
    Point p;
    Cells cells;
  } cases[] = {
      {Point(5.5, 5.5), Block(4, 6, 4, 6)},  // centres exactly 2 away are left out
      {Point(5.1, 5.5), Block(3, 6, 4, 6)},
      {Point(1.5, 5.5), Cells()},            // column index 1: the window underflows
      {Point(5.5, 0.5), Cells()},
      {Point(9.5, 9.5), Block(8, 8, 8, 8)},  // near the edge the window ends two short of it
  };
  for (const Case& c : cases) {
    PointGrid grid = Grid(0, 0, 10, 10, 1);
    grid.AddPoint(c.p);
    EXPECT_EQ(CellsHolding(grid, c.p), c.cells) << c.p.x << "," << c.p.y;
    // allpoints holds one copy, however many cells hold it.
    ASSERT_EQ(grid.allpoints.size(), 1u);
  }
}

TEST(PointGrid, QueryFindsNeighboursButNotThePointItself) {
  PointGrid grid = Grid(0, 0, 10, 10, 1);
  grid.AddPoint(Point(5.2, 5.2));
  grid.AddPoint(Point(5.9, 5.2));
  // The stale entry shows that results is appended to, not cleared. The return value is the
  // vector's size afterwards: 1 old entry plus the neighbour at 5.9. The query point itself is not
  // counted.
  std::vector<Point> results{Point(99, 99)};
  EXPECT_EQ(grid.PointsWithinDistance(Point(5.2, 5.2), 1, results), 2);
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[1], Point(5.9, 5.2));
  results.clear();
  // The neighbour is 0.7 away, beyond a radius of 0.5.
  EXPECT_EQ(grid.PointsWithinDistance(Point(5.2, 5.2), 0.5, results), 0);
}

// What the concave hull relies on: with a margin of four cells around the
// points, a query within one cell size sees every neighbour.
TEST(PointGrid, QueryWithinOneCellSeesEveryStoredNeighbour) {
  PointGrid grid = Grid(-3, -2, 8, 8, 0.5);
  std::vector<Point> points;
  // The points lie in x -1 to 6 and y 0 to 5.76, well inside the grid's box.
  for (int i = 0; i < 400; ++i) points.push_back(Point(-1 + (i * 37 % 101) * 0.07f, (i * 53 % 97) * 0.06f));
  for (const Point& p : points) grid.AddPoint(p);
  for (const Point& q : points) {
    std::vector<Point> found;
    grid.PointsWithinDistance(q, 0.5, found);
    size_t expected = 0;
    for (const Point& p : points) {
      const float d = p.DistanceTo(q);
      // Distances up to 0.001 are skipped, leaving out the query point itself.
      if (d > 0.001f && d <= 0.5f) ++expected;
    }
    EXPECT_EQ(found.size(), expected) << q.x << "," << q.y;
  }
}

TEST(PointGrid, SizesOverTheCellLimitOrWithoutSizeAreRefused) {
  struct Case {
    const char* what;
    float startx, starty, endx, endy, cellsize;
    bool fits;
  } cases[] = {
      {"just at the limit", 0, 0, 1999, 1999, 1, true},  // 2000 x 2000 cells
      {"one row over", 0, 0, 1999, 2000, 1, false},
      {"a quilt at a sixteenth", 0, 0, 1000, 1000, 0.0625f, false},
      {"a huge pattern", -1e30f, -1e30f, 1e30f, 1e30f, 0.0625f, false},
      {"zero cell size", 0, 0, 10, 10, 0, false},
      {"negative cell size", 0, 0, 10, 10, -1, false},
      {"end before start", 10, 0, 0, 10, 1, false},
      {"not a number", NAN, 0, 10, 10, 1, false},
      {"infinite end", 0, 0, INFINITY, 10, 1, false},
      {"a single cell", 3, 3, 3, 3, 1, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PointGrid::FitsCellLimit(c.startx, c.starty, c.endx, c.endy, c.cellsize), c.fits) << c.what;
    PointGrid grid;
    grid.allpoints.push_back(Point(0, 0));
    testing::internal::CaptureStdout();
    const int result = grid.Generate(c.startx, c.starty, c.endx, c.endy, c.cellsize);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(result, c.fits ? 0 : -1) << c.what;
    if (c.fits) continue;
    // A refusal prints a "refused" line, leaves grid empty and sets xgridsize to 0.
    EXPECT_NE(log.find("Grid::Generate() refused"), std::string::npos) << c.what;
    EXPECT_TRUE(grid.grid.empty()) << c.what;
    EXPECT_EQ(grid.xgridsize, 0u);
    // A refused grid takes points into allpoints only and finds nothing.
    grid.AddPoint(Point(5, 5));
    std::vector<Point> found;
    EXPECT_EQ(grid.PointsWithinDistance(Point(5, 5.1), 1, found), 0) << c.what;
    EXPECT_EQ(grid.allpoints.size(), 2u);
  }
}

TEST(PointGrid, RefusalDropsTheCellsOfAnEarlierGrid) {
  PointGrid grid = Grid(0, 0, 10, 10, 1);
  grid.AddPoint(Point(5, 5));
  testing::internal::CaptureStdout();
  // 1e6 / 0.01 is far over the limit. The refusal drops the cells built earlier, so the stored
  // point is no longer found.
  EXPECT_EQ(grid.Generate(0, 0, 1e6, 1e6, 0.01f), -1);
  testing::internal::GetCapturedStdout();
  std::vector<Point> found;
  EXPECT_EQ(grid.PointsWithinDistance(Point(5, 5.1), 1, found), 0);
}

TEST(PointGrid, TinyGridsStoreNothingAndStaySafe) {
  // None of these grids has room for the storage window, so every AddPoint only fills allpoints
  // and every query finds nothing.
  for (float end : {0.0f, 0.5f, 1.5f}) {  // 1, 1 and 2 cells a side
    PointGrid grid = Grid(0, 0, end, end, 1);
    for (float x = -3; x <= 6; x += 0.25f)
      for (float y = -3; y <= 6; y += 0.25f) grid.AddPoint(Point(x, y));
    size_t stored = 0;
    for (const auto& column : grid.grid)
      for (const auto& cell : column) stored += cell.size();
    EXPECT_EQ(stored, 0u) << end;
    std::vector<Point> found;
    EXPECT_EQ(grid.PointsWithinDistance(Point(0.5, 0.5), 1, found), 0);
  }
}

} // namespace
