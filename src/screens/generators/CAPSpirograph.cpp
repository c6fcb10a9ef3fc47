/*
 * Draws a spirograph curve into the current pattern from two widgets and a Flip button.
 * GenerateCAP reads the loop count and spread, samples the curve with Curve, thins and closes the
 * samples, and places the shape at the placement point before baking it. The sign of movingradius
 * chooses rolling outside or inside; Flip and RandomValues turn it, and each entry resets it to
 * outside.
 */
#include "screens/generators/CAPSpirograph.h"

#include <cmath>

#include "gui/widgets/Button.h"
#include "gui/widgets/NewSettingsWidget.h"

using gui::core::Rect;
using gui::widgets::NewSettingsWidget;

CAPSpirograph::CAPSpirograph()
    : GeneratorScreen("CAPSpirograph", "Spirograph Generator"),
      movingoffsetss(nullptr),
      loopsss(nullptr),
      movingradius(1.0f),
      loops(25) {}

void CAPSpirograph::CreateControls() {
  loopsss = AddValue(NewSettingsWidget(swtype, win.get(), "loop.sw", Rect(22, 122, 350, 57), 3, 50, 25, 1,
                                       "Number Of Loops: ", ""),
                     20);
  movingoffsetss = AddValue(NewSettingsWidget(swtype, win.get(), "spread.sw", Rect(22, 192, 350, 57), 0.0f, 100.0f,
                                              0.0f, 0.5f, "Spread: ", ""),
                            100);
  loopsss->sigIntChange.connect(this, &GeneratorScreen::IntChange);
  movingoffsetss->sigFloatChange.connect(this, &GeneratorScreen::FloatChange);
  (new gui::widgets::Button(win.get(), "flip.but", Rect(22, 262, 120, 60), "Flip", gui::widgets::Button::Standard,
                            20, true, 0))
      ->sigClick.connect(this, &CAPSpirograph::FlipClick);
  AddRandomButton(638, 192);
}

// Every entry starts from the same curve, rolling outside.
bool CAPSpirograph::EnterValues() {
  movingradius = 1.0f;
  Activate(loopsss);
  loopsss->SetVal(25, false, true);
  movingoffsetss->SetVal(20.0f, false, true);
  return true;
}

PointList CAPSpirograph::Curve(int n, float m, float spread, float size) {
  // Radii in loop units: with 25 loops, m = 1 and spread 20, the fixed circle is 25, the point's
  // distance 50 and the rolling circle 1.
  float fixed = std::fabs(n * m);
  float distance = std::fabs(n * spread / 10);
  float rolling = m;
  if (size > 1) {
    // The width the curve needs. An outside curve reaches fixed + 2·rolling + distance from the
    // centre, so 25, 1 and 50 give 154. With size 12, every radius is divided by about 12.83,
    // which leaves a widest reach of 6.
    const float across = rolling >= 0 ? (2 * fixed + 4 * rolling + 2 * distance) / size
                                      : (2 * fixed + 2 * distance) / size;
    if (across > 0) {
      fixed /= across;
      rolling /= across;
      distance /= across;
    }
  }
  const float a = fixed + rolling;
  const float d = distance + rolling;
  // Scaling leaves the ratio alone: it is n + 1 outside (26 for 25 loops) and 1 − n inside (−24).
  const float ratio = a / rolling;
  const float step = float(2 * M_PI / 10000);
  PointList curve;
  curve.ps.reserve(10000);
  for (float t = 0;;) {
    const float u = ratio * t;
    curve.push_back(entities::Point(a * std::cos(t) - d * std::cos(u), a * std::sin(t) - d * std::sin(u)));
    // The step is added in double, so the stop at 2π is judged without float rounding; about 10000
    // samples result.
    const double next = double(t) + double(step);
    if (next >= 2 * M_PI) break;
    t = float(next);
  }
  return curve;
}

void CAPSpirograph::GenerateCAP() {
  loops = loopsss->GetValInt();
  PointList curve = Curve(loops, movingradius, movingoffsetss->GetValFloat(), BlockSize());
  curve.Optimize(0.5f, 1.0f);
  // The first point is appended after thinning, so the path ends where it began.
  curve.push_back(curve.front());
  PatternManagerPtr pattern = PlaceShape(curve, PlacementPoint());
  pattern->CenterPoints(false);
  BakeAs("CAP Spirograph");
}

bool CAPSpirograph::FlipClick(gui::widgets::Button*) {
  movingradius = -movingradius;
  Regenerate();
  return true;
}

// Three to nineteen loops, never the count shown, a spread below 20 and
// the inside or outside form about evenly.
void CAPSpirograph::RandomValues() {
  loopsss->SetVal(RandomCount(loopsss->GetValInt()), false, true);
  movingoffsetss->SetVal(float(Random() % 20), false, false);
  if (Random() % 10 > 4) movingradius = -movingradius;
}
