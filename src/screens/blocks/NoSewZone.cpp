/*
 * Runs the no-sew set-up screen. It fits the View to the container block, lets touches toggle
 * picks through its NoSewPicks member, and opens the defining screens that make new blocks. Before
 * a defining screen opens, the block count is recorded. When this screen is shown again by back,
 * OnShow collects the new blocks instead of starting afresh, so earlier picks survive. Finished
 * turns the picks into no-sew marks, leaves the container as the only selected block and moves on
 * to the pattern selector.
 */
#include "screens/blocks/NoSewZone.h"

#include <cstdio>

#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/core/App.h"
#include "gui/widgets/Button.h"
#include "gui/widgets/Label.h"
#include "model/QuiltManager.h"
#include "screens/blocks/BlockScreens.h"
#include "view/View.h"

using gui::core::Rect;
using gui::widgets::Button;

NoSewZone::NoSewZone() : Screen("NoSewZone", Window) { showzoombut = showgridbut = true; }

NoSewZone::~NoSewZone() {}

void NoSewZone::CreateScreen() {
  win.reset(new gui::widgets::Window(name, nullptr, Rect(0, 682, 768, 341), "Window"));
  Glob::ifmgr->AddScreen(this);
  AddBackAndHelpButtons(win.get())->sigClick.connect(Glob::ifmgr.get(), &InterfaceManager::DefaultBackHandler);
  new gui::widgets::Label(win.get(), "title.label", Rect(84, 20, 600, 30), "No Sew Zone Setup",
                          gui::widgets::Label::Center);
  new gui::widgets::BoldLabel(win.get(), "instructions.label", Rect(80, 50, 608, 30),
                              "Please select the blocks you don't", gui::widgets::Label::Center);
  new gui::widgets::BoldLabel(win.get(), "instructions2.label", Rect(80, 80, 608, 30), "want to stitch over.",
                              gui::widgets::Label::Center);
  const struct {
    const char* name;
    Rect rect;
    const char* text;
    bool (NoSewZone::*click)(Button*);
  } buttons[] = {
      {"digitize.but", Rect(22, 122, 354, 57), "Mark on Quilt", &NoSewZone::DigitizeClick},
      {"trace.but", Rect(22, 192, 354, 57), "Trace on Quilt", &NoSewZone::TraceClick},
      {"manual.but", Rect(22, 262, 354, 57), "Enter Rectangle Manually", &NoSewZone::ManualClick},
      {"generatecontour.but", Rect(400, 122, 354, 57), "Create Pattern Contour", &NoSewZone::GenerateContourClick},
      {"loadfromcatalog.but", Rect(400, 192, 354, 57), "Load From Block Catalog", &NoSewZone::LoadFromCatalogClick},
  };
  // A button whose x is past the left column's 22 belongs to the right column and is aligned
  // there.
  for (const auto& b : buttons) {
    Button* button = new Button(win.get(), b.name, b.rect, b.text, mbtype, 20, true, 0);
    button->sigClick.connect(this, b.click);
    if (b.rect.x > 22) blockscreens::AlignRightColumn(button);
  }
  (new Button(win.get(), "finished.but", Rect(637, 262, 117, 57), "Finished", Button::Standard, 20, true, 0))
      ->sigClick.connect(this, &NoSewZone::FinishClick);
}

