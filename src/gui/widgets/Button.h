#pragma once
#include <vector>

#include "gui/widgets/Widget.h"
#include "signal/vlsignal.h"

namespace gui {
namespace widgets {

// The touch button: a text button framed by eight border pieces, a text line
// with a square button at one end, or a fixed image. It clicks on the touch
// (not the release), after showing its pressed look for 50 ms; bound keys
// click it too; a disabled button explains itself in a message box.
class Button : public Widget {
 public:
  enum Type { Standard = 0, ButtonLabel = 1, Help = 2, Back = 3, Up = 4, Down = 5, Config = 6 };
  enum Alignment { Left = 0, Center = 1, Right = 2 };

  Button(Widget* parent, const std::string& name, const core::Rect& rect, const std::string& text, Type type,
         int fontsize, bool horizontal, int txtoffset);
  ~Button() override;

  void SetIName(const std::string& n) { iname = n; }
  std::string GetIName() const { return iname; }
  bool IsActive() const { return active; }
  bool IsDisabled() const { return disabled; }
  bool GetPressed() const { return pressed; }
  void SetDeadband(int d) { deadband = d; }
  int GetDeadband() const { return deadband; }
  Type GetType() const { return type; }
  Alignment GetAlignment() const { return alignment; }
  void SetAlignment(Alignment a);
  void SetActive(bool active, bool update);
  void Disable(const std::string& line1, const std::string& line2, bool update);
  void Enable(bool update);
  void AddKeySym(SDLKey sym, SDLMod mod, Uint8 scancode);

  bool OnMouseButtonUp(const SDL_MouseButtonEvent*) override { return true; }
  bool OnMouseButtonDown(const SDL_MouseButtonEvent* e) override;
  bool OnKeyDown(const SDL_KeyboardEvent* e) override;
  void Blit() override;

  vlsignal::Signal1<bool, Button*> sigClick;

 private:
  bool IsFixedImage() const { return type >= Help; }
  // The square that reacts on a ButtonLabel button, in absolute pixels.
  core::Rect LabelSquare() const;
  void ShowDisabledNotice();
  void DrawFrame(const core::Rect& frame);
  void DrawHorizontalText(const core::Rect& textrect);
  void DrawVerticalText();

  bool active;
  bool disabled;
  std::string disablestr1, disablestr2;
  int deadband;
  std::vector<SDL_keysym> keysyms;
  bool horizontal;
  int txtoffset;
  std::string iname;
  bool pressed;
  Type type;
  Alignment alignment;
};

}  // namespace widgets
}  // namespace gui
