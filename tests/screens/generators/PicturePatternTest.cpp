/*
 * Exercises the screen that turns a picture into a quilting pattern. Picture builds small SDL
 * surfaces in memory, and Draw writes real image files with ImageMagick's convert. The fixture
 * reaches the screen's widgets and members directly. Settings fixes the tracing options, and Trace
 * runs GeneratePicturePattern without the click handlers. Results are read back from GetPixel,
 * GetPixelPerc, edgesurf and the single point list in newpat->pointstran. The folder tests go
 * through ShowScreen and the click handlers, with confirmation boxes answered through
 * ScriptedAnswers.
 */
#include "screens/generators/PicturePattern.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/MessageBox.h"
#include "gui/widgets/ScriptedAnswers.h"
#include "gui/widgets/SettingsWidget.h"
#include "model/QuiltManager.h"
#include "model/QuiltTestSupport.h"
#include "support/AppFixture.h"
#include "support/StandInScreen.h"
#include "view/View.h"

namespace {

using entities::Point;
using gui::widgets::ScriptedAnswers;

// Plain 8-bit colour that the colour callbacks return and Picture stores in whatever layout the
// format needs.
struct Rgb {
  Uint8 r, g, b;
};

// Palette and Grey both give an 8-bit indexed surface; they differ only in how each colour is
// turned into a palette entry.
enum Format { Palette, Grey, RGB, RGBA };

// A w x h picture in the format, every pixel `colour(x, y)` (rows from the
// top); a palette picture takes its colours from the first 256 it meets.
template <class Colour>
sdl::SurfacePtr Picture(int w, int h, Format format, Colour colour) {
  SDL_Surface* s = nullptr;
  switch (format) {
    case Palette:
    case Grey:
      // Zero masks at 8 bits per pixel make a palettized surface, so each pixel byte is an index
      // filled in below.
      s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 8, 0, 0, 0, 0);
      break;
    case RGB:
      // Red sits in the lowest mask byte, the same order as the p[0], p[1], p[2] writes further
      // down.
      s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 24, 0x0000FF, 0x00FF00, 0xFF0000, 0);
      break;
    case RGBA:
      // Every pixel gets alpha 128 below, so the darkness tests show that the screen reads only
      // red, green and blue.
      s = SDL_CreateRGBSurface(SDL_SWSURFACE | SDL_SRCALPHA, w, h, 32, 0x000000FF, 0x0000FF00, 0x00FF0000,
                               0xFF000000);
      break;
  }
  // Entries are added in order of first appearance, and the pixel stores the entry's position; a
  // repeated colour reuses its earlier index through the linear search.
  std::vector<SDL_Color> palette;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Rgb c = colour(x, y);
      // Rows are addressed through pitch rather than w times bytes per pixel, because SDL may pad
      // each row.
      Uint8* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
      if (format == Palette || format == Grey) {
        // A grey pixel keeps only the red channel, so {200, 100, 50} is stored as {200, 200, 200}.
        const Rgb stored = format == Grey ? Rgb{c.r, c.r, c.r} : c;
        size_t i = 0;
        while (i < palette.size() &&
               !(palette[i].r == stored.r && palette[i].g == stored.g && palette[i].b == stored.b))
          ++i;
        if (i == palette.size()) palette.push_back(SDL_Color{stored.r, stored.g, stored.b, 0});
        *p = Uint8(i);
      } else if (format == RGB) {
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
      } else {
        *reinterpret_cast<Uint32*>(p) = SDL_MapRGBA(s->format, c.r, c.g, c.b, 128);
      }
    }
  // Only the indexed formats collect entries, so the direct-colour surfaces get no palette call.
  if (!palette.empty()) SDL_SetColors(s, palette.data(), 0, int(palette.size()));
  // The returned pointer owns the surface and frees it with SDL_FreeSurface.
  return sdl::SurfacePtr(s, SDL_FreeSurface);
}

const Rgb kWhite{255, 255, 255}, kBlack{0, 0, 0};

// A black disc of radius 60 about the middle of a white 200 x 200 picture.
bool InDisc(double x, double y) { return std::hypot(x + 0.5 - 100, y + 0.5 - 100) <= 60; }
// RGB format, so the traced darkness comes straight from the pixel bytes.
sdl::SurfacePtr Disc() {
  return Picture(200, 200, RGB, [](int x, int y) { return InDisc(x, y) ? kBlack : kWhite; });
}

