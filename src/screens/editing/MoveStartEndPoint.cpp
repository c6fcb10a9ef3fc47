/*
 * Edits the start points of the selected patterns as closed outlines and, on "Finished", joins
 * them into one new pattern that replaces them. OnShow checks the parts and fills the per-part
 * vectors through TakeOutlines; each touch passes through RunPoint, which either rotates the
 * touched outline to start at the touch or, in spiral mode, passes it to SpiralStartMove. savedpl
 * holds the outlines that touches are matched against, and it is kept in step with what
 * SetPartList commits. Touches only count while zoom is off; while zoomed, the screen instead
 * shows its zoom labels.
 */
#include "screens/editing/MoveStartEndPoint.h"

#include <algorithm>
#include <cstdio>
#include <iostream>

#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "entities/Line.h"
#include "gui/core/App.h"
#include "gui/widgets/Button.h"
#include "gui/widgets/Label.h"
#include "gui/widgets/NewSettingsWidget.h"
#include "model/QuiltManager.h"
#include "view/View.h"

using gui::core::Rect;
using gui::widgets::Button;
using gui::widgets::Label;

namespace {

// A touch reaches an outline from this close.
const int kTouchPixels = 20;
// Targets are sampled this finely along the touched segment.
const float kSamplesPerInch = 128;

const char kInstructions[] = "MoveStartEndPoint.instructions.label";
const char kInstructionsB[] = "MoveStartEndPoint.instructionsb.label";
const char kZoomLabel[] = "MoveStartEndPoint.zoom.label";
const char kZoomLabelB[] = "MoveStartEndPoint.zoomb.label";

// The sample of segment a-b nearest p: a, or a point a whole number of
// 1/128 in along it; b itself is the next segment's.
entities::Point SegmentTarget(entities::Point a, entities::Point b, entities::Point p) {
  // For example, a segment 0.5 in long gives 64 samples, so j = 1..63 tests the points at j/64 of
  // the way, and a covers j = 0. A segment shorter than 1/128 in gives 0 samples and always
  // returns a.
  const int samples = int(a.DistanceTo(b) * kSamplesPerInch);
  entities::Point best = a;
  float bestdist = a.DistanceTo(p);
  for (int j = 1; j < samples; ++j) {
    const entities::Point candidate = a + (b - a) * (double(j) / samples);
    const float d = candidate.DistanceTo(p);
    if (d < bestdist) best = candidate, bestdist = d;
  }
  return best;
}

}  // namespace

MoveStartEndPoint::MoveStartEndPoint()
    : Screen("MoveStartEndPoint", Modal),
      joinsw(nullptr),
      pathsw(nullptr),
      lineup(nullptr),
      selected(-1),
      lineupref(-1),
      lastlineupref(0) {
  showzoombut = true;
}

MoveStartEndPoint::~MoveStartEndPoint() {}

void MoveStartEndPoint::CreateScreen() {
  using gui::widgets::BoldLabel;
  win.reset(new gui::widgets::Window(name, nullptr, Rect(0, 682, 768, 341), "Window"));
  Glob::ifmgr->AddScreen(this);
  AddHelpButton(win.get());
  new Label(win.get(), "title.label", Rect(84, 20, 600, 30), "Modify Start/End Points", Label::Center);
  new BoldLabel(win.get(), "zoom.label", Rect(80, 50, 608, 30), "Touch the screen to zoom.", Label::Center);
  new BoldLabel(win.get(), "zoomb.label", Rect(80, 90, 608, 30), "", Label::Center);
  new BoldLabel(win.get(), "instructions.label", Rect(80, 50, 608, 30), "Now you can move the start/end points",
                Label::Center);
  new BoldLabel(win.get(), "instructionsb.label", Rect(80, 90, 608, 30), "by dragging them on the screen.",
                Label::Center);
  joinsw = gui::widgets::NewSettingsWidget(swtype, win.get(), "join.sw", Rect(22, 262, 354, 57),
                                           {"None", "Jumpstitch", "Tie-Off", "Spiral"}, "Transition: ", "");
  AddSettingsWidget(joinsw);
  joinsw->sigStringChange.connect(this, &MoveStartEndPoint::JoinChange);
  pathsw = gui::widgets::NewSettingsWidget(swtype, win.get(), "path.sw", Rect(22, 192, 354, 57),
                                           {"Shortest Jump", "Consecutive"}, "Sequence: ", "");
  AddSettingsWidget(pathsw);
  pathsw->sigStringChange.connect(this, &MoveStartEndPoint::PathChange);
  lineup = new Button(win.get(), "line.but", Rect(22, 192, 354, 57), "Line Up Points", mbtype, 20, true, 0);
  lineup->sigClick.connect(this, &MoveStartEndPoint::LineUpClick);
  (new Button(win.get(), "finished.but", Rect(637, 262, 117, 57), "Finished", Button::Standard, 20, true, 0))
      ->sigClick.connect(this, &MoveStartEndPoint::FinishedClick);
}

