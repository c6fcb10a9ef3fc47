#include <cmath>
#include <cstdio>

#include "containers/OrderedLines.h"
#include "containers/PointGrid.h"
#include "entities/Line.h"
#include "model/PointManager.h"
#include "model/ProgressKeepAlive.h"
#include "mrlib/Timer.h"
#include "mrlib/mrlib.h"

using entities::Point;

namespace {

const float MinimumGap = 0.0625f;
const float OneDimensional = 0.001f;
const float QuarterTurn = float(M_PI / 4);
// Cells of margin around the box, so the walk can pass outside every point.
const float MarginCells = 4;
const double MaxGridSize = 100000;

// A cell of the grid. Indices are unsigned on purpose: a step left of or
// below the grid wraps to a huge index whose centre lies far outside, where
// no point is found.
struct Cell {
  unsigned x, y;
};

// The eight steps of the walk, counter-clockwise from +x.
const int StepX[8] = {1, 1, 0, -1, -1, -1, 0, 1};
const int StepY[8] = {0, 1, 1, 1, 0, -1, -1, -1};

Cell Neighbour(Cell c, int dir) { return Cell{c.x + unsigned(StepX[dir]), c.y + unsigned(StepY[dir])}; }

// A closed list that does not cross itself is already its own outline.
bool IsSimpleOutline(PointList& list) {
  return list.IsClosed() && containers::OrderedLines<Point>(list).SelfIntersects(true, false).empty();
}

// Stores the list's points and samples every half cell along its segments.
void SampleInto(containers::PointGrid& pg, const PointList& q, float gap) {
  const float spacing = 0.5f * gap;
  for (unsigned k = 1; k < q.size(); k++) {
    const entities::Line segment(q[k - 1], q[k]);
    const float length = segment.Length();
    for (unsigned n = 1; length > n * spacing; n++) pg.AddPoint(segment.PointAtDistance(n * spacing));
    pg.AddPoint(q[k - 1]);
    pg.AddPoint(q[k]);
  }
}

// One run of the search: the grid of the lists being traced and the walk
// around the cells that hold their points.
class HullSearch {
 public:
  HullSearch(float gap, unsigned size) : gap(gap), size(size) {}

  containers::PointGrid pg;
  std::vector<Point> nearps;
  PointList tmphull;
  PointList cleanhull;
  int curdir = 7;
  bool hullgood = false;
  unsigned l = 0;

  // A fresh grid over the box with its margin; false (with a log line) when
  // it would be too large to build.
  bool MakeGrid(Point lo, Point hi) {
    const float margin = MarginCells * gap;
    lo = lo - Point(margin, margin);
    hi = hi + Point(margin, margin);
    if (!containers::PointGrid::FitsCellLimit(lo.x, lo.y, hi.x, hi.y, gap)) {
      printf("PointManager::GenerateConcaveHullGrid() grid [%f,%f] to [%f,%f] of cell %f is too large, abort\n",
             lo.x, lo.y, hi.x, hi.y, gap);
      return false;
    }
    pg = containers::PointGrid();
    pg.Generate(lo.x, lo.y, hi.x, hi.y, gap);
    return true;
  }

  void Fill(const PointList& list) { SampleInto(pg, list, gap); }

  void PrintGrid() const {
    printf("Grid::PrintData(%s) start: [%f,%f]  end: [%f, %f]  cellsize: %f  xgridsize: %d  ygridsize: %d total "
           "points: %d\n",
           "", pg.startx, pg.starty, pg.endx, pg.endy, pg.cellsize, int(pg.xgridsize), int(pg.ygridsize),
           int(pg.allpoints.size()));
  }

  // The first cell, going left along a row, whose centre has a point within
  // one gap: from the right edge on the middle row, or from just left of the
  // inside point.
  bool FindStart(HullType::HullType hulltype, Point startp, Cell& start) {
    long x, y;
    if (hulltype == HullType::InternalHull) {
      const std::pair<unsigned, unsigned> c = pg.FindGridCellIndex(startp);
      x = c.first;
      y = c.second;
    } else {
      x = long(pg.xgridsize) + 1;
      y = pg.ygridsize / 2;
    }
    nearps.clear();
    while (nearps.empty()) {
      if (--x < 0) return false;
      Probe(Cell{unsigned(x), unsigned(y)});
    }
    start = Cell{unsigned(x), unsigned(y)};
    return true;
  }

  // Follows the boundary of the occupied cells, keeping them on the left,
  // until it returns to the start cell or the step budget is spent.
  void Walk(Cell start) {
    Cell cur = start;
    tmphull.clear();
    tmphull.push_back(Centre(cur));
    printf("Starting Point: %f %f  x: %d  timer: %f\n", tmphull[0].x, tmphull[0].y, int(start.x),
           timer.curseconds());
    curdir = 7;
    hullgood = false;
    cleanhull.clear();
    while (l < size) {
      KeepProgressBoxAlive();
      nearps.clear();
      for (int tries = 0; tries < 7 && nearps.empty(); tries++) {
        curdir = (curdir + 1) % 8;
        Probe(Neighbour(cur, curdir));
      }
      cur = Neighbour(cur, curdir);
      tmphull.push_back(Centre(cur));
      KeepNearest(tmphull.back());
      if (tmphull.size() > 3 && tmphull.back() == tmphull.front()) {
        hullgood = true;
        break;
      }
      // 7, not 8: after a step in direction 0, 1 or 2 the next search
      // starts one direction earlier than a wrap would give.
      curdir -= 3;
      if (curdir < 0) curdir += 7;
      l++;
    }
    printf("cleanhullsize() %d  tmphull.size() %d  l: %d  size: %d\n", int(cleanhull.size()),
           int(tmphull.size()), int(l), int(size));
  }

