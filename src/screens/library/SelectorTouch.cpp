// Touches on the grid: a tap (20 pixels or less) selects, toggles or opens a
// corner overlay; a drag scrolls the strip or, vertically, changes the grid
// size; the release flings or snaps to a column.
#include <cmath>
#include <cstdio>
#include <iostream>

#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "screens/library/Selector.h"
#include "view/View.h"

namespace {

// A touch that stays within this many pixels of its press is a tap.
const int kTapRadius = 20;
// Vertical travel per step of the grid-size gesture.
const int kGridStepPixels = 100;
// The corner squares of a thumbnail that open its overlays.
const int kCornerSize = 31;

// Edges count as inside: a rectangle with x=0 and w=10 contains x=10.
bool Inside(const Selector::BigRect& r, int x, int y) {
  return x >= r.x && x <= r.x + r.w && y >= r.y && y <= r.y + r.h;
}

}  // namespace

// Euclidean distance, truncated to Uint16: (0,0) to (3,4) gives 5. The differences are taken in
// double, so coordinates of either sign subtract correctly.
Uint16 Selector::ScreenPoint::DistanceTo(const ScreenPoint& other) const {
  const double dx = double(x) - other.x, dy = double(y) - other.y;
  return Uint16(std::sqrt(dx * dx + dy * dy));
}

// While the search keyboard or print screen is up, the grid ignores every touch.
bool Selector::TouchesIgnored() const { return activescreen == "search" || activescreen == "printscreen"; }

// Starts a gesture. The timer restarts, the press becomes sample 0, and the current offset is
// saved so that a drag ending back near its start can restore it.
bool Selector::OnMouseButtonDown(const SDL_MouseButtonEvent* event) {
  const View* view = Glob::view.get();
  printf("Selector::OnMouseButtonDown() activescreen: %s  Coords: %f %f\n", activescreen.c_str(),
         view ? view->InchX(event->x) : 0.0, view ? view->InchY(event->y) : 0.0);
  if (TouchesIgnored()) return false;
  dragtimer.start();
  dragpoints.clear();
  dragstarted = false;
  dragpoints.push_back(ScreenPoint{event->x, event->y, 0});
  curoffsetpixelsperms = 0;
  curoffsetdragstart = curoffset;
  return true;
}

bool Selector::OnMouseMotion(const SDL_MouseMotionEvent* event) {
  if (!mouseDown || TouchesIgnored()) return false;
  // Each sample is timestamped from the drag timer, taken through a 16-bit value.
  const ScreenPoint here{event->x, event->y, Uint32(Uint16(dragtimer.curms()))};
  dragpoints.push_back(here);
  // Until the finger leaves the tap radius, the sample is recorded but nothing moves.
  if (ScreenPoint{mouseDownX, mouseDownY, 0}.DistanceTo(here) <= kTapRadius) return false;
  commenton = homediron = false;
  if (!dragstarted) {
    dragstarted = true;
    ymovestart = mouseDownY;
    // The direction is fixed once per drag, at the first move beyond the radius. A move of 15 px
    // sideways and 25 px down makes it a grid-size drag.
    gridchange = std::abs(int(event->y) - mouseDownY) > std::abs(int(event->x) - mouseDownX);
  }
  if (!gridchange) {
    // The strip follows the finger: a drag 50 px to the left raises the offset by 50.
    curoffset = curoffsetdragstart + mouseDownX - event->x;
  } else if (std::abs(ymovestart - int(event->y)) > kGridStepPixels) {
    const int step = ymovestart - int(event->y) > 0 ? 1 : -1;
    ymovestart = event->y;
    const int oldsize = gridsizex;
    gridsizex = std::max(1, gridsizex + step);
    gridsizey = std::max(1, gridsizey + step);
    std::cout << "Changing gridsizex from: " << oldsize << " to: " << gridsizex << "\n";
    const int largest = !screenargs.empty() && screenargs[0] == "Quilt" ? 3 : 5;
    // Quilt screens allow at most 3 columns and others 5; an overshoot is undone on both axes.
    if (gridsizex > largest) --gridsizex, --gridsizey;
    ChangeGridSize(gridsizex, gridsizey);
  }
  RedrawView();
  return false;
}

