#include "sdl/sdl.h"

#include <sys/stat.h>

#include <SDL/SDL_gfxPrimitives.h>
#include <SDL/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <vector>

std::string Color::ToStr() const {
  std::ostringstream out;
  out << "[r:" << int(GetR()) << ",g:" << int(GetG()) << ",b:" << int(GetB()) << ",a:" << int(GetA())
      << "]";
  return out.str();
}

void Color::Print(const std::string& prefix) const { std::cout << prefix << ToStr() << "\n"; }

void gui::core::Rect::Print(const std::string& prefix) const {
  std::cout << prefix << " x: " << x << " y: " << y << " w: " << w << " h: " << h << "\n";
}

namespace sdl {

namespace {

bool OnSurface(SDL_Surface* surface, int x, int y) {
  return surface && x >= 0 && y >= 0 && x < surface->w && y < surface->h;
}

// The drawing library takes 16-bit coordinates: a line reaching far off the
// surface (a long stitch at high zoom) would wrap around and cross it. The
// line is cut, along its own course, to the surface with a margin wide
// enough for the extra strokes of thick lines; one already within that range
// (nearly every one) is left as it is. False when nothing of it is near the
// surface.
bool ClipToDrawableRange(SDL_Surface* surface, int& x0, int& y0, int& x1, int& y1) {
  const double margin = 16;
  const double lo[2] = {-margin, -margin};
  const double hi[2] = {surface->w + margin, surface->h + margin};
  const auto near = [&](int x, int y) { return x >= lo[0] && x <= hi[0] && y >= lo[1] && y <= hi[1]; };
  if (near(x0, y0) && near(x1, y1)) return true;
  const double from[2] = {double(x0), double(y0)};
  const double delta[2] = {double(x1) - x0, double(y1) - y0};
  double t0 = 0, t1 = 1;
  for (int axis = 0; axis < 2; ++axis) {
    if (delta[axis] == 0) {
      if (from[axis] < lo[axis] || from[axis] > hi[axis]) return false;
      continue;
    }
    double enter = (lo[axis] - from[axis]) / delta[axis];
    double leave = (hi[axis] - from[axis]) / delta[axis];
    if (enter > leave) std::swap(enter, leave);
    t0 = std::max(t0, enter);
    t1 = std::min(t1, leave);
    if (t0 > t1) return false;
  }
  if (t1 < 1) {
    x1 = int(std::lround(from[0] + t1 * delta[0]));
    y1 = int(std::lround(from[1] + t1 * delta[1]));
  }
  if (t0 > 0) {
    x0 = int(std::lround(from[0] + t0 * delta[0]));
    y0 = int(std::lround(from[1] + t0 * delta[1]));
  }
  return true;
}

}  // namespace

SDL_Surface* loadjpeg(const std::string& file) {
  SDL_Surface* video = SDL_GetVideoSurface();
  if (!video) return nullptr;
  FILE* in = fopen(file.c_str(), "rb");
  if (!in) return nullptr;

  jpeg_decompress_struct cinfo;
  my_error_mgr jerr;
  cinfo.err = jpeg_std_error(&jerr.pub);
  jerr.pub.error_exit = my_error_exit;
  SDL_Surface* surface = nullptr;
  if (setjmp(jerr.setjmp_buffer)) {
    jpeg_destroy_decompress(&cinfo);
    fclose(in);
    if (surface) SDL_FreeSurface(surface);
    return nullptr;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_stdio_src(&cinfo, in);
  jpeg_read_header(&cinfo, TRUE);
  // Greyscale files are widened by the decoder, so every row holds 3 samples
  // per pixel.
  cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  const int rowbytes = cinfo.output_width * cinfo.output_components;
  JSAMPARRAY row = (*cinfo.mem->alloc_sarray)((j_common_ptr)&cinfo, JPOOL_IMAGE, rowbytes, 1);

  const SDL_PixelFormat* fmt = video->format;
  surface = SDL_CreateRGBSurface(SDL_SRCALPHA, cinfo.output_width, cinfo.output_height,
                                 fmt->BitsPerPixel, fmt->Rmask, fmt->Gmask, fmt->Bmask, fmt->Amask);
  if (!surface) {
    jpeg_destroy_decompress(&cinfo);
    fclose(in);
    return nullptr;
  }
  while (cinfo.output_scanline < cinfo.output_height) {
    const int y = cinfo.output_scanline;
    jpeg_read_scanlines(&cinfo, row, 1);
    for (unsigned x = 0; x < cinfo.output_width; ++x) {
      const JSAMPLE* s = row[0] + 3 * x;
      putpixel(surface, x, y, SDL_MapRGBA(surface->format, s[0], s[1], s[2], 255));
    }
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  fclose(in);
  return surface;
}

void my_error_exit(j_common_ptr cinfo) {
  my_error_mgr* err = reinterpret_cast<my_error_mgr*>(cinfo->err);
  (*cinfo->err->output_message)(cinfo);
  longjmp(err->setjmp_buffer, 1);
}

namespace {

SDL_Surface* decodeimage(const std::string& file) {
  SDL_Surface* surface = IMG_Load(file.c_str());
  return surface ? surface : loadjpeg(file);
}

}  // namespace

namespace {

// False when the file cannot be looked at.
bool FileStamp(const std::string& file, long long* size, long long* stamp) {
  struct stat st;
  if (stat(file.c_str(), &st) != 0) return false;
  *size = (long long)st.st_size;
  *stamp = (long long)st.st_mtime;
  return true;
}

}  // namespace

SurfacePtr imageload(const std::string& file) {
  static std::vector<ImageCache> cache;
  long long size = -1, stamp = -1;
  const bool onfile = FileStamp(file, &size, &stamp);
  for (size_t i = 0; i < cache.size(); ++i) {
    if (cache[i].name != file) continue;
    if (onfile && cache[i].size == size && cache[i].stamp == stamp) return cache[i].surface;
    cache.erase(cache.begin() + long(i));
    break;
  }
  SDL_Surface* surface = decodeimage(file);
  if (!surface) return SurfacePtr();
  cache.push_back(ImageCache(surface, file));
  cache.back().size = size;
  cache.back().stamp = stamp;
  return cache.back().surface;
}

SurfacePtr imageloadfresh(const std::string& file) {
  SDL_Surface* surface = decodeimage(file);
  return surface ? SurfacePtr(surface, SDL_FreeSurface) : SurfacePtr();
}

bool imagedecodes(const std::string& file) {
  SDL_Surface* surface = decodeimage(file);
  if (!surface) return false;
  SDL_FreeSurface(surface);
  return true;
}

Uint32 getpixel(SDL_Surface* surface, int x, int y) {
  if (!OnSurface(surface, x, y)) return 0;
  const int bpp = surface->format->BytesPerPixel;
  const Uint8* p = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * bpp;
  switch (bpp) {
    case 1:
      return *p;
    case 2:
      return *reinterpret_cast<const Uint16*>(p);
    case 3:
      return p[0] | p[1] << 8 | p[2] << 16;
    case 4:
      return *reinterpret_cast<const Uint32*>(p);
    default:
      return 0;
  }
}

void putpixel(SDL_Surface* surface, int x, int y, Uint32 pixel) {
  if (!OnSurface(surface, x, y)) return;
  if (surface->format->BytesPerPixel != 4) {
    std::cout << "Error: Unknown bitdepth!\n";
    return;
  }
  const bool lock = SDL_MUSTLOCK(surface);
  if (lock && SDL_LockSurface(surface) < 0) return;
  Uint8* p = static_cast<Uint8*>(surface->pixels) + y * surface->pitch + x * 4;
  *reinterpret_cast<Uint32*>(p) = pixel;
  if (lock) SDL_UnlockSurface(surface);
}

SDL_Surface* alphadividedcopy(SDL_Surface* src, float divisor) {
  if (!src) return nullptr;
  SDL_Surface* copy = SDL_CreateRGBSurface(SDL_SWSURFACE | SDL_SRCALPHA, src->w, src->h, 32, 0x000000FF,
                                           0x0000FF00, 0x00FF0000, 0xFF000000);
  if (!copy) return nullptr;
  const SDL_PixelFormat& from = *src->format;
  const SDL_PixelFormat& to = *copy->format;
  const bool lock = SDL_MUSTLOCK(src);
  if (lock && SDL_LockSurface(src) < 0) {
    SDL_FreeSurface(copy);
    return nullptr;
  }
  Uint32 divided[256];
  for (int a = 0; a < 256; ++a) divided[a] = Uint32(Uint8(a / divisor));
  // A large picture is faded on every zoom step: a source laid out like the
  // copy (what the scaling gives) only has its alpha byte replaced.
  const bool samelayout = from.BytesPerPixel == 4 && from.Rmask == to.Rmask && from.Gmask == to.Gmask &&
                          from.Bmask == to.Bmask && from.Amask == to.Amask;
  for (int r = 0; r < src->h; ++r) {
    Uint32* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(copy->pixels) + r * copy->pitch);
    if (samelayout) {
      const Uint32* in = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) + r * src->pitch);
      for (int c = 0; c < src->w; ++c)
        out[c] = (in[c] & ~to.Amask) | (divided[(in[c] & to.Amask) >> to.Ashift] << to.Ashift);
      continue;
    }
    for (int c = 0; c < src->w; ++c) {
      Uint8 red, green, blue, alpha;
      SDL_GetRGBA(getpixel(src, c, r), src->format, &red, &green, &blue, &alpha);
      out[c] = (Uint32(red) << to.Rshift) | (Uint32(green) << to.Gshift) | (Uint32(blue) << to.Bshift) |
               (divided[alpha] << to.Ashift);
    }
  }
  if (lock) SDL_UnlockSurface(src);
  return copy;
}

