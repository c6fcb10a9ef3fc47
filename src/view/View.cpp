/*
 * Fits rectangles of the quilt, given in inches, into the widget and keeps the transform that
 * every drawing uses. It also sets up the View's fonts and its letter strip, and passes input
 * events to the screen on show. CalcDisplay does the fitting: it sets dpi, the left and bottom
 * edges, and the raw and current rectangles. CalcEndAndViewpoints then derives the far edges and
 * the closed outline that DrawLine clips against. MoveDisplay animates by calling CalcDisplay
 * without smoothing once per frame. Construct is shared by both constructors and sets the fields
 * that the zoom code and drawing read.
 */
#include "view/View.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/AlphabetScrollBar.h"
#include "mrlib/paths.h"
#include "screens/base/Screen.h"

namespace {

const char* const kBoldFont = "data/fonts/arialbd.ttf";
const int kLetterStripHeight = 51;

// The screen on show, or null.
Screen* ScreenOnShow() {
  if (!Glob::ifmgr) return nullptr;
  return Glob::ifmgr->activescreen.get();
}

}  // namespace

View::View(gui::widgets::Widget* parentwidget, const gui::core::Rect& r) : Widget(parentwidget, "View", r) {
  Construct();
  // Hands this View to Glob::view, which then owns it; TouchOnView and ScreenOnShow-style lookups
  // reach the program's View through it.
  Glob::view.reset(this);
}

ViewTouch View::Touch(int x, int y) const {
  ViewTouch touch;
  // Negative coordinates are rejected before the Uint16 casts, which would otherwise wrap them
  // into large values.
  touch.inside = x >= 0 && y >= 0 && IsInside(Uint16(x), Uint16(y));
  touch.at = entities::Point(InchX(x), InchY(y));
  touch.dpi = dpi;
  return touch;
}

ViewTouch TouchOnView(int x, int y) { return Glob::view ? Glob::view->Touch(x, y) : ViewTouch(); }

View::View(const gui::core::Rect& r) : Widget(nullptr, "View", r) {
  Construct();
  // Construct leaves endx and endy at 0, so they must be derived again for the new dpi; otherwise
  // every line would lie beyond the edges that DrawLine tests.
  dpi = 20;
  CalcEndAndViewpoints();
}

void View::Construct() {
  // Every field of the saved zoom, dpi included, stays zero until the first SaveZoom.
  memset(&displaystate, 0, sizeof displaystate);
  updatetimer.start();
  mouseDown = false;
  dpi = 1.0f;
  startx = starty = 0;
  endx = endy = 0;
  rawx = rawy = rawwidth = rawheight = 0;
  curx = cury = curwidth = curheight = 0;
  cursorpos[0] = cursorpos[1] = 0;
  // -1 marks that no press has been recorded yet.
  mouseDownX = mouseDownY = -1;
  crossx = crossy = 0;

  // Only the bold fonts name a file, found under the program root; the others pass an empty path
  // to Font.
  const std::string bold = mrlib::ProgramRoot() + kBoldFont;
  arial8.reset(new gui::draw::Font("", 13));
  arial16.reset(new gui::draw::Font("", 16));
  arial16b.reset(new gui::draw::Font(bold, 16));
  arial20.reset(new gui::draw::Font("", 20));
  arial26.reset(new gui::draw::Font("", 26));
  arial32.reset(new gui::draw::Font("", 32));
  // font points to one of the shared fonts, so a colour set through it changes that font for every
  // later user.
  font = arial16;

  debugstr[0] = '\0';
  transition = false;
  flashmessagefontsize = 32;
  cursnap = -1;
  showcross = snapped = showstartend = showbattery = false;

  snapmsg.reset(new gui::draw::Font(bold, 16));
  snapmsg->SetColor(0, 0, 0);
  SetBackgroundColor(Color(0xFFFFFFFFu));

  // The letter strip is the View's child across its full width and the bottom 51 pixels, sized
  // from the View as it stands at construction.
  new gui::widgets::AlphabetScrollBar(this, "alphabetscroll",
                                      gui::core::Rect(0, Sint16(Height() - kLetterStripHeight), Uint16(Width()),
                                                      kLetterStripHeight));
  HideAllChildren(false);
}

View::~View() { std::cout << "View::~View()\n"; }

// --- transform and zoom ---

int View::CalcDisplay(float sx, float sy, float width, float height, bool smooth, float padpercent) {
  // Example: a 40 by 20 inch rectangle with pad 5 gives d = 2 and a padded size of 44 by 24. On an
  // 800 by 480 View, W/H = 1.67 is below 44/24 = 1.83, so the width limits the fit and dpi =
  // 800/44 ≈ 18.2.
  const float d = padpercent * (width > height ? width : height) / 100;
  const float pw = width + 2 * d;
  const float ph = height + 2 * d;
  const float W = Width(), H = Height();
  const bool heightfits = W / H > pw / ph;
  const float newdpi = heightfits ? H / ph : W / pw;
  // An empty quilt or a point has no extent: a scale from it would be
  // infinite or undefined and every later conversion with it.
  if (!std::isfinite(newdpi) || newdpi <= 0 || !std::isfinite(sx) || !std::isfinite(sy)) {
    printf("View::CalcDisplay() nothing to fit (%f x %f), transform kept\n", width, height);
    return 0;
  }

  int animated = 0;
  // MoveDisplay reads the raw rectangle as its start, so it must run before the raw fields are
  // overwritten below. A change of at most 0.01 inch in all four values is not animated.
  if (smooth && (std::fabs(rawx - sx) > 0.01f || std::fabs(rawy - sy) > 0.01f ||
                 std::fabs(rawwidth - width) > 0.01f || std::fabs(rawheight - height) > 0.01f)) {
    MoveDisplay(sx, sy, width, height, 6, padpercent);
    animated = 1;
  }
  rawx = curx = sx;
  rawy = cury = sy;
  rawwidth = curwidth = width;
  rawheight = curheight = height;

  dpi = newdpi;
  if (heightfits) {
    // The spare pixels W - pw*dpi are split evenly left and right and converted to inches. In the
    // else branch the spare height is split in the same way; in the example above that is (480 -
    // 436.4)/2 pixels, or about 1.2 inches below.
    startx = sx - d - (W - pw * dpi) / 2 / dpi;
    // The padded rectangle stands 10 pixels above the bottom edge.
    starty = (sy - d) - 10 / dpi;
  } else {
    startx = sx - d;
    starty = sy - d - (H - ph * dpi) / 2 / dpi;
  }
  CalcEndAndViewpoints();
  return animated;
}

