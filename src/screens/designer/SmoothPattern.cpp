/*
 * Smooths the stretch of one selected pattern lying between a start and an end marker. On entry
 * the pattern is optimized and copied into backup, and the markers are put at its ends. Every
 * marker move or editor change calls GeneratePattern, which asks SmoothPatternStretch for a
 * preview pattern and the pieces to draw. Smooth copies the preview into the pattern and keeps the
 * previous state in undopat, which holds one level only. Back restores backup. Finished resets the
 * sequence manager and moves on according to screenargs.
 */
#include "screens/designer/SmoothPattern.h"

#include <cmath>
#include <cstdio>

#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/Button.h"
#include "gui/widgets/Label.h"
#include "gui/widgets/MessageBox.h"
#include "gui/widgets/NewSettingsWidget.h"
#include "model/PatternReshape.h"
#include "model/QuiltManager.h"
#include "model/SequenceManager.h"
#include "view/View.h"

using gui::core::Rect;
using gui::widgets::Button;

namespace {

// Markers this near the ends of the pattern stay at the ends.
const float kAtEnd = 0.01f;
// Shown on entry and whenever zoom is turned off.
const char kDragText[] = "Drag the start/end points on the screen.";

}  // namespace

SmoothPattern::SmoothPattern()
    : Screen("SmoothPattern", Window),
      smoothpushed(false),
      startdrag(false),
      enddrag(false),
      showpoints(false),
      startp(0, 0),
      endp(0, 0),
      smoothsw(nullptr),
      sharpanglesw(nullptr),
      showpointssw(nullptr) {}

void SmoothPattern::CreateScreen() {
  // The window and its buttons are built once. Back is wired to BackClick, which may ask before
  // discarding changes.
  win.reset(new gui::widgets::Window(name, nullptr, Rect(0, 682, 768, 341), "Window"));
  Glob::ifmgr->AddScreen(this);
  AddBackAndHelpButtons(win.get())->sigClick.connect(this, &SmoothPattern::BackClick);
  new gui::widgets::Label(win.get(), "title.label", Rect(84, 20, 600, 30), "Smooth Pattern",
                          gui::widgets::Label::Center);
  new gui::widgets::BoldLabel(win.get(), "instruction.label", Rect(80, 50, 608, 30), "Smooth the Pattern.",
                              gui::widgets::Label::Center);
  (new Button(win.get(), "resetpoints.but", Rect(22, 122, 250, 57), "Reset All", mbtype, kButtonFont, true, 0))
      ->sigClick.connect(this, &SmoothPattern::ResetPointsClick);
  // Smooth is a whole number from 0 to 100 percent, and Sharp Point Threshold a whole number from
  // 0 to 180. GeneratePattern passes both to SmoothPatternStretch.
  smoothsw = gui::widgets::NewSettingsWidget(swtype, win.get(), "smooth.sw", Rect(22, 192, 350, 57), 0, 100, 0, 1,
                                             "Smooth: ", "%");
  smoothsw->sigIntChange.connect(this, &SmoothPattern::SmoothChange);
  sharpanglesw = gui::widgets::NewSettingsWidget(swtype, win.get(), "sharpangle.set", Rect(22, 262, 350, 57), 0, 180,
                                                 0, 1, "Sharp Point Threshold: ", "");
  sharpanglesw->sigIntChange.connect(this, &SmoothPattern::SharpAngleChange);
  showpointssw = gui::widgets::NewSettingsWidget(swtype, win.get(), "showpoints.sw", Rect(390, 262, 230, 57),
                                                 std::vector<std::string>{"Hide Points", "Show Points"}, "", "");
  showpointssw->sigStringChange.connect(this, &SmoothPattern::ShowPointsChange);
  AddSettingsWidget(smoothsw);
  AddSettingsWidget(sharpanglesw);
  AddSettingsWidget(showpointssw);
  // The buttons sit in one column at rows 70 pixels apart: row 0 at y 122, row 2 at y 262.
  const struct {
    const char* name;
    const char* text;
    int row;
    bool (SmoothPattern::*click)(Button*);
  } buttons[] = {{"undo.but", "Undo", 0, &SmoothPattern::UndoClick},
                 {"smooth.but", "Smooth", 1, &SmoothPattern::SmoothClick},
                 {"finish.but", "Finished", 2, &SmoothPattern::FinishClick}};
  for (const auto& b : buttons)
    (new Button(win.get(), b.name, Rect(637, 122 + 70 * b.row, 117, 57), b.text, Button::Standard, kButtonFont, true,
                0))
        ->sigClick.connect(this, b.click);
}

