#pragma once
#include <SDL/SDL.h>

#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "entities/Point.h"
#include "model/BlockManager.h"
#include "model/PatternManager.h"
#include "mrlib/Timer.h"
#include "screens/base/Screen.h"
#include "sdl/sdl.h"
#include "view/KeptPicture.h"

namespace gui {
namespace widgets {
class SettingsWidget;
}  // namespace widgets
}  // namespace gui

// The modify screen: moves, scales, rotates, stretches and flips the current
// patterns (grouped into one while the screen is on show) or the current
// block, fits a pattern added for a block into it, clips patterns to a
// clipping block or keeps them out of a no-sew zone, and leads on to the
// screen the operator came for. The panel has three pages: the main page,
// the tools page to its right and the clip settings page to its left.
//
// Every operation acts on the edited item: the first current pattern, else
// the first current block.
class QScaler : public Screen {
 public:
  enum ScalerMode {
    None = 0,
    Width = 1,
    Height = 2,
    Rotation = 3,
    Scale = 4,
    Move = 7,
    Stretch1 = 8,
    Stretch2 = 9,
    Stretch3 = 10,
    StartEnd = 14
  };
  enum ScalerType { Pattern = 0, Block = 1 };

  QScaler();
  ~QScaler() override;

  void CreateScreen() override;
  bool OnBlit() override;
  bool OnMouseMotion(const SDL_MouseMotionEvent* e) override;
  bool OnMouseButtonDown(const SDL_MouseButtonEvent* e) override;
  bool OnMouseButtonUp(const SDL_MouseButtonEvent* e) override;
  bool OnShow(bool backpressed) override;
  void OnHide(bool backpressed) override;
  bool OnThreadLoop() override;
  void OnScreenLeftRightClick() override;
  void OnPostScreenLeftRightClick() override;
  void OnZoomOff() override;
  void OnZoomOn() override;
  void OnMeasureOff() override;
  void OnMeasureOn() override;
  // The toolbar's keys and keypad.
  void OnPlusClick() override;
  void OnMinusClick() override;
  void OnLeftClick() override;
  void OnRightClick() override;
  void OnRotateClick(float step) override;
  void OnUpClick() override;
  void OnDownClick() override;
  void OnViewKeypadEnter(float v) override;

  // --- buttons ---

  bool WidthClick(gui::widgets::Button* but);
  bool HeightClick(gui::widgets::Button* but);
  bool RotationClick(gui::widgets::Button* but);
  bool ScaleClick(gui::widgets::Button* but);
  bool EffectClick(gui::widgets::Button* but);
  bool SwitchClick(gui::widgets::Button* but);
  bool MoveClick(gui::widgets::Button* but);
  bool StretchClick(gui::widgets::Button* but);
  bool FlipXClick(gui::widgets::Button* but);
  bool FlipYClick(gui::widgets::Button* but);
  bool UpdateClick(gui::widgets::Button* but);
  bool UndoClick(gui::widgets::Button* but);
  bool FinishedClick(gui::widgets::Button* but);
  bool ConfigClick(gui::widgets::Button* but);
  bool StartEndClick(gui::widgets::Button* but);
  bool MagnetToolClick(gui::widgets::Button* but);
  bool FreeMorphClick(gui::widgets::Button* but);
  bool DistortClick(gui::widgets::Button* but);
  // Acts on the word a reshaping tool hands back: the next tool, "finished"
  // or "leftscreen".
  bool RightScreenProcessRetData(std::string retdata);
  bool FinishClick(gui::widgets::Button* but);

  // Ends the mode and the tools over the View; every mode starts from here.
  void UnsetAllBold();
  // Size, rotation and scale of the edited item on the mode buttons.
  void UpdateLabels();
  // Clips the patterns of the entry selection to a clipping block, or cuts
  // a no-sew zone out of them, on trial; asks, confirms, and goes on.
  void ClipBlock();
  // True, with "LIMIT REACHED" shown, when the edited item has become too
  // small to handle; the caller takes its change back.
  bool ObjectTooSmall();

  int Config1Change(std::string newval, std::string oldval);
  int Config2Change(float newval, float oldval, bool major);
  int Config3Change(std::string newval, std::string oldval);

  // The first current pattern, else the first current block; null when
  // nothing is selected.
  static PointManager* EditedItem();

