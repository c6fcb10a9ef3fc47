/*
 * Runs one modal picking step inside another tool's work. OnShow maps the caller's mode through
 * kPickModes to a base word, Pattern or Block, and writes it back into screenargs[0], so Mode()
 * reads that word from then on; it also sets the multi and select-all flags, clears any selection
 * the mode does not keep, and fades what cannot be picked. Each touch takes the nearest block or
 * pattern within kPickPixels and either toggles it in curblocks or curpats or makes it the only
 * current one. Continue quits with an empty result once something is picked.
 */
#include "screens/editing/QSelectModal.h"

#include <cstdio>
#include <string>

#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "model/BlockManager.h"
#include "model/PatternManager.h"
#include "screens/editing/SelectionPanel.h"
#include "view/View.h"

using gui::core::Rect;
using gui::widgets::Button;

namespace {

// One row per passed mode: the base word it becomes, whether touches toggle a multiple selection,
// and whether Select All is offered.
struct PickMode {
  const char* passed;
  const char* base;
  bool multi;
  bool selectall;
};

// Modes not listed keep their word and pick one object.
const PickMode kPickModes[] = {
    {"PatternMulti", "Pattern", true, false},
    {"PatternMultiSARef", "Pattern", true, true},
    {"PatternMultiSA", "Pattern", true, true},
    {"PatternSingleClosedPointList", "Pattern", false, false},
    {"BlockMulti", "Block", true, false},
    {"BlockMultiSA", "Block", true, true},
};

void FadePatterns(QuiltManager& quilt, bool faded) {
  for (const PatternManagerPtr& pattern : quilt.patterns) pattern->SetFaded(faded);
}

}  // namespace

QSelectModal::QSelectModal()
    : Screen("QSelectModal", Modal), multi(false), selectall(false), managebackgroundimages(false) {
  resetfaded = false;
}

QSelectModal::~QSelectModal() = default;

void QSelectModal::CreateScreen() {
  win.reset(new gui::widgets::Window(name, nullptr, Rect(0, 682, 768, 341), "Window"));
  Glob::ifmgr->AddScreen(this);

  AddBackAndHelpButtons(win.get())->sigClick.connect(this, &QSelectModal::BackClick);
  const selectionpanel::Buttons buttons = selectionpanel::Build(win.get(), 354);
  buttons.done->sigClick.connect(this, &QSelectModal::DoneClick);
  buttons.selectall->sigClick.connect(this, &QSelectModal::SelectAllClick);
  Button* refblock =
      new Button(win.get(), "selectrefblock.but", Rect(22, 192, 354, 57), "Select Reference Block", mbtype, 20, true, 0);
  refblock->sigClick.connect(this, &QSelectModal::SelectRefBlockClick);
  // Both extra buttons start hidden. Only the reference-block mode makes OnShow and UpdateView
  // show them.
  refblock->SetVisible(false, false);
  // Beside the reference-block button: lower down it would run past the
  // panel's edge and over Continue.
  Button* bgimage = new Button(win.get(), "managebgimage.but", Rect(400, 192, 354, 57), "Manage Background Image",
                               mbtype, 20, true, 0);
  bgimage->sigClick.connect(this, &QSelectModal::SelectManageBGImageClick);
  bgimage->SetVisible(false, false);
}

