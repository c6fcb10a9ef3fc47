/*
 * A screen that lets the operator reuse the current block, define a new one or pick one from the
 * quilt, and passes its single screen argument on to the next screen. Its window has two pages
 * side by side: the main page with the block buttons and, one display width to the right, a
 * fitting configuration page with two Enabled/Disabled switches. ConfigClick and FinishClick slide
 * between the pages through blockscreens. Each change of a switch writes its key through
 * StoreFitOption.
 */
#include "screens/AddBlock.h"

#include <cstdio>

#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/Button.h"
#include "gui/widgets/Label.h"
#include "gui/widgets/NewSettingsWidget.h"
#include "model/QuiltManager.h"
#include "screens/BlockScreens.h"
#include "view/View.h"

using gui::core::Rect;
using gui::widgets::Button;

namespace {

// The fitting keys hold 1 when the fit must not flip or rotate.
void StoreFitOption(const char* key, const std::string& shown) {
  // "Enabled" stores 0; any other text, "Disabled" included, stores 1.
  Glob::app->SetInt(key, shown == "Enabled" ? 0 : 1);
}

// Only a stored 1 reads as Disabled; 0 or any other value shows Enabled.
const char* FitOptionText(const char* key) { return Glob::app->ReadInt(key) == 1 ? "Disabled" : "Enabled"; }

}  // namespace

AddBlock::AddBlock() : Screen("AddBlock", Window), config1sw(nullptr), config2sw(nullptr) {}

AddBlock::~AddBlock() {}

void AddBlock::CreateScreen() {
  win.reset(new gui::widgets::Window(name, nullptr, Rect(0, 682, 768, 341), "Window"));
  Glob::ifmgr->AddScreen(this);
  new gui::widgets::Label(win.get(), "title.label", Rect(84, 20, 600, 30), "Select Block",
                          gui::widgets::Label::Center);
  AddBackAndHelpButtons(win.get())->sigClick.connect(this, &AddBlock::BackClick);
  new gui::widgets::BoldLabel(win.get(), "instructions.label", Rect(80, 50, 608, 30),
                              "Use an existing block or define a new one.", gui::widgets::Label::Center);
  // Each row becomes a main-page button whose sigClick is connected to the row's member, so a new
  // button needs only a new row and its handler.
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

  const int w = blockscreens::DisplayWidth();
  // The configuration title sits at w + 84, one page to the right of the main title's x of 84.
  new gui::widgets::Label(win.get(), "title2.label", Rect(Sint16(w + 84), 20, 600, 30),
                          "Pattern Fitting Configuration", gui::widgets::Label::Center);
  (new Button(win.get(), "helpright.but", Rect(1464, 18, 59, 59), "", Button::Help, 20, true, 0))
      ->sigClick.connect(Glob::ifmgr.get(), &InterfaceManager::DefaultHelpHandler);
  // config1sw, the flipping switch, sits at y 262, below the rotation switch at 192.
  config1sw = gui::widgets::NewSettingsWidget(swtype, win.get(), "config1.sw", Rect(790, 262, 410, 57),
                                              blockscreens::EnabledDisabled(), "Pattern Flipping While Fitting ", "");
  config1sw->sigStringChange.connect(this, &AddBlock::Config1Change);
  config2sw = gui::widgets::NewSettingsWidget(swtype, win.get(), "config2.sw", Rect(790, 192, 410, 57),
                                              blockscreens::EnabledDisabled(), "Pattern Rotation While Fitting ", "");
  config2sw->sigStringChange.connect(this, &AddBlock::Config2Change);
  AddSettingsWidget(config1sw);
  AddSettingsWidget(config2sw);
  (new Button(win.get(), "finishright.but", Rect(1405, 262, 117, 57), "Finished", Button::Standard, 20, true, 0))
      ->sigClick.connect(this, &AddBlock::FinishClick);
}

bool AddBlock::OnShow(bool) {
  // The click handlers index screenargs[0], so the screen refuses to show without exactly one
  // argument.
  if (screenargs.size() != 1) {
    printf("AddBlock::OnShow() screenargs.size() %zu, expecting 1 argument\n", screenargs.size());
    return false;
  }
  QuiltManager& quilt = *Glob::qmgr;
  // Only the first current block is kept; for example, three current blocks become just the first
  // one.
  if (quilt.curblocks.size() > 1) quilt.curblocks.resize(1);
  // Use Current Block is shown only when there is a current block for it to use.
  if (quilt.curblocks.empty())
    HideWidget("AddBlock.useblock.but", false);
  else
    ShowWidget("AddBlock.useblock.but", false);
  // The configuration button is hidden when GetAll("addblockpattern") returns nothing.
  if (Glob::ifmgr->GetAll("addblockpattern").empty())
    HideWidget("AddBlock.config.but", false);
  else
    ShowWidget("AddBlock.config.but", false);
  showzoombut = Glob::app->ReadInt("zoomlock") == 1;
  // Selecting the shown entry tells its listener, so both keys are written
  // back as 0 or 1 on every entry.
  blockscreens::SetChoice(config1sw, FitOptionText("blockfit.noflip"));
  blockscreens::SetChoice(config2sw, FitOptionText("blockfit.norotation"));
  RedrawView();
  return true;
}

void AddBlock::OnHide(bool) {
  // The view's zoom is saved each time the screen is left.
  if (Glob::view) Glob::view->SaveZoom();
}

bool AddBlock::OnBlit() {
  // Draws nothing and returns false unless zoomlock is 1 and a view exists.
  if (Glob::app->ReadInt("zoomlock") != 1 || !Glob::view) return false;
  Glob::view->DrawQuilt(Color(0x005AA0FFu), false);
  return true;
}

bool AddBlock::BackClick(Button*) {
  Glob::ifmgr->ShowScreen("QEditMain");
  return true;
}

bool AddBlock::UseBlockClick(Button*) {
  // With no current block the click is ignored, so none of the routes below runs without a block.
  if (Glob::qmgr->curblocks.empty()) return true;
  const std::string& kind = screenargs[0];
  // A "PicturePattern" argument opens its own screen; in PantographMode the Selector gets
  // "Pattern" and then the kind; otherwise it gets the kind and then "Select".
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
  // This shows an error instead of opening QSelect with an empty list.
  if (Glob::qmgr->blocks.empty())
    Glob::app->ErrorMessage("No blocks to select");
  else
    Glob::ifmgr->ShowScreen("QSelect", screenargs[0], "Block");
  return true;
}

bool AddBlock::ConfigClick(Button*) {
  // activescreen records which page is in view, and FinishClick reads it.
  activescreen = "Config";
  blockscreens::SlideToConfigPage(*this);
  // Both switches start inactive when the configuration page opens.
  for (gui::widgets::SettingsWidget* sw : {config1sw, config2sw}) sw->SetActive(false, true);
  showplusminus = false;
  RedrawView();
  return true;
}

bool AddBlock::FinishClick(Button*) {
  // Only a click on the configuration page slides back, so a repeated Finished cannot move the
  // children another page to the right.
  if (activescreen != "Config") return true;
  activescreen = "Main";
  blockscreens::SlideToMainPage(*this);
  RedrawView();
  return true;
}

int AddBlock::Config1Change(std::string newvalue, std::string) {
  // config1sw is the flipping switch, so it writes "blockfit.noflip".
  StoreFitOption("blockfit.noflip", newvalue);
  return 0;
}

int AddBlock::Config2Change(std::string newvalue, std::string) {
  StoreFitOption("blockfit.norotation", newvalue);
  return 0;
}
