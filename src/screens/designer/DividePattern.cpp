/*
 * Runs a modal screen that divides a single-path pattern with a movable line, or opens it when the
 * path is closed. OnShow requires exactly one selected pattern with one point list, closes a path
 * whose ends nearly meet, and picks which editors to show. CalcDivide passes that path and
 * divideline to division::Divide, which fills divided; OnBlit draws the line, the pieces and the
 * entry and exit targets. The move, rotation and gap buttons set dividemode, which decides which
 * arrows are offered. The transition, stitching and gap controls appear only for a closed path in
 * Open mode.
 */
#include "screens/designer/DividePattern.h"

#include <cmath>
#include <cstdio>

#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/Button.h"
#include "gui/widgets/Label.h"
#include "gui/widgets/NewSettingsWidget.h"
#include "model/QuiltManager.h"
#include "view/View.h"

using gui::core::Rect;
using gui::widgets::Button;
using gui::widgets::SettingsWidget;

namespace {

// The first piece and both entry and exit targets share the red colour.
const Uint32 kLineColour = 0x00C800FFu, kMidColour = 0x00B400FFu,
             kFirstPieceColour = 0xFF0000FFu, kPieceColour = 0x80C400FFu;
const char kDegreeSign = char(176);
// UnsetAllBold indexes this array with DividePatternMode values from Move to Gap, so its order
// must match the enum.
const char* const kHandleButtons[] = {"DividePattern.move.but", "DividePattern.rotation.but", "DividePattern.gap.but"};

PatternManagerPtr SelectedPattern() {
  // Returns an empty pointer when no pattern is selected.
  return Glob::qmgr->curpats.empty() ? PatternManagerPtr() : Glob::qmgr->curpats.front();
}

}  // namespace

DividePattern::DividePattern()
    : Screen("DividePattern", Modal),
      linepatternmode(false),
      pantomode(false),
      dividemode(None),
      dividemodesw(nullptr),
      transtypesw(nullptr),
      stitchmodesw(nullptr),
      rotationdisplay(0),
      gap(0),
      basedividelinelength(2000),
      rotationactive(false) {}

void DividePattern::CreateScreen() {
  win.reset(new gui::widgets::Window(name, nullptr, Rect(0, 682, 768, 341), "Window"));
  Glob::ifmgr->AddScreen(this);
  AddBackAndHelpButtons(win.get())->sigClick.connect(this, &DividePattern::BackClick);
  new gui::widgets::Label(win.get(), "title.label", Rect(84, 20, 600, 30), "Divide Pattern",
                          gui::widgets::Label::Center);
  // The three labels share one rectangle; ShowLabel keeps only one of them visible.
  const struct {
    const char* name;
    const char* text;
  } labels[] = {{"zoom.label", "Touch the screen to zoom."},
                {"instructions.label", "Move/rotate the line to open/divide the pattern."},
                {"measure.label", "Touch the screen to use the measuring tool."}};
  for (const auto& l : labels)
    new gui::widgets::BoldLabel(win.get(), l.name, Rect(80, 50, 608, 30), l.text, gui::widgets::Label::Center);

  // Each editor is created, registered with the screen and hidden until OnShow or ModeChange shows
  // it.
  const auto editor = [&](const char* name, Rect r, std::vector<std::string> values, const char* text) {
    SettingsWidget* sw = gui::widgets::NewSettingsWidget(swtype, win.get(), name, r, values, text, "");
    AddSettingsWidget(sw);
    sw->SetVisible(false, false);
    return sw;
  };
  dividemodesw = editor("mode.sw", Rect(22, 122, 250, 57), {"Open", "Divide"}, "Mode: ");
  transtypesw = editor("transtype.sw", Rect(286, 192, 354, 57), {"Jumpstitch", "Tie-Off"}, "Transition: ");
  stitchmodesw = editor("alternate.sw", Rect(286, 262, 354, 57), {"Full", "Halves"}, "Stitching Mode: ");
  dividemodesw->sigStringChange.connect(this, &DividePattern::ModeChange);
  transtypesw->sigStringChange.connect(this, &DividePattern::TransTypeChange);
  stitchmodesw->sigStringChange.connect(this, &DividePattern::StitchModeChange);

  const struct {
    const char* name;
    Rect rect;
    const char* text;
    bool standard;
    bool (DividePattern::*click)(Button*);
  } buttons[] = {
      {"gap.but", Rect(286, 122, 250, 57), "Gap: 0", false, &DividePattern::GapClick},
      {"move.but", Rect(22, 192, 250, 57), "Move", false, &DividePattern::MoveClick},
      {"finished.but", Rect(637, 192, 117, 57), "Reset", true, &DividePattern::ResetClick},
      {"rotation.but", Rect(22, 262, 250, 57), "Rotation: 0", false, &DividePattern::RotationClick},
      {"finished.but", Rect(637, 262, 117, 57), "Finished", true, &DividePattern::FinishedClick},
  };
  for (const auto& b : buttons)
    (new Button(win.get(), b.name, b.rect, b.text, b.standard ? Button::Standard : mbtype, kButtonFont, true, 0))
        ->sigClick.connect(this, b.click);
}

