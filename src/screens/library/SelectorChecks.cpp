// Checks of a tapped pattern before it is picked for a path, a pantograph
// row or a line pattern: each lets it through, refuses it, or converts it at
// once with the operator's consent.
#include <cmath>
#include <cstdio>

#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/MessageBox.h"
#include "mrlib/mrlib.h"
#include "screens/library/Selector.h"
#include "view/View.h"

namespace {

// Start and end points closer than this count as one point, meaning the pattern is closed.
const float kCheckClosedGap = 0.05f;
// Used two ways: as a share of the width in FitsAPath and as an absolute height in
// CheckPantograph.
const float kCheckLowestHeight = 0.01f;
const float kNarrowestWidth = 0.05f;
// The line-up setting: 1 or more means on; CheckPantograph writes -1 to turn it off and 1 to turn
// it on.
const char kLineUp[] = "lineupstartendenabled";

// A pattern whose first stitch line has at least two points.
bool HasStroke(const std::vector<PointList>& lines) { return !lines.empty() && lines.front().ps.size() >= 2; }

// Start and End may only be called when this holds: the first line needs a first point and the
// last line a last point.
bool HasEnds(const std::vector<PointList>& lines) {
  return !lines.empty() && !lines.front().ps.empty() && !lines.back().ps.empty();
}
entities::Point Start(const std::vector<PointList>& lines) { return lines.front().ps.front(); }
entities::Point End(const std::vector<PointList>& lines) { return lines.back().ps.back(); }

bool LineUpOn() { return Glob::app->ReadInt(kLineUp) >= 1; }

}  // namespace

// The pattern in question is shown as the only selection while a message box asks about it.
void Selector::MarkPick(Preview& preview) {
  ClearSelected();
  preview.selected = true;
  RedrawView();
}

void Selector::ClearAndRedraw() {
  ClearSelected();
  RedrawView();
}

// The purpose comes from the second screen argument; a pattern that cannot be loaded is let
// through. The checks run in order: path, pantograph, then line pattern in contour mode, so one
// pick can face more than one of them.
Selector::UseCheck Selector::CheckUse(Preview& preview) {
  const std::string purpose = screenargs.size() > 1 ? screenargs[1] : std::string();
  PatternManagerPtr pattern = GetPattern(preview.filename);
  if (!pattern) return Accepted;
  if (purpose == "PathPattern" && !FitsAPath(*pattern)) {
    if (Glob::view) Glob::view->FlashMessage("CANNOT USE THIS PATTERN!", 500, 32);
    RedrawView();
    return Refused;
  }
  if (purpose == "Pantograph") {
    const UseCheck pantograph = CheckPantograph(preview, *pattern);
    if (pantograph != Accepted) return pantograph;
  }
  if (Glob::ifmgr->currentmode == ContourMode) return CheckLinePattern(preview, *pattern);
  return Accepted;
}

// Example: a pattern 2.0 wide fits only with a first line of two points or more and a height of at
// least 0.02.
bool Selector::FitsAPath(PatternManager& pattern) {
  return HasStroke(pattern.pointstran) && pattern.width >= kNarrowestWidth &&
         pattern.height >= kCheckLowestHeight * pattern.width;
}

