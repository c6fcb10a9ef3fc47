/*
 * Builds the point lists of generated patterns from their named parameters, and for arcs and
 * polylines from control lists too. GeneratePoints finds the generator by name in a table, and
 * each generator fills `points`. Stars, rays and double spirals are drawn on the unit circle about
 * the origin, leaving size and placement to the caller. Spirals and fans are sampled densely and
 * then thinned with Optimize. Generators return -1 when a required parameter is missing and 0
 * otherwise; because looking a parameter up inserts an unset entry, presence is tested with
 * Exists.
 */
#include "model/PointEffects.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <iomanip>
#include <iostream>

#include "mrlib/mrlib.h"

using entities::Point;

namespace {

typedef PointEffects::ParamMap ParamMap;

// The point at `degrees` on the unit circle about the origin.
Point UnitCircleDegrees(float degrees) {
  float x = 1, y = 0;
  // Rotates (1, 0) about the origin by `degrees` using mrlib.
  mrlib::rotatearoundpointd(x, y, degrees, 0, 0);
  return Point(x, y);
}

// The point at angle `a` (radians) on the circle with centre c and radius r.
Point OnCircle(Point c, float r, float a) {
  float x = r, y = 0;
  mrlib::rotatearoundpointr(x, y, a, 0, 0);
  return Point(x + c.x, y + c.y);
}

// In radians, the same unit OnCircle takes.
float AngleAbout(Point p, Point c) { return mrlib::calcangle(p.x - c.x, p.y - c.y); }

// Spirals are sampled densely; they are thinned with a rising degree until
// they are small enough to draw and sew quickly.
void ThinSpiral(PointList& list) {
  list.Optimize(1, 1.0);
  // Stops after degree 9 even if more than 5000 points remain.
  for (int degree = 2; degree <= 9 && list.size() > 5000; degree++) list.Optimize(degree, 1.0);
}

// The first of `names` that the map lacks (looking a name up adds it unset),
// or null when all are there.
const char* FirstMissing(ParamMap& params, std::initializer_list<const char*> names) {
  // params[name] inserts an unset entry for an absent name, so the map grows even on a failed
  // check.
  for (const char* name : names)
    if (!params[name].Exists()) return name;
  return nullptr;
}

// A count read from a pattern file, limited to what the generator can draw.
float ClampedCount(float value, int maximum) {
  // NaN and negative values pass unchanged; the spiral loops test num > t or total > 0, so these
  // draw no turns.
  return value > maximum ? float(maximum) : value;
}

}  // namespace

int PointEffects::GeneratePoints(const std::string& effecttype, ParamMap& effectparams,
                                 std::vector<PointList>& epoints, std::vector<PointList>& points) {
  typedef int (*Generator)(ParamMap&, std::vector<PointList>&, std::vector<PointList>&);
  static const struct {
    const char* name;
    Generator generate;
  } generators[] = {
      {"Arc", GenerateArc},         {"Arc3Point", GenerateArc},
      {"Rect", GenerateRect},       {"Polyline", GeneratePolyline},
      {"Spline", GenerateSpline},   {"Spiral", GenerateSpiral},
      {"BaptistFan", GenerateBaptistFan}, {"Star", GenerateStar},
      {"Rays", GenerateRays},       {"DoubleSpiral", GenerateDoubleSpiral},
  };
  // The first matching name wins; "Arc3Point" shares GenerateArc.
  for (const auto& g : generators)
    if (effecttype == g.name) return g.generate(effectparams, epoints, points);
  std::puts("PointEffects::GeneratePoints() Type not handled");
  return 0;
}

int PointEffects::GenerateSpline(ParamMap&, std::vector<PointList>&, std::vector<PointList>&) {
  return 0;
}

