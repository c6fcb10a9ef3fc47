/*
 * Builds an on-screen keyboard and a numeric keypad from Buttons whose clicks all go to one
 * handler per widget. Keyboard's handler turns the clicked button's name into the text it emits,
 * and letter keys are renamed whenever the case changes, so that text matches the label. Keypad
 * emits the internal name set on each key from its table.
 */
#include "gui/widgets/Keyboard.h"

#include <cstring>

#include "mrlib/mrlib.h"

namespace gui {
namespace widgets {

namespace {

const int kKey = 55;
const int kWideKey = 111;
const int kLetterSize = 25;
const int kWordSize = 20;

}  // namespace

Keyboard::Keyboard(Widget* parentWidget, const std::string& widgetName, const core::Rect& r, bool shift)
    : Widget(parentWidget, widgetName, r), del(nullptr), clr(nullptr), uppercase(false) {
  // Keys are 55 pixels wide on a 60-pixel pitch: digits 1 to 9 run from x = 20 to 500, then 0, -
  // and Del follow at 560, 620 and 680.
  for (int d = 1; d <= 9; ++d) AddKey(std::to_string(d), "", 60 * d - 40, 0, kKey, kLetterSize);
  AddKey("0", "", 560, 0, kKey, kLetterSize);
  AddKey("-", "", 620, 0, kKey, kLetterSize);
  del = AddKey("del", "Del", 680, 0, kKey, kWordSize);

  const char* const rows[3] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
  // Each letter row is indented further. Enter and Space are double width at the right, and Clr
  // and Shift sit in the gaps at the left of the middle and bottom rows.
  const int rowx[3] = {50, 80, 170};
  for (int row = 0; row < 3; ++row) {
    const int y = 60 * (row + 1);
    for (size_t k = 0; k < strlen(rows[row]); ++k)
      alphakeys.push_back(AddKey(std::string(1, rows[row][k]), "", rowx[row] + 60 * int(k), y, kKey, kLetterSize));
    if (row == 0) AddKey("period", ".", 650, y, kKey, kWordSize);
    if (row == 1) AddKey("ent", "Enter", 620, y, kWideKey, kWordSize);
    if (row == 2) AddKey("space", "Space", 590, y, kWideKey, kWordSize);
  }
  if (shift) {
    Button* shiftkey = AddKey("shift", "Shift", 50, 180, kWideKey, kWordSize);
    clr = AddKey("clr", "Clr", 20, 120, kKey, kWordSize);
    // Toggling once here switches the letters from lowercase to uppercase, so a keyboard with
    // Shift starts in capitals.
    InternalKeyboardClick(shiftkey);
  }
}

Keyboard::~Keyboard() { sigKeyboardClick.clear(); }

Button* Keyboard::AddKey(const std::string& keyname, const std::string& keytext, int x, int y, int w,
                         int textsize) {
  Button* key = new Button(this, keyname, core::Rect(Sint16(x), Sint16(y), Uint16(w), kKey),
                           keytext.empty() ? keyname : keytext, Button::Standard, textsize, true, 0);
  key->sigClick.connect(this, &Keyboard::InternalKeyboardClick);
  return key;
}

void Keyboard::ApplyCase() {
  for (Button* key : alphakeys) {
    const std::string shown = uppercase ? mrlib::toupper(key->GetName()) : mrlib::tolower(key->GetName());
    key->SetText(shown, false);
    // The click handler emits the name, so after Shift "q" sends "Q".
    key->SetName(shown);
  }
}

bool Keyboard::InternalKeyboardClick(Button* but) {
  if (!but) return false;
  const std::string key = but->GetName();
  // Shift only changes case and emits nothing. Space and the period key send their character
  // rather than their name, and every other key, including del and clr, sends its name.
  if (key == "shift") {
    uppercase = !uppercase;
    ApplyCase();
    Update();
  } else if (key == "ent") {
    ApplyCase();
    Emit(key);
  } else if (key == "space") {
    Emit(" ");
  } else if (key == "period") {
    Emit(".");
  } else {
    Emit(key);
  }
  return true;
}

bool Keyboard::EditText(std::string& text, const std::string& key) {
  if (key == "ent") return false;
  if (key == "del") {
    if (!text.empty()) text.pop_back();
  } else if (key == "clr") {
    text.clear();
  } else {
    text += key;
  }
  return true;
}

bool Keyboard::OnKeyDown(const SDL_KeyboardEvent* event) {
  switch (event->keysym.sym) {
    case SDLK_SPACE:
      Emit(" ");
      return true;
    case SDLK_RETURN:
      Emit("ent");
      return true;
    case SDLK_BACKSPACE:
      Emit("del");
      return true;
    case SDLK_DELETE:
      Emit("clr");
      return true;
    default:
      break;
  }
  const Uint16 unicode = event->keysym.unicode;
  // keysym.unicode is filled in only while SDL's Unicode translation is on; otherwise it is 0 and
  // the key is refused.
  if (unicode == 0 || unicode > 127) return false;
  const char c = char(unicode);
  // The allowed set is checked in lowercase, but the character is sent as typed, so Shift+A sends
  // "A".
  if (!strchr("abcdefghijklmnopqrstuvwxyz1234567890-.", mrlib::tolower(std::string(1, c))[0])) return false;
  Emit(std::string(1, c));
  return true;
}

Keypad::Keypad(Widget* parentWidget, const std::string& widgetName, const core::Rect& r)
    : Widget(parentWidget, widgetName, r) {
  struct Key {
    const char *name, *text, *iname;
    Sint16 x, y;
    Uint16 w, h;
    int textsize;
    bool horizontal;
  };
  // Digits are 57-pixel squares on a 58-pixel pitch, with 0 at double width. Clear and Enter are
  // tall keys in a fourth column with smaller vertical text. The period key is named "period" but
  // sends ".".
  static const Key keys[] = {
      {"7", "7", "7", 0, 0, 57, 57, 25, true},          {"8", "8", "8", 58, 0, 57, 57, 25, true},
      {"9", "9", "9", 116, 0, 57, 57, 25, true},        {"4", "4", "4", 0, 58, 57, 57, 25, true},
      {"5", "5", "5", 58, 58, 57, 57, 25, true},        {"6", "6", "6", 116, 58, 57, 57, 25, true},
      {"1", "1", "1", 0, 116, 57, 57, 25, true},        {"2", "2", "2", 58, 116, 57, 57, 25, true},
      {"3", "3", "3", 116, 116, 57, 57, 25, true},      {"0", "0", "0", 0, 174, 115, 57, 25, true},
      {"period", ".", ".", 116, 174, 57, 57, 25, true}, {"clear", "Clear", "clear", 173, 0, 57, 115, 18, false},
      {"enter", "Enter", "enter", 173, 116, 57, 115, 18, false},
  };
  for (const Key& k : keys) {
    Button* key =
        new Button(this, k.name, core::Rect(k.x, k.y, k.w, k.h), k.text, Button::Standard, k.textsize, k.horizontal, 0);
    key->SetIName(k.iname);
    key->sigClick.connect(this, &Keypad::InternalKeypadClick);
  }
}

Keypad::~Keypad() { sigKeypadClick.clear(); }

bool Keypad::InternalKeypadClick(Button* but) {
  if (!but) return false;
  sigKeypadClick(but->GetIName());
  return true;
}

}  // namespace widgets
}  // namespace gui
