// One offset step: every segment moves sideways and the moved segments are
// joined again at the corners, with arcs (rounded) or mitres (sharp).

#include <cmath>
#include <iostream>

#include "containers/OrderedLines.h"
#include "entities/PointList.h"
#include "mrlib/mrlib.h"

namespace entities {

namespace {

const double kPi = 3.141592653589793;
// An arc that has not met its end within three turns is given up.
const double kArcLimit = 18.84955592153876;

struct MovedSegments {
  std::vector<Line> lines;  // segment k of the cleaned list
  std::vector<Line> moved;  // the same segment moved by the offset
};

// Drops points with a non-finite coordinate and moves every segment by
// offset * (dy, -dx) / length. A segment whose move is not finite (one of
// zero length) stays where it is.
MovedSegments MoveSegments(std::vector<Point>& ps, float offset, const char* logname) {
  MovedSegments segs;
  size_t k = 1;
  while (k < ps.size()) {
    if (!ps[k - 1].IsFinite()) {
      ps.erase(ps.begin() + long(k - 1));
    } else if (!ps[k].IsFinite()) {
      ps.erase(ps.begin() + long(k));
    } else {
      segs.lines.push_back(Line(ps[k - 1], ps[k]));
      ++k;
    }
  }
  for (size_t i = 0; i < segs.lines.size(); ++i) {
    const Line& l = segs.lines[i];
    const float dx = l.ps[1].x - l.ps[0].x;
    const float dy = l.ps[1].y - l.ps[0].y;
    const float length = std::sqrt(dx * dx + dy * dy);
    const Point veca(offset * (dy / length), offset * (-dx / length));
    Line m = l;
    if (veca.IsFinite()) {
      m.ps[0] += veca;
      m.ps[1] += veca;
    } else {
      std::cout << logname << " Not finite: i: " << i << " veca.x: " << veca.x << " veca.y: " << veca.y
                << " offset: " << offset << " lines.size() " << segs.lines.size() << " " << l.ps[0].ToStr() << " "
                << l.ps[1].ToStr() << '\n';
    }
    segs.moved.push_back(m);
  }
  return segs;
}

Point OnCircle(const Point& centre, float radius, float angle) {
  return Point(centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle));
}

void ReportRunawayArc() {
  std::cout << "ERROR... endpoint never got close enough to the newps.back() i guess\n";
}

// Counter-clockwise arc about an outer corner of a positive offset, from
// the end of one moved segment towards the start of the next; the end point
// itself is left to the next segment.
void AppendArcLeft(const Point& c, float offset, const Point& from, const Point& to, std::vector<Point>& out) {
  const float a0 = mrlib::calcangle(from.x - c.x, from.y - c.y);
  const float a1 = mrlib::calcangle(to.x - c.x, to.y - c.y);
  Point endpoint(c.x + offset, c.y);
  mrlib::rotatearoundpointr(endpoint.x, endpoint.y, a1, c.x, c.y);
  for (float angle = a0; endpoint.DistanceTo(out.back()) > offset * 0.3141592653589793; angle += 0.1f) {
    out.push_back(OnCircle(c, offset, angle));
    if (angle > kArcLimit) {
      ReportRunawayArc();
      return;
    }
  }
}

// Clockwise arc about an outer corner of a negative offset, both ends included.
void AppendArcRight(const Point& c, float radius, const Point& from, const Point& to, std::vector<Point>& out) {
  float a0 = mrlib::calcangle(from.x - c.x, from.y - c.y);
  const float a1 = mrlib::calcangle(to.x - c.x, to.y - c.y);
  out.push_back(OnCircle(c, radius, a0));
  if (a0 < a1) a0 = float(a0 + 2 * kPi);
  for (float angle = a0; angle > a1; angle -= 0.1f) {
    out.push_back(OnCircle(c, radius, angle));
    if (angle > kArcLimit) {
      ReportRunawayArc();
      return;
    }
  }
  out.push_back(OnCircle(c, radius, a1));
}

// The point after the corner at the end of `segment`, which tells which way
// the path turns there. The closing corner of an outline turns towards the
// outline's second point (its first one is the corner itself).
size_t TurnTestPoint(size_t segment, size_t pointcount, bool closed) {
  return closed ? (segment + 2) % (pointcount - 1) : segment + 2;
}

bool IsInnerTurn(float offset, float side) { return (offset < 0 && side > 0) || (offset > 0 && side < 0); }

} // namespace

