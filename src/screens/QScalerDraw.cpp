// What the modify screen shows on the View: the quilt with the edited item,
// the clip and no-sew previews, marks, snap points, the stretch anchor, the
// needle and the repeat preview.
#include <SDL/SDL_gfxPrimitives.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/core/App.h"
#include "model/QuiltManager.h"
#include "screens/QScaler.h"
#include "view/View.h"

namespace {

const Color kQuiltBlue(0x005AA0FFu);
const Color kRed(0xFF0000FFu);
const Color kBlack(0x000000FFu);
const Color kGreen(0x00B400FFu);

bool Listed(const std::vector<std::string>& names, PointManager& pm) {
  if (pm.iname.empty()) {
    char text[32];
    snprintf(text, sizeof text, "%d", rand());
    pm.iname = text;
  }
  return std::find(names.begin(), names.end(), pm.iname) != names.end();
}

// The block's outline when it has one to fill.
PointList* OutlineOf(const BlockManagerPtr& block) {
  if (!block) return nullptr;
  block->CalcTrans(0);
  if (block->pointstran.empty() || block->pointstran[0].ps.size() < 3) return nullptr;
  return &block->pointstran[0];
}

// The visible quilt area outside `outline`: the View's frame and the outline
// joined by a bridge along the row of the outline's leftmost point.
PointList OutsideOf(const PointList& outline) {
  const View& view = *Glob::view;
  const std::vector<entities::Point>& p = outline.ps;
  size_t a = 0;
  for (size_t i = 1; i < p.size(); ++i)
    if (p[i].x < p[a].x) a = i;
  const float left = view.startx, bottom = view.starty;
  const float right = view.startx + view.Width() / view.dpi, top = view.starty + view.Height() / view.dpi;
  PointList mask;
  for (const entities::Point& q : {p[a], entities::Point(left, p[a].y), entities::Point(left, top),
                                   entities::Point(right, top), entities::Point(right, bottom),
                                   entities::Point(left, bottom), entities::Point(left, p[a].y)})
    mask.ps.push_back(q);
  for (size_t k = 0; k <= p.size(); ++k) mask.ps.push_back(p[(a + k) % p.size()]);
  mask.ps.push_back(p[a]);
  return mask;
}

// A filled polygon as an item of the View's kept picture, keyed by its
// points and colour; `reach` holds every pixel its filling can touch.
void AddFill(std::vector<KeptPicture::Item>& items, PointList polygon, PixelBox reach, Color col) {
  static const uint64_t kFillItem = std::hash<std::string>()("Placement fill");
  uint64_t points = 1469598103934665603ull;
  for (const entities::Point& q : polygon.ps)
    for (float v : {q.x, q.y}) points = (points ^ KeyWord(v)) * 1099511628211ull;
  std::vector<uint64_t> key{kFillItem, points, polygon.ps.size(), col.GetUint32()};
  items.push_back({std::move(key), reach, [polygon = std::move(polygon), col]() mutable {
                     Glob::view->DrawFilledPolygon(polygon, col.GetR(), col.GetG(), col.GetB());
                   }});
}

// The pixels about the outline's points, stretched to the View's edges
// where the filling holds far points.
PixelBox ReachOfOutline(const PointList& outline) {
  const View& view = *Glob::view;
  entities::Point low = outline.ps.front(), high = low;
  for (const entities::Point& q : outline.ps) {
    low = entities::Point(std::min(low.x, q.x), std::min(low.y, q.y));
    high = entities::Point(std::max(high.x, q.x), std::max(high.y, q.y));
  }
  const PixelBox r = view.ReachOf(low, high, 1);
  const long w = view.ScreenX(view.endx), h = view.Height();
  return PixelBox{std::min(r.x0, w - 1), std::min(r.y0, h - 1), std::max(r.x1, 1L), std::max(r.y1, 1L)};
}

}  // namespace

void QScaler::DrawItem(PointManager* pm, Color col, Uint8 width) {
  Glob::view->DrawPM(pm, gui::core::App::screen, col, width, true, false);
}