bool dividealpha(SDL_Surface* surface, float divisor) {
  if (!surface || surface->format->BytesPerPixel != 4 || surface->format->Amask == 0) return false;
  const SDL_PixelFormat& f = *surface->format;
  Uint32 divided[256];
  for (int a = 0; a < 256; ++a) divided[a] = Uint32(Uint8(a / divisor));
  const bool lock = SDL_MUSTLOCK(surface);
  if (lock && SDL_LockSurface(surface) < 0) return false;
  for (int r = 0; r < surface->h; ++r) {
    Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + r * surface->pitch);
    for (int c = 0; c < surface->w; ++c)
      row[c] = (row[c] & ~f.Amask) | (divided[(row[c] & f.Amask) >> f.Ashift] << f.Ashift);
  }
  if (lock) SDL_UnlockSurface(surface);
  return true;
}

int blitsurfacealphamod(SDL_Surface* src, SDL_Rect* srcrect, SDL_Surface* dst, SDL_Rect* dstrect,
                        float alphamod) {
  if (std::abs(alphamod - 1.0f) < 0.01f) return SDL_BlitSurface(src, srcrect, dst, dstrect);
  if (!src || !dst) return -1;
  SDL_Surface* faded = alphadividedcopy(src, alphamod);
  if (!faded) return 0;
  SDL_BlitSurface(faded, srcrect, dst, dstrect);
  SDL_FreeSurface(faded);
  return 0;
}

