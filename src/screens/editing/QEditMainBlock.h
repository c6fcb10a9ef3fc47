#pragma once
#include "screens/editing/QuiltEditMenu.h"

// The "Add/Edit Block" menu: what to do with the quilt's blocks. Add opens
// the block type chooser; every other choice hands over to the touch
// selection of blocks with its action. The last block is the current one.
class QEditMainBlock : public QuiltEditMenu {
 public:
  QEditMainBlock();

  void CreateScreen() override;
  bool OnShow(bool back) override;

  void UpdateView();
  bool AddClick(gui::widgets::Button* but);
  bool ModifyClick(gui::widgets::Button* but);
  bool CopyClick(gui::widgets::Button* but);
  bool DeleteClick(gui::widgets::Button* but);
  bool RepeatClick(gui::widgets::Button* but);
  bool ConvertBlockClick(gui::widgets::Button* but);
  bool ConvertPatternClick(gui::widgets::Button* but);
  bool FinishedClick(gui::widgets::Button* but);

 private:
  // The touch selection of blocks for `action`, when the quilt has a block.
  static bool SelectBlocksFor(const char* action);
};
