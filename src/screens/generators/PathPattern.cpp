/*
 * Sets up, enters, draws and handles touches for the path pattern screen. CreateScreen builds a
 * panel of two pages: the settings under screenmain, and a configuration page one display width to
 * the right. On a first entry, OnShow takes the single current pattern out of the quilt and keeps
 * it as the motif, and makes the remembered or the last pattern the current one, which serves as
 * the path. It then normalizes the motif, resets the widgets and has GeneratePathPattern fill
 * pathpatterns. Touches pick and drag the path's effect points, and each move regenerates the
 * copies. OnHide drops the copies.
 */
#include "screens/generators/PathPattern.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/core/App.h"
#include "gui/widgets/Button.h"
#include "gui/widgets/Label.h"
#include "gui/widgets/NewSettingsWidget.h"
#include "model/QuiltManager.h"
#include "screens/base/ConfigPage.h"
#include "screens/generators/ControlPointEditor.h"
#include "screens/generators/CopyChain.h"
#include "view/View.h"

using entities::Point;
using gui::core::Rect;
using gui::widgets::Button;
using gui::widgets::NewSettingsWidget;
using gui::widgets::SettingsWidget;

namespace {

// Follows the window, page and label names that CreateScreen gives the instruction label;
// FinishClick and GeneratePathPattern spell the same key out in full.
const char* const kInstruction = "PathPattern.Main.instruction.label";
// A motif whose ends lie closer than this is closed.
const float kNearlyClosed = 0.05f;

}  // namespace

// -1 in both point indices means no control point is picked. offsetcorr starts at 2, the value
// used for a motif whose ends meet. The widget pointers stay null until CreateScreen runs.
PathPattern::PathPattern()
    : Screen("PathPattern", Window),
      activescreen("main"),
      curepointi(-1),
      curepointj(-1),
      offsetcorr(2.0f),
      repeatsw(nullptr),
      heightadjustsw(nullptr),
      warpsw(nullptr),
      transsw(nullptr),
      smoothsw(nullptr),
      offsetsw(nullptr),
      rotationsw(nullptr),
      config1sw(nullptr),
      flipx(false),
      flipy(false) {
  showzoombut = true;
  showgridbut = true;
}

PathPattern::~PathPattern() {}

