/*
 * Lets the operator build the open quilt's stitching order by touch and buttons, all stored in the
 * quilt's SequenceManager. OnShow resets the screen's state and reinitialises an empty or
 * zero-length order. Touches pass through OnMouseButtonDown or OnMouseMotion to MouseHandler,
 * which puts a pattern in the open position, or, on the "Erase" page, to ToggleRemoval. NextClick
 * then commits that pattern as a continuous join or switches sequencemode to 2 so that Join
 * records the chosen transition. UndoClick, EraseClick and RemoveDoneClick take steps back out,
 * and while recording is set each step's code is appended to keymacro.
 */
#include "screens/sewing/Sequence.h"

#include <algorithm>
#include <cstdio>

#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/MessageBox.h"
#include "gui/widgets/SettingsWidget.h"
#include "model/QuiltManager.h"

namespace {

// A pattern starting closer than this (inches) to the previous end is
// joined without a question.
const float kJoinDistance = 0.05f;

// Neither accessor checks for null; OnShow returns before using them when the quilt or its order
// is missing.
QuiltManager& Quilt() { return *Glob::qmgr; }
SequenceManager& Order() { return *Glob::qmgr->seqmgr; }

// Config1Change stores 1 for "Applied" and -1 for "Ignored", so any non-negative value counts as
// applied.
bool ZoomLockApplied() { return Glob::app->ReadInt("sequence.applyzoomlock") >= 0; }

}  // namespace

// sequencemode stays 0 until OnShow sets 1, and config1sw stays null until CreateScreen builds the
// zoom lock widget, which is why OnShow and Config1Change test it before use.
Sequence::Sequence()
    : Screen("Sequence", Window),
      recording(false),
      autosequence(false),
      sequencemode(0),
      spacemin(0),
      spacemax(0),
      patterntouched(false),
      eraseshown(false),
      showcompleted(false),
      config1sw(nullptr) {
  curgridmode = Grid1;
  curgridstate = GridOff;
}

Sequence::~Sequence() {}

void Sequence::FitQuilt() {
  QuiltManager& quilt = Quilt();
  // Dimensions are recomputed first so that minx, miny, width and height match the current
  // patterns before the view is fitted.
  quilt.CalcDimensions();
  if (Glob::view) Glob::view->CalcDisplay(quilt.minx, quilt.miny, quilt.width, quilt.height, true, 10.0f);
}

// The sewing screen starts a changed order from its beginning.
void Sequence::OrderChanged() {
  Quilt().notsaved = true;
  printf("Sequence: sewing position of SewQuilt reset (savedcurdistance 0.0)\n");
}

bool Sequence::OnShow(bool backpressed) {
  activescreen = "Main";
  selectednames.clear();
  autosequence = false;
  keymacro.clear();
  recording = false;
  spacemax = spacemin = -10000.0f;
  printf("Sequence::OnShow(backpressed: %s)\n", backpressed ? "true" : "false");
  // The screen state above is reset even when this returns false for a missing quilt or order.
  if (!Glob::qmgr || !Glob::qmgr->seqmgr) return false;
  SequenceManager& order = Order();
  printf("Sequence size: %d\n", int(order.patinames.size()));

  if (config1sw) config1sw->SetValString(ZoomLockApplied() ? "Applied" : "Ignored", false, true);
  HideWidget("Sequence.zoom.label", false);
  showzoombut = true;
  curzoomstate = ZoomOff;
  eraseshown = false;
  // Transformed points are refreshed so that picking and drawing use the current geometry.
  for (const PatternManagerPtr& p : Quilt().patterns) p->CalcTrans(0);
  for (const BlockManagerPtr& b : Quilt().blocks) b->CalcTrans(0);
  sequencemode = 1;
  showgridbut = showcrosshairs = showmeasurebut = true;
  patterntouched = false;
  if (Glob::view) Glob::view->showstartend = false;

  order.clipblocks.clear();
  order.tweak = false;
  // An order whose first name is empty is treated like an order of zero length and reinitialised.
  if (!order.patinames.empty() && order.patinames[0].empty()) order.Init();
  if (order.SequenceLengthEstimate() == 0) {
    printf("Sequence: Zero length sequence found, Init called\n");
    order.Init();
  }
  printf("Savedcurdistance in Sequence: %.2f\n", order.curdistance);
  // A positive curdistance means a sewing position exists, so the path is regenerated for
  // DrawOrder, which draws it only in that case.
  if (order.curdistance > 0) order.GenerateSequence();
  UpdateView();
  // eraseshown keeps later UpdateView calls from showing the panto and remove buttons while the
  // erase button is up.
  if (order.patinames.size() > 1) {
    ShowWidget("Sequence.erase.but", false);
    eraseshown = true;
    HideWidget("Sequence.pantosetup.but", false);
  }
  Quilt().CalcDimensions();
  // A zoom never saved (first visit with the lock on) has no scale to bring
  // back: the quilt is fitted instead.
  const bool restore = ZoomLockApplied() && Glob::app->ReadInt("zoomlock") == 1 && Glob::view &&
                       Glob::view->displaystate.dpi > 0;
  if (restore)
    Glob::view->RestoreZoom();
  else
    FitQuilt();
  RedrawView();
  return true;
}

