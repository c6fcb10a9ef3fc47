#pragma once
#include <SDL/SDL.h>

#include <boost/shared_ptr.hpp>
#include <string>

#include "gui/widgets/ListBox.h"
#include "gui/widgets/ScrollBar.h"
#include "screens/base/Screen.h"
#include "sdl/sdl.h"

// Lists the pictures in the image folder, previews the chosen one over the
// View, deletes one after asking, imports more from a USB drive and, on
// "Select", makes the chosen picture the open quilt's background at the
// quilt's centre with fresh placement. Back ends the run with the quilt's
// background as it was.
class SelectBackgroundImage : public Screen {
 public:
  SelectBackgroundImage();
  ~SelectBackgroundImage() override;

  // The folder the pictures are imported into and chosen from.
  static std::string ImageFolder();

  void CreateScreen() override;
  bool OnShow(bool back) override;
  void OnHide(bool back) override;
  bool OnBlit() override;
  // Logs the preview's colour under the touch, for checking a picture's colours.
  bool OnMouseButtonDown(const SDL_MouseButtonEvent* event) override;

  void LoadImage(const std::string& filename);
  bool ListBoxSelect(gui::widgets::ListBoxItem* item, std::string itemname);
  void ScrollBarChange(int newval);
  void UpdateView();

  bool SelectClick(gui::widgets::Button*);
  bool DeleteImageClick(gui::widgets::Button*);
  bool LoadNewImagesClick(gui::widgets::Button*);

  gui::widgets::ListBox* listbox;
  gui::widgets::ScrollBar<int>* scrollbar;
  sdl::SurfacePtr imgsurf;
  sdl::SurfacePtr viewsurf;
  gui::core::Rect viewrect;
  std::string curfilename;

 private:
  void ReleasePictures();
  void FillList();
};
