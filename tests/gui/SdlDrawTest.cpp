#include <gtest/gtest.h>

#include <SDL/SDL_gfxPrimitives.h>

#include <algorithm>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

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

// The pixel layouts the program draws on: the display's, and the stand-in
// surface with alpha it draws on when the display is scaled.
struct Layout {
  const char* name;
  Uint32 r, g, b, a;
};
const Layout kLayouts[] = {{"display", 0x00FF0000, 0x0000FF00, 0x000000FF, 0},
                           {"scaled display", 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000}};

// The strokes of each width as the drawing library draws them: solid lines,
// then anti-aliased ones, each shifted right or down from the line.
void LibraryLine(SDL_Surface* s, int x0, int y0, int x1, int y1, Color col, int width) {
  struct Shift {
    int dx, dy;
  };
  struct Strokes {
    std::vector<Shift> solid, smooth;
  };
  const std::map<int, Strokes> byWidth = {
      {1, {{}, {{0, 0}}}},
      {2, {{}, {{0, 0}, {1, 0}}}},
      {3, {{{0, 0}}, {{1, 0}, {0, 1}}}},
      {5, {{{0, 0}, {1, 0}, {0, 1}}, {{2, 0}, {0, 2}}}},
      {9, {{{0, 0}, {1, 0}, {0, 1}, {2, 0}, {0, 2}, {3, 0}, {0, 3}}, {{4, 0}, {0, 4}}}},
  };
  const Strokes& strokes = byWidth.at(width);
  for (const Shift& m : strokes.solid)
    lineColor(s, Sint16(x0 + m.dx), Sint16(y0 + m.dy), Sint16(x1 + m.dx), Sint16(y1 + m.dy), col.GetUint32());
  for (const Shift& m : strokes.smooth)
    aalineColor(s, Sint16(x0 + m.dx), Sint16(y0 + m.dy), Sint16(x1 + m.dx), Sint16(y1 + m.dy), col.GetUint32());
}

// Our drawing and the library's side by side: two surfaces of one layout
// with the same clip rectangle, inset from every edge.
class SideBySide {
 public:
  static const int W = 40, H = 30;
  explicit SideBySide(const Layout& layout) : ours(Make(layout)), theirs(Make(layout)) {}
  ~SideBySide() {
    SDL_FreeSurface(ours);
    SDL_FreeSurface(theirs);
  }
  bool Made() const { return ours && theirs; }
  // Both given the same pixels of every value, alpha included.
  void Scramble(std::mt19937& random) {
    for (int i = 0; i < W * H; ++i) Pixels(ours)[i] = Pixels(theirs)[i] = Uint32(random());
  }
  // Where and how the two first differ; empty while they are alike.
  std::string Difference() const {
    for (int i = 0; i < W * H; ++i)
      if (Pixels(ours)[i] != Pixels(theirs)[i]) {
        std::ostringstream text;
        text << "differs at " << i % W << "," << i / W << ": " << std::hex << Pixels(ours)[i] << " against "
             << Pixels(theirs)[i];
        return text.str();
      }
    return "";
  }

  SDL_Surface* const ours;
  SDL_Surface* const theirs;

 private:
  static SDL_Surface* Make(const Layout& layout) {
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, W, H, 32, layout.r, layout.g, layout.b, layout.a);
    const SDL_Rect clip = {3, 2, W - 7, H - 5};
    if (s) SDL_SetClipRect(s, &clip);
    return s;
  }
  static Uint32* Pixels(SDL_Surface* s) { return static_cast<Uint32*>(s->pixels); }
};