bool NoSewZone::OnShow(bool back) {
  QuiltManager& quilt = *Glob::qmgr;
  // Exactly one selected block, the container, is required. With none or several, the screen
  // refuses to show.
  if (quilt.curblocks.size() != 1) {
    puts("NoSewZone::OnShow() curblocks.size() is not 1! this shouldn't happen");
    return false;
  }
  printf("NoSewZone::OnShow() blockssizebefore: %d  Glob::qmgr->blocks.size(): %zu\n", picks.blockssizebefore,
         quilt.blocks.size());
  // Only a back return with a count pending skips the reset below. A back return with nothing
  // pending, or a forward show, starts the set-up again and drops all picks.
  if (back && picks.CollectNewBlocks()) {
    puts("NoSewZone::OnShow() Backpressed, means we came from Contour screen, add the blocks that were created.");
    RedrawView();
    return true;
  }
  BlockManager& container = *quilt.curblocks[0];
  // The contour button is offered only when some quilt pattern has a point inside the container.
  if (HoldsPattern(container))
    ShowWidget("NoSewZone.generatecontour.but", false);
  else
    HideWidget("NoSewZone.generatecontour.but", false);
  picks.Start();
  // The container's transformed points and bounds must be current before the View fits itself to
  // its box: origin minx, miny, width maxx minus minx, height maxy minus miny.
  container.CalcTrans(0);
  if (Glob::view)
    Glob::view->CalcDisplay(container.minx, container.miny, container.maxx - container.minx,
                            container.maxy - container.miny, true, 10);
  RedrawView();
  return true;
}

bool NoSewZone::OnMouseButtonDown(const SDL_MouseButtonEvent* button) {
  // Toggle needs a selected block to search around. Without one, the touch is still consumed.
  if (Glob::qmgr->curblocks.empty()) {
    puts("NoSewZone::OnMouseButtonDown() curblocks.size() is 0, shouldnt' be allowed in this screen without a current "
         "block");
    return true;
  }
  if (picks.Toggle(button->x, button->y)) RedrawView();
  return true;
}

void NoSewZone::DefineBlock(const std::string& way) {
  picks.ExpectNewBlocks();
  blockscreens::ShowBlockWay(way, screenargs);
}

bool NoSewZone::DigitizeClick(Button*) {
  DefineBlock("digitize");
  return true;
}

bool NoSewZone::TraceClick(Button*) {
  DefineBlock("trace");
  return true;
}

bool NoSewZone::ManualClick(Button*) {
  DefineBlock("manual");
  return true;
}

bool NoSewZone::GenerateContourClick(Button*) {
  picks.ExpectNewBlocks();
  Glob::ifmgr->ShowScreen("Contour", "Block");
  return true;
}

// A catalog block goes on with the library browser and never comes back here.
bool NoSewZone::LoadFromCatalogClick(Button*) {
  // Unlike the other ways, no block count is recorded, so a later back return collects nothing.
  blockscreens::ShowBlockWay("loadfromcatalog", screenargs);
  return true;
}

bool NoSewZone::FinishClick(Button*) {
  puts("NoSewZone::FinishClick()");
  picks.MarkPicked();
  QuiltManager& quilt = *Glob::qmgr;
  // The selection is emptied before the container is selected again, so the selector opens with
  // only the container current. If Start found no selected block, the selection stays empty.
  quilt.curblocks.clear();
  if (picks.containerblock) quilt.SetCurrentBlock(picks.containerblock);
  // The first screen argument, when given, passes on to the selector; otherwise it gets "Select".
  Glob::ifmgr->ShowScreen("Selector", "Pattern", screenargs.empty() ? "Select" : screenargs[0]);
  return true;
}

bool NoSewZone::OnBlit() {
  View* view = Glob::view.get();
  if (!view) return true;
  QuiltManager& quilt = *Glob::qmgr;
  std::vector<KeptPicture::Item> items;
  picks.AddFills(items);
  // Fills go first, then every block outline, then the patterns, then the picks' outlines again in
  // their own colour, so the picks stand out over the plain block outlines.
  for (const BlockManagerPtr& block : quilt.blocks) view->AddObjectItems(items, *block, Color(0x000000FFu), 1);
  for (const PatternManagerPtr& pattern : quilt.patterns) view->AddObjectItems(items, *pattern, Color(0x005AA0FFu), 3);
  for (const BlockManagerPtr& block : picks.curblocks) view->AddObjectItems(items, *block, Color(0xFF0000FFu), 1);
  view->DrawKept(std::move(items));
  return true;
}
