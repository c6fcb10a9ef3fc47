#pragma once
#include <SDL/SDL.h>

#include <string>

#include "gui/widgets/SettingsWidget.h"
#include "screens/base/Screen.h"

// Places the open quilt's background picture under the quilt: scale,
// rotation and transparency editors and a Move drag, each change written into
// the quilt's background record at once and shown on the View. A quilt
// without a picture first gets one from the picture chooser.
class ManageBackgroundImage : public Screen {
 public:
  enum ManageBGMode { None = 0, Move = 1 };

  ManageBackgroundImage();

  void CreateScreen() override;
  bool OnBlit() override;
  bool OnMouseMotion(const SDL_MouseMotionEvent* motion) override;
  bool OnMouseButtonDown(const SDL_MouseButtonEvent* event) override;
  bool OnMouseButtonUp(const SDL_MouseButtonEvent* event) override;
  bool OnShow(bool back) override;
  void OnHide(bool back) override;
  void OnSettingsWidgetActivate(gui::widgets::SettingsWidget* sw) override;

  bool MoveClick(gui::widgets::Button*);
  bool FinishedClick(gui::widgets::Button*);
  int ScaleChange(float newval, float oldval, bool major);
  int RotationChange(float newval, float oldval, bool major);
  int TransparencyChange(std::string newval, std::string oldval);

  int lastX, lastY;
  ManageBGMode mbgmode;
  gui::widgets::SettingsWidget* scalesw;
  gui::widgets::SettingsWidget* rotationsw;
  gui::widgets::SettingsWidget* transparencysw;

 private:
  // Ends Move mode and forgets the touch position.
  void Reset();
};
