/*
 * Lets the operator outline a new block on the quilt, either by moving the needle to each corner
 * and pressing OK, or in trace mode by recording the needle's path continuously. Every step works
 * on the first current block, which OnShow makes or reuses as an empty block at the end of the
 * quilt. The idle tick reads the needle and appends points while recording. It keeps the View on
 * the needle and the outline, and redraws at most every 33 ms. Without a motor board, developers
 * can mark corners by touch instead. The lift or drop state of the motors is stored in
 * "trace.disengaged" and applied on show and on each toggle.
 */
#include "screens/blocks/BlockDigitize.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/DideveRid.h"
#include "app/HardwareModel.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/MessageBox.h"
#include "gui/widgets/SettingsWidget.h"
#include "model/QuiltManager.h"
#include "motion/MicroComm.h"
#include "mrlib/mrlib.h"
#include "screens/blocks/BlockScreens.h"
#include "view/View.h"

using entities::Point;

namespace {

// A point this close to the last one is taken for the same corner.
const float kSamePointDistance = 0.01f;
// A fourth point this close to the first closes the outline.
const float kAutoCloseDistance = 0.1f;
// The idle tick redraws at most this often.
const uint64_t kRedrawIntervalMs = 33;

// The side of the true-size square the View shows about the needle while
// a corner is sought.
float TrueSizeWidth(int model) {
  switch (model) {
    case VLPad: case VLPad2: case VLPad3: case N2600:
      return 4.278f;
    case MSIWindpad:
      return 4.428f;
    default:
      return 5.347f;
  }
}

// Rounds to the nearest half inch, quarter inch or whole inch. For 3.3: Grid12 gives round(6.6) =
// 7 × 0.5 = 3.5, Grid14 gives round(13.2) = 13 × 0.25 = 3.25, and any other mode gives 3.
float SnapTo(float v, GridMode mode) {
  switch (mode) {
    case Grid12: return std::round(v * 2) * 0.5f;
    case Grid14: return std::round(v * 4) * 0.25f;
    default: return std::round(v);
  }
}

bool MotorsLiftedForTracing() { return Glob::app->ReadInt("trace.disengaged") == 1; }

}  // namespace

// Null when there is no quilt or nothing is selected. Every handler below tests it or goes through
// HasPoint first.
BlockManager* BlockDigitize::Block() const {
  return Glob::qmgr && !Glob::qmgr->curblocks.empty() ? Glob::qmgr->curblocks[0].get() : nullptr;
}

bool BlockDigitize::Closed() const {
  BlockManager* block = Block();
  return block && block->IsClosed();
}

bool BlockDigitize::HasPoint() const {
  BlockManager* block = Block();
  return block && !block->points.empty() && block->points.back().size() > 0;
}

bool BlockDigitize::ReadNeedle() {
  // True only when the motors are connected and GetXY returned 0. Callers decide from this whether
  // curposx and curposy may be used as a corner.
  return MotorsConnected() && Glob::micro->GetXY(&curposx, &curposy) == 0;
}

Point BlockDigitize::Snapped(Point p) const {
  // Snapping needs both the grid shown and snap switched on. Otherwise the point is kept exactly
  // as read.
  if (curgridstate != GridOn || cursnapgridmode != SnapGridOn) return p;
  return Point(SnapTo(p.x, curgridmode), SnapTo(p.y, curgridmode));
}

void BlockDigitize::Append(Point p) {
  BlockManager* block = Block();
  if (!block) return;
  block->tainted = true;
  // The first point starts a new outline, with the same Continuous transition set on both the raw
  // and the transformed list so they match.
  if (block->points.empty()) {
    block->AddNewPointList();
    block->points.back().SetTransType(TransitionType::Continuous);
    block->pointstran.back().SetTransType(TransitionType::Continuous);
  }
  block->AddPoint(p);
}

void BlockDigitize::Refresh() {
  UpdateView();
  RedrawView();
}

