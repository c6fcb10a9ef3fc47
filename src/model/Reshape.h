#pragma once
#include <array>
#include <vector>

#include "entities/Point.h"
#include "entities/PointList.h"

// The finger tools' reshaping of stitch lists (quilt inches, y up): an
// envelope of four handles, a sweep inside a circle and one tick of a
// magnet. They work in place on transformed lists and know nothing of the
// screen.
namespace reshape {

// The box the handles started from.
struct Box {
  float left, bottom, right, top;
};

// [0] top right, [1] top left, [2] bottom left, [3] bottom right.
typedef std::array<entities::Point, 4> Handles;

// The box's corners as handles.
Handles Corners(const Box& box);

// Where p goes when the box's corners have moved to the handles: p keeps
// its fractions u across and v up the box; it lands where the line between
// the points at u on the top and bottom edges crosses the line between the
// points at v on the left and right edges. Without a crossing it takes its
// bilinear place in the handles. A box without width or height puts the
// points at the middle fraction across it.
entities::Point Envelope(const Box& box, const Handles& handles, entities::Point p);
void Envelope(const Box& box, const Handles& handles, std::vector<PointList>& lists);

// Every point within `radius` of `centre` moves by (1 - d / radius) of
// `drag`: all of it at the centre, nothing at the rim.
void Sweep(std::vector<PointList>& lists, entities::Point centre, float radius, entities::Point drag);

// One magnet tick: a point d from `centre`, within `radius`, moves
// d (1 - sin(pi d / 2 radius)) x speed towards the centre, or away from it.
void MagnetStep(std::vector<PointList>& lists, entities::Point centre, float radius, float speed, bool attract);

}  // namespace reshape
