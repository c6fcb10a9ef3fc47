/*
 * Runs the contour and echo screen. The operator picks patterns in a modal selector, an outline
 * pattern (hiddenpat) is built from them, and rings are generated from it under five settings
 * widgets. EchoMode, read from the first screen argument, switches the title, widgets and buttons
 * between contour and echo. Settings() gathers the widget values for the generators. Gap,
 * smoothing and point changes regenerate only once touched is set. hulls holds the ring sets that
 * OnBlit draws over the kept picture.
 */
#include "screens/designer/Contour.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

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

// A new echo starts one quarter inch out when the gap is still (nearly) zero.
const float kEchoStartGap = 0.25f;
// Gap magnitudes below this count as zero.
const float kNoGap = 0.001f;
const Uint32 kCurrentColour = 0xFF0000FFu, kPatternColour = 0x005AA0FFu,
             kRingColour = 0x80C400FFu;

void Deactivate(SettingsWidget* sw) { sw->SetActive(false, true); }

}  // namespace

Contour::Contour()
    : Screen("Contour", Window),
      optimizedegree(2.0f),
      innerhullstartp(false, entities::Point(0, 0)),
      gapsw(nullptr),
      repeatsw(nullptr),
      smoothsw(nullptr),
      gapaccelsw(nullptr),
      pointsw(nullptr),
      multiple(false),
      touched(false),
      lastpatsize(0) {}

void Contour::CreateScreen() {
  win.reset(new gui::widgets::Window(name, nullptr, Rect(0, 682, 768, 341), "Window"));
  Glob::ifmgr->AddScreen(this);
  AddBackAndHelpButtons(win.get())->sigClick.connect(this, &Contour::BackClick);
  new gui::widgets::Label(win.get(), "title.label", Rect(84, 20, 600, 30), "Create Contour",
                          gui::widgets::Label::Center);
  new gui::widgets::BoldLabel(win.get(), "instructions.label", Rect(80, 50, 608, 30), "", gui::widgets::Label::Center);

  using gui::widgets::NewSettingsWidget;
  // Gap and gap progress accept negative values; OnPlusMinusClick flips their sign while they are
  // active.
  gapsw = NewSettingsWidget(swtype, win.get(), "gap.sw", Rect(22, 192, 230, 57), -2.0f, 2.0f, 0.0f, 0.05f, "Gap: ",
                            "\"");
  smoothsw = NewSettingsWidget(swtype, win.get(), "smooth.sw", Rect(22, 262, 230, 57), 0, 100, 25, 5, "Smooth: ", "%");
  pointsw = NewSettingsWidget(swtype, win.get(), "points.sw", Rect(286, 262, 230, 57),
                              std::vector<std::string>{"Rounded", "Sharp"}, "Points: ", "");
  gapaccelsw = NewSettingsWidget(swtype, win.get(), "gapaccel.sw", Rect(286, 192, 280, 57), -100, 100, 0, 1,
                                 "Gap Progress: ", "%");
  repeatsw = NewSettingsWidget(swtype, win.get(), "repeat.sw", Rect(22, 122, 230, 57), 1, 100, 10, 1, "Repeats: ", "");
  gapsw->sigFloatChange.connect(this, &Contour::GapChange);
  smoothsw->sigIntChange.connect(this, &Contour::SmoothChange);
  pointsw->sigStringChange.connect(this, &Contour::PointChange);
  gapaccelsw->sigIntChange.connect(this, &Contour::GapAccelChange);
  repeatsw->sigIntChange.connect(this, &Contour::RepeatChange);
  // The widgets are registered with the screen after their signals are connected.
  for (SettingsWidget* sw : {gapsw, smoothsw, pointsw, gapaccelsw, repeatsw}) AddSettingsWidget(sw);

  const struct {
    const char* name;
    int y;
    const char* text;
    bool visible;
    bool (Contour::*click)(Button*);
  } buttons[] = {{"update.but", 192, "Accept", false, &Contour::UpdateClick},
                 {"undo.but", 192, "Undo", false, &Contour::UndoClick},
                 {"finished.but", 262, "Finished", true, &Contour::FinishClick}};
  for (const auto& b : buttons) {
    Button* button =
        new Button(win.get(), b.name, Rect(637, b.y, 117, 57), b.text, Button::Standard, kButtonFont, true, 0);
    button->sigClick.connect(this, b.click);
    // Accept and Undo start hidden. UpdateView shows Accept in echo mode once an outline exists.
    if (!b.visible) button->SetVisible(false, false);
  }
}

bool Contour::EchoMode() const { return !screenargs.empty() && screenargs[0] == "Echoing"; }

