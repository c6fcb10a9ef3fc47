/*
 * Tiles the current patterns or blocks into a grid of horrepeat by vertrepeat copies, spaced
 * hordist and vertdist inches apart, with checkerboard and flip settings. active names the value
 * that the plus, minus, keypad and drag controls change: 1 the X count, 2 the Y count, 3 the X
 * distance, 4 the Y distance, 0 none. Each change ends in UpdateView, which rewrites the
 * read-outs, marks the active one red and, while a count or nothing is active, refits the View to
 * all the copies. The fields ending in 0 hold the values at the last press, so a drag is measured
 * from them.
 */
#include "screens/editing/Repeat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/Button.h"
#include "gui/widgets/Label.h"
#include "gui/widgets/MessageBox.h"
#include "model/QuiltManager.h"
#include "view/View.h"

using gui::core::Rect;
using gui::widgets::Button;
using gui::widgets::Label;

// Counts start at 1, meaning only the selection itself. Distances start at 0 until OnShow measures
// the selection.
Repeat::Repeat()
    : Screen("Repeat", Window),
      horrepeat(1),
      vertrepeat(1),
      horrepeat0(1),
      vertrepeat0(1),
      active(0),
      hordist(0),
      vertdist(0),
      hordist0(0),
      vertdist0(0),
      checkboard(0),
      flipx1(false),
      flipy1(false),
      flipx2(false),
      flipy2(false) {
  curgridmode = Grid1;
  curgridstate = GridOff;
}

Repeat::~Repeat() {}

void Repeat::CreateScreen() {
  win.reset(new gui::widgets::Window(name, nullptr, Rect(0, 682, 768, 341), "Window"));
  Glob::ifmgr->AddScreen(this);
  AddBackAndHelpButtons(win.get())->sigClick.connect(this, &Repeat::BackClick);
  new Label(win.get(), "title.label", Rect(84, 20, 600, 30), "Repeat Pattern/Block(s)", Label::Center);
  // All three bold labels share one rectangle, and the tool handlers below swap which one is
  // shown.
  const struct {
    const char* name;
    const char* text;
  } bold[] = {{"instructions.label", ""},
              {"zoom.label", "Touch the screen to zoom."},
              {"measure.label", "Touch the screen to use the measuring tool."}};
  for (const auto& l : bold) new gui::widgets::BoldLabel(win.get(), l.name, Rect(80, 50, 608, 30), l.text, Label::Center);

  const struct {
    const char* name;
    Rect rect;
    const char* text;
    bool (Repeat::*click)(Button*);
    const char* label;
    Rect labelrect;
  } rows[] = {
      {"horizontalrepeat.but", Rect(22, 122, 57, 57), "", &Repeat::HorizontalRepeatClick, "horizontalrepeat.label",
       Rect(88, 122, 250, 30)},
      {nullptr, Rect(), "", nullptr, "horizontaltotal.label", Rect(88, 152, 250, 30)},
      {"verticalrepeat.but", Rect(296, 122, 57, 57), "", &Repeat::VerticalRepeatClick, "verticalrepeat.label",
       Rect(362, 122, 250, 30)},
      {nullptr, Rect(), "", nullptr, "verticaltotal.label", Rect(362, 152, 250, 30)},
      {"horizontaldistance.but", Rect(22, 192, 57, 57), "", &Repeat::HorizontalDistanceClick,
       "horizontaldistance.label", Rect(88, 192, 250, 60)},
      {"verticaldistance.but", Rect(296, 192, 57, 57), "", &Repeat::VerticalDistanceClick, "verticaldistance.label",
       Rect(362, 192, 250, 60)},
      {"checkboard.but", Rect(570, 122, 57, 57), "", &Repeat::CheckBoardClick, "checkboard.label",
       Rect(636, 122, 250, 57)},
      {"flipx1.but", Rect(20, 262, 80, 57), "Flip X", &Repeat::FlipX1Click, nullptr, Rect()},
      {"flipy1.but", Rect(116, 262, 80, 57), "Flip Y", &Repeat::FlipY1Click, nullptr, Rect()},
      {"flipx2.but", Rect(294, 262, 80, 57), "Flip X", &Repeat::FlipX2Click, nullptr, Rect()},
      {"flipy2.but", Rect(388, 262, 80, 57), "Flip Y", &Repeat::FlipY2Click, nullptr, Rect()},
      {"modify.but", Rect(512, 262, 111, 57), "Modify", &Repeat::ModifyClick, nullptr, Rect()},
      {"done.but", Rect(637, 262, 117, 57), "Finished", &Repeat::DoneClick, nullptr, Rect()},
  };
  // A row without a name makes only its label; a row without a label makes only its button.
  for (const auto& row : rows) {
    if (row.name)
      (new Button(win.get(), row.name, row.rect, row.text, Button::Standard, 20, true, 0))
          ->sigClick.connect(this, row.click);
    if (row.label) new Label(win.get(), row.label, row.labelrect, "", Label::Left);
  }
  SetTextWidget("Repeat.checkboard.label", "Clear Even", false);
}

