/*
 * Draws the quilt view's overlays straight onto the display surface: the inch grid, the top bands,
 * the flash message, the pointing arrow and the status texts. Blit is the entry point. It has the
 * active screen blit its picture, then lays on, in order, the debug text, the flash message, the
 * red cross, the battery or snap counter, the project time, the charger and the camera.
 * FlashMessage only sets flashmessagestr and calls Update, so DrawFlashMessage runs from Blit
 * while that string is non-empty. Blit, FlashMessage and the text drawers all reassign the View's
 * shared font member.
 */
#include <SDL/SDL_gfxPrimitives.h>
#include <unistd.h>

#include <cmath>
#include <iostream>

#include "app/DideveRid.h"
#include "app/HardwareModel.h"
#include "app/InterfaceManager.h"
#include "app/Translation.h"
#include "app/core/Glob.h"
#include "gui/core/App.h"
#include "motion/MicroComm.h"
#include "screens/base/Screen.h"
#include "view/View.h"

namespace {

// Caps the lines drawn in each direction. Each loop also stops at the first line past the View's
// far edge.
const int kMaxGridLines = 2002;

// One rule of the grid table. A line is drawn only where its inch value is a multiple of
// `hundredths` and the scale is above `abovedpi`.
struct GridShade {
  int hundredths;  // a line every this many hundredths of an inch
  float abovedpi;  // drawn only above this scale
  Uint32 grey, green;
};

// Coarsest first: a line takes the shade of the first rule it meets.
const GridShade kGridShades[] = {
    {1200, -1, 0x606060FF, 0x60FF60FF},
    {100, 5, 0xB0B0B0FF, 0xB0FFB0FF},
    {50, 10, 0xC8C8C8FF, 0xC8FFC8FF},
    {25, 20, 0xE8E8E8FF, 0xE8FFE8FF},
};

// The shade of the grid line at this many inches; false when none is drawn.
bool GridLineColor(float inches, float dpi, SnapGridMode snap, Color* color) {
  // The inch value in whole hundredths, truncated. For example, 1.5 inches gives 150, which is a
  // multiple of neither 1200 nor 100. It is a multiple of 50, so it takes the third shade when dpi
  // is above 10. At dpi 8 it also fails the 25 rule (which needs dpi above 20), so no line is
  // drawn. A negative k leaves a zero remainder on exact multiples, so the grid works left of and
  // below the origin too.
  const int k = int(inches * 100);
  for (const GridShade& shade : kGridShades)
    if (k % shade.hundredths == 0 && dpi > shade.abovedpi) {
      *color = Color(snap == SnapGridOn ? shade.green : shade.grey);
      return true;
    }
  return false;
}

// Solid on white, a half-tone over anything drawn.
void GridPixel(SDL_Surface* s, int x, int y, Color c) {
  // Reads the pixel already there, so that only pure white is overwritten solid and stitching
  // under the grid stays visible through the blend.
  Uint8 r, g, b;
  SDL_GetRGB(sdl::getpixel(s, x, y), s->format, &r, &g, &b);
  const Uint32 pixel = SDL_MapRGBA(s->format, c.GetR(), c.GetG(), c.GetB(), 255);
  if (r == 255 && g == 255 && b == 255)
    sdl::putpixel(s, x, y, pixel);
  else
    sdl::setpixelblend(s, x, y, pixel);
}

// The control window of the screen on show, redrawn.
void RedrawControlWindow() {
  // Does nothing when there is no interface manager or no active screen.
  if (Glob::ifmgr && Glob::ifmgr->activescreen) Glob::ifmgr->activescreen->Update();
}

// A model number and the pixel at which the arrow's tip is aimed for that model.
struct ArrowAim {
  int model;
  int x, y;
};

// Where each model's USB port lies on the display.
const ArrowAim kUsbPorts[] = {
    {Zrt150, 180, 10},      {AsusEP121, 537, 1270},    {VLPad, 172, 1014},  {N2600, 172, 1014},
    {VLPad2, 556, 1014},    {VLPad3, 556, 1014},       {MSIWindpad, 800, 1200}, {Cetrix, 122, 1014},
    {MSSurfacePro3, 556, 1270}, {CubeI7, 545, 1355},   {CubeMix, 545, 1355}, {MSSurfaceGo, 800, 1150},
};

enum ArrowDirection { ArrowUp, ArrowDown, ArrowRight };

// Any model not listed points up. One model points right only while the micro is connected and
// down otherwise.
ArrowDirection ArrowFor(int model, bool connected) {
  switch (model) {
    case AsusEP121: case VLPad: case VLPad2: case VLPad3: case N2600: case Cetrix: case MSSurfacePro3:
    case CubeI7: case CubeMix:
      return ArrowDown;
    case MSIWindpad:
      return connected ? ArrowRight : ArrowDown;
    case MSSurfaceGo:
      return ArrowRight;
    default:
      return ArrowUp;
  }
}

// The seven corners of an arrow whose tip is at (x, y); `dx`, `dy` move the
// arrow for its shadow, all but the tip of the upward one.
void ArrowPolygon(ArrowDirection direction, int x, int y, int dx, int dy, Sint16* vx, Sint16* vy) {
  // Corner offsets from the tip at (0, 0). The head spans 30 pixels to each side and the shaft is
  // 30 wide, reaching 90 back. The down arrow's body lies above its tip; the up arrow negates y so
  // its body lies below; the right arrow's body lies to the left.
  static const int kDown[7][2] = {{-30, -30}, {0, 0}, {30, -30}, {15, -30}, {15, -90}, {-15, -90}, {-15, -30}};
  static const int kRight[7][2] = {{-30, -30}, {0, 0}, {-30, 30}, {-30, 15}, {-90, 15}, {-90, -15}, {-30, -15}};
  for (int i = 0; i < 7; ++i) {
    int ox, oy;
    if (direction == ArrowRight)
      ox = kRight[i][0], oy = kRight[i][1];
    else
      ox = kDown[i][0], oy = direction == ArrowUp ? -kDown[i][1] : kDown[i][1];
    // The up arrow's tip is never shifted, so its shadow shares the tip and spreads only along the
    // body.
    const bool fixedtip = direction == ArrowUp && i == 1;
    vx[i] = Sint16(x + ox + (fixedtip ? 0 : dx));
    vy[i] = Sint16(y + oy + (fixedtip ? 0 : dy));
  }
}

// False when there is no display surface.
bool FillsTheDisplay(const View& view) {
  SDL_Surface* s = gui::core::App::screen;
  return s && s->w == view.Width() && s->h == view.Height();
}

// The charger icon is shown on the models that run on battery, and where
// the configuration asks for it.
bool ShowsChargerIcon() {
  // A positive "chargericon" setting forces the icon on. Otherwise it is shown for every model
  // except the four listed.
  const int model = DideveRid::hwver;
  return Glob::app->ReadInt("chargericon") > 0 ||
         (model != Zrt150 && model != Zrt250 && model != Zrt350 && model != Zrt360);
}

// Inches between candidate grid lines: a half for Grid12, a quarter for Grid14, one inch for any
// other mode.
float GridStep(GridMode mode) {
  if (mode == Grid12) return 0.5f;
  if (mode == Grid14) return 0.25f;
  return 1.0f;
}

}  // namespace

