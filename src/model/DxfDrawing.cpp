/*
 * Writes the drawing as text through a small builder that puts each group code and each value on
 * its own CR LF line, after reserving an estimated size.
 */
#include "model/DxfDrawing.h"

#include <charconv>
#include <utility>

namespace {

// to_chars writes "%f"'s digits without consulting the locale.
class Groups {
 public:
  explicit Groups(const std::string& header) : out(header) {}
  Groups& Text(int code, const char* value) {
    Code(code);
    out += value;
    out += "\r\n";
    return *this;
  }
  Groups& Number(int code, float value) {
    Code(code);
    char digits[64];
    const std::to_chars_result end =
        std::to_chars(digits, digits + sizeof digits, double(value), std::chars_format::fixed, 6);
    // Six fixed decimals: 1.5 is written as "1.500000".
    out.append(digits, end.ptr);
    out += "\r\n";
    return *this;
  }
  // x and y under the codes `code` and `code` + 10.
  Groups& At(int code, const entities::Point& p) { return Number(code, p.x).Number(code + 10, p.y); }
  void Reserve(size_t bytes) { out.reserve(out.size() + bytes); }
  // Moves the text out, so it is called once, last.
  std::string Bytes() { return std::move(out); }

 private:
  void Code(int code) {
    char digits[16];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, code).ptr);
    out += "\r\n";
  }

  std::string out;
};

// About the bytes of one vertex.
const size_t kVertexBytes = 56;

}  // namespace

std::string DxfDrawing(const std::string& header, const std::vector<PointList>& lists) {
  std::vector<const PointList*> drawn;
  // Empty lists are left out, so front() and back() below always have a point.
  for (const PointList& list : lists)
    if (!list.ps.empty()) drawn.push_back(&list);

  Groups dxf(header);
  size_t points = 0;
  for (const PointList* list : drawn) points += list->ps.size();
  dxf.Reserve(points * kVertexBytes + drawn.size() * 2 * kVertexBytes);
  for (size_t i = 0; i < drawn.size(); ++i) {
    const std::vector<entities::Point>& points = drawn[i]->ps;
    // Each polyline opens at its first point with z 0, and its vertices follow.
    dxf.Text(0, "POLYLINE").Text(8, "0").Text(66, "1").At(10, points.front()).Text(30, "0.0");
    for (const entities::Point& p : points) dxf.Text(0, "VERTEX").Text(8, "0").At(10, p);
    dxf.Text(0, "SEQEND").Text(8, "0");
    if (i + 1 < drawn.size()) {
      // Dotted line from this list's last point to the next list's first point.
      dxf.Text(0, "LINE").Text(8, "0").Text(6, "DOT").At(10, points.back()).Text(30, "0.0");
      dxf.At(11, drawn[i + 1]->ps.front()).Text(31, "0.0");
    }
  }
  return dxf.Text(0, "ENDSEC").Text(0, "EOF").Bytes();
}
