// What the control panel shows in each mode of the step machine.
#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <string>

#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/SettingsWidget.h"
#include "model/QuiltManager.h"
#include "screens/sewing/SewQuilt.h"
#include "view/View.h"

using namespace StitchModeEnums;

namespace {

// UpdateView indexes this by stitchmode, so the names must follow the order of the StitchMode
// enum, one for each of its 17 modes.
const char* const kModeNames[] = {
    "Sewing",      "IdlingHold",       "IdlingReleased",      "MoveToPoint",   "MoveToPointAndStart", "JumpStitch",
    "TieOff",      "Finished",         "BumpDetected",        "ThreadBreakDetected", "LimitDetected", "Restart",
    "ReAlign",     "Clip",             "Stopped",             "Advance",       "MoveReference"};
// Indexed by stitchmodeb, so it must follow the order of the StitchModeB steps.
const char* const kStepNames[] = {"A", "B", "C", "D", "E"};

// Every widget whose showing depends on the mode, hidden first by UpdateView.
const char* const kModeWidgets[] = {
    "zoom.label",    "config.but",     "markalign.but",      "completed.label",  "time.label",     "regulator.label",
    "continue.but",  "go.but",         "instructions.label", "instructions1.label", "maxdown.but", "maxspeed.label",
    "maxup.but",     "mindown.but",    "minspeed.label",     "minup.but",        "ok.but",         "pause.but",
    "stop.but",      "clip.but",       "realign.but",        "realign2.but",     "restart.but",    "sew.but",
    "back.but",      "help.but",       "manualmode.but",     "hlock.but",        "vlock.but",      "standardthres.sw",
    "transtype.sw",  "adjustundo.but", "finished.but",       "adjustmode.sw",    "distance.sw",    "cursnap.but",
    "refmove.but"};

// Reason shown on buttons that are disabled while the motors are not connected.
const char kNotConnected[] = "Motors are not connected.";

// Every widget of this screen is named under the "SewQuilt." prefix; Widget("ok.but") gives
// "SewQuilt.ok.but".
std::string Widget(const char* child) { return std::string("SewQuilt.") + child; }

// Null when there is no quilt manager yet, so callers that check it can skip their work instead of
// dereferencing.
SequenceManager* SequenceOrNull() { return Glob::qmgr ? Glob::qmgr->seqmgr.get() : nullptr; }

// Linear search, which is enough for the few modes listed at each call.
bool In(SewQuilt::StitchMode mode, std::initializer_list<SewQuilt::StitchMode> modes) {
  return std::find(modes.begin(), modes.end(), mode) != modes.end();
}

}  // namespace

// Counts the dwell points lying strictly beyond curdistance and divides that count by a divisor
// for each level. upper_bound needs dwellpoints sorted by distance, and a point exactly at
// curdistance is not counted. For example, 60 points ahead at Dwell2 give 60 / 200 = 0.3, and with
// dwell off they give 60 / 600 = 0.1.
float SewQuilt::DwellTime() {
  const SequenceManager* seq = SequenceOrNull();
  if (!seq) return 0;
  const std::vector<SequencePoint>& dwells = seq->dwellpoints;
  const float from = curdistance;
  const auto beyond = std::upper_bound(dwells.begin(), dwells.end(), from,
                                       [](float d, const SequencePoint& p) { return d < p.distance; });
  const float ahead = float(dwells.end() - beyond);
  switch (curdwellmode) {
    case Dwell1:
      return ahead / 300;
    case Dwell2:
      return ahead / 200;
    case Dwell3:
      return ahead / 150;
    case DwellOff:
      break;
  }
  // Reached only by DwellOff, which breaks out of the switch.
  return ahead / 600;
}

// The undo level is the clip block count less one, since the first block is the base that cannot
// be undone. One block gives "Undo (0)", and so does a missing sequence.
std::string SewQuilt::UndoLevel() {
  const SequenceManager* seq = SequenceOrNull();
  const int level = seq ? int(seq->clipblocks.size()) - 1 : 0;
  char text[32];
  snprintf(text, sizeof text, "Undo (%d)", level);
  return text;
}

