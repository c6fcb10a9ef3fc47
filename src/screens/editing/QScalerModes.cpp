// The modify screen's modes, read-outs, flips, undo and commit, and its
// answers to the tools over the View.
#include <cmath>
#include <cstdio>

#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "model/QuiltManager.h"
#include "mrlib/mrlib.h"
#include "screens/editing/QScaler.h"
#include "view/View.h"

namespace {

// A full turn in radians, used to wrap the rotation read-out after an undo.
const double kScalerFullTurn = 6.283185307179586;
// Two pi less half a degree: a read-out this close to a full turn shows 0.
const double kAlmostFullTurn = 6.274458660919615;
// The seven mode buttons that UnsetAllBold deactivates.
const char* const kModeButtons[] = {"QScaler.width.but", "QScaler.height.but",   "QScaler.rotation.but",
                                    "QScaler.scale.but", "QScaler.move.but",     "QScaler.stretch.but",
                                    "QScaler.startend.but"};

// "12.5\"" in inches, or "25.4cm" with the units setting at 1.
std::string LengthReadout(const char* label, float inches, bool centimetres) {
  // Centimetres use 2.54 per inch with one decimal, so 10 in reads "Width: 25.4cm"; inches go
  // through mrlib::display.
  char text[96];
  if (centimetres)
    snprintf(text, sizeof text, "%s: %.1fcm", label, inches * 2.54f);
  else
    snprintf(text, sizeof text, "%s: %s\"", label, mrlib::display(inches).c_str());
  return text;
}

}  // namespace

// Returns the screen to no mode: clears every key and option flag, ends zoom, measure and needle
// drag, and deactivates all mode buttons.
void QScaler::UnsetAllBold() {
  curzoomstate = ZoomOff;
  measureon = incremental = false;
  showkeypad = showplusminus = showupdown = showleftright = showrotation = showallmoves = showauxkeypad = false;
  showsnapbut = snapon = false;
  // Leaving the start-and-end mode with newpat set swaps the first current pattern out of the
  // quilt for newpat.
  if (scalermode == StartEnd && newpat && Glob::qmgr) {
    Glob::qmgr->Remove(Glob::qmgr->curpats.empty() ? PatternManagerPtr() : Glob::qmgr->curpats[0]);
    Glob::qmgr->Add(newpat);
  }
  // scalermode becomes None before OnZoomOff, which would otherwise re-enter the current mode
  // through its click handler and call back into here.
  scalermode = None;
  OnZoomOff();
  OnMeasureOff();
  if (!measureon) showneedlebut = false;
  grabbed = needledrag = false;
  SetTextWidget("QScaler.instruction.label", " ", false);
  HideWidget("QScaler.instruction.label", false);
  for (const char* button : kModeButtons) SetActiveWidget(button, false, false);
  // The undo button shows only while the undo stack position is non-zero.
  if (Glob::qmgr && Glob::qmgr->mpmstackpos != 0)
    ShowWidget("QScaler.undo.but", false);
  else
    HideWidget("QScaler.undo.but", false);
}

// --- mode buttons ---

void QScaler::BeginMode(const char* button, ScalerMode mode) {
  // Clearing comes first, so the old mode's buttons and flags never carry into the new one.
  UnsetAllBold();
  SetActiveWidget(button, true, false);
  scalermode = mode;
}

void QScaler::ModeEntered() {
  UpdateLabels();
  RedrawView();
}

bool QScaler::WidthClick(gui::widgets::Button*) { return SizeModeClick("QScaler.width.but", Width); }

bool QScaler::HeightClick(gui::widgets::Button*) { return SizeModeClick("QScaler.height.but", Height); }

// The keypad gives a width or height along the item's own axes only while
// the item is not turned.
bool QScaler::SizeModeClick(const char* button, ScalerMode mode) {
  BeginMode(button, mode);
  showplusminus = true;
  // The auxiliary keypad appears only for an item whose rotation is exactly zero.
  showauxkeypad = EditedItem() && EditedItem()->rotation == 0;
  ModeEntered();
  return true;
}

