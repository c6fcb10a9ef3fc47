/*
 * Implements the drag-and-tap value editor. A press records the value and position. Each motion
 * with the left button held sets the value to the pressed value plus whole steps of horizontal
 * distance. A release either steps the value for a tap near an end or reports the dragged value as
 * a major change. Blit draws the frame, two arrows and the value text.
 */
#include "gui/widgets/ScrollSetting.h"

#include <SDL/SDL_gfxPrimitives.h>

#include <cstdio>
#include <cstdlib>

#include "gui/core/App.h"
#include "gui/widgets/ButtonFrame.h"

namespace gui {
namespace widgets {

namespace {

const int kTapZone = 50;

// Draws a filled triangle with its tip at tipx and a base 10 pixels tall at basex.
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
  // The base constructors store numeric values unchecked, so this clamps the starting value.
  BoundsCheck();
}

bool ScrollSetting::OnMouseButtonDown(const SDL_MouseButtonEvent* event) {
  SettingsWidget::OnMouseButtonDown(event);
  // Drags are measured from these values rather than accumulated, so rounding never drifts. A list
  // editor keeps its index in mousedownvali.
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
    // Division truncates toward zero: with a distance of 10, a drag of 27 pixels is 2 steps and a
    // drag of -27 is -2.
    const int steps = (event->x - dstrect.x - mousedownx) / pixeldist;
    if (valuetype == Float) {
      SetVal(mousedownvalf + steps * minincf, false, true);
    } else if (valuetype == Integer) {
      SetVal(mousedownvali + steps * mininci, false, true);
    } else if (!values.empty()) {
      const int count = int(values.size());
      const unsigned old = curvalue;
      // Wraps both ways: with 3 entries, a press on index 0 and -2 steps gives (-2 % 3 + 3) % 3 =
      // 1.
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
  // Moving less than one step counts as a tap. A tap within 50 pixels of the left edge steps down
  // and one within 50 of the right edge steps up. For example, at width 200 a tap at 170
  // increments, and a tap in the middle does nothing.
  if (std::abs(x - mousedownx) < pixeldist) {
    if (x < kTapZone)
      Decrement(true);
    else if (x > dstrect.w - kTapZone)
      Increment(true);
  } else {
    BoundsCheck();
    // A drag reports its final value once more as a major change, with old and new equal.
    SignalChange(true);
  }
  Update();
  return false;
}

void ScrollSetting::Blit() {
  if (!isVisible || (parent && !parent->IsVisible())) return;
  const int x = dstrect.x, y = dstrect.y, w = dstrect.w, h = dstrect.h;
  if (!DrawButtonFrame(dstrect, false)) {
    printf("ScrollSetting::Blit() Unable to load one of the Images, aborting Blit\n");
    return;
  }
  dstrect.Print("dstrect");
  dstrect.Print("butrect");
  core::Rect(Sint16(x + 7), Sint16(y + 7), Uint16(w - 17), Uint16(h - 17)).Print("rect");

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
