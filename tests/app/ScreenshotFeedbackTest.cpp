#include <gtest/gtest.h>
#include <png.h>

#include <string>
#include <utility>
#include <vector>

#include "ShellFixture.h"
#include "app/DideveRid.h"

namespace {

const Color kViewColor(200, 220, 200);
const Color kCounterColor(0, 0, 255);

// A View that draws a block for the picture counter while it is on, the
// camera symbol through the screen manager as the program's View does, and
// notes the two flags at every redraw.
class RecordingView : public View {
 public:
  RecordingView() : View(gui::core::Rect(0, 0, 768, 682)) { SetBackgroundColor(kViewColor); }
  void Blit() override {
    const bool counter = Glob::app->showsnapno;
    redraws.push_back(std::make_pair(counter, Glob::ifmgr->showcamera));
    if (counter) sdl::box(gui::core::App::screen, 10, 10, 29, 29, kCounterColor);
    Glob::ifmgr->ShowCamera();
  }

  std::vector<std::pair<bool, bool> > redraws;
};

class ScreenshotFeedbackTest : public shelltest::ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    view = new RecordingView;
    Glob::view.reset(view);
    Glob::app->showsnapno = true;
    view->Update();
    view->redraws.clear();
  }

  // The pixel of the picture file at (x, y) as R, G, B.
  static Color PictureAt(const std::string& file, int x, int y) {
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) return Color(1, 2, 3);
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return Color(1, 2, 3);
    const png_byte* p = &pixels[(y * image.width + x) * 3];
    return Color(p[0], p[1], p[2]);
  }

  RecordingView* view = nullptr;
};

TEST_F(ScreenshotFeedbackTest, PictureHoldsNeitherCounterNorCamera) {
  ASSERT_TRUE(ifmgr->camera);
  const int camerax = 384, cameray = (682 - ifmgr->camera->h) / 2 + 52;
  const std::string file = root->Path("picture.png");
  ASSERT_TRUE(Glob::app->SaveScreenshot(file));

  // Counter off before the copy, camera on after it, both back at the end.
  const std::vector<std::pair<bool, bool> > expected = {{false, false}, {false, true}, {true, false}};
  EXPECT_EQ(expected, view->redraws);
  EXPECT_EQ(kViewColor.GetUint32(), PictureAt(file, 20, 20).GetUint32());
  EXPECT_EQ(kViewColor.GetUint32(), PictureAt(file, camerax, cameray).GetUint32());
  EXPECT_EQ(kCounterColor.GetUint32(), PixelAt(20, 20).GetUint32());
  EXPECT_EQ(kViewColor.GetUint32(), PixelAt(camerax, cameray).GetUint32());
  EXPECT_FALSE(ifmgr->showcamera);
}

TEST_F(ScreenshotFeedbackTest, FailedPictureTakesTheCameraAwayAndShowsTheCounter) {
  EXPECT_FALSE(Glob::app->SaveScreenshot(root->Path("no/such/folder/picture.png")));
  ASSERT_FALSE(view->redraws.empty());
  EXPECT_EQ(std::make_pair(true, false), view->redraws.back());
  EXPECT_EQ(kCounterColor.GetUint32(), PixelAt(20, 20).GetUint32());
}

TEST_F(ScreenshotFeedbackTest, FullSeriesFlashesItsLimitAndWritesNothing) {
  Glob::app->screenshotenabled = true;
  Glob::app->snapfileno = 51;
  testing::internal::CaptureStdout();
  Glob::app->TakeScreenshot();
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_NE(std::string::npos, log.find("View::FlashMessage(TOO MANY SCREENSHOTS!, 1000ms, fontsize: 32)"));
  EXPECT_FALSE(root->Root().Exists("screenshots/snap51.png"));
  EXPECT_EQ(51, Glob::app->snapfileno);
}

}  // namespace
