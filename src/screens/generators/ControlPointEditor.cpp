/*
 * Gives the control-point screens their shared frame: a label naming the shape, the control points
 * drawn over each frame, and a touch that picks a point and moves it. PickControlPoint chooses the
 * point, and MoveCurrentPoint writes it into the pattern's epointstran. Reshape then makes the
 * pattern again from those lists.
 */
#include "screens/generators/ControlPointEditor.h"

#include <cstdio>

#include "app/core/Glob.h"
#include "gui/widgets/Label.h"
#include "view/View.h"

bool PickControlPoint(const std::vector<PointList>& lists, entities::Point touch, float radius, int* i, int* j) {
  float nearest = radius;
  bool found = false;
  for (size_t k = 0; k < lists.size(); ++k)
    for (size_t m = 0; m < lists[k].size(); ++m) {
      const float d = lists[k][m].DistanceTo(touch);
      // The first point at no more than the radius is taken, and later ones only when strictly
      // nearer. Of two points both 0.3 away, the first wins.
      if (d <= nearest && (!found || d < nearest)) {
        nearest = d;
        found = true;
        *i = int(k);
        *j = int(m);
      }
    }
  return found;
}

ControlPointEditor::ControlPointEditor(const std::string& screenname, const std::string& title,
                                       const std::string& shapename)
    : GeneratorScreen(screenname, title, Back), curepointi(-1), curepointj(-1), shape(shapename) {}

void ControlPointEditor::CreateControls() {
  gui::widgets::BoldLabel* label =
      new gui::widgets::BoldLabel(win.get(), "move.label", gui::core::Rect(80, 50, 608, 30),
                                  "Move the control points to modify the " + shape + ".", gui::widgets::Label::Center);
  label->SetFontColor(0, 255, 180);
  label->SetFontSize(25);
}

bool ControlPointEditor::OnBlit() {
  GeneratorScreen::OnBlit();
  PatternManagerPtr pattern = CurrentPattern();
  if (pattern && Glob::view) Glob::view->DrawEffectPoints(pattern.get());
  return true;
}

entities::Point ControlPointEditor::TouchPoint(int x, int y) {
  return entities::Point(Glob::view->InchX(x), Glob::view->InchY(y));
}

float ControlPointEditor::PickRadius() { return 40.0f / Glob::view->dpi; }

void ControlPointEditor::Reshape() {
  // UnCalcEPointsTran runs on the edited lists before Recalculate rebuilds the pattern from them.
  CurrentPattern()->UnCalcEPointsTran();
  Recalculate();
}

void ControlPointEditor::MoveCurrentPoint(entities::Point p) {
  std::vector<PointList>& lists = CurrentPattern()->epointstran;
  // Indices from an earlier pick that no longer fit the lists leave the pattern as it is.
  if (curepointi < 0 || size_t(curepointi) >= lists.size() || curepointj < 0 ||
      size_t(curepointj) >= lists[curepointi].size())
    return;
  lists[curepointi].ps[curepointj] = p;
  Reshape();
}

// A touch away from every control point keeps the one picked before.
bool ControlPointEditor::OnMouseButtonDown(const SDL_MouseButtonEvent* e) {
  PatternManagerPtr pattern = CurrentPattern();
  if (!pattern || !Glob::view) return true;
  const entities::Point touch = TouchPoint(e->x, e->y);
  PickControlPoint(pattern->epointstran, touch, PickRadius(), &curepointi, &curepointj);
  // −1 in either index means no point has been picked since entry.
  if (curepointi != -1 && curepointj != -1) {
    MoveCurrentPoint(touch);
    RedrawView();
  }
  return true;
}
