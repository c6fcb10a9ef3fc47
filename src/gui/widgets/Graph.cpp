/*
 * Edits a curve drawn by finger over x from 0 to 1 and y from 0 to 2. dpix is the widget width and
 * dpiy half its height, so ScreenX and InchY convert between these units and pixels. Motion with a
 * button held writes the touched column of grid and blends its neighbours. Release rebuilds line
 * from grid and emits sigChange, and Blit draws grid as a thick red polyline.
 */
#include "gui/widgets/Graph.h"

#include <SDL/SDL_gfxPrimitives.h>

#include <cstdio>
#include <iostream>

#include "gui/core/App.h"

namespace gui {
namespace widgets {

namespace {
// Samples on either side of the touched column that are blended toward it.
const int kBlendReach = 4;
}  // namespace

Graph::Graph(Widget* parentWidget, const std::string& widgetName, const core::Rect& r)
    : Widget(parentWidget, widgetName, r), dpix(1), dpiy(1), starty(0), modified(false) {
  line.SetTransType(TransitionType::Continuous);
  Init();
}

Graph::~Graph() { sigChange.clear(); }

void Graph::Init() {
  SetFontSize(15);
  SetBackgroundColor(Color(255, 255, 255, 255));
  dpix = rect.w;
  dpiy = rect.h * 0.5f;
  starty = 0;
  modified = false;
  grid.clear();
  // One flat sample per pixel column at y = 1, the middle height; a 200-pixel-wide graph gets x =
  // 0, 0.005, ... 0.995.
  for (int i = 0; i < dstrect.w; ++i) grid.push_back(entities::Point(i / dpix, 1.0f));
  GridToLine();
}

void Graph::GridToLine() {
  line.ps.clear();
  line.dd.clear();
  if (grid.empty()) return;
  // Extra points at x = 0 and x = 1 carry the end samples' heights so line spans the whole range,
  // which grid stops one column short of.
  line.push_back(entities::Point(0, grid.front().y));
  printf("just added starting x 0.0 points, line.size() %d  point: %f %f\n", int(line.size()), line.back().x,
         line.back().y);
  line.ps.insert(line.ps.end(), grid.begin(), grid.end());
  line.push_back(entities::Point(1.0f, grid.back().y));
  printf("gridtoline: line.size() %d\n", int(line.size()));
}

void Graph::LineToGrid() {
  grid.clear();
  for (int i = 0; i < dstrect.w; ++i) {
    const float x = i / dpix;
    const std::vector<entities::Point> hits =
        line.LineIntersect(entities::Line(entities::Point(x, -1), entities::Point(x, 1000)));
    // A column where the vertical through x meets line nowhere gets no sample.
    if (!hits.empty()) grid.push_back(entities::Point(x, hits.front().y));
  }
  std::cout << "Graph::LineToGrid() grid.size(): " << grid.size() << "\n";
}

bool Graph::OnMouseButtonDown(const SDL_MouseButtonEvent* e) {
  printf("inch coords: %f %f\n", InchX(e->x), InchY(e->y));
  return true;
}

bool Graph::OnMouseMotion(const SDL_MouseMotionEvent* e) {
  if (e->state == 0) return true;
  const int col = e->x - dstrect.x;
  const float v = InchY(e->y);
  const int samples = int(grid.size());
  // A neighbour i columns away takes (5 - i)/5 of the new height and keeps i/5 of its old one: one
  // column away takes 80 percent, four away 20 percent.
  if (col > 0 && col < samples) {
    grid[col].y = v;
    for (int i = 1; i <= kBlendReach; ++i) {
      for (int at : {col - i, col + i}) {
        if (at < 0 || at >= samples) continue;
        grid[at].y = v * (5 - i) / 5 + grid[at].y * i / 5;
      }
    }
  }
  Update();
  return true;
}

bool Graph::OnMouseButtonUp(const SDL_MouseButtonEvent*) {
  modified = true;
  GridToLine();
  sigChange(this);
  return true;
}

void Graph::Blit() {
  SDL_Surface* screen = core::App::screen;
  const int left = dstrect.x, top = dstrect.y, right = dstrect.x + dstrect.w, bottom = dstrect.y + dstrect.h;
  for (size_t i = 1; i < grid.size(); ++i) {
    const int x0 = ScreenX(grid[i - 1].x), y0 = ScreenY(grid[i - 1].y);
    const int x1 = ScreenX(grid[i].x), y1 = ScreenY(grid[i].y);
    if ((x0 < left && x1 < left) || (x0 > right && x1 > right) || (y0 < top && y1 < top) ||
        (y0 > bottom && y1 > bottom))
      continue;
    lineRGBA(screen, Sint16(x0), Sint16(y0), Sint16(x1), Sint16(y1), 255, 0, 0, 255);
    // Two antialiased copies, one pixel to the right and one pixel down, thicken the line.
    aalineRGBA(screen, Sint16(x0 + 1), Sint16(y0), Sint16(x1 + 1), Sint16(y1), 255, 0, 0, 255);
    aalineRGBA(screen, Sint16(x0), Sint16(y0 + 1), Sint16(x1), Sint16(y1 + 1), 255, 0, 0, 255);
  }
}

}  // namespace widgets
}  // namespace gui
