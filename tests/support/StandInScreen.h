#pragma once
// Navigation tests reach their target screens through stand-ins, so they keep
// reading the screen shown whether or not the real screen has been built.

#include <string>

#include "screens/base/Placeholder.h"

namespace testsupport {

// A placeholder registered with Glob::ifmgr under `name`; GetScreen(name)
// hands it out from then on instead of making the real screen.
inline PlaceholderScreen* StandInScreen(const std::string& name, Screen::ScreenType type = Screen::Window,
                                        bool clearsContext = false) {
  PlaceholderScreen* screen = new PlaceholderScreen(name, type, clearsContext);
  screen->CreateScreen();
  return screen;
}

}  // namespace testsupport