bool DividePattern::OpenMode() const { return dividemodesw->GetValString() == "Open"; }
bool DividePattern::FullStitching() const { return stitchmodesw->GetValString() == "Full"; }

void DividePattern::ShowGapButton() {
  // The gap only matters when a closed path is opened and stitched in full.
  if (OpenMode() && FullStitching())
    ShowWidget("DividePattern.gap.but", false);
  else
    HideWidget("DividePattern.gap.but", false);
}

// --- entry ---

bool DividePattern::OnShow(bool) {
  showmeasurebut = true;
  measureon = false;
  HideWidget("DividePattern.measure.label", false);
  // The first screen argument selects line-pattern or pantograph handling.
  linepatternmode = !screenargs.empty() && screenargs[0] == "LinePattern";
  pantomode = !screenargs.empty() && screenargs[0] == "Pantograph";
  for (SettingsWidget* sw : {dividemodesw, transtypesw, stitchmodesw}) sw->SetVisible(false, false);
  dividemode = Move;
  UnsetAllBold();
  SetActiveWidget("DividePattern.move.but", true, false);
  showupdown = true;
  subscreen = dividemodesw->GetValString();
  gap = 0;
  curzoomstate = ZoomOff;
  showzoombut = showgridbut = showcrosshairs = true;
  if (Glob::view) Glob::view->showstartend = true;

  QuiltManager& quilt = *Glob::qmgr;
  // Exactly one pattern must be selected, or the screen refuses to open.
  if (quilt.curpats.size() != 1) {
    printf("DividePattern::OnShow() qmgr->curpats() is: %d and needs to be one, error.\n", int(quilt.curpats.size()));
    return false;
  }
  PatternManager& pattern = *quilt.curpats.front();
  if (pantomode) {
    // The block places a pantograph pattern; without one the pattern stays where it is.
    if (quilt.curblocks.empty()) {
      printf("DividePattern::OnShow() no block selected, the pattern keeps its own place\n");
    } else {
      // A pantograph pattern takes the first selected block's offset.
      pattern.offset = quilt.curblocks.front()->offset;
      pattern.SetTainted();
    }
  }
  pattern.CalcTrans(0);
  if (pattern.pointstran.size() != 1) {
    printf("DividePattern::OnShow() complex pattern, multiple point lists, this QSelectModal should of filtered "
           "this out, error.\n");
    return false;
  }
  PointList& path = pattern.pointstran[0];
  // A path whose ends are closer than ClosingDistance gets its first point appended, so it counts
  // as closed.
  if (path.size() && path.front().DistanceTo(path.back()) < division::ClosingDistance) path.push_back(path.front());
  pattern.CalcTrans(0);
  const bool closed = path.size() >= 2 && path.front() == path.back();
  // A closed path may be opened or divided. An open path is forced to Divide, and all its editors
  // are hidden.
  if (closed) {
    path[path.size() - 1] = path.front();
    SetTextWidget("DividePattern.title.label", "Open/Divide Pattern", false);
    SetTextWidget("DividePattern.instructions.label", "Move/rotate the line to open/divide the pattern.", false);
    dividemodesw->SetVisible(true, false);
    ModeChange(dividemodesw->GetValString(), "");
  } else {
    SetTextWidget("DividePattern.title.label", "Divide Pattern", false);
    SetTextWidget("DividePattern.instructions.label", "Move/rotate the line to divide the pattern.", false);
    dividemodesw->SetValString("Divide", false, true);
    for (SettingsWidget* sw : {dividemodesw, transtypesw, stitchmodesw}) sw->SetVisible(false, false);
    HideWidget("DividePattern.gap.but", false);
  }
  const bool zoomlocked = Glob::app && Glob::app->ReadInt("zoomlock") == 1;
  // The view fits the pattern unless zoom is locked; line patterns and pantographs are fitted
  // regardless.
  if (Glob::view && (linepatternmode || pantomode || !zoomlocked))
    Glob::view->CalcDisplay(pattern.minx, pattern.miny, pattern.width, pattern.height, false, 10);
  // The rest of the quilt is faded.
  quilt.SetAllFaded(true);
  InitDivideLine();
  rotationdisplay = 0;
  CalcDivide();
  UpdateView();
  RedrawView();
  return true;
}

