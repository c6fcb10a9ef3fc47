/*
 * Holds what the finger tools share. It builds their two-page control window, moves between its
 * pages, turns tool buttons into modal results, re-selects items without leaving the tool, and
 * arms a finger that rests on the screen. The configuration page sits one display width to the
 * right of the main page until ShowPage slides every child across. CreateToolWindow must run
 * before CreateConfigPage, which needs the window; ReadConfigKeys and the keypad checks need the
 * editors that CreateConfigPage makes. The arming delay and the preview choice are kept in the
 * app's stored settings, under keys each tool names.
 */
#include "screens/designer/FingerTool.h"

#include <algorithm>
#include <cstdio>

#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/core/App.h"
#include "gui/widgets/Button.h"
#include "gui/widgets/Label.h"
#include "gui/widgets/NewSettingsWidget.h"
#include "model/QuiltManager.h"
#include "view/View.h"

using gui::core::Rect;
using gui::widgets::Button;

namespace {

const Color kReferenceColour(0xFA00FAFFu);
// Samples of a resting finger are this far apart, and it may drift this
// far (squared pixels) between two of them.
const double kStillSample = 0.05;
// Squared, so up to about 3.16 pixels of drift passes: a move of (3, 1) gives 10 and keeps the
// delay running, while (3, 2) gives 13 and starts it again.
const int kStillDrift = 10;
// Used when the stored delay reads below zero.
const float kDefaultArming = 1.0f;
// The Size editor's range.
const float kSmallestSize = 0.1f, kLargestSize = 100;

}  // namespace

// curradius starts below zero so that the first OnShow takes the Size from the selection.
FingerTool::FingerTool(const std::string& name, const std::string& tool)
    : Screen(name, Modal),
      config1sw(nullptr),
      config2sw(nullptr),
      curx(0),
      cury(0),
      lastcurx(0),
      lastcury(0),
      movecircle(false),
      curradius(-1),
      tool(tool) {}

// The blocks are copied aside in every case, but they leave the selection only when patterns are
// selected too; with blocks alone they stay, as they are what is reshaped.
FingerTool::WorkingSet::WorkingSet(FingerTool& tool, bool restorealways) : tool(tool), restorealways(restorealways) {
  QuiltManager& quilt = *Glob::qmgr;
  tool.refblock = quilt.curblocks;
  if (!quilt.curpats.empty()) quilt.curblocks.clear();
}

// An undo in between replaces the quilt's objects: the blocks set aside are
// found again by their internal names.
FingerTool::WorkingSet::~WorkingSet() {
  QuiltManager& quilt = *Glob::qmgr;
  // With restorealways false and no pattern selected, the selection is left alone. Otherwise the
  // set-aside blocks still in the quilt, matched by internal name, become both the selection and
  // the new set-aside list; any no longer in the quilt are dropped.
  if (!restorealways && quilt.curpats.empty()) return;
  std::vector<BlockManagerPtr> reference;
  for (const BlockManagerPtr& aside : tool.refblock)
    for (const BlockManagerPtr& block : quilt.blocks)
      if (block->GetIName() == aside->GetIName()) reference.push_back(block);
  quilt.curblocks = tool.refblock = reference;
}

// --- the control window ---

void FingerTool::CreateToolWindow(const char* title, const char* instructions) {
  using gui::widgets::BoldLabel;
  using gui::widgets::Label;
  win.reset(new gui::widgets::Window(name, nullptr, Rect(0, 682, 768, 341), "Window"));
  Glob::ifmgr->AddScreen(this);
  AddHelpButton(win.get());
  new Label(win.get(), "title.label", Rect(84, 20, 600, 30), title, Label::Center);
  new BoldLabel(win.get(), "instructions.label", Rect(80, 50, 608, 30), instructions, Label::Center);
  // The instruction and zoom lines share one rectangle; ShowTool and the zoom handlers show one
  // and hide the other.
  new BoldLabel(win.get(), "zoom.label", Rect(80, 50, 608, 30), "Touch the screen to zoom.", Label::Center);
  Button* left = new Button(win.get(), "left.arrow", Rect(20, 50, 59, 40), "<<", Button::Standard, 20, false, 0);
  left->sigClick.connect(this, &FingerTool::ScreenLeftClick);
  const struct {
    const char* name;
    const char* text;
    Sint16 y;
    bool (FingerTool::*click)(Button*);
  } tools[] = {{"magnet.but", "Magnet Tool", 122, &FingerTool::MagnetoClick},
               {"morph.but", "Shape Shift", 192, &FingerTool::MorphingClick},
               {"distort.but", "Distort", 262, &FingerTool::DistortClick}};
  // Each tool button ends up in ToolButton with its own result name.
  for (const auto& t : tools)
    (new Button(win.get(), t.name, Rect(20, t.y, 220, 57), t.text, mbtype, 20, true, 0))->sigClick.connect(this, t.click);
  const struct {
    const char* name;
    const char* text;
    Rect rect;
    bool (FingerTool::*click)(Button*);
  } buttons[] = {{"switch.but", "Select", Rect(490, 262, 117, 57), &FingerTool::SwitchClick},
                 {"undo.but", "Undo", Rect(631, 192, 117, 57), &FingerTool::UndoPressed},
                 {"finished.but", "Finished", Rect(631, 262, 117, 57), &FingerTool::FinishClick}};
  // Undo goes through UndoPressed, which calls the tool's own UndoClick.
  for (const auto& b : buttons)
    (new Button(win.get(), b.name, b.rect, b.text, Button::Standard, 20, true, 0))->sigClick.connect(this, b.click);
}

