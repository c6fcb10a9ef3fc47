/*
 * Edits a double spiral's number of spirals, 0.1 to 100 in steps of 0.1. Each change stores it as
 * the "numofspirals" parameter and regenerates.
 */
#include "screens/generators/EffectDoubleSpiral.h"

#include "gui/widgets/NewSettingsWidget.h"

using gui::core::Rect;
using gui::widgets::NewSettingsWidget;

EffectDoubleSpiral::EffectDoubleSpiral()
    : GeneratorScreen("EffectDoubleSpiral", "Double Spiral Generator"), numofspiralsss(nullptr) {
  zoomkeepstoolbar = zoomoffhidesinstruction = true;
}

void EffectDoubleSpiral::CreateControls() {
  numofspiralsss = AddValue(NewSettingsWidget(swtype, win.get(), "numofspirals.scroll", Rect(22, 262, 350, 57), 0.1f,
                                              100.0f, 10.0f, 0.1f, "Number Of Spirals: ", ""),
                            20, true);
  numofspiralsss->sigFloatChange.connect(this, &GeneratorScreen::RegenerateOnFloat);
}

bool EffectDoubleSpiral::EnterValues() {
  // A stored double count is narrowed to float for the widget; without one, the widget keeps its
  // value.
  if (Param("numofspirals").Exists())
    numofspiralsss->SetVal(float(Param("numofspirals").GetDouble()), false, false);
  Activate(numofspiralsss);
  return true;
}

void EffectDoubleSpiral::GenerateEffect() {
  // The widget value is written back as a double before Recalculate uses the parameters.
  Param("numofspirals").SetDouble(numofspiralsss->GetValFloat());
  Recalculate();
  CurrentPattern()->SetName("CAP Double Spiral");
}
