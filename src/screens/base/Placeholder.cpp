/*
 * Gives a screen that is not built yet a minimal window with its name and a back button. It also
 * records each showing so tests can check the navigation.
 */
#include "screens/base/Placeholder.h"

#include "app/core/Glob.h"
#include "gui/widgets/Button.h"
#include "gui/widgets/Label.h"

PlaceholderScreen::PlaceholderScreen(const std::string& screenname, ScreenType type, bool clears)
    : Screen(screenname, type, clears), showcount(0), lastback(false) {}

void PlaceholderScreen::CreateScreen() {
  win.reset(new gui::widgets::Window(name, nullptr, gui::core::Rect(0, 682, 768, 342), "Window"));
  new gui::widgets::BoldLabel(win.get(), "title", gui::core::Rect(0, 20, 768, 40), name,
                              gui::widgets::Label::Center);
  gui::widgets::Button* back = new gui::widgets::Button(win.get(), "back.but", gui::core::Rect(10, 270, 56, 56), "",
                                                        gui::widgets::Button::Back, 20, true, 0);
  // Without an interface manager the back button stays unwired and the screen unregistered, so the
  // screen can be built on its own.
  if (Glob::ifmgr) {
    back->sigClick.connect(Glob::ifmgr.get(), &InterfaceManager::DefaultBackHandler);
    Glob::ifmgr->AddScreen(this);
  }
}

bool PlaceholderScreen::OnShow(bool back) {
  ++showcount;
  lastback = back;
  // With no current context, the copy from the previous showing is kept.
  if (Glob::ifmgr && Glob::ifmgr->curContext) shown = *Glob::ifmgr->curContext;
  return true;
}
