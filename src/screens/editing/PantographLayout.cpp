// The pantograph's row layout: the scale and placement of the two patterns
// as the first repeat of the top row, the counts of repeats and rows, the
// size limit, the line-up of the patterns' ends and the read-outs.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "app/DideveRid.h"
#include "app/core/Glob.h"
#include "gui/widgets/Button.h"
#include "gui/widgets/SettingsWidget.h"
#include "model/QuiltManager.h"
#include "mrlib/mrlib.h"
#include "screens/editing/Pantograph.h"

namespace {

// Repeats that fill the width to within this many inches fill it exactly.
const float kFitSlack = 1e-4f;

// Counts are worked out in double and held in int's range before they
// become ints.
int ClampedCount(double n) { return int(std::max(1.0, std::min(n, 1e9))); }

// Needs at least one point list. The result is only the x distance between the first and last
// points, whatever the path does between them.
float StartToEndX(PointManager& pm) {
  pm.CalcTrans(0);
  return std::fabs(pm.pointstran.front().front().x - pm.pointstran.back().back().x);
}

// "\"" read-outs: mrlib::display of the length.
std::string Inches(const char* format, float value) {
  char text[64];
  // snprintf cuts longer text to 63 characters.
  snprintf(text, sizeof text, format, mrlib::display(value).c_str());
  return text;
}

// The read-out buttons, redrawn by UpdateView when their look changed.
const char* const kReadOutButtons[] = {"Pantograph.number.but", "Pantograph.gap.but",  "Pantograph.offset.but",
                                       "Pantograph.shift.but",  "Pantograph.skew.but", "Pantograph.clip.but"};

// What a button shows. Its frame takes longer to draw than a drag step may,
// and a drag step changes the text of one or two buttons, so a button that
// would show the same again is not redrawn.
struct ButtonLook {
  std::string text;
  bool active, visible;
  // Two looks match only when their text, active state and visibility all match.
  bool operator==(const ButtonLook& o) const { return text == o.text && active == o.active && visible == o.visible; }
};

ButtonLook LookOf(const gui::widgets::Widget& widget) {
  const auto* button = dynamic_cast<const gui::widgets::Button*>(&widget);
  // A widget that is not a Button counts as inactive.
  return {widget.GetText(), button && button->IsActive(), widget.IsVisible()};
}

}  // namespace

// Works out scale, hordist, horrepeat, vertdist and offset2corr from rows, gap, skew and offset2,
// and places both patterns as the first repeat of the top row; it always returns true.
bool Pantograph::Optimize() {
  PatternManager& a = *OddRows();
  PatternManager& b = *EvenRows();
  BlockManager& area = *Area();
  area.CalcTrans(0);
  const float w = area.GetWidth(), h = area.GetHeight();
  for (PatternManager* p : {&a, &b}) {
    // Scales go back to 1 first, so the heights and lengths measured are the patterns' own and not
    // those of the last layout.
    p->SetScale(1.0f, false);
    p->CalcTrans(0);
  }
  // The row pitch is h/rows, and the pattern gets what is left after the gap percentage. With h
  // 60, rows 10 and gap 20 the pitch is 6" and the pattern 5", so a 2.5" pattern gets a scale of
  // 2.
  newscale = (h / rows) / (gap / 100 + 1) / a.GetHeight();
  a.SetScale(newscale, false);
  a.SetTainted();
  // Skew is set as the x scale after the uniform scale, so it stretches or squeezes the repeat's
  // length.
  a.scalex = skew;
  hordist = StartToEndX(a);
  // The number of whole repeats that fit the width, at least one.
  horrepeat = ClampedCount(std::trunc(double(w) / hordist));
  float overhang = horrepeat * hordist - w;
  // Rounding must not turn an exact fit into a shortfall worth a whole repeat.
  if (std::fabs(overhang) < kFitSlack) overhang = 0;
  // An even count that falls short gets one more repeat of overhang: width 100 and hordist 24 give
  // 4 repeats, and -4 becomes 20. An odd count such as 3 of 30 keeps -10.
  if (overhang < 0 && horrepeat % 2 == 0) overhang += hordist;
  // p is where the offset puts the start within one repeat; offset2corr becomes 1 when p falls
  // below 0 and -1 when it passes hordist.
  const float p = offset2 * hordist + overhang / 2;
  if (centered) {
    offset2corr = p < 0 ? 1.0f : p > hordist ? -1.0f : 0.0f;
  } else {
    // Fitting mode has no offset and starts flush with the area's left edge.
    offset2 = offset2corr = 0;
    overhang = 0;
  }
  vertdist = (gap / 100 + 1) * a.GetHeight();
  if (&b != &a) {
    // The second pattern is scaled so its start-to-end length equals the first's, which gives
    // alternate rows the same repeat length.
    b.SetScale(hordist / StartToEndX(b), false);
    b.CalcTrans(0);
  }
  // The first repeat's centre: half a repeat in from the left edge and half a row pitch down from
  // the top.
  const float left = area.GetMinX() + hordist / 2, top = area.GetMaxY() - vertdist / 2;
  if (centered) {
    a.SetOffset(left - overhang / 2, top, false);
    b.SetOffset(left - overhang / 2, top, false);
  } else {
    // Fitting rows sit half the gap higher, since gap*height/200 is half of gap percent of the
    // pattern's height.
    a.SetOffset(left, top + gap * a.GetHeight() / 200, false);
    b.SetOffset(left, top + gap * b.GetHeight() / 200, false);
  }
  for (PatternManager* pm : {&a, &b}) {
    pm->SetTainted();
    pm->CalcTrans(0);
  }
  return true;
}

