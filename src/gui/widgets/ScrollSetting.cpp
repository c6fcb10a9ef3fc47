#include "gui/widgets/ScrollSetting.h"

#include <SDL/SDL_gfxPrimitives.h>

#include <cstdio>
#include <cstdlib>

#include "gui/core/App.h"

namespace gui {
namespace widgets {

namespace {

const int kPiece = 10;  // frame pieces are 10x10 with a 7-pixel border
const int kInset = 7;
const int kTapZone = 50;
enum Piece { UL, Upper, UR, RightEdge, LR, Lower, LL, LeftEdge, PieceCount };

// The released button frame, loaded on first use and shared by every editor;
// false while any piece is still missing.
bool LoadFrame(sdl::SurfacePtr (&pieces)[PieceCount]) {
  static const char* const names[PieceCount] = {"ul-u.png", "upper-u.png", "ur-u.png", "right-u.png",
                                                "lr-u.png", "lower-u.png", "ll-u.png", "left-u.png"};
  static sdl::SurfacePtr held[PieceCount];
  bool complete = true;
  for (int i = 0; i < PieceCount; ++i) {
    if (!held[i]) held[i] = sdl::imageload(std::string("data/images/textbutton/") + names[i]);
    complete = complete && held[i];
    pieces[i] = held[i];
  }
  return complete;
}

void Put(const sdl::SurfacePtr& image, int x, int y) {
  SDL_Rect at = {Sint16(x), Sint16(y), 0, 0};
  SDL_BlitSurface(image.get(), nullptr, core::App::screen, &at);
}

void Arrow(int tipx, int basex, int middley) {
  const Sint16 vx[4] = {Sint16(tipx), Sint16(basex), Sint16(basex), Sint16(tipx)};
  const Sint16 vy[4] = {Sint16(middley), Sint16(middley - 5), Sint16(middley + 5), Sint16(middley)};
  filledPolygonColor(core::App::screen, vx, vy, 4, 0x2040B0FF);
}

}  // namespace

ScrollSetting::ScrollSetting(Widget* parentWidget, const std::string& widgetName, const core::Rect& r, float min,
                             float max, float val, float mininc, std::string before, std::string after, int dist)
    : SettingsWidget(Float, parentWidget, widgetName, r, min, max, val, mininc, false) {
  Store(before, after, dist);
  Init(r);
}

ScrollSetting::ScrollSetting(Widget* parentWidget, const std::string& widgetName, const core::Rect& r, int min,
                             int max, int val, int mininc, std::string before, std::string after, int dist)
    : SettingsWidget(Integer, parentWidget, widgetName, r, min, max, val, mininc, false) {
  Store(before, after, dist);
  Init(r);
}

ScrollSetting::ScrollSetting(Widget* parentWidget, const std::string& widgetName, const core::Rect& r,
                             std::vector<std::string> entries, std::string before, std::string after, int dist)
    : SettingsWidget(String, parentWidget, widgetName, r, entries, true) {
  Store(before, after, dist);
  Init(r);
}

void ScrollSetting::Store(const std::string& before, const std::string& after, int dist) {
  text = before;
  textafter = after;
  // The drag divides by it.
  pixeldist = dist > 0 ? dist : 1;
  mousedownvalf = 0;
  mousedownvali = 0;
}

void ScrollSetting::Init(const core::Rect&) {
  mousedown = false;
  mousedownx = mousedowny = 0;
  BoundsCheck();
}

bool ScrollSetting::OnMouseButtonDown(const SDL_MouseButtonEvent* event) {
  SettingsWidget::OnMouseButtonDown(event);
  if (valuetype == Float)
    mousedownvalf = valf;
  else if (valuetype == Integer)
    mousedownvali = vali;
  else
    mousedownvali = int(curvalue);
  mousedown = true;
  mousedownx = event->x - dstrect.x;
  mousedowny = event->y - dstrect.y;
  Update();
  return false;
}

bool ScrollSetting::OnMouseMotion(const SDL_MouseMotionEvent* event) {
  if (event->state == SDL_BUTTON(1) && mousedown) {
    const int steps = (event->x - dstrect.x - mousedownx) / pixeldist;
    if (valuetype == Float) {
      SetVal(mousedownvalf + steps * minincf, false, true);
    } else if (valuetype == Integer) {
      SetVal(mousedownvali + steps * mininci, false, true);
    } else if (!values.empty()) {
      const int count = int(values.size());
      const unsigned old = curvalue;
      curvalue = unsigned(((mousedownvali + steps) % count + count) % count);
      EmitStringChange(old);
    }
  } else if (event->state == 0 && mousedown) {
    mousedown = false;
  }
  return false;
}

bool ScrollSetting::OnMouseButtonUp(const SDL_MouseButtonEvent* event) {
  mousedown = false;
  const int x = event->x - dstrect.x;
  if (std::abs(x - mousedownx) < pixeldist) {
    if (x < kTapZone)
      Decrement(true);
    else if (x > dstrect.w - kTapZone)
      Increment(true);
  } else {
    BoundsCheck();
    SignalChange(true);
  }
  Update();
  return false;
}

void ScrollSetting::Blit() {
  if (!isVisible || (parent && !parent->IsVisible())) return;
  sdl::SurfacePtr piece[PieceCount];
  if (!LoadFrame(piece)) {
    printf("ScrollSetting::Blit() Unable to load one of the Images, aborting Blit\n");
    return;
  }
  SDL_Surface* screen = core::App::screen;
  const int x = dstrect.x, y = dstrect.y, w = dstrect.w, h = dstrect.h;
  const core::Rect face(Sint16(x + kInset), Sint16(y + kInset), Uint16(w - 17), Uint16(h - 17));
  SDL_Rect fill = face;
  SDL_FillRect(screen, &fill, SDL_MapRGB(screen->format, 255, 255, 96));
  dstrect.Print("dstrect");
  dstrect.Print("butrect");
  face.Print("rect");
  for (int i = kInset; i < w - kPiece; ++i) {
    Put(piece[Upper], x + i, y);
    Put(piece[Lower], x + i, y + h - kPiece);
  }
  for (int i = kInset; i < h - kPiece; ++i) {
    Put(piece[LeftEdge], x, y + i);
    Put(piece[RightEdge], x + w - kPiece, y + i);
  }
  Put(piece[UL], x, y);
  Put(piece[UR], x + w - kPiece, y);
  Put(piece[LL], x, y + h - kPiece);
  Put(piece[LR], x + w - kPiece, y + h - kPiece);

  const int middle = y + h / 2;
  Arrow(x + 10, x + 15, middle);
  Arrow(x + w - 12, x + w - 17, middle);

  if (active)
    font->SetColor(char(255), 0, 0);
  else
    font->SetColor(char(32), char(64), char(176));
  const std::string shown = ValueText();
  font->Blit(shown, x + (w - font->Width(shown)) / 2, y + (h - font->Height(shown)) / 2 - 4);
}

}  // namespace widgets
}  // namespace gui