int PointEffects::GeneratePolyline(ParamMap& effectparams, std::vector<PointList>& epoints,
                                   std::vector<PointList>& points) {
  // Times the whole call for the log line at the end.
  auto start = std::chrono::steady_clock::now();
  points.clear();
  std::cout << "\n\nPointEffects::GeneratePolyline() epoints[0].size(): "
            << (epoints.empty() ? 0u : epoints[0].size()) << "\n";
  // Both names must be present; the generator writes them only to the log.
  if (FirstMissing(effectparams, {"segdist", "sharpangle"})) {
    std::cout << "PointEffects::GeneratePolyline() Missing effectparams data, cannot create "
                 "polyline.\n";
    return -1;
  }
  std::cout << std::setprecision(4) << "PointEffects::GeneratePolyline() segdist: "
            << effectparams["segdist"].GetDouble()
            << "  sharpangle: " << effectparams["sharpangle"].GetDouble() << "\n";
  // One output list per control list, in the same order, each thinned at degree 0.5.
  for (const PointList& control : epoints) {
    points.push_back(control);
    points.back().Optimize(0.5, 1.0);
  }
  long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                     std::chrono::steady_clock::now() - start).count();
  std::cout << "PointEffects::GeneratePolyline() epoints.size(): " << epoints.size()
            << "  points.size(): " << points.size() << "  timer: " << ms << "ms\n";
  return 0;
}

int PointEffects::GenerateRect(ParamMap& effectparams, std::vector<PointList>&,
                               std::vector<PointList>& points) {
  // Reports only the first missing name.
  if (const char* missing = FirstMissing(effectparams, {"left", "top", "right", "bottom"})) {
    std::printf("PointEffects::GenerateRect() Missing \"%s\" parameter\n", missing);
    return -1;
  }
  float left = float(effectparams["left"].GetDouble());
  float top = float(effectparams["top"].GetDouble());
  float right = float(effectparams["right"].GetDouble());
  float bottom = float(effectparams["bottom"].GetDouble());
  points.clear();
  points.emplace_back();
  PointList& list = points.back();
  list.AddPoint(left, top);
  list.AddPoint(right, top);
  list.AddPoint(right, bottom);
  list.AddPoint(left, bottom);
  // Repeats the first corner, so the outline is closed.
  list.AddPoint(left, top);
  return 0;
}

int PointEffects::GenerateStar(ParamMap& effectparams, std::vector<PointList>&,
                               std::vector<PointList>& points) {
  if (!effectparams["starpoints"].Exists()) {
    std::puts("PointEffects::GenerateStar() Missing effectsparams data, cannot find number");
    return -1;
  }
  if (!effectparams["rotations"].Exists()) {
    std::puts("PointsEffects::GenerateStar() Missing effectsparam data, cannot find rotations");
    return -1;
  }
  // Only the upper end is clamped; a zero or negative count leaves one empty list.
  int starpoints = std::min(effectparams["starpoints"].GetInt(), MaxStarPoints);
  int rotations = effectparams["rotations"].GetInt();
  points.clear();
  points.emplace_back();
  PointList& list = points.back();
  if (starpoints <= 0) return 0;
  // For example, 5 points with 2 rotations gives 144°, visiting 0, 144, 288, 72 and 216 degrees: a
  // five-pointed star drawn in one stroke.
  float step = float(rotations) * 360.0f / float(starpoints);
  float angle = 0;
  for (int k = 0; k < starpoints; k++) {
    list.push_back(UnitCircleDegrees(angle));
    angle += step;
  }
  // Closes the star back at its first point.
  list.push_back(list.front());
  list.Center();
  return 0;
}

