/*
 * Draws text widgets and a spinner on the SDL screen. Label centres its text vertically and places
 * it left, centred or right in its rectangle. BoldLabel reuses that drawing with a larger coloured
 * font, and MultiLineEdit stacks lines down from the top-left corner. ProgressIndicator draws
 * eight dots whose brightness follows a step counter that AdvanceIndicator moves.
 */
#include "gui/widgets/Label.h"

#include <SDL/SDL_gfxPrimitives.h>

#include <algorithm>
#include <cstdio>
#include <iostream>

#include "gui/core/App.h"
#include "mrlib/mrlib.h"

namespace gui {
namespace widgets {

Label::Label(Widget* parentWidget, const std::string& labelName, const core::Rect& r, const std::string& t,
             TextAlign align)
    : Widget(parentWidget, labelName, r), alignment(align) {
  // Called qualified, so Label's font setup always runs here. BoldLabel's constructor then runs
  // its own Init afterwards, so its size and colour win.
  Label::Init();
  text = t;
}

void Label::Init() {
  font->SetSize(20);
  font->SetColor(char(255), char(255), char(255));
}

void Label::SetAlignment(TextAlign a, bool update) {
  alignment = a;
  if (update) Update();
}

void Label::Blit() {
  const int W = font->Width(text);
  const int B = font->Height(text);
  int x = dstrect.x;
  // Example: in a label 200 wide, text 120 wide starts 40 pixels in when centred and 80 pixels in
  // when right-aligned.
  if (alignment == Center) x += (rect.w - W) / 2;
  if (alignment == Right) x += rect.w - W;
  // A text wider than the label reads from its start and is cut at its end.
  x = std::max(x, int(dstrect.x));
  font->BlitWithin(text, x, dstrect.y + (rect.h - B) / 2, dstrect);
}

BoldLabel::BoldLabel(Widget* parentWidget, const std::string& labelName, const core::Rect& r,
                     const std::string& t, TextAlign align)
    : Label(parentWidget, labelName, r, t, align) {
  BoldLabel::Init();
}

void BoldLabel::Init() {
  printf("BoldLabel::Init() name: %s\n", name.c_str());
  SetAlignment(Center, true);
  font->SetColor(0, char(255), char(180));
  font->SetSize(25);
}

MultiLineEdit::MultiLineEdit(Widget* parentWidget, const std::string& editName, const core::Rect& r)
    : Widget(parentWidget, editName, r) {
  font->SetSize(17);
  font->SetStyle(0);
}

void MultiLineEdit::Blit() {
  int top = dstrect.y;
  for (const std::string& line : mrlib::tokenize(text, '\n')) {
    font->Blit(line, dstrect.x + 2, top);
    top += font->Height(line) + 2;
  }
}

ProgressIndicator::ProgressIndicator(Widget* parentWidget, const std::string& indicatorName, const core::Rect& r)
    : Widget(parentWidget, indicatorName, r), step(0) {}

ProgressIndicator::~ProgressIndicator() { std::cout << "ProgressIndicator::~ProgressIndicator()\n" << std::flush; }

void ProgressIndicator::AdvanceIndicator() {
  step = (step + 1) % 8;
  Update();
}

void ProgressIndicator::Blit() {
  const unsigned w = rect.w;
  const int cx = dstrect.x + w / 2, cy = dstrect.y + w / 2;
  const int r = w / 3;
  const int g = int(r * 0.7);
  const int dot = w / 11;
  const int centres[8][2] = {{cx, cy - r}, {cx + g, cy - g}, {cx + r, cy},     {cx + g, cy + g},
                             {cx, cy + r}, {cx - g, cy + g}, {cx - r, cy},     {cx - g, cy - g}};
  for (int i = 0; i < 8; ++i) {
    // This is how many places dot i trails the bright one, kept in 0..7 even when step - i is
    // negative. Alpha falls by 36 per place: with step 3, dot 3 is opaque (255), dot 2 gets 219
    // and dot 4, seven places behind, gets 3.
    const int behind = ((step - i) % 8 + 8) % 8;
    filledCircleRGBA(core::App::screen, Sint16(centres[i][0]), Sint16(centres[i][1]), Sint16(dot), 255, 255, 255,
                     Uint8(255 - 36 * behind));
  }
}

}  // namespace widgets
}  // namespace gui