bool QScaler::RotationClick(gui::widgets::Button*) {
  BeginMode("QScaler.rotation.but", Rotation);
  showrotation = showauxkeypad = true;
  ModeEntered();
  return true;
}

bool QScaler::ScaleClick(gui::widgets::Button*) {
  BeginMode("QScaler.scale.but", Scale);
  showplusminus = showauxkeypad = true;
  ModeEntered();
  return true;
}

bool QScaler::MoveClick(gui::widgets::Button*) {
  BeginMode("QScaler.move.but", Move);
  // The needle button is offered only with motors connected.
  if (MotorsConnected()) showneedlebut = true;
  needledrag = grabbed = false;
  showallmoves = showsnapbut = snapon = true;
  ModeEntered();
  return true;
}

bool QScaler::StretchClick(gui::widgets::Button*) {
  BeginMode("QScaler.stretch.but", Stretch1);
  SetTextWidget("QScaler.instruction.label", "Touch the anchor point of the pattern.", false);
  ShowWidget("QScaler.instruction.label", false);
  snapon = true;
  ModeEntered();
  return true;
}

// --- flips, undo, update ---

bool QScaler::FlipXClick(gui::widgets::Button*) {
  FlipEdited(&PointManager::flipx);
  return true;
}

bool QScaler::FlipYClick(gui::widgets::Button*) {
  FlipEdited(&PointManager::flipy);
  return true;
}

// The flip buttons are hidden while a stretch or a start point is chosen.
void QScaler::FlipEdited(bool PointManager::*flip) {
  Glob::qmgr->PushUndoStack();
  // An undo step is pushed before the mode check; for Stretch1 and every mode after it in enum
  // order, the flip is not applied.
  if (scalermode >= Stretch1) return;
  if (PointManager* item = EditedItem()) ToggleFlip(item, flip);
  // With an item grabbed, the needle step runs at once instead of a plain redraw.
  if (grabbed)
    OnThreadLoop();
  else
    RedrawView();
  UpdateLabels();
}

bool QScaler::UndoClick(gui::widgets::Button*) {
  showkeypad = incremental = false;
  UnsetAllBold();
  Glob::qmgr->PopUndoStack();
  if (PointManager* item = EditedItem()) {
    // The read-out is rebuilt from the restored rotation as a full turn minus it, wrapped and
    // rounded to whole degrees: rotation 0 gives 2π, which is over kAlmostFullTurn and wraps to 0;
    // rotation π/2 gives 270°.
    float r = float(kScalerFullTurn - item->rotation);
    if (r > kAlmostFullTurn)
      r = float(r - kScalerFullTurn);
    else if (r < 0)
      r = float(r + kScalerFullTurn);
    rotationdisplay = float(std::round(r * 180 / M_PI) * M_PI / 180);
  }
  RedrawView();
  UpdateLabels();
  return true;
}

bool QScaler::UpdateClick(gui::widgets::Button*) {
  incremental = false;
  UnsetAllBold();
  Glob::qmgr->PushUndoStack();
  // After an undo step, the current transform is computed and committed into the item, and both
  // rotation read-outs start again at zero.
  if (PointManager* item = EditedItem()) {
    item->CalcTrans(0);
    item->CommitTrans();
  }
  RedrawView();
  ShowEffectButton();
  showkeypad = false;
  rotationdisplay = rotationdisplay0 = 0;
  RedrawView();
  UpdateLabels();
  return true;
}

// --- read-outs and the size limit ---