// Reads the front of curpats without checking it. OnShow returns early unless there is exactly one
// selected pattern.
PatternManager& SmoothPattern::Current() { return *Glob::qmgr->curpats.front(); }

void SmoothPattern::SetInstruction(const std::string& text) {
  SetTextWidget("SmoothPattern.instruction.label", text, false);
}

// The start marker goes to the first point of the first list, or to the origin when the pattern
// has no points.
void SmoothPattern::ResetStart() {
  PatternManager& current = Current();
  current.CalcTrans(0);
  startp = entities::DetailedPoint(current.pointstran.empty() ? entities::Point() : current.pointstran.front().front());
}

// The end marker gets the list index, the point index and the full length of the last list.
// OnMouseMotion compares the start's distance with this to keep the markers in order.
void SmoothPattern::ResetEnd() {
  PatternManager& current = Current();
  current.CalcTrans(0);
  endp = entities::DetailedPoint();
  if (current.pointstran.empty()) return;
  PointList& last = current.pointstran.back();
  last.CalcDistanceData();
  endp = entities::DetailedPoint(last.back());
  endp.i = unsigned(current.pointstran.size() - 1);
  endp.j = last.size() - 1;
  endp.distance = last.Length();
}

bool SmoothPattern::OnShow(bool) {
  showzoombut = showgridbut = showcrosshairs = true;
  curzoomstate = ZoomOff;
  curzoommode = PanMode;
  curgridstate = GridOff;
  // With no arguments, or when coming from SplitPattern, a modal first asks the user to pick a
  // pattern.
  if (screenargs.empty() || screenargs[0] == "Split")
    Glob::ifmgr->RunModalArgs("QSelectModal", nullptr, "Pattern", "Smooth Pattern", "Select a pattern to smooth",
                              "by touching one of its points.");
  if (!Glob::qmgr || Glob::qmgr->curpats.size() != 1) {
    printf("SmoothPattern::OnShow() Invalid number of current patterns\n");
    return false;
  }
  PatternManager& current = Current();
  current.SetTainted();
  // The points are optimized before the copy, so backup holds the optimized form, and Back
  // restores that form.
  for (PointList& list : current.points) list.Optimize(0.5f, 1);
  backup = current;
  undopat.Init();
  HideWidget("SmoothPattern.undo.but", false);
  startdrag = enddrag = false;
  ResetStart();
  ResetEnd();
  smoothpushed = false;
  drawpls.clear();
  SetInstruction(kDragText);
  // Smooth starts as the active editor and the angle editor does not.
  smoothsw->SetActive(true, true);
  sharpanglesw->SetActive(false, true);
  ZoomFull();
  GeneratePattern();
  return true;
}

void SmoothPattern::OnHide(bool) {
  if (Glob::view) Glob::view->SaveZoom();
}

void SmoothPattern::ZoomFull() {
  if (!Glob::view || !Glob::qmgr || Glob::qmgr->curpats.empty()) return;
  PatternManager& current = Current();
  current.CalcTrans(0);
  // The view is fitted to the pattern's box with 10 as the last argument.
  Glob::view->CalcDisplay(current.minx, current.miny, current.width, current.height, true, 10);
}

void SmoothPattern::OnZoomOn() {
  showplusminus = showkeypad = showauxkeypad = false;
  // Both editors are deactivated so that touches go to zooming.
  smoothsw->SetActive(false, true);
  sharpanglesw->SetActive(false, true);
  SetInstruction("Touch the screen to zoom.");
  win->SetVisible(true, false);
}

void SmoothPattern::OnZoomOff() { SetInstruction(kDragText); }

void SmoothPattern::GeneratePattern() {
  const SmoothedStretch out =
      SmoothPatternStretch(Current(), startp, endp, smoothsw->GetValInt(), sharpanglesw->GetValInt());
  smoothpat = out.pattern;
  drawpls = out.pieces;
  if (Glob::view) Glob::view->Update();
}

