#pragma once

#include <vector>

#include "model/PatternManager.h"
#include "screens/blocks/NoSewPicks.h"
#include "screens/base/Screen.h"

// "Clip Pattern(s)": clips the selected patterns to the selected block for
// good. The operator may first pick blocks inside it that the patterns
// must not be sewn over, by touch or by making them here. "Finished" clips
// under the stored clip settings, bakes the result and returns to the
// quilt editor.
class ClipPattern : public Screen {
 public:
  ClipPattern();
  ~ClipPattern() override;

  void CreateScreen() override;
  bool OnBlit() override;
  bool OnMouseButtonDown(const SDL_MouseButtonEvent* button) override;
  bool OnShow(bool back) override;

  bool FinishedClick(gui::widgets::Button* but);
  bool GenerateContourClick(gui::widgets::Button* but);
  bool ManualClick(gui::widgets::Button* but);
  bool DigitizeClick(gui::widgets::Button* but);
  bool BackHandler(gui::widgets::Button* but);

  // The picks and the container, as the no-sew set-up keeps them.
  NoSewPicks picks;
  std::vector<PatternManagerPtr> clippats;
};

// Clips each pattern to the block for good: the clipped stitches become
// its points and the clip reference is dropped.
void ClipForGood(const std::vector<PatternManagerPtr>& patterns, BlockManager& block);
