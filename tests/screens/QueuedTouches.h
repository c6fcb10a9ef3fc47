#pragma once
// Touches queued as SDL events, for screens that run their own event loop
// while a test steps through them.
#include <SDL/SDL.h>

namespace screentest {

inline void Push(Uint8 type, int x, int y) {
  SDL_Event e = {};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.type = type;
    e.motion.state = SDL_BUTTON(1);
    e.motion.x = Uint16(x);
    e.motion.y = Uint16(y);
  } else {
    e.button.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = Uint16(x);
    e.button.y = Uint16(y);
  }
  SDL_PushEvent(&e);
}

// A touch and release at display pixel (x, y).
inline void Tap(int x, int y) {
  Push(SDL_MOUSEBUTTONDOWN, x, y);
  Push(SDL_MOUSEBUTTONUP, x, y);
}

}  // namespace screentest
