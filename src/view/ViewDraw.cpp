/*
 * Draws the View's marks, labels, lines, polylines and filled polygons straight onto the display
 * surface, using SDL_gfx primitives and the sdl helpers. Positions in quilt inches pass through
 * ScreenX and ScreenY. Lines are first clipped to the visible outline kept in viewpoints. Polygons
 * are cut into steps, and their far points held at the View's edges, so their vertices fit Sint16.
 * Labels draw with the View's shared current font, which SetMarkFont switches to the 16 pixel font
 * and recolours.
 */
#include <SDL/SDL_gfxPrimitives.h>

#include <cmath>

#include "gui/core/App.h"
#include "mrlib/mrlib.h"
#include "view/View.h"

using entities::Point;

namespace {

const Color kMarkDots(0x2040B0FFu);
const Color kStartBox(0x00FF00B4u);
const Color kEndBox(0xFF0000B4u);
const int kCircleRadius = 20;
const int kTargetRadius = 8, kTargetArm = 12;
// Beyond this many pixels a polygon edge is cut into steps.
const float kPolygonStepPixels = 2096;

SDL_Surface* Surface() { return gui::core::App::screen; }

// The box behind a one-letter label, corners inclusive.
void LabelBox(int left, int top, Color col) { sdl::box(Surface(), left, top, left + 12, top + 15, col); }

}  // namespace

int View::DrawSquarePoint(int x, int y, Color col, int width) {
  SDL_Surface* s = Surface();
  // A point exactly on the right or bottom edge (x == Width, y == Height) still passes.
  if (!s || x < 0 || y < 0 || x > Width() || y > Height() || width <= 0) return 0;
  // Each outline is one pixel larger all round: width 3 gives squares 11, 13 and 15 pixels across.
  for (int i = 0; i < width; ++i) {
    const int r = 5 + i;
    rectangleRGBA(s, Sint16(x - r), Sint16(y - r), Sint16(x + r), Sint16(y + r), col.GetR(), col.GetG(), col.GetB(),
                  col.GetA());
  }
  return 0;
}

int View::DrawSquarePoint(Point p, Color col, int width) { return DrawSquarePoint(ScreenX(p.x), ScreenY(p.y), col, width); }

int View::DrawCirclePoint(Point p, Color, int width) {
  const int x = ScreenX(p.x), y = ScreenY(p.y);
  const int offsets[3][2] = {{0, 0}, {1, 0}, {0, 1}};
  // Rings shifted one pixel right and down thicken the circle; a width above 3 adds nothing.
  for (int i = 0; i < 3 && i < width; ++i)
    aacircleRGBA(Surface(), Sint16(x + offsets[i][0]), Sint16(y + offsets[i][1]), kCircleRadius, 0, 0xB4, 0, 255);
  return 0;
}

void View::DrawTarget(Point p, Color col) {
  SDL_Surface* s = Surface();
  const Sint16 x = Sint16(ScreenX(p.x)), y = Sint16(ScreenY(p.y));
  const Uint8 r = col.GetR(), g = col.GetG(), b = col.GetB();
  circleRGBA(s, x, y, kTargetRadius, r, g, b, 255);
  circleRGBA(s, Sint16(x + 1), y, kTargetRadius, r, g, b, 255);
  circleRGBA(s, x, Sint16(y + 1), kTargetRadius, r, g, b, 255);
  // Two rows and two columns give arms two pixels thick and 25 pixels long.
  for (Sint16 i = 0; i < 2; ++i) {
    hlineRGBA(s, Sint16(x - kTargetArm), Sint16(x + kTargetArm), Sint16(y + i), r, g, b, 255);
    vlineRGBA(s, Sint16(x + i), Sint16(y - kTargetArm), Sint16(y + kTargetArm), r, g, b, 255);
  }
}

