#include <cstdio>
#include <vector>

#include "entities/Line.h"
#include "model/PatternReshape.h"
#include "model/QuiltManager.h"

using entities::Point;

namespace {

// How near the cut point must lie to a stitch or a jump to cut there.
const float kOnPath = 0.001f;

bool Holds(const Point& a, const Point& b, const Point& p) { return entities::Line(a, b).DistanceTo(p) < kOnPath; }

// Where to cut: before point `point` of list `list`, or, at a transition,
// before the whole of list `list`.
struct CutPlace {
  int list = -1;
  unsigned point = 0;
  bool transition = false;
};

// A jump between lists wins over a stitch; of several stitches (a point both
// segments share) the later one.
CutPlace FindCut(const std::vector<PointList>& lists, const Point& p) {
  CutPlace jump, stitch;
  for (unsigned f = 0; f < lists.size(); f++) {
    if (f > 0 && lists[f - 1].size() > 0 && lists[f].size() > 0 && Holds(lists[f - 1].back(), lists[f].front(), p)) {
      jump.list = int(f);
      jump.transition = true;
      continue;
    }
    if (jump.list >= 0) continue;
    for (unsigned j = 1; j < lists[f].size(); j++)
      if (Holds(lists[f][j - 1], lists[f][j], p)) {
        stitch.list = int(f);
        stitch.point = j;
      }
  }
  return jump.list >= 0 ? jump : stitch;
}

// A cut this close to where the path begins or ends would leave a part
// without length.
bool AtPathEnd(const std::vector<PointList>& lists, const Point& p) {
  return lists.front().front().DistanceTo(p) < kOnPath || lists.back().back().DistanceTo(p) < kOnPath;
}

}  // namespace

bool CutSelectedPatternAt(QuiltManager& quilt, Point p) {
  if (quilt.curpats.size() != 1) return false;
  PatternManagerPtr first = quilt.curpats.front();
  first->CalcTrans(0);
  std::vector<PointList>& lists = first->pointstran;
  const CutPlace cut = FindCut(lists, p);
  if (cut.list < 0) {
    printf("SplitPattern::SplitClick() Was unable to find the split point in pointstran\n");
    return false;
  }
  if (AtPathEnd(lists, p)) {
    printf("SplitPattern::SplitClick() The split point is an end of the pattern\n");
    return false;
  }
  const std::string comment = first->comment;
  quilt.notsaved = true;
  PatternManagerPtr second(new PatternManager);
  second->CalcTrans(0);
  quilt.PushUndoStack();

  const unsigned i = unsigned(cut.list);
  if (cut.transition) {
    second->pointstran.assign(lists.begin() + i, lists.end());
    lists.erase(lists.begin() + i, lists.end());
  } else {
    for (unsigned f = i; f < lists.size(); f++) {
      PointList part;
      part.SetTransType(lists[f].TransType());
      if (f == i) {
        part.push_back(p);
        part.ps.insert(part.ps.end(), lists[f].ps.begin() + cut.point, lists[f].ps.end());
      } else {
        part.ps = lists[f].ps;
      }
      second->pointstran.push_back(part);
    }
    lists.erase(lists.begin() + i + 1, lists.end());
    lists[i].ps.erase(lists[i].ps.begin() + cut.point, lists[i].ps.end());
    lists[i].push_back(p);
  }
  first->CommitTrans();
  second->CommitTrans();
  second->comment = comment;
  quilt.Add(second);
  return true;
}
