#pragma once
#include <string>

#include "screens/base/Screen.h"

// "Clip Block Preview": previews and commits the clip of the selected
// patterns against the one selected block, as a clipping block (the
// patterns keep what lies inside it) or a no-sew zone (they keep what lies
// outside), by the context's "blocktype". "Discard" changes nothing.
class ClipBlock : public Screen {
 public:
  ClipBlock();
  ~ClipBlock() override;

  void CreateScreen() override;
  bool OnBlit() override;
  bool OnShow(bool back) override;

  bool FinishedClick(gui::widgets::Button* but);
  bool DiscardClick(gui::widgets::Button* but);

  // "blocktype" at the last show.
  std::string blocktype;

 private:
  void ClipToBlock();
  // Clips through a frame around everything selected, so that only the
  // zone's stitches go; patterns wholly inside it leave the quilt.
  void KeepOutOfZone();
  void DrawClipPreview();
  void DrawZonePreview();
};