void FingerTool::CreateConfigPage(const char* title, const char* arming, const char* preview) {
  using gui::widgets::Label;
  armingkey = arming;
  previewkey = preview;
  // Everything on this page is placed one display width to the right, outside the shown area,
  // until ShowPage(true) moves the children left by that width. The config button itself sits on
  // the main page.
  const Sint16 page = Sint16(Screen::DisplayWidth());
  new Label(win.get(), "title2.label", Rect(Sint16(page + 84), 20, 600, 30), title, Label::Center);
  (new Button(win.get(), "helpright.but", Rect(Sint16(page + 696), 18, 59, 59), "", Button::Help, 20, true, 0))
      ->sigClick.connect(Glob::ifmgr.get(), &InterfaceManager::DefaultHelpHandler);
  // Arming delay from 0 to 5 seconds, in steps of 0.1.
  config2sw = gui::widgets::NewSettingsWidget(swtype, win.get(), "config2.sw", Rect(Sint16(page + 22), 192, 410, 57),
                                              0.0f, 5.0f, kDefaultArming, 0.1f, "Arming Delay: ", " sec.");
  config2sw->sigFloatChange.connect(this, &FingerTool::Config2Change);
  config1sw = gui::widgets::NewSettingsWidget(swtype, win.get(), "config1.sw", Rect(Sint16(page + 22), 262, 410, 57),
                                              std::vector<std::string>{"Enabled", "Disabled"},
                                              "Effect Circle Preview ", "");
  config1sw->sigStringChange.connect(this, &FingerTool::Config1Change);
  (new Button(win.get(), "finishright.but", Rect(Sint16(page + 631), 262, 117, 57), "Finished", Button::Standard,
              20, true, 0))
      ->sigClick.connect(this, &FingerTool::FinishClick);
  (new Button(win.get(), "config.but", Rect(630, 18, 59, 59), "", Button::Config, 20, true, 0))
      ->sigClick.connect(this, &FingerTool::ConfigClick);
}

void FingerTool::ShowTool() {
  activescreen = "Main";
  curzoomstate = ZoomOff;
  showzoombut = showgridbut = showcrosshairs = true;
  movecircle = false;
  ShowWidget(name + ".instructions.label", false);
  HideWidget(name + ".zoom.label", false);
  SetActiveWidget(name + ".magnet.but", tool == "magneto", false);
  SetActiveWidget(name + ".morph.but", tool == "morphing", false);
  SetActiveWidget(name + ".distort.but", tool == "distort", false);
}

void FingerTool::ReadConfigKeys() {
  // A stored value below zero means the preview is enabled, matching Config1Change, which writes
  // -1 for "Enabled" and 1 otherwise.
  config1sw->SetValString(std::string(Glob::app->ReadInt(previewkey) < 0 ? "Enabled" : "Disabled"), false, true);
  const float arming = Glob::app->ReadFloat(armingkey);
  config2sw->SetVal(arming < 0 ? kDefaultArming : arming, false, true);
}

float FingerTool::SelectionSize(float fallback) {
  QuiltManager& quilt = *Glob::qmgr;
  if (quilt.curpms.size() == 0) return fallback;
  PointManager& first = *quilt.curpms[0];
  first.CalcTrans(0);
  // Only the first selected item counts, and the mean of its sides is clamped to the Size range.
  // Example: width 2 and height 1 give 1.5; a 0.05 by 0.05 item gives 0.1, and a 300 by 100 item
  // gives 100.
  return std::min(std::max((first.GetWidth() + first.GetHeight()) / 2, kSmallestSize), kLargestSize);
}