int PointEffects::GenerateRays(ParamMap& effectparams, std::vector<PointList>&,
                               std::vector<PointList>& points) {
  if (FirstMissing(effectparams, {"lines", "type"})) {
    std::puts("PointEffects::GenerateRays() Missing effectsparams data");
    return -1;
  }
  int lines = std::min(effectparams["lines"].GetInt(), MaxRayLines);
  // Only the exact text "Full" chooses diameters; any other value draws wedges.
  bool full = effectparams["type"].GetStr() == "Full";
  points.clear();
  points.emplace_back();
  PointList& list = points.back();
  // An odd count is rounded down to even. For example, 7 gives 6 and a step of 60°, while counts
  // below 2 draw no rays.
  float n = float(lines % 2 == 1 ? lines - 1 : lines);
  float step = 360.0f / n;
  float angle = 0;
  if (full) {
    // Each pass draws one diameter and then advances by step. With n = 6 the diameters fall at
    // 0/180, 240/60 and 120/300 degrees, giving six rays.
    for (int c = 0; c < n; c += 2) {
      list.push_back(UnitCircleDegrees(angle));
      angle += 180;
      list.push_back(UnitCircleDegrees(angle));
      angle += step;
    }
  } else {
    // Each pass draws a wedge from the origin, out to the angle, across one step, and back through
    // the origin on the next pass. With n = 6 the wedges span 0–60, 120–180 and 240–300 degrees.
    for (int c = 0; c < n; c += 2) {
      list.push_back(Point(0, 0));
      list.push_back(UnitCircleDegrees(angle));
      angle += step;
      list.push_back(UnitCircleDegrees(angle));
      angle += step;
    }
    list.push_back(Point(0, 0));
  }
  list.Center();
  return 0;
}

int PointEffects::GenerateSpiral(ParamMap& effectparams, std::vector<PointList>&,
                                 std::vector<PointList>& points) {
  if (FirstMissing(effectparams, {"innerspiralsize", "spiralsize", "numofspirals"})) {
    std::puts("PointEffects::GenerateSpiral() Missing effectparams data, cannot create spiral.");
    return -1;
  }
  float in = float(effectparams["innerspiralsize"].GetDouble());
  float out = float(effectparams["spiralsize"].GetDouble());
  float num = ClampedCount(float(effectparams["numofspirals"].GetDouble()), MaxSpiralTurns);
  float progress = 1;
  if (effectparams["sizeprogress"].Exists())
    progress = 1 + effectparams["sizeprogress"].GetInt() / 100.0f;
  std::printf("PointEffects::GenerateSpiral() out: %f  in: %f  num: %f  progress: %f\n", out, in,
              num, progress);
  points.emplace_back();
  PointList& list = points.front();
  // t advances by 0.01 per sample; the sample count bounds the loop as well,
  // so it ends even where float rounding would stall t.
  const int maxsamples = MaxSpiralTurns * 100 + 100;
  float t = 0;
  for (int sample = 0; num > t && sample < maxsamples; sample++) {
    float x = 1, y = 0;
    // t counts turns, so each whole t is one full revolution.
    mrlib::rotatearoundpointr(x, y, float(2 * M_PI * t), 0, 0);
    // The size grows linearly from the inner to the outer value over the turns, and half of it is
    // used as the radius.
    float r = in + (t / num) * (out - in);
    float g = 0.5f * r;
    // With progress, the radius starts at zero and ends at progress times the half outer size.
    if (progress > 1) g = g * progress * t / num;
    if (std::isfinite(g)) list.push_back(Point(g * x, g * y));
    t += 0.01f;
  }
  ThinSpiral(list);
  return 0;
}

int PointEffects::GenerateDoubleSpiral(ParamMap& effectparams, std::vector<PointList>&,
                                       std::vector<PointList>& points) {
  if (!effectparams["numofspirals"].Exists()) {
    std::puts("PointEffects::GenerateSpiral() Missing effectparams data, cannot create spiral.");
    return -1;
  }
  float num = ClampedCount(float(effectparams["numofspirals"].GetDouble()), MaxSpiralTurns);
  points.emplace_back();
  PointList& list = points.front();
  // This is the angle-180 point of the unit circle, where the first arm begins.
  list.push_back(Point(-1, 0));
  float total = num * 360;
  float left = total;
  float angle = 180;
  if (total > 0) {
    // One sample per degree; the count keeps the loop finite.
    long maxsamples = long(total) + 1;
    // The inward arm: the angle falls by one degree per sample while the radius falls from 1
    // towards 0. For example, 1 turn gives 360 samples, from 180° down to -179°.
    for (long sample = 0; left > 0 && sample < maxsamples; sample++) {
      float factor = left / total;
      if (std::isfinite(factor)) list.push_back(UnitCircleDegrees(angle) * factor);
      angle -= 1;
      left -= 1;
    }
  }
  list.push_back(Point(0, 0));
  // After the first loop the angle is 180 - total, so this sets it to -total.
  angle -= 180;
  float span = std::fabs(angle);
  // The outward arm climbs from -total to 0 degrees while its radius grows from 0 to 1; it is the
  // inward arm turned by 180°, ending next to (1, 0). With zero turns neither loop runs, and the
  // list is (-1,0), (0,0), (1,0).
  for (long sample = 0; angle < 0 && sample <= long(span); sample++) {
    float factor = 1 - std::fabs(angle) / span;
    if (std::isfinite(factor)) list.push_back(UnitCircleDegrees(angle) * factor);
    angle += 1;
  }
  list.push_back(Point(1, 0));
  ThinSpiral(list);
  return 0;
}

