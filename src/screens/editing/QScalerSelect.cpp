// The modify screen's select and generator buttons and its clip settings page.
#include <algorithm>
#include <cctype>
#include <cstdio>

#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/core/App.h"
#include "gui/widgets/SettingsWidget.h"
#include "model/QuiltManager.h"
#include "screens/editing/QScaler.h"
#include "view/View.h"

namespace {

// The screens that edit a generated pattern. The name comes from files (the
// pattern's generator or display name), so nothing else is run.
const char* const kGeneratorScreens[] = {"EffectArc",     "EffectBaptistFan", "EffectDoubleSpiral", "EffectPolyline",
                                         "EffectRays",    "EffectSpiral",     "EffectStar",         "CAPFancyStar",
                                         "CAPPointySpiral", "CAPSpirograph",  "CAPWarpedMesh"};

// The match is exact and case-sensitive, so any name not in the list is refused, including an
// empty one or a name with digits left in it.
bool IsGeneratorScreen(const std::string& screenname) {
  return std::find(std::begin(kGeneratorScreens), std::end(kGeneratorScreens), screenname) !=
         std::end(kGeneratorScreens);
}

// Keeps only the alphabetic characters, so "Star2" gives "Star". Each char is cast to unsigned
// char because std::isalpha is undefined for negative values other than EOF.
std::string LettersOf(const std::string& text) {
  std::string letters;
  for (char c : text)
    if (std::isalpha(static_cast<unsigned char>(c))) letters += c;
  return letters;
}

}  // namespace

// The scaler type decides whether the select modal picks patterns or blocks. After it returns, the
// screen refreshes, MoveClick runs only while the screen is on its main page (offset 0), and the
// undo stack is emptied, so undo cannot cross into the earlier selection.
bool QScaler::SwitchClick(gui::widgets::Button*) {
  UnsetAllBold();
  ShowEffectButton();
  QuiltManager& quilt = *Glob::qmgr;
  if (scalertype == Pattern) {
    // Any group is split before the modal runs. A group is rebuilt below only when two or more
    // patterns end up current.
    quilt.UnGroupCurPMs();
    const std::vector<std::string> before = quilt.GetCurrentPatternINames();
    Glob::ifmgr->RunModalArgs("QSelectModal", nullptr, "PatternMultiSARef", "Modify Pattern",
                              "Select pattern(s) to modify", "by touching one of their points.");
    // An empty pattern list after the modal means nothing was picked, so the names saved before it
    // are selected again.
    if (quilt.curpats.empty()) quilt.SetCurrentPatterns(before);
    if (quilt.curpats.size() >= 2) {
      // GroupCurPMs runs with no current blocks, and refblock holds them meanwhile. Both copies
      // must stay in this order, or the blocks would be lost or grouped too.
      refblock = quilt.curblocks;
      quilt.curblocks.clear();
      quilt.GroupCurPMs();
      quilt.curblocks = refblock;
    }
  } else {
    const std::vector<std::string> before = quilt.GetCurrentBlockINames();
    Glob::ifmgr->RunModalArgs("QSelectModal", nullptr, "Block", "Modify Block", "Select a block to modify",
                              "by touching one of its points.");
    // Block mode restores the old blocks only when neither patterns nor blocks are current.
    if (quilt.curpats.empty() && quilt.curblocks.empty()) quilt.SetCurrentBlocks(before);
  }
  UpdateClick(nullptr);
  if (screenoffset == 0) MoveClick(nullptr);
  quilt.ClearUndoStack();
  incremental = false;
  UpdateLabels();
  RedrawView();
  return true;
}

bool QScaler::EffectClick(gui::widgets::Button*) {
  PointManager* item = EditedItem();
  if (!item) return true;
  // An item with no effect type gets its screen name from the letters of its own name.
  const std::string screenname = item->effecttype.empty() ? LettersOf(item->GetName()) : item->GetEffectScreenName();
  printf("QScaler::EffectClick() Attempting to run effect screen: '%s'\n", screenname.c_str());
  if (!IsGeneratorScreen(screenname)) {
    printf("QScaler::EffectClick() '%s' is no generator screen, nothing run\n", screenname.c_str());
    return true;
  }
  Glob::ifmgr->RunModal(screenname, nullptr, std::vector<std::string>());
  RedrawView();
  return true;
}

// --- the clip settings page ---

bool QScaler::ConfigClick(gui::widgets::Button*) {
  // The settings page is shown by shifting every child one display width, with zoom, keypad and
  // measuring turned off.
  curzoomstate = ZoomOff;
  activescreen = "Config";
  HideWidget("QScaler.title.label", false);
  showkeypad = showauxkeypad = false;
  HideWidget("QScaler.left.arrow", false);
  HideWidget("QScaler.right.arrow", false);
  measureon = showmeasurebut = false;
  UnsetAllBold();
  UpdateLabels();
  // Block mode shows config1sw and config2sw, both inactive. Pattern mode shows only config3sw,
  // active, and turns the plus/minus control on.
  const bool block = scalertype == Block;
  SetTextWidget("QScaler.title2.label",
                block ? "Pattern Loss Limit Configuration" : "Block Pattern Input Configuration", false);
  for (gui::widgets::SettingsWidget* sw : {config1sw, config2sw}) {
    sw->SetActive(false, false);
    sw->SetVisible(block, false);
  }
  config3sw->SetActive(!block, false);
  config3sw->SetVisible(!block, false);
  showplusminus = !block;
  subscreen = block ? "BlockConfig" : "PatternConfig";
  // FinishClick undoes exactly this shift and offset, so the two calls must stay paired.
  win->MoveChildren(Screen::DisplayWidth(), 0, true);
  screenoffset = -Screen::DisplayWidth();
  RedrawView();
  return true;
}

bool QScaler::FinishClick(gui::widgets::Button*) {
  // Only the Config page is undone, so a second call cannot shift the children back twice.
  if (activescreen != "Config") return true;
  activescreen = "Main";
  win->MoveChildren(-Screen::DisplayWidth(), 0, true);
  ShowWidget("QScaler.title.label", false);
  showkeypad = showplusminus = false;
  showmeasurebut = true;
  screenoffset = 0;
  RedrawView();
  subscreen = scalertype == Pattern ? "Pattern" : "Block";
  ShowWidget("QScaler.right.arrow", false);
  return true;
}

int QScaler::Config1Change(std::string newval, std::string) {
  // "Enabled" stores -1, and any other value stores 1.
  Glob::app->SetInt("clipoffpromptdisabled", newval == "Enabled" ? -1 : 1);
  return 0;
}

// The new value is stored as given, and the other arguments are ignored.
int QScaler::Config2Change(float newval, float, bool) {
  Glob::app->SetFloat("clipping.patternlosspercent", newval);
  return 0;
}

int QScaler::Config3Change(std::string newval, std::string) {
  Glob::app->SetInt("anotherblockpatterndisabled", newval == "Enabled" ? -1 : 1);
  return 0;
}
