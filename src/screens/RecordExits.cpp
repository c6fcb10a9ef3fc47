// Leaving the record screen: Back by step and by where it was opened from,
// and Save, which hands the new pattern to the open quilt.
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/MessageBox.h"
#include "model/QuiltManager.h"
#include "screens/Record.h"
#include "view/View.h"

using gui::widgets::Button;

namespace {

// A hand recording needs more samples than this to be worth keeping.
const unsigned kFewestRecorded = 10;

}  // namespace

bool Record::SureToExit(gui::widgets::MessageBox& box) {
  return PathPoints() <= 1 ||
         box.Popup("Are you sure you want to exit?", "(Your design will be lost)", "Yes", "No", "") == "Yes";
}

bool Record::BackClick(Button*) {
  gui::widgets::MessageBox box("MBSureExit", true);
  curzoomstate = ZoomOff;
  OnZoomOff();
  InterfaceManager& ifmgr = *Glob::ifmgr;
  if (!ifmgr.GetAll("addrecorded").empty()) {
    ifmgr.curContext->Remove("addrecorded");
    ifmgr.ShowScreen("QEditAdd");
    return true;
  }
  if (screenmode != SelectScreen) {
    if (!SureToExit(box)) return true;
    screenmode = SelectScreen;
    showcrosshairs = false;
    ClearPath();
    UpdateView();
    RedrawView();
    return true;
  }
  ifmgr.currentmode = NormalMode;
  ifmgr.ShowScreen("MainMenu");
  return true;
}

// The pattern stays where it was traced: its first sample keeps its place
// after the points are centred on the pattern's own origin.
bool Record::SaveClick(Button*) {
  if (PathPoints() < 2) return true;
  RedrawView();
  const ProgramMode mode = Glob::ifmgr->currentmode;
  if (mode == RecordMode ? PathPoints() <= kFewestRecorded : mode != DigitizeMode) return true;
  const entities::Point first = actpat->points[0].front();
  actpat->SetName("Recorded");
  actpat->CenterPoints(false);
  actpat->CalcTrans(0);
  actpat->SetTainted();
  const entities::Point moved = actpat->pointstran[0].front();
  actpat->SetOffset(actpat->offset + (first - moved), false);
  actpat->CommitTrans();
  actpat->points[0].Optimize(0.5f, 1.0f);
  actpat->SetTainted();
  QuiltManager& quilt = *Glob::qmgr;
  quilt.Add(PatternManagerPtr(new PatternManager(actpat.get(), 0, 0)));
  quilt.notsaved = true;
  quilt.curpats.clear();
  Glob::ifmgr->currentmode = NormalMode;
  Glob::ifmgr->ShowScreen("SaveQuiltOrPattern");
  return true;
}
