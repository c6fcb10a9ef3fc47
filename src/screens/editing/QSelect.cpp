/*
 * Lets the user choose patterns or blocks for an action, taking exactly two screen arguments read
 * through Action() and Kind(). OnShow empties the selection being made, fades the other kind of
 * object, and calls UpdateView, which takes title, instructions, multi-select and subscreen from
 * the first matching row of kSelectModes. Touches go to PickAny, PickPattern or PickBlock. These
 * edit QuiltManager's curpats and curblocks, which callers read once the modal returns, and show
 * the continue control only while something is selected. BackClick decides whether the selection
 * survives and which screen comes next.
 */
#include "screens/editing/QSelect.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/Button.h"
#include "model/BlockManager.h"
#include "model/PatternManager.h"
#include "model/QuiltManager.h"
#include "screens/editing/SelectionPanel.h"
#include "view/View.h"

using gui::core::Rect;
using gui::widgets::Button;

namespace {

// Any snap point is nearer than this.
const float kSelectFarAway = 100000;

// One row of the selection table.
struct SelectMode {
  const char* action;  // "" matches any action
  const char* kind;    // "" any kind; "other" any kind but "Pattern"
  const char* title;
  const char* instruction;
  int multi;  // 1 true, 0 false, -1 kept
  bool selectall;
  const char* subscreen;
};

// The first row that matches the action and the kind applies. The two
// "SavePattern" rows are told apart by the context key "filetype" before the
// table is searched.
const SelectMode kSelectModes[] = {
    {"Modify", "Pattern", "Modify Pattern", "Select pattern(s) to modify", 1, true, "ModifyPattern"},
    {"Modify", "other", "Modify Block", "Select a block to modify", -1, false, "ModifyBlock"},
    {"Copy", "Pattern", "Copy Pattern", "Select pattern(s) to copy", 1, true, "CopyPattern"},
    {"Copy", "other", "Copy Block", "Select a block to copy", -1, false, "CopyBlock"},
    {"Delete", "Pattern", "Delete Pattern(s)", "Select the pattern(s) you want to delete", 1, true, "DeletePattern"},
    {"Delete", "other", "Delete Block(s)", "Select the block(s) you want to delete", 1, true, "DeleteBlock"},
    {"Repeat", "Pattern", "Repeat Pattern/Block", "Select patterns/blocks to repeat", 1, false, "RepeatPattern"},
    {"Repeat", "other", "Repeat Blocks", "Select blocks to repeat", 1, false, "RepeatBlock"},
    {"ClipBlock", "Block", "Clipping Block", "Please select the clipping block", -1, false, "ClippingBlock"},
    {"NoSewZoneBlock", "Block", "No-Sew Zone", "Please select the no-sew zone block", -1, false, "NoSewBlock"},
    {"ExportPattern", "", "Export Pattern", "Select a pattern to export", -1, false, "ExportPattern"},
    {"SavePattern", "", "Save Pattern", "Select a pattern to save", -1, false, "SavePattern"},
    {"SaveBlock", "Block", "Save Block", "Select a block to save.", -1, false, "SaveBlock"},
    {"Convert", "Block", "Convert To Pattern", "Select the blocks you want to convert", 1, true, "ConvertToPattern"},
    {"ConvertPattern", "Block", "Convert From Pattern", "Select the patterns you want to convert", 1, true,
     "ConvertFromPattern"},
    {"PathPattern", "", "Path Pattern Selection", "Select the path you want to use", 0, false, "PathPattern"},
    {"FanPattern", "", "Fan Pattern Selection", "Select the pattern you want to use", 0, false, "FanPattern"},
    {"", "Block", "Select Block", "Select a block", 0, false, "None"},
    {"", "RefBlock", "Select Reference Block", "Select a block", 0, false, "None"},
};

// For example, action "Delete" with kind "Block" fails the "Pattern" row and matches the "other"
// row. Rows with an empty action match any action, so they serve only as fallbacks after every
// earlier row fails.
bool Matches(const SelectMode& mode, const std::string& action, const std::string& kind) {
  const std::string wanted = mode.kind;
  const bool kindmatches = wanted.empty() || (wanted == "other" ? kind != "Pattern" : kind == wanted);
  return (mode.action[0] == '\0' || action == mode.action) && kindmatches;
}

}  // namespace

QSelect::QSelect() : Screen("QSelect", Window), multi(false) {}

// The back button is wired here. Done and select-all come from the shared selection panel.
void QSelect::CreateScreen() {
  win.reset(new gui::widgets::Window(name, nullptr, Rect(0, 682, 768, 341), "Window"));
  Glob::ifmgr->AddScreen(this);

  AddBackAndHelpButtons(win.get())->sigClick.connect(this, &QSelect::BackClick);
  const selectionpanel::Buttons buttons = selectionpanel::Build(win.get(), 250);
  buttons.done->sigClick.connect(this, &QSelect::DoneClick);
  buttons.selectall->sigClick.connect(this, &QSelect::SelectAllClick);
}

