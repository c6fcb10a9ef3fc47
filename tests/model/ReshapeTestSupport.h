/*
 * Helpers that build a pattern from runs of stitches, each with its transition, and read back what
 * it draws. Each reader calls CalcTrans first, so it sees the current pointstran rather than a
 * stale one. SameLines matches lists point by point within 0.0005 in. On a mismatch it prints both
 * sets as text.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "model/PatternManager.h"

namespace reshapetest {

using entities::Point;
typedef std::vector<Point> PointRun;
typedef std::pair<PointRun, TransitionType::TransitionType> Stitches;

// A pattern of these stitch lines, given in quilt inches, left by the
// machine as each run says.
inline PatternManagerPtr PatternOf(const std::vector<Stitches>& runs) {
  PatternManagerPtr p(new PatternManager);
  for (const Stitches& run : runs) {
    p->AddNewPointList();
    for (const Point& q : run.first) p->AddPoint(q);
    // `points.back()` is the list just added, so each run's transition goes to its own list.
    p->points.back().SetTransType(run.second);
  }
  p->CalcTrans(0);
  return p;
}

inline std::vector<PointRun> DrawnLines(PatternManager& p) {
  p.CalcTrans(0);
  std::vector<PointRun> lines;
  for (const PointList& l : p.pointstran) lines.push_back(l.ps);
  return lines;
}

inline std::vector<TransitionType::TransitionType> DrawnTransitions(PatternManager& p) {
  p.CalcTrans(0);
  std::vector<TransitionType::TransitionType> ts;
  for (const PointList& l : p.pointstran) ts.push_back(l.TransType());
  return ts;
}

inline ::testing::AssertionResult SameLines(const std::vector<PointRun>& expected, const std::vector<PointRun>& actual) {
  auto text = [](const std::vector<PointRun>& lines) {
    std::string s;
    for (const PointRun& l : lines) {
      s += "[";
      for (const Point& p : l) s += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
      s += "]";
    }
    return s;
  };
  bool same = expected.size() == actual.size();
  // Sizes are checked before any point, so the loops never index past the shorter set.
  for (size_t i = 0; same && i < expected.size(); i++) {
    same = expected[i].size() == actual[i].size();
    for (size_t j = 0; same && j < expected[i].size(); j++)
      same = expected[i][j].DistanceTo(actual[i][j]) < 0.0005f;
  }
  if (same) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "expected " << text(expected) << "\n  actual " << text(actual);
}

inline float TotalLength(PatternManager& p) {
  p.CalcTrans(0);
  float length = 0;
  for (const PointList& l : p.pointstran) length += l.Length();
  return length;
}

}  // namespace reshapetest
