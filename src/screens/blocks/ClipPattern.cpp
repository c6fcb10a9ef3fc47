/*
 * Clips the selected patterns to the selected container block for good, after the operator picks
 * blocks inside it not to sew over. OnShow checks for one current block with an outline. When
 * returning from a block-making screen with new blocks collected, it only redraws. Otherwise it
 * starts a fresh pick session, snapshots curpats into clippats and fits the view to the container.
 * Touches toggle picks, and each block-making button tells picks to expect new blocks before
 * opening its screen. Finished marks the picks, clips clippats to the picks' container through
 * ClipForGood and resets the pick count.
 */
#include "screens/blocks/ClipPattern.h"

#include <algorithm>
#include <cstdio>

#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/core/App.h"
#include "gui/widgets/Button.h"
#include "gui/widgets/Label.h"
#include "model/QuiltManager.h"
#include "screens/blocks/BlockScreens.h"
#include "screens/blocks/NoSewPicks.h"
#include "view/View.h"

using gui::core::Rect;
using gui::widgets::Button;

// Each pattern gets the block's IName as its clip reference, is flagged tainted, is recalculated
// with CalcTrans(0) and then committed with CommitTrans. The block itself is only read for its
// name, and an empty list changes nothing.
void ClipForGood(const std::vector<PatternManagerPtr>& patterns, BlockManager& block) {
  const std::string iname = block.GetIName();
  for (const PatternManagerPtr& pattern : patterns) {
    pattern->clipToBlock = iname;
    pattern->tainted = true;
    pattern->CalcTrans(0);
    pattern->CommitTrans();
  }
}

ClipPattern::ClipPattern() : Screen("ClipPattern", Window) { showzoombut = showgridbut = true; }

ClipPattern::~ClipPattern() {}

void ClipPattern::CreateScreen() {
  win.reset(new gui::widgets::Window(name, nullptr, Rect(0, 682, 768, 341), "Window"));
  Glob::ifmgr->AddScreen(this);
  gui::widgets::Window* w = win.get();
  new gui::widgets::Label(w, "title.label", Rect(84, 20, 600, 30), "Clip Pattern(s)", gui::widgets::Label::Center);
  (new Button(w, "back.but", Rect(20, 18, 59, 59), "", Button::Back, 20, true, 0))
      ->sigClick.connect(Glob::ifmgr.get(), &InterfaceManager::DefaultBackHandler);
  (new Button(w, "help.but", Rect(696, 18, 59, 59), "", Button::Help, 20, true, 0))
      ->sigClick.connect(this, &ClipPattern::BackHandler);
  new gui::widgets::BoldLabel(w, "instructions.label", Rect(80, 50, 608, 30), "Please select the blocks you don't",
                              gui::widgets::Label::Center);
  new gui::widgets::BoldLabel(w, "instructions2.label", Rect(80, 80, 608, 30), "want to stitch over.",
                              gui::widgets::Label::Center);
  // One row per block-making way, each with its own rectangle, text and handler; the loop below
  // creates them in this order.
  const struct {
    const char* name;
    Rect rect;
    const char* text;
    bool (ClipPattern::*click)(Button*);
  } buttons[] = {
      {"digitize.but", Rect(22, 122, 354, 57), "Mark Block on Quilt", &ClipPattern::DigitizeClick},
      {"manual.but", Rect(22, 192, 354, 57), "Enter Block Rectangle Manaully", &ClipPattern::ManualClick},
      {"generatecontour.but", Rect(22, 262, 354, 57), "Create Pattern Contour Block",
       &ClipPattern::GenerateContourClick},
  };
  for (const auto& b : buttons)
    (new Button(w, b.name, b.rect, b.text, mbtype, 20, true, 0))->sigClick.connect(this, b.click);
  (new Button(w, "finished.but", Rect(637, 262, 117, 57), "Finished", Button::Standard, 20, true, 0))
      ->sigClick.connect(this, &ClipPattern::FinishedClick);
}

