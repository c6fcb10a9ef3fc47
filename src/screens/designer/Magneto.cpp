// The magnet tool: its screen, and the magnet's arming, ticks and lift.
#include "screens/designer/Magneto.h"

#include <SDL/SDL_gfxPrimitives.h>

#include <cmath>
#include <cstdio>

#include "app/DideveRid.h"
#include "app/core/Glob.h"
#include "gui/core/App.h"
#include "gui/widgets/Button.h"
#include "gui/widgets/NewSettingsWidget.h"
#include "model/QuiltManager.h"
#include "model/Reshape.h"
#include "view/View.h"

using gui::core::Rect;

namespace {

// Attraction stops on a working set whose box diagonal is shorter.
const float kSmallestSet = 0.25f;
// A tick lasts at least this long; after the too-small message, this.
const uint64_t kTickMs = 50, kRefusedTickMs = 100;
// The Smooth densification, inches between points.
const float kDenseStep = 0.01f;

}  // namespace

// The tool name matches the result its own button returns, so pressing that button keeps this tool
// running.
Magneto::Magneto()
    : FingerTool("Magneto", "magneto"),
      magnetomodesw(nullptr),
      strengthsw(nullptr),
      speedsw(nullptr),
      smoothsw(nullptr),
      magnetactive(false),
      toosmall(false) {}

void Magneto::CreateScreen() {
  CreateToolWindow("Magnet Tool", "Touch the screen to activate magnet.");
  magnetomodesw = gui::widgets::NewSettingsWidget(swtype, win.get(), "magnetomode.sw", Rect(250, 122, 230, 57),
                                                  std::vector<std::string>{"Attract", "Repel"}, "Mode: ", "");
  magnetomodesw->sigStringChange.connect(this, &Magneto::MagnetoModeChange);
  // Labelled Size: the circle's diameter in inches, from 0.1 to 100. The next editor, labelled
  // Strength, runs from 1 to 100 percent with a default of 50.
  strengthsw = gui::widgets::NewSettingsWidget(swtype, win.get(), "strength.sw", Rect(250, 192, 230, 57), 0.1f, 100.0f,
                                               0.1f, 0.1f, "Size: ", "\"");
  speedsw = gui::widgets::NewSettingsWidget(swtype, win.get(), "speed.sw", Rect(250, 262, 230, 57), 1, 100, 50, 5,
                                            "Strength: ", "%");
  smoothsw = gui::widgets::NewSettingsWidget(swtype, win.get(), "smooth.sw", Rect(490, 192, 131, 57),
                                             std::vector<std::string>{"On", "Off"}, "Smooth: ", "");
  // The main editors are registered before the config page's.
  for (gui::widgets::SettingsWidget* editor : MainEditors()) AddSettingsWidget(editor);
  CreateConfigPage("Magnet Tool Screen Configuration", "magnetarmingtime", "magnetpreviewdisabled");
  AddSettingsWidget(config2sw);
  AddSettingsWidget(config1sw);
}

std::vector<gui::widgets::SettingsWidget*> Magneto::MainEditors() {
  return {magnetomodesw, strengthsw, speedsw, smoothsw};
}

// Only the numeric editors count; Mode and Smooth are not typed.
bool Magneto::KeypadEditorActive() { return strengthsw->IsActive() || speedsw->IsActive() || config2sw->IsActive(); }

bool Magneto::OnShow(bool) {
  ShowTool();
  magnetactive = false;
  const View& view = *Glob::view;
  curx = view.Width() / 2;
  cury = (view.Height() - 16) / 2;
  // Only on the first show; later shows keep the Size the user set.
  if (curradius < 0) {
    // Without a selection the Size stays as it is.
    strengthsw->SetVal(SelectionSize(strengthsw->GetValFloat()), false, true);
    curradius = strengthsw->GetValFloat();
  }
  ReadConfigKeys();
  toosmall = false;
  // Snapshots live only while this screen is shown; OnHide clears them too.
  Glob::qmgr->ClearUndoStack();
  UpdateView();
  return true;
}

void Magneto::OnHide(bool) { Glob::qmgr->ClearUndoStack(); }

int Magneto::MagnetoModeChange(std::string newval, std::string) {
  printf("MagnetoModeChange: %s\n", newval.c_str());
  return 0;
}

bool Magneto::UndoClick(gui::widgets::Button*) {
  Glob::qmgr->PopUndoStack();
  // toosmall is cleared so that attraction is tried again on the restored points, which are then
  // thinned and baked as after a lift.
  toosmall = false;
  curzoomstate = ZoomOff;
  showkeypad = false;
  OptimizeCurPMs();
  OnZoomOff();
  magnetactive = false;
  UpdateView();
  return true;
}

// A Size of 2 inches gives a radius of 1 inch.
float Magneto::CalcMagnetRadius() const { return strengthsw->GetValFloat() * 0.5f; }

void Magneto::InterpolateCurPMs() {
  QuiltManager& quilt = *Glob::qmgr;
  WorkingSet set(*this);
  // Densified inside a WorkingSet, so a reference block keeps its points; nothing is baked here,
  // the lift bakes.
  for (unsigned i = 0; i < quilt.curpms.size(); ++i)
    for (PointList& list : quilt.curpms[i]->pointstran) list.Interpolate(kDenseStep);
}

// --- touches ---

