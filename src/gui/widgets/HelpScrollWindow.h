#pragma once
#include <map>
#include <string>
#include <vector>

#include "gui/widgets/Button.h"

namespace gui {
namespace widgets {

// Shows a help file as one tall page that the finger drags, that a thumb on
// the track at the right edge scrolls, or that the Up and Down buttons step.
// Lines starting "<title>" are centred titles, "<b>" bold lines, "<img>"
// pictures at fixed columns (x offset at 5-8, y offset at 10-13, file name
// from 15); other lines starting "<" are skipped; everything else is text.
// A missing file is shown, and written, as a placeholder page.
class HelpScrollWindow : public Widget {
 public:
  enum MouseDownMode { MouseModeInactive = 0, Dragging = 1, Scrolling = 2 };

  HelpScrollWindow(Widget* parent, const std::string& name, const core::Rect& rect, const std::string& helpfile);
  ~HelpScrollWindow() override;

  void LoadHelpFile(const std::string& filename);
  bool UpClick(Button*);
  bool DownClick(Button*);

  bool OnMouseMotion(const SDL_MouseMotionEvent* e) override;
  bool OnMouseButtonUp(const SDL_MouseButtonEvent* e) override;
  bool OnMouseButtonDown(const SDL_MouseButtonEvent* e) override;
  void Blit() override;

  const std::vector<std::string>& GetHelpLines() const { return helplines; }
  int GetYOffset() const { return yoffset; }
  int GetTotalLength() const { return totallength; }
  int GetYOffsetMax() const { return yoffsetmax; }
  core::Rect GetScrollRect() const { return scrollrect; }
  MouseDownMode GetMouseMode() const { return mousemode; }
  sdl::SurfacePtr GetImage(const std::string& file) const;

 private:
  // Draws the thumb on the track, or hides the buttons when the page fits.
  void DrawScrollBar(int pagelength);
  void ScrollTo(int offset);
  int TrackLeft() const { return dstrect.x + dstrect.w - kTrackWidth; }

  static constexpr int kTrackWidth = 60;

  std::vector<std::string> helplines;
  int yoffset;
  int totallength;
  int yoffsetmax;
  MouseDownMode mousemode;
  core::Rect scrollrect;
  int lastx, lasty;
  boost::shared_ptr<draw::Font> boldfont;
  std::map<std::string, sdl::SurfacePtr> imagemap;
};

}  // namespace widgets
}  // namespace gui
