#include <SDL/SDL_rotozoom.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>

#include "app/core/Glob.h"
#include "gui/core/App.h"
#include "view/View.h"

namespace {

const Color kBlock(0x000000FFu);
const Color kSelected(0xFF0000FFu);
const Uint8 kBlockWidth = 1, kPatternWidth = 3;
// A prepared background picture larger than this on either side is not made.
const int kMaxBackgroundPixels = 2500;
const float kKeyTolerance = 0.01f;
// A redraw slower than this many seconds is logged.
const double kSlowRedraw = 0.5;

template <class Ptr>
bool Contains(const std::vector<Ptr>& objects, const Ptr& object) {
  return std::find(objects.begin(), objects.end(), object) != objects.end();
}

// How much the picture's alpha is divided by for each transparency setting.
float AlphaDivisor(const std::string& transparency) {
  if (transparency == "Low") return 1.5f;
  if (transparency == "Med") return 2;
  return 3;
}

bool Near(float a, float b) { return std::fabs(a - b) <= kKeyTolerance; }

}  // namespace

void View::PrepareBackground(QuiltManager::BGImage& bg) {
  if (bg.zoomedimg && Near(bg.zoomeddpi, dpi) && Near(bg.zoomedscale, bg.scale) &&
      Near(bg.zoomedrotation, bg.rotation) && bg.zoomedtransparency == bg.transparency)
    return;
  const double zoom = double(dpi) * bg.scale / 10000;
  const int zw = int(bg.img->w * zoom), zh = int(bg.img->h * zoom);
  if (zw > kMaxBackgroundPixels || zh > kMaxBackgroundPixels) {
    std::cout << "View::DrawQuilt() BGImage proposed resolution of width: " << zw << " height: " << zh
              << " is to large, not showing.\n";
    bg.zoomedimg.reset();
    return;
  }
  // A palette picture is scaled from a 32-bit copy: scaled as it is, the
  // result keeps the palette and makes its first colour see-through, so that
  // colour vanished from the picture and filled the corners a rotation opens.
  sdl::SurfacePtr source = bg.img;
  if (source->format->BitsPerPixel == 8) source.reset(sdl::alphadividedcopy(bg.img.get(), 1), SDL_FreeSurface);
  if (!source) return;
  SDL_Surface* zoomed = rotozoomSurface(source.get(), -bg.rotation, zoom, SMOOTHING_ON);
  if (!zoomed) return;
  if (bg.transparency == "None") {
    bg.zoomedimg.reset(zoomed, SDL_FreeSurface);
  } else if (sdl::dividealpha(zoomed, AlphaDivisor(bg.transparency))) {
    // The scaled surface is ours alone: faded where it lies, a large
    // picture needs no second one.
    bg.zoomedimg.reset(zoomed, SDL_FreeSurface);
  } else {
    SDL_Surface* faded = sdl::alphadividedcopy(zoomed, AlphaDivisor(bg.transparency));
    SDL_FreeSurface(zoomed);
    bg.zoomedimg.reset();
    if (faded) bg.zoomedimg.reset(faded, SDL_FreeSurface);
  }
  if (!bg.zoomedimg) return;
  bg.zoomeddpi = dpi;
  bg.zoomedscale = bg.scale;
  bg.zoomedrotation = bg.rotation;
  bg.zoomedtransparency = bg.transparency;
}

// The part of the picture that falls on the display is worked out from its
// full position: at high zoom its corner lies beyond the 16-bit range of a
// blit position.
void View::DrawBackground(QuiltManager::BGImage& bg) {
  SDL_Surface* display = gui::core::App::screen;
  if (!bg.img || !display) return;
  PrepareBackground(bg);
  SDL_Surface* img = bg.zoomedimg.get();
  if (!img) return;
  const long left = long(ScreenX(bg.center.x)) - img->w / 2;
  const long top = long(ScreenY(bg.center.y)) - img->h / 2;
  const long x0 = std::max(left, 0L), y0 = std::max(top, 0L);
  const long x1 = std::min(left + img->w, long(display->w)), y1 = std::min(top + img->h, long(display->h));
  if (x0 >= x1 || y0 >= y1) return;
  SDL_Rect from = {Sint16(x0 - left), Sint16(y0 - top), Uint16(x1 - x0), Uint16(y1 - y0)};
  SDL_Rect to = {Sint16(x0), Sint16(y0), 0, 0};
  SDL_BlitSurface(img, &from, display, &to);
}

int View::DrawQuilt(Color col, bool sequencevisible) { return DrawQuilt(Glob::qmgr, col, sequencevisible); }

int View::DrawQuilt(QuiltManagerPtr qm, Color col, bool sequencevisible) {
  if (!qm) return 0;
  const mrlib::Timer timer;
  // The background picture is drawn afresh every time: the picture kept of
  // the quilt finds it among what lay under the quilt.
  DrawBackground(qm->bgimage);
  std::vector<KeptPicture::Item> items = QuiltItems(*qm, col, sequencevisible);
  // Other quilts are previews, drawn once each in a box of their own.
  if (qm == Glob::qmgr) {
    DrawKept(std::move(items));
  } else {
    for (const KeptPicture::Item& item : items) item.draw();
  }
  if (timer.curseconds() > kSlowRedraw) printf("View::DrawQuilt() time: %f\n", timer.curseconds());
  return 0;
}

std::vector<KeptPicture::Item> View::QuiltItems(QuiltManager& qm, Color col, bool sequencevisible) {
  std::vector<KeptPicture::Item> items;
  auto leftout = [&](const PatternManagerPtr& pattern) {
    return sequencevisible && qm.seqmgr && qm.seqmgr->Contains(pattern);
  };
  auto block = [&](const BlockManagerPtr& b, Color c) { AddObjectItems(items, *b, c, kBlockWidth); };
  auto pattern = [&](const PatternManagerPtr& p, Color c) {
    if (!leftout(p)) AddObjectItems(items, *p, c, kPatternWidth);
  };

  // Faded objects lie underneath, the selection on top.
  for (const BlockManagerPtr& b : qm.blocks)
    if (b->isFaded()) block(b, Contains(qm.curblocks, b) ? kSelected : kBlock);
  for (const PatternManagerPtr& p : qm.patterns)
    if (p->isFaded()) pattern(p, Contains(qm.curpats, p) ? kSelected : col);
  for (const BlockManagerPtr& b : qm.blocks)
    if (!b->isFaded() && !Contains(qm.curblocks, b)) block(b, kBlock);
  for (const PatternManagerPtr& p : qm.patterns)
    if (!p->isFaded() && !Contains(qm.curpats, p)) pattern(p, col);
  for (const BlockManagerPtr& b : qm.curblocks)
    if (!b->isFaded()) block(b, kSelected);
  for (const PatternManagerPtr& p : qm.curpats)
    if (!p->isFaded()) pattern(p, kSelected);
  return items;
}
