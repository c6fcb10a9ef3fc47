#pragma once
#include <string>

#include "gui/core/App.h"
#include "gui/widgets/Button.h"
#include "mrlib/paths.h"
#include "signal/vlsignal.h"

namespace gui {
namespace widgets {

enum ScrollBarOrientation { Horizontal = 0, Vertical = 1 };
enum ScrollBarButtons { PlusMinus = 0, Arrows = 1 };

// A vertical value scroll bar: a dark track with a yellow thumb the finger
// drags, an Up button above it and a Down button below. Drags report each
// change on sigMinorChange, the buttons on sigMajorChange. The orientation
// and button style are kept as given; the bar is always vertical.
template <typename T>
class ScrollBar : public Widget {
 public:
  ScrollBar(Widget* parent, const std::string& name, const core::Rect& r, T min, T max, T val, T mininc,
            T suggestedinc, ScrollBarOrientation orientation, ScrollBarButtons buttons)
      : Widget(parent, name, r),
        min(min),
        max(max),
        val(val),
        mininc(mininc),
        suggestedinc(suggestedinc),
        orientation(orientation),
        buttons(buttons),
        dragging(false),
        lasty(0) {
    // Owners place the bar in unscaled pixels, also inside a stretched panel.
    SetRect(r, false);
    font.reset(new draw::Font(mrlib::ProgramRoot() + "data/fonts/arialbd.ttf", 2 * r.h / 3));
    Button* up = new Button(this, "Up", core::Rect(Sint16((r.w - kButton) / 2), 0, kButton, kButton), "",
                            Button::Up, 20, true, 0);
    up->sigClick.connect(this, &ScrollBar::UpClick);
    Button* down = new Button(this, "Down", core::Rect(Sint16((r.w - kButton) / 2), Sint16(r.h - kButton), kButton,
                                                       kButton),
                              "", Button::Down, 20, true, 0);
    down->sigClick.connect(this, &ScrollBar::DownClick);
  }
  ~ScrollBar() override {
    sigMajorChange.clear();
    sigMinorChange.clear();
  }

  bool UpClick(Button*) { return StepBy(-suggestedinc); }
  bool DownClick(Button*) { return StepBy(suggestedinc); }
  void SetMax(T newmax) {
    max = newmax;
    BoundsCheck();
  }
  void SetVal(T newval) {
    val = newval;
    BoundsCheck();
  }
  T GetVal() const { return val; }
  T GetMax() const { return max; }
  void BoundsCheck() {
    if (val < min)
      val = min;
    else if (val > max)
      val = max;
  }
  core::Rect GetScrollRect() const { return scrollrect; }
  bool IsDragging() const { return dragging; }

  bool OnMouseButtonDown(const SDL_MouseButtonEvent* e) override {
    dragging = scrollrect.IsInside(Sint16(e->x), Sint16(e->y));
    if (dragging) lasty = e->y;
    return true;
  }
  bool OnMouseMotion(const SDL_MouseMotionEvent* e) override {
    if (e->state == 0 || !dragging) {
      dragging = false;
      return true;
    }
    const int mody = e->y - lasty;
    const float valchangepermody = float(max - min) / float(dstrect.h - kTravelLoss);
    const float valchangef = valchangepermody * mody;
    // Small moves add up until they are worth a whole step.
    if (valchangef > -1 && valchangef < 1) return true;
    val = val + T(valchangef);
    BoundsCheck();
    sigMinorChange(val);
    Update();
    lasty = e->y;
    return true;
  }
  bool OnMouseButtonUp(const SDL_MouseButtonEvent*) override {
    dragging = false;
    return true;
  }
  void Blit() override {
    SDL_Surface* screen = core::App::screen;
    const int x = dstrect.x, y = dstrect.y, h = dstrect.h;
    sdl::box(screen, x + 5, y + kTrackTop, x + 51, y + h - 62, Color(32, 32, 112));
    const int travel = h - kTravelLoss;
    const int pos = max == min ? 0 : int(double(val - min) / double(max - min) * travel);
    scrollrect = core::Rect(Sint16(x + 5), Sint16(y + kTrackTop + pos), 46, kThumb);
    const int tx = scrollrect.x, ty = scrollrect.y;
    sdl::box(screen, tx, ty, tx + 46, ty + kThumb, Color(255, 255, 96, 128));
    sdl::box(screen, tx + 2, ty + 2, tx + 44, ty + kThumb - 2, Color(255, 255, 96));
  }

  vlsignal::Signal1<void, T> sigMinorChange;
  vlsignal::Signal1<void, T> sigMajorChange;

 private:
  static constexpr int kButton = 59;
  static constexpr int kThumb = 40;
  static constexpr int kTrackTop = 58;
  // The buttons, the track's ends and the thumb take this much of the height.
  static constexpr int kTravelLoss = 160;

  bool StepBy(T step) {
    val = val + step;
    BoundsCheck();
    sigMajorChange(val);
    Update();
    return true;
  }

  T min, max, val;
  T mininc;
  T suggestedinc;
  ScrollBarOrientation orientation;
  ScrollBarButtons buttons;
  core::Rect scrollrect;
  bool dragging;
  int lasty;
};

}  // namespace widgets
}  // namespace gui
