#pragma once
#include <SDL/SDL.h>

#include <string>
#include <vector>

#include "model/QuiltManager.h"
#include "screens/base/Screen.h"

// Picking patterns or blocks by touch in the middle of another tool's work.
// Run with a mode, a title and up to two instruction lines; the selection is
// left in the open quilt and the run hands back "" after Continue and "back"
// (nothing selected) after Back. The mode "PatternMultiSARef" adds a second
// step that picks one reference block for the chosen patterns.
class QSelectModal : public Screen {
 public:
  QSelectModal();
  ~QSelectModal() override;

  void CreateScreen() override;
  bool OnBlit() override;
  bool OnMouseMotion(const SDL_MouseMotionEvent*) override { return true; }
  bool OnMouseButtonDown(const SDL_MouseButtonEvent* event) override;
  bool OnMouseButtonUp(const SDL_MouseButtonEvent*) override { return false; }
  bool OnShow(bool back) override;
  void OnHide(bool back) override;
  void OnZoomOff() override;
  void OnZoomOn() override;

  // Titles and instruction lines from the mode and the caller's texts; the
  // buttons the mode offers.
  void UpdateView();
  bool BackClick(gui::widgets::Button* but);
  bool DoneClick(gui::widgets::Button* but);
  bool SelectAllClick(gui::widgets::Button* but);
  bool SelectRefBlockClick(gui::widgets::Button* but);
  bool SelectManageBGImageClick(gui::widgets::Button* but);

  bool multi;
  bool selectall;
  bool managebackgroundimages;
  // The patterns current when a reference-block run began.
  std::vector<PatternManagerPtr> curpatsback;

 private:
  const std::string& Mode() const { return screenargs[0]; }
  // Only patterns made of one point list can be picked; a closed one ends
  // exactly on its first point.
  void FadeAllButSingleLists();
  void ToolsForPicking();
};