bool ClipPattern::OnShow(bool back) {
  QuiltManager& quilt = *Glob::qmgr;
  printf("ClipPattern::OnShow() backpressed: %s  curpats.size(): %zu  curblocks.size(): %zu\n",
         back ? "true" : "false", quilt.curpats.size(), quilt.curblocks.size());
  if (quilt.curblocks.size() != 1) {
    printf("ClipPattern::OnShow() curblocks.size() is not 1! this shouldn't happen\n");
    return false;
  }
  // An outline of fewer than three points encloses nothing to clip to.
  if (!blockscreens::HasOutline(*quilt.curblocks[0])) {
    printf("ClipPattern::OnShow() the block has no outline to clip to\n");
    return false;
  }
  printf("ClipPattern::OnShow() blockssizebefore: %d Glob::qmgr->blocks.size(): %zu\n", picks.blockssizebefore,
         quilt.blocks.size());
  // When back is true and CollectNewBlocks returns true, the show ends here: the earlier picks,
  // clippats and view fit are kept. Any other show falls through and resets all three.
  if (back && picks.CollectNewBlocks()) {
    printf("ClipPattern::OnShow() Backpressed, add the blocks that were created.\n");
    RedrawView();
    return true;
  }
  BlockManager& container = *quilt.curblocks[0];
  // The contour button is offered only when the container holds a pattern.
  if (HoldsPattern(container))
    ShowWidget("ClipPattern.generatecontour.but", false);
  else
    HideWidget("ClipPattern.generatecontour.but", false);
  // Starts the pick session before the snapshot; clippats stays fixed until the next fresh show,
  // even if curpats changes meanwhile.
  picks.Start();
  clippats = quilt.curpats;
  printf("OnShow clippats.size(): %zu\n", clippats.size());
  // Fits the view to the container's bounds, e.g. minx 2 and maxx 12 give a width of 10.
  if (Glob::view)
    Glob::view->CalcDisplay(container.minx, container.miny, container.maxx - container.minx,
                            container.maxy - container.miny, true, 10);
  RedrawView();
  return true;
}

bool ClipPattern::OnMouseButtonDown(const SDL_MouseButtonEvent* button) {
  // Redraws only when Toggle reports a change; the touch counts as handled either way.
  if (picks.Toggle(button->x, button->y)) RedrawView();
  return true;
}

bool ClipPattern::DigitizeClick(Button*) {
  // Pairs with CollectNewBlocks in OnShow's back path, which collects the blocks made on the
  // screen opened here.
  picks.ExpectNewBlocks();
  Glob::ifmgr->ShowScreen("BlockDigitize", "ClipPattern");
  return true;
}

bool ClipPattern::ManualClick(Button*) {
  picks.ExpectNewBlocks();
  Glob::ifmgr->ShowScreen("BlockEnterRect", "ClipPattern");
  return true;
}

bool ClipPattern::GenerateContourClick(Button*) {
  picks.ExpectNewBlocks();
  // The contour screen is given "Block", not this screen's name as the other two are.
  Glob::ifmgr->ShowScreen("Contour", "Block");
  return true;
}

bool ClipPattern::FinishedClick(Button*) {
  // Picks are marked before the clip. With no container block the clip is skipped, but the count
  // reset and the return to the quilt editor still happen.
  picks.MarkPicked();
  if (picks.containerblock) ClipForGood(clippats, *picks.containerblock);
  picks.blockssizebefore = -1;
  Glob::ifmgr->ShowScreen("QEditMain");
  return true;
}

bool ClipPattern::BackHandler(Button*) {
  Glob::ifmgr->ShowScreen("QEditMain");
  return true;
}

bool ClipPattern::OnBlit() {
  View* view = Glob::view.get();
  QuiltManager& quilt = *Glob::qmgr;
  // Nothing is drawn without a view or a container block.
  if (!view || !picks.containerblock) return true;
  // Push order: the container's green fill, the patterns to clip in red, the paint outside the
  // container, picked blocks filled pink, unpicked block outlines in black, picked outlines in
  // red, then all other patterns in blue.
  std::vector<KeptPicture::Item> items;
  AddOutlineFill(items, *picks.containerblock, Color(192, 255, 192));
  for (const PatternManagerPtr& p : clippats) view->AddObjectItems(items, *p, Color(0xFF0000FFu), 3);
  AddPaintOutside(items, *picks.containerblock);
  for (const BlockManagerPtr& b : picks.curblocks) AddOutlineFill(items, *b, Color(255, 192, 192));
  for (const BlockManagerPtr& b : quilt.blocks)
    if (!picks.IsPicked(b.get())) view->AddObjectItems(items, *b, Color(0x000000FFu), 1);
  for (const BlockManagerPtr& b : picks.curblocks) view->AddObjectItems(items, *b, Color(0xFF0000FFu), 1);
  for (const PatternManagerPtr& p : quilt.patterns)
    if (std::find(clippats.begin(), clippats.end(), p) == clippats.end())
      view->AddObjectItems(items, *p, Color(0x005AA0FFu), 3);
  view->DrawKept(std::move(items));
  return true;
}
