/*
 * Keeps the program's screens and a stack of navigation contexts, one context per screen visit,
 * and moves between screens. A screen is found by name in the screens list, or made on first use
 * by the installed screen maker. ShowScreen pushes a context naming the new screen, hides the
 * active screens and shows the new one; DefaultBackHandler pops that context and reshows the
 * screen named by the one below. RunModal also pushes a context, but spins the application's event
 * loop until the modal screen quits, then pops and restores the screen beneath. Lookups by name
 * search the contexts from newest to oldest.
 */
#include "app/InterfaceManager.h"

#include <algorithm>
#include <cstdio>
#include <iostream>

#include "app/core/Glob.h"
#include "gui/core/App.h"
#include "gui/widgets/Button.h"
#include "gui/widgets/Label.h"
#include "gui/widgets/MessageBox.h"
#include "gui/widgets/ScriptedAnswers.h"
#include "gui/widgets/Window.h"
#include "screens/base/Screen.h"

namespace {

// Keeps the non-empty arguments in order: ("a", "", "c", "") gives {"a", "c"}.
std::vector<std::string> NonEmpty(const std::string& a0, const std::string& a1, const std::string& a2,
                                  const std::string& a3) {
  std::vector<std::string> args;
  for (const std::string* a : {&a0, &a1, &a2, &a3})
    if (!a->empty()) args.push_back(*a);
  return args;
}

// Get returns a reference, so its result for a missing name needs a string that outlives the call.
const std::string kEmpty;

}  // namespace

// --- Context ---

void InterfaceManager::Context::Set(const std::string& name, const std::string& value) {
  // Remove clears both lists, so storing a string drops any long of the same name, and Setl does
  // the reverse.
  Remove(name);
  namev.push_back(name);
  valuev.push_back(value);
}

void InterfaceManager::Context::Setl(const std::string& name, long value) {
  Remove(name);
  namevl.push_back(name);
  valuevl.push_back(value);
}

// The returned reference points into valuev and holds only until the next Set or Remove on this
// context.
const std::string& InterfaceManager::Context::Get(const std::string& name) const {
  auto it = std::find(namev.begin(), namev.end(), name);
  return it == namev.end() ? kEmpty : valuev[it - namev.begin()];
}

long InterfaceManager::Context::Getl(const std::string& name) const {
  auto it = std::find(namevl.begin(), namevl.end(), name);
  return it == namevl.end() ? -1 : valuevl[it - namevl.begin()];
}

void InterfaceManager::Context::Remove(const std::string& name) {
  // Walks backwards so that erasing an entry does not skip the next one.
  for (size_t i = namev.size(); i-- > 0;)
    if (namev[i] == name) {
      namev.erase(namev.begin() + i);
      valuev.erase(valuev.begin() + i);
    }
  for (size_t i = namevl.size(); i-- > 0;)
    if (namevl[i] == name) {
      namevl.erase(namevl.begin() + i);
      valuevl.erase(valuevl.begin() + i);
    }
}

// --- InterfaceManager ---

InterfaceManager::ScreenMaker InterfaceManager::screenMaker = nullptr;

void InterfaceManager::SetScreenMaker(ScreenMaker maker) { screenMaker = maker; }

InterfaceManager::InterfaceManager()
    : currentmode(NormalMode),
      logo(nullptr),
      snapbut(nullptr),
      camera(nullptr),
      charger(nullptr),
      nocharger(nullptr),
      showcamera(false),
      msgtext(nullptr) {
  // The message window sits at x 0, y 682, 768 by 341, with the centred label inside it.
  msgwin.reset(new gui::widgets::Window("MsgWin", nullptr, gui::core::Rect(0, 682, 768, 341), "Window"));
  msgtext = new gui::widgets::BoldLabel(msgwin.get(), "MsgText", gui::core::Rect(80, 80, 608, 30), "",
                                        gui::widgets::Label::Center);
  LoadOverlayImages();
  // The destructor clears Glob::progress only if it still points at this manager.
  Glob::progress = this;
}

InterfaceManager::~InterfaceManager() {
  printf("IFMGR::~InterfaceManager()\n");
  if (Glob::progress == this) Glob::progress = nullptr;
  progmb.reset();
  FreeOverlayImages();
  msgtext = nullptr;
  msgwin.reset();
  activescreen.reset();
  screens.clear();
  contextStack.clear();
  curContext.reset();
}