int PointEffects::GenerateArc(ParamMap&, std::vector<PointList>& epoints,
                              std::vector<PointList>& points) {
  // Needs exactly one control list of exactly three points; otherwise it returns 0 and leaves
  // `points` as it was.
  if (epoints.size() != 1 || epoints[0].size() != 3) return 0;
  points.clear();
  Point p0 = epoints[0][0], p1 = epoints[0][1], p2 = epoints[0][2];

  // The centre is where the perpendicular bisectors of P0P1 and P1P2 meet.
  Point m1 = (p0 + p1) * 0.5;
  Point d1 = p0 - m1;
  // q1 is one unit from m1 along the perpendicular to P0P1, so m1 and q1 define that bisector.
  Point q1 = m1 + Point(d1.y, -d1.x) / d1.Length();
  Point m2 = (p1 + p2) * 0.5;
  Point d2 = p1 - m2;
  Point q2 = m2 + Point(d2.y, -d2.x) / d2.Length();
  Point c;
  // On a false return no centre was found, and `points` stays cleared.
  if (!mrlib::lineintersectnobounds(m1.x, m1.y, q1.x, q1.y, m2.x, m2.y, q2.x, q2.y, &c.x, &c.y)) {
    std::puts("PointEffects::GenerateArc() Could not find center point, odd");
    return -1;
  }
  float r = c.DistanceTo(p0);
  float a0 = AngleAbout(p0, c), a1 = AngleAbout(p1, c), a2 = AngleAbout(p2, c);
  const float twopi = float(2 * M_PI);
  float start = 0, end = 0;
  // Picks start and end angles so that the arc passes through p1. When p1's angle is not between
  // the other two, the arc wraps past the angle range: for a1 = 0.5, a0 = 1 and a2 = 2 it runs
  // from 2 to 1 + 2π and passes 0.5 + 2π.
  if (a0 < a1 && a1 < a2) {
    start = a0;
    end = a2;
  } else if (a2 < a1 && a1 < a0) {
    start = a2;
    end = a0;
  } else if ((a1 < a0 && a0 < a2) || (a0 < a2 && a2 < a1)) {
    start = a2;
    end = a0 + twopi;
  } else if ((a1 < a2 && a2 < a0) || (a2 < a0 && a0 < a1)) {
    start = a0;
    end = a2 + twopi;
  }
  points.emplace_back();
  PointList& list = points.back();
  // Steps of 0.01 radians, then the exact end point.
  for (float t = start; t < end; t += 0.01f) list.push_back(OnCircle(c, r, t));
  list.push_back(OnCircle(c, r, end));
  // Reversed when needed so that the list starts at the end nearer p0.
  if (list.front().DistanceTo(p0) > list.back().DistanceTo(p0)) list.reverse();
  return 0;
}

namespace {

// The construction of one fan: concentric quarter arcs about the origin,
// joined into one stroke at their bottom and left ends.
class FanBuilder {
 public:
  FanBuilder(float size, int number, bool bottomcurved, bool leftcurved, float transitionangle,
             PointList& list)
      : s(size), n(number), bc(bottomcurved), lc(leftcurved), ta(transitionangle),
        b1(0, -size), b2(size, -size), l(-size, 0), list(list) {}

