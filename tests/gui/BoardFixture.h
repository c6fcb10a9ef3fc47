#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "GuiFixture.h"
#include "gui/widgets/Widget.h"

namespace guitest {

// The top-level widget of a test: it counts its own draws, so a test sees
// every redraw of anything below it.
struct Board : gui::widgets::Widget {
  explicit Board(const gui::core::Rect& r) : Widget(nullptr, "board", r) {}
  void Blit() override { ++draws; }
  int draws = 0;
};

// A black board on a display of 768x1024, and touches that go straight to
// the widget under test.
class BoardFixture : public GuiFixture {
 protected:
  void SetUp() override {
    GuiFixture::SetUp();
    OpenDisplay();
    board.reset(new Board(gui::core::Rect(0, 0, 768, 600)));
    board->SetBackgroundColor(Color(0, 0, 0));
  }
  void TearDown() override {
    board.reset();
    GuiFixture::TearDown();
  }
  static SDL_MouseButtonEvent ButtonEvent(int x, int y, Uint8 type = SDL_MOUSEBUTTONDOWN) {
    SDL_MouseButtonEvent e = {};
    e.type = type;
    e.button = SDL_BUTTON_LEFT;
    e.x = Uint16(x);
    e.y = Uint16(y);
    return e;
  }
  static SDL_MouseMotionEvent Motion(int x, int y, Uint8 state = SDL_BUTTON(1)) {
    SDL_MouseMotionEvent e = {};
    e.type = SDL_MOUSEMOTION;
    e.state = state;
    e.x = Uint16(x);
    e.y = Uint16(y);
    return e;
  }
  static bool Press(gui::core::EventHandler& w, int x, int y) {
    const SDL_MouseButtonEvent e = ButtonEvent(x, y);
    return w.OnMouseButtonDown(&e);
  }
  static bool Move(gui::core::EventHandler& w, int x, int y, Uint8 state = SDL_BUTTON(1)) {
    const SDL_MouseMotionEvent e = Motion(x, y, state);
    return w.OnMouseMotion(&e);
  }
  static bool Release(gui::core::EventHandler& w, int x, int y) {
    const SDL_MouseButtonEvent e = ButtonEvent(x, y, SDL_MOUSEBUTTONUP);
    return w.OnMouseButtonUp(&e);
  }
  int Draws() const { return board->draws; }

  std::unique_ptr<Board> board;
};

}  // namespace guitest