class PicturePatternTest : public testsupport::GuiAppFixture {
 protected:
  void SetUp() override {
    GuiAppFixture::SetUp();
    Glob::qmgr.reset(new QuiltManager);
    testsupport::StandInScreen("QEditMain", Screen::Window, true);
    testsupport::StandInScreen("QSelect");
    screen = dynamic_cast<PicturePattern*>(Glob::ifmgr->GetScreen("PicturePattern").get());
    ASSERT_NE(screen, nullptr);
    std::filesystem::create_directories(root->Path("userdata/images"));
  }
  // Clearing leftover scripted answers keeps an unused answer from reaching the next test.
  void TearDown() override {
    ScriptedAnswers::Clear();
    GuiAppFixture::TearDown();
  }
  QuiltManager& quilt() { return *Glob::qmgr; }
  // The screen name stored under "screen" in the interface manager's context.
  std::string Shown() { return Glob::ifmgr->GetAll("screen"); }
  // Both the invert widget and the invert member are reset, so no earlier test can leave the
  // picture inverted.
  void Settings(const char* mode, int lines, int clip, const char* edge = "Off") {
    screen->directionsw->SetValString(mode, true, false);
    screen->sizesw->SetVal(lines, true, false);
    screen->clipsw->SetVal(clip, true, false);
    screen->filtersw->SetValString(edge, true, false);
    screen->invertsw->SetValString("Off", true, false);
    screen->invert = false;
  }
  // Sets the picture and generates directly, so no progress box or file listing takes part. A
  // fatal assertion here returns only from Trace.
  void Trace(sdl::SurfacePtr picture) {
    screen->imgsurf = picture;
    screen->GeneratePicturePattern();
    ASSERT_TRUE(screen->newpat);
    ASSERT_EQ(screen->newpat->pointstran.size(), 1u);
  }
  std::string Image(const std::string& name) { return root->Path("userdata/images/" + name); }
  // A white picture with `drawing` on it, written as an operator's file
  // would be; the file name's extension chooses the format.
  void Draw(const std::string& name, const std::string& size, const std::string& drawing) {
    // The picture is white with black drawing. The path is single-quoted for the shell, and
    // convert picks the file format from the extension.
    const std::string command = "convert -size " + size + " xc:white -fill black " + drawing + " '" + Image(name) + "'";
    // The command is printed on failure, and the test stops if convert is missing or fails.
    ASSERT_EQ(0, system(command.c_str())) << command;
  }
  // Centre 100,100 through 100 pixels further along at 160,100: radius 60, the same disc as
  // InDisc.
  static constexpr const char* kDisc = "-draw 'circle 100,100 160,100'";

  PicturePattern* screen = nullptr;
};

// (r + g + b) / 768 is the lightness, whatever the picture's format; outside
// the picture is black.
TEST_F(PicturePatternTest, DarknessOfEveryFormat) {
  // White, black and two mixed colours, one per column of a 4 x 1 picture.
  const std::vector<Rgb> colours = {{255, 255, 255}, {0, 0, 0}, {200, 100, 50}, {17, 240, 3}};
  auto colour = [&](int x, int) { return colours[size_t(x)]; };
  for (Format format : {Palette, Grey, RGB, RGBA}) {
    screen->cursurf = Picture(4, 1, format, colour);
    for (int x = 0; x < 4; ++x) {
      // A Grey picture keeps only red, so the expected lightness uses r three times.
      const Rgb c = format == Grey ? Rgb{colours[x].r, colours[x].r, colours[x].r} : colours[x];
      // Dividing by 768 rather than 765 keeps white below 1. For {200, 100, 50}: 350 / 768 ≈
      // 0.456, so the darkness is ≈ 0.544.
      const double light = (c.r + c.g + c.b) / 768.0;
      screen->invert = false;
      // Not inverted gives darkness (1 − lightness); inverted gives the lightness itself.
      EXPECT_NEAR(screen->GetPixel(x, 0), 1 - light, 1e-6) << format << " " << x;
      screen->invert = true;
      EXPECT_NEAR(screen->GetPixel(x, 0), light, 1e-6) << format << " " << x;
    }
    screen->invert = false;
    // x = 4 is one column past the width, and y = 1 below is one row past the height.
    EXPECT_FLOAT_EQ(screen->GetPixel(4, 0), 1) << "outside is black";
    EXPECT_FLOAT_EQ(screen->GetPixel(0, 1), 1) << "outside is black";
  }
  screen->cursurf = Picture(1, 1, RGB, [](int, int) { return kWhite; });
  // 1 − 765 / 768 = 3 / 768.
  EXPECT_NEAR(screen->GetPixel(0, 0), 3.0 / 768, 1e-7) << "white keeps a little darkness";
}

