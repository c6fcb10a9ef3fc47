#pragma once
#include <string>

#include "screens/generators/GeneratorScreen.h"

// Re-shapes a generated rays pattern: the number of rays (even, in steps of
// two) and whether they cross the centre ("Full") or start there ("Half").
class EffectRays : public GeneratorScreen {
 public:
  EffectRays();
  void GenerateEffect() override;
  int LinesChange(int newval, int oldval, bool major);

  gui::widgets::SettingsWidget* linessw;
  gui::widgets::SettingsWidget* typesw;

 protected:
  void CreateControls() override;
  bool EnterValues() override;
  bool InstructionWanted() override;
};

