/*
 * Lets the user place a pivot on the View by touch or drag, and previews the base pattern fanned
 * out about it. Every touch, drag or value change funnels into GenerateFanPattern, which rebuilds
 * the list of copies. OnBlit draws the copies faded, the joints between them, the base, the pivot,
 * and a green ring when the pivot snapped. The base, the copies, the pivot and the alternate flag
 * are shared state, and OnShow must run first because it picks and bakes the base that everything
 * else reads.
 */
#include "screens/generators/FanPattern.h"

#include <SDL/SDL_gfxPrimitives.h>

#include <algorithm>
#include <cstdio>

#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/core/App.h"
#include "gui/widgets/Button.h"
#include "gui/widgets/Label.h"
#include "gui/widgets/NewSettingsWidget.h"
#include "model/QuiltManager.h"
#include "screens/generators/CopyChain.h"
#include "view/View.h"

using entities::Point;
using gui::core::Rect;
using gui::widgets::Button;
using gui::widgets::NewSettingsWidget;
using gui::widgets::SettingsWidget;

namespace {

const char* const kPivotInstruction = "Drag the pivot point on the screen.";
// Snap radius in screen pixels; PlacePivot divides it by the View's dpi to compare in inches, and
// OnBlit uses it as the ring's radius.
const float kSnapPixels = 20.0f;
// A drag moves the pivot only after the finger has gone at least this many screen pixels since the
// last placement.
const int kMovePixels = 5;

}  // namespace

FanPattern::FanPattern()
    : Screen("FanPattern", Window),
      alternate(false),
      snappointfound(false),
      repeatsw(nullptr),
      anglesw(nullptr),
      transsw(nullptr),
      sweepsw(nullptr),
      alternatesw(nullptr),
      closedsw(nullptr) {
  showzoombut = true;
  showgridbut = true;
}

FanPattern::~FanPattern() {}

void FanPattern::CreateScreen() {
  win.reset(new gui::widgets::Window(name, nullptr, Rect(0, 682, 768, 341), "Window"));
  Glob::ifmgr->AddScreen(this);
  AddBackAndHelpButtons(win.get())->sigClick.connect(Glob::ifmgr.get(), &InterfaceManager::DefaultBackHandler);
  new gui::widgets::Label(win.get(), "title.label", Rect(84, 20, 600, 30), "Fan Pattern", gui::widgets::Label::Center);
  gui::widgets::BoldLabel* instruction = new gui::widgets::BoldLabel(win.get(), "instruction.label",
                                                                     Rect(80, 50, 608, 30), "",
                                                                     gui::widgets::Label::Center);
  instruction->SetFontColor(0, 255, 180);
  instruction->SetFontSize(25);

  repeatsw = NewSettingsWidget(swtype, win.get(), "repeat.sw", Rect(22, 122, 300, 57), 1, 1000, 10, 1, "Repeats: ", "");
  anglesw = NewSettingsWidget(swtype, win.get(), "angle.sw", Rect(22, 192, 300, 57), 0.0f, 359.0f, 5.0f, 1.0f,
                              "Angle: ", "\xB0");
  // Rollover is turned off for the angle, so it does not wrap from one end of its range to the
  // other.
  anglesw->SetRollover(false);
  sweepsw = NewSettingsWidget(swtype, win.get(), "sweep.sw", Rect(22, 262, 300, 57),
                              {"Manual", "Quarter Circle", "Half Circle", "Full Circle"}, "Sweep: ", "");
  closedsw = NewSettingsWidget(swtype, win.get(), "closed.sw", Rect(336, 122, 280, 57), {"Yes", "No"},
                               "Close Pattern: ", "");
  alternatesw = NewSettingsWidget(swtype, win.get(), "alternate.sw", Rect(336, 192, 280, 57), {"On", "Off"},
                                  "Alternate: ", "");
  transsw = NewSettingsWidget(swtype, win.get(), "trans.sw", Rect(336, 262, 280, 57),
                              {"None", "Continuous", "Jumpstitch", "Tie-Off"}, "Transition: ", "");
  // Registers all six widgets with the screen before their signals are connected.
  for (SettingsWidget* widget : {repeatsw, anglesw, alternatesw, closedsw, transsw, sweepsw}) AddSettingsWidget(widget);
  repeatsw->sigIntChange.connect(this, &FanPattern::RepeatChange);
  anglesw->sigFloatChange.connect(this, &FanPattern::AngleChange);
  alternatesw->sigStringChange.connect(this, &FanPattern::AlternateChange);
  closedsw->sigStringChange.connect(this, &FanPattern::ClosedChange);
  transsw->sigStringChange.connect(this, &FanPattern::TransChange);
  sweepsw->sigStringChange.connect(this, &FanPattern::SweepChange);

  (new Button(win.get(), "modifybase.but", Rect(630, 192, 128, 57), "Modify Base", Button::Standard, 20, true, 0))
      ->sigClick.connect(this, &FanPattern::ModifyFanClick);
  (new Button(win.get(), "finish.but", Rect(630, 262, 128, 57), "Finished", Button::Standard, 20, true, 0))
      ->sigClick.connect(this, &FanPattern::FinishClick);
}