// Every mode-dependent widget is hidden first, then each helper shows only what the current mode
// and step need, in this order: title, toolbar flags, progress, buttons, marker state, then
// instructions. A widget shown by a helper therefore never stays visible from an earlier mode. The
// Clip mode name is not printed.
void SewQuilt::UpdateView() {
  printf("............SewQuilt::UpdateView()\n");
  if (stitchmode != StitchMode::Clip) printf("StitchMode::%s\n", kModeNames[stitchmode]);
  printf("StitchModeB::%s\n\n", kStepNames[stitchmodeb]);
  for (const char* child : kModeWidgets) HideWidget(Widget(child), false);

  // Later checks override earlier ones, so the mode titles take precedence over the Preview or Sew
  // Quilt default.
  std::string title = InPreview() ? "Preview Mode" : "Sew Quilt";
  if (stitchmode == StitchMode::Restart) title = "Restart Stitching";
  if (stitchmode == StitchMode::ReAlign)
    title = stitchmodeb == StitchModeB::C ? "Manual Mode" : "Realign Quilt";
  if (stitchmode == StitchMode::Clip) title = "Adjust Sequence";
  if (stitchmode == StitchMode::MoveReference) title = "Move Reference";
  SetTextWidget(Widget("title.label"), title, false);

  // Runs before ShowModeButtons and UpdateMarking, which read and adjust the flags set here.
  SetToolbarFlags();
  if (In(stitchmode, {StitchMode::Sewing, StitchMode::IdlingHold, StitchMode::IdlingReleased,
                      StitchMode::MoveToPointAndStart}))
    ShowProgress();
  ShowModeButtons();
  UpdateMarking();
  ShowInstructions();
  if (win) win->Update();
}

// Only the listed modes get the zoom and grid buttons. Outside them, zoom is forced off and the
// up/down arrows are hidden. In ReAlign, step B turns zoom on when realignzoom is set, step C
// shows the lock buttons, and every other step turns zoom off.
void SewQuilt::SetToolbarFlags() {
  const bool toolbar = In(stitchmode, {StitchMode::Sewing, StitchMode::IdlingHold, StitchMode::JumpStitch,
                                       StitchMode::IdlingReleased, StitchMode::Restart, StitchMode::Clip,
                                       StitchMode::ReAlign});
  showzoombut = showgridbut = toolbar;
  if (!toolbar) showupdown = false;
  if (In(stitchmode, {StitchMode::IdlingReleased, StitchMode::Restart, StitchMode::Clip})) curzoomstate = ZoomOff;
  if (stitchmode == StitchMode::ReAlign) {
    if (stitchmodeb == StitchModeB::B) {
      if (realignzoom) curzoomstate = ZoomOn;
    } else if (stitchmodeb == StitchModeB::C) {
      ShowWidget(Widget("hlock.but"), false);
      ShowWidget(Widget("vlock.but"), false);
    } else {
      curzoomstate = ZoomOff;
    }
  }
  if (!toolbar) curzoomstate = ZoomOff;
  const bool basting = stitchmode == StitchMode::ReAlign && stitchmodeb == StitchModeB::C;
  // Trace, marker and dwell buttons follow the zoom button, except in basting (ReAlign step C),
  // where all three are off even though the toolbar shows.
  showtrace = showmarkbut = showdwellbut = showzoombut && !basting;
}

// The remaining length, and the remaining time while the speed is nearly
// constant; with no speed or no path there is no time to tell.
void SewQuilt::ShowProgress() {
  // Distances are in inches here: 0.0254 turns them into metres and /36 into yards. A remaining
  // 360 prints as 9.1m or 10.0yd.
  const float remaining = PathLength() - curdistance;
  char text[64];
  if (metric)
    snprintf(text, sizeof text, "Remaining Length: %.1fm", remaining * 0.0254);
  else
    snprintf(text, sizeof text, "Remaining Length: %.1fyd.", remaining / 36);
  SetTextWidget(Widget("completed.label"), text, false);
  ShowWidget(Widget("completed.label"), false);
  for (const char* child : {"maxdown.but", "maxup.but", "maxspeed.label", "mindown.but", "minup.but", "minspeed.label"})
    ShowWidget(Widget(child), false);
  UpdateSpeedLabels();
}

