#pragma once
#include <string>
#include <vector>

#include "gui/widgets/Button.h"
#include "signal/vlsignal.h"

namespace gui {
namespace widgets {

// A four-row alphanumeric keyboard with Del, Enter and Space, and optionally
// Shift and Clr. Each key sends one text on sigKeyboardClick: a character,
// " ", "del", "clr" or "ent"; the owner builds the text. Keys of a physical
// keyboard that reach it send the same texts.
class Keyboard : public Widget {
 public:
  Keyboard(Widget* parent, const std::string& name, const core::Rect& r, bool shift);
  ~Keyboard() override;

  bool InternalKeyboardClick(Button* but);
  bool OnKeyDown(const SDL_KeyboardEvent* event) override;
  bool IsUppercase() const { return uppercase; }

  vlsignal::Signal1<void, std::string> sigKeyboardClick;

  // A key applied to the text being typed: "del" drops its last character,
  // "clr" empties it, any other key but "ent" is appended. False for "ent",
  // which leaves the text to the caller.
  static bool EditText(std::string& text, const std::string& key);

 private:
  Button* AddKey(const std::string& name, const std::string& text, int x, int y, int w, int textsize);
  // Shows and names the letter keys in the current case.
  void ApplyCase();
  void Emit(const std::string& key) { sigKeyboardClick(key); }

  std::vector<Button*> alphakeys;
  Button* del;
  Button* clr;
  bool uppercase;
};

// A numeric keypad with a decimal point, Clear and Enter. Each key sends its
// internal name on sigKeypadClick: "0" to "9", ".", "clear" or "enter".
class Keypad : public Widget {
 public:
  Keypad(Widget* parent, const std::string& name, const core::Rect& r);
  ~Keypad() override;

  bool InternalKeypadClick(Button* but);

  vlsignal::Signal1<void, std::string> sigKeypadClick;
};

}  // namespace widgets
}  // namespace gui
