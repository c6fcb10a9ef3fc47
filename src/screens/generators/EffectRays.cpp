#include "screens/generators/EffectRays.h"

#include "gui/widgets/NewSettingsWidget.h"

using gui::core::Rect;
using gui::widgets::NewSettingsWidget;

EffectRays::EffectRays() : GeneratorScreen("EffectRays", "Rays Generator"), linessw(nullptr), typesw(nullptr) {
  zoomkeepstoolbar = zoomoffhidesinstruction = true;
}

void EffectRays::CreateControls() {
  linessw = AddValue(
      NewSettingsWidget(swtype, win.get(), "lines.sw", Rect(22, 192, 350, 57), 4, 360, 4, 2, "Number Of Lines: ", ""),
      20);
  typesw = AddValue(NewSettingsWidget(swtype, win.get(), "type.sw", Rect(22, 262, 350, 57),
                                      std::vector<std::string>{"Full", "Half"}, "Type: ", ""),
                    0);
  linessw->sigIntChange.connect(this, &EffectRays::LinesChange);
  typesw->sigStringChange.connect(this, &GeneratorScreen::RegenerateOnString);
}

bool EffectRays::InstructionWanted() { return linessw->IsActive(); }

// An absent count reads as 0 and shows the least; a type the list does not
// hold leaves the one shown.
bool EffectRays::EnterValues() {
  linessw->SetVal(Param("lines").GetInt(), false, false);
  Activate(linessw);
  typesw->SetValString(Param("type").GetStr(), false, false);
  return true;
}

// Final counts are kept even; a sweep may leave an odd one, of which the
// pattern draws one ray fewer.
int EffectRays::LinesChange(int newval, int, bool) {
  if (newval % 2 == 1) linessw->SetVal(newval - 1, false, false);
  Regenerate();
  return 0;
}

void EffectRays::GenerateEffect() {
  Param("lines").SetInt(linessw->GetValInt());
  Param("type").SetStr(typesw->GetValString());
  Recalculate();
}
