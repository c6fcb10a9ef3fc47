#pragma once
#include <SDL/SDL.h>

#include <string>

#include "gui/widgets/ListBox.h"
#include "gui/widgets/ScrollBar.h"
#include "model/PatternManager.h"
#include "screens/base/Screen.h"
#include "sdl/sdl.h"

namespace gui {
namespace widgets {
class SettingsWidget;
}  // namespace widgets
}  // namespace gui

// Traces a picture of the picture folder into one stitch line: parallel
// scan lines over the picture, each moved away from its rest position as
// far as the picture is dark under it. The first page lists the pictures
// and previews the chosen one; "Generate" turns to the second page, which
// traces it with the settings and shows the line; "Finished" adds the line
// to the quilt, fitted into the current block without turning or
// mirroring it.
class PicturePattern : public Screen {
 public:
  PicturePattern();
  ~PicturePattern() override;

  void CreateScreen() override;
  bool OnBlit() override;
  bool OnMouseMotion(const SDL_MouseMotionEvent* e) override;
  bool OnMouseButtonDown(const SDL_MouseButtonEvent* e) override;
  bool OnMouseButtonUp(const SDL_MouseButtonEvent* e) override;
  bool OnShow(bool backpressed) override;
  void OnHide(bool backpressed) override;
  void OnPostScreenLeftRightClick() override;
  void OnZoomOff() override;
  void OnZoomOn() override;
  void ZoomFull() override;

  // Shows the widgets of the page on show.
  void UpdateView();
  void LoadImage(const std::string& filename);
  bool ListBoxSelect(gui::widgets::ListBoxItem* item, std::string itemname);
  void ScrollBarChange(int newval);

  bool DeleteImageClick(gui::widgets::Button* but);
  bool LoadNewImagesClick(gui::widgets::Button* but);
  bool GenerateClick(gui::widgets::Button* but);
  bool BackClick(gui::widgets::Button* but);
  bool FinishClick(gui::widgets::Button* but);

  int DirectionChange(std::string newval, std::string oldval);
  int FilterChange(std::string newval, std::string oldval);
  int InvertChange(std::string newval, std::string oldval);
  int SizeChange(int newval, int oldval, bool major);
  int ClipChange(int newval, int oldval, bool major);
  int SmoothChange(int newval, int oldval, bool major);
  int ResolutionChange(float newval, float oldval, bool major);
  int DimensionalChange(float newval, float oldval, bool major);
  int ContrastChange(float newval, float oldval, bool major);

  // --- tracing (PictureTrace.cpp) ---

  // The darkness, 0 to 1, of the pixel in column x and row y counted from
  // the bottom; outside the picture black.
  float GetPixel(int x, int y);
  // The darkness at fractions of the width and height (0 left and bottom,
  // 1 right and top), between the four nearest pixels; the edges repeat.
  float GetPixelPerc(float xperc, float yperc);
  // Traces the picture into `newpat` with the settings.
  void GeneratePicturePattern();

  // At most this many samples make one tracing: beyond, the step widens.
  static const long MaxSamples = 50000000;

  gui::widgets::ListBox* listbox;
  gui::widgets::ScrollBar<int>* scrollbar;
  gui::widgets::SettingsWidget* sizesw;
  gui::widgets::SettingsWidget* dimensionalsw;
  gui::widgets::SettingsWidget* resolutionsw;
  gui::widgets::SettingsWidget* contrastsw;
  gui::widgets::SettingsWidget* smoothsw;
  gui::widgets::SettingsWidget* directionsw;
  gui::widgets::SettingsWidget* filtersw;
  gui::widgets::SettingsWidget* clipsw;
  gui::widgets::SettingsWidget* invertsw;
  sdl::SurfacePtr imgsurf;
  sdl::SurfacePtr viewsurf;
  sdl::SurfacePtr cursurf;
  sdl::SurfacePtr edgesurf;
  gui::core::Rect viewrect;
  PatternManagerPtr newpat;
  std::string curfilename;
  bool invert;

 private:
  void FillList();
  void Retrace();
  void FitViewToPattern();
  // The edge image of `cursurf`; false when it cannot be made.
  bool MakeEdgeSurface();
};
