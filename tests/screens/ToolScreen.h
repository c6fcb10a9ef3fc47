#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/core/App.h"
#include "model/QuiltManager.h"
#include "screens/base/Screen.h"
#include "support/AppFixture.h"
#include "view/View.h"

namespace toolbartest {

typedef std::vector<std::string> Calls;

// A screen that offers the tools a test gives it and writes down every hook
// the base calls.
struct ToolScreen : Screen {
  ToolScreen() : Screen("Tools", Window) {}
  void CreateScreen() override {
    win.reset(new gui::widgets::Window(name, nullptr, gui::core::Rect(0, 682, 768, 341), "Window"));
    Glob::ifmgr->AddScreen(this);
  }
  bool OnShow(bool) override {
    if (tools) tools(this);
    return true;
  }
  bool OnMouseButtonDown(const SDL_MouseButtonEvent*) override { return Call("down"); }
  bool OnMouseMotion(const SDL_MouseMotionEvent*) override { return Call("motion"); }
  bool OnMouseButtonUp(const SDL_MouseButtonEvent*) override { return Call("up"); }
  void OnMinusFiftyPercentClick() override { Call("-50%"); }
  void OnZeroPercentClick() override { Call("0%"); }
  void OnPlusFiftyPercentClick() override { Call("+50%"); }
  void OnPlusMinusClick() override { Call("+/-"); }
  void OnLeftClick() override { Call("left"); }
  void OnRightClick() override { Call("right"); }
  void OnUpClick() override { Call("up-arrow"); }
  void OnDownClick() override { Call("down-arrow"); }
  void OnRotateClick(float degrees) override { Call("rotate " + std::to_string(int(degrees))); }
  void OnPlusClick() override {
    Call("plus");
    Screen::OnPlusClick();
  }
  void OnMinusClick() override {
    Call("minus");
    Screen::OnMinusClick();
  }
  void OnViewKeypadEnter(float value) override {
    char text[32];
    snprintf(text, sizeof text, "enter %g", value);
    Call(text);
    Screen::OnViewKeypadEnter(value);
  }
  void OnZoomOn() override { Call("zoom on"); }
  void OnZoomOff() override { Call("zoom off"); }
  void OnMeasureOn() override { Call("measure on"); }
  void OnMeasureOff() override { Call("measure off"); }

  bool Call(const std::string& what) {
    calls.push_back(what);
    return true;
  }
  std::function<void(Screen*)> tools;
  Calls calls;
};

// A touch as the display sends it, through the App: `type` is
// SDL_MOUSEBUTTONDOWN or SDL_MOUSEBUTTONUP.
inline void SendButton(gui::core::App& app, Uint8 type, int x, int y) {
  SDL_Event e = {};
  e.type = type;
  e.button.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.button.x = Uint16(x);
  e.button.y = Uint16(y);
  app.ProcessEvent(e);
}

inline void SendDrag(gui::core::App& app, int x, int y) {
  SDL_Event e = {};
  e.type = SDL_MOUSEMOTION;
  e.motion.type = SDL_MOUSEMOTION;
  e.motion.state = SDL_BUTTON(1);
  e.motion.x = Uint16(x);
  e.motion.y = Uint16(y);
  app.ProcessEvent(e);
}

// Every tool of the toolbar withdrawn.
inline void NoTools(Screen* s) {
  s->showauxbar = s->showzoombut = s->showgridbut = s->showsnapbut = s->showplusminus = s->showrotation = false;
  s->showupdown = s->showleftright = s->showallmoves = s->showoffset = s->showmarkbut = s->showdwellbut = false;
  s->showtrace = s->showmeasurebut = s->showauxkeypad = s->signchange = s->snaponly = false;
}

// The test screen on the program's 768 x 682 View at 20 pixels per inch
// over an empty quilt; touches go through the App as the display sends them.
class ToolbarFixture : public testsupport::GuiAppFixture {
 protected:
  void SetUp() override {
    GuiAppFixture::SetUp();
    Glob::qmgr.reset(new QuiltManager);
    screen = new ToolScreen;
    screen->CreateScreen();
    testing::internal::CaptureStdout();
  }
  // A failure's report was captured with the program's output.
  void TearDown() override {
    const std::string out = testing::internal::GetCapturedStdout();
    if (HasFailure()) fputs(out.c_str(), stderr);
    GuiAppFixture::TearDown();
  }
  // Shows the screen with these tools; the View is drawn once, so the
  // buttons' hit areas are what was drawn.
  void Show(std::function<void(Screen*)> tools) {
    screen->tools = tools;
    Glob::ifmgr->ShowScreen("Tools");
    screen->calls.clear();
    Log();
  }
  void Press(int x, int y) { SendButton(*app, SDL_MOUSEBUTTONDOWN, x, y); }
  void Release(int x, int y) { SendButton(*app, SDL_MOUSEBUTTONUP, x, y); }
  void Tap(int x, int y) {
    Press(x, y);
    Release(x, y);
  }
  void Drag(int x, int y) { SendDrag(*app, x, y); }
  // A point inside a toolbar rectangle, clear of its neighbours' edges.
  static int Mid(const SDL_Rect& r, bool vertical = false) { return vertical ? r.y + r.h / 2 : r.x + r.w / 2; }
  void TapOn(const SDL_Rect& r) { Tap(Mid(r), Mid(r, true)); }
  // What the program wrote since the last call.
  std::string Log() {
    std::string out = testing::internal::GetCapturedStdout();
    testing::internal::CaptureStdout();
    return out;
  }
  Uint32 PixelAt(int x, int y) { return sdl::getpixel(gui::core::App::screen, x, y); }

  ToolScreen* screen = nullptr;
};

}  // namespace toolbartest
