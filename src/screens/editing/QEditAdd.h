#pragma once
#include <string>

#include "screens/base/Screen.h"

// The menu of what can be added to the open quilt: pantograph rows, a
// pattern in a block, a line, echo, path, fan, picture or recorded pattern,
// or a block. Each choice sets the program mode and the context key the next
// screen needs and shows that screen; the menu itself changes nothing.
class QEditAdd : public Screen {
 public:
  QEditAdd();

  void CreateScreen() override;
  bool OnBlit() override;
  bool OnShow(bool back) override;
  void OnHide(bool back) override;

  bool PantographClick(gui::widgets::Button* but);
  bool BlockPatternClick(gui::widgets::Button* but);
  bool LinePatternClick(gui::widgets::Button* but);
  bool FillEchoClick(gui::widgets::Button* but);
  bool PathPatternClick(gui::widgets::Button* but);
  bool FanPatternClick(gui::widgets::Button* but);
  bool PicturePatternClick(gui::widgets::Button* but);
  bool RecordedPatternClick(gui::widgets::Button* but);
  bool AddBlockClick(gui::widgets::Button* but);
  bool BackClick(gui::widgets::Button* but);

  // "main" after every showing.
  std::string activescreen;
  // The panel of the choice buttons; the control window owns it.
  gui::widgets::Widget* screenmain = nullptr;

 private:
  // "AddBlock" when the quilt has a block to use, else "BlockInput".
  static void ShowBlockScreenFor(const std::string& purpose);
  // False, with the flash, when the quilt has no pattern to work on.
  static bool PatternAtHand();
};
