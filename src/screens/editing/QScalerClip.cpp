// Clipping the entry patterns to a clipping block, or cutting a no-sew zone
// out of them: a trial, the loss question, the confirmation screen, and the
// clip made permanent or taken back.
#include <cstdio>
#include <cstdlib>

#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/core/App.h"
#include "gui/widgets/MessageBox.h"
#include "gui/widgets/SettingsWidget.h"
#include "model/QuiltManager.h"
#include "screens/editing/QScaler.h"
#include "view/View.h"

namespace {

// The setting key whose value ClipBlock swaps for "None" during the trial clip and puts back right
// after it.
const char kTransitionKey[] = "pattern.clippingtransitiontype";

// Sums the lengths of every transformed point list after a fresh transform, so the figure follows
// the pattern's current clip setting.
float TransformedLength(PointManager& pattern) {
  pattern.CalcTrans(0);
  float length = 0;
  for (PointList& list : pattern.pointstran) length += list.Length();
  return length;
}

// A block with no iname gets a random number as its name, so that a pattern can refer to it
// through clipToBlock; the name is returned either way.
std::string NameOf(BlockManager& block) {
  if (block.iname.empty()) {
    char text[32];
    snprintf(text, sizeof text, "%d", rand());
    block.iname = text;
  }
  return block.iname;
}

// A block with an outline to clip against.
bool HasOutline(const BlockManagerPtr& block) {
  if (!block) return false;
  block->CalcTrans(0);
  return !block->pointstran.empty() && block->pointstran[0].ps.size() >= 3;
}

// The quilt's box grown by an inch on every side, as a closed block.
BlockManagerPtr FrameAroundQuilt() {
  QuiltManager& quilt = *Glob::qmgr;
  BlockManagerPtr frame(new BlockManager);
  quilt.CalcDimensions();
  // One inch beyond the quilt's extent on each side; the fifth point repeats the first to close
  // the outline.
  const float x0 = quilt.minx - 1, y0 = quilt.miny - 1, x1 = quilt.maxx + 1, y1 = quilt.maxy + 1;
  for (const entities::Point& p : {entities::Point(x0, y0), entities::Point(x1, y0), entities::Point(x1, y1),
                                   entities::Point(x0, y1), entities::Point(x0, y0)})
    frame->AddPoint(p);
  frame->CalcTrans(0);
  return frame;
}

}  // namespace

void QScaler::ClipBlock() {
  QuiltManager& quilt = *Glob::qmgr;
  // The current patterns and blocks as they were on entry; FinishClip puts them back when a no-sew
  // confirmation ends with an empty result.
  const std::vector<PatternManagerPtr> savedpats = quilt.curpats;
  const std::vector<BlockManagerPtr> savedblocks = quilt.curblocks;
  const std::string blocktype = Glob::ifmgr->GetAll("blocktype");
  printf("QScaler::ClipBlock() blocktype: %s\n", blocktype.c_str());
  // Every block loses its no-sew flag first, even when no clip follows, so only the block chosen
  // below can end up flagged.
  for (const BlockManagerPtr& block : quilt.blocks) block->nosewzone = false;
  if (blocktype != "clipping" && blocktype != "nosewzone") return;
  // The block to clip against is the current one; without it there is
  // nothing to clip to, and the patterns stay as they are.
  if (!HasOutline(quilt.curblocks.empty() ? BlockManagerPtr() : quilt.curblocks[0])) {
    printf("QScaler::ClipBlock() No current block with an outline, patterns left unclipped\n");
    return;
  }

  const std::string savedtransition = Glob::app->ReadStr(kTransitionKey, "");
  Glob::app->SetStr(kTransitionKey, "None");
  for (const PatternManagerPtr& pattern : quilt.curpats) {
    // Tainted so that each transform is rebuilt from scratch.
    pattern->tainted = true;
    pattern->CalcTrans(0);
  }
  BlockManagerPtr clipblock = quilt.curblocks[0];
  // For a no-sew zone the current block is flagged and the patterns are clipped to a frame
  // enclosing the whole quilt instead; the quilt holds that frame until FinishClip releases it.
  if (blocktype == "nosewzone") {
    clipblock->nosewzone = true;
    clipblock = FrameAroundQuilt();
    quilt.clipblock = clipblock;
  }
  float full = 0, clipped = 0;
  TrialClip(clipblock, &full, &clipped);
  // Only the local reference is dropped; quilt.clipblock still holds a no-sew frame.
  clipblock.reset();
  Glob::app->SetStr(kTransitionKey, savedtransition);

  // When the loss is refused, the clip is taken off, the entry patterns become current again and
  // the screen is shown anew.
  if (!LossCheck(full, clipped)) {
    UnclipClipSet(true);
    OnShow(false);
    return;
  }
  quilt.SetCurrentPatterns(std::vector<std::string>(initialcurpatinames));
  std::string result;
  // The confirmation screen fills result; "accepted" makes the clip permanent in FinishClip.
  Glob::ifmgr->RunModal("ClippingConfirm", &result, std::vector<std::string>());
  // Nothing more is done if the app began shutting down while the modal ran.
  if (gui::core::App::app && gui::core::App::app->IsShutdown()) return;
  Glob::ifmgr->ShowProgress("Updating quilt.", 250, -1, "Cancel", true);
  FinishClip(blocktype, result, savedpats, savedblocks);
}