void DividePattern::OnHide(bool) {
  if (Glob::view) Glob::view->SaveZoom();
}

// --- editors, handles and labels ---

int DividePattern::ModeChange(std::string newval, std::string) {
  if (newval == "Open") {
    transtypesw->SetVisible(true, false);
    stitchmodesw->SetVisible(true, false);
    ShowGapButton();
  } else {
    transtypesw->SetVisible(false, false);
    stitchmodesw->SetVisible(false, false);
    HideWidget("DividePattern.gap.but", false);
  }
  subscreen = newval == "Open" ? "Open" : "Divide";
  if (win) win->Update();
  return 1;
}

int DividePattern::StitchModeChange(std::string, std::string) {
  ShowGapButton();
  if (win) win->Update();
  return 1;
}

void DividePattern::UnsetAllBold() {
  showrotation = showupdown = showplusminus = showleftright = false;
  // The current handle's button keeps its bold state, and the others are cleared.
  for (int mode = Move; mode <= Gap; ++mode)
    if (mode != dividemode) SetActiveWidget(kHandleButtons[mode], false, false);
  for (SettingsWidget* sw : {dividemodesw, transtypesw, stitchmodesw}) sw->SetActive(false, true);
  RedrawView();
}

bool DividePattern::HandleClick(DividePatternMode mode, const char* button) {
  measureon = false;
  OnMeasureOff();
  dividemode = mode;
  UnsetAllBold();
  // Move offers up/down arrows, Rotate offers rotation and Gap offers left/right.
  showupdown = mode == Move;
  showrotation = mode == Rotate;
  showleftright = mode == Gap;
  curzoomstate = ZoomOff;
  SetActiveWidget(button, true, false);
  RedrawView();
  UpdateView();
  return true;
}

bool DividePattern::MoveClick(Button*) { return HandleClick(Move, kHandleButtons[Move]); }
bool DividePattern::RotationClick(Button*) { return HandleClick(Rotate, kHandleButtons[Rotate]); }
bool DividePattern::GapClick(Button*) { return HandleClick(Gap, kHandleButtons[Gap]); }

void DividePattern::OnSettingsWidgetActivate(SettingsWidget*) {
  measureon = false;
  OnMeasureOff();
  // Activating any editor deselects every handle, so the arrows can't act on the line at the same
  // time.
  dividemode = None;
  showrotation = showupdown = showleftright = false;
  for (const char* button : kHandleButtons) SetActiveWidget(button, false, false);
  RedrawView();
}

