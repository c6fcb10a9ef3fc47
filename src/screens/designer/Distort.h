#pragma once
#include <SDL/SDL.h>

#include <vector>

#include "entities/Line.h"
#include "entities/Point.h"
#include "screens/designer/FingerTool.h"

// "Distort": the selection bent inside an envelope of four handles, at
// first on its bounding box. Dragging a handle, or an edge with both its
// handles, moves every stitch with the envelope; the shape is worked out
// from the committed points on every move and baked on leaving, before
// "Select" and by "Reset Handles".
class Distort : public FingerTool {
 public:
  Distort();

  void CreateScreen() override;
  bool OnBlit() override;
  bool OnMouseMotion(const SDL_MouseMotionEvent* motion) override;
  bool OnMouseButtonDown(const SDL_MouseButtonEvent* button) override;
  bool OnMouseButtonUp(const SDL_MouseButtonEvent* button) override;
  bool OnShow(bool backpressed) override;
  void OnHide(bool backpressed) override;
  void OnZoomOff() override;
  void OnZoomOn() override;
  void ZoomFull() override;

  bool UndoClick(gui::widgets::Button* but) override;
  bool ResetClick(gui::widgets::Button* but);
  // The handles on the selection's bounding box.
  void InitVars();
  // Every stitch of the working set placed in the envelope.
  void CalcDistort();

  // [0] top right, [1] top left, [2] bottom left, [3] bottom right, inches.
  std::vector<entities::Point> fourpoint;
  std::vector<std::vector<entities::Point>> undofourpoint;
  // The box's edges at the last reset.
  entities::Line topline, bottomline, leftline, rightline;
  // The grabbed handle, or edge i from handle i to handle i + 1; -1 for none.
  int dragpoint, dragline;

 protected:
  void AfterReselect() override { InitVars(); }
};
