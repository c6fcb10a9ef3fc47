#pragma once
#include <string>
#include <vector>

#include "screens/generators/GeneratorScreen.h"

// The control point of `lists` nearest `touch` within `radius` (the first of
// equals) into (*i, *j); false, leaving them as they were, when none lies
// that near.
bool PickControlPoint(const std::vector<PointList>& lists, entities::Point touch, float radius, int* i, int* j);

// The frame of the screens that re-shape a generated pattern by moving its
// control points, shown as green marks over the quilt: a touch within 40
// pixels picks the nearest control point (the first of equals) and puts it
// under the finger, a drag moves it, and the pattern is made again from
// the moved points at once.
class ControlPointEditor : public GeneratorScreen {
 public:
  bool OnBlit() override;
  bool OnMouseButtonDown(const SDL_MouseButtonEvent* e) override;

  int curepointi;
  int curepointj;

 protected:
  ControlPointEditor(const std::string& name, const std::string& title, const std::string& shape);

  void CreateControls() override;
  // The touch at View pixel (x, y) in quilt inches.
  static entities::Point TouchPoint(int x, int y);
  // The pick radius: 40 pixels at the View's zoom.
  static float PickRadius();
  // Moves the current control point to `p` and makes the pattern again.
  void MoveCurrentPoint(entities::Point p);
  // Makes the pattern again from its edited control points.
  static void Reshape();

 private:
  std::string shape;
};