void PathPattern::CreateScreen() {
  // The window spans two display widths; widgets placed from x 790 onward form the configuration
  // page that ConfigClick slides to.
  win.reset(new gui::widgets::Window(name, nullptr, Rect(0, 682, 768, 341), "Window"));
  Glob::ifmgr->AddScreen(this);
  AddBackAndHelpButtons(win.get())->sigClick.connect(this, &PathPattern::BackClick);
  new gui::widgets::Label(win.get(), "title.label", Rect(84, 20, 600, 30), "Path Pattern", gui::widgets::Label::Center);
  screenmain.reset(new gui::widgets::Widget(win.get(), "Main", Rect(0, 110, 768, 231)));
  (new Button(win.get(), "config.but", Rect(630, 18, 59, 59), "", Button::Config, 20, true, 0))
      ->sigClick.connect(this, &PathPattern::ConfigClick);

  // The second title sits exactly one display width to the right, so it is centred on the
  // configuration page.
  const int page = Screen::DisplayWidth();
  new gui::widgets::Label(win.get(), "title2.label", Rect(Sint16(page + 84), 20, 600, 30),
                          "Path Pattern Screen Configuration", gui::widgets::Label::Center);
  (new Button(win.get(), "helpright.but", Rect(1464, 18, 59, 59), "", Button::Help, 20, true, 0))
      ->sigClick.connect(Glob::ifmgr.get(), &InterfaceManager::DefaultHelpHandler);
  // Config1Change stores this choice as the app setting anotherpathdisabled, which FinishClick
  // reads before asking for another path pattern.
  config1sw = NewSettingsWidget(swtype, win.get(), "config1.sw", Rect(790, 262, 410, 57),
                                configpage::EnabledDisabled(), "Another Pattern Prompt ", "");
  AddSettingsWidget(config1sw);
  config1sw->sigStringChange.connect(this, &PathPattern::Config1Change);
  (new Button(win.get(), "finishright.but", Rect(1406, 262, 120, 57), "Finished", Button::Standard, 20, true, 0))
      ->sigClick.connect(this, &PathPattern::FinishClick);

  gui::widgets::Widget* main = screenmain.get();
  (new Button(main, "finish.but", Rect(638, 152, 120, 57), "Finished", Button::Standard, 20, true, 0))
      ->sigClick.connect(this, &PathPattern::FinishClick);
  gui::widgets::BoldLabel* instruction = new gui::widgets::BoldLabel(
      main, "instruction.label", Rect(80, -60, 608, 30), "Modify the Path Pattern.", gui::widgets::Label::Center);
  instruction->SetFontColor(0, 255, 180);
  instruction->SetFontSize(25);
  // Repeats is the number of copies laid along the path. Height is a percentage that
  // GeneratePathPattern divides by 100 and applies to each copy's vertical scale.
  repeatsw = NewSettingsWidget(swtype, main, "repeat.sw", Rect(22, 12, 210, 57), 1, 1000, 20, 1, "Repeats: ", "");
  heightadjustsw =
      NewSettingsWidget(swtype, main, "heightadjust.sw", Rect(22, 82, 210, 57), 1, 1000, 100, 1, "Height: ", "%");
  warpsw = NewSettingsWidget(swtype, main, "warp.sw", Rect(22, 152, 210, 57), {"On", "Off"}, "Warp: ", "");
  transsw = NewSettingsWidget(swtype, main, "trans.sw", Rect(246, 12, 290, 57),
                              {"None", "Continuous", "Jumpstitch", "Tie-Off"}, "Transition: ", "");
  smoothsw = NewSettingsWidget(swtype, main, "smooth.sw", Rect(246, 82, 290, 57), {"None", "Low", "Med", "High"},
                               "Smooth: ", "");
  // Offset is a percentage that shifts the whole path sideways before any copies are placed;
  // OnPlusMinusClick flips its sign.
  offsetsw = NewSettingsWidget(swtype, main, "offset.sw", Rect(530, 82, 220, 57), -1000.0f, 1000.0f, 0.0f, 0.5f,
                               "Offset: ", "%");
  // Values below zero are labelled "Rotation Off" by RotationChange. The widget is hidden while
  // Warp is On, because PlaceWarped never reads the rotation.
  rotationsw = NewSettingsWidget(swtype, main, "rotation.sw", Rect(530, 12, 220, 57), -0.1f, 180.0f, 0.0f, 0.5f,
                                 "Rotation: ", "\xB0");
  for (SettingsWidget* widget : {repeatsw, heightadjustsw, warpsw, transsw, smoothsw, offsetsw, rotationsw})
    AddSettingsWidget(widget);
  repeatsw->sigIntChange.connect(this, &PathPattern::RepeatChange);
  heightadjustsw->sigIntChange.connect(this, &PathPattern::HeightChange);
  warpsw->sigStringChange.connect(this, &PathPattern::WarpChange);
  transsw->sigStringChange.connect(this, &PathPattern::TransChange);
  smoothsw->sigStringChange.connect(this, &PathPattern::SmoothChange);
  offsetsw->sigFloatChange.connect(this, &PathPattern::OffsetChange);
  rotationsw->sigFloatChange.connect(this, &PathPattern::RotationChange);
  // Each row pairs a button with a pointer to its member handler, so the three buttons are built
  // and connected by the single loop below.
  const struct {
    const char* name;
    Rect rect;
    const char* text;
    bool (PathPattern::*click)(Button*);
  } buttons[] = {{"flipx.but", Rect(246, 152, 80, 57), "Flip X", &PathPattern::FlipXClick},
                 {"flipy.but", Rect(340, 152, 80, 57), "Flip Y", &PathPattern::FlipYClick},
                 {"modifypath.but", Rect(458, 152, 130, 57), "Modify Path", &PathPattern::ModifyPathClick}};
  for (const auto& b : buttons)
    (new Button(main, b.name, b.rect, b.text, Button::Standard, 20, true, 0))->sigClick.connect(this, b.click);
  // Warp starts On, and PrepareMotifAndWidgets reads it to hide the rotation widget.
  warpsw->SetValString("On", false, false);
  // Starts rotation at its below-zero value, the one RotationChange labels as off.
  rotationsw->SetVal(-0.1f, true, true);
}

