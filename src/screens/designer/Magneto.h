#pragma once
#include <SDL/SDL.h>

#include <string>

#include "screens/designer/FingerTool.h"

// "Magnet Tool": a finger resting on the quilt pulls the stitches near it
// towards it, or pushes them away, on every tick of the work loop; the
// lift thins and bakes what moved.
class Magneto : public FingerTool {
 public:
  Magneto();

  void CreateScreen() override;
  bool OnBlit() override;
  bool OnMouseMotion(const SDL_MouseMotionEvent* motion) override;
  bool OnMouseButtonDown(const SDL_MouseButtonEvent* button) override;
  bool OnMouseButtonUp(const SDL_MouseButtonEvent* button) override;
  bool OnShow(bool backpressed) override;
  void OnHide(bool backpressed) override;
  // One tick of the magnet; true when it moved points and took longer than
  // a tick.
  bool OnThreadLoop() override;

  bool UndoClick(gui::widgets::Button* but) override;
  int MagnetoModeChange(std::string newval, std::string oldval);
  // The magnet's radius in inches: half the Size.
  float CalcMagnetRadius() const;
  // Points inserted so that no stitch of the working set is longer than
  // 0.01 in.
  void InterpolateCurPMs();

  gui::widgets::SettingsWidget* magnetomodesw;
  gui::widgets::SettingsWidget* strengthsw;
  gui::widgets::SettingsWidget* speedsw;
  gui::widgets::SettingsWidget* smoothsw;
  bool magnetactive;
  bool toosmall;

 protected:
  bool KeypadEditorActive() override;
  std::vector<gui::widgets::SettingsWidget*> MainEditors() override;

 private:
  void Arm();
  // The diagonal of the working set's box.
  float WorkingSetDiagonal();
  void DrawEffectCircle();
};