  // The outline of a finished walk: the pattern points met, thinned and closed.
  PointList CleanOutline() {
    cleanhull.Optimize(1, 1);
    if (cleanhull.size() && !cleanhull.IsClosed()) cleanhull.push_back(cleanhull.front());
    return cleanhull;
  }

  double Seconds() const { return timer.curseconds(); }

 private:
  Point Centre(Cell c) const { return pg.PointFromGrid(c.x, c.y); }

  void Probe(Cell c) { pg.PointsWithinDistance(Centre(c), gap, nearps); }

  // The pattern point nearest the new cell's centre joins the outline,
  // unless it is the one added last.
  void KeepNearest(Point centre) {
    float best = 10000;
    Point nearest;
    for (const Point& p : nearps) {
      const float d = p.DistanceTo(centre);
      if (d < best) {
        best = d;
        nearest = p;
      }
    }
    if (!(best < 9999)) return;
    if (cleanhull.size() && cleanhull.back() == nearest) {
      printf("UNABLE TO FIND CLEANHULL POINT, tmphull.size() %d  cleanhull.size() %d  nearps.size() %d\n",
             int(tmphull.size()), int(cleanhull.size()), int(nearps.size()));
      return;
    }
    cleanhull.push_back(nearest);
  }

  float gap;
  unsigned size;
  mrlib::Timer timer;
};

}  // namespace

std::vector<PointList> PointManager::GenerateConcaveHullGrid(float gap, HullType::HullType hulltype,
                                                             Point startp, unsigned size) {
  if (!(gap >= MinimumGap)) gap = MinimumGap;
  CalcTrans(0);
  if (pointstran.empty()) return std::vector<PointList>();
  if (!(width >= OneDimensional && height >= OneDimensional)) {
    // A straight line fills no cell on one side of it; traced at a slant it does.
    std::puts("PointManager::GenerateConcaveHullGrid() Detected 1 dimensional pattern, need to rotate");
    const float keptrotation = rotation;
    rotation += QuarterTurn;
    tainted = true;
    std::vector<PointList> hulls = GenerateConcaveHullGridImpl(gap, hulltype, startp, size);
    tainted = true;
    rotation = keptrotation;
    for (PointList& hull : hulls)
      for (Point& p : hull) mrlib::rotatearoundpointr(p.x, p.y, -QuarterTurn, offset.x, offset.y);
    return hulls;
  }
  return GenerateConcaveHullGridImpl(gap, hulltype, startp, size);
}

std::vector<PointList> PointManager::GenerateConcaveHullGridImpl(float gap, HullType::HullType hulltype,
                                                                 Point startp, unsigned size) {
  CalcTrans(0);
  std::vector<PointList> hulls;
  HullSearch search(gap, size);
  const bool wholepattern = hulltype != HullType::MultiHull;
  for (unsigned i = 0; i < pointstran.size();) {
    KeepProgressBoxAlive();
    PointList& list = pointstran[i];
    if (list.size() < 2) {
      i++;
      continue;
    }
    if ((hulltype == HullType::MultiHull || pointstran.size() == 1) && hulltype != HullType::InternalHull &&
        IsSimpleOutline(list)) {
      hulls.push_back(list);
      hulls.back().ForceCCW();
      i++;
      continue;
    }

    const double gridsize = (double(width) + height) / gap * 2;
    if (!(gridsize >= 0)) {
      std::puts("PointManager::GenerateConcaveHullGrid() gridsize calculated wrong, somethign wrong with the points");
      return std::vector<PointList>();
    }
    if (gridsize > MaxGridSize) {
      printf("PointManager::GenerateConcaveHullGrid() gridsize is %d, which is over 100000, abort\n", int(gridsize));
      return std::vector<PointList>();
    }
    // The grid's size is checked before anything is allocated: a huge or
    // damaged pattern is refused instead of exhausting memory.
    list.CalcDimensions();
    const bool built = wholepattern ? search.MakeGrid(Point(minx, miny), Point(maxx, maxy))
                                    : search.MakeGrid(list.GetMin(), list.GetMax());
    if (!built) return std::vector<PointList>();
    const unsigned end = wholepattern ? unsigned(pointstran.size()) : i + 1;
    for (; i < end; i++) search.Fill(pointstran[i]);
    search.PrintGrid();

    Cell start;
    if (!search.FindStart(hulltype, startp, start)) {
      std::puts("Couldn't find starting point");
      return hulls;
    }
    search.Walk(start);
    if (!search.hullgood) {
      hulls.push_back(search.tmphull);
      return hulls;
    }
    hulls.push_back(search.CleanOutline());
  }
  if (!hulls.empty()) {
    printf("PointManager::GenerateConcaveHullGrid() time: %f  hulls.size(): %d\n", search.Seconds(),
           int(hulls.size()));
    for (unsigned k = 0; k < hulls.size(); k++) printf("    hulls[%d].size(): %d\n", int(k), int(hulls[k].size()));
  }
  return hulls;
}
