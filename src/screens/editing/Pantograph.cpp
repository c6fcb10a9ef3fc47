/*
 * Lays the quilt's last two patterns out in alternating rows over its first current block, and
 * handles entering, leaving and the controls of that screen. OnShow checks the sources and turns
 * each so it runs left to right, optionally rotating it by its start-to-end angle. It refuses flat
 * or zero-length patterns and seeds the row height and row count from the area's height. Buttons
 * pick an adjust mode or toggle the flips. A second page, one display width to the right, holds
 * two switches stored as the app ints "progressiveoffsetenabled" and "lineupstartendenabled". The
 * zoom and measure callbacks choose which of three labels sharing one rect is shown.
 */
#include "screens/editing/Pantograph.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/core/App.h"
#include "gui/widgets/Button.h"
#include "gui/widgets/Label.h"
#include "gui/widgets/MessageBox.h"
#include "gui/widgets/NewSettingsWidget.h"
#include "mrlib/mrlib.h"
#include "model/QuiltManager.h"
#include "view/View.h"

using gui::core::Rect;
using gui::widgets::Button;
using gui::widgets::Label;

namespace {

// The default and, for a lower area, the largest row height.
const float kStartRowHeight = 12;
// Start and end closer than this in x leave no repeat length.
const float kShortestRepeat = 0.05f;

// Sums the sizes of every point list, so a pattern made of several lists counts all of their
// points.
unsigned long PointCount(const PointManager& pm) {
  unsigned long n = 0;
  for (const PointList& l : pm.points) n += l.size();
  return n;
}

}  // namespace

// The 12 in row height and the single row are placeholders: OnShow sets the row values, gap,
// offsets, flips and skew again on each entry.
Pantograph::Pantograph()
    : Screen("Pantograph", Window),
      horrepeat(1),
      vertrepeat(1),
      patternsize(0),
      rheight(kStartRowHeight),
      rheight0(kStartRowHeight),
      rows(1),
      rows0(1),
      skew(1),
      skew0(0),
      gap(0),
      gap0(0),
      offset2(0),
      offset20(0),
      voffset2(0),
      voffset20(0),
      offset2corr(0),
      rot1(0),
      rot2(0),
      newscale(1),
      hordist(0),
      vertdist(0),
      centered(true),
      flipx1(false),
      flipy1(false),
      flipx2(false),
      flipy2(false),
      error(false),
      config1sw(nullptr),
      config2sw(nullptr),
      adjustmode(Nop) {
  // The screen opens at true size with the grid off; OnShow then turns the grid button on.
  curzoommode = TrueSizeMode;
  curgridmode = Grid1;
  curgridstate = GridOff;
}

Pantograph::~Pantograph() {}

// Null when no block is current. Only OnShow checks for null; OnBlit, Frame, DrawCopies and
// DoneClick dereference the result directly.
BlockManagerPtr Pantograph::Area() {
  QuiltManager& quilt = *Glob::qmgr;
  return quilt.curblocks.empty() ? BlockManagerPtr() : quilt.curblocks.front();
}

// With patterns [A, B, C] this gives B. It is null with fewer than two patterns, so a non-null
// result also means EvenRows is non-null.
PatternManagerPtr Pantograph::OddRows() {
  QuiltManager& quilt = *Glob::qmgr;
  return quilt.patterns.size() < 2 ? PatternManagerPtr() : quilt.patterns[quilt.patterns.size() - 2];
}

// With a single pattern this is non-null while OddRows is null; OnShow refuses that case through
// its OddRows check.
PatternManagerPtr Pantograph::EvenRows() {
  QuiltManager& quilt = *Glob::qmgr;
  return quilt.patterns.empty() ? PatternManagerPtr() : quilt.patterns.back();
}