// --- touches ---

bool Sequence::OnMouseButtonDown(const SDL_MouseButtonEvent* button) {
  // Touches are ignored on the configuration page; while zooming or measuring they belong to that
  // tool and only trigger a redraw.
  if (activescreen == "Config") return false;
  if (curzoomstate != ZoomOff || measureon) {
    RedrawView();
    return false;
  }
  if (activescreen == "Erase") return ToggleRemoval(button->x, button->y);
  return MouseHandler(button->x, button->y);
}

bool Sequence::OnMouseMotion(const SDL_MouseMotionEvent* motion) {
  if (activescreen == "Config") return false;
  if (curzoomstate != ZoomOff || measureon) {
    RedrawView();
    return false;
  }
  // Motion counts only while the button is held, so dragging across patterns adds each one in
  // turn.
  if (mouseDown) return MouseHandler(motion->x, motion->y);
  return true;
}

bool Sequence::MouseHandler(int x, int y) {
  // Picks are taken only while choosing patterns, never on the "Erase" page.
  if (sequencemode != 1 || activescreen == "Erase") return true;
  PatternManagerPtr pattern = Quilt().GetPatternNearScreenPoint(TouchOnView(x, y), nullptr, "", kPickPixels);
  if (!pattern) return true;
  SequenceManager& order = Order();
  // A pattern already in the order is ignored, so a drag that passes over it again adds nothing.
  if (order.Contains(pattern)) return true;
  pattern->CalcTrans(0);
  float length = 0;
  // The summed length is used only for the log line.
  for (const PointList& pl : pattern->pointstran) length += pl.Length();
  printf("Sequence::MouseHandler() SequenceLengthEstimate() %f  New pattern length: %f\n",
         order.SequenceLengthEstimate(), length);
  // After the commit, current is decremented, so the touched pattern stays in the open position
  // and waits for "Continue"; patterntouched records this for UpdateView.
  order.SetCurIName(pattern->GetIName());
  order.CommitCur();
  order.current--;

  RedrawView();
  for (const char* hidden : {"Sequence.undo1.but", "Sequence.preview.but", "Sequence.freehandtrainer.but",
                             "Sequence.finished.but", "Sequence.pantosetup.but"})
    HideWidget(hidden, false);
  ShowWidget("Sequence.next.but", false);
  HideWidget("Sequence.erase.but", false);
  ShowWidget("Sequence.swapse.but", false);
  HideWidget("Sequence.remove.but", false);
  eraseshown = false;
  patterntouched = true;
  // A touch that leaves position 1 open (the second pattern) clears the macro and starts
  // recording, so the macro holds the steps from the second pattern onward.
  if (order.current == 1) {
    recording = true;
    keymacro.clear();
  }
  keymacro.push_back(TakeNext);
  return true;
}

// --- confirming and joining ---

