/*
 * A modal screen that lists the image files in the program's userdata/images folder, previews the
 * chosen one scaled into the View, and on Select makes it the quilt's background image. OnShow
 * clears the per-visit state and rebuilds the list. Choosing a row runs ListBoxSelect, which loads
 * the file into imgsurf and a scaled copy into viewsurf. OnBlit draws that preview and records its
 * place in viewrect, which mouse clicks are then tested against. Delete and Load Image both end by
 * calling OnShow again to refresh the list, and CreateScreen must have run first or OnShow
 * refuses.
 */
#include "screens/SelectBackgroundImage.h"

#include <SDL/SDL_rotozoom.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <string>

#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/core/App.h"
#include "gui/widgets/Button.h"
#include "gui/widgets/Label.h"
#include "gui/widgets/MessageBox.h"
#include "model/QuiltManager.h"
#include "mrlib/filesystem.h"
#include "mrlib/paths.h"
#include "view/View.h"

namespace fs = mrlib::filesystem;
using gui::core::Rect;
using gui::widgets::Button;

namespace {

// Each constant is the window name, a dot and the button name given in CreateScreen. Renaming the
// screen or a button without changing these stops EnableButton and DisableButton from finding it.
const char kDeleteButton[] = "SelectBackgroundImage.deleteimage.but";
const char kSelectButton[] = "SelectBackgroundImage.select.but";
// Shown as the only row when the folder is empty. Selecting it makes LoadImage fail on that name,
// which leaves imgsurf null.
const char kNoImages[] = "<No Images>";
const int kVisibleRows = 7;
// The View's lowest strip stays free of the preview.
const int kFreeStrip = 54;

Rect ViewRect() { return Glob::view ? Glob::view->GetDstRect() : Rect(); }

}  // namespace

SelectBackgroundImage::SelectBackgroundImage()
    : Screen("SelectBackgroundImage", Modal), listbox(nullptr), scrollbar(nullptr) {}

SelectBackgroundImage::~SelectBackgroundImage() { ReleasePictures(); }

std::string SelectBackgroundImage::ImageFolder() { return mrlib::ProgramRoot() + "userdata/images/"; }

void SelectBackgroundImage::CreateScreen() {
  win.reset(new gui::widgets::Window(name, nullptr, Rect(0, 682, 768, 341), "Window"));
  Glob::ifmgr->AddScreen(this);

  AddBackAndHelpButtons(win.get())
      ->sigClick.connect(Glob::ifmgr.get(), &InterfaceManager::DefaultBackHandler);
  new gui::widgets::Label(win.get(), "title.label", Rect(84, 20, 600, 30), "Select Background Image",
                          gui::widgets::Label::Center);
  gui::widgets::BoldLabel* instruction = new gui::widgets::BoldLabel(
      win.get(), "instruction.label", Rect(80, 50, 608, 30), "", gui::widgets::Label::Center);
  instruction->SetFontSize(25);
  instruction->SetFontColor(0, 255, 180);
  scrollbar = new gui::widgets::ScrollBar<int>(win.get(), "scrollbar", Rect(22, 122, 59, 200), 0, 10, 0, 1, 6,
                                               gui::widgets::Vertical, gui::widgets::PlusMinus);
  scrollbar->sigMinorChange.connect(this, &SelectBackgroundImage::ScrollBarChange);
  scrollbar->sigMajorChange.connect(this, &SelectBackgroundImage::ScrollBarChange);
  listbox = new gui::widgets::ListBox(win.get(), "filelistbox", Rect(82, 125, 550, 189));
  listbox->SetBackgroundColor(Color(255, 255, 255, 255));
  listbox->sigSelectItem.connect(this, &SelectBackgroundImage::ListBoxSelect);
  (new Button(win.get(), "deleteimage.but", Rect(638, 122, 120, 60), "Delete", Button::Standard, 20, true, 0))
      ->sigClick.connect(this, &SelectBackgroundImage::DeleteImageClick);
  (new Button(win.get(), "loadnew.but", Rect(638, 192, 120, 60), "Load Image", Button::Standard, 20, true, 0))
      ->sigClick.connect(this, &SelectBackgroundImage::LoadNewImagesClick);
  (new Button(win.get(), "select.but", Rect(638, 262, 120, 60), "Select", Button::Standard, 20, true, 0))
      ->sigClick.connect(this, &SelectBackgroundImage::SelectClick);
}

