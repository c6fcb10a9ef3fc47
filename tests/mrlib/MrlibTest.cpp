/*
 * Checks mrlib's geometry and string helpers with table-driven cases. The geometry cases cover
 * angles from calcangle, line and segment crossings, rotation about a point, and circle-circle
 * crossings. The string cases cover ASCII case conversion, case-insensitive ordering, tokenizing,
 * folder ordering with pinned names, integer formatting, trimming, a CRC variant and float
 * display. Each row streams its inputs or a label into the failure message, so a failing row names
 * itself.
 */
#include "mrlib/mrlib.h"

#include "entities/Point.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Expected angles are computed in double and cast to float once, so EXPECT_FLOAT_EQ compares
// within a few float ulps.
constexpr double pi = 3.14159265358979323846;

TEST(CalcAngle, AxesAndQuadrants) {
  struct Case {
    float x, y;
    double expected;
  };
  // std::atan2(0, -0.0) is π, but (-0, 0) must give 0; (-0, -2) must give 3π/2, not -π/2.
  const Case cases[] = {
      {0, 0, 0},           {-0.0f, 0, 0},       {1, 0, 0},          {0, 1, pi / 2},
      {-1, 0, pi},         {0, -1, 3 * pi / 2}, {1, 1, pi / 4},     {-1, 1, 3 * pi / 4},
      {-1, -1, 5 * pi / 4}, {1, -1, 7 * pi / 4}, {-0.0f, -2, 3 * pi / 2},
  };
  for (const Case& c : cases) {
    const float angle = mrlib::calcangle(c.x, c.y);
    EXPECT_FLOAT_EQ(angle, float(c.expected)) << c.x << ", " << c.y;
    // Every angle lies in [0, 2π).
    EXPECT_GE(angle, 0.0f);
    EXPECT_LT(angle, float(2 * pi));
  }
}

TEST(CalcAngle, JustBelowThePositiveXAxisStaysBelowTwoPi) {
  // (1, -0.001) lies just below the axis, so its angle is just under 2π and must neither reach 2π
  // nor fall to 3π/2.
  EXPECT_LT(mrlib::calcangle(1, -1e-3f), float(2 * pi));
  EXPECT_GT(mrlib::calcangle(1, -1e-3f), float(3 * pi / 2));
}

// Two lines, each through two points, and the crossing expected.
struct CrossingCase {
  const char* what;
  float x0, y0, x1, y1, x2, y2, x3, y3;
  bool found;
  float x, y;
};

// The lines are unbounded: they cross at (5, 0) even though both segments end before it. Parallel
// lines, including two verticals, report no crossing.
TEST(LineIntersectNoBounds, Cases) {
  const CrossingCase cases[] = {
      {"diagonals cross", 0, 0, 1, 1, 0, 2, 2, 0, true, 1, 1},
      {"crossing beyond both segments", 0, 0, 1, 0, 5, 1, 5, 2, true, 5, 0},
      {"vertical and horizontal", 2, 0, 2, 1, 0, 3, 1, 3, true, 2, 3},
      {"two verticals", 1, 0, 1, 1, 2, 0, 2, 1, false, 0, 0},
      {"parallel slopes", 0, 0, 1, 1, 0, 1, 1, 2, false, 0, 0},
  };
  for (const CrossingCase& c : cases) {
    // The 99s reveal whether the outputs were touched.
    float xi = 99, yi = 99;
    EXPECT_EQ(mrlib::lineintersectnobounds(c.x0, c.y0, c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, &xi, &yi), c.found)
        << c.what;
    if (c.found) {
      EXPECT_NEAR(xi, c.x, 1e-4) << c.what;
      EXPECT_NEAR(yi, c.y, 1e-4) << c.what;
    }
  }
}

// Segments here include their end points, so meeting at a corner or forming a T counts. Collinear
// overlap counts as no crossing, and without a crossing the outputs stay untouched.
TEST(LineIntersect, Cases) {
  const CrossingCase cases[] = {
      {"proper crossing", 0, 0, 2, 2, 0, 2, 2, 0, true, 1, 1},
      {"meet at end points", 0, 0, 1, 1, 1, 1, 2, 0, true, 1, 1},
      {"T at end of second", 0, 0, 2, 0, 1, 0, 1, 3, true, 1, 0},
      {"lines cross outside first segment", 0, 0, 1, 0, 5, -1, 5, 1, false, 0, 0},
      {"lines cross outside second segment", 0, 0, 10, 0, 5, 1, 5, 2, false, 0, 0},
      {"parallel", 0, 0, 1, 0, 0, 1, 1, 1, false, 0, 0},
      {"collinear overlapping", 0, 0, 2, 0, 1, 0, 3, 0, false, 0, 0},
  };
  for (const CrossingCase& c : cases) {
    float px = 99, py = 99;
    EXPECT_EQ(mrlib::lineintersect(c.x0, c.y0, c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, &px, &py), c.found) << c.what;
    if (c.found) {
      EXPECT_FLOAT_EQ(px, c.x) << c.what;
      EXPECT_FLOAT_EQ(py, c.y) << c.what;
    } else {
      EXPECT_EQ(px, 99) << c.what << ": result written without a crossing";
      EXPECT_EQ(py, 99) << c.what;
    }
  }
}

