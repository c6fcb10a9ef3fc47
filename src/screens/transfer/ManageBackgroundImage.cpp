/*
 * Edits the open quilt's background record live. The scale, rotation and transparency editors each
 * write their value into Glob::qmgr->bgimage and redraw the View. Move mode turns a drag on the
 * View into a shift of the picture's centre. OnShow first sends a quilt with no picture through
 * the SelectBackgroundImage chooser, then loads the editors from the record. Touching an editor
 * ends Move mode, and touching Move deactivates every editor, so only one way of editing is active
 * at a time. lastX and lastY carry the last touch between the mouse handlers, with -1 meaning
 * none.
 */
#include "screens/transfer/ManageBackgroundImage.h"

#include <iostream>
#include <string>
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
using gui::widgets::NewSettingsWidget;
using gui::widgets::SettingsWidget;

namespace {

const char kMoveButton[] = "ManageBackgroundImage.move.but";

// The screen keeps no copy of its own, so each change is in the quilt manager's record as soon as
// it is made.
QuiltManager::BGImage& Background() { return Glob::qmgr->bgimage; }

}  // namespace

ManageBackgroundImage::ManageBackgroundImage()
    : Screen("ManageBackgroundImage", Modal),
      lastX(-1),
      lastY(-1),
      mbgmode(None),
      scalesw(nullptr),
      rotationsw(nullptr),
      transparencysw(nullptr) {
  showzoombut = true;
  showgridbut = true;
}

void ManageBackgroundImage::CreateScreen() {
  win.reset(new gui::widgets::Window(name, nullptr, Rect(0, 682, 768, 341), "Window"));
  Glob::ifmgr->AddScreen(this);

  AddBackAndHelpButtons(win.get())
      ->sigClick.connect(Glob::ifmgr.get(), &InterfaceManager::DefaultBackHandler);
  new gui::widgets::Label(win.get(), "title.label", Rect(84, 20, 600, 30), "Manage Background Image",
                          gui::widgets::Label::Center);
  scalesw = NewSettingsWidget(swtype, win.get(), "scale.sw", Rect(22, 122, 250, 57), 1.0f, 1000.0f, 100.0f, 5.0f,
                              "Scale: ", "%");
  // The new value reaches ScaleChange as a float and is stored unchanged in the record's scale.
  scalesw->sigFloatChange.connect(this, &ManageBackgroundImage::ScaleChange);
  AddSettingsWidget(scalesw);
  (new Button(win.get(), "move.but", Rect(22, 192, 210, 57), "Move", mbtype, 20, true, 0))
      ->sigClick.connect(this, &ManageBackgroundImage::MoveClick);
  rotationsw = NewSettingsWidget(swtype, win.get(), "rotation.sw", Rect(22, 262, 250, 57), 0.0f, 360.0f, 0.0f,
                                 15.0f, "Rotation: ", "");
  rotationsw->SetRollover(true);
  rotationsw->sigFloatChange.connect(this, &ManageBackgroundImage::RotationChange);
  AddSettingsWidget(rotationsw);
  transparencysw = NewSettingsWidget(swtype, win.get(), "transparency.sw", Rect(400, 122, 354, 57),
                                     {"None", "Low", "Med", "High"},
                                     "Transparency: ", "");
  transparencysw->SetRollover(true);
  transparencysw->sigStringChange.connect(this, &ManageBackgroundImage::TransparencyChange);
  AddSettingsWidget(transparencysw);
  (new Button(win.get(), "finished.but", Rect(637, 262, 117, 57), "Finished", Button::Standard, 20, true, 0))
      ->sigClick.connect(this, &ManageBackgroundImage::FinishedClick);
}

void ManageBackgroundImage::Reset() {
  lastX = lastY = -1;
  mbgmode = None;
  // Clearing the Move button's active look keeps the button in agreement with mbgmode being None.
  SetActiveWidget(kMoveButton, false, true);
}

bool ManageBackgroundImage::OnShow(bool) {
  Reset();
  const QuiltManager::BGImage& bg = Background();
  // RunModal is used for its effect on the shared record: a picture chosen there sets bg.img,
  // while Back there leaves it empty and the editors untouched.
  if (!bg.img) Glob::ifmgr->RunModal("SelectBackgroundImage", nullptr, {});
  // The editors show the record, also when a picture was just chosen while
  // they still held an earlier quilt's values.
  if (bg.img) {
    scalesw->SetVal(bg.scale, false, false);
    rotationsw->SetVal(bg.rotation, false, false);
    transparencysw->SetValString(bg.transparency, false, false);
  }
  ZoomFull();
  return true;
}

void ManageBackgroundImage::OnHide(bool) { Reset(); }

bool ManageBackgroundImage::OnBlit() {
  if (Glob::view) Glob::view->DrawQuilt(Color(kQuiltColour), false);
  return true;
}

bool ManageBackgroundImage::OnMouseButtonDown(const SDL_MouseButtonEvent* event) {
  lastX = event->x;
  lastY = event->y;
  return false;
}

// Forgetting the position makes the next drag start from its own touch-down rather than from where
// the last one ended.
bool ManageBackgroundImage::OnMouseButtonUp(const SDL_MouseButtonEvent*) {
  lastX = lastY = -1;
  return false;
}

bool ManageBackgroundImage::OnMouseMotion(const SDL_MouseMotionEvent* motion) {
  // Motion with no button held is consumed and changes nothing.
  if (!mouseDown) return true;
  View* view = Glob::view.get();
  // Without a touch-down to start from the step is unknown: the picture
  // would jump by the distance from the display's corner.
  if (mbgmode == Move && view && lastX >= 0 && lastY >= 0) {
    entities::Point& center = Background().center;
    // Screen pixels become quilt units by dividing by the View's dpi, and y moves opposite to
    // screen y. Example: with dpi 50, a drag of 100 px right and 50 px down moves the centre by +2
    // in x and -1 in y.
    center.x += float(motion->x - lastX) / view->dpi;
    center.y += float(lastY - motion->y) / view->dpi;
  }
  // The position is updated even outside Move mode, so the step always runs from the latest point.
  lastX = motion->x;
  lastY = motion->y;
  RedrawView();
  return true;
}

void ManageBackgroundImage::OnSettingsWidgetActivate(SettingsWidget*) {
  SetActiveWidget(kMoveButton, false, true);
  mbgmode = None;
}

bool ManageBackgroundImage::MoveClick(Button*) {
  SetActiveWidget(kMoveButton, true, true);
  // The editors lose their active state while Move holds it.
  for (SettingsWidget* sw : swlist) sw->SetActive(false, true);
  mbgmode = Move;
  return true;
}

bool ManageBackgroundImage::FinishedClick(Button*) {
  QuitModal("");
  return true;
}

// The old value and the major flag are ignored; every step writes the record and redraws at once.
int ManageBackgroundImage::ScaleChange(float newval, float, bool) {
  std::cout << "ManageBackgroundImage::ScaleChange(newval: " << double(newval) << ")\n";
  Background().scale = newval;
  RedrawView();
  return 0;
}

int ManageBackgroundImage::RotationChange(float newval, float, bool) {
  std::cout << "ManageBackgroundImage::RotationChange(newval: " << double(newval) << ")\n";
  Background().rotation = newval;
  RedrawView();
  return 0;
}

int ManageBackgroundImage::TransparencyChange(std::string newval, std::string) {
  std::cout << "ManageBackgroundImage::TransparencyChange(newval: " << newval << ")\n";
  // The record keeps the editor's label itself, one of "None", "Low", "Med" or "High".
  Background().transparency = newval;
  RedrawView();
  return 0;
}
