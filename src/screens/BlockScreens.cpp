/*
 * Helpers shared by the block screens. Page slides move every child of a window by one display
 * width and keep screenoffset and subscreen in step. HasOutline recalculates a block's transformed
 * points before it checks them.
 */
#include "screens/BlockScreens.h"

#include "gui/core/App.h"
#include "gui/widgets/SettingsWidget.h"
#include "gui/widgets/Window.h"

namespace blockscreens {

// Before any SDL screen surface exists, the width falls back to kLayoutWidth.
int DisplayWidth() { return gui::core::App::screen ? gui::core::App::screen->w : gui::widgets::kLayoutWidth; }

void SlideToConfigPage(Screen& screen) {
  screen.curzoomstate = Screen::ZoomOff;
  if (screen.win) screen.win->MoveChildren(-DisplayWidth(), 0, true);
  screen.screenoffset = DisplayWidth();
  screen.showkeypad = screen.showauxkeypad = false;
  screen.subscreen = "Config";
}

void SlideToMainPage(Screen& screen) {
  if (screen.win) screen.win->MoveChildren(DisplayWidth(), 0, true);
  screen.screenoffset = 0;
  screen.subscreen.clear();
  screen.showkeypad = screen.showplusminus = false;
}

void SetChoice(gui::widgets::SettingsWidget* widget, const std::string& text) {
  if (widget) widget->SetValString(text, true, true);
}

const std::vector<std::string>& EnabledDisabled() {
  static const std::vector<std::string> values = {"Enabled", "Disabled"};
  return values;
}

bool HasOutline(BlockManager& block) {
  // CalcTrans(0) runs first so that pointstran reflects the block's current points.
  block.CalcTrans(0);
  return !block.pointstran.empty() && block.pointstran[0].size() >= 3;
}

}  // namespace blockscreens
