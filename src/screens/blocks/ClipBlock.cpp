/*
 * Previews and commits the clip of the current patterns against the single current block. OnShow
 * requires exactly one current block with an outline, reads "blocktype" from the context into a
 * member and fits the view to the current selection. OnBlit and FinishedClick both branch on that
 * stored value: "clipping" keeps what lies inside the block, "nosewzone" keeps what lies outside.
 * Any other value draws nothing and commits only the clearing of every block's no-sew flag. Both
 * commit paths go through ClipForGood, and Discard and Finished both end on the quilt editor.
 */
#include "screens/blocks/ClipBlock.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/core/App.h"
#include "gui/widgets/Button.h"
#include "gui/widgets/Label.h"
#include "model/QuiltManager.h"
#include "screens/blocks/BlockScreens.h"
#include "screens/blocks/ClipPattern.h"
#include "screens/blocks/NoSewPicks.h"
#include "view/View.h"

using gui::core::Rect;
using gui::widgets::Button;

namespace {

// Sum of GetLength over the patterns, 0 for an empty list; used only to log the length before and
// after clipping.
float TotalLength(const std::vector<PatternManagerPtr>& patterns) {
  float total = 0;
  for (const PatternManagerPtr& p : patterns) total += p->GetLength();
  return total;
}

}  // namespace

ClipBlock::ClipBlock() : Screen("ClipBlock", Window) { showzoombut = showgridbut = true; }

ClipBlock::~ClipBlock() {}

void ClipBlock::CreateScreen() {
  win.reset(new gui::widgets::Window(name, nullptr, Rect(0, 682, 768, 341), "Window"));
  Glob::ifmgr->AddScreen(this);
  gui::widgets::Window* w = win.get();
  new gui::widgets::Label(w, "title.label", Rect(84, 20, 600, 30), "Clip Block Preview", gui::widgets::Label::Center);
  (new Button(w, "back.but", Rect(20, 18, 59, 59), "", Button::Back, 20, true, 0))
      ->sigClick.connect(Glob::ifmgr.get(), &InterfaceManager::DefaultBackHandler);
  (new Button(w, "help.but", Rect(696, 18, 59, 59), "", Button::Help, 20, true, 0))
      ->sigClick.connect(this, &ClipBlock::DiscardClick);
  new gui::widgets::BoldLabel(w, "instructions.label", Rect(80, 50, 608, 30), "Press Finished to Commit the Clipping.",
                              gui::widgets::Label::Center);
  (new Button(w, "discard.but", Rect(22, 262, 111, 57), "Discard", Button::Standard, 20, true, 0))
      ->sigClick.connect(this, &ClipBlock::DiscardClick);
  (new Button(w, "finished.but", Rect(637, 262, 117, 57), "Finished", Button::Standard, 20, true, 0))
      ->sigClick.connect(this, &ClipBlock::FinishedClick);
}

bool ClipBlock::OnShow(bool back) {
  QuiltManager& quilt = *Glob::qmgr;
  printf("ClipBlock::OnShow() backpressed: %s  curpats.size(): %zu  curblocks.size(): %zu\n", back ? "true" : "false",
         quilt.curpats.size(), quilt.curblocks.size());
  if (quilt.curblocks.size() != 1) {
    puts("ClipBlock::OnShow() curblocks.size() is not 1! this shouldn't happen");
    return false;
  }
  // An outline of fewer than three points encloses nothing to clip by.
  if (!blockscreens::HasOutline(*quilt.curblocks[0])) {
    puts("ClipBlock::OnShow() the block has no outline to clip by");
    return false;
  }
  // Read again on every show. When it is empty the show still succeeds, but neither preview nor
  // commit branch will run.
  blocktype = Glob::ifmgr->GetAll("blocktype");
  if (blocktype.empty()) puts("ClipBlock::OnShow() blocktype is not set");
  // Fits the display to the bounding box of the whole current selection, not only the block.
  if (Glob::view)
    Glob::view->CalcDisplay(quilt.GetMinXCur(), quilt.GetMinYCur(), quilt.GetWidthCur(), quilt.GetHeightCur(), true,
                            10);
  RedrawView();
  return true;
}

bool ClipBlock::DiscardClick(Button*) {
  Glob::ifmgr->ShowScreen("QEditMain");
  return true;
}

bool ClipBlock::FinishedClick(Button*) {
  // Every block's no-sew flag is cleared first, so afterwards the flag is set only on the block
  // KeepOutOfZone marks, or on none.
  for (const BlockManagerPtr& b : Glob::qmgr->blocks) b->nosewzone = false;
  if (blocktype == "clipping") ClipToBlock();
  if (blocktype == "nosewzone") KeepOutOfZone();
  Glob::ifmgr->ShowScreen("QEditMain");
  return true;
}

