/*
 * Checks how entities::Point compares, measures, orders and prints itself. Equality uses a
 * tolerance of 0.001 on each axis separately, with inclusive bounds. Any non-finite coordinate
 * makes a point unequal to everything and gives a distance of zero. Ordering by operator< is exact
 * and ignores that tolerance, so the two relations are not consistent with each other.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "entities/Point.h"

using entities::Point;

namespace {

// Quiet NaN and infinity, used to build points with non-finite coordinates.
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float Inf = std::numeric_limits<float>::infinity();

struct EqualityCase {
  Point a, b;
  bool equal;
};

// The second case shows the tolerance is per axis rather than radial: (0.0009, 0.0009) lies about
// 0.00127 from the origin, yet it compares equal because neither axis differs by more than 0.001.
TEST(PointTest, EqualityIsASquareToleranceWithInclusiveBounds) {
  const EqualityCase cases[] = {
      {{0, 0}, {0.001f, -0.001f}, true},     // corner of the square
      {{0, 0}, {0.0009f, 0.0009f}, true},    // outside the circle, inside the square
      {{0, 0}, {0.0012f, 0}, false},         // x alone too far
      {{0, 0}, {0, -0.0012f}, false},        // y alone too far
      {{5, 5}, {5.01f, 5}, false},
      {{-3, 2}, {-3, 2}, true},
  };
  for (const EqualityCase& c : cases) {
    // Both operators are checked so that != stays the exact negation of == on every case.
    EXPECT_EQ(c.equal, c.a == c.b) << c.a.ToStr() << " vs " << c.b.ToStr();
    EXPECT_EQ(!c.equal, c.a != c.b) << c.a.ToStr() << " vs " << c.b.ToStr();
  }
}

TEST(PointTest, NonFinitePointEqualsNothingAndHasNoDistance) {
  const Point bad[] = {{kNaN, 0}, {0, kNaN}, {Inf, 1}, {1, -Inf}};
  for (const Point& p : bad) {
    // Even a point compared with itself is unequal once a coordinate is NaN or infinite.
    EXPECT_FALSE(p == p);
    EXPECT_FALSE(p == Point(0, 0));
    EXPECT_FALSE(Point(0, 0) == p);
    // DistanceTo gives 0 rather than NaN or infinity when either side is non-finite, whichever
    // side that is.
    EXPECT_EQ(0.0f, p.DistanceTo(Point(3, 4)));
    EXPECT_EQ(0.0f, Point(3, 4).DistanceTo(p));
  }
}

TEST(PointTest, OrderingIsExactByXThenY) {
  EXPECT_TRUE(Point(1, 2) < Point(1, 3));
  EXPECT_FALSE(Point(1, 3) < Point(1, 2));
  EXPECT_FALSE(Point(1, 2) < Point(1, 2));
  // Tolerantly equal, yet ordered strictly by x whatever y says.
  Point a(1.0005f, 0), b(1, 9);
  // x 1 is below x 1.0005, so b comes first even though a == b holds under the tolerance.
  EXPECT_TRUE(b < a);
  EXPECT_FALSE(a < b);
  // A NaN x is ordered neither before nor after a finite point.
  EXPECT_FALSE(Point(kNaN, 0) < Point(1, 0));
  EXPECT_FALSE(Point(1, 0) < Point(kNaN, 0));
}

TEST(PointTest, Arithmetic) {
  Point p(3, 4);
  EXPECT_FLOAT_EQ(5, p.Length());
  EXPECT_FLOAT_EQ(11, p.Dot(Point(1, 2)));
  EXPECT_TRUE(p + Point(1, 1) == Point(4, 5));
  EXPECT_TRUE(p - Point(1, 1) == Point(2, 3));
  // The scalar operators take a double.
  EXPECT_TRUE(p * 2.0 == Point(6, 8));
  EXPECT_TRUE(p / 2.0 == Point(1.5f, 2));
  Point q = p;
  q += Point(1, 0);
  q -= Point(0, 1);
  q *= 2;
  // Trace: (3,4) + (1,0) = (4,4), minus (0,1) = (4,3), times 2 = (8,6), divided by 4 = (2,1.5).
  q /= 4;
  EXPECT_TRUE(q == Point(2, 1.5f));
  EXPECT_FLOAT_EQ(5, Point(0, 0).DistanceTo(p));
  // The slack is the same 0.001 that bounds equality.
  EXPECT_EQ(0.001f, p.GetSlack());
}

TEST(PointTest, NormaliseAndCross) {
  Point p(3, 4);
  p.Normalise();
  EXPECT_TRUE(p == Point(0.6f, 0.8f));
  Point zero;
  zero.Normalise();
  // A zero-length vector is not guarded: normalising it divides 0 by 0 and leaves NaN.
  EXPECT_TRUE(std::isnan(zero.x));
  Point v(2, 1);
  // The turn maps (x, y) to (y, -x), so (2, 1) becomes (1, -2).
  v.Cross();  // quarter turn clockwise
  EXPECT_EQ(1, v.x);
  EXPECT_EQ(-2, v.y);
}

TEST(PointTest, TextForms) {
  // ToStr prints four decimals, while Print prints six and puts an optional name in parentheses.
  EXPECT_EQ("[1.5000,-2.0000]", Point(1.5f, -2).ToStr());
  testing::internal::CaptureStdout();
  Point(1, 2).Print();
  Point(1, 2).Print("p");
  EXPECT_EQ("Point[1.000000,2.000000]\nPoint(p)[1.000000,2.000000]\n",
            testing::internal::GetCapturedStdout());
}

} // namespace
