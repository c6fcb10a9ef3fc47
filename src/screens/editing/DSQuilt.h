#pragma once
#include <string>

#include "screens/base/Screen.h"

namespace gui {
namespace widgets {
class SettingsWidget;
}  // namespace widgets
}  // namespace gui

// The way into quilt work from the main menu: start a new quilt (after
// dealing with the work in progress) or open one from the library. Every
// showing reloads the work-in-progress quilt, so work goes on where it was
// left. A second page holds whether the operator is asked for a dated backup
// when the work in progress is saved into a catalog.
class DSQuilt : public Screen {
 public:
  DSQuilt();

  void CreateScreen() override;
  bool OnBlit() override;
  bool OnShow(bool back) override;
  void OnHide(bool back) override;

  bool NewClick(gui::widgets::Button* but);
  bool EditClick(gui::widgets::Button* but);
  bool BackClick(gui::widgets::Button* but);
  bool ConfigClick(gui::widgets::Button* but);
  bool FinishClick(gui::widgets::Button* but);
  int Config1Change(std::string newval, std::string oldval);

  gui::widgets::SettingsWidget* config1sw;
  // "Main" or "Config": the page on show.
  std::string activescreen;

 private:
  void ReloadWorkInProgress();
  // Erases the work in progress (true: a new one may start) or hands it to
  // the save screen, as the operator answers.
  bool DealWithWorkInProgress(const std::string& first);
  // A new open quilt; a work-in-progress start names it "UNSAVED" and
  // autosaves it, a plain start names it "New Quilt".
  void StartQuilt(bool workinprogress);
  // Moves the control window a page left (+1) or back (-1).
  void Page(int direction);
};
