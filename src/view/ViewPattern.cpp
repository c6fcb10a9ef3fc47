/*
 * Draws point managers, patterns and blocks alike, as polylines whose inch points are turned into
 * pixels. An object can be drawn whole, shifted while moving, split in two colours at a point,
 * only before or after a point, or clipped to a block's inside. The list drawers first refresh
 * pointstran through CalcTrans, then skip hidden objects and objects lying wholly off the View.
 * They walk the lists in order and join consecutive lists with a line coloured by how the earlier
 * list ends. Points too near the last drawn one, in inches or in pixels, are passed over. Start
 * and end marks and the centre cross go on last.
 */
#include <SDL/SDL_gfxPrimitives.h>

#include <cmath>
#include <cstdio>

#include "app/core/Glob.h"
#include "gui/core/App.h"
#include "view/View.h"

using entities::Line;
using entities::Point;

namespace {

// The quilt view's drawable area: its edges are never drawn on.
const int MaxPixelX = 767;
const int MaxPixelY = 680;

// A null surface or a point off the surface is ignored. Only 32-bit surfaces are written; the row
// index divides pitch, which counts bytes, by 4.
void SetPixel(SDL_Surface* surface, int x, int y, Color col) {
  if (!surface || x < 0 || y < 0 || x >= surface->w || y >= surface->h) return;
  const bool locked = SDL_MUSTLOCK(surface);
  if (locked && SDL_LockSurface(surface) < 0) return;
  if (surface->format->BytesPerPixel == 4) {
    const Uint32 pixel =
        SDL_MapRGBA(surface->format, col.GetR(), col.GetG(), col.GetB(), col.GetA());
    static_cast<Uint32*>(surface->pixels)[y * surface->pitch / 4 + x] = pixel;
  } else {
    std::printf("Error: Unknown bitdepth!\n");
  }
  if (locked) SDL_UnlockSurface(surface);
}

const Color kCenterPattern(0x00FF00FFu);
const Color kCenterBlock(0x000000FFu);
const Color kEffectPoint(0x00B400FFu);
const Color kSelectedPoint(0xFF0000FFu);
// Half-length in pixels, so each arm of the cross spans 11 pixels.
const int kCenterArm = 5;

// Points closer than this many pixels to the last drawn one are passed over.
const float kSkipWhole = 2, kSkipMoving = 3;
// Compared in pixels by PixelRun, where kSkipWhole and kSkipMoving are divided by dpi to give
// inches.
const int kSkipPixels = 4;

// No segment of a placed object lies this far (inches) from any point.
const float kFarAway = 100000;

SDL_Surface* Display() { return gui::core::App::screen; }

// Lightened two thirds of the way to white; the alpha stays.
Color Faded(Color c) {
  // Moves each channel to (v + 2·255) / 3. For example, 0 becomes 170, 90 becomes 200 and 255
  // stays 255.
  auto fade = [](Uint8 v) { return Uint8((v + 510) / 3); };
  return Color(fade(c.GetR()), fade(c.GetG()), fade(c.GetB()), c.GetA());
}

// The colour of the line from one list to the next, by how the machine
// leaves the earlier list; false when that travel is not shown.
bool TransitionColor(TransitionType::TransitionType type, Color* col) {
  // Any other transition type draws no join.
  switch (type) {
    case TransitionType::TieOff:
      *col = Color(0x3232FFFFu);
      return true;
    case TransitionType::JumpStitch:
      *col = Color(0x32FF32FFu);
      return true;
    case TransitionType::Continuous:
      *col = Color(0x80C400FFu);
      return true;
    default:
      return false;
  }
}

// Up-to-date transformed lists with something to draw.
bool HasDrawableLists(PointManager& pm) {
  // Only the first list is required to have two points; later lists may be shorter.
  pm.CalcTrans(0);
  return !pm.pointstran.empty() && pm.pointstran[0].size() >= 2;
}

// The segment of the object nearest p: list `list`, ending at point `point`
// of it; point 0 stands for the join coming into the list.
struct Split {
  // With no segment found, the defaults stay at list 0, point 1. Callers check HasDrawableLists
  // first, so that point exists.
  unsigned list = 0, point = 1;
  float distance = kFarAway;
  // The distance of the last segment looked at, for the log.
  float lastdistance = kFarAway;