void PointListBase<Point>::OffsetRounded(float offset) {
  MovedSegments segs = MoveSegments(ps, offset, "PointList::OffsetRounded()");
  const std::vector<Line>& lines = segs.lines;
  const std::vector<Line>& moved = segs.moved;
  const long ns = long(lines.size());
  if (ns == 0) return;
  const bool closed = IsClosed();

  long starti = 0, endi = ns - 1;
  if (!closed) {
    // Leading and trailing segments whose moved copy is swallowed by the
    // inner corners next to them are dropped.
    for (bool trimmed = true; trimmed && starti < ns - 1;) {
      trimmed = false;
      for (long k = starti + 1; k < ns - 1; ++k) {
        if (!IsInnerTurn(offset, lines[size_t(k - 1)].Classify(ps[size_t(k + 1)]))) break;
        if (Line(ps[size_t(starti)], moved[size_t(starti)].ps[0])
                .Intersect(Line(ps[size_t(k)], moved[size_t(k)].ps[0]))
                .first) {
          ++starti;
          trimmed = true;
          break;
        }
      }
    }
    for (bool trimmed = true; trimmed && endi > starti;) {
      trimmed = false;
      for (long k = endi - 1; k > starti; --k) {
        if (!IsInnerTurn(offset, -Line(ps[size_t(k + 2)], ps[size_t(k + 1)]).Classify(ps[size_t(k)]))) break;
        if (Line(ps[size_t(endi + 1)], moved[size_t(endi)].ps[1])
                .Intersect(Line(ps[size_t(k + 1)], moved[size_t(k)].ps[1]))
                .first) {
          --endi;
          trimmed = true;
          break;
        }
      }
    }
  }

  std::vector<Point> newps;
  bool lastintersect = moved[size_t(ns - 1)].Intersect(moved[size_t(starti)]).first;
  if (!closed) newps.push_back(moved[size_t(starti)].ps[0]);
  for (long i = starti; i <= endi; ++i) {
    const Line& seg = moved[size_t(i)];
    const Line& next = moved[size_t((i + 1) % ns)];
    std::pair<bool, Point> r = next.Intersect(seg);
    if (!lastintersect) newps.push_back(seg.ps[0]);
    if (!closed && i == ns - 1) {
      newps.push_back(seg.ps[1]);
      break;
    }
    lastintersect = r.first;
    if (r.first) {
      newps.push_back(r.second);
      continue;
    }
    newps.push_back(seg.ps[1]);
    const Point& corner = ps[size_t(i + 1)];
    const float q = lines[size_t(i)].Classify(ps[TurnTestPoint(size_t(i), ps.size(), closed)]);
    if (offset > 0 && q >= -2e-06f)
      AppendArcLeft(corner, offset, seg.ps[1], next.ps[0], newps);
    else if (offset < 0 && q < 0)
      AppendArcRight(corner, -offset, seg.ps[1], next.ps[0], newps);
  }
  ps.swap(newps);
}

void PointListBase<Point>::OffsetSharp(float offset) {
  const bool closedbefore = IsClosed();
  if (closedbefore && !containers::OrderedLines<Point>(*this).SelfIntersects(true, false).empty())
    std::cout << "PointList::OffsetSharp() there are intersections, this will cause anomolies." << '\n';

  MovedSegments segs = MoveSegments(ps, offset, "PointList::OffsetShapr()");
  const std::vector<Line>& lines = segs.lines;
  const std::vector<Line>& moved = segs.moved;
  const size_t ns = lines.size();
  if (ns == 0) return;

  // Only an outline has a corner where its last segment meets its first;
  // an open path ends with its last moved segment.
  std::vector<Point> newps;
  bool lastintersect = closedbefore && moved[ns - 1].IntersectNoBounds(moved[0]).first;
  for (size_t a = 0; a < ns; ++a) {
    const Line& seg = moved[a];
    if (!closedbefore && a == ns - 1) {
      if (!lastintersect) newps.push_back(seg.ps[0]);
      newps.push_back(seg.ps[1]);
      break;
    }
    const Line& next = moved[(a + 1) % ns];
    std::pair<bool, Point> x = seg.IntersectNoBounds(next);
    const float q = lines[a].Classify(ps[TurnTestPoint(a, ps.size(), closedbefore)]);
    if (!lastintersect) newps.push_back(seg.ps[0]);
    const bool outer = x.first && std::fabs(seg.AngleDiff(next)) > 0.00001f &&
                       ((offset > 0 && q > 0) || (offset < 0 && q < 0));
    if (!outer) {
      newps.push_back(seg.ps[0]);
      newps.push_back(seg.ps[1]);
      lastintersect = false;
      continue;
    }
    const Line chord(seg.ps[1], next.ps[0]);
    if (std::fabs(offset) > 0 && chord.DistanceTo(x.second) > 5 * std::fabs(offset)) {
      // Too long a spike: cut it off 5 offsets beyond the chord.
      const Point mid = (chord.ps[0] + chord.ps[1]) / 2;
      const float dx = chord.ps[1].x - chord.ps[0].x;
      const float dy = chord.ps[1].y - chord.ps[0].y;
      const float length = std::sqrt(dx * dx + dy * dy);
      newps.push_back(seg.ps[0]);
      newps.push_back(seg.ps[1]);
      newps.push_back(mid + Point(dy, -dx) * (5 * offset / length));
      lastintersect = false;
    } else {
      newps.push_back(x.second);
      lastintersect = true;
    }
  }
  if (closedbefore && !lastintersect) newps.push_back(moved[0].ps[0]);
  ps.swap(newps);
  if (closedbefore && !IsClosed()) ps.push_back(ps.front());
}

} // namespace entities
