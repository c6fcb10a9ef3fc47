/*
 * Tracks the blocks the operator picks as no-sew zones inside a container block, which is the
 * quilt's first current block. Start clears the picks and every block's nosewzone flag. Picks come
 * from Toggle, by touch, or from blocks appended to the quilt between ExpectNewBlocks and
 * CollectNewBlocks, and MarkPicked then sets nosewzone on each pick. Free functions fill a block's
 * outline, or everything around it, on the View.
 */
#include "screens/NoSewPicks.h"

#include <algorithm>
#include <cstdio>

#include "app/core/Glob.h"
#include "model/QuiltManager.h"
#include "screens/BlockScreens.h"
#include "view/View.h"

NoSewPicks::NoSewPicks() : blockssizebefore(-1) {}

void NoSewPicks::Start() {
  QuiltManager& quilt = *Glob::qmgr;
  blockssizebefore = -1;
  curblocks.clear();
  // With no current block the container is an empty pointer.
  containerblock = quilt.curblocks.empty() ? BlockManagerPtr() : quilt.curblocks[0];
  for (const BlockManagerPtr& block : quilt.blocks) block->nosewzone = false;
}

// The count is recorded so that blocks appended after it can be collected; -1 means no blocks are
// expected.
void NoSewPicks::ExpectNewBlocks() { blockssizebefore = int(Glob::qmgr->blocks.size()); }

bool NoSewPicks::CollectNewBlocks() {
  if (blockssizebefore < 0) return false;
  const std::vector<BlockManagerPtr>& blocks = Glob::qmgr->blocks;
  // New blocks are expected at the end of the list; for example, 5 blocks before and 7 now adds
  // indices 5 and 6.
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
  // A touch on a block that is already picked removes it, and a touch on any other block adds it.
  auto at = std::find(curblocks.begin(), curblocks.end(), found);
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

void NoSewPicks::FillBlocks() const {
  // The container is filled light green, and each pick is filled light red on top of it.
  if (!Glob::qmgr->curblocks.empty()) FillOutline(*Glob::qmgr->curblocks[0], 192, 255, 192);
  for (const BlockManagerPtr& block : curblocks) FillOutline(*block, 255, 192, 192);
}

bool HoldsPattern(BlockManager& block) {
  // The && runs IsPMInside only for a block with a usable outline.
  return blockscreens::HasOutline(block) && Glob::qmgr->IsPMInside(&block, PointManagerType::PatternManager);
}

void FillOutline(BlockManager& block, Uint8 r, Uint8 g, Uint8 b) {
  if (!Glob::view || !blockscreens::HasOutline(block)) return;
  Glob::view->DrawFilledPolygon(block.pointstran[0], r, g, b);
}

void PaintOutside(BlockManager& block) {
  View* view = Glob::view.get();
  if (!view || !blockscreens::HasOutline(block)) return;
  const PointList& outline = block.pointstran[0];
  // The leftmost outline point is where the path enters the outline, so the connecting edge
  // crosses no part of the block.
  size_t smallxi = 0;
  for (size_t i = 1; i < outline.size(); ++i)
    if (outline[i].x < outline[smallxi].x) smallxi = i;
  // From the leftmost outline point out to the View's left edge, around
  // the View's corners, back in, then once around the outline: the hole
  // the polygon leaves is the block.
  const entities::Point start = outline[smallxi];
  const float left = view->InchX(0), right = view->InchX(view->Width());
  const float top = view->InchY(0), bottom = view->InchY(view->Height());
  PointList outpl;
  outpl.push_back(start);
  for (const entities::Point& p : {entities::Point(left, start.y), entities::Point(left, top),
                                   entities::Point(right, top), entities::Point(right, bottom),
                                   entities::Point(left, bottom), entities::Point(left, start.y)})
    outpl.push_back(p);
  // i runs from 1 through size and wraps by modulo, so each outline point is visited once and the
  // walk ends at start; for 4 points and smallxi 2 the order is 3, 0, 1, 2.
  for (size_t i = 1; i <= outline.size(); ++i) outpl.push_back(outline[(smallxi + i) % outline.size()]);
  outpl.push_back(start);
  view->DrawFilledPolygon(outpl, 255, 255, 255);
}
