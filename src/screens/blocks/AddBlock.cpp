/*
 * Builds the screen that picks which block a pattern goes into, and routes each choice to the next
 * screen. The routing always carries along the single show argument, the kind. On show it trims
 * the current selection to at most one block. It also shows "Use Current Block" only when a block
 * is selected, and the config button only when "addblockpattern" entries exist. While "zoomlock"
 * is 1 the screen draws the quilt itself and offers the zoom button. The View's zoom is saved when
 * the screen is hidden.
 */
#include "screens/blocks/AddBlock.h"

#include <cstdio>

#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/Button.h"
#include "gui/widgets/Label.h"
#include "gui/widgets/SettingsWidget.h"
#include "model/QuiltManager.h"
#include "screens/blocks/BlockScreens.h"
#include "view/View.h"

using gui::core::Rect;
using gui::widgets::Button;

AddBlock::AddBlock() : BlockFittingScreen("AddBlock") {}

AddBlock::~AddBlock() {}

void AddBlock::CreateScreen() {
  win.reset(new gui::widgets::Window(name, nullptr, Rect(0, 682, 768, 341), "Window"));
  Glob::ifmgr->AddScreen(this);
  new gui::widgets::Label(win.get(), "title.label", Rect(84, 20, 600, 30), "Select Block",
                          gui::widgets::Label::Center);
  // The back button returns to "QEditMain" whatever argument the screen was shown with.
  AddBackAndHelpButtons(win.get())->sigClick.connect(this, &AddBlock::BackClick);
  new gui::widgets::BoldLabel(win.get(), "instructions.label", Rect(80, 50, 608, 30),
                              "Use an existing block or define a new one.", gui::widgets::Label::Center);
  // Each row of this table becomes one button, with the row's member function connected as its
  // click handler. A new button needs a name, rect, text, type and handler here, and nothing else.
  const struct {
    const char* name;
    Rect rect;
    const char* text;
    Button::Type type;
    bool (AddBlock::*click)(Button*);
  } buttons[] = {
      {"useblock.but", Rect(22, 122, 354, 57), "Use Current Block", mbtype, &AddBlock::UseBlockClick},
      {"newblock.but", Rect(22, 192, 354, 57), "New Block", mbtype, &AddBlock::NewBlockClick},
      {"selectblock.but", Rect(22, 262, 354, 57), "Select Block", mbtype, &AddBlock::SelectBlockClick},
      {"config.but", Rect(630, 18, 59, 59), "", Button::Config, &AddBlock::ConfigClick},
  };
  for (const auto& b : buttons)
    (new Button(win.get(), b.name, b.rect, b.text, b.type, 20, true, 0))->sigClick.connect(this, b.click);

  // The fitting page is built after the buttons, on the same window.
  CreateFittingPage();
}

bool AddBlock::OnShow(bool) {
  // Every click handler reads screenargs[0] without a check. Refusing to show with any count other
  // than one keeps those reads in range.
  if (screenargs.size() != 1) {
    printf("AddBlock::OnShow() screenargs.size() %zu, expecting 1 argument\n", screenargs.size());
    return false;
  }
  QuiltManager& quilt = *Glob::qmgr;
  // Trimming keeps only the first selected block. "Use Current Block" then always hands on a
  // single block.
  if (quilt.curblocks.size() > 1) quilt.curblocks.resize(1);
  if (quilt.curblocks.empty())
    HideWidget("AddBlock.useblock.but", false);
  else
    ShowWidget("AddBlock.useblock.but", false);
  if (Glob::ifmgr->GetAll("addblockpattern").empty())
    HideWidget("AddBlock.config.but", false);
  else
    ShowWidget("AddBlock.config.but", false);
  // The zoom button appears only while the zoom is locked.
  showzoombut = Glob::app->ReadInt("zoomlock") == 1;
  // Selecting the shown entry tells its listener, so both keys are written
  // back as 0 or 1 on every entry.
  ShowFittingKeys(false);
  RedrawView();
  return true;
}

void AddBlock::OnHide(bool) {
  // The zoom is saved whenever the screen is hidden, going forward or back.
  if (Glob::view) Glob::view->SaveZoom();
}

bool AddBlock::OnBlit() {
  // When this returns false the screen has drawn nothing. Only with the lock on does it draw the
  // quilt in a fixed colour.
  if (Glob::app->ReadInt("zoomlock") != 1 || !Glob::view) return false;
  Glob::view->DrawQuilt(Color(0x005AA0FFu), false);
  return true;
}

bool AddBlock::BackClick(Button*) {
  Glob::ifmgr->ShowScreen("QEditMain");
  return true;
}

bool AddBlock::UseBlockClick(Button*) {
  // A click with nothing selected is swallowed, and the screen stays put.
  if (Glob::qmgr->curblocks.empty()) return true;
  const std::string& kind = screenargs[0];
  // The kind "PicturePattern" has its own screen. In pantograph mode the Selector receives
  // "Pattern" then the kind; otherwise it receives the kind then "Select".
  if (kind == "PicturePattern")
    Glob::ifmgr->ShowScreen("PicturePattern");
  else if (Glob::ifmgr->currentmode == PantographMode)
    Glob::ifmgr->ShowScreen("Selector", "Pattern", kind);
  else
    Glob::ifmgr->ShowScreen("Selector", kind, "Select");
  return true;
}

bool AddBlock::NewBlockClick(Button*) {
  Glob::ifmgr->ShowScreen("BlockInput", screenargs[0]);
  RedrawView();
  return true;
}

bool AddBlock::SelectBlockClick(Button*) {
  // The operator gets an error instead of an empty selection screen.
  if (Glob::qmgr->blocks.empty())
    Glob::app->ErrorMessage("No blocks to select");
  else
    Glob::ifmgr->ShowScreen("QSelect", screenargs[0], "Block");
  return true;
}