int View::CalcDisplayCenter(float centx, float centy, float width, float height, bool smooth, float pad) {
  return CalcDisplay(centx - width / 2, centy - height / 2, width, height, smooth, pad);
}

// Eases out from the last requested rectangle to the new one, drawing each
// frame.
int View::MoveDisplay(float toendx, float toendy, float endwidth, float endheight, int steps, float pad) {
  // The start rectangle is copied first, because each frame's CalcDisplay replaces the raw
  // rectangle.
  const float bx = rawx, by = rawy, bw = rawwidth, bh = rawheight;
  if (steps < 0) {
    transition = false;
    return 0;
  }
  transition = true;
  for (int i = 0; i <= steps; ++i) {
    // Eases out as f = 1 - ((steps-i)/steps)^2. With 6 steps, f goes 0, 0.31, 0.56, 0.75, 0.89,
    // 0.97, 1. With 0 steps one frame is drawn at the target; each frame is shown by Update.
    float f = steps == 0 ? 1.0f : float(steps * steps - (steps - i) * (steps - i)) / float(steps * steps);
    if (f > 1) f = 1;
    CalcDisplay(bx + f * (toendx - bx), by + f * (toendy - by), bw + f * (endwidth - bw), bh + f * (endheight - bh),
                false, pad);
    Update();
  }
  transition = false;
  return 0;
}

void View::RebuildViewpoints() {
  // Five points, the first corner repeated at the end, so the outline is closed.
  viewpoints.clear();
  viewpoints.push_back(entities::Point(endx, endy));
  viewpoints.push_back(entities::Point(startx, endy));
  viewpoints.push_back(entities::Point(startx, starty));
  viewpoints.push_back(entities::Point(endx, starty));
  viewpoints.push_back(entities::Point(endx, endy));
}

void View::CalcEndAndViewpoints() {
  endx = Width() / dpi + startx;
  endy = Height() / dpi + starty;
  RebuildViewpoints();
}

void View::SaveZoom() {
  // Saves the current rectangle but not the raw one.
  displaystate = DisplayState{startx, starty, endx, endy, curx, cury, curwidth, curheight, dpi};
  std::cout << "SaveZoom\n";
}

// The raw rectangle stays: a later smooth fit animates from the last request.
void View::RestoreZoom() {
  const DisplayState& s = displaystate;
  startx = s.startx, starty = s.starty, endx = s.endx, endy = s.endy;
  curx = s.curx, cury = s.cury, curwidth = s.curwidth, curheight = s.curheight;
  dpi = s.dpi;
  std::cout << "RestoreZoom " << startx << " " << starty << " " << endx << " " << endy << "\n"
            << curx << " " << cury << " " << curwidth << " " << curheight << " " << dpi << "\n";
  RebuildViewpoints();
}

int View::ShowCrossHair(float x, float y) {
  crossx = x;
  crossy = y;
  showcross = true;
  return 0;
}

int View::HideCrossHair() {
  showcross = false;
  return 0;
}

// --- event forwarding ---

bool View::OnMouseButtonDown(const SDL_MouseButtonEvent* button) {
  mouseDown = true;
  mouseDownX = button->x;
  mouseDownY = button->y;
  if (Screen* screen = ScreenOnShow()) screen->EventMouseButtonDownHandler(button);
  return true;
}

bool View::OnMouseMotion(const SDL_MouseMotionEvent* motion) {
  // A motion that reports no buttons held ends the press; nowhere else in this file is mouseDown
  // cleared.
  if (motion->state == 0 && mouseDown) mouseDown = false;
  if (Screen* screen = ScreenOnShow()) screen->EventMouseMotionHandler(motion);
  return true;
}

bool View::OnMouseButtonUp(const SDL_MouseButtonEvent* button) {
  if (Screen* screen = ScreenOnShow()) screen->EventMouseButtonUpHandler(button);
  return true;
}

bool View::OnKeyDown(const SDL_KeyboardEvent* key) {
  Screen* screen = ScreenOnShow();
  // Only keys report the screen's answer, false with no screen; the other handlers claim every
  // event even when no screen is on show.
  return screen ? screen->EventKeyDownHandler(key) : false;
}

bool View::OnActive(const SDL_ActiveEvent* active) {
  if (Screen* screen = ScreenOnShow()) screen->EventActiveHandler(active);
  return true;
}
