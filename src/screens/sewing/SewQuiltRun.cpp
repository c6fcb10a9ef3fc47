// The operator's run controls: start, pause and resume, stop, restart,
// confirm, back, and the autosave when the screen is left.
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/MessageBox.h"
#include "model/QuiltManager.h"
#include "motion/MicroComm.h"
#include "mrlib/filesystem.h"
#include "screens/sewing/SewQuilt.h"
#include "screens/base/WorkInProgress.h"
#include "view/View.h"

namespace fs = mrlib::filesystem;
using entities::Point;
using gui::widgets::Button;
using namespace StitchModeEnums;

namespace {

// Folder for the autosave of a quilt whose name begins with "UNSAVED"; after a successful write,
// Autosave leaves kUnsavedFile as its only entry.
const char kSewUnsavedFolder[] = "userdata/quilts/UNSAVED";
const char kUnsavedFile[] = "UNSAVED.vlp";

// True only when stat succeeds and the entry is a directory, so a plain file with this name counts
// as missing.
bool FolderExists(const char* path) {
  struct stat st;
  return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

// The folder, made (with its parents) when missing.
bool EnsureFolder(const char* path) {
  // An existing folder is accepted as it is; its permissions are not changed.
  if (FolderExists(path)) return true;
  printf("fs::create_directory(%s/)\n", path);
  std::error_code error;
  // The error_code overload reports a failure in `error` instead of throwing.
  std::filesystem::create_directories(path, error);
  if (error) return false;
  // This call may overwrite `error` and is not checked: the answer comes from the fresh existence
  // check below, so a folder that was made counts even if setting 0755 failed.
  std::filesystem::permissions(path, std::filesystem::perms(0755), error);
  return FolderExists(path);
}

// Does nothing when there is no view to show the message on.
void TellNotSaved() {
  if (Glob::view) Glob::view->FlashMessage("The quilt could not be saved.", 3000, 30);
}

}  // namespace

// Shared tail of PauseGoClick: redraw, wait, then purge events so presses queued while the state
// changed are not handled afterwards.
bool SewQuilt::Finish() {
  UpdateView();
  Wait(500000);
  Glob::ifmgr->PurgeEvents();
  return true;
}

// Starts the run from the start of the path: distance, speed and the obstruction accumulator go to
// zero, and the head first moves to the first point of the sequence.
bool SewQuilt::SewClick(Button*) {
  printf("SewQuilt::SewClick()\n");
  curdistance = curspeed = bumpacc = 0;
  // With an empty sequence, `desired` keeps its old value.
  if (!Sequence().sequence.empty()) desired = Sequence().sequence.front();
  SetMode(StitchMode::MoveToPointAndStart);
  Glob::micro->HoldMotors();
  Glob::micro->Synchronize();
  UpdateView();
  Glob::ifmgr->PurgeEvents();
  RedrawView();
  return true;
}

// One button with four meanings, chosen by the mode: pause while sewing, resume while held, move
// to the path and start after a release, or go on after a tie-off. In any other mode it only does
// the shared Finish.
bool SewQuilt::PauseGoClick(Button*) {
  printf("SewQuilt::PauseGoClick()\n");
  MicroComm& micro = *Glob::micro;
  SequenceManager& seq = Sequence();
  switch (stitchmode) {
    case StitchMode::Sewing:
      Pause();
      curspeed = 0;
      RedrawView();
      break;
    case StitchMode::IdlingHold:
      SetMode(StitchMode::Sewing);
      bumpacc = 0;
      micro.DropMotors();
      micro.Synchronize();
      break;
    case StitchMode::IdlingReleased:
      // The head may have been moved by hand, so the start of the move is read from the board.
      micro.GetXY(&startpoint.x, &startpoint.y);
      // Without motors the head is put directly on the path point at curdistance.
      if (!MotorsConnected()) {
        curpos = desired = startpoint = seq.PointAtDistance(curdistance);
        seq.curdistance = curdistance;
      }
      movefrom = lasttarget = startpoint;
      // More than 1.0 away from the target, for example 2.5, the head travels there first. Within
      // 1.0, for example 0.4, it moves and starts sewing in one mode.
      SetMode(startpoint.DistanceTo(desired) > 1.0f ? StitchMode::MoveToPoint : StitchMode::MoveToPointAndStart);
      curspeed = 0;
      micro.DropMotors();
      micro.HoldMotors();
      micro.Synchronize();
      break;
    // Goes on at desireddist, the point after the tie-off, and records that point as the quilt
    // manager's reference point.
    case StitchMode::TieOff:
      UpdateCurPos();
      movefrom = lasttarget = startpoint = curpos;
      curdistance = seq.curdistance = desireddist;
      desired = seq.PointAtDistance(desireddist);
      Glob::qmgr->refp = desired;
      Glob::qmgr->refpoint = true;
      micro.DropMotors();
      micro.HoldMotors();
      SetMode(StitchMode::MoveToPoint, StitchModeB::B);
      break;
    default:
      break;
  }
  return Finish();
}

// Pausing holds the head where it stops: at once, or after the quilting
// machine has coasted its stop distance along the path.
void SewQuilt::Pause() {
  // The mode changes first, so the work loop stops issuing Sewing periods while the head is
  // brought to rest.
  SetMode(StitchMode::IdlingHold);
  SequenceManager& seq = Sequence();
  // Without motors there is no coasting: every position snaps to the path point at curdistance.
  if (!MotorsConnected()) {
    curpos = desired = movefrom = lasttarget = startpoint = seq.PointAtDistance(curdistance);
    seq.curdistance = curdistance;
    return;
  }
  MicroComm& micro = *Glob::micro;
  const float stopdistance = Glob::app->ReadFloat("machine.needlestopdist");
  // A stop distance of zero or less stops at once, and the path distance is then found from where
  // the head actually came to rest.
  if (stopdistance <= 0) {
    GetCompletedDist();
    StopMachine(true);
    UpdateCurPos();
    seq.curdistance = seq.FindDistanceFromPoint(curpos, curdistance, 1.0f, false);
    return;
  }
  printf("NEEDLE STOP DISTANCE %.2f\n", stopdistance);
  GetCompletedDist();
  UpdateCurPos();
  // Path distance of the needle now, plus the coast. Example: head at 10.0 on the path with a stop
  // distance of 0.3 gives stopat 10.3.
  const float stopat = seq.FindDistanceFromPoint(curpos, seq.curdistance, 1.0f, false) + stopdistance;
  micro.StopStitching();
  UpdateCurPos();
  // Where the head got to after StopStitching, searched from the distance it had before the stop.
  const float reached = seq.FindDistanceFromPoint(curpos, stopat - stopdistance, 1.0f, false);
  // The targets already planned run past stopat. If the head is short of stopat, the queue is
  // drained up to stopat; if it is already past, it overran and nothing more is sent.
  if (curdistance > stopat) {
    printf("CURDISTANCE > STOPDISTANCE\n");
    if (stopat > reached) {
      printf("EMPTY BUFFER TO STOPDISTANCE\n");
      DrainQueue(0, stopat);
    } else {
      printf("LONG STOP PULSE, OVERRUN\n");
    }
  } else {
    // The planned targets end before stopat, so Coast adds targets up to it and the whole queue is
    // drained.
    printf("NEED TO MOVE MORE\n");
    Coast(stopat);
    DrainQueue(0, -1);
  }
  GetCompletedDist();
  micro.Synchronize();
  micro.HoldMotors();
  Wait(500000);
  SettleNeedle();
  UpdateCurPos();
  // Every position and both distances are reset to where the needle really settled, so resuming
  // starts from there.
  desired = movefrom = lasttarget = startpoint = curpos;
  curdistance = seq.curdistance = seq.FindDistanceFromPoint(curpos, seq.curdistance, 1.0f, false);
}

// Extends the run up to `stopat`, at least at the lowest speed and never
// slower than 0.1 in/s, short of a dwell point closer than one step.
void SewQuilt::Coast(float stopat) {
  MicroComm& micro = *Glob::micro;
  SequenceManager& seq = Sequence();
  do {
    // The speed never drops below minips or kLeastStitchSpeed, so the loop always advances and
    // ends.
    curspeed = std::max(curspeed, std::max(minips, kLeastStitchSpeed));
    // As a do-while, at least one step is taken even when curdistance is already at or past
    // stopat.
    curdistance += curspeed * period;
    const float dwell = seq.NextDwellPointIn(curdistance);
    // Breaks before sending, so a dwell point is never overrun. curdistance has already been
    // advanced by this step.
    if (dwell > 0 && dwell < period * curspeed) break;
    desired = seq.PointAtDistance(curdistance);
    // When the board is not ready, this step's target is skipped, but the distance still advances.
    if (micro.ReadyToSend()) micro.SendXY(desired.x, desired.y);
  } while (curdistance < stopat);
}

bool SewQuilt::StopClick(Button*) {
  StopMachine(false);
  SetMode(StitchMode::Stopped);
  UpdateCurPos();
  RedrawView();
  UpdateView();
  Glob::ifmgr->PurgeEvents();
  return true;
}

// Motors are released so the operator can bring the head to a point. The restart target is the
// path point at curdistance, and restartnext is the point 0.25 further on.
bool SewQuilt::RestartClick(Button*) {
  printf("SewQuilt::RestartClick\n");
  Glob::micro->BeepOff();
  SetMode(StitchMode::Restart);
  Glob::micro->ReleaseMotors();
  bumpacc = 0;
  UpdateView();
  Glob::ifmgr->PurgeEvents();
  restart = Sequence().PointAtDistance(curdistance);
  restartnext = Sequence().PointAtDistance(curdistance + 0.25f);
  restartdist = curdistance;
  return true;
}

// Confirms the step on screen. In MoveReference mode the board position becomes the adjust
// reference and Clip mode begins. In ReAlign mode the counters are preset. Otherwise the head
// moves from where it stands to the point at restartdist.
bool SewQuilt::OkClick(Button*) {
  printf("SewQuilt::OkClick()\n");
  showzoombut = false;
  curzoomstate = ZoomOff;
  MicroComm& micro = *Glob::micro;
  SequenceManager& seq = Sequence();
  if (stitchmode == StitchMode::MoveReference) {
    micro.GetXY(&seq.tweakref.x, &seq.tweakref.y);
    SetMode(StitchMode::Clip);
    UpdateView();
    RedrawView();
    return true;
  }
  if (stitchmode == StitchMode::ReAlign) return ConfirmRealign();
  micro.GetXY(&startpoint.x, &startpoint.y);
  movefrom = lasttarget = startpoint;
  curdistance = restartdist;
  desired = seq.PointAtDistance(curdistance);
  // A confirmed restart is no longer one chosen after an adjustment.
  cliprestart = false;
  SetMode(StitchMode::MoveToPoint, StitchModeB::B);
  seq.curdistance = curdistance;
  UpdateView();
  Glob::ifmgr->PurgeEvents();
  RedrawView();
  micro.HoldMotors();
  return true;
}

// The needle stands on the quilt's point that `restart` names: the counters
// are set to it, so quilt coordinates follow where the quilt now lies.
bool SewQuilt::ConfirmRealign() {
  MicroComm& micro = *Glob::micro;
  SequenceManager& seq = Sequence();
  if (MotorsConnected()) {
    // The board counters are set to the restart coordinates, so reading them back gives the same
    // point as the start of the move.
    micro.PresetCounters(restart.x, restart.y);
    micro.GetXY(&startpoint.x, &startpoint.y);
    SetMode(StitchMode::MoveToPoint, StitchModeB::B);
  } else {
    // Without motors there are no counters: the start is taken from the path and the head stays
    // released.
    startpoint = seq.PointAtDistance(curdistance);
    SetMode(StitchMode::IdlingReleased);
    seq.curdistance = curdistance;
  }
  movefrom = lasttarget = startpoint;
  UpdateView();
  Glob::ifmgr->PurgeEvents();
  UpdateCurPos();
  if (Glob::view)
    Glob::view->CalcDisplay(curpos.x - panwidth / 2, curpos.y - panwidth / 2, panwidth, panwidth, false, 10);
  curzoomstate = ZoomOff;
  RedrawView();
  micro.HoldMotors();
  LeaveIfPathSewn();
  return true;
}

// Where sewing goes on after a tie-off, a restart, a realignment or the
// adjust mode. Only targets, distances and the mode are set here; the work
// loop makes the moves.
bool SewQuilt::ContinueClick(Button*) {
  printf("SewQuilt::ContinueClick\n");
  MicroComm& micro = *Glob::micro;
  switch (stitchmode) {
    // After a tie-off, the run resumes at desireddist, moving from wherever the operator left the
    // head.
    case StitchMode::TieOff:
      curdistance = desireddist;
      micro.GetXY(&startpoint.x, &startpoint.y);
      SetMode(StitchMode::MoveToPointAndStart);
      movefrom = lasttarget = startpoint;
      break;
    case StitchMode::Restart:
      curdistance = restartdist;
      desired = restart;
      micro.HoldMotors();
      micro.GetXY(&startpoint.x, &startpoint.y);
      SetMode(StitchMode::MoveToPoint, StitchModeB::B);
      movefrom = lasttarget = startpoint;
      break;
    // ReAlign only moves on to its substate B with the motors released, so the operator can move
    // the head by hand.
    case StitchMode::ReAlign:
      micro.ReleaseMotors();
      realignzoom = true;
      stitchmodeb = StitchModeB::B;
      break;
    case StitchMode::Clip:
      ContinueAfterAdjust();
      // Passes false, so the obstruction accumulator is kept after an adjustment.
      return ContinueFinish(false);
    default:
      break;
  }
  return ContinueFinish(true);
}

// The accumulator is cleared only when asked; ContinueClick passes true in every mode except Clip.
bool SewQuilt::ContinueFinish(bool clearobstruction) {
  if (clearobstruction) bumpacc = 0;
  UpdateView();
  Glob::ifmgr->PurgeEvents();
  RedrawView();
  return true;
}

// Leaving the adjust mode: the needle goes back to the sewing position on
// the adjusted path, or, when the adjustment moved that position, the
// operator chooses a restart point.
void SewQuilt::ContinueAfterAdjust() {
  MicroComm& micro = *Glob::micro;
  SequenceManager& seq = Sequence();
  HideWidget("SewQuilt.continue.but", false);
  SetTextWidget("SewQuilt.continue.but", "Continue", false);
  // The sequence is rebuilt only when sequpdate is set.
  if (sequpdate) seq.GenerateSequence();
  showupdown = showleftright = false;
  clipselected = kNoLine;
  curdistance = seq.curdistance;
  restart = InsideClip(seq.PointAtDistance(curdistance));
  markon = Glob::app->ReadInt("pausemarker") > 0;
  // Restart from zero when the distance is negative, or when it is positive with no tweak and the
  // sewing point moved more than 0.05 from savedcurpos (for example, by 0.1). A distance of
  // exactly 0 never takes this branch.
  if (curdistance < 0 || (curdistance > 0 && !seq.tweak && restart.DistanceTo(savedcurpos) > 0.05f)) {
    cliprestart = true;
    seq.curdistance = 0;
    SetMode(StitchMode::Restart);
    curdistance = 0;
    micro.ReleaseMotors();
  } else {
    cliprestart = false;
    SetMode(StitchMode::MoveToPoint, StitchModeB::B);
    micro.HoldMotors();
  }
  // The clip blocks are reset after the sequence and the restart point were taken from them.
  seq.ResetClipBlocks();
  desired = restart;
  micro.GetXY(&startpoint.x, &startpoint.y);
  movefrom = lasttarget = startpoint;
}

bool SewQuilt::BackClick(Button*) {
  MicroComm& micro = *Glob::micro;
  micro.BeepOff();
  SequenceManager& seq = Sequence();
  switch (stitchmode) {
    // Each of these alert and waiting modes goes back to the released idle state.
    case StitchMode::TieOff:
    case StitchMode::BumpDetected:
    case StitchMode::ThreadBreakDetected:
    case StitchMode::LimitDetected:
    case StitchMode::Restart:
    case StitchMode::Stopped:
      SetMode(StitchMode::IdlingReleased);
      micro.ReleaseMotors();
      break;
    case StitchMode::ReAlign:
      // In substate C, Back returns to substate A within ReAlign. From other substates it leaves
      // ReAlign without releasing the motors here.
      if (stitchmodeb == StitchModeB::C) {
        micro.DropMotors();
        micro.ReleaseMotors();
        stitchmodeb = StitchModeB::A;
      } else {
        SetMode(StitchMode::IdlingReleased);
      }
      break;
    case StitchMode::Clip:
      // Moved clip lines are discarded only after confirmation. Cancel returns and keeps Clip mode
      // and its adjustments.
      if (clipmoved) {
        gui::widgets::MessageBox box("MBTemp", true);
        if (box.Popup("WARNING: Adjustments will be lost.", "Do you want to continue?", "Cancel", "Continue", "") ==
            "Cancel") {
          Glob::ifmgr->PurgeEvents();
          return true;
        }
        // Drops blocks down to the first one, rebuilding the sequence after each pop. An empty or
        // single-block list is left as it is.
        while (seq.clipblocks.size() > 1) {
          seq.clipblocks.pop_back();
          seq.GenerateSequence();
        }
      }
      // Returns to the sewing position on the restored path, moving from where the head stands.
      curdistance = seq.curdistance;
      restart = desired = seq.PointAtDistance(curdistance);
      micro.GetXY(&startpoint.x, &startpoint.y);
      movefrom = lasttarget = startpoint;
      SetMode(StitchMode::MoveToPoint, StitchModeB::B);
      micro.HoldMotors();
      break;
    default:
      // In any other mode Back leaves the sewing screen.
      return LeaveForSequence();
  }
  UpdateView();
  Glob::ifmgr->PurgeEvents();
  return true;
}

// Leaves the sewing screen, keeping the needle position when asked.
bool SewQuilt::LeaveForSequence() {
  std::string answer = "No";
  // Within the first 0.25 of the path nothing is asked, and the answer is taken as "No".
  if (curdistance > 0.25f) {
    gui::widgets::MessageBox box("MBTemp", true);
    answer = box.Popup("Do you want to save", " the current needle position?", "Yes", "No", "");
  }
  RedrawView();
  sequpdate = false;
  SequenceManager& seq = Sequence();
  // On "Yes" the needle point becomes the reference and the distance is kept. Otherwise the next
  // run starts at distance 0.
  if (answer == "Yes") {
    Glob::qmgr->refp = curpos;
    Glob::qmgr->refpoint = true;
    sequpdate = true;
    seq.curdistance = curdistance;
  } else {
    seq.curdistance = 0;
  }
  // The quilt is marked unsaved on every exit through here, whatever the answer.
  Glob::qmgr->notsaved = true;
  Glob::ifmgr->currentmode = NormalMode;
  Glob::ifmgr->ShowScreen("Sequence", "", "", "", "");
  Glob::ifmgr->PurgeEvents();
  return true;
}

// Ends the finished state: motors drop and release, and the substate returns to A.
bool SewQuilt::FinishedClick(Button*) {
  Glob::micro->DropMotors();
  Glob::micro->ReleaseMotors();
  stitchmodeb = StitchModeB::A;
  UpdateView();
  Glob::ifmgr->PurgeEvents();
  RedrawView();
  return true;
}

void SewQuilt::OnHide(bool) {
  // The save runs before the motors are released and before the configuration is written.
  Autosave();
  Glob::micro->ReleaseMotors();
  showtrace = false;
  fflush(stdout);
  Glob::app->WriteConfig();
}

// The quilt flagged as work in progress is saved in its folder (made when
// missing); an unnamed quilt also goes to the UNSAVED folder as its only
// file, written before the older files there are removed. A failed write
// keeps the old file and `notsaved`, and the operator is told.
void SewQuilt::Autosave() {
  QuiltManager& quilt = *Glob::qmgr;
  const std::string name = quilt.GetName();
  bool saved = true;
  if (quilt.wip) {
    const std::string file = WorkInProgressFile(quilt);
    // Short-circuits: if the folder cannot be made, nothing is written. An empty file name counts
    // as a failure, and WriteFile must return 0 for success.
    saved = EnsureFolder(kWorkInProgressFolder) && !file.empty() && quilt.WriteFile(file) == 0;
    if (!saved) printf("SewQuilt::OnHide() the work in progress could not be saved to '%s'\n", file.c_str());
  }
  // Unsaved unless a work-in-progress copy was written just now.
  quilt.notsaved = !quilt.wip || !saved;
  // Only the first seven characters are compared, so any name beginning with "UNSAVED" matches.
  if (name.compare(0, 7, "UNSAVED") == 0) {
    const bool wip = quilt.wip;
    quilt.notsaved = true;
    // wip is false while this copy is written, then restored from `wip` below.
    quilt.wip = false;
    const std::string file = std::string(kSewUnsavedFolder) + "/" + kUnsavedFile;
    // Older entries are removed only after the new file was written, and kUnsavedFile itself is
    // skipped.
    if (EnsureFolder(kSewUnsavedFolder) && quilt.WriteFile(file) == 0) {
      for (const std::string& entry : fs::listdir(std::string(kSewUnsavedFolder) + "/", false, false)) {
        if (entry == kUnsavedFile) continue;
        const std::string path = std::string(kSewUnsavedFolder) + "/" + entry;
        // Sub-folders are removed with their contents, plain entries one by one.
        if (fs::is_directory(path))
          fs::remove_all(path, true);
        else
          fs::remove(path);
      }
    } else {
      printf("SewQuilt::OnHide() '%s' could not be written\n", file.c_str());
      saved = false;
    }
    quilt.wip = wip;
  }
  // One message is shown, even when both writes failed.
  if (!saved) TellNotSaved();
}