// True, with error set, when repeats per row times patternsize times rows (area height / rheight)
// exceed MaxPoints. The test is multiplied out by rheight, so with 4 repeats of 1000 points over
// 10 rows it needs 40000 points.
bool Pantograph::SizeLimit() {
  // 64-bit: an int product overflows and lets oversize pantographs through.
  const double points = double((long long)horrepeat * patternsize) * Area()->GetHeight();
  if (points <= double(MaxPoints) * rheight) return false;
  printf("Size Limit Exceeded\n");
  error = true;
  return true;
}

// Rounds rows to the nearest whole number, at least 1; 9.5 gives 10.
void Pantograph::CountRowsCentred() { vertrepeat = ClampedCount(std::trunc(double(rows) + 0.5)); }

void Pantograph::CountRowsFitting() {
  PatternManager& current = *Glob::qmgr->curpats.front();
  current.CalcTrans(0);
  const double a = current.GetHeight(), g = gap / 100.0;
  // n rows of height a with n-1 gaps of a*g fit when n*a + (n-1)*a*g ≤ H, so n = (H +
  // a*g)/(a*(1+g)). With H 60, a 5 and g 0.2 that is 61/6, giving 10 rows.
  vertrepeat = ClampedCount(std::trunc((Area()->GetHeight() + a * g) / (a * (g + 1))));
}

// Toggles between centred rows and rows that fit the area, rederiving rows from the row height
// before laying them out again.
bool Pantograph::ClipClick(gui::widgets::Button*) {
  centered = !centered;
  rows = Area()->GetHeight() / rheight;
  Optimize();
  if (centered)
    CountRowsCentred();
  else
    CountRowsFitting();
  UpdateView();
  return true;
}

// Stores the setting, then gives each pattern its rot1 or rot2 rotation when enabled and 0 when
// not; it always returns 0.
int Pantograph::Config2Change(std::string newval, std::string) {
  const bool enabled = newval == "Enabled";
  Glob::app->SetInt("lineupstartendenabled", enabled ? 1 : 0);
  PatternManagerPtr even = EvenRows(), odd = OddRows();
  even->SetRotation(enabled ? rot1 : 0, false);
  odd->SetRotation(enabled ? rot2 : 0, false);
  even->CalcTrans(0);
  odd->CalcTrans(0);
  // When the patterns are too flat, the switch goes back to Disabled and the method returns
  // without reordering or laying the rows out again.
  if (enabled && TooFlatToLineUp()) {
    config2sw->SetValString(std::string("Disabled"), false, true);
    return 0;
  }
  // A pattern whose start lies right of its end is reversed, so both patterns run left to right.
  for (const PatternManagerPtr& p : {even, odd})
    if (p->pointstran.front().front().x > p->pointstran.back().back().x) p->ReverseOrder();
  Optimize();
  RedrawView();
  return 0;
}

