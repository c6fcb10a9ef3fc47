#pragma once
#include <SDL/SDL.h>

#include <string>

#include "entities/Point.h"
#include "entities/PointList.h"
#include "motion/MicroComm.h"
#include "screens/base/Screen.h"
#include "screens/base/SewingStart.h"

class SequenceManager;

namespace gui {
namespace widgets {
class SettingsWidget;
}  // namespace widgets
}  // namespace gui

namespace StitchModeEnums {
namespace StitchMode {
    enum StitchMode : int32_t {
      Sewing = 0,
      IdlingHold = 1,
      IdlingReleased = 2,
      MoveToPoint = 3,
      MoveToPointAndStart = 4,
      JumpStitch = 5,
      TieOff = 6,
      Finished = 7,
      BumpDetected = 8,
      ThreadBreakDetected = 9,
      LimitDetected = 10,
      Restart = 11,
      ReAlign = 12,
      Clip = 13,
      Stopped = 14,
      Advance = 15,
      MoveReference = 16,
    };
}  // namespace StitchMode
namespace StitchModeB {
    enum StitchModeB : int32_t { A = 0, B = 1, C = 2, D = 3, E = 4 };
}  // namespace StitchModeB
}  // namespace StitchModeEnums

// The sewing screen: sews the open quilt's generated stitch path on the
// machine. Its work loop is a step machine driven by `stitchmode` and the
// step within it, `stitchmodeb`; the buttons and touches change the mode,
// and UpdateView shows the controls that belong to it. The control panel has
// a second page with the settings of the sewing, realign and adjust modes.
// The screen is made once and lives as long as the program.
class SewQuilt : public Screen, public SewingStart {
 public:
  typedef StitchModeEnums::StitchMode::StitchMode StitchMode;
  typedef StitchModeEnums::StitchModeB::StitchModeB StitchModeB;

  SewQuilt();
  ~SewQuilt() override;

  void SetMode(StitchMode mode, StitchModeB step = StitchModeEnums::StitchModeB::A) {
    stitchmode = mode;
    stitchmodeb = step;
  }

  void ClearPauseMark() override { pausemark = 10000; }
  void SewFromBeginning() override {
    curdistance = 0;
    ClearPauseMark();
  }

  // --- Screen hooks ---
  void CreateScreen() override;
  bool OnBlit() override;
  bool OnMouseMotion(const SDL_MouseMotionEvent* motion) override;
  bool OnMouseButtonDown(const SDL_MouseButtonEvent* event) override;
  bool OnMouseButtonUp(const SDL_MouseButtonEvent* event) override;
  bool OnKeyDown(const SDL_KeyboardEvent* event) override;
  bool OnShow(bool backpressed) override;
  void OnHide(bool backpressed) override;
  bool OnThreadLoop() override;
  void OnZoomOff() override;
  void OnZoomOn() override;
  void ZoomFull();
  void OnLeftClick() override;
  void OnRightClick() override;
  void OnUpClick() override;
  void OnDownClick() override;
  void OnSettingsWidgetActivate(gui::widgets::SettingsWidget* widget) override;

  // --- the panel for the current mode, its read-outs and settings ---
  void UpdateView();
  void UpdateSpeedLabels();
  // The undo button's caption for the stacked clip rectangles.
  std::string UndoLevel();
  // Minutes the dwell points beyond the sewing position add to a run.
  float DwellTime();
  bool ConfigClick(gui::widgets::Button* but);
  int Config1Change(std::string newval, std::string oldval);
  int Config2Change(std::string newval, std::string oldval);
  int Config3Change(std::string newval, std::string oldval);
  int Config4Change(float newval, float oldval, bool major);
  int Config5Change(float newval, float oldval, bool major);
  int Config6Change(std::string newval, std::string oldval);
  int Config7Change(std::string newval, std::string oldval);
  int Config8Change(std::string newval, std::string oldval);
  int Config9Change(std::string newval, std::string oldval);
  int TransTypeChange(std::string newval, std::string oldval);
  int StandardThresholdChange(float newval, float oldval, bool major);
  bool MinUpClick(gui::widgets::Button* but);
  bool MinDownClick(gui::widgets::Button* but);
  bool MaxUpClick(gui::widgets::Button* but);
  bool MaxDownClick(gui::widgets::Button* but);

  // --- the machine ---
  // The screen's fixed pauses; tests shorten them through `waitfactor`.
  static void Wait(unsigned microseconds);
  static double waitfactor;
  void UpdateCurPos();
  void StopMachine(bool wait);
  bool MoveToPoint(entities::Point p);
  bool MoveToPointWait(entities::Point p, float tolerance);
  void StitchToPoint(entities::Point p);
  void BackStitch(float startdist, float length);
  void GetCompletedDist();
  void EmptyBuffer(float stopdistance);
  void ShowObstruction();
  // Takes the pending events: true when one is a press on the stop area.
  bool EmergencyStop();