// --- entry and read-outs ---

bool Repeat::OnShow(bool) {
  QuiltManager& quilt = *Glob::qmgr;
  // With nothing selected, the screen refuses to show.
  if (quilt.curpats.empty() && quilt.curblocks.empty()) {
    printf("Repeat::OnShow() There are no currently selected items to be repeated.  Not sure what to do\n");
    return false;
  }
  quilt.SetAllFaded(true);
  // Coming back from QScaler keeps the counts, distances and flips already set. Only the read-outs
  // and the View are refreshed.
  if (GetPreviousScreenName() == "QScaler") {
    UpdateView();
    return true;
  }
  // Distances start at the selection's own width and height, so the copies begin edge to edge. For
  // example, a selection 4.5" wide gets hordist 4.5.
  hordist = hordist0 = quilt.GetWidthCur();
  vertdist = vertdist0 = quilt.GetHeightCur();
  horrepeat = vertrepeat = horrepeat0 = vertrepeat0 = 1;
  checkboard = 0;
  flipx1 = flipy1 = flipx2 = flipy2 = false;
  SetTextWidget("Repeat.checkboard.label", "Clear Even", false);
  ShowWidget("Repeat.instructions.label", false);
  curzoomstate = ZoomOff;
  showzoombut = showgridbut = showcrosshairs = showmeasurebut = true;
  if (Glob::view) Glob::view->showstartend = true;
  active = 0;
  // Modify is offered only when no blocks are selected.
  if (quilt.curblocks.empty())
    ShowWidget("Repeat.modify.but", false);
  else
    HideWidget("Repeat.modify.but", false);
  UpdateView();
  RedrawView();
  return true;
}

void Repeat::UpdateView() {
  if (curzoomstate == ZoomOff) OnZoomOff();
  if (!measureon) OnMeasureOff();
  if (active > 0) showauxkeypad = true;
  QuiltManager& quilt = *Glob::qmgr;
  const float width = quilt.GetWidthCur(), height = quilt.GetHeightCur();
  char text[96];
  const struct {
    const char* label;
    int value;
    const char* format;
    double number;
  } readouts[] = {
      {"horizontalrepeat.label", 1, "X Repeat(s): %d", double(horrepeat)},
      {"horizontaltotal.label", 0, "(Width: %.2f\")", width + std::fabs((horrepeat - 1) * double(hordist))},
      {"verticalrepeat.label", 2, "Y Repeat(s): %d", double(vertrepeat)},
      {"verticaltotal.label", 0, "(Height: %.2f\")", height + std::fabs((vertrepeat - 1) * double(vertdist))},
      {"horizontaldistance.label", 3, "X Distance: %.2f\"", double(hordist)},
      {"verticaldistance.label", 4, "Y Distance: %.2f\"", double(vertdist)},
  };
  for (const auto& r : readouts) {
    if (r.value == 1 || r.value == 2)
      snprintf(text, sizeof text, r.format, int(r.number));
    else
      snprintf(text, sizeof text, r.format, r.number);
    const std::string fullname = std::string("Repeat.") + r.label;
    SetTextWidget(fullname, text, false);
    if (gui::widgets::Widget* label = FindChildWidget(fullname)) {
      if (r.value != 0 && r.value == active)
        label->SetFontColor(255, 0, 0);
      else
        label->SetFontColor(255, 255, 255);
    }
  }
  // The read-outs share the panel: drawn once for all of them.
  if (win) win->Update();
  // The View is refitted only when all of these hold: a count or nothing is active, the zoom and
  // measuring tools are off, something is selected and the zoom is not locked.
  if (active <= 2 && curzoomstate == ZoomOff && !measureon && !(quilt.curpats.empty() && quilt.curblocks.empty()) &&
      !Screen::ZoomLocked())
    ZoomFull();
  RedrawView();
}

