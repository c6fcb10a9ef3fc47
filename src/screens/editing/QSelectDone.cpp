// Continue on the touch selection screen: the action carried out on the
// selection, and the screen that follows.

#include <cstdio>
#include <string>
#include <vector>

#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/MessageBox.h"
#include "model/BlockManager.h"
#include "model/PatternManager.h"
#include "model/QuiltManager.h"
#include "screens/editing/QSelect.h"
#include "screens/editing/SelectionPanel.h"
#include "view/View.h"

namespace {

// True only when the quilt has neither patterns nor blocks left. After a deletion this sends the
// operator to QEditAdd instead of a menu.
bool IsEmpty(const QuiltManager& quilt) { return quilt.patterns.empty() && quilt.blocks.empty(); }

}  // namespace

bool QSelect::DoneClick(gui::widgets::Button* but) {
  QuiltManager& quilt = *Glob::qmgr;
  const std::string action = Action(), kind = Kind();
  printf("QSelect::DoneClick(): multi: %s screenargs[0]: %s  screenargs[1]: %s\n", multi ? "true" : "false",
         action.c_str(), kind.c_str());
  // When selectionpanel reports nothing picked, nothing is done and the screen stays open. The
  // quilt is marked unsaved only after this check, once for every branch below.
  if (selectionpanel::NothingPicked("QSelect", kind == "Pattern", kind != "Pattern" && !multi)) return true;
  quilt.notsaved = true;

  // The action is tested before the kind, so Convert and ConvertPattern act only with the Block
  // kind. For example, (Convert, Pattern) matches no action, is not Block, and ends at the log
  // line at the bottom.
  if (action == "Modify") {
    HandToPlacement();
  } else if (action == "Copy") {
    CopySelection();
    HandToPlacement();
  } else if (action == "Convert" && kind == "Block") {
    ConvertBlocksToPatterns();
    Glob::ifmgr->ShowScreen("QEditMainBlock");
  } else if (action == "ConvertPattern" && kind == "Block") {
    ConvertPatternsToBlocks();
    Glob::ifmgr->ShowScreen("QEditMainBlock");
  } else if (action == "Delete") {
    DeleteSelection(but);
  } else if (action == "Repeat") {
    Glob::ifmgr->ShowScreen("Repeat", kind);
  } else if (action == "SavePattern" || action == "SaveBlock") {
    const bool pattern = action == "SavePattern";
    // The same choice is passed twice: in lower case into the context as savemode, and capitalised
    // as the Save screen's argument.
    Glob::ifmgr->curContext->Set("savemode", pattern ? "pattern" : "block");
    Glob::ifmgr->ShowScreen("Save", pattern ? "Pattern" : "Block");
  } else if ((action == "ClipBlock" || action == "NoSewZoneBlock") && kind == "Block") {
    Glob::ifmgr->ShowScreen("QScaler", "Block", "Move");
  } else if (action == "PathPattern" || action == "FanPattern") {
    const bool path = action == "PathPattern";
    // Exactly one pattern must be picked. With none or several, only a log line is printed and the
    // screen stays.
    if (quilt.curpats.size() != 1) {
      printf(path ? "QSelect::DoneClick() Pathpattern not selected properly\n"
                  : "QSelect::DoneClick() Fanpattern not selected properly\n");
      return true;
    }
    // Copied into a local first, since Remove may change curpats, which is where the pointer was
    // read from.
    const PatternManagerPtr picked = quilt.curpats[0];
    quilt.Remove(picked);
    quilt.Add(picked);
    if (path)
      Glob::ifmgr->ShowScreen("Selector", "Pattern", "PathPattern");
    else
      Glob::ifmgr->ShowScreen("FanPattern");
  } else if (action == "PicturePattern") {
    if (quilt.curblocks.size() != 1) {
      printf("QSelect::DoneClick() PicturePattern needs one curblock to be selected\n");
      return true;
    }
    Glob::ifmgr->ShowScreen("PicturePattern");
  } else if (kind == "Block") {
    Glob::ifmgr->ShowScreen("Selector", "Pattern",
                            Glob::ifmgr->currentmode == PantographMode ? "Pantograph" : "Select");
  } else {
    printf("QSelect::DoneClick() Unable to find an appropriate action to take\n");
  }
  return true;
}

void QSelect::HandToPlacement() {
  // noautofit is set before QScaler opens. The third argument is Split only when this screen was
  // reached from SplitPattern.
  Glob::ifmgr->curContext->Setl("noautofit", 1);
  Glob::ifmgr->ShowScreen("QScaler", Kind(), GetPreviousScreenName() == "SplitPattern" ? "Split" : "");
}

