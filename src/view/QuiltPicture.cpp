#include "view/QuiltPicture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "gui/core/App.h"
#include "view/View.h"

namespace {

// How far an object's drawing reaches past its points, in pixels: the
// strokes of a thick line and their smoothing; with start and end marks,
// their boxes and letters. And how far around the placement point its
// centre cross reaches.
const int kLineReach = 4, kMarkReach = 32, kCenterReach = 8;

// A rectangle of pixels, both edges included; empty when x1 < x0.
struct Box {
  long x0, y0, x1, y1;
  bool Empty() const { return x1 < x0 || y1 < y0; }
  bool Meets(const Box& o) const { return x0 <= o.x1 && o.x0 <= x1 && y0 <= o.y1 && o.y0 <= y1; }
  Box Within(const Box& o) const {
    return Box{std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
  }
};

Box BoxOf(const SDL_Rect& r) { return Box{r.x, r.y, long(r.x) + r.w - 1, long(r.y) + r.h - 1}; }

bool MeetsAny(const Box& box, const std::vector<Box>& boxes) {
  for (const Box& b : boxes)
    if (box.Meets(b)) return true;
  return false;
}

// A pixel offset kept far inside the range of long, however far off the
// View the point lies.
long Pixels(float inches) { return std::lround(std::max(-1e9, std::min(1e9, double(inches)))); }

// The pixels an object's drawing can touch: about its points, and about its
// centre cross, which may stand far from them.
struct Reach {
  Box lines, center;

  Reach(const View& view, const PointManager& pm) {
    auto x = [&](float inches) { return Pixels((inches - view.startx) * view.dpi); };
    auto y = [&](float inches) { return view.Height() - Pixels((inches - view.starty) * view.dpi); };
    const int r = view.showstartend ? kMarkReach : kLineReach;
    lines = Box{x(pm.minx) - r, y(pm.maxy) - r, x(pm.maxx) + r, y(pm.miny) + r};
    const long cx = x(pm.offset.x), cy = y(pm.offset.y);
    center = Box{cx - kCenterReach, cy - kCenterReach, cx + kCenterReach, cy + kCenterReach};
  }
};

class Locked {
 public:
  explicit Locked(SDL_Surface* s) : surface(SDL_MUSTLOCK(s) && SDL_LockSurface(s) == 0 ? s : nullptr) {}
  ~Locked() {
    if (surface) SDL_UnlockSurface(surface);
  }

 private:
  SDL_Surface* surface;
};

// Calls `row` with the bytes of each row of the box on both surfaces.
void ForEachRow(SDL_Surface* a, SDL_Surface* b, const Box& box,
                const std::function<bool(Uint8*, Uint8*, size_t)>& row) {
  const Locked locka(a), lockb(b);
  const int bpp = a->format->BytesPerPixel;
  const size_t bytes = size_t(box.x1 - box.x0 + 1) * bpp;
  for (long y = box.y0; y <= box.y1; ++y) {
    Uint8* ra = static_cast<Uint8*>(a->pixels) + y * a->pitch + box.x0 * bpp;
    Uint8* rb = static_cast<Uint8*>(b->pixels) + y * b->pitch + box.x0 * bpp;
    if (!row(ra, rb, bytes)) return;
  }
}

void Copy(SDL_Surface* from, SDL_Surface* to, const Box& box) {
  ForEachRow(from, to, box, [](Uint8* f, Uint8* t, size_t bytes) {
    memcpy(t, f, bytes);
    return true;
  });
}

bool Same(SDL_Surface* a, SDL_Surface* b, const Box& box) {
  bool same = true;
  ForEachRow(a, b, box, [&same](Uint8* ra, Uint8* rb, size_t bytes) { return same = memcmp(ra, rb, bytes) == 0; });
  return same;
}

// A surface the size and pixel format of the display.
sdl::SurfacePtr Like(SDL_Surface* display) {
  const SDL_PixelFormat& f = *display->format;
  SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE | (display->flags & SDL_SRCALPHA), display->w, display->h,
                                        f.BitsPerPixel, f.Rmask, f.Gmask, f.Bmask, f.Amask);
  return sdl::SurfacePtr(s, SDL_FreeSurface);
}

bool Fits(const SDL_Surface* s, const SDL_Surface* display) {
  if (!s || s->w != display->w || s->h != display->h) return false;
  const SDL_PixelFormat &a = *s->format, &b = *display->format;
  return a.BitsPerPixel == b.BitsPerPixel && a.Rmask == b.Rmask && a.Gmask == b.Gmask && a.Bmask == b.Bmask &&
         a.Amask == b.Amask;
}

// Drawing goes to `target` instead of the display while this lives.
class DrawingOn {
 public:
  explicit DrawingOn(SDL_Surface* target) : display(gui::core::App::screen) { gui::core::App::screen = target; }
  ~DrawingOn() { gui::core::App::screen = display; }

 private:
  SDL_Surface* display;
};

template <class Ptr>
bool Contains(const std::vector<Ptr>& objects, const Ptr& object) {
  return std::find(objects.begin(), objects.end(), object) != objects.end();
}

}  // namespace

void QuiltPicture::Forget() {
  signature.clear();
  underlay.reset();
  picture.reset();
  scratch.reset();
}

