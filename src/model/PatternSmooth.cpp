#include <algorithm>
#include <cmath>
#include <vector>

#include "model/PatternReshape.h"

using entities::DetailedPoint;
using entities::Point;

namespace {

// Samples every 0.01 in while averaging, thins what is nearly straight after.
const float kSampleEvery = 0.01f, kSmoothThinning = 0.5f;
// A head or tail of a cut list this short is dropped instead of kept.
const float kShortestEnd = 0.01f;
const float kPieceThinning = 0.01f, kKeepLongerThan = 1;

PointList Smoothed(PointList piece, float splitangle, float segdist) {
  piece.SmoothButKeepSharpPoints(splitangle, segdist, kSampleEvery, kSmoothThinning);
  return piece;
}

}  // namespace

SmoothedStretch SmoothPatternStretch(const PatternManager& source, const DetailedPoint& start, const DetailedPoint& end,
                                     int amount, int threshold) {
  SmoothedStretch out;
  out.pattern = source;
  const float segdist = amount / 25.0f, splitangle = 180.0f - float(threshold);
  PatternManager& pattern = out.pattern;
  pattern.CalcTrans(0);
  std::vector<PointList>& lists = pattern.pointstran;
  if (lists.empty()) return out;

  // The closing point must still meet the start once the start has moved.
  const bool closed = lists.size() == 1 && lists[0].size() >= 2 && lists[0].front() == lists[0].back();
  if (closed) lists[0].ps.back() = lists[0].ps.front();

  for (unsigned i = 0; i < lists.size(); i++) {
    if (i < start.i || i > end.i) continue;
    PointList& list = lists[i];
    list.CalcDistanceData();
    if (start.i < i && i < end.i) {
      list = Smoothed(list, splitangle, segdist);
      list.Optimize(kPieceThinning, kKeepLongerThan);
      out.pieces.push_back(list);
      continue;
    }
    const float length = list.Length();
    PointList joined;
    if (start.i == i && i == end.i) {
      PointList head = list.SubPL(0, start.distance);
      const PointList stretch = Smoothed(list.SubPL(start.distance, end.distance), splitangle, segdist);
      const PointList tail = list.SubPL(end.distance, length);
      out.pieces.push_back(stretch);
      joined = head.Length() > kShortestEnd ? head : stretch;
      if (head.Length() > kShortestEnd) joined.Append(stretch);
      if (tail.Length() > kShortestEnd) joined.Append(tail);
    } else if (start.i == i) {
      joined = list.SubPL(0, start.distance);
      const PointList stretch = Smoothed(list.SubPL(start.distance, length), splitangle, segdist);
      out.pieces.push_back(stretch);
      joined.Append(stretch);
    } else {
      joined = Smoothed(list.SubPL(0, end.distance), splitangle, segdist);
      out.pieces.push_back(joined);
      joined.Append(list.SubPL(end.distance, length));
    }
    joined.Optimize(kPieceThinning, kKeepLongerThan);
    list = joined;
  }
  if (closed && !(lists.front().front() == lists.back().back())) lists.back().push_back(lists.front().front());
  pattern.CommitTrans();
  return out;
}

std::vector<Point> SharpCorners(const std::vector<PointList>& pieces, float degrees) {
  std::vector<Point> corners;
  for (const PointList& piece : pieces) {
    for (unsigned k = 1; k + 1 < piece.size(); k++) {
      const Point a = piece[k] - piece[k - 1], b = piece[k + 1] - piece[k];
      const double la = std::hypot(a.x, a.y), lb = std::hypot(b.x, b.y);
      // A repeated point has no direction: it counts as a full turn. The
      // cosine is held in range so that rounding on a straight run reads 0.
      double turn = 180;
      if (la > 0 && lb > 0) {
        const double cosine = std::max(-1.0, std::min(1.0, (a.x * b.x + a.y * b.y) / (la * lb)));
        turn = std::acos(cosine) * 180 / M_PI;
      }
      if (turn > degrees) corners.push_back(piece[k]);
    }
  }
  return corners;
}