namespace {

// Opaque strokes written straight into a 32-bit surface whose three low
// bytes are its channels and that has no alpha (the display's layout), pixel
// for pixel what the drawing library's lineColor and aalineColor give inside
// the clip rectangle, without their clipping, colour mapping and locking on
// every call and every pixel: a page of previews is hundreds of thousands of
// short strokes. The caller keeps every pixel inside the clip rectangle and
// holds the surface locked. Its pixels and pitch are copied in: read through
// the surface, they would be read again after every pixel written.
class DirectStrokes {
 public:
  DirectStrokes(SDL_Surface* surface, Uint32 opaque)
      : pixels(static_cast<Uint32*>(surface->pixels)), pitch(surface->pitch / 4), opaque(opaque) {}

  static bool Takes(const SDL_PixelFormat& f) {
    return f.BytesPerPixel == 4 && f.Amask == 0 && f.Rloss == 0 && f.Gloss == 0 && f.Bloss == 0 &&
           (f.Rmask | f.Gmask | f.Bmask) == 0xFFFFFF;
  }

  void Solid(int x0, int y0, int x1, int y1) const {
    if (x0 == x1) return Column(x0, std::min(y0, y1), std::max(y0, y1));
    if (y0 == y1) return Row(std::min(x0, x1), std::max(x0, x1), y0);
    // Bresenham's walk from the first end, as the library takes it.
    const int sx = x1 >= x0 ? 1 : -1, sy = y1 >= y0 ? 1 : -1;
    int major = sx * (x1 - x0) + 1, minor = sy * (y1 - y0) + 1;
    int stepmajor = sx, stepminor = sy * pitch;
    if (major < minor) {
      std::swap(major, minor);
      std::swap(stepmajor, stepminor);
    }
    Uint32* pixel = At(x0, y0);
    for (int n = 0, error = 0; n < major; ++n, pixel += stepmajor) {
      *pixel = opaque;
      error += minor;
      if (error >= major) {
        error -= major;
        pixel += stepminor;
      }
    }
  }

