// The pantograph's preview: every repeat of every row where the rows will be
// built, the View outside the area and over the no-sew zones whited out, the
// quilt drawn over it.
#include <cmath>
#include <vector>

#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/core/App.h"
#include "gui/widgets/SettingsWidget.h"
#include "model/QuiltManager.h"
#include "screens/editing/Pantograph.h"
#include "view/View.h"

namespace {

// The colour in which every preview repeat is drawn.
const Color kRepeatColour(0xFF0000FFu);

}  // namespace

void Pantograph::DrawCopies(PatternManager& pm, bool mirrorx, bool mirrory,
                            const std::vector<entities::Point>& shifts) {
  // Copies wholly outside the area are whited out after; they are not drawn.
  BlockManager& area = *Area();
  // The pixel box of the area's bounding box is passed along with the copies to the View's drawing
  // call.
  area.CalcTrans(0);
  const PixelBox inside = Glob::view->ReachOf(entities::Point(area.GetMinX(), area.GetMinY()),
                                              entities::Point(area.GetMaxX(), area.GetMaxY()), 1);
  // The flips are applied only while drawing; the second call restores the pattern.
  ToggleFlips(pm, mirrorx, mirrory);
  Glob::view->DrawCopies(pm, kRepeatColour, 3, shifts, inside);
  ToggleFlips(pm, mirrorx, mirrory);
}

// Where the copies start, for both the preview and the commit.
Pantograph::RowFrame Pantograph::Frame() const {
  RowFrame f;
  if (centered) {
    // When centred, the layout starts one row and one repeat early and adds one row and four
    // repeats, so the copies overhang the area on every side.
    f.j0 = -1, f.extrarows = 1, f.extrarepeats = 4, f.shift = 1, f.xoffs = 0;
  } else {
    PatternManager& even = *EvenRows();
    even.CalcTrans(0);
    f.j0 = 0, f.extrarows = 0, f.extrarepeats = 0, f.shift = 0;
    // When not centred, there are no extras, and xoffs lines the even pattern's left edge up with
    // the area's left edge. For example, an area min x of 2 and a pattern min x of 5 give -3.
    f.xoffs = Area()->GetMinX() - even.GetMinX();
  }
  return f;
}

float Pantograph::RowOffset(int j, int j0, bool progressive) const {
  if (!progressive) return offset2;
  // The progressive offset keeps only the fractional part. For example, offset2 0.3 four rows
  // below the first gives 1.2, so 0.2.
  const float t = (j - j0) * offset2;
  return t - std::trunc(t);
}

bool Pantograph::OnBlit() {
  View& view = *Glob::view;
  const bool progressive = config1sw->GetValString() == "Enabled";
  PatternManager& even = *EvenRows();
  PatternManager& odd = *OddRows();
  even.CalcTrans(0);
  const float dx = std::fabs(even.pointstran.front().front().x - even.pointstran.back().back().x);
  const float h = even.GetHeight();
  const RowFrame f = Frame();
  std::vector<entities::Point> oddcopies, evencopies;
  // Builds two lists of (x, y) shifts, one per pattern, so each pattern is drawn once with all of
  // its copies.
  for (int k = f.j0; k < horrepeat + f.extrarepeats; ++k)
    for (int j = f.j0; j < vertrepeat + f.extrarows; ++j) {
      Glob::ifmgr->UpdateProgress();
      if (centered && vertrepeat == 1 && j == -1) continue;
      const float o = RowOffset(j, f.j0, progressive);
      const float across = k * hordist - f.shift * hordist + f.xoffs;
      // Even j is an odd row; it uses the same x and y rules as DoneClick.
      if (j % 2 == 0)
        oddcopies.emplace_back(across - (o + offset2corr) * dx, h * voffset2 - j * vertdist);
      else
        evencopies.emplace_back(progressive ? across - (o + offset2corr) * dx : across, -j * vertdist);
    }
  DrawCopies(odd, flipx1, flipy1, oddcopies);
  DrawCopies(even, flipx2, flipy2, evencopies);
  // The sources are hidden while the copies and the masks are drawn, and shown again at the end.
  even.SetIsVisible(false);
  odd.SetIsVisible(false);

  BlockManager& area = *Area();
  area.CalcTrans(0);
  const PointList& outline = area.pointstran.front();
  // The leftmost outline vertex is where the slit joins the outline to the View's edge.
  size_t leftmost = 0;
  for (size_t i = 1; i < outline.ps.size(); ++i)
    if (outline[unsigned(i)].x < outline[unsigned(leftmost)].x) leftmost = i;
  const float left = view.startx, right = view.startx + view.Width() / view.dpi;
  const float bottom = view.starty, top = view.starty + view.Height() / view.dpi;
  const entities::Point l = outline[unsigned(leftmost)];
  // The View's edges and the outline joined by a slit from the left edge.
  PointList outside;
  // Runs from that vertex out to the left edge, around the View rectangle and back, then around
  // the whole outline and back to the vertex. Filling this shape whites out everything outside the
  // area.
  for (const entities::Point& p : {l, entities::Point(left, l.y), entities::Point(left, top), entities::Point(right, top),
                                   entities::Point(right, bottom), entities::Point(left, bottom),
                                   entities::Point(left, l.y)})
    outside.push_back(p);
  for (size_t i = 0; i <= outline.ps.size(); ++i) outside.push_back(outline[unsigned((leftmost + i) % outline.ps.size())]);
  outside.push_back(l);
  view.DrawFilledPolygon(outside, 255, 255, 255);
  view.DrawTopBands();
  for (const BlockManagerPtr& b : Glob::qmgr->blocks) {
    // No-sew zones other than the area itself are whited out too.
    if (b->iname == area.iname || !b->nosewzone) continue;
    b->CalcTrans(0);
    if (!b->pointstran.empty()) view.DrawFilledPolygon(b->pointstran.front(), 255, 255, 255);
  }
  view.DrawQuilt(Color(kQuiltColour), false);
  even.SetIsVisible(true);
  odd.SetIsVisible(true);
  return true;
}
