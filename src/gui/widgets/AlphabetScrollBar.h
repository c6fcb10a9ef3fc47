#pragma once
#include <string>
#include <utility>
#include <vector>

#include "gui/widgets/Button.h"
#include "signal/vlsignal.h"

namespace gui {
namespace widgets {

// A horizontal strip of "1" and "A" to "Z" between a left and a right arrow.
// A finger sliding along it announces each character it reaches once per
// touch; a touch on an arrow announces a step left or right. It takes every
// touch that reaches it and passes none on.
class AlphabetScrollBar : public Widget {
 public:
  AlphabetScrollBar(Widget* parent, const std::string& name, const core::Rect& r);
  ~AlphabetScrollBar() override;

  void HandleMouse(int x, int y);
  bool eventMouseMotion(const SDL_MouseMotionEvent* e) override;
  bool eventMouseButtonUp(const SDL_MouseButtonEvent* e) override;
  bool eventMouseButtonDown(const SDL_MouseButtonEvent* e) override;
  void Blit() override;

  // Each drawn character with its left x on screen, then an end entry.
  const std::vector<std::pair<char, int> >& GetAlphaList() const { return alphalist; }

  vlsignal::Signal1<void, char> sigAlphaScroll;
  vlsignal::Signal1<bool, Button*> sigLeftClick;
  vlsignal::Signal1<bool, Button*> sigRightClick;

 private:
  sdl::SurfacePtr leftarrow, rightarrow;
  std::vector<std::pair<char, int> > alphalist;
  char lastch;
};

}  // namespace widgets
}  // namespace gui
