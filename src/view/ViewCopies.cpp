// Many copies of one object, as tiled previews draw them: the transform and
// the thinning are done once per draw, not once per copy.
#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "gui/core/App.h"
#include "sdl/sdl.h"
#include "view/View.h"

namespace {

struct CopyPixel {
  int x, y;
  bool operator==(const CopyPixel& o) const { return x == o.x && y == o.y; }
};

}  // namespace

void View::DrawCopies(PointManager& pm, Color col, Uint8 width, const std::vector<entities::Point>& shifts,
                      const PixelBox& shown) {
  pm.CalcTrans(0);
  SDL_Surface* surface = gui::core::App::screen;
  if (!surface) return;
  // Each list in pixels of the unmoved object, a point in the pixel of the
  // last one kept dropped; its ends always stay.
  std::vector<std::vector<CopyPixel>> runs;
  CopyPixel low{INT_MAX, INT_MAX}, high{INT_MIN, INT_MIN};
  for (const PointList& list : pm.pointstran) {
    if (list.size() < 2) continue;
    std::vector<CopyPixel> run;
    for (unsigned k = 0; k < list.size(); ++k) {
      const CopyPixel p{ScreenX(list[k].x), ScreenY(list[k].y)};
      if (!run.empty() && run.back() == p && k + 1 < list.size()) continue;
      run.push_back(p);
      low = {std::min(low.x, p.x), std::min(low.y, p.y)};
      high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
    runs.push_back(std::move(run));
  }
  if (runs.empty()) return;
  const PixelBox target = shown.Within(PixelBox{0, 0, Width(), Height()});
  // The strokes of a line and their smoothing lie within its width of it.
  const long reach = width + 1;
  sdl::LinePainter paint(surface, col, width);
  for (const entities::Point& shift : shifts) {
    const int ox = int(std::lround(shift.x * dpi)), oy = -int(std::lround(shift.y * dpi));
    const PixelBox copy{long(low.x) + ox - reach, long(low.y) + oy - reach, long(high.x) + ox + reach,
                        long(high.y) + oy + reach};
    if (!copy.Meets(target)) continue;
    for (const std::vector<CopyPixel>& run : runs)
      for (size_t k = 1; k < run.size(); ++k)
        paint.Draw(run[k - 1].x + ox, run[k - 1].y + oy, run[k].x + ox, run[k].y + oy);
  }
}
