#include <gtest/gtest.h>

#include "GuiFixture.h"

namespace {

using guitest::GuiFixture;
using gui::core::Rect;

TEST(ColorTest, TextAndLightening) {
  EXPECT_EQ("[r:255,g:0,b:0,a:255]", Color(255, 0, 0).ToStr());
  EXPECT_EQ(0xFF0000FFu, Color(255, 0, 0).GetUint32());
  struct {
    int pct;
    Color expected;
  } cases[] = {{50, Color(127, 127, 127, 255)},
               {0, Color(0, 0, 0, 255)},
               {100, Color(255, 255, 255, 255)},
               {150, Color(0, 0, 0, 10)},
               {-1, Color(255, 255, 255, 255)}};
  for (const auto& c : cases)
    EXPECT_EQ(c.expected.GetUint32(), Color(0, 0, 0, 10).Mod(c.pct).GetUint32()) << c.pct;
}

TEST(RectTest, InsideCountsBothEdges) {
  Rect r(10, 20, 30, 40);
  EXPECT_TRUE(r.IsInside(10, 20));
  EXPECT_TRUE(r.IsInside(40, 60));
  EXPECT_FALSE(r.IsInside(41, 60));
  EXPECT_FALSE(r.IsInside(9, 30));
  EXPECT_TRUE(r == Rect(10, 20, 30, 40));
  EXPECT_FALSE(r == Rect(10, 20, 30, 41));
}

class SdlDrawTest : public GuiFixture {
 protected:
  void SetUp() override {
    GuiFixture::SetUp();
    OpenDisplay();
    Fill(Color(0, 0, 0));
  }
};

TEST_F(SdlDrawTest, ImageCacheSharesByExactName) {
  sdl::SurfacePtr a = sdl::imageload("data/images/bluebg.png");
  ASSERT_TRUE(a);
  EXPECT_EQ(a.get(), sdl::imageload("data/images/bluebg.png").get());
  sdl::SurfacePtr dotted = sdl::imageload("./data/images/bluebg.png");
  ASSERT_TRUE(dotted);
  EXPECT_NE(a.get(), dotted.get());
}

TEST_F(SdlDrawTest, UnreadableFileIsTriedAgainLater) {
  const std::string name = "late-image.png";
  EXPECT_FALSE(sdl::imageload(name));
  EXPECT_FALSE(sdl::imageload(name));
  ASSERT_EQ(0, system(("cp data/images/buttons/help-up.png " + name).c_str()));
  sdl::SurfacePtr loaded = sdl::imageload(name);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(56, loaded->w);
}

TEST_F(SdlDrawTest, JpegDecoderGivesOpaqueDisplayPixels) {
  ASSERT_EQ(0, system("convert -size 4x3 xc:'rgb(200,100,50)' rgb.jpg && "
                      "convert -size 5x2 xc:'gray(60%)' -colorspace Gray grey.jpg"));
  SDL_Surface* video = SDL_GetVideoSurface();
  SDL_Surface* rgb = sdl::loadjpeg("rgb.jpg");
  ASSERT_NE(nullptr, rgb);
  EXPECT_EQ(4, rgb->w);
  EXPECT_EQ(video->format->Rmask, rgb->format->Rmask);
  Uint8 r, g, b, a;
  SDL_GetRGBA(sdl::getpixel(rgb, 3, 2), rgb->format, &r, &g, &b, &a);
  EXPECT_NEAR(200, r, 3);
  EXPECT_NEAR(100, g, 3);
  EXPECT_NEAR(50, b, 3);
  SDL_FreeSurface(rgb);
  // Greyscale files come out as three equal channels.
  SDL_Surface* grey = sdl::loadjpeg("grey.jpg");
  ASSERT_NE(nullptr, grey);
  SDL_GetRGBA(sdl::getpixel(grey, 4, 1), grey->format, &r, &g, &b, &a);
  EXPECT_NEAR(153, r, 3);
  EXPECT_EQ(r, g);
  EXPECT_EQ(r, b);
  SDL_FreeSurface(grey);
  EXPECT_EQ(nullptr, sdl::loadjpeg("data/images/bluebg.png"));
}

TEST_F(SdlDrawTest, LineWidthsDrawTheirStrokes) {
  SDL_Surface* s = gui::core::App::screen;
  const Color white(255, 255, 255);
  struct {
    int width;
    int columns;  // columns touched by a vertical line at x 100
  } cases[] = {{1, 1}, {2, 2}, {3, 2}, {4, 0}, {5, 3}, {7, 4}, {9, 5}, {10, 0}};
  for (const auto& c : cases) {
    Fill(Color(0, 0, 0));
    sdl::line(s, 100, 100, 100, 200, white, Uint8(c.width));
    Rect drawn = Drawn(Rect(90, 150, 20, 1), Color(0, 0, 0));
    EXPECT_EQ(c.columns, drawn.w) << "width " << c.width;
    if (c.columns) {
      EXPECT_EQ(100, drawn.x) << "width " << c.width;
    }
  }
}

TEST_F(SdlDrawTest, LineBeyondOneEdgeIsSkipped) {
  SDL_Surface* s = gui::core::App::screen;
  sdl::line(s, -5, 10, -1, 20, Color(255, 255, 255), 1);
  EXPECT_EQ(0, Drawn(Rect(0, 0, 20, 30), Color(0, 0, 0)).w);
  sdl::line(s, -5, 10, 5, 20, Color(255, 255, 255), 1);
  EXPECT_LT(0, Drawn(Rect(0, 0, 20, 30), Color(0, 0, 0)).w);
}

TEST_F(SdlDrawTest, FarEndsBeyondTheSixteenBitRangeKeepTheLineOnItsCourse) {
  SDL_Surface* s = gui::core::App::screen;
  // 40,000 would wrap to -25,536 and draw leftwards across the surface.
  const struct {
    int x1, y1;
    Rect drawn;  // where the line lies on the 768 x 1024 surface
  } cases[] = {{40100, 300, Rect(100, 300, 668, 1)},
               {100, 40300, Rect(100, 300, 1, 724)},
               {-39900, 300, Rect(0, 300, 101, 1)},
               {40100, 40300, Rect(100, 300, 668, 668)}};
  for (const auto& c : cases) {
    Fill(Color(0, 0, 0));
    sdl::line(s, 100, 300, c.x1, c.y1, Color(255, 255, 255), 1);
    const Rect drawn = Drawn(Rect(0, 0, 768, 1024), Color(0, 0, 0));
    EXPECT_EQ(c.drawn.x, drawn.x) << c.x1 << "," << c.y1;
    EXPECT_EQ(c.drawn.y, drawn.y) << c.x1 << "," << c.y1;
    EXPECT_NEAR(c.drawn.w, drawn.w, 1) << c.x1 << "," << c.y1;
    EXPECT_NEAR(c.drawn.h, drawn.h, 1) << c.x1 << "," << c.y1;
  }
}

TEST_F(SdlDrawTest, BlendedPixelAveragesAllChannels) {
  SDL_Surface* s = gui::core::createscreensurface(4, 4);
  sdl::putpixel(s, 1, 1, SDL_MapRGBA(s->format, 255, 255, 255, 255));
  sdl::setpixelblend(s, 1, 1, SDL_MapRGBA(s->format, 0, 0, 0, 0));
  sdl::setpixelblend(s, 9, 1, SDL_MapRGBA(s->format, 0, 0, 0, 0));
  Uint8 r, g, b, a;
  SDL_GetRGBA(sdl::getpixel(s, 1, 1), s->format, &r, &g, &b, &a);
  EXPECT_EQ(127, r);
  EXPECT_EQ(127, g);
  EXPECT_EQ(127, b);
  EXPECT_EQ(127, a);
  SDL_FreeSurface(s);
}

TEST_F(SdlDrawTest, BoxPaintsOpaqueAndBlendsTranslucent) {
  SDL_Surface* s = gui::core::App::screen;
  Fill(Color(100, 100, 100));
  sdl::box(s, 10, 10, 19, 14, Color(255, 0, 0, 255));
  EXPECT_EQ(Rect(10, 10, 10, 5), Drawn(Rect(0, 0, 40, 40), Color(100, 100, 100)));
  sdl::box(s, 30, 30, 30, 30, Color(200, 0, 100, 128));
  Color blended = PixelAt(30, 30);
  EXPECT_EQ(100 + 128 * 100 / 255, blended.GetR());
  EXPECT_EQ(100 - 128 * 100 / 255, blended.GetG());
  EXPECT_EQ(100, blended.GetB());
  // A second corner before the first paints nothing.
  sdl::box(s, 50, 50, 40, 40, Color(255, 255, 255, 255));
  EXPECT_EQ(100, PixelAt(45, 45).GetR());
}

// A surface that must be locked for pixel access (as an X display's can be)
// is left unlocked, or every later blit onto it would fail.
TEST_F(SdlDrawTest, TranslucentBoxLeavesALockedSurfaceUnlocked) {
  SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, 8, 8, 32, 0xFF0000, 0xFF00, 0xFF, 0);
  ASSERT_NE(s, nullptr);
  SDL_SetColorKey(s, SDL_SRCCOLORKEY | SDL_RLEACCEL, 0);
  SDL_Surface* from = SDL_CreateRGBSurface(SDL_SWSURFACE, 8, 8, 32, 0xFF0000, 0xFF00, 0xFF, 0);
  ASSERT_NE(from, nullptr);
  ASSERT_EQ(0, SDL_BlitSurface(s, nullptr, from, nullptr)) << "the colour key is RLE-encoded by a blit";
  ASSERT_TRUE(SDL_MUSTLOCK(s));
  sdl::box(s, 1, 1, 4, 4, Color(200, 0, 100, 128));
  EXPECT_EQ(0u, s->locked);
  EXPECT_EQ(0, SDL_BlitSurface(s, nullptr, from, nullptr));
  SDL_FreeSurface(from);
  SDL_FreeSurface(s);
}

