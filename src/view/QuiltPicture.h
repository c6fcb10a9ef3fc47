#pragma once
#include <cstdint>
#include <vector>

#include "model/QuiltManager.h"
#include "sdl/sdl.h"

class View;

// The quilt as View::DrawQuilt draws it (no stitching order left out), for a
// screen that draws it first on every View redraw while only the current
// patterns change, as when a finger slides over the quilt. Drawing a million
// points takes far longer than a touch may, so the quilt drawn with nothing
// selected is kept as a picture together with what lay under it. A redraw
// puts the picture back and draws afresh only the area the current patterns
// can touch: there everything that reaches into it is drawn again in the
// usual order over what lay under the quilt, so every pixel is that of a
// full drawing. The picture is taken again as soon as anything it shows
// changes: the display, its clip rectangle, the View's scale, position or
// size, the colour, the start and end marks, the objects and their order,
// any object's transform, visibility or fading, the current blocks, the
// background picture, or what lay under the quilt.
class QuiltPicture {
 public:
  void Draw(View& view, QuiltManager& quilt, Color col);
  // Frees the pictures; the next Draw draws everything.
  void Forget();

 private:
  // All that the kept picture depends on, save what lay under it.
  std::vector<uint64_t> Signature(View& view, QuiltManager& quilt, Color col, SDL_Surface* display) const;
  // The full drawing, no picture kept.
  void DrawUnkept(View& view, QuiltManager& quilt, Color col);
  void Retake(View& view, QuiltManager& quilt, Color col, SDL_Surface* display, const SDL_Rect& area);
  void RedrawSelection(View& view, QuiltManager& quilt, Color col, SDL_Surface* display, const SDL_Rect& area);

  std::vector<uint64_t> signature;
  // The View's area of the display before the quilt was drawn, after it was
  // drawn with nothing selected, and a surface to draw the selection on.
  sdl::SurfacePtr underlay, picture, scratch;
};