void Repeat::ZoomFull() {
  QuiltManager& quilt = *Glob::qmgr;
  const float minx = quilt.GetMinXCur(), miny = quilt.GetMinYCur();
  // A negative hordist lays copies to the left, and a positive vertdist lays them downward, so
  // those cases move the left or bottom edge. For example, miny 2, vertrepeat 3 and vertdist 4
  // give bottom 2 - 8 = -6.
  float left = hordist > 0 ? minx : minx + (horrepeat - 1) * hordist;
  float bottom = vertdist > 0 ? miny - (vertrepeat - 1) * vertdist : miny;
  float right = left + std::fabs(hordist) * (horrepeat - 1) + quilt.GetWidthCur();
  float top = bottom + std::fabs(vertdist) * (vertrepeat - 1) + quilt.GetHeightCur();
  // The box is then widened to the whole quilt's bounds, so the rest of the quilt stays in view
  // too.
  quilt.CalcDimensions();
  left = std::min(left, quilt.minx);
  bottom = std::min(bottom, quilt.miny);
  right = std::max(right, quilt.maxx);
  top = std::max(top, quilt.maxy);
  if (Glob::view) Glob::view->CalcDisplay(left, bottom, right - left, top - bottom, true, 10);
}

// --- choosing and changing a value ---

bool Repeat::SelectValue(int value) {
  curzoomstate = ZoomOff;
  measureon = false;
  showplusminus = true;
  // signchange is set only for the distances, 3 and 4, which are the only values OnPlusMinusClick
  // changes.
  signchange = value >= 3;
  active = value;
  UpdateView();
  return true;
}

bool Repeat::HorizontalRepeatClick(gui::widgets::Button*) { return SelectValue(1); }
bool Repeat::VerticalRepeatClick(gui::widgets::Button*) { return SelectValue(2); }
bool Repeat::HorizontalDistanceClick(gui::widgets::Button*) { return SelectValue(3); }
bool Repeat::VerticalDistanceClick(gui::widgets::Button*) { return SelectValue(4); }

bool Repeat::ToggleFlag(bool* flag) {
  *flag = !*flag;
  RedrawView();
  return true;
}

bool Repeat::FlipX1Click(gui::widgets::Button*) { return ToggleFlag(&flipx1); }
bool Repeat::FlipY1Click(gui::widgets::Button*) { return ToggleFlag(&flipy1); }
bool Repeat::FlipX2Click(gui::widgets::Button*) { return ToggleFlag(&flipx2); }
bool Repeat::FlipY2Click(gui::widgets::Button*) { return ToggleFlag(&flipy2); }

bool Repeat::SetCount(int* count, double value) {
  // Clamped as a float: a huge value never reaches the int conversion.
  value = std::min(std::max(value, 1.0), double(MaxCopiedPoints) + 1);
  const int newcount = int(value);
  // The limit is on points in the extra copies: (columns × rows - 1) × the selection's points may
  // not exceed MaxCopiedPoints. For example, 1000 points at 3 by 2 gives 5 × 1000 = 5000.
  // Whichever dimension is not being set uses its present count.
  unsigned long points = 0;
  for (PointManager* item : Selection()) points += item->NumOfPoints();
  const double columns = count == &horrepeat ? newcount : horrepeat;
  const double rows = count == &vertrepeat ? newcount : vertrepeat;
  if ((columns * rows - 1) * double(points) > double(MaxCopiedPoints)) {
    if (Glob::view) Glob::view->FlashMessage("SIZE LIMIT REACHED!", 500, 32);
    // A refused count stays as it was. The false result tells DragCount to leave the distance's
    // sign alone.
    return false;
  }
  *count = newcount;
  return true;
}

void Repeat::OnPlusClick() {
  if (active == 1) SetCount(&horrepeat, horrepeat + 1.0);
  if (active == 2) SetCount(&vertrepeat, vertrepeat + 1.0);
  // Distances move in steps of 0.05 inch.
  if (active == 3) hordist += 0.05f;
  if (active == 4) vertdist += 0.05f;
  UpdateView();
  RedrawView();
}

void Repeat::OnMinusClick() {
  // Counts never go below 1, while distances may pass through zero to negative.
  if (active == 1 && horrepeat > 1) --horrepeat;
  if (active == 2 && vertrepeat > 1) --vertrepeat;
  if (active == 3) hordist -= 0.05f;
  if (active == 4) vertdist -= 0.05f;
  UpdateView();
  RedrawView();
}

void Repeat::OnPlusMinusClick() {
  if (active == 3) hordist = -hordist;
  if (active == 4) vertdist = -vertdist;
  UpdateView();
  RedrawView();
}

void Repeat::OnViewKeypadEnter(float v) {
  // Counts take the keypad value truncated and ignore zero or less. Distances take the value as
  // typed.
  const double n = std::trunc(double(v));
  if (active == 1 && n > 0) SetCount(&horrepeat, n);
  if (active == 2 && n > 0) SetCount(&vertrepeat, n);
  if (active == 3) hordist = v;
  if (active == 4) vertdist = v;
  Glob::ifmgr->PurgeEvents();
  UpdateView();
  RedrawView();
}

