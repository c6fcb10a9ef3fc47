#pragma once
#include <string>

#include "screens/blocks/BlockScreens.h"

// "How do you want to define the block?": sends the operator to the screen
// that makes the outline in the chosen way, handing on the one show
// argument, the purpose of the block, unchanged. A second page holds the
// switches of fitting a pattern into the block.
class BlockInput : public BlockFittingScreen {
 public:
  BlockInput();
  ~BlockInput() override;

  void CreateScreen() override;
  bool OnBlit() override;
  bool OnShow(bool back) override;
  void OnHide(bool back) override;

  bool DigitizeClick(gui::widgets::Button* but);
  bool TraceClick(gui::widgets::Button* but);
  bool ManualClick(gui::widgets::Button* but);
  bool SelectExistingClick(gui::widgets::Button* but);
  bool GenerateContourClick(gui::widgets::Button* but);
  bool LoadFromCatalogClick(gui::widgets::Button* but);

 private:
  // Enables the button, or disables it with the two lines it explains itself with.
  void Allow(const std::string& child, bool allowed, const std::string& line1, const std::string& line2);
};
