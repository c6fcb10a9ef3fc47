#pragma once
#include "gui/widgets/SettingsWidget.h"

namespace gui {
namespace widgets {

// A value editor drawn as a square button with the value text to its right.
// Touching the square asks to become the screen's active editor; the screen's
// plus, minus and keypad then change the value.
class ButtonLabelSetting : public SettingsWidget {
 public:
  ButtonLabelSetting(Widget* parent, const std::string& name, const core::Rect& r, std::vector<std::string> values,
                     std::string text, std::string textafter);
  ButtonLabelSetting(Widget* parent, const std::string& name, const core::Rect& r, int min, int max, int val,
                     int mininc, std::string text, std::string textafter);
  ButtonLabelSetting(Widget* parent, const std::string& name, const core::Rect& r, float min, float max, float val,
                     float mininc, std::string text, std::string textafter);

  bool ButtonClick(Button* but);
  void Blit() override;

 private:
  void Init(const std::string& text, const std::string& textafter);

  Button* but;
};

}  // namespace widgets
}  // namespace gui