void QScaler::TrialClip(const BlockManagerPtr& clipblock, float* full, float* clipped) {
  // full gains each pattern's unclipped length and clipped its length once clipToBlock names the
  // block; names that no longer resolve to a pattern are skipped.
  const std::string blockname = NameOf(*clipblock);
  for (const std::string& iname : initialcurpatinames) {
    PatternManagerPtr pattern = Glob::qmgr->GetPatternByIName(iname);
    if (!pattern) continue;
    *full += TransformedLength(*pattern);
    pattern->clipToBlock = blockname;
    pattern->tainted = true;
    *clipped += TransformedLength(*pattern);
  }
}

bool QScaler::LossCheck(float full, float clipped) {
  gui::widgets::MessageBox box("MBClipBlockClipSize", true);
  // limit is the allowed loss in percent. With limit 20, full 10 and clipped 7, 0.8 × 10 = 8
  // exceeds 7, so the prompt appears and its line reads 30%.
  const float limit = config2sw->GetValFloat();
  char line[128];
  snprintf(line, sizeof line, "More than %.0f%c of the selected patterns is being",
           double((1 - clipped / full) * 100), '%');
  // No prompt when it was switched off by "Don't ask" or when the loss stays within the limit.
  if (Glob::app->ReadInt("clipoffpromptdisabled") >= 1 || !((1 - limit / 100) * full > clipped)) return true;
  const std::string answer = box.Popup(line, "clipped off. Do you want to continue?", "Continue", "Cancel", "Don't ask");
  if (answer == "Cancel") return false;
  // "Don't ask" continues, stores the choice and shows it on the config widget.
  if (answer == "Don't ask") {
    Glob::app->SetInt("clipoffpromptdisabled", 1);
    config1sw->SetValString("Disabled", true, true);
  }
  return true;
}

void QScaler::UnclipClipSet(bool makecurrent) {
  QuiltManager& quilt = *Glob::qmgr;
  // With makecurrent the current patterns become exactly the entry patterns that still exist, in
  // entry order.
  if (makecurrent) quilt.curpats.clear();
  for (const std::string& iname : initialcurpatinames) {
    PatternManagerPtr pattern = quilt.GetPatternByIName(iname);
    if (!pattern) continue;
    pattern->clipToBlock.clear();
    pattern->tainted = true;
    pattern->CalcTrans(0);
    if (makecurrent) quilt.curpats.push_back(pattern);
  }
}

void QScaler::FinishClip(const std::string& blocktype, const std::string& result,
                         const std::vector<PatternManagerPtr>& savedpats,
                         const std::vector<BlockManagerPtr>& savedblocks) {
  QuiltManager& quilt = *Glob::qmgr;
  // Accepted commits each entry pattern's clipped transform; any other result clears the clip, and
  // only a clipping rebuilds the current patterns.
  const bool accepted = result == "accepted";
  if (accepted) {
    for (const std::string& iname : initialcurpatinames)
      if (PatternManagerPtr pattern = quilt.GetPatternByIName(iname)) pattern->CommitTrans();
  } else {
    UnclipClipSet(blocktype == "clipping");
  }
  // For a clipping, an empty result shows this screen again and any other unaccepted result
  // returns to the block editor.
  if (blocktype == "clipping") {
    if (accepted) {
      Glob::ifmgr->HideProgress(false);
      quilt.RemoveEmptyCalcedPatterns();
      Glob::ifmgr->ShowScreen("QEditMainBlock");
    } else if (result.empty()) {
      printf("Restoring curpats and curblocks\n");
      OnShow(false);
    } else {
      Glob::ifmgr->ShowScreen("QEditMainBlock");
    }
    return;
  }
  // For a no-sew zone, an empty result restores the patterns and blocks saved before the clip and
  // stays here with a redraw.
  if (result.empty()) {
    printf("Restoring curpats and curblocks\n");
    quilt.curpats = savedpats;
    quilt.curblocks = savedblocks;
  }
  Glob::ifmgr->HideProgress(false);
  // The frame built around the quilt is released here.
  quilt.clipblock.reset();
  quilt.RemoveEmptyCalcedPatterns();
  if (!result.empty())
    Glob::ifmgr->ShowScreen("QEditMainBlock");
  else
    RedrawView();
}
