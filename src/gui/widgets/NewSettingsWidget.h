#pragma once
#include <string>
#include <vector>

#include "gui/widgets/SettingsWidget.h"

namespace gui {
namespace widgets {

// A value editor of the kind named by `swtype` ("ScrollSetting" or
// "ButtonLabel"; any other name falls back to "ButtonLabel"), made a child
// of `parent`.
SettingsWidget* NewSettingsWidget(std::string swtype, Widget* parent, const std::string& name, const core::Rect& r,
                                  std::vector<std::string> values, std::string text, std::string textafter);
SettingsWidget* NewSettingsWidget(std::string swtype, Widget* parent, const std::string& name, const core::Rect& r,
                                  int min, int max, int val, int mininc, std::string text, std::string textafter);
SettingsWidget* NewSettingsWidget(std::string swtype, Widget* parent, const std::string& name, const core::Rect& r,
                                  float min, float max, float val, float mininc, std::string text,
                                  std::string textafter);

}  // namespace widgets
}  // namespace gui