// Between the four nearest pixels, rows counted from the bottom; the edges
// repeat.
TEST_F(PicturePatternTest, SamplingBetweenPixels) {
  // Greys by position: bottom row 0 and 100, top row 200 and 250.
  const Uint8 grey[2][2] = {{200, 250}, {0, 100}};
  for (Format format : {Grey, RGB, RGBA}) {
    // grey[y][x] is indexed with y from the top, so grey[0] is the top row, while GetPixelPerc
    // counts rows from the bottom.
    screen->cursurf = Picture(2, 2, format, [&](int x, int y) {
      return Rgb{grey[y][x], grey[y][x], grey[y][x]};
    });
    // r = g = b = v, so the lightness is 3v / 768.
    auto light = [&](double v) { return 3 * v / 768; };
    const struct {
      float x, y;
      double expected;
    } cases[] = {
        {0, 0, light(0)},
        {1, 0, light(100)},
        {0, 1, light(200)},
        {1, 1, light(250)},
        {0.5f, 0.5f, light((0 + 100 + 200 + 250) / 4.0)},
        {0.25f, 0, light(25)},
        {0, 0.75f, light(150)},
        {1.5f, 1.5f, light(250)},
        {-0.5f, 0, light(0)},
    };
    // Worked cases: (0.25, 0) lies a quarter of the way from 0 to 100, giving 25. (0, 0.75) lies
    // three quarters of the way from 0 to 200, giving 150. (1.5, 1.5) and (−0.5, 0) clamp to the
    // nearest edge pixel.
    for (const auto& c : cases)
      EXPECT_NEAR(screen->GetPixelPerc(c.x, c.y), 1 - c.expected, 1e-5) << format << " " << c.x << "," << c.y;
  }
}

// The 3 x 3 kernels over the grey of the neighbours: a vertical step from
// black to white gives |gx| = 4 x 255 clamped to 255, a white border.
TEST_F(PicturePatternTest, EdgeImage) {
  for (Format format : {Palette, RGB, RGBA}) {
    // Columns 0 to 2 are black and columns 3 to 5 are grey 90, a vertical step between columns 2
    // and 3.
    screen->cursurf = Picture(6, 5, format, [](int x, int) { return x < 3 ? kBlack : Rgb{90, 90, 90}; });
    Settings("Up", 2, 0, "On");
    // The edge image is built from the picture handed to generation, here the same surface as
    // cursurf.
    screen->imgsurf = screen->cursurf;
    screen->GeneratePicturePattern();
    ASSERT_TRUE(screen->edgesurf);
    SDL_Surface* edges = screen->edgesurf.get();
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 6; ++x) {
        Uint8 r, g, b, a;
        SDL_GetRGBA(sdl::getpixel(edges, x, y), edges->format, &r, &g, &b, &a);
        int expected = 255;
        // Only interior pixels next to the step see both sides of it. Column 2 looks left at black
        // and right at grey, and so does column 3, so their gradient is 360, clamped to 255, which
        // gives 0. Every other interior pixel has gradient 0 and stays 255.
        if (x > 0 && y > 0 && x < 5 && y < 4 && (x == 2 || x == 3)) expected = 255 - std::min(4 * 90, 255);
        EXPECT_EQ(int(r), expected) << format << " " << x << "," << y;
        EXPECT_EQ(r, g);
        EXPECT_EQ(g, b);
        // The edge image is opaque, whatever alpha the source had.
        EXPECT_EQ(int(a), 255);
      }
  }
}

