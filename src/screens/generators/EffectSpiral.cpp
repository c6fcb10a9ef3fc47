/*
 * Drives a spiral effect on the current pattern with two float values that the finger sweep moves.
 * Entry ties the outer end to the current block and restores stored values. Each change or sweep
 * writes both values as effect parameters and rebuilds the pattern.
 */
#include "screens/generators/EffectSpiral.h"

#include "gui/widgets/NewSettingsWidget.h"

using gui::core::Rect;
using gui::widgets::NewSettingsWidget;

EffectSpiral::EffectSpiral()
    : GeneratorScreen("EffectSpiral", "Spiral Generator"), numofspiralsss(nullptr), innerspiralsizess(nullptr) {
  zoomkeepstoolbar = zoomoffhidesinstruction = true;
}

void EffectSpiral::CreateControls() {
  // At 200 pixels per turn, a 100-pixel sweep up adds 0.5 turns; the inner size moves one unit per
  // 20 pixels.
  numofspiralsss = AddValue(NewSettingsWidget(swtype, win.get(), "numofspirals.scroll", Rect(22, 192, 350, 57), 0.1f,
                                              100.0f, 10.0f, 0.1f, "Number Of Spirals: ", ""),
                            200);
  innerspiralsizess = AddValue(NewSettingsWidget(swtype, win.get(), "innerspiralsize.scroll", Rect(22, 262, 350, 57),
                                                 1.0f, 100.0f, 50.0f, 0.1f, "Inner Size: ", "\""),
                               20);
  numofspiralsss->sigFloatChange.connect(this, &GeneratorScreen::RegenerateOnFloat);
  innerspiralsizess->sigFloatChange.connect(this, &GeneratorScreen::RegenerateOnFloat);
}

// The outer end follows the block on every entry; the inner size starts at
// 0 unless the pattern has one, the turns stay unless it has them.
bool EffectSpiral::EnterValues() {
  const float outer = BlockSize();
  Param("spiralsize").SetDouble(outer);
  // The range is reset before the stored inner size is put back, so the reset does not overwrite
  // the restored value.
  innerspiralsizess->SetAll(0.0f, outer, 0.0f, 0.1f);
  if (Param("innerspiralsize").Exists())
    innerspiralsizess->SetVal(float(Param("innerspiralsize").GetDouble()), false, false);
  if (Param("numofspirals").Exists())
    numofspiralsss->SetVal(float(Param("numofspirals").GetDouble()), false, false);
  Activate(numofspiralsss);
  return true;
}

void EffectSpiral::GenerateEffect() {
  Param("innerspiralsize").SetDouble(innerspiralsizess->GetValFloat());
  Param("numofspirals").SetDouble(numofspiralsss->GetValFloat());
  Recalculate();
  CurrentPattern()->SetName("CAP Spiral");
}
