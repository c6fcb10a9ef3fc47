#pragma once
#include <string>
#include <vector>

class Screen;

// Screens of several kinds keep a configuration page one display width
// right of their main page, with Enabled/Disabled switches on it.
namespace configpage {

// Slides every child of the screen's window one page to the left (to the
// configuration page) or back to the main page, keeping its page state.
void SlideToConfigPage(Screen& screen);
void SlideToMainPage(Screen& screen);

// A switch showing "Enabled" or "Disabled" for a key that holds 1 when the
// thing is disabled.
const std::vector<std::string>& EnabledDisabled();

}  // namespace configpage
