// The adjust mode: entering it, switching between clipping and tweaking,
// and moving the picked clip line with the arrows, the distance editor or
// the needle.
#include <cmath>
#include <cstdio>
#include <iostream>
#include <string>

#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/MessageBox.h"
#include "gui/widgets/SettingsWidget.h"
#include "model/QuiltManager.h"
#include "motion/MicroComm.h"
#include "screens/sewing/SewQuilt.h"
#include "view/View.h"

using gui::widgets::Button;
using namespace StitchModeEnums;

namespace {

// One press of an arrow moves a line or the pause marker this far.
const float kArrowStep = 0.05f;
// Editor changes below this are steps of it, not typed values.
const float kEditorStep = 0.06f;

}  // namespace

// Enters the adjust mode with the motors released. It takes the needle position as the tweak
// reference, normalises the stored transition type and keeps only the newest clip block. It then
// fits the view to the rectangle and builds the path at once, so the first line drag starts from a
// current sequence.
bool SewQuilt::ClipClick(Button*) {
  printf("SewQuilt::ClipClick()\n");
  DideveRid& app = *Glob::app;
  SequenceManager& seq = Sequence();
  snaptoneedle = incremental = false;
  markon = app.ReadInt("pausemarker") == 1;
  Glob::micro->ReleaseMotors();
  SetMode(StitchMode::Clip);
  showdwellbut = false;
  UpdateView();
  UpdateCurPos();
  // Taken after UpdateCurPos so that TweakHold measures its 0.1 in clearance from the needle's
  // present position, not a stale one.
  seq.tweakref = curpos;
  // OnMouseButtonUp compares the clamped sewing point with this one and drops the sewing position
  // when they differ by more than 0.05.
  savedcurpos = seq.PointAtDistance(curdistance);
  HideWidget("SewQuilt.ok.but", false);

  const std::string stored = app.ReadStr("pattern.clippingtransitiontype", "");
  // Any stored value other than the two named types, including an empty or missing key, becomes
  // "Continuous", and the result is written back, so the key ends up holding one of the three.
  transtypesw->SetValString(stored == "Tie-Off" || stored == "Jumpstitch" ? stored : "Continuous", true, false);
  transtypesw->Update();
  app.SetStr("pattern.clippingtransitiontype", transtypesw->GetValString());
  standardthressw->SetVal(app.ReadFloat("pattern.blockclipautojumpstitchcutoffdist"), true, false);
  // The jump-stitch threshold only matters for the non-continuous transitions, so it is shown just
  // for those.
  if (transtypesw->GetValString() == "Continuous")
    HideWidget("SewQuilt.standardthres.sw", false);
  else
    ShowWidget("SewQuilt.standardthres.sw", false);

  // Only the last block survives, so undo starts from the rectangle in force now; three blocks,
  // for example, leave one.
  if (seq.clipblocks.size() > 1) seq.clipblocks.erase(seq.clipblocks.begin(), seq.clipblocks.end() - 1);
  if (seq.tweak) ClipToUnsewnPath();
  double top, right, bottom, left;
  seq.GetAllClips(top, right, bottom, left);
  // The view is refitted unless adjust.applyzoomlock is 0 or more and zoomlock is exactly 1, and
  // only when a view exists.
  if (!(app.ReadInt("adjust.applyzoomlock") >= 0 && app.ReadInt("zoomlock") == 1) && Glob::view)
    Glob::view->CalcDisplay(float(left), float(bottom), float(right - left), float(top - bottom), true, 10);
  seq.GenerateSequence();
  sequpdate = false;
  UpdateView();
  RedrawView();
  Glob::ifmgr->PurgeEvents();
  return true;
}

// The rectangle on the extent of the part of the path still to sew.
void SewQuilt::ClipToUnsewnPath() {
  SequenceManager& seq = Sequence();
  seq.GetCurLimits();
  seq.SetAllClips(seq.maxy, seq.maxx, seq.miny, seq.minx);
}

// A switch away from clip mode after a line was moved asks first. Cancel puts the switch back to
// "Clip" and returns 0 with nothing else changed.
int SewQuilt::AdjustModeChange(std::string newval, std::string) {
  SequenceManager& seq = Sequence();
  {
    gui::widgets::MessageBox box("TweakClick", true);
    if (clipmoved && !seq.tweak &&
        box.Popup("WARNING: Previous clipping will be lost.", "Do you want to continue?", "Cancel", "Continue", "") ==
            "Cancel") {
      adjustmodesw->SetValString("Clip", true, false);
      adjustmodesw->Update();
      return 0;
    }
  }
  // Set before InitClips, because its margin depends on the mode: 1 in when clipping, 0.01 in when
  // tweaking.
  seq.tweak = newval == "Tweak";
  InitClips();
  stopatpoint = false;
  pausedist = -1;
  FindFirstStop();
  marking = snaptoneedle = false;
  for (const char* child : {"SewQuilt.distance.sw", "SewQuilt.cursnap.but", "SewQuilt.adjustundo.but"})
    HideWidget(child, false);
  // The extent taken next is that of the path before stretching.
  seq.tweak = false;
  seq.SetTainted();
  seq.GenerateSequence();
  // Restored after the plain generation and tainted again, so the next generation uses the chosen
  // mode.
  seq.tweak = newval == "Tweak";
  seq.SetTainted();
  Glob::app->SetInt("tweak", seq.tweak ? 1 : 0);
  adjustmodesw->SetValString(seq.tweak ? "Tweak" : "Clip", true, false);
  adjustmodesw->SetVisible(true, false);
  // Tweaking narrows the rectangle to the unsewn part of the path just generated. Clipping instead
  // rebuilds it from the patterns after the view update.
  if (seq.tweak) ClipToUnsewnPath();
  UpdateView();
  if (!seq.tweak) InitClips();
  seq.ResetClipBlocks();
  return 1;
}