  // Strictly less, so on a tie the earlier segment wins.
  void Consider(unsigned i, unsigned j, const Point& a, const Point& b, const Point& p) {
    lastdistance = Line(a, b).DistanceTo(p);
    if (lastdistance < distance) {
      distance = lastdistance;
      list = i;
      point = j;
    }
  }
};

// With joins the segments between lists count too.
Split FindSplit(const std::vector<PointList>& lists, const Point& p, bool joins, bool logsizes) {
  // For example, with lists of 3 and 2 points the segments are tried in order (0,1), (0,2), then
  // (1,0) for the join, then (1,1). Empty lists are skipped and never count as the previous list's
  // end.
  Split split;
  for (unsigned i = 0; i < lists.size(); ++i) {
    const PointList& pl = lists[i];
    if (logsizes) printf("pm->pointstran[%d].size() %d\n", int(i), int(pl.size()));
    if (pl.size() == 0) continue;
    if (joins && i > 0 && lists[i - 1].size() > 0) split.Consider(i, 0, lists[i - 1].back(), pl[0], p);
    for (unsigned j = 0; j + 1 < pl.size(); ++j) split.Consider(i, j + 1, pl[j], pl[j + 1], p);
  }
  return split;
}

struct Pixel {
  int x, y;
};

// Pixel lines through the points from `from` on, passing over points within
// kSkipPixels of the last drawn pixel; returns the last drawn pixel.
template <class DrawFn>
Pixel PixelRun(const View& view, Pixel from, const PointList& pl, unsigned first, unsigned end, Point shift,
               DrawFn draw) {
  // Draws points first up to end−1. The skip test compares against the last drawn pixel, not the
  // last point, so a slow creep of points is drawn once it drifts 4 pixels away. When first ≥ end,
  // nothing is drawn and `from` comes back unchanged.
  for (unsigned k = first; k < end; ++k) {
    const Pixel p{view.ScreenX(pl[k].x + shift.x), view.ScreenY(pl[k].y + shift.y)};
    if (std::abs(p.x - from.x) < kSkipPixels && std::abs(p.y - from.y) < kSkipPixels) continue;
    draw(from, p);
    from = p;
  }
  return from;
}

}  // namespace

// True only when the shifted bounding box lies wholly beyond one edge. ScreenY grows as inches
// fall, so miny tests the top edge and maxy the bottom edge.
bool View::OffView(const PointManager& pm, float offx, float offy) const {
  return ScreenX(pm.minx + offx) > Width() || ScreenX(pm.maxx + offx) < 0 || ScreenY(pm.miny + offy) < 0 ||
         ScreenY(pm.maxy + offy) > Height();
}

// Runs of points inside the View are drawn straight from their pixels, each
// point converted once; a segment that leaves the View is clipped by DrawLine,
// which draws it by other means than the run's painter.
void View::DrawPolyline(const PointList& pl, Point shift, float skip, Color col, Uint8 width) {
  // Needs at least one point. A skipped point leaves `last` unchanged, so the next test is against
  // the last point drawn.
  Point last = pl[0] + shift;
  bool lastinside = InsideView(last);
  Pixel lastpixel{ScreenX(last.x), ScreenY(last.y)};
  sdl::LinePainter paint(Display(), col, width);
  for (unsigned k = 1; k < pl.size(); ++k) {
    const Point p = pl[k] + shift;
    if (std::fabs(p.x - last.x) < skip && std::fabs(p.y - last.y) < skip) continue;
    const bool inside = InsideView(p);
    const Pixel pixel{ScreenX(p.x), ScreenY(p.y)};
    if (lastinside && inside) {
      paint.Draw(lastpixel.x, lastpixel.y, pixel.x, pixel.y);
    } else {
      DrawLine(Line(last, p), col, width);
      // The painter's run is broken here, so it is told to forget it before the next inside
      // segment.
      paint.Forget();
    }
    last = p;
    lastinside = inside;
    lastpixel = pixel;
  }
}

void View::DrawTransition(const PointList& from, const PointList& to, Point shift, Uint8 width) {
  Color col;
  // Nothing is drawn from an empty list or for an unshown transition type.
  if (from.size() > 0 && TransitionColor(from.transtype, &col)) DrawLine(Line(from.back() + shift, to[0] + shift), col, width);
}