// Coming back from the placement tool shows the screen afresh: the base may
// have changed there.
bool FanPattern::OnShow(bool) {
  QuiltManager& quilt = *Glob::qmgr;
  if (quilt.curpats.empty()) {
    printf("FanPattern::OnShow() There are no current patterns to work with, Abort\n");
    return false;
  }
  win->SetVisible(true, false);
  showcrosshairs = true;
  // Each show starts unsnapped, with the pivot on the base's first point, Repeats active, the
  // transition back at Continuous, and Alternate showing the flag kept from the last visit.
  snappointfound = false;
  screenargs.clear();
  fanpattern = quilt.curpats.front();
  // The base is baked before its first point is read, so the pivot and the copies work in its
  // committed coordinates.
  fanpattern->CommitTrans();
  copychain::FirstPoint(*fanpattern, &pivot);
  repeatsw->SetActive(true, true);
  anglesw->SetActive(false, true);
  sweepsw->SetActive(false, true);
  transsw->SetValString("Continuous", true, true);
  SetTextWidget(name + ".instruction.label", kPivotInstruction, false);
  alternatesw->SetValString(alternate ? "On" : "Off", true, true);
  GenerateFanPattern();
  ZoomFull();
  RedrawView();
  return true;
}

void FanPattern::OnHide(bool) {
  fanpatterns.clear();
  if (Glob::view) Glob::view->SaveZoom();
}

void FanPattern::PlacePivot(int x, int y) {
  const Point touch(Glob::view->InchX(x), Glob::view->InchY(y));
  snappointfound = false;
  pivot = touch;
  // best tracks the nearest snap point so far, and the dpi test holds the limit at 20 screen
  // pixels in inches (0.2 in at 100 dpi). When nothing is that close, the pivot stays on the
  // touch.
  float best = kSnapPixels;
  for (const Point& snap : fanpattern->GetSnapPoints()) {
    const float d = touch.DistanceTo(snap);
    if (d < best && d < kSnapPixels / Glob::view->dpi) {
      best = d;
      pivot = snap;
      snappointfound = true;
    }
  }
  GenerateFanPattern();
  RedrawView();
}

bool FanPattern::OnMouseButtonDown(const SDL_MouseButtonEvent* e) {
  if (!Glob::view || !fanpattern) return true;
  printf("FanPattern::OnMouseButtonDown() x: %f y: %f\n", Glob::view->InchX(e->x), Glob::view->InchY(e->y));
  // While zoom mode is on, touches belong to zooming and leave the pivot where it is.
  if (curzoomstate == ZoomOff) PlacePivot(e->x, e->y);
  return true;
}