std::string MoveStartEndPoint::Join() const { return joinsw ? joinsw->GetValString() : "None"; }

// --- entry and exit ---

bool MoveStartEndPoint::OnShow(bool) {
  QuiltManager& quilt = *Glob::qmgr;
  if (quilt.curpats.empty()) {
    printf("MoveStartEndPoint::OnShow() Expecting one or more curpats to be set to work with\n");
    return false;
  }
  // Every operation here works on a part's first list as an outline.
  for (const PatternManagerPtr& part : quilt.curpats) {
    part->CalcTrans(0);
    if (part->pointstran.empty() || part->pointstran.front().size() < 2) {
      printf("MoveStartEndPoint::OnShow() Selected pattern '%s' has no point list of two points or more\n",
             part->GetName().c_str());
      return false;
    }
  }
  // Resetting to these differing values lets the LineUpClick below chain every part from part 0;
  // that run then sets lastlineupref to -1, so a second press before any touch does nothing.
  lineupref = selected = -1;
  lastlineupref = 0;
  // Every quilt pattern is faded here, and the loop below unfades only the selected parts, so they
  // alone stand out.
  quilt.SetAllFaded(true);
  joinsw->SetValString(std::string("None"), false, false);
  pathsw->SetValString(std::string("Consecutive"), false, false);
  // Both are marked for the next redraw of the panel.
  joinsw->SetActive(true, false);
  pathsw->SetActive(false, false);
  pathsw->SetVisible(false, false);
  lineup->SetVisible(true, false);
  // A spiral of the last run left its own instruction.
  SetTextWidget(kInstructions, "Now you can move the start/end points", false);
  HideWidget(kZoomLabel, false);
  HideWidget(kZoomLabelB, false);
  ShowScreen();
  TakeOutlines(false);
  for (const PatternManagerPtr& part : quilt.curpats) {
    part->SetFaded(false);
    Glob::ifmgr->UpdateProgress();
  }
  LineUpClick(nullptr);
  if (Glob::view) Glob::view->showstartend = true;
  Glob::ifmgr->HideProgress(false);
  return true;
}

void MoveStartEndPoint::OnHide(bool) {
  if (Glob::view) Glob::view->SaveZoom();
}

bool MoveStartEndPoint::FinishedClick(gui::widgets::Button*) {
  if (Join() != "None") {
    CalcOrder();
    // Spiral is the one non-"None" mode not named here, so it joins with continuous transitions.
    const TransitionType::TransitionType leave = Join() == "Jumpstitch" ? TransitionType::JumpStitch
                                                 : Join() == "Tie-Off"  ? TransitionType::TieOff
                                                                        : TransitionType::Continuous;
    QuiltManager& quilt = *Glob::qmgr;
    PatternManagerPtr joined(new PatternManager);
    std::vector<PointList>& lists = joined->pointstran;
    auto follow = [&](const PointList& list) {
      // Each new list sets how the list before it is left, so the final list of the joined pattern
      // keeps whatever transition it came with.
      if (!lists.empty()) lists.back().SetTransType(leave);
      lists.push_back(list);
    };
    for (size_t i = 0; i < order.size(); ++i) {
      PatternManager& part = *quilt.curpats[order[i]];
      part.CalcTrans(0);
      std::cout << "Adding pointlist i: " << i << "  which points to: " << order[i]
                << "  pointstran.size() " << part.pointstran.size() << "  pointstran[0].size() "
                << part.pointstran.front().size() << "\n";
      // Every list of the part is kept, each leaving as it did in the part.
      follow(part.pointstran.front());
      lists.insert(lists.end(), part.pointstran.begin() + 1, part.pointstran.end());
      // In spiral mode the link into the next part in the order is sewn right after this part's
      // lists; the last part gets none.
      if (Join() == "Spiral" && i + 1 < order.size()) follow(linkpl[order[i + 1]]);
    }
    const std::vector<PatternManagerPtr> parts = quilt.curpats;
    // The parts are removed from a copy of the selection, last first, and the joined pattern is
    // then added in their place.
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) quilt.Remove(*it);
    joined->CommitTrans();
    quilt.Add(joined);
  }
  QuitModal("");
  return true;
}

