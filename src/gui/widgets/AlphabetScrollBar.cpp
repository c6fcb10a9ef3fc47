/*
 * Draws a strip of characters between two arrows and turns touches on it into signals. Blit fills
 * `alphalist` with each character's left x as it draws them, so characters can be resolved only
 * after a draw. HandleMouse maps a touch x to an arrow zone at either end or to the character
 * whose span holds it. `lastch` suppresses repeat announcements of the same character until the
 * next press or release resets it.
 */
#include "gui/widgets/AlphabetScrollBar.h"

#include <SDL/SDL_image.h>

#include "gui/core/App.h"

namespace gui {
namespace widgets {

namespace {

const char kCharacters[] = "1ABCDEFGHIJKLMNOPQRSTUVWXYZ";
// Width in pixels of the arrow zone at each end of the strip.
const int kArrowZone = 48;

sdl::SurfacePtr LoadImage(const char* file) {
  SDL_Surface* image = IMG_Load(file);
  // A missing image yields an empty pointer, and Blit then skips that arrow.
  return image ? sdl::SurfacePtr(image, SDL_FreeSurface) : sdl::SurfacePtr();
}

}  // namespace

AlphabetScrollBar::AlphabetScrollBar(Widget* parentWidget, const std::string& widgetName, const core::Rect& r)
    : Widget(parentWidget, widgetName, r),
      leftarrow(LoadImage("data/images/buttons/auxleft.png")),
      rightarrow(LoadImage("data/images/buttons/auxright.png")),
      lastch(0) {
  SetFontSize(16);
  SetFontStyle(TTF_STYLE_BOLD);
  SetFontColor(0, 0, 204);
}

AlphabetScrollBar::~AlphabetScrollBar() {
  sigAlphaScroll.clear();
  sigLeftClick.clear();
  sigRightClick.clear();
}

void AlphabetScrollBar::HandleMouse(int x, int) {
  const int dx = x - dstrect.x;
  // y is not used. Example: width 800 makes dx below 48 the left arrow and dx above 752 the right
  // arrow.
  if (dx < kArrowZone || dx > dstrect.w - kArrowZone) {
    if (dx < kArrowZone)
      sigLeftClick(nullptr);
    else
      sigRightClick(nullptr);
    // Dropping queued events also drops the release, so `lastch` is next reset by the following
    // press.
    core::App::PurgeEvents();
    return;
  }
  // A character owns the span after its left edge up to the next one's.
  for (size_t i = 1; i < alphalist.size(); ++i) {
    // x is an absolute screen x, the same as the stored positions. Span (left of i-1, left of i]:
    // a touch exactly on a left edge belongs to the character before it, and one past the end
    // entry matches nothing.
    if (!(alphalist[i - 1].second < x && x <= alphalist[i].second)) continue;
    const char touched = alphalist[i - 1].first;
    if (touched == lastch) return;
    lastch = touched;
    sigAlphaScroll(touched);
    core::App::PurgeEvents();
    return;
  }
}

bool AlphabetScrollBar::eventMouseButtonDown(const SDL_MouseButtonEvent* e) {
  lastch = 0;
  HandleMouse(e->x, e->y);
  return true;
}

bool AlphabetScrollBar::eventMouseMotion(const SDL_MouseMotionEvent* e) {
  // Only motion with button 1 alone held counts as sliding.
  if (e->state == SDL_BUTTON(1)) HandleMouse(e->x, e->y);
  return true;
}

bool AlphabetScrollBar::eventMouseButtonUp(const SDL_MouseButtonEvent*) {
  lastch = 0;
  return true;
}

void AlphabetScrollBar::Blit() {
  SDL_Surface* screen = core::App::screen;
  const int X = dstrect.x, Y = dstrect.y, W = dstrect.w, H = dstrect.h;
  sdl::box(screen, X, Y, X + W, Y + H, Color(255, 255, 255, 180));
  sdl::box(screen, X, Y, X + W, Y + H, Color(100, 100, 100, 30));
  for (int i = 0; i < 10; ++i) sdl::box(screen, X, Y + 5 * i, X + W, Y + 5 * i + 2, Color(100, 100, 200, 30));
  if (leftarrow) BlitSurface(leftarrow.get(), (46 - leftarrow->w) / 2 + 6, (46 - leftarrow->h) / 2 + 4);
  if (rightarrow) BlitSurface(rightarrow.get(), W + (46 - rightarrow->w) / 2 - 52, (46 - rightarrow->h) / 2 + 4);

  // The strip's height is centred on the height of all characters measured together.
  const int texty = Y + (H - font->Height(kCharacters)) / 2;
  alphalist.clear();
  int curx = X + 62, xadvance = 12;
  // An 800-wide strip starts further in and spaces the characters wider than other widths.
  if (W == 800) {
    curx = X + 67;
    xadvance = 13;
  }
  for (const char* c = kCharacters; *c; ++c) {
    const std::string glyph(1, *c);
    font->Blit(glyph, curx, texty);
    alphalist.push_back(std::make_pair(*c, curx));
    curx += font->Width(glyph) + xadvance;
  }
  // The end entry closes the span of the last character.
  alphalist.push_back(std::make_pair('Z', curx));
}

}  // namespace widgets
}  // namespace gui
