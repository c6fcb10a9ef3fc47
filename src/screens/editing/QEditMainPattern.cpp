/*
 * Builds the pattern menu across two pages from one table of buttons. When shown, it enables each
 * action by how many patterns the quilt holds. Clicks go either to the QSelect touch selection
 * with an action word or to a dedicated tool screen. Divide is handled here: it checks that some
 * pattern has exactly one transformed point list, runs a modal selection, and runs the divide tool
 * modally only when exactly one pattern ends up current. It then clears fading and refreshes.
 */
#include "screens/editing/QEditMainPattern.h"

#include <cstdio>
#include <string>

#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/MessageBox.h"
#include "model/PatternManager.h"
#include "model/QuiltManager.h"
#include "view/View.h"

using gui::widgets::Button;

namespace {

const char kPatternRequired[] = "PATTERN REQUIRED!";

// A pattern of one point list is what the divide tool can cut.
bool AnyDividable(QuiltManager& quilt) {
  bool any = false;
  for (const PatternManagerPtr& pattern : quilt.patterns) {
    pattern->CalcTrans(0.0f);
    if (pattern->pointstran.size() == 1)
      any = true;
    else
      printf("DIVIDE ERROR: Pointstran size: %d\n", int(pattern->pointstran.size()));
  }
  return any;
}

}  // namespace

QEditMainPattern::QEditMainPattern() : QuiltEditMenu("QEditMainPattern") {}

void QEditMainPattern::CreateScreen() {
  CreateMenuWindow("Add/Edit Pattern")->sigClick.connect(this, &QEditMainPattern::FinishedClick);
  AddLeftRightButtons();
  const struct {
    const char* child;
    int x, y;
    const char* text;
    bool (QEditMainPattern::*click)(Button*);
  } buttons[] = {
      {"add.but", 22, 122, "Add Pattern", &QEditMainPattern::AddClick},
      {"modify.but", 22, 192, "Modify Pattern(s)", &QEditMainPattern::ModifyClick},
      {"copy.but", 22, 262, "Copy Pattern(s)", &QEditMainPattern::CopyClick},
      {"repeat.but", 264, 192, "Repeat Pattern(s)", &QEditMainPattern::RepeatClick},
      {"deletepattern.but", 264, 122, "Delete Pattern(s)", &QEditMainPattern::DeleteClick},
      {"combine.but", 264, 262, "Combine Patterns", &QEditMainPattern::CombineClick},
      {"split.but", 506, 122, "Split Pattern(s)", &QEditMainPattern::SplitClick},
      {"divide.but", 506, 192, "Divide Pattern", &QEditMainPattern::DivideClick},
      // The second page, one panel width to the right.
      {"smooth.but", 768 + 22, 262, "Smooth Pattern", &QEditMainPattern::SmoothClick},
  };
  for (const auto& b : buttons) AddMenuButton(b.child, b.x, b.y, b.text, b.click);
  AddFinishedButton(&QEditMainPattern::FinishedClick);
}

bool QEditMainPattern::OnShow(bool back) {
  QuiltManager& quilt = *Glob::qmgr;
  UpdateView();
  Glob::ifmgr->RemoveAll("addblockpattern");
  DropEmptyLastBlock(quilt);
  const bool patterns = !quilt.patterns.empty();
  const struct {
    const char* child;
    const char* why;
  } needapattern[] = {
      {"modify.but", "No pattern to modify."},  {"copy.but", "No pattern to copy."},
      {"repeat.but", "No pattern to repeat."},  {"deletepattern.but", "No pattern to delete."},
      {"split.but", "No pattern to split."},    {"smooth.but", "No pattern to smooth."},
      {"divide.but", "No pattern to divide."},
  };
  for (const auto& b : needapattern) EnableWhen(patterns, b.child, b.why);
  // Combine needs two patterns while the others need one, so with exactly one pattern only Combine
  // is disabled.
  EnableWhen(quilt.patterns.size() >= 2, "combine.but", "No patterns to combine.");
  ShowWholeQuilt(quilt);
  UpdateLeftRightButtons();
  // A fresh entry returns the panel to its first page; coming back keeps the page the operator
  // left.
  if (!back) MoveScreenOffsetTo(0, 0, false);
  RedrawView();
  return true;
}

