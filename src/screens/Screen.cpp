#include "screens/Screen.h"

#include <sys/sysinfo.h>

#include <cstdio>
#include <iostream>

#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/core/App.h"

namespace {

bool AppEnding() { return gui::core::App::app && gui::core::App::app->IsShutdown(); }

long FreeMemoryKb() {
  struct sysinfo info;
  if (sysinfo(&info) != 0) return -1;
  return long(info.freeram / 1024 * info.mem_unit);
}

}  // namespace

Screen::Screen(const std::string& screenname, ScreenType type, bool clears)
    : name(screenname),
      screentype(type),
      clearContext(clears),
      active(false),
      modalquit(false) {}

// The window may still be listed with the App; it must not outlive the entry.
Screen::~Screen() {
  if (win && gui::core::App::app) gui::core::App::app->RemoveEventListener(win.get());
}

bool Screen::EventShowHandler(bool back, std::vector<std::string> newargs) {
  std::cout << "SCR::EventShowHandler(" << name << ") FreeMem: " << FreeMemoryKb();
  for (const std::string& a : newargs) std::cout << " [" << a << "]";
  std::cout << "\n";
  if (AppEnding()) return false;
  if (!back) args = newargs;
  modalquit = false;
  active = true;
  if (!OnShow(back)) {
    std::cout << "OnShow() returned false, go backwards\n";
    return false;
  }
  if (win) {
    if (gui::core::App::app) gui::core::App::app->AddEventListener(win.get());
    win->SetVisible(true, true);
  }
  return true;
}

void Screen::EventHideHandler(bool back) {
  printf("SCR::HideScreen(%s)\n", name.c_str());
  if (AppEnding()) return;
  if (win) win->SetVisible(false, false);
  if (Glob::ifmgr) Glob::ifmgr->HideProgress(false);
  OnHide(back);
  active = false;
  if (win && gui::core::App::app) gui::core::App::app->RemoveEventListener(win.get());
}

bool Screen::EventThreadLoop() {
  if (win && win->NeedsUpdate()) win->Update();
  return OnThreadLoop();
}

void Screen::QuitModal(const std::string& data) {
  if (screentype != Modal)
    printf("Screen(%s)::QuitModal() This is not a Modal screen, not sure why this is being called\n", name.c_str());
  printf("Screen::QuitModal() screen: '%s'\n", name.c_str());
  modalquit = true;
  modaldata = data;
}

// The help panel and its viewer come with the full screen framework; until
// then the request is only logged.
int Screen::ShowHelpScreen() {
  printf("Screen::ShowHelpScreen() no help panel for '%s'\n", name.c_str());
  return -1;
}
