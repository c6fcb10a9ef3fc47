/*
 * Holds the helpers shared by the block-definition screens and the fitting configuration page that
 * BlockInput builds on. ShowBlockWay turns a chosen way into a screen name and arguments.
 * BlockFittingScreen builds two Enabled/Disabled switches and loads them from the
 * "blockfit.noflip" and "blockfit.norotation" settings. It writes 0 or 1 back when a switch
 * changes, and moves between pages with ConfigClick and FinishClick, tracked in activescreen.
 */
#include "screens/blocks/BlockScreens.h"

#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/core/App.h"
#include "gui/widgets/Button.h"
#include "app/DideveRid.h"
#include "gui/widgets/Label.h"
#include "gui/widgets/NewSettingsWidget.h"
#include "gui/widgets/SettingsWidget.h"
#include "view/View.h"
#include "gui/widgets/Window.h"

namespace blockscreens {

// The transform is recalculated first. An outline needs at least three transformed points in its
// first ring.
bool HasOutline(BlockManager& block) {
  block.CalcTrans(0);
  return !block.pointstran.empty() && block.pointstran[0].size() >= 3;
}

// The purpose follows any screen-specific arguments, and "Trace" goes last. For example, trace
// with {"Block"} gives BlockDigitize {"Block","Trace"}. Catalog loading gives Selector
// {"Block","Select","Block"}, and manual gives BlockEnterRect {"Block"}.
void ShowBlockWay(const std::string& way, const std::vector<std::string>& purpose) {
  std::vector<std::string> args;
  std::string screen = "BlockDigitize";
  if (way == "manual") screen = "BlockEnterRect";
  if (way == "loadfromcatalog") {
    screen = "Selector";
    args = {"Block", "Select"};
  }
  args.insert(args.end(), purpose.begin(), purpose.end());
  if (way == "trace") args.push_back("Trace");
  Glob::ifmgr->ShowScreen(screen, args);
}

void AlignRightColumn(gui::widgets::Button* button) {
  // Standard buttons keep their default alignment.
  if (Screen::mbtype != gui::widgets::Button::Standard) button->SetAlignment(gui::widgets::Button::Right);
}

}  // namespace blockscreens

BlockFittingScreen::BlockFittingScreen(const std::string& screenname)
    : Screen(screenname, Window), config1sw(nullptr), config2sw(nullptr) {}

// Needs win to exist already, so it is called at the end of CreateScreen. The page title is placed
// one display width right of the main title.
void BlockFittingScreen::CreateFittingPage() {
  using gui::core::Rect;
  using gui::widgets::Button;
  gui::widgets::Window* w = win.get();
  new gui::widgets::Label(w, "title2.label", Rect(Sint16(Screen::DisplayWidth() + 84), 20, 600, 30),
                          "Pattern Fitting Configuration", gui::widgets::Label::Center);
  (new Button(w, "helpright.but", Rect(1464, 18, 59, 59), "", Button::Help, 20, true, 0))
      ->sigClick.connect(Glob::ifmgr.get(), &InterfaceManager::DefaultHelpHandler);
  config1sw = gui::widgets::NewSettingsWidget(swtype, w, "config1.sw", Rect(790, 262, 410, 57),
                                              blockscreens::EnabledDisabled(), "Pattern Flipping While Fitting ", "");
  config1sw->sigStringChange.connect(this, &BlockFittingScreen::Config1Change);
  config2sw = gui::widgets::NewSettingsWidget(swtype, w, "config2.sw", Rect(790, 192, 410, 57),
                                              blockscreens::EnabledDisabled(), "Pattern Rotation While Fitting ", "");
  config2sw->sigStringChange.connect(this, &BlockFittingScreen::Config2Change);
  AddSettingsWidget(config1sw);
  AddSettingsWidget(config2sw);
  (new Button(w, "finishright.but", Rect(1405, 262, 117, 57), "Finished", Button::Standard, 20, true, 0))
      ->sigClick.connect(this, &BlockFittingScreen::FinishClick);
}

// A stored 1 shows as Disabled, and so does any value above 1 when fromone is set; everything else
// shows Enabled. For example, a stored 2 reads Disabled with fromone and Enabled without it.
void BlockFittingScreen::ShowFittingKeys(bool fromone) {
  auto shown = [fromone](const char* key) {
    const int stored = Glob::app->ReadInt(key);
    return stored == 1 || (fromone && stored > 1) ? "Disabled" : "Enabled";
  };
  gui::widgets::SelectChoice(config1sw, shown("blockfit.noflip"));
  gui::widgets::SelectChoice(config2sw, shown("blockfit.norotation"));
}

bool BlockFittingScreen::ConfigClick(gui::widgets::Button*) {
  activescreen = "Config";
  blockscreens::SlideToConfigPage(*this);
  // Both switches get SetActive(false, true), whereas the digitizing screen passes true for its
  // switch.
  for (gui::widgets::SettingsWidget* sw : {config1sw, config2sw}) sw->SetActive(false, true);
  showplusminus = false;
  RedrawView();
  return true;
}

bool BlockFittingScreen::FinishClick(gui::widgets::Button*) {
  // Ignored unless the configuration page is active.
  if (activescreen != "Config") return true;
  activescreen = "Main";
  blockscreens::SlideToMainPage(*this);
  RedrawView();
  return true;
}

int BlockFittingScreen::Config1Change(std::string newvalue, std::string) {
  // Writes 0 for Enabled and 1 otherwise, the 1 that ShowFittingKeys reads back as Disabled.
  Glob::app->SetInt("blockfit.noflip", newvalue == "Enabled" ? 0 : 1);
  return 0;
}

int BlockFittingScreen::Config2Change(std::string newvalue, std::string) {
  Glob::app->SetInt("blockfit.norotation", newvalue == "Enabled" ? 0 : 1);
  return 0;
}