  // Wu's line with 8-bit weights, drawn from the upper end, both ends full.
  void Smooth(int x0, int y0, int x1, int y1) const {
    if (y0 > y1) {
      std::swap(x0, x1);
      std::swap(y0, y1);
    }
    int dx = x1 - x0, dy = y1 - y0;
    if (dx == 0) return Column(x0, y0, y1);
    if (dy == 0) return Row(std::min(x0, x1), std::max(x0, x1), y0);
    if (dx == dy) return Solid(x0, y0, x1, y1);
    const int xdir = dx > 0 ? 1 : -1;
    dx *= xdir;
    *At(x0, y0) = opaque;
    Uint32 error = 0;
    if (dy > dx) {
      const Uint32 adjust = Uint32((dx << 16) / dy) << 16;
      int x = x0, next = x0 + xdir;
      for (int y = y0 + 1; y < y1; ++y) {
        const Uint32 before = error;
        error += adjust;
        if (error <= before) x = next, next += xdir;
        const Uint32 weight = error >> 24;
        Blend(x, y, 255 - weight);
        Blend(next, y, weight);
      }
    } else {
      // A slope of exactly -1 overflows the library's 32-bit step to 0: it
      // draws such a line level, and so does this.
      const Uint32 adjust = Uint32((dy << 16) / dx) << 16;
      int x = x0, y = y0, below = y0 + 1;
      for (int n = 1; n < dx; ++n) {
        const Uint32 before = error;
        error += adjust;
        if (error <= before) y = below, ++below;
        x += xdir;
        const Uint32 weight = error >> 24;
        Blend(x, y, 255 - weight);
        Blend(x, below, weight);
      }
    }
    *At(x1, y1) = opaque;
  }

 private:
  Uint32* At(int x, int y) const { return pixels + y * pitch + x; }
  void Column(int x, int top, int bottom) const {
    for (Uint32* p = At(x, top); top <= bottom; ++top, p += pitch) *p = opaque;
  }
  void Row(int left, int right, int y) const { std::fill(At(left, y), At(right, y) + 1, opaque); }