// The two totals are logged so the clip's effect on stitch length shows, e.g. total 120.00 and
// clipped 80.00.
void ClipBlock::ClipToBlock() {
  QuiltManager& quilt = *Glob::qmgr;
  const float fulllength = TotalLength(quilt.curpats);
  ClipForGood(quilt.curpats, *quilt.curblocks[0]);
  printf("...............total: %.2f  clipped: %.2f", fulllength, TotalLength(quilt.curpats));
}

void ClipBlock::KeepOutOfZone() {
  QuiltManager& quilt = *Glob::qmgr;
  quilt.curblocks[0]->nosewzone = true;
  // The frame is the selection's bounding box grown by 1 on each side: a selection spanning x 2 to
  // 10 gives a frame from 1 to 11, so no selected stitch lies on the frame's edge.
  const float minx = quilt.GetMinXCur() - 1, miny = quilt.GetMinYCur() - 1;
  const float maxx = quilt.GetMaxXCur() + 1, maxy = quilt.GetMaxYCur() + 1;
  BlockManagerPtr tmpblock(new BlockManager);
  // Five points, the last repeating the first, close the rectangle.
  for (const entities::Point& p : {entities::Point(minx, miny), entities::Point(maxx, miny),
                                   entities::Point(maxx, maxy), entities::Point(minx, maxy),
                                   entities::Point(minx, miny)})
    tmpblock->AddPoint(p);
  tmpblock->CalcTrans(0);
  // Copied before the temporary block is added and removed, so the loops below work on the
  // patterns selected on entry, whatever those calls do to curpats.
  const std::vector<PatternManagerPtr> patterns = quilt.curpats;
  // The frame is in the quilt only for the clip and removed straight after it.
  quilt.Add(tmpblock);
  ClipForGood(patterns, *tmpblock);
  quilt.Remove(tmpblock);
  // Each pattern is recalculated once the frame is gone; a pattern left with no transformed points
  // is removed from the quilt.
  for (const PatternManagerPtr& p : patterns) {
    p->CalcTrans(0);
    if (p->pointstran.empty()) quilt.Remove(p);
  }
}

bool ClipBlock::OnBlit() {
  // Returns true without drawing when there is no view or no current block.
  if (!Glob::view || Glob::qmgr->curblocks.empty()) return true;
  if (blocktype == "clipping") DrawClipPreview();
  if (blocktype == "nosewzone") DrawZonePreview();
  return true;
}

// Items are pushed in this order: the block's green fill, the selected patterns in red, the paint
// outside the block, a translucent band across the top, every block outline in black, then the
// unselected patterns in blue.
void ClipBlock::DrawClipPreview() {
  View& view = *Glob::view;
  QuiltManager& quilt = *Glob::qmgr;
  BlockManager& block = *quilt.curblocks[0];
  std::vector<KeptPicture::Item> items;
  AddOutlineFill(items, block, Color(192, 255, 192));
  for (const PatternManagerPtr& p : quilt.curpats) view.AddObjectItems(items, *p, Color(0xFF0000FFu), 3);
  AddPaintOutside(items, block);
  // Computed once, so the band carries the same item id on every blit.
  static const uint64_t kBandItem = std::hash<std::string>()("Clip preview band");
  const int width = view.Width();
  // A 27-pixel band the width of the view: translucent white, then a faint grey over it.
  items.push_back({{kBandItem}, PixelBox{0, 0, width, 27}, [width] {
                     sdl::box(gui::core::App::screen, 0, 0, width, 27, Color(255, 255, 255, 180));
                     sdl::box(gui::core::App::screen, 0, 0, width, 27, Color(100, 100, 100, 50));
                   }});
  for (const BlockManagerPtr& b : quilt.blocks) view.AddObjectItems(items, *b, Color(0x000000FFu), 1);
  for (const PatternManagerPtr& p : quilt.patterns)
    if (std::find(quilt.curpats.begin(), quilt.curpats.end(), p) == quilt.curpats.end())
      view.AddObjectItems(items, *p, Color(0x005AA0FFu), 3);
  view.DrawKept(std::move(items));
}

// The zone preview draws the whole quilt, then fills the block pink and outlines it in red.
void ClipBlock::DrawZonePreview() {
  View& view = *Glob::view;
  BlockManager& block = *Glob::qmgr->curblocks[0];
  view.DrawQuilt(Color(0x005AA0FFu), false);
  FillOutline(block, 255, 192, 192);
  view.DrawPM(&block, gui::core::App::screen, Color(0xFF0000FFu), 1, true, false);
}
