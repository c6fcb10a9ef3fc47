#include <cstdio>

#include "app/DideveRid.h"
#include "app/core/Glob.h"
#include "gui/core/App.h"
#include "gui/widgets/Button.h"
#include "gui/widgets/HelpScrollWindow.h"
#include "gui/widgets/Label.h"
#include "gui/widgets/SettingsWidget.h"
#include "screens/base/Screen.h"
#include "view/View.h"

using gui::core::Rect;
using gui::widgets::SettingsWidget;

namespace {

// The help page of a screen: its name, its sub-mode and, past the first
// page of a paged panel, the page number.
std::string HelpFileName(const std::string& name, const std::string& subscreen, int screenoffset) {
  char filename[256];
  if (screenoffset == 0) {
    snprintf(filename, sizeof filename, "data/help/%s%s.help", name.c_str(), subscreen.c_str());
  } else {
    const int displaywidth = gui::core::App::screen ? gui::core::App::screen->w : 768;
    snprintf(filename, sizeof filename, "data/help/%s%s%d.help", name.c_str(), subscreen.c_str(),
             screenoffset / displaywidth);
  }
  return filename;
}

}  // namespace

int Screen::AddSettingsWidget(SettingsWidget* widget) {
  if (!widget) return -1;
  swlist.push_back(widget);
  widget->sigSWClick.connect(this, &Screen::SettingsWidgetClick);
  return 0;
}

// The touched widget becomes the one the toolbar's plus, minus and keypad
// act on; every other active one is let go. The screen hears of the touched
// widget once for itself and once for each widget that lost the state.
int Screen::SettingsWidgetClick(SettingsWidget* widget) {
  printf("Screen::SettingsWidgetClick(%s)\n", widget->GetName().c_str());
  printf("(%s)\n", widget->GetName().c_str());
  showauxkeypad = showkeypad = showplusminus = false;
  for (SettingsWidget* entry : swlist) {
    if (entry == widget) {
      switch (entry->GetValueType()) {
        case gui::widgets::Float:
        case gui::widgets::Integer:
          showauxkeypad = showplusminus = true;
          printf("NUMERIC\n");
          break;
        case gui::widgets::String:
          showplusminus = true;
          printf("STRING\n");
          break;
      }
      entry->SetActive(true, false);
      OnSettingsWidgetActivate(widget);
    } else if (entry->IsActive()) {
      entry->SetActive(false, false);
      OnSettingsWidgetActivate(widget);
    }
  }
  curzoomstate = ZoomOff;
  OnZoomOff();
  if (win) win->Update();
  if (Glob::view) Glob::view->Update();
  return 0;
}

std::string Screen::GetActiveSettingsWidgetName() {
  for (SettingsWidget* entry : swlist)
    if (entry->IsActive()) return entry->GetName();
  return "";
}

int Screen::ShowHelpScreen() {
  if (gui::core::App::app && gui::core::App::app->IsShutdown()) return 0;
  if (helpwin && helpwin->GetChildren().empty()) BuildHelpPage();
  if (!win || !helpwin) {
    fflush(stdout);
    return 0;
  }
  Glob::app->SetInt("helpcount", Glob::app->ReadInt("helpcount") + 1);
  printf("Screen::ShowHelpScreen() Showing help screen for %s\n", name.c_str());
  gui::core::App* app = gui::core::App::app;
  if (app) app->RemoveEventListener(win.get());
  win->SetVisible(false, false);
  if (app) app->AddEventListener(helpwin.get());
  helpwin->SetVisible(true, true);
  fflush(stdout);
  return 0;
}

// Built for the page and sub-mode on show; leaving help empties it again.
void Screen::BuildHelpPage() {
  printf("Screen::ShowHelpScreen() Creating helpwin for screen: %s\n", name.c_str());
  gui::widgets::Button* back = new gui::widgets::Button(helpwin.get(), "help.back.but", Rect(20, 18, 59, 59), "",
                                                        gui::widgets::Button::Back, 20, true, 0);
  back->sigClick.connect(this, &Screen::HelpBackHandler);
  gui::widgets::Label* title = new gui::widgets::Label(helpwin.get(), "helptitle.label", Rect(84, 20, 600, 30),
                                                       "Velmora Help System", gui::widgets::Label::Center);
  if (win)
    if (gui::widgets::Widget* screentitle = FindChildWidget(name + ".title.label"))
      title->SetText(screentitle->GetText(), false);
  const std::string helpfile = HelpFileName(name, subscreen, screenoffset);
  printf("Screen::ShowHelpScreen() Loading Help File: %s\n", helpfile.c_str());
  new gui::widgets::HelpScrollWindow(helpwin.get(), "HelpScrollWindow", Rect(22, 90, 728, 235), helpfile);
  if (Glob::view) Glob::view->DrawFlashArrow(false);
}

bool Screen::HelpBackHandler(gui::widgets::Button*) {
  gui::core::App* app = gui::core::App::app;
  if (helpwin) {
    if (app) app->RemoveEventListener(helpwin.get());
    helpwin->SetVisible(false, false);
  }
  if (win) {
    if (app) app->AddEventListener(win.get());
    win->SetVisible(true, false);
  }
  // The next help request builds the page of the panel page and sub-mode
  // current then.
  if (helpwin)
    for (gui::widgets::Widget* child : helpwin->GetChildren()) helpwin->DeleteChild(child);
  return true;
}

void Screen::ReactivateSettingsWidget() {
  for (SettingsWidget* entry : swlist)
    if (entry->IsActive()) {
      SettingsWidgetClick(entry);
      return;
    }
}