void PathPattern::ShowMainPage() {
  // Only activescreen equal to "Config" counts as the configuration page for ConfigClick and
  // FinishClick; any other value, such as "main", means the main page.
  MoveScreenOffsetTo(0, 10, true);
  showcrosshairs = true;
  activescreen = "main";
  screenmain->SetVisible(true, false);
  subscreen = "Main";
  win->SetVisible(true, false);
}

// Returning false refuses the entry. With back true, the motif in pathpatternbase and the current
// path are kept from the earlier entry, so the copies are only rebuilt.
bool PathPattern::OnShow(bool back) {
  if (Glob::qmgr->curpats.empty()) {
    printf("PathPattern::OnShow() There are no current patterns to work with, Abort\n");
    return false;
  }
  ShowMainPage();
  if (back) {
    GeneratePathPattern();
    RedrawView();
    return true;
  }
  // A first entry (or a refused search) stops here; otherwise the motif is normalized and the
  // widgets are reset.
  if (!FindMotifAndPath()) return false;
  PrepareMotifAndWidgets();
  return true;
}

// A remembered path name no pattern bears any more leaves the last pattern
// of the quilt as the path, as a first visit would.
bool PathPattern::FindMotifAndPath() {
  QuiltManager& quilt = *Glob::qmgr;
  // A new motif starts with no picked point and unflipped.
  curepointi = curepointj = -1;
  flipx = flipy = false;
  // Exactly one current pattern is required here: it becomes the motif.
  if (quilt.curpats.size() > 1) {
    printf("PathPattern::OnShow() We are supposed to have one curpat for the path pattern\n");
    return false;
  }
  PatternManagerPtr motif = quilt.curpats.front();
  // CalcTrans fills pointstran, which the closure test below reads.
  motif->CalcTrans(0);
  Point first, last;
  if (!motif->pointstran.empty() && motif->pointstran[0].size() > 0) {
    first = motif->pointstran[0].front();
    last = motif->pointstran[0].back();
    // Closed in its points, so that every copy keeps the closing stitch.
    if (first.DistanceTo(last) < kNearlyClosed) {
      // The first point is appended to the first point list, then the pattern is marked tainted
      // and recalculated. For example, ends 0.03 in apart are under kNearlyClosed, so the list
      // gains its closing stitch.
      motif->CommitTrans();
      motif->points[0].push_back(motif->points[0].front());
      motif->SetTainted();
      motif->CalcTrans(0);
    }
  }
  // The motif stays alive in pathpatternbase after it leaves the quilt. Clearing curpats lets the
  // path become the only current pattern.
  pathpatternbase = motif;
  quilt.Remove(motif);
  quilt.curpats.clear();
  if (quilt.patterns.empty()) {
    printf("PathPattern::OnShow() there are no patterns available, where is the path pattern\n");
    return false;
  }
  // The search runs from the back and stops at the first name match, so with duplicate names the
  // later pattern wins. An empty lastpathname skips the search entirely.
  PatternManagerPtr path = quilt.patterns.back();
  for (auto p = quilt.patterns.rbegin(); !lastpathname.empty() && p != quilt.patterns.rend(); ++p)
    if ((*p)->GetName() == lastpathname) {
      path = *p;
      break;
    }
  // Path() reads curpats.front(), so from here on it returns this pattern.
  quilt.SetCurrentPattern(path);
  lastpathname = path->GetName();
  // An unnamed path is named "PATH", so that lastpathname can find it again on a later entry.
  if (lastpathname.empty()) {
    lastpathname = "PATH";
    path->SetName("PATH");
    printf("PathPattern::OnShow: Path pattern had no name, renamed to PATH.\n");
  }
  return true;
}