bool QSelectModal::OnShow(bool) {
  // Only an empty list is refused here, because Mode() reads screenargs[0]. UpdateView fills in
  // any of the later texts the caller leaves out.
  if (screenargs.empty()) {
    printf("QSelectModal::OnShow() screenargs.size() is %zu, should be 2 or more\n", screenargs.size());
    return false;
  }
  QuiltManager& quilt = *Glob::qmgr;
  // Cleared on every show, since the same screen object serves run after run.
  multi = selectall = managebackgroundimages = false;
  HideWidget("QSelectModal.selectrefblock.but", false);
  const std::string passed = Mode();
  // No two rows share a passed value, so at most one row matches. Any other mode keeps its word,
  // and multi stays false.
  for (const PickMode& row : kPickModes) {
    if (passed != row.passed) continue;
    screenargs[0] = row.base;
    multi = row.multi;
    selectall = row.selectall;
  }
  // Compares the saved passed mode, since screenargs[0] may now hold the base word.
  if (passed == "PatternMultiSARef") {
    curpatsback = quilt.curpats;
    managebackgroundimages = true;
    // A reference block is offered only when the quilt has two blocks or more.
    if (quilt.blocks.size() >= 2) ShowWidget("QSelectModal.selectrefblock.but", false);
  } else if (passed == "PatternSingleClosedPointList") {
    FadeAllButSingleLists();
  }

  // Pattern mode keeps curblocks and Block mode keeps curpats. Any other mode, such as Any, starts
  // with both cleared.
  if (Mode() != "Block") quilt.curpats.clear();
  if (Mode() != "Pattern") quilt.curblocks.clear();
  if (Mode() == "Block") FadePatterns(quilt, true);
  ToolsForPicking();
  printf("QSelectModal::OnShow() success\n");
  return true;
}

void QSelectModal::FadeAllButSingleLists() {
  QuiltManager& quilt = *Glob::qmgr;
  quilt.SetAllFaded(false);
  for (const PatternManagerPtr& pattern : quilt.patterns) {
    pattern->CalcTrans(0);
    // CalcTrans(0) fills pointstran just before this check. Every pattern whose placed points do
    // not form exactly one list is faded.
    if (pattern->pointstran.size() != 1) {
      pattern->SetFaded(true);
      continue;
    }
    std::vector<entities::Point>& points = pattern->pointstran[0].ps;
    if (points.size() >= 2 && points.front() == points.back()) points.back() = points.front();
  }
}

void QSelectModal::ToolsForPicking() {
  showzoombut = showgridbut = showcrosshairs = true;
  curzoomstate = ZoomOff;
  Glob::view->showstartend = true;
  HideWidget("QSelectModal.done.but", false);
  UpdateView();
}

void QSelectModal::UpdateView() {
  if (curzoomstate == ZoomOff) OnZoomOff();
  // Texts are chosen in three layers: defaults by mode, then the caller's screenargs[1] to [3],
  // then the fixed RefBlock texts over all of them. For example, (Pattern, Choose, Touch one)
  // gives the title Choose and the first line Touch one, and the second line keeps the label's
  // current text.
  std::string title = "Selector", line1 = "Select a pattern or block";
  if (Mode() == "Pattern") {
    title = "Pattern Selector";
    line1 = "Select a pattern.";
  } else if (Mode() == "Block") {
    title = "Block Selector";
    line1 = "Select a block.";
  }
  std::string line2 = GetTextWidget("QSelectModal.instructions2.label");
  if (screenargs.size() >= 2) title = subscreen = screenargs[1];
  if (screenargs.size() >= 3) line1 = screenargs[2];
  if (screenargs.size() >= 4) line2 = screenargs[3];
  if (Mode() == "RefBlock") {
    title = "Reference Block Selector";
    line1 = "Select a reference block";
    line2 = "by touching one of its points.";
  }
  SetTextWidget("QSelectModal.title.label", title, true);
  SetTextWidget("QSelectModal.instructions.label", line1, true);
  SetTextWidget("QSelectModal.instructions2.label", line2, true);
  // Select All shows only for a multiple selection whose mode row allows it.
  if (multi && selectall)
    ShowWidget("QSelectModal.selectall.but", false);
  else
    HideWidget("QSelectModal.selectall.but", false);
  if (managebackgroundimages)
    ShowWidget("QSelectModal.managebgimage.but", false);
  else
    HideWidget("QSelectModal.managebgimage.but", false);
}