// The read-out buttons' looks are taken first, so that only the ones that changed are redrawn at
// the end.
void Pantograph::UpdateView() {
  std::vector<std::pair<gui::widgets::Widget*, ButtonLook>> shown;
  for (const char* name : kReadOutButtons)
    if (gui::widgets::Widget* button = FindChildWidget(name)) shown.emplace_back(button, LookOf(*button));
  if (adjustmode != Nop) {
    ShowWidget("Pantograph.instructions.label", false);
    HideWidget("Pantograph.zoom.label", false);
    HideWidget("Pantograph.measure.label", false);
  } else {
    // With no mode chosen the keypad is hidden.
    showkeypad = false;
  }
  showplusminus = showupdown = showleftright = showoffset = showauxkeypad = false;
  if (centered) {
    ShowWidget("Pantograph.offset.but", false);
  } else {
    HideWidget("Pantograph.offset.but", false);
    // Offset mode is dropped when the rows fit the area, since fitting rows have no offset.
    if (adjustmode == Offset) adjustmode = Nop;
    offset2 = offset2corr = 0;
  }
  // Lays the rows out again with the offsets just settled, before the read-outs measure anything.
  Optimize();
  switch (adjustmode) {
    case Number:
      showplusminus = showauxkeypad = true;
      break;
    case Gap:
    case Shift:
      showupdown = true;
      showkeypad = false;
      break;
    case Offset:
      showoffset = true;
      showkeypad = false;
      break;
    case Skew:
      showleftright = true;
      showkeypad = false;
      break;
    case Nop:
      break;
  }
  PatternManager& current = *Glob::qmgr->curpats.front();
  current.CalcTrans(0);
  float length = 0;
  for (const PointList& l : current.pointstran) length += l.Length();
  // Density is stitch length per square inch of the pattern's bounding box.
  current.density = length / current.GetWidth() / current.GetHeight();
  char text[64];
  snprintf(text, sizeof text, "Pattern Density: %.2f", current.density);
  SetTextWidget("Pantograph.density.label", text, false);
  SetTextWidget("Pantograph.height.label", Inches("Pattern Height: %s\"", current.GetHeight()), false);
  ShowWidget("Pantograph.number.but", false);
  SetTextWidget("Pantograph.number.but", Inches("Row Height: %s\"", rheight), false);
  // The gap read-out is the row height less the pattern's height.
  SetTextWidget("Pantograph.gap.but", Inches("Gap: %s\"", rheight - current.GetHeight()), false);
  // Shown negated and in percent, so an offset2 of -0.25 reads "Offset: 25%".
  snprintf(text, sizeof text, "Offset: %d%c", int(std::lround(-offset2 * 100)), '%');
  SetTextWidget("Pantograph.offset.but", text, false);
  snprintf(text, sizeof text, "Shift: %.2f\"", voffset2 * current.GetHeight());
  SetTextWidget("Pantograph.shift.but", text, false);
  // A skew of 1.02 reads "Skew: 2.0%".
  snprintf(text, sizeof text, "Skew: %.1f%c", (skew - 1) * 100, '%');
  SetTextWidget("Pantograph.skew.but", text, false);
  SetTextWidget("Pantograph.clip.but", centered ? "Clip Off" : "Clip On", false);
  const struct {
    const char* button;
    AdjustMode mode;
  } modes[] = {{"Pantograph.number.but", Number},
               {"Pantograph.gap.but", Gap},
               {"Pantograph.offset.but", Offset},
               {"Pantograph.shift.but", Shift},
               {"Pantograph.skew.but", Skew}};
  for (const auto& m : modes) {
    gui::widgets::Widget* button = FindChildWidget(m.button);
    if (!button) continue;
    // The chosen mode's button is made active and drawn with its background colour mod at 50
    // instead of 100.
    SetActiveWidget(m.button, adjustmode == m.mode, false);
    button->SetBackgroundColorMod(adjustmode == m.mode ? 50 : 100);
  }
  // Only the read-out buttons whose text, active state or visibility changed are updated;
  // RedrawView then redraws the view.
  for (const auto& button : shown)
    if (!(LookOf(*button.first) == button.second)) button.first->Update();
  RedrawView();
}
