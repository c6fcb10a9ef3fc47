/*
 * Checks View::DrawClippedLine, which draws a line on a surface only where it falls inside a
 * closed block of the open quilt. SetUp adds one square block to a fresh QuiltManager and builds a
 * View over the 768 x 682 view area. It also makes an 800 x 700 surface apart from the display,
 * and Drawn reads single pixels back from it. The tests cover the line's last pixel, the block's
 * and the View's edges, no-sew zones, line width, and managers that are not blocks.
 */
#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include "app/core/Glob.h"
#include "model/QuiltTestSupport.h"
#include "support/AppFixture.h"
#include "view/View.h"

namespace {

// The open quilt with a 4 x 4 in block from (0, 0) to (4, 4), seen by the
// quilt view at 20 pixels per inch over a 32-bit drawing surface.
class ClippedLine : public testsupport::AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    Glob::qmgr.reset(new QuiltManager);
    block = quilttest::SquareBlock(entities::Point(2, 2), 4);
    Glob::qmgr->Add(block);
    Glob::view.reset(new View(gui::core::Rect(0, 0, 768, 682)));
    // Drawn counts any nonzero pixel as drawn, so the tests rely on this fresh surface starting
    // blank.
    surface = SDL_CreateRGBSurface(SDL_SWSURFACE, 800, 700, 32, 0xff0000, 0xff00, 0xff, 0);
  }
  void TearDown() override {
    SDL_FreeSurface(surface);
    Glob::view.reset();
    AppFixture::TearDown();
  }
  bool Drawn(int x, int y) {
    // pitch is in bytes, so pitch / 4 is the row length in 32-bit pixels; with an 800-pixel row,
    // pixel (10, 650) is entry 650 * 800 + 10.
    return static_cast<Uint32*>(surface->pixels)[y * surface->pitch / 4 + x] != 0;
  }
  void Draw(PointManager& on, int x1, int y1, int x2, int y2, Uint8 width = 1) {
    // Anything DrawClippedLine prints is captured and dropped, so it stays out of the test output.
    testing::internal::CaptureStdout();
    Glob::view->DrawClippedLine(on, surface, x1, y1, x2, y2, Color(255, 255, 255), width);
    testing::internal::GetCapturedStdout();
  }

  BlockManagerPtr block;
  SDL_Surface* surface;
};

TEST_F(ClippedLine, DrawsOnlyInsideTheBlockAndNotItsEnd) {
  // The block covers pixels 0..80 across and 602..682 down.
  Draw(*block, 10, 650, 13, 650);
  EXPECT_TRUE(Drawn(10, 650));
  EXPECT_TRUE(Drawn(12, 650));
  // The line from 10 to 13 sets 10..12: its end pixel is left out.
  EXPECT_FALSE(Drawn(13, 650));
  Draw(*block, 70, 640, 90, 640);
  EXPECT_TRUE(Drawn(79, 640));
  // Column 80 is the block's right edge, so the part from 81 to 90 is cut off.
  EXPECT_FALSE(Drawn(81, 640));
  Draw(*block, 20, 620, 20, 620);
  // A line that starts and ends on the same pixel draws nothing.
  EXPECT_FALSE(Drawn(20, 620));
}

TEST_F(ClippedLine, NeverOnTheViewsEdgesNorInAZone) {
  // Row 681 is the View's last row, and a 3-pixel width still sets nothing on it.
  Draw(*block, 0, 681, 5, 681, 3);
  for (int x = 0; x < 8; x++) EXPECT_FALSE(Drawn(x, 681)) << x;
  EXPECT_FALSE(Drawn(0, 681));
  Draw(*block, 0, 660, 3, 660);
  EXPECT_FALSE(Drawn(0, 660));
  // Column 0, the View's left edge, stays blank, while column 1 inside the block is drawn.
  EXPECT_TRUE(Drawn(1, 660));

  BlockManagerPtr zone = quilttest::SquareBlock(entities::Point(2, 2), 1);  // pixels 30..50 across
  zone->nosewzone = true;
  Glob::qmgr->Add(zone);
  Draw(*block, 20, 642, 60, 642, 2);
  EXPECT_TRUE(Drawn(25, 642));
  EXPECT_TRUE(Drawn(26, 642)) << "width 2 sets the pixel to the right";
  // Pixel 40 lies in the no-sew zone, which is skipped even though the line is inside the block;
  // 55 lies past the zone and is drawn again.
  EXPECT_FALSE(Drawn(40, 642));
  EXPECT_TRUE(Drawn(55, 642));
}

TEST_F(ClippedLine, OnlyOnClosedBlocks) {
  // A pattern is not a closed block, so nothing is drawn on it.
  PatternManagerPtr pattern = quilttest::SquarePattern(entities::Point(2, 2), 4);
  Draw(*pattern, 10, 650, 20, 650);
  EXPECT_FALSE(Drawn(10, 650));
}

}  // namespace