void SewQuilt::ShowModeButtons() {
  const StitchMode m = stitchmode;
  const StitchModeB b = stitchmodeb;
  const bool idle = In(m, {StitchMode::IdlingHold, StitchMode::IdlingReleased});
  if (idle || (m == StitchMode::TieOff && b == StitchModeB::A)) ShowWidget(Widget("go.but"), false);
  if (idle || In(m, {StitchMode::ReAlign, StitchMode::Clip})) ShowWidget(Widget("config.but"), false);
  if ((m == StitchMode::Restart && b == StitchModeB::A) || (m == StitchMode::ReAlign && b == StitchModeB::B) ||
      m == StitchMode::MoveReference)
    ShowWidget(Widget("ok.but"), false);

  const bool connected = MotorsConnected();
  if (m == StitchMode::Clip) {
    SetTextWidget(Widget("continue.but"), "Finished", false);
    ShowWidget(Widget("continue.but"), false);
    const SequenceManager* seq = SequenceOrNull();
    const bool tweak = seq && seq->tweak;
    // In tweak adjusting only the reference-move button shows, and it is enabled only with the
    // motors connected. Otherwise the threshold and transition-type editors show, and the
    // threshold is hidden again when the transition type is Continuous.
    if (tweak) {
      ShowWidget(Widget("refmove.but"), false);
      if (connected)
        EnableButton(Widget("refmove.but"), false);
      else
        DisableButton(Widget("refmove.but"), kNotConnected, "", false);
    } else {
      ShowWidget(Widget("standardthres.sw"), false);
      ShowWidget(Widget("transtype.sw"), false);
      if (transtypesw->GetValString() == "Continuous") HideWidget(Widget("standardthres.sw"), false);
    }
    adjustmodesw->SetValString(tweak ? "Tweak" : "Clip", false, false);
    ShowWidget(Widget("adjustmode.sw"), false);
    SetTextWidget(Widget("adjustundo.but"), UndoLevel(), false);
    // Undo, current-snap and distance need at least two clip blocks, that is one undo level.
    // Current-snap also needs a selected line, and distance shows only when not snapping to the
    // needle.
    if (!seq || seq->clipblocks.size() < 2) {
      for (const char* child : {"adjustundo.but", "cursnap.but", "distance.sw"}) HideWidget(Widget(child), false);
    } else {
      ShowWidget(Widget("adjustundo.but"), false);
      if (clipselected != -1) {
        ShowWidget(Widget("cursnap.but"), false);
        if (!snaptoneedle) ShowWidget(Widget("distance.sw"), false);
      }
    }
  }
  if (m == StitchMode::Sewing) ShowWidget(Widget("pause.but"), false);
  if (In(m, {StitchMode::MoveToPoint, StitchMode::MoveToPointAndStart, StitchMode::JumpStitch}) ||
      (m == StitchMode::TieOff && b == StitchModeB::B))
    ShowWidget(Widget("stop.but"), false);
  // Bump and emergency stop count as halted: from them, and from idling, the head can be realigned
  // or clipped.
  const bool halted = In(m, {StitchMode::BumpDetected, StitchMode::Stopped});
  if (idle || halted || In(m, {StitchMode::ThreadBreakDetected, StitchMode::LimitDetected}))
    ShowWidget(Widget("restart.but"), false);
  if (idle || halted) {
    ShowWidget(Widget("realign.but"), false);
    // Clipping is not offered in preview.
    if (!InPreview()) ShowWidget(Widget("clip.but"), false);
  }
  if (m == StitchMode::TieOff) ShowWidget(Widget("realign2.but"), false);
  if (m == StitchMode::ReAlign && b == StitchModeB::A) {
    ShowWidget(Widget("manualmode.but"), false);
    ShowWidget(Widget("markalign.but"), false);
    SetTextWidget(Widget("continue.but"), "Continue", false);
    ShowWidget(Widget("continue.but"), false);
    for (const char* child : {"markalign.but", "manualmode.but"}) {
      if (connected)
        EnableButton(Widget(child), false);
      else
        DisableButton(Widget(child), kNotConnected, "", false);
    }
  }
  if (m == StitchMode::ReAlign && b == StitchModeB::C) ShowWidget(Widget("finished.but"), false);
  // Back and help are offered in every mode where the head is not moving on its own.
  if (idle || In(m, {StitchMode::TieOff, StitchMode::BumpDetected, StitchMode::ThreadBreakDetected,
                     StitchMode::LimitDetected, StitchMode::ReAlign, StitchMode::Clip, StitchMode::Stopped})) {
    ShowWidget(Widget("back.but"), false);
    ShowWidget(Widget("help.but"), false);
  }
  if (m == StitchMode::Restart) {
    ShowWidget(Widget("help.but"), false);
    // A restart entered from clipping gets no back button.
    if (!cliprestart) ShowWidget(Widget("back.but"), false);
  }
}

