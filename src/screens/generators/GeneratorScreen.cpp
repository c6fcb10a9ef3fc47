/*
 * Provides the shared behaviour of the generator screens: building the control window, finding the
 * quilt's current pattern and block, and turning widget changes and vertical finger sweeps into
 * GenerateEffect followed by a redraw. OnShow runs entry in a fixed order: EnterValues,
 * GenerateEffect, FitView, then the redraw. The swept list pairs each widget with a pixel ratio
 * and with the value captured at touch-down. The family decides which window parts and zoom
 * reactions a screen gets, and all screens share one random engine.
 */
#include "screens/generators/GeneratorScreen.h"

#include <cmath>
#include <cstdio>
#include <random>

#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/core/App.h"
#include "gui/widgets/Button.h"
#include "gui/widgets/Label.h"
#include "gui/widgets/SettingsWidget.h"
#include "model/QuiltManager.h"
#include "view/View.h"

using gui::core::Rect;
using gui::widgets::Button;
using gui::widgets::SettingsWidget;

namespace {

std::minstd_rand& RandomEngine() {
  // One engine for the whole program, default-seeded, so a run of Random values repeats after
  // SeedRandom with the same seed.
  static std::minstd_rand engine;
  return engine;
}

}  // namespace

// The mask keeps the result a non-negative int.
int GeneratorScreen::Random() { return int(RandomEngine()() & 0x7fffffff); }

void GeneratorScreen::SeedRandom(unsigned seed) { RandomEngine().seed(seed); }

int GeneratorScreen::RandomCount(int shown, int least) {
  int k;
  do {
    // Draws from 0 to 19 until a value is at least `least` and not `shown`; with least 3 and shown
    // 5, a drawn 5 is drawn again. If no value in least..19 other than shown exists, the loop
    // never ends.
    k = Random() % 20;
  } while (k < least || k == shown);
  return k;
}

GeneratorScreen::GeneratorScreen(const std::string& screenname, const std::string& titletext, Family kind)
    : Screen(screenname, Modal),
      zoomkeepstoolbar(false),
      zoomoffhidesinstruction(false),
      title(titletext),
      family(kind) {
  showzoombut = true;
  showgridbut = true;
}

GeneratorScreen::~GeneratorScreen() {}

void GeneratorScreen::CreateScreen() {
  win.reset(new gui::widgets::Window(name, nullptr, Rect(0, 682, 768, 341), "Window"));
  Glob::ifmgr->AddScreen(this);
  // The back kind gets a back and help button, a title and Finish, then its controls, and none of
  // the zoom or instruction labels.
  if (family == Back) {
    AddBackAndHelpButtons(win.get())->sigClick.connect(Glob::ifmgr.get(), &InterfaceManager::DefaultBackHandler);
    new gui::widgets::Label(win.get(), "title.label", Rect(84, 20, 600, 30), title, gui::widgets::Label::Center);
    (new Button(win.get(), "finish.but", Rect(638, 262, 120, 60), "Finish", Button::Standard, 20, true, 0))
        ->sigClick.connect(this, &GeneratorScreen::FinishClick);
    CreateControls();
    return;
  }
  (new Button(win.get(), "help.but", Rect(696, 18, 59, 59), "", Button::Help, 20, true, 0))
      ->sigClick.connect(Glob::ifmgr.get(), &InterfaceManager::DefaultHelpHandler);
  new gui::widgets::Label(win.get(), "title.label", Rect(84, 20, 600, 30), title, gui::widgets::Label::Center);
  // The zoom and instruction labels share one rectangle; the zoom handlers show one and hide the
  // other.
  const struct {
    const char* name;
    const char* text;
  } labels[] = {{"zoom.label", "Touch the screen to zoom."},
                {"instruction.label", "Sweep the screen up/down to change value."}};
  for (const auto& l : labels) {
    gui::widgets::BoldLabel* label =
        new gui::widgets::BoldLabel(win.get(), l.name, Rect(80, 50, 608, 30), l.text, gui::widgets::Label::Center);
    label->SetFontColor(0, 255, 180);
    label->SetFontSize(25);
  }
  (new Button(win.get(), "finish.but", Rect(638, 262, 120, 60), "Finished", Button::Standard, 20, true, 0))
      ->sigClick.connect(this, &GeneratorScreen::FinishClick);
  CreateControls();
}

