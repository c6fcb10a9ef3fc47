/*
 * Scales the whole quilt to a typed width and height. The keypad appends to the text of the field
 * named by mode; enter parses it, sets that size, scales the other size by the same factor while
 * the ratio is locked, moves mode to the other field and calls UpdateQuilt. UpdateQuilt measures
 * the quilt again and multiplies every item's offset and scale by the ratio of wanted to current
 * size. OnShow records the starting size in width0 and height0 for BackClick to scale back to.
 */
#include "screens/editing/ResizeQuilt.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/Button.h"
#include "gui/widgets/Keyboard.h"
#include "gui/widgets/Label.h"
#include "model/QuiltManager.h"
#include "mrlib/mrlib.h"
#include "view/View.h"

using gui::core::Rect;
using gui::widgets::Button;

// The sizes stay 0 until OnShow reads them from the quilt.
ResizeQuilt::ResizeQuilt()
    : Screen("ResizeQuilt", Window),
      width0(0),
      width(0),
      height0(0),
      height(0),
      aspectratio(1),
      mode("width"),
      aspect(true) {}

ResizeQuilt::~ResizeQuilt() {}

void ResizeQuilt::CreateScreen() {
  win.reset(new gui::widgets::Window(name, nullptr, Rect(0, 682, 768, 341), "Window"));
  Glob::ifmgr->AddScreen(this);
  AddBackAndHelpButtons(win.get())->sigClick.connect(this, &ResizeQuilt::BackClick);
  new gui::widgets::Label(win.get(), "title.label", Rect(84, 20, 600, 30), "Resize the Quilt",
                          gui::widgets::Label::Center);
  new gui::widgets::BoldLabel(win.get(), "instructions.label", Rect(80, 50, 608, 30),
                              "Enter the width and height of the block.", gui::widgets::Label::Center);
  const struct {
    const char* name;
    Rect rect;
    const char* text;
    bool (ResizeQuilt::*click)(Button*);
  } buttons[] = {{"aspect.but", Rect(22, 122, 300, 57), "", &ResizeQuilt::AspectClick},
                 {"width.but", Rect(22, 192, 250, 57), "Width: 0.0\"", &ResizeQuilt::WidthClick},
                 {"height.but", Rect(22, 262, 250, 57), "Height: 0.0\"", &ResizeQuilt::HeightClick}};
  for (const auto& b : buttons)
    (new Button(win.get(), b.name, b.rect, b.text, mbtype, 20, true, 0))->sigClick.connect(this, b.click);
  // Continue starts hidden; UpdateView shows it once both sizes are usable.
  Button* finished = new Button(win.get(), "finished.but", Rect(637, 262, 117, 57), "Continue", Button::Standard,
                                20, true, 0);
  finished->sigClick.connect(this, &ResizeQuilt::FinishedClick);
  finished->SetVisible(false, false);
  (new gui::widgets::Keypad(win.get(), "keypad", Rect(370, 87, 250, 233)))
      ->sigKeypadClick.connect(this, &ResizeQuilt::KeypadClick);
}

bool ResizeQuilt::OnBlit() {
  if (Glob::view) Glob::view->DrawQuilt(Color(0x005AA0FFu), false);
  return true;
}

bool ResizeQuilt::OnShow(bool) {
  widthstr.clear();
  heightstr.clear();
  mode = "width";
  aspect = true;
  showcrosshairs = false;
  showzoombut = showgridbut = true;
  QuiltManager& quilt = *Glob::qmgr;
  // The quilt is measured before its size is read, so width0 and height0 hold the size at entry.
  quilt.CalcDimensions();
  width = width0 = quilt.width;
  height = height0 = quilt.height;
  aspectratio = width / height;
  UpdateView();
  RedrawView();
  return true;
}

void ResizeQuilt::ShowField(const char* button, const char* label, const std::string& field,
                            const std::string& typed, double value) {
  const bool current = mode == field;
  SetActiveWidget(button, current, false);
  // The active field shows what is being typed, otherwise the stored size: with mode "width" and
  // "3.5" typed the button reads Width: 3.5".
  const std::string shown = current && !typed.empty() ? typed : mrlib::display(float(value));
  SetTextWidget(button, std::string(label) + ": " + shown + "\"", false);
}

void ResizeQuilt::UpdateView() {
  for (const char* child : {"ResizeQuilt.aspect.but", "ResizeQuilt.width.but", "ResizeQuilt.height.but",
                            "ResizeQuilt.keypad"})
    ShowWidget(child, false);
  printf("updateview: aspect: %s\n", aspect ? "true" : "false");
  SetTextWidget("ResizeQuilt.aspect.but", aspect ? "Aspect Ratio: Locked" : "Aspect Ratio: Unlocked", false);
  ShowField("ResizeQuilt.width.but", "Width", "width", widthstr, width);
  ShowField("ResizeQuilt.height.but", "Height", "height", heightstr, height);
  // Continue needs no pending entry and both sizes of at least half an inch.
  if (widthstr.empty() && heightstr.empty() && width >= 0.5 && height >= 0.5)
    ShowWidget("ResizeQuilt.finished.but", false);
  else
    HideWidget("ResizeQuilt.finished.but", false);
  if (win) win->Update();
}

