/*
 * Base fixture for GUI tests. It gives each test a fresh program root holding the interface data
 * and, when asked, an App whose screen surface is open headless. The helpers fill and read the
 * shared App::screen surface and push synthetic mouse and key events onto the SDL queue. Pushed
 * events take effect only once a test drains the queue through the App. TearDown releases things
 * in the reverse order of setup.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "gui/core/App.h"
#include "sdl/sdl.h"
#include "support/gui_root.h"

namespace guitest {

// A program root with the interface data and an App whose display is open at
// the given logical size (headless under SDL_VIDEODRIVER=dummy).
class GuiFixture : public ::testing::Test {
 protected:
  void SetUp() override { root.reset(new testsupport::GuiRoot); }
  void TearDown() override {
    // The App goes before SDL_Quit, and the root goes last.
    app.reset();
    SDL_Quit();
    root.reset();
  }
  void OpenDisplay(int width = 768, int height = 1024, double zoom = 1.0) {
    app.reset(new gui::core::App);
    // A fatal assertion inside this helper returns only from the helper, so a test that calls it
    // goes on running.
    ASSERT_TRUE(app->InitScreen(width, height, 32, 0, false, zoom, zoom));
  }
  static void Fill(Color c) {
    // Clearing any clip rectangle left by a widget lets the fill cover the whole screen.
    SDL_SetClipRect(gui::core::App::screen, nullptr);
    SDL_FillRect(gui::core::App::screen, nullptr,
                 SDL_MapRGB(gui::core::App::screen->format, c.GetR(), c.GetG(), c.GetB()));
  }
  static Color PixelAt(int x, int y) {
    SDL_Surface* s = gui::core::App::screen;
    Uint8 r, g, b, a;
    SDL_GetRGBA(sdl::getpixel(s, x, y), s->format, &r, &g, &b, &a);
    return Color(r, g, b, a);
  }
  // The bounding box of pixels that differ from `background` in the area.
  static gui::core::Rect Drawn(const gui::core::Rect& area, Color background) {
    // The starting minima are larger than any screen coordinate, and x1 = -1 marks that nothing
    // differs yet.
    int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
    for (int y = area.y; y < area.y + area.h; ++y)
      for (int x = area.x; x < area.x + area.w; ++x) {
        Color c = PixelAt(x, y);
        // Alpha is ignored, so only the colour channels decide whether a pixel counts as drawn.
        if (c.GetR() == background.GetR() && c.GetG() == background.GetG() && c.GetB() == background.GetB())
          continue;
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
      }
    // If no pixel differs, the result is an empty Rect.
    if (x1 < 0) return gui::core::Rect();
    // The box is returned as the inclusive extent: for example, pixels found from x 10 to 19 give
    // width 10.
    return gui::core::Rect(Sint16(x0), Sint16(y0), Uint16(x1 - x0 + 1), Uint16(y1 - y0 + 1));
  }
  static void PushButton(Uint8 type, int x, int y) {
    SDL_Event e;
    e.type = type;
    e.button.type = type;
    e.button.which = 0;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = Uint16(x);
    e.button.y = Uint16(y);
    SDL_PushEvent(&e);
  }
  static void PushMotion(int x, int y) {
    SDL_Event e;
    e.type = SDL_MOUSEMOTION;
    e.motion.type = SDL_MOUSEMOTION;
    // State 0 means no button is held during the motion.
    e.motion.state = 0;
    e.motion.x = Uint16(x);
    e.motion.y = Uint16(y);
    e.motion.xrel = e.motion.yrel = 0;
    SDL_PushEvent(&e);
  }
  static void PushKey(SDLKey sym, SDLMod mod = KMOD_NONE, Uint16 unicode = 0) {
    SDL_Event e;
    e.type = SDL_KEYDOWN;
    e.key.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    e.key.keysym.scancode = 0;
    // The unicode field carries the typed character, which the keyboard tests set to match the key
    // and its modifiers.
    e.key.keysym.unicode = unicode;
    SDL_PushEvent(&e);
  }

  std::unique_ptr<testsupport::GuiRoot> root;
  std::unique_ptr<gui::core::App> app;
};

}  // namespace guitest
