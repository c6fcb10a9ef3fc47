#pragma once
#include "screens/generators/ControlPointEditor.h"

// Re-shapes a generated arc through its three control points (start, a
// point on the arc, end). A point once picked stays picked for the visit:
// a later touch away from every point brings it to the touch.
class EffectArc : public ControlPointEditor {
 public:
  EffectArc();
  void GenerateEffect() override;
  bool OnMouseButtonDown(const SDL_MouseButtonEvent* e) override;
  bool OnMouseMotion(const SDL_MouseMotionEvent* e) override;
  bool OnMouseButtonUp(const SDL_MouseButtonEvent*) override { return true; }

 protected:
  bool EnterValues() override;
  // The whole quilt, not only the arc.
  void FitView() override;
};
