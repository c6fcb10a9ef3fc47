#pragma once
#include "screens/base/Screen.h"

// The save menu: what to save out of the open quilt. A block or a pattern is
// picked on the touch selection screen and named on the save screen; the
// quilt is named there directly, or shared on the USB drive; a pattern can be
// exported as a DXF drawing; the work-in-progress quilt gets a dated backup
// copy here. Buttons whose object is missing answer with a message.
class SaveQuiltOrPattern : public Screen {
 public:
  SaveQuiltOrPattern();

  void CreateScreen() override;
  bool OnBlit() override;
  bool OnShow(bool back) override;
  void OnHide(bool back) override;

  bool BackClick(gui::widgets::Button* but);
  bool BlockClick(gui::widgets::Button* but);
  bool PatternClick(gui::widgets::Button* but);
  bool QuiltClick(gui::widgets::Button* but);
  bool SaveBackupClick(gui::widgets::Button* but);
  bool ShareQuiltClick(gui::widgets::Button* but);
  bool DXFPatternClick(gui::widgets::Button* but);

 private:
  // Enabled, or disabled with the message that a touch then shows.
  void Offer(const char* button, bool enabled, const char* why);
};
