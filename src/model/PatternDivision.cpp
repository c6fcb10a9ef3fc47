/*
 * Cuts a pattern's path along a line into pieces and turns the pieces into new patterns. Divide
 * finds where the line crosses the path and keeps the crossings nearest the line's two ends. It
 * splits a closed path between them, or an open path into up to three runs, and drops pieces
 * without two distinct points. CheckDivision grades the result against the pattern's width.
 * BuildPatterns makes either one opened pattern from the first two pieces or one numbered pattern
 * per piece, turned for pantograph rows. ExitPoint gives where an opened pattern leaves the line.
 */
#include "model/PatternDivision.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "mrlib/mrlib.h"

using entities::Line;
using entities::Point;

namespace division {

namespace {

// Two crossings closer than this are one point the outline passes several times.
const float OnePoint = 0.01f;
// A point is above the line when left of it by more than this cross product.
const float AboveLine = 10;
// An exit point farther than this from the line is not on it.
const float OffLine = 0.01f;
// Distance checks, as parts of the pattern's width.
const float TooCloseShare = 0.01f;
// Ends closer than half the width are graded as overlap rather than refused. With width 10, ends
// 0.05 apart are too close and ends 3 apart are a large overlap.
const float OverlapShare = 0.5f;
// Ends of the halves closer than this run on without a join.
const float HalvesJoin = 0.05f;
// Pantograph pieces narrower than this, or flatter than this share of their width, cannot make a row.
const float NarrowestPiece = 0.05f;
// Example: a piece 2 wide must be at least 0.02 high after turning.
const float FlattestShare = 0.01f;
// The exit segment of an opened pattern: longer for line patterns.
const float LinePatternExit = 0.01f;

// Copies points from `from` up to but not including `to`. Callers pass k+1 or start at k so that a
// cut point belongs to both neighbouring pieces.
PointList Stretch(const PointList& path, size_t from, size_t to) {
  PointList piece;
  piece.ps.assign(path.ps.begin() + long(from), path.ps.begin() + long(to));
  return piece;
}

// A piece whose points all coincide has no length to stitch; an empty piece also counts as having
// none.
bool HasTwoDistinctPoints(const PointList& piece) {
  for (const Point& p : piece)
    if (!(p == piece.front())) return true;
  return false;
}

// The two crossings farthest apart along the line.
void OuterCrossings(Division& d, const Line& line) {
  // minpoint is the crossing nearest the line's first end and maxpoint the crossing nearest its
  // second end. Needs at least one crossing, which Divide ensures.
  d.minpoint = d.maxpoint = d.crossings.front();
  for (size_t i = 1; i < d.crossings.size(); ++i) {
    const Point& c = d.crossings[i];
    if (c.DistanceTo(line.ps[0]) < d.minpoint.DistanceTo(line.ps[0])) d.minpoint = c;
    if (c.DistanceTo(line.ps[1]) < d.maxpoint.DistanceTo(line.ps[1])) d.maxpoint = c;
  }
}

// Marks the division invalid and returns false, so callers can return its result directly.
bool Fail(Division& d, const char* why) {
  printf("division::Divide() Slicing error, %s\n", why);
  d.valid = false;
  return false;
}

// The line meets the outline at one point it passes several times: the
// stretches between the passages, sorted to either side of the line.
void SortStretches(Division& d, const Line& line, const std::vector<unsigned>& passages) {
  PointList& outline = d.pieces[0];
  PointList above, below;
  // The stretch boundaries are 0, each passage index and the end, so n passages give n+1
  // stretches. A stretch with any point more than AboveLine left of the line goes wholly above;
  // every other stretch goes below.
  std::vector<size_t> bounds(1, 0);
  bounds.insert(bounds.end(), passages.begin(), passages.end());
  bounds.push_back(outline.size());
  for (size_t b = 0; b + 1 < bounds.size(); ++b) {
    const PointList stretch = Stretch(outline, bounds[b], bounds[b + 1]);
    const bool isabove =
        std::any_of(stretch.begin(), stretch.end(), [&](const Point& p) { return line.Classify(p) > AboveLine; });
    (isabove ? above : below).ps.insert((isabove ? above : below).ps.end(), stretch.begin(), stretch.end());
  }
  // Both sides end at the crossing, where the rotated outline also begins, so each side returns to
  // its start.
  above.push_back(d.maxpoint);
  below.push_back(d.maxpoint);
  outline.ps = below.ps;  // before the vector grows and moves the outline
  d.pieces.push_back(above);
}

bool DivideClosed(Division& d, const Line& line) {
  PointList& outline = d.pieces[0];
  // Starting the outline at minpoint means a single cut at maxpoint leaves minpoint-to-maxpoint as
  // piece 0 and maxpoint-back-to-minpoint as piece 1.
  outline.MoveStartEndTo(d.minpoint);
  const std::vector<unsigned> passages = outline.InsertPointInlineMulti(d.maxpoint, true, true);
  if (passages.empty()) return Fail(d, "unable to insert the point where it would get divided");
  // One passage, or crossings more than OnePoint apart, is cut at the first passage. Only
  // crossings at one point that is passed several times are sorted by side.
  if (passages.size() == 1 || d.minpoint.DistanceTo(d.maxpoint) > OnePoint) {
    const size_t k = passages.front();
    PointList onward = Stretch(outline, k, outline.size());
    // Keeping k+1 points leaves the cut point as the end of piece 0 and the start of piece 1.
    outline.ps.resize(k + 1);
    d.pieces.push_back(onward);
  } else {
    SortStretches(d, line, passages);
  }
  return true;
}

bool DivideOpen(Division& d) {
  PointList& path = d.pieces[0];
  bool mininserted = false, maxinserted = false;
  size_t imin = path.InsertPointInline(d.minpoint, &mininserted);
  const size_t before = path.size();
  const size_t imax = path.InsertPointInline(d.maxpoint, &maxinserted);
  if (!mininserted || !maxinserted) return Fail(d, "unable to insert the point where it would get divided");
  printf("MIN: %d  MAX: %d\n", int(imin), int(imax));
  // If inserting maxpoint added a point at or before imin, imin moves up one place. Example: with
  // min inserted at 5, inserting max at 3 grows the path, so min is now at 6.
  if (path.size() > before && imax <= imin) ++imin;  // the second cut went in before the first
  const size_t i1 = std::min(imin, imax), i2 = std::max(imin, imax);
  const PointList whole = path;
  // Piece 0 is the run between the two cuts, including both.
  path.ps.assign(whole.ps.begin() + long(i1), whole.ps.begin() + long(i2) + 1);
  // A piece before or after the run exists only when the run does not already reach that end of
  // the path.
  if (i1 > 0) d.pieces.push_back(Stretch(whole, 0, i1 + 1));
  if (i2 + 1 < whole.size()) d.pieces.push_back(Stretch(whole, i2, whole.size()));
  return true;
}

TransitionType::TransitionType Join(const Finish& finish) {
  return finish.jumpstitch ? TransitionType::JumpStitch : TransitionType::TieOff;
}

// Turned about its placement so that `direction` points along +x.
void TurnAlong(PatternManager& pattern, Point direction) {
  pattern.SetRotation(-mrlib::calcangle(direction.x, direction.y), false);
}

PatternManagerPtr Named(PatternManagerPtr pattern, const std::string& name, const std::string& comment) {
  pattern->CommitTrans();
  pattern->SetName(name);
  pattern->comment = comment;
  return pattern;
}

// Uses only the first two pieces. A full finish keeps both halves in their own direction, joins
// them by jump stitch or tie-off and adds an exit list along the line. Otherwise the second half
// is reversed after the first, joined continuously when the halves end within HalvesJoin.
PatternManagerPtr Opened(const Division& d, const Line& line, const Finish& finish, const std::string& name,
                         const std::string& comment) {
  PatternManagerPtr pattern(new PatternManager);
  const PointList& p0 = d.pieces[0];
  const PointList& p1 = d.pieces[1];
  if (finish.full) {
    pattern->points.push_back(p0);
    pattern->points.push_back(p1);
    pattern->points.back().SetTransType(Join(finish));
    PointList exit;
    // Example: gap 0.1 on a line pattern gives exit points 0.1 and 0.11 past maxpoint. If
    // ExitPoint falls back to maxpoint, both points coincide and the exit list holds one point.
    const float exitlength = finish.linepattern ? LinePatternExit : 2 * Point::slack;
    for (const Point& g : {ExitPoint(d, line, finish.gap, true), ExitPoint(d, line, finish.gap + exitlength, true)})
      if (exit.size() == 0 || !(exit.back() == g)) exit.push_back(g);
    pattern->points.push_back(exit);
  } else {
    pattern->points.push_back(p0);
    pattern->points.back().SetTransType(p0.back().DistanceTo(p1.back()) < HalvesJoin ? TransitionType::Continuous
                                                                                     : Join(finish));
    PointList back = p1;
    back.reverse();
    pattern->points.push_back(back);
  }
  pattern->SetTainted();
  // A pantograph is turned so that the path from its first point to its last runs along +x.
  if (finish.pantograph) TurnAlong(*pattern, pattern->points.back().back() - pattern->points.front().front());
  return Named(pattern, name, comment);
}

}  // namespace

void Divide(const PointList& path, const Line& line, Division& d) {
  d.valid = true;
  d.pieces.assign(1, path);
  PointList& first = d.pieces[0];
  const bool closed = first.size() >= 2 && first.front() == first.back();
  // Points that compare equal are made identical, so later steps see one start and end point.
  if (closed) first[first.size() - 1] = first.front();
  d.crossings = first.LineIntersect(line, false);
  // With fewer than two crossings, pieces holds only the whole path and the division is invalid.
  if (d.crossings.size() < 2) {
    printf("division::Divide() Slicing error, the line crosses the path %d times\n", int(d.crossings.size()));
    d.valid = false;
    return;
  }
  OuterCrossings(d, line);
  if (!(closed ? DivideClosed(d, line) : DivideOpen(d))) return;
  // A path cut twice at one vertex leaves a piece of one point: no stitches.
  d.pieces.erase(std::remove_if(d.pieces.begin(), d.pieces.end(),
                                [](const PointList& piece) { return !HasTwoDistinctPoints(piece); }),
                 d.pieces.end());
  if (d.pieces.empty()) d.valid = false;
}

Point ExitPoint(const Division& d, const Line& line, float gap, bool full) {
  if (!full) return d.maxpoint;
  // The exit lies `gap` beyond maxpoint, measured from the line's first end. If that point is more
  // than OffLine from the line, maxpoint is used and there is no gap.
  const Point exit = line.PointAtDistance(line.ps[0].DistanceTo(d.maxpoint) + gap);
  const float off = line.DistanceTo(exit);
  if (off > OffLine) {
    printf("division::ExitPoint() the gap point is %f off the line, turning gap off\n", off);
    return d.maxpoint;
  }
  return exit;
}

// Open finishes grade the distance from minpoint to the exit point. Closed finishes other than
// pantograph and line patterns accept any valid division. The rest grade minpoint to maxpoint and
// also refuse more than two pieces. All thresholds scale with `width`.
Check CheckDivision(const Division& d, const Line& line, const Finish& finish, float width) {
  if (!d.valid) return LineOutside;
  if (finish.open) {
    const float apart = d.minpoint.DistanceTo(ExitPoint(d, line, finish.gap, finish.full));
    if (apart < TooCloseShare * width) return finish.full ? EndsTooCloseGap : EndsTooClose;
    if (apart < OverlapShare * width) return LargeOverlap;
    return Usable;
  }
  if (!finish.pantograph && !finish.linepattern) return Usable;
  const float apart = d.minpoint.DistanceTo(d.maxpoint);
  if (apart < TooCloseShare * width) return EndsTooClose;
  if (apart < OverlapShare * width) return LargeOverlap;
  if (d.pieces.size() > 2) return TooManyPieces;
  return Usable;
}

std::vector<PatternManagerPtr> BuildPatterns(const Division& d, const Line& line, const Finish& finish,
                                             const std::string& name, const std::string& comment, int* refused) {
  // refused stays -1 unless a pantograph piece is too narrow or too flat. It then holds that
  // piece's index and nothing is returned.
  if (refused) *refused = -1;
  if (finish.open) {
    if (d.pieces.size() < 2) return std::vector<PatternManagerPtr>();
    return std::vector<PatternManagerPtr>(1, Opened(d, line, finish, name, comment));
  }
  std::vector<PatternManagerPtr> made;
  for (size_t i = 0; i < d.pieces.size(); ++i) {
    PatternManagerPtr pattern(new PatternManager);
    pattern->AddPointList(d.pieces[i]);
    if (finish.pantograph) {
      // Piece 0 is reversed first. Each piece is then turned so that the vector from its last
      // point to its first lies along +x.
      if (i == 0) pattern->ReverseOrder();
      TurnAlong(*pattern, pattern->points.front().front() - pattern->points.back().back());
      pattern->CommitTrans();
      if (pattern->width < NarrowestPiece || pattern->height < FlattestShare * pattern->width) {
        printf("i: %d width: %f  height: %f\n", int(i), pattern->width, pattern->height);
        if (refused) *refused = int(i);
        return std::vector<PatternManagerPtr>();
      }
    }
    // Patterns are named with a digit suffix in piece order: name0, name1.
    made.push_back(Named(pattern, name + char('0' + i), comment));
  }
  return made;
}

}  // namespace division
