// Control panels wider than the display lie in pages side by side; paging
// slides every moveable widget of the window sideways, easing out. The arrows
// are not moveable, so they stay where they are.
#include <iostream>

#include "gui/core/App.h"
#include "mrlib/Timer.h"
#include "screens/base/ConfigPage.h"
#include "screens/base/Screen.h"

namespace {

const char* const kRightArrow = "right.arrow";
const char* const kLeftArrow = "left.arrow";
const int kFrameMs = 50;

void SetArrowVisible(gui::widgets::Window* window, const char* arrow, bool visible) {
  for (gui::widgets::Widget* child : window->GetChildren())
    if (child->GetName() == arrow) child->SetVisible(visible, false);
}

}  // namespace

void Screen::AddLeftRightButtons() {
  struct Arrow {
    const char* name;
    Sint16 x;
    const char* caption;
    bool (Screen::*handler)(gui::widgets::Button*);
  };
  const Arrow arrows[] = {{kRightArrow, 698, ">>", &Screen::DefaultScreenRightHandler},
                          {kLeftArrow, 22, "<<", &Screen::DefaultScreenLeftHandler}};
  for (const Arrow& arrow : arrows) {
    gui::widgets::Button* button = new gui::widgets::Button(
        win.get(), arrow.name, gui::core::Rect(arrow.x, 80, 56, 35), arrow.caption, gui::widgets::Button::Standard,
        20, true, 0);
    button->sigClick.connect(this, arrow.handler);
    button->SetMoveable(false);
  }
}

bool Screen::IsScreenLeftAvailable() {
  if (!win) return false;
  for (gui::widgets::Widget* child : win->GetChildren())
    if (child->GetRect().x < 0) return true;
  return false;
}

bool Screen::IsScreenRightAvailable() {
  if (!win) return false;
  const int w = DisplayWidth();
  for (gui::widgets::Widget* child : win->GetChildren())
    if (child->GetRect().x > w) return true;
  return false;
}

void Screen::UpdateLeftRightButtons() {
  SetArrowVisible(win.get(), kRightArrow, IsScreenRightAvailable() && showleftrightbuttons);
  SetArrowVisible(win.get(), kLeftArrow, IsScreenLeftAvailable() && showleftrightbuttons);
  std::cout << "\n";
}

// Blocks the program for at least (steps - 2) frames of 50 ms; the last move
// takes up what the truncated frame steps left.
void Screen::MoveScreenOffsetTo(int screenoffsetdst, int steps, bool update) {
  if (!win || screenoffsetdst == screenoffset) return;
  OnScreenLeftRightClick();
  SetArrowVisible(win.get(), kRightArrow, false);
  SetArrowVisible(win.get(), kLeftArrow, false);
  const int distance = screenoffsetdst - screenoffset;
  double lastper = 0;
  for (int i = 1; i <= steps - 2; ++i) {
    double per = double(steps * steps - (steps - i) * (steps - i)) / double(steps * steps);
    if (per > 1) per = 1;
    mrlib::Timer frame;
    const int e = int((per - lastper) * distance);
    win->MoveChildren(-e, 0, update);
    screenoffset += e;
    frame.sleepuntilms(kFrameMs);
    lastper = per;
  }
  win->MoveChildren(screenoffset - screenoffsetdst, 0, update);
  screenoffset = screenoffsetdst;
  std::cout << "MoveScreenOffsetTo(): Final screenoffset: " << screenoffset << "\n";
  UpdateLeftRightButtons();
  OnPostScreenLeftRightClick();
}

bool Screen::DefaultScreenLeftHandler(gui::widgets::Button*) {
  std::cout << "Screen::DefaultScreenLeftHandler()\n";
  if (IsScreenLeftAvailable()) MoveScreenOffsetTo(screenoffset - DisplayWidth(), 10, true);
  return true;
}

bool Screen::DefaultScreenRightHandler(gui::widgets::Button*) {
  std::cout << "Screen::DefaultScreenRightHandler()\n";
  if (IsScreenRightAvailable()) MoveScreenOffsetTo(screenoffset + DisplayWidth(), 10, true);
  return true;
}

namespace configpage {

void SlideToConfigPage(Screen& screen) {
  screen.curzoomstate = Screen::ZoomOff;
  if (screen.win) screen.win->MoveChildren(-Screen::DisplayWidth(), 0, true);
  screen.screenoffset = Screen::DisplayWidth();
  screen.showkeypad = screen.showauxkeypad = false;
  screen.subscreen = "Config";
}

void SlideToMainPage(Screen& screen) {
  if (screen.win) screen.win->MoveChildren(Screen::DisplayWidth(), 0, true);
  screen.screenoffset = 0;
  screen.subscreen.clear();
  screen.showkeypad = screen.showplusminus = false;
}

const std::vector<std::string>& EnabledDisabled() {
  static const std::vector<std::string> values = {"Enabled", "Disabled"};
  return values;
}

}  // namespace configpage
