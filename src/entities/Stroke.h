#ifndef ENTITIES_STROKE_H
#define ENTITIES_STROKE_H

#include "entities/PointList.h"

namespace entities {

// A finger stroke in quilt inches made into control points: a copy thinned of
// the points that barely turn, its ends kept. The stroke itself is left as it
// is, so each new finger position thins the whole stroke again.
PointList ThinStroke(const PointList& stroke);

// The three points an arc drawn by a stroke runs through: the stroke's first
// point, the point halfway along its length and its last point.
PointList ArcPointsOfStroke(const PointList& stroke);

}  // namespace entities

#endif