// The motif runs from left to right. Ends at one x across would make the
// offset of the path endless: such a motif counts as one whose ends meet.
void PathPattern::PrepareMotifAndWidgets() {
  PatternManager& motif = *pathpatternbase;
  motif.CalcTrans(0);
  // Reset to 2 first; it stays 2 when the motif has no points, its ends coincide, or its ends lie
  // at one x (across is 0).
  offsetcorr = 2.0f;
  Point first, last;
  if (copychain::FirstPoint(motif, &first) && copychain::LastPoint(motif, &last) && !(first == last)) {
    // first and last were read before the reversal, but fabs below makes the share the same either
    // way.
    if (first.x > last.x) {
      motif.ReverseOrder();
      motif.CommitTrans();
    }
    // For example, ends at x 0 and x 3 on a motif 4 in wide give 0.75; GeneratePathPattern divides
    // the offset distance by this value.
    const float across = std::fabs(first.x - last.x) / motif.width;
    if (across > 0 && std::isfinite(across)) offsetcorr = across;
  }
  Path()->CalcTrans(0);

  // Of the main settings, only repeats is made active here; smoothing is reset to None and the
  // transition to Jumpstitch.
  repeatsw->SetActive(true, true);
  smoothsw->SetValString("None", false, false);
  for (SettingsWidget* widget : {smoothsw, offsetsw, heightadjustsw}) widget->SetActive(false, true);
  transsw->SetValString("Jumpstitch", false, false);
  transsw->SetActive(false, true);
  warpsw->SetActive(false, true);
  rotationsw->SetVisible(warpsw->GetValString() != "On", false);
  SetTextWidget(kInstruction, "", false);
  // A negative setting means Enabled: Config1Change writes -1 for Enabled and 1 for Disabled.
  config1sw->SetValString(Glob::app->ReadInt("anotherpathdisabled") < 0 ? "Enabled" : "Disabled", false, false);
  config1sw->SetActive(false, true);

  QuiltManager& quilt = *Glob::qmgr;
  quilt.CalcDimensions();
  // The view is first fitted to the quilt alone; ZoomFull then widens it once the copies exist.
  if (Glob::view) Glob::view->CalcDisplay(quilt.minx, quilt.miny, quilt.width, quilt.height, false, 10);
  RedrawView();
  GeneratePathPattern();
  ZoomFull();
  RedrawView();
}

void PathPattern::OnHide(bool) {
  // Nothing reaches the quilt on hiding. Only FinishClick adds the copies, so they are simply
  // dropped here.
  if (Glob::view) Glob::view->SaveZoom();
  pathpatterns.clear();
}

bool PathPattern::OnBlit() {
  View& view = *Glob::view;
  PatternManagerPtr path = Path();
  // The path is drawn unfaded while the copies are faded, so the path's effect points stand out
  // against the copies.
  if (path) path->SetFaded(false);
  view.DrawQuilt(Color(0x005AA0FFu), false);
  copychain::DrawJoints(pathpatterns, transsw->GetValString(), false);
  for (const PatternManagerPtr& copy : pathpatterns) {
    copy->SetFaded(true);
    view.DrawPM(copy.get(), gui::core::App::screen, Color(0xFF0000FFu), 3, true, false);
  }
  if (path) view.DrawEffectPoints(path.get());
  return true;
}

void PathPattern::MovePickedPoint(int x, int y) {
  PatternManagerPtr path = Path();
  std::vector<PointList>& lists = path->epointstran;
  // Stale or unset indices, such as -1 from a touch that picked nothing, leave the path untouched.
  if (curepointi < 0 || size_t(curepointi) >= lists.size() || curepointj < 0 ||
      size_t(curepointj) >= lists[curepointi].size())
    return;
  lists[curepointi][curepointj] = Point(Glob::view->InchX(x), Glob::view->InchY(y));
  // The edited epointstran goes back through UnCalcEPointsTran, then the pattern is marked tainted
  // and recalculated, so pointstran follows the dragged point.
  path->UnCalcEPointsTran();
  path->SetTainted();
  path->CalcTrans(0);
}

