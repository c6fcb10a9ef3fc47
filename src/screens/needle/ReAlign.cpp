/*
 * Lets the operator pick a reference point on the quilt design and turn or resize the design
 * around it. A touch is snapped to the nearest stitch line, then overridden by any block or
 * pattern snap point within reach. OnShow copies the quilt manager's reference point into
 * `refpoint`/`refp` and resets the screen to the picking state with the motors released. Dragging,
 * and DropReferencePoint, write changes back to the quilt manager. `realignmode` is 0 before a
 * pick and 1 after one. Above 1, picking stops and Back acts as Finished.
 */
#include "screens/needle/ReAlign.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <iostream>

#include "app/DideveRid.h"
#include "app/HardwareModel.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/core/App.h"
#include "gui/widgets/Button.h"
#include "gui/widgets/Label.h"
#include "model/QuiltManager.h"
#include "model/SequenceManager.h"
#include "motion/MicroComm.h"
#include "view/View.h"

using gui::core::Rect;
using gui::widgets::Button;

namespace {

// Used only for the log lines on show and hide. It gives 0 when there is no quilt or sequence
// manager.
float SewingDistance() {
  QuiltManager* quilt = Glob::qmgr.get();
  return quilt && quilt->seqmgr ? quilt->seqmgr->curdistance : 0;
}

// Called on show and when zoom ends, so every pattern's transform is current before drawing and
// picking.
void RecalcPatterns() {
  for (const PatternManagerPtr& pattern : Glob::qmgr->patterns) pattern->CalcTrans(0);
}

}  // namespace

// The grid starts off. `panwidth` is replaced with the hardware's value in OnShow.
ReAlign::ReAlign()
    : Screen("ReAlign", Window),
      realignmode(0),
      changed(false),
      snappointfound(false),
      hlock(false),
      vlock(false),
      hmoving(false),
      vmoving(false),
      refp(0, 0),
      refpoint(false),
      panwidth(PanWidthFor(Unknown)) {
  curgridstate = GridOff;
}

ReAlign::~ReAlign() = default;

// Several widgets share a rectangle and are shown in turn. The zoom and instructions labels swap
// in OnZoomOn/OnZoomOff. The lock buttons overlap the rotate and resize buttons. Continue and
// Finished share a spot, with Finished hidden.
void ReAlign::CreateScreen() {
  using gui::widgets::BoldLabel;
  using gui::widgets::Label;
  win.reset(new gui::widgets::Window("ReAlign", nullptr, Rect(0, 682, 768, 341), "Window"));
  Glob::ifmgr->AddScreen(this);
  AddBackAndHelpButtons(win.get())->sigClick.connect(this, &ReAlign::BackClick);
  (new Label(win.get(), "title.label", Rect(84, 20, 600, 30), "Quilt Design Alignment", Label::Center))->Init();
  const struct {
    const char* name;
    Rect rect;
    const char* text;
  } labels[] = {{"zoom.label", Rect(80, 50, 608, 30), "Touch the screen to zoom."},
                {"instructions.label", Rect(80, 50, 608, 30), ""},
                {"instructions2.label", Rect(80, 80, 608, 30), ""}};
  for (const auto& label : labels) {
    BoldLabel* bold = new BoldLabel(win.get(), label.name, label.rect, label.text, Label::Center);
    bold->SetFontColor(0, 255, 180);
    bold->SetFontSize(25);
  }
  // Starts hidden, and OnShow hides it again.
  Button* ok = new Button(win.get(), "ok.but", Rect(326, 202, 111, 111), "OK", Button::Standard, 25, true, 0);
  ok->sigClick.connect(this, &ReAlign::OkClick);
  ok->Hide(false);
  (new Button(win.get(), "rotatecw.but", Rect(22, 122, 354, 57), "Rotate Quilt CW", mbtype, 20, true, 0))
      ->sigClick.connect(this, &ReAlign::RotateCWClick);
  (new Button(win.get(), "rotateccw.but", Rect(22, 192, 354, 57), "Rotate Quilt CCW", mbtype, 20, true, 0))
      ->sigClick.connect(this, &ReAlign::RotateCCWClick);
  (new Button(win.get(), "resize.but", Rect(22, 262, 250, 57), "Resize Quilt", mbtype, 20, true, 0))
      ->sigClick.connect(this, &ReAlign::ResizeClick);
  Button* manualmode = new Button(win.get(), "manualmode.but", Rect(400, 122, 354, 57), "Manual Mode", mbtype, 20, true, 0);
  manualmode->SetAlignment(Button::Right);
  manualmode->sigClick.connect(this, &ReAlign::ManualModeClick);
  Button* setref =
      new Button(win.get(), "setref.but", Rect(286, 262, 354, 57), "Set Reference Point", mbtype, 20, true, 0);
  setref->sigClick.connect(this, &ReAlign::SetRefPointClick);
  setref->Hide(false);
  (new Button(win.get(), "hlock.but", Rect(22, 192, 354, 57), "", mbtype, 20, true, 0))
      ->sigClick.connect(this, &ReAlign::HLockClick);
  (new Button(win.get(), "vlock.but", Rect(22, 262, 354, 57), "", mbtype, 20, true, 0))
      ->sigClick.connect(this, &ReAlign::VLockClick);
  (new Button(win.get(), "done.but", Rect(637, 262, 117, 57), "Continue", Button::Standard, 20, true, 0))
      ->sigClick.connect(this, &ReAlign::DoneClick);
  Button* finished =
      new Button(win.get(), "finished.but", Rect(637, 262, 117, 57), "Finished", Button::Standard, 20, true, 0);
  finished->sigClick.connect(this, &ReAlign::FinishedClick);
  finished->Hide(false);
}