// --- per-part state ---

void MoveStartEndPoint::TakeOutlines(bool links) {
  savedpl.clear();
  linkpl.clear();
  newstart.clear();
  newend.clear();
  newsp.clear();
  newep.clear();
  for (const PatternManagerPtr& part : Glob::qmgr->curpats) {
    part->CalcTrans(0);
    const PointList& outline = part->pointstran.front();
    savedpl.push_back(outline);
    newstart.push_back(0);
    // newstart 0 and newend at the size keep each whole outline, which means nothing is cut until
    // a spiral start move.
    newend.push_back(outline.size());
    newsp.push_back(outline.front());
    newep.push_back(outline.back());
    if (links) linkpl.push_back(outline);
  }
  // The first part gets no link, since no part comes before it in the chain.
  if (links && !linkpl.empty()) linkpl.front() = PointList();
}

void MoveStartEndPoint::SetPartList(unsigned k, const PointList& list) {
  PatternManager& part = *Glob::qmgr->curpats[k];
  part.CalcTrans(0);
  // A list that runs on without a break would be sewn into the part's next
  // list: only a part's only list leaves as the new list does.
  const TransitionType::TransitionType leave = part.pointstran.front().TransType();
  part.pointstran.front() = list;
  if (part.pointstran.size() > 1) part.pointstran.front().SetTransType(leave);
  part.pointstran.front().CalcDistanceData();
  part.pointstran.front().CalcDimensions();
  part.CommitTrans();
}

// --- touches ---

void MoveStartEndPoint::RunPoint(entities::Point p) {
  View* view = Glob::view.get();
  // The tolerance converts 20 display pixels into inches; without a view it is 0, so no touch can
  // match.
  const float tolerance = view ? kTouchPixels / view->dpi : 0;
  const int parts = int(savedpl.size());
  // Without a touched part every part is searched; during a drag only part `selected` is, so the
  // drag stays on one outline.
  const int first = selected < 0 ? 0 : selected, last = selected < 0 ? parts - 1 : selected;
  float best = 10000;
  unsigned g = 0;
  for (int k = first; k <= last && k < parts; ++k) {
    const std::vector<entities::Point>& ps = savedpl[k].ps;
    for (size_t j = 1; j < ps.size(); ++j) {
      const float d = entities::Line(ps[j - 1], ps[j]).DistanceTo(p);
      // g is the index of the segment's end point and is always at least 1, so g - 1 below stays
      // valid.
      if (d < best) best = d, g = unsigned(j), selected = k;
    }
  }
  if (!(best < tolerance)) {
    RedrawView();
    return;
  }
  const unsigned k = unsigned(selected);
  const PointList& outline = savedpl[k];
  const entities::Point t = SegmentTarget(outline[g - 1], outline[g], p);
  if (Join() == "Spiral") {
    SpiralStartMove(k, g, t);
  } else {
    // Restarting an open outline would sew a new seam from its end to its start.
    if (!(outline.front() == outline.back())) {
      RedrawView();
      return;
    }
    PointList turned;
    turned.push_back(t);
    turned.ps.insert(turned.ps.end(), outline.ps.begin() + g, outline.ps.end());
    // The rotation runs t, points g to the end, points 1 to g - 1, then t. With P0..P4 where P4
    // equals P0 and g = 2, it gives t, P2, P3, P4, P1, t, with P0 dropped because P4 stands for
    // it.
    turned.ps.insert(turned.ps.end(), outline.ps.begin() + 1, outline.ps.begin() + g);
    turned.push_back(t);
    turned.Optimize(2, 1);
    // savedpl takes the turned outline too, so later touches match the start as it now is.
    savedpl[k] = turned;
    SetPartList(k, turned);
  }
  RedrawView();
}

