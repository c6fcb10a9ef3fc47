/*
 * Creates the screen's window, with no widgets, and registers it with the interface manager.
 */
#include "screens/designer/CrossHatching.h"

#include "app/InterfaceManager.h"
#include "app/core/Glob.h"

void CrossHatching::CreateScreen() {
  win.reset(new gui::widgets::Window(name, nullptr, gui::core::Rect(0, 682, 768, 341), "Window"));
  Glob::ifmgr->AddScreen(this);
}
