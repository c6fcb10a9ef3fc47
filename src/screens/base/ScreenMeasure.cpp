#include <SDL/SDL_gfxPrimitives.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/DideveRid.h"
#include "app/core/Glob.h"
#include "gui/core/App.h"
#include "motion/MicroComm.h"
#include "screens/base/Screen.h"

// The ruler over the View: two handles dragged, nudged or put on the
// needle, the line between them and its length; and the needle crosshair.

namespace {

// Handles and lines are View pixels; far off the View at high zoom they
// leave the drawing library's 16-bit range, so each line is cut to the View
// first and one that misses it is not drawn.
void ViewLine(const View& view, double x0, double y0, double x1, double y1, Uint8 r, Uint8 g, Uint8 b, Uint8 a) {
  const double dx = x1 - x0, dy = y1 - y0;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x0, view.Width() - x0, y0, view.Height() - y0};
  double t0 = 0, t1 = 1;
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0)
      t0 = std::max(t0, t);
    else
      t1 = std::min(t1, t);
    if (t0 > t1) return;
  }
  lineRGBA(gui::core::App::screen, Sint16(std::lround(x0 + t0 * dx)), Sint16(std::lround(y0 + t0 * dy)),
           Sint16(std::lround(x0 + t1 * dx)), Sint16(std::lround(y0 + t1 * dy)), r, g, b, a);
}

// The cross of a ruler handle: two pixels wide each way.
void HandleMark(const View& view, int x, int y) {
  ViewLine(view, x - 5, y, x + 5, y, 200, 0, 200, 255);
  ViewLine(view, x, y - 5, x, y + 5, 200, 0, 200, 255);
  ViewLine(view, x - 5, y + 1, x + 5, y + 1, 200, 0, 200, 255);
  ViewLine(view, x + 1, y - 5, x + 1, y + 5, 200, 0, 200, 255);
}

}  // namespace

std::string Screen::MeasureText() const {
  if (!Glob::view) return "";
  const float dpi = Glob::view->dpi;
  return LengthText(std::hypot((mx2 - mx1) / dpi, (my2 - my1) / dpi));
}

// Inches to the nearest 0.05, or centimetres to the whole millimetre.
std::string Screen::LengthText(double inches) {
  char text[40];
  if (Glob::app && Glob::app->ReadInt("units") == 1)
    snprintf(text, sizeof text, "L: % 3.1fcm", std::round(inches * 25.4) / 10);
  else
    snprintf(text, sizeof text, "L: % 3.2f\"", std::round(inches * 20) / 20);
  return text;
}

void Screen::ParkMeasureHandles() {
  measureend = 0;
  if (!Glob::view) return;
  const int w = Glob::view->Width() / 2, h = Glob::view->Height();
  mx1 = w - 52, my1 = h - 64;
  mx2 = w + 52, my2 = h - 64;
  mx0 = w - 30, my0 = h - 83;
}

void Screen::MeasureButton() {
  measureon = !measureon;
  puts("<Measure>");
  snaptoneedle = false;
  if (measureon) {
    curzoomstate = ZoomOff;
    if (MotorsConnected()) showneedlebut = true;
    OnMeasureOn();
  } else {
    showneedlebut = showtweakbut = false;
    OnMeasureOff();
  }
  RedrawView();
}

// The needle is read from the board at the press, so the handles land on
// the head also on screens that do not follow it.
void Screen::NeedleButton() {
  puts("<Needle>");
  if (!measureon) {
    needledrag = !needledrag;
    return;
  }
  if (MotorsConnected()) Glob::micro->GetXY(&curposx, &curposy);
  if (Glob::view) {
    mx1 = mx2 = Glob::view->ScreenX(curposx);
    my1 = my2 = Glob::view->ScreenY(curposy);
  }
  snaptoneedle = true;
  showtweakbut = false;
  measureend = 2;
  firstmeasure = false;
}