bool QScaler::OnBlit() {
  View* view = Glob::view.get();
  if (!view || !Glob::qmgr || !Glob::ifmgr) return false;
  QuiltManager& quilt = *Glob::qmgr;
  const std::string blocktype = Glob::ifmgr->GetAll("blocktype");
  BlockManagerPtr block = quilt.curblocks.empty() ? BlockManagerPtr() : quilt.curblocks[0];
  PointList* outline = OutlineOf(block);
  // Without a current block outline the previews fall back to the ordinary
  // picture. The previews are drawn over the View's kept picture; the white
  // outside a clipping block reaches over the whole View.
  if ((blocktype == "clipping" || blocktype == "nosewzone") && outline) {
    std::vector<KeptPicture::Item> items;
    const PixelBox zone = ReachOfOutline(*outline);
    if (blocktype == "clipping") {
      AddFill(items, *outline, zone, Color(192, 255, 192));
      AddEntryPatterns(items, true);
      const SDL_Surface* display = gui::core::App::screen;
      AddFill(items, OutsideOf(*outline), PixelBox{0, 0, display->w - 1L, display->h - 1L}, Color(255, 255, 255));
      for (const BlockManagerPtr& b : quilt.blocks) view->AddObjectItems(items, *b, kBlack, 1);
    } else {
      AddEntryPatterns(items, true);
      AddFill(items, *outline, zone, Color(255, 192, 192));
      for (const BlockManagerPtr& b : quilt.blocks) view->AddObjectItems(items, *b, b == block ? kRed : kBlack, 1);
    }
    AddEntryPatterns(items, false);
    view->DrawKept(std::move(items));
  } else {
    if (curzoomstate == ZoomOff && snapon && scalermode != Stretch1 && scalermode != Stretch2)
      view->showstartend = true;
    if (Glob::ifmgr->GetAlll("repeatmodify") == 1) view->showstartend = true;
    if (scalermode == StartEnd) view->showstartend = false;
    view->DrawQuilt(kQuiltBlue, false);
    if (block) {
      if (scalertype == Block)
        DrawItem(block.get(), Color(0xFA0000FFu), 1);
      else
        DrawItem(block.get(), Color(0xFA00FAFFu), 3);
    }
  }
  DrawMarks();
  return true;
}

// The entry patterns in red, or every other pattern in the quilt colour.
void QScaler::AddEntryPatterns(std::vector<KeptPicture::Item>& items, bool entry) {
  for (const PatternManagerPtr& p : Glob::qmgr->patterns)
    if (Listed(initialcurpatinames, *p) == entry) Glob::view->AddObjectItems(items, *p, entry ? kRed : kQuiltBlue, 3);
}

void QScaler::DrawMarks() {
  View& view = *Glob::view;
  SDL_Surface* surface = gui::core::App::screen;
  if (scalermode != StartEnd)
    for (const PatternManagerPtr& p : Glob::qmgr->curpats) view.DrawPMStartAndEndPoints(p.get(), surface, 0, 0);
  if (curzoomstate == ZoomOff && snapon) {
    if (scalermode == Stretch1 || scalermode == Stretch2)
      view.DrawCurSnapPoints();
    else
      view.DrawSnapPoints();
  }
  if (scalermode == Stretch2 || scalermode == Stretch3) {
    view.DrawTarget(anchorp, kGreen);
    showsnapbut = true;
  }
  if (needledrag && surface) {
    const int x = view.ScreenX(curposx), y = view.ScreenY(curposy);
    for (const auto& c : {std::make_pair(x, y), std::make_pair(x + 1, y), std::make_pair(x, y + 1)})
      circleRGBA(surface, Sint16(c.first), Sint16(c.second), 20, 0, 180, 0, 255);
  }
  if (Glob::ifmgr->GetAlll("repeatmodify") == 1) DrawRepeatPreview();
  if (scalermode == StartEnd) DrawStartEndPreview();
}

// The copies the repeat will make, drawn by the Repeat screen with the
// edited pattern mirrored as it was there.
void QScaler::DrawRepeatPreview() {
  screen = Glob::ifmgr->GetScreen("Repeat");
  if (!screen || Glob::qmgr->curpats.empty()) return;
  PointManager* first = Glob::qmgr->curpats[0].get();
  const bool fx = Glob::ifmgr->GetAlll("flipx1") == 1, fy = Glob::ifmgr->GetAlll("flipy1") == 1;
  if (fx) ToggleFlip(first, &PointManager::flipx);
  if (fy) ToggleFlip(first, &PointManager::flipy);
  screen->OnBlit();
  if (fx) ToggleFlip(first, &PointManager::flipx);
  if (fy) ToggleFlip(first, &PointManager::flipy);
}