// Two boxes over the same 27-pixel strip, the second laid on the first.
void View::DrawTopBands() {
  SDL_Surface* s = gui::core::App::screen;
  sdl::box(s, 0, 0, Width(), 27, Color(0xFFFFFFB4u));
  sdl::box(s, 0, 0, Width(), 27, Color(0x64646432u));
}

void View::DrawGrid(GridState gridstate, GridMode gridmode, SnapGridMode snapgridmode) {
  SDL_Surface* s = gui::core::App::screen;
  if (gridstate == GridOff || !s) return;
  const float leftinch = InchX(0), topinch = InchY(0);
  // Converting a non-finite float to int is undefined, so the grid is skipped.
  if (!std::isfinite(leftinch) || !std::isfinite(topinch)) return;
  // Starts one whole inch beyond the View's top-left corner, so the first line lies on or outside
  // the edge, on a whole inch. For example, left 3.7 gives 2 and top 5.2 gives 6. Steps of 0.5 or
  // 0.25 from there are exact in float, so the modulo rules in GridLineColor hit exactly.
  const float sx = float(int(leftinch) - 1), sy = float(int(topinch) + 1);
  const float step = GridStep(gridmode);
  const int W = Width(), H = Height();
  Color color;
  for (int n = 0; n < kMaxGridLines; ++n) {
    const float x = sx + n * step;
    const int px = int(roundf((x - startx) * dpi));
    // Lines run left to right, so the first one past the right edge ends the loop.
    if (px >= W) break;
    if (!GridLineColor(x, dpi, snapgridmode, &color)) continue;
    for (int y = 0; y < H; ++y) GridPixel(s, px, y, color);
  }
  for (int n = 0; n < kMaxGridLines; ++n) {
    const float y = sy - n * step;
    // Horizontal lines run down from above the top edge until one falls below the bottom.
    const int py = ScreenY(y);
    if (py >= H) break;
    if (!GridLineColor(y, dpi, snapgridmode, &color)) continue;
    for (int x = 0; x < W; ++x) GridPixel(s, x, py, color);
  }
}