bool Selector::OnMouseButtonUp(const SDL_MouseButtonEvent* event) {
  if (TouchesIgnored()) return false;
  const uint64_t elapsed = dragtimer.curms();
  std::cout << "dragpoints.size() " << dragpoints.size() << "  dragtimer.curms() " << elapsed << "\n";
  if (dragpoints.size() >= 2)
    std::cout << "dragpoints distance front to back: " << dragpoints.front().DistanceTo(dragpoints.back()) << "\n";
  // A drag that went past the radius ends as a fling or snap; anything else counts as a tap.
  if (dragstarted) return EndDrag(event, elapsed);
  TapAt(event->x, event->y);
  return false;
}

// Releasing back within the tap radius restores the starting offset. Otherwise only the samples
// from the last dragsamplems milliseconds are kept. A fling or snap is then chosen from them.
bool Selector::EndDrag(const SDL_MouseButtonEvent* event, uint64_t elapsed) {
  if (ScreenPoint{mouseDownX, mouseDownY, 0}.DistanceTo(ScreenPoint{event->x, event->y, 0}) <= kTapRadius) {
    printf("No Movement event, start/end point were within 20 pixels, reset parameters\n");
    curoffset = curoffsetdragstart;
    RedrawView();
    return false;
  }
  // With elapsed = 900 and dragsamplems = 100, only samples stamped after 800 ms remain.
  const int64_t cliptime = std::max<int64_t>(0, int64_t(elapsed) - dragsamplems);
  size_t removed = 0;
  while (removed < dragpoints.size() && int64_t(dragpoints[removed].ms) <= cliptime) ++removed;
  dragpoints.erase(dragpoints.begin(), dragpoints.begin() + removed);
  std::cout << "after filter i: " << removed << "  dragcliptime: " << cliptime
            << "  dragpoints.size() " << dragpoints.size() << "\n";
  if (dragpoints.size() >= 2) {
    // Beyond either end, the strip moves back to that end at speed 2 instead of flinging.
    if (curoffset < 0) {
      MoveWithSpeed(2.0, 0);
      return false;
    }
    if (curoffset > maxoffset) {
      MoveWithSpeed(2.0, maxoffset);
      return false;
    }
    // Pixels per millisecond over the window, times 4. With front x 300, back x 200 and a 100 ms
    // window, (300-200)/100*4 = 4, positive when the finger moved left.
    const double speed = (double(dragpoints.front().x) - dragpoints.back().x) / dragsamplems * 4;
    MoveWithSpeed(speed, -1);
    // A grid-size drag ends here. A strip fling restarts the timer and returns true.
    if (gridchange) return false;
    dragtimer.start();
    std::cout << "curoffsetpixelperms: " << curoffsetpixelsperms << "\n";
    return true;
  }
  // With fewer than two recent samples there is no fling, and the offset snaps to a column clamped
  // to [0, maxoffset].
  curoffset = std::max(0, std::min(SnapToColumn(curoffset), maxoffset));
  RedrawView();
  return false;
}