// Lines of every slope, short and long, inside the clip rectangle and across
// its edges, over pixels of every value (alpha included), on both layouts.
TEST(SdlLineTest, StrokesArePixelForPixelTheDrawingLibrarys) {
  std::mt19937 random(79);
  for (const Layout& layout : kLayouts) {
    SideBySide pair(layout);
    ASSERT_TRUE(pair.Made());
    std::uniform_int_distribution<int> x(0, SideBySide::W), y(0, SideBySide::H), length(-4, 4), byte(0, 255),
        pick(0, 4);
    const int widths[] = {1, 2, 3, 5, 9};
    for (int n = 0; n < 20000; ++n) {
      if (n % 500 == 0) pair.Scramble(random);
      const int x0 = x(random), y0 = y(random);
      // Most strokes of a preview are a few pixels long.
      const bool shortone = pick(random) > 0;
      const int x1 = shortone ? std::max(0, x0 + length(random)) : x(random);
      const int y1 = shortone ? std::max(0, y0 + length(random)) : y(random);
      const Color col(Uint8(byte(random)), Uint8(byte(random)), Uint8(byte(random)),
                      n % 7 == 0 ? Uint8(byte(random)) : 255);
      const int width = widths[pick(random)];
      sdl::line(pair.ours, x0, y0, x1, y1, col, Uint8(width));
      LibraryLine(pair.theirs, x0, y0, x1, y1, col, width);
      const std::string difference = pair.Difference();
      if (!difference.empty()) {
        ADD_FAILURE() << layout.name << ": width " << width << " from " << x0 << "," << y0 << " to " << x1 << ","
                      << y1 << " colour " << col.ToStr() << " " << difference;
        break;
      }
    }
  }
}

// One painter walking back and forth as dense patterns drawn small do:
// lines that retrace the last one, lie within it, stay on a pixel, or set
// off anew (across the clip edges too), with a stray line drawn by
// other means in between now and then. Each step leaves the pixels the
// drawing library leaves when it draws every line of the walk.
TEST(SdlLineTest, PainterPassesOverOnlyLinesThatWouldChangeNothing) {
  std::mt19937 random(81);
  std::uniform_int_distribution<int> x(0, SideBySide::W), y(0, SideBySide::H), length(-6, 6), byte(0, 255),
      percent(0, 99), pick(0, 4);
  const int widths[] = {1, 2, 3, 5, 9};
  for (const Layout& layout : kLayouts) {
    SideBySide pair(layout);
    ASSERT_TRUE(pair.Made());
    for (int walk = 0; walk < 60; ++walk) {
      pair.Scramble(random);
      const Color col(Uint8(byte(random)), Uint8(byte(random)), Uint8(byte(random)),
                      walk % 5 == 0 ? Uint8(byte(random)) : 255);
      const Color stray(Uint8(byte(random)), Uint8(byte(random)), Uint8(byte(random)), Uint8(byte(random)));
      const int width = widths[pick(random)];
      sdl::LinePainter paint(pair.ours, col, Uint8(width));
      int fromx = x(random), fromy = y(random), tox = fromx, toy = fromy;
      for (int step = 0; step < 200; ++step) {
        const int roll = percent(random);
        int nextx = tox, nexty = toy;
        if (roll < 40) {
          nextx = fromx, nexty = fromy;
        } else if (roll < 55) {
          // Back part of the way along a column or row.
          if (fromx == tox) nexty = std::min(fromy, toy) + int(random() % unsigned(std::abs(toy - fromy) + 1));
          if (fromy == toy) nextx = std::min(fromx, tox) + int(random() % unsigned(std::abs(tox - fromx) + 1));
        } else if (roll < 65) {
          // stays on its pixel
        } else if (roll < 85) {
          (roll % 2 ? nextx : nexty) += length(random);
        } else if (roll < 97) {
          nextx += length(random), nexty += length(random);
        } else {
          nextx = x(random), nexty = y(random);
        }
        // Off the surface altogether a line is skipped, where the library
        // would still draw the strokes its width shifts back onto it.
        nextx = std::clamp(nextx, 0, int(SideBySide::W)), nexty = std::clamp(nexty, 0, int(SideBySide::H));
        if (step % 37 == 36) {
          const int strayx = x(random), strayy = y(random);
          sdl::line(pair.ours, tox, toy, strayx, strayy, stray, 3);
          paint.Forget();
          LibraryLine(pair.theirs, tox, toy, strayx, strayy, stray, 3);
        }
        paint.Draw(tox, toy, nextx, nexty);
        LibraryLine(pair.theirs, tox, toy, nextx, nexty, col, width);
        const std::string difference = pair.Difference();
        if (!difference.empty()) {
          ADD_FAILURE() << layout.name << ": walk " << walk << " step " << step << ", width " << width << " from "
                        << tox << "," << toy << " to " << nextx << "," << nexty << " " << difference;
          return;
        }
        fromx = tox, fromy = toy, tox = nextx, toy = nexty;
      }
    }
  }
}