// Always returns 0. The join into a list is drawn before that list's size is checked.
int View::DrawPM(PointManager* pm, SDL_Surface* surface, Color col, Uint8 width, bool drawcenter,
                 bool forcestartend) {
  if (!pm || !pm->isvisible) return 0;
  if (pm->isFaded()) col = Faded(col);
  if (!HasDrawableLists(*pm) || OffView(*pm, 0, 0)) return 0;
  const std::vector<PointList>& lists = pm->pointstran;
  for (unsigned j = 0; j < lists.size(); ++j) {
    if (j > 0) DrawTransition(lists[j - 1], lists[j], Point(0, 0), width);
    if (lists[j].size() < 2) {
      printf("View::DrawPM() small pointlist: pointstran[%d].size(): %d\n", int(j), int(lists[j].size()));
      continue;
    }
    DrawPolyline(lists[j], Point(0, 0), kSkipWhole / dpi, col, width);
  }
  // Marks are drawn only on patterns, when forced or when showstartend is set and the object is
  // not faded.
  if (pm->type == PointManagerType::PatternManager && (forcestartend || (showstartend && !pm->isFaded())))
    DrawPMStartAndEndPoints(pm, surface, 0, 0);
  if (drawcenter) DrawPMCenter(pm, surface);
  return 0;
}

// Unlike the whole drawing, this shifted version does not fade the colour, skips more coarsely and
// always draws the centre cross.
int View::DrawPM(PointManager* pm, SDL_Surface* surface, Color col, Uint8 width, float offx, float offy) {
  if (!pm || !pm->isvisible) return 0;
  if (!HasDrawableLists(*pm) || OffView(*pm, offx, offy)) return 0;
  const Point shift(offx, offy);
  const std::vector<PointList>& lists = pm->pointstran;
  for (unsigned j = 0; j < lists.size(); ++j) {
    if (j > 0) DrawTransition(lists[j - 1], lists[j], shift, width);
    if (lists[j].size() >= 2) DrawPolyline(lists[j], shift, kSkipMoving / dpi, col, width);
  }
  if (showstartend && !pm->isFaded() && pm->type == PointManagerType::PatternManager)
    DrawPMStartAndEndPoints(pm, surface, offx, offy);
  DrawPMCenter(pm, surface);
  return 0;
}

// Segments up to the split are drawn in `cola` and those after it in `colb`.
int View::DrawPMSplit(PointManager* pm, SDL_Surface* surface, Point splitp, Color cola, Color colb,
                      Uint8 width) {
  if (!pm || !pm->isvisible) return 0;
  if (!HasDrawableLists(*pm) || OffView(*pm, 0, 0)) return 0;
  const std::vector<PointList>& lists = pm->pointstran;
  const Split split = FindSplit(lists, splitp, true, false);
  const float skip = kSkipMoving / dpi;
  Color col = cola;
  for (unsigned i = 0; i < lists.size(); ++i) {
    const PointList& pl = lists[i];
    if (pl.size() < 2) continue;
    // When the nearest segment is the join into this list, the join is cut at splitp: cola up to
    // splitp, then the join's own colour. An unshown join draws nothing but still switches colour.
    if (i > 0 && split.list == i && split.point == 0) {
      Color join;
      const bool shown = TransitionColor(lists[i - 1].transtype, &join);
      if (shown) {
        DrawLine(Line(lists[i - 1].back(), splitp), cola, width);
        DrawLine(Line(splitp, pl[0]), join, width);
      }
      col = colb;
    } else if (i > 0) {
      DrawTransition(lists[i - 1], pl, Point(0, 0), width);
    }
    Point last = pl[0];
    for (unsigned j = 1; j < pl.size(); ++j) {
      const Point& p = pl[j];
      // The split segment is tested before the skip, so it is never passed over.
      if (split.list == i && split.point == j) {
        DrawLine(Line(last, splitp), cola, width);
        DrawLine(Line(splitp, p), colb, width);
        col = colb;
      } else if (std::fabs(p.x - last.x) < skip && std::fabs(p.y - last.y) < skip) {
        continue;
      } else {
        DrawLine(Line(last, p), col, width);
      }
      last = p;
    }
  }
  if (showstartend && pm->type == PointManagerType::PatternManager) DrawPMStartAndEndPoints(pm, surface, 0, 0);
  DrawPMCenter(pm, surface);
  return 0;
}