bool SmoothPattern::SmoothClick(Button*) {
  // With an empty preview there is nothing to write, and the markers and undo state stay as they
  // are.
  if (smoothpat.points.empty()) return true;
  PatternManager& current = Current();
  current.CalcTrans(0);
  // Both markers count as at the ends when each lies within 0.01 in of its end of the pattern. In
  // that case they are reset to the new ends, because smoothing changes the path.
  const bool atends = !current.pointstran.empty() &&
                      startp.DistanceTo(current.pointstran.front().front()) < kAtEnd &&
                      endp.DistanceTo(current.pointstran.back().back()) < kAtEnd;
  smoothpushed = true;
  undopat = current;
  ShowWidget("SmoothPattern.undo.but", true);
  current = smoothpat;
  smoothpat.Init();
  if (atends) {
    ResetStart();
    ResetEnd();
  } else {
    // The markers find their places again on the changed path.
    if (startp.distance < kAtEnd)
      ResetStart();
    else
      startp = current.FindClosestPoint(startp);
    // Translation is recomputed for the changed pattern before its last list's length is read. The
    // end marker counts as at the end when its distance matches that length within 0.01.
    current.CalcTrans(0);
    if (!current.pointstran.empty() && std::fabs(current.pointstran.back().Length() - endp.distance) < kAtEnd)
      ResetEnd();
    else
      endp = current.FindClosestPoint(endp);
  }
  GeneratePattern();
  return true;
}

bool SmoothPattern::UndoClick(Button*) {
  // Undo holds one level: undopat is emptied after restoring, and the button is hidden.
  HideWidget("SmoothPattern.undo.but", true);
  Current() = undopat;
  undopat.Init();
  GeneratePattern();
  return true;
}

bool SmoothPattern::ResetPointsClick(Button*) {
  ResetStart();
  ResetEnd();
  // Both editors go back to 0, the markers to the pattern's ends, and the view to the whole
  // pattern.
  smoothsw->SetVal(0, false, false);
  sharpanglesw->SetVal(0, false, false);
  curzoomstate = ZoomOff;
  GeneratePattern();
  ZoomFull();
  return true;
}

int SmoothPattern::SmoothChange(int, int, bool) {
  GeneratePattern();
  // Events queued while the preview was being rebuilt are dropped.
  Glob::ifmgr->PurgeEvents();
  return 0;
}

// The angle editor takes the same path as Smooth.
int SmoothPattern::SharpAngleChange(int, int, bool) { return SmoothChange(0, 0, false); }

int SmoothPattern::ShowPointsChange(std::string newval, std::string) {
  showpoints = newval == "Show Points";
  RedrawView();
  return 0;
}

bool SmoothPattern::FinishClick(Button*) {
  // The sequence manager is reset and the quilt is marked as not saved. With no arguments the
  // default back handler runs; with "Audit" the Save screen opens in pattern mode; anything else
  // leads to SplitPattern.
  Glob::qmgr->seqmgr->Init();
  Glob::qmgr->notsaved = true;
  if (screenargs.empty()) {
    Glob::ifmgr->DefaultBackHandler(nullptr);
  } else if (screenargs[0] == "Audit") {
    Glob::ifmgr->curContext->Set("savemode", "pattern");
    Glob::ifmgr->ShowScreen("Save", "Pattern", "Audit");
  } else {
    Glob::ifmgr->ShowScreen("SplitPattern");
  }
  return true;
}

bool SmoothPattern::BackClick(Button*) {
  curzoomstate = ZoomOff;
  OnZoomOff();
  RedrawView();
  // The question is asked only after Smooth has been pushed, and any answer but "Yes" keeps the
  // screen open.
  if (smoothpushed && gui::widgets::MessageBox("MBSureExit", true)
                              .Popup("Are you sure you want to exit?", "(Your changes will be lost)", "Yes", "No",
                                     "") != "Yes")
    return true;
  // Restoring backup drops every Smooth. The screen then returns to QEditMainPattern when there
  // are no arguments, to SplitPattern after "Split", and to MainMenu otherwise.
  Current() = backup;
  const std::string from = screenargs.empty() ? "" : screenargs[0];
  Glob::ifmgr->ShowScreen(from.empty() ? "QEditMainPattern" : from == "Split" ? "SplitPattern" : "MainMenu");
  return true;
}