void ReAlign::UnsetAllBold() {
  // Does no more than report a missing window.
  if (!win) puts("ReAlign::UnsetAllBold() Unable to find ReAlign window");
}

bool ReAlign::OnShow(bool) {
  QuiltManager* quilt = Glob::qmgr.get();
  printf("Savedcurdistance ReAlign show: %.2f\n", SewingDistance());
  subscreen = "SelectRefpoint";
  showzoombut = showgridbut = showrotation = true;
  changed = false;
  refpoint = quilt->refpoint;
  refp = quilt->refp;
  if (refpoint) ShowWidget("ReAlign.setref.but", false);
  // Crosshairs are shown unless the screen was reached from "Selector".
  showcrosshairs = GetPreviousScreenName() != "Selector";
  Glob::view->showstartend = true;
  if (Glob::micro) Glob::micro->ReleaseMotors();
  UnsetAllBold();
  realignmode = 0;
  hmoving = vmoving = false;
  Glob::view->cursnap = -1;
  snappointfound = false;
  SetTextWidget("ReAlign.title.label", "Quilt Design Alignment", false);
  ShowWidget("ReAlign.title.label", false);
  for (const char* name : {"ReAlign.finished.but", "ReAlign.ok.but", "ReAlign.hlock.but", "ReAlign.vlock.but"})
    HideWidget(name, false);
  for (const char* name : {"ReAlign.rotatecw.but", "ReAlign.rotateccw.but", "ReAlign.resize.but",
                           "ReAlign.manualmode.but"})
    ShowWidget(name, false);
  panwidth = PanWidthFor(DideveRid::hwver);
  for (const char* name : {"ReAlign.manualmode.but", "ReAlign.setref.but"}) {
    // Both motor-dependent buttons are greyed out with an explanation when the motors are not
    // connected.
    if (MotorsConnected())
      EnableButton(name, false);
    else
      DisableButton(name, "Motors are not connected.", "There may be communication error(s).", false);
  }
  // Continue is offered at once only if the quilt already had a reference point. Otherwise it
  // appears after a pick.
  if (refpoint)
    ShowWidget("ReAlign.done.but", false);
  else
    HideWidget("ReAlign.done.but", false);
  curzoomstate = ZoomOff;
  HideWidget("ReAlign.zoom.label", false);
  RecalcPatterns();
  SetTextWidget("ReAlign.instructions.label", "Touch a reference point on the screen.", false);
  SetTextWidget("ReAlign.instructions2.label", "", false);
  win->Update();
  Glob::view->DrawSnapPoints();
  quilt->CalcDimensions();
  // When the zoomlock setting is 1, the zoom saved by OnHide is restored. Otherwise the whole
  // quilt, plus any reference point, is fitted to the view.
  if (Glob::app->ReadInt("zoomlock") == 1)
    Glob::view->RestoreZoom();
  else
    ZoomFull();
  RedrawView();
  win->Update();
  return true;
}

