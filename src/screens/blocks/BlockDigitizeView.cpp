// The marking screen's control window, what it shows in each state of the
// outline, its drawing over the quilt, its configuration page and its exits.
#include <algorithm>
#include <cstdio>

#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/Button.h"
#include "gui/widgets/Label.h"
#include "gui/widgets/MessageBox.h"
#include "gui/widgets/NewSettingsWidget.h"
#include "model/QuiltManager.h"
#include "motion/MicroComm.h"
#include "screens/blocks/BlockDigitize.h"
#include "screens/blocks/BlockScreens.h"
#include "view/View.h"

using gui::core::Rect;
using gui::widgets::Button;

namespace {

// An outline counts once it spans more than this on either axis.
const float kStartedSpan = 0.5f;

}  // namespace

// Starts in marking mode, with recording and single-point taking off. The grid is hidden, grid
// snapping is off and the zoom mode is true size.
BlockDigitize::BlockDigitize()
    : Screen("BlockDigitize", Window),
      trace(false),
      recordon(false),
      singlepoint(false),
      config1sw(nullptr),
      drawnpoints(0),
      redrawpending(false) {
  curgridstate = GridOff;
  curgridmode = Grid1;
  cursnapgridmode = SnapGridOff;
  curzoommode = TrueSizeMode;
}

BlockDigitize::~BlockDigitize() {}

void BlockDigitize::CreateScreen() {
  // The window is Rect(0, 682, 768, 341). The configuration page's widgets are placed further
  // right, past the display width, so they sit outside the window's visible part until the page
  // slides over.
  win.reset(new gui::widgets::Window(name, nullptr, Rect(0, 682, 768, 341), "Window"));
  Glob::ifmgr->AddScreen(this);
  gui::widgets::Widget* w = win.get();
  new gui::widgets::Label(w, "title.label", Rect(84, 20, 600, 30), "Mark The Block", gui::widgets::Label::Center);
  AddBackAndHelpButtons(w)->sigClick.connect(Glob::ifmgr.get(), &InterfaceManager::DefaultBackHandler);
  new gui::widgets::BoldLabel(w, "instructions1.label", Rect(80, 50, 608, 30), "", gui::widgets::Label::Center);
  new gui::widgets::BoldLabel(w, "instructions2.label", Rect(80, 80, 608, 30), "", gui::widgets::Label::Center);
  // Each row gives a button's name, place, text, style and handler, so one loop creates and
  // connects them all. Several rows share a rectangle: resetblock/done, closeblock1/eraselast and
  // eraselast1/singlepoint. UpdateView shows only one button of each pair at a time.
  const struct {
    const char* name;
    Rect rect;
    const char* text;
    Button::Type type;
    bool (BlockDigitize::*click)(Button*);
  } buttons[] = {
      {"resetblock.but", Rect(637, 262, 117, 57), "Restart", Button::Standard, &BlockDigitize::ResetBlockClick},
      {"resetblock1.but", Rect(637, 192, 117, 57), "Restart", Button::Standard, &BlockDigitize::ResetBlockClick},
      {"closeblock.but", Rect(22, 122, 354, 57), "Close Block", mbtype, &BlockDigitize::CloseBlockClick},
      {"eraselast.but", Rect(22, 192, 304, 57), "Erase Last Point", mbtype, &BlockDigitize::EraseLastClick},
      {"closeblock1.but", Rect(22, 192, 304, 57), "Close Block", mbtype, &BlockDigitize::CloseBlockClick},
      {"eraselast1.but", Rect(22, 262, 304, 57), "Erase Last Point", mbtype, &BlockDigitize::EraseLastClick},
      {"singlepoint.but", Rect(22, 262, 304, 57), "Record Mode", mbtype, &BlockDigitize::SinglePointClick},
      {"motorcontrol.but", Rect(485, 262, 140, 57), "Lift Motors", Button::Standard,
       &BlockDigitize::MotorControlClick},
  };
  for (const auto& b : buttons)
    (new Button(w, b.name, b.rect, b.text, b.type, 20, true, 0))->sigClick.connect(this, b.click);
  // The OK button is larger than the rest. It also answers PageUp, Up and Left pressed with no
  // modifier, so a point can be taken from the keyboard.
  Button* ok = new Button(w, "ok.but", Rect(326, 202, 111, 111), "OK", Button::Standard, 23, true, 0);
  ok->sigClick.connect(this, &BlockDigitize::OkClick);
  for (SDLKey key : {SDLK_PAGEUP, SDLK_UP, SDLK_LEFT}) ok->AddKeySym(key, KMOD_NONE, 0);
  (new Button(w, "done.but", Rect(637, 262, 117, 57), "Finished", Button::Standard, 20, true, 0))
      ->sigClick.connect(this, &BlockDigitize::DoneClick);
  (new Button(w, "config.but", Rect(630, 18, 59, 59), "", Button::Config, 20, true, 0))
      ->sigClick.connect(this, &BlockDigitize::ConfigClick);

  // The configuration title is placed one display width to the right, at the main title's x of 84
  // plus that width. Sliding the page by a display width lines it up where the main title was.
  const int width = Screen::DisplayWidth();
  new gui::widgets::Label(w, "title2.label", Rect(Sint16(width + 84), 20, 600, 30),
                          "Block Digitizing Screen Configuration", gui::widgets::Label::Center);
  (new Button(w, "helpright.but", Rect(1464, 18, 59, 59), "", Button::Help, 20, true, 0))
      ->sigClick.connect(Glob::ifmgr.get(), &InterfaceManager::DefaultHelpHandler);
  // The "Add Another Block Prompt" switch. Config1Change stores its choice, and DoneClick reads
  // that setting to decide whether to ask.
  config1sw = gui::widgets::NewSettingsWidget(swtype, w, "config1.sw", Rect(790, 262, 410, 57),
                                              blockscreens::EnabledDisabled(), "Add Another Block Prompt ", "");
  config1sw->sigStringChange.connect(this, &BlockDigitize::Config1Change);
  AddSettingsWidget(config1sw);
  (new Button(w, "finishright.but", Rect(1405, 262, 117, 57), "Finished", Button::Standard, 20, true, 0))
      ->sigClick.connect(this, &BlockDigitize::FinishClick);
}

