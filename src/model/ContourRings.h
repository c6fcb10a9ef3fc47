#pragma once
#include <functional>
#include <vector>

#include "entities/PointList.h"
#include "model/BlockManager.h"
#include "model/PatternManager.h"

// Outlines that follow the shape of patterns: the outline a contour block is
// made of, and the rings of echo stitching around (or inside) patterns. A
// ring is a set of closed outlines in quilt inches; ring 0 lies one gap from
// the patterns, ring k one growing gap from ring k - 1.
namespace contour {

typedef std::vector<PointList> Ring;
typedef std::vector<Ring> Rings;
// Asked between steps of long work; true stops it (the progress box's cancel).
typedef std::function<bool()> CancelHook;

struct Settings {
  float gap = 0;             // inches; positive outward, negative inward
  int smoothing = 0;         // percent; the averaging window in hundredths of an inch
  bool rounded = true;       // rounded or sharp corners where the offset turns
  int gapprogress = 0;       // percent the gap grows by from one ring to the next
  int repeats = 1;           // rings in all, ring 0 included
  float optimizedegree = 2;  // turn angle below which points are thinned out
};

// Hull grids, in inches.
const float FineGrid = 1.0f / 32;
const float CoarseGrid = 1.0f / 16;
// Outlines smaller than this are no outline at all, in square inches.
const float LeastArea = 0.01f;
// Gaps smaller than this leave the outline where it is.
const float LeastGap = 0.01f;
// Repeats need a gap of at least this much to keep rings apart.
const float LeastRepeatGap = 0.005f;
// A ring grown wider or taller than this ends the series, in inches.
const float LargestRing = 170;

// The separate parts of each pattern as outlines, after thinning the
// patterns' own points (which changes them for good), in order.
std::vector<PointList> PartOutlines(const std::vector<PatternManagerPtr>& patterns);
// The outlines as one pattern, one list each, joined by jump stitches.
PatternManagerPtr OutlinePattern(const std::vector<PointList>& outlines);

// The outlines of the empty area around `start` inside the first pattern
// whose outline holds it; none when no pattern does or every area is small.
std::vector<PointList> InsideOutlines(const std::vector<PatternManagerPtr>& patterns, entities::Point start);
// One outline around the whole selection (a block follows it).
std::vector<PointList> BlockOutline(PatternManager& hidden, const std::vector<PatternManagerPtr>& patterns);
// One outline per separate part of the selection (echo rings follow them).
std::vector<PointList> EchoOutlines(PatternManager& hidden, const std::vector<PatternManagerPtr>& patterns);

// Thins with a growing tolerance while the outline is larger than 5000 points.
void ThinLargeOutline(PointList& outline, float optimizedegree);
// Makes the last point exactly the first, appending it when they differ.
void CloseOutline(PointList& outline);

// Ring 0 of the outlines: offset by the gap, closed, smoothed, thinned and
// merged where they cross. The lists an offset splits off are handed back
// in `extra` for the log.
Ring FirstRing(std::vector<PointList> outlines, const Settings& settings, std::vector<PointList>* extra);
// Merges crossing outlines of the ring into one each, on a grid of `grid`
// inches; false when the ring is empty or a merge did not come out as one
// outline (the merging stops there).
bool MergeCrossing(Ring& ring, float grid);
// Adds rings after the last until there are `repeats` (drops those beyond
// first). A cancel leaves the rings made so far and adds empty ones; a ring
// that vanishes (collapsed, turned inside out, grown when closing in) is
// empty. `ringadded` runs after each ring.
void AddRepeatRings(Rings& rings, const Settings& settings, const CancelHook& cancelled,
                    const std::function<void()>& ringadded);
// The rings from ring 0 up to the first empty one.
unsigned RingCount(const Rings& rings);

// An echo pattern along the outline, placed where the outline lies; null
// when it would have fewer than two points. A finished one has its
// placement baked in and is named "echo".
PatternManagerPtr EchoPattern(const PointList& outline, bool finished);
// A block along the outline; null when it has fewer than three distinct
// points or encloses less than the least area.
BlockManagerPtr ContourBlock(const PointList& outline);

}  // namespace contour