void Pantograph::CreateScreen() {
  using gui::widgets::BoldLabel;
  win.reset(new gui::widgets::Window(name, nullptr, Rect(0, 682, 768, 341), "Window"));
  Glob::ifmgr->AddScreen(this);
  // The back button first asks for confirmation (see BackClick).
  AddBackAndHelpButtons(win.get())->sigClick.connect(this, &Pantograph::BackClick);
  new Label(win.get(), "title.label", Rect(84, 20, 600, 30), "Pantograph Pattern", Label::Center);
  // The zoom, measure and instructions labels share one rect; the zoom and measure callbacks show
  // one of them and hide the others.
  new BoldLabel(win.get(), "zoom.label", Rect(80, 50, 608, 30), "Touch the screen to zoom.", Label::Center);
  new BoldLabel(win.get(), "measure.label", Rect(80, 50, 608, 30), "Touch the screen to use the measuring tool.",
                Label::Center);
  new BoldLabel(win.get(), "instructions.label", Rect(80, 50, 608, 30), "  ", Label::Center);
  new Label(win.get(), "density.label", Rect(22, 87, 250, 30), "", Label::Left);
  (new Button(win.get(), "number.but", Rect(22, 122, 250, 57), "", mbtype, 20, true, -12))
      ->sigClick.connect(this, &Pantograph::NumberClick);
  new Label(win.get(), "height.label", Rect(88, 148, 250, 30), "", Label::Left);
  // Each entry pairs a button with a member-function handler; the loop below creates and connects
  // every one of them the same way.
  const struct {
    const char* name;
    Rect rect;
    const char* text;
    Button::Type type;
    bool (Pantograph::*click)(Button*);
  } buttons[] = {
      {"gap.but", Rect(22, 192, 250, 57), "", mbtype, &Pantograph::GapClick},
      {"offset.but", Rect(316, 122, 250, 57), "", mbtype, &Pantograph::OffsetClick},
      {"shift.but", Rect(316, 192, 250, 57), "", mbtype, &Pantograph::ShiftClick},
      {"flipx1.but", Rect(20, 262, 80, 57), "Flip X", Button::Standard, &Pantograph::FlipX1Click},
      {"flipy1.but", Rect(116, 262, 80, 57), "Flip Y", Button::Standard, &Pantograph::FlipY1Click},
      {"flipx2.but", Rect(316, 262, 80, 57), "Flip X", Button::Standard, &Pantograph::FlipX2Click},
      {"flipy2.but", Rect(412, 262, 80, 57), "Flip Y", Button::Standard, &Pantograph::FlipY2Click},
      {"skew.but", Rect(550, 122, 250, 57), "", mbtype, &Pantograph::SkewClick},
      {"clip.but", Rect(550, 192, 250, 57), "", mbtype, &Pantograph::ClipClick},
      {"done.but", Rect(637, 262, 117, 57), "Finished", Button::Standard, &Pantograph::DoneClick},
      {"config.but", Rect(630, 18, 59, 59), "", Button::Config, &Pantograph::ConfigClick},
  };
  for (const auto& b : buttons)
    (new Button(win.get(), b.name, b.rect, b.text, b.type, 20, true, 0))->sigClick.connect(this, b.click);

  // Configuration-page widgets sit one display width to the right; ConfigClick scrolls the screen
  // offset there and FinishClick scrolls it back to 0.
  const int page = Screen::DisplayWidth();
  new Label(win.get(), "title2.label", Rect(Sint16(page + 84), 20, 600, 30), "Pantograph Configuration",
            Label::Center);
  (new Button(win.get(), "helpright.but", Rect(1464, 18, 59, 59), "", Button::Help, 20, true, 0))
      ->sigClick.connect(Glob::ifmgr.get(), &InterfaceManager::DefaultHelpHandler);
  // Both switches take one of these two strings, and their handlers and readers compare against
  // "Enabled".
  const std::vector<std::string> enabled{"Enabled", "Disabled"};
  config1sw = gui::widgets::NewSettingsWidget(swtype, win.get(), "config1.sw", Rect(790, 262, 410, 57), enabled,
                                              "Progressive Offset ", "");
  config1sw->sigStringChange.connect(this, &Pantograph::Config1Change);
  AddSettingsWidget(config1sw);
  config2sw = gui::widgets::NewSettingsWidget(swtype, win.get(), "config2.sw", Rect(790, 192, 410, 57), enabled,
                                              "Line Up Start/End Points ", "");
  config2sw->sigStringChange.connect(this, &Pantograph::Config2Change);
  AddSettingsWidget(config2sw);
  (new Button(win.get(), "finishright.but", Rect(1405, 262, 117, 57), "Finished", Button::Standard, 20, true, 0))
      ->sigClick.connect(this, &Pantograph::FinishClick);
}