void ResizeQuilt::KeypadClick(std::string key) {
  printf("ResizeQuilt::KeypadClick() %s\n", key.c_str());
  std::string& typed = mode == "width" ? widthstr : heightstr;
  if (key == "clear") {
    // Clear deletes only the last typed character, not the whole entry.
    if (!typed.empty()) typed.pop_back();
  } else if (key == "enter") {
    // Text that is not a number parses as 0 and is then ignored below.
    const double value = strtod(typed.c_str(), nullptr);
    double& field = mode == "width" ? width : height;
    double& other = mode == "width" ? height : width;
    // A size of 0, or a field that has none, gives no factor to scale by.
    if (value > 0 && field > 0) {
      // A 40 by 30 quilt with the ratio locked and 60 typed for width gives a factor of 1.5 and a
      // height of 45.
      const float factor = float(value / field);
      field = value;
      if (aspect) other *= factor;
    }
    printf("enter pressed: width: %f height: %f\n", width, height);
    // The next entry goes to the other field, and both typed texts are dropped.
    mode = mode == "width" ? "height" : "width";
    widthstr.clear();
    heightstr.clear();
    UpdateView();
    UpdateQuilt();
  } else if (!key.empty()) {
    typed += key[0];
  }
  UpdateView();
}

bool ResizeQuilt::AspectClick(gui::widgets::Button*) {
  aspect = !aspect;
  QuiltManager& quilt = *Glob::qmgr;
  quilt.CalcDimensions();
  // Only the stored ratio changes; the sizes and the quilt stay as they are.
  aspectratio = quilt.width / quilt.height;
  UpdateView();
  return true;
}

bool ResizeQuilt::WidthClick(gui::widgets::Button*) {
  widthstr.clear();
  mode = "width";
  UpdateView();
  return true;
}

bool ResizeQuilt::HeightClick(gui::widgets::Button*) {
  heightstr.clear();
  mode = "height";
  UpdateView();
  return true;
}

void ResizeQuilt::UpdateQuilt() {
  QuiltManager& quilt = *Glob::qmgr;
  quilt.CalcDimensions();
  // A quilt without size in a direction cannot be scaled in it; a step that
  // keeps the size changes nothing (baking turned items would lose their
  // generator data for nothing).
  const double sx = quilt.width > 0 && width > 0 ? width / quilt.width : 1;
  const double sy = quilt.height > 0 && height > 0 ? height / quilt.height : 1;
  // Compared as floats, so a ratio a hair off 1 counts as no change and the items are left
  // untouched.
  if (float(sx) == 1.0f && float(sy) == 1.0f) return;
  quilt.notsaved = true;
  for (unsigned i = 0; i < quilt.pms.size(); ++i) {
    PointManager* pm = quilt.pms[i];
    // The transform is computed before rotation is read; an item turned by more than 0.01 has its
    // transform committed first.
    pm->CalcTrans(0);
    if (std::fabs(pm->rotation) > 0.01f) pm->CommitTrans();
    // Offsets scale about the origin with the same factors as the scales: sx 1.5 moves an offset
    // of (4, 2) to (6, 2·sy), so spacing keeps step with size.
    pm->offset = entities::Point(float(sx * pm->offset.x), float(sy * pm->offset.y));
    pm->scalex = float(sx * pm->scalex);
    pm->scaley = float(sy * pm->scaley);
    pm->tainted = true;
  }
  quilt.CalcDimensions();
  // The View is refitted only when the quilt has some size to fit.
  if ((quilt.width > 0.1f || quilt.height > 0.1f) && Glob::view)
    Glob::view->CalcDisplay(quilt.minx, quilt.miny, quilt.width, quilt.height, false, 10);
  RedrawView();
}

bool ResizeQuilt::FinishedClick(gui::widgets::Button*) {
  if (width > 0.5 && height > 0.5) {
    // Calling UpdateQuilt again returns at once when the sizes already match.
    UpdateQuilt();
    Glob::ifmgr->ShowScreen("ReAlign");
  }
  return true;
}

bool ResizeQuilt::BackClick(gui::widgets::Button*) {
  // Scaling back to the size at entry undoes every entry made on this screen.
  width = width0;
  height = height0;
  UpdateQuilt();
  Glob::ifmgr->DefaultBackHandler(nullptr);
  return true;
}
