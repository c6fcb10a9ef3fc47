// Crossings of point lists: the crossing test of two lists, the union of two
// overlapping outlines and the splitting of an outline that crosses itself.

#include <algorithm>
#include <cstdio>
#include <deque>
#include <iterator>
#include <iostream>
#include <utility>

#include "containers/OrderedLines.h"
#include "entities/PointList.h"
#include "entities/ShortPieces.h"
#include "entities/ProgressPoll.h"
#include "mrlib/Timer.h"

namespace entities {

namespace {

typedef containers::OrderedLines<Point> SegmentIndex;
typedef std::vector<Point> Piece;

bool IsCrossingPoint(const Point& p, const std::vector<Point>& crossings) {
  return std::find(crossings.begin(), crossings.end(), p) != crossings.end();
}

// Cuts one outline into runs that lie outside `other`, breaking at every
// crossing point (which both neighbouring runs keep) and at every stretch of
// points inside `other`, which are dropped.
void CutOutsideRuns(const std::vector<Point>& points, PointList& other, const std::vector<Point>& crossings,
                    const char* crossingtrace, std::vector<Piece>& pieces) {
  for (const Point& p : points) {
    if (IsCrossingPoint(p, crossings)) {
      printf("%s\n", crossingtrace);
      Piece& run = pieces.back();
      // Two crossings in a row bound a stretch with no point of its own to
      // test; when it runs inside `other` it belongs to no run.
      if (!run.empty() && IsCrossingPoint(run.back(), crossings) && other.IsPointInside((run.back() + p) / 2)) {
        run.assign(1, p);
        continue;
      }
      run.push_back(p);
      if (run.size() > 1) pieces.push_back(Piece(1, p));
    } else if (other.IsPointInside(p)) {
      if (!pieces.back().empty()) pieces.push_back(Piece());
    } else {
      pieces.back().push_back(p);
    }
  }
}

// Joins pieces end to start until no two of them meet.
void JoinTouchingPieces(std::vector<Piece>& pieces) {
  bool joined = true;
  while (joined) {
    joined = false;
    for (size_t a = 0; a < pieces.size() && !joined; ++a) {
      for (size_t b = a + 1; b < pieces.size(); ++b) {
        if (pieces[a].empty() || pieces[b].empty() || !(pieces[a].back() == pieces[b].front())) continue;
        pieces[a].insert(pieces[a].end(), pieces[b].begin(), pieces[b].end());
        pieces.erase(pieces.begin() + long(b));
        joined = true;
        break;
      }
    }
  }
}

void AppendRange(const std::vector<Point>& from, size_t first, size_t last, PointList& to) {
  for (size_t k = first; k <= last && k < from.size(); ++k) to.ps.push_back(from[k]);
}

// Nearest crossing first within each run of records that start on the same
// segment; distances closer than 0.00001 keep their order.
void OrderRunsByDistance(std::vector<SegmentIndex::Detail>& records, const std::vector<Point>& ps) {
  std::vector<float> dist;  // of the current run, its room kept for the next
  size_t runstart = 0;
  while (runstart < records.size()) {
    size_t runend = runstart;
    while (runend < records.size() && records[runend].i == records[runstart].i) ++runend;
    const Point& origin = ps[records[runstart].i];
    dist.clear();
    for (size_t k = runstart; k < runend; ++k) dist.push_back(origin.DistanceTo(records[k].p));
    // Swap the first falling pair again and again; after a swap at k the
    // first falling pair can lie no earlier than k - 1.
    size_t k = 0;
    while (k + 1 < dist.size()) {
      if (dist[k] - dist[k + 1] >= 0.00001f) {
        std::swap(dist[k], dist[k + 1]);
        std::swap(records[runstart + k], records[runstart + k + 1]);
        k = k > 0 ? k - 1 : 0;
      } else {
        ++k;
      }
    }
    runstart = runend;
  }
}

// Splits the pieces in turn; a piece that falls apart is replaced by its
// parts at the end of the queue, which are split again in their turn.
std::vector<PointList> SplitPiecesInTurn(std::vector<PointList>& pieces, int recurselevel) {
  std::deque<PointList> queue(std::make_move_iterator(pieces.begin()), std::make_move_iterator(pieces.end()));
  std::vector<PointList> whole;
  while (!queue.empty()) {
    PointList piece = std::move(queue.front());
    queue.pop_front();
    piece.Optimize(0.1f, 1);
    std::vector<PointList> parts = piece.SplitOnIntersection(recurselevel);
    RemoveShortPieces(parts);
    if (parts.size() <= 1)
      whole.push_back(std::move(piece));
    else
      std::move(parts.begin(), parts.end(), std::back_inserter(queue));
  }
  return whole;
}

} // namespace

bool PointListBase<Point>::DoesThisIntersectWith(PointListBase& othpl, bool callcalcdimensions) {
  if (callcalcdimensions) {
    CalcDimensions();
    othpl.CalcDimensions();
  }
  if (min.x > othpl.max.x || min.y > othpl.max.y || othpl.min.x > max.x || othpl.min.y > max.y) return false;
  SegmentIndex index(*this);
  for (size_t k = 0; k + 1 < othpl.ps.size(); ++k) {
    if (!index.LineIntersect(Line(othpl.ps[k], othpl.ps[k + 1])).empty()) return true;
  }
  return false;
}

bool PointListBase<Point>::JoinTo(PointListBase& othpl, std::vector<PointListBase>& otherpls) {
  if (!IsClosed() || !othpl.IsClosed()) return false;

  SegmentIndex index(*this);
  std::vector<Point> crossings;
  for (size_t j = 0; j + 1 < othpl.ps.size(); ++j) {
    for (const SegmentIndex::Detail& d : index.LineIntersect(Line(othpl.ps[j], othpl.ps[j + 1]))) {
      crossings.push_back(d.p);
      InsertPointInline(d.p);
      othpl.InsertPointInline(d.p);
      ++j;  // step over the point just put into othpl
    }
  }
  std::cout << "keeppoints.size(): " << crossings.size() << '\n';
  if (crossings.empty()) return false;

  std::vector<Piece> pieces(1);
  CutOutsideRuns(ps, othpl, crossings, "found keeppoint", pieces);
  if (!pieces.back().empty()) pieces.push_back(Piece());
  CutOutsideRuns(othpl.ps, *this, crossings, "found keeppointb", pieces);
  std::cout << "PointList::JoinTo() newps.size() " << pieces.size() << '\n';

  JoinTouchingPieces(pieces);
  pieces.erase(std::remove_if(pieces.begin(), pieces.end(), [](const Piece& p) { return p.size() < 4; }),
               pieces.end());
  std::cout << "PointList::JoinTo() newps.size() " << pieces.size() << " After joining pointlists\n";
  for (size_t k = 0; k < pieces.size(); ++k) {
    std::cout << "PointList::JoinTo() newps[" << k << "].size() " << pieces[k].size() << "  newps[" << k
              << "].front() " << pieces[k].front().x << " " << pieces[k].front().y << "  newps[" << k
              << "].back() " << pieces[k].back().x << " " << pieces[k].back().y << "\n";
  }

  ps.clear();
  othpl.ps.clear();
  othpl.dd.clear();
  otherpls.clear();
  if (!pieces.empty()) ps.swap(pieces[0]);
  for (size_t k = 1; k < pieces.size(); ++k) {
    PointListBase extra;
    extra.ps.swap(pieces[k]);
    otherpls.push_back(std::move(extra));
  }
  return true;
}

std::vector<PointListBase<Point>> PointListBase<Point>::SplitOnIntersection(int recurselevel) {
  // One top-level split at a time: the time limit and the call count span
  // the whole recursion.
  static mrlib::Timer timer;
  static int recursecalls = 0;

  std::vector<PointListBase> pls;
  if (ps.size() <= 2) return pls;
  if (recurselevel == 0) {
    timer.start();
    recursecalls = 0;
  } else if (timer.curseconds() > 10.0) {
    return pls;
  }
  ++recursecalls;
  if (recurselevel > 1001) return pls;
  if (recurselevel > 1000) {
    std::cout << "PointList::SplitOnIntersection() ps.size() " << ps.size() << "  recurselevel: " << recurselevel
              << '\n';
  }
  if (ProgressCancelled()) return pls;

  Optimize(0.1f, 1);
  ps.erase(std::unique(ps.begin(), ps.end()), ps.end());
  if (!IsClosed() || ps.size() <= 4) return pls;

  std::vector<SegmentIndex::Detail> records = SegmentIndex(*this).SelfIntersects(false, false);
  if (records.empty()) return pls;
  OrderRunsByDistance(records, ps);

  PointListBase mainpiece;
  mainpiece.ps.push_back(ps[0]);
  size_t lastj = 0;
  for (size_t k = 0; k < records.size(); ++k) {
    const SegmentIndex::Detail& r = records[k];
    if (!r.p.IsFinite()) {
      std::cout << "SplitOnIntersection() Found intersection with NAN, skipping.  k: " << k << '\n';
      continue;
    }
    AppendRange(ps, lastj + 1, r.i, mainpiece);
    mainpiece.ps.push_back(r.p);
    PointListBase loop;
    loop.ps.push_back(r.p);
    AppendRange(ps, size_t(r.i) + 1, r.j, loop);
    loop.ps.push_back(r.p);
    pls.push_back(std::move(loop));
    lastj = r.j;
    while (k + 1 < records.size() && records[k + 1].i < lastj) ++k;
  }
  AppendRange(ps, lastj + 1, ps.size() - 1, mainpiece);
  if (!(mainpiece.ps.front() == mainpiece.ps.back())) mainpiece.ps.push_back(mainpiece.ps.front());
  pls.push_back(std::move(mainpiece));

  if (recurselevel > 100) {
    std::cout << "output, pls.size() " << pls.size() << '\n';
    for (size_t a = 0; a < pls.size(); ++a) {
      if (pls[a].size() > 9) continue;
      for (size_t b = 0; b < pls[a].size(); ++b)
        std::cout << "pls[" << a << "][" << b << "] " << pls[a].ps[b].x << ", " << pls[a].ps[b].y << '\n';
    }
  }

  pls = SplitPiecesInTurn(pls, recurselevel + 1);

  if (recurselevel == 0)
    printf("SplitOnIntersection DONE timer: %fs  recursecalls: %d\n", timer.curseconds(), recursecalls);
  return pls;
}

} // namespace entities
