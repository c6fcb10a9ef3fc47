/*
 * Turns the generated rings into quilt content and leaves the screen. UpdateClick adds echo
 * patterns while staying on the screen: it records the pattern count first so UndoClick can remove
 * them, and restores the selection afterward. FinishClick in echo mode adds the finished echo
 * patterns and goes to the quilt editor; in block mode it hands over to FinishBlock, which makes
 * blocks and picks the next screen from the second screen argument. BackClick confirms before
 * dropping rings, and OnHide restores the selection kept in curpatsbefore.
 */
#include <cstdio>
#include <string>

#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/MessageBox.h"
#include "model/QuiltManager.h"
#include "screens/designer/Contour.h"

namespace {

void ArmPreparingEchoes() { Glob::ifmgr->ShowProgress("Preparing echoes.", 250, 1000, "Cancel", true); }

// The start/end point screen runs only when there are current patterns; its result string is not
// used.
void MoveStartAndEndPoints() {
  std::string result;
  if (!Glob::qmgr->curpats.empty()) Glob::ifmgr->RunModalArgs("MoveStartEndPoint", &result);
}

}  // namespace

// The new patterns go straight onto the quilt's list: the stitching order
// stays as it was and no undo snapshot is taken.
unsigned Contour::AddEchoPatterns(bool finished) {
  QuiltManager& quilt = *Glob::qmgr;
  std::vector<PatternManagerPtr> added;
  unsigned outlines = 0;
  for (const contour::Ring& ring : hulls)
    for (const PointList& outline : ring) {
      // Every outline is counted, including those EchoPattern rejects, so the return can exceed
      // the number of patterns added.
      ++outlines;
      if (PatternManagerPtr pattern = contour::EchoPattern(outline, finished)) {
        quilt.patterns.push_back(pattern);
        added.push_back(pattern);
      }
    }
  // The selection becomes exactly the new patterns, possibly none.
  quilt.curpats = added;
  // Removing the old value first keeps an earlier call's setting from lingering when ring 0 now
  // has a single outline.
  Glob::ifmgr->RemoveAll("multihull");
  multiple = !hulls.empty() && hulls[0].size() > 1;
  if (multiple) Glob::ifmgr->curContext->Setl("multihull", 1);
  return outlines;
}

bool Contour::UpdateClick(gui::widgets::Button*) {
  QuiltManager& quilt = *Glob::qmgr;
  // A copy is taken because AddEchoPatterns overwrites curpats; it is put back after the echoes
  // are added.
  const std::vector<PatternManagerPtr> selection = quilt.curpats;
  curzoomstate = ZoomOff;
  // Recorded before any pattern is added. With 12 patterns and 3 echoes added the quilt has 15,
  // and UndoClick removes patterns from the end until 12 remain.
  lastpatsize = int(quilt.patterns.size());
  OnZoomOff();
  // The start/end point step only runs when more than one outline was seen.
  if (AddEchoPatterns(false) > 1) {
    ArmPreparingEchoes();
    MoveStartAndEndPoints();
  }
  // Rings are dropped so a later Finish cannot add the same echoes twice. With hulls empty,
  // FinishClick in echo mode just opens the quilt editor.
  hulls.clear();
  quilt.curpats = selection;
  UpdateView();
  ShowWidget("Contour.undo.but", true);
  RedrawView();
  return true;
}

bool Contour::UndoClick(gui::widgets::Button*) {
  QuiltManager& quilt = *Glob::qmgr;
  while (quilt.patterns.size() > size_t(lastpatsize)) quilt.Remove(quilt.patterns.back());
  RedrawView();
  HideWidget("Contour.undo.but", true);
  return true;
}

bool Contour::FinishClick(gui::widgets::Button*) {
  printf("Contour::FinishClick()\n");
  // Echo mode is tested first. Block mode also needs the first screen argument to be exactly
  // "Block"; any other case stays on this screen.
  if (EchoMode()) {
    if (!hulls.empty()) {
      AddEchoPatterns(true);
      ArmPreparingEchoes();
      MoveStartAndEndPoints();
    }
    Glob::ifmgr->ShowScreen("QEditMain");
  } else if (!screenargs.empty() && screenargs[0] == "Block") {
    FinishBlock();
  }
  return true;
}

// An outline closed up by an inward gap makes no block: the operator is
// told and stays to change the gap.
void Contour::FinishBlock() {
  QuiltManager& quilt = *Glob::qmgr;
  BlockManagerPtr last;
  for (const contour::Ring& ring : hulls)
    for (const PointList& outline : ring)
      if (BlockManagerPtr block = contour::ContourBlock(outline)) {
        quilt.blocks.push_back(block);
        last = block;
      }
  if (!last) {
    FlashOnView("Contour Failed");
    return;
  }
  // A missing second argument reads as empty and falls through to the blocktype, NoSewZone and
  // quilt-editor cases.
  const std::string leadsto = screenargs.size() > 1 ? screenargs[1] : "";
  InterfaceManager& ifmgr = *Glob::ifmgr;
  if (leadsto == "Pantograph") {
    quilt.SetCurrentBlock(last);
    ifmgr.ShowScreen("Selector", "Pattern", "Pantograph");
  } else if (leadsto == "Pattern") {
    quilt.SetCurrentBlock(last);
    ifmgr.ShowScreen("Selector", "Pattern", "Select");
  } else if (!ifmgr.GetAll("blocktype").empty()) {
    quilt.SetCurrentBlock(last);
    ifmgr.ShowScreen("QScaler", "Block");
  } else if (GetPreviousScreenName() == "NoSewZone") {
    ifmgr.DefaultBackHandler(nullptr);
  } else {
    ifmgr.ShowScreen("QEditMain");
  }
}

bool Contour::BackClick(gui::widgets::Button*) {
  // The question is asked only when rings exist; any answer other than "Yes" keeps the screen
  // open.
  if (!hulls.empty() && gui::widgets::MessageBox("MBSureExit", true)
                                .Popup("Are you sure you want to exit?", "(Your design will be lost)", "Yes", "No",
                                       "") != "Yes")
    return true;
  Glob::ifmgr->ShowScreen("QEditAdd");
  return true;
}

void Contour::OnHide(bool) {
  // Both ring lists are dropped and curpats returns to the saved selection, which is then emptied
  // so a later hide cannot restore it again.
  hulls.clear();
  extrahulls.clear();
  Glob::qmgr->curpats = curpatsbefore;
  curpatsbefore.clear();
}
