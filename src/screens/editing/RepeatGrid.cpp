// The repeat grid: which cells take a copy, the preview, the detour through
// the modify screen and the copies themselves.
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/core/App.h"
#include "model/QuiltManager.h"
#include "screens/editing/Repeat.h"
#include "view/View.h"

namespace {

// Matches by pointer, so only the very objects in the selection count.
bool Selected(const std::vector<PointManager*>& selection, PointManager* pm) {
  for (PointManager* s : selection)
    if (s == pm) return true;
  return false;
}

// Inverts whichever bool member `flip` names on the item and sets its tainted flag.
void Toggle(PointManager* item, bool PointManager::*flip) {
  item->*flip = !(item->*flip);
  item->tainted = true;
}

}  // namespace

std::vector<PointManager*> Repeat::Selection() {
  std::vector<PointManager*> items;
  for (const PatternManagerPtr& p : Glob::qmgr->curpats) items.push_back(p.get());
  for (const BlockManagerPtr& b : Glob::qmgr->curblocks) items.push_back(b.get());
  return items;
}

// With c and r never negative the remainder is 0 or 1: mode 1 keeps (0,0), (1,1), (2,0), and mode
// 2 keeps (1,0), (0,1), which leaves out the selection's own cell; any other mode keeps every
// cell.
bool Repeat::CellTaken(int c, int r) const {
  if (checkboard == 1) return (c + r) % 2 == 0;
  if (checkboard == 2) return (c + r) % 2 == 1;
  return true;
}

// Toggling twice puts the item back as it was.
void Repeat::FlipForRow(PointManager* item, int r) const {
  // Row 0 and every even row take flipx1 and flipy1; odd rows take flipx2 and flipy2.
  const bool even = r % 2 == 0;
  if (even ? flipx1 : flipx2) Toggle(item, &PointManager::flipx);
  if (even ? flipy1 : flipy2) Toggle(item, &PointManager::flipy);
}

// Each copy is an item of the View's kept picture, so that a touch that
// adds a column draws only that column. A copy of a mirrored row mirrors
// its item while it is drawn and puts it back, transform stamp and all, so
// that the copies' keys stay those of the unmirrored item.
bool Repeat::OnBlit() {
  View* view = Glob::view.get();
  if (!view || !Glob::qmgr) return false;
  view->showstartend = true;
  const std::vector<PointManager*> selection = Selection();
  std::vector<KeptPicture::Item> items;
  // Unselected blocks draw black at width 1 and unselected patterns blue at width 3; selected
  // items appear only as red cells.
  for (const BlockManagerPtr& b : Glob::qmgr->blocks)
    if (!Selected(selection, b.get())) view->AddObjectItems(items, *b, Color(0, 0, 0, 255), 1);
  for (const PatternManagerPtr& p : Glob::qmgr->patterns)
    if (!Selected(selection, p.get())) view->AddObjectItems(items, *p, Color(0, 90, 160, 255), 3);
  // ModifyClick sets this to 1 before the modify screen opens; while it is set, cell (0,0) gets no
  // red copy.
  const bool fromscaler = Glob::ifmgr && Glob::ifmgr->GetAlll("repeatmodify") == 1;
  // Rows are walked by parity so one mirror setting serves a whole pass: with three rows, parity 0
  // draws rows 0 and 2 and parity 1 draws row 1, and a single row skips the odd pass.
  for (int parity = 0; parity < 2 && parity < vertrepeat; ++parity) {
    const bool mirrorx = parity == 0 ? flipx1 : flipx2, mirrory = parity == 0 ? flipy1 : flipy2;
    for (PointManager* item : selection)
      for (int c = 0; c < horrepeat; ++c)
        for (int r = parity; r < vertrepeat; r += 2) {
          if ((c == 0 && r == 0 && fromscaler) || !CellTaken(c, r)) continue;
          // Cell (c, r) is moved c columns right and r rows down: with hordist 4 and vertdist 5,
          // cell (2, 1) sits at (8, -5).
          view->AddMovedObjectItem(items, *item, Color(255, 0, 0, 255), 3,
                                   entities::Point(c * hordist, -r * vertdist), mirrorx, mirrory);
          if (!mirrorx && !mirrory) continue;
          std::function<void()>& draw = items.back().draw;
          // The lambda holds a copy of the draw just added, so replacing the item's draw does not
          // make it call itself.
          draw = [this, item, parity, draw] {
            const unsigned long stamp = item->transformstamp;
            FlipForRow(item, parity);
            item->CalcTrans(0);
            draw();
            FlipForRow(item, parity);
            item->CalcTrans(0);
            item->transformstamp = stamp;
          };
        }
  }
  view->DrawKept(std::move(items));
  return true;
}

bool Repeat::CheckBoardClick(gui::widgets::Button*) {
  // Cycles through 0, 1 and 2 and back to 0; the label is picked by the new value.
  checkboard = (checkboard + 1) % 3;
  const char* const labels[] = {"Clear Even", "Clear Odd", "Full Pattern/Block"};
  SetTextWidget("Repeat.checkboard.label", labels[checkboard], false);
  printf("Repeat::CheckBoard() checkboard: %d\n", checkboard);
  RedrawView();
  return true;
}

bool Repeat::ModifyClick(gui::widgets::Button*) {
  InterfaceManager::Context& context = *Glob::ifmgr->curContext;
  if (flipx1) context.Setl("flipx1", 1);
  if (flipy1) context.Setl("flipy1", 1);
  context.Setl("repeatmodify", 1);
  context.Setl("noautofit", 1);
  Glob::ifmgr->ShowScreen("QScaler", Glob::qmgr->curpats.empty() ? "Block" : "Pattern");
  return true;
}

bool Repeat::DoneClick(gui::widgets::Button*) {
  QuiltManager& quilt = *Glob::qmgr;
  const std::vector<PointManager*> selection = Selection();
  for (int r = 0; r < vertrepeat; ++r)
    for (int c = 0; c < horrepeat; ++c) {
      // Cell (0,0) is the selection itself and gets no copy.
      if ((c == 0 && r == 0) || !CellTaken(c, r)) continue;
      for (PointManager* item : selection) {
        // The lookup below goes by name, so an unnamed item is given the text of a random number.
        if (item->iname.empty()) {
          char text[32];
          snprintf(text, sizeof text, "%d", rand());
          item->iname = text;
        }
        // The row's mirror is set on the item while the copy is made and taken off after, so the
        // selection ends as it was.
        FlipForRow(item, r);
        const float dx = c * hordist, dy = -r * vertdist;
        if (item->type == PointManagerType::PatternManager) {
          if (PatternManagerPtr parent = quilt.GetPatternByIName(item->iname))
            quilt.Add(PatternManagerPtr(new PatternManager(parent.get(), dx, dy)));
        } else if (BlockManagerPtr parent = quilt.GetBlockByIName(item->iname)) {
          quilt.Add(BlockManagerPtr(new BlockManager(parent.get(), dx, dy)));
        }
        FlipForRow(item, r);
      }
    }
  // In mode 2 cell (0,0) is not in the result, so the originals are taken out of the quilt.
  if (checkboard == 2)
    for (PointManager* item : selection) quilt.Remove(item);
  // Drops the repeat keys ModifyClick may have set.
  for (const char* key : {"flipx1", "flipy1", "repeatmodify"}) Glob::ifmgr->RemoveAll(key);
  const bool patterns = !quilt.curpats.empty();
  quilt.curpats.clear();
  quilt.curblocks.clear();
  Glob::ifmgr->ShowScreen(patterns ? "QEditMainPattern" : "QEditMainBlock");
  return true;
}