// The copies lie 10 screen pixels to the right of and above their sources
// and become the selection, in the order of their sources.
void QSelect::CopySelection() {
  QuiltManager& quilt = *Glob::qmgr;
  // InchX turns a screen x into inches, so the difference between two positions 10 pixels apart is
  // the width of 10 pixels in inches at the present zoom.
  const float offset = Glob::view->InchX(20) - Glob::view->InchX(10);
  std::vector<std::string> copies;
  if (Kind() == "Pattern") {
    // The loop walks INames taken before any copy is added. After each Add, the new copy's IName
    // is read from the front of curpats, so this relies on Add putting the added object there. A
    // source whose IName no longer resolves is skipped and gets no copy.
    for (const std::string& iname : quilt.GetCurrentPatternINames()) {
      PatternManagerPtr source = quilt.GetPatternByIName(iname);
      if (!source) continue;
      quilt.Add(new PatternManager(source.get(), offset, offset));
      copies.push_back(quilt.curpats.front()->GetIName());
    }
    quilt.SetCurrentPatterns(copies);
  } else {
    for (const std::string& iname : quilt.GetCurrentBlockINames()) {
      BlockManagerPtr source = quilt.GetBlockByIName(iname);
      if (!source) continue;
      quilt.Add(new BlockManager(source.get(), offset, offset));
      copies.push_back(quilt.curblocks.front()->GetIName());
    }
    quilt.SetCurrentBlocks(copies);
  }
  Glob::view->Update();
}

void QSelect::ConvertBlocksToPatterns() {
  QuiltManager& quilt = *Glob::qmgr;
  // The loop ends only because Remove takes each block out of curblocks. Each block becomes a
  // pattern with no offset.
  while (!quilt.curblocks.empty()) {
    const BlockManagerPtr block = quilt.curblocks.front();
    quilt.Add(new PatternManager(block.get(), 0, 0));
    quilt.Remove(block);
  }
}

// A block outlines the first stitch line of its pattern as placed in the
// quilt. A pattern with nothing placed (clipped away) makes no block: it
// stays in the quilt, deselected.
void QSelect::ConvertPatternsToBlocks() {
  QuiltManager& quilt = *Glob::qmgr;
  while (!quilt.curpats.empty()) {
    const PatternManagerPtr pattern = quilt.curpats.front();
    // CalcTrans(0) fills pointstran before it is read.
    pattern->CalcTrans(0);
    if (pattern->pointstran.empty()) {
      printf("QSelect::DoneClick() pattern '%s' has no placed points, no block made\n", pattern->GetName().c_str());
      // Taking the pattern out of curpats is what lets the loop advance. Without it, the same
      // front pattern would come up forever.
      quilt.RemoveFromCur(pattern.get());
      continue;
    }
    BlockManager* block = new BlockManager;
    // Only the points of pointstran[0] are used; any further stitch lines do not go into the
    // block.
    for (const entities::Point& point : pattern->pointstran[0].ps) block->AddPoint(point);
    block->Close();
    quilt.Add(block);
    quilt.Remove(pattern);
  }
}

void QSelect::DeleteSelection(gui::widgets::Button* but) {
  QuiltManager& quilt = *Glob::qmgr;
  const bool blocks = Kind() == "Block";
  gui::widgets::MessageBox box("MBSureYouWantToDelete", true);
  // Any answer other than Yes leaves the quilt and the selection untouched.
  if (box.Popup("Are you sure you want to delete", blocks ? "the selected blocks?" : "the selected patterns?", "Yes",
                "No", "") != "Yes")
    return;
  if (blocks) {
    while (!quilt.curblocks.empty()) quilt.Remove(quilt.curblocks.front());
    if (IsEmpty(quilt)) {
      Glob::ifmgr->ShowScreen("QEditAdd");
      return;
    }
    // The quilt may now hold only patterns, so a block is made current only if one is left, and it
    // is the last block in the list.
    if (!quilt.blocks.empty()) quilt.curblocks.push_back(quilt.blocks.back());
    Glob::ifmgr->ShowScreen("QEditMainBlock");
    return;
  }
  while (!quilt.curpats.empty()) quilt.Remove(quilt.curpats.front());
  // Going back to SplitPattern through the default back handler happens only while patterns
  // remain; otherwise the pattern menu opens.
  if (IsEmpty(quilt))
    Glob::ifmgr->ShowScreen("QEditAdd");
  else if (GetPreviousScreenName() == "SplitPattern" && !quilt.patterns.empty())
    Glob::ifmgr->DefaultBackHandler(but);
  else
    Glob::ifmgr->ShowScreen("QEditMainPattern");
}
