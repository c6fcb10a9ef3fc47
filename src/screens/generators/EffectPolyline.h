#pragma once
#include "screens/generators/ControlPointEditor.h"

// Re-shapes a generated polyline: its control points are dragged, and a
// tap near a segment inserts one there; the segment distance and sharp
// angle are kept with the pattern.
class EffectPolyline : public ControlPointEditor {
 public:
  EffectPolyline();
  void GenerateEffect() override;
  bool OnMouseMotion(const SDL_MouseMotionEvent* e) override;
  bool OnMouseButtonUp(const SDL_MouseButtonEvent* e) override;

  gui::widgets::SettingsWidget* segdistsw;
  gui::widgets::SettingsWidget* sharpanglesw;

 protected:
  void CreateControls() override;
  bool EnterValues() override;
  void FitView() override {}

 private:
  // Inserts `r` into the segment nearest to it within the pick radius, over
  // all control lists; false when no segment is that near.
  bool InsertNearSegment(entities::Point r);
};
