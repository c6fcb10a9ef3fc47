/*
 * Three overloads make a settings editor for a list of strings, an integer range or a float range.
 * Each asks IsScrollSetting whether the type name is exactly "ScrollSetting". If so it builds a
 * ScrollSetting; otherwise it builds a ButtonLabelSetting with the same values.
 */
#include "gui/widgets/NewSettingsWidget.h"

#include <cstdio>

#include "gui/widgets/ButtonLabelSetting.h"
#include "gui/widgets/ScrollSetting.h"

namespace gui {
namespace widgets {

namespace {

// Pixels of sideways drag per value step, given to every ScrollSetting made here.
const int kPixelDist = 10;

bool IsScrollSetting(const std::string& swtype) {
  if (swtype == "ScrollSetting") return true;
  // "ButtonLabel" falls through silently. Any other name, including a differently cased one, is
  // logged before the same fallback.
  if (swtype != "ButtonLabel")
    printf("SettingsWidget::NewSettingsWidget() Reverting to default, unknown swtype: %s\n", swtype.c_str());
  return false;
}

}  // namespace

SettingsWidget* NewSettingsWidget(std::string swtype, Widget* parent, const std::string& name, const core::Rect& r,
                                  std::vector<std::string> values, std::string text, std::string textafter) {
  if (IsScrollSetting(swtype)) return new ScrollSetting(parent, name, r, values, text, textafter, kPixelDist);
  return new ButtonLabelSetting(parent, name, r, values, text, textafter);
}

SettingsWidget* NewSettingsWidget(std::string swtype, Widget* parent, const std::string& name, const core::Rect& r,
                                  int min, int max, int val, int mininc, std::string text, std::string textafter) {
  if (IsScrollSetting(swtype))
    return new ScrollSetting(parent, name, r, min, max, val, mininc, text, textafter, kPixelDist);
  return new ButtonLabelSetting(parent, name, r, min, max, val, mininc, text, textafter);
}

SettingsWidget* NewSettingsWidget(std::string swtype, Widget* parent, const std::string& name, const core::Rect& r,
                                  float min, float max, float val, float mininc, std::string text,
                                  std::string textafter) {
  if (IsScrollSetting(swtype))
    return new ScrollSetting(parent, name, r, min, max, val, mininc, text, textafter, kPixelDist);
  return new ButtonLabelSetting(parent, name, r, min, max, val, mininc, text, textafter);
}

}  // namespace widgets
}  // namespace gui
