#pragma once
#include <string>
#include <vector>

#include "entities/PointList.h"
#include "model/PatternManager.h"
#include "sdl/sdl.h"

// Copies of one pattern laid one after another (the turns of a fan, the
// repeats along a path): the gaps between them, how the operator's
// transition text ("None", "Continuous", "Jumpstitch", "Tie-Off") joins them
// into one pattern of the open quilt, and the preview lines of those joins.
// Lists without points are passed over everywhere.
namespace copychain {

typedef std::vector<PatternManagerPtr> Copies;

// The first point of its first list with points; false when it has none.
bool FirstPoint(const PointManager& pattern, entities::Point* p);
// The last point of its last list with points; false when it has none.
bool LastPoint(const PointManager& pattern, entities::Point* p);
// From the end of `from` to the start of `to`; 0 when either has no point.
float Gap(const PointManager& from, const PointManager& to);
// The sum of the gaps from each copy to the next.
float GapSum(const Copies& copies);
// True when some gap from one copy to the next exceeds `tolerance`.
bool HasGapAbove(const Copies& copies, float tolerance);

// The machine's way between the copies: Continuous while no gap exceeds
// `tolerance`, else the one the text names; false when the text ("None" or
// any other) keeps them apart.
bool ChooseJoin(const Copies& copies, float tolerance, const std::string& transition,
                TransitionType::TransitionType* join);
// Adds every copy to the open quilt as a pattern of its own, in order;
// nothing is selected afterwards.
void AddApart(const Copies& copies);
// The first copy with the lists of all others appended, each joint between
// two copies of type `join`; the joints inside a copy stay its own.
PatternManagerPtr Join(const Copies& copies, TransitionType::TransitionType join);
// The stitch line returns from its end to its first point over `join`.
void CloseBack(PatternManager& joined, TransitionType::TransitionType join);
// Names the joined pattern; a comment it carries is marked as the one of the
// pattern it was made from.
void Label(PatternManager& joined, const std::string& name);
// Adds the pattern to the open quilt; nothing is selected afterwards.
void AddAlone(const PatternManagerPtr& joined);

// The preview colour of a joint of that transition text, lightened two
// thirds of the way to white.
Color JointColour(const std::string& transition);
// The lines from the end of each copy to the start of the next, and with
// `closing` from the last back to the first, in the colour of the text;
// none for "None".
void DrawJoints(const Copies& copies, const std::string& transition, bool closing);

}  // namespace copychain
