#pragma once
#include <string>
#include <vector>

#include "model/BlockManager.h"
#include "screens/base/ConfigPage.h"
#include "screens/base/Screen.h"

namespace gui {
namespace widgets {
class Button;
class SettingsWidget;
}  // namespace widgets
}  // namespace gui

// What the block screens share: the rules they apply to a block's outline,
// the ways to a new outline and the pattern-fitting configuration page.
namespace blockscreens {

// The configuration-page helpers, under the name the block screens know.
using configpage::EnabledDisabled;
using configpage::SlideToConfigPage;
using configpage::SlideToMainPage;

// Its outline has a list with at least three points: one that can be drawn
// filled or hold patterns.
bool HasOutline(BlockManager& block);

// A way to a new block's outline, named like its button on the screens that
// offer them ("digitize", "trace", "manual", "loadfromcatalog"), opened with
// the purpose word (left out when `purpose` is empty).
void ShowBlockWay(const std::string& way, const std::vector<std::string>& purpose);

// A menu button of a screen's right-hand column: its text stands right
// unless menu buttons are plain.
void AlignRightColumn(gui::widgets::Button* button);

}  // namespace blockscreens

// A block screen with the "Pattern Fitting Configuration" page one display
// width right of its main page: the flip and rotation switches of fitting a
// pattern into a block, stored as "blockfit.noflip" and
// "blockfit.norotation" (1 when the fit must not flip, or rotate).
class BlockFittingScreen : public Screen {
 public:
  bool ConfigClick(gui::widgets::Button* but);
  // Back to the main page; nothing unless on the configuration page.
  bool FinishClick(gui::widgets::Button* but);
  int Config1Change(std::string newvalue, std::string oldvalue);
  int Config2Change(std::string newvalue, std::string oldvalue);

  gui::widgets::SettingsWidget* config1sw;
  gui::widgets::SettingsWidget* config2sw;
  // The page on show: "Config" or "Main".
  std::string activescreen;

 protected:
  BlockFittingScreen(const std::string& name);
  // The page's title, help, "config1.sw", "config2.sw" and "finishright.but".
  void CreateFittingPage();
  // Shows the stored keys on the switches: "Disabled" for a stored 1, or
  // with `fromone` for any value from 1 up. The switches store them back
  // as 0 or 1.
  void ShowFittingKeys(bool fromone);
};
