#pragma once
#include <string>

#include "entities/Point.h"
#include "screens/base/Screen.h"

// Cuts a pattern of the open quilt in two at a touched point of its stitch
// path, and hands the pieces to the modify, copy, delete, smooth and combine
// tools, which come back here. "Undo" takes back the cuts of this visit.
class SplitPattern : public Screen {
 public:
  SplitPattern();
  void CreateScreen() override;
  bool OnShow(bool) override;
  void OnHide(bool) override;
  bool OnBlit() override;
  bool OnMouseButtonDown(const SDL_MouseButtonEvent* event) override;
  bool OnMouseMotion(const SDL_MouseMotionEvent* event) override;
  void OnZoomOn() override;
  void OnZoomOff() override;
  // The instruction lines and the undo button with the number of cuts.
  void UpdateView();

  bool UndoClick(gui::widgets::Button*);
  bool SplitClick(gui::widgets::Button*);
  bool FinishedClick(gui::widgets::Button*);
  bool ModifyClick(gui::widgets::Button*);
  bool CopyClick(gui::widgets::Button*);
  bool DeleteClick(gui::widgets::Button*);
  bool SmoothClick(gui::widgets::Button*);
  // False when the quilt has too few patterns to combine.
  bool CombineClick(gui::widgets::Button*);

  // On the selected pattern's path, in quilt inches; far away while unset.
  entities::Point splitpoint;

 private:
  // The pattern nearest the View pixel, made the only selection, and the
  // split point on it; false beside every pattern.
  bool PickAt(int x, int y);
  bool HasSplitPoint() const;
  bool OpenTool(const std::string& screen, const std::string& a0, const std::string& a1);
};
