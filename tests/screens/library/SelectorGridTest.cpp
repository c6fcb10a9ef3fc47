/*
 * Tests the Selector's grid of previews on top of BrowserFixture, which writes pattern files into
 * the Grid catalog and sends SDL events through the App. Drawing is checked pixel by pixel on the
 * App's screen surface, while scrolling is checked through the offset fields that MoveWithSpeed,
 * touches and Glide change. Other tests cover grid sizes set by vertical drags, corner overlays,
 * the letter strip, comment line breaking, preview caching, redraw consistency, the print page and
 * focus loss.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/Label.h"
#include "model/QuiltManager.h"
#include "screens/library/Selector.h"
#include "support/AppFixture.h"
#include "support/Library.h"
#include "SelectorFixture.h"
#include "view/DrawingFixture.h"
#include "view/View.h"

namespace {

using testsupport::WritePatternFile;
typedef std::vector<std::string> Names;

using selectortest::kCatalog;

using viewtest::SameRgb;

// The pixel is read from the App's screen surface and split into components with that surface's
// own format.
Color PixelAt(int x, int y) {
  SDL_Surface* s = gui::core::App::screen;
  Uint8 r, g, b, a;
  SDL_GetRGBA(sdl::getpixel(s, x, y), s->format, &r, &g, &b, &a);
  return Color(r, g, b, a);
}

// The empty subclass only gives these tests their own suite name.
class SelectorGridTest : public selectortest::BrowserFixture {};

TEST_F(SelectorGridTest, CellsAreFramedNamedAndMarked) {
  ShowCatalog(10);
  // Rewriting p05 with its first 16 bytes leaves a damaged file, and UpdatePatterns reloads the
  // list so the damage is drawn.
  root->Root().Write(kCatalog + "p05.vlp", testsupport::ReadWholeFile(kCatalog + "p00.vlp").substr(0, 16));
  selector->UpdatePatterns();
  selector->previews[4].selected = true;
  view->Update();

  // Cell 4: column 1, row 1, framed in black from (262, 229) to (504, 423).
  for (auto corner : {std::make_pair(262, 229), std::make_pair(504, 229), std::make_pair(262, 400),
                      std::make_pair(504, 400)})
    EXPECT_TRUE(SameRgb(PixelAt(corner.first, corner.second), Color(0, 0, 0))) << corner.first << "," << corner.second;
  // Its name bar is red (selected); cell 3's is blue.
  EXPECT_TRUE(SameRgb(PixelAt(264, 421), Color(255, 0, 0)));
  // Cell 3 sits above cell 4 in the same column, so cells fill each column of three rows from the
  // top.
  EXPECT_TRUE(SameRgb(PixelAt(264, 217), Color(0, 0, 160)));
  // The damaged file (cell 5, column 1, row 2) says so in red below its middle.
  int red = 0;
  for (int y = 520; y < 545; ++y)
    for (int x = 262; x < 504; ++x) red += SameRgb(PixelAt(x, y), Color(255, 0, 0)) ? 1 : 0;
  // Counting red pixels in a band below the cell's middle checks that the damage notice was drawn
  // without matching its text.
  EXPECT_GT(red, 50);

  // A column whose left edge lies exactly on the View's right edge is not drawn.
  selector->curoffset = -2;
  Glob::view->Update();
  EXPECT_FALSE(SameRgb(PixelAt(767, 229), Color(0, 0, 0)));
  EXPECT_TRUE(SameRgb(PixelAt(516, 300), Color(0, 0, 0)));
}

TEST_F(SelectorGridTest, AnEmptyObjectIsFittedAsAnInchNotByItsNeighbour) {
  // The empty quilt is the last cell drawn; the View keeps its transform.
  QuiltManager empty;
  empty.SetName("b");
  std::filesystem::create_directories("userdata/quilts/Q");
  ASSERT_EQ(empty.WriteFile("userdata/quilts/Q/b.vlq"), 0);
  ASSERT_TRUE(Glob::ifmgr->ShowScreen("Selector", "Quilt", "Delete"));
  view->Update();
  // The scale is recorded with the empty quilt drawn alone, then compared once a neighbour is
  // drawn before it.
  const float alone = view->dpi;
  testsupport::WriteQuiltFile("userdata/quilts/Q/a.vlq", "a");
  ASSERT_TRUE(Glob::ifmgr->ShowScreen("Selector", "Quilt", "Delete"));
  ASSERT_EQ(selector->previews.size(), 2u);
  view->Update();
  EXPECT_FLOAT_EQ(view->dpi, alone);
}

TEST_F(SelectorGridTest, GlidesSnapToColumnsAndStayInRange) {
  ShowCatalog(20);
  // Twenty cells in three rows fill 7 columns of 252 pixels, which is 1764; less the 756 on show,
  // the maximum offset is 1008.
  ASSERT_EQ(selector->maxoffset, 1008);
  struct Case {
    int32_t from;
    double speed;
    int32_t dest;
    int32_t snapped;
    double direction;
  } cases[] = {
      {0, 2.0, 756, 756, 1},       {756, 2.0, 1512, 1008, 1}, {100, 1.5, -1, 504, 1},
      {252, -0.3, -1, 252, -1},    {0, 2.0, 126, 252, 1},      {-40, 2.0, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " " + std::to_string(c.speed) + " " + std::to_string(c.dest));
    selector->curoffset = c.from;
    selector->MoveWithSpeed(c.speed, c.dest);
    // The destination is snapped to a column, 252 pixels apart, and held within 0 to 1008: 1512 is
    // clamped to 1008, 126 goes to 252, and -40 goes to 0. A destination of -1 lets the speed
    // choose the column.
    EXPECT_EQ(selector->curoffsetdest, c.snapped);
    EXPECT_EQ(selector->curoffsetdir, c.direction);
    Glide();
    EXPECT_EQ(selector->curoffset, c.snapped);
    // When the glide ends, the destination is reset to -1.
    EXPECT_EQ(selector->curoffsetdest, -1);
  }
  selector->curoffset = 0;
  selector->NextClick(nullptr);
  Glide();
  // Two Next presses from zero end at the maximum offset.
  selector->NextClick(nullptr);
  Glide();
  EXPECT_EQ(selector->curoffset, 1008);
}

TEST_F(SelectorGridTest, TheLetterStripJumpsToTheNearestFirstLetter) {
  ShowCatalog(12);
  selector->ChangeGridSize(1, 1);
  // With one cell per column, the pitch between columns is the cell's left margin plus its width.
  const int32_t pitch = selector->baserect.x + selector->baserect.w;
  auto setnames = [this](const Names& names) {
    for (size_t i = 0; i < names.size(); ++i) selector->previews[i].filename = kCatalog + names[i];
  };
  setnames({"apple", "Bee", "dog", "cat", "cow"});
  // 'C' matches the lower-case "cat" at index 3, so letter case is ignored.
  selector->AlphabetScroll('C');
  EXPECT_EQ(selector->curoffset, 3 * pitch);
  setnames({"apple", "Bee", "dog", "zebra", "zoo"});
  selector->AlphabetScroll('C');
  // With no name starting with C, the jump lands on index 1, the "Bee" entry.
  EXPECT_EQ(selector->curoffset, 1 * pitch);
}

TEST_F(SelectorGridTest, TapsSelectAndDragsScroll) {
  ShowCatalog(20);
  // A touch that strays 20 pixels is a tap; 21 pixels is a drag and selects nothing.
  Touch({{300, 250}, {320, 250}});
  EXPECT_TRUE(selector->previews[4].selected);
  EXPECT_EQ(selector->curoffset, 0);
  EXPECT_TRUE(Visible("select.but"));
  Touch({{300, 250}, {279, 250}});
  Glide();
  EXPECT_EQ(selector->NumSelected(), 1u);  // the multi mode keeps what the tap chose

  // Out and back within 20 pixels: the offset of the press comes back.
  selector->curoffset = 252;
  // The finger goes 100 pixels out and comes back within 10 of the press, so the offset returns to
  // 252.
  Touch({{400, 250}, {300, 250}, {390, 250}});
  EXPECT_EQ(selector->curoffset, 252);

  // A finger that rests before it lifts snaps to the nearest column.
  Touch({{400, 250}, {270, 250}}, 300);
  EXPECT_EQ(selector->curoffset, 504);
  selector->curoffset = 0;
  // A 200-pixel drag right from zero would pass below zero and is held at 0.
  Touch({{300, 250}, {500, 250}}, 300);
  EXPECT_EQ(selector->curoffset, 0);

  // A quick flick to the left flings toward higher offsets.
  selector->curoffset = 0;
  // Three moves 15 ms apart cover 250 pixels, fast enough to set a fling destination.
  Touch({{600, 250}, {550, 250}, {450, 250}, {350, 250}}, 0, 15);
  EXPECT_GT(selector->curoffsetdest, 0);
  Glide();
  EXPECT_EQ(selector->curoffset % 252, 0);
}

TEST_F(SelectorGridTest, VerticalDragsChangeTheGridWithinItsLimits) {
  ShowCatalog(3);
  // A diagonal of equal sides scrolls.
  Touch({{300, 400}, {330, 370}});
  EXPECT_EQ(selector->gridsizex, 3);
  // A 440-pixel upward drag grows the pattern grid to 5 in both directions.
  Touch({{300, 600}, {300, 490}, {300, 380}, {300, 270}, {300, 160}});
  EXPECT_EQ(selector->gridsizex, 5);
  EXPECT_EQ(selector->patterngridsizey, 5);
  // Two long downward drags shrink the grid to its lower limit of 1 by 1.
  for (int i = 0; i < 2; ++i) Touch({{300, 100}, {300, 210}, {300, 320}, {300, 430}, {300, 540}, {300, 650}});
  EXPECT_EQ(selector->gridsizex, 1);
  EXPECT_EQ(selector->gridsizey, 1);

  testsupport::WriteQuiltFile("userdata/quilts/Q/a.vlq", "a");
  ASSERT_TRUE(Glob::ifmgr->ShowScreen("Selector", "Quilt", "Delete"));
  // The quilt grid keeps its own size, starting at 2, and a 330-pixel upward drag grows only
  // quiltgridsizex.
  EXPECT_EQ(selector->gridsizex, 2);
  Touch({{300, 600}, {300, 490}, {300, 380}, {300, 270}});
  EXPECT_EQ(selector->gridsizex, 3);
  EXPECT_EQ(selector->quiltgridsizex, 3);
}

TEST_F(SelectorGridTest, CornersOpenOverlaysAndTheNextTapClosesThem) {
  WritePatternFile(kCatalog + "commented.vlp", 5, 2, "A note.");
  WritePatternFile(kCatalog + "plain.vlp");
  ASSERT_TRUE(Glob::ifmgr->ShowScreen("Selector", "Pattern", "Delete"));
  // Cell 0 spans (10, 25)-(252, 219); its comment square is the top right 32 pixels.
  Touch({{245, 30}});
  EXPECT_TRUE(selector->commenton);
  EXPECT_EQ(selector->commentstr, "A note.");
  EXPECT_EQ(selector->NumSelected(), 0u);
  // The tap after an overlay only closes it; a further tap is needed to select.
  Touch({{100, 100}});
  EXPECT_FALSE(selector->commenton);
  EXPECT_EQ(selector->NumSelected(), 0u);
  Touch({{100, 100}});
  EXPECT_TRUE(selector->previews[0].selected);
  // The plain pattern's corner is just part of the cell.
  Touch({{245, 235}});
  EXPECT_FALSE(selector->commenton);
  EXPECT_TRUE(selector->previews[1].selected);

  // Under the search keyboard touches do nothing.
  selector->SearchClick(nullptr);
  Touch({{245, 30}});
  EXPECT_FALSE(selector->commenton);
}

TEST_F(SelectorGridTest, SearchCopiesShowTheirHomeCatalog) {
  WritePatternFile("userdata/patterns/Search Results/Rose @ Feathers.vlp");
  ASSERT_TRUE(Glob::ifmgr->ShowScreen("Selector", "Pattern", "Delete"));
  // The top-left corner of a search copy opens its home catalog, taken from after " @ " in the
  // file name.
  Touch({{15, 30}});
  EXPECT_TRUE(selector->homediron);
  EXPECT_EQ(selector->homedirstr, "Feathers");
  // Badly formed names give empty strings, for example a trailing "@", a leading "@", or nothing
  // after " @ ".
  EXPECT_EQ(Selector::HomeCatalogOf("userdata/patterns/Search Results/x@"), "");
  EXPECT_EQ(Selector::HomeCatalogOf("userdata/patterns/Search Results/x @ ab"), "");
  EXPECT_EQ(Selector::SearchResultName("x@"), "");
  EXPECT_EQ(Selector::SearchResultName("Rose @ Feathers"), "Rose");
  EXPECT_EQ(Selector::SearchResultName("@x"), "");
  EXPECT_EQ(Selector::SearchResultCatalog("Rose @ Feathers"), "Feathers");
  EXPECT_EQ(Selector::SearchResultCatalog("Rose @"), "");
}

TEST_F(SelectorGridTest, CommentsBreakIntoLinesAsWritten) {
  gui::draw::Font& font = *view->arial26;
  struct Case {
    const char* comment;
    Names lines;
  } cases[] = {
      {"First line.\nSecond line", {"First line.", "Second line"}},
      {"First line\nSecond line", {"First line Second line"}},
      {"12345\nWords here", {"Words here"}},
      {"Ends here.\r\nNext", {"Ends here.", "Next"}},
      {"three   spaces", {"three spaces"}},
  };
  // A newline breaks the line only after a full stop and otherwise reads as a space. A CR LF pair
  // acts like a newline, a line of digits alone is dropped, and runs of blanks collapse to one.
  for (const Case& c : cases) EXPECT_EQ(Selector::BreakComment(c.comment, font, 768), c.lines) << c.comment;
  // Two 60-letter words are too wide for 768 pixels together, so they wrap onto two lines.
  const Names wrapped = Selector::BreakComment(std::string(60, 'w') + " " + std::string(60, 'w'), font, 768);
  EXPECT_EQ(wrapped.size(), 2u);
}

TEST_F(SelectorGridTest, TheIdleStepLoadsEachPreviewOnce) {
  ShowCatalog(30);
  // Showing drew the first page, which loaded its own cells.
  EXPECT_LT(selector->patterncache.size(), 30u);
  // The idle steps load the rest, 30 in all, and then clear the progress flag.
  for (int i = 0; i < 40; ++i) selector->OnThreadLoop();
  EXPECT_EQ(selector->patterncache.size(), 30u);
  for (const Selector::Preview& p : selector->previews) EXPECT_TRUE(p.cached);
  EXPECT_FALSE(Glob::ifmgr->progactive);
  // The memory query count stays the same through further idle steps and a redraw at a new offset,
  // so cached previews are not loaded again.
  const int loads = figures->memqueries;
  for (int i = 0; i < 5; ++i) selector->OnThreadLoop();
  selector->curoffset = 504;
  view->Update();
  EXPECT_EQ(figures->memqueries, loads);
}

// The colours on the screen; its fourth byte is no colour and blits leave
// what they like there.
std::vector<Uint32> ScreenColours() {
  SDL_Surface* s = gui::core::App::screen;
  // The mask keeps only the red, green and blue bits of each pixel.
  const Uint32 colour = s->format->Rmask | s->format->Gmask | s->format->Bmask;
  std::vector<Uint32> pixels;
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) pixels.push_back(sdl::getpixel(s, x, y) & colour);
  return pixels;
}

TEST_F(SelectorGridTest, ChoosingACatalogLeavesTheScreenAsAFullRedrawDrawsIt) {
  ShowCatalog(12);
  std::filesystem::create_directories("userdata/patterns/Other");
  WritePatternFile("userdata/patterns/Other/one.vlp");
  for (const std::string& catalog : {"Other", "Grid"}) {
    // Each catalog choice is compared with a full RedrawAll afterwards, so a partial redraw that
    // leaves stale pixels fails. The loop ends back on Grid.
    selector->ListBoxSelect(nullptr, catalog);
    const std::vector<Uint32> chosen = ScreenColours();
    app->RedrawAll();
    EXPECT_TRUE(ScreenColours() == chosen) << catalog;
  }
}

TEST_F(SelectorGridTest, ThePrintPageFramesThePatternAndKeepsTheCatalogName) {
  WritePatternFile("userdata/patterns/Search Results/Rose @ Feathers.vlp", 5, 2, "One line.");
  ASSERT_TRUE(Glob::ifmgr->ShowScreen("Selector", "Pattern", "Print"));
  selector->previews[0].selected = true;
  selector->commentstr = "One line.";
  selector->commenton = true;
  // The View is set to a 768-by-1024 page for printing.
  view->SetRect(0, 0, 768, 1024, false);
  selector->catalogname = "\x01Search Results";
  for (int i = 0; i < 2; ++i) view->Update();
  // The catalog name, marker byte included, is the same after two page draws.
  EXPECT_EQ(selector->catalogname, "\x01Search Results");
  // Black frame pixels are checked at the page's outer corner, at the top of the lower frame and
  // at the far corner.
  for (auto p : {std::make_pair(5, 5), std::make_pair(6, 6), std::make_pair(5, 1024 - 244), std::make_pair(762, 1019)})
    EXPECT_TRUE(SameRgb(PixelAt(p.first, p.second), Color(0, 0, 0))) << p.first << "," << p.second;
  // The name and catalog lines, and the comment in the lower frame, are black text.
  auto blackin = [](int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += SameRgb(PixelAt(x, y), Color(0, 0, 0)) ? 1 : 0;
    return n;
  };
  // Each band must hold more than 20 black pixels: first the name line, then the catalog line,
  // then the comment in the lower frame.
  EXPECT_GT(blackin(15, 1024 - 309, 300, 1024 - 285), 20);
  EXPECT_GT(blackin(15, 1024 - 279, 300, 1024 - 255), 20);
  EXPECT_GT(blackin(200, 1024 - 134, 568, 1024 - 110), 20);
}

TEST_F(SelectorGridTest, LosingFocusEndsADragAtItsLastPoint) {
  ShowCatalog(20);
  Button(SDL_MOUSEBUTTONDOWN, 500, 250);
  Move(400, 250);
  Move(300, 250);
  SDL_ActiveEvent lost{};
  lost.type = SDL_ACTIVEEVENT;
  lost.gain = 0;
  // A focus-loss event ends the drag as a release at the last point, (300, 250), 200 pixels from
  // the press, which is nearer 252 than 0.
  selector->OnActive(&lost);
  // Released at (300, 250), 200 pixels along: snapped to the nearer column.
  Glide();
  EXPECT_EQ(selector->curoffset, 252);
  EXPECT_EQ(selector->NumSelected(), 0u);
}

}  // namespace
