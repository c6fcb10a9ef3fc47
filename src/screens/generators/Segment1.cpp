/*
 * Draws a zigzag mesh of `n` strips filling a square of side `size` and appends it to the quilt's
 * first current pattern. Copies added through `AppendCopy` start new lists, while `Continue`
 * extends the last list. `type` chooses which copies are made and how a quarter turn reshapes the
 * mesh between them.
 */
#include <algorithm>

#include "app/core/Glob.h"
#include "model/QuiltManager.h"
#include "screens/generators/CAPWarpedMesh.h"

using entities::Point;

namespace {

void AppendCopy(PatternManager& pattern, const PointList& list) {
  PointList copy = list;
  copy.SetTransType(TransitionType::Continuous);
  pattern.points.push_back(std::move(copy));
  pattern.SetTainted();
}

// Adds the points to the pattern's last list, each unless it repeats the
// point before it.
template <class Iterator>
void Continue(PatternManager& pattern, Iterator from, Iterator to) {
  // Appending (1,1), (1,1), (2,2) after (0,0) adds only (1,1) and (2,2).
  if (pattern.points.empty()) pattern.points.emplace_back();
  PointList& last = pattern.points.back();
  for (Iterator p = from; p != to; ++p)
    if (last.size() == 0 || !(last.back() == *p)) last.push_back(*p);
  pattern.SetTainted();
}

}  // namespace

void Segment1(std::string type, float size, int n) {
  // Without a quilt, a current pattern, or at least one strip, nothing changes.
  if (!Glob::qmgr || Glob::qmgr->curpats.empty() || n < 1) return;
  PatternManager& pattern = *Glob::qmgr->curpats.front();
  const float s = size;
  // A side of 10 in 4 strips gives strips 2.5 wide.
  const float d = s / n;
  const bool odd = n % 2 != 0;
  const bool quad = type == "Quad 1" || type == "Quad 2";
  const bool double1 = type == "Double 1", double2 = type == "Double 2", double3 = type == "Double 3";

  PointList mesh;
  mesh.push_back(Point(0, 0));
  for (int i = 0; i < n; i += 2) {
    mesh.push_back(Point(0, i * d));
    mesh.push_back(Point((i + 1) * d, s));
    mesh.push_back(Point((i + 2) * d, s));
    mesh.push_back(Point(0, (i + 1) * d));
  }
  // An odd count makes the last pass overshoot by one strip, so its last two points are dropped.
  if (odd)
    mesh.ps.resize(mesh.size() - 2);
  else
    mesh.push_back(Point(0, s));
  mesh.Optimize(0.5f, 1.0f);

  // A clockwise quarter turn about (0, s) for the arrangements two squares
  // wide, about the square's centre for the others.
  const float h = type == "Quad 1" || double1 ? s : 0;
  const auto turn = [&mesh, h, s] {
    // With h = 0 and s = 10, (10,10) goes to (10,0) and the centre (5,5) stays put.
    for (Point& p : mesh) p = Point(p.y - h, s - p.x);
  };

  AppendCopy(pattern, mesh);
  if (type == "Single" || double2 || double3) {
    pattern.Init();
    if (odd && double2) {
      mesh.push_back(Point(0, s));
      mesh.push_back(Point(0, 0));
    } else if (!odd && double3) {
      mesh.push_back(Point(s, s));
    } else {
      mesh.insert(mesh.begin(), Point(0, s));
      mesh.push_back(odd ? Point(0, s) : Point(s, s));
    }
    AppendCopy(pattern, mesh);
  }
  if (quad || double1 || double2 || double3) {
    turn();
    if (double1) mesh.push_back(odd ? Point(0, s) : Point(s, s));
    if (!double2 && !double3) AppendCopy(pattern, mesh);
  }
  if (quad || double3) {
    turn();
    if (!double3) AppendCopy(pattern, mesh);
  }
  if (quad) {
    turn();
    AppendCopy(pattern, mesh);
    pattern.Close();
  }
  if (double2) {
    for (Point& p : mesh) p.y = s - p.y;
    Continue(pattern, mesh.ps.rbegin(), mesh.ps.rend());
  }
  if (double3) {
    if (pattern.points.empty()) pattern.points.emplace_back();
    pattern.points.front().reverse();
    for (Point& p : mesh) p = Point(p.x - s, p.y + s);
    Continue(pattern, mesh.ps.begin(), mesh.ps.end());
  }
}
