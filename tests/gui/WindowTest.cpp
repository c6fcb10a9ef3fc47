/*
 * Tests a window that is either a panel placed by the display or a modal box whose RunModal loop
 * drains queued SDL events on the test thread. Each test opens a display through the fixture,
 * builds a box, queues touches, keys or a quit with PushButton, PushKey or SDL_PushEvent, and only
 * then calls RunModal. After the loop returns it checks the counters and the visibility. Closer
 * ends the loop from inside when touched, and WindowBeneath is registered on app to show which
 * events still reach the application.
 */
#include <gtest/gtest.h>

#include "GuiFixture.h"
#include "gui/widgets/Window.h"

namespace {

using gui::core::App;
using gui::core::Rect;
using gui::widgets::Widget;
using gui::widgets::Window;
using guitest::GuiFixture;

// A child of a modal box that ends the loop when touched.
struct Closer : Widget {
  Closer(Window* box, const Rect& r) : Widget(box, "closer", r), box(box) {}
  bool OnMouseButtonDown(const SDL_MouseButtonEvent*) override {
    ++touches;
    box->QuitModal();
    return true;
  }
  Window* box;
  int touches = 0;
};

// Stands for the application and the screen beneath a box.
struct WindowBeneath : gui::core::EventHandler {
  bool eventMouseButtonDown(const SDL_MouseButtonEvent*) override {
    ++touches;
    return true;
  }
  bool eventKeyDown(const SDL_KeyboardEvent*) override {
    ++keys;
    return true;
  }
  int touches = 0, keys = 0;
};

class WindowTest : public GuiFixture {};

// Whatever rectangle is passed, the panel is 342 high and as wide as the display, sitting on its
// bottom edge: 480 - 342 = 138, 1024 - 342 = 682, 1440 - 342 = 1098.
TEST_F(WindowTest, PanelWindowCoversTheBottomOfEveryDisplay) {
  struct {
    int w, h;
    Rect expected;
    bool image;
  } cases[] = {{800, 480, Rect(0, 138, 800, 342), true},
               {768, 1024, Rect(0, 682, 768, 342), true},
               {900, 1440, Rect(0, 1098, 900, 342), false}};
  for (const auto& c : cases) {
    OpenDisplay(c.w, c.h);
    {
      Window panel("Panel", nullptr, Rect(5, 5, 10, 10), "Window");
      EXPECT_EQ(c.expected, panel.GetRect()) << c.w;
      EXPECT_FALSE(panel.IsVisible());
      panel.Show(true);
      // Samples one pixel inside the panel's top-left corner; the third case expects the plain
      // fill instead of the image.
      Color corner = PixelAt(c.expected.x + 1, c.expected.y + 1);
      if (c.image)
        EXPECT_NE(0, corner.GetG()) << c.w;  // the blue gradient, not the plain colour
      else
        EXPECT_EQ(Color(0, 0, 128).GetUint32(), corner.GetUint32()) << c.w;
    }
    // Tears down the app and SDL so the next case's OpenDisplay starts from nothing.
    app.reset();
    SDL_Quit();
  }
}

TEST_F(WindowTest, ModalWindowKeepsItsRectangle) {
  OpenDisplay();
  Window box("Box", nullptr, Rect(134, 60, 500, 220), "Modal");
  EXPECT_EQ(Rect(134, 60, 500, 220), box.GetRect());
  EXPECT_FALSE(box.IsVisible());
}

TEST_F(WindowTest, TouchOnAChildEndsTheLoopAndOthersAreDropped) {
  OpenDisplay();
  WindowBeneath beneath;
  app->AddEventListener(&beneath);
  Window box("Box", nullptr, Rect(100, 100, 300, 200), "Modal");
  Closer* closer = new Closer(&box, Rect(10, 10, 50, 50));
  // The child lies at (10,10,50,50) inside a box at (100,100), so on screen it covers (110,110) to
  // (160,160); only the third touch hits it, and beneath.touches staying 0 shows the other two are
  // swallowed rather than passed on.
  PushButton(SDL_MOUSEBUTTONDOWN, 50, 50);    // outside the box
  PushButton(SDL_MOUSEBUTTONDOWN, 300, 250);  // inside, but on no child
  PushButton(SDL_MOUSEBUTTONDOWN, 120, 120);  // the child
  box.RunModal();
  EXPECT_EQ(1, closer->touches);
  EXPECT_EQ(0, beneath.touches);
  EXPECT_FALSE(box.IsVisible());
}

TEST_F(WindowTest, KeyEndsTheLoopAndReachesTheApplication) {
  OpenDisplay();
  WindowBeneath beneath;
  app->AddEventListener(&beneath);
  Window box("Box", nullptr, Rect(100, 100, 300, 200), "Modal");
  PushKey(SDLK_a);
  box.RunModal();
  EXPECT_EQ(1, beneath.keys);
}

// A QuitModal outside any loop must not be remembered, so this loop still waits for the queued
// touch.
TEST_F(WindowTest, EarlierQuitDoesNotEndTheNextLoop) {
  OpenDisplay();
  Window box("Box", nullptr, Rect(100, 100, 300, 200), "Modal");
  Closer* closer = new Closer(&box, Rect(10, 10, 50, 50));
  box.QuitModal();
  PushButton(SDL_MOUSEBUTTONDOWN, 120, 120);
  box.RunModal();
  EXPECT_EQ(1, closer->touches);
}

// SDL_QUIT shuts the app down and ends the loop without hiding the box.
TEST_F(WindowTest, ShutdownEndsTheLoopLeavingTheBoxUp) {
  OpenDisplay();
  Window box("Box", nullptr, Rect(100, 100, 300, 200), "Modal");
  SDL_Event quit;
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  box.RunModal();
  EXPECT_TRUE(app->IsShutdown());
  EXPECT_TRUE(box.IsVisible());
}

TEST_F(WindowTest, PanelWindowCannotRunModal) {
  OpenDisplay();
  Window panel("Panel", nullptr, Rect(), "Window");
  panel.RunModal();
  EXPECT_FALSE(panel.IsVisible());
}

// Counts idle passes of a modal loop and ends it after a few.
struct IdleWorker {
  void Idle(Window* w) {
    // Quits on the third pass, so the test ends with exactly 3.
    if (++passes == 3) w->QuitModal();
  }
  int passes = 0;
};

TEST_F(WindowTest, IdleSignalRunsWhileNoEventWaits) {
  OpenDisplay();
  Window box("Box", nullptr, Rect(100, 100, 300, 200), "Modal");
  IdleWorker worker;
  box.sigIdleModal.connect(&worker, &IdleWorker::Idle);
  box.RunModal();
  EXPECT_EQ(3, worker.passes);
}

TEST_F(WindowTest, ScaledTouchesAreMappedInsideTheLoop) {
  OpenDisplay(768, 1024, 1.25);
  Window box("Box", nullptr, Rect(100, 100, 300, 200), "Modal");
  Closer* closer = new Closer(&box, Rect(10, 10, 50, 50));
  // With a scale of 1.25, 150 / 1.25 = 120 on each axis, which falls inside the child's screen
  // span of 110 to 160.
  PushButton(SDL_MOUSEBUTTONDOWN, 150, 150);  // logical (120, 120)
  box.RunModal();
  EXPECT_EQ(1, closer->touches);
}

}  // namespace
