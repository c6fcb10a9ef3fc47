#pragma once
#include <string>

#include "screens/base/Screen.h"

// The maintenance and set-up menu in three layouts: the main one, the
// library maintenance and the roller cleaning, in which both drives are
// lifted and their motors turn until "Finished". The screen hands the work
// to other screens; only the rollers it drives itself.
class Utilities : public Screen {
 public:
  enum Layout { Main = 0, Maintenance = 1, CleanRollers = 2 };

  Utilities();

  void CreateScreen() override;
  bool OnBlit() override;
  bool OnMouseMotion(const SDL_MouseMotionEvent*) override { return false; }
  bool OnMouseButtonDown(const SDL_MouseButtonEvent*) override { return false; }
  bool OnMouseButtonUp(const SDL_MouseButtonEvent*) override { return false; }
  bool OnShow(bool backpressed) override;
  void OnHide(bool backpressed) override;
  bool OnThreadLoop() override;

  // Puts the layout of `screenmode` on the control window.
  void UpdateView();

  bool MaintenanceClick(gui::widgets::Button* but);
  bool CleanRollerClick(gui::widgets::Button* but);
  bool ReverseClick(gui::widgets::Button* but);
  bool FinishedClick(gui::widgets::Button* but);
  bool BackClick(gui::widgets::Button* but);
  bool PreferencesClick(gui::widgets::Button* but);
  bool MeasureClick(gui::widgets::Button* but);
  bool EnableShotsClick(gui::widgets::Button* but);
  bool SaveShotsClick(gui::widgets::Button* but);
  bool ArchiveClick(gui::widgets::Button* but);
  bool ReloadClick(gui::widgets::Button* but);
  bool LibraryOptimizerClick(gui::widgets::Button* but);
  bool PatternClick(gui::widgets::Button* but);
  bool BlockClick(gui::widgets::Button* but);
  bool QuiltClick(gui::widgets::Button* but);

  int screenmode;
  int direction;  // of both roller motors: 1 or 0

 private:
  // The cleanup or move question for one kind of library item.
  void MaintenanceDialog(const std::string& kind, const std::string& boxname);
  // Turns both roller motors at `level` in `direction`.
  void TurnRollers(int level);
  // Stops the rollers, engages and releases the drives.
  void StopRollers();
};