  // The colour at 255ths of its weight over what the pixel holds. The
  // library's blend of each channel, its unsigned wrap-around included, comes
  // to dst + floor((src - dst) * alpha / 256), which is
  // (dst * (256 - alpha) + src * alpha) / 256: two channels 16 bits apart
  // are blended in one multiplication without reaching each other. The
  // unused top byte comes out 0, as the library leaves it.
  void Blend(int x, int y, Uint32 weight) const {
    const Uint32 alpha = (255 * weight) >> 8, keep = 256 - alpha;
    Uint32* pixel = At(x, y);
    const Uint32 dst = *pixel;
    *pixel = (((dst & 0xFF00FF) * keep + (opaque & 0xFF00FF) * alpha) >> 8 & 0xFF00FF) |
             (((dst & 0xFF00) * keep + (opaque & 0xFF00) * alpha) >> 8 & 0xFF00);
  }

  Uint32* const pixels;
  const int pitch;  // in pixels
  const Uint32 opaque;
};

struct Shift {
  int dx, dy;
};
struct Strokes {
  std::vector<Shift> plain, smooth;
};
// The solid and smoothed strokes that make a line of each width, shifted
// right or down from it; the widths missing draw nothing.
const Strokes kStrokesByWidth[10] = {
    {},
    {{}, {{0, 0}}},
    {{}, {{0, 0}, {1, 0}}},
    {{{0, 0}}, {{1, 0}, {0, 1}}},
    {},
    {{{0, 0}, {1, 0}, {0, 1}}, {{2, 0}, {0, 2}}},
    {},
    {{{0, 0}, {1, 0}, {0, 1}, {2, 0}, {0, 2}}, {{3, 0}, {0, 3}}},
    {},
    {{{0, 0}, {1, 0}, {0, 1}, {2, 0}, {0, 2}, {3, 0}, {0, 3}}, {{4, 0}, {0, 4}}},
};

}  // namespace

LinePainter::LinePainter(SDL_Surface* surface, Color col, Uint8 width) : surface(surface), col(col), width(width) {
  if (!surface || width > 9 || col.GetA() != 255) return;
  if (!DirectStrokes::Takes(*surface->format)) return;
  locked = SDL_MUSTLOCK(surface);
  if (locked && SDL_LockSurface(surface) < 0) {
    locked = false;
    return;
  }
  direct = true;
  opaque = SDL_MapRGBA(surface->format, col.GetR(), col.GetG(), col.GetB(), 255);
}

LinePainter::~LinePainter() {
  if (locked) SDL_UnlockSurface(surface);
}

