/*
 * Checks how the application saves screenshots as PNG files: a small SDL surface installed as
 * gui::core::App::screen is saved, then read back through libpng's simplified API as 8-bit RGBA.
 * The fixture swaps surfaces through UseScreen, which frees the one before, and TearDown frees the
 * last. Series tests seed snapNN.png files in the root's screenshots folder and set snapfileno as
 * start-up would, then check which file TakeScreenshot writes, that older pictures are never
 * overwritten, the limit of fifty, and that any failed save leaves the counter where it was.
 */
#include <SDL/SDL.h>
#include <gtest/gtest.h>
#include <png.h>
#include <signal.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/DideveRid.h"
#include "gui/core/App.h"
#include "support/TempRoot.h"

namespace {

struct Rgba {
  // Channels are int so that At can answer -1 for a pixel outside the picture.
  int r, g, b, a;
  bool operator==(const Rgba& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

std::ostream& operator<<(std::ostream& out, const Rgba& c) {
  return out << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

// A PNG file read back through libpng as 8-bit RGBA.
struct Picture {
  explicit Picture(const std::string& filename) {
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    // On a failed read width and height stay 0, so At answers -1s and the tests' checks fail
    // instead of reading past the buffer.
    if (!png_image_begin_read_from_file(&image, filename.c_str())) return;
    // Records whether the file itself held alpha, before the format is forced to RGBA for reading.
    hadalpha = image.format & PNG_FORMAT_FLAG_ALPHA;
    image.format = PNG_FORMAT_RGBA;
    pixels.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return;
    width = image.width;
    height = image.height;
  }
  Rgba At(int x, int y) const {
    if (x >= width || y >= height) return {-1, -1, -1, -1};
    const png_byte* p = &pixels[(y * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
  }

  int width = 0, height = 0;
  bool hadalpha = false;
  std::vector<png_byte> pixels;
};

void PutPixel(SDL_Surface* surface, int x, int y, Uint8 r, Uint8 g, Uint8 b) {
  const Uint32 value = SDL_MapRGB(surface->format, r, g, b);
  // Rows are addressed by pitch, which can exceed width times bytes per pixel, as it may on the
  // 24-bit surface.
  Uint8* p = static_cast<Uint8*>(surface->pixels) + y * surface->pitch + x * surface->format->BytesPerPixel;
  memcpy(p, &value, surface->format->BytesPerPixel);  // little-endian: the low bytes hold the pixel
}

// A drawing surface on a throw-away program root; the screenshots folder is
// its "screenshots" folder.
class ScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override { UseScreen(gui::core::createscreensurface(40, 30)); }
  void TearDown() override {
    SDL_FreeSurface(gui::core::App::screen);
    gui::core::App::screen = nullptr;
  }

  // Freeing the previous surface keeps the per-case loops from leaking one surface per case; a
  // null surface is allowed and stands for no display.
  void UseScreen(SDL_Surface* surface) {
    if (gui::core::App::screen) SDL_FreeSurface(gui::core::App::screen);
    gui::core::App::screen = surface;
  }

  // A resumed series: the files snap01.png ... as given, the next number
  // as start-up counts it.
  void ResumeSeries(const std::vector<int>& numbers) {
    // Each old file holds a distinct text, so a later read proves it was not written over.
    for (int n : numbers) root.Write(Snap(n), "old picture " + std::to_string(n));
    // Start-up takes the number of files plus one, not the highest number plus one: for files 1
    // and 3 the next number is 3, which is already taken.
    app.snapfileno = int(numbers.size()) + 1;
    app.screenshotenabled = true;
  }

  static std::string Snap(int n) {
    char name[32];
    snprintf(name, sizeof name, "screenshots/snap%02d.png", n);
    return name;
  }

  testsupport::TempRoot root;
  DideveRid app;
};

TEST_F(ScreenshotTest, PictureHoldsTheScreenInRgbaWithOpaqueAlpha) {
  struct Case {
    int bitsperpixel;
    // Two 32-bit channel orders, packed 24-bit and 16-bit 5-6-5; every full channel written must
    // read back as 255 and alpha must be 255, although no mask holds alpha.
    Uint32 rmask, gmask, bmask;
  } cases[] = {
      {32, 0x000000FF, 0x0000FF00, 0x00FF0000},
      {32, 0x00FF0000, 0x0000FF00, 0x000000FF},
      {24, 0xFF0000, 0x00FF00, 0x0000FF},
      {16, 0xF800, 0x07E0, 0x001F},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bitsperpixel);
    UseScreen(SDL_CreateRGBSurface(SDL_SWSURFACE, 40, 30, c.bitsperpixel, c.rmask, c.gmask, c.bmask, 0));
    PutPixel(gui::core::App::screen, 0, 0, 255, 0, 0);
    PutPixel(gui::core::App::screen, 39, 29, 0, 255, 0);
    PutPixel(gui::core::App::screen, 20, 10, 255, 255, 255);
    const std::string file = root.Path("shot.png");
    app.snapfileno = 5;
    ASSERT_TRUE(app.SaveScreenshot(file));
    const Picture picture(file);
    EXPECT_EQ(picture.width, 40);
    EXPECT_EQ(picture.height, 30);
    EXPECT_TRUE(picture.hadalpha);
    EXPECT_EQ(picture.At(0, 0), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(picture.At(39, 29), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(picture.At(20, 10), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(picture.At(1, 0), (Rgba{0, 0, 0, 255}));
    // A successful save moves the counter from 5 to 6 and turns the on-screen counter on.
    EXPECT_EQ(app.snapfileno, 6);
    EXPECT_TRUE(app.showsnapno);
  }
}

// A fresh application has no series, so the first picture empties the folder, removing snap09, and
// starts at 1; after two pictures the counter is 3.
TEST_F(ScreenshotTest, NewSeriesEmptiesTheFolderAndStartsAtOne) {
  root.Write("screenshots/snap09.png", "from an earlier series");
  app.TakeScreenshot();
  app.TakeScreenshot();
  EXPECT_TRUE(app.screenshotenabled);
  EXPECT_FALSE(root.Exists("screenshots/snap09.png"));
  EXPECT_EQ(Picture(root.Path(Snap(1))).width, 40);
  EXPECT_EQ(Picture(root.Path(Snap(2))).width, 40);
  EXPECT_EQ(app.snapfileno, 3);
}

TEST_F(ScreenshotTest, ResumedSeriesNeverWritesOverAPicture) {
  struct Case {
    std::vector<int> found;
    int written;
  } cases[] = {
      {{1, 2, 3, 4, 5, 6, 7}, 8},
      {{1, 3}, 4},  // counted 2 files: number 3 is taken
      {{2, 3, 4}, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    ResumeSeries(c.found);
    app.TakeScreenshot();
    EXPECT_EQ(Picture(root.Path(Snap(c.written))).width, 40);
    for (int n : c.found) EXPECT_EQ(root.Read(Snap(n)), "old picture " + std::to_string(n));
    EXPECT_EQ(app.snapfileno, c.written + 1);
    // Every file is removed so that the next case starts from an empty folder.
    std::remove(root.Path(Snap(c.written)).c_str());
    for (int n : c.found) std::remove(root.Path(Snap(n)).c_str());
  }
}

TEST_F(ScreenshotTest, FiftyPicturesAtMost) {
  std::vector<int> found;
  for (int n = 1; n <= 49; n++) found.push_back(n);
  ResumeSeries(found);
  // With 49 files the picture becomes snap50 and the counter 51; the next call must write nothing
  // and leave the counter at 51.
  app.TakeScreenshot();
  EXPECT_EQ(Picture(root.Path(Snap(50))).width, 40);
  EXPECT_EQ(app.snapfileno, 51);
  app.TakeScreenshot();
  EXPECT_FALSE(root.Exists(Snap(51)));
  EXPECT_EQ(app.snapfileno, 51);
}

TEST_F(ScreenshotTest, FileThatCannotBeCreatedUsesUpNoNumber) {
  app.snapfileno = 4;
  EXPECT_FALSE(app.SaveScreenshot(root.Path("missing folder/snap04.png")));
  EXPECT_EQ(app.snapfileno, 4);
  EXPECT_TRUE(app.showsnapno);
}

// A disk that fills up while the picture is written: the file size limit
// makes the writes fail just as a full disk would.
TEST_F(ScreenshotTest, FullDiskRemovesThePartialFileAndReportsFailure) {
  UseScreen(gui::core::createscreensurface(200, 200));
  Uint32* pixels = static_cast<Uint32*>(gui::core::App::screen->pixels);
  Uint32 noise = 12345;
  // 200 by 200 pixels of 32 bits is 160000 raw bytes of pseudo-random data, far beyond the
  // 20000-byte limit once written as PNG.
  for (int i = 0; i < 200 * 200; i++) pixels[i] = noise = noise * 1103515245 + 12345;  // does not compress

  rlimit old;
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit small = old;
  small.rlim_cur = 20000;
  // By default exceeding the file size limit raises SIGXFSZ, which ends the process; ignoring it
  // makes the write fail instead.
  void (*oldhandler)(int) = signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &small);
  app.snapfileno = 3;
  const bool saved = app.SaveScreenshot(root.Path("full.png"));
  // The limit and the handler come back before the checks, so that the second save below has room.
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldhandler);

  EXPECT_FALSE(saved);
  EXPECT_FALSE(root.Exists("full.png"));
  EXPECT_EQ(app.snapfileno, 3);
  EXPECT_TRUE(app.showsnapno);
  // The same picture fits once the disk has room again.
  EXPECT_TRUE(app.SaveScreenshot(root.Path("full.png")));
  EXPECT_EQ(Picture(root.Path("full.png")).width, 200);
}

TEST_F(ScreenshotTest, NoDrawingSurfaceWritesNothing) {
  // With no surface at all the save must fail and write no file.
  UseScreen(nullptr);
  EXPECT_FALSE(app.SaveScreenshot(root.Path("none.png")));
  EXPECT_FALSE(root.Exists("none.png"));
}

}  // namespace