// Pieces with alpha, as images load, blitted at every offset across the
// clip rectangle's edges onto both layouts over pixels of every value: the
// same pixels as SDL's blit, the display's unused top byte included.
TEST(SdlBlitTest, PiecesLandPixelForPixelAsSdlBlitsThem) {
  std::mt19937 random(80);
  for (const Layout& layout : kLayouts) {
    SideBySide pair(layout);
    SDL_Surface* piece = SDL_CreateRGBSurface(SDL_SRCALPHA, 10, 7, 32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000);
    ASSERT_TRUE(pair.Made() && piece);
    Uint32* pixels = static_cast<Uint32*>(piece->pixels);
    std::uniform_int_distribution<int> x(-12, SideBySide::W + 2), y(-9, SideBySide::H + 2), alpha(0, 5);
    for (int n = 0; n < 3000; ++n) {
      if (n % 100 == 0) pair.Scramble(random);
      // Edges of frame pieces are mostly clear or solid.
      for (int i = 0; i < piece->w * piece->h; ++i) {
        const int a = alpha(random);
        pixels[i] = (Uint32(random()) & 0xFFFFFF) | Uint32(a == 0 ? 0 : a == 1 ? 255 : random() & 0xFF) << 24;
      }
      const int at[2] = {x(random), y(random)};
      sdl::blitat(piece, pair.ours, at[0], at[1]);
      SDL_Rect rect = {Sint16(at[0]), Sint16(at[1]), 0, 0};
      SDL_BlitSurface(piece, nullptr, pair.theirs, &rect);
      const std::string difference = pair.Difference();
      if (!difference.empty()) {
        ADD_FAILURE() << layout.name << ": piece at " << at[0] << "," << at[1] << " " << difference;
        break;
      }
    }
    SDL_FreeSurface(piece);
  }
}

// Every pixel inside the box and the clip rectangle (their far edges
// included) becomes the colour at its alpha over the pixel's own, rounded
// down, and opaque; the rest stays.
TEST(SdlBoxTest, BlendsEachPixelOverItsOwnColour) {
  const Color colours[] = {Color(200, 0, 100, 128), Color(255, 255, 255, 180), Color(7, 35, 98, 255),
                           Color(100, 100, 200, 0)};
  std::mt19937 random(7);
  const int W = 30, H = 20;
  const SDL_Rect clip = {4, 3, 16, 10};
  for (const Layout& layout : kLayouts)
    for (const Color& col : colours) {
      SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, W, H, 32, layout.r, layout.g, layout.b, layout.a);
      ASSERT_NE(s, nullptr);
      Uint32* pixels = static_cast<Uint32*>(s->pixels);
      for (int i = 0; i < W * H; ++i) pixels[i] = Uint32(random());
      const std::vector<Uint32> before(pixels, pixels + W * H);
      SDL_SetClipRect(s, &clip);
      sdl::box(s, 2, 5, 27, 18, col);
      for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
          Uint32 expected = before[y * W + x];
          if (x >= 4 && x <= 20 && y >= 5 && y <= 13) {
            Uint8 r, g, b, a;
            SDL_GetRGBA(expected, s->format, &r, &g, &b, &a);
            const int alpha = col.GetA();
            expected = SDL_MapRGBA(s->format, Uint8(r + alpha * (col.GetR() - r) / 255),
                                   Uint8(g + alpha * (col.GetG() - g) / 255),
                                   Uint8(b + alpha * (col.GetB() - b) / 255), 255);
          }
          ASSERT_EQ(expected, pixels[y * W + x]) << layout.name << " " << col.ToStr() << " at " << x << "," << y;
        }
      SDL_FreeSurface(s);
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