// --- entry ---

bool Pantograph::OnShow(bool) {
  adjustmode = Nop;
  // Any stored value of 1 or more shows "Enabled".
  config1sw->SetValString(std::string(Glob::app->ReadInt("progressiveoffsetenabled") >= 1 ? "Enabled" : "Disabled"),
                          false, false);
  config2sw->SetValString(std::string(Glob::app->ReadInt("lineupstartendenabled") >= 1 ? "Enabled" : "Disabled"),
                          false, false);
  HideWidget("Pantograph.zoom.label", false);
  HideWidget("Pantograph.measure.label", false);
  curzoomstate = ZoomOff;
  showzoombut = true;
  SetTextWidget("Pantograph.instructions.label", "", false);
  centered = showgridbut = showcrosshairs = true;
  // The pattern and sequence counts are only logged.
  QuiltManager& quilt = *Glob::qmgr;
  std::cout << "PATTERNS SIZE: " << quilt.patterns.size() << "\n";
  std::cout << "SEQUENCE SIZE: " << (quilt.seqmgr ? quilt.seqmgr->sequence.size() : 0) << "\n";

  const BlockManagerPtr area = Area();
  const PatternManagerPtr odd = OddRows(), even = EvenRows();
  // Refused without removal: a missing area, fewer than two patterns or an area with no points
  // leaves the quilt as it was.
  if (!area || !odd || area->points.empty()) return Refuse("no area outline or no two patterns", false);
  const bool lineup = config2sw->GetValString() == "Enabled";
  for (const PatternManagerPtr& p : {even, odd}) {
    // Transformed points are read next, so they are recalculated first.
    p->CalcTrans(0);
    if (p->pointstran.empty() || p->pointstran.front().ps.empty())
      return Refuse("a pattern without points", true);
    // When the first transformed point lies right of the last (e.g. x 5 against x 1), the point
    // order is reversed so every repeat runs left to right.
    if (p->pointstran.front().front().x > p->pointstran.back().back().x) p->ReverseOrder();
    const entities::Point first = p->points.front().front(), last = p->points.back().back();
    // The angle from start to end is taken on the untransformed points after any reversal and kept
    // as rot1 for the even pattern and rot2 for the odd one.
    const float angle = mrlib::calcangle(last.x - first.x, first.y - last.y);
    (p == even ? rot1 : rot2) = angle;
    // With line-up on, each pattern is rotated by its own start-to-end angle.
    if (lineup) p->SetRotation(angle, false);
  }
  for (const PatternManagerPtr& p : {even, odd}) {
    // Recalculated after any rotation; the sources are hidden because the preview draws copies of
    // them instead.
    p->CalcTrans(0);
    p->SetIsVisible(false);
  }
  // If either rotated pattern is under 0.01 in high, line-up is switched off in both the stored
  // setting and the switch, and the rotations are undone.
  if (lineup && TooFlatToLineUp()) {
    Glob::app->SetInt("lineupstartendenabled", 0);
    config2sw->SetValString(std::string("Disabled"), false, false);
    for (const PatternManagerPtr& p : {even, odd}) {
      p->SetRotation(0, false);
      p->CalcTrans(0);
    }
  }
  // Checked after any rotation, on the transformed x of the first and last points.
  for (const PatternManagerPtr& p : {even, odd}) {
    // A repeat of no length would have the rows divide by it.
    if (std::fabs(p->pointstran.front().front().x - p->pointstran.back().back().x) < kShortestRepeat)
      return Refuse("a pattern whose start and end lie less than 0.05 in apart in x", true);
  }
  // The points of one odd repeat and one even repeat together.
  patternsize = (long long)PointCount(*even) + (long long)PointCount(*odd);
  area->CalcTrans(0);
  const float h = area->GetHeight();
  rheight = rheight0 = kStartRowHeight;
  // For example, an area 30 in high gives rows 2.5 and two rows; an area 8 in high gives 0.67 and
  // 0 rows, so the fallback below makes one row 8 in high. The 1e6 cap keeps the conversion to int
  // in range.
  rows = rows0 = h / kStartRowHeight;
  vertrepeat = int(std::min(rows, 1e6f));
  if (vertrepeat < 1) {
    vertrepeat = 1;
    rheight = rheight0 = h;
    rows = rows0 = 1;
  }
  // The gap starts just above zero rather than at zero.
  gap = 0.001f;
  offset2 = offset2corr = voffset2 = 0;
  flipx1 = flipy1 = flipx2 = flipy2 = false;
  skew = 1;
  showmeasurebut = true;
  // No block is treated as a no-sew zone on entry, so OnBlit whites out none until one is marked
  // again.
  for (const BlockManagerPtr& b : quilt.blocks) b->nosewzone = false;
  UpdateView();
  // The View is fitted to the area's bounding box.
  if (Glob::view) Glob::view->CalcDisplay(area->GetMinX(), area->GetMinY(), area->GetWidth(), h, false, 10);
  RedrawView();
  return true;
}