bool Magneto::OnMouseButtonDown(const SDL_MouseButtonEvent* button) {
  if (!TouchCounts(button->x, button->y)) return true;
  magnetactive = false;
  StartArming(button->x, button->y);
  // Smooth densifies at each press, before any snapshot is taken; the lift thins the points again.
  if (smoothsw->GetValString() == "On") InterpolateCurPMs();
  UpdateView();
  RedrawView();
  return true;
}

bool Magneto::OnMouseMotion(const SDL_MouseMotionEvent* motion) {
  // A motion with the finger up, on the main page with zoom off, switches the magnet off.
  if (!mouseDown && activescreen != "Config" && curzoomstate == ZoomOff) {
    magnetactive = false;
    return true;
  }
  if (!TouchCounts(motion->x, motion->y)) return true;
  curx = motion->x, cury = motion->y;
  // Only while arming do the circle and the delay follow motion here; once the magnet is active,
  // OnThreadLoop moves the points.
  if (!movecircle) return true;
  if (ArmingDue()) {
    Arm();
    return true;
  }
  FollowWhileArming(motion->x, motion->y);
  RedrawView();
  return true;
}

bool Magneto::OnMouseButtonUp(const SDL_MouseButtonEvent*) {
  magnetactive = movecircle = false;
  // Baked at every lift, which is why SwitchClick does not bake for this tool.
  OptimizeCurPMs();
  RedrawView();
  return true;
}

void Magneto::Arm() {
  // One snapshot per gesture, taken as the magnet arms.
  movecircle = false;
  magnetactive = true;
  // An attraction already refused takes no snapshot: it will not act.
  if (magnetomodesw->GetValString() == "Repel" || !toosmall) {
    Glob::qmgr->PushUndoStack();
    UpdateView();
    RedrawView();
  }
}

// --- the work loop ---

float Magneto::WorkingSetDiagonal() {
  QuiltManager& quilt = *Glob::qmgr;
  WorkingSet set(*this);
  // An empty set keeps these sentinels and gives a long diagonal, so it is not refused as too
  // small. Example: a 0.1 by 0.2 box gives about 0.224, below 0.25, and is refused.
  float minx = 10000, miny = 10000, maxx = -10000, maxy = -10000;
  for (unsigned i = 0; i < quilt.curpms.size(); ++i)
    for (PointList& list : quilt.curpms[i]->pointstran) {
      list.CalcDimensions();
      minx = std::min(minx, list.min.x), miny = std::min(miny, list.min.y);
      maxx = std::max(maxx, list.max.x), maxy = std::max(maxy, list.max.y);
    }
  return std::hypot(maxx - minx, maxy - miny);
}

bool Magneto::OnThreadLoop() {
  const mrlib::Timer tick;
  if (!mouseDown || (!movecircle && !magnetactive)) return false;
  if (movecircle) {
    // Arming is checked here too, so a finger resting still, with no motion events, arms once the
    // delay passes.
    if (!ArmingDue()) return false;
    Arm();
  }
  const entities::Point magnetp = Inches(curx, cury);
  // A Strength of 50 gives 0.05 per tick.
  const float radius = CalcMagnetRadius(), speed = speedsw->GetValInt() / 1000.0f;
  const bool attract = magnetomodesw->GetValString() == "Attract";
  if (attract) {
    // Once refused, attraction stays off until an undo, a repel tick or the next show clears
    // toosmall.
    if (toosmall) return false;
    if (WorkingSetDiagonal() < kSmallestSet) {
      printf("Magneto::OnThreadLoop() Patterns to small, not performing attraction.\n");
      Glob::view->FlashMessage("PATTERN TOO SMALL!", 500, 32);
      magnetactive = false;
      RedrawView();
      toosmall = true;
      tick.sleepuntilms(kRefusedTickMs);
      return false;
    }
  }
  toosmall = false;
  {
    QuiltManager& quilt = *Glob::qmgr;
    WorkingSet set(*this);
    for (unsigned i = 0; i < quilt.curpms.size(); ++i)
      reshape::MagnetStep(quilt.curpms[i]->pointstran, magnetp, radius, speed, attract);
  }
  RedrawView();
  // Each tick lasts at least 50 ms; a tick that ran longer returns true without sleeping.
  if (tick.curms() > kTickMs) return true;
  tick.sleepuntilms(kTickMs);
  return false;
}

// --- drawing ---

bool Magneto::OnBlit() {
  DrawQuiltAndReference();
  DrawEffectCircle();
  return true;
}

void Magneto::DrawEffectCircle() {
  if (curzoomstate != ZoomOff) return;
  if (!PreviewShown(strengthsw) && !(mouseDown && (movecircle || magnetactive))) return;
  SDL_Surface* screen = gui::core::App::screen;
  // Blue while arming, green once active.
  const Uint8 green = magnetactive ? 180 : 0, blue = magnetactive ? 0 : 255;
  const int r = int(CalcMagnetRadius() * Glob::view->dpi);
  const Sint16 x = Sint16(curx), y = Sint16(cury);
  aacircleRGBA(screen, x, y, Sint16(r), 0, green, blue, 255);
  aacircleRGBA(screen, x, y, Sint16(r + 1), 0, green, blue, 255);
  // Fainter inner rings at radii 2, 4, 7, 11, 16 and so on, each gap one pixel wider, stopping
  // short of the outer ring. Example: at 100 dpi a 1 inch radius gives r = 100.
  for (int ring = 2, step = 2; ring < r - 1; ring += step, ++step)
    aacircleRGBA(screen, x, y, Sint16(ring), 0, green, blue, 96);
}
