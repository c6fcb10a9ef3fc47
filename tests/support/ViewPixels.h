#pragma once
#include <vector>

#include "gui/core/App.h"
#include "sdl/sdl.h"
#include "view/View.h"

namespace testsupport {

// The View's pixels, row after row.
inline std::vector<Uint32> ViewPixels(const View& view) {
  std::vector<Uint32> pixels;
  for (int y = 0; y < view.Height(); ++y)
    for (int x = 0; x < view.Width(); ++x) pixels.push_back(sdl::getpixel(gui::core::App::screen, x, y));
  return pixels;
}

// True when the View redrawn over its kept picture shows what a full drawing
// shows.
inline bool RedrawnAsAFullDrawing(View& view) {
  view.Update();
  const std::vector<Uint32> kept = ViewPixels(view);
  view.ForgetKeptPicture();
  view.Update();
  return kept == ViewPixels(view);
}

}  // namespace testsupport