// Each scan line of the traced disc, mode Up at 50 % clip: the raised
// stretch spans the disc's chord at that height.
TEST_F(PicturePatternTest, UpTracesTheChordsOfADisc) {
  // With edges On, raised points must also lie on the disc's rim.
  for (const char* edge : {"Off", "On"}) {
    // 50 scan lines spaced 0.2 apart make the traced picture 10 units tall.
    Settings("Up", 50, 50, edge);
    Trace(Disc());
    const PointList& line = screen->newpat->pointstran[0];
    // The lowest x and y of the trace serve as its origin.
    float minx = 1e9f, miny = 1e9f;
    for (const Point& p : line) {
      minx = std::min(minx, p.x);
      miny = std::min(miny, p.y);
    }
    std::vector<float> left(50, 1e9f), right(50, -1e9f);
    for (const Point& p : line) {
      // Scan line index from the height; 1e-3 absorbs float error just below a line's base.
      const int i = int(std::floor((p.y - miny) / 0.2f + 1e-3f));
      ASSERT_GE(i, 0);
      ASSERT_LT(i, 50);
      // Points at a line's base height are the unraised stretches; only raised points count toward
      // the chord.
      if (p.y - (miny + 0.2f * i) < 0.01f) continue;
      // Maps x across the 10-unit width back onto picture columns 0 to 199.
      const float column = (p.x - minx) / 10 * 199;
      const float row = 199 - 199.0f * i / 50;
      left[i] = std::min(left[i], column);
      right[i] = std::max(right[i], column);
      if (std::string(edge) == "On") {
        EXPECT_NEAR(std::hypot(column + 0.5 - 100, row + 0.5 - 100), 60, 2.5) << "line " << i;
      }
    }
    for (int i = 0; i < 50; ++i) {
      // Vertical distance from the disc centre at the pixel centre of this line's row.
      const double dy = 199 - 199.0 * i / 50 + 0.5 - 100;
      // Lines farther than 61 pixels from the centre must have no raised point, so left keeps its
      // sentinel.
      if (std::fabs(dy) > 61) {
        EXPECT_EQ(left[i], 1e9f) << edge << " line " << i << " misses the disc";
        continue;
      }
      // Near the disc's top and bottom the chord changes fast with height, and edge mode raises
      // only the rim, so these lines are not compared.
      if (std::fabs(dy) > 57 || std::string(edge) == "On") continue;
      // For i = 25 the row is 99.5, dy = 0 and half = 60, so the chord runs from column 39.5 to
      // column 159.5.
      const double half = std::sqrt(60.0 * 60 - dy * dy);
      EXPECT_NEAR(left[i], 99.5 - half, 2) << "line " << i;
      EXPECT_NEAR(right[i], 99.5 + half, 2) << "line " << i;
    }
  }
}

// A picture of one darkness has no range to scale by: flat lines.
TEST_F(PicturePatternTest, AUniformPictureGivesFlatLinesAndTheGridItsColumns) {
  const struct {
    int w, h, lines;
    int columns;
  } cases[] = {{200, 200, 10, 10}, {300, 150, 10, 20}, {300, 150, 4, 8}};
  for (const auto& c : cases) {
    Settings("Grid", c.lines, 0);
    Trace(Picture(c.w, c.h, RGB, [](int, int) { return kWhite; }));
    // Every column reaches the top edge, which no row does.
    const PointList& line = screen->newpat->pointstran[0];
    float top = -1e9f;
    for (const Point& p : line) {
      // A picture of one darkness must still yield finite coordinates.
      ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
      top = std::max(top, p.y);
    }
    int columns = 0;
    // Each point at the top height marks one column, with the bool added as 0 or 1.
    for (const Point& p : line) columns += p.y > top - 1e-3f;
    EXPECT_EQ(columns, c.columns) << c.w << " x " << c.h << ", " << c.lines << " lines";
  }
  // The count 11 is accepted in Up mode. Switching to Grid raises it to 12, and a later 15 becomes
  // 16, so Grid keeps an even count here.
  screen->directionsw->SetValString("Up", true, false);
  screen->sizesw->SetVal(11, true, false);
  screen->imgsurf = Disc();
  screen->directionsw->SetValString("Grid", true, true);
  EXPECT_EQ(screen->sizesw->GetValInt(), 12);
  screen->sizesw->SetVal(15, true, true);
  EXPECT_EQ(screen->sizesw->GetValInt(), 16);
}

TEST_F(PicturePatternTest, HeightStartsEveryLineDownwards) {
  // Two lines; the picture is dark only in its outer five columns on each side.
  Settings("Height", 2, 0);
  // Dark at both edges, where the lines start.
  Trace(Picture(50, 20, RGB, [](int x, int) { return x < 5 || x >= 45 ? kBlack : kWhite; }));
  const PointList& line = screen->newpat->pointstran[0];
  ASSERT_GE(line.size(), 4u);
  // The first step of the first line increases y.
  EXPECT_LT(line[0].y, line[1].y);
  // The second line starts at the right edge, where the first ended.
  unsigned k = 0;
  while (k + 1 < line.size() && line[k].y < line[0].y + 4) ++k;
  EXPECT_LT(line[k].y, line[k + 1].y) << "down first on the way back too";
}

