/*
 * Automates row sequencing. RepeatClick asks for a direction and a join, turns every unsequenced
 * pattern after the last confirmed one to run the wanted way, and builds `keymacro` from the
 * answers. It then replays that macro once per row through ReplayRow, either one row per NEXT or
 * in a loop for WHOLE. The WHOLE loop polls StopTouched for a press on the stop area between rows,
 * and the run ends when the patterns run out or every one is in the order.
 */
#include <cstdio>

#include "app/core/Glob.h"
#include "gui/core/App.h"
#include "gui/widgets/MessageBox.h"
#include "model/QuiltManager.h"
#include "screens/sewing/Sequence.h"

namespace {

// A pattern runs leftwards when it starts right of where it ends.
bool RunsLeftwards(PointManager& p) {
  // CalcTrans(0) refreshes `pointstran` before the ends are compared: the first point of the first
  // list against the last point of the last list.
  p.CalcTrans(0);
  // An empty path, or one with an empty end list, counts as running neither way and is never
  // reversed.
  if (p.pointstran.empty() || p.pointstran.front().size() == 0 || p.pointstran.back().size() == 0) return false;
  return p.pointstran.front().front().x > p.pointstran.back().back().x;
}

bool RunsRightwards(PointManager& p) {
  p.CalcTrans(0);
  if (p.pointstran.empty() || p.pointstran.front().size() == 0 || p.pointstran.back().size() == 0) return false;
  // Equal end x values also give false here, so such a pattern is left as it is in both modes.
  return p.pointstran.back().back().x > p.pointstran.front().front().x;
}

}  // namespace

// Drains every pending SDL event, so any non-press events queued while auto-sequencing are lost.
// The stop area is a 120-pixel square centred across the width and 14 pixels above the bottom. For
// example, with w 768 and h 1024 a press counts when x lies in (324, 444) and y in (890, 1010).
// The sizes fall back to 768 and 1024 when no View or screen exists.
bool Sequence::StopTouched() {
  const int w = Glob::view ? Glob::view->Width() : 768;
  const int h = gui::core::App::screen ? gui::core::App::screen->h : 1024;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (event.type != SDL_MOUSEBUTTONDOWN) continue;
    const int x = event.button.x, y = event.button.y;
    if (x > w / 2 - 60 && x < w / 2 + 60 && y > h - 134 && y < h - 14) return true;
  }
  return false;
}

// `next` indexes `quilt.patterns`, persists across rows and only moves forward. Each code of
// `keymacro` acts in order by driving the screen's own button handlers.
void Sequence::ReplayRow(unsigned& next) {
  QuiltManager& quilt = *Glob::qmgr;
  SequenceManager& order = *quilt.seqmgr;
  const unsigned n = unsigned(quilt.patterns.size());
  for (int code : keymacro) {
    switch (code) {
      case TakeNext: {
        // Once past the last pattern, TakeNext does nothing at all.
        if (next >= n) break;
        while (next < n && order.Contains(quilt.patterns[next])) ++next;
        if (next < n) {
          // Stepping `current` back after the commit lets the macro's later steps, such as
          // Confirm, act on the pattern just placed, as in the else branch.
          order.SetCurIName(quilt.patterns[next]->GetIName());
          order.CommitCur();
          order.current--;
          ++next;
        } else {
          // Nothing left: the steps that follow act on the last confirmed
          // pattern rather than the empty open slot.
          order.current--;
        }
        break;
      }
      case SwapEnds:
        SwapSEClick(nullptr);
        break;
      case Confirm:
        NextClick(nullptr);
        break;
      case JoinContinuous:
        // The join steps apply only in sequence mode 2; in any other mode they are skipped.
        if (sequencemode == 2) ContinuousClick(nullptr);
        break;
      case JoinTieOff:
        if (sequencemode == 2) TieDownClick(nullptr);
        break;
      case JoinJump:
        if (sequencemode == 2) JumpStitchClick(nullptr);
        break;
      default:
        break;
    }
  }
}

