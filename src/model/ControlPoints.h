#pragma once
#include <cstdint>
#include <vector>

#include "entities/Point.h"
#include "entities/PointList.h"

class MultiPointManager;
class PointManager;

// Points of one element taken for a drag or a deletion, addressed by list
// and point number in the element's editable points: its transformed control
// points when it is generated from control points, else its transformed
// stitches.
struct ControlPoints {
  struct PointIndex {
    uint32_t indexa;    // list number
    uint32_t indexb;    // point number within the list
    entities::Point p;  // where the point was when it was taken
    // The weight term of a drag: 0 for a single point, the distance to the
    // finger for a soft drag, the influence less the distance to the control
    // line for a bend.
    float distance;
    bool operator<(const PointIndex& o) const { return indexa != o.indexa ? indexa < o.indexa : indexb < o.indexb; }
  };

  PointManager* pm;
  std::vector<PointIndex> points;

  // The present position of entry i; (0, 0) when it no longer addresses a point.
  entities::Point GetPoint(int i) const;
};

// The points a drag or a deletion edits in place, in quilt inches.
std::vector<PointList>& EditablePoints(PointManager& pm);
// Whether list a, point b lies inside the editable points.
bool HoldsPoint(PointManager& pm, unsigned a, unsigned b);

void AddControlPoint(std::vector<ControlPoints>& cp, PointManager* pm, unsigned indexa, unsigned indexb,
                     float distance);
void RemoveControlPoint(std::vector<ControlPoints>& cp, PointManager* pm, unsigned indexa, unsigned indexb);
bool ContainsControlPoint(const std::vector<ControlPoints>& cp, PointManager* pm, unsigned indexa,
                          unsigned indexb);

// Where a point taken at `p` goes when the finger has moved by `move`: the
// whole move for a single point (no influence), else the share that falls
// off linearly from 1 at the finger (or the grabbed corner) to 0 at the
// influence distance.
entities::Point DraggedPosition(entities::Point p, entities::Point move, float distance, float influence);

// Writes every taken point at its dragged position and takes the edits back
// into its element (stitch edits baked in, control-point edits generated
// again). False when a point no longer lies in its element's lists or a bake
// changed the lists: the caller ends the gesture, the indexes are stale.
bool DragControlPoints(const std::vector<ControlPoints>& cp, entities::Point move, float influence);

// The element regenerated from its edited editable points.
void TakeBackEdits(PointManager& pm);

// Removes the group's points from its element's control points, whatever
// the order they were taken in; the group is left sorted as removed.
void DeleteControlPoints(ControlPoints& group);
// Puts removed points back where they were; points whose list is gone or
// whose place lies beyond the list's end are skipped.
void RestoreControlPoints(const ControlPoints& group);

// Stretches the current selection of `mpm`, each element about its own
// offset, so that its bounds become the given box. Turned elements are baked
// first, so stretching acts along the quilt's axes. An axis along which the
// selection has no extent keeps its place and size.
int FitSelectionToBox(MultiPointManager& mpm, float newminx, float newminy, float newmaxx, float newmaxy);