void SelectBackgroundImage::ReleasePictures() {
  viewsurf.reset();
  imgsurf.reset();
}

bool SelectBackgroundImage::OnShow(bool) {
  showleftrightbuttons = false;
  showcrosshairs = false;
  curfilename.clear();
  ReleasePictures();
  if (!listbox) {
    printf("SelectBackgroundImage::OnShow() listbox is NULL, aborting.\n");
    // Returning false makes the screen manager refuse to show the screen.
    return false;
  }
  if (!scrollbar) {
    printf("SelectBackgroundImage::OnShow() scrollbar is NULL, aborting.\n");
    return false;
  }
  FillList();
  UpdateView();
  return true;
}

void SelectBackgroundImage::FillList() {
  const std::vector<std::string> entries = fs::listdir(ImageFolder(), true, false);
  listbox->DeleteAllChildren();
  for (const std::string& path : entries) new gui::widgets::ListBoxItem(listbox, fs::leaf(path), path);
  if (entries.empty()) {
    new gui::widgets::ListBoxItem(listbox, kNoImages, kNoImages);
    DisableButton(kDeleteButton, "There is no image to delete.", "", false);
    DisableButton(kSelectButton, "There is no image to process.", "Please load image(s) from the USB.", false);
  } else {
    EnableButton(kDeleteButton, false);
    EnableButton(kSelectButton, false);
  }
  // For 10 files the maximum is 3, so the list can scroll until its last 7 rows show; for 7 or
  // fewer files it is 0. The value is clamped next, so a scroll of 5 left over from a longer list
  // becomes 3.
  scrollbar->SetMax(std::max(int(entries.size()) - kVisibleRows, 0));
  scrollbar->SetVal(std::min(std::max(scrollbar->GetVal(), 0), scrollbar->GetMax()));
  // When this selection fires sigSelectItem, ListBoxSelect loads and previews the first file.
  if (!entries.empty()) listbox->SelectItem(0, true);
}

void SelectBackgroundImage::OnHide(bool) { curfilename.clear(); }

bool SelectBackgroundImage::ListBoxSelect(gui::widgets::ListBoxItem* item, std::string itemname) {
  printf("SelectBackgroundImage::ListBoxSelect(item, %s) itemtext: %s\n", itemname.c_str(),
         item->GetText().c_str());
  LoadImage(item->GetText());
  UpdateView();
  return true;
}

void SelectBackgroundImage::LoadImage(const std::string& filename) {
  ReleasePictures();
  curfilename = filename;
  // On failure imgsurf stays null while curfilename still names the file, so Select refuses and
  // Delete still offers that file.
  imgsurf = sdl::imageload(filename);
  if (!imgsurf) {
    printf("SelectBackgroundImage::LoadImage(%s) Failed to load image\n", filename.c_str());
    return;
  }
  const Rect view = ViewRect();
  // The 0.9 leaves a margin around the preview. Example: a 700 by 554 view and a 1400 by 1000
  // image give min(0.5, 500/1000 = 0.5) = 0.5, times 0.9 = 0.45, for a 630 by 450 preview.
  const double zoom = 0.9 * std::min(double(view.w) / imgsurf->w, double(view.h - kFreeStrip) / imgsurf->h);
  // If zoomSurface returns null, viewsurf stays empty and OnBlit falls back to drawing imgsurf.
  if (SDL_Surface* preview = zoomSurface(imgsurf.get(), zoom, zoom, SMOOTHING_ON))
    viewsurf.reset(preview, SDL_FreeSurface);
}

void SelectBackgroundImage::ScrollBarChange(int newval) {
  printf("Selector::ScrollBarChange() newval: %d\n", newval);
  listbox->ScrollTo(unsigned(newval));
}

void SelectBackgroundImage::UpdateView() {
  if (Glob::view) Glob::view->Update();
}

