/*
 * Checks how View::DrawQuilt paints a quilt held in the global QuiltManager by drawing into the
 * Drawing fixture's display and probing pixel colours. Each test sets up patterns, blocks,
 * selection, sequence or background picture on a fresh QuiltManager, then calls DrawQuilt and
 * inspects the result. The tests cover stacking by selection and fading, how blocks and sequenced
 * patterns are treated, and how the background picture is placed, made transparent, cached and
 * refused when too large.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/core/Glob.h"
#include "model/QuiltManager.h"
#include "model/QuiltTestSupport.h"
#include "view/DrawingFixture.h"
#include "view/View.h"

using entities::Point;

namespace {

using namespace viewtest;
using quilttest::LinePattern;

// kPatterns is handed to DrawQuilt as the colour for unselected patterns; kPickedRed is the colour
// the tests expect selected objects to get.
const Color kPatterns(0x005AA0FFu), kPickedRed(0xFF0000FFu);

// Blending an opaque picture may leave a channel one off.
bool Close(Color a, Color b) {
  // Allows each channel to differ by at most 1, so an exact match or an off-by-one rounding from
  // blending both pass.
  return std::abs(a.GetR() - b.GetR()) <= 1 && std::abs(a.GetG() - b.GetG()) <= 1 && std::abs(a.GetB() - b.GetB()) <= 1;
}

class QuiltDrawing : public Drawing {
 protected:
  // The base fixture runs first, then a fresh QuiltManager is installed in Glob::qmgr, which is
  // where the View reads the quilt from.
  void SetUp() override {
    Drawing::SetUp();
    quilt.reset(new QuiltManager);
    Glob::qmgr = quilt;
  }
  // The global is cleared before the local pointer, so no QuiltManager outlives the test through
  // Glob.
  void TearDown() override {
    Glob::qmgr.reset();
    quilt.reset();
    Drawing::TearDown();
  }
  // CalcEndAndViewpoints must follow any change to dpi or origin, or the View keeps the mapping
  // from its previous values.
  void Zoom(float dpi, float startx = 0, float starty = 0) {
    view->dpi = dpi;
    view->startx = startx;
    view->starty = starty;
    view->CalcEndAndViewpoints();
  }
  // A picture of four coloured quarters: red, blue above green, black.
  static sdl::SurfacePtr Quarters(int w, int h) {
    // Each quarter is w/2 by h/2 and filled with alpha 255, so the picture is fully opaque before
    // any transparency is applied.
    SDL_Surface* s = gui::core::createscreensurface(w, h);
    const struct {
      Sint16 x, y;
      Uint8 r, g, b;
    } quarters[] = {{0, 0, 255, 0, 0}, {Sint16(w / 2), 0, 0, 0, 255}, {0, Sint16(h / 2), 0, 255, 0},
                    {Sint16(w / 2), Sint16(h / 2), 0, 0, 0}};
    for (const auto& q : quarters) {
      SDL_Rect r = {q.x, q.y, Uint16(w / 2), Uint16(h / 2)};
      SDL_FillRect(s, &r, SDL_MapRGBA(s->format, q.r, q.g, q.b, 255));
    }
    // The surface pointer frees the picture with SDL_FreeSurface when its last owner lets go.
    return sdl::SurfacePtr(s, SDL_FreeSurface);
  }
  static int AlphaOf(SDL_Surface* s) {
    Uint8 r, g, b, a;
    // Samples the middle of the top-left (red) quarter, which every transparency case covers.
    SDL_GetRGBA(sdl::getpixel(s, s->w / 4, s->h / 4), s->format, &r, &g, &b, &a);
    return a;
  }

  QuiltManagerPtr quilt;
};

TEST_F(QuiltDrawing, SelectionOnTopFadedUnderneath) {
  // A horizontal line, faded and selected; a vertical one; a selected diagonal.
  PatternManagerPtr faded = LinePattern(Point(5, 10), Point(15, 10));
  PatternManagerPtr plain = LinePattern(Point(8, 5), Point(8, 15));
  PatternManagerPtr selected = LinePattern(Point(6, 6), Point(14, 14));
  faded->SetFaded(true);
  // The selected line is added first, yet it is expected on top, so stacking follows selection and
  // fading rather than the order of adding.
  for (const PatternManagerPtr& p : {selected, faded, plain}) quilt->Add(p);
  quilt->curpats = {selected, faded};
  EXPECT_EQ(0, view->DrawQuilt(kPatterns, false));
  EXPECT_TRUE(SameRgb(kPatterns, AtInches(8, 10))) << "unselected over faded";
  EXPECT_TRUE(SameRgb(kPickedRed, AtInches(10, 10))) << "selected over faded";
  EXPECT_TRUE(SameRgb(kPickedRed, AtInches(8, 8))) << "selected over unselected";
  // The point (13, 10) lies only on the horizontal line, which is both faded and selected.
  EXPECT_TRUE(SameRgb(Color(255, 0xAA, 0xAA), AtInches(13, 10))) << "a faded selection is lightened red";
}

TEST_F(QuiltDrawing, BlocksAreBlackOrRedAndNeverLeftOut) {
  BlockManagerPtr block(new BlockManager);
  block->AddNewPointList();
  // A closed square from (2, 2) to (4, 4); the probe at (3, 2) sits on its bottom edge.
  for (const Point& p : {Point(2, 2), Point(4, 2), Point(4, 4), Point(2, 4), Point(2, 2)}) block->AddPoint(p);
  quilt->Add(block);
  // With no block current, the block is expected in black.
  quilt->curblocks.clear();
  // Passing true still draws blocks; only sequenced patterns are left out in that mode.
  view->DrawQuilt(kPatterns, true);
  EXPECT_TRUE(SameRgb(Color(0, 0, 0), AtInches(3, 2)));
  quilt->SetCurrentBlock(block);
  view->DrawQuilt(kPatterns, true);
  EXPECT_TRUE(SameRgb(kPickedRed, AtInches(3, 2)));
}

TEST_F(QuiltDrawing, SequencedPatternsAreLeftToTheSequenceDrawing) {
  PatternManagerPtr p = LinePattern(Point(5, 10), Point(15, 10));
  quilt->Add(p);
  quilt->SetCurrentPattern(p);
  quilt->seqmgr->SetCurIName(p->GetIName());
  // Committing the current pattern puts it in the sequence, which is what makes DrawQuilt(…, true)
  // leave it out.
  quilt->seqmgr->CommitCur();
  view->DrawQuilt(kPatterns, true);
  EXPECT_EQ(gui::core::Rect(), DrawnIn());
  view->DrawQuilt(kPatterns, false);
  EXPECT_TRUE(SameRgb(kPickedRed, AtInches(10, 10)));
}

TEST_F(QuiltDrawing, EmptyOrMissingQuiltDrawsNothing) {
  // A null quilt pointer and an empty quilt both return 0 and leave the whole 768 by 1024 area
  // untouched.
  EXPECT_EQ(0, view->DrawQuilt(QuiltManagerPtr(), kPatterns, false));
  EXPECT_EQ(0, view->DrawQuilt(kPatterns, false));
  EXPECT_EQ(gui::core::Rect(), DrawnIn(gui::core::Rect(0, 0, 768, 1024)));
}

TEST_F(QuiltDrawing, BackgroundPictureIsCentredOnItsPoint) {
  Zoom(100);
  quilt->bgimage.img = Quarters(1000, 800);
  quilt->bgimage.center = Point(2, 3);
  view->DrawQuilt(kPatterns, false);
  ASSERT_TRUE(quilt->bgimage.zoomedimg);
  // At 100 dpi the picture keeps its 1000 by 800 pixel size.
  EXPECT_EQ(1000, quilt->bgimage.zoomedimg->w);
  EXPECT_EQ(800, quilt->bgimage.zoomedimg->h);
  // The centre falls on pixel (200, 382); the picture reaches past the
  // View's left and top edges.
  const struct {
    int x, y;
    Color col;
  } probes[] = {{197, 379, Color(255, 0, 0)}, {203, 379, Color(0, 0, 255)}, {197, 385, Color(0, 255, 0)},
                {203, 385, Color(0, 0, 0)},   {0, 0, Color(255, 0, 0)},     {698, 300, Color(0, 0, 255)},
                {701, 300, kWhite}};
  // The left edge is at 200 - 500 = -300 and the right edge at 200 + 500 = 700, so x 698 is still
  // blue and x 701 is the white background; the top edge is at 382 - 400 = -18, so (0, 0) falls in
  // the red quarter.
  for (const auto& p : probes) EXPECT_TRUE(Close(p.col, At(p.x, p.y))) << p.x << "," << p.y;

  // Far off to the right its corner lies beyond the 16-bit range of a blit
  // position, where it would wrap round onto the View.
  Probe::Fill(kWhite);
  // At 100 dpi the centre lands at x = 65536 + 600, so the left edge is at 65536 + 100; as a
  // 16-bit position this would come out as 100, which is on the View.
  quilt->bgimage.center = Point((65536 + 100 + 500) / 100.0f, 3);
  view->DrawQuilt(kPatterns, false);
  EXPECT_EQ(gui::core::Rect(), DrawnIn(gui::core::Rect(0, 0, 768, 1024)));
}

TEST_F(QuiltDrawing, TransparencyDividesAlphaAndIsPreparedOnlyWhenChanged) {
  Zoom(100);
  quilt->bgimage.img = Quarters(200, 200);
  const struct {
    const char* transparency;
    int alpha;
  } cases[] = {{"None", 255}, {"Low", 170}, {"Med", 127}, {"High", 85}, {"Other", 85}};
  for (const auto& c : cases) {
    quilt->bgimage.transparency = c.transparency;
    view->DrawQuilt(kPatterns, false);
    ASSERT_TRUE(quilt->bgimage.zoomedimg) << c.transparency;
    SDL_Surface* prepared = quilt->bgimage.zoomedimg.get();
    EXPECT_EQ(c.alpha, AlphaOf(prepared)) << c.transparency;
    view->DrawQuilt(kPatterns, false);
    // A second draw at an unchanged zoom and transparency must reuse the cached surface.
    EXPECT_EQ(prepared, quilt->bgimage.zoomedimg.get()) << "the same zoom prepares once";
  }
  // A picture without an alpha channel gets one.
  SDL_Surface* opaque = SDL_CreateRGBSurface(SDL_SWSURFACE, 200, 200, 32, 0xFF0000, 0xFF00, 0xFF, 0);
  SDL_FillRect(opaque, nullptr, SDL_MapRGB(opaque->format, 10, 20, 30));
  quilt->bgimage.img.reset(opaque, SDL_FreeSurface);
  quilt->bgimage.transparency = "Med";
  // Dropping the cached surface makes sure the next draw prepares the new picture.
  quilt->bgimage.zoomedimg.reset();
  view->DrawQuilt(kPatterns, false);
  ASSERT_TRUE(quilt->bgimage.zoomedimg);
  EXPECT_EQ(127, AlphaOf(quilt->bgimage.zoomedimg.get()));

  SDL_Surface* prepared = quilt->bgimage.zoomedimg.get();
  quilt->bgimage.rotation = 30;
  view->DrawQuilt(kPatterns, false);
  EXPECT_NE(prepared, quilt->bgimage.zoomedimg.get()) << "a turn prepares again";
}

TEST_F(QuiltDrawing, BackgroundNotShownAbove2500Pixels) {
  quilt->bgimage.img = Quarters(1000, 1000);
  Zoom(250);
  view->DrawQuilt(kPatterns, false);
  ASSERT_TRUE(quilt->bgimage.zoomedimg);
  // At 250 dpi the 1000-pixel picture is scaled to 2500 pixels, which is the largest width still
  // shown.
  EXPECT_EQ(2500, quilt->bgimage.zoomedimg->w);

  Zoom(250.5f);
  // Drawn twice so the refusal is shown to repeat its message and to leave no cached surface on
  // every redraw, not only the first.
  for (int redraw = 0; redraw < 2; ++redraw) {
    testing::internal::CaptureStdout();
    view->DrawQuilt(kPatterns, false);
    EXPECT_NE(std::string::npos,
              testing::internal::GetCapturedStdout().find(
                  "View::DrawQuilt() BGImage proposed resolution of width: 2505 height: 2505 is to large, not showing."));
    EXPECT_FALSE(quilt->bgimage.zoomedimg);
  }
}

}  // namespace
