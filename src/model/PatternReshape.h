#pragma once
#include <vector>

#include "containers/OrderedLines.h"
#include "entities/PointList.h"
#include "model/PatternManager.h"

class QuiltManager;

// Cuts the quilt's only selected pattern where its drawn path passes within
// 0.001 in of p. The first part stays in the pattern, the rest becomes a new
// pattern (with the same comment) at the end of the quilt; both end and start
// exactly at p. One undo snapshot is taken before the cut. False, with
// nothing changed, when no single pattern is selected, p is off the path or
// on its very first or last point.
bool CutSelectedPatternAt(QuiltManager& quilt, entities::Point p);

// Joins the chain, in its order, into its first member as drawn: joint k says
// how the machine goes from member k to member k + 1 (Continuous runs on in
// the same stitch line, TieOff and JumpStitch start a new one). The members
// leave the quilt, the result is added last and selected; chain and joints
// are emptied. Fewer than two members: nothing happens.
void JoinChainedPatterns(QuiltManager& quilt, std::vector<PatternManagerPtr>& chain,
                         std::vector<TransitionType::TransitionType>& joints);

// What smoothing one stretch of a pattern gives.
struct SmoothedStretch {
  // The pattern with the stretch smoothed and its placement baked in.
  PatternManager pattern;
  // The smoothed pieces, in quilt inches, for drawing.
  std::vector<PointList> pieces;
};

// Smooths the stretch of `source`'s drawn path from marker `start` to marker
// `end` (list index and distance along that list) with a moving average over
// amount / 25 in, keeping as corners the points that turn by more than
// 180 - threshold degrees. The source is not changed. A start on a later list
// than the end selects nothing: the result is then the baked copy.
SmoothedStretch SmoothPatternStretch(const PatternManager& source, const entities::DetailedPoint& start,
                                     const entities::DetailedPoint& end, int amount, int threshold);

// The points of the pieces where the path turns by more than `degrees`: a
// repeated point counts as a full turn.
std::vector<entities::Point> SharpCorners(const std::vector<PointList>& pieces, float degrees);
