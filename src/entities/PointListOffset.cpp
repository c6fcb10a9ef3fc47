// Offsetting of point lists: large offsets in small steps, and after each
// step the loops and inverted pieces that tight places leave are removed.

#include <algorithm>
#include <cmath>
#include <deque>
#include <iomanip>
#include <iostream>
#include <iterator>

#include "app/core/Glob.h"
#include "entities/PointList.h"
#include "entities/ShortPieces.h"
#include "mrlib/Timer.h"

namespace entities {

namespace {

const size_t kMaxSortedPieces = 1000;

void SortLargestFirst(std::vector<PointList>& pls) {
  std::sort(pls.begin(), pls.end(), SortByPolygonArea<Point>);
}

// Keeps the pieces that run the way the outline ran before the offset and
// enclose some area; pieces that still cross themselves are split again.
// After 1000 kept pieces the rest stays as it is.
void SortOutPieces(std::vector<PointList>& pls, PointList::PointListDirection pld) {
  std::deque<PointList> queue(std::make_move_iterator(pls.begin()), std::make_move_iterator(pls.end()));
  pls.clear();
  while (!queue.empty() && pls.size() < kMaxSortedPieces) {
    PointList piece = std::move(queue.front());
    queue.pop_front();
    piece.Close();
    std::vector<PointList> sub = piece.SplitOnIntersection(0);
    RemoveShortPieces(sub);
    if (sub.size() <= 1) {
      const bool keep = piece.Classify() == pld && piece.size() >= 4 && piece.PolygonArea() >= 0.1f;
      if (keep) pls.push_back(std::move(piece));
      continue;
    }
    std::cout << "pls[" << pls.size() << "] found more intersections: intpls.size() " << sub.size() << '\n';
    std::move(sub.begin(), sub.end(), std::back_inserter(queue));
  }
  std::move(queue.begin(), queue.end(), std::back_inserter(pls));
}

// The list takes everything of the largest piece, which leaves the pieces.
void TakeLargestPiece(PointList& pl, std::vector<PointList>& pls) {
  SortLargestFirst(pls);
  pl = std::move(pls.front());
  pls.erase(pls.begin());
}

long GlobMs() { return long(Glob::TimerSeconds() * 1000); }

// Cuts out every loop of an open path: the stretch between two crossing
// segments goes, the crossing point stays.
void RemoveOpenLoops(PointList& pl) {
  size_t m = 0;
  while (m + 3 < pl.size()) {
    bool cut = false;
    for (size_t p = m + 2; p + 1 < pl.size(); ++p) {
      std::pair<bool, Point> x = Line(pl.ps[m], pl.ps[m + 1]).Intersect(Line(pl.ps[p], pl.ps[p + 1]));
      if (!x.first) continue;
      PointList shorter;
      shorter.ps.assign(pl.ps.begin(), pl.ps.begin() + long(m) + 1);
      shorter.ps.push_back(x.second);
      shorter.ps.insert(shorter.ps.end(), pl.ps.begin() + long(p) + 1, pl.ps.end());
      pl = std::move(shorter);
      cut = true;
      break;
    }
    // Segments before m crossed nothing, and what is left of the path are
    // pieces of segments they were tested against: go on from m.
    if (!cut) ++m;
  }
}

} // namespace

std::vector<PointList> PointListBase<Point>::Offset(float offset, float optimizerdegree, bool rounded) {
  CalcDimensions();
  const float f = ((max.x - min.x) + (max.y - min.y)) / 100;
  Glob::RestartTimer();
  std::cout << "PL::Offset() BEGIN: initial offset: " << offset << "  f: " << f << "  ps.size(): " << ps.size()
            << '\n';

  std::vector<PointList> result;
  if (std::fabs(offset) > f) {
    if (f > 0) {
      int steps = int(std::fabs(offset) / f);
      steps = std::max(1, std::min(steps, 10));
      const float step = offset / float(steps);
      std::cout << "PL::Offset() Running offset: j: " << steps << "  f: " << step << '\n';
      for (int k = 0; k < steps; ++k) OffsetImpl(step, optimizerdegree, rounded);
    }
  } else {
    result = OffsetImpl(offset, optimizerdegree, rounded);
  }
  Optimize(optimizerdegree, 1);
  std::cout << "PL::Offset() END timer: " << std::fixed << std::setprecision(3) << Glob::TimerSeconds()
            << std::defaultfloat << std::setprecision(6) << "s  ps.size() " << ps.size() << '\n';
  return result;
}

std::vector<PointList> PointListBase<Point>::OffsetImpl(float offset, float optimizerdegree, bool rounded) {
  const PointListDirection pld = Classify();
  mrlib::Timer timer;
  std::cout << "PointList::Offset(" << offset << ")  BEGIN: glob: " << GlobMs() << "ms\n";
  std::vector<PointList> pls;
  if (ps.size() < 2) return pls;
  std::cout << "PointList::Offset() Initial pld: " << ClassifyStr(pld) << '\n';

  const bool closedbefore = IsClosed();
  const float degree = std::max(optimizerdegree, 0.1f);
  Optimize(degree, 1);
  if (ps.size() < 2) return pls;
  if (rounded)
    OffsetRounded(offset);
  else
    OffsetSharp(offset);
  if (ps.empty()) return pls;

  if (!closedbefore) {
    Optimize(degree, 1);
    RemoveOpenLoops(*this);
    return pls;
  }

  const Point savepoint = ps.front();
  Close();
  std::cout << "PointList::Offset() Before SplitOnIntersection ps.size() " << ps.size()
            << "  curtime: " << timer.curms() << "ms\n";
  pls = SplitOnIntersection(0);
  std::cout << "PointList::Offset() SplitOnIntersection returned pls.size() " << pls.size()
            << "  curtime: " << timer.curms() << "ms\n";
  SortOutPieces(pls, pld);
  for (size_t i = 0; i < pls.size(); ++i) {
    std::cout << "pls[" << i << "] size() " << pls[i].size() << "  PolygonArea() " << pls[i].PolygonArea()
              << "  ClassifyStr() " << pls[i].ClassifyStr() << '\n';
  }
  if (!pls.empty()) TakeLargestPiece(*this, pls);
  Close();

  // Whatever crossing is left, the largest piece wins.
  pls = SplitOnIntersection(0);
  if (pls.size() > 1) {
    SortLargestFirst(pls);
    std::cout << "PointList::Offset() Double-Check routine shows that there is still an intersection, "
                 "auto-fixing, pls.size() "
              << pls.size() << " |";
    for (size_t i = 0; i < pls.size(); ++i) std::cout << "  pls[" << i << "].size() " << pls[i].size();
    std::cout << '\n';
    *this = std::move(pls.front());
    pls.clear();
  }
  MoveStartEndTo(savepoint);
  return pls;
}

} // namespace entities