// The nearer handle is held; a tie takes the end handle. It does not jump
// to the finger.
void Screen::PickMeasureHandle(int x, int y) {
  if (!measureon || !Glob::view || y >= Glob::view->Height() - 59 || measureend != 0) return;
  const double d1 = std::hypot(x - mx1, y - my1), d2 = std::hypot(x - mx2, y - my2);
  firstmeasure = d2 > d1;
  measureend = firstmeasure ? 1 : 2;
  snaptoneedle = false;
}

// One pixel by the arrow in the pressed slot, kept on the View above the toolbar.
void Screen::NudgeMeasureHandle(const bool pushed[5]) {
  if (!measureon || snaptoneedle || !Glob::view) return;
  int& x = firstmeasure ? mx1 : mx2;
  int& y = firstmeasure ? my1 : my2;
  const int oldx = x, oldy = y;
  if (pushed[1] && x > 0) --x;
  if (pushed[2] && x < Glob::view->Width()) ++x;
  if (pushed[3] && y < Glob::view->Height() - 59) ++y;
  if (pushed[4] && y > 0) --y;
  if (x != oldx || y != oldy) RedrawView();
}

// The held handle moves five sixths of the way to the finger; any motion
// ends the following of the needle.
void Screen::FollowMeasureHandle(int x, int y) {
  if (!measureon) return;
  if (measureend == 1 || measureend == 2) {
    int& hx = measureend == 1 ? mx1 : mx2;
    int& hy = measureend == 1 ? my1 : my2;
    hx = (5 * x + hx) / 6;
    hy = (5 * y + hy) / 6;
    RedrawView();
  }
  snaptoneedle = false;
}

void Screen::DrawNeedleCrosshair() {
  if (showcrosshairs && MotorsConnected()) DrawCrosshair(curposx, curposy);
}

void Screen::DrawCrosshair(float needlex, float needley) {
  const View* view = Glob::view.get();
  if (!view || !gui::core::App::screen) return;
  const int x = view->ScreenX(needlex), y = view->ScreenY(needley);
  for (int i = 0; i < 3; ++i) {
    const Uint8 green = i < 2 ? 200 : 0;
    ViewLine(*view, x + i, 0, x + i, view->Height(), 0, green, 0, 150);
    ViewLine(*view, 0, y + i, view->Width(), y + i, 0, green, 0, 150);
  }
}

void Screen::DrawMeasureOverlay() {
  View* view = Glob::view.get();
  if (!view || !gui::core::App::screen) return;
  HandleMark(*view, mx1, my1);
  ViewLine(*view, mx1, my1, mx2, my2, 200, 0, 200, 255);
  HandleMark(*view, mx2, my2);

  View::FontPtr font = view->arial16b;
  font->SetStyle(TTF_STYLE_NORMAL);
  font->SetColor(0, 0, char(204));
  const std::string text = MeasureText();
  const int w = font->Width(text);
  const int hx = firstmeasure ? mx1 : mx2, hy = firstmeasure ? my1 : my2;
  // The read-out keeps clear of the right edge of a 768-pixel panel.
  mx0 = hx > 758 - w ? hx - w - 10 : hx + 10;
  my0 = hy <= 20 ? hy : hy - 20;
  if (measureend != 0 && !snaptoneedle) {
    for (int i = 0; i < 2; ++i) {
      ViewLine(*view, 0, hy + i, view->Width(), hy + i, 200, 0, 200, 80);
      ViewLine(*view, hx + i, 0, hx + i, view->Height(), 200, 0, 200, 80);
    }
  }
  const bool labelonview = mx0 + w >= 0 && mx0 <= view->Width() && my0 + 17 >= 0 && my0 <= view->Height();
  if (!labelonview) return;
  sdl::box(gui::core::App::screen, mx0 - 1, my0 + 2, mx0 + w, my0 + 17, Color(0xFFFFFFB4u));
  font->Blit(text, mx0, my0);
}
