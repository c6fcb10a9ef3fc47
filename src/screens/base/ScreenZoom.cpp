#include <cmath>
#include <cstdio>

#include "app/DideveRid.h"
#include "app/HardwareModel.h"
#include "app/core/Glob.h"
#include "gui/core/App.h"
#include "model/QuiltManager.h"
#include "screens/base/Screen.h"

// The operator's zoom and pan over the View: the button at the left of the
// toolbar, the column of tools above it, taps and drags on the quilt.

namespace {

// Requested areas stay between half an inch and 200 inches.
const float kSmallest = 0.5f, kLargest = 200;
// Pixels a drag must leave the press before it zooms, and per factor step.
const int kDragDeadZone = 20;
const float kDragPixelsPerStep = 150;

// The side of a square that shows at about its real size on the model's panel.
float TrueSizeSide(int model) {
  switch (model) {
    case VLPad: case VLPad2: case VLPad3: case N2600: case Cetrix:
      return 4.278f;
    case MSIWindpad:
      return 4.428f;
    case CubeI7: case CubeMix:
      return 4.341f;
    default:
      return 5.347f;
  }
}

float TapFactor(Screen::ZoomValue value) {
  switch (value) {
    case Screen::Zoom200:
      return 2.0f;
    case Screen::Zoom500:
      return 5.0f;
    default:
      return 1.5f;
  }
}

}  // namespace

bool Screen::ZoomLocked() { return Glob::app && Glob::app->ReadInt("zoomlock") == 1; }

entities::Point Screen::TouchInches(int x, int y) {
  return entities::Point(Glob::view->InchX(x), Glob::view->InchY(y));
}

bool Screen::CalcDisplay(float a, float b, float c, float d, bool smooth, float padpercent) {
  if ((showzoombut && curzoomstate == ZoomOn) || !Glob::view) return false;
  return Glob::view->CalcDisplay(a, b, c, d, smooth, padpercent) != 0;
}

bool Screen::CalcDisplayCenter(float a, float b, float c, float d, bool smooth, float padpercent) {
  if ((showzoombut && curzoomstate == ZoomOn) || !Glob::view) return false;
  return Glob::view->CalcDisplayCenter(a, b, c, d, smooth, padpercent) != 0;
}

// A quilt of a tenth of an inch or less both ways has nothing to show at
// any scale: the View keeps its picture.
int Screen::FitViewToQuilt() {
  QuiltManager* quilt = Glob::qmgr.get();
  if (!quilt || !Glob::view) return 0;
  quilt->CalcDimensions();
  if (quilt->width <= 0.1f && quilt->height <= 0.1f) return 0;
  return Glob::view->CalcDisplay(quilt->minx, quilt->miny, quilt->width, quilt->height, true, 10);
}

int Screen::ZoomAbout(int x, int y, float w, float h, bool smooth) {
  View* view = Glob::view.get();
  const float cx = view->InchX(x), cy = view->InchY(y);
  view->curwidth = w;
  view->curheight = h;
  view->curx = cx - w / 2;
  view->cury = cy - h / 2;
  return view->CalcDisplay(view->curx, view->cury, w, h, smooth, 10);
}

void Screen::ZoomIn(int x, int y, float val) {
  gui::core::App::PurgeEvents();
  if (!Glob::view) return;
  const float w = Glob::view->curwidth / val, h = Glob::view->curheight / val;
  if (w < kSmallest && h < kSmallest) return;
  ZoomAbout(x, y, w, h, true);
}

void Screen::ZoomOut(int x, int y, float val) {
  gui::core::App::PurgeEvents();
  if (!Glob::view) return;
  const float w = Glob::view->curwidth * val, h = Glob::view->curheight * val;
  if (w > kLargest || h > kLargest) return;
  ZoomAbout(x, y, w, h, true);
}

int Screen::ZoomTrue(int x, int y) {
  if (!Glob::view) return 0;
  const float side = TrueSizeSide(DideveRid::hwver);
  return ZoomAbout(x, y, side, side, false);
}

void Screen::ZoomFull() { FitViewToQuilt(); }