void LinePainter::Draw(int x0, int y0, int x1, int y1) {
  if (!surface || width > 9) return;
  const Box box{std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
  // Within a solid last line, which lay well inside the clip rectangle: its
  // strokes would write what that line's wrote.
  if (last.solid && box.Within(last.box)) return;
  if ((x0 < 0 && x1 < 0) || (y0 < 0 && y1 < 0) || (x0 > surface->w && x1 > surface->w) ||
      (y0 > surface->h && y1 > surface->h))
    return;
  if (!ClipToDrawableRange(surface, x0, y0, x1, y1)) return;
  const Strokes& strokes = kStrokesByWidth[width];
  // Every stroke lies to the right of the line or below it, by at most half
  // the width.
  const int reach = width / 2 + 1;
  const SDL_Rect& clip = surface->clip_rect;
  const bool inside = std::min(x0, x1) >= clip.x && std::max(x0, x1) + reach < clip.x + clip.w &&
                      std::min(y0, y1) >= clip.y && std::max(y0, y1) + reach < clip.y + clip.h;
  if (direct && inside) {
    const DirectStrokes strokesDrawn(surface, opaque);
    for (const Shift& s : strokes.plain) strokesDrawn.Solid(x0 + s.dx, y0 + s.dy, x1 + s.dx, y1 + s.dy);
    for (const Shift& s : strokes.smooth) strokesDrawn.Smooth(x0 + s.dx, y0 + s.dy, x1 + s.dx, y1 + s.dy);
    // Level and upright strokes are rows and columns of opaque pixels (the
    // smoothing has nothing to blend), whichever end they start from; so are
    // those of a line within such a line, shifted alike.
    last = {x0 == x1 || y0 == y1, box};
    return;
  }
  last.solid = false;
  const Uint32 c = col.GetUint32();
  for (const Shift& s : strokes.plain)
    lineColor(surface, Sint16(x0 + s.dx), Sint16(y0 + s.dy), Sint16(x1 + s.dx), Sint16(y1 + s.dy), c);
  for (const Shift& s : strokes.smooth)
    aalineColor(surface, Sint16(x0 + s.dx), Sint16(y0 + s.dy), Sint16(x1 + s.dx), Sint16(y1 + s.dy), c);
}

void line(SDL_Surface* surface, int x0, int y0, int x1, int y1, Color col, Uint8 width) {
  LinePainter(surface, col, width).Draw(x0, y0, x1, y1);
}

namespace {

bool HasMasks(const SDL_Surface* s, Uint32 r, Uint32 g, Uint32 b, Uint32 a) {
  const SDL_PixelFormat& f = *s->format;
  return f.BytesPerPixel == 4 && f.Rmask == r && f.Gmask == g && f.Bmask == b && f.Amask == a;
}

// SDL's general per-pixel alpha blend of one channel, in its unsigned
// arithmetic: a channel that comes out darker carries a bit past its own 8,
// which for the channel stored lowest lands in the display's unused top byte.
Uint32 BlendChannel(Uint32 src, Uint32 dst, Uint32 alpha) { return (((src - dst) * alpha + 255) >> 8) + dst; }

}  // namespace

// A button's frame is hundreds of overlapping blits of 10x10 pieces; SDL's
// general blitter spends far longer per call and per pixel than the blend.
void blitat(SDL_Surface* src, SDL_Surface* dst, int x, int y) {
  SDL_Rect at = {Sint16(x), Sint16(y), 0, 0};
  const bool direct = src && dst && !src->locked && !dst->locked && !SDL_MUSTLOCK(src) && !SDL_MUSTLOCK(dst) &&
                      (src->flags & (SDL_SRCALPHA | SDL_SRCCOLORKEY)) == SDL_SRCALPHA &&
                      HasMasks(src, 0xFF, 0xFF00, 0xFF0000, 0xFF000000) && HasMasks(dst, 0xFF0000, 0xFF00, 0xFF, 0);
  if (!direct) {
    SDL_BlitSurface(src, nullptr, dst, &at);
    return;
  }
  const SDL_Rect& clip = dst->clip_rect;
  const int left = std::max(int(at.x), int(clip.x)), right = std::min(at.x + src->w, clip.x + clip.w);
  const int top = std::max(int(at.y), int(clip.y)), bottom = std::min(at.y + src->h, clip.y + clip.h);
  for (int row = top; row < bottom; ++row) {
    const Uint32* from =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) + (row - at.y) * src->pitch) +
        (left - at.x);
    Uint32* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) + row * dst->pitch) + left;
    for (int column = left; column < right; ++column, ++from, ++to) {
      const Uint32 s = *from, alpha = s >> 24;
      if (!alpha) continue;
      const Uint32 d = *to;
      *to = BlendChannel(s & 0xFF, (d >> 16) & 0xFF, alpha) << 16 |
            BlendChannel((s >> 8) & 0xFF, (d >> 8) & 0xFF, alpha) << 8 |
            BlendChannel((s >> 16) & 0xFF, d & 0xFF, alpha);
    }
  }
}

