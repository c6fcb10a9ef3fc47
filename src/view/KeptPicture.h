#pragma once
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <vector>

#include "sdl/sdl.h"

// A rectangle of display pixels, both edges included; empty when x1 < x0.
struct PixelBox {
  long x0, y0, x1, y1;
  bool Empty() const { return x1 < x0 || y1 < y0; }
  bool Meets(const PixelBox& o) const { return x0 <= o.x1 && o.x0 <= x1 && y0 <= o.y1 && o.y0 <= y1; }
  PixelBox Within(const PixelBox& o) const;
  long Area() const { return Empty() ? 0 : (x1 - x0 + 1) * (y1 - y0 + 1); }
};

// A float or an address as a word of a key.
inline uint64_t KeyWord(float v) {
  uint32_t bits;
  memcpy(&bits, &v, sizeof bits);
  return bits;
}
inline uint64_t KeyWord(const void* p) { return reinterpret_cast<uintptr_t>(p); }

// The quilt a screen draws on every View redraw changes little from one
// touch to the next: a pattern picked, one moved, one more in the stitching
// order. Drawing a million points takes far longer than a touch may, so the
// last drawing is kept as a picture together with what lay under it. The
// drawing is handed over as its items in drawing order, each with a key that
// differs whenever its drawing would, and the box of pixels its drawing can
// touch. A redraw puts the picture back and draws afresh only the boxes of
// the items that came, went, changed, or moved in the order: there every
// item reaching into them is drawn again in order over what lay under the
// drawing, so every pixel is that of a full drawing. Everything is drawn
// afresh when the context (display, clip rectangle, transform) differs,
// when what lay under differs, or when nearly everything changed.
class KeptPicture {
 public:
  struct Item {
    std::vector<uint64_t> key;
    PixelBox reach;
    // Draws on gui::core::App::screen.
    std::function<void()> draw;
  };

  // The items drawn on the display inside its clip rectangle.
  void Draw(std::vector<uint64_t> context, std::vector<Item> items);
  // Frees the pictures; the next Draw draws everything.
  void Forget();

 private:
  // The boxes to draw afresh, clipped to `area`; false when a full drawing
  // costs no more.
  bool Changes(const std::vector<Item>& items, const PixelBox& area, std::vector<PixelBox>* changed) const;
  void Retake(const std::vector<Item>& items, SDL_Surface* display, const PixelBox& area);
  void Repair(const std::vector<Item>& items, SDL_Surface* display, const SDL_Rect& cliparea,
              const std::vector<PixelBox>& changed);
  void Remember(std::vector<uint64_t> context, std::vector<Item>& items);

  std::vector<uint64_t> keptcontext;
  // The items last drawn: their place in the order by key, and their boxes.
  std::map<std::vector<uint64_t>, size_t> keptorder;
  std::vector<PixelBox> keptreach;
  // The area of the display before the drawing, after it, and a surface to
  // draw changes on.
  sdl::SurfacePtr underlay, picture, scratch;
};
