/*
 * Presents the menu of additions to the quilt: nine choice buttons on one panel, each wired to a
 * click method that sets the interface mode or a context key and shows the screen that does the
 * work. OnShow adapts the menu to the quilt on every showing. An empty quilt offers Add Block, the
 * echo, path and fan choices need an existing pattern, and line and recorded patterns need
 * connected motors. Back returns to pattern editing, or for a quilt with neither patterns nor
 * blocks removes any work in progress and goes to DSQuilt.
 */
#include "screens/editing/QEditAdd.h"

#include <string>

#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/Label.h"
#include "model/QuiltManager.h"
#include "mrlib/filesystem.h"
#include "screens/base/WorkInProgress.h"
#include "view/View.h"

using gui::core::Rect;
using gui::widgets::Button;

namespace {

// A quilt counts as empty only when it has neither patterns nor blocks.
bool Empty(const QuiltManager& quilt) { return quilt.patterns.empty() && quilt.blocks.empty(); }

}  // namespace

QEditAdd::QEditAdd() : Screen("QEditAdd", Window) {}

void QEditAdd::CreateScreen() {
  win.reset(new gui::widgets::Window(name, nullptr, Rect(0, 682, 768, 341), "Window"));
  Glob::ifmgr->AddScreen(this);

  // Back is wired to BackClick; the help button stays as AddBackAndHelpButtons makes it.
  AddBackAndHelpButtons(win.get())->sigClick.connect(this, &QEditAdd::BackClick);
  new gui::widgets::Label(win.get(), "title.label", Rect(84, 20, 600, 30), "Add Pattern/Block",
                          gui::widgets::Label::Center);
  new gui::widgets::BoldLabel(win.get(), "instruction.label", Rect(80, 50, 608, 30),
                              "Select the pattern type or block", gui::widgets::Label::Center);
  new gui::widgets::BoldLabel(win.get(), "warning.label", Rect(80, 80, 608, 30), "you want to add.",
                              gui::widgets::Label::Center);
  // The panel starts at y 110, below the three labels, and holds every choice button, so making it
  // visible shows them together.
  screenmain = new gui::widgets::Widget(win.get(), "Main", Rect(0, 110, 768, 231));
  // Three columns 240 wide fit the 768-pixel panel.
  const struct {
    const char* name;
    const char* text;
    int x, y;
    bool (QEditAdd::*click)(Button*);
  } buttons[] = {
      {"pantograph.but", "Pantograph", 22, 12, &QEditAdd::PantographClick},
      {"blockpattern.but", "Block Pattern", 22, 82, &QEditAdd::BlockPatternClick},
      {"linepattern.but", "Line Pattern", 22, 152, &QEditAdd::LinePatternClick},
      {"echopattern.but", "Echo Pattern", 264, 12, &QEditAdd::FillEchoClick},
      {"pathpattern.but", "Path Pattern", 264, 82, &QEditAdd::PathPatternClick},
      {"fanpattern.but", "Fan Pattern", 264, 152, &QEditAdd::FanPatternClick},
      {"picturepattern.but", "Picture Pattern", 506, 12, &QEditAdd::PicturePatternClick},
      {"record.but", "Record Pattern", 506, 82, &QEditAdd::RecordedPatternClick},
      {"addblock.but", "Add Block", 506, 152, &QEditAdd::AddBlockClick},
  };
  // Each button is 240 by 57, with rows 70 apart; the widget tree holds the buttons, and no
  // pointer is kept here.
  for (const auto& b : buttons)
    (new Button(screenmain, b.name, Rect(b.x, b.y, 240, 57), b.text, mbtype, 20, true, 0))
        ->sigClick.connect(this, b.click);
}