void BlockDigitize::SetShown(const char* child, bool shown) {
  const std::string full = std::string("BlockDigitize.") + child;
  if (shown)
    ShowWidget(full, false);
  else
    HideWidget(full, false);
}

void BlockDigitize::ShowAndHide(const std::vector<const char*>& shown, const std::vector<const char*>& hidden) {
  for (const char* child : shown) SetShown(child, true);
  for (const char* child : hidden) SetShown(child, false);
}

// Derives every button's visibility and the two instruction lines from trace, recordon and
// singlepoint and from the current block's outline. Handlers that change any of these call this
// afterwards.
void BlockDigitize::UpdateView() {
  printf("BlockDigitize::UpdateView()\ntrace: %s  recordon: %s\n", trace ? "true" : "false",
         recordon ? "true" : "false");
  if (trace) {
    SetTextWidget("BlockDigitize.title.label", "Trace The Block", false);
    subscreen = "Trace";
    // While tracing, the OK button reads "OK" when single points are taken. Otherwise it reads
    // "Stop" while recording and "Start" when not.
    SetTextWidget("BlockDigitize.ok.but", singlepoint ? "OK" : recordon ? "Stop" : "Start", false);
    SetTextWidget("BlockDigitize.singlepoint.but", singlepoint ? "Record Mode" : "Sampling Mode", false);
  } else {
    SetTextWidget("BlockDigitize.title.label", "Mark The Block", false);
    subscreen = "Mark";
  }
  BlockManager* block = Block();
  // The block's transform is recalculated before its closure and size are read.
  if (block) block->CalcTrans(0);
  const bool closed = block && block->IsClosed();
  // A block counts as completed only when it is closed and spans more than 0.5 on both axes. For
  // example, a closed outline 3 wide and 0.4 high falls through to the "started" branch below, so
  // OK and erase stay on offer.
  if (closed && block->width > kStartedSpan && block->height > kStartedSpan) {
    puts("block is closed");
    // Finished takes Restart's place at the same rectangle. OK and both close buttons are hidden,
    // so nothing more can be added to a completed block.
    ShowAndHide({"resetblock1.but", "done.but"}, {"ok.but", "closeblock.but", "closeblock1.but", "resetblock.but"});
    SetTextWidget("BlockDigitize.instructions1.label", "Block completed.", false);
    HideWidget("BlockDigitize.instructions2.label", false);
    if (win) win->Update();
    return;
  }
  ShowWidget("BlockDigitize.instructions2.label", false);
  const bool haspoint = block && !block->points.empty() && block->points[0].size() > 0;
  // Started means spanning more than 0.5 on either axis. For example, points 0.2 apart in both
  // directions are not yet started, so erase, close and the main Restart stay hidden.
  const bool started = haspoint && (block->height > kStartedSpan || block->width > kStartedSpan);
  // OK takes a point in marking mode, or when tracing one point at a time. Otherwise it starts and
  // stops recording.
  const bool takingpoints = !trace || singlepoint;
  std::string line1, line2;
  if (takingpoints) {
    // The first-point wording is used only while the block has no point list at all.
    line1 = block && block->points.empty() ? "Move the needle to the first point" : "Move the needle to the next point";
    line2 = "of the block and touch 'OK'.";
  } else {
    line1 = recordon ? "Recording..." : "Touch 'Start' when you are ready to record.";
  }
  if (started) {
    // A close button is shown only once the first ring has at least three points. While tracing,
    // close and erase are hidden during recording.
    const bool threepoints = block->points[0].size() >= 3;
    if (trace) {
      if (threepoints) SetShown("closeblock.but", !recordon);
      SetShown("eraselast.but", !recordon);
    } else {
      if (threepoints) SetShown("closeblock1.but", true);
      SetShown("eraselast1.but", true);
    }
    // Restart replaces Finished at their shared rectangle while the outline is open.
    ShowAndHide({"resetblock.but", "ok.but"}, {"resetblock1.but", "done.but"});
    if (takingpoints) line1 = "Move the needle to the next point";
  } else {
    ShowAndHide({"ok.but"}, {"done.but", "resetblock.but", "resetblock1.but", "closeblock.but", "closeblock1.but",
                             "eraselast.but", "eraselast1.but"});
    // When tracing, not recording and not taking single points, Restart appears as soon as any
    // point exists, even before the outline counts as started.
    if (trace && !recordon && !singlepoint && haspoint) SetShown("resetblock.but", true);
  }
  // The sampling/record toggle exists only in trace mode.
  SetShown("singlepoint.but", trace);
  SetTextWidget("BlockDigitize.instructions1.label", line1, false);
  SetTextWidget("BlockDigitize.instructions2.label", line2, false);
  if (win) win->Update();
}

