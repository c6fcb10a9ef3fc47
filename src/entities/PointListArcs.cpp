// Start point moves on closed outlines, arcs through three points and blends
// between two point lists.

#include <cmath>

#include "entities/PointList.h"
#include "mrlib/mrlib.h"

namespace entities {

int PointListBase<Point>::MoveStartEndTo(Point targetp) {
  if (!IsClosed()) return -1;
  if (ps.front().DistanceTo(targetp) < Point::slack) return 0;

  const size_t n = ps.size();
  float mindist = 10000;
  size_t mini = 0;
  for (size_t i = 1; i < n; ++i) {
    float d = Line(ps[i - 1], ps[i]).DistanceTo(targetp);
    if (d < mindist) {
      mindist = d;
      mini = i;
    }
  }
  if (mini == 0) return 0;  // every segment is farther than the search reaches

  Point closestp = ps[mini];
  if (ps[mini - 1].DistanceTo(targetp) < closestp.DistanceTo(targetp)) closestp = ps[mini - 1];
  PointListBase segment;
  segment.AddPoint(ps[mini - 1]);
  segment.AddPoint(ps[mini]);
  const float seglength = segment.Length();
  for (float f = Point::slack; seglength > f; f += Point::slack) {
    Point q = segment.PointAtDistance(f);
    if (q.DistanceTo(targetp) < closestp.DistanceTo(targetp)) closestp = q;
  }

  PointListBase moved;
  moved.ps.push_back(closestp);
  for (size_t k = mini; k < n; ++k) moved.AddPoint(ps[k]);
  for (size_t k = 1; k < mini; ++k) moved.AddPoint(ps[k]);
  moved.ps.push_back(closestp);
  ps.swap(moved.ps);
  return 0;
}

int PointListBase<Point>::StartEndOffset(float offset) { return MoveStartEndTo(PointAtDistance(offset)); }

PointListBase<Point> PointListBase<Point>::GenerateArc(Point a, Point b, Point c) {
  PointListBase arc;
  PointListBase straight;
  straight.ps = {a, c};
  if (std::fabs(Line(a, b).AngleDiff(Line(b, c))) < 0.00002f) return straight;

  // The centre is where the perpendicular bisectors of ab and bc meet.
  Point midab = (a + b) / 2;
  Point dirab = a - midab;
  dirab.Normalise();
  dirab.Cross();
  Point midbc = (b + c) / 2;
  Point dirbc = b - midbc;
  dirbc.Normalise();
  dirbc.Cross();
  Point centre;
  if (!mrlib::lineintersectnobounds(midab.x, midab.y, midab.x + dirab.x, midab.y + dirab.y, midbc.x, midbc.y,
                                    midbc.x + dirbc.x, midbc.y + dirbc.y, &centre.x, &centre.y))
    return straight;

  const float radius = centre.DistanceTo(a);
  const float A = mrlib::calcangle(a.x - centre.x, a.y - centre.y);
  const float B = mrlib::calcangle(b.x - centre.x, b.y - centre.y);
  const float C = mrlib::calcangle(c.x - centre.x, c.y - centre.y);
  const double twopi = 2 * M_PI;
  // Sweep counter-clockwise from start to end so that the sweep passes b.
  float start = 0, end = 0;
  if (A < B && B < C) {
    start = A, end = C;
  } else if (C < B && B < A) {
    start = C, end = A;
  } else if ((B < A && A < C) || (A < C && C < B)) {
    start = C, end = float(A + twopi);
  } else if ((B < C && C < A) || (C <= A && A < B)) {
    start = A, end = float(C + twopi);
  }

  auto pointat = [&](float angle) {
    Point p(centre.x + radius, centre.y);
    mrlib::rotatearoundpointr(p.x, p.y, angle, centre.x, centre.y);
    return p;
  };
  for (float angle = start; angle < end; angle += 0.01f) arc.ps.push_back(pointat(angle));
  arc.ps.push_back(pointat(end));
  if (arc.ps.back().DistanceTo(a) < arc.ps.front().DistanceTo(a)) arc.reverse();

  if (arc.ps.size() < 2) {
    // Two of the three points lie at one angle about the centre.
    a.Print("a");
    b.Print("b");
    c.Print("c");
    return straight;
  }
  return arc;
}

PointListBase<Point> PointListBase<Point>::DistanceBlend(PointListBase othpl, float perc, float pointevery) {
  if (perc < 0.01f) return *this;
  if (perc > 0.99f) return othpl;
  CalcDistanceData();
  othpl.CalcDistanceData();
  const float la = Length();
  const float lb = othpl.Length();
  PointListBase blend;
  // A spacing that cannot advance would sample forever.
  if (la > 0 && pointevery > 0) {
    for (float f = 0; f < la; f += pointevery) {
      Point pa = PointAtDistance(f);
      Point pb = othpl.PointAtDistance(f * lb / la);
      blend.ps.push_back(pa * (1 - perc) + pb * perc);
    }
  }
  blend.Optimize(0.5f, 1);
  return blend;
}

PointListBase<Point> PointListBase<Point>::BlendTo(PointListBase othpl) {
  const float lena = Length();
  CalcDistanceData();
  othpl.CalcDistanceData();
  PointListBase blend;
  for (size_t i = 0; i < ps.size(); ++i) {
    // A list of no length has nowhere to move along: it stays as it is.
    const float perc = lena > 0 ? dd[i] / lena : 0;
    Point pb = othpl.PointAtDistance(dd[i]);
    blend.ps.push_back(pb * perc + ps[i] * (1 - perc));
  }
  return blend;
}

} // namespace entities
