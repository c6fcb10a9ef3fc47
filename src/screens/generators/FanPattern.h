#pragma once
#include <SDL/SDL.h>

#include <string>
#include <vector>

#include "model/PatternManager.h"
#include "screens/base/Screen.h"

namespace gui {
namespace widgets {
class SettingsWidget;
}  // namespace widgets
}  // namespace gui

// Copies of the selected pattern (the base) turned about a pivot by a
// constant angle step, previewed on the View while the pivot is dragged and
// the values change; "Finished" replaces the base by the joined fan, or by
// the copies apart. The base is baked whenever the screen is shown.
class FanPattern : public Screen {
 public:
  FanPattern();
  ~FanPattern() override;

  void CreateScreen() override;
  bool OnBlit() override;
  bool OnMouseMotion(const SDL_MouseMotionEvent* e) override;
  bool OnMouseButtonDown(const SDL_MouseButtonEvent* e) override;
  bool OnMouseButtonUp(const SDL_MouseButtonEvent* e) override;
  bool OnShow(bool backpressed) override;
  void OnHide(bool backpressed) override;
  void OnZoomOff() override;
  void OnZoomOn() override;
  void ZoomFull() override;
  void OnSettingsWidgetActivate(gui::widgets::SettingsWidget* widget) override;

  bool ModifyFanClick(gui::widgets::Button* but);
  bool FinishClick(gui::widgets::Button* but);

  // Rebuilds the preview copies from the base, the pivot and the values.
  void GenerateFanPattern();
  int SweepChange(std::string newval, std::string oldval);
  int TransChange(std::string newval, std::string oldval);
  int ClosedChange(std::string newval, std::string oldval);
  int AlternateChange(std::string newval, std::string oldval);
  int RepeatChange(int newval, int oldval, bool major);
  int AngleChange(float newval, float oldval, bool major);

  PatternManagerPtr fanpattern;
  std::vector<PatternManagerPtr> fanpatterns;
  entities::Point pivot;
  bool alternate;
  bool snappointfound;
  gui::widgets::SettingsWidget* repeatsw;
  gui::widgets::SettingsWidget* anglesw;
  gui::widgets::SettingsWidget* transsw;
  gui::widgets::SettingsWidget* sweepsw;
  gui::widgets::SettingsWidget* alternatesw;
  gui::widgets::SettingsWidget* closedsw;

 private:
  // Generates again, follows the copies with the View unless the zoom is
  // locked, and redraws.
  void Refresh();
  // The pivot under View pixel (x, y), or the base's snap point within 20
  // pixels of it.
  void PlacePivot(int x, int y);
  // The degrees a circle sweep spreads the repeats over, 0 for "Manual".
  float SweepDegrees() const;
  // Copy `index` turned about the pivot.
  PatternManagerPtr TurnedCopy(int index) const;
};
