// The Shape Shift tool: its screen, the arming of a resting finger and the
// sweep.
#include "screens/designer/Morphing.h"

#include <SDL/SDL_gfxPrimitives.h>

#include <cmath>
#include <cstdio>

#include "app/core/Glob.h"
#include "gui/core/App.h"
#include "gui/widgets/Button.h"
#include "gui/widgets/NewSettingsWidget.h"
#include "model/QuiltManager.h"
#include "model/Reshape.h"
#include "view/View.h"

using gui::core::Rect;

namespace {

// Smooth resamples the stitches this far apart before they bend.
const float kMorphDenseStep = 0.01f;

}  // namespace

// Widget pointers stay null until CreateScreen builds the editors, and morphactive starts false so
// that no motion deforms anything before a finger has been armed.
Morphing::Morphing() : FingerTool("Morphing", "morphing"), smoothsw(nullptr), freesizesw(nullptr), morphactive(false) {}

void Morphing::CreateScreen() {
  CreateToolWindow("Shape Shift", "Sweep the screen to change the shape.");
  // Deform compares the chosen string with "On" on every motion, so renaming this choice would
  // quietly turn smoothing off.
  smoothsw = gui::widgets::NewSettingsWidget(swtype, win.get(), "smooth.sw", Rect(250, 122, 230, 57),
                                             std::vector<std::string>{"On", "Off"}, "Smooth: ", "");
  smoothsw->sigStringChange.connect(this, &Morphing::SmoothModeChange);
  // Size runs from 0.1 to 100 inches in steps of 0.1, and the circle's radius is half of it: a
  // Size of 4 gives curradius 2.
  freesizesw = gui::widgets::NewSettingsWidget(swtype, win.get(), "freesize.sw", Rect(250, 192, 230, 57), 0.1f,
                                               100.0f, 0.1f, 0.1f, "Size: ", "\"");
  freesizesw->sigFloatChange.connect(this, &Morphing::SizeChange);
  for (gui::widgets::SettingsWidget* editor : MainEditors()) AddSettingsWidget(editor);
  CreateConfigPage("Shape Shift Screen Configuration", "shapeshiftarmingtime", "shapeshiftpreviewdisabled");
  // The config editors are added after the main editors, second before first, so they come last in
  // the screen's settings list.
  AddSettingsWidget(config2sw);
  AddSettingsWidget(config1sw);
}

std::vector<gui::widgets::SettingsWidget*> Morphing::MainEditors() { return {smoothsw, freesizesw}; }

// Only the numeric editors count here; the Smooth editor is a two-way choice and needs no keypad.
bool Morphing::KeypadEditorActive() { return freesizesw->IsActive() || config2sw->IsActive(); }

// The circle starts at the middle of the view, 16 pixels being taken off the height first. The
// undo stack is emptied so that Undo only reaches states pushed while this tool is shown, and the
// arm timer starts counting for a resting finger.
bool Morphing::OnShow(bool) {
  MoveScreenOffsetTo(0, 10, true);
  ShowTool();
  morphactive = false;
  Glob::qmgr->ClearUndoStack();
  ReadConfigKeys();
  const View& view = *Glob::view;
  curx = view.Width() / 2;
  cury = (view.Height() - 16) / 2;
  // Without a selection the Size stays as it is.
  if (curradius < 0) freesizesw->SetVal(SelectionSize(freesizesw->GetValFloat()), false, true);
  // The radius is recomputed after any change to Size, so the drawn circle matches the editor.
  curradius = freesizesw->GetValFloat() * 0.5f;
  config1sw->SetActive(false, false);
  config2sw->SetActive(false, false);
  movecircle = false;
  armtimer.start();
  UpdateView();
  return true;
}

void Morphing::OnHide(bool) {
  if (Glob::view) Glob::view->SaveZoom();
  // The stack is emptied on leaving as well as on entering, so states pushed here never reach
  // another screen's Undo.
  Glob::qmgr->ClearUndoStack();
}

int Morphing::SmoothModeChange(std::string newval, std::string) {
  printf("Morphing::SmoothModeChange() newval: %s\n", newval.c_str());
  return 0;
}

int Morphing::SizeChange(float newval, float, bool) {
  // The preview circle follows the editor at once, without waiting for a touch.
  curradius = newval * 0.5f;
  RedrawView();
  return 0;
}

