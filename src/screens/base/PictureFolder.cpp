/*
 * Helpers for the screens that pick a picture from the images folder under the program root. Fill
 * lists the folder into a list box and scroll bar. Preview scales a loaded picture to the View,
 * and Draw blits that preview, or the raw picture, to the display and returns where it went.
 * LogColourUnder uses that rectangle to report the colour under a touch, and ConfirmAndDelete asks
 * before removing a file.
 */
#include "screens/base/PictureFolder.h"

#include <SDL/SDL_rotozoom.h>

#include <algorithm>
#include <cstdio>
#include <iostream>

#include "app/core/Glob.h"
#include "gui/core/App.h"
#include "gui/widgets/MessageBox.h"
#include "mrlib/filesystem.h"
#include "mrlib/paths.h"
#include "view/View.h"

namespace fs = mrlib::filesystem;
using gui::core::Rect;

namespace picturefolder {

namespace {

const char kNoImages[] = "<No Images>";
const int kVisibleRows = 7;
// The View's lowest strip stays free of the preview.
const int kFreeStrip = 54;

Rect ViewRect() { return Glob::view ? Glob::view->GetDstRect() : Rect(); }

}  // namespace

std::string Folder() { return mrlib::ProgramRoot() + "userdata/images/"; }

size_t Fill(Screen& screen, gui::widgets::ListBox* list, gui::widgets::ScrollBar<int>* bar,
            const std::string& deletebutton, const std::string& usebutton) {
  const std::vector<std::string> entries = fs::listdir(Folder(), true, false);
  list->DeleteAllChildren();
  // Each row shows the file's leaf name and carries its full path as its value.
  for (const std::string& path : entries) new gui::widgets::ListBoxItem(list, fs::leaf(path), path);
  if (entries.empty()) {
    // On an empty folder the placeholder row carries "<No Images>" as its value too.
    new gui::widgets::ListBoxItem(list, kNoImages, kNoImages);
    screen.DisableButton(deletebutton, "There is no image to delete.", "", false);
    screen.DisableButton(usebutton, "There is no image to process.", "Please load image(s) from the USB.", false);
  } else {
    screen.EnableButton(deletebutton, false);
    screen.EnableButton(usebutton, false);
  }
  // Seven rows are visible, so the bar's maximum is the overflow: 10 files give 3 and 4 files give
  // 0. The old position is then clamped into the range 0 to that maximum.
  bar->SetMax(std::max(int(entries.size()) - kVisibleRows, 0));
  bar->SetVal(std::min(std::max(bar->GetVal(), 0), bar->GetMax()));
  if (!entries.empty()) list->SelectItem(0, true);
  return entries.size();
}

sdl::SurfacePtr Preview(SDL_Surface* picture) {
  const Rect view = ViewRect();
  // Example: a 1600x1200 picture in an 800x654 View gives min(800/1600, 600/1200) = 0.5, and 0.9
  // times that is 0.45, a preview of 720x540.
  const double zoom = 0.9 * std::min(double(view.w) / picture->w, double(view.h - kFreeStrip) / picture->h);
  SDL_Surface* preview = zoomSurface(picture, zoom, zoom, SMOOTHING_ON);
  // A failed zoom gives an empty pointer, so the caller gets no preview.
  return preview ? sdl::SurfacePtr(preview, SDL_FreeSurface) : sdl::SurfacePtr();
}

Rect Draw(SDL_Surface* preview, SDL_Surface* picture) {
  SDL_Surface* display = gui::core::App::screen;
  if (!display) return Rect();
  if (preview) {
    const Rect view = ViewRect();
    // Centring subtracts the 54-pixel strip from the height, so the preview sits in the part of
    // the View above that strip.
    const Rect at(Sint16(view.x + (view.w - preview->w) / 2), Sint16(view.y + (view.h - preview->h - kFreeStrip) / 2),
                  Uint16(preview->w), Uint16(preview->h));
    SDL_Rect to = at;
    SDL_BlitSurface(preview, nullptr, display, &to);
    return at;
  }
  if (picture) SDL_BlitSurface(picture, nullptr, display, nullptr);
  return Rect();
}

void LogColourUnder(SDL_Surface* preview, const Rect& at, int x, int y) {
  if (!preview || !at.IsInside(Sint16(x), Sint16(y))) return;
  printf("Click point inside viewrect\n");
  const int dx = x - at.x, dy = y - at.y;
  Uint8 r = 0, g = 0, b = 0, a = 0;
  // The offset is checked against the preview's size before any pixel is read; outside it, every
  // channel stays 0.
  if (dx < preview->w && dy < preview->h) SDL_GetRGBA(sdl::getpixel(preview, dx, dy), preview->format, &r, &g, &b, &a);
  // Packs the colour with red in the top byte and alpha in the lowest, for the hex line.
  const Uint32 packed = Uint32(r) << 24 | Uint32(g) << 16 | Uint32(b) << 8 | a;
  std::cout << "x: " << x << " y: " << y << "  color: r: " << int(r) << " g: " << int(g) << " b: " << int(b)
            << " a: " << int(a) << "\n";
  std::cout << std::hex << packed << "\n" << std::dec;
}

bool ConfirmAndDelete(const std::string& file, const char* caller) {
  gui::widgets::MessageBox box("MBConfirmDeleteImage", true);
  // Any answer but "Yes" leaves the file in place.
  if (box.Popup("Are you sure you want to delete:", fs::leaf(file), "Yes", "No", "") != "Yes") return false;
  printf("%s::DeleteImageClick() Deleting file: %s\n", caller, file.c_str());
  // The result is true once the operator says "Yes", whatever remove returned.
  fs::remove(file);
  return true;
}

}  // namespace picturefolder