void View::DrawDirection(Point a, Point b, Color col, bool shift) {
  // One outline: a shaft from 15 to 27 pixels out from the base, then a head 16 pixels wide
  // reaching 35. It is rotated by theta about the base and drawn three times, one pixel apart, for
  // thickness.
  static const int kArrow[6][2] = {{0, 15}, {0, 27}, {8, 27}, {0, 35}, {-8, 27}, {0, 27}};
  const double theta = mrlib::calcangle(b.x - a.x, b.y - a.y) + M_PI / 2;
  const Point& base = shift ? b : a;
  const int bx = ScreenX(base.x), by = ScreenY(base.y);
  Sint16 vx[6], vy[6];
  const int moves[3][2] = {{0, 0}, {1, 0}, {0, 1}};
  for (const auto& move : moves) {
    for (int i = 0; i < 6; ++i) {
      const double u = kArrow[i][0], v = kArrow[i][1];
      vx[i] = Sint16(bx + int(u * cos(theta) + v * sin(theta)) + move[0]);
      vy[i] = Sint16(by + int(v * cos(theta) - u * sin(theta)) + move[1]);
    }
    polygonRGBA(Surface(), vx, vy, 6, col.GetR(), col.GetG(), col.GetB(), col.GetA());
  }
}

void View::DrawLine(entities::Line line, Color color, Uint8 width) {
  Point& p0 = line.ps[0];
  Point& p1 = line.ps[1];
  // A segment whose two ends both lie beyond the same edge cannot show and is dropped without
  // clipping.
  if ((p0.x < startx && p1.x < startx) || (p0.x > endx && p1.x > endx) || (p0.y < starty && p1.y < starty) ||
      (p0.y > endy && p1.y > endy))
    return;
  if (!InsideView(p0) || !InsideView(p1)) {
    // With two cuts the segment between them is drawn. With one cut, the end inside the outline
    // stays and the other moves to the cut. With none, the ends are drawn as they are.
    const std::vector<Point> cuts = viewpoints.LineIntersect(line);
    if (cuts.size() >= 2) {
      p0 = cuts[0];
      p1 = cuts[1];
    } else if (cuts.size() == 1) {
      if (viewpoints.IsPointInside(p0))
        p1 = cuts[0];
      else
        p0 = cuts[0];
    }
  }
  sdl::line(Surface(), ScreenX(p0.x), ScreenY(p0.y), ScreenX(p1.x), ScreenY(p1.y), color, width);
}

void View::DrawMarkDots(int x, int y) {
  for (Sint16 r = 1; r <= 2; ++r)
    circleRGBA(Surface(), Sint16(x), Sint16(y), r, kMarkDots.GetR(), kMarkDots.GetG(), kMarkDots.GetB(),
               kMarkDots.GetA());
}

void View::SetMarkFont() {
  font = arial16;
  font->SetColor(32, 64, 176);
}

void View::DrawPathLabel(Point at, const std::string& text, bool start, bool leftwards) {
  SetMarkFont();
  // Example with tw 20 at px 100, not leftwards: the start box spans 100 to 120 and the end box 80
  // to 100. Leftwards swaps the sides.
  const int m = leftwards ? 1 : 0;
  const int px = ScreenX(at.x), py = ScreenY(at.y), tw = font->Width(text);
  DrawMarkDots(px, py);
  const int left = start ? px - tw * m : px - tw * (1 - m);
  if (start)
    sdl::box(Surface(), left, py - 18, px + tw * (1 - m), py - 3, kStartBox);
  else
    sdl::box(Surface(), left, py + 3, px + tw * m, py + 18, kEndBox);
  // The text stands one pixel right of the box and one pixel above its top edge.
  font->Blit(text, left + 1, start ? py - 19 : py + 2);
}

// The mark dots reach 2 pixels about the point; the label's box stands
// 3 to 18 pixels above or below it, its letters a pixel further, on either
// side of the point.
PixelBox View::PathLabelReach(Point at, const std::string& text) {
  SetMarkFont();
  const long px = ScreenX(at.x), py = ScreenY(at.y), tw = font->Width(text);
  // Both sides are taken, so the reach does not depend on leftwards.
  return PixelBox{px - tw - 4, py - 26, px + tw + 4, py + 26};
}

