/*
 * Lets the operator change a Baptist fan's number of arcs and its two edges. Each change stores
 * the value as a pattern parameter and regenerates. GenerateEffect always sets the size parameter
 * to 12 before recalculating, and then names the pattern.
 */
#include "screens/generators/EffectBaptistFan.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "gui/widgets/NewSettingsWidget.h"

using gui::core::Rect;
using gui::widgets::NewSettingsWidget;

EffectBaptistFan::EffectBaptistFan()
    : GeneratorScreen("EffectBaptistFan", "Baptist Fan Generator"),
      bfnumbersb(nullptr),
      bfbottomsw(nullptr),
      bfleftsw(nullptr) {
  zoomoffhidesinstruction = true;
}

void EffectBaptistFan::CreateControls() {
  const std::vector<std::string> edges{"Flat", "Curved"};
  bfnumbersb = AddValue(NewSettingsWidget(swtype, win.get(), "bfnumber.scroll", Rect(22, 122, 350, 57), 2, 100, 10, 1,
                                          "Number Of Arcs: ", ""),
                        20);
  bfbottomsw =
      AddValue(NewSettingsWidget(swtype, win.get(), "bottomcurved.but", Rect(22, 192, 350, 57), edges, "Bottom Edge: ", ""),
               0);
  bfleftsw =
      AddValue(NewSettingsWidget(swtype, win.get(), "leftcurved.but", Rect(22, 262, 350, 57), edges, "Left Edge: ", ""),
               0);
  bfnumbersb->sigIntChange.connect(this, &GeneratorScreen::RegenerateOnInt);
  bfbottomsw->sigStringChange.connect(this, &EffectBaptistFan::BaptistFanBottomCurvedChange);
  bfleftsw->sigStringChange.connect(this, &EffectBaptistFan::BaptistFanLeftCurvedChange);
}

// The instruction is wanted only while the arc count widget is active.
bool EffectBaptistFan::InstructionWanted() { return bfnumbersb->IsActive(); }

// The edges show "Curved" on every entry; the pattern keeps its own edges
// until one is changed here.
bool EffectBaptistFan::EnterValues() {
  // A pattern that already stores a number shows it in the widget; otherwise the widget keeps its
  // value.
  if (Param("number").Exists()) bfnumbersb->SetVal(Param("number").GetInt(), false, false);
  Activate(bfnumbersb);
  bfbottomsw->SetValString("Curved", false, false);
  bfleftsw->SetValString("Curved", false, false);
  OnZoomOff();
  return true;
}

int EffectBaptistFan::EdgeChange(const std::string& param, const std::string& newval) {
  // Edges are stored as 1 for "Curved" and 0 for any other text.
  Param(param).SetInt(newval == "Curved" ? 1 : 0);
  Regenerate();
  return 0;
}

int EffectBaptistFan::BaptistFanBottomCurvedChange(std::string newval, std::string) {
  return EdgeChange("bottomcurved", newval);
}

int EffectBaptistFan::BaptistFanLeftCurvedChange(std::string newval, std::string) {
  return EdgeChange("leftcurved", newval);
}

// Clamped while still a float: a huge typed number has no integer.
void EffectBaptistFan::OnViewKeypadEnter(float newval) {
  // Examples: 250.7 gives 100, 1.5 gives 2, 7.9 gives 7 after truncation, and NaN or either
  // infinity gives 2.
  const float arcs = std::isfinite(newval) ? std::min(std::max(newval, 2.0f), 100.0f) : 2.0f;
  bfnumbersb->SetVal(int(arcs), false, false);
  Regenerate();
}

void EffectBaptistFan::GenerateEffect() {
  // The fan is always regenerated at size 12, whatever size the stored pattern carries.
  Param("size").SetDouble(12.0);
  Param("number").SetInt(bfnumbersb->GetValInt());
  Recalculate();
  CurrentPattern()->SetName("CAP Baptist Fan");
}