bool QSelectModal::OnMouseButtonDown(const SDL_MouseButtonEvent* event) {
  QuiltManager& quilt = *Glob::qmgr;
  // RefBlock picks the same way as Block. In single mode the touched block becomes the only
  // current block and is removed from the quilt and added back. Modes other than these two and
  // Pattern, such as Any, ignore touches.
  if (Mode() == "Block" || Mode() == "RefBlock") {
    BlockManagerPtr block = quilt.GetBlockNearScreenPoint(TouchOnView(event->x, event->y), nullptr, "", kPickPixels);
    if (!block) return true;
    if (multi) {
      selectionpanel::Toggle(quilt.curblocks, block);
    } else {
      quilt.SetCurrentBlock(block);
      quilt.Remove(block);
      quilt.Add(block);
    }
    // Continue is handed whether anything is still picked, so toggling off the last block hides it
    // again.
    selectionpanel::ShowContinueWhen(*this, !quilt.curblocks.empty());
  } else if (Mode() == "Pattern") {
    PatternManagerPtr pattern = quilt.GetPatternNearScreenPoint(TouchOnView(event->x, event->y), nullptr, "", kPickPixels);
    if (!pattern) return true;
    if (multi)
      selectionpanel::Toggle(quilt.curpats, pattern);
    else
      quilt.SetCurrentPattern(pattern);
    selectionpanel::ShowContinueWhen(*this, !quilt.curpats.empty());
  }
  return true;
}

bool QSelectModal::SelectAllClick(Button*) {
  QuiltManager& quilt = *Glob::qmgr;
  if (Mode() == "Pattern") {
    // The whole list replaces the selection. In RefBlock or any other mode only the redraw
    // happens.
    quilt.curpats = quilt.patterns;
    selectionpanel::ShowContinueWhen(*this, !quilt.curpats.empty());
  } else if (Mode() == "Block") {
    quilt.curblocks = quilt.blocks;
    selectionpanel::ShowContinueWhen(*this, !quilt.curblocks.empty());
  }
  RedrawView();
  return true;
}

bool QSelectModal::SelectRefBlockClick(Button*) {
  QuiltManager& quilt = *Glob::qmgr;
  // Turns the running screen into the reference-block step in place. With the flags cleared, the
  // next UpdateView hides Select All and the background-image button. If no pattern is picked, the
  // patterns that were current when the run began are restored from curpatsback.
  screenargs[0] = "RefBlock";
  quilt.curblocks.clear();
  multi = selectall = managebackgroundimages = false;
  HideWidget("QSelectModal.selectrefblock.but", false);
  FadePatterns(quilt, true);
  if (quilt.curpats.empty()) quilt.curpats = curpatsback;
  ToolsForPicking();
  RedrawView();
  return true;
}

bool QSelectModal::SelectManageBGImageClick(Button*) {
  Glob::ifmgr->RunModal("ManageBackgroundImage", nullptr, {});
  return true;
}

bool QSelectModal::DoneClick(Button*) {
  const bool blockmode = Mode() == "Block" || Mode() == "RefBlock";
  // The second and third arguments tell selectionpanel whether the mode picks patterns and whether
  // it is a single-block pick.
  if (selectionpanel::NothingPicked("QSelectModal", Mode() == "Pattern", blockmode && !multi)) return true;
  QuitModal("");
  return true;
}

bool QSelectModal::BackClick(Button*) {
  Glob::qmgr->curpats.clear();
  Glob::qmgr->curblocks.clear();
  QuitModal("back");
  return true;
}

bool QSelectModal::OnBlit() {
  Glob::view->DrawQuilt(Color(0, 90, 160, 255), false);
  const bool blocks = Mode() == "Block" || Mode() == "RefBlock" || Mode() == "Any";
  // Snap points are drawn for the block-picking modes, Any included, and only when the caller also
  // passed a title.
  if (screenargs.size() >= 2 && blocks) Glob::view->DrawBlockSnapPoints();
  return true;
}

void QSelectModal::OnZoomOn() { selectionpanel::ShowZoomHint(*this, true); }

void QSelectModal::OnZoomOff() { selectionpanel::ShowZoomHint(*this, false); }

void QSelectModal::OnHide(bool) {
  // Only the RefBlock step unfades patterns on leaving. The empty check keeps Mode() from reading
  // an element that is not there.
  if (!screenargs.empty() && Mode() == "RefBlock") FadePatterns(*Glob::qmgr, false);
}
