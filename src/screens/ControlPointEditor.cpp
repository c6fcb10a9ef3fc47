/*
 * A generator screen on which the operator drags a pattern's control points. A touch, converted
 * from pixels to quilt inches through the View, picks the nearest transformed control point within
 * a pixel radius and moves that point to the touch. Reshape then runs UnCalcEPointsTran and
 * Recalculate on the pattern. OnBlit draws the generator's picture and then the effect points on
 * top of it.
 */
#include "screens/ControlPointEditor.h"

#include <cstdio>

#include "app/core/Glob.h"
#include "gui/widgets/Label.h"
#include "view/View.h"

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

// This is 40 pixels in inches; at 100 dpi it gives 0.4 inch.
float ControlPointEditor::PickRadius() { return 40.0f / Glob::view->dpi; }

void ControlPointEditor::Reshape() {
  CurrentPattern()->UnCalcEPointsTran();
  Recalculate();
}

void ControlPointEditor::MoveCurrentPoint(entities::Point p) {
  std::vector<PointList>& lists = CurrentPattern()->epointstran;
  // The indices are checked against both list levels; the constructor's -1 means nothing has been
  // picked, so nothing moves.
  if (curepointi < 0 || size_t(curepointi) >= lists.size() || curepointj < 0 ||
      size_t(curepointj) >= lists[curepointi].size())
    return;
  lists[curepointi].ps[curepointj] = p;
  Reshape();
}

// A touch away from every control point keeps the one picked before.
bool ControlPointEditor::OnMouseButtonDown(const SDL_MouseButtonEvent* e) {
  PatternManagerPtr pattern = CurrentPattern();
  // Without a pattern or a view, the touch is consumed and does nothing.
  if (!pattern || !Glob::view) return true;
  const entities::Point touch = TouchPoint(e->x, e->y);
  float nearest = PickRadius();
  bool found = false;
  for (size_t i = 0; i < pattern->epointstran.size(); ++i)
    for (size_t j = 0; j < pattern->epointstran[i].size(); ++j) {
      const float d = pattern->epointstran[i][j].DistanceTo(touch);
      // The first point within the radius is accepted even at exactly the radius, and later points
      // must be strictly closer; for radius 0.4, distances 0.4, 0.3 and 0.3 pick the second point.
      if (d <= nearest && (!found || d < nearest)) {
        nearest = d;
        found = true;
        curepointi = int(i);
        curepointj = int(j);
      }
    }
  // When nothing is in reach, curepointi and curepointj keep their earlier values, so the earlier
  // pick is the point moved.
  if (curepointi != -1 && curepointj != -1) {
    MoveCurrentPoint(touch);
    RedrawView();
  }
  return true;
}
