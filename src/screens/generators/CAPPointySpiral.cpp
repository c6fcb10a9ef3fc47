#include "screens/generators/CAPPointySpiral.h"

#include <cmath>

#include "gui/widgets/NewSettingsWidget.h"

using gui::core::Rect;
using gui::widgets::NewSettingsWidget;

CAPPointySpiral::CAPPointySpiral()
    : GeneratorScreen("CAPPointySpiral", "Pointy Spiral Generator"),
      pointsss(nullptr),
      startss(nullptr),
      endss(nullptr),
      size(12.0f),
      pts(5) {
  abortprefix = "\n***";
}

void CAPPointySpiral::CreateControls() {
  pointsss = AddValue(
      NewSettingsWidget(swtype, win.get(), "points.sw", Rect(22, 122, 350, 57), 3, 20, 5, 1, "Number Of Points:", ""),
      20);
  startss = AddValue(
      NewSettingsWidget(swtype, win.get(), "start.sw", Rect(22, 192, 350, 57), 3, 50, 0, 1, "Start At Line# ", ""),
      10);
  endss = AddValue(
      NewSettingsWidget(swtype, win.get(), "end.sw", Rect(22, 262, 350, 57), 6, 100, 6, 1, "End At Line# ", ""), 10);
  pointsss->sigIntChange.connect(this, &CAPPointySpiral::PointsChange);
  startss->sigIntChange.connect(this, &CAPPointySpiral::StartChange);
  endss->sigIntChange.connect(this, &CAPPointySpiral::EndChange);
  AddRandomButton(638, 192);
}

// Every entry starts again from the same spiral.
bool CAPPointySpiral::EnterValues() {
  size = BlockSize();
  pointsss->SetVal(5, false, false);
  startss->SetAll(0, 45, 20, 1);
  pts = pointsss->GetValInt();
  endss->SetAll(25, 250, 50, 1);
  Activate(pointsss);
  return true;
}

void CAPPointySpiral::LimitStart() {
  startss->SetAll(0, endss->GetValInt() - pts, startss->GetValInt(), 1);
}

void CAPPointySpiral::LimitEnd() {
  endss->SetAll(pts + startss->GetValInt(), 50 * pts, endss->GetValInt(), 1);
}

int CAPPointySpiral::PointsChange(int, int, bool major) { return Relimit(major, true, true); }

int CAPPointySpiral::StartChange(int, int, bool major) { return Relimit(major, false, true); }

int CAPPointySpiral::EndChange(int, int, bool major) { return Relimit(major, true, false); }

int CAPPointySpiral::Relimit(bool major, bool start, bool end) {
  if (!FinalChange(major)) return 0;
  pts = pointsss->GetValInt();
  if (start) LimitStart();
  if (end) LimitEnd();
  Regenerate();
  return 0;
}

// A sweep does not keep the end beyond the start; the spiral then keeps one
// line rather than none.
PointList CAPPointySpiral::Lines(int n, int start, int end) {
  if (end <= start) end = start + 1;
  PointList spiral;
  entities::Point p(0, 0);
  spiral.push_back(p);
  float length = end * 0.1f;
  for (int i = end; i > start; --i) {
    const double theta = 2 * M_PI * i / n + M_PI / 2;
    p = entities::Point(float(p.x + length * std::sin(theta)), float(p.y + length * std::cos(theta)));
    spiral.push_back(p);
    length -= 0.1f;
  }
  return spiral;
}

// Scaled to `size` across; a spiral of one upright line has no width and is
// scaled to its height instead.
void CAPPointySpiral::GenerateEffect() {
  pts = pointsss->GetValInt();
  PatternManagerPtr pattern = PlaceShape(Lines(pts, startss->GetValInt(), endss->GetValInt()), PlacementPoint());
  pattern->CenterPoints(false);
  pattern->CalcTrans(0);
  const float across = pattern->width > 1e-5f * pattern->height ? pattern->width : pattern->height;
  pattern->scale = size / across;
  BakeAs("CAP Pointy Spiral");
}

// Three to nineteen points, never the count shown; a start line below the
// block's whole inches (the first line without a whole inch) and an end
// line below 100, each held to the range rule.
void CAPPointySpiral::RandomValues() {
  pts = RandomCount(pointsss->GetValInt());
  pointsss->SetVal(pts, false, false);
  LimitStart();
  LimitEnd();
  const int wholeinches = int(size);
  startss->SetVal(wholeinches > 0 ? Random() % wholeinches : 0, false, false);
  LimitStart();
  LimitEnd();
  endss->SetVal(Random() % 100, false, false);
}
