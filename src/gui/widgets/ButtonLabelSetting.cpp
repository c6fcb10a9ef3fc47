/*
 * A settings editor drawn as a square button with the value text to its right. Each constructor
 * gives SettingsWidget its value kind (a list of strings, an integer range or a float range) and
 * then runs the shared Init. A touch on the square calls ButtonClick, which makes this editor
 * active and reports it on sigSWClick.
 */
#include "gui/widgets/ButtonLabelSetting.h"

#include <iostream>

namespace gui {
namespace widgets {

ButtonLabelSetting::ButtonLabelSetting(Widget* parentWidget, const std::string& widgetName, const core::Rect& r,
                                       std::vector<std::string> entries, std::string before, std::string after)
    : SettingsWidget(String, parentWidget, widgetName, r, entries, true) {
  Init(before, after);
}

ButtonLabelSetting::ButtonLabelSetting(Widget* parentWidget, const std::string& widgetName, const core::Rect& r,
                                       int min, int max, int val, int mininc, std::string before, std::string after)
    : SettingsWidget(Integer, parentWidget, widgetName, r, min, max, val, mininc, false) {
  Init(before, after);
}

ButtonLabelSetting::ButtonLabelSetting(Widget* parentWidget, const std::string& widgetName, const core::Rect& r,
                                       float min, float max, float val, float mininc, std::string before,
                                       std::string after)
    : SettingsWidget(Float, parentWidget, widgetName, r, min, max, val, mininc, false) {
  Init(before, after);
}

void ButtonLabelSetting::Init(const std::string& before, const std::string& after) {
  text = before;
  textafter = after;
  // The square is rect.h pixels on a side at the top-left, which is why Blit starts the value text
  // rect.h + 10 pixels in.
  but = new Button(this, "but", core::Rect(0, 0, rect.h, rect.h), "", Standard, 20, true, 0);
  but->sigClick.connect(this, &ButtonLabelSetting::ButtonClick);
  SetFontSize(20);
  BoundsCheck();
}

bool ButtonLabelSetting::ButtonClick(Button*) {
  std::cout << "ButtonLabelSettings::ButtonClick() Name: " << GetFullName() << "\n";
  BoundsCheck();
  // An active editor draws its value in red.
  SetActive(true, false);
  sigSWClick(this);
  return true;
}

void ButtonLabelSetting::Blit() {
  if (active)
    font->SetColor(char(255), 0, 0);
  else
    font->SetColor(char(255), char(255), char(255));
  // Centred vertically: a 40-pixel row with a 20-pixel font puts the text 10 pixels down.
  font->Blit(ValueText(), dstrect.x + rect.h + 10, dstrect.y + (rect.h - font->GetHeight()) / 2);
}

}  // namespace widgets
}  // namespace gui