// Draws the quilt first, then overlays on it. While not recording and the outline is still open, a
// line runs from the last transformed point to the needle. The needle's crosshair is drawn
// whenever the motors are connected.
bool BlockDigitize::OnBlit() {
  View* view = Glob::view.get();
  if (!view) return true;
  view->DrawQuilt(Color(0x005AA0FFu), false);
  BlockManager* block = Block();
  if (!recordon && MotorsConnected() && block && !block->IsClosed() && !block->pointstran.empty() &&
      block->pointstran.back().size() > 0) {
    view->DrawLine(entities::Line(block->pointstran.back().back(), entities::Point(curposx, curposy)),
                   Color(0x00F000FFu), 1);
  }
  if (MotorsConnected()) DrawCrosshair(curposx, curposy);
  return true;
}

// Fits the view to the quilt's extent widened to include the needle. For example, with the quilt
// spanning x 0..40 and the needle at x 50, the view spans x 0..50.
void BlockDigitize::ZoomFull() {
  QuiltManager& quilt = *Glob::qmgr;
  quilt.CalcDimensions();
  const float minx = std::min(quilt.minx, curposx), miny = std::min(quilt.miny, curposy);
  const float maxx = std::max(quilt.maxx, curposx), maxy = std::max(quilt.maxy, curposy);
  if (Glob::view) Glob::view->CalcDisplay(minx, miny, maxx - minx, maxy - miny, true, 10);
}

// --- configuration page ---

bool BlockDigitize::ConfigClick(Button*) {
  // Records that the configuration page is active, which FinishClick checks. Also activates the
  // switch, slides the page in and shows plus/minus before redrawing.
  activescreen = "Config";
  if (config1sw) config1sw->SetActive(true, true);
  blockscreens::SlideToConfigPage(*this);
  showplusminus = true;
  RedrawView();
  return true;
}

bool BlockDigitize::FinishClick(Button*) {
  // Finished acts only while the configuration page is active; a click at any other time is
  // ignored.
  if (activescreen != "Config") return true;
  activescreen = "Main";
  blockscreens::SlideToMainPage(*this);
  Refresh();
  return true;
}