  void Build() {
    float prev = 0;
    for (int i = 0; i < n; i++) {
      // n arcs with evenly spaced radii up to s, drawn in alternating directions; the last arc, i
      // = n - 1, always runs from left to bottom, and prev is the last radius, used by the
      // straight joins.
      float r = float(i + 1) * s / float(n);
      if (i % 2 == n % 2)
        BottomToLeft(i, r, prev);
      else
        LeftToBottom(i, r, prev);
      prev = r;
    }
  }

 private:
  const Point origin{0, 0};
  float s;
  int n;
  bool bc, lc;
  float ta;
  // Centres of three circles of radius s: b1 directly below the origin, b2 below and to the right,
  // and l to the left. Curved joins follow these circles.
  Point b1, b2, l;
  PointList& list;

  // Where the circle of radius s about `centre` meets the arc of radius r about the origin.
  std::vector<Point> Crossings(Point centre, float r) const {
    return mrlib::circlecircleintersect(centre, s, origin, r);
  }

  static std::vector<Point> WithoutNegativeX(std::vector<Point> points) {
    points.erase(std::remove_if(points.begin(), points.end(),
                                [](const Point& p) { return p.x < 0; }),
                 points.end());
    return points;
  }

  static Point Highest(const std::vector<Point>& points) {
    Point best = points.front();
    // A strict comparison, so the first of equally high points is kept.
    for (const Point& p : points)
      if (p.y > best.y) best = p;
    return best;
  }

  // The angle about the left circle's centre of its upper crossing with arc r.
  bool UpperLeftCrossing(float r, Point about, float& angle) const {
    // Takes the first crossing with y >= 0; if there is none, `angle` is left unchanged.
    for (const Point& p : Crossings(l, r)) {
      if (p.y >= 0) {
        angle = AngleAbout(p, about);
        return true;
      }
    }
    return false;
  }

  float LastAngleAbout(Point centre, float fallback) const {
    return list.size() ? AngleAbout(list.back(), centre) : fallback;
  }

  void BottomJoin(int i, float r) {
    float k = ta + 1;
    if (i <= n / 2) {
      // In the first half of the arcs, the join follows the b1 circle down from the last point, or
      // from the top at i = 0, towards the crossing v.
      float e = i == 0 ? float(M_PI / 2) : LastAngleAbout(b1, float(M_PI / 2));
      std::vector<Point> crossings = Crossings(b1, r);
      if (crossings.empty()) return;
      Point v = crossings.front();
      // Prefers a crossing with positive x, moving to any later one that is higher or further
      // right.
      for (const Point& p : crossings) {
        if (p.x <= 0) continue;
        if (p.y > v.y) v = p;
        if (p.x > v.x) v = p;
      }
      float a2 = AngleAbout(v, b1);
      k = e;
      if (a2 < e && ta < e) {
        do {
          list.push_back(OnCircle(b1, s, k));
          k -= 0.001f;
        } while (k > a2 && k > ta);
      }
      if (k > ta) list.push_back(v);
    }
    // Later arcs, and joins that reached ta on the b1 circle, carry on along the b2 circle to its
    // highest crossing with x >= 0.
    if (i > n / 2 || k <= ta) {
      float b = LastAngleAbout(b2, 0);
      std::vector<Point> crossings = WithoutNegativeX(Crossings(b2, r));
      if (crossings.empty()) return;
      Point w = Highest(crossings);
      float a3 = AngleAbout(w, b2);
      k = b;
      if (a3 < b) {
        do {
          list.push_back(OnCircle(b2, s, k));
          k -= 0.001f;
        } while (k > a3);
      }
      list.push_back(w);
    }
  }