TEST_F(SdlDrawTest, AlphaFadedBlitHalvesAlpha) {
  SDL_Surface* src = gui::core::createscreensurface(1, 1);
  sdl::putpixel(src, 0, 0, SDL_MapRGBA(src->format, 200, 200, 200, 255));
  struct {
    float factor;
    int red;  // over opaque black
  } cases[] = {{1.005f, 200}, {2.0f, 200 * 127 / 255}};
  for (const auto& c : cases) {
    SDL_Surface* dst = gui::core::createscreensurface(1, 1);
    SDL_SetAlpha(dst, 0, 0);
    sdl::putpixel(dst, 0, 0, SDL_MapRGBA(dst->format, 0, 0, 0, 255));
    EXPECT_EQ(0, sdl::blitsurfacealphamod(src, nullptr, dst, nullptr, c.factor));
    Uint8 r, g, b, a;
    SDL_GetRGBA(sdl::getpixel(dst, 0, 0), dst->format, &r, &g, &b, &a);
    EXPECT_NEAR(c.red, r, 2) << c.factor;
    SDL_FreeSurface(dst);
  }
  EXPECT_EQ(-1, sdl::blitsurfacealphamod(nullptr, nullptr, src, nullptr, 2.0f));
  SDL_FreeSurface(src);
}

}  // namespace
