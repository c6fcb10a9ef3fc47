#pragma once
#include <SDL/SDL.h>

#include <string>

#include "screens/base/Screen.h"

class QuiltManager;

// A block left without points (an input given up) leaves the quilt and the
// current blocks; the last block that remains becomes the current one. The
// stitching order stays as it is.
void DropEmptyLastBlock(QuiltManager& quilt);

// Nothing of the quilt picked and the View fitted to all of it with a 10 %
// margin, unless the operator locked the zoom.
void ShowWholeQuilt(QuiltManager& quilt);

// What the pattern and block menus of quilt editing share: the whole open
// quilt on the View with its current block, touches that select nothing, the
// zoom tool's hint, and menu buttons that act only when the quilt holds what
// they work on.
class QuiltEditMenu : public Screen {
 public:
  explicit QuiltEditMenu(const std::string& name);

  bool OnBlit() override;
  bool OnMouseMotion(const SDL_MouseMotionEvent* event) override;
  bool OnMouseButtonDown(const SDL_MouseButtonEvent* event) override;
  bool OnMouseButtonUp(const SDL_MouseButtonEvent* event) override;
  void OnHide(bool back) override;
  void OnZoomOff() override;
  void OnZoomOn() override;

 protected:
  // The control window with back, title, help and the hidden instructions;
  // back is handed back for the menu to connect.
  gui::widgets::Button* CreateMenuWindow(const std::string& title);
  // A menu button of the configured type, 240 wide: three columns at x 22,
  // 264 and 506 fit the 768-pixel panel.
  template <class Menu>
  gui::widgets::Button* AddMenuButton(const char* child, int x, int y, const char* text, bool (Menu::*click)(gui::widgets::Button*));
  // The fixed "Finished" button at the bottom right.
  template <class Menu>
  void AddFinishedButton(bool (Menu::*click)(gui::widgets::Button*));
  // The zoom tool off and its hint hidden.
  void ResetTools();
  // Enables the menu's button `child`, or disables it with `why`.
  void EnableWhen(bool enabled, const std::string& child, const std::string& why);
  // False, with `message` flashed, when the quilt lacks what a button needs.
  static bool Require(bool present, const char* message);

 private:
  gui::widgets::Button* NewMenuButton(const char* child, int x, int y, int w, const char* text,
                                      gui::widgets::Button::Type type);
};

template <class Menu>
gui::widgets::Button* QuiltEditMenu::AddMenuButton(const char* child, int x, int y, const char* text,
                                                   bool (Menu::*click)(gui::widgets::Button*)) {
  gui::widgets::Button* button = NewMenuButton(child, x, y, 240, text, mbtype);
  button->sigClick.connect(static_cast<Menu*>(this), click);
  return button;
}

template <class Menu>
void QuiltEditMenu::AddFinishedButton(bool (Menu::*click)(gui::widgets::Button*)) {
  gui::widgets::Button* button = NewMenuButton("finished.but", 637, 262, 117, "Finished", gui::widgets::Button::Standard);
  button->sigClick.connect(static_cast<Menu*>(this), click);
  button->SetMoveable(false);
}
