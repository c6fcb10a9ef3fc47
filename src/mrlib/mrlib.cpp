/*
 * Stateless plane geometry, text and timing helpers. The infinite-line crossing turns each line
 * into y = m*x + c through slope, while the segment crossing works from parametric forms. crc32i
 * looks bytes up in a table that makecrctable fills on crc32i's first call, and dirsort sorts with
 * stringsort before moving pinned names with movetofront and movetoback.
 */
#include "mrlib/mrlib.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>

namespace mrlib {

namespace {

constexpr double pi = 3.14159265358979323846;

double slope(float xa, float ya, float xb, float yb) {
  if (xb == xa) return 1e10;  // vertical: a very steep line keeps the formula finite
  return (double(yb) - ya) / (double(xb) - xa);
}

// Entry n is byte n after eight shift-and-reduce steps, so crc32i handles a whole byte with one
// lookup.
std::array<unsigned int, 256> makecrctable() {
  std::array<unsigned int, 256> table{};
  for (unsigned int n = 0; n < 256; ++n) {
    unsigned int c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}

// Only the first match moves and the rest keep their order: {a, b, W, c} becomes {W, a, b, c}; an
// absent name changes nothing.
void movetofront(std::vector<std::string>& vec, const std::string& name) {
  auto it = std::find(vec.begin(), vec.end(), name);
  if (it != vec.end()) std::rotate(vec.begin(), it, it + 1);
}

void movetoback(std::vector<std::string>& vec, const std::string& name) {
  auto it = std::find(vec.begin(), vec.end(), name);
  if (it != vec.end()) std::rotate(it, it + 1, vec.end());
}

}  // namespace

bool lineintersectnobounds(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3,
                           float* xi, float* yi) {
  // Each line as y = m*x + c, so x = (c1 - c2) / (m2 - m1); equal slopes make d infinite and the
  // result false. y = x and y = 2 - x give d = -0.5 and (1, 1).
  const double m1 = slope(x0, y0, x1, y1), m2 = slope(x2, y2, x3, y3);
  const double c1 = y0 - m1 * x0, c2 = y2 - m2 * x2;
  const double d = 1 / (m2 - m1);
  *xi = float((c1 - c2) * d);
  *yi = float((m2 * c1 - m1 * c2) * d);
  return std::isfinite(*xi) && std::isfinite(*yi);
}

bool lineintersect(float Ax, float Ay, float Bx, float By, float Cx, float Cy, float Dx, float Dy, float* Px,
                   float* Py) {
  const double abx = double(Bx) - Ax, aby = double(By) - Ay;
  const double cdx = double(Dx) - Cx, cdy = double(Dy) - Cy;
  const double cax = double(Ax) - Cx, cay = double(Ay) - Cy;
  // r and s are the fractions along AB and CD where A + r*(B-A) = C + s*(D-C). A(0,0) B(2,2)
  // C(0,2) D(2,0): den = -8, r = s = 0.5, P = (1,1).
  const double den = abx * cdy - aby * cdx;
  const double r = (cay * cdx - cax * cdy) / den;
  if (r < 0 || r > 1) return false;
  const double s = (cay * abx - cax * aby) / den;
  if (s < 0 || s > 1) return false;
  const double x = Ax + r * abx, y = Ay + r * aby;
  // Collinear segments give den = 0 and r, s = 0/0; NaN passes both range tests, so this check is
  // what turns them into false.
  if (!std::isfinite(x) || !std::isfinite(y)) return false;
  *Px = float(x);
  *Py = float(y);
  return true;
}

float calcangle(float x, float y) {
  if (x == 0) {
    if (y == 0) return 0;
    return y > 0 ? float(pi / 2) : float(3 * pi / 2);
  }
  if (y == 0) return x > 0 ? 0 : float(pi);
  // atan covers only (-pi/2, pi/2): a negative x adds pi, a negative y with positive x adds 2*pi;
  // (-1, -1) gives pi/4 + pi = 5*pi/4.
  const float t = std::atan(y / x);
  if (x < 0) return float(pi + t);
  if (y < 0) return float(2 * pi + t);
  return t;
}

void rotatearoundpointr(float& x, float& y, float rotation, float bx, float by) {
  const double dx = double(x) - bx, dy = double(y) - by;
  const float c = std::cos(rotation), s = std::sin(rotation);
  x = float(bx + c * dx - s * dy);
  y = float(by + s * dx + c * dy);
}

void rotatearoundpointd(float& x, float& y, float degrees, float bx, float by) {
  rotatearoundpointr(x, y, float(degrees * pi / 180), bx, by);
}

std::string toupper(std::string input) {
  for (char& c : input)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return input;
}

std::string tolower(std::string input) {
  for (char& c : input)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return input;
}

bool endswith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool stringsort(const std::string& a, const std::string& b) {
  // The program keeps the "C" locale, whose lower case is plain ASCII: folded
  // here without a library call per character, for catalogs of thousands.
  auto lower = [](char c) {
    const int code = static_cast<unsigned char>(c);
    return code >= 'A' && code <= 'Z' ? code + ('a' - 'A') : code;
  };
  // Names of one catalog share long beginnings, and equal bytes fold alike:
  // only where the bytes differ is case looked at.
  const size_t common = std::min(a.size(), b.size());
  for (size_t i = std::mismatch(a.begin(), a.begin() + common, b.begin()).first - a.begin(); i < common; ++i) {
    const int x = lower(a[i]), y = lower(b[i]);
    if (x != y) return x < y;
  }
  return a.size() < b.size();
}

// Runs of token and tokens at either end yield no empty pieces: "a,,b," gives {"a", "b"}.
std::vector<std::string> tokenize(const std::string& input, char token) {
  std::vector<std::string> pieces;
  std::string piece;
  for (char c : input) {
    if (c != token) {
      piece += c;
    } else if (!piece.empty()) {
      pieces.push_back(piece);
      piece.clear();
    }
  }
  if (!piece.empty()) pieces.push_back(piece);
  return pieces;
}

void dirsort(std::vector<std::string>& vec) {
  std::sort(vec.begin(), vec.end(), stringsort);
  // Each move goes to the very front, so the last name moved ends first: this list runs opposite
  // to the final order.
  for (const char* pinned : {"Computer Art Patterns", "Search Results", "Work In Progress Backup", "Work In Progress"})
    movetofront(vec, pinned);
  movetoback(vec, "Recycle Bin");
}

std::string inttostr(int value) { return std::to_string(value); }

std::string display(float value) {
  const bool small = !(value >= 1000);
  char text[64];
  snprintf(text, sizeof text, small ? "%.3f" : "%.2f", value);
  std::string out = text;
  // Drops at most two zeros after "%.3f" and one after "%.2f", so one decimal stays: 12 ->
  // "12.000" -> "12.0".
  for (int zeros = small ? 2 : 1; zeros > 0 && out.size() > 1 && out.back() == '0'; --zeros) out.pop_back();
  return out;
}

std::string clearwhitespace(const std::string& input) {
  auto isspace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  auto first = std::find_if_not(input.begin(), input.end(), isspace);
  auto last = std::find_if_not(input.rbegin(), input.rend(), isspace).base();
  return first < last ? std::string(first, last) : std::string();
}

unsigned int crc32i(const std::string& input) {
  static const std::array<unsigned int, 256> table = makecrctable();
  unsigned int crc = 0;
  // Each byte is folded in with one lookup, indexed by the low byte of crc xor the input byte.
  for (unsigned char b : input) crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8);
  return crc;
}

void sleepms(unsigned long ms) { ::usleep(ms * 1000); }

void usleep(unsigned long microseconds) { ::usleep(microseconds); }

}  // namespace mrlib
