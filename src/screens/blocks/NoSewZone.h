#pragma once
#include <string>

#include "screens/blocks/NoSewPicks.h"
#include "screens/base/Screen.h"

// "No Sew Zone Setup": inside the quilt's one selected block, the container,
// the operator picks the blocks its patterns are not to be sewn over, or
// makes new ones. "Finished" marks the picks as no-sew zones and goes on to
// choose a pattern for the container.
class NoSewZone : public Screen {
 public:
  NoSewZone();
  ~NoSewZone() override;

  void CreateScreen() override;
  bool OnBlit() override;
  bool OnMouseButtonDown(const SDL_MouseButtonEvent* button) override;
  bool OnShow(bool back) override;

  bool DigitizeClick(gui::widgets::Button* but);
  bool TraceClick(gui::widgets::Button* but);
  bool ManualClick(gui::widgets::Button* but);
  bool GenerateContourClick(gui::widgets::Button* but);
  bool LoadFromCatalogClick(gui::widgets::Button* but);
  bool FinishClick(gui::widgets::Button* but);

  NoSewPicks picks;

 private:
  // Records the block count, then opens the defining screen.
  void DefineBlock(const std::string& way);
};
