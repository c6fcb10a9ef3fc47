#pragma once
// Value types and free drawing/image functions on SDL 1.2 surfaces.
#include <SDL/SDL.h>

#include <boost/shared_ptr.hpp>
#include <csetjmp>
#include <cstdio>
#include <string>

#include <jpeglib.h>

// A colour as one 0xRRGGBBAA value (the form SDL_gfx takes) with its bytes.
class Color {
 public:
  Color() { col = 0; }
  Color(Uint8 r, Uint8 g, Uint8 b) { Set(r, g, b, 255); }
  Color(Uint8 r, Uint8 g, Uint8 b, Uint8 a) { Set(r, g, b, a); }
  explicit Color(Uint32 value) { col = value; }

  Uint32 GetUint32() const { return col; }
  Uint8 GetR() const { return rgba.r; }
  Uint8 GetG() const { return rgba.g; }
  Uint8 GetB() const { return rgba.b; }
  Uint8 GetA() const { return rgba.a; }

  // Lightened toward white by pct percent; below 0 white, above 100 unchanged.
  Color Mod(int pct) const {
    if (pct < 0) return Color(255, 255, 255, 255);
    if (pct > 100) return *this;
    return Color(Lighten(rgba.r, pct), Lighten(rgba.g, pct), Lighten(rgba.b, pct), 255);
  }
  void Print(const std::string& prefix) const;
  std::string ToStr() const;

 private:
  void Set(Uint8 r, Uint8 g, Uint8 b, Uint8 a) {
    rgba.r = r;
    rgba.g = g;
    rgba.b = b;
    rgba.a = a;
  }
  static Uint8 Lighten(Uint8 v, int pct) { return Uint8(v + (255 - v) * pct / 100); }

  union {
    Uint32 col;
    struct {
      Uint8 a, b, g, r;
    } rgba;
  };
};

namespace gui {
namespace core {

class Rect : public SDL_Rect {
 public:
  Rect() { Assign(0, 0, 0, 0); }
  Rect(Sint16 x, Sint16 y, Uint16 w, Uint16 h) { Assign(x, y, w, h); }
  bool operator==(const Rect& o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
  // Both edges count as inside.
  bool IsInside(Sint16 px, Sint16 py) const { return px >= x && py >= y && px <= x + w && py <= y + h; }
  void Print(const std::string& prefix) const;

 private:
  void Assign(Sint16 nx, Sint16 ny, Uint16 nw, Uint16 nh) {
    x = nx;
    y = ny;
    w = nw;
    h = nh;
  }
};

}  // namespace core
}  // namespace gui

namespace sdl {

typedef boost::shared_ptr<SDL_Surface> SurfacePtr;

// One entry of the process-wide image cache; owns its surface. The file's
// size and time stamp when it was read tell a replaced file.
struct ImageCache {
  ImageCache() {}
  ImageCache(SDL_Surface* s, const std::string& n) : surface(s, SDL_FreeSurface), name(n) {}
  SurfacePtr surface;
  std::string name;
  long long size = -1;
  long long stamp = -1;
};

struct my_error_mgr {
  jpeg_error_mgr pub;
  jmp_buf setjmp_buffer;
};

// The image in that file, loaded once per exact name and kept for the life of
// the process; empty when it cannot be read. A file replaced since (another
// size or time stamp) is read again; a file gone leaves the cache.
SurfacePtr imageload(const std::string& file);
// The image in that file read afresh and kept by the caller alone.
SurfacePtr imageloadfresh(const std::string& file);
// Whether the file decodes as an image, decoded afresh and released at once:
// a check of outside files that neither fills the cache nor trusts it.
bool imagedecodes(const std::string& file);

// A 32-bit copy with per-pixel alpha whose alpha is the source's divided by
// divisor (truncated); null when it cannot be made.
SDL_Surface* alphadividedcopy(SDL_Surface* src, float divisor);
// The same in place, for a 32-bit surface with an alpha channel; false
// (and nothing changed) for any other.
bool dividealpha(SDL_Surface* surface, float divisor);
int blitsurfacealphamod(SDL_Surface* src, SDL_Rect* srcrect, SDL_Surface* dst, SDL_Rect* dstrect,
                        float alphamod);
void line(SDL_Surface* surface, int x0, int y0, int x1, int y1, Color col, Uint8 width);
// Lines of one colour and width on one surface, each drawn as `line` draws
// it, with the colour, the surface's layout and its lock taken once for them
// all: a View of a big quilt is hundreds of thousands of short lines. Where
// SDL requires it the surface stays locked while the painter lives, so
// nothing may blit onto it meanwhile.
//
// A dense pattern drawn small goes up and down the same pixel column again
// and again. An opaque level or upright line that lies within the one drawn
// just before it would write the very pixels that line left, so it is passed
// over. Whoever draws on the surface by other means between two lines calls
// Forget before the second.
class LinePainter {
 public:
  LinePainter(SDL_Surface* surface, Color col, Uint8 width);
  ~LinePainter();
  LinePainter(const LinePainter&) = delete;
  LinePainter& operator=(const LinePainter&) = delete;
  void Draw(int x0, int y0, int x1, int y1);
  // The pixels may have changed since the last line: the next is drawn in full.
  void Forget() { last.solid = false; }

 private:
  struct Box {
    int left, top, right, bottom;
    bool Within(const Box& b) const { return left >= b.left && right <= b.right && top >= b.top && bottom <= b.bottom; }
  };
  // The last line drawn; solid when it was level or upright and written
  // straight into the pixels, opaque.
  struct Line {
    bool solid = false;
    Box box = {};
  };
  SDL_Surface* surface;
  const Color col;
  const Uint8 width;
  bool direct = false;  // opaque strokes written straight into the pixels
  bool locked = false;
  Uint32 opaque = 0;
  Line last;
};
// Blits all of src with its top-left corner at (x, y) of dst, within dst's
// clip rectangle: pixel for pixel what SDL_BlitSurface gives. A source with
// alpha whose bytes are R, G, B, A in memory (as images load) is blended
// straight onto the display's layout; any other pair goes through SDL.
void blitat(SDL_Surface* src, SDL_Surface* dst, int x, int y);
void setpixelblend(SDL_Surface* surface, int x, int y, Uint32 pixel);
void box(SDL_Surface* surface, int x0, int y0, int x1, int y1, Color col);
void printsurfacedetails(SDL_Surface* surf);
void my_error_exit(j_common_ptr cinfo);
// The decoder behind imageload for JPEG files SDL_image cannot read: a surface
// in the display's pixel format, every pixel opaque; null on failure or
// before the display exists.
SDL_Surface* loadjpeg(const std::string& file);

// The pixel at (x, y) as stored (1 to 4 bytes, lowest byte first); 0 outside
// the surface or for other depths.
Uint32 getpixel(SDL_Surface* surface, int x, int y);
// Writes a 4-byte pixel, locking when SDL requires it; other depths are
// reported and left unchanged.
void putpixel(SDL_Surface* surface, int x, int y, Uint32 pixel);

}  // namespace sdl
