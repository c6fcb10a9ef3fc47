#pragma once
#include "screens/generators/GeneratorScreen.h"

// Re-shapes a generated spiral: its number of turns and the size of its
// inner end; the outer end takes the current block's smaller side.
class EffectSpiral : public GeneratorScreen {
 public:
  EffectSpiral();
  void GenerateEffect() override;

  gui::widgets::SettingsWidget* numofspiralsss;
  gui::widgets::SettingsWidget* innerspiralsizess;

 protected:
  void CreateControls() override;
  bool EnterValues() override;
};