// True when the press was a zoom tool's: the caller redraws the View and
// the press ends there.
bool Screen::ZoomPress(int x, int y) {
  if (Hits(zoomarect, x, y)) {
    if (curzoomstate == ZoomOff) {
      curzoomstate = ZoomOn;
      puts("<ZoomOn>");
      measureon = needledrag = false;
      OnZoomOn();
    } else {
      curzoomstate = ZoomOff;
      puts("<ZoomOff>");
      OnZoomOff();
    }
    return true;
  }
  if (curzoomstate != ZoomOn) return false;
  int tool = 0;
  while (tool < 6 && !Hits(zoomrect[tool], x, y)) ++tool;
  switch (tool) {
    case 0:
      curzoommode = TrueSizeMode;
      puts("<TrueSize>");
      return true;
    case 1:
      curzoommode = ZoomInMode;
      puts("<ZoomIn>");
      return true;
    case 2:
      curzoommode = ZoomOutMode;
      puts("<ZoomOut>");
      return true;
    case 3:
      ZoomFull();
      puts("<ZoomFull>");
      return true;
    case 4:
      curzoommode = PanMode;
      panenebled = false;
      puts("<Pan>");
      return true;
    case 5:
      if (Glob::app) Glob::app->SetInt("zoomlock", ZoomLocked() ? 0 : 1);
      puts("<Zoom Lock>");
      return true;
  }
  if (Hits(zoombrect, x, y)) {
    static const char* const kLogs[] = {"<Zoom150>", "<Zomm200>", "<Zoom500>"};
    curzoomvalue = curzoomvalue == Zoom150 ? Zoom200 : curzoomvalue == Zoom200 ? Zoom500 : Zoom150;
    puts(kLogs[curzoomvalue]);
    return true;
  }
  if (!Glob::view || y >= Glob::view->Height() - 59) return false;
  ZoomTap(x, y);
  return true;
}

void Screen::ZoomTap(int x, int y) {
  View* view = Glob::view.get();
  switch (curzoommode) {
    case ZoomInMode:
      ZoomIn(x, y, TapFactor(curzoomvalue));
      break;
    case ZoomOutMode:
      ZoomOut(x, y, TapFactor(curzoomvalue));
      break;
    case PanMode:
      // Presses on the lower part of the column's strip start no pan.
      if (x > 58 || y <= view->Height() - 354) pandownpoint = entities::Point(view->curx, view->cury);
      break;
    case TrueSizeMode:
      ZoomTrue(x, y);
      break;
  }
}

// Each step scales by the distance moved since the last step, about the
// fixed centre of the requested area; the direction follows the finger.
void Screen::DragZoom(int y) {
  View* view = Glob::view.get();
  if (!view) return;
  RedrawView();
  if (std::abs(mouseDownY - y) <= kDragDeadZone) return;
  const float cx = view->curx + view->curwidth / 2, cy = view->cury + view->curheight / 2;
  const float e = (zoomstart - y) / kDragPixelsPerStep, f = std::fabs(e) + 1;
  float& w = view->curwidth;
  float& h = view->curheight;
  if (e >= 0) {
    if (w * f < kLargest && h * f < kLargest) w *= f, h *= f;
  } else if (w / f > kSmallest || h / f > kSmallest) {
    w /= f, h /= f;
  }
  view->curx = cx - w / 2;
  view->cury = cy - h / 2;
  view->CalcDisplay(view->curx, view->cury, w, h, false, 10);
  RedrawView();
  zoomstart = Uint16(y);
}

// The quilt point under the press stays under the finger.
void Screen::Pan(int x, int y) {
  View* view = Glob::view.get();
  if (!view) return;
  view->CalcDisplay(pandownpoint.x + (mouseDownX - x) / view->dpi, pandownpoint.y + (y - mouseDownY) / view->dpi,
                    view->curwidth, view->curheight, false, 10);
  RedrawView();
}

void Screen::DrawZoomTools() {
  const bool locked = ZoomLocked();
  if (curzoomstate == ZoomOff) {
    const sdl::SurfacePtr* steps[] = {&auxzoom150b, &auxzoom200b, &auxzoom500b};
    Put(auxzoomoff, zoomarect);
    if (locked) Put(auxzoomlock, zoomarect);
    Put(*steps[curzoomvalue], zoombrect);
    return;
  }
  Put(auxzoomon, zoomarect);
  if (locked) Put(auxzoomlock, zoomarect);
  if (Glob::view) {
    const int vh = Glob::view->Height();
    sdl::box(gui::core::App::screen, 0, vh - 395, 58, vh - 52, Color(0xFFFFFFB4u));
    sdl::box(gui::core::App::screen, 0, vh - 395, 58, vh - 52, Color(0x6464641Eu));
  }
  Put(curzoommode == ZoomInMode ? auxzoomin : auxzoominb, zoomrect[1]);
  Put(curzoommode == ZoomOutMode ? auxzoomout : auxzoomoutb, zoomrect[2]);
  Put(auxzoomfullb, zoomrect[3]);
  Put(auxzoomlocktoggle, zoomrect[5]);
  Put(curzoommode == PanMode ? auxpan : auxpanb, zoomrect[4]);
  Put(curzoommode == TrueSizeMode ? auxzoomtrue : auxzoomtrueb, zoomrect[0]);
  const sdl::SurfacePtr* steps[] = {&auxzoom150, &auxzoom200, &auxzoom500};
  Put(*steps[curzoomvalue], zoombrect);
}