// viewrect is set only here, so mouse clicks are tested against the rectangle of the last preview
// drawn.
bool SelectBackgroundImage::OnBlit() {
  SDL_Surface* display = gui::core::App::screen;
  if (!display) return true;
  if (viewsurf) {
    const Rect view = ViewRect();
    // With the 700 by 554 view at the origin and a 630 by 450 preview, x = (700 - 630) / 2 = 35
    // and y = (554 - 450 - 54) / 2 = 25, which centres the preview above the free strip.
    viewrect = Rect(Sint16(view.x + (view.w - viewsurf->w) / 2),
                    Sint16(view.y + (view.h - viewsurf->h - kFreeStrip) / 2), Uint16(viewsurf->w),
                    Uint16(viewsurf->h));
    SDL_Rect to = viewrect;
    SDL_BlitSurface(viewsurf.get(), nullptr, display, &to);
  } else if (imgsurf) {
    SDL_BlitSurface(imgsurf.get(), nullptr, display, nullptr);
  }
  return true;
}

bool SelectBackgroundImage::OnMouseButtonDown(const SDL_MouseButtonEvent* event) {
  const int x = event->x, y = event->y;
  if (!viewsurf || !viewrect.IsInside(Sint16(x), Sint16(y))) return true;
  printf("Click point inside viewrect\n");
  const int dx = x - viewrect.x, dy = y - viewrect.y;
  Uint8 r = 0, g = 0, b = 0, a = 0;
  // Keeps getpixel within the preview's right and bottom edges; outside them all four channels
  // stay 0.
  if (dx < viewsurf->w && dy < viewsurf->h)
    SDL_GetRGBA(sdl::getpixel(viewsurf.get(), dx, dy), viewsurf->format, &r, &g, &b, &a);
  const Uint32 packed = Uint32(r) << 24 | Uint32(g) << 16 | Uint32(b) << 8 | a;
  std::cout << "x: " << x << " y: " << y << "  color: r: " << int(r) << " g: " << int(g) << " b: " << int(b)
            << " a: " << int(a) << "\n";
  // Decodes the packed word as a pixel of the preview's own format. This second line therefore
  // matches the first only when that format orders its channels the same way.
  SDL_GetRGBA(packed, viewsurf->format, &r, &g, &b, &a);
  std::cout << "x: " << x << " y: " << y << "  color: r: " << int(r) << " g: " << int(g) << " b: " << int(b)
            << " a: " << int(a) << "\n";
  std::cout << std::hex << packed << "\n" << std::dec;
  return true;
}

bool SelectBackgroundImage::SelectClick(Button*) {
  if (!imgsurf) {
    printf("SelectBackgroundImage::SelectClick() imgsurf is NULL\n");
    // An "OK" to touch: a box that ends only on a key press traps the
    // operator of a touch-only panel.
    gui::widgets::MessageBox box("MBConfirmDeleteImage", true);
    box.Popup("No image is selected,", " please select an image.", "OK", "", "");
    return true;
  }
  // Resetting to a default BGImage drops any settings left from an earlier background before the
  // new image is attached.
  QuiltManager::BGImage& bg = Glob::qmgr->bgimage;
  bg = QuiltManager::BGImage();
  bg.img = imgsurf;
  // CalcDimensions runs before the center is copied, so the image is centred on the quilt's
  // current extent.
  Glob::qmgr->CalcDimensions();
  bg.center = Glob::qmgr->center;
  QuitModal("");
  return true;
}

bool SelectBackgroundImage::DeleteImageClick(Button*) {
  printf("SelectBackgroundImage::DeleteImageClick() curfilename: %s\n", curfilename.c_str());
  gui::widgets::MessageBox box("MBConfirmDeleteImage", true);
  if (box.Popup("Are you sure you want to delete:", fs::leaf(curfilename), "Yes", "No", "") != "Yes") return true;
  printf("SelectBackgroundImage::DeleteImageClick() Deleting file: %s\n", curfilename.c_str());
  fs::remove(curfilename);
  // Refilling the list reselects the first remaining file, or shows the empty placeholder.
  OnShow(true);
  return true;
}

bool SelectBackgroundImage::LoadNewImagesClick(Button*) {
  // RunModal returns once the loader ends, so the OnShow that follows lists any images it copied
  // in.
  Glob::ifmgr->RunModal("USBLoadImage", nullptr, {});
  OnShow(true);
  return true;
}
