#ifndef ENTITIES_POINT_H
#define ENTITIES_POINT_H

#include <cmath>
#include <string>

namespace entities {

// A position or a vector in the plane, in inches, y pointing up.
class Point {
public:
  // Two points closer than this in each coordinate are the same point.
  static constexpr float slack = 0.001f;

  float x;
  float y;

  Point() : x(0), y(0) {}
  Point(float x, float y) : x(x), y(y) {}

  Point operator+(const Point& p) const { return Point(x + p.x, y + p.y); }
  Point operator-(const Point& p) const { return Point(x - p.x, y - p.y); }
  Point& operator+=(const Point& p) { x += p.x; y += p.y; return *this; }
  Point& operator-=(const Point& p) { x -= p.x; y -= p.y; return *this; }
  Point operator*(double s) const { return Point(float(x * s), float(y * s)); }
  Point operator/(double s) const { return Point(float(x / s), float(y / s)); }
  Point& operator*=(double s) { x = float(x * s); y = float(y * s); return *this; }
  Point& operator/=(double s) { x = float(x / s); y = float(y / s); return *this; }

  float Length() const { return std::sqrt(x * x + y * y); }
  float Dot(const Point& p) const { return x * p.x + y * p.y; }

  // No guard: a zero vector becomes not-a-number.
  void Normalise() {
    float len = Length();
    x /= len;
    y /= len;
  }

  // The vector turned a quarter turn clockwise.
  void Cross() {
    float oldx = x;
    x = y;
    y = -oldx;
  }

  float GetSlack() const { return slack; }

  bool IsFinite() const { return std::isfinite(x) && std::isfinite(y); }

  // Tolerant and square: each coordinate may differ by up to `slack`.
  // A point with a non-finite coordinate equals nothing, not even itself.
  bool operator==(const Point& rhs) const {
    if (!IsFinite() || !rhs.IsFinite()) return false;
    return std::fabs(x - rhs.x) <= slack && std::fabs(y - rhs.y) <= slack;
  }
  bool operator!=(const Point& rhs) const { return !(*this == rhs); }

  // Exact ordering by x, then y (no tolerance).
  bool operator<(const Point& rhs) const {
    return x < rhs.x || (x == rhs.x && y < rhs.y);
  }

  // 0 when either point has a non-finite coordinate.
  float DistanceTo(const Point& rhs) const {
    if (!IsFinite() || !rhs.IsFinite()) return 0;
    float dx = x - rhs.x;
    float dy = y - rhs.y;
    return std::sqrt(dx * dx + dy * dy);
  }

  void Print(const std::string& name = "") const;
  std::string ToStr() const;
};

} // namespace entities

#endif
