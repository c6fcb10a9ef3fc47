/*
 * Drives a star effect from a back-button screen. Points and rotations are written as effect
 * parameters and rebuild the pattern on any change. The scale widget sets the pattern's scale
 * directly, as a percentage of the scale read on entry. None of the widgets is swept, and the View
 * is not refitted on entry.
 */
#include "screens/generators/EffectStar.h"

#include "gui/widgets/NewSettingsWidget.h"

using gui::core::Rect;
using gui::widgets::NewSettingsWidget;

EffectStar::EffectStar()
    : GeneratorScreen("EffectStar", "Star Generator", Back),
      starpointssw(nullptr),
      starrotationssw(nullptr),
      scalesw(nullptr),
      entryscale(1.0f) {}

void EffectStar::CreateControls() {
  starpointssw = AddValue(
      NewSettingsWidget(swtype, win.get(), "points.sw", Rect(22, 122, 350, 57), 2, 100, 5, 1, "Star Points: ", ""), 0);
  starrotationssw = AddValue(
      NewSettingsWidget(swtype, win.get(), "rotation.sw", Rect(22, 192, 350, 57), 1, 50, 1, 1, "Rotations: ", ""), 0);
  // Registered with 0 pixels per unit, like the other two, so no finger sweep reaches it.
  scalesw =
      AddValue(NewSettingsWidget(swtype, win.get(), "scale.sw", Rect(22, 262, 350, 57), 1, 1000, 100, 5, "Scale: ", "%"),
               0);
  starpointssw->sigIntChange.connect(this, &GeneratorScreen::RegenerateOnInt);
  starrotationssw->sigIntChange.connect(this, &GeneratorScreen::RegenerateOnInt);
  scalesw->sigIntChange.connect(this, &EffectStar::ScaleChange);
}

// The size widget reads 100 % of the size on entry.
bool EffectStar::EnterValues() {
  starpointssw->SetVal(Param("starpoints").GetInt(), false, false);
  starrotationssw->SetVal(Param("rotations").GetInt(), false, false);
  scalesw->SetVal(100, false, false);
  entryscale = CurrentPattern()->scale;
  return true;
}

// The size follows the value shown, also where the widget moved without a
// signal between two changes.
int EffectStar::ScaleChange(int newval, int, bool) {
  // With 2.0 read on entry, 150 shown gives 3.0, and 100 restores the entry scale.
  CurrentPattern()->scale = entryscale * float(newval) / 100.0f;
  Regenerate();
  return 0;
}

void EffectStar::GenerateEffect() {
  Param("starpoints").SetInt(starpointssw->GetValInt());
  Param("rotations").SetInt(starrotationssw->GetValInt());
  Recalculate();
}