bool Sequence::NextClick(gui::widgets::Button*) {
  if (recording) keymacro.push_back(Confirm);
  curzoomstate = ZoomOff;
  measureon = false;
  patterntouched = false;
  if (sequencemode != 1) return true;
  SequenceManager& order = Order();
  // The first pattern has no predecessor, so it is committed as continuous without any distance
  // check.
  if (order.current == 0) {
    order.CommitCur();
    order.SetCurTrans(TransitionType::Continuous);
    UpdateView();
    OrderChanged();
    return true;
  }
  const unsigned i = order.current;
  // The pattern before an unknown or empty one cannot say where it ended:
  // the operator is asked how to travel.
  PatternManagerPtr previous = Quilt().GetPatternByIName(order.GetIName(i - 1));
  PatternManagerPtr next = Quilt().GetPatternByIName(order.GetIName(i));
  printf("PATINAME[%d]: %s\n", int(i), order.GetIName(i).c_str());
  // known stays false unless both patterns have transformed points; the || below then never reads
  // the stale lastend and nextstart.
  bool known = false;
  if (previous && next) {
    printf("PATINAME[%d]: %s\n", int(i - 1), previous->GetIName().c_str());
    previous->CalcTrans(0);
    next->CalcTrans(0);
    printf("After CalcTrans\n");
    if (!previous->pointstran.empty() && previous->pointstran.back().size() > 0 && !next->pointstran.empty() &&
        next->pointstran.front().size() > 0) {
      lastend = previous->pointstran.back().back();
      nextstart = next->pointstran.front().front();
      known = true;
    }
  }
  // With kJoinDistance at 0.05, an end 0.03 inch from the next start is joined continuously, while
  // a gap of 0.2 inch switches to mode 2, where UpdateView shows the transition buttons.
  if (!known || lastend.DistanceTo(nextstart) > kJoinDistance) {
    sequencemode = 2;
    UpdateView();
    return true;
  }
  // Unlike Join, this path does not call OrderChanged.
  order.SetCurTrans(TransitionType::Continuous);
  order.CommitCur();
  sequencemode = 1;
  UpdateView();
  return true;
}

// Records the step code while recording, commits the pending pattern with the given transition and
// returns to choosing mode.
bool Sequence::Join(int code, TransitionType::TransitionType trans) {
  if (recording) keymacro.push_back(code);
  measureon = false;
  curzoomstate = ZoomOff;
  Order().SetCurTrans(trans);
  Order().CommitCur();
  sequencemode = 1;
  UpdateView();
  OrderChanged();
  return true;
}

bool Sequence::ContinuousClick(gui::widgets::Button*) { return Join(JoinContinuous, TransitionType::Continuous); }
bool Sequence::TieDownClick(gui::widgets::Button*) { return Join(JoinTieOff, TransitionType::TieOff); }
bool Sequence::JumpStitchClick(gui::widgets::Button*) { return Join(JoinJump, TransitionType::JumpStitch); }

// Reversing the open pattern's point order swaps its start and end; committing and then
// decrementing keeps it pending, as MouseHandler does.
bool Sequence::SwapSEClick(gui::widgets::Button* but) {
  if (recording) keymacro.push_back(SwapEnds);
  SequenceManager& order = Order();
  const std::string current = order.GetCurIName();
  for (const PatternManagerPtr& p : Quilt().patterns) {
    if (p->GetIName() != current) continue;
    p->ReverseOrder();
    p->CalcTrans(0);
    break;
  }
  order.CommitCur();
  order.current--;
  // A null button skips the redraw.
  if (but) RedrawView();
  return true;
}

// --- taking back ---

bool Sequence::UndoClick(gui::widgets::Button*) {
  // Any undo stops the macro and discards it.
  keymacro.clear();
  recording = false;
  curzoomstate = ZoomOff;
  measureon = false;
  SequenceManager& order = Order();
  order.curdistance = 0;
  // In mode 2 the pending pattern is first committed as a jump stitch and then erased as the last
  // step, so the order returns to choosing mode. In mode 1, position 0 has nothing to erase.
  if (sequencemode == 2) {
    order.SetCurTrans(TransitionType::JumpStitch);
    order.CommitCur();
    if (order.current != 0) order.EraseLast();
    sequencemode = 1;
  } else if (order.current != 0) {
    order.EraseLast();
  }
  UpdateView();
  OrderChanged();
  return true;
}

bool Sequence::EraseClick(gui::widgets::Button*) {
  const std::string answer = gui::widgets::MessageBox("Erase Sequence", true)
                                 .Popup("Do you really want to erase the whole sequence?", "", "No", "Yes", "");
  // Only a plain "Yes" erases: a key or a shut-down ends the box with
  // another answer.
  if (answer != "Yes") return true;
  // The order is emptied, along with the recorded macro.
  Order().Init();
  keymacro.clear();
  UpdateView();
  OrderChanged();
  return true;
}

// --- removing patterns ---

bool Sequence::RemoveClick(gui::widgets::Button*) {
  // Switches to the "Erase" page, where touches go to ToggleRemoval instead of MouseHandler.
  curzoomstate = ZoomOff;
  activescreen = "Erase";
  selectednames.clear();
  showmeasurebut = true;
  measureon = false;
  UpdateView();
  return true;
}

