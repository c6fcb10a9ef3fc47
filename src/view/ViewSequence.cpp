#include <SDL/SDL_gfxPrimitives.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/core/Glob.h"
#include "gui/core/App.h"
#include "view/View.h"

namespace {

const Uint32 kTieOff = 0x3232FF00u, kJumpStitch = 0x32FF3200u;
const Uint32 kContinuousEven = 0x00C40000u, kContinuousOdd = 0x80C40000u, kSewn = 0xFF000000u;
const Uint8 kPathWidth = 3;
// Path points closer than this many pixels in x and y to the last kept one
// are not drawn.
const float kThinPixels = 3;
// Labels of points this many pixels off the View still show.
const float kLabelMargin = 20;

timeval StartOf(const mrlib::Timer& timer) { return timer.tv; }

bool Before(const timeval& a, const timeval& b) {
  return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_usec < b.tv_usec);
}

// The present side of the clip rectangle, in inches.
bool ClipSide(BlockManager& block, const char* side, double* value) {
  const auto found = block.effectparams.find(side);
  if (found == block.effectparams.end() || !found->second.Exists()) return false;
  *value = found->second.GetDouble();
  return true;
}

}  // namespace

void View::ThinSequence(const SequenceManager& seq) {
  const std::vector<SequencePoint>& path = seq.sequence;
  // The copy is kept only while it was made after the path: a path made
  // again within the same millisecond must not be drawn from the old one.
  if (drawsequencesize == path.size() && std::fabs(drawsequencedpi - dpi) <= 0.001f &&
      Before(StartOf(seq.updatetimer), StartOf(drawtimer)))
    return;
  drawsequence.clear();
  drawsequencedpi = dpi;
  drawsequencesize = unsigned(path.size());
  drawtimer.start();
  const float thin = kThinPixels / dpi;
  drawsequence.push_back(path.front());
  for (size_t i = 1; i < path.size(); ++i) {
    const SequencePoint& p = path[i];
    const SequencePoint& last = drawsequence.back();
    if (p.trans != TransitionType::Continuous || std::fabs(p.x - last.x) >= thin || std::fabs(p.y - last.y) >= thin)
      drawsequence.push_back(p);
  }
  drawsequence.push_back(path.back());
}

int View::DrawSequence(bool drawclipped, bool drawfaded, int drawfadedalpha) {
  SDL_Surface* display = gui::core::App::screen;
  if (!Glob::qmgr || !Glob::qmgr->seqmgr || !display) return 0;
  SequenceManager& seq = *Glob::qmgr->seqmgr;
  if (seq.sequence.size() < 2) return 0;

  const SDL_Rect savedclip = display->clip_rect;
  const bool clipping = drawclipped && !seq.clipblocks.empty();
  if (clipping) {
    // Far-off sides would not fit the 16-bit rectangle: worked out in full
    // range and held to the View.
    BlockManager& block = *seq.clipblocks.back();
    const double W = Width(), H = Height();
    auto pixelx = [&](double x) { return std::round((x - startx) * dpi); };
    auto pixely = [&](double y) { return H - std::round((y - starty) * dpi); };
    double x = 0, y = 0, w = W, h = H, side;
    if (ClipSide(block, "left", &side)) x = std::min(std::max(0.0, pixelx(side)), W);
    if (ClipSide(block, "top", &side)) y = std::min(std::max(0.0, pixely(side)), H);
    if (ClipSide(block, "right", &side)) w = std::min(pixelx(side) - x, W - x);
    if (ClipSide(block, "bottom", &side)) h = std::min(pixely(side) - y, H - y);
    SDL_Rect clip = {Sint16(x), Sint16(y), Uint16(std::max(0.0, w)), Uint16(std::max(0.0, h))};
    SDL_SetClipRect(display, &clip);
  }

  ThinSequence(seq);
  const Uint32 alpha = drawfaded ? Uint32(drawfadedalpha & 0xFF) : 0xFFu;
  auto draw = [&](const SequencePoint& a, const SequencePoint& b, Uint32 rgb) {
    sdl::line(display, ScreenX(a.x), ScreenY(a.y), ScreenX(b.x), ScreenY(b.y), Color(rgb | alpha), kPathWidth);
  };
  unsigned patterns = 0;
  for (size_t u = 1; u < drawsequence.size(); ++u) {
    const SequencePoint& a = drawsequence[u - 1];
    const SequencePoint& b = drawsequence[u];
    bool passesend = false;
    if (patterns < seq.endpoints.size() && seq.endpoints[patterns] < seq.sequence.size() &&
        b.distance > seq.sequence[seq.endpoints[patterns]].distance) {
      ++patterns;
      passesend = true;
    }
    if ((a.x < startx && b.x < startx) || (a.x > endx && b.x > endx) || (a.y < starty && b.y < starty) ||
        (a.y > endy && b.y > endy))
      continue;
    switch (a.trans) {
      case TransitionType::Hidden:
        continue;
      case TransitionType::TieOff:
        draw(a, b, kTieOff);
        continue;
      case TransitionType::JumpStitch:
        draw(a, b, kJumpStitch);
        continue;
      default:
        break;
    }
    const Uint32 col = (patterns % 2 == 1 || passesend) ? kContinuousOdd : kContinuousEven;
    const float sewn = seq.curdistance;
    if (a.distance < sewn && sewn < b.distance) {
      const float f = (sewn - a.distance) / (b.distance - a.distance);
      const SequencePoint split(a + (b - a) * f, a.trans, false, sewn);
      draw(split, b, col);
      draw(a, split, kSewn);
    } else {
      draw(a, b, sewn >= b.distance ? kSewn : col);
    }
  }
  if (clipping) SDL_SetClipRect(display, &savedclip);
  DrawSequenceLabels(seq);
  return 0;
}

// "S" above each pattern's start and "E" below its end, numbered in
// stitching order, each on the side away from the pattern's run.
void View::DrawSequenceLabels(const SequenceManager& seq) {
  const float margin = kLabelMargin / dpi;
  auto shown = [&](const entities::Point& p) {
    return p.x > startx - margin && p.x < endx + margin && p.y > starty - margin && p.y < endy + margin;
  };
  for (size_t i = 0; i < seq.startpoints.size(); ++i) {
    if (i >= seq.endpoints.size() || seq.startpoints[i] >= seq.sequence.size() ||
        seq.endpoints[i] >= seq.sequence.size())
      break;
    const SequencePoint& s = seq.sequence[seq.startpoints[i]];
    const SequencePoint& e = seq.sequence[seq.endpoints[i]];
    const std::string number = std::to_string(i + 1);
    if (shown(s)) DrawPathLabel(s, "S" + number, true, s.x > e.x);
    if (shown(e)) DrawPathLabel(e, "E" + number, false, s.x > e.x);
  }
}
