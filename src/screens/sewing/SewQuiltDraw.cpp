// What the sewing view shows over the quilt: the path, the needle, the
// targets of the current mode, the pause marker, the clip lines, the dwell
// points and the needle's trace.
#include <SDL/SDL_gfxPrimitives.h>

#include <cstdio>

#include "app/DideveRid.h"
#include "app/core/Glob.h"
#include "gui/core/App.h"
#include "gui/draw/Font.h"
#include "model/QuiltManager.h"
#include "motion/MicroComm.h"
#include "screens/sewing/SewQuilt.h"
#include "sdl/sdl.h"
#include "view/View.h"

using entities::Point;
using namespace StitchModeEnums;

namespace {

const Color kSewRed(255, 0, 0, 255);
const Color kSewMagenta(255, 0, 255, 255);
const Color kNeedleLines[] = {Color(0, 200, 0, 150), Color(0, 200, 0, 150), Color(0, 0, 0, 150)};
const Color kMarkerLines[] = {Color(255, 127, 255, 255), kSewMagenta, Color(127, 0, 127, 255)};
const Color kTweakLines[] = {Color(100, 100, 240, 150), Color(100, 100, 240, 150), Color(0, 0, 0, 150)};
const size_t kTraceLength = 100;
const size_t kTraceDrop = 10;
// After adjusting, a line this close to where it started counts as not
// moved. Moves reach the line through single-precision editors, so a move
// of exactly two 0.05 in steps lands a little either side of 0.1 in.
const double kUnmovedClipLine = 0.1 + 0.001;

void ScreenLine(int x0, int y0, int x1, int y1, Color c) {
  lineRGBA(gui::core::App::screen, Sint16(x0), Sint16(y0), Sint16(x1), Sint16(y1), c.GetR(), c.GetG(), c.GetB(),
           c.GetA());
}

void Circle(int x, int y, int radius, Color c) {
  circleRGBA(gui::core::App::screen, Sint16(x), Sint16(y), Sint16(radius), c.GetR(), c.GetG(), c.GetB(), c.GetA());
}

// Three 1-pixel lines side by side: rightwards of a vertical line, downwards
// of a horizontal one.
void VerticalTriple(int x, int y0, int y1, const Color (&colors)[3]) {
  for (int i = 0; i < 3; ++i) ScreenLine(x + i, y0, x + i, y1, colors[i]);
}

void HorizontalTriple(int y, int x0, int x1, const Color (&colors)[3]) {
  for (int i = 0; i < 3; ++i) ScreenLine(x0, y + i, x1, y + i, colors[i]);
}

// A point drawn thick: at its pixel, one to the right and one down.
void ThickCircle(int x, int y, int radius, Color c) {
  Circle(x, y, radius, c);
  Circle(x + 1, y, radius, c);
  Circle(x, y + 1, radius, c);
}

}  // namespace

bool SewQuilt::OnBlit() {
  if (!Glob::view || !Glob::qmgr) return true;
  View& view = *Glob::view;
  QuiltManager& quilt = *Glob::qmgr;
  SequenceManager& seq = Sequence();
  const int width = view.Width(), height = view.Height();
  if (stitchmode == StitchMode::ReAlign) {
    view.DrawQuilt(Color(0, 90, 160, 255), false);
    view.DrawBlockSnapPoints();
  }
  for (const BlockManagerPtr& block : quilt.blocks)
    view.DrawPM(block.get(), gui::core::App::screen, Color(0, 0, 0, 255), 1, true, false);
  {
    const float sewn = seq.curdistance;
    if (marking) seq.curdistance = pausedist;
    view.DrawSequence(stitchmode == StitchMode::Clip && sequpdate && !seq.tweak, false, 64);
    seq.curdistance = sewn;
  }
  VerticalTriple(view.ScreenX(curpos.x), 0, height, kNeedleLines);
  HorizontalTriple(view.ScreenY(curpos.y), 0, width, kNeedleLines);
  if (Glob::micro && Glob::app->ReadInt("bumpdisplay") >= 1) DrawObstructionTest();
  DrawModeTargets();
  if (markon) DrawPauseMarker();
  if (stitchmode == StitchMode::Clip && seq.tweak && seq.tweakref.x < 10000) {
    VerticalTriple(view.ScreenX(seq.tweakref.x), 0, height, kTweakLines);
    HorizontalTriple(view.ScreenY(seq.tweakref.y), 0, width, kTweakLines);
  }
  DrawClipLines();
  if (showdwellpoints && curdwellmode != DwellOff)
    for (const SequencePoint& p : seq.dwellpoints) ThickCircle(view.ScreenX(p.x), view.ScreenY(p.y), 2, kSewRed);
  DrawTrace();
  return true;
}