  // --- run controls ---
  bool SewClick(gui::widgets::Button* but);
  bool PauseGoClick(gui::widgets::Button* but);
  bool StopClick(gui::widgets::Button* but);
  bool RestartClick(gui::widgets::Button* but);
  bool OkClick(gui::widgets::Button* but);
  bool BackClick(gui::widgets::Button* but);
  bool FinishClick(gui::widgets::Button* but);
  bool FinishedClick(gui::widgets::Button* but);
  bool ContinueClick(gui::widgets::Button* but);

  // --- marking, realigning and adjusting ---
  bool MarkAlignClick(gui::widgets::Button* but);
  bool MoveReferenceClick(gui::widgets::Button* but);
  bool AdjustUndoClick(gui::widgets::Button* but);
  bool BasteClick(gui::widgets::Button* but);
  bool RealignClick(gui::widgets::Button* but);
  bool HLockClick(gui::widgets::Button* but);
  bool VLockClick(gui::widgets::Button* but);
  bool ClipClick(gui::widgets::Button* but);
  bool CurSnapClick(gui::widgets::Button* but);
  int AdjustModeChange(std::string newval, std::string oldval);
  int DistanceChange(float newval, float oldval, bool major);
  void SetClipLines(float x, float y);
  void FindFirstStop();
  void InitClips();

  // --- mode and transition bookkeeping ---
  StitchMode stitchmode;
  StitchModeB stitchmodeb;
  int transpoint;

  // --- needle and path positions, inches of quilt space ---
  entities::Point curpos;
  entities::Point desired;
  entities::Point lastdesired;
  // (-10000, -10000) until a visit sets it.
  entities::Point restart;
  entities::Point restartnext;
  entities::Point startpoint;
  entities::Point movefrom;
  entities::Point target;
  entities::Point lasttarget;
  entities::Point savedcurpos;

  // --- distances along the stitch path ---
  float curdistance;
  float desireddist;
  float restartdist;
  // The x of the pause marker line; 10000 is none.
  float pausemark;
  // The y where the path ahead first crosses the marker; 10000 is none.
  float firststop;
  // The path distance of the pause point; -1 is none.
  float pausedist;

  // --- speed regulation ---
  float panwidth;
  float minips, maxips;
  float minangle, maxangle;
  float accel, decel;
  float curspeed;
  float backstitchspeed;
  float tiestitchlen;
  bool forwardtie;
  float period;
  float ramp;

  // --- marking, pause and snapping ---
  // The picked clip line follows the needle (hides the base's flag).
  bool snaptoneedle;
  bool snappointfound;
  bool marking;
  bool markreached;
  bool stopatpoint;

  // --- adjusting the sewing area ---
  // The values of `clipselected`.
  enum ClipLine { kNoLine = -1, kBottomLine = 0, kLeftLine = 1, kRightLine = 2, kTopLine = 3 };
  bool clipmoved;
  bool sequpdate;
  // -1 none, 0 bottom, 1 left, 2 right, 3 top.
  int clipselected;
  double initialclipminx, initialclipminy, initialclipmaxx, initialclipmaxy;
  bool incremental;
  bool cliprestart;
  // The picked line's signed distance from the needle; -10000 when none.
  float distancefromneedle;
  // The needle came to rest and the path was generated for it.
  bool stopped;

  // --- axis locks ---
  bool hlock, vlock;
  bool hmoving, vmoving;

  // --- obstruction detection ---
  float bumpacc;
  float bumpadjust;
  static const int kLogSize = 500;
  float logx1[kLogSize], logx2[kLogSize], logy1[kLogSize], logy2[kLogSize];
  int logptr;

  // --- other state ---
  bool realignzoom;
  bool metric;
  float ThreadUsage;
  bool firstcall;
  bool ignoreAC, ignorecal;
  std::string response;
  PointList trace;
  // "Main", or "Config" while the settings page is up.
  std::string activescreen;

  gui::widgets::SettingsWidget* transtypesw;
  gui::widgets::SettingsWidget* standardthressw;
  gui::widgets::SettingsWidget* adjustmodesw;
  gui::widgets::SettingsWidget* distancesw;
  gui::widgets::SettingsWidget* config1sw;
  gui::widgets::SettingsWidget* config2sw;
  gui::widgets::SettingsWidget* config3sw;
  gui::widgets::SettingsWidget* config4sw;
  gui::widgets::SettingsWidget* config5sw;
  gui::widgets::SettingsWidget* config6sw;
  gui::widgets::SettingsWidget* config7sw;
  gui::widgets::SettingsWidget* config8sw;
  gui::widgets::SettingsWidget* config9sw;

