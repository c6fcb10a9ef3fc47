#pragma once
#include <SDL/SDL.h>

#include <vector>

#include "screens/base/Screen.h"

class PointManager;

// Lays the selected patterns and blocks out again as a grid of columns and
// rows, with a checkerboard thinning and mirrored rows, previewed on the View
// while the values change; "Finished" adds the copies to the quilt. Cell
// (0, 0) is the selection itself; rows go down for a positive distance.
class Repeat : public Screen {
 public:
  Repeat();
  ~Repeat() override;

  void CreateScreen() override;
  bool OnBlit() override;
  bool OnMouseMotion(const SDL_MouseMotionEvent* e) override;
  bool OnMouseButtonDown(const SDL_MouseButtonEvent* e) override;
  bool OnMouseButtonUp(const SDL_MouseButtonEvent*) override { return false; }
  bool OnShow(bool backpressed) override;
  void OnHide(bool) override {}
  void OnZoomOff() override;
  void OnZoomOn() override;
  void ZoomFull() override;
  void OnMeasureOff() override;
  void OnMeasureOn() override;
  void OnPlusClick() override;
  void OnMinusClick() override;
  void OnPlusMinusClick() override;
  void OnViewKeypadEnter(float v) override;

  // The read-outs of the four values, the selected one in red.
  void UpdateView();

  bool BackClick(gui::widgets::Button* but);
  bool HorizontalRepeatClick(gui::widgets::Button* but);
  bool VerticalRepeatClick(gui::widgets::Button* but);
  bool HorizontalDistanceClick(gui::widgets::Button* but);
  bool VerticalDistanceClick(gui::widgets::Button* but);
  bool FlipX1Click(gui::widgets::Button* but);
  bool FlipY1Click(gui::widgets::Button* but);
  bool FlipX2Click(gui::widgets::Button* but);
  bool FlipY2Click(gui::widgets::Button* but);
  bool CheckBoardClick(gui::widgets::Button* but);
  bool ModifyClick(gui::widgets::Button* but);
  bool DoneClick(gui::widgets::Button* but);

  // Copies whose points would pass this many are refused.
  static const unsigned long MaxCopiedPoints = 5000000;

  int horrepeat, vertrepeat;
  int horrepeat0, vertrepeat0;
  // 0 none, 1 columns, 2 rows, 3 column distance, 4 row distance.
  int active;
  float hordist, vertdist;
  float hordist0, vertdist0;
  int checkboard;
  bool flipx1, flipy1;
  bool flipx2, flipy2;

 private:
  bool SelectValue(int value);
  bool ToggleFlag(bool* flag);
  void ShowToolLabel(const char* label);
  void HideToolLabel(const char* label);
  // The cell (c, r) is part of the grid's result.
  bool CellTaken(int c, int r) const;
  // Mirrors the item for row r, or back again.
  void FlipForRow(PointManager* item, int r) const;
  // The selected patterns, then the selected blocks.
  static std::vector<PointManager*> Selection();
  // Sets a count unless its copies would pass MaxCopiedPoints; a count is
  // clamped as a float before it becomes an int.
  bool SetCount(int* count, double value);
  void DragCount(int* count, float* dist, int count0, float dist0, int delta, float step);
};