SettingsWidget* GeneratorScreen::AddValue(SettingsWidget* widget, float pixelsperunit, bool whole) {
  AddSettingsWidget(widget);
  // A zero or negative ratio registers the widget without the sweep, as the star screen does with
  // 0.
  if (pixelsperunit > 0) swept.push_back(SweptValue{widget, pixelsperunit, whole, 0});
  return widget;
}

void GeneratorScreen::AddRandomButton(int x, int y) {
  (new Button(win.get(), "random.but", Rect(x, y, 120, 60), "Random", Button::Standard, 20, true, 0))
      ->sigClick.connect(this, &GeneratorScreen::RandomClick);
}

PatternManagerPtr GeneratorScreen::CurrentPattern() {
  if (!Glob::qmgr || Glob::qmgr->curpats.empty()) return PatternManagerPtr();
  return Glob::qmgr->curpats.front();
}

BlockManagerPtr GeneratorScreen::CurrentBlock() {
  if (!Glob::qmgr || Glob::qmgr->curblocks.empty()) return BlockManagerPtr();
  return Glob::qmgr->curblocks.front();
}

float GeneratorScreen::BlockSize() {
  BlockManagerPtr block = CurrentBlock();
  // Without a block the size falls back to 12. Otherwise the block's bounds are refreshed first
  // and the smaller side wins: 8 for an 8 by 10 block.
  if (!block) return 12.0f;
  block->CalcTrans(0);
  return block->width > block->height ? block->height : block->width;
}

entities::Point GeneratorScreen::PlacementPoint() {
  BlockManagerPtr block = CurrentBlock();
  if (!block) return entities::Point(0, 0);
  block->CalcTrans(0);
  return block->offset;
}

PatternManagerPtr GeneratorScreen::PlaceShape(PointList shape, entities::Point at) {
  PatternManagerPtr pattern = CurrentPattern();
  // The current pattern must exist. It is reset and reused, not replaced, so the returned pointer
  // is the same one CurrentPattern gives.
  pattern->Init();
  shape.SetTransType(TransitionType::Continuous);
  pattern->points.push_back(std::move(shape));
  pattern->offset = at;
  pattern->SetTainted();
  return pattern;
}

PointEffects::EffectParam& GeneratorScreen::Param(const std::string& paramname) {
  return CurrentPattern()->effectparams[paramname];
}

void GeneratorScreen::Recalculate() {
  PatternManagerPtr pattern = CurrentPattern();
  pattern->SetTainted();
  pattern->CalcTrans(0);
}

void GeneratorScreen::BakeAs(const std::string& patternname) {
  PatternManagerPtr pattern = CurrentPattern();
  pattern->SetTainted();
  pattern->CommitTrans();
  pattern->SetName(patternname);
}

bool GeneratorScreen::OnShow(bool) {
  if (!CurrentPattern()) {
    printf("%s%s::OnShow() There are no current patterns to work with, Abort\n", abortprefix.c_str(),
           name.c_str());
    return false;
  }
  showcrosshairs = false;
  // Values come first so the generation uses them, and generation comes before FitView so the fit
  // sees the new bounds.
  if (!EnterValues()) return false;
  GenerateEffect();
  FitView();
  RedrawView();
  return true;
}

void GeneratorScreen::FitViewToPattern() {
  PatternManagerPtr pattern = CurrentPattern();
  if (!pattern || !Glob::view) return;
  pattern->CalcTrans(0);
  Glob::view->CalcDisplay(pattern->minx, pattern->miny, pattern->width, pattern->height, false, 10.0f);
}

void GeneratorScreen::ZoomFull() {
  if (family == Back) {
    Screen::ZoomFull();
    return;
  }
  FitViewToPattern();
  RedrawView();
}

// The back kind shows the pattern over the whole quilt.
bool GeneratorScreen::OnBlit() {
  PatternManagerPtr pattern = CurrentPattern();
  // The quilt is drawn before the pattern, so the pattern lies over it.
  if (family == Back && Glob::view) Glob::view->DrawQuilt(Color(0x005AA0FFu), false);
  if (pattern && Glob::view) Glob::view->DrawPM(pattern.get(), gui::core::App::screen, Color(0xFF0000FFu), 3, true,
                                                 false);
  return true;
}

void GeneratorScreen::Activate(SettingsWidget* widget) {
  for (SettingsWidget* entry : swlist) entry->SetActive(entry == widget, false);
}