contour::Settings Contour::Settings() const {
  contour::Settings s;
  s.gap = gapsw->GetValFloat();
  s.smoothing = smoothsw->GetValInt();
  // Any point value other than "Rounded" counts as sharp.
  s.rounded = pointsw->GetValString() == "Rounded";
  s.gapprogress = gapaccelsw->GetValInt();
  s.repeats = repeatsw->GetValInt();
  s.optimizedegree = optimizedegree;
  return s;
}

// --- entry ---

void Contour::NormaliseArguments() {
  // A non-empty blocktype replaces whatever arguments were passed with a single "Block".
  // "Pantograph" is rewritten as "Block" plus "Pantograph", so a check of the second argument
  // still finds it.
  if (!Glob::ifmgr->GetAll("blocktype").empty()) screenargs.assign(1, "Block");
  if (screenargs.empty()) {
    printf("Contour::OnShow() No screenargs found, defaulting to Block mode\n");
    screenargs.assign(1, "Block");
  } else if (screenargs[0] == "Pantograph") {
    screenargs = {"Block", "Pantograph"};
  }
}

bool Contour::OnShow(bool) {
  QuiltManager& quilt = *Glob::qmgr;
  showzoombut = showgridbut = true;
  innerhullstartp.first = false;
  touched = false;
  lastpatsize = int(quilt.patterns.size());
  printf("Contour::OnShow() Glob::qmgr->curblocks.size() %d  Glob::qmgr->curpats.size() %d  blocktype: '%s'\n",
         int(quilt.curblocks.size()), int(quilt.curpats.size()), Glob::ifmgr->GetAll("blocktype").c_str());
  // The selection is saved before the modal selector may change it. The fading check below runs
  // before NormaliseArguments, so it sees the arguments as passed.
  curpatsbefore = quilt.curpats;
  if (screenargs.size() >= 2 && (screenargs[1] == "NoSewZoneBlock" || screenargs[1] == "ClipBlock"))
    for (const PatternManagerPtr& pattern : quilt.curpats) pattern->SetFaded(true);
  NormaliseArguments();
  hiddenpat.reset();
  hulls.clear();
  extrahulls.clear();

  Deactivate(smoothsw);
  Deactivate(gapsw);
  // Example: in echo mode a gap of 0 (below 0.001) becomes 0.25, so the first echo starts away
  // from the pattern. A non-zero gap is kept.
  if (EchoMode() && std::fabs(gapsw->GetValFloat()) < kNoGap) gapsw->SetVal(kEchoStartGap, false, true);
  for (SettingsWidget* sw : {repeatsw, gapaccelsw, pointsw}) Deactivate(sw);
  showplusminus = showauxkeypad = showkeypad = signchange = false;
  showcrosshairs = true;
  OnZoomOff();

  std::string picked;
  if (EchoMode())
    Glob::ifmgr->RunModalArgs("QSelectModal", &picked, "PatternMulti", "Echo Pattern", "Select patterns to echo",
                              "by touching one of their points.");
  else
    Glob::ifmgr->RunModalArgs("QSelectModal", &picked, "Pattern", "Create Contour", "Select a pattern to contour",
                              "by touching one of its points.");
  Glob::ifmgr->ShowProgress("Preparing Pattern.", 500, 1000, "Cancel", true);
  // If the selector left no pattern selected, the screen is not shown.
  if (quilt.curpats.empty()) return false;
  win->SetVisible(true, true);
  MakeHiddenPattern();
  UpdateView();
  RedrawView();
  return true;
}

void Contour::MakeHiddenPattern() {
  hiddenpat = contour::OutlinePattern(contour::PartOutlines(Glob::qmgr->curpats));
  printf("Contour::OnShow() hiddenpat->pointstran.size() %d\n", int(hiddenpat->pointstran.size()));
  if (!hiddenpat->pointstran.empty())
    printf("Contour::OnShow() first outline: %d points, length %f, area %f\n", int(hiddenpat->pointstran[0].size()),
           hiddenpat->pointstran[0].Length(), hiddenpat->pointstran[0].PolygonArea());
}

// --- panel and drawing ---

void Contour::UpdateView() {
  const bool echo = EchoMode();
  // Outlined means at least one ring set exists and the first one is non-empty.
  const bool outlined = !hulls.empty() && !hulls[0].empty();
  SetTextWidget("Contour.title.label", echo ? "Echo Pattern" : "Create Contour", false);
  subscreen = echo ? "Echo" : "Contour";
  ShowWidget("Contour.gap.sw", false);
  ShowWidget("Contour.smooth.sw", false);
  ShowWidget("Contour.points.sw", false);
  // Gap progress and repeats are offered only for echoes.
  for (const char* widget : {"Contour.gapaccel.sw", "Contour.repeat.sw"}) {
    if (echo)
      ShowWidget(widget, false);
    else
      HideWidget(widget, false);
  }
  if (echo) {
    if (outlined) {
      ShowWidget("Contour.update.but", false);
      HideWidget("Contour.undo.but", false);
    } else {
      HideWidget("Contour.update.but", false);
    }
    ShowWidget("Contour.finished.but", false);
  } else {
    HideWidget("Contour.update.but", false);
    if (outlined)
      ShowWidget("Contour.finished.but", false);
    else
      HideWidget("Contour.finished.but", false);
  }
  const bool picked = !Glob::qmgr->curpats.empty();
  // The instruction depends on both the mode and whether a pattern is selected.
  const char* instruction = picked ? (echo ? "Touch the area where to place the echo." : "Touch the area to be contoured.")
                                   : (echo ? "Select patterns to echo." : "Select a pattern to contour.");
  SetTextWidget("Contour.instructions.label", instruction, false);
  if (win) win->Update();
}

