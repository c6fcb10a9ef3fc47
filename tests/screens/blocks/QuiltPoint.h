#pragma once
#include <SDL/SDL.h>

#include <vector>

#include "app/core/Glob.h"
#include "entities/Point.h"
#include "gui/core/App.h"
#include "sdl/sdl.h"
#include "view/View.h"

namespace quiltpoint {

// A touch on the View at the quilt point, as the display sends it.
inline void TouchAt(gui::core::App& app, entities::Point p) {
  SDL_Event e = {};
  e.type = e.button.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = Uint16(Glob::view->ScreenX(p.x));
  e.button.y = Uint16(Glob::view->ScreenY(p.y));
  app.ProcessEvent(e);
  e.type = e.button.type = SDL_MOUSEBUTTONUP;
  app.ProcessEvent(e);
}

// The colour the View draws at the quilt point, as red, green, blue.
inline std::vector<int> ColourAt(entities::Point p) {
  Glob::view->Update();  // a fit animates its frames
  Glob::view->Update();
  Uint8 r, g, b;
  SDL_GetRGB(sdl::getpixel(gui::core::App::screen, Glob::view->ScreenX(p.x), Glob::view->ScreenY(p.y)),
             gui::core::App::screen->format, &r, &g, &b);
  return {r, g, b};
}

}  // namespace quiltpoint
