/*
 * Times a progress box that callers poll. ShowProgress arms it when a screen is active. Each
 * UpdateProgressImpl call then creates the box once the show delay has passed, and after that
 * advances the indicator at most every 100 ms. Once the cancel delay has passed, each step also
 * reveals the cancel button and processes one modal event. A cancel click turns the returned
 * status to -1; HideProgress removes the box and disarms.
 */
#include "app/core/ProgressControl.h"

#include <chrono>
#include <cstdio>

namespace {

// The indicator moves at most about ten times a second.
const long long kIndicatorStepMs = 100;

}  // namespace

long long ProgressControl::NowMs() const {
  // A set clock replaces the steady clock as the millisecond source.
  if (clock) return clock();
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void ProgressControl::ShowProgress(std::string text, int mstoshow, int mstocancel,
                                   std::string cancelstr, bool bottom) {
  printf("IFMGR::ShowProgress(%s, mstoshow: %d, ...)\n", text.c_str(), mstoshow);
  fflush(stdout);
  if (!HasActiveScreen()) return;

  // A box already on screen keeps its texts; only clocks, delays and flags
  // are armed again.
  progactive = true;
  progcancelclicked = false;
  progtext = text;
  progmstoshow = mstoshow;
  progmstocancel = mstocancel;
  // A cancel delay of -1 means no cancel text and no cancel button shown.
  progcancelstr = mstocancel == -1 ? std::string() : cancelstr;
  progbottom = bottom;
  progstartms = NowMs();
  proglastupdatems = progstartms;
  if (mstoshow == 0) UpdateProgressImpl();
}

void ProgressControl::ShowProgressTop(std::string text, int mstoshow, int mstocancel,
                                      std::string cancelstr) {
  ShowProgress(text, mstoshow, mstocancel, cancelstr, false);
}

int ProgressControl::UpdateProgressImpl() {
  if (!progactive) return -1;
  const int status = progcancelclicked ? -1 : 0;
  const long long now = NowMs();

  if (!progboxshown) {
    // With mstoshow 500, calls in the first 500 ms return without a box.
    if (now - progstartms < progmstoshow) return status;
    CreateProgressBox();
    progboxshown = true;
    proglastupdatems = now;
    return status;
  }

  // The first indicator step comes more than 100 ms after the box is created.
  if (now - proglastupdatems <= kIndicatorStepMs) return status;
  proglastupdatems = now;
  AdvanceProgressIndicator();
  if (progmstocancel == -1 || now - progstartms <= progmstocancel) return status;
  if (!RevealCancelButton()) return status;
  ProcessProgressEvent();
  return status;
}

void ProgressControl::HideProgress(bool update) {
  if (progboxshown) {
    printf("IFMGR::HideProgress(%s)\n", update ? "true" : "false");
    fflush(stdout);
    RemoveProgressBox(update);
    progboxshown = false;
  }
  progactive = false;
  progcancelclicked = false;
}

bool ProgressControl::UpdateProgressCancelClickHandler(gui::widgets::Button* /*b*/) {
  progcancelclicked = true;
  return true;
}
