#pragma once
#include "screens/generators/GeneratorScreen.h"

// Re-shapes a generated star: the points, how often the outline winds
// round, and its size in per cent of the size it had on entry.
class EffectStar : public GeneratorScreen {
 public:
  EffectStar();
  void GenerateEffect() override;
  int ScaleChange(int newval, int oldval, bool major);

  gui::widgets::SettingsWidget* starpointssw;
  gui::widgets::SettingsWidget* starrotationssw;
  gui::widgets::SettingsWidget* scalesw;

 protected:
  void CreateControls() override;
  bool EnterValues() override;
  void FitView() override {}

 private:
  float entryscale;
};