  // Joins at the bottom, then draws the arc counter-clockwise to its left end.
  void BottomToLeft(int i, float r, float prev) {
    float a = 0;
    if (bc) {
      BottomJoin(i, r);
      a = LastAngleAbout(origin, 0);
    } else {
      // Without a curved bottom, the join is a straight step along the x axis from the previous
      // radius to this one.
      list.push_back(Point(prev, 0));
      list.push_back(Point(r, 0));
    }
    float g = float(M_PI / 2);
    // With a curved left side the arc stops where the left circle meets it; otherwise it stops at
    // the y axis.
    if (lc) UpperLeftCrossing(r, origin, g);
    // Adding 2π keeps the loop moving counter-clockwise from a to g.
    if (a > g) g += float(2 * M_PI);
    for (float k = a; k < g; k += 0.001f) list.push_back(OnCircle(origin, r, k));
  }

  // Joins at the left, then draws the arc clockwise down to its bottom end.
  void LeftToBottom(int i, float r, float prev) {
    float f = float(M_PI / 2);
    if (lc) {
      // The left join follows the l circle from the last point, or from angle 0 at i = 0, up to
      // its upper crossing with this arc.
      float b = i == 0 ? 0 : LastAngleAbout(l, 0);
      float c = float(M_PI / 2);
      UpperLeftCrossing(r, l, c);
      for (float k = b; k < c; k += 0.001f) list.push_back(OnCircle(l, s, k));
      f = LastAngleAbout(origin, float(M_PI / 2));
    } else {
      // Without a curved left side, the join is a straight step up the y axis from the previous
      // radius to this one.
      list.push_back(Point(0, prev));
      list.push_back(Point(0, r));
    }
    float o = 0;
    // The last arc, and every arc when the bottom is straight, ends at angle 0 on the x axis; the
    // others stop at the highest crossing with the b1 or b2 circle.
    if (bc && i + 1 != n) {
      std::vector<Point> crossings = Crossings(b1, r);
      std::vector<Point> more = Crossings(b2, r);
      crossings.insert(crossings.end(), more.begin(), more.end());
      crossings = WithoutNegativeX(crossings);
      if (!crossings.empty()) o = AngleAbout(Highest(crossings), origin);
    }
    if (o > f) f += float(2 * M_PI);
    for (float k = f; k > o; k -= 0.01f) list.push_back(OnCircle(origin, r, k));
  }
};

}  // namespace

int PointEffects::GenerateBaptistFan(ParamMap& effectparams, std::vector<PointList>&,
                                     std::vector<PointList>& points) {
  if (const char* missing =
          FirstMissing(effectparams, {"size", "number", "bottomcurved", "leftcurved"})) {
    std::printf("PointEffects::GenerateBaptistFan() Missing effectsparams data, cannot find %s\n",
                missing);
    return -1;
  }
  float size = float(effectparams["size"].GetDouble());
  int number = std::min(effectparams["number"].GetInt(), MaxFanArcs);
  bool bottomcurved = effectparams["bottomcurved"].GetInt() != 0;
  bool leftcurved = effectparams["leftcurved"].GetInt() != 0;

  // Zero or NaN size yields one empty list and success.
  bool degenerate = !(size > 0) && !(size < 0);  // zero or not a number
  float transitionangle = 0;
  if (!degenerate) {
    Point b1(0, -size), b2(size, -size);
    // The two circles have centres that lie exactly one radius apart, so for a finite non-zero
    // size they meet twice. For size 10 the upper crossing is (5, -1.34), at π/3 about b1.
    std::vector<Point> meet = mrlib::circlecircleintersect(b1, size, b2, size);
    if (meet.size() != 2) {
      std::puts("PointEffects::GenerateBaptistFan() Unable to determine transitionangle "
                "intersect points, shouldn't be possible");
      return -1;
    }
    Point upper = meet[1].y > meet[0].y ? meet[1] : meet[0];
    transitionangle = AngleAbout(upper, b1);
  }
  points.clear();
  points.emplace_back();
  PointList& list = points.back();
  if (degenerate) return 0;
  FanBuilder(size, number, bottomcurved, leftcurved, transitionangle, list).Build();
  list.Center();
  list.Optimize(0.5, 1.0);
  return 0;
}
