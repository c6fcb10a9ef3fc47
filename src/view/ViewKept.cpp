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

// Which part of an object an item draws, or which other drawing an item is.
enum ItemKind : uint64_t {
  ObjectLines = 1,
  ObjectCenter,
  MovedObject,
  PolygonFill,
  OutsidePaint,
  OutlineZone
};

// A pixel offset kept far inside the range of long, however far off the
// View the point lies.
long PixelsOf(float pixels) { return std::lround(std::max(-1e9, std::min(1e9, double(pixels)))); }

// A key word for every point of the polygon together.
uint64_t PointsKey(const PointList& polygon) {
  uint64_t key = 1469598103934665603ull;
  for (const entities::Point& q : polygon.ps)
    for (float v : {q.x, q.y}) key = (key ^ KeyWord(v)) * 1099511628211ull;
  return key;
}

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

std::vector<uint64_t> View::ObjectKey(uint64_t kind, PointManager& pm, Color col, Uint8 width) {
  // The transform brought up to date as the drawing would.
  if (pm.isvisible) pm.CalcTrans(0);
  size_t points = 0;
  for (const PointList& pl : pm.pointstran) points += pl.size();
  return {kind,           KeyWord(&pm),         uint64_t(pm.type),    pm.isvisible,    pm.isFaded(),
          pm.transformstamp, pm.pointstran.size(), points,             col.GetUint32(), width,
          KeyWord(pm.offset.x), KeyWord(pm.offset.y)};
}

void View::AddObjectItems(std::vector<KeptPicture::Item>& items, PointManager& pm, Color col, Uint8 width,
                          bool centrecross) {
  PointManager* object = &pm;
  std::vector<uint64_t> key = ObjectKey(ObjectLines, pm, col, width);
  const int margin = showstartend ? kMarkReach : kLineReach;
  items.push_back({key, ReachOf(entities::Point(pm.minx, pm.miny), entities::Point(pm.maxx, pm.maxy), margin),
                   [this, object, col, width] { DrawPM(object, gui::core::App::screen, col, width, false, false); }});
  if (!centrecross) return;
  key[0] = ObjectCenter;
  items.push_back({key, ReachOf(pm.offset, pm.offset, kCenterReach),
                   [this, object] { DrawPMCenterOnly(object, gui::core::App::screen); }});
}

void View::AddMovedObjectItem(std::vector<KeptPicture::Item>& items, PointManager& pm, Color col, Uint8 width,
                              entities::Point shift, bool mirrorx, bool mirrory) {
  std::vector<uint64_t> key = ObjectKey(MovedObject, pm, col, width);
  for (uint64_t v : {KeyWord(shift.x), KeyWord(shift.y), uint64_t(mirrorx), uint64_t(mirrory)}) key.push_back(v);
  // Mirrored about its placement point, the object may reach to the other
  // side of it.
  entities::Point low(pm.minx, pm.miny), high(pm.maxx, pm.maxy);
  if (mirrorx) {
    low.x = std::min(low.x, 2 * pm.offset.x - pm.maxx);
    high.x = std::max(high.x, 2 * pm.offset.x - pm.minx);
  }
  if (mirrory) {
    low.y = std::min(low.y, 2 * pm.offset.y - pm.maxy);
    high.y = std::max(high.y, 2 * pm.offset.y - pm.miny);
  }
  const PixelBox lines = ReachOf(low + shift, high + shift, showstartend ? kMarkReach : kLineReach);
  const PixelBox center = ReachOf(pm.offset, pm.offset, kCenterReach);
  const PixelBox reach{std::min(lines.x0, center.x0), std::min(lines.y0, center.y0), std::max(lines.x1, center.x1),
                       std::max(lines.y1, center.y1)};
  PointManager* object = &pm;
  items.push_back({std::move(key), reach, [this, object, col, width, shift] {
                     DrawPM(object, gui::core::App::screen, col, width, shift.x, shift.y);
                   }});
}

PixelBox View::FillReach(const PointList& polygon) const {
  if (polygon.ps.empty()) return PixelBox{0, 0, -1, -1};
  entities::Point low = polygon.ps.front(), high = low;
  for (const entities::Point& q : polygon.ps) {
    low = entities::Point(std::min(low.x, q.x), std::min(low.y, q.y));
    high = entities::Point(std::max(high.x, q.x), std::max(high.y, q.y));
  }
  // The filling holds far points at the View's edges.
  const PixelBox r = ReachOf(low, high, 1);
  const long w = ScreenX(endx), h = Height();
  return PixelBox{std::min(r.x0, w - 1), std::min(r.y0, h - 1), std::max(r.x1, 1L), std::max(r.y1, 1L)};
}

void View::AddFillItem(std::vector<KeptPicture::Item>& items, PointList polygon, Color col) {
  std::vector<uint64_t> key{PolygonFill, PointsKey(polygon), polygon.ps.size(), col.GetUint32()};
  const PixelBox reach = FillReach(polygon);
  items.push_back({std::move(key), reach, [this, polygon = std::move(polygon), col]() mutable {
                     DrawFilledPolygon(polygon, col.GetR(), col.GetG(), col.GetB());
                   }});
}

// One polygon: from the outline's leftmost point out to the View's left
// edge, around the View's corners, back in, then once around the outline;
// the hole it leaves is the outline's inside. Outside the pixels about the
// outline it paints every pixel white wherever the outline lies, so its key
// holds nothing of the outline: an item that draws nothing but is keyed by
// the outline marks the pixels where a moved outline changes the painting,
// and a dragged block redraws only about its old and new place.
void View::AddOutsideItems(std::vector<KeptPicture::Item>& items, const PointList& outline) {
  if (outline.size() < 3) return;
  size_t a = 0;
  for (size_t i = 1; i < outline.size(); ++i)
    if (outline[i].x < outline[a].x) a = i;
  const entities::Point start = outline[a];
  const float left = InchX(0), right = InchX(Width()), top = InchY(0), bottom = InchY(Height());
  PointList outside;
  outside.push_back(start);
  for (const entities::Point& p : {entities::Point(left, start.y), entities::Point(left, top),
                                   entities::Point(right, top), entities::Point(right, bottom),
                                   entities::Point(left, bottom), entities::Point(left, start.y)})
    outside.push_back(p);
  for (size_t i = 0; i <= outline.size(); ++i) outside.push_back(outline[(a + i) % outline.size()]);
  outside.push_back(start);
  const PixelBox everywhere{0, 0, Width() - 1L, Height() - 1L};
  items.push_back({{OutsidePaint}, everywhere, [this, outside]() mutable { DrawFilledPolygon(outside, 255, 255, 255); }});
  items.push_back({{OutlineZone, PointsKey(outline), outline.size()}, FillReach(outline), [] {}});
}
