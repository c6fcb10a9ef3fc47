/*
 * Runs the numeric keypad over the View and the plus and minus steps of the active settings
 * widget. keypadbuf holds the typed characters, then the mark '_', then a terminator.
 * KeypadButtonPress opens the keypad with just the mark. KeypadPress sends a press to
 * ToggleEntrySign or to PressKey for each key rectangle it hits. Enter parses the text and hands
 * the number to OnViewKeypadEnter, which by default writes it into the active widget as a float or
 * a truncated int.
 */
#include <cmath>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/core/Glob.h"
#include "gui/core/App.h"
#include "gui/draw/Font.h"
#include "gui/widgets/SettingsWidget.h"
#include "screens/base/Screen.h"

// The numeric keypad over the lower right of the View: the operator types a
// value for the active settings widget instead of stepping it.

namespace {

const char kMark = '_';
// Keys 0 to 9 are the digits, matching the indices of keyrect[13].
const int kPoint = 10, kClear = 11, kEnter = 12;
// The entry buffer holds the characters, the mark and the terminator.
const size_t kLongestEntry = 30;

}  // namespace

// Worked in double so the limits compare exactly: 3.9 gives 3, -3.9 gives -3, 1e10 gives INT_MAX.
int Screen::Truncated(float value) {
  const double t = std::trunc(double(value));
  if (t >= INT_MAX) return INT_MAX;
  if (t <= INT_MIN) return INT_MIN;
  return int(t);
}

// Closing keeps the buffer; only opening resets it to the bare mark and the value to 0.
bool Screen::KeypadButtonPress(int x, int y) {
  if (!showauxkeypad || !Hits(auxkeypadrect, x, y)) return false;
  showkeypad = !showkeypad;
  puts("<AuxKeypad>");
  if (showkeypad) {
    keypadfinished = false;
    snprintf(keypadbuf, sizeof keypadbuf, "%c", kMark);
    keypadval = 0;
  }
  return true;
}

// While the keypad is open the sign button edits the entry, and a press
// anywhere on the panel is the keypad's, between the keys too.
bool Screen::KeypadPress(int x, int y) {
  if (!showkeypad) return false;
  if (keypadbuf[0] == '\0') snprintf(keypadbuf, sizeof keypadbuf, "%c", kMark);
  // Checked before keypadrect, so a press in auxrect2 toggles the sign even where that rectangle
  // lies inside the keypad.
  if (signchange && Hits(auxrect2, x, y)) {
    puts("< +/- >");
    ToggleEntrySign();
    return true;
  }
  if (!Hits(keypadrect, x, y)) return false;
  for (int key = 0; key < 13; ++key)
    if (Hits(keyrect[key], x, y)) PressKey(key);
  return true;
}

void Screen::ToggleEntrySign() {
  printf("Entered %s on Keypad\n", keypadbuf);
  const size_t length = strlen(keypadbuf);
  // Removing the sign moves the rest, terminator included, one place left. Adding it needs at most
  // 30 bytes before it, so "12_" becomes "-12_" and the result still fits the 32-byte buffer.
  if (keypadbuf[0] == '-') {
    memmove(keypadbuf, keypadbuf + 1, length);
  } else if (length - 1 < kLongestEntry) {
    memmove(keypadbuf + 1, keypadbuf, length + 1);
    keypadbuf[0] = '-';
  }
  printf("Entered %s on Keypad\n", keypadbuf);
}

void Screen::PressKey(int key) {
  // For "12_", n is 2.
  const size_t n = strlen(keypadbuf) - 1;  // where the mark stands
  auto append = [&](char c) {
    // At n = 29 the character, the mark and the terminator take the last three bytes; from 30 on,
    // input is ignored.
    if (n >= kLongestEntry) return;
    keypadbuf[n] = c;
    keypadbuf[n + 1] = kMark;
    keypadbuf[n + 2] = '\0';
  };
  if (key <= 9) {
    printf("<%c>\n", '0' + key);
    append(char('0' + key));
  } else if (key == kPoint) {
    puts("<.>");
    // Only one decimal point is allowed in an entry.
    if (!strchr(keypadbuf, '.')) append('.');
  } else if (key == kClear) {
    puts("<Clear>");
    // Clear moves the mark back over the last character, a leading '-' included.
    if (n > 0) {
      keypadbuf[n - 1] = kMark;
      keypadbuf[n] = '\0';
    }
  } else if (key == kEnter) {
    puts("<Enter>");
    showkeypad = false;
    RedrawView();
    // An empty entry closes the keypad without a value; atof stops at the mark, so "12.5_" gives
    // 12.5 and "-_" gives 0.
    if (n > 0) {
      keypadval = float(atof(keypadbuf));
      printf("Entered %s on Keypad\n", keypadbuf);
      OnViewKeypadEnter(keypadval);
    }
    keypadfinished = true;
  }
}

void Screen::DrawKeypad() {
  SDL_Surface* display = gui::core::App::screen;
  const SDL_Rect r = keypadrect;
  // A translucent white box, then a faint grey one, go under the keypad image.
  sdl::box(display, r.x, r.y, r.x + r.w, r.y + r.h, Color(0xFFFFFFB4u));
  sdl::box(display, r.x, r.y, r.x + r.w, r.y + r.h, Color(0x6464641Eu));
  Put(keypad, keypadrect);
  gui::draw::Font font("", 20);
  font.SetStyle(TTF_STYLE_NORMAL);
  font.SetColor(0, 0, char(204));
  font.Blit(keypadbuf, r.x + 19, r.y + 19);
}

// The first active widget in the order they were added wins.
gui::widgets::SettingsWidget* Screen::ActiveSettingsWidget() {
  for (gui::widgets::SettingsWidget* widget : swlist)
    if (widget->IsActive()) return widget;
  return nullptr;
}

void Screen::OnViewKeypadEnter(float newval) {
  gui::widgets::SettingsWidget* widget = ActiveSettingsWidget();
  if (!widget) return;
  switch (widget->GetValueType()) {
    case gui::widgets::Float:
      widget->SetVal(newval, true, true);
      break;
    case gui::widgets::Integer:
      widget->SetVal(Truncated(newval), true, true);
      break;
    // A string widget gets no value, but it is still updated and the keypad still closes.
    case gui::widgets::String:
      break;
  }
  widget->Update();
  showkeypad = false;
  RedrawView();
}

void Screen::OnPlusClick() {
  if (gui::widgets::SettingsWidget* widget = ActiveSettingsWidget()) {
    widget->Increment(true);
    widget->Update();
    RedrawView();
  }
}

void Screen::OnMinusClick() {
  if (gui::widgets::SettingsWidget* widget = ActiveSettingsWidget()) {
    widget->Decrement(true);
    widget->Update();
    RedrawView();
  }
}