void GeneratorScreen::ShowInstruction(bool shown) {
  if (shown)
    ShowWidget(name + ".instruction.label", false);
  else
    HideWidget(name + ".instruction.label", false);
}

bool GeneratorScreen::InstructionWanted() {
  for (SettingsWidget* entry : swlist)
    if (entry->IsActive()) return true;
  return false;
}

void GeneratorScreen::OnSettingsWidgetActivate(SettingsWidget*) {
  if (family == Sweep) ShowInstruction(InstructionWanted());
}

void GeneratorScreen::OnZoomOn() {
  if (family == Back) return;
  ShowInstruction(false);
  ShowWidget(name + ".zoom.label", false);
  if (!zoomkeepstoolbar) showplusminus = showkeypad = showauxkeypad = false;
  // Deactivating all widgets stops the sweep while zooming, since the sweep only moves active
  // widgets.
  Activate(nullptr);
  if (win) win->SetVisible(true, false);
}

void GeneratorScreen::OnZoomOff() {
  if (family == Back) return;
  HideWidget(name + ".zoom.label", false);
  if (InstructionWanted())
    ShowInstruction(true);
  else if (zoomoffhidesinstruction)
    ShowInstruction(false);
}

bool GeneratorScreen::OnMouseButtonDown(const SDL_MouseButtonEvent*) {
  for (SweptValue& value : swept) {
    // Every swept widget's value at touch-down is kept as its origin; whole float widgets start
    // from the truncated value, so 4.7 sweeps from 4.
    if (value.widget->GetValueType() == gui::widgets::Integer)
      value.origin = float(value.widget->GetValInt());
    else
      value.origin = value.whole ? std::trunc(value.widget->GetValFloat()) : value.widget->GetValFloat();
  }
  return true;
}

// The value follows the finger's whole distance from where it touched, so
// coming back to that point restores the value it had then.
bool GeneratorScreen::OnMouseMotion(const SDL_MouseMotionEvent* e) {
  if (!mouseDown || curzoomstate != ZoomOff) return false;
  // dy is measured from the touch-down point, not from the last event; moving up gives a negative
  // dy and raises the value.
  const float dy = float(int(e->y) - int(mouseDownY));
  for (const SweptValue& value : swept) {
    if (!value.widget->IsActive()) continue;
    // With 20 pixels per unit and origin 20, a finger 45 pixels up gives dy −45, trunc(−2.25) =
    // −2, and the value 22. A float widget at 200 pixels per unit moves 0.225 for the same
    // gesture, without truncation.
    if (value.widget->GetValueType() == gui::widgets::Integer)
      value.widget->SetVal(int(value.origin) - int(std::trunc(dy / value.pixelsperunit)), false, false);
    else if (value.whole)
      value.widget->SetVal(value.origin - std::trunc(dy / value.pixelsperunit), false, false);
    else
      value.widget->SetVal(value.origin - dy / value.pixelsperunit, false, false);
    // Each active swept widget regenerates the pattern, and the View is redrawn once after all of
    // them.
    GenerateEffect();
  }
  RedrawView();
  return true;
}

bool GeneratorScreen::OnMouseButtonUp(const SDL_MouseButtonEvent*) {
  // mouseDown is cleared here, and OnMouseMotion checks it before sweeping.
  mouseDown = false;
  return false;
}

bool GeneratorScreen::FinalChange(bool major) {
  ShowInstruction(true);
  return major;
}

void GeneratorScreen::Regenerate() {
  GenerateEffect();
  RedrawView();
}

int GeneratorScreen::IntChange(int, int, bool major) {
  if (FinalChange(major)) Regenerate();
  return 0;
}

int GeneratorScreen::FloatChange(float, float, bool major) {
  if (FinalChange(major)) Regenerate();
  return 0;
}

int GeneratorScreen::RegenerateOnInt(int, int, bool) {
  Regenerate();
  return 0;
}

int GeneratorScreen::RegenerateOnFloat(float, float, bool) {
  Regenerate();
  return 0;
}

int GeneratorScreen::RegenerateOnString(std::string, std::string) {
  Regenerate();
  return 0;
}

bool GeneratorScreen::RandomClick(Button*) {
  // New values are drawn before the regeneration, so the pattern shows them.
  RandomValues();
  Regenerate();
  return true;
}

bool GeneratorScreen::FinishClick(Button*) {
  // Finishing just leaves the modal screen with an empty result; the pattern stays as it was last
  // generated.
  QuitModal("");
  return true;
}
