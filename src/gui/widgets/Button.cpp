/*
 * A touchable button that fires sigClick on a touch or a bound key. A Standard button shows
 * centred text in a frame; a ButtonLabel draws a square frame at one end with its text beside it;
 * the fixed-image types draw a stored PNG. OnMouseButtonDown filters deadband touches, touches
 * beside a label's square and disabled presses, then briefly shows the pressed face, drops queued
 * events and emits sigClick. Blit picks the frame and text rectangles and the text colour, then
 * draws text across or one character per row.
 */
#include "gui/widgets/Button.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <iostream>

#include "gui/core/App.h"
#include "gui/widgets/ButtonFrame.h"
#include "gui/widgets/MessageBox.h"

namespace gui {
namespace widgets {


Button::Button(Widget* parentWidget, const std::string& buttonName, const core::Rect& r, const std::string& t,
               Type buttonType, int fontsize, bool isHorizontal, int textoffset)
    : Widget(parentWidget, buttonName, r),
      active(false),
      disabled(false),
      deadband(0),
      horizontal(isHorizontal),
      txtoffset(textoffset),
      pressed(false),
      type(buttonType),
      alignment(buttonType == Standard ? Center : Left) {
  font->SetColorDefault();
  font->SetSize(fontsize);
  text = t;
}

Button::~Button() { sigClick.clear(); }

void Button::SetAlignment(Alignment a) {
  if (type != Standard) alignment = a;
}

void Button::SetActive(bool isActive, bool update) {
  active = isActive;
  SetBackgroundColorMod(isActive ? 50 : 100);
  Refresh(update);
}

void Button::Disable(const std::string& line1, const std::string& line2, bool update) {
  disabled = true;
  disablestr1 = line1;
  disablestr2 = line2;
  Refresh(update);
}

// The update argument is ignored; the redraw is only marked.
void Button::Enable(bool) {
  disabled = false;
  disablestr1.clear();
  disablestr2.clear();
  MarkForUpdate();
}

void Button::AddKeySym(SDLKey sym, SDLMod mod, Uint8 scancode) {
  SDL_keysym key;
  // A scancode of 0 matches any scancode in OnKeyDown.
  key.scancode = scancode;
  key.sym = sym;
  key.mod = mod;
  key.unicode = 0;
  keysyms.push_back(key);
}

core::Rect Button::LabelSquare() const {
  // An h-by-h square at the left end, or at the right end when right-aligned. Example: x 0, width
  // 300, height 40 aligned right gives the square at x 260.
  const int x = alignment == Right ? dstrect.x + dstrect.w - dstrect.h : dstrect.x;
  return core::Rect(Sint16(x), dstrect.y, dstrect.h, dstrect.h);
}

void Button::ShowDisabledNotice() {
  MessageBox box("MBButtonDisabled", true);
  std::cout << "Button::OnMouseButtonDown() Button Disabled, name: " << name << "\n";
  if (!disablestr1.empty())
    box.Popup(disablestr1, disablestr2, "OK", "", "");
  else
    box.Popup("This is disabled.", "", "OK", "", "");
}

bool Button::OnMouseButtonDown(const SDL_MouseButtonEvent* e) {
  if (deadband > 0) {
    // Example: 100x50 with deadband 5 leaves an inner 90x40 area; touches on the border are
    // consumed without a click.
    const core::Rect inner(Sint16(dstrect.x + deadband), Sint16(dstrect.y + deadband),
                           Uint16(dstrect.w - 2 * deadband), Uint16(dstrect.h - 2 * deadband));
    if (!inner.IsInside(Sint16(e->x), Sint16(e->y))) {
      printf("Button::OnMouseButtonDown() Filtering deadband click for '%s'\n", GetFullName().c_str());
      return true;
    }
  }
  printf("[%s] %s\n", text.c_str(), iname.c_str());
  if (type == ButtonLabel) {
    const core::Rect square = LabelSquare();
    printf("butrect x: %d y: %d w: %d h: %d\n", square.x, square.y, square.w, square.h);
    // Only touches across the square count; the rest of a label is consumed without a click.
    if (e->x < square.x || e->x > square.x + square.h) return true;
  }
  if (disabled) {
    ShowDisabledNotice();
    return true;
  }
  pressed = true;
  Update();
  // The 50 ms pause blocks the loop so the pressed face stays visible.
  usleep(50000);
  pressed = false;
  Update();
  // The release of this touch, and whatever was touched meanwhile, is dropped.
  core::App::PurgeEvents();
  // Whatever sigClick returns becomes the consumed result.
  return sigClick(this);
}

bool Button::OnKeyDown(const SDL_KeyboardEvent* e) {
  for (const SDL_keysym& key : keysyms) {
    // A bound sym of 0 never matches, and any modifier held rejects the key.
    if (key.sym == 0 || key.sym != e->keysym.sym || e->keysym.mod != KMOD_NONE) continue;
    if (key.scancode != 0 && key.scancode != e->keysym.scancode) continue;
    sigClick(this);
    return true;
  }
  return false;
}

void Button::Blit() {
  // Buttons smaller than 10 pixels either way, hidden ones, or ones with a hidden parent are not
  // drawn.
  if (rect.w < 10 || rect.h < 10 || !isVisible || (parent && !parent->IsVisible())) return;
  if (!ButtonFrameLoaded(pressed)) {
    printf("Button::OnBlit() Unable to load one of the Images, aborting OnBlit\n");
    return;
  }
  const int x = dstrect.x, y = dstrect.y, w = dstrect.w, h = dstrect.h;
  if (IsFixedImage()) {
    static const char* const names[] = {"help", "back", "up", "down", "config"};
    // names[type - Help] relies on the fixed-image types following Help in this order.
    const std::string image =
        std::string("data/images/buttons/") + names[type - Help] + (pressed ? "-down.png" : "-up.png");
    sdl::SurfacePtr face = sdl::imageload(image);
    SDL_Rect at = {Sint16(x), Sint16(y), 0, 0};
    if (face) sdl::blitsurfacealphamod(face.get(), nullptr, core::App::screen, &at, disabled ? 2.0f : 1.0f);
    return;
  }
  core::Rect frame{Sint16(x), Sint16(y), Uint16(w), Uint16(h)};
  core::Rect textrect{Sint16(x), Sint16(y), Uint16(w), Uint16(h - 4)};
  if (type == ButtonLabel) {
    frame = LabelSquare();
    const int textx = alignment == Right ? x : x + h + 10;
    // Example: width 300 and height 40 aligned left place the text at x + 50 with width 250.
    textrect = core::Rect(Sint16(textx), Sint16(y + 3), Uint16(w - h - 10), Uint16(h - 8));
  }
  DrawFrame(frame);
  // Buttons with a bound key show a remote icon in their top-left corner.
  if (!keysyms.empty()) {
    sdl::SurfacePtr remote = sdl::imageload("data/images/buttons/remote.png");
    SDL_Rect at = {Sint16(x + 8), Sint16(y + 7), 0, 0};
    if (remote) SDL_BlitSurface(remote.get(), nullptr, core::App::screen, &at);
  }

  // Active red wins over disabled grey; otherwise Standard buttons use the default colour and
  // other types white.
  if (active)
    font->SetColor(char(255), 0, 0);
  else if (disabled)
    font->SetColor(char(150), char(150), char(150));
  else if (type == Standard)
    font->SetColorDefault();
  else
    font->SetColor(char(255), char(255), char(255));
  if (horizontal)
    DrawHorizontalText(textrect);
  else
    DrawVerticalText();
}

void Button::DrawFrame(const core::Rect& f) { DrawButtonFrame(f, pressed); }

void Button::DrawHorizontalText(const core::Rect& t) {
  // The pressed face shifts the text by 1 pixel, except on a label, whose text sits beside the
  // square.
  const int shift = pressed && type != ButtonLabel ? 1 : 0;
  const int W = font->Width(text);
  const int H = font->GetHeight();
  int left = t.x + shift;
  if (alignment == Center) left = t.x + (t.w - W) / 2 + shift;
  if (alignment == Right) left = t.x + t.w - W + shift;
  // A text wider than its rectangle reads from its start and is cut at the
  // rectangle's end, off the square and the widgets beside it.
  left = std::max(left, t.x + shift);
  // A label's text is cut at its own rectangle; other buttons cut at the whole button.
  const core::Rect box = type == ButtonLabel ? t : dstrect;
  font->BlitWithin(text, left, t.y + (t.h - H) / 2 + shift + txtoffset, box);
}

void Button::DrawVerticalText() {
  const int n = int(text.size());
  if (n == 0) return;
  const int H = font->GetHeight();
  // Example: height 20 with 5 characters gives a step of 17, and the 85-pixel column is centred in
  // the button.
  const int step = H + n - 8;
  const int v = pressed ? 1 : 0;
  for (int k = 0; k < n; ++k) {
    const std::string c(1, text[k]);
    font->Blit(c, dstrect.x + (dstrect.w - font->Width(c)) / 2 + v,
               dstrect.y + v + k * step + (dstrect.h - n * step) / 2 - 2);
  }
}

}  // namespace widgets
}  // namespace gui
