#pragma once
#include <SDL/SDL.h>

#include <string>
#include <vector>

#include "model/PatternManager.h"
#include "screens/base/Screen.h"

namespace gui {
namespace widgets {
class MessageBox;
class SettingsWidget;
}  // namespace widgets
}  // namespace gui

// Makes a new pattern from the needle's path while the operator moves the
// head by hand: recording samples the needle continuously, paper
// digitising takes one point per "OK". The job is chosen on the first page;
// the drives are lifted so the head moves freely, and the View follows the
// needle. Save hands the new pattern to the open quilt.
//
// Opened for a line pattern, the screen lays a piece (picked from the
// catalog, or a straight line) between each two "OK" points of the traced
// path, at a chosen height, shift and mirror; the pieces used wait on a
// stack that outlives the screen. Save joins the laid pieces into one
// pattern.
class Record : public Screen {
 public:
  enum ScreenMode { SelectScreen = 0, IdleScreen = 1, RunScreen = 2, FinishScreen = 3 };
  enum AdjustMode { Height = 0, HShift = 1, VShift = 2, None = 3 };

  Record();
  ~Record() override;

  void CreateScreen() override;
  bool OnBlit() override;
  bool OnMouseMotion(const SDL_MouseMotionEvent* event) override;
  bool OnMouseButtonDown(const SDL_MouseButtonEvent* event) override;
  bool OnMouseButtonUp(const SDL_MouseButtonEvent* event) override;
  bool OnShow(bool back) override;
  void OnHide(bool back) override;
  bool OnThreadLoop() override;
  void OnZoomOff() override {}
  void OnZoomOn() override;
  int ZoomTrue(int x, int y) override;
  void ZoomFull() override;
  void OnPlusClick() override;
  void OnMinusClick() override;
  void OnPlusMinusClick() override;
  void OnLeftClick() override;
  void OnRightClick() override;
  void OnUpClick() override;
  void OnDownClick() override;
  void OnViewKeypadEnter(float value) override;

  bool StartClick(gui::widgets::Button* but);
  bool RecordingClick(gui::widgets::Button* but);
  bool DigitizingClick(gui::widgets::Button* but);
  bool PauseGoClick(gui::widgets::Button* but);
  bool EraseLastClick(gui::widgets::Button* but);
  bool RestartClick(gui::widgets::Button* but);
  bool OkClick(gui::widgets::Button* but);
  bool BackClick(gui::widgets::Button* but);
  bool SaveClick(gui::widgets::Button* but);
  bool FinishClick(gui::widgets::Button* but);
  bool DesignerClick(gui::widgets::Button* but);
  bool SelectPatternClick(gui::widgets::Button* but);
  bool ScrollPatternClick(gui::widgets::Button* but);
  bool RemoveClick(gui::widgets::Button* but);
  bool HeightClick(gui::widgets::Button* but);
  bool HShiftClick(gui::widgets::Button* but);
  bool VShiftClick(gui::widgets::Button* but);
  bool FlipXClick(gui::widgets::Button* but);
  bool FlipYClick(gui::widgets::Button* but);
  bool ConfigClick(gui::widgets::Button* but);
  int Config1Change(std::string newvalue, std::string oldvalue);
  int Config2Change(std::string newvalue, std::string oldvalue);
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
  // The recording, the digitised points, or the "OK" points of a line pattern.
  PatternManagerPtr actpat;
  // The current piece (often the very stack entry at stackptr) and the
  // piece as laid between the last path point and the target.
  PatternManagerPtr refpat, linepat;
  // The pieces laid so far, oldest first.
  std::vector<PatternManagerPtr> fullpats;
  // Directions of the committed pieces; the angle read-out compares with the last.
  std::vector<float> lastangle;
  bool snapped;
  entities::Point cursnap;
  // The pieces available to a line pattern, each with the height last used
  // with it and the height that reads 100 %; stackptr is the current one.
  std::vector<PatternManagerPtr> patternstack;
  std::vector<float> heightstack, height0stack;
  int stackptr;
  // Height of the piece across the path and the height that reads 100 %;
  // the values at touch-down are the base of a drag.
  float patternheight, patternht0;
  float patternheight0, vshift0, hshift0;
  // Offset of the laid pieces from the path, inches.
  float hshift, vshift;
  // Direction of the current piece, from the target back to the last path point.
  float angle;
  bool linepatexists;
  bool patternselected;
  gui::widgets::SettingsWidget* config1sw;
  gui::widgets::SettingsWidget* config2sw;
  // The page of the control window in front: "Main" or "Config".
  std::string activescreen;

 private:
  // A snap point this near captures the needle; points this near a laid
  // piece's end (where the next piece starts) are no snap targets.
  static constexpr float kSnapReach = 0.15f;
  // The piece is laid only once the target is this far from the last path
  // point; an OK this near the last point is refused.
  static constexpr float kFitReach = 0.04f;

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

  // --- line patterns ---

  void CreateConfigPage();
  // Takes the piece just picked in the catalog onto the stack; false when
  // its division was cancelled (the catalog is shown again).
  bool ImportPiece();
  // The picked piece leaves the quilt for the stack as its current entry.
  void PushPicked(const PatternManagerPtr& piece);
  void PushOnStack(const PatternManagerPtr& piece);
  void TakeStackEntry();
  // The unnamed straight line that stands in while no piece is chosen.
  void UseDefaultPiece();
  // Straight line, height 2.0, no shift, no adjustment.
  void ResetPieceValues();
  void EmptyStack();
  // The question of Back and Save; "Yes" empties the stack.
  bool AskToDeleteSavedPieces(gui::widgets::MessageBox& box);
  // Lays the current piece from the last path point to the target.
  void FitLinePattern();
  // Joins the laid pieces into "Line Pattern" in the open quilt.
  void SaveLinePattern();
  // The recording or the digitised points as "Recorded", where traced.
  void SaveRecorded();
  // The finger's end of the adjustment tools and the adjusted value's key steps.
  void AdjustWith(AdjustMode mode, bool plusminus, bool leftright, bool updown, bool sign);
  void EndAdjusting();
  void StepShift(AdjustMode mode, float step);
  // The panel brought up to date and the View redrawn.
  void Refresh();
  bool Contour() const;
  // Draws the preview, the laid pieces, their snap marks and the read-outs.
  void DrawLinePattern();
  void DrawReadouts();
  void UpdatePieceControls();
};
