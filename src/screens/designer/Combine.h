#pragma once
#include <vector>

#include "entities/PointList.h"
#include "model/PatternManager.h"
#include "screens/base/Screen.h"

// Joins patterns of the open quilt into one: the operator touches them in
// stitching order, may turn each one round, and says for every joint whether
// the stitch line runs on, stops to cut threads or jumps. "Finished" joins
// the chain; nothing in the quilt changes before that except turned patterns.
class Combine : public Screen {
 public:
  enum ScreenMode { Blank = 0, Undo = 1, SwapSENext = 2, SwapSEUndoNext = 3, Connect = 4, UndoFinish = 5 };

  Combine();
  void CreateScreen() override;
  bool OnShow(bool) override;
  void OnHide(bool) override;
  bool OnBlit() override;
  bool OnMouseButtonDown(const SDL_MouseButtonEvent* event) override;
  void OnZoomOn() override;
  void OnZoomOff() override;
  // The instruction line and the buttons of the mode.
  void UpdateView();

  bool SwapSEClick(gui::widgets::Button*);
  bool NextClick(gui::widgets::Button*);
  bool ContinuousClick(gui::widgets::Button*);
  bool TieDownClick(gui::widgets::Button*);
  bool JumpStitchClick(gui::widgets::Button*);
  bool PreviousClick(gui::widgets::Button*);
  bool BackClick(gui::widgets::Button*);
  bool FinishClick(gui::widgets::Button*);

  // The confirmed patterns in stitching order, and the joints between them.
  std::vector<PatternManagerPtr> joinpats;
  std::vector<TransitionType::TransitionType> ttypes;
  // Touched last and not confirmed yet.
  PatternManagerPtr curpat;
  ScreenMode screenmode;
  ScreenMode lastscreenmode;

 private:
  bool InChain(const PatternManagerPtr& p) const;
  // Zoom tool off, the instruction line back.
  void EndZoom();
  bool ChooseJoint(TransitionType::TransitionType joint);
  void Return();
};