// Draws every list before the split list whole, with no joins between lists, then the split list
// up to the point before the split, then on to splitp. For example, split point 3 draws
// pl[0]→pl[1]→pl[2]→splitp. Without joins the split point is never 0.
int View::DrawPMBeforePoint(PointManager* pm, SDL_Surface* surface, Point splitp, Color col, Uint8 width) {
  if (!pm || !pm->isvisible) return 0;
  if (!HasDrawableLists(*pm) || OffView(*pm, 0, 0)) return 0;
  const std::vector<PointList>& lists = pm->pointstran;
  const Split split = FindSplit(lists, splitp, false, true);
  const Point there = lists[split.list][split.point];
  // Logs the distance of the last segment examined, which may differ from the nearest.
  printf("DrawPMBefore: curdist: %f splitp: %f %f spliti: %d splitj: %d  Point there: %f %f\n", split.lastdistance,
         splitp.x, splitp.y, int(split.list), int(split.point), there.x, there.y);
  sdl::LinePainter paint(surface, col, width);
  auto draw = [&paint](Pixel a, Pixel b) { paint.Draw(a.x, a.y, b.x, b.y); };
  for (unsigned i = 0; i < split.list; ++i) {
    const PointList& pl = lists[i];
    if (pl.size() < 2) continue;
    PixelRun(*this, Pixel{ScreenX(pl[0].x), ScreenY(pl[0].y)}, pl, 1, pl.size(), Point(0, 0), draw);
  }
  const PointList& pl = lists[split.list];
  const Pixel last = PixelRun(*this, Pixel{ScreenX(pl[0].x), ScreenY(pl[0].y)}, pl, 1, split.point, Point(0, 0), draw);
  draw(last, Pixel{ScreenX(splitp.x), ScreenY(splitp.y)});
  return 0;
}

// Starts at splitp's pixel and draws the rest of the split list, then every later list whole. For
// example, split point 3 in a six-point list draws splitp→pl[3]→pl[4]→pl[5].
int View::DrawPMAfterPoint(PointManager* pm, SDL_Surface* surface, Point splitp, Color col, Uint8 width) {
  if (!pm || !pm->isvisible) return 0;
  if (!HasDrawableLists(*pm) || OffView(*pm, 0, 0)) return 0;
  const std::vector<PointList>& lists = pm->pointstran;
  const Split split = FindSplit(lists, splitp, false, true);
  const Point there = lists[split.list][split.point];
  printf("DrawPMAfter: dist: %f splitp: %f %f spliti: %d splitj: %d  Point there: %f %f\n", split.distance, splitp.x,
         splitp.y, int(split.list), int(split.point), there.x, there.y);
  sdl::LinePainter paint(surface, col, width);
  auto draw = [&paint](Pixel a, Pixel b) { paint.Draw(a.x, a.y, b.x, b.y); };
  const PointList& splitlist = lists[split.list];
  PixelRun(*this, Pixel{ScreenX(splitp.x), ScreenY(splitp.y)}, splitlist, split.point, splitlist.size(), Point(0, 0),
           draw);
  for (unsigned i = split.list + 1; i < lists.size(); ++i) {
    const PointList& pl = lists[i];
    if (pl.size() < 2) continue;
    PixelRun(*this, Pixel{ScreenX(pl[0].x), ScreenY(pl[0].y)}, pl, 1, pl.size(), Point(0, 0), draw);
  }
  return 0;
}

void View::DrawClippedLine(PointManager& block, SDL_Surface* surface, int x1, int y1, int x2,
                           int y2, Color col, Uint8 width) const {
  block.CalcTrans(0);
  if (block.type != PointManagerType::BlockManager || !block.IsClosed()) {
    std::printf(
        "PointManager::DrawClippedLine() Cannot drawclipped line, not a block or is not "
        "closed.\n");
    return;
  }
  // Samples the pixel line at unit steps, floor(length) times, so the end pixel itself is not
  // plotted. A zero-length line plots nothing.
  const double length = std::hypot(double(x2) - x1, double(y2) - y1);
  const double xstep = (x2 - x1) / length, ystep = (y2 - y1) / length;
  const long steps = long(std::floor(length));
  const std::string ownname = block.GetIName();
  double curx = x1, cury = y1;
  for (long i = 0; i < steps; i++, curx += xstep, cury += ystep) {
    const int cx = int(std::nearbyint(curx)), cy = int(std::nearbyint(cury));
    const Point m(InchX(cx), InchY(cy));
    // Each sample is turned back into inches and must lie inside the block.
    if (!block.IsPointInside(m)) continue;
    bool vetoed = false;
    if (Glob::qmgr) {
      for (const BlockManagerPtr& zone : Glob::qmgr->blocks) {
        // Any other closed no-sew zone holding the sample vetoes it; the block's own name is
        // passed over.
        if (zone->GetIName() == ownname || !zone->nosewzone) continue;
        zone->CalcTrans(0);
        if (zone->IsClosed() && zone->IsPointInside(m)) {
          vetoed = true;
          break;
        }
      }
    }
    // Samples on row or column 0, or beyond MaxPixelX or MaxPixelY, are also dropped.
    if (vetoed || cx < 1 || cx > MaxPixelX || cy < 1 || cy > MaxPixelY) continue;
    SetPixel(surface, cx, cy, col);
    // Width 2 adds the pixel to the right; width 3 also adds the one below.
    if (width >= 2) SetPixel(surface, cx + 1, cy, col);
    if (width >= 3) SetPixel(surface, cx, cy + 1, col);
  }
}