// The target the board executes with the circles of the obstruction test
// around it, and the newest target sent.
void SewQuilt::DrawObstructionTest() {
  View& view = *Glob::view;
  const MicroComm& micro = *Glob::micro;
  const int level = micro.BufferLevel;
  if (level >= 0 && level <= 9) {
    const Point executing(micro.Xbuf[level], micro.Ybuf[level]);
    const int next = level == 9 ? 8 : level + 1;
    const float lag = level == 0 ? curspeed : 10 * executing.DistanceTo(Point(micro.Xbuf[next], micro.Ybuf[next]));
    snprintf(view.debugstr, sizeof view.debugstr, "bacc: %.2f dist: %.2f curspeed: %.2f lag: %.2f", bumpacc,
             curpos.DistanceTo(executing), curspeed, lag);
    view.DrawTarget(executing, kSewRed);
    const int x = view.ScreenX(executing.x), y = view.ScreenY(executing.y);
    const float reach = 0.2f * lag;
    Circle(x, y, int(view.dpi * reach), Color(0, 255, 0, 255));
    Circle(x, y, int(view.dpi * ((bumpadjust + 0.5f) * 0.5f + reach)), Color(0, 255, 0, 255));
    Circle(x, y, int(view.dpi * (bumpadjust + 0.5f + reach)), kSewRed);
  }
  view.DrawTarget(Point(micro.Xbuf[0], micro.Ybuf[0]), Color(0, 0, 255, 255));
}

// The restart point with its direction, or the realign reference point.
void SewQuilt::DrawModeTargets() {
  if (stitchmode != StitchMode::Restart && stitchmode != StitchMode::ReAlign) return;
  View& view = *Glob::view;
  const Point target = stitchmode == StitchMode::Restart ? restart : Point(Glob::qmgr->refp);
  view.DrawTarget(target, kSewRed);
  if (snappointfound) ThickCircle(view.ScreenX(target.x), view.ScreenY(target.y), 20, Color(0, 180, 0, 255));
  if (stitchmode == StitchMode::Restart && restart.DistanceTo(restartnext) > 0.001f)
    view.DrawDirection(restart, restartnext, kSewRed, false);
}

void SewQuilt::DrawPauseMarker() {
  View& view = *Glob::view;
  const int x = view.ScreenX(pausemark);
  if (firststop < 10000 && (!stopatpoint || pausedist >= 0)) view.DrawTarget(Point(pausemark, firststop), kSewMagenta);
  if (pausedist >= 0 && stopatpoint) HorizontalTriple(view.ScreenY(firststop), 0, view.Width(), kMarkerLines);
  VerticalTriple(x, 36, view.Height(), kMarkerLines);
  gui::draw::Font font("", 16);
  font.SetStyle(TTF_STYLE_NORMAL);
  if (stopatpoint) {
    font.SetColor(char(255), 0, char(255));
  } else {
    sdl::box(gui::core::App::screen, x - 22, 20, x + 24, 36, kSewMagenta);
    font.SetColor(char(255), char(255), char(255));
  }
  font.Blit("STOP", x - 20, 20);
}

// Dashed; shown while adjusting, and afterwards where a line lies more
// than 0.1 in from where the adjusting began.
void SewQuilt::DrawClipLines() {
  View& view = *Glob::view;
  SequenceManager& seq = Sequence();
  struct ClipDrawing {
    int line;
    double value, initial;
  };
  const ClipDrawing lines[] = {{kBottomLine, seq.GetBottomClip(), initialclipminy},
                               {kTopLine, seq.GetTopClip(), initialclipmaxy},
                               {kLeftLine, seq.GetLeftClip(), initialclipminx},
                               {kRightLine, seq.GetRightClip(), initialclipmaxx}};
  for (const ClipDrawing& l : lines) {
    if (stitchmode != StitchMode::Clip && std::fabs(l.value - l.initial) <= kUnmovedClipLine) continue;
    const Color color = l.line == clipselected ? kSewRed : Color(0, 0, 0, 255);
    if (Horizontal(l.line)) {
      const int y = view.ScreenY(float(l.value));
      for (int i = 0; i < 40; ++i) ScreenLine(20 * i, y, 20 * i + 10, y, color);
    } else {
      const int x = view.ScreenX(float(l.value));
      for (int i = 0; i < 46; ++i) ScreenLine(x, 20 * i, x, 20 * i + 10, color);
    }
  }
}

// The needle's last positions, one per redraw.
void SewQuilt::DrawTrace() {
  if (Glob::app->ReadInt("sewquilt.trace") < 1) {
    trace.clear();
    return;
  }
  if (trace.size() == 0 || !(trace.back() == curpos)) trace.push_back(curpos);
  if (trace.size() > kTraceLength) trace.erase(trace.begin(), trace.begin() + kTraceDrop);
  if (trace.size() > 5)
    Glob::view->DrawPointList(trace, gui::core::App::screen, Color(0, 0, 127, 255), 3, false);
}
