#pragma once
#include <SDL/SDL.h>

#include <string>
#include <vector>

#include "screens/base/Screen.h"

namespace gui {
namespace widgets {
class MessageBox;
}  // namespace widgets
}  // namespace gui

// The home screen: six buttons into the main work areas and the program
// version. Every showing tidies up what earlier visits may have left (old
// catalog names, the autosaved work in progress, a full quilt recycle bin)
// and enables the buttons that need the motors; its work loop watches for a
// mouse and, once per program start, runs the first-start checks as soon as
// the motors answer.
class MainMenu : public Screen {
 public:
  MainMenu();

  void CreateScreen() override;
  bool OnBlit() override;
  bool OnMouseMotion(const SDL_MouseMotionEvent*) override { return false; }
  bool OnMouseButtonDown(const SDL_MouseButtonEvent*) override { return false; }
  bool OnMouseButtonUp(const SDL_MouseButtonEvent*) override { return false; }
  bool OnShow(bool backpressed) override;
  void OnHide(bool) override {}
  bool OnThreadLoop() override;

  bool DSQuiltClick(gui::widgets::Button* but);
  bool DSPatternClick(gui::widgets::Button* but);
  bool PatternDesignerClick(gui::widgets::Button* but);
  bool ManualModeClick(gui::widgets::Button* but);
  bool UtilitiesClick(gui::widgets::Button* but);
  bool SystemClick(gui::widgets::Button* but);
  bool SewExistingPantographClick(gui::widgets::Button* but);
  bool StartNewPantographClick(gui::widgets::Button* but);

  SDL_Surface* texture;
  // Scan for a mouse at the next work-loop tick.
  bool testmouse;
  // The last scan found a mouse.
  bool showcursor;

 private:
  // True when an old "Last Quilt" catalog was moved into "Work In Progress".
  bool MoveOldLastQuiltCatalogs();
  void TidyWorkInProgress(const std::vector<std::string>& files, gui::widgets::MessageBox& notices);
  void EnableMotorButtons();
  void ScanForMouse();
  void FirstStartChecks();
};

// A copy of a 32-bit surface turned a quarter clockwise; null for another
// depth or when the copy cannot be made.
SDL_Surface* SDLRotate90(SDL_Surface* surface);