void QScaler::UpdateLabels() {
  const bool centimetres = Glob::app && Glob::app->ReadInt("units") == 1;
  PointManager* item = EditedItem();
  // The read-outs show the current transform.
  if (item) item->CalcTrans(0);
  if (item) {
    SetTextWidget("QScaler.width.but", LengthReadout("Width", item->width, centimetres), false);
    SetTextWidget("QScaler.height.but", LengthReadout("Height", item->height, centimetres), false);
  }
  // A read-out whose whole degrees come to 360 shows 0.0; any other shows its absolute value.
  const float degrees = float(rotationdisplay * 180 / M_PI);
  char text[64];
  snprintf(text, sizeof text, "Rotation: %.1f%c", int(degrees) == 360 ? 0.0 : std::fabs(double(degrees)), 176);
  SetTextWidget("QScaler.rotation.but", text, false);
  if (item) {
    snprintf(text, sizeof text, "Scale: %3.0f%%", double(item->scale) * 100);
    SetTextWidget("QScaler.scale.but", text, false);
  }
  const unsigned undos = Glob::qmgr ? Glob::qmgr->mpmstackpos : 0;
  // The undo count is hidden in the start-and-end mode or with an empty stack.
  if (scalermode != StartEnd && undos != 0) {
    snprintf(text, sizeof text, "Undo(%u)", undos);
    SetTextWidget("QScaler.undo.but", text, false);
    ShowWidget("QScaler.undo.but", false);
  } else {
    HideWidget("QScaler.undo.but", false);
  }
  for (const char* flip : {"QScaler.flipx.but", "QScaler.flipy.but"}) {
    // The flips are hidden for Stretch1 and every mode after it in enum order.
    if (scalermode >= Stretch1)
      HideWidget(flip, false);
    else
      ShowWidget(flip, false);
  }
  if (win) win->Update();
}

bool QScaler::ObjectTooSmall() {
  PointManager* item = EditedItem();
  if (!item) return false;
  item->CalcTrans(0);
  // Too small when the squared diagonal is under 0.025, about 0.16 in of diagonal, or when any
  // scale factor is under 0.001; an item 0.1 by 0.1 in gives 0.02 and is refused.
  const bool toosmall = item->width * item->width + item->height * item->height < 0.025f || item->scalex < 0.001f ||
                        item->scaley < 0.001f || item->scale < 0.001f;
  if (toosmall && Glob::view) Glob::view->FlashMessage("LIMIT REACHED", 500, 32);
  return toosmall;
}

// --- the tools over the View ---

void QScaler::OnZoomOn() {
  // Zoom hides every key; OnZoomOff brings them back by re-entering the mode.
  showupdown = showleftright = showplusminus = showrotation = showallmoves = showauxkeypad = showkeypad = false;
  HideWidget("QScaler.instruction.label", false);
  HideWidget("QScaler.measure.label", false);
  ShowWidget("QScaler.zoom.label", false);
}

void QScaler::OnZoomOff() {
  HideWidget("QScaler.zoom.label", false);
  ShowWidget("QScaler.instruction.label", false);
  // Only the width, height, rotation, scale and move modes are re-entered; any other mode gets no
  // keys back here.
  switch (scalermode) {
    case Width:
      WidthClick(nullptr);
      break;
    case Height:
      HeightClick(nullptr);
      break;
    case Rotation:
      RotationClick(nullptr);
      break;
    case Scale:
      ScaleClick(nullptr);
      break;
    case Move:
      MoveClick(nullptr);
      break;
    default:
      break;
  }
}

void QScaler::OnMeasureOn() {
  // Measuring replaces any mode.
  UnsetAllBold();
  measureon = true;
  scalermode = None;
  HideWidget("QScaler.instruction.label", false);
  ShowWidget("QScaler.measure.label", false);
}

void QScaler::OnMeasureOff() {
  HideWidget("QScaler.measure.label", false);
  ShowWidget("QScaler.instruction.label", false);
}

void QScaler::OnScreenLeftRightClick() {
  // Stepping to another item clears the undo history; a generated item gets the effect button and
  // any other the switch button.
  Glob::qmgr->ClearUndoStack();
  if (EditedItemIsGenerated()) {
    HideWidget("QScaler.switch.but", false);
    ShowWidget("QScaler.effect.but", false);
  } else {
    HideWidget("QScaler.effect.but", false);
    ShowWidget("QScaler.switch.but", false);
  }
  UnsetAllBold();
  showmeasurebut = true;
  UpdateLabels();
  RedrawView();
}

void QScaler::OnPostScreenLeftRightClick() {
  // The left arrow is hidden at the first item.
  if (screenoffset == 0) HideWidget("QScaler.left.arrow", false);
}