// --- dragging ---

bool Repeat::OnMouseButtonDown(const SDL_MouseButtonEvent*) {
  horrepeat0 = horrepeat;
  vertrepeat0 = vertrepeat;
  hordist0 = hordist;
  vertdist0 = vertdist;
  UpdateView();
  return true;
}

bool Repeat::OnMouseMotion(const SDL_MouseMotionEvent* e) {
  // Drags work only while pressed and with the zoom tool off.
  if (!mouseDown || curzoomstate != ZoomOff) return false;
  const int dx = e->x - mouseDownX, dy = e->y - mouseDownY;
  const float dpi = Glob::view ? Glob::view->dpi : 0;
  // One copy per 50 pixels of drag, or at a locked zoom half the copy spacing in pixels. For
  // example, hordist 4 at a dpi of 100 gives 200.
  const float sx = Screen::ZoomLocked() ? std::fabs(hordist) * dpi * 0.5f : 50;
  const float sy = Screen::ZoomLocked() ? std::fabs(vertdist) * dpi * 0.5f : 50;
  if (active == 1) DragCount(&horrepeat, &hordist, horrepeat0, hordist0, dx, sx);
  if (active == 2) DragCount(&vertrepeat, &vertdist, vertrepeat0, vertdist0, dy, sy);
  if (active == 3) hordist = hordist0 + 0.05f * dx;
  // Distance drags move 0.05 inch per pixel. Dragging down raises vertdist, because screen y grows
  // downward.
  if (active == 4) vertdist = vertdist0 + 0.05f * dy;
  UpdateView();
  RedrawView();
  return true;
}

// The drag counts in signed copies: past the selection the copies turn over
// to its other side. A step of 0 (no distance at a locked zoom) leaves the
// count.
void Repeat::DragCount(int* count, float* dist, int count0, float dist0, int delta, float step) {
  if (!(step > 0)) return;
  const double k = std::trunc(delta / double(step));
  // The sign of dist0 gives the side the press began on, and n counts signed copies from there.
  // With count0 3 and dist0 4, a 120-pixel drag at step 50 gives k 2 and n 5, so five copies stay
  // on the same side. A -260-pixel drag gives n -2, so there are two copies and the distance turns
  // negative. An n of 0 is taken as one copy.
  const double n = dist0 > 0 ? k + count0 : k - count0;
  // The sign follows n only when SetCount accepts the count. The magnitude is taken from the
  // present distance.
  if (SetCount(count, n == 0 ? 1 : std::fabs(n))) *dist = n < 0 ? -std::fabs(*dist) : std::fabs(*dist);
}

// --- tools over the View ---

void Repeat::ShowToolLabel(const char* label) {
  active = 0;
  showplusminus = showkeypad = showauxkeypad = signchange = false;
  // UpdateView runs before the swap because it can call OnZoomOff or OnMeasureOff, which would
  // show the instructions again.
  UpdateView();
  HideWidget("Repeat.instructions.label", false);
  ShowWidget(label, false);
}

void Repeat::HideToolLabel(const char* label) {
  HideWidget(label, false);
  ShowWidget("Repeat.instructions.label", false);
}

void Repeat::OnZoomOn() { ShowToolLabel("Repeat.zoom.label"); }
void Repeat::OnMeasureOn() { ShowToolLabel("Repeat.measure.label"); }
void Repeat::OnZoomOff() { HideToolLabel("Repeat.zoom.label"); }
void Repeat::OnMeasureOff() { HideToolLabel("Repeat.measure.label"); }

// --- leaving without building ---

bool Repeat::BackClick(gui::widgets::Button*) {
  // Confirmation is asked only when copies would be made; otherwise Back leaves at once.
  if (horrepeat > 1 || vertrepeat > 1) {
    curzoomstate = ZoomOff;
    OnZoomOff();
    RedrawView();
    gui::widgets::MessageBox box("MBSureExit", true);
    if (box.Popup("Are you sure you want to exit?", "(Your design will be lost)", "Yes", "No", "") != "Yes")
      return true;
  }
  for (const char* key : {"flipx1", "flipy1", "repeatmodify"}) Glob::ifmgr->RemoveAll(key);
  QuiltManager& quilt = *Glob::qmgr;
  // The menu to return to is decided before the selection is cleared: any selected pattern means
  // the pattern menu.
  const bool patterns = !quilt.curpats.empty();
  quilt.curpats.clear();
  quilt.curblocks.clear();
  Glob::ifmgr->ShowScreen(patterns ? "QEditMainPattern" : "QEditMainBlock");
  return true;
}