int BlockDigitize::Config1Change(std::string newvalue, std::string) {
  // Stores -1 for Enabled and 1 otherwise. DoneClick skips the prompt for any value of 0 or more.
  Glob::app->SetInt("addanotherblockdisabled", newvalue == "Enabled" ? -1 : 1);
  return 0;
}

// --- exits ---

bool BlockDigitize::DoneClick(Button*) {
  // Only a closed outline is committed. The quilt is marked unsaved and the block's transform
  // committed before the next screen is chosen.
  BlockManager* block = Block();
  if (!block || !block->IsClosed()) return true;
  QuiltManager& quilt = *Glob::qmgr;
  quilt.notsaved = true;
  block->CommitTrans();
  const std::string& purpose = screenargs[0];
  const std::string previous = GetPreviousScreenName();
  // A set block type takes precedence over everything else: the new block goes straight to the
  // modify screen to be moved.
  if (!Glob::ifmgr->GetAll("blocktype").empty()) {
    Glob::ifmgr->ShowScreen("QScaler", "Block", "Move");
  } else if (previous == "NoSewZone" || previous == "ClipPattern") {
    // Coming from the no-sew or clip screens, the current blocks are restored to the selection
    // saved before marking, and the screen goes back.
    quilt.curblocks = curblocksbefore;
    Glob::ifmgr->DefaultBackHandler(nullptr);
  } else if (purpose == "Pantograph") {
    Glob::ifmgr->ShowScreen("Selector", "Pattern", "Pantograph");
  } else if (purpose == "Block") {
    // Only a negative setting, such as the -1 written for Enabled, leads to the prompt.
    if (Glob::app->ReadInt("addanotherblockdisabled") >= 0)
      Glob::ifmgr->ShowScreen("QEditMain");
    else
      AskForAnotherBlock();
  } else if (purpose == "Pattern") {
    Glob::ifmgr->ShowScreen("Selector", "Pattern", "Select");
  } else {
    // Any other purpose is taken as the name of the next screen.
    Glob::ifmgr->ShowScreen(purpose);
  }
  return true;
}

// "Yes" starts a fresh outline on this same screen. "No" goes to the editing screen. Any other
// answer, such as "Don't ask", also stores the prompt as disabled and moves the switch to match
// before leaving.
void BlockDigitize::AskForAnotherBlock() {
  const std::string answer = gui::widgets::MessageBox("MBAnotherBlock", true)
                                 .Popup("Do you want to add another block?", "", "Yes", "No", "Don't ask");
  if (answer == "Yes") {
    StartNewBlock();
    return;
  }
  // The saved selection is dropped once the new block is kept.
  curblocksbefore.clear();
  if (answer != "No") {
    Glob::app->SetInt("addanotherblockdisabled", 1);
    gui::widgets::SelectChoice(config1sw, "Disabled");
  }
  Glob::ifmgr->ShowScreen("QEditMain");
}

void BlockDigitize::StartNewBlock() {
  // An open outline is dropped first, so at most one unclosed block is left at the end of the
  // quilt. The new block starts with empty point lists and is marked tainted.
  DropUnclosedBlock();
  BlockManagerPtr block(new BlockManager);
  Glob::qmgr->Add(block);
  block->points.clear();
  block->pointstran.clear();
  block->tainted = true;
  block->CalcTrans(0);
  UpdateView();
}

// Only the quilt's last block is examined. A closed one is kept. An open one is removed, the
// current selection cleared, and the new last block made current if any blocks remain. For
// example, with blocks A (closed) and B (open), B is removed and A becomes current.
void BlockDigitize::DropUnclosedBlock() {
  QuiltManager& quilt = *Glob::qmgr;
  if (quilt.blocks.empty()) return;
  BlockManagerPtr last = quilt.blocks.back();
  last->CalcTrans(0);
  if (last->IsClosed()) return;
  quilt.Remove(last);
  quilt.curblocks.clear();
  if (!quilt.blocks.empty()) quilt.SetCurrentBlock(quilt.blocks.back());
}

void BlockDigitize::OnHide(bool) {
  // With "trace.disengaged" set to 1 and the motors connected, the motors are dropped and released
  // on leaving. The screen also always drops an open outline, forgets the saved selection and
  // saves the zoom.
  if (Glob::app->ReadInt("trace.disengaged") == 1 && MotorsConnected()) {
    Glob::micro->DropMotors();
    Glob::micro->ReleaseMotors();
  }
  DropUnclosedBlock();
  curblocksbefore.clear();
  if (Glob::view) Glob::view->SaveZoom();
  RedrawView();
}