TEST(Rotate, AboutOriginAndAboutAnotherCentre) {
  float x = 1, y = 0;
  // The d form takes degrees and the r form radians. A positive angle turns counterclockwise, so
  // (1, 0) by 90° about the origin lands on (0, 1).
  mrlib::rotatearoundpointd(x, y, 90, 0, 0);
  EXPECT_NEAR(x, 0, 1e-6);
  EXPECT_NEAR(y, 1, 1e-6);

  x = 3, y = 2;
  // (3, 2) is one unit right of (2, 2); turning it by π puts it one unit left, at (1, 2).
  mrlib::rotatearoundpointr(x, y, float(pi), 2, 2);
  EXPECT_NEAR(x, 1, 1e-6);
  EXPECT_NEAR(y, 2, 1e-6);

  x = 2, y = 1;
  // (2, 1) about (1, 1) by -90° turns clockwise to (1, 0).
  mrlib::rotatearoundpointd(x, y, -90, 1, 1);
  EXPECT_NEAR(x, 1, 1e-6);
  EXPECT_NEAR(y, 0, 1e-6);
}

TEST(CircleCircleIntersect, CrossingAndTouchingCircles) {
  using entities::Point;
  // Unit circles centred at (0, 0) and (1, 0) cross at (0.5, ±√3/2).
  std::vector<Point> points = mrlib::circlecircleintersect(Point(0, 0), 1, Point(1, 0), 1);
  ASSERT_EQ(points.size(), 2u);
  EXPECT_FLOAT_EQ(points[0].x, 0.5f);  // left of the direction between the centres first
  EXPECT_FLOAT_EQ(points[0].y, float(std::sqrt(3.0) / 2));
  EXPECT_FLOAT_EQ(points[1].x, 0.5f);
  EXPECT_FLOAT_EQ(points[1].y, -float(std::sqrt(3.0) / 2));

  points = mrlib::circlecircleintersect(Point(1, 0), 1, Point(0, 0), 1);
  ASSERT_EQ(points.size(), 2u);
  // The order depends on the direction from the first centre to the second, so swapping the
  // centres swaps the two points.
  EXPECT_LT(points[0].y, 0) << "reversed centres put the lower crossing on the left";

  // Touching circles still give two points, both equal to (0, 1).
  points = mrlib::circlecircleintersect<Point>(Point(0, 0), 1, Point(0, 2), 1);
  ASSERT_EQ(points.size(), 2u);
  for (const Point& p : points) {
    EXPECT_FLOAT_EQ(p.x, 0);
    EXPECT_FLOAT_EQ(p.y, 1);
  }
}

TEST(CircleCircleIntersect, NoCrossing) {
  using entities::Point;
  struct Case {
    const char* what;
    Point c0;
    float r0;
    Point c1;
    float r1;
  };
  // Apart, nested, concentric, identical and zero-radius circles all give an empty result.
  const Case cases[] = {
      {"apart", Point(0, 0), 1, Point(3, 0), 1},
      {"nested", Point(0, 0), 5, Point(1, 0), 1},
      {"concentric", Point(2, 2), 1, Point(2, 2), 3},
      {"identical", Point(2, 2), 1, Point(2, 2), 1},
      {"two points", Point(0, 0), 0, Point(0, 0), 0},
  };
  for (const Case& c : cases) EXPECT_TRUE(mrlib::circlecircleintersect(c.c0, c.r0, c.c1, c.r1).empty()) << c.what;
}

TEST(CaseConversion, TouchesOnlyAsciiLetters) {
  const std::string mixed = "aZ09!-\xe4\xc4~";
  // Bytes above 127 and non-letters pass through unchanged.
  EXPECT_EQ(mrlib::toupper(mixed), "AZ09!-\xe4\xc4~");
  EXPECT_EQ(mrlib::tolower(mixed), "az09!-\xe4\xc4~");
  EXPECT_EQ(mrlib::toupper(""), "");
}

TEST(StringSort, IgnoresCaseAndIsStrict) {
  struct Case {
    const char *a, *b;
    bool before;
  };
  // "Apple" and "apple" are each not before the other, so case-folded equals stay unordered, as a
  // strict ordering needs.
  const Case cases[] = {
      {"apple", "Banana", true}, {"Banana", "apple", false}, {"Apple", "apple", false}, {"apple", "Apple", false},
      {"ab", "abc", true},       {"ABC", "ab", false},       {"", "a", true},          {"", "", false},
      {"a\xe4", "a\x7f", false},  // bytes compare unsigned
      {"pattern_1", "patternB", true},  // "_" lies between the capitals and the small letters
      {"patternB", "pattern_1", false},
  };
  for (const Case& c : cases) EXPECT_EQ(mrlib::stringsort(c.a, c.b), c.before) << c.a << " < " << c.b;
}