void DividePattern::ShowLabel(const char* label) {
  // Exactly one of the three labels is shown, the one matching the argument.
  for (const char* each : {"DividePattern.zoom.label", "DividePattern.instructions.label",
                           "DividePattern.measure.label"})
    if (std::string(each) == label)
      ShowWidget(each, true);
    else
      HideWidget(each, true);
}

void DividePattern::OnZoomOn() {
  dividemode = None;
  UnsetAllBold();
  ShowLabel("DividePattern.zoom.label");
}

void DividePattern::OnZoomOff() {
  ShowLabel(measureon ? "DividePattern.measure.label" : "DividePattern.instructions.label");
}

void DividePattern::OnMeasureOn() {
  dividemode = None;
  measureon = true;
  UnsetAllBold();
  ShowLabel("DividePattern.measure.label");
}

void DividePattern::OnMeasureOff() { ShowLabel("DividePattern.instructions.label"); }

void DividePattern::UpdateView() {
  if (curzoomstate == ZoomOff) OnZoomOff();
  // Radians are rounded to whole degrees, and 360 is shown as 0. fabs drops the sign: 1.5708 rad
  // reads "90.0", and -45 degrees reads "45.0".
  int degrees = int(std::lround(rotationdisplay * 180 / M_PI));
  if (degrees == 360) degrees = 0;
  char text[48];
  snprintf(text, sizeof text, "Rotation: %.1f%c", std::fabs(double(degrees)), kDegreeSign);
  SetTextWidget("DividePattern.rotation.but", text, false);
  UpdateWidget("DividePattern.rotation.but");
  if (OpenMode() && FullStitching()) {
    // The gap is shown in inches to two decimals.
    snprintf(text, sizeof text, "Gap: %.2f\"", double(gap));
    SetTextWidget("DividePattern.gap.but", text, false);
    ShowWidget("DividePattern.gap.but", true);
  }
}

bool DividePattern::OnBlit() {
  View* view = Glob::view.get();
  if (!view) return true;
  view->DrawQuilt(Color(kQuiltColour), false);
  view->DrawLine(divideline, Color(kLineColour), 2);
  view->DrawSquarePoint((divideline.ps[0] + divideline.ps[1]) / 2, Color(kMidColour), 2);
  // Pieces and targets are drawn only when the division is valid, with the first piece
  // highlighted.
  if (!divided.valid) return true;
  for (size_t i = 0; i < divided.pieces.size(); ++i)
    view->DrawPointList(divided.pieces[i], nullptr, Color(i == 0 ? kFirstPieceColour : kPieceColour), 3, false);
  view->DrawTarget(divided.minpoint, Color(kFirstPieceColour));
  // In Open mode with full stitching, the exit target moves along by the gap.
  view->DrawTarget(OpenMode() && FullStitching() ? CalcMaxPointWithGap(gap) : divided.maxpoint,
                   Color(kFirstPieceColour));
  return true;
}

// --- the division ---

void DividePattern::CalcDivide() {
  PatternManagerPtr pattern = SelectedPattern();
  // Without a pattern, the result is marked invalid so OnBlit draws only the line.
  if (!pattern || pattern->pointstran.empty()) {
    divided.valid = false;
    divided.pieces.clear();
    return;
  }
  division::Divide(pattern->pointstran[0], divideline, divided);
}

entities::Point DividePattern::CalcMaxPointWithGap(float curgap) const {
  return division::ExitPoint(divided, divideline, curgap, FullStitching());
}

bool DividePattern::BackClick(Button*) {
  // The selection is cleared before the modal returns "back".
  Glob::qmgr->curpats.clear();
  QuitModal("back");
  return true;
}

bool DividePattern::ResetClick(Button*) {
  measureon = false;
  OnMeasureOff();
  curzoomstate = ZoomOff;
  // Puts the line back to its starting place and zeroes the rotation and gap before recomputing.
  InitDivideLine();
  rotationdisplay = 0;
  gap = 0;
  CalcDivide();
  UpdateView();
  RedrawView();
  return true;
}