InterfaceManager::ScreenPtr InterfaceManager::GetScreen(const std::string& name) {
  for (const ScreenPtr& s : screens)
    if (s->GetName() == name) return s;
  // A name not yet registered is made through the maker and built with CreateScreen before it is
  // returned.
  Screen* made = screenMaker ? screenMaker(name) : nullptr;
  if (!made) return ScreenPtr();
  made->CreateScreen();
  // A screen whose CreateScreen did not register itself is kept all the same,
  // so it is still made only once.
  if (screens.empty() || screens.back().get() != made) AddScreen(made);
  return screens.back();
}

bool InterfaceManager::AddScreen(Screen* s) {
  if (!s) return false;
  // The manager takes ownership of s. Names are not checked for duplicates, and GetScreen finds
  // the first match.
  return AddScreen(ScreenPtr(s));
}

bool InterfaceManager::AddScreen(ScreenPtr s) {
  if (!s) return false;
  printf("IFMGR::AddScreen(%s)\n", s->GetName().c_str());
  screens.push_back(s);
  return true;
}

void InterfaceManager::PushContext(const std::string& screenname) {
  curContext.reset(new Context);
  // The new context also becomes current until it is popped.
  curContext->Set("screen", screenname);
  contextStack.push_back(curContext);
}

void InterfaceManager::PopContext() {
  curContext.reset();
  contextStack.pop_back();
  // curContext follows the new top of the stack, or stays null when the stack is empty.
  if (!contextStack.empty()) curContext = contextStack.back();
}

InterfaceManager::ScreenPtr InterfaceManager::CurrentContextScreen() {
  if (!curContext) return ScreenPtr();
  return GetScreen(curContext->Get("screen"));
}

void InterfaceManager::HideActiveScreens(bool back) {
  for (size_t i = 0; i < screens.size(); ++i)
    if (screens[i]->isActive()) screens[i]->EventHideHandler(back);
}

bool InterfaceManager::ShowScreen(const std::string& name, const std::vector<std::string>& args) {
  ScreenPtr screen = GetScreen(name);
  if (!screen) {
    printf("IFMGR::ShowScreen(%s) Could not find window: %s\n", name.c_str(), name.c_str());
    return false;
  }
  if (screen->GetScreenType() != Screen::Window) {
    printf("IFMGR::ShowScreen(%s) Screen is not of Window type, cannot use ShowScreen on this screen\n",
           name.c_str());
    return false;
  }
  // A screen that asks for a clean context drops the whole history first, so going back cannot
  // pass it.
  if (screen->GetClearContext()) ClearContext();
  PushContext(name);
  HideActiveScreens(false);
  ShowMessage("");
  activescreen = screen;
  // If the show handler refuses, the manager goes back at once, popping the context just pushed.
  if (!screen->EventShowHandler(false, args)) DefaultBackHandler(nullptr);
  // Drops events queued during the switch so a touch does not reach the new screen.
  PurgeEvents();
  return true;
}

bool InterfaceManager::ShowScreen(const std::string& name, const std::string& a0, const std::string& a1,
                                  const std::string& a2, const std::string& a3) {
  return ShowScreen(name, NonEmpty(a0, a1, a2, a3));
}

bool InterfaceManager::DefaultBackHandler(gui::widgets::Button*) {
  printf("IFMGR::DefaultBackHandler()\n");
  if (!curContext) return true;
  ScreenPtr current = CurrentContextScreen();
  // Back on a modal screen only ends it; RunModal's own exit then pops its context.
  if (current && current->GetScreenType() == Screen::Modal) {
    current->QuitModal("");
    return true;
  }
  std::cout << "IFMGR::DefaultBackHandler() contextStack.size(): " << contextStack.size() << "\n";
  PopContext();
  // Popping the last context leaves nowhere to go, so false is returned with the stack empty.
  if (contextStack.empty()) {
    printf("IFMGR::DefaultBackHandler() FATAL ERROR, context is empty now, don't know where to go back to.\n");
    return false;
  }
  ScreenPtr previous = CurrentContextScreen();
  if (!previous) {
    printf("IFMGR::DefaultBackHandler() Could not find previous screen\n");
    return false;
  }
  HideActiveScreens(true);
  activescreen = previous;
  // true tells the screen it was reached by going back.
  previous->EventShowHandler(true, std::vector<std::string>());
  return true;
}

bool InterfaceManager::DefaultHelpHandler(gui::widgets::Button*) {
  ScreenPtr current = CurrentContextScreen();
  if (current)
    current->ShowHelpScreen();
  else
    printf("IFMGR::DefaultHelpHandler(): Unable to find the current screen pointer to show the help screen\n");
  return true;
}