bool QSelect::OnShow(bool) {
  // Anything but exactly two arguments is refused before any state changes.
  if (screenargs.size() != 2) {
    printf("QSelect::OnShow() screenargs.size() is %zu, should be 2\n", screenargs.size());
    return false;
  }
  QuiltManager& quilt = *Glob::qmgr;
  // Repeat empties both lists. Otherwise only the list of the kind being chosen is emptied, and
  // any kind other than "Block" empties the patterns.
  if (Action() == "Repeat") {
    quilt.curpats.clear();
    quilt.curblocks.clear();
  }
  if (Kind() == "Block")
    quilt.curblocks.clear();
  else
    quilt.curpats.clear();
  FadeForMode();

  multi = false;
  curzoomstate = ZoomOff;
  showzoombut = showgridbut = showcrosshairs = true;
  Glob::view->showstartend = true;
  HideWidget("QSelect.done.but", false);
  if (Glob::app->ReadInt("zoomlock") != 1) ZoomFull();
  UpdateView();
  Glob::view->Update();
  return true;
}

// Repeat with a kind other than Block fades nothing. Block kind fades patterns, except for
// ConvertPattern, which picks patterns and so fades blocks like every other case.
void QSelect::FadeForMode() {
  QuiltManager& quilt = *Glob::qmgr;
  if (Action() == "Repeat" && Kind() != "Block") return;
  if (Kind() == "Block" && Action() != "ConvertPattern") {
    for (const PatternManagerPtr& pattern : quilt.patterns) pattern->SetFaded(true);
  } else {
    for (const BlockManagerPtr& block : quilt.blocks) block->SetFaded(true);
  }
}

void QSelect::UpdateView() {
  if (curzoomstate == ZoomOff) OnZoomOff();
  // "Error" stays the subscreen when no row matches or the arguments are wrong.
  subscreen = "Error";
  if (screenargs.size() != 2) {
    printf("QSelect::UpdateView() screenargs.size() is %zu, should be 2\n", screenargs.size());
    return;
  }
  std::string action = Action();
  // A "filetype" context value sends SavePattern to the export row.
  if (action == "SavePattern" && !Glob::ifmgr->GetAll("filetype").empty()) action = "ExportPattern";
  bool selectall = false;
  for (const SelectMode& mode : kSelectModes) {
    if (!Matches(mode, action, Kind())) continue;
    if (mode.action[0] == '\0')
      printf("QSelect::UpdateView() Unable to detemine mode, just checking if we are in block select mode\n");
    SetTextWidget("QSelect.title.label", mode.title, false);
    SetTextWidget("QSelect.instructions.label", mode.instruction, false);
    // OnShow sets multi false just before this, so a -1 row leaves single selection on first show.
    if (mode.multi >= 0) multi = mode.multi == 1;
    selectall = mode.selectall;
    subscreen = mode.subscreen;
    break;
  }
  UpdateWidget("QSelect.title.label");
  UpdateWidget("QSelect.instructions.label");
  SetTextWidget("QSelect.instructions2.label",
                multi ? "by touching one of their points." : "by touching one of its points.", true);
  // Select-all appears only when the row allows both multiple picks and select-all.
  if (multi && selectall)
    ShowWidget("QSelect.selectall.but", false);
  else
    HideWidget("QSelect.selectall.but", false);
}

// Repeat picks any object. ConvertPattern, or any kind but Block, picks patterns. All other cases
// pick blocks.
bool QSelect::OnMouseButtonDown(const SDL_MouseButtonEvent* event) {
  if (Action() == "Repeat")
    PickAny(event->x, event->y);
  else if (Action() == "ConvertPattern" || Kind() != "Block")
    PickPattern(event->x, event->y);
  else
    PickBlock(event->x, event->y);
  return true;
}