TEST(Tokenize, DropsEmptyPieces) {
  using Pieces = std::vector<std::string>;
  struct Case {
    std::string input;
    char token;
    Pieces expected;
  };
  // Runs of separators and separators at either end produce no empty pieces, and an empty input
  // gives no pieces.
  const Case cases[] = {
      {",a,,b,", ',', {"a", "b"}},
      {"", ',', {}},
      {",,,", ',', {}},
      {"one", ',', {"one"}},
      {"a b  c", ' ', {"a", "b", "c"}},
      {"x=1", '=', {"x", "1"}},
  };
  for (const Case& c : cases) EXPECT_EQ(mrlib::tokenize(c.input, c.token), c.expected) << c.input;
}

TEST(DirSort, PinnedNamesFirstAndRecycleBinLast) {
  std::vector<std::string> names = {"Recycle Bin", "zeta", "Work In Progress", "Alpha", "Search Results",
                                    "Work In Progress Backup"};
  mrlib::dirsort(names);
  // Pinned names come first in their fixed order, "Recycle Bin" goes last, and the rest are sorted
  // ignoring case.
  EXPECT_EQ(names, (std::vector<std::string>{"Work In Progress", "Work In Progress Backup", "Search Results",
                                             "Alpha", "zeta", "Recycle Bin"}));

  names = {"beta", "Computer Art Patterns", "alpha", "Work In Progress", "Gamma"};
  mrlib::dirsort(names);
  // Here "Gamma" follows "beta", so case does not split the unpinned names.
  EXPECT_EQ(names,
            (std::vector<std::string>{"Work In Progress", "Computer Art Patterns", "alpha", "beta", "Gamma"}));
}

TEST(DirSort, PinningIsCaseSensitiveAndEmptyIsFine) {
  std::vector<std::string> names = {"recycle bin", "b", "a"};
  mrlib::dirsort(names);
  EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "recycle bin"}));

  std::vector<std::string> none;
  // An empty list is left empty.
  mrlib::dirsort(none);
  EXPECT_TRUE(none.empty());
}

TEST(IntToStr, SignsAndLimits) {
  EXPECT_EQ(mrlib::inttostr(-42), "-42");
  EXPECT_EQ(mrlib::inttostr(0), "0");
  EXPECT_EQ(mrlib::inttostr(2147483647), "2147483647");
  // INT_MIN is written as -2147483647 - 1 because 2147483648 does not fit in an int, so
  // -2147483648 would be the negation of a wider type.
  EXPECT_EQ(mrlib::inttostr(-2147483647 - 1), "-2147483648");
}

TEST(ClearWhitespace, TrimsOnlyTheEnds) {
  EXPECT_EQ(mrlib::clearwhitespace(" \t\n"), "");
  EXPECT_EQ(mrlib::clearwhitespace(""), "");
  // Tabs, spaces, \r and \n are cut from both ends only; the inner double space stays.
  EXPECT_EQ(mrlib::clearwhitespace("\t a  b \r\n"), "a  b");
  EXPECT_EQ(mrlib::clearwhitespace("x"), "x");
}

// Expected values from zlib's crc32 table; the key differs from the usual
// CRC-32 only by starting at 0 and not inverting the result.
TEST(Crc32i, MatchesTheStandardTable) {
  struct Case {
    std::string text;
    unsigned int crc;
  };
  const Case cases[] = {
      {"", 0u},
      {std::string(1, '\x01'), 0x77073096u},  // crc32_tab[1]
      {std::string(1, '\x80'), 0xEDB88320u},  // crc32_tab[0x80]
      {std::string(1, '\xff'), 0x2D02EF8Du},  // crc32_tab[0xFF]
      {"a", 0x3AB551CEu},                     // crc32_tab[0x61]
      {"123456789", 0x2DFD2D88u},
      {"hello world", 0x66CDA069u},
  };
  for (const Case& c : cases) EXPECT_EQ(mrlib::crc32i(c.text), c.crc) << c.text;
  // The CRC depends on letter case.
  EXPECT_NE(mrlib::crc32i("Hello"), mrlib::crc32i("hello"));
}

TEST(Display, TrimsTrailingZerosDownToOneDecimal) {
  const struct {
    float value;
    const char* text;
  } cases[] = {{12.0f, "12.0"},   {1.25f, "1.25"},       {0.125f, "0.125"},   {12.5f, "12.5"},
               {100.0f, "100.0"}, {1234.0f, "1234.0"},   {1234.5f, "1234.5"}, {999.9999f, "1000.0"},
               {-3.0f, "-3.0"},   {0.0f, "0.0"},         {NAN, "nan"},        {1000.25f, "1000.25"}};
  for (const auto& c : cases) EXPECT_EQ(mrlib::display(c.value), c.text) << c.value;
}

}  // namespace