// Logs the reason and returns false in every case, so OnShow refuses the entry. Only with `remove`
// is a flash message shown and the two patterns taken out.
bool Pantograph::Refuse(const char* why, bool remove) {
  printf("Pantograph::OnShow() Refused: %s\n", why);
  if (!remove) return false;
  if (Glob::view) Glob::view->FlashMessage("INVALID DATA!", 1000, 32);
  RemoveSources();
  return false;
}

// Both patterns must exist; it is only called after OnShow's checks have passed.
bool Pantograph::TooFlatToLineUp() { return EvenRows()->GetHeight() < 0.01f || OddRows()->GetHeight() < 0.01f; }

void Pantograph::RemoveSources() {
  QuiltManager& quilt = *Glob::qmgr;
  // Takes the last pattern off up to twice, stopping early if the list runs empty.
  for (int i = 0; i < 2 && !quilt.patterns.empty(); ++i) quilt.Remove(quilt.patterns.back());
  quilt.curpats.clear();
}

void Pantograph::OnHide(bool) {
  std::cout << "Curpats size " << Glob::qmgr->curpats.size() << "  Patterns size: " << Glob::qmgr->patterns.size()
            << "\n";
}

// Every button release redraws the preview.
bool Pantograph::OnMouseButtonUp(const SDL_MouseButtonEvent*) {
  RedrawView();
  return false;
}

bool Pantograph::BackClick(gui::widgets::Button* but) {
  // Zoom is turned off and the View redrawn before the question is shown.
  curzoomstate = ZoomOff;
  OnZoomOff();
  RedrawView();
  gui::widgets::MessageBox box("MBSureExit", true);
  // Any answer but "Yes" keeps the screen and the patterns as they are.
  if (box.Popup("Are you sure you want to exit?", "(Your design will be lost)", "Yes", "No", "") != "Yes") return true;
  RemoveSources();
  Glob::ifmgr->DefaultBackHandler(but);
  return true;
}

// --- parameter buttons ---

bool Pantograph::SelectMode(AdjustMode mode) {
  // Picking a parameter ends zoom and measuring; the adjust mode decides what the step keys
  // change.
  curzoomstate = ZoomOff;
  measureon = false;
  adjustmode = mode;
  UpdateView();
  return true;
}

bool Pantograph::NumberClick(gui::widgets::Button*) { return SelectMode(Number); }
bool Pantograph::GapClick(gui::widgets::Button*) { return SelectMode(Gap); }
bool Pantograph::OffsetClick(gui::widgets::Button*) { return SelectMode(Offset); }
bool Pantograph::ShiftClick(gui::widgets::Button*) { return SelectMode(Shift); }
bool Pantograph::SkewClick(gui::widgets::Button*) { return SelectMode(Skew); }

// Flips the flag and refreshes its button; every widget name on this screen carries the
// "Pantograph." prefix.
bool Pantograph::Toggle(bool* flag, const char* button) {
  *flag = !*flag;
  UpdateWidget(std::string("Pantograph.") + button);
  RedrawView();
  return true;
}

