/*
 * Leaves the sequence screen in two directions. Forward goes to sewing, preview or the freehand
 * trainer, but only when the freshly generated sequence is non-empty and at least one pattern is
 * confirmed. Back goes to the editor after dropping the pattern in the open slot. GoOn serves all
 * three forward buttons, and OnHide saves the zoom and the work in progress whenever the screen
 * goes away.
 */
#include <cstdio>

#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/MessageBox.h"
#include "model/QuiltManager.h"
#include "screens/sewing/Sequence.h"
#include "screens/base/WorkInProgress.h"

// Regenerates the sequence before any check, so the checks see the current order. Every path
// returns true, so staying on this screen is the only visible sign of a refusal.
bool Sequence::GoOn(const std::string& target, int mode) {
  SequenceManager& order = *Glob::qmgr->seqmgr;
  order.GenerateSequence();
  if (order.sequence.empty()) {
    gui::widgets::MessageBox("MBNoSequence", true)
        .Popup("There is nothing sequenced, unable to continue.", "There may be an error, redo sequencing.", "OK",
               "", "");
    return true;
  }
  // With nothing confirmed yet, the call quietly stays here without a message.
  if (order.current == 0) return true;
  // A negative mode keeps the current program mode: FinishClick passes -1 and so sews in whatever
  // mode is already set.
  if (mode >= 0) Glob::ifmgr->currentmode = ProgramMode(mode);
  Glob::ifmgr->ShowScreen(target);
  return true;
}

bool Sequence::FinishClick(gui::widgets::Button*) { return GoOn("SewQuilt", -1); }
bool Sequence::PreviewClick(gui::widgets::Button*) { return GoOn("SewQuilt", PreviewMode); }
bool Sequence::FreeHandTrainerClick(gui::widgets::Button*) { return GoOn("FreeHandTrainer", -1); }

bool Sequence::BackClick(gui::widgets::Button*) {
  if (activescreen == "Erase") {
    selectednames.clear();
    RedrawView();
    activescreen = "Main";
    showmeasurebut = true;
    curzoomstate = ZoomOff;
    UpdateView();
    return true;
  }
  RedrawView();
  SequenceManager& order = *Glob::qmgr->seqmgr;
  order.SetTainted();
  order.GenerateSequence();
  // The pattern is dropped only when more than one remains and `current` indexes a non-empty name,
  // so the last pattern is never removed.
  if (order.patinames.size() > 1 && order.current < order.patinames.size() && !order.patinames[order.current].empty()) {
    order.patinames.erase(order.patinames.begin() + long(order.current));
    // The path made just above still holds the dropped pattern: the next
    // one is made afresh.
    order.SetTainted();
  }
  Glob::ifmgr->currentmode = NormalMode;
  Glob::ifmgr->ShowScreen("QEditMain");
  return true;
}

void Sequence::OnHide(bool) {
  // The zoom is saved only when the setting is zero or more and a View exists.
  if (Glob::app->ReadInt("sequence.applyzoomlock") >= 0 && Glob::view) Glob::view->SaveZoom();
  if (Glob::qmgr) AutosaveWorkInProgress(*Glob::qmgr, "sequence");
}