bool Sequence::ToggleRemoval(int x, int y) {
  PatternManagerPtr pattern = Quilt().GetPatternNearScreenPoint(TouchOnView(x, y), nullptr, "", kPickPixels);
  if (!pattern) return true;
  const std::string iname = pattern->GetIName();
  // Matching against the order's names means only a pattern in the order can be marked; touching a
  // marked pattern again unmarks it.
  for (const std::string& name : Order().patinames) {
    if (name != iname) continue;
    auto marked = std::find(selectednames.begin(), selectednames.end(), iname);
    if (marked != selectednames.end())
      selectednames.erase(marked);
    else
      selectednames.push_back(iname);
  }
  // The "Continue" button for removal is shown only while at least one pattern is marked.
  if (selectednames.empty())
    HideWidget("Sequence.removedone.but", false);
  else
    ShowWidget("Sequence.removedone.but", false);
  RedrawView();
  return true;
}

bool Sequence::SelectAllClick(gui::widgets::Button*) {
  curzoomstate = ZoomOff;
  const std::vector<std::string>& names = Order().patinames;
  // Marks every ordered name except the last: an order A, B, C marks A and B, and an empty order
  // marks nothing.
  selectednames.assign(names.begin(), names.empty() ? names.end() : names.end() - 1);
  UpdateView();
  return true;
}

bool Sequence::RemoveDoneClick(gui::widgets::Button*) {
  const std::string answer =
      gui::widgets::MessageBox("MBSureYouWantToRemoveSequence", true)
          .Popup("Are you sure you want to remove", "the selected patterns from the sequence?", "Yes", "No", "");
  if (answer != "Yes") return true;
  SequenceManager& order = Order();
  // Each selected name is removed at its first occurrence in the order, and names no longer
  // present are skipped.
  for (const std::string& name : selectednames) {
    auto at = std::find(order.patinames.begin(), order.patinames.end(), name);
    if (at == order.patinames.end()) continue;
    const size_t index = size_t(at - order.patinames.begin());
    order.patinames.erase(at);
    // The removed position's travel goes with it, so every later pattern
    // keeps the transition it was reached by.
    if (index < order.pattranstype.size()) order.pattranstype.erase(order.pattranstype.begin() + long(index));
    // current drops by one for each removed name, whatever its position, and never below 0:
    // current 4 with two removals becomes 2.
    if (order.current > 0) order.current--;
  }
  // A continuous join whose patterns no longer meet would sew a line across
  // the quilt: the machine jumps there instead.
  for (unsigned i = 1; i < order.patinames.size() && i < order.pattranstype.size(); ++i) {
    if (order.pattranstype[i] != TransitionType::Continuous) continue;
    PatternManagerPtr previous = Quilt().GetPatternByIName(order.patinames[i - 1]);
    PatternManagerPtr next = Quilt().GetPatternByIName(order.patinames[i]);
    // A join whose patterns cannot be found or have no points keeps its transition.
    if (!previous || !next) continue;
    previous->CalcTrans(0);
    next->CalcTrans(0);
    if (previous->pointstran.empty() || next->pointstran.empty() || previous->pointstran.back().size() == 0 ||
        next->pointstran.front().size() == 0)
      continue;
    if (previous->pointstran.back().back().DistanceTo(next->pointstran.front().front()) > kJoinDistance)
      order.pattranstype[i] = TransitionType::JumpStitch;
  }
  // tainted is set on the order itself, since this path does not call OrderChanged.
  order.tainted = true;
  sequencemode = 1;
  activescreen = "Main";
  showmeasurebut = true;
  selectednames.clear();
  UpdateView();
  order.curdistance = 0;
  RedrawView();
  return true;
}

// --- zoom lock ---

int Sequence::Config1Change(std::string newval, std::string) {
  // Any value other than "Ignored" applies the lock. The saved zoom is restored only when zoomlock
  // is non-negative and the view has a positive dpi, whereas OnShow requires zoomlock to be
  // exactly 1.
  if (newval != "Ignored") {
    Glob::app->SetInt("sequence.applyzoomlock", 1);
    if (Glob::app->ReadInt("zoomlock") >= 0 && Glob::view && Glob::view->displaystate.dpi > 0)
      Glob::view->RestoreZoom();
  } else {
    Glob::app->SetInt("sequence.applyzoomlock", -1);
    FitQuilt();
  }
  RedrawView();
  return 0;
}