  // Angles in radians: wrapped once into [0, 2 pi) with the last half degree
  // counted as 0, and rounded to whole degrees.
  static float WrapAngle(float u);
  static float WholeDegrees(float u);
  // Exactly one of the two flips: turns go the other way.
  static bool Mirrored(const PointManager& item);

  std::vector<std::string> initialcurpatinames;
  std::vector<std::string> initialcurblockinames;
  boost::shared_ptr<Screen> screen;
  int centx0, centy0;
  float scalexstart0, scaleystart0, scalestart0;
  float rotationdisplay;
  float rotationdisplay0;
  float rotationstart0;
  float rotationcentx0, rotationcenty0;
  float buttondownrot0;
  float rotationstep;
  float centerstartx0, centerstarty0;
  entities::Point anchorp, dragp;
  bool snapped;
  int anchor, drag;
  ScalerMode scalermode;
  ScalerType scalertype;
  bool snapon;
  bool grabbed;
  bool incremental;
  entities::Point startend;
  std::vector<BlockManagerPtr> refblock;
  PatternManagerPtr newpat;
  gui::widgets::SettingsWidget* config1sw;
  gui::widgets::SettingsWidget* config2sw;
  gui::widgets::SettingsWidget* config3sw;
  std::string activescreen;

 private:
  void CreateButtons();
  void CreateConfigPage();
  // Offers the generator button in place of the select button when the
  // edited item was generated.
  bool EditedItemIsGenerated() const;
  void ShowEffectButton();
  // Steps 8 and 9 of an entry: the kind-specific set-up.
  void EnterPatternType();
  void EnterBlockType();
  void FitIntoEntryBlock();
  static void ToggleFlip(PointManager* item, bool PointManager::*flip);
  void FlipEdited(bool PointManager::*flip);
  // A mode button: the reset, its active mark and the mode; then the flags
  // of the mode, then ModeEntered.
  void BeginMode(const char* button, ScalerMode mode);
  void ModeEntered();
  bool SizeModeClick(const char* button, ScalerMode mode);
  // Makes the entry's clip set current again, unclipped.
  void UnclipClipSet(bool makecurrent);
  // The clip set's stitch lengths, clipped to `clipblock` on trial: full and
  // clipped, in inches.
  void TrialClip(const BlockManagerPtr& clipblock, float* full, float* clipped);
  // False when the operator cancelled; the trial is then taken back.
  bool LossCheck(float full, float clipped);
  void FinishClip(const std::string& blocktype, const std::string& result,
                  const std::vector<PatternManagerPtr>& savedpats, const std::vector<BlockManagerPtr>& savedblocks);
  // --- keys ---
  void Redraw();
  // The first key step of a run takes the run's undo snapshot.
  void SnapshotOnceForKeys();
  void SetFactor(float PointManager::*factor, float value);
  void StepKey(int direction);
  bool StepSize(float PointManager::*factor, float size, float bias, int direction);
  void TurnByKey(float degrees);
  void Nudge(int dx, int dy);
  // --- touches ---
  // The index of the edited item's snap point nearest the touch within 40
  // pixels, also held in the View's cursnap; -1 for none.
  int PickOwnSnapPoint(entities::Point touch, entities::Point* picked);
  // Another object's snap point within 20 pixels of `probe`.
  bool ForeignSnapPoint(entities::Point probe, entities::Point* found);
  // Rounds to the grid while the grid is on and touches snap to it.
  bool GridRounding(entities::Point* p) const;
  void DragFactor(float PointManager::*factor, float start, int x, int y);
  void DragRotation(entities::Point touch);
  void DragMove(int x, int y);
  void DragStretch(entities::Point touch);
  // --- drawing ---
  void DrawItem(PointManager* pm, Color col, Uint8 width);
  void AddEntryPatterns(std::vector<KeptPicture::Item>& items, bool entry);
  void DrawMarks();
  void DrawRepeatPreview();
  void DrawStartEndPreview();
  // --- start and end point ---
  // False when the touch picked no point of the current pattern.
  bool DragStartEnd(int x, int y);
  // The route of a finish from args and context, after the clean-up.
  void ShowNextScreen();
  // Redraws the View at most about 30 times a second, only when asked.
  void RequestRedraw();
  void RedrawIfDue();

  // Entered while a clipping or no-sew block is placed. Kept from the entry:
  // the quilt editor's screens empty the navigation context before this
  // screen hears that it is left.
  bool clipblockvisit;
  bool redrawpending;
  mrlib::Timer redrawtimer;
};