bool Pantograph::FlipX1Click(gui::widgets::Button*) { return Toggle(&flipx1, "flipx1.but"); }
bool Pantograph::FlipY1Click(gui::widgets::Button*) { return Toggle(&flipy1, "flipy1.but"); }
bool Pantograph::FlipX2Click(gui::widgets::Button*) { return Toggle(&flipx2, "flipx2.but"); }
bool Pantograph::FlipY2Click(gui::widgets::Button*) { return Toggle(&flipy2, "flipy2.but"); }

// --- configuration page ---

void Pantograph::DeactivateSwitches() {
  config1sw->SetActive(false, false);
  config2sw->SetActive(false, false);
}

// Clears the adjust mode and every keypad and arrow control before scrolling to the configuration
// page.
bool Pantograph::ConfigClick(gui::widgets::Button*) {
  curzoomstate = ZoomOff;
  adjustmode = Nop;
  UpdateView();
  activescreen = "Config";
  DeactivateSwitches();
  showneedlebut = showmeasurebut = measureon = showauxkeypad = showkeypad = false;
  showplusminus = showupdown = showleftright = showoffset = false;
  subscreen = "Config";
  MoveScreenOffsetTo(Screen::DisplayWidth(), 1, true);
  RedrawView();
  return true;
}

bool Pantograph::FinishClick(gui::widgets::Button*) {
  // Only acts on the configuration page; from the main page it does nothing.
  if (activescreen != "Config") return true;
  activescreen = "Main";
  MoveScreenOffsetTo(0, 1, true);
  DeactivateSwitches();
  showplusminus = false;
  showmeasurebut = true;
  adjustmode = Nop;
  subscreen.clear();
  UpdateView();
  return true;
}

int Pantograph::Config1Change(std::string newval, std::string) {
  // Stored as 1 or 0. OnBlit reads the switch itself and DoneClick reads this stored value.
  Glob::app->SetInt("progressiveoffsetenabled", newval == "Enabled" ? 1 : 0);
  RedrawView();
  return 0;
}

// --- zoom and measure ---

void Pantograph::OnZoomOn() {
  // Zooming hides the instructions and measure labels, deactivates the switches and clears the
  // adjust mode.
  HideWidget("Pantograph.instructions.label", false);
  HideWidget("Pantograph.measure.label", false);
  ShowWidget("Pantograph.zoom.label", false);
  DeactivateSwitches();
  adjustmode = Nop;
  UpdateView();
}

void Pantograph::OnZoomOff() {
  // Brings the instructions back; the measure label is left as it is.
  ShowWidget("Pantograph.instructions.label", false);
  HideWidget("Pantograph.zoom.label", false);
}

void Pantograph::OnMeasureOn() {
  HideWidget("Pantograph.instructions.label", false);
  HideWidget("Pantograph.zoom.label", false);
  ShowWidget("Pantograph.measure.label", false);
  adjustmode = Nop;
  UpdateView();
}

void Pantograph::OnMeasureOff() {
  // Leaving measuring also turns off the display of all moves.
  showallmoves = false;
  HideWidget("Pantograph.measure.label", false);
  ShowWidget("Pantograph.instructions.label", false);
}

void Pantograph::ZoomFull() {
  QuiltManager& quilt = *Glob::qmgr;
  // The bounds start inverted so that the first manager measured sets them.
  float minx = 100000, miny = 100000, maxx = -100000, maxy = -100000;
  const PatternManagerPtr odd = OddRows(), even = EvenRows();
  auto widen = [&](PointManager& pm) {
    // Managers are compared by internal name rather than by pointer, so any manager without a name
    // is first given a random number as its name.
    if (pm.iname.empty()) pm.SetIName(std::to_string(rand()));
    // The two source patterns are left out, so the fit covers everything else.
    if ((odd && pm.GetIName() == odd->GetIName()) || (even && pm.GetIName() == even->GetIName())) return;
    pm.CalcTrans(0);
    minx = std::min(minx, pm.minx), miny = std::min(miny, pm.miny);
    maxx = std::max(maxx, pm.maxx), maxy = std::max(maxy, pm.maxy);
  };
  for (const PatternManagerPtr& p : quilt.patterns) widen(*p);
  for (const BlockManagerPtr& b : quilt.blocks) widen(*b);
  if (Glob::view) Glob::view->CalcDisplay(minx, miny, maxx - minx, maxy - miny, true, 10);
}
