// Moving the grid sideways: the glide toward a column, the page arrows and
// the letter jump of the View's alphabet strip, and the idle step that
// advances the glide and loads one more preview each time.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/AlphabetScrollBar.h"
#include "gui/widgets/ListBox.h"
#include "mrlib/filesystem.h"
#include "screens/library/Selector.h"
#include "view/View.h"

namespace {

// A glide that has not arrived after this long is finished at once.
const uint64_t kLongestGlideMs = 2000;
// The glide slows to a hundredth of the remaining distance per millisecond.
const double kSlowdownPixels = 100.0;
// This is the glide speed, in pixels per millisecond, at or below which OnThreadLoop treats the
// glide as stopped.
const double kGlideStops = 0.01;

}  // namespace

// The distance between columns is the cell's left margin plus its width.
int32_t Selector::ColumnPitch() const { return baserect.x + baserect.w; }

// Rounds to the nearest column start. With pitch 210 and offset 330, 330/210 = 1.57 rounds to 2,
// giving 420. A pitch of 0 or less leaves the offset as it is.
int32_t Selector::SnapToColumn(int32_t offset) const {
  const int32_t pitch = ColumnPitch();
  return pitch > 0 ? int32_t(pitch * std::round(double(offset) / pitch)) : offset;
}

// v0 is in pixels per millisecond. A dest of -1 means a fling: the target is where 250 ms at v0
// would reach, so v0 = -1.2 aims 300 pixels left. The target is snapped to a column and clamped to
// 0..maxoffset, and the direction is turned to point at it. Both timers restart, and OnThreadLoop
// does the moving.
void Selector::MoveWithSpeed(double v0, int32_t dest) {
  double direction;
  if (dest == -1) {
    direction = v0 < 0 ? -1.0 : 1.0;
    dest = curoffset + int32_t(v0 * 250);
  } else {
    direction = curoffset < dest ? 1.0 : -1.0;
  }
  curoffsetpixelsperms = std::fabs(v0);
  dest = SnapToColumn(dest);
  if (dest > maxoffset) dest = maxoffset;
  if (dest < 0) dest = 0;
  curoffsetdest = dest;
  if (dest < curoffset && direction > 0) direction = -1.0;
  if (dest > curoffset && direction < 0) direction = 1.0;
  curoffsetdir = direction;
  dragtimer.start();
  animtimer.start();
}

// A curoffsetdest of -1 marks that no glide is under way.
void Selector::EndGlide() {
  curoffset = curoffsetdest;
  curoffsetpixelsperms = 0;
  curoffsetdest = -1;
  RedrawView();
}

// Each idle pass moves the grid by the time since the last pass times the speed, then loads one
// preview. It returns false on every path.
bool Selector::OnThreadLoop() {
  if (curoffsetpixelsperms > kGlideStops) {
    if (animtimer.curms() > kLongestGlideMs) {
      printf("Selector::OnThreadLoop() Animation has been going for over 2 seconds, somethign went wrong\n");
      EndGlide();
      return false;
    }
    const double elapsed = double(dragtimer.curms());
    dragtimer.start();
    const int32_t step = int32_t(elapsed * curoffsetpixelsperms * curoffsetdir);
    // The remaining distance is less than this step, so the grid lands exactly on the column
    // instead of overshooting.
    if (std::abs(curoffset - curoffsetdest) < std::abs(step)) {
      std::cout << "\nWe have reached our destination curoffset: " << curoffsetdest << "\n";
      EndGlide();
      return false;
    }
    curoffset += step;
    RedrawView();
    // Speed is capped at the remaining distance over 100, so 300 pixels left allows 3 pixels per
    // ms and 50 left allows 0.5. It never drops below curoffsetpixelspermsminimum.
    curoffsetpixelsperms = std::min(curoffsetpixelsperms, std::abs(curoffset - curoffsetdest) / kSlowdownPixels);
    if (curoffsetpixelsperms < curoffsetpixelspermsminimum) curoffsetpixelsperms = curoffsetpixelspermsminimum;
  } else if (curoffsetdest != -1 && curoffsetdest != curoffset) {
    std::cout << "Error, curoffsetdest not reached, force it, curoffsetdest: " << curoffsetdest
              << "  curoffset: " << curoffset << "\n";
    EndGlide();
    return false;
  }
  LoadNextPreview();
  return false;
}