void ReAlign::OnHide(bool) {
  Glob::view->SaveZoom();
  printf("Savedcurdistance ReAlign hide: %.2f\n", SewingDistance());
  fflush(stdout);
}

// A tap picks, but only OnMouseMotion copies the pick into the quilt manager.
bool ReAlign::OnMouseButtonDown(const SDL_MouseButtonEvent* event) {
  PickAt(event->x, event->y);
  if (realignmode == 1 && refpoint) {
    ShowWidget("ReAlign.done.but", true);
    changed = true;
  }
  return true;
}

bool ReAlign::OnMouseMotion(const SDL_MouseMotionEvent* event) {
  // Ignored unless a button is held, so plain hovering never moves the reference point.
  if (!mouseDown) return true;
  PickAt(event->x, event->y);
  if (realignmode == 1 && refpoint) {
    ShowWidget("ReAlign.done.but", true);
    changed = true;
    // Written into the quilt at once, so a pick survives leaving by Back.
    Glob::qmgr->refpoint = true;
    Glob::qmgr->refp = refp;
  }
  RedrawView();
  return true;
}

bool ReAlign::OnMouseButtonUp(const SDL_MouseButtonEvent*) {
  mouseDown = false;
  return false;
}

// A snap point within reach wins over the nearest stitch line; among snap
// points the nearest, the first found on a tie (blocks before patterns).
void ReAlign::PickAt(int x, int y) {
  // No picking while zooming or once `realignmode` is past 1. The line pick sets `snappointfound`
  // false and a snap pick sets it true, which decides whether OnBlit adds the green circle.
  if (curzoomstate != ZoomOff || realignmode > 1) return;
  QuiltManager* quilt = Glob::qmgr.get();
  const View& view = *Glob::view;
  entities::Point online;
  if (quilt->GetPatternNearScreenPoint(TouchOnView(x, y), &online, "", kPickPixels)) {
    refp = online;
    realignmode = 1;
    refpoint = true;
    snappointfound = false;
  }
  const entities::Point touch(view.InchX(x), view.InchY(y));
  // The pixel reach is converted to inches through the View's dpi. A snap point must be within
  // this distance and nearer than any earlier one.
  const float reach = kPickPixels / view.dpi;
  float best = 20.0f;
  auto consider = [&](PointManager& object) {
    for (const entities::Point& snap : object.GetSnapPoints()) {
      const float distance = touch.DistanceTo(snap);
      if (distance < best && distance < reach) {
        best = distance;
        refp = snap;
        realignmode = 1;
        refpoint = snappointfound = true;
      }
    }
  };
  for (const BlockManagerPtr& block : quilt->blocks) consider(*block);
  for (const PatternManagerPtr& pattern : quilt->patterns) consider(*pattern);
  RedrawView();
}

// Clears the reference point both here and in the quilt manager, so the two cannot disagree.
void ReAlign::DropReferencePoint() { Glob::qmgr->refpoint = refpoint = false; }

// Turns in `steps` small rotations, redrawing after each to animate. It then refits the display to
// the turned quilt's new bounds.
void ReAlign::Turn(float degrees, int steps) {
  QuiltManager* quilt = Glob::qmgr.get();
  for (int i = 0; i < steps; ++i) {
    quilt->RotateDegrees(degrees);
    RedrawView();
  }
  quilt->CalcDimensions();
  CalcDisplay(quilt->minx, quilt->miny, quilt->width, quilt->height, false, 10);
  RedrawView();
}

