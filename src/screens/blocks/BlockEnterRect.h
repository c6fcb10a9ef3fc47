#pragma once
#include <string>

#include "screens/base/Screen.h"

// A rectangular block from a width and a height typed on the keypad.
// "Continue" adds it to the quilt, its upper-left corner at the needle when
// the motion link is up, and hands it to the modify screen to be moved into
// place. The show argument is handed on to the modify screen.
class BlockEnterRect : public Screen {
 public:
  BlockEnterRect();
  ~BlockEnterRect() override;

  void CreateScreen() override;
  bool OnBlit() override;
  bool OnShow(bool back) override;

  bool WidthClick(gui::widgets::Button* but);
  bool HeightClick(gui::widgets::Button* but);
  bool FinishedClick(gui::widgets::Button* but);
  void KeypadClick(std::string key);
  void UpdateView();

  gui::widgets::Button* hbut;
  gui::widgets::Button* wbut;
  // Inches; kept from one visit to the next.
  float width, height;
  // A number is being typed and not yet committed.
  bool entry;
  std::string widthstr, heightstr;
  // The side being entered: "width" or "height".
  std::string mode;

 private:
  // The typed text of the side being entered.
  std::string& Typed();
  // Enters `side` ("width" or "height"): a number typed for the other side
  // is committed, one typed for this side dropped.
  void SwitchTo(const std::string& side);
  // Where the block's centre goes: under the needle's corner, else the
  // middle of what the View shows (zoom lock) or of the quilt.
  entities::Point BlockCentre();
};