// --- results ---

// Another tool's button ends the run with its name; the tool's own button
// only turns the zoom tool off.
bool FingerTool::ToolButton(const std::string& result) {
  if (result != tool) {
    QuitModal(result);
    return true;
  }
  curzoomstate = ZoomOff;
  OnZoomOff();
  RedrawView();
  return true;
}

bool FingerTool::MagnetoClick(Button*) { return ToolButton("magneto"); }
bool FingerTool::MorphingClick(Button*) { return ToolButton("morphing"); }
bool FingerTool::DistortClick(Button*) { return ToolButton("distort"); }

bool FingerTool::ScreenLeftClick(Button*) {
  QuitModal("leftscreen");
  return true;
}

// --- pages ---

void FingerTool::ShowPage(bool config) {
  activescreen = config ? "Config" : "Main";
  const int width = Screen::DisplayWidth();
  // Slides by a full width on each call, so a second ShowPage(true) in a row would push the main
  // page two widths off; ConfigClick and FinishClick call it only when the page changes.
  win->MoveChildren(config ? -width : width, 0, true);
  screenoffset = config ? width : 0;
  if (config)
    HideWidget(name + ".left.arrow", false);
  else
    ShowWidget(name + ".left.arrow", false);
  // The keypads are hidden and the editors of the page being entered are deactivated, so no value
  // is being typed when the page appears.
  showkeypad = showauxkeypad = showplusminus = false;
  std::vector<gui::widgets::SettingsWidget*> editors =
      config ? std::vector<gui::widgets::SettingsWidget*>{config1sw, config2sw} : MainEditors();
  for (gui::widgets::SettingsWidget* editor : editors) editor->SetActive(false, true);
  subscreen = config ? "Config" : "";
  UpdateView();
  RedrawView();
}

bool FingerTool::ConfigClick(Button*) {
  curzoomstate = ZoomOff;
  if (activescreen != "Config") ShowPage(true);
  return true;
}

bool FingerTool::FinishClick(Button*) {
  if (activescreen == "Config")
    ShowPage(false);
  else
    QuitModal("finished");
  return true;
}

int FingerTool::Config1Change(std::string newval, std::string) {
  Glob::app->SetInt(previewkey, newval == "Enabled" ? -1 : 1);
  return 0;
}

int FingerTool::Config2Change(float newval, float, bool) {
  Glob::app->SetFloat(armingkey, newval);
  return 0;
}

void FingerTool::UpdateView() {
  const std::string undo = name + ".undo.but";
  if (!FindChildWidget(undo)) return;
  // mpmstackpos is taken as the number of snapshots: 3 gives "Undo(3)". The buffer holds that text
  // for any unsigned value.
  const unsigned snapshots = Glob::qmgr->mpmstackpos;
  if (snapshots == 0) {
    HideWidget(undo, false);
    return;
  }
  char text[32];
  snprintf(text, sizeof text, "Undo(%u)", snapshots);
  SetTextWidget(undo, text, false);
  ShowWidget(undo, false);
  win->Update();
}

// --- zoom ---

void FingerTool::OnZoomOn() {
  // While zooming, a touch zooms instead of reshaping, so the keypads are hidden and the circle is
  // stopped.
  showplusminus = showauxkeypad = showkeypad = false;
  movecircle = false;
  RedrawView();
  HideWidget(name + ".instructions.label", false);
  ShowWidget(name + ".zoom.label", false);
}

void FingerTool::OnZoomOff() {
  // Plus and minus show only once the config page exists, and the auxiliary keypad only when the
  // tool reports a numeric editor active.
  showplusminus = config2sw != nullptr;
  showauxkeypad = KeypadEditorActive();
  movecircle = false;
  RedrawView();
  ShowWidget(name + ".instructions.label", false);
  HideWidget(name + ".zoom.label", false);
}

// --- selection ---

void FingerTool::BakeSelection() {
  QuiltManager& quilt = *Glob::qmgr;
  for (unsigned i = 0; i < quilt.curpms.size(); ++i) quilt.curpms[i]->CommitTrans();
}