// Small moves of the finger are ignored, so a drag regenerates the fan only
// every few pixels.
bool FanPattern::OnMouseMotion(const SDL_MouseMotionEvent* e) {
  // lastxy is static, so it carries over from one drag to the next, and it is in screen pixels,
  // unlike the pivot.
  static Point lastxy(0, 0);
  // Without a pressed button the event is left unhandled (false); in zoom mode, or without a View
  // or base, it is swallowed.
  if (!mouseDown) return false;
  if (curzoomstate != ZoomOff || !Glob::view || !fanpattern) return true;
  const Point at(e->x, e->y);
  if (at.DistanceTo(lastxy) < kMovePixels) return true;
  lastxy = at;
  PlacePivot(e->x, e->y);
  return true;
}

bool FanPattern::OnMouseButtonUp(const SDL_MouseButtonEvent*) { return true; }

bool FanPattern::OnBlit() {
  View& view = *Glob::view;
  view.showstartend = true;
  // Joints are drawn before the copies, so the copies lie on top of them.
  copychain::DrawJoints(fanpatterns, transsw->GetValString(), closedsw->GetValString() == "Yes");
  for (const PatternManagerPtr& copy : fanpatterns) {
    copy->SetFaded(true);
    view.DrawPM(copy.get(), gui::core::App::screen, Color(0xFF0000FFu), 3, false, false);
  }
  view.DrawCurSnapPoints();
  // The base is drawn after the faded copies and the snap points, so it stays visible where a copy
  // overlaps it.
  if (fanpattern) view.DrawPM(fanpattern.get(), gui::core::App::screen, Color(0xFF0000FFu), 3, true, false);
  view.DrawTarget(pivot, Color(0xFF0000FFu));
  if (snappointfound) {
    const Sint16 x = Sint16(view.ScreenX(pivot.x)), y = Sint16(view.ScreenY(pivot.y));
    const Sint16 r = Sint16(kSnapPixels);
    // Three circles, two of them offset by one pixel right or down, thicken the snap ring.
    circleRGBA(gui::core::App::screen, x, y, r, 0, 180, 0, 255);
    circleRGBA(gui::core::App::screen, Sint16(x + 1), y, r, 0, 180, 0, 255);
    circleRGBA(gui::core::App::screen, x, Sint16(y + 1), r, 0, 180, 0, 255);
  }
  return true;
}

void FanPattern::ZoomFull() {
  // Starting from ±10000, the box covers every copy plus the pivot; with no copies it shrinks to
  // the pivot alone, an area of zero size.
  float minx = 10000, miny = 10000, maxx = -10000, maxy = -10000;
  for (const PatternManagerPtr& copy : fanpatterns) {
    copy->CalcTrans(0);
    minx = std::min(minx, copy->minx);
    miny = std::min(miny, copy->miny);
    maxx = std::max(maxx, copy->maxx);
    maxy = std::max(maxy, copy->maxy);
  }
  minx = std::min(minx, pivot.x);
  miny = std::min(miny, pivot.y);
  maxx = std::max(maxx, pivot.x);
  maxy = std::max(maxy, pivot.y);
  if (Glob::view) Glob::view->CalcDisplay(minx, miny, maxx - minx, maxy - miny, true, 10);
}

void FanPattern::OnZoomOn() {
  showplusminus = showkeypad = showauxkeypad = signchange = false;
  SetTextWidget(name + ".instruction.label", "Touch the screen to zoom.", false);
  win->SetVisible(true, false);
}

void FanPattern::OnZoomOff() {
  SetTextWidget(name + ".instruction.label", kPivotInstruction, false);
  showplusminus = true;
  // The auxiliary keypad returns only when a numeric value, repeats or angle, is active.
  if (repeatsw->IsActive() || anglesw->IsActive()) showauxkeypad = true;
}

void FanPattern::OnSettingsWidgetActivate(SettingsWidget*) { RedrawView(); }

bool FanPattern::ModifyFanClick(Button*) {
  // noautofit is set in the context before QScaler opens; when that screen returns, OnShow bakes
  // the possibly changed base and rebuilds the fan.
  Glob::ifmgr->curContext->Setl("noautofit", 1);
  Glob::ifmgr->ShowScreen("QScaler", "Pattern");
  return true;
}
