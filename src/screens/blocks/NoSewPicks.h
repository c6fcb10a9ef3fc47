#pragma once
#include <SDL/SDL.h>

#include <vector>

#include "model/BlockManager.h"
#include "view/KeptPicture.h"

// The blocks a set-up screen picks inside its container block as zones the
// patterns are not sewn over: touched in the quilt, or made on a defining
// screen opened from the set-up and taken when it comes back.
class NoSewPicks {
 public:
  NoSewPicks();

  // A fresh set-up about the quilt's selected block: nothing picked and
  // every no-sew mark of the quilt cleared.
  void Start();
  // A defining screen is about to open: the blocks it adds are taken when
  // the set-up is shown again.
  void ExpectNewBlocks();
  // On the set-up's return: every block added since ExpectNewBlocks is
  // picked. False when no return was pending.
  bool CollectNewBlocks();
  // The other block nearest View pixel (x, y), within 20 pixels, is picked
  // or unpicked; false when there is none.
  bool Toggle(int x, int y);
  bool IsPicked(const BlockManager* block) const;
  // Finished: the picks become no-sew zones.
  void MarkPicked();
  // The container filled light green and the picks light red.
  void AddFills(std::vector<KeptPicture::Item>& items) const;

  BlockManagerPtr containerblock;
  // The picks, in the order picked.
  std::vector<BlockManagerPtr> curblocks;
  // The quilt's block count when a defining screen was opened; -1 when no
  // return is pending.
  int blockssizebefore;
};

// A pattern of the quilt has a point inside the block's closed outline.
bool HoldsPattern(BlockManager& block);
// Fills the block's first outline; a block without an outline of three
// points is left out.
void FillOutline(BlockManager& block, Uint8 r, Uint8 g, Uint8 b);
// The same as an item of the View's kept picture.
void AddOutlineFill(std::vector<KeptPicture::Item>& items, BlockManager& block, Color col);
// The View painted white outside the block's first outline, so that only
// what lies inside it shows: the preview of a clip.
void AddPaintOutside(std::vector<KeptPicture::Item>& items, BlockManager& block);
