#pragma once
#include <string>

#include "screens/blocks/BlockScreens.h"

// Where a pattern about to be chosen goes: the block selected in the quilt,
// another block picked by touch, or a new one. Its configuration page sets
// whether fitting a pattern into the block may flip or rotate it. The one
// show argument, the kind of thing to place, is handed on unchanged.
class AddBlock : public BlockFittingScreen {
 public:
  AddBlock();
  ~AddBlock() override;

  void CreateScreen() override;
  bool OnBlit() override;
  bool OnShow(bool back) override;
  void OnHide(bool back) override;

  bool BackClick(gui::widgets::Button* but);
  bool UseBlockClick(gui::widgets::Button* but);
  bool NewBlockClick(gui::widgets::Button* but);
  bool SelectBlockClick(gui::widgets::Button* but);
};