Selector::UseCheck Selector::CheckPantograph(Preview& preview, PatternManager& pattern) {
  gui::widgets::MessageBox box("MBClosedPantoPattern", true);
  bool toosmallafterlineup = false;
  // Without a stroke of two points there are no ends to line up; the shape
  // test below refuses such a pattern.
  if (LineUpOn() && HasStroke(pattern.pointstran) && HasEnds(pattern.pointstran)) {
    if (Start(pattern.pointstran).x > End(pattern.pointstran).x) {
      pattern.ReverseOrder();
      pattern.CalcTrans(0);
    }
    const entities::Point start = Start(pattern.points), end = End(pattern.points);
    pattern.SetRotation(mrlib::calcangle(end.x - start.x, start.y - end.y), false);
    pattern.CalcTrans(0);
    toosmallafterlineup = pattern.height < kCheckLowestHeight;
    pattern.SetRotation(0, false);
    pattern.CalcTrans(0);
  }
  // When the operator agrees to disable line-up, the plain height test below is skipped and the
  // checks go on to the shape test.
  if (toosmallafterlineup) {
    MarkPick(preview);
    if (box.Popup("Pattern height is too small after start/end line-up.", "Disable Start/End Line-up?", "Yes", "No",
                  "") != "Yes") {
      ClearAndRedraw();
      return Refused;
    }
    Glob::app->SetInt(kLineUp, -1);
  } else if (pattern.height < kCheckLowestHeight) {
    MarkPick(preview);
    box.Popup("Pattern height is too small.", "", "Continue", "", "");
    ClearAndRedraw();
    return Refused;
  }
  if (!HasStroke(pattern.pointstran) || pattern.width < kNarrowestWidth) {
    MarkPick(preview);
    box.Popup("This is not a Pantograph Patterrn.", "", "Continue", "", "");
    ClearAndRedraw();
    return Refused;
  }
  const entities::Point start = Start(pattern.pointstran), end = End(pattern.pointstran);
  // A closed pattern is refused on alternate rows; otherwise, with consent, divide is set and
  // SelectClick acts on the marked pick at once, so the caller must not pick it again.
  if (start.DistanceTo(end) < kCheckClosedGap) {
    MarkPick(preview);
    if (secondrow) {
      box.Popup("No closed pattern is allowed on alternate rows.", "", "Continue", "", "");
      ClearAndRedraw();
      return Refused;
    }
    if (box.Popup("This is not a Pantograph Patterrn.", "Do you want to convert it?", "Yes", "No", "") == "No") {
      ClearAndRedraw();
      return Refused;
    }
    divide = true;
    SelectClick(nullptr);
    return Converted;
  }
  // Ends at least half the width apart horizontally pass: with a width of 4, ends 2 apart pass and
  // ends 1.5 apart go on to the overlap questions.
  if (std::fabs(start.x - end.x) >= pattern.width / 2) return Accepted;
  MarkPick(preview);
  const bool uneven = std::fabs(start.y - end.y) > kCheckClosedGap;
  // Ends at different heights pass silently when line-up is already on, and the preview stays
  // marked.
  if (uneven && LineUpOn()) return Accepted;
  if (uneven) {
    const std::string answer = box.Popup("This pattern has large overlap.", "Do you want to line up start/end points?",
                                         "Yes", "No", "Reject");
    RedrawView();
    // Yes turns line-up on for this and later picks, No accepts as it is, and Reject deselects and
    // refuses.
    if (answer == "Yes") {
      Glob::app->SetInt(kLineUp, 1);
      return Accepted;
    }
    if (answer == "No") return Accepted;
    preview.selected = false;
    return Refused;
  }
  const std::string answer = box.Popup("This pattern has large overlap.", "Do you want to continue?", "Continue",
                                       "Reject", "");
  // The selection is cleared either way; when Accepted, the caller's pick selects the preview
  // again.
  ClearAndRedraw();
  return answer == "Reject" ? Refused : Accepted;
}

// The same closed and overlap tests as for a pantograph, without line-up or height and width
// tests; conversion here leaves divide untouched.
Selector::UseCheck Selector::CheckLinePattern(Preview& preview, PatternManager& pattern) {
  gui::widgets::MessageBox box("MBClosedLinePattern", true);
  if (!HasStroke(pattern.pointstran)) {
    MarkPick(preview);
    box.Popup("This is not a Line Pattern.", "", "Continue", "", "");
    ClearAndRedraw();
    return Refused;
  }
  const entities::Point start = Start(pattern.pointstran), end = End(pattern.pointstran);
  printf("\nDISTANCE: %f  Width: %f\n\n", start.DistanceTo(end), pattern.width);
  if (start.DistanceTo(end) < kCheckClosedGap) {
    MarkPick(preview);
    if (box.Popup("This is not a Line Pattern.", "Do you want to convert it?", "Yes", "No", "") == "No") {
      ClearAndRedraw();
      return Refused;
    }
    SelectClick(nullptr);
    return Converted;
  }
  // Large overlap is only warned about; anything but Reject falls through to Accepted.
  if (std::fabs(start.x - end.x) < pattern.width / 2) {
    MarkPick(preview);
    const std::string answer = box.Popup("This pattern has large overlap.", "Do you want to continue?", "Continue",
                                         "Reject", "");
    ClearAndRedraw();
    if (answer == "Reject") return Refused;
  }
  return Accepted;
}
