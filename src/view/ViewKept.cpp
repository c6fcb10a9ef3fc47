#include <algorithm>
#include <cmath>

#include "gui/core/App.h"
#include "view/View.h"

namespace {

// How far an object's drawing reaches past its points, in pixels: the
// strokes of a thick line and their smoothing; with start and end marks,
// their boxes and letters. And how far around the placement point its
// centre cross reaches.
const int kLineReach = 4, kMarkReach = 32, kCenterReach = 8;

// Which part of an object an item draws.
enum ObjectPart : uint64_t { ObjectLines = 1, ObjectCenter = 2 };

// A pixel offset kept far inside the range of long, however far off the
// View the point lies.
long PixelsOf(float pixels) { return std::lround(std::max(-1e9, std::min(1e9, double(pixels)))); }

}  // namespace

void View::ForgetKeptPicture() { kept.Forget(); }

void View::DrawKept(std::vector<KeptPicture::Item> items) {
  std::vector<uint64_t> context;
  for (float v : {startx, starty, endx, endy, dpi}) context.push_back(KeyWord(v));
  context.push_back(uint64_t(Width()));
  context.push_back(uint64_t(Height()));
  context.push_back(showstartend);
  kept.Draw(std::move(context), std::move(items));
}

PixelBox View::ReachOf(entities::Point low, entities::Point high, int margin) const {
  auto x = [&](float inches) { return PixelsOf((inches - startx) * dpi); };
  auto y = [&](float inches) { return Height() - PixelsOf((inches - starty) * dpi); };
  return PixelBox{x(low.x) - margin, y(high.y) - margin, x(high.x) + margin, y(low.y) + margin};
}

void View::AddObjectItems(std::vector<KeptPicture::Item>& items, PointManager& pm, Color col, Uint8 width) {
  // The transform brought up to date as the drawing would.
  if (pm.isvisible) pm.CalcTrans(0);
  size_t points = 0;
  for (const PointList& pl : pm.pointstran) points += pl.size();
  const std::vector<uint64_t> state{KeyWord(&pm),   uint64_t(pm.type),    pm.isvisible,       pm.isFaded(),
                                    pm.transformstamp, pm.pointstran.size(), points,             col.GetUint32(),
                                    width,          KeyWord(pm.offset.x),    KeyWord(pm.offset.y)};
  PointManager* object = &pm;
  std::vector<uint64_t> key{ObjectLines};
  key.insert(key.end(), state.begin(), state.end());
  const int margin = showstartend ? kMarkReach : kLineReach;
  items.push_back({key, ReachOf(entities::Point(pm.minx, pm.miny), entities::Point(pm.maxx, pm.maxy), margin),
                   [this, object, col, width] { DrawPM(object, gui::core::App::screen, col, width, false, false); }});
  key[0] = ObjectCenter;
  items.push_back({key, ReachOf(pm.offset, pm.offset, kCenterReach),
                   [this, object] { DrawPMCenterOnly(object, gui::core::App::screen); }});
}
