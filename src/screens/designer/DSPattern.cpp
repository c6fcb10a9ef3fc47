/*
 * Builds a menu with a back/help pair, a centred title and three buttons made from one table. Back
 * returns to the main menu, Start New opens the quilt editor's add screen, and Edit Existing opens
 * the pattern selector.
 */
#include "screens/designer/DSPattern.h"

#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/Label.h"

using gui::core::Rect;
using gui::widgets::Button;

void DSPattern::CreateScreen() {
  win.reset(new gui::widgets::Window(name, nullptr, Rect(0, 682, 768, 341), "Window"));
  Glob::ifmgr->AddScreen(this);
  AddBackAndHelpButtons(win.get())->sigClick.connect(this, &DSPattern::BackClick);
  new gui::widgets::Label(win.get(), "instructions.label", Rect(84, 20, 600, 30), "Design/Sew Quilt",
                          gui::widgets::Label::Center);
  const struct {
    const char* name;
    const char* text;
    // A member-function pointer per row lets one loop connect each button to its own handler.
    bool (DSPattern::*click)(Button*);
  } buttons[] = {{"new.but", "Start New", &DSPattern::NewClick},
                 {"edit.but", "Edit Existing", &DSPattern::EditClick},
                 {"sew.but", "Sew Pattern", &DSPattern::SewClick}};
  // Buttons are 57 high and stacked every 70 pixels, so they start at y 122, 192 and 262.
  int y = 122;
  for (const auto& b : buttons) {
    (new Button(win.get(), b.name, Rect(22, y, 354, 57), b.text, mbtype, 20, true, 0))->sigClick.connect(this, b.click);
    y += 70;
  }
}

bool DSPattern::BackClick(Button*) {
  Glob::ifmgr->ShowScreen("MainMenu");
  return true;
}

bool DSPattern::NewClick(Button*) {
  Glob::ifmgr->ShowScreen("QEditAdd");
  return true;
}

// The library browser is not to fit the View to the pattern picked.
bool DSPattern::EditClick(Button*) {
  Glob::ifmgr->curContext->Setl("noautofit", 1);
  Glob::ifmgr->ShowScreen("Selector", "Pattern", "Select");
  return true;
}
