#pragma once
#include <SDL/SDL.h>

#include <string>

#include "screens/base/Screen.h"

// The hub of quilt editing: the open quilt shown whole, a finger on a
// pattern labels its name and size, and the buttons lead to the pattern and
// block tools, sequencing and sewing, realignment, saving and the utilities.
// Back and Sew keep the work in progress saved; Back asks about unsaved work.
class QEditMain : public Screen {
 public:
  QEditMain();

  void CreateScreen() override;
  bool OnBlit() override;
  bool OnMouseMotion(const SDL_MouseMotionEvent* event) override;
  bool OnMouseButtonDown(const SDL_MouseButtonEvent* event) override;
  bool OnMouseButtonUp(const SDL_MouseButtonEvent* event) override;
  bool OnShow(bool back) override;
  void OnHide(bool back) override;
  void OnZoomOff() override;
  void OnZoomOn() override;

  void UpdateView();
  bool BackClick(gui::widgets::Button* but);
  bool RealignClick(gui::widgets::Button* but);
  bool EditBlockClick(gui::widgets::Button* but);
  bool EditPatternClick(gui::widgets::Button* but);
  bool UtilitiesClick(gui::widgets::Button* but);
  bool SaveClick(gui::widgets::Button* but);
  bool SewClick(gui::widgets::Button* but);

  // The label drawn for a pattern under the finger, cut with "..." to
  // `width` pixels by `measure` (text width in pixels).
  template <class Measure>
  static std::string PatternLabel(const std::string& name, float height, float width, int maxpixels,
                                  Measure measure);

 private:
  // The pattern under (x, y) becomes the only current one while the zoom
  // tool is off.
  void Pick(int x, int y);
  void DrawLabel();
  void WriteUnsavedCopy();
  // The quilt written over its file in "Work In Progress" when that is the
  // catalog's quilt, or as the catalog's quilt when there is no catalog yet.
  void KeepWorkInProgressForSewing();
};

template <class Measure>
std::string QEditMain::PatternLabel(const std::string& name, float height, float width, int maxpixels,
                                    Measure measure) {
  char sizes[64];
  snprintf(sizes, sizeof sizes, "    Height: %.2f\" Width: %.2f\"", double(height), double(width));
  std::string shown = name;
  if (measure(shown + sizes) <= maxpixels) return shown + sizes;
  while (!shown.empty() && measure(shown + "..." + sizes) > maxpixels) shown.pop_back();
  return shown + "..." + sizes;
}
