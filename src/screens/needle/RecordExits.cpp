// Leaving the record screen: Back by step and by where it was opened from,
// and Save, which hands the new pattern to the open quilt.
#include <cstdio>

#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/MessageBox.h"
#include "model/QuiltManager.h"
#include "screens/needle/Record.h"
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
  if (Contour()) {
    SavePatternStack();
    if (!SureToExit(box)) return true;
    if (AskToDeleteSavedPieces(box)) SavePatternStack();
    showzoombut = showgridbut = showsnapbut = false;
    Glob::qmgr->curpats.clear();
    ifmgr.currentmode = NormalMode;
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

bool Record::SaveClick(Button*) {
  if (PathPoints() < 2) return true;
  linepatexists = false;
  RedrawView();
  const ProgramMode mode = Glob::ifmgr->currentmode;
  if (mode == RecordMode ? PathPoints() <= kFewestRecorded : mode != DigitizeMode && mode != ContourMode) return true;
  if (mode == ContourMode)
    SaveLinePattern();
  else
    SaveRecorded();
  QuiltManager& quilt = *Glob::qmgr;
  quilt.notsaved = true;
  quilt.curpats.clear();
  if (mode == ContourMode) {
    gui::widgets::MessageBox box("MBClearQueue", true);
    if (Glob::app->ReadInt("anotherlinepatterndisabled") <= 0) {
      const std::string answer =
          box.Popup("Do you want to start another line pattern?", "", "Yes", "No", "Don't ask");
      if (answer == "Yes") {
        // The fresh show reads the stack back: pieces picked in this visit
        // must be in the file first.
        SavePatternStack();
        OnShow(false);
        return true;
      }
      if (answer == "Don't ask") Glob::app->SetInt("anotherlinepatterndisabled", 1);
    }
    AskToDeleteSavedPieces(box);
  }
  Glob::ifmgr->currentmode = NormalMode;
  Glob::ifmgr->ShowScreen(mode == ContourMode ? "QEditMain" : "SaveQuiltOrPattern");
  return true;
}

// The pattern stays where it was traced: its first sample keeps its place
// after the points are centred on the pattern's own origin.
void Record::SaveRecorded() {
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
  Glob::qmgr->Add(PatternManagerPtr(new PatternManager(actpat.get(), 0, 0)));
}

// Consecutive pieces run into one stitch list; a break inside a piece (a
// list that does not continue into the next) stays a break.
void Record::SaveLinePattern() {
  if (fullpats.empty()) return;
  PatternManagerPtr joined(new PatternManager);
  joined->Init();
  joined->SetVersion(2);
  joined->AddNewPointList();
  for (const PatternManagerPtr& piece : fullpats) {
    piece->CalcTrans(0);
    for (size_t j = 0; j < piece->pointstran.size(); ++j) {
      const TransitionType::TransitionType join = j > 0 ? piece->pointstran[j - 1].TransType()
                                                        : TransitionType::Continuous;
      if (join != TransitionType::Continuous) joined->AddNewPointList(join);
      for (const entities::Point& p : piece->pointstran[j]) joined->AddPoint(p);
    }
  }
  joined->SetTainted();
  joined->CommitTrans();
  joined->SetName("Line Pattern");
  Glob::qmgr->Add(joined);
  printf("Record pattern name: %s\n", joined->GetIName().c_str());
  fullpats.clear();
}
