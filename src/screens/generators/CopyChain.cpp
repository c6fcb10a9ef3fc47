/*
 * Works on a row of pattern copies through their pointstran lists. A caller measures the gaps with
 * GapSum or HasGapAbove and picks the joint type with ChooseJoin. It then either adds the copies
 * apart, or builds one pattern with Join, optionally CloseBack, then Label and AddAlone.
 * DrawJoints previews the same joints.
 */
#include "screens/generators/CopyChain.h"

#include "app/core/Glob.h"
#include "entities/Line.h"
#include "model/QuiltManager.h"
#include "view/View.h"

using entities::Point;

namespace copychain {

bool FirstPoint(const PointManager& pattern, Point* p) {
  for (const PointList& list : pattern.pointstran)
    if (list.size() > 0) {
      *p = list.front();
      return true;
    }
  return false;
}

bool LastPoint(const PointManager& pattern, Point* p) {
  for (auto list = pattern.pointstran.rbegin(); list != pattern.pointstran.rend(); ++list)
    if (list->size() > 0) {
      *p = list->back();
      return true;
    }
  return false;
}

float Gap(const PointManager& from, const PointManager& to) {
  Point end, start;
  // A copy without points counts as no gap at all.
  if (!LastPoint(from, &end) || !FirstPoint(to, &start)) return 0;
  return end.DistanceTo(start);
}

float GapSum(const Copies& copies) {
  float sum = 0;
  // n copies give n − 1 gaps; zero or one copy gives 0.
  for (size_t i = 1; i < copies.size(); ++i) sum += Gap(*copies[i - 1], *copies[i]);
  return sum;
}

bool HasGapAbove(const Copies& copies, float tolerance) {
  for (size_t i = 1; i < copies.size(); ++i)
    if (Gap(*copies[i - 1], *copies[i]) > tolerance) return true;
  return false;
}

bool ChooseJoin(const Copies& copies, float tolerance, const std::string& transition,
                TransitionType::TransitionType* join) {
  *join = TransitionType::Continuous;
  // When every gap is within tolerance, the copies are joined continuously whatever the text says,
  // even "None".
  if (!HasGapAbove(copies, tolerance)) return true;
  if (transition == "Continuous") return true;
  if (transition == "Jumpstitch") {
    *join = TransitionType::JumpStitch;
    return true;
  }
  if (transition == "Tie-Off") {
    *join = TransitionType::TieOff;
    return true;
  }
  return false;
}

void AddApart(const Copies& copies) {
  for (const PatternManagerPtr& copy : copies) Glob::qmgr->Add(copy);
  Glob::qmgr->curpats.clear();
}

PatternManagerPtr Join(const Copies& copies, TransitionType::TransitionType join) {
  // The first copy itself becomes the joined pattern: its lists are extended in place and the same
  // pointer is returned.
  PatternManagerPtr joined = copies.front();
  joined->CalcTrans(0);
  for (size_t i = 1; i < copies.size(); ++i) {
    // The joint type is set on the last list present before the next copy's lists follow it.
    if (!joined->pointstran.empty()) joined->pointstran.back().SetTransType(join);
    for (const PointList& list : copies[i]->pointstran)
      if (list.size() > 0) joined->pointstran.push_back(list);
  }
  return joined;
}

void CloseBack(PatternManager& joined, TransitionType::TransitionType join) {
  Point first;
  if (joined.pointstran.empty() || !FirstPoint(joined, &first)) return;
  joined.pointstran.back().SetTransType(join);
  // The first point is added to the end of the last list, so the line returns to its start.
  joined.pointstran.back().push_back(first);
}

void Label(PatternManager& joined, const std::string& name) {
  joined.SetName(name);
  if (!joined.comment.empty()) joined.comment = "* ORIGINAL PATTERN *\n" + joined.comment;
}

void AddAlone(const PatternManagerPtr& joined) {
  Glob::qmgr->Add(joined);
  Glob::qmgr->curpats.clear();
}

namespace {

// Moves a channel two thirds of the way to 255 in integer steps: 0 becomes 170, 90 becomes 200,
// and 255 stays.
Uint8 Lightened(Uint8 c) { return Uint8(c + 2 * (255 - c) / 3); }

}  // namespace

Color JointColour(const std::string& transition) {
  // Any text other than "Jumpstitch" and "Tie-Off" keeps this first base colour; alpha is not
  // lightened.
  Color base(0xFF0000FFu);
  if (transition == "Jumpstitch") base = Color(0x32FF32FFu);
  if (transition == "Tie-Off") base = Color(0x3232FFFFu);
  return Color(Lightened(base.GetR()), Lightened(base.GetG()), Lightened(base.GetB()), base.GetA());
}

// The View clips each line to what it shows before it goes to pixels, so a
// joint far outside the picture cannot wrap around the display.
void DrawJoints(const Copies& copies, const std::string& transition, bool closing) {
  // Nothing is drawn for "None", for fewer than two copies, or without a View.
  if (transition == "None" || copies.size() < 2 || !Glob::view) return;
  const Color colour = JointColour(transition);
  Point from, to;
  for (size_t i = 1; i < copies.size(); ++i)
    if (LastPoint(*copies[i - 1], &from) && FirstPoint(*copies[i], &to))
      Glob::view->DrawLine(entities::Line(from, to), colour, 3);
  if (closing && LastPoint(*copies.back(), &from) && FirstPoint(*copies.front(), &to))
    Glob::view->DrawLine(entities::Line(from, to), colour, 3);
}

}  // namespace copychain
