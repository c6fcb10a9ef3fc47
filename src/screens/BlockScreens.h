#pragma once
#include <string>
#include <vector>

#include "model/BlockManager.h"
#include "screens/Screen.h"

namespace gui {
namespace widgets {
class SettingsWidget;
}  // namespace widgets
}  // namespace gui

// What the block screens share: their two-page control windows, their
// Enabled/Disabled switches and the rules they apply to a block's outline.
namespace blockscreens {

// The width of the drawing surface: one page of a control window.
int DisplayWidth();

// Slides every child of the screen's window one page to the left (to the
// configuration page) or back to the main page, keeping its page state.
void SlideToConfigPage(Screen& screen);
void SlideToMainPage(Screen& screen);

// Selects `text` of a choice widget and tells its listener, as a touch would.
void SetChoice(gui::widgets::SettingsWidget* widget, const std::string& text);
// A switch showing "Enabled" or "Disabled" for a key that holds 1 when the
// thing is disabled.
const std::vector<std::string>& EnabledDisabled();

// Its outline has a list with at least three points: one that can be drawn
// filled or hold patterns.
bool HasOutline(BlockManager& block);

}  // namespace blockscreens
