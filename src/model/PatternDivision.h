#pragma once
#include <string>
#include <vector>

#include "entities/Line.h"
#include "entities/PointList.h"
#include "model/PatternManager.h"

// Cutting a stitch path along a straight line: into pieces, or opened at the
// line so that a closed motif becomes one path that enters at one crossing
// and leaves at the other (a link of a pantograph row or a line pattern).
namespace division {

// The pieces of a path for one dividing line.
struct Division {
  bool valid = false;
  // Closed outline: [first crossing to last, last back to first], or, where
  // the line meets the outline only at one point it passes several times,
  // [the stretches below the line, those above]. Open path: [middle, start
  // piece, end piece]; a start or end piece is there only when the cut is
  // not at the path's end. Pieces of fewer than two distinct points are left
  // out. Invalid: the undivided path alone.
  std::vector<PointList> pieces;
  std::vector<entities::Point> crossings;
  entities::Point minpoint;  // the crossing nearest the line's first end
  entities::Point maxpoint;  // the crossing nearest the line's second end
};

// Ends of a path this close count as closed, in inches.
const float ClosingDistance = 0.05f;

// Divides the path along the line. The crossings found last stay in
// `division` when the line meets the path fewer than twice.
void Divide(const PointList& path, const entities::Line& line, Division& division);

// Where an opened pattern leaves: `gap` inches beyond maxpoint along the
// line with full stitching (held between the line's ends), else maxpoint.
entities::Point ExitPoint(const Division& division, const entities::Line& line, float gap, bool full);

// What the operator chose for the finish.
struct Finish {
  bool open = false;        // one opened pattern, else one pattern per piece
  bool full = true;         // the whole outline then out by the gap, else both halves
  bool jumpstitch = true;   // how the opened pattern leaves its outline; else a tie-off
  bool pantograph = false;  // pieces turned to run along x; stricter checks
  bool linepattern = false;
  float gap = 0;
};

// Why a division is refused or questioned, in the order the checks run.
enum Check {
  Usable = 0,
  LineOutside,      // the line does not divide the pattern
  EndsTooClose,     // the ends lie under 1 % of the pattern's width apart
  EndsTooCloseGap,  // the same, where the gap may still help
  LargeOverlap,     // under half the width apart: the operator decides
  TooManyPieces,    // more than two pieces for a row
};

// The first check the division fails for a pattern `width` inches wide.
Check CheckDivision(const Division& division, const entities::Line& line, const Finish& finish, float width);

// The new patterns, named after the source (with the piece's digit when
// divided) and carrying its comment. Empty when a pantograph piece is too
// straight or too small to run along a row; `refused` then names it.
std::vector<PatternManagerPtr> BuildPatterns(const Division& division, const entities::Line& line,
                                             const Finish& finish, const std::string& name,
                                             const std::string& comment, int* refused);

}  // namespace division