bool QEditAdd::OnShow(bool) {
  const QuiltManager& quilt = *Glob::qmgr;
  screenmain->SetVisible(true, false);
  activescreen = "main";
  // Blocks can be added from this menu only while the quilt is empty. Otherwise the Add Block
  // button is hidden and the texts leave out "block".
  if (Empty(quilt)) {
    SetTextWidget("QEditAdd.title.label", "Add Pattern/Block", false);
    SetTextWidget("QEditAdd.instruction.label", "Select the pattern type or block", false);
    ShowWidget("QEditAdd.Main.addblock.but", false);
    subscreen = "WithBlock";
  } else {
    SetTextWidget("QEditAdd.title.label", "Add Pattern", false);
    SetTextWidget("QEditAdd.instruction.label", "Select the pattern type", false);
    HideWidget("QEditAdd.Main.addblock.but", false);
    subscreen = "NoBlock";
  }
  const struct {
    const char* button;
    const char* why;
  } needapattern[] = {
      {"QEditAdd.Main.echopattern.but", "There is no pattern to echo."},
      {"QEditAdd.Main.pathpattern.but", "There is no pattern to be used as path."},
      {"QEditAdd.Main.fanpattern.but", "There is no pattern to spin."},
  };
  for (const auto& b : needapattern) {
    // Enabling and disabling happen on every showing, so these buttons follow whether the quilt
    // has a pattern at that moment; a disabled button carries its reason.
    if (quilt.patterns.empty())
      DisableButton(b.button, b.why, "", false);
    else
      EnableButton(b.button, false);
  }
  for (const char* button : {"QEditAdd.Main.linepattern.but", "QEditAdd.Main.record.but"}) {
    // Line and recorded patterns need the motors; the second message points to a possible
    // communication error.
    if (MotorsConnected())
      EnableButton(button, false);
    else
      DisableButton(button, "Motors are not connected.", "There may be communication error(s).", false);
  }
  // The zoom button shows only when the zoomlock setting is 1, the same setting that decides
  // whether OnBlit draws.
  showzoombut = Glob::app->ReadInt("zoomlock") == 1;
  // Clears any addblockpattern key left from an earlier pass, so that only BlockPatternClick sets
  // it.
  Glob::ifmgr->RemoveAll("addblockpattern");
  return true;
}

void QEditAdd::OnHide(bool) { Glob::view->SaveZoom(); }

bool QEditAdd::OnBlit() {
  // Without zoomlock nothing is drawn here and false is returned.
  if (Glob::app->ReadInt("zoomlock") != 1) return false;
  Glob::view->DrawQuilt(Color(0, 90, 160, 255), false);
  return true;
}

void QEditAdd::ShowBlockScreenFor(const std::string& purpose) {
  Glob::ifmgr->ShowScreen(Glob::qmgr->blocks.empty() ? "BlockInput" : "AddBlock", purpose);
}

bool QEditAdd::PatternAtHand() {
  if (!Glob::qmgr->patterns.empty()) return true;
  // The message flashes for 500 ms.
  Glob::view->FlashMessage("PATTERN REQUIRED!", 500, 32);
  return false;
}

bool QEditAdd::PantographClick(Button*) {
  Glob::ifmgr->currentmode = PantographMode;
  // The pantograph starts from the block screen, with "Pantograph" as its purpose.
  ShowBlockScreenFor("Pantograph");
  return true;
}

bool QEditAdd::BlockPatternClick(Button*) {
  Glob::ifmgr->currentmode = PatternEditMode;
  // The key marks the block screen's work as a pattern in a block; OnShow here and in QEditMain
  // removes it again.
  Glob::ifmgr->curContext->Set("addblockpattern", "1");
  ShowBlockScreenFor("Pattern");
  return true;
}

bool QEditAdd::LinePatternClick(Button*) {
  Glob::ifmgr->currentmode = ContourMode;
  Glob::ifmgr->ShowScreen("Record", "LinePattern");
  return true;
}

bool QEditAdd::FillEchoClick(Button*) {
  // The button is already disabled when there is no pattern; this check still refuses a click that
  // reaches it.
  if (!PatternAtHand()) return false;
  Glob::ifmgr->ShowScreen("Contour", "Echoing");
  return true;
}

bool QEditAdd::PathPatternClick(Button*) {
  if (!PatternAtHand()) return false;
  Glob::ifmgr->ShowScreen("QSelect", "PathPattern", "Pattern");
  return true;
}

bool QEditAdd::FanPatternClick(Button*) {
  if (!PatternAtHand()) return false;
  Glob::ifmgr->ShowScreen("QSelect", "FanPattern", "Pattern");
  return true;
}

bool QEditAdd::PicturePatternClick(Button*) {
  ShowBlockScreenFor("PicturePattern");
  return true;
}

bool QEditAdd::RecordedPatternClick(Button*) {
  Glob::ifmgr->currentmode = RecordMode;
  Glob::ifmgr->curContext->Set("addrecorded", "1");
  // Unlike the line pattern, the Record screen gets no purpose string here.
  Glob::ifmgr->ShowScreen("Record");
  return true;
}

bool QEditAdd::AddBlockClick(Button*) {
  Glob::ifmgr->currentmode = BlockEditMode;
  // Always BlockInput and never AddBlock, whatever blocks the quilt already has.
  Glob::ifmgr->ShowScreen("BlockInput", "Block");
  return true;
}

bool QEditAdd::BackClick(Button*) {
  QuiltManager& quilt = *Glob::qmgr;
  if (!Empty(quilt)) {
    Glob::ifmgr->ShowScreen("QEditMainPattern");
    return true;
  }
  // An empty quilt's work-in-progress folder is removed before leaving.
  if (quilt.IsWorkInProgress())
    mrlib::filesystem::removedir(std::string(kWorkInProgressFolder) + "/", true, false);
  Glob::ifmgr->ShowScreen("DSQuilt");
  return true;
}