 private:
  static const int kSettleReadings = 20;
  // The least a pass puts on the line: the needle, the queue levels and a
  // target when re-sending; the levels and the needle when draining.
  static constexpr int kResendBytes = MicroComm::kPositionBytes + MicroComm::kLevelsBytes + MicroComm::kTargetBytes;
  static constexpr int kDrainBytes = MicroComm::kLevelsBytes + MicroComm::kPositionBytes;
  // The needle counts as arrived within this of its target (inches).
  static constexpr float kArrived = 0.05f;
  static bool InPreview();
  // The open quilt's order and stitch path.
  static SequenceManager& Sequence();
  // The distance of the last point of the stitch path; 0 without a path.
  static float PathLength();
  bool inthreadloop = false;
  // The least speed a stitch run steps at, in/s.
  static constexpr float kLeastStitchSpeed = 0.1f;

  // Reads the needle until two successive readings lie within 0.05 in.
  void SettleNeedle();
  // The needle into `curpos` without moving the View.
  void ReadNeedle();
  // Whether the View keeps the needle in its middle in this mode and step.
  bool FollowsNeedle() const;
  // The View on the needle unless the operator zoomed.
  void CenterOnNeedle();
  // The endings of a move; each gives false.
  bool EndStopped();
  bool EndNotReady();
  bool EndObstruction();
  bool LagsBehind();
  bool Arrive(entities::Point p);
  // The work loop's steps of the waiting, holding and travelling modes.
  bool MainsLost();
  void HoldPosition();
  void WaitReleased();
  void Travel();
  void FollowRestartPoint();
  void ServeLocks();
  void FollowClipLine();
  // `value` for the clip line `line`, kept off the tweak reference point.
  double TweakHold(int line, double value);
  static bool Horizontal(int line);
  static double ClipLine(int line);
  // Sets one line, held 0.5 in from the opposite one.
  static void SetClipLine(int line, double value);
  // The needle's coordinate across the line: y for bottom and top, else x.
  float NeedleAcross(int line) const;
  // Steps of a visit's start.
  void ResetVisit();
  void RestorePosition();
  void LoadMachineSettings();
  // The path's total X and Y travel, for the log.
  void LogTravel();
  // The Sewing state: one regulation period, and what it meets.
  void SewPeriod();
  void ShowReadOuts();
  void RegulateSpeed();
  bool InSlowZone() const;
  bool SendTarget();
  // The target and the needle into the ring of the last 500.
  void LogTarget();
  void WriteTargetLog(const char* path) const;
  bool MarkerReached();
  void Obstructed();
  bool Dwell(float nextdwellpointin);
  void TransitionPoint(float nextdwellpointin);
  void JumpStitchStep();
  void TieOffStep();
  void EndOfPath();
  void FinishSound();
  // The single stitch that secures the thread, a real one when configured.
  void SecuringStitch(unsigned pause);
  // The run controls' common ending: the panel, a short wait, taps dropped.
  bool Finish();
  // The common end of Continue; `clearobstruction` clears the obstruction sum first.
  bool ContinueFinish(bool clearobstruction);
  bool ConfirmRealign();
  void ContinueAfterAdjust();
  void Pause();
  void Coast(float stopat);
  void DrainQueue(float stopmachineat, float until);
  bool LeaveForSequence();
  void Autosave();
  // Leaves for the sequence screen when the path was sewn to its end.
  bool LeaveIfPathSewn();
  bool CancelAdvance(bool marked);
  typedef int (MicroComm::*DriveCommand)();
  void ToggleLock(bool& lock, bool& moving, DriveCommand drop, DriveCommand hold, DriveCommand lift,
                  DriveCommand release);
  // The undo button's caption, shown while there is a level to undo.
  void ShowUndoLevel();
  // `p` moved onto the clip rectangle in force when outside it.
  entities::Point InsideClip(entities::Point p);
  void ClipToUnsewnPath();
  // The picked line, or else the pause marker, moved by `step` inches.
  void ArrowPress(float step);
  // The snap button up, usable only with the motors connected.
  void EnableSnap();
  void PickReference(int x, int y, bool snaptoreference);
  void PressInAdjust(int x, int y);
  void ToggleMarker();
  void DragLine(int x, int y);
  void DragMarker(int x, int y);
  void DrawObstructionTest();
  void DrawModeTargets();
  void DrawPauseMarker();
  void DrawClipLines();
  void DrawTrace();
  void CreateButtons();
  void CreateLabels();
  void CreateSettings();
  void LoadSettings();
  void ShowProgress();
  void ShowModeButtons();
  void ShowInstructions();
  void SetToolbarFlags();
  void UpdateMarking();
};