// Cells are shifted by the scroll offset and 15 px down before hit-testing. A hit in a pattern's
// top-right corner shows its comment, and in its top-left corner shows its home catalog for "@"
// names. With an overlay open, a tap on a thumbnail only closes it. Otherwise the first cell hit
// is picked.
void Selector::TapAt(int x, int y) {
  const bool patterns = !screenargs.empty() && screenargs[0] == "Pattern";
  bool hit = false;
  Preview* picked = nullptr;
  for (Preview& preview : previews) {
    BigRect cell = preview.rect;
    cell.x -= curoffset;
    cell.y += 15;
    if (!Inside(cell, x, y)) continue;
    hit = true;
    // Only pattern screens load the pattern, so the corner overlays exist only there.
    PatternManagerPtr pattern = patterns ? GetPattern(preview.filename) : PatternManagerPtr();
    const BigRect commentcorner{cell.x + cell.w - kCornerSize, cell.y, kCornerSize, kCornerSize};
    const BigRect homecorner{cell.x, cell.y, kCornerSize, kCornerSize};
    if (pattern && !pattern->comment.empty() && Inside(commentcorner, x, y)) {
      commentstr = pattern->comment;
      commenton = true;
      homediron = false;
      continue;
    }
    if (pattern && pattern->GetName().find('@') != std::string::npos && Inside(homecorner, x, y)) {
      homedirstr = HomeCatalogOf(preview.filename);
      homediron = true;
      commenton = false;
      continue;
    }
    if (commenton || homediron) {
      commenton = homediron = false;
      continue;
    }
    picked = &preview;
    break;
  }
  // A refused pick skips the redraw and leaves the buttons unchanged.
  if (picked) {
    if (!Pick(*picked)) return;
  } else if (!hit) {
    // A tap outside every cell closes any open overlay.
    commenton = homediron = false;
  }
  RedrawView();
  FollowSelectionWithButtons();
}

// Outside delete mode, a pattern that does not load is refused with a flash. For path, pantograph
// and contour use, CheckUse must accept the pick. Multi-select toggles the preview; single-select
// leaves it as the only one selected.
bool Selector::Pick(Preview& preview) {
  const bool patterns = !screenargs.empty() && screenargs[0] == "Pattern";
  if (patterns && selectormode != PatternDelete && !GetPattern(preview.filename)) {
    if (Glob::view) Glob::view->FlashMessage("INVALID PATTERN!", 500, 32);
    printf("Invalid pattern selection attempted\n");
    RedrawView();
    return false;
  }
  const std::string purpose = screenargs.size() > 1 ? screenargs[1] : std::string();
  if ((purpose == "PathPattern" || purpose == "Pantograph" || Glob::ifmgr->currentmode == ContourMode) &&
      CheckUse(preview) != Accepted)
    return false;
  if (multi) {
    preview.selected = !preview.selected;
  } else {
    ClearSelected();
    preview.selected = true;
  }
  return true;
}

// Select is shown whenever something is selected, and in the delete and move modes for patterns
// and quilts even without a selection. Load appears only in Pattern mode with nothing selected.
// The debug button shows only for a selection in a move mode.
void Selector::FollowSelectionWithButtons() {
  const unsigned selected = NumSelected();
  if (selected > 0 || selectormode == PatternDelete || selectormode == PatternMove || selectormode == QuiltDelete ||
      selectormode == QuiltMove) {
    HideWidget("Selector.load.but", false);
    ShowWidget("Selector.select.but", false);
  } else {
    HideWidget("Selector.select.but", false);
    if (selectormode == Pattern) ShowWidget("Selector.load.but", false);
  }
  if (selected > 0 && (selectormode == PatternMove || selectormode == BlockMove || selectormode == QuiltMove))
    ShowWidget("Selector.debug.but", false);
  else
    HideWidget("Selector.debug.but", false);
  // In print mode, the button reads "Print All" until something is selected.
  if (selectormode == PatternPrint) SetTextWidget("Selector.select.but", selected > 0 ? "Select" : "Print All", false);
}

// Takes the file's leaf, ignoring one trailing slash, and passes it to SearchResultCatalog. The
// last four characters of the answer are dropped, and an answer shorter than four characters gives
// an empty string.
std::string Selector::HomeCatalogOf(const std::string& filename) {
  std::string leaf = filename;
  if (!leaf.empty() && leaf.back() == '/') leaf.pop_back();
  leaf = leaf.substr(leaf.rfind('/') + 1);
  std::string catalog = SearchResultCatalog(leaf);
  if (catalog.size() >= 4)
    catalog.resize(catalog.size() - 4);
  else
    catalog.clear();
  return catalog;
}