void QEditMainPattern::UpdateView() {
  ResetTools();
  UpdateLeftRightButtons();
  win->Update();
}

void QEditMainPattern::OnScreenLeftRightClick() { UpdateView(); }

bool QEditMainPattern::SelectPatternsFor(const char* action) {
  if (!Require(!Glob::qmgr->patterns.empty(), kPatternRequired)) return false;
  Glob::ifmgr->ShowScreen("QSelect", action, "Pattern");
  return true;
}

bool QEditMainPattern::SelectPatternsOrBlocksFor(const char* action) {
  // Outside block editing this is the plain pattern selection. In block editing the same action
  // goes to QSelect with "Block" and needs a block instead of a pattern.
  if (Glob::ifmgr->currentmode != BlockEditMode) return SelectPatternsFor(action);
  if (!Require(!Glob::qmgr->blocks.empty(), "BLOCK REQUIRED!")) return false;
  Glob::ifmgr->ShowScreen("QSelect", action, "Block");
  return true;
}

bool QEditMainPattern::AddClick(Button*) {
  Glob::ifmgr->ShowScreen("QEditAdd");
  return true;
}

bool QEditMainPattern::ModifyClick(Button*) { return SelectPatternsFor("Modify"); }

bool QEditMainPattern::CopyClick(Button*) { return SelectPatternsFor("Copy"); }

bool QEditMainPattern::DeleteClick(Button*) { return SelectPatternsOrBlocksFor("Delete"); }

bool QEditMainPattern::RepeatClick(Button*) { return SelectPatternsOrBlocksFor("Repeat"); }

bool QEditMainPattern::CombineClick(Button*) {
  if (!Require(Glob::qmgr->patterns.size() >= 2, "MORE PATTERNS NEEDED!")) return false;
  Glob::ifmgr->ShowScreen("Combine");
  return true;
}

bool QEditMainPattern::SplitClick(Button*) {
  // In block editing Split does nothing and reports the click as handled.
  if (Glob::ifmgr->currentmode == BlockEditMode) return true;
  if (!Require(!Glob::qmgr->patterns.empty(), kPatternRequired)) return false;
  Glob::ifmgr->ShowScreen("SplitPattern");
  return true;
}

bool QEditMainPattern::SmoothClick(Button*) {
  if (!Require(!Glob::qmgr->patterns.empty(), kPatternRequired)) return false;
  Glob::ifmgr->ShowScreen("SmoothPattern");
  return true;
}

bool QEditMainPattern::DivideClick(Button*) {
  QuiltManager& quilt = *Glob::qmgr;
  if (!AnyDividable(quilt)) {
    gui::widgets::MessageBox box("MBNoDividePatterns", true);
    box.Popup("There are only complex patterns on the quilt.", "They cannot be divided.", "Ok", "", "");
    return true;
  }
  // Runs modally, so the lines below read the selection the operator left in curpats.
  Glob::ifmgr->RunModalArgs("QSelectModal", nullptr, "PatternSingleClosedPointList", "Divide Pattern",
                            "Select a pattern to divide", "by touching one of its points.");
  // Only a selection of exactly one pattern reaches the divide tool; a cancelled, empty or larger
  // selection skips straight to the clean-up. The divide tool's returned string is not read.
  if (quilt.curpats.size() == 1) {
    std::string unused;
    Glob::ifmgr->RunModalArgs("DividePattern", &unused, "Edit");
  }
  // Fading is cleared whether or not the divide tool ran, and only then does the menu refresh.
  quilt.SetAllFaded(false);
  UpdateView();
  return true;
}

bool QEditMainPattern::FinishedClick(Button*) {
  Glob::ifmgr->ShowScreen("QEditMain");
  return true;
}
