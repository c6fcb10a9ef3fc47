#pragma once
// Small shared helpers: plane intersections and angles, circle crossings,
// ASCII case conversion, name ordering, splitting and trimming of texts, a
// CRC-32 key and sleeps. None of them keeps state.

#include <cmath>
#include <string>
#include <vector>

namespace mrlib {

// Crossing of the infinite lines (x0,y0)-(x1,y1) and (x2,y2)-(x3,y3). A
// vertical line is treated as a very steep one. Writes xi, yi always; true
// when both are finite (parallel lines give false).
bool lineintersectnobounds(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3,
                           float* xi, float* yi);

// Crossing of the segments AB and CD, end points included. Writes Px, Py only
// when the crossing lies on both; parallel and collinear segments give false.
bool lineintersect(float Ax, float Ay, float Bx, float By, float Cx, float Cy, float Dx, float Dy, float* Px,
                   float* Py);

// Direction of the vector (x, y) in radians, in [0, 2*pi); (0, 0) gives 0.
float calcangle(float x, float y);

// Rotate (x, y) in place about (bx, by), counter-clockwise for positive angles.
void rotatearoundpointr(float& x, float& y, float rotation, float bx, float by);
void rotatearoundpointd(float& x, float& y, float degrees, float bx, float by);

// Crossing points of two circles: none, or two (equal when the circles touch),
// the one left of the direction c0 -> c1 first. Circles that are apart, nested
// or identical give none. T needs public x, y, DistanceTo(T) and T(x, y).
template <typename T>
std::vector<T> circlecircleintersect(T c0, float r0, T c1, float r1) {
  const double d = c0.DistanceTo(c1);
  if (d == 0 || d > double(r0) + r1 || d < std::fabs(double(r0) - r1)) return {};
  const double a = (d * d + double(r0) * r0 - double(r1) * r1) / (2 * d);
  // Rounding can push the square slightly below zero when the circles touch.
  const double h = std::sqrt(std::fmax(0.0, double(r0) * r0 - a * a));
  const double dx = double(c1.x) - c0.x, dy = double(c1.y) - c0.y;
  const double mx = c0.x + a * dx / d, my = c0.y + a * dy / d;
  const double ux = dx * h / d, uy = dy * h / d;
  return {T(float(mx - uy), float(my + ux)), T(float(mx + uy), float(my - ux))};
}

// ASCII-only case conversion; other bytes stay as they are.
std::string toupper(std::string input);
std::string tolower(std::string input);

bool endswith(const std::string& text, const std::string& end);

// Case-insensitive strict ordering of names, usable as a sort comparison.
bool stringsort(const std::string& a, const std::string& b);

// The non-empty pieces of input between occurrences of token.
std::vector<std::string> tokenize(const std::string& input, char token);

// Sort catalog folder names case-insensitively with "Work In Progress",
// "Work In Progress Backup", "Search Results" and "Computer Art Patterns"
// pinned to the front in that order and "Recycle Bin" to the end.
void dirsort(std::vector<std::string>& vec);

std::string inttostr(int value);

// A length for a read-out: three decimals below 1000 (and for NaN), two from
// there on, with trailing zeros dropped down to one decimal (12 -> "12.0",
// 1.25 -> "1.25", 1234 -> "1234.0").
std::string display(float value);

// Copy without leading and trailing white space.
std::string clearwhitespace(const std::string& input);

// CRC-32 (reflected IEEE polynomial) started at 0 and not inverted at the end:
// the key of the translation table, so its values must never change.
unsigned int crc32i(const std::string& input);

void sleepms(unsigned long ms);
void usleep(unsigned long microseconds);

}  // namespace mrlib
