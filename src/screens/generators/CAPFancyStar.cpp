/*
 * A generator screen for a star: three settings widgets give the number of points, the depth and
 * the twist. GenerateEffect passes them with the block size to Outline, places the result at the
 * placement point and bakes it.
 */
#include "screens/generators/CAPFancyStar.h"

#include <cmath>

#include "gui/widgets/NewSettingsWidget.h"

using gui::core::Rect;
using gui::widgets::NewSettingsWidget;

// size holds 12 until EnterValues reads the block size.
CAPFancyStar::CAPFancyStar()
    : GeneratorScreen("CAPFancyStar", "Fancy Star Generator"),
      radiusss(nullptr),
      skewss(nullptr),
      pointsss(nullptr),
      size(12.0f),
      pts(5) {
  abortprefix = "\n***";
}

void CAPFancyStar::CreateControls() {
  pointsss = AddValue(NewSettingsWidget(swtype, win.get(), "points.sw", Rect(22, 122, 350, 57), 3, 50, 5, 1,
                                        "Number Of Points:", ""),
                      20);
  radiusss = AddValue(NewSettingsWidget(swtype, win.get(), "radius.sw", Rect(22, 192, 350, 57), 0.0f, 100.0f, 0.0f,
                                        1.0f, "Depth: ", "%"),
                      10);
  skewss = AddValue(NewSettingsWidget(swtype, win.get(), "skew.sw", Rect(22, 262, 350, 57), 0.0f, 100.0f, 0.0f,
                                      0.1f, "Twist: ", "%"),
                    20);
  pointsss->sigIntChange.connect(this, &GeneratorScreen::IntChange);
  radiusss->sigFloatChange.connect(this, &GeneratorScreen::FloatChange);
  skewss->sigFloatChange.connect(this, &GeneratorScreen::FloatChange);
  AddRandomButton(638, 192);
}

// From the library browser the star starts from the catalog's values; from
// the placement tool it is made again from the values of the last run.
bool CAPFancyStar::EnterValues() {
  size = BlockSize();
  if (GetPreviousScreenName() == "Selector") {
    pointsss->SetVal(6, false, false);
    radiusss->SetAll(0.0f, 100.0f, 50.0f, 0.5f);
    skewss->SetVal(50.0f, false, false);
  }
  Activate(pointsss);
  pts = pointsss->GetValInt();
  return true;
}

PointList CAPFancyStar::Outline(int n, float depth, float twist, float size) {
  const double outer = size * 0.5;
  // The outer radius is half the size and depth is a percentage of it: size 12 and depth 50 give
  // radii 6 and 3, and a depth above 100 stays on the outer circle.
  const double inner = std::fmin(size * depth / 200.0, outer);
  // A skew of 0.5 puts each inner corner halfway between two outer ones, 36 degrees for n 5; each
  // 1 % of twist adds n hundredths of a step.
  const double skew = twist / 100.0 * n + 0.5;
  PointList star;
  for (int i = 0; i < n; ++i) {
    const double a = 2 * M_PI * i / n;
    const double b = 2 * M_PI * (i + skew) / n;
    // Sine for x and cosine for y put corner 0 at (0, outer), and growing angles turn toward +x.
    star.push_back(entities::Point(float(outer * std::sin(a)), float(outer * std::cos(a))));
    star.push_back(entities::Point(float(inner * std::sin(b)), float(inner * std::cos(b))));
  }
  star.Optimize(0.5f, 1.0f);
  // The first point is appended after Optimize, so the outline ends where it starts.
  star.push_back(star.front());
  return star;
}

void CAPFancyStar::GenerateEffect() {
  pts = pointsss->GetValInt();
  PlaceShape(Outline(pts, radiusss->GetValFloat(), skewss->GetValFloat(), size), PlacementPoint());
  BakeAs("CAP Fancy Star");
}

// Three to nineteen points, never the count shown; depth and twist anywhere
// below 100 % in tenths.
void CAPFancyStar::RandomValues() {
  pointsss->SetVal(RandomCount(pointsss->GetValInt()), false, false);
  radiusss->SetVal(float(Random() % 1000) / 10.0f, false, false);
  skewss->SetVal(float(Random() % 1000) / 10.0f, false, false);
}
