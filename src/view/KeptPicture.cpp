#include "view/KeptPicture.h"

#include <algorithm>
#include <cstring>

#include "gui/core/App.h"

namespace {

PixelBox BoxOf(const SDL_Rect& r) { return PixelBox{r.x, r.y, long(r.x) + r.w - 1, long(r.y) + r.h - 1}; }

bool MeetsAny(const PixelBox& box, const std::vector<PixelBox>& boxes) {
  for (const PixelBox& b : boxes)
    if (box.Meets(b)) return true;
  return false;
}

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
void ForEachRow(SDL_Surface* a, SDL_Surface* b, const PixelBox& box,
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

void Copy(SDL_Surface* from, SDL_Surface* to, const PixelBox& box) {
  ForEachRow(from, to, box, [](Uint8* f, Uint8* t, size_t bytes) {
    memcpy(t, f, bytes);
    return true;
  });
}

bool Same(SDL_Surface* a, SDL_Surface* b, const PixelBox& box) {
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

// Which items, taken in the order given, belong to a longest run whose
// values rise: those keep their order among themselves, the rest moved.
std::vector<bool> InLongestRisingRun(const std::vector<size_t>& values) {
  // tails[k]: the index of the smallest value ending a rising run of k + 1.
  std::vector<size_t> tails, before(values.size(), values.size());
  for (size_t i = 0; i < values.size(); ++i) {
    const auto at = std::lower_bound(tails.begin(), tails.end(), values[i],
                                     [&values](size_t t, size_t v) { return values[t] < v; });
    if (at != tails.begin()) before[i] = *(at - 1);
    if (at == tails.end())
      tails.push_back(i);
    else
      *at = i;
  }
  std::vector<bool> in(values.size(), false);
  for (size_t i = tails.empty() ? values.size() : tails.back(); i < values.size(); i = before[i]) in[i] = true;
  return in;
}

}  // namespace

PixelBox PixelBox::Within(const PixelBox& o) const {
  return PixelBox{std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}

void KeptPicture::Forget() {
  keptcontext.clear();
  keptorder.clear();
  keptreach.clear();
  underlay.reset();
  picture.reset();
  scratch.reset();
}

void KeptPicture::Draw(std::vector<uint64_t> context, std::vector<Item> items) {
  SDL_Surface* display = gui::core::App::screen;
  // A palette display would need its palette copied too; it is drawn plainly.
  if (!display || display->format->BytesPerPixel < 2) {
    Forget();
    for (const Item& item : items) item.draw();
    return;
  }
  const SDL_Rect cliparea = display->clip_rect;
  if (cliparea.w == 0 || cliparea.h == 0) return;
  const PixelBox area = BoxOf(cliparea);
  const SDL_PixelFormat& f = *display->format;
  for (uint64_t v : {uint64_t(reinterpret_cast<uintptr_t>(display)), uint64_t(display->w), uint64_t(display->h),
                     uint64_t(f.BitsPerPixel), uint64_t(f.Rmask), uint64_t(f.Gmask), uint64_t(f.Bmask),
                     uint64_t(f.Amask), uint64_t(cliparea.x), uint64_t(cliparea.y), uint64_t(cliparea.w),
                     uint64_t(cliparea.h)})
    context.push_back(v);
  // The same drawing twice in a row: each keyed by how often it came before.
  std::map<std::vector<uint64_t>, uint64_t> seen;
  for (Item& item : items) item.key.push_back(seen[item.key]++);

  std::vector<PixelBox> changed;
  if (picture && context == keptcontext && Same(display, underlay.get(), area) && Changes(items, area, &changed))
    Repair(items, display, cliparea, changed);
  else
    Retake(items, display, area);
  Remember(std::move(context), items);
}

bool KeptPicture::Changes(const std::vector<Item>& items, const PixelBox& area,
                          std::vector<PixelBox>* changed) const {
  std::vector<bool> stays(keptreach.size(), false);
  std::vector<size_t> keptplace, keptitem;
  for (size_t i = 0; i < items.size(); ++i) {
    const auto kept = keptorder.find(items[i].key);
    if (kept == keptorder.end()) {
      changed->push_back(items[i].reach);
    } else {
      keptplace.push_back(kept->second);
      keptitem.push_back(i);
    }
  }
  const std::vector<bool> inorder = InLongestRisingRun(keptplace);
  for (size_t k = 0; k < keptplace.size(); ++k) {
    if (inorder[k]) {
      stays[keptplace[k]] = true;
    } else {
      changed->push_back(items[keptitem[k]].reach);
    }
  }
  for (size_t k = 0; k < keptreach.size(); ++k)
    if (!stays[k]) changed->push_back(keptreach[k]);

  long pixels = 0;
  std::vector<PixelBox> inside;
  for (const PixelBox& box : *changed) {
    const PixelBox in = box.Within(area);
    if (in.Empty()) continue;
    inside.push_back(in);
    pixels += in.Area();
  }
  changed->swap(inside);
  return pixels < area.Area();
}

void KeptPicture::Retake(const std::vector<Item>& items, SDL_Surface* display, const PixelBox& area) {
  if (!Fits(underlay.get(), display)) {
    underlay = Like(display);
    picture = Like(display);
    scratch = Like(display);
  }
  if (!underlay || !picture || !scratch) {
    Forget();
    for (const Item& item : items) item.draw();
    return;
  }
  Copy(display, underlay.get(), area);
  for (const Item& item : items) item.draw();
  Copy(display, picture.get(), area);
}

// The changed boxes are drawn on a surface of their own, over what lay
// under the drawing, so that no pixel outside them is drawn twice; the
// clip rectangle stays the display's, as a line clipped elsewhere may be
// drawn with other pixels.
void KeptPicture::Repair(const std::vector<Item>& items, SDL_Surface* display, const SDL_Rect& cliparea,
                         const std::vector<PixelBox>& changed) {
  const PixelBox area = BoxOf(cliparea);
  Copy(picture.get(), display, area);
  if (changed.empty()) return;
  for (const PixelBox& box : changed) Copy(underlay.get(), scratch.get(), box);
  SDL_Rect clip = cliparea;
  SDL_SetClipRect(scratch.get(), &clip);
  {
    const DrawingOn drawing(scratch.get());
    for (const Item& item : items)
      if (MeetsAny(item.reach, changed)) item.draw();
  }
  for (const PixelBox& box : changed) {
    Copy(scratch.get(), display, box);
    Copy(scratch.get(), picture.get(), box);
  }
}

void KeptPicture::Remember(std::vector<uint64_t> context, std::vector<Item>& items) {
  if (!picture) return;
  keptcontext = std::move(context);
  keptorder.clear();
  keptreach.clear();
  for (size_t i = 0; i < items.size(); ++i) {
    keptreach.push_back(items[i].reach);
    keptorder.emplace(std::move(items[i].key), i);
  }
}