// A positive toolbar step turns the design clockwise, animated in steps of
// about 5 degrees.
void ReAlign::OnRotateClick(float degrees) {
  DropReferencePoint();
  Glob::qmgr->notsaved = true;
  const float d = -degrees;
  std::cout << "ReAlign::OnRotateClick() initialdegrees: " << d;
  // Example: 12 degrees gives d = -12. lround(2.4) is 2, plus 1 makes 3 steps of -4. A turn of 5
  // degrees or less is done in one step.
  const int steps = std::fabs(d) > 5 ? int(std::lround(std::fabs(d) / 5)) + 1 : 1;
  std::cout << "  steps: " << steps << "  degrees per step: " << d / steps << "\n";
  Turn(d / steps, steps);
}

// Without motors the picked point cannot be found again on the fabric, so
// a turn drops it; with motors it stays where it was in quilt space.
void ReAlign::QuarterTurn(float step) {
  if (!MotorsConnected()) {
    HideWidget("ReAlign.done.but", true);
    DropReferencePoint();
  }
  Glob::qmgr->notsaved = true;
  // Nine steps of 10 degrees make a quarter turn. RotateCWClick passes -10, so negative degrees
  // turn clockwise.
  Turn(step, 9);
}

bool ReAlign::RotateCWClick(Button*) {
  QuarterTurn(-10);
  return true;
}

bool ReAlign::RotateCCWClick(Button*) {
  QuarterTurn(10);
  return true;
}

bool ReAlign::ResizeClick(Button*) {
  Glob::ifmgr->ShowScreen("ResizeQuilt", "", "", "", "");
  return true;
}

bool ReAlign::BackClick(Button* but) {
  // After the pick stage, Back finishes instead. Otherwise it returns to the editor when in
  // RealignMode, and to the main menu from anywhere else.
  if (realignmode > 1) return FinishedClick(but);
  const bool fromeditor = Glob::ifmgr->currentmode == RealignMode;
  Glob::ifmgr->ShowScreen(fromeditor ? "QEditMain" : "MainMenu", "", "", "", "");
  return true;
}

void ReAlign::ZoomFull() {
  QuiltManager* quilt = Glob::qmgr.get();
  quilt->CalcDimensions();
  // Widens the quilt manager's stored bounds so the reference point stays in view. Example: bounds
  // from x = 0 to 40 with the point at x = -2 become minx -2 and width 42.
  if (quilt->refpoint) {
    quilt->minx = std::min(quilt->minx, quilt->refp.x);
    quilt->miny = std::min(quilt->miny, quilt->refp.y);
    quilt->maxx = std::max(quilt->maxx, quilt->refp.x);
    quilt->maxy = std::max(quilt->maxy, quilt->refp.y);
    quilt->width = quilt->maxx - quilt->minx;
    quilt->height = quilt->maxy - quilt->miny;
  }
  Glob::view->CalcDisplay(quilt->minx, quilt->miny, quilt->width, quilt->height, true, 10);
}

void ReAlign::OnZoomOn() {
  HideWidget("ReAlign.instructions.label", true);
  HideWidget("ReAlign.instructions2.label", true);
  ShowWidget("ReAlign.zoom.label", true);
}

// Ending zoom recomputes the patterns, brings back the instructions and redraws, in case the
// view's scale changed.
void ReAlign::OnZoomOff() {
  RecalcPatterns();
  ShowWidget("ReAlign.instructions.label", false);
  ShowWidget("ReAlign.instructions2.label", false);
  HideWidget("ReAlign.zoom.label", false);
  RedrawView();
  win->Update();
}

// The reference point is drawn as a red target, with a green circle when it came from a snap point
// rather than a stitch line.
bool ReAlign::OnBlit() {
  View& view = *Glob::view;
  view.DrawQuilt(Color(0x005AA0FFu), false);
  view.DrawSnapPoints();
  if (refpoint) {
    view.DrawTarget(refp, Color(0xFF0000FFu));
    if (snappointfound) view.DrawCirclePoint(refp, Color(0x00B400FFu), 3);
  }
  return true;
}
