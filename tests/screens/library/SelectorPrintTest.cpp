/*
 * Tests printing from the Selector browser, opened for the Print purpose on three catalog
 * patterns. SelectClick writes each page as a PNG named after its pattern, under the screenshots
 * folder. With nothing selected, it asks MBMoveAllPatterns and prints everything; several selected
 * pages are written straight away. A single selected page waits in its own event loop for Print or
 * Back, and PushClick feeds that loop. ExpectPageFrames checks a page's size and its black frame
 * lines, and ExpectBrowserBack checks that the browser is restored afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "SelectorFixture.h"
#include "app/DideveRid.h"
#include "gui/widgets/ScriptedAnswers.h"
#include "support/KioskRun.h"

namespace {

using gui::widgets::ScriptedAnswers;
using selectortest::kCatalog;
using testsupport::ScreenPicture;
namespace stdfs = std::filesystem;

// The size in pixels that every saved page must have.
const int W = 768, H = 1024;

// The page's double frames: the drawing above, the name and comment below.
void ExpectPageFrames(const ScreenPicture& page) {
  ASSERT_TRUE(page.Loaded());
  EXPECT_EQ(page.Width(), W);
  EXPECT_EQ(page.Height(), H);
  for (int x : {5, 6, W - 6, W - 5}) EXPECT_EQ(page.Rgb(x, 300), 0u) << "column " << x;
  // The frames are pairs of one-pixel lines. At row 300, columns 5-6 and W-6 to W-5 must be black.
  // At column 300, rows 5-6, H-245 to H-244 (between drawing and text) and H-6 to H-5 must be
  // black.
  for (int y : {5, 6, H - 245, H - 244, H - 6, H - 5}) EXPECT_EQ(page.Rgb(300, y), 0u) << "row " << y;
}

class SelectorPrintTest : public selectortest::BrowserFixture {
 protected:
  void SetUp() override {
    BrowserFixture::SetUp();
    for (const char* name : {"p0.vlp", "p1.vlp", "p2.vlp"}) testsupport::WritePatternFile(kCatalog + name, 5, 3, "a comment");
    ASSERT_TRUE(Glob::ifmgr->ShowScreen("Selector", "Pattern", "Print"));
    // Stored so that ExpectBrowserBack can tell the View got its height back after the page.
    viewheight = view->Height();
  }
  void TearDown() override {
    ScriptedAnswers::Clear();
    BrowserFixture::TearDown();
  }
  std::string Shots() { return root->Root().Path("screenshots/"); }
  // After printing the browser is as before.
  void ExpectBrowserBack() {
    EXPECT_EQ(view->Height(), viewheight);
    EXPECT_EQ(selector->NumSelected(), 0u);
    EXPECT_EQ(selector->activescreen, "default");
    EXPECT_EQ(std::string(view->debugstr), "DEMO MODE");
    EXPECT_EQ(view->FindChild("View.printprint.but"), nullptr);
    EXPECT_TRUE(selector->GetWindow()->IsVisible());
  }
  // A press and a release at (x, y), for the page's own event loop.
  static void PushClick(int x, int y) {
    // Both events are queued before SelectClick, so they are already waiting when the page's loop
    // starts.
    for (Uint8 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      SDL_Event e{};
      e.button.type = type;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.x = Uint16(x), e.button.y = Uint16(y);
      SDL_PushEvent(&e);
    }
  }
  int viewheight = 0;
};

TEST_F(SelectorPrintTest, PrintAllWritesOnePagePerPatternInGridOrder) {
  // Screenshots start off and the file number starts at 7; printing must turn screenshots back on
  // and number its new folder from 1.
  Glob::app->screenshotenabled = false;
  Glob::app->snapfileno = 7;
  ScriptedAnswers::Script("MBMoveAllPatterns", "Yes");
  EXPECT_TRUE(selector->SelectClick(nullptr));
  std::vector<stdfs::file_time_type> written;
  for (const char* name : {"p0.png", "p1.png", "p2.png"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(stdfs::exists(Shots() + name));
    written.push_back(stdfs::last_write_time(Shots() + name));
    ExpectPageFrames(ScreenPicture(Shots() + name));
  }
  // Write times must rise from p0 to p1 to p2, because pages go out in grid order.
  EXPECT_LT(written[0], written[1]);
  EXPECT_LT(written[1], written[2]);
  EXPECT_TRUE(Glob::app->screenshotenabled);
  // The three pages use numbers 1, 2 and 3, which leaves the counter at 4.
  EXPECT_EQ(Glob::app->snapfileno, 1 + 3) << "a new folder numbers from 1";
  ExpectBrowserBack();
}

TEST_F(SelectorPrintTest, NoToPrintAllPrintsNothing) {
  ScriptedAnswers::Script("MBMoveAllPatterns", "No");
  EXPECT_TRUE(selector->SelectClick(nullptr));
  EXPECT_FALSE(stdfs::exists(Shots()));
}

TEST_F(SelectorPrintTest, SeveralSelectedAreWrittenWithoutWaiting) {
  selector->previews[0].selected = selector->previews[2].selected = true;
  EXPECT_TRUE(selector->SelectClick(nullptr));
  EXPECT_TRUE(stdfs::exists(Shots() + "p0.png"));
  EXPECT_FALSE(stdfs::exists(Shots() + "p1.png"));
  EXPECT_TRUE(stdfs::exists(Shots() + "p2.png"));
  ExpectBrowserBack();
}

// One page waits for the operator: "Print" keeps a picture of it without its
// buttons.
TEST_F(SelectorPrintTest, OnePageWaitsForPrint) {
  selector->previews[1].selected = true;
  // A click at (688, 971), inside the Print button, whose box starts at (W - 138, H - 81).
  PushClick(W - 138 + 58, H - 81 + 28);
  EXPECT_TRUE(selector->SelectClick(nullptr));
  const ScreenPicture snap(Shots() + "snap01.png");
  ExpectPageFrames(snap);
  // The saved picture must be white where the Back button (from x 21) and the Print button (from x
  // W - 138) were drawn, from y H - 81 down.
  for (int x = 21; x < 21 + 60; x += 6)
    for (int y = H - 81; y < H - 21; y += 6) EXPECT_EQ(snap.Rgb(x, y), 0xFFFFFFu) << x << "," << y;
  for (int x = W - 138; x < W - 21; x += 6)
    for (int y = H - 81; y < H - 24; y += 6) EXPECT_EQ(snap.Rgb(x, y), 0xFFFFFFu) << x << "," << y;
  // A page that waited keeps a snap file rather than the p1.png that batch printing writes.
  EXPECT_FALSE(stdfs::exists(Shots() + "p1.png"));
  ExpectBrowserBack();
}

TEST_F(SelectorPrintTest, OnePageLeftByBackKeepsNoPicture) {
  selector->previews[1].selected = true;
  // A click at (51, 973), on the Back button, which closes the page without keeping a picture.
  PushClick(21 + 30, H - 81 + 30);
  EXPECT_TRUE(selector->SelectClick(nullptr));
  EXPECT_FALSE(stdfs::exists(Shots() + "snap01.png"));
  ExpectBrowserBack();
}

TEST_F(SelectorPrintTest, APatternThatCannotBeLoadedIsPassedOver) {
  for (Selector::Preview& p : selector->previews) p.selected = true;
  // Damaged after the listing: its header stands, its body is cut short.
  stdfs::resize_file(kCatalog + "p0.vlp", 24);
  selector->patterncache.clear();
  EXPECT_TRUE(selector->SelectClick(nullptr));
  EXPECT_FALSE(stdfs::exists(Shots() + "p0.png"));
  EXPECT_TRUE(stdfs::exists(Shots() + "p1.png"));
  EXPECT_TRUE(stdfs::exists(Shots() + "p2.png"));
  ExpectBrowserBack();
}

}  // namespace