void View::DrawPointLabel(Point p, char ch, Color col, int xcorr) {
  const int x = ScreenX(p.x), y = ScreenY(p.y);
  LabelBox(x + xcorr - 11, y - 21, col);
  font->Blit(std::string(1, ch), x + xcorr - 10, y - 22);
  DrawMarkDots(x, y);
}

void View::DrawStartEndMarks(Point s, Point e) {
  const int xs = ScreenX(s.x), ys = ScreenY(s.y);
  const int xe = ScreenX(e.x), ye = ScreenY(e.y);
  // When the start lies right of the end, S boxes from xs-11 to xs+1 and E from xe-1 to xe+11.
  // Otherwise both move 10 pixels towards each other.
  const int xcorr = s.x > e.x ? 0 : 10;
  SetMarkFont();
  LabelBox(xs + xcorr - 11, ys - 21, kStartBox);
  LabelBox(xe - xcorr - 1, ye + 1, kEndBox);
  font->Blit("S", xs + xcorr - 10, ys - 22);
  font->Blit("E", xe - xcorr, ye);
  DrawMarkDots(xs, ys);
  DrawMarkDots(xe, ye);
}

int View::DrawPointList(PointList& pl, SDL_Surface*, Color color, Uint8 width, bool drawse) {
  // A one-point list draws no line, but with drawse it still gets both marks at that point.
  for (unsigned i = 1; i < pl.size(); ++i) DrawLine(entities::Line(pl[i - 1], pl[i]), color, width);
  if (drawse && pl.size() > 0) DrawStartEndMarks(pl.front(), pl.back());
  return 0;
}

int View::DrawVectorPointList(std::vector<PointList>& pls, SDL_Surface* surface, Color color, Uint8 width,
                              bool drawse) {
  for (PointList& pl : pls) DrawPointList(pl, surface, color, width, drawse);
  return 0;
}

// The fill closes the polygon from its last point to its first, so that
// edge is stepped like the others and the first and last points are held
// at the edges like the rest: far off at high zoom they would leave the
// 16-bit range and the fill would wrap across the View.
void View::DrawFilledPolygon(PointList& pl, Uint8 r, Uint8 g, Uint8 b) {
  if (pl.size() < 3) return;
  pl.CalcDistanceData();
  const float step = kPolygonStepPixels / dpi;
  std::vector<Point> work;
  for (unsigned i = 0; i < pl.size(); ++i) {
    const Point& from = pl[i];
    // The modulo adds the closing edge from the last point back to the first.
    const Point& to = pl[(i + 1) % pl.size()];
    work.push_back(from);
    const float length = from.DistanceTo(to);
    if (step > 0 && length > step)
      for (int k = 1; k * step < length; ++k) work.push_back(from + (to - from) * (k * step / length));
  }
  const size_t n = work.size();
  std::vector<Sint16> vx(n), vy(n);
  for (size_t i = 0; i < n; ++i) {
    const Point& p = work[i];
    const Point& before = work[(i + n - 1) % n];
    const Point& after = work[(i + 1) % n];
    int x = ScreenX(p.x), y = ScreenY(p.y);
    // A vertex is held at an edge only when it and both neighbours lie beyond that same edge.
    // Edges that cross into the View therefore keep their true slope, while the far parts collapse
    // onto the View's border.
    if (p.x < startx && before.x < startx && after.x < startx)
      x = 0;
    else if (p.x > endx && before.x > endx && after.x > endx)
      x = ScreenX(endx);
    if (p.y < starty && before.y < starty && after.y < starty)
      y = Height();
    else if (p.y > endy && before.y > endy && after.y > endy)
      y = ScreenY(endy);
    vx[i] = Sint16(x);
    vy[i] = Sint16(y);
  }
  // The fill is always opaque.
  filledPolygonRGBA(Surface(), vx.data(), vy.data(), int(n), r, g, b, 255);
}