bool Contour::OnBlit() {
  View* view = Glob::view.get();
  QuiltManager* quilt = Glob::qmgr.get();
  if (!view || !quilt) return true;
  // A touch changes only the outlines: the quilt is drawn over the View's
  // kept picture, its patterns without their centre crosses, and the
  // outlines over it.
  std::vector<KeptPicture::Item> items;
  for (const BlockManagerPtr& block : quilt->blocks) view->AddObjectItems(items, *block, Color(kBlockColour), 1);
  for (const PatternManagerPtr& pattern : quilt->patterns) {
    const bool current = std::find(quilt->curpats.begin(), quilt->curpats.end(), pattern) != quilt->curpats.end();
    view->AddObjectItems(items, *pattern, Color(current ? kCurrentColour : kPatternColour), 3, false);
  }
  view->DrawKept(std::move(items));
  // The rings are drawn directly after the kept picture, so they sit on top.
  for (contour::Ring& ring : hulls) view->DrawVectorPointList(ring, nullptr, Color(kRingColour), 3, false);
  return true;
}

// --- zoom and the editors ---

void Contour::OnZoomOn() {
  // The points widget is left active; only the numeric editors are switched off for zooming.
  for (SettingsWidget* sw : {smoothsw, gapsw, repeatsw, gapaccelsw}) Deactivate(sw);
  showplusminus = showauxkeypad = showkeypad = signchange = false;
  UpdateView();
  SetTextWidget("Contour.instructions.label", "Touch the screen to zoom.", true);
}

void Contour::ZoomFull() {
  QuiltManager& quilt = *Glob::qmgr;
  quilt.CalcDimensions();
  float minx = quilt.minx, miny = quilt.miny, maxx = quilt.maxx, maxy = quilt.maxy;
  // Only the most recently added ring set widens the box beyond the quilt's own bounds.
  if (!hulls.empty())
    for (PointList& outline : hulls.back()) {
      outline.CalcDimensions();
      minx = std::min(minx, outline.GetMin().x);
      miny = std::min(miny, outline.GetMin().y);
      maxx = std::max(maxx, outline.GetMax().x);
      maxy = std::max(maxy, outline.GetMax().y);
    }
  if (Glob::view) Glob::view->CalcDisplay(minx, miny, maxx - minx, maxy - miny, true, 10);
}

void Contour::OnPlusMinusClick() {
  // Example: an active gap of 0.5 becomes -0.5. Both widgets flip if both are active.
  if (gapsw->IsActive()) gapsw->SetVal(-gapsw->GetValFloat(), true, true);
  if (gapaccelsw->IsActive()) gapaccelsw->SetVal(-gapaccelsw->GetValInt(), true, true);
}

void Contour::OnSettingsWidgetActivate(SettingsWidget*) {
  // Sign change is offered for the gap only while no inner start point is set, and for gap
  // progress whenever it is active.
  signchange = (gapsw->IsActive() && !innerhullstartp.first) || gapaccelsw->IsActive();
  RedrawView();
}

int Contour::GapChange(float, float, bool major) {
  // Non-major changes are ignored.
  if (!major) return 0;
  if (touched) GenContour();
  RedrawView();
  return 0;
}

int Contour::SmoothChange(int, int, bool major) {
  if (!major) return 0;
  UpdateView();
  if (touched) GenContour();
  RedrawView();
  return 0;
}

int Contour::PointChange(std::string newval, std::string) {
  if (newval == "Sharp") {
    // Sharp points force smoothing to 0. Switching back to Rounded keeps the 0.
    smoothsw->SetVal(0, false, true);
    smoothsw->Update();
  }
  pointsw->Update();
  if (touched) GenContour();
  RedrawView();
  return 0;
}

int Contour::GapAccelChange(int, int, bool major) {
  if (!major) return 0;
  // Every ring set but the first is dropped before GenRepeats runs. Unlike the other changes, this
  // does not wait for touched.
  if (hulls.size() > 1) {
    hulls.resize(1);
    RedrawView();
  }
  UpdateView();
  GenRepeats();
  RedrawView();
  return 0;
}