bool BlockDigitize::OnShow(bool) {
  if (screenargs.empty()) {
    printf("BlockDigitize::OnShow() screenargs.size(): %zu  Expecting 1 argument or more\n", screenargs.size());
    return false;
  }
  activescreen = "Main";
  MoveScreenOffsetTo(0, 10, true);
  // A stored value below 0 shows "Enabled". Any other value, including 0, shows "Disabled".
  gui::widgets::SelectChoice(config1sw, Glob::app->ReadInt("addanotherblockdisabled") < 0 ? "Enabled" : "Disabled");
  if (screenargs[0] == "Block")
    ShowWidget("BlockDigitize.config.but", false);
  else
    HideWidget("BlockDigitize.config.but", false);
  QuiltManager& quilt = *Glob::qmgr;
  quilt.SetAllFaded(true);
  // Trace mode comes only from a second argument that is exactly "Trace".
  trace = screenargs.size() > 1 && screenargs[1] == "Trace";
  if (trace) puts("BlockDigitze::OnShow() trace mode detected");
  recordon = singlepoint = false;
  if (MotorsLiftedForTracing()) {
    if (MotorsConnected()) Glob::micro->LiftMotors();
    SetTextWidget("BlockDigitize.motorcontrol.but", "Drop Motors", false);
  } else {
    SetTextWidget("BlockDigitize.motorcontrol.but", "Lift Motors", false);
  }
  // Without a board the grid is turned on. An empty quilt is shown as a 20 × 20 inch area from the
  // origin so there is something to mark on.
  if (!MotorsConnected()) {
    curgridstate = GridOn;
    if ((quilt.pms.size() == 0) && Glob::view) Glob::view->CalcDisplay(0, 0, 20, 20, false, 10);
  }
  if (!trace) SetTextWidget("BlockDigitize.ok.but", "OK", false);
  // The selection from before this visit is kept in curblocksbefore.
  curblocksbefore = quilt.curblocks;
  // A new block is added only when the quilt has none or its last block already has points, so
  // repeated visits do not pile up empty blocks.
  if (quilt.blocks.empty() || !quilt.blocks.back()->points.empty())
    quilt.Add(BlockManagerPtr(new BlockManager));
  else
    // The empty block left by an earlier visit is marked again; it must be
    // the one every step works on.
    quilt.SetCurrentBlock(quilt.blocks.back());
  showzoombut = showgridbut = showsnapbut = true;
  // The first idle tick follows the needle whatever it reads.
  drawnpoints = ~0u;
  ReadNeedle();
  Refresh();
  return true;
}

bool BlockDigitize::OkClick(gui::widgets::Button*) {
  // In trace mode OK starts and stops recording rather than marking a corner, unless single-point
  // marking is on.
  if (trace && !singlepoint && MotorsConnected()) {
    recordon = !recordon;
    ReadNeedle();
    Refresh();
    return true;
  }
  // A failed reading holds the last position, which is no corner.
  if (!MotorsConnected() || Closed() || !ReadNeedle()) return true;
  const Point p = Snapped(Point(curposx, curposy));
  BlockManager* block = Block();
  // A corner within 0.01 inch of the last one is taken for the same corner: nothing is added, and
  // only the View is refreshed.
  if (HasPoint() && !(block->points.back().back().DistanceTo(p) > kSamePointDistance)) {
    UpdateView();
    return true;
  }
  // A 200 ms beep confirms a corner was taken. The call blocks for that time.
  Glob::micro->BeepOn(1);
  mrlib::usleep(200000);
  Glob::micro->BeepOff();
  Append(p);
  PointList& outline = block->points.back();
  // The outline closes itself once it has four or more points and the newest is within 0.1 inch of
  // the first. For example, corners (0,0), (10,0), (10,10), (0,10) and then (0.05,0) make five
  // points 0.05 apart, so the block closes.
  if (outline.size() >= 4 && outline.front().DistanceTo(outline.back()) < kAutoCloseDistance) block->Close();
  block->CalcTrans(0);
  RedrawView();
  UpdateView();
  return true;
}

bool BlockDigitize::SinglePointClick(gui::widgets::Button*) {
  // Single-point marking and recording are exclusive: switching single-point on stops any
  // recording.
  singlepoint = !singlepoint;
  if (singlepoint) recordon = false;
  Refresh();
  return true;
}

bool BlockDigitize::CloseBlockClick(gui::widgets::Button*) {
  if (trace) recordon = false;
  if (BlockManager* block = Block()) block->Close();
  ReadNeedle();
  Refresh();
  return true;
}

bool BlockDigitize::EraseLastClick(gui::widgets::Button*) {
  if (!HasPoint()) return true;
  Block()->RemoveLastPoint();
  ReadNeedle();
  Refresh();
  return true;
}

bool BlockDigitize::ResetBlockClick(gui::widgets::Button*) {
  const std::string answer = gui::widgets::MessageBox("MBSureRestart", true)
                                 .Popup("Are you sure you want to restart?", "(Your design will be lost)", "Yes",
                                        "No", "");
  // Anything but "Yes" leaves the outline untouched and reports the click as not handled.
  if (answer != "Yes") return false;
  if (trace) recordon = false;
  if (BlockManager* block = Block()) {
    // Both the raw and transformed lists are cleared, and tainted is set, so the recomputed block
    // has no outline at all.
    block->points.clear();
    block->pointstran.clear();
    block->tainted = true;
    block->CalcTrans(0);
  }
  ReadNeedle();
  Refresh();
  return true;
}

bool BlockDigitize::MotorControlClick(gui::widgets::Button*) {
  const bool lifted = MotorsLiftedForTracing();
  // The stored setting flips even when no board is connected, so it takes effect at the next
  // OnShow.
  Glob::app->SetInt("trace.disengaged", lifted ? 0 : 1);
  if (MotorsConnected()) {
    if (lifted) {
      // Lowered motors are dropped and then released. Lifting needs only the single call.
      Glob::micro->DropMotors();
      Glob::micro->ReleaseMotors();
    } else {
      Glob::micro->LiftMotors();
    }
  }
  SetTextWidget("BlockDigitize.motorcontrol.but", lifted ? "Lift Motors" : "Drop Motors", true);
  return true;
}

