// Finishing the modify screen, and the needle that picks the edited item up
// by its nearest snap point and carries it.
#include <cstdio>

#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/MessageBox.h"
#include "model/QuiltManager.h"
#include "screens/editing/QScaler.h"
#include "view/View.h"

namespace {

// A snap point is picked up by the needle from closer than this.
const float kScalerGrabPixels = 20;
// In the second stretch step the anchor's neighbourhood cannot be picked.
const float kAnchorClearance = 0.25f;
// The idle step redraws at most this often.
const unsigned kScalerRedrawIntervalMs = 33;

// The argument at position i, or an empty string when there are fewer.
std::string Arg(const std::vector<std::string>& args, size_t i) { return i < args.size() ? args[i] : std::string(); }

}  // namespace

// The checks run in order and the first match decides: a screen reached from a path or fan pattern
// goes back, a move started for a purpose returns to that purpose's screen, a clip or no-sew block
// type runs the clip, a repeat edit returns to Repeat, and otherwise ShowNextScreen chooses.
bool QScaler::FinishedClick(gui::widgets::Button*) {
  InterfaceManager& ifmgr = *Glob::ifmgr;
  QuiltManager& quilt = *Glob::qmgr;
  const std::string blocktype = ifmgr.GetAll("blocktype");
  printf("QScaler::FinishedClick() blocktype: '%s'\n", blocktype.c_str());
  // Leaving the mode here also performs the pattern swap UnsetAllBold does when the start-and-end
  // mode ends.
  UnsetAllBold();
  quilt.UnGroupCurPMs();

  const std::string previous = GetPreviousScreenName();
  if (previous == "PathPattern" || previous == "FanPattern") {
    ifmgr.DefaultBackHandler(nullptr);
    return true;
  }
  const std::string purpose = Arg(screenargs, 2);
  // The clip and no-sew purposes fall through to the block-type check below.
  if (screenargs.size() >= 3 && screenargs[1] == "Move" && purpose != "ClipBlock" && purpose != "NoSewZoneBlock") {
    if (purpose == "Pantograph")
      ifmgr.ShowScreen("Selector", "Pattern", "Pantograph");
    else if (purpose == "Pattern")
      ifmgr.ShowScreen("Selector", "Pattern", "Select");
    else if (purpose == "Block")
      ifmgr.ShowScreen("QEditMainBlock");
    else if (purpose == "PicturePattern")
      ifmgr.ShowScreen("PicturePattern");
    else
      ifmgr.ShowScreen("QEditMainPattern");
    return true;
  }
  if (!blocktype.empty()) {
    printf("QScaler::FinishedClick() Running ClipBlock()\n");
    ifmgr.ShowProgress("Updating quilt.", 250, -1, "Cancel", true);
    ClipBlock();
    ifmgr.HideProgress(false);
    return true;
  }
  if (ifmgr.GetAlll("repeatmodify") == 1) {
    if (PointManager* item = EditedItem()) {
      // The flips named by flipx1 and flipy1 are toggled on the edited item before those keys and
      // repeatmodify are cleared.
      if (ifmgr.GetAlll("flipx1") == 1) ToggleFlip(item, &PointManager::flipx);
      if (ifmgr.GetAlll("flipy1") == 1) ToggleFlip(item, &PointManager::flipy);
    }
    for (const char* key : {"flipx1", "flipy1", "repeatmodify"}) ifmgr.RemoveAll(key);
    ifmgr.ShowScreen("Repeat", "Pattern");
    return true;
  }
  if (scalertype == Pattern) quilt.curpats.clear();
  ShowNextScreen();
  return true;
}

void QScaler::ShowNextScreen() {
  InterfaceManager& ifmgr = *Glob::ifmgr;
  // A split goes to SplitPattern, anything not started for a pattern to the block editor, and a
  // block pattern may ask whether to add another.
  if (Arg(screenargs, 1) == "Split") {
    ifmgr.ShowScreen("SplitPattern");
    return;
  }
  if (Arg(screenargs, 0) != "Pattern") {
    ifmgr.ShowScreen("QEditMainBlock");
    return;
  }
  if (ifmgr.GetAll("addblockpattern").empty() || Glob::app->ReadInt("anotherblockpatterndisabled") >= 0) {
    ifmgr.ShowScreen("QEditMainPattern");
    return;
  }
  gui::widgets::MessageBox box("MBAnotherBlockPattern", true);
  const std::string answer = box.Popup("Do you want to add another block pattern?", "", "Yes", "No", "Don't ask");
  if (answer == "Yes") {
    ifmgr.ShowScreen("AddBlock", "Pattern");
    return;
  }
  // Any answer other than Yes or No, such as "Don't ask", stops the question being asked again.
  if (answer != "No") Glob::app->SetInt("anotherblockpatterndisabled", 1);
  ifmgr.ShowScreen("QEditMainPattern");
}

// --- the needle ---

bool QScaler::OnThreadLoop() {
  // Without a needle drag, the move mode at normal zoom redraws once after a drag and clears the
  // grab; the loop then reports false.
  if (!needledrag) {
    if (scalermode == Move && curzoomstate == ZoomOff) {
      if (!showallmoves || grabbed) RequestRedraw();
      showallmoves = true;
      grabbed = false;
      SetTextWidget("QScaler.instruction.label", "", false);
    }
    RedrawIfDue();
    return false;
  }
  showallmoves = false;
  PointManager* item = EditedItem();
  View* view = Glob::view.get();
  if (!item || !view) return true;
  const PointList snaps = item->GetSnapPoints();
  const entities::Point needle(curposx, curposy);
  // The nearest snap point closer than 20 screen pixels is searched for only until one is grabbed,
  // so the held point stays the same for the whole drag. Inches times dpi gives pixels: at 40 dpi
  // a point 0.4 in away is 16 pixels off and can be picked.
  if (!grabbed) {
    const int before = view->cursnap;
    view->cursnap = -1;
    float best = 10000;
    snapped = false;
    for (size_t i = 0; i < snaps.ps.size(); ++i) {
      // In the second stretch step, points within 0.25 of the anchor are skipped.
      if (scalermode == Stretch2 && snaps.ps[i].DistanceTo(anchorp) < kAnchorClearance) continue;
      const float d = snaps.ps[i].DistanceTo(needle);
      if (d < best && d * view->dpi < kScalerGrabPixels) {
        view->cursnap = int(i);
        best = d;
      }
    }
    if (view->cursnap != before) RequestRedraw();
  }
  if (view->cursnap >= 0 && size_t(view->cursnap) < snaps.ps.size()) {
    if (scalermode == Move) {
      const entities::Point held = snaps.ps[size_t(view->cursnap)];
      // The offset moves by the gap so that the held point lands on the needle: held x 2 and
      // needle x 2.5 add 0.5 to offset.x.
      if (!(held == needle)) {
        item->offset.x -= held.x - needle.x;
        item->offset.y -= held.y - needle.y;
        item->tainted = true;
        RequestRedraw();
      }
    }
    snapped = grabbed = true;
  }
  RedrawIfDue();
  return true;
}

void QScaler::RequestRedraw() { redrawpending = true; }

// A pending redraw waits until 33 ms have passed since the last one; the timer restarts at each
// redraw.
void QScaler::RedrawIfDue() {
  if (!redrawpending || redrawtimer.curms() < kScalerRedrawIntervalMs) return;
  redrawpending = false;
  redrawtimer.start();
  if (Glob::view) Glob::view->Update();
}
