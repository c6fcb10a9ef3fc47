/*
 * Draws the frame of a text button: a yellow face with eight border images tiled around it, in a
 * pressed or a released set. Each set is cached in a function-local static on first use, and
 * nothing is drawn until all eight images of that set exist.
 */
#include "gui/widgets/ButtonFrame.h"

#include <string>

#include "gui/core/App.h"

namespace gui {
namespace widgets {

namespace {

const int kPiece = 10;  // border pieces are 10x10 with a 7-pixel frame
const int kInset = 7;
const char* const kPieceNames[8] = {"ul", "upper", "ur", "right", "lr", "lower", "ll", "left"};
enum Piece { UL, Upper, UR, RightEdge, LR, Lower, LL, LeftEdge };

// The eight pieces of the pressed or released frame; null when any is missing.
const sdl::SurfacePtr* FramePieces(bool down) {
  // Index 0 holds the released set and index 1 the pressed one; images that failed to load stay
  // null and are tried again on the next call.
  static sdl::SurfacePtr sets[2][8];
  sdl::SurfacePtr* set = sets[down ? 1 : 0];
  bool complete = true;
  for (int i = 0; i < 8; ++i) {
    if (!set[i])
      set[i] = sdl::imageload(std::string("data/images/textbutton/") + kPieceNames[i] + (down ? "-d.png" : "-u.png"));
    complete = complete && set[i];
  }
  return complete ? set : nullptr;
}

void Draw(const sdl::SurfacePtr& image, int x, int y) { sdl::blitat(image.get(), core::App::screen, x, y); }

}  // namespace

bool ButtonFrameLoaded(bool pressed) { return FramePieces(pressed) != nullptr; }

bool DrawButtonFrame(const core::Rect& f, bool pressed) {
  const sdl::SurfacePtr* piece = FramePieces(pressed);
  if (!piece) return false;
  SDL_Surface* screen = core::App::screen;
  // The face starts 7 pixels in and stops where the right and lower pieces begin: a 100x40 frame
  // gets an 83x23 face.
  SDL_Rect face = {Sint16(f.x + kInset), Sint16(f.y + kInset), Uint16(f.w - 17), Uint16(f.h - 17)};
  SDL_FillRect(screen, &face, SDL_MapRGB(screen->format, 255, 255, 96));
  for (int i = kInset; i < f.w - kPiece; ++i) {
    Draw(piece[Upper], f.x + i, f.y);
    Draw(piece[Lower], f.x + i, f.y + f.h - kPiece);
  }
  for (int i = kInset; i < f.h - kPiece; ++i) {
    Draw(piece[LeftEdge], f.x, f.y + i);
    Draw(piece[RightEdge], f.x + f.w - kPiece, f.y + i);
  }
  // Corners go last so they cover the ends of the tiled edges.
  Draw(piece[UL], f.x, f.y);
  Draw(piece[UR], f.x + f.w - kPiece, f.y);
  Draw(piece[LL], f.x, f.y + f.h - kPiece);
  Draw(piece[LR], f.x + f.w - kPiece, f.y + f.h - kPiece);
  return true;
}

}  // namespace widgets
}  // namespace gui