bool MoveStartEndPoint::OnMouseButtonDown(const SDL_MouseButtonEvent* button) {
  if (curzoomstate == ZoomOff && Glob::view)
    RunPoint(entities::Point(Glob::view->InchX(button->x), Glob::view->InchY(button->y)));
  return true;
}

bool MoveStartEndPoint::OnMouseMotion(const SDL_MouseMotionEvent* motion) {
  if (mouseDown && curzoomstate == ZoomOff && Glob::view)
    RunPoint(entities::Point(Glob::view->InchX(motion->x), Glob::view->InchY(motion->y)));
  return true;
}

bool MoveStartEndPoint::OnMouseButtonUp(const SDL_MouseButtonEvent*) {
  if (curzoomstate == ZoomOff) {
    // The part just touched becomes the one the next line-up chains from.
    lineupref = selected;
    // The part just moved may be lined up from again.
    if (selected == lastlineupref) lastlineupref = -1;
    selected = -1;
  }
  RedrawView();
  // Returning false here, unlike the other touch handlers, lets the release go on to further
  // handling.
  return false;
}

// --- zoom ---

void MoveStartEndPoint::OnZoomOn() {
  HideWidget(kInstructions, false);
  HideWidget(kInstructionsB, false);
  ShowWidget(kZoomLabel, false);
  ShowWidget(kZoomLabelB, false);
  showplusminus = showkeypad = showauxkeypad = false;
  joinsw->SetActive(false, false);
  pathsw->SetActive(false, false);
  ShowScreen();
}

void MoveStartEndPoint::OnZoomOff() {
  HideWidget(kZoomLabel, false);
  HideWidget(kZoomLabelB, false);
  ShowWidget(kInstructions, false);
  ShowWidget(kInstructionsB, false);
}

void MoveStartEndPoint::ZoomFull() {
  QuiltManager& quilt = *Glob::qmgr;
  quilt.CalcDimensions();
  entities::Point low(quilt.minx, quilt.miny), high(quilt.maxx, quilt.maxy);
  // The spiral links can reach beyond the patterns, so the zoom box is widened to take in every
  // non-empty link.
  for (PointList& link : linkpl) {
    if (link.ps.empty()) continue;
    link.CalcDimensions();
    low = entities::Point(std::min(low.x, link.min.x), std::min(low.y, link.min.y));
    high = entities::Point(std::max(high.x, link.max.x), std::max(high.y, link.max.y));
  }
  if (Glob::view) Glob::view->CalcDisplay(low.x, low.y, high.x - low.x, high.y - low.y, true, 10);
}

// --- drawing ---

bool MoveStartEndPoint::OnBlit() {
  View& view = *Glob::view;
  view.DrawQuilt(Color(0x005AA0FFu), false);
  const std::string join = Join();
  if (join == "Jumpstitch" || join == "Tie-Off") {
    CalcOrder();
    const Color col(join == "Jumpstitch" ? 0x32FF32FFu : 0x3232FFFFu);
    const std::vector<PatternManagerPtr>& parts = Glob::qmgr->curpats;
    // In a chosen order, each line joins one part's very last point to the first point of the part
    // that follows it, drawn in the colour of the mode.
    for (size_t i = 1; i < order.size(); ++i)
      view.DrawLine(entities::Line(parts[order[i - 1]]->pointstran.back().back(),
                                   parts[order[i]]->pointstran.front().front()),
                    col, 3);
  } else if (join == "Spiral") {
    CalcOrder();
    // Only spiral mode fills linkpl with non-empty links, so in any other mode nothing is drawn.
    for (PointList& link : linkpl)
      if (!link.ps.empty()) view.DrawPointList(link, gui::core::App::screen, Color(0xFF0000FFu), 3, false);
  }
  return true;
}