bool Morphing::UndoClick(gui::widgets::Button*) {
  {
    // The pop happens inside a WorkingSet scope built with false, and that scope ends before the
    // zoom is reset and the restored points are optimized.
    WorkingSet set(*this, false);
    Glob::qmgr->PopUndoStack();
  }
  showkeypad = false;
  curzoomstate = ZoomOff;
  OptimizeCurPMs();
  OnZoomOff();
  UpdateView();
  return true;
}

// --- touches ---

bool Morphing::OnMouseButtonDown(const SDL_MouseButtonEvent* button) {
  // Touches on the Config page or while zooming are ignored. morphactive is cleared so that a new
  // touch never continues an earlier sweep.
  if (activescreen == "Config" || curzoomstate == ZoomOn) return true;
  morphactive = false;
  if (!TouchCounts(button->x, button->y)) return true;
  StartArming(button->x, button->y);
  UpdateView();
  RedrawView();
  return true;
}

void Morphing::Arm() {
  movecircle = false;
  morphactive = true;
  curradius = freesizesw->GetValFloat() * 0.5f;
  // The current blocks are kept in refblock, and the undo state is pushed before any Deform
  // changes points, so one Undo takes back the whole sweep.
  refblock = Glob::qmgr->curblocks;
  Glob::qmgr->PushUndoStack();
  UpdateView();
  RedrawView();
}

bool Morphing::OnThreadLoop() {
  // A finger that rests without moving sends no motion events, so arming is also checked here on
  // every tick of the work loop.
  if (movecircle && ArmingDue()) Arm();
  return false;
}

bool Morphing::OnMouseMotion(const SDL_MouseMotionEvent* motion) {
  if (activescreen == "Config" || !mouseDown || curzoomstate == ZoomOn) return true;
  // While arming, the circle follows the finger and may arm on any motion. Once armed, each
  // further motion bends the points instead.
  if (movecircle) {
    curx = motion->x, cury = motion->y;
    RedrawView();
    if (ArmingDue()) Arm();
    FollowWhileArming(motion->x, motion->y);
    return true;
  }
  if (morphactive) Deform(motion->x, motion->y);
  return true;
}

// Every motion starts again from the committed points, so the drags of
// earlier motions do not add up.
void Morphing::Deform(int x, int y) {
  // The drag is the finger's offset in inches from the circle's centre. With the centre at (5, 5)
  // and the finger at (6, 5.5), the drag is (1, 0.5).
  const entities::Point centre = Inches(curx, cury);
  const entities::Point drag = Inches(x, y) - centre;
  const bool smooth = smoothsw->GetValString() == "On";
  {
    QuiltManager& quilt = *Glob::qmgr;
    WorkingSet set(*this);
    for (unsigned i = 0; i < quilt.curpms.size(); ++i) {
      PointManager& item = *quilt.curpms[i];
      item.SetTainted();
      // CalcTrans(0) rebuilds pointstran from the committed points. Interpolation at 0.01 in gives
      // sparse stitches enough points to bend smoothly inside the circle.
      item.CalcTrans(0);
      if (smooth)
        for (PointList& list : item.pointstran) list.Interpolate(kMorphDenseStep);
      reshape::Sweep(item.pointstran, centre, curradius, drag);
    }
  }
  RedrawView();
}

bool Morphing::OnMouseButtonUp(const SDL_MouseButtonEvent* button) {
  // Points are optimized only when a sweep took place. If the finger lifts while still arming, the
  // circle stays where it was lifted.
  if (morphactive) OptimizeCurPMs();
  if (movecircle && button) curx = button->x, cury = button->y;
  movecircle = morphactive = false;
  RedrawView();
  return true;
}

// --- drawing ---

bool Morphing::OnBlit() {
  DrawQuiltAndReference();
  if (!PreviewShown(freesizesw) && !movecircle && !morphactive) return true;
  const View& view = *Glob::view;
  // The radius in pixels is taken as the difference of two screen positions, so it rounds like the
  // view's own mapping. With dpi 50 and startx 0, a radius of 2 gives 100 pixels.
  const int r = int(std::lround((curradius - view.startx) * view.dpi) - std::lround((0 - view.startx) * view.dpi));
  const Uint8 green = morphactive ? 180 : 0, blue = morphactive ? 0 : 255;
  SDL_Surface* screen = gui::core::App::screen;
  // Three rings, offset by one pixel, draw a thicker outline: green while armed, blue while arming
  // or previewing.
  for (const auto& c : {std::make_pair(curx, cury), std::make_pair(curx + 1, cury), std::make_pair(curx, cury + 1)})
    aacircleRGBA(screen, Sint16(c.first), Sint16(c.second), Sint16(r), 0, green, blue, 255);
  return true;
}