bool FingerTool::SwitchClick(Button*) {
  QuiltManager& quilt = *Glob::qmgr;
  // The kind of the first selected item decides whether patterns or blocks are offered for
  // picking.
  const bool patterns = quilt.curpms.size() > 0 && quilt.curpms[0]->type == PointManagerType::PatternManager;
  if (patterns) {
    // The group is dissolved so that single patterns can be picked; the previous names are kept in
    // case nothing is picked.
    quilt.UnGroupCurPMs();
    const std::vector<std::string> before = quilt.GetCurrentPatternINames();
    // The magnet has baked its work at every lift already.
    if (tool != "magneto") BakeSelection();
    Glob::ifmgr->RunModalArgs("QSelectModal", nullptr, "PatternMultiSARef", "Modify Pattern",
                              "Select pattern(s) to modify", "by touching one of their points.");
    // An empty pick restores the previous selection by internal name.
    if (quilt.curpms.size() == 0) quilt.SetCurrentPatterns(before);
    if (quilt.curpms.size() >= 2) {
      // The group is made with the blocks set aside; they come back when `set` goes at the end of
      // this block.
      WorkingSet set(*this);
      quilt.GroupCurPMs();
    }
  } else {
    const std::vector<std::string> before = quilt.GetCurrentBlockINames();
    if (tool != "magneto") BakeSelection();
    Glob::ifmgr->RunModalArgs("QSelectModal", nullptr, "Block", "Modify Block", "Select a block to modify",
                              "by touching one of its points.");
    if (quilt.curpms.size() == 0) quilt.SetCurrentBlocks(before);
  }
  AfterReselect();
  // Snapshots taken on the previous selection are dropped.
  quilt.ClearUndoStack();
  UpdateView();
  RedrawView();
  return true;
}

// --- touches and arming ---

bool FingerTool::TouchCounts(int x, int y) const {
  // The edges of the toolbar count as on it.
  const bool ontoolbar =
      x >= toolbarrect.x && x <= toolbarrect.x + toolbarrect.w && y >= toolbarrect.y && y <= toolbarrect.y + toolbarrect.h;
  return activescreen != "Config" && curzoomstate == ZoomOff && !ontoolbar;
}

void FingerTool::StartArming(int x, int y) {
  movecircle = true;
  // The last position equals the current one, so the first still test measures from where the
  // finger came down.
  curx = lastcurx = x;
  cury = lastcury = y;
  armtimer.start();
}

// Strictly past the delay: a delay of 0 arms at the first check made after any time has passed.
bool FingerTool::ArmingDue() const { return armtimer.curseconds() > config2sw->GetValFloat(); }

void FingerTool::FollowWhileArming(int x, int y) {
  curx = x, cury = y;
  // For the first 0.05 seconds after a start or restart, only the circle follows. After that, each
  // call compares with the previous call's position and stores the new one, so drift is measured
  // between consecutive events.
  if (armtimer.curseconds() <= kStillSample) return;
  const int dx = curx - lastcurx, dy = cury - lastcury;
  if (dx * dx + dy * dy > kStillDrift) armtimer.start();
  lastcurx = curx, lastcury = cury;
}

entities::Point FingerTool::Inches(int x, int y) {
  const View& view = *Glob::view;
  return entities::Point(view.InchX(x), view.InchY(y));
}

void FingerTool::OptimizeCurPMs() {
  QuiltManager& quilt = *Glob::qmgr;
  // Inside a WorkingSet, so a reference block is neither thinned nor baked.
  WorkingSet set(*this);
  for (unsigned i = 0; i < quilt.curpms.size(); ++i) {
    PointManager& item = *quilt.curpms[i];
    for (PointList& list : item.pointstran) list.Optimize(0.5f, item.GetWidth() + item.GetHeight());
    item.CommitTrans();
  }
}

// --- drawing ---

void FingerTool::DrawQuiltAndReference() {
  QuiltManager& quilt = *Glob::qmgr;
  Glob::view->DrawQuilt(Color(kQuiltColour), false);
  // The reference is drawn only while both blocks and patterns are selected, the case in which
  // WorkingSet sets blocks aside.
  if (!quilt.curblocks.empty() && !quilt.curpats.empty())
    Glob::view->DrawPM(quilt.curblocks.front().get(), gui::core::App::screen, kReferenceColour, 3, true, false);
}

bool FingerTool::PreviewShown(gui::widgets::SettingsWidget* sizeeditor) const {
  // Besides the stored choice, this needs registered editors and the Size editor being active.
  return Glob::app->ReadInt(previewkey) < 0 && !swlist.empty() && sizeeditor->IsActive();
}