// The font is saved because DrawFlashMessage replaces it. The call blocks for `ms` milliseconds;
// with `ms` at zero or below, the message is shown and cleared at once. Events queued during the
// pause are purged afterwards.
void View::FlashMessage(const std::string& text, int ms, int fontsize) {
  const FontPtr previous = font;
  std::cout << "View::FlashMessage(" << text << ", " << ms << "ms, fontsize: " << fontsize << ")\n";
  flashmessagefontsize = fontsize;
  flashmessagestr = _T(text);
  Update();
  if (ms > 0) usleep(useconds_t(ms) * 1000);
  flashmessagestr.clear();
  Update();
  gui::core::App::PurgeEvents();
  font = previous;
}

void View::DrawArrow(int x, int y, Uint8 r, Uint8 g, Uint8 b) {
  SDL_Surface* s = gui::core::App::screen;
  if (!s) return;
  // The control window is redrawn first, so the arrow lies on top of it.
  RedrawControlWindow();
  SDL_Rect clip;
  SDL_GetClipRect(s, &clip);
  // The clip rectangle is lifted so the arrow can reach anywhere on the surface, then restored.
  SDL_SetClipRect(s, nullptr);
  const bool connected = Glob::micro && Glob::micro->connected;
  const ArrowDirection direction = ArrowFor(DideveRid::hwver, connected);
  // The unconnected Windpad points below and left of its port.
  if (DideveRid::hwver == MSIWindpad && !connected) x -= 33, y += 72;
  // The right arrow's tip is set back 3 pixels. With the shadow's 3-pixel shift, the shadow's tip
  // then lands on the aim.
  if (direction == ArrowRight) x -= 3;
  Sint16 vx[7], vy[7];
  // A black shadow 3 pixels right and down, then the coloured arrow over it.
  ArrowPolygon(direction, x, y, 3, 3, vx, vy);
  filledPolygonRGBA(s, vx, vy, 7, 0, 0, 0, 255);
  ArrowPolygon(direction, x, y, 0, 0, vx, vy);
  filledPolygonRGBA(s, vx, vy, 7, r, g, b, 255);
  SDL_SetClipRect(s, &clip);
  if (gui::core::App::app) gui::core::App::app->UpdateRect(0, 0, 0, 0);
}

void View::DrawFlashArrow(bool flashon) {
  // Turning the flash off only redraws the control window.
  if (!flashon) {
    RedrawControlWindow();
    return;
  }
  // This aim is used for any model missing from kUsbPorts.
  int x = 278, y = 10;
  for (const ArrowAim& aim : kUsbPorts)
    if (aim.model == DideveRid::hwver) x = aim.x, y = aim.y;
  DrawArrow(x, y, 255, 0, 0);
}