int View::DrawClippedPM(PointManager* pm, SDL_Surface* surface, Color col, Uint8 width, PointManager* block,
                        float offx, float offy) {
  if (!block || !pm || !pm->isvisible) return 0;
  if (block->type != PointManagerType::BlockManager) {
    printf("View::DrawClippedPM() Cannot drawclipped to a non-blockmanager type pointmanager\n");
    return 0;
  }
  if (!HasDrawableLists(*pm) || OffView(*pm, offx, offy)) return 0;
  const Point shift(offx, offy);
  auto draw = [&](Pixel a, Pixel b) { DrawClippedLine(*block, surface, a.x, a.y, b.x, b.y, col, width); };
  // Each list starts afresh at its own first point, so no joins are drawn between lists.
  for (const PointList& pl : pm->pointstran) {
    if (pl.size() == 0) continue;
    const Pixel first{ScreenX(pl[0].x + offx), ScreenY(pl[0].y + offy)};
    PixelRun(*this, first, pl, 1, pl.size(), shift, draw);
  }
  return 0;
}

int View::DrawPMStartAndEndPoints(PointManager* pm, SDL_Surface*, float offx, float offy) {
  if (!pm) return -1;
  pm->CalcTrans(0);
  const std::vector<PointList>& lists = pm->pointstran;
  // Returns -1 when there are no lists or when the first or last list is empty.
  if (lists.empty() || lists.front().size() == 0 || lists.back().size() == 0) return -1;
  const Point shift(offx, offy);
  DrawStartEndMarks(lists.front().front() + shift, lists.back().back() + shift);
  return 0;
}

int View::DrawPMCenter(PointManager* pm, SDL_Surface* surface) {
  if (!pm) return -1;
  // Reads pointstran without refreshing it first.
  if (pm->pointstran.empty() || pm->pointstran[0].size() < 2) return 0;
  const Color col = pm->type == PointManagerType::BlockManager ? kCenterBlock : kCenterPattern;
  const int x = ScreenX(pm->offset.x), y = ScreenY(pm->offset.y);
  sdl::line(surface, x - kCenterArm, y, x + kCenterArm, y, col, 1);
  sdl::line(surface, x, y - kCenterArm, x, y + kCenterArm, col, 1);
  return 0;
}

void View::DrawPMCenterOnly(PointManager* pm, SDL_Surface* surface) {
  // The same checks as DrawPM, drawing only the centre cross.
  if (pm && pm->isvisible && HasDrawableLists(*pm) && !OffView(*pm, 0, 0)) DrawPMCenter(pm, surface);
}

int View::DrawEffectPoints(PointManager* pm) {
  if (!pm) return 0;
  // Uses epointstran as it stands, with no refresh.
  for (const PointList& pl : pm->epointstran)
    for (const Point& p : pl) DrawSquarePoint(p, kEffectPoint, 2);
  return 0;
}

void View::ShowCurPMsPoints() {
  if (!Glob::qmgr) return;
  const DynamicJoinVector& selection = Glob::qmgr->curpms;
  for (unsigned k = 0; k < selection.size(); ++k)
    for (const PointList& pl : selection[k]->pointstran)
      for (const Point& p : pl) {
        // A 5×5 box around every transformed point of every selected object, with no visibility or
        // View check.
        const int x = ScreenX(p.x), y = ScreenY(p.y);
        sdl::box(Display(), x - 2, y - 2, x + 2, y + 2, kSelectedPoint);
      }
}
