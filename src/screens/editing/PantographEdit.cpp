// The pantograph's parameter editing: the toolbar's steps, the typed row
// height and drags over the quilt. A change that makes the rows too large is
// taken back.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "model/QuiltManager.h"
#include "screens/editing/Pantograph.h"
#include "view/View.h"

namespace {

// Rows lower than this cannot be quilted.
const float kLowestRow = 0.5f;
// One key press changes the row height by half a percent.
const float kRowHeightStep = 0.995f;
// Key steps never move the gap past plus or minus this, so at the bound a press leaves the gap as
// it is.
const float kGapKeyBound = 100;
// A drag holds the gap at or above this, while the keys can take it down to -kGapKeyBound.
const float kGapDragFloor = -50;
// The offset stays within plus or minus this fraction of the pattern's length, for the keys and
// for drags.
const float kOffsetBound = 0.8f;
// Both keys and drags clamp skew to this range; a skew of 1 shows as 0% in the read-out.
const float kSkewMin = 0.5f, kSkewMax = 1.5f;
// One key press moves the skew read-out by a quarter of a percent.
const float kSkewStep = 0.0025f;
// Shift and the offset arrows move by a hundredth of the pattern.
const float kFineStep = 0.01f;
// A drag over this many pixels changes the row height by all of it.
const float kRowHeightDragPixels = 500;

// Nothing is shown when no view exists.
void FlashSizeLimit() {
  if (Glob::view) Glob::view->FlashMessage("SIZE LIMIT REACHED!", 1000, 32);
}

// The current pattern's length from start to end in x.
float CurrentExtent() {
  // Needs a current pattern, since front() of an empty list is undefined; the transform is worked
  // out first so the points follow its present scale and offset.
  PatternManager& current = *Glob::qmgr->curpats.front();
  current.CalcTrans(0);
  return std::fabs(current.pointstran.front().front().x - current.pointstran.back().back().x);
}

}  // namespace

// The area's transform is recalculated before its height is read, so the value follows the current
// layout.
float Pantograph::AreaHeight() {
  BlockManager& area = *Area();
  area.CalcTrans(0);
  return area.GetHeight();
}

void Pantograph::CountRows() {
  if (centered)
    CountRowsCentred();
  else
    CountRowsFitting();
}

// Sets the parameter and lays the rows out again. When the new layout breaks the size limit, the
// old value and layout come back and SizeLimit leaves error set. Only a change of rheight also
// rederives rows: a 60" area with a 6" row gives 10 rows.
void Pantograph::TryValue(float* parameter, float value) {
  const float old = *parameter;
  *parameter = value;
  if (parameter == &rheight) rows = AreaHeight() / value;
  Optimize();
  if (!SizeLimit()) return;
  *parameter = old;
  if (parameter == &rheight) rows = AreaHeight() / old;
  Optimize();
}

void Pantograph::ShowChange(bool flash) {
  UpdateView();
  if (flash) FlashSizeLimit();
  // Drops input events still queued once the redraw is done.
  Glob::ifmgr->PurgeEvents();
}

// --- toolbar ---

void Pantograph::OnPlusClick() {
  // The config subscreen takes the key for itself.
  if (activescreen == "Config") return Screen::OnPlusClick();
  switch (adjustmode) {
    case Shift:
      voffset20 = voffset2 = voffset2 + kFineStep;
      break;
    case Number:
      // Dividing by 0.995 raises the height by about half a percent, so 6" becomes about 6.03".
      TryValue(&rheight, rheight / kRowHeightStep);
      CountRows();
      // The new values become the base that a following drag works from.
      rows0 = rows, rheight0 = rheight;
      break;
    case Gap:
      TryValue(&gap, gap < kGapKeyBound ? gap + 1 : gap);
      gap0 = gap;
      if (!centered) CountRowsFitting();
      break;
    case Skew:
      TryValue(&skew, std::min(std::max(skew + kSkewStep, kSkewMin), kSkewMax));
      skew0 = skew;
      break;
    case Offset:
    case Nop:
      break;
  }
  ShowChange(false);
}

void Pantograph::OnMinusClick() {
  if (activescreen == "Config") return Screen::OnMinusClick();
  // OnPlusClick does not clear error; here it starts false, so the flash reflects only this press.
  error = false;
  switch (adjustmode) {
    case Shift:
      voffset20 = voffset2 = voffset2 - kFineStep;
      break;
    case Number: {
      const float lower = rheight * kRowHeightStep;
      // Below the lowest row the height stays as it is, and the error makes ShowChange flash the
      // size-limit message.
      error = lower < kLowestRow;
      TryValue(&rheight, error ? rheight : lower);
      CountRows();
      rows0 = rows, rheight0 = rheight;
      break;
    }
    case Gap:
      TryValue(&gap, gap > -kGapKeyBound ? gap - 1 : gap);
      gap0 = gap;
      if (!centered) CountRowsFitting();
      break;
    case Skew:
      TryValue(&skew, std::min(std::max(skew - kSkewStep, kSkewMin), kSkewMax));
      skew0 = skew;
      break;
    case Offset:
    case Nop:
      break;
  }
  ShowChange(error);
}