void QuiltPicture::DrawUnkept(View& view, QuiltManager& quilt, Color col) {
  Forget();
  view.DrawQuiltPart(quilt, col, false, quilt.curpats, nullptr);
}

void QuiltPicture::Draw(View& view, QuiltManager& quilt, Color col) {
  SDL_Surface* display = gui::core::App::screen;
  // A palette display would need its palette copied too; it is drawn plainly.
  if (!display || display->format->BytesPerPixel < 2) {
    DrawUnkept(view, quilt, col);
    return;
  }
  const SDL_Rect area = display->clip_rect;
  if (area.w == 0 || area.h == 0) return;
  const std::vector<uint64_t> now = Signature(view, quilt, col, display);
  if (picture && now == signature && Same(display, underlay.get(), BoxOf(area))) {
    Copy(picture.get(), display, BoxOf(area));
  } else {
    signature = now;
    Retake(view, quilt, col, display, area);
  }
  if (!quilt.curpats.empty()) RedrawSelection(view, quilt, col, display, area);
}

std::vector<uint64_t> QuiltPicture::Signature(View& view, QuiltManager& quilt, Color col,
                                              SDL_Surface* display) const {
  std::vector<uint64_t> words;
  auto number = [&words](uint64_t v) { words.push_back(v); };
  auto real = [&words](float v) {
    uint32_t bits;
    memcpy(&bits, &v, sizeof bits);
    words.push_back(bits);
  };
  auto pointer = [&words](const void* p) { words.push_back(reinterpret_cast<uintptr_t>(p)); };
  auto object = [&](PointManager& pm) {
    // The transform brought up to date as the drawing would.
    if (pm.isvisible) pm.CalcTrans(0);
    pointer(&pm);
    number(pm.type);
    number(pm.isvisible);
    number(pm.isFaded());
    number(pm.transformstamp);
  };

  const SDL_PixelFormat& f = *display->format;
  pointer(display);
  for (uint64_t v : {uint64_t(display->w), uint64_t(display->h), uint64_t(f.BitsPerPixel), uint64_t(f.Rmask),
                     uint64_t(f.Gmask), uint64_t(f.Bmask), uint64_t(f.Amask), uint64_t(display->clip_rect.x),
                     uint64_t(display->clip_rect.y), uint64_t(display->clip_rect.w), uint64_t(display->clip_rect.h)})
    number(v);
  for (float v : {view.startx, view.starty, view.endx, view.endy, view.dpi}) real(v);
  number(uint64_t(view.Width()));
  number(uint64_t(view.Height()));
  number(view.showstartend);
  number(col.GetUint32());

  const QuiltManager::BGImage& bg = quilt.bgimage;
  pointer(bg.img.get());
  for (float v : {bg.center.x, bg.center.y, bg.scale, bg.rotation}) real(v);
  number(std::hash<std::string>()(bg.transparency));

  number(quilt.blocks.size());
  for (const BlockManagerPtr& b : quilt.blocks) {
    object(*b);
    number(Contains(quilt.curblocks, b));
  }
  number(quilt.curblocks.size());
  for (const BlockManagerPtr& b : quilt.curblocks) object(*b);
  number(quilt.patterns.size());
  for (const PatternManagerPtr& p : quilt.patterns) object(*p);
  return words;
}

void QuiltPicture::Retake(View& view, QuiltManager& quilt, Color col, SDL_Surface* display, const SDL_Rect& area) {
  if (!Fits(underlay.get(), display)) {
    underlay = Like(display);
    picture = Like(display);
    scratch = Like(display);
  }
  if (!underlay || !picture || !scratch) {
    DrawUnkept(view, quilt, col);
    return;
  }
  Copy(display, underlay.get(), BoxOf(area));
  view.DrawQuiltPart(quilt, col, false, std::vector<PatternManagerPtr>(), nullptr);
  Copy(display, picture.get(), BoxOf(area));
}

// Outside the area the current patterns can touch the picture with nothing
// selected is the full drawing already; inside it everything reaching into
// it is drawn again over what lay under the quilt, on a surface of its own
// so that no pixel outside is drawn twice.
void QuiltPicture::RedrawSelection(View& view, QuiltManager& quilt, Color col, SDL_Surface* display,
                                   const SDL_Rect& area) {
  std::vector<Box> redrawn;
  for (const PatternManagerPtr& p : quilt.curpats) {
    const Reach reach(view, *p);
    for (const Box& box : {reach.lines, reach.center})
      if (!box.Within(BoxOf(area)).Empty()) redrawn.push_back(box.Within(BoxOf(area)));
  }
  for (const Box& box : redrawn) Copy(underlay.get(), scratch.get(), box);
  SDL_Rect clip = area;
  SDL_SetClipRect(scratch.get(), &clip);
  {
    const DrawingOn drawing(scratch.get());
    view.DrawQuiltPart(quilt, col, false, quilt.curpats, [&](const PointManager& pm) {
      const Reach reach(view, pm);
      if (MeetsAny(reach.lines, redrawn)) return View::WholeObject;
      return MeetsAny(reach.center, redrawn) ? View::CenterOnly : View::NotDrawn;
    });
  }
  for (const Box& box : redrawn) Copy(scratch.get(), display, box);
}
