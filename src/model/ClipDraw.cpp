/*
 * Draws a line onto an SDL surface only where it lies inside this closed block and outside every
 * other block marked as a no-sew zone. The line is stepped one pixel at a time, each pixel is
 * turned into inches through the view for the inside tests, and only 32-bit surfaces are written.
 */
#include <SDL/SDL.h>

#include <cmath>
#include <cstdio>

#include "app/core/Glob.h"
#include "model/QuiltManager.h"
#include "sdl/sdl.h"
#include "view/View.h"

using entities::Point;

namespace {

// The quilt view's drawable area: its edges are never drawn on.
const int MaxPixelX = 767;
const int MaxPixelY = 680;

// Out-of-range pixels are ignored; pitch is in bytes, so dividing it by 4 gives the row length in
// 32-bit pixels, and other depths are only logged.
void SetPixel(SDL_Surface* surface, int x, int y, Color col) {
  if (!surface || x < 0 || y < 0 || x >= surface->w || y >= surface->h) return;
  const bool locked = SDL_MUSTLOCK(surface);
  if (locked && SDL_LockSurface(surface) < 0) return;
  if (surface->format->BytesPerPixel == 4) {
    const Uint32 pixel =
        SDL_MapRGBA(surface->format, col.GetR(), col.GetG(), col.GetB(), col.GetA());
    static_cast<Uint32*>(surface->pixels)[y * surface->pitch / 4 + x] = pixel;
  } else {
    std::printf("Error: Unknown bitdepth!\n");
  }
  if (locked) SDL_UnlockSurface(surface);
}

}  // namespace

void PointManager::DrawClippedLine(SDL_Surface* surface, int x1, int y1, int x2, int y2,
                                   Color col, unsigned char /*a*/, unsigned char width) {
  CalcTrans(0);
  const View* view = Glob::view.get();
  if (type != PointManagerType::BlockManager || !IsClosed() || !view) {
    std::printf(
        "PointManager::DrawClippedLine() Cannot drawclipped line, not a block or is not "
        "closed.\n");
    return;
  }
  // The number of steps is the length rounded down, so the end point is not drawn: (0,0) to (3,4)
  // has length 5 and draws (0,0), (0.6,0.8) up to (2.4,3.2); a zero-length line draws nothing.
  const double length = std::hypot(double(x2) - x1, double(y2) - y1);
  const double xstep = (x2 - x1) / length, ystep = (y2 - y1) / length;
  const long steps = long(std::floor(length));
  const std::string ownname = GetIName();
  double curx = x1, cury = y1;
  for (long i = 0; i < steps; i++, curx += xstep, cury += ystep) {
    const int cx = int(std::nearbyint(curx)), cy = int(std::nearbyint(cury));
    const Point m(view->InchX(cx), view->InchY(cy));
    if (!IsPointInside(m)) continue;
    bool vetoed = false;
    if (Glob::qmgr) {
      for (const BlockManagerPtr& block : Glob::qmgr->blocks) {
        // This block itself, matched by iname, and blocks that are not no-sew zones never veto a
        // pixel.
        if (block->GetIName() == ownname || !block->nosewzone) continue;
        block->CalcTrans(0);
        if (block->IsClosed() && block->IsPointInside(m)) {
          vetoed = true;
          break;
        }
      }
    }
    if (vetoed || cx < 1 || cx > MaxPixelX || cy < 1 || cy > MaxPixelY) continue;
    SetPixel(surface, cx, cy, col);
    // A width of 2 adds the pixel to the right, a width of 3 also the one below.
    if (width >= 2) SetPixel(surface, cx + 1, cy, col);
    if (width >= 3) SetPixel(surface, cx, cy + 1, col);
  }
}
