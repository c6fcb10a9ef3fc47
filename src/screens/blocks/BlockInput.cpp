/*
 * Offers the ways of defining a new block and sends the operator to the matching screen through
 * blockscreens::ShowBlockWay, passing the show arguments on. OnShow requires exactly one argument.
 * It then enables or disables each way with a two-line reason: marking and tracing need connected
 * motors or developer mode, contouring needs a pattern, and selecting an existing block needs a
 * block type and existing blocks. The fitting configuration page comes from BlockFittingScreen,
 * and its switches are reloaded from settings on every show.
 */
#include "screens/blocks/BlockInput.h"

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

BlockInput::BlockInput() : BlockFittingScreen("BlockInput") {}

BlockInput::~BlockInput() {}

void BlockInput::CreateScreen() {
  win.reset(new gui::widgets::Window(name, nullptr, Rect(0, 682, 768, 341), "Window"));
  Glob::ifmgr->AddScreen(this);
  AddBackAndHelpButtons(win.get())->sigClick.connect(Glob::ifmgr.get(), &InterfaceManager::DefaultBackHandler);
  new gui::widgets::Label(win.get(), "title.label", Rect(84, 20, 600, 30), "New Block", gui::widgets::Label::Center);
  new gui::widgets::BoldLabel(win.get(), "instructions.label", Rect(80, 50, 608, 30),
                              "How do you want to define the block?", gui::widgets::Label::Center);
  // Rows at x 22 form the left column and rows at x 400 the right one. One loop creates and
  // connects them all.
  const struct {
    const char* name;
    Rect rect;
    const char* text;
    bool (BlockInput::*click)(Button*);
  } buttons[] = {
      {"digitize.but", Rect(22, 122, 354, 57), "Mark on Quilt", &BlockInput::DigitizeClick},
      {"trace.but", Rect(22, 192, 354, 57), "Trace on Quilt", &BlockInput::TraceClick},
      {"manual.but", Rect(22, 262, 354, 57), "Enter Rectangle Manually", &BlockInput::ManualClick},
      {"selectexisting.but", Rect(400, 122, 354, 57), "Select Existing Block", &BlockInput::SelectExistingClick},
      {"generatecontour.but", Rect(400, 192, 354, 57), "Create Pattern Contour", &BlockInput::GenerateContourClick},
      {"loadfromcatalog.but", Rect(400, 262, 354, 57), "Load From Block Catalog", &BlockInput::LoadFromCatalogClick},
  };
  for (const auto& b : buttons) {
    Button* button = new Button(win.get(), b.name, b.rect, b.text, mbtype, 20, true, 0);
    button->sigClick.connect(this, b.click);
    // Only the right-column buttons get right alignment, and only for non-standard button styles.
    if (b.rect.x > 22) blockscreens::AlignRightColumn(button);
  }
  (new Button(win.get(), "config.but", Rect(630, 18, 59, 59), "", Button::Config, 20, true, 0))
      ->sigClick.connect(this, &BlockInput::ConfigClick);
  // The fitting page's widgets are added to the window created above.
  CreateFittingPage();
}

void BlockInput::Allow(const std::string& child, bool allowed, const std::string& line1, const std::string& line2) {
  if (allowed)
    EnableButton("BlockInput." + child, false);
  else
    DisableButton("BlockInput." + child, line1, line2, false);
}

bool BlockInput::OnShow(bool) {
  // The single argument is the block's purpose. Any other count refuses the show.
  if (screenargs.size() != 1) {
    printf("BlockInput::OnShow() screenargs.size(): %zu  Expecting 1 argument\n", screenargs.size());
    return false;
  }
  activescreen = "Main";
  MoveScreenOffsetTo(0, 10, true);
  // Passing true makes stored values above 1 also show as Disabled.
  ShowFittingKeys(true);
  // The configuration button appears only when "addblockpattern" is set.
  if (Glob::ifmgr->GetAll("addblockpattern").empty())
    HideWidget("BlockInput.config.but", false);
  else
    ShowWidget("BlockInput.config.but", false);
  // Developer mode opens marking and tracing even with no motors connected.
  const bool needle = MotorsConnected() || Glob::app->developer;
  Allow("digitize.but", needle, "Motors are not connected.", "There may be communication error(s).");
  Allow("trace.but", needle, "Motors are not connected", "There may be communication error(s).");
  const QuiltManager& quilt = *Glob::qmgr;
  Allow("generatecontour.but", !quilt.patterns.empty(), "There is no pattern to contour.", "");
  // With no block type set (a standard block), selecting an existing block is always refused.
  // Otherwise it needs at least one block in the quilt.
  const bool standard = Glob::ifmgr->GetAll("blocktype").empty();
  if (standard)
    Allow("selectexisting.but", false, "This option is not valid for Standard Block.", "");
  else
    Allow("selectexisting.but", !quilt.blocks.empty(), "There is no block to select.", "");
  showzoombut = Screen::ZoomLocked();
  return true;
}

void BlockInput::OnHide(bool) {
  if (Glob::view) Glob::view->SaveZoom();
}

bool BlockInput::OnBlit() {
  // Unless zoom is locked, nothing is drawn and false is returned.
  if (!Screen::ZoomLocked() || !Glob::view) return false;
  Glob::view->DrawQuilt(Color(0x005AA0FFu), false);
  return true;
}

bool BlockInput::DigitizeClick(Button*) {
  blockscreens::ShowBlockWay("digitize", screenargs);
  return true;
}

bool BlockInput::TraceClick(Button*) {
  blockscreens::ShowBlockWay("trace", screenargs);
  return true;
}

bool BlockInput::ManualClick(Button*) {
  blockscreens::ShowBlockWay("manual", screenargs);
  return true;
}

bool BlockInput::LoadFromCatalogClick(Button*) {
  blockscreens::ShowBlockWay("loadfromcatalog", screenargs);
  return true;
}

bool BlockInput::SelectExistingClick(Button*) {
  // Clipping and no-sew-zone types open the selector with their own first argument. Any other type
  // is only logged, and the screen stays.
  const std::string blocktype = Glob::ifmgr->GetAll("blocktype");
  if (blocktype == "clipping")
    Glob::ifmgr->ShowScreen("QSelect", "ClipBlock", "Block");
  else if (blocktype == "nosewzone")
    Glob::ifmgr->ShowScreen("QSelect", "NoSewZoneBlock", "Block");
  else
    printf("BlockInput::SelectExistingClick() Unknown state, blocktype is not recognized, set to: '%s'\n",
           blocktype.c_str());
  return true;
}

bool BlockInput::GenerateContourClick(Button*) {
  const QuiltManager& quilt = *Glob::qmgr;
  // Contour opens only when fewer patterns are current than exist. For example, 3 patterns with
  // all 3 current does nothing.
  if (quilt.curpats.size() < quilt.patterns.size()) Glob::ifmgr->ShowScreen("Contour", "Block", screenargs[0]);
  return true;
}