bool PathPattern::OnMouseButtonDown(const SDL_MouseButtonEvent* e) {
  PatternManagerPtr path = Path();
  if (!Glob::view || !path) return true;
  const Point touch(Glob::view->InchX(e->x), Glob::view->InchY(e->y));
  printf("PathPattern::OnMouseButtonDown() x: %f y: %f\n", touch.x, touch.y);
  // While zooming, touches only print their position and never pick a point.
  if (curzoomstate != ZoomOff) return true;
  // The pick radius is 40 pixels converted to inches; at 160 dpi that is 0.25 in.
  PickControlPoint(path->epointstran, touch, 40.0f / Glob::view->dpi, &curepointi, &curepointj);
  if (curepointi != -1 && curepointj != -1) {
    MovePickedPoint(e->x, e->y);
    RedrawView();
  }
  return true;
}

bool PathPattern::OnMouseMotion(const SDL_MouseMotionEvent* e) {
  if (!mouseDown) return false;
  // Dragging goes on only while a point stays picked. Each move regenerates all copies through
  // Refresh.
  if (curzoomstate != ZoomOff || curepointi == -1 || curepointj == -1 || !Path() || !Glob::view) return true;
  MovePickedPoint(e->x, e->y);
  Refresh();
  return true;
}

bool PathPattern::OnMouseButtonUp(const SDL_MouseButtonEvent*) { return true; }

void PathPattern::OnZoomOn() {
  showplusminus = showkeypad = showauxkeypad = signchange = false;
  // The main settings listed here are deactivated while zoom is on.
  for (SettingsWidget* widget : {repeatsw, smoothsw, offsetsw, heightadjustsw, warpsw}) widget->SetActive(false, false);
  SetTextWidget(kInstruction, "Touch the screen to zoom.", false);
  win->SetVisible(true, false);
}

void PathPattern::OnZoomOff() { SetTextWidget(kInstruction, "", false); }

// The quilt's box widened to take in every copy.
void PathPattern::ZoomFull() {
  QuiltManager& quilt = *Glob::qmgr;
  quilt.CalcDimensions();
  // Starts from the quilt's box, which excludes the motif because it was taken out of the quilt.
  float minx = quilt.minx, miny = quilt.miny, maxx = quilt.maxx, maxy = quilt.maxy;
  for (const PatternManagerPtr& copy : pathpatterns) {
    // Recalculating each copy refreshes its bounds before they are folded into the box.
    copy->CalcTrans(0);
    minx = std::min(minx, copy->minx);
    miny = std::min(miny, copy->miny);
    maxx = std::max(maxx, copy->maxx);
    maxy = std::max(maxy, copy->maxy);
  }
  if (Glob::view) Glob::view->CalcDisplay(minx, miny, maxx - minx, maxy - miny, true, 10);
}

void PathPattern::OnSettingsWidgetActivate(SettingsWidget*) {
  // signchange is set only while the offset widget is active, the one setting whose sign
  // OnPlusMinusClick flips.
  signchange = offsetsw->IsActive();
  RedrawView();
}

bool PathPattern::BackClick(Button* but) { return Glob::ifmgr->DefaultBackHandler(but); }

bool PathPattern::ConfigClick(Button*) {
  // FinishClick reads "Config" and slides back to the main page instead of finishing.
  activescreen = "Config";
  for (SettingsWidget* widget : {repeatsw, heightadjustsw, warpsw, transsw, smoothsw, offsetsw, rotationsw})
    widget->SetActive(false, false);
  config1sw->SetActive(true, false);
  configpage::SlideToConfigPage(*this);
  RedrawView();
  return true;
}

int PathPattern::Config1Change(std::string newval, std::string) {
  // Enabled is stored as -1 and Disabled as 1; every reader tests for a value below zero.
  Glob::app->SetInt("anotherpathdisabled", newval == "Enabled" ? -1 : 1);
  return 0;
}
