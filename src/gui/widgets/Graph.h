#pragma once
#include <string>
#include <vector>

#include "entities/PointList.h"
#include "gui/widgets/Widget.h"
#include "signal/vlsignal.h"

namespace gui {
namespace widgets {

// A curve editor: the operator draws a profile y(x) with a finger. x runs
// from 0 at the left edge to 1 at the right, y from 0 at the bottom to 2 at
// the top. The finger edits `grid`, one sample per pixel column; lifting it
// rebuilds `line`, the curve as a point list, and emits sigChange. An owner
// that changes `line` calls LineToGrid to bring the samples along.
class Graph : public Widget {
 public:
  Graph(Widget* parent, const std::string& name, const core::Rect& rect);
  ~Graph() override;

  virtual void Init();
  void GridToLine();
  void LineToGrid();
  bool IsModified() const { return modified; }
  float GetDpiX() const { return dpix; }
  float GetDpiY() const { return dpiy; }

  int ScreenX(float x) const { return dstrect.x + int(roundf(x * dpix)); }
  int ScreenY(float y) const { return dstrect.y + rect.h - int(roundf((y - starty) * dpiy)); }
  float InchX(int px) const { return (px - dstrect.x) / dpix; }
  float InchY(int py) const { return (rect.h - (py - dstrect.y)) / dpiy + starty; }

  bool OnMouseMotion(const SDL_MouseMotionEvent* e) override;
  bool OnMouseButtonUp(const SDL_MouseButtonEvent* e) override;
  bool OnMouseButtonDown(const SDL_MouseButtonEvent* e) override;
  void Blit() override;

  PointList line;
  std::vector<entities::Point> grid;
  vlsignal::Signal1<bool, Graph*> sigChange;

 private:
  float dpix;
  float dpiy;
  float starty;
  bool modified;
};

}  // namespace widgets
}  // namespace gui