// The screen's picture, then the View's own overlays on top of it.
void View::Blit() {
  // Without a quilt manager or an active screen, the logo is shown instead of the picture.
  updatetimer.start();
  Screen* screen = Glob::ifmgr ? Glob::ifmgr->activescreen.get() : nullptr;
  if (!Glob::qmgr || !screen) {
    if (Glob::ifmgr) Glob::ifmgr->ShowLogo();
    return;
  }
  const bool fullsize = FillsTheDisplay(*this);
  // The top bands are drawn only when the View is smaller than the display.
  if (!fullsize) DrawTopBands();
  screen->EventBlitHandler();
  if (debugstr[0]) {
    font = arial16b;
    font->SetStyle(TTF_STYLE_NORMAL);
    font->SetColor(0, 0, char(255));
    font->Blit(debugstr, 5, 5);
  }
  if (!flashmessagestr.empty()) DrawFlashMessage();
  if (showcross) {
    // Arms of 5 pixels in inches. For example, at dpi 50 each arm is 0.1 inch.
    const float arm = 5 / dpi;
    DrawLine(entities::Line(entities::Point(crossx - arm, crossy), entities::Point(crossx + arm, crossy)),
             Color(0xFF0000FFu), 2);
    DrawLine(entities::Line(entities::Point(crossx, crossy - arm), entities::Point(crossx, crossy + arm)),
             Color(0xFF0000FFu), 2);
  }
  DrawBatteryOrSnapCounter(fullsize);
  if (!fullsize && Glob::app) {
    // Project time is shown only while "timersdisabled" reads below zero.
    if (Glob::app->ReadInt("timersdisabled") < 0) DrawProjectTime();
    if (ShowsChargerIcon() && Glob::ifmgr) Glob::ifmgr->ShowCharger();
  }
  if (Glob::ifmgr) Glob::ifmgr->ShowCamera();
}

void View::DrawFlashMessage() {
  // Sizes from 33 to 255 get a new font of that size; any other size falls back to arial32.
  if (flashmessagefontsize >= 33 && flashmessagefontsize <= 255)
    font.reset(new gui::draw::Font("", flashmessagefontsize));
  else
    font = arial32;
  font->SetStyle(TTF_STYLE_BOLD);
  const int tw = font->Width(flashmessagestr);
  // Centred on the text's width. For example, a View 768 wide with text 200 wide starts at x 284,
  // 42 pixels above the middle.
  const int x = Width() / 2 - tw / 2, y = Height() / 2 - 42;
  font->SetColor(0, 0, 0);
  // A black copy 2 pixels right and down serves as the red text's shadow.
  font->Blit(flashmessagestr, x + 2, y + 2);
  font->SetColor(char(255), 0, 0);
  font->Blit(flashmessagestr, x, y);
  font->SetStyle(TTF_STYLE_NORMAL);
}

void View::DrawBatteryOrSnapCounter(bool fullsize) {
  if (!Glob::app) return;
  const int charge = Glob::app->batterycharge;
  // Shown when the charge is 9 or below, or when showbattery asks for it.
  if (charge <= 9 || showbattery) {
    font = arial16b;
    font->SetColor(char(255), char(255), char(255));
    char text[40];
    // A negative charge is shown as an error number. For example, -3 prints "BATTERY E3".
    if (charge < 0)
      snprintf(text, sizeof text, "BATTERY E%d", -charge);
    else
      snprintf(text, sizeof text, "BATTERY %d%%", charge);
    const int tw = font->Width(text);
    sdl::box(gui::core::App::screen, Width() - tw - 24, 5, Width() - 8, 22,
             Color(charge >= 10 ? 0x00C800FFu : 0xFF0000FFu));
    font->Blit(text, Width() - tw - 22, 5);
  } else if (Glob::app->screenshotenabled && !fullsize && Glob::app->showsnapno) {
    char text[40];
    snprintf(text, sizeof text, "SNAP%d  ", Glob::app->snapfileno - 1);
    snapmsg->SetColor(0, 0, char(255));
    snapmsg->Blit(text, gui::core::App::screen->w - snapmsg->Width(text) - 16, 5);
  }
}

void View::DrawProjectTime() {
  DideveRid& app = *Glob::app;
  app.pt = StitchClock::Now();
  // While paused, only the stored projecttime0 is shown. Otherwise the seconds since pt0 are
  // added. For example, 3725 seconds is 62.08 minutes, shown as 1 hr 2 min.
  const double minutes =
      app.projectpause ? app.projecttime0 / 60 : (app.pt.tv_sec - app.pt0.tv_sec + app.projecttime0) / 60;
  const int hours = int(minutes / 60);
  char text[80];
  snprintf(text, sizeof text, app.projectpause ? "PROJECT TIME: %d hr %d min (paused)" : "PROJECT TIME: %d hr %d min",
           hours, int(minutes - 60 * hours));
  font = arial16b;
  font->SetColor(0, 0, char(255));
  font->Blit(text, gui::core::App::screen->w - 500, 5);
}
