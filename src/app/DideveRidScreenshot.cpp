// Screenshots: numbered PNG pictures of the drawing surface.
#include <SDL/SDL.h>
#include <png.h>

#include <cstdio>

#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/core/App.h"
#include "mrlib/Timer.h"
#include "mrlib/filesystem.h"
#include "mrlib/paths.h"
#include "sdl/sdl.h"
#include "view/View.h"

namespace fs = mrlib::filesystem;

namespace {

const int kMaxScreenshots = 50;
// The camera symbol stays up at least this long, so the operator sees it.
const uint64_t kCameraFeedbackMs = 200;


std::string SnapFileName(int number) {
  char name[32];
  snprintf(name, sizeof name, "/snap%02d.png", number);
  return mrlib::ScreenshotFolder() + name;
}

// libpng's output goes through these so that a short write or a failed flush
// (a full disk) stops the encoding as a libpng error.
void CheckedWrite(png_structp png, png_bytep data, png_size_t length) {
  if (fwrite(data, 1, length, static_cast<FILE*>(png_get_io_ptr(png))) != length) png_error(png, "write failed");
}

void CheckedFlush(png_structp png) {
  if (fflush(static_cast<FILE*>(png_get_io_ptr(png))) != 0) png_error(png, "flush failed");
}

// Row y of the picture as R, G, B, A bytes; every pixel opaque.
void ConvertRow(SDL_Surface* picture, int y, png_bytep row) {
  for (int x = 0; x < picture->w; x++, row += 4) {
    SDL_GetRGB(sdl::getpixel(picture, x, y), picture->format, &row[0], &row[1], &row[2]);
    row[3] = 255;
  }
}

// Encodes the picture into file as 8-bit RGBA. False after any libpng or
// write error. libpng reports errors by jumping back to the setjmp below, so
// nothing in this frame may need a destructor.
bool WritePng(FILE* file, SDL_Surface* picture) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  printf("PNG_LIBPNG: %s\n", PNG_LIBPNG_VER_STRING);
  if (!png) {
    printf("png_ptr is NULL\n");
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (!info) {
    printf("info_ptr is NULL\n");
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  png_bytep volatile row = nullptr;
  if (setjmp(png_jmpbuf(png))) {
    png_free(png, row);
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, file, CheckedWrite, CheckedFlush);
  png_set_IHDR(png, info, picture->w, picture->h, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  row = static_cast<png_bytep>(png_malloc(png, png_get_rowbytes(png, info)));
  for (int y = 0; y < picture->h; y++) {
    ConvertRow(picture, y, row);
    png_write_row(png, row);
  }
  png_write_end(png, nullptr);
  png_free(png, row);
  png_destroy_write_struct(&png, &info);
  return true;
}

// Writes the picture to filename; a file that could not be written whole is
// removed again, so no broken picture is left behind.
bool SavePng(const std::string& filename, SDL_Surface* picture) {
  FILE* file = fs::fopen(filename.c_str(), "wb");
  if (!file) {
    printf("Unable to open file to create png: %s\n", filename.c_str());
    return false;
  }
  const bool encoded = WritePng(file, picture);
  const bool closed = fclose(file) == 0;
  if (encoded && closed) return true;
  printf("SApp::SaveScreenshot() Unable to write png: %s, removing it\n", filename.c_str());
  fs::remove(filename);
  return false;
}

// The camera symbol over the View while a picture is being taken.
void ShowCameraFeedback(bool on) {
  if (Glob::ifmgr) Glob::ifmgr->showcamera = on;
  if (Glob::view) Glob::view->Update();
}

}  // namespace

void DideveRid::ResumeScreenshots() {
  const std::string folder = mrlib::ScreenshotFolder();
  snapfileno = 0;
  screenshotenabled = false;
  if (!fs::is_directory(folder)) return;
  const int pictures = int(fs::listdir(folder, false, false).size());
  if (pictures > 0) {
    screenshotenabled = true;
    snapfileno = pictures + 1;
    showsnapno = true;
  } else {
    fs::remove_all(folder, true);
  }
  if (Glob::view) Glob::view->Update();
}

void DideveRid::TakeScreenshot() {
  if (!screenshotenabled) {
    screenshotenabled = true;
    fs::remove_all(mrlib::ScreenshotFolder(), true);
    fs::create_directory(mrlib::ScreenshotFolder());
    snapfileno = 1;
  }
  // A series resumed after a restart starts from the number of pictures it
  // found; a gap in the numbers must not make it write over a later picture.
  while (snapfileno <= kMaxScreenshots && fs::exists(SnapFileName(snapfileno))) snapfileno++;
  printf("SApp::TakeScreenshot() snapfileno: %d\n", snapfileno);
  if (snapfileno <= kMaxScreenshots)
    SaveScreenshot(SnapFileName(snapfileno));
  else if (Glob::view)
    Glob::view->FlashMessage("TOO MANY SCREENSHOTS!", 1000, 32);
  else
    printf("SApp::TakeScreenshot() TOO MANY SCREENSHOTS!\n");
}

void DideveRid::Snapshot() {
  if (snapfileno <= kMaxScreenshots)
    TakeScreenshot();
  else if (Glob::view)
    Glob::view->FlashMessage("TOO MANY SCREENSHOTS!", 1000, 32);
}

bool DideveRid::SaveScreenshot(std::string filename) {
  const mrlib::Timer timer;
  // Neither the picture counter nor the camera may be in the picture.
  showsnapno = false;
  if (Glob::view) Glob::view->Update();
  SDL_Surface* screen = gui::core::App::screen;
  if (!screen) {
    printf("SApp::SaveScreenshot() No screen to take a picture of\n");
    showsnapno = true;
    return false;
  }
  // The copy is the picture: taken now, before the slow encoding.
  SDL_Surface* picture = SDL_ConvertSurface(screen, screen->format, SDL_SWSURFACE);
  ShowCameraFeedback(true);
  const bool saved = picture && SavePng(filename, picture);
  if (picture) SDL_FreeSurface(picture);
  if (saved) {
    printf("TakeScreenshot timer: %llums\n", static_cast<unsigned long long>(timer.curms()));
    timer.sleepuntilms(kCameraFeedbackMs);
    snapfileno++;
  }
  showsnapno = true;
  ShowCameraFeedback(false);
  if (saved) printf("TakeScreenshot final timer: %llums\n", static_cast<unsigned long long>(timer.curms()));
  return saved;
}
