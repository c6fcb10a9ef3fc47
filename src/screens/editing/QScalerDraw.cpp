// What the modify screen shows on the View: the quilt with the edited item,
// the clip and no-sew previews, marks, snap points, the stretch anchor, the
// needle and the repeat preview.
#include <SDL/SDL_gfxPrimitives.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/core/App.h"
#include "model/QuiltManager.h"
#include "screens/editing/QScaler.h"
#include "view/View.h"

namespace {

const Color kQuiltBlue(0x005AA0FFu);
const Color kRed(0xFF0000FFu);
const Color kBlack(0x000000FFu);
const Color kGreen(0x00B400FFu);

bool Listed(const std::vector<std::string>& names, PointManager& pm) {
  if (pm.iname.empty()) {
    char text[32];
    snprintf(text, sizeof text, "%d", rand());
    pm.iname = text;
  }
  return std::find(names.begin(), names.end(), pm.iname) != names.end();
}

// The block's outline when it has one to fill.
PointList* OutlineOf(const BlockManagerPtr& block) {
  if (!block) return nullptr;
  block->CalcTrans(0);
  if (block->pointstran.empty() || block->pointstran[0].ps.size() < 3) return nullptr;
  return &block->pointstran[0];
}

}  // namespace

void QScaler::DrawItem(PointManager* pm, Color col, Uint8 width) {
  Glob::view->DrawPM(pm, gui::core::App::screen, col, width, true, false);
}

bool QScaler::OnBlit() {
  View* view = Glob::view.get();
  if (!view || !Glob::qmgr || !Glob::ifmgr) return false;
  QuiltManager& quilt = *Glob::qmgr;
  const std::string blocktype = Glob::ifmgr->GetAll("blocktype");
  BlockManagerPtr block = quilt.curblocks.empty() ? BlockManagerPtr() : quilt.curblocks[0];
  PointList* outline = OutlineOf(block);
  // Without a current block outline the previews fall back to the ordinary
  // picture. The previews are drawn over the View's kept picture.
  if ((blocktype == "clipping" || blocktype == "nosewzone") && outline) {
    std::vector<KeptPicture::Item> items;
    if (blocktype == "clipping") {
      view->AddFillItem(items, *outline, Color(192, 255, 192));
      AddEntryPatterns(items, true);
      view->AddOutsideItems(items, *outline);
      for (const BlockManagerPtr& b : quilt.blocks) view->AddObjectItems(items, *b, kBlack, 1);
    } else {
      AddEntryPatterns(items, true);
      view->AddFillItem(items, *outline, Color(255, 192, 192));
      for (const BlockManagerPtr& b : quilt.blocks) view->AddObjectItems(items, *b, b == block ? kRed : kBlack, 1);
    }
    AddEntryPatterns(items, false);
    view->DrawKept(std::move(items));
  } else {
    if (curzoomstate == ZoomOff && snapon && scalermode != Stretch1 && scalermode != Stretch2)
      view->showstartend = true;
    if (Glob::ifmgr->GetAlll("repeatmodify") == 1) view->showstartend = true;
    if (scalermode == StartEnd) view->showstartend = false;
    view->DrawQuilt(kQuiltBlue, false);
    if (block) {
      if (scalertype == Block)
        DrawItem(block.get(), Color(0xFA0000FFu), 1);
      else
        DrawItem(block.get(), Color(0xFA00FAFFu), 3);
    }
  }
  DrawMarks();
  return true;
}

// The entry patterns in red, or every other pattern in the quilt colour.
void QScaler::AddEntryPatterns(std::vector<KeptPicture::Item>& items, bool entry) {
  for (const PatternManagerPtr& p : Glob::qmgr->patterns)
    if (Listed(initialcurpatinames, *p) == entry) Glob::view->AddObjectItems(items, *p, entry ? kRed : kQuiltBlue, 3);
}

void QScaler::DrawMarks() {
  View& view = *Glob::view;
  SDL_Surface* surface = gui::core::App::screen;
  if (scalermode != StartEnd)
    for (const PatternManagerPtr& p : Glob::qmgr->curpats) view.DrawPMStartAndEndPoints(p.get(), surface, 0, 0);
  if (curzoomstate == ZoomOff && snapon) {
    if (scalermode == Stretch1 || scalermode == Stretch2)
      view.DrawCurSnapPoints();
    else
      view.DrawSnapPoints();
  }
  if (scalermode == Stretch2 || scalermode == Stretch3) {
    view.DrawTarget(anchorp, kGreen);
    showsnapbut = true;
  }
  if (needledrag && surface) {
    const int x = view.ScreenX(curposx), y = view.ScreenY(curposy);
    for (const auto& c : {std::make_pair(x, y), std::make_pair(x + 1, y), std::make_pair(x, y + 1)})
      circleRGBA(surface, Sint16(c.first), Sint16(c.second), 20, 0, 180, 0, 255);
  }
  if (Glob::ifmgr->GetAlll("repeatmodify") == 1) DrawRepeatPreview();
  if (scalermode == StartEnd) DrawStartEndPreview();
}

// The copies the repeat will make, drawn by the Repeat screen with the
// edited pattern mirrored as it was there.
void QScaler::DrawRepeatPreview() {
  screen = Glob::ifmgr->GetScreen("Repeat");
  if (!screen || Glob::qmgr->curpats.empty()) return;
  PointManager* first = Glob::qmgr->curpats[0].get();
  const bool fx = Glob::ifmgr->GetAlll("flipx1") == 1, fy = Glob::ifmgr->GetAlll("flipy1") == 1;
  if (fx) ToggleFlip(first, &PointManager::flipx);
  if (fy) ToggleFlip(first, &PointManager::flipy);
  screen->OnBlit();
  if (fx) ToggleFlip(first, &PointManager::flipx);
  if (fy) ToggleFlip(first, &PointManager::flipy);
}
