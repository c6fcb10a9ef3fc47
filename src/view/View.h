#pragma once
#include "gui/widgets/Widget.h"
#include "model/BlockManager.h"

// The quilt view: the one drawing widget above the screen windows. It shows
// quilt space (inches, y up) at `dpi` pixels per inch with (startx, starty)
// at its left and bottom edges.
class View : public gui::widgets::Widget {
 public:
  explicit View(const gui::core::Rect& rect) : Widget(nullptr, "View", rect) {}

  float dpi = 20;
  float startx = 0;
  float starty = 0;
  // The clip block the view shows, or null.
  BlockManagerPtr clipblock;

  // A screen point in quilt inches; screen y grows downwards.
  float InchX(int x) const { return x / dpi + startx; }
  float InchY(int y) const { return (Height() - y) / dpi + starty; }
};
