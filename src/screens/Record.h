#pragma once
#include <SDL/SDL.h>

#include <string>
#include <vector>

#include "model/PatternManager.h"
#include "screens/Screen.h"

namespace gui {
namespace widgets {
class MessageBox;
}  // namespace widgets
}  // namespace gui

// Makes a new pattern from the needle's path while the operator moves the
// head by hand: recording samples the needle continuously, paper
// digitising takes one point per "OK". The job is chosen on the first page;
// the drives are lifted so the head moves freely, and the View follows the
// needle. Save hands the new pattern to the open quilt.
class Record : public Screen {
 public:
  enum ScreenMode { SelectScreen = 0, IdleScreen = 1, RunScreen = 2, FinishScreen = 3 };
  enum AdjustMode { Height = 0, HShift = 1, VShift = 2, None = 3 };

  Record();
  ~Record() override;

  void CreateScreen() override;
  bool OnBlit() override;
  bool OnMouseButtonDown(const SDL_MouseButtonEvent* event) override;
  bool OnMouseButtonUp(const SDL_MouseButtonEvent* event) override;
  bool OnShow(bool back) override;
  void OnHide(bool back) override;
  bool OnThreadLoop() override;
  void OnZoomOff() override {}
  void OnZoomOn() override;
  int ZoomTrue(int x, int y) override;
  void ZoomFull() override;

  bool StartClick(gui::widgets::Button* but);
  bool RecordingClick(gui::widgets::Button* but);
  bool DigitizingClick(gui::widgets::Button* but);
  bool PauseGoClick(gui::widgets::Button* but);
  bool EraseLastClick(gui::widgets::Button* but);
  bool RestartClick(gui::widgets::Button* but);
  bool OkClick(gui::widgets::Button* but);
  bool BackClick(gui::widgets::Button* but);
  bool SaveClick(gui::widgets::Button* but);
  void UpdateView();
  // The needle onto a nearby snap point (snapped and cursnap) or grid point.
  void Snap();

  // The line-pattern pieces kept in "userdata/LinePatternStack": 0, or -1
  // when the file could not be written or read (a failed read leaves an
  // empty stack).
  int SavePatternStack();
  int RestorePatternStack();

  ScreenMode screenmode;
  AdjustMode adjustmode;
  float posx0, posy0;
  float lastx, lasty;
  float lastlastx, lastlasty;
  float panwidth;
  PatternManagerPtr actpat;
  // Directions of the committed pieces; the angle read-out compares with the last.
  std::vector<float> lastangle;
  bool snapped;
  entities::Point cursnap;
  // The pieces available to a line pattern, each with the height last used
  // with it and the height that reads 100 %; stackptr is the current one.
  std::vector<PatternManagerPtr> patternstack;
  std::vector<float> heightstack, height0stack;
  int stackptr;

 private:
  // Points in actpat's first list (none when it has no list yet).
  unsigned PathPoints() const;
  // One recording sample with the "TOO FAST!" warning.
  void Sample();
  // Keeps the work and the needle in sight while digitising.
  void KeepView();
  void FollowNeedleSquare();
  void AddPathPoint(entities::Point p);
  void ClearPath();
  void Beep();
  // The "Yes" of an exit question, asked only when there is a path to lose.
  bool SureToExit(gui::widgets::MessageBox& box);
};