// In Clip with the marker on and no pause point set (pausedist at -1, firststop still unset above
// 9999), stopatpoint is cleared and a stop is looked for again. marking then follows whether a
// pause distance exists.
void SewQuilt::UpdateMarking() {
  if (stitchmode == StitchMode::Clip && markon) {
    if (pausedist < 0 && firststop > 9999) {
      stopatpoint = pausedist > -1;
      FindFirstStop();
    }
    marking = pausedist > -1;
    showmarkbut = true;
  } else if (stitchmode == StitchMode::Clip) {
    marking = false;
    showmarkbut = true;
    // Left/right arrows stay only while clipselected is 1 or 2.
    if (clipselected != 1 && clipselected != 2) showleftright = false;
  } else {
    marking = false;
    // Outside Clip, the marker button stays only when the pausemarker setting is exactly 1.
    if (!Glob::app || Glob::app->ReadInt("pausemarker") != 1) showmarkbut = false;
  }
  if (InPreview()) showmarkbut = false;
}

// Clears the second line and sets the first to a single space, then each mode writes its own text.
// Most modes also set subscreen. Modes without a case keep the space and leave subscreen as it
// was.
void SewQuilt::ShowInstructions() {
  const std::string first = Widget("instructions.label"), second = Widget("instructions1.label");
  SetTextWidget(second, "", false);
  SetTextWidget(first, " ", false);
  const StitchModeB b = stitchmodeb;
  switch (stitchmode) {
    case StitchMode::Sewing:
      SetTextWidget(first, "", false);
      break;
    case StitchMode::IdlingReleased:
      SetTextWidget(first, InPreview() ? "Touch 'Start' to start preview." : "Pull up and secure bobbin thread.",
                    false);
      subscreen = InPreview() ? "Preview" : "Pullup";
      break;
    case StitchMode::MoveToPoint:
      SetTextWidget(first, "Moving to start point, please wait...", true);
      break;
    case StitchMode::JumpStitch:
      SetTextWidget(first, "Performing automatic jump stitch...", false);
      break;
    case StitchMode::TieOff:
      if (b == StitchModeB::A) {
        SetTextWidget(first, "Cut the threads and touch START.", true);
        subscreen = "TieOff";
      } else {
        SetTextWidget(first, "", false);
      }
      break;
    case StitchMode::Finished:
      SetTextWidget(first, "Sewing finished.", false);
      break;
    case StitchMode::BumpDetected:
      SetTextWidget(first, markreached ? "Pause Marker reached." : "Obstruction detected.", false);
      // markreached is cleared after use, so the pause-marker message shows once and the next bump
      // reads as an obstruction.
      subscreen = markreached ? "Markreached" : "Obstruction";
      markreached = false;
      break;
    case StitchMode::ThreadBreakDetected:
      SetTextWidget(first, "Thread break detected.", false);
      subscreen = "ThreadBreak";
      break;
    case StitchMode::LimitDetected:
      SetTextWidget(first, "Limit switch detected.", false);
      subscreen = "Limit";
      break;
    case StitchMode::Restart:
      SetTextWidget(first, "Move the needle to the restart location", false);
      SetTextWidget(second, "and touch 'OK'.", false);
      subscreen = "Restart";
      break;
    case StitchMode::ReAlign:
      if (b == StitchModeB::A) {
        SetTextWidget(first, "Touch a reference point on the screen.", false);
        subscreen = "SelectRefpoint";
      } else if (b == StitchModeB::B) {
        SetTextWidget(first, "Move the needle to the location of the", false);
        SetTextWidget(second, "reference point and touch 'OK'.", false);
        subscreen = "MoveToRefpoint";
      } else if (b == StitchModeB::C) {
        SetTextWidget(first, "", false);
        SetTextWidget(second, "", false);
        subscreen = "BastingMode";
      }
      break;
    case StitchMode::Clip: {
      // Any pausemarker value of 1 or more mentions the marker line in the instructions.
      const bool marker = Glob::app && Glob::app->ReadInt("pausemarker") >= 1;
      SetTextWidget(first, marker ? "Touch a dashed line or the marker line" : "Touch a dashed line and drag it",
                    false);
      ShowWidget(first, false);
      SetTextWidget(second, marker ? "and drag it to the desired position." : "to the desired position.", false);
      subscreen = "Clip";
      break;
    }
    case StitchMode::Stopped:
      SetTextWidget(first, "Emergency stop.", false);
      subscreen = "Stopped";
      break;
    case StitchMode::MoveReference:
      SetTextWidget(first, "Move the needle to the tweak reference location", false);
      SetTextWidget(second, "and touch 'OK'.", false);
      subscreen = "MoveReference";
      adjustmodesw->SetActive(false, false);
      break;
    case StitchMode::IdlingHold:
    case StitchMode::MoveToPointAndStart:
    case StitchMode::Advance:
      break;
  }
}

