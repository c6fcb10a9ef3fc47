#pragma once
#include <SDL/SDL.h>

#include <string>

#include "screens/base/Screen.h"

// Picking patterns or blocks by touching them on the quilt view. Shown with
// an action and a kind ("Modify", "Pattern"; "Delete", "Block"; ...), which
// choose the texts, whether touches build a multiple selection or replace a
// single one, what is faded and what a touch can pick. The selection lives in
// the open quilt (curpats, curblocks); Continue carries out the action on it
// (QSelectDone.cpp) and Back returns without one.
class QSelect : public Screen {
 public:
  QSelect();

  void CreateScreen() override;
  bool OnBlit() override;
  bool OnMouseMotion(const SDL_MouseMotionEvent*) override { return true; }
  bool OnMouseButtonDown(const SDL_MouseButtonEvent* event) override;
  bool OnMouseButtonUp(const SDL_MouseButtonEvent*) override { return false; }
  bool OnShow(bool back) override;
  void OnHide(bool back) override;
  void OnZoomOff() override;
  void OnZoomOn() override;

  // Titles, instructions, selection mode, Select All and help page by the
  // action and the kind.
  void UpdateView();
  bool BackClick(gui::widgets::Button* but);
  bool DoneClick(gui::widgets::Button* but);
  bool SelectAllClick(gui::widgets::Button* but);

  // Touches toggle objects in and out of the selection.
  bool multi;

 private:
  const std::string& Action() const { return screenargs[0]; }
  const std::string& Kind() const { return screenargs[1]; }
  void FadeForMode();
  // The three ways a touch picks: patterns and blocks by their outline,
  // patterns by their outline, blocks by their nearest snap point.
  void PickAny(int x, int y);
  void PickPattern(int x, int y);
  void PickBlock(int x, int y);

  // --- Continue (QSelectDone.cpp) ---
  void HandToPlacement();
  void CopySelection();
  void ConvertBlocksToPatterns();
  void ConvertPatternsToBlocks();
  void DeleteSelection(gui::widgets::Button* but);
};