// Flow: find the row after the last confirmed pattern, ask for the direction and reorient the
// rows, ask for the join, then loop on NEXT or WHOLE until Done, the end or a stop press.
bool Sequence::RepeatClick(gui::widgets::Button*) {
  gui::widgets::MessageBox box("Auto Sequencing", true);
  keymacro.clear();
  showmeasurebut = true;
  measureon = false;
  UpdateView();
  curzoomstate = ZoomOff;
  OnZoomOff();

  QuiltManager& quilt = *Glob::qmgr;
  SequenceManager& order = *quilt.seqmgr;
  const unsigned n = unsigned(quilt.patterns.size());
  // Empty when nothing is confirmed; the search below then finds no match and rows start at
  // pattern 0.
  const std::string lastconfirmed = order.current > 0 ? order.GetIName(order.current - 1) : std::string();
  unsigned next = 0;
  // For example, with patterns A, B, C and B last confirmed, `next` becomes 2.
  for (unsigned i = 0; i < n; ++i)
    if (quilt.patterns[i]->GetIName() == lastconfirmed) {
      next = i + 1;
      break;
    }
  // The last confirmed pattern is the final one, so no row is left to sequence.
  if (next == n) {
    UpdateView();
    return true;
  }

  std::string answer =
      box.Popup("How do you want the rows quilted?", "Left to right (L to R) or alternating (ALT.)", "Cancel",
                "L to R", "ALT.");
  if (answer == "Cancel") {
    showmeasurebut = true;
    RedrawView();
    spacemin = -10000.0f;
    return true;
  }
  if (answer == "L to R" || answer == "ALT.") {
    // With "ALT." the first row runs opposite to the last confirmed one.
    // Without a confirmed row in the list the rows begin rightwards.
    const unsigned opposite = next == 0 || RunsLeftwards(*quilt.patterns[next - 1]) ? 1 : 0;
    for (unsigned i = next; i < n; ++i) {
      PatternManager& p = *quilt.patterns[i];
      if (order.Contains(quilt.patterns[i])) continue;
      const bool leftwards = answer == "ALT." && (i - next) % 2 == opposite;
      // Only a pattern that runs against the wanted direction is reversed. "L to R" never wants
      // leftwards, so every leftward-running pattern is flipped.
      if (leftwards ? RunsRightwards(p) : RunsLeftwards(p)) p.ReverseOrder();
      p.CalcTrans(0);
    }
  }

  // Each row is at least a take and a confirm. A join step is appended only when the answer
  // matches one of the three captions.
  keymacro = {TakeNext, Confirm};
  answer = box.Popup("Do you want to use continuous stitching (CONT.), ",
                     "tie-off (T-OFF) or jumpstitch (JUMP) between rows?", "CONT.", "T-OFF", "JUMP");
  if (answer == "CONT.") keymacro.push_back(JoinContinuous);
  if (answer == "T-OFF") keymacro.push_back(JoinTieOff);
  if (answer == "JUMP") keymacro.push_back(JoinJump);

  bool stop = false;
  recording = false;
  for (;;) {
    answer = box.Popup("Sequence row by row (NEXT) or the remaining", "quilt (WHOLE). Touch Done when finished",
                       "NEXT", "WHOLE", "Done");
    autosequence = true;
    if (answer == "Done") {
      autosequence = false;
      spacemin = -10000.0f;
      showmeasurebut = true;
      RedrawView();
      return true;
    }
    const bool whole = answer == "WHOLE";
    // The loop below never returns to the event loop, so the panel is changed and painted here
    // before it starts.
    if (whole) {
      for (const char* hidden : {"Sequence.pantosetup.but", "Sequence.preview.but", "Sequence.undo1.but",
                                 "Sequence.finished.but", "Sequence.remove.but"})
        HideWidget(hidden, false);
      ShowWidget("Sequence.stop.but", false);
      SetTextWidget("Sequence.instructions.label", "Sequencing remaining rows...", false);
      win->Update();
    }
    do {
      ReplayRow(next);
      // Stop is checked only for WHOLE and only after a row completes, so a row is never left
      // half-replayed.
      if (whole && StopTouched()) stop = true;
      // Done when the pattern list is exhausted or `current` reaches the pattern count, meaning
      // every pattern is in the order.
      if (next >= n || order.current == n) {
        autosequence = false;
        UpdateView();
        DisableButton("Sequence.pantosetup.but", "Auto-sequence complete.", "", false);
        ShowWidget("Sequence.pantosetup.but", true);
        showmeasurebut = true;
        return true;
      }
      RedrawView();
    } while (whole && !stop);
    if (stop) {
      autosequence = false;
      UpdateView();
      showmeasurebut = true;
      RedrawView();
      spacemin = -10000.0f;
      return true;
    }
  }
}