// Frames the union of the clip box, the quilt's extent and, when the marker is on and set, the
// pause mark's x. With a clip box from 0 to 50, a quilt from 2 to 60 and pausemark -1, it frames
// -1 to 60 across. A clip block is pushed first if none exists, so the clip getters have a block
// to read.
void SewQuilt::ZoomFull() {
  SequenceManager* seq = SequenceOrNull();
  if (!seq || !Glob::view) return;
  // The clip getters read the last clip block, so at least one must exist.
  if (seq->clipblocks.empty()) seq->PushClipBlock();
  float left = float(seq->GetLeftClip()), bottom = float(seq->GetBottomClip());
  float right = float(seq->GetRightClip()), top = float(seq->GetTopClip());
  // CalcDimensions is called here so the minx, miny, maxx and maxy read below reflect the quilt as
  // it is now.
  Glob::qmgr->CalcDimensions();
  left = std::min(left, Glob::qmgr->minx);
  bottom = std::min(bottom, Glob::qmgr->miny);
  right = std::max(right, Glob::qmgr->maxx);
  top = std::max(top, Glob::qmgr->maxy);
  if (markon && pausemark < 10000) {
    left = std::min(left, pausemark);
    right = std::max(right, pausemark);
  }
  Glob::view->CalcDisplay(left, bottom, right - left, top - bottom, true, 10);
}

// While zoomed, the instructions give way to the zoom label and the adjust-mode editor is
// deactivated.
void SewQuilt::OnZoomOn() {
  HideWidget(Widget("instructions.label"), false);
  HideWidget(Widget("instructions1.label"), false);
  ShowWidget(Widget("zoom.label"), false);
  adjustmodesw->SetActive(false, false);
}

void SewQuilt::OnZoomOff() {
  ShowWidget(Widget("instructions.label"), false);
  ShowWidget(Widget("instructions1.label"), false);
  HideWidget(Widget("zoom.label"), false);
}