// --- following the needle ---

bool BlockDigitize::OnThreadLoop() {
  // Without a board the tick only sleeps 50 ms, which keeps the idle loop from spinning.
  if (!MotorsConnected()) {
    mrlib::usleep(50000);
    return false;
  }
  ReadNeedle();
  const Point needle(curposx, curposy);
  BlockManager* block = Block();
  // While recording, every tick's needle position is appended, including one that has not moved.
  if (trace && recordon && block) {
    Append(needle);
    block->CalcTrans(0);
  }
  const unsigned points = block ? block->NumOfPoints() : 0;
  // Work happens only when the needle or the point count changed since the last draw. OnShow's ~0u
  // count makes the first tick always count as a change.
  if (!(needle == drawnneedle) || points != drawnpoints) {
    drawnneedle = needle;
    drawnpoints = points;
    redrawpending = true;
    if (trace) {
      if (curzoomstate == ZoomOff) ViewFollowsTrace();
    } else if (!Closed()) {
      ViewFollowsMarking(Snapped(needle));
    }
  }
  // Redraws are limited to one per 33 ms. A change that arrives sooner stays pending and is drawn
  // on a later tick.
  if (redrawpending && redrawtimer.curms() >= kRedrawIntervalMs) {
    redrawpending = false;
    redrawtimer.start();
    RedrawView();
  }
  return false;
}

void BlockDigitize::ViewFollowsTrace() {
  BlockManager* block = Block();
  if (!Glob::view || !block) return;
  block->CalcTrans(0);
  // The box covers the needle and, once points exist, the outline's bounds. The width is at least
  // 4 inches: a lone needle at (5,5) gives a 4 × 0 area centred on (5,5).
  float minx = curposx, miny = curposy, maxx = curposx, maxy = curposy;
  if (!block->pointstran.empty() && block->pointstran[0].size() > 0) {
    minx = std::min(minx, block->minx);
    miny = std::min(miny, block->miny);
    maxx = std::max(maxx, block->maxx);
    maxy = std::max(maxy, block->maxy);
  }
  CalcDisplayCenter((minx + maxx) / 2, (miny + maxy) / 2, std::max(maxx - minx, 4.0f), maxy - miny, false, 10);
}

void BlockDigitize::ViewFollowsMarking(Point snapped) {
  BlockManager* block = Block();
  // While the operator has the zoom on, the View is left where they put it.
  if (!Glob::view || !block || curzoomstate != ZoomOff) return;
  const float w = TrueSizeWidth(DideveRid::hwver);
  if (!block->points.empty()) {
    block->CalcTrans(0);
    const float minx = std::min(block->minx, snapped.x), miny = std::min(block->miny, snapped.y);
    const float maxx = std::max(block->maxx, snapped.x), maxy = std::max(block->maxy, snapped.y);
    // Once the outline and the snapped needle span more than half the true-size side, all of them
    // are fitted. With the default 5.347 side that threshold is about 2.67 inches. Below it, a
    // true-size square centred on the needle is shown.
    if (maxx - minx > w / 2 || maxy - miny > w / 2) {
      Glob::view->CalcDisplay(minx, miny, maxx - minx, maxy - miny, false, 10);
      return;
    }
  }
  Glob::view->CalcDisplay(snapped.x - w / 2, snapped.y - w / 2, w, w, false, 10);
}

// --- marking by touch, for developers without a board ---

bool BlockDigitize::OnMouseButtonDown(const SDL_MouseButtonEvent* button) {
  // With a board connected, touches are not used for marking and pass on to the caller.
  if (MotorsConnected()) return false;
  // Presses are consumed without effect for anyone who is not a developer.
  if (!Glob::app->developer || !Glob::view || !Block()) return true;
  Append(Point(Glob::view->InchX(button->x), Glob::view->InchY(button->y)));
  Block()->CalcTrans(0);
  Refresh();
  return true;
}

bool BlockDigitize::OnMouseMotion(const SDL_MouseMotionEvent* motion) {
  BlockManager* block = Block();
  if (MotorsConnected() || !Glob::app->developer || curzoomstate != ZoomOff || !block || block->points.empty() ||
      !Glob::view)
    return false;
  PointList& outline = block->points.back();
  const size_t before = outline.size();
  // Adds a temporary point at the finger, draws it, then takes it back off. The line to the finger
  // is shown, but only presses leave points.
  block->AddPoint(Point(Glob::view->InchX(motion->x), Glob::view->InchY(motion->y)));
  block->CalcTrans(0);
  RedrawView();
  if (outline.size() > before) block->RemoveLastPoint();
  return true;
}
