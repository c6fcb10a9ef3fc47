#pragma once
#include "screens/generators/GeneratorScreen.h"

// Re-shapes a generated double spiral: the turns in to its centre and out
// again, swept in whole turns.
class EffectDoubleSpiral : public GeneratorScreen {
 public:
  EffectDoubleSpiral();
  void GenerateEffect() override;

  gui::widgets::SettingsWidget* numofspiralsss;

 protected:
  void CreateControls() override;
  bool EnterValues() override;
};
