#pragma once
#include <SDL/SDL.h>

#include <string>
#include <vector>

#include "entities/Point.h"
#include "entities/PointList.h"
#include "screens/base/Screen.h"

namespace gui {
namespace widgets {
class SettingsWidget;
}  // namespace widgets
}  // namespace gui

// The stitching order of the open quilt: the operator touches (or drags
// across) its patterns in the order the machine is to sew them, says how
// the machine travels between patterns that do not meet, and can reverse,
// take back, erase or remove steps, or have the remaining pantograph rows
// ordered automatically. The order lives in the quilt's SequenceManager; the
// screen only edits it, and leads on to sewing or back to the editor.
class Sequence : public Screen {
 public:
  Sequence();
  ~Sequence() override;

  void CreateScreen() override;
  bool OnBlit() override;
  bool OnMouseMotion(const SDL_MouseMotionEvent* motion) override;
  bool OnMouseButtonDown(const SDL_MouseButtonEvent* button) override;
  bool OnMouseButtonUp(const SDL_MouseButtonEvent*) override { return false; }
  bool OnShow(bool backpressed) override;
  void OnHide(bool backpressed) override;
  void OnZoomOff() override;
  void OnZoomOn() override;
  void OnMeasureOff() override;
  void OnMeasureOn() override;

  // The touch at display pixel (x, y) picks the pattern for the open position.
  bool MouseHandler(int x, int y);
  bool NextClick(gui::widgets::Button* but);
  bool ContinuousClick(gui::widgets::Button* but);
  bool TieDownClick(gui::widgets::Button* but);
  bool JumpStitchClick(gui::widgets::Button* but);
  bool SwapSEClick(gui::widgets::Button* but);
  bool UndoClick(gui::widgets::Button* but);
  bool EraseClick(gui::widgets::Button* but);
  bool RemoveClick(gui::widgets::Button* but);
  bool SelectAllClick(gui::widgets::Button* but);
  bool RemoveDoneClick(gui::widgets::Button* but);
  int Config1Change(std::string newval, std::string oldval);
  bool ConfigClick(gui::widgets::Button* but);
  bool FinishedClick(gui::widgets::Button* but);
  // Automatic ordering of the pantograph rows after the last confirmed one.
  bool RepeatClick(gui::widgets::Button* but);
  bool FinishClick(gui::widgets::Button* but);
  bool PreviewClick(gui::widgets::Button* but);
  bool FreeHandTrainerClick(gui::widgets::Button* but);
  bool BackClick(gui::widgets::Button* but);

  // Buttons, instruction and help page from the state below.
  void UpdateView();
  // How deep the quilting must reach: the height of the patterns in the order.
  float GetSelectionDepth();

  // Step codes replayed by the automatic row ordering.
  enum Step { TakeNext = 0, SwapEnds = 1, Confirm = 2, JoinContinuous = 3, JoinTieOff = 4, JoinJump = 5 };

  std::vector<int> keymacro;
  bool recording;
  bool autosequence;
  // Internal names of ordered patterns marked for removal.
  std::vector<std::string> selectednames;
  // 1 choosing patterns; 2 the confirmed pattern starts away from the
  // previous end and waits for its transition.
  int sequencemode;
  entities::Point lastend;
  entities::Point nextstart;
  float spacemin, spacemax;
  // A touched pattern waits for "Continue".
  bool patterntouched;
  bool eraseshown;
  bool showcompleted;
  gui::widgets::SettingsWidget* config1sw;
  // "Main", "Erase" or "Config".
  std::string activescreen;

 private:
  // Marks or unmarks the touched ordered pattern for removal.
  bool ToggleRemoval(int x, int y);
  // Confirms the pending pattern with that transition.
  bool Join(int code, TransitionType::TransitionType trans);
  // The order changed: the quilt needs saving and sewing starts afresh.
  void OrderChanged();
  // Fits the View to the quilt.
  void FitQuilt();
  // Generates the path and goes on to `target`; mode < 0 leaves the mode.
  bool GoOn(const std::string& target, int mode);
  // One row of the automatic ordering; M is the next pattern index.
  void ReplayRow(unsigned& next);
  // During "WHOLE": drops queued input, true when "Stop" was touched.
  bool StopTouched();
  void DrawOrder();
  void DrawDepth();
};