TEST_F(PicturePatternTest, ListsThePictureFolder) {
  // Nine files, with even numbers written as JPEG and odd numbers as PNG.
  for (int i = 0; i < 9; ++i) Draw("picture" + std::to_string(i) + (i % 2 ? ".png" : ".jpg"), "200x200", kDisc);
  // Shown from QSelect, so PicturePattern's show runs as a fresh entry and lists the folder.
  Glob::ifmgr->ShowScreen("QSelect");
  ASSERT_TRUE(Glob::ifmgr->ShowScreen("PicturePattern"));
  EXPECT_EQ(screen->listbox->ItemCount(), 9);
  // The scrollbar maximum falls by one when one item is removed: 2 with nine items, 1 with eight.
  EXPECT_EQ(screen->scrollbar->GetMax(), 2);
  ASSERT_TRUE(screen->imgsurf) << "the first picture is chosen";
  const std::string chosen = screen->curfilename;
  // Yes to the confirmation deletes the chosen file from disk and from the list; No at 299 leaves
  // both.
  ScriptedAnswers::Script("MBConfirmDeleteImage", "Yes");
  screen->DeleteImageClick(nullptr);
  EXPECT_FALSE(std::filesystem::exists(chosen));
  EXPECT_EQ(screen->listbox->ItemCount(), 8);
  EXPECT_EQ(screen->scrollbar->GetMax(), 1);
  ScriptedAnswers::Script("MBConfirmDeleteImage", "No");
  screen->DeleteImageClick(nullptr);
  EXPECT_EQ(screen->listbox->ItemCount(), 8);
}

TEST_F(PicturePatternTest, AnEmptyFolderOffersNothing) {
  Glob::ifmgr->ShowScreen("QSelect");
  ASSERT_TRUE(Glob::ifmgr->ShowScreen("PicturePattern"));
  // With no pictures the list still holds one entry, and no picture is chosen.
  ASSERT_EQ(screen->listbox->ItemCount(), 1);
  EXPECT_FALSE(screen->imgsurf);
  // Neither Generate nor Finish needs a picture. Finish just returns to QEditMain and adds no
  // pattern.
  screen->GenerateClick(nullptr);
  EXPECT_FALSE(screen->newpat);
  screen->FinishClick(nullptr);
  EXPECT_EQ(Shown(), "QEditMain");
  EXPECT_TRUE(quilt().patterns.empty());
}

// A lossless and a high-quality lossy file of one picture trace alike.
TEST_F(PicturePatternTest, APngAndAJpegOfOnePictureTraceAlike) {
  Draw("disc.png", "200x200", kDisc);
  // Quality 95 keeps JPEG blocking small enough for traces to match within 0.1.
  Draw("disc.jpg", "200x200", std::string(kDisc) + " -quality 95");
  Settings("Up", 50, 50);
  Trace(sdl::imageloadfresh(Image("disc.png")));
  // A copy, because the next Trace replaces newpat.
  const PointList png = screen->newpat->pointstran[0];
  Trace(sdl::imageloadfresh(Image("disc.jpg")));
  const PointList& jpeg = screen->newpat->pointstran[0];
  // A trace of more than 50 points keeps the comparison from passing trivially.
  ASSERT_GT(png.size(), 50u);
  // The lines are thinned, so each point of one must lie near the other line.
  auto nearest = [](const Point& p, const PointList& line) {
    double best = 1e9;
    for (const Point& q : line) best = std::min(best, double(std::hypot(p.x - q.x, p.y - q.y)));
    return best;
  };
  // Checked both ways, so neither line may have a stretch the other lacks.
  for (const Point& p : png) ASSERT_LT(nearest(p, jpeg), 0.1) << p.x << ", " << p.y;
  for (const Point& p : jpeg) ASSERT_LT(nearest(p, png), 0.1) << p.x << ", " << p.y;
}

