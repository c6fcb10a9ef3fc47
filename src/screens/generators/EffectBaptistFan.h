#pragma once
#include <string>

#include "screens/generators/GeneratorScreen.h"

// Re-shapes a generated Baptist fan of 12-in radius: the number of arcs and
// whether its bottom and left edges are flat or curved.
class EffectBaptistFan : public GeneratorScreen {
 public:
  EffectBaptistFan();
  void GenerateEffect() override;
  // The typed number of arcs, whatever widget is active.
  void OnViewKeypadEnter(float newval) override;
  int BaptistFanBottomCurvedChange(std::string newval, std::string oldval);
  int BaptistFanLeftCurvedChange(std::string newval, std::string oldval);

  gui::widgets::SettingsWidget* bfnumbersb;
  gui::widgets::SettingsWidget* bfbottomsw;
  gui::widgets::SettingsWidget* bfleftsw;

 protected:
  void CreateControls() override;
  bool EnterValues() override;
  bool InstructionWanted() override;

 private:
  int EdgeChange(const std::string& param, const std::string& newval);
};