bool InterfaceManager::ButtonClick(gui::widgets::Button* b) {
  printf("IFMGR::ButtonClick(%s)\n", b ? b->GetName().c_str() : "");
  return true;
}

bool InterfaceManager::RunModal(const std::string& name, std::string* retdata,
                                const std::vector<std::string>& args) {
  std::cout << "IFMGR::RunModal(" << name << ") sizeofscreens: " << screens.size() << "\n";
  ScreenPtr modal = GetScreen(name);
  if (!modal) {
    printf("IFMGR::RunModal(%s) Could not find window: %s\n", name.c_str(), name.c_str());
    return false;
  }
  if (modal->GetScreenType() != Screen::Modal) {
    printf("IFMGR::RunModal(%s) Screen is not of Modal type, cannot use RunModal on this screen\n", name.c_str());
    return false;
  }
  PushContext(name);
  ShowMessage("");
  // Clears any answer left over from an earlier run of a modal.
  modal->SetModalData("");
  if (activescreen && activescreen->GetWindow()) activescreen->GetWindow()->SetVisible(false, false);
  activescreen = modal;
  if (modal->EventShowHandler(false, args)) {
    std::string scripted;
    // A scripted answer for this screen ends the modal at once, before any event is processed.
    if (gui::widgets::ScriptedAnswers::Take(name, &scripted)) modal->QuitModal(scripted);
    gui::core::App* app = gui::core::App::app;
    while (!modal->GetQuitModal()) {
      if (!app) {
        printf("IFMGR::RunModal(%s) No application to run the modal loop\n", name.c_str());
        break;
      }
      // The loop polls without blocking until the screen's quit flag is set.
      app->ProcessNextEventNoBlock();
      // On shutdown it returns at once, leaving the modal's context on the stack.
      if (app->IsShutdown()) return true;
    }
  }
  printf("IFMGR::RunModal() Exiting Modal event queue loop\n");
  modal->EventHideHandler(false);
  PopContext();
  // retdata gets the modal data the screen holds after quitting.
  if (retdata) *retdata = modal->GetModalData();
  // The screen beneath is the one named by the context now on top.
  activescreen = CurrentContextScreen();
  if (activescreen && activescreen->GetWindow()) activescreen->GetWindow()->SetVisible(true, false);
  PurgeEvents();
  return true;
}

bool InterfaceManager::RunModalArgs(const std::string& name, std::string* retdata, const std::string& a0,
                                    const std::string& a1, const std::string& a2, const std::string& a3) {
  return RunModal(name, retdata, NonEmpty(a0, a1, a2, a3));
}

std::string InterfaceManager::GetAll(const std::string& name) const {
  // An empty value counts as absent, so an older context's value shows through. With "file" set to
  // "a" below and to "" above, "a" is returned.
  for (auto it = contextStack.rbegin(); it != contextStack.rend(); ++it) {
    const std::string& value = (*it)->Get(name);
    if (!value.empty()) return value;
  }
  return std::string();
}

long InterfaceManager::GetAlll(const std::string& name) const {
  for (auto it = contextStack.rbegin(); it != contextStack.rend(); ++it) {
    const long value = (*it)->Getl(name);
    // -1 is the not-found mark, so a stored -1 is skipped like a missing entry.
    if (value != -1) return value;
  }
  return -1;
}

int InterfaceManager::RemoveAll(const std::string& name) {
  for (const ContextPtr& c : contextStack) c->Remove(name);
  return 0;
}

int InterfaceManager::ClearContext() {
  // curContext is not reset here; the next PushContext replaces it.
  contextStack.clear();
  return 0;
}

// Goes by the newest non-empty "screen" entry, not by activescreen, and may create that screen.
InterfaceManager::ScreenPtr InterfaceManager::GetActiveScreen() { return GetScreen(GetAll("screen")); }

void InterfaceManager::PurgeEvents() { gui::core::App::PurgeEvents(); }

void InterfaceManager::ShowMessage(const std::string& text) {
  if (!msgwin || !msgtext) return;
  // An empty text hides both the label and the window.
  if (text.empty()) {
    msgtext->SetVisible(false, true);
    msgwin->SetVisible(false, true);
    return;
  }
  msgwin->SetVisible(true, true);
  msgtext->SetText(text, false);
  msgtext->SetVisible(true, true);
  msgtext->Update();
}
