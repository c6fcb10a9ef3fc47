/*
 * Keeps the list of blocks picked during a no-sew set-up and turns it into no-sew marks and fill
 * items. Start clears every nosewzone flag and takes the quilt's first selected block as the
 * container. ExpectNewBlocks and CollectNewBlocks bracket a trip to a defining screen by block
 * count, so blocks appended to the quilt in between join the picks. Toggle adds or removes one
 * block found near a touch, and MarkPicked sets the flags only when the set-up ends.
 */
#include "screens/blocks/NoSewPicks.h"

#include <algorithm>
#include <cstdio>

#include "app/core/Glob.h"
#include "model/QuiltManager.h"
#include "screens/blocks/BlockScreens.h"
#include "view/View.h"

NoSewPicks::NoSewPicks() : blockssizebefore(-1) {}

void NoSewPicks::Start() {
  QuiltManager& quilt = *Glob::qmgr;
  // Cleared here too, so a collect left pending from an earlier set-up cannot add blocks to this
  // one.
  blockssizebefore = -1;
  curblocks.clear();
  containerblock = quilt.curblocks.empty() ? BlockManagerPtr() : quilt.curblocks[0];
  // The flags of every quilt block are cleared, not just the picks, so no block is marked until
  // MarkPicked runs.
  for (const BlockManagerPtr& block : quilt.blocks) block->nosewzone = false;
}

void NoSewPicks::ExpectNewBlocks() { blockssizebefore = int(Glob::qmgr->blocks.size()); }

bool NoSewPicks::CollectNewBlocks() {
  if (blockssizebefore < 0) return false;
  const std::vector<BlockManagerPtr>& blocks = Glob::qmgr->blocks;
  // This relies on new blocks being appended at the end. With 5 recorded and 7 now, indices 5 and
  // 6 are picked. If the quilt shrank below the recorded count, nothing is added.
  for (size_t i = size_t(blockssizebefore); i < blocks.size(); ++i) curblocks.push_back(blocks[i]);
  blockssizebefore = -1;
  return true;
}

bool NoSewPicks::Toggle(int x, int y) {
  QuiltManager& quilt = *Glob::qmgr;
  if (quilt.curblocks.empty()) return false;
  BlockManagerPtr found = quilt.GetBlockNearScreenPoint(TouchOnView(x, y), nullptr, quilt.curblocks[0]->GetIName(), Screen::kPickPixels);
  if (!found) {
    puts("No block found");
    return false;
  }
  auto at = std::find(curblocks.begin(), curblocks.end(), found);
  // A second touch on a picked block removes it, so the list never holds a block twice.
  if (at != curblocks.end()) {
    curblocks.erase(at);
  } else {
    puts("Adding block, updating view");
    curblocks.push_back(found);
  }
  return true;
}

bool NoSewPicks::IsPicked(const BlockManager* block) const {
  for (const BlockManagerPtr& picked : curblocks)
    if (picked.get() == block) return true;
  return false;
}

void NoSewPicks::MarkPicked() {
  for (const BlockManagerPtr& block : curblocks) block->nosewzone = true;
}

void NoSewPicks::AddFills(std::vector<KeptPicture::Item>& items) const {
  // The container's fill is queued before the picks' fills.
  if (!Glob::qmgr->curblocks.empty()) AddOutlineFill(items, *Glob::qmgr->curblocks[0], Color(192, 255, 192));
  for (const BlockManagerPtr& block : curblocks) AddOutlineFill(items, *block, Color(255, 192, 192));
}

bool HoldsPattern(BlockManager& block) {
  return blockscreens::HasOutline(block) && Glob::qmgr->IsPMInside(&block, PointManagerType::PatternManager);
}

void FillOutline(BlockManager& block, Uint8 r, Uint8 g, Uint8 b) {
  if (!Glob::view || !blockscreens::HasOutline(block)) return;
  Glob::view->DrawFilledPolygon(block.pointstran[0], r, g, b);
}

void AddOutlineFill(std::vector<KeptPicture::Item>& items, BlockManager& block, Color col) {
  if (Glob::view && blockscreens::HasOutline(block)) Glob::view->AddFillItem(items, block.pointstran[0], col);
}

void AddPaintOutside(std::vector<KeptPicture::Item>& items, BlockManager& block) {
  if (Glob::view && blockscreens::HasOutline(block)) Glob::view->AddOutsideItems(items, block.pointstran[0]);
}