void Pantograph::OnUpClick() { OnPlusClick(); }
void Pantograph::OnDownClick() { OnMinusClick(); }

// The read-out shows the offset negated: the right arrow raises it.
void Pantograph::OnRightClick() {
  // Outside Offset mode the arrows act as plus and minus.
  if (adjustmode != Offset) return OnPlusClick();
  // Lowering offset2 by a hundredth raises the shown offset by one percent, up to 80% shown
  // (offset2 -0.8).
  offset20 = offset2 = std::max(offset2 - kFineStep, -kOffsetBound);
  ShowChange(false);
}

void Pantograph::OnLeftClick() {
  if (adjustmode != Offset) return OnMinusClick();
  offset20 = offset2 = std::min(offset2 + kFineStep, kOffsetBound);
  ShowChange(false);
}

// Only Offset mode takes the value, but the drag base always takes the current offset.
void Pantograph::SetOffsetKey(float value) {
  if (adjustmode == Offset) offset2 = value;
  offset20 = offset2;
  UpdateView();
}

// Negated because the read-out shows -offset2, so -0.5 reads as 50%.
void Pantograph::OnPlusFiftyPercentClick() { SetOffsetKey(-0.5f); }
void Pantograph::OnZeroPercentClick() { SetOffsetKey(0); }
void Pantograph::OnMinusFiftyPercentClick() { SetOffsetKey(0.5f); }

void Pantograph::OnViewKeypadEnter(float value) {
  printf("Pantograph::OnViewKeypadEnter(%f)  adjustmode: %d\n", value, int(adjustmode));
  error = false;
  if (adjustmode != Number) return;
  // The height must lie between the lowest row and five times the area's height; a NaN fails both
  // comparisons and counts as invalid.
  if (!(value >= kLowestRow && value <= 5 * AreaHeight())) {
    if (Glob::view) Glob::view->FlashMessage("INVALID DATA!", 1000, 32);
    return;
  }
  // SizeLimit may set error here after putting the old height back.
  TryValue(&rheight, value);
  CountRows();
  UpdateView();
  if (error) FlashSizeLimit();
}

// --- drags over the quilt: each motion works from the value at the drag's start ---

bool Pantograph::OnMouseButtonDown(const SDL_MouseButtonEvent*) {
  if (activescreen == "Config") return true;
  // While zooming or measuring, a press only redraws and no start values are taken.
  if (curzoomstate == ZoomOn || measureon) {
    RedrawView();
    return true;
  }
  rheight0 = rheight, rows0 = rows;
  gap0 = gap;
  offset20 = offset2;
  voffset20 = voffset2;
  skew0 = skew;
  Glob::ifmgr->PurgeEvents();
  UpdateView();
  return true;
}

bool Pantograph::OnMouseMotion(const SDL_MouseMotionEvent* motion) {
  if (!mouseDown) return false;
  if (activescreen == "Config") return true;
  if (curzoomstate == ZoomOn || measureon) {
    RedrawView();
    return true;
  }
  // Distances are measured from the press position, so moving back to it brings back the start
  // values.
  const int dx = motion->x - int(mouseDownX), dy = motion->y - int(mouseDownY);
  const float dpi = Glob::view ? Glob::view->dpi : 1;
  error = false;
  switch (adjustmode) {
    case Number: {
      // Dragging up (negative dy) grows the row and dragging down shrinks it: 100 pixels down from
      // 6" gives 6 - 100*6/500 = 4.8".
      const float height = rheight0 - dy * rheight0 / kRowHeightDragPixels;
      error = height < kLowestRow;
      TryValue(&rheight, error ? rheight : height);
      CountRows();
      break;
    }
    case Gap:
      // dy / 10 is integer division, so the gap moves one unit for each whole ten pixels, and
      // dragging down lowers it.
      TryValue(&gap, std::max(gap0 - float(dy / 10), kGapDragFloor));
      // In fitting mode rows are counted again only while the gap is positive.
      if (!centered && gap > 0) CountRowsFitting();
      break;
    case Offset:
      // Pixels become inches through dpi and then a fraction of the pattern's length; dragging
      // left raises offset2 by 0.1 per pattern length dragged, within plus or minus 0.8.
      offset2 = std::min(std::max(offset20 - dx / dpi / CurrentExtent() / 10, -kOffsetBound), kOffsetBound);
      break;
    case Shift: {
      PatternManager& current = *Glob::qmgr->curpats.front();
      current.CalcTrans(0);
      // Shift is a fraction of the pattern's height and has no bound; dragging up raises it by 0.1
      // per pattern height dragged.
      voffset2 = voffset20 - dy / dpi / current.GetHeight() / 10;
      break;
    }
    case Skew:
      // Dragging right raises the skew by 0.1 per pattern length dragged, within kSkewMin to
      // kSkewMax.
      TryValue(&skew, std::min(std::max(skew0 + dx / dpi / CurrentExtent() / 10, kSkewMin), kSkewMax));
      break;
    case Nop:
      break;
  }
  if (error) FlashSizeLimit();
  UpdateView();
  return true;
}
