#pragma once
#include "screens/editing/QuiltEditMenu.h"

// The "Add/Edit Pattern" menu: what to do with the quilt's patterns. Most
// choices hand over to the touch selection with an action; Combine, Split
// and Smooth open their tools, Divide picks one single-line pattern and runs
// the divide tool on it. In block editing, Delete and Repeat work on blocks.
// Smooth waits on a second page.
class QEditMainPattern : public QuiltEditMenu {
 public:
  QEditMainPattern();

  void CreateScreen() override;
  bool OnShow(bool back) override;
  void OnScreenLeftRightClick() override;

  void UpdateView();
  bool AddClick(gui::widgets::Button* but);
  bool ModifyClick(gui::widgets::Button* but);
  bool CopyClick(gui::widgets::Button* but);
  bool DeleteClick(gui::widgets::Button* but);
  bool RepeatClick(gui::widgets::Button* but);
  bool CombineClick(gui::widgets::Button* but);
  bool SplitClick(gui::widgets::Button* but);
  bool DivideClick(gui::widgets::Button* but);
  bool SmoothClick(gui::widgets::Button* but);
  bool FinishedClick(gui::widgets::Button* but);

 private:
  // The touch selection for `action` on patterns, when the quilt has one.
  static bool SelectPatternsFor(const char* action);
  // Delete and Repeat: on blocks in block editing, else on patterns.
  static bool SelectPatternsOrBlocksFor(const char* action);
};