void setpixelblend(SDL_Surface* surface, int x, int y, Uint32 pixel) {
  if (!OnSurface(surface, x, y)) return;
  Uint8 r0, g0, b0, a0, r1, g1, b1, a1;
  SDL_GetRGBA(getpixel(surface, x, y), surface->format, &r0, &g0, &b0, &a0);
  SDL_GetRGBA(pixel, surface->format, &r1, &g1, &b1, &a1);
  putpixel(surface, x, y,
           SDL_MapRGBA(surface->format, (r0 + r1) / 2, (g0 + g1) / 2, (b0 + b1) / 2, (a0 + a1) / 2));
}

// The clip rectangle counts with its right and bottom edges. Rows are
// walked in memory order: boxes wash large parts of the View every frame.
void box(SDL_Surface* surface, int x0, int y0, int x1, int y1, Color col) {
  if (!surface) return;
  const SDL_Rect& clip = surface->clip_rect;
  // Only what lies inside both the clip rectangle (its far edges included)
  // and the surface is visited.
  const int left = std::max({x0, int(clip.x), 0}), right = std::min({x1, clip.x + clip.w, surface->w - 1});
  const int top = std::max({y0, int(clip.y), 0}), bottom = std::min({y1, clip.y + clip.h, surface->h - 1});
  if (left > right || top > bottom) return;
  const SDL_PixelFormat& f = *surface->format;
  if (f.BytesPerPixel != 4) return;
  const bool lock = SDL_MUSTLOCK(surface);
  if (lock && SDL_LockSurface(surface) < 0) return;
  const auto row = [surface](int y) {
    return reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
  };
  const int a = col.GetA();
  if (a == 255) {
    const Uint32 opaque = SDL_MapRGBA(surface->format, col.GetR(), col.GetG(), col.GetB(), 255);
    for (int y = top; y <= bottom; ++y) std::fill(row(y) + left, row(y) + right + 1, opaque);
  } else {
    // The same alpha over every pixel: each channel's blend is one look-up
    // (a 32-bit pixel holds 8 bits a channel).
    Uint32 red[256], green[256], blue[256];
    for (int v = 0; v < 256; ++v) {
      red[v] = Uint32(Uint8(v + a * (col.GetR() - v) / 255)) << f.Rshift;
      green[v] = Uint32(Uint8(v + a * (col.GetG() - v) / 255)) << f.Gshift;
      blue[v] = Uint32(Uint8(v + a * (col.GetB() - v) / 255)) << f.Bshift;
    }
    const Uint32 alphabits = SDL_MapRGBA(surface->format, 0, 0, 0, 255);
    for (int y = top; y <= bottom; ++y)
      for (Uint32 *p = row(y) + left, *end = row(y) + right + 1; p < end; ++p)
        *p = red[(*p & f.Rmask) >> f.Rshift] | green[(*p & f.Gmask) >> f.Gshift] |
             blue[(*p & f.Bmask) >> f.Bshift] | alphabits;
  }
  if (lock) SDL_UnlockSurface(surface);
}

void printsurfacedetails(SDL_Surface* surf) {
  if (!surf) return;
  const SDL_PixelFormat* f = surf->format;
  printf("Surface Details:\n");
  printf("width: %d  height: %d\n", surf->w, surf->h);
  printf("flags: %d\n", surf->flags);
  printf("pitch: %d\n", surf->pitch);
  printf("refcount: %d\n", surf->refcount);
  printf("BitsPerPixel: %d\n", f->BitsPerPixel);
  printf("loss: R: %d G: %d B: %d A: %d\n", f->Rloss, f->Gloss, f->Bloss, f->Aloss);
  printf("shift: R: %d G: %d B: %d A: %d\n", f->Rshift, f->Gshift, f->Bshift, f->Ashift);
  printf("mask: R: %u G: %u B: %u A: %u\n", f->Rmask, f->Gmask, f->Bmask, f->Amask);
  printf("mask: R: %x G: %x B: %x A: %x\n", f->Rmask, f->Gmask, f->Bmask, f->Amask);
  printf("colorkey: %d\n", f->colorkey);
  printf("alpha: %d\n", f->alpha);
  printf("\n");
}

}  // namespace sdl