// Cancel, offered once the work has run five seconds, drops the tracing.
TEST_F(PicturePatternTest, CancelDropsTheTracing) {
  Draw("disc.png", "200x200", kDisc);
  Glob::ifmgr->ShowScreen("QSelect");
  ASSERT_TRUE(Glob::ifmgr->ShowScreen("PicturePattern"));
  // 200 lines make the work long enough for the progress box and its button to appear.
  Settings("Up", 200, 50);
  long long now = 0;
  bool pressed = false;
  InterfaceManager& ifmgr = *Glob::ifmgr;
  // Each reading is a second later; once the button shows, the operator presses it.
  ifmgr.clock = [&]() {
    gui::widgets::Widget* cancel = ifmgr.progmb ? ifmgr.progmb->FindChild("MBProgress.MBButton1") : nullptr;
    if (cancel && cancel->IsVisible() && !pressed) {
      const gui::core::Rect r = cancel->GetDstRect();
      SDL_Event press{};
      // type and button.type share the same storage in the SDL_Event union.
      press.button.type = press.type = SDL_MOUSEBUTTONDOWN;
      press.button.button = SDL_BUTTON_LEFT;
      press.button.state = SDL_PRESSED;
      press.button.x = Uint16(r.x + r.w / 2);
      press.button.y = Uint16(r.y + r.h / 2);
      SDL_PushEvent(&press);
      pressed = true;
    }
    return now += 1000;
  };
  screen->GenerateClick(nullptr);
  // The clock lambda holds references to locals of this test, so it is removed before they go out
  // of scope.
  ifmgr.clock = nullptr;
  EXPECT_TRUE(pressed);
  EXPECT_FALSE(screen->newpat);
  // Cancelling also leaves no progress state or progress box behind.
  EXPECT_FALSE(ifmgr.progactive);
  EXPECT_FALSE(ifmgr.progmb);
}

// Into the block, only scaled and moved; the fitting settings stay as they
// were, an absent one absent. Without a block the line stays at the origin.
TEST_F(PicturePatternTest, FinishedFitsTheLineIntoTheBlock) {
  // A 100 × 100 black square on a 300 × 150 white picture.
  Draw("square.png", "300x150", "-draw 'rectangle 100,25 199,124'");
  for (bool withblock : {true, false}) {
    // Each pass starts from an empty quilt, so patterns[0] is this pass's trace.
    Glob::qmgr.reset(new QuiltManager);
    BlockManagerPtr block;
    if (withblock) {
      // A closed 10 × 6 outline about (20, 30), spanning x 15 to 25 and y 27 to 33.
      block = quilttest::Outline<BlockManager>({{-5, -3}, {5, -3}, {5, 3}, {-5, 3}, {-5, -3}}, Point(20, 30));
      quilt().Add(block);
    }
    // Set beforehand so the check at 396 shows that fitting leaves it unchanged.
    Glob::app->SetInt("blockfit.noflip", 0);
    Glob::ifmgr->ShowScreen("QSelect");
    ASSERT_TRUE(Glob::ifmgr->ShowScreen("PicturePattern"));
    Settings("Up", 20, 0);
    screen->GenerateClick(nullptr);
    // Generating alone already marks the quilt unsaved.
    EXPECT_TRUE(quilt().notsaved);
    ASSERT_TRUE(screen->newpat);
    PatternManagerPtr traced = screen->newpat;
    screen->FinishClick(nullptr);
    EXPECT_EQ(Shown(), "QEditMain");
    ASSERT_EQ(quilt().patterns.size(), 1u);
    EXPECT_EQ(quilt().patterns[0], traced);
    EXPECT_EQ(traced->GetName(), "PicturePattern");
    EXPECT_EQ(traced->GetRotation(), 0);
    EXPECT_FALSE(traced->GetFlipX());
    EXPECT_FALSE(traced->GetFlipY());
    EXPECT_EQ(Glob::app->ReadInt("blockfit.noflip"), 0);
    // −1 is what ReadInt gives for this setting, which was never set.
    EXPECT_EQ(Glob::app->ReadInt("blockfit.norotation"), -1);
    // Computes minx, maxx, miny, maxy and width from the current transform.
    traced->CalcTrans(0);
    if (withblock) {
      EXPECT_GE(traced->minx, 15 - 1e-3);
      EXPECT_LE(traced->maxx, 25 + 1e-3);
      EXPECT_GE(traced->miny, 27 - 1e-3);
      EXPECT_LE(traced->maxy, 33 + 1e-3);
    } else {
      EXPECT_EQ(traced->GetScale(), 1);
      EXPECT_NEAR(traced->offset.x, 0, 1e-4);
      EXPECT_NEAR(traced->offset.y, 0, 1e-4);
      // 20 lines make the trace 10 units tall, and the 2:1 picture makes it 20 wide.
      EXPECT_NEAR(traced->width, 20, 0.2) << "10 in tall, twice as wide";
    }
  }
}

}  // namespace