// Previews are loaded one per call, in order, so a cached last preview means all are loaded and
// the progress display is hidden. The progress display is also hidden once the first page of
// gridsizex by gridsizey cells is loaded.
void Selector::LoadNextPreview() {
  const size_t count = previews.size();
  if (count > 0 && previews.back().cached) {
    Glob::ifmgr->HideProgress(true);
    RedrawView();
    return;
  }
  size_t next = 0;
  while (next < count && previews[next].cached) ++next;
  if (next >= size_t(gridsizex * gridsizey)) {
    Glob::ifmgr->HideProgress(true);
    RedrawView();
  }
  if (next == count) return;
  // The preview is marked before loading, so one whose load fails is not tried again.
  previews[next].cached = true;
  const std::string kind = screenargs.empty() ? std::string() : screenargs[0];
  if (kind == "Pattern")
    GetPattern(previews[next].filename);
  else if (kind == "Block")
    GetBlock(previews[next].filename);
  else if (kind == "Quilt")
    GetQuilt(previews[next].filename);
}

bool Selector::PreviousClick(gui::widgets::Button*) {
  ClearSelected();
  // Moves one page back, gridsizex columns at 2 pixels per ms. MoveWithSpeed clamps the target at
  // 0.
  MoveWithSpeed(2.0, curoffset - ColumnPitch() * gridsizex);
  UpdateView();
  return true;
}

bool Selector::NextClick(gui::widgets::Button*) {
  // For quilts, the wait message shows while the view updates, and then the instructions come
  // back.
  if (IsQuiltKind()) {
    ClearSelected();
    SetTextWidget("Selector.instructions.label", "Updating preview, please wait...", false);
    SetTextWidget("Selector.instructions1.label", "", true);
    MoveWithSpeed(2.0, curoffset + ColumnPitch() * gridsizex);
    UpdateView();
    SetTextWidget("Selector.instructions.label", "Select a catalog and touch the quilt", false);
    SetTextWidget("Selector.instructions1.label", "you want to use.", true);
    return true;
  }
  ClearSelected();
  MoveWithSpeed(2.0, curoffset + ColumnPitch() * gridsizex);
  UpdateView();
  return true;
}

// Jumps at once to the column of the preview whose file name starts with the character nearest in
// code to ch, after upper-casing; the earliest preview wins ties. It does nothing when all
// previews fit on one page. Columns hold gridsizey previews, so with gridsizey 3, preview 7 lies
// in column 2.
void Selector::AlphabetScroll(char ch) {
  printf("Selector::AlphabetScroll(%c)\n", ch);
  // Any open overlay is dismissed by the jump.
  homediron = commenton = false;
  if (size_t(gridsizex * gridsizey) >= previews.size()) return;
  size_t chosen = 0;
  int nearest = -1;
  for (size_t i = 0; i < previews.size(); ++i) {
    const std::string leaf = mrlib::filesystem::leaf(previews[i].filename);
    const int first = std::toupper(static_cast<unsigned char>(leaf.empty() ? '\0' : leaf[0]));
    const int distance = std::abs(first - static_cast<unsigned char>(ch));
    if (nearest < 0 || distance < nearest) nearest = distance, chosen = i;
  }
  curoffset = int32_t(chosen / unsigned(gridsizey)) * ColumnPitch();
  RedrawView();
}

bool Selector::DownClick(gui::widgets::Button*) {
  // Without a listbox, the click does nothing.
  if (!listbox) return true;
  listbox->PageDownClick();
  UpdateView();
  return true;
}

bool Selector::UpClick(gui::widgets::Button*) {
  if (!listbox) return true;
  listbox->PageUpClick();
  UpdateView();
  return true;
}

// Without a strip nothing is bound. Its arrows page the grid the same way as the Previous and Next
// handlers.
void Selector::BindAlphabetStrip() {
  gui::widgets::AlphabetScrollBar* strip = AlphabetStrip();
  if (!strip) return;
  strip->sigAlphaScroll.connect(this, &Selector::AlphabetScroll);
  strip->sigLeftClick.connect(this, &Selector::PreviousClick);
  strip->sigRightClick.connect(this, &Selector::NextClick);
}
