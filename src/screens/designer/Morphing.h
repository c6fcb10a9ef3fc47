#pragma once
#include <SDL/SDL.h>

#include <string>

#include "screens/designer/FingerTool.h"

// "Shape Shift": after the finger has rested for the arming delay, sweeping
// it drags the stitches inside the effect circle along, all of the drag at
// the centre and nothing at the rim; the lift thins and bakes the shape.
class Morphing : public FingerTool {
 public:
  Morphing();

  void CreateScreen() override;
  bool OnBlit() override;
  bool OnMouseMotion(const SDL_MouseMotionEvent* motion) override;
  bool OnMouseButtonDown(const SDL_MouseButtonEvent* button) override;
  bool OnMouseButtonUp(const SDL_MouseButtonEvent* button) override;
  bool OnShow(bool backpressed) override;
  void OnHide(bool backpressed) override;
  // Arms a resting finger; never reports more work.
  bool OnThreadLoop() override;
  void OnSettingsWidgetActivate(gui::widgets::SettingsWidget*) override {}

  bool UndoClick(gui::widgets::Button* but) override;
  int SmoothModeChange(std::string newval, std::string oldval);
  int SizeChange(float newval, float oldval, bool major);

  gui::widgets::SettingsWidget* smoothsw;
  gui::widgets::SettingsWidget* freesizesw;
  bool morphactive;

 protected:
  bool KeypadEditorActive() override;
  std::vector<gui::widgets::SettingsWidget*> MainEditors() override;

 private:
  void Arm();
  // The committed shape with the finger's drag from the circle's centre.
  void Deform(int x, int y);
};