// A run of presses shares one undo level; snapping ends.
void SewQuilt::OnLeftClick() { ArrowPress(-kArrowStep); }
void SewQuilt::OnRightClick() { ArrowPress(kArrowStep); }
// Up acts like right and down like left, each moving by 0.05.
void SewQuilt::OnUpClick() { OnRightClick(); }
void SewQuilt::OnDownClick() { OnLeftClick(); }

// With no line picked, the step moves the pause marker's x and the first stop is searched again.
// Otherwise the picked line moves by the step and is then held by TweakHold. For example, a left
// line at 5.00 with a reference x of 5.1 moves to 5.05, and the hold brings it back to 5.0.
void SewQuilt::ArrowPress(float step) {
  if (clipselected == kNoLine) {
    pausemark += step;
    FindFirstStop();
    return;
  }
  SequenceManager& seq = Sequence();
  // incremental is cleared by InitClips and AdjustUndoClick, so the first press after either opens
  // a new undo level.
  if (!incremental) seq.PushClipBlock();
  incremental = true;
  ShowUndoLevel();
  snaptoneedle = false;
  ShowWidget("SewQuilt.cursnap.but", false);
  EnableSnap();
  clipmoved = true;
  SetClipLine(clipselected, ClipLine(clipselected) + step);
  const double line = ClipLine(clipselected);
  SetClipLine(clipselected, TweakHold(clipselected, line));
  distancefromneedle = float(line) - NeedleAcross(clipselected);
  distancesw->SetVal(std::fabs(distancefromneedle), true, true);
  marking = false;
  showauxkeypad = false;
  distancesw->SetActive(false, true);
  UpdateView();
  stopatpoint = false;
  pausedist = -1;
  // Generated here and sequpdate cleared, so the following OnMouseButtonUp does not generate it a
  // second time.
  seq.GenerateSequence();
  sequpdate = false;
  Glob::ifmgr->PurgeEvents();
  FindFirstStop();
}

// The snap button is reset to inactive and is enabled only while the motors are connected;
// otherwise it is disabled with the reason shown.
void SewQuilt::EnableSnap() {
  SetActiveWidget("SewQuilt.cursnap.but", false, false);
  if (MotorsConnected())
    EnableButton("SewQuilt.cursnap.but", false);
  else
    DisableButton("SewQuilt.cursnap.but", "Motors are not connected.", "", false);
}

// The picked line keeps its side of the needle at the new distance.
int SewQuilt::DistanceChange(float newval, float oldval, bool major) {
  std::cout << "SewQuilt::DistanceChange(newval: " << double(newval) << ", oldval: " << double(oldval)
            << ", major: " << (major ? "true" : "false") << ")\n";
  SequenceManager& seq = Sequence();
  // Undo blocks and regeneration happen only while the operator is using the editor. Calls made
  // while it is inactive only move the line and the shown value.
  const bool editing = distancesw->IsActive();
  if (editing) {
    // A change below 0.06 counts as an editor step and shares the current run's undo level. For
    // example, 1.00 to 1.05 is a step, while 1.00 to 2.50 is typed and gets its own level.
    if (std::fabs(newval - oldval) < kEditorStep) {
      if (!incremental) seq.PushClipBlock();
      incremental = true;
    } else {
      seq.PushClipBlock();
    }
    UpdateView();
  }
  if (clipselected != kNoLine) {
    const float needle = NeedleAcross(clipselected);
    // The line stays on its side of the needle. With the needle at 10, a line at 8 and a value of
    // 3, it goes to 7. A line exactly on the needle counts as below it.
    const double line = ClipLine(clipselected) - needle > 0 ? needle + newval : needle - newval;
    const double held = TweakHold(clipselected, line);
    // A held line reports its real offset. With the needle at 10 and the line held at 9.9, the
    // value becomes -0.1, which is shown as 0.1.
    if (held != line) newval = float(held - needle);
    SetClipLine(clipselected, held);
  }
  distancesw->SetVal(std::fabs(newval), true, true);
  if (editing) seq.GenerateSequence();
  showkeypad = false;
  win->SetVisible(true, false);
  return 0;
}

// Snaps once. Further taps return false until ArrowPress, AdjustModeChange or a settings
// activation clears snaptoneedle. Each accepted snap pushes its own undo level.
bool SewQuilt::CurSnapClick(Button*) {
  if (snaptoneedle) return false;
  snaptoneedle = true;
  Sequence().PushClipBlock();
  SetTextWidget("SewQuilt.adjustundo.but", UndoLevel(), false);
  SetActiveWidget("SewQuilt.cursnap.but", true, false);
  HideWidget("SewQuilt.distance.sw", false);
  UpdateCurPos();
  clipmoved = true;
  // Only the picked line moves, to the needle's y for a horizontal line or its x for a vertical
  // one.
  SetClipLines(curpos.x, curpos.y);
  Sequence().GenerateSequence();
  RedrawView();
  stopped = false;
  return true;
}