// A touched object already current in either list, matched by IName, is removed. Otherwise it is
// appended to the list for its type. An object of any other type changes nothing and leaves the
// continue control as it was.
void QSelect::PickAny(int x, int y) {
  QuiltManager& quilt = *Glob::qmgr;
  PointManager* touched = quilt.GetPointManagerNearScreenPoint(TouchOnView(x, y), PointManagerType::All, nullptr, "", kPickPixels);
  if (!touched) return;
  const std::string iname = touched->GetIName();
  bool wasselected = false;
  for (const PatternManagerPtr& pattern : quilt.curpats) wasselected = wasselected || pattern->GetIName() == iname;
  for (const BlockManagerPtr& block : quilt.curblocks) wasselected = wasselected || block->GetIName() == iname;
  if (wasselected) {
    quilt.RemoveFromCur(touched);
  } else if (touched->type == PointManagerType::PatternManager) {
    quilt.curpats.push_back(quilt.GetPatternByIName(iname));
  } else if (touched->type == PointManagerType::BlockManager) {
    quilt.curblocks.push_back(quilt.GetBlockByIName(iname));
  } else {
    printf("QSelect::OnMouseButtonDown() unable to determine PointManager type\n");
    return;
  }
  selectionpanel::ShowContinueWhen(*this, !quilt.curpats.empty() || !quilt.curblocks.empty());
}

void QSelect::PickPattern(int x, int y) {
  QuiltManager& quilt = *Glob::qmgr;
  entities::Point nearest;
  PatternManagerPtr pattern = quilt.GetPatternNearScreenPoint(TouchOnView(x, y), &nearest, "", kPickPixels);
  if (!pattern) return;
  // A path pattern must have only one point list, so a pattern with more is refused with a flashed
  // message.
  if (Action() == "PathPattern" && pattern->points.size() > 1) {
    Glob::view->FlashMessage("NOT A PATH PATTERN", 500, 32);
    return;
  }
  // Multi-select toggles the touched pattern in or out, while single select replaces the current
  // pattern.
  if (multi) {
    selectionpanel::Toggle(quilt.curpats, pattern);
  } else {
    quilt.SetCurrentPattern(pattern);
  }
  selectionpanel::ShowContinueWhen(*this, !quilt.curpats.empty());
}

// Picks the block owning the snap point nearest the touch, with no distance limit. Any touch hits
// a block whenever some block has snap points.
void QSelect::PickBlock(int x, int y) {
  QuiltManager& quilt = *Glob::qmgr;
  const entities::Point touch(Glob::view->InchX(x), Glob::view->InchY(y));
  BlockManagerPtr nearest;
  float best = kSelectFarAway;
  for (const BlockManagerPtr& block : quilt.blocks) {
    for (const entities::Point& snap : block->GetSnapPoints().ps) {
      const float distance = std::hypot(snap.x - touch.x, snap.y - touch.y);
      if (distance < best) {
        best = distance;
        nearest = block;
      }
    }
  }
  if (multi) {
    // In single mode the current blocks are emptied, and the nearest block goes through Remove and
    // then Add on the quilt.
    if (nearest) selectionpanel::Toggle(quilt.curblocks, nearest);
  } else {
    quilt.curblocks.clear();
    if (nearest) {
      quilt.Remove(nearest);
      quilt.Add(nearest);
    }
  }
  selectionpanel::ShowContinueWhen(*this, !quilt.curblocks.empty());
}

bool QSelect::SelectAllClick(Button*) {
  QuiltManager& quilt = *Glob::qmgr;
  // ConvertPattern with Block kind selects patterns, matching how PickPattern is chosen for it.
  if (Kind() == "Pattern" || (Action() == "ConvertPattern" && Kind() == "Block")) {
    quilt.curpats = quilt.patterns;
    selectionpanel::ShowContinueWhen(*this, !quilt.curpats.empty());
  } else {
    quilt.curblocks = quilt.blocks;
    selectionpanel::ShowContinueWhen(*this, !quilt.curblocks.empty());
  }
  return true;
}

bool QSelect::OnBlit() {
  Glob::view->DrawQuilt(Color(0, 90, 160, 255), false);
  // Block snap points are drawn exactly when touches may pick blocks by them.
  if (Kind() == "Block" || Action() == "Repeat") Glob::view->DrawBlockSnapPoints();
  return true;
}

void QSelect::OnZoomOn() { selectionpanel::ShowZoomHint(*this, true); }

void QSelect::OnZoomOff() { selectionpanel::ShowZoomHint(*this, false); }

void QSelect::OnHide(bool) { Glob::view->SaveZoom(); }

// From SaveQuiltOrPattern the selection is kept. From SplitPattern it is cleared and the default
// back runs. Otherwise it is cleared and the edit main screen for the kind is shown.
bool QSelect::BackClick(Button* but) {
  const std::string previous = GetPreviousScreenName();
  if (previous == "SaveQuiltOrPattern") return Glob::ifmgr->DefaultBackHandler(but);
  if (Kind() == "Pattern")
    Glob::qmgr->curpats.clear();
  else
    Glob::qmgr->curblocks.clear();
  if (previous == "SplitPattern") return Glob::ifmgr->DefaultBackHandler(but);
  Glob::ifmgr->ShowScreen(Kind() == "Pattern" ? "QEditMainPattern" : "QEditMainBlock");
  return true;
}
