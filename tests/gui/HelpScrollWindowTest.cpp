/*
 * Tests HelpScrollWindow, the scrolling viewer that reads a help file under the program root. It
 * lays the file's lines out by kind: titles, bold lines, plain text, pictures and notes for
 * authors. Each test writes a page into data/help, builds the viewer on the board and updates the
 * board so the page is drawn. It then checks the page length, the pixels drawn, the scroll bar
 * pieces, and how presses, drags and the up and down buttons move the vertical offset. The offset
 * ranges from 0 to GetYOffsetMax, the page length minus the viewer height, which is negative for a
 * page shorter than the viewer.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "BoardFixture.h"
#include "gui/widgets/HelpScrollWindow.h"

namespace {

using gui::core::Rect;
using gui::draw::Font;
using gui::widgets::HelpScrollWindow;
using guitest::BoardFixture;

// The viewer of a help panel: (22, 90, 728, 235) on the board.
const int kBoxX = 22, kBoxY = 90, kBoxW = 728, kBoxH = 235;

class HelpScrollWindowTest : public BoardFixture {
 protected:
  HelpScrollWindow* Open(const std::string& file) {
    help = new HelpScrollWindow(board.get(), "HelpScrollWindow", Rect(kBoxX, kBoxY, kBoxW, kBoxH), file);
    board->Update();
    return help;
  }
  HelpScrollWindow* OpenText(const std::string& content) {
    root->Root().Write("data/help/Test.help", content);
    return Open("data/help/Test.help");
  }
  // A page of `lines` numbered text lines.
  HelpScrollWindow* OpenLong(int lines) {
    std::string content;
    for (int i = 0; i < lines; ++i) content += "Line " + std::to_string(i) + "\n";
    return OpenText(content);
  }
  // Measures with a fresh default face at size 20, as the expected sizes below assume for the
  // viewer's text.
  static int TextHeight(const std::string& t) { return Font("", 20).Height(t); }
  // The Up button shows only when the page is longer than the viewer.
  bool UpVisible() { return help->FindChildSN("Up")->IsVisible(); }

  HelpScrollWindow* help = nullptr;
};

TEST_F(HelpScrollWindowTest, LinesAreLaidOutByKind) {
  OpenText(
      "<title>Title\r\n"
      "text one\n"
      "\n"
      "<b>Bold\n"
      "<img>  10,  20,data/images/buttons/up-up.png\n"
      "<img> 100,  20,data/images/buttons/down-up.png\n"
      "after pictures\n"
      "<!-- a note for authors\n"
      "last\n");
  // The stored line keeps its tag but loses the carriage return.
  EXPECT_EQ("<title>Title", help->GetHelpLines()[0]);
  // The expected length is built as follows. A title or bold line adds 5 + text height + 12, a
  // plain line adds text height + 7, and the blank line adds 27. Picture lines and the note line
  // add nothing, and the line right after the pictures gets an extra 5.
  const int expected = 5 + TextHeight("Title") + 12 + TextHeight("text one") + 7 + 27 + 5 + TextHeight("Bold") + 12 +
                       5 + TextHeight("after pictures") + 7 + TextHeight("last") + 7;
  EXPECT_EQ(expected, help->GetTotalLength());
  EXPECT_EQ(expected - kBoxH, help->GetYOffsetMax());
}

TEST_F(HelpScrollWindowTest, PicturesSitAtTheirOffsetsWithoutAdvancingThePage) {
  OpenText("top\n<img>  10,  20,data/images/buttons/up-up.png\n");
  const sdl::SurfacePtr image = help->GetImage("data/images/buttons/up-up.png");
  ASSERT_TRUE(image);
  // The picture goes at its listed offsets below the text above it: (10, 20) past the "top" line,
  // whose step is its height plus 7.
  const int top = kBoxY + TextHeight("top") + 7 + 20;
  EXPECT_EQ(Rect(kBoxX + 10, Sint16(top), Uint16(image->w), Uint16(image->h)),
            Drawn(Rect(kBoxX, Sint16(top - 10), 200, 100), Color(255, 255, 255)));
  EXPECT_EQ(TextHeight("top") + 7, help->GetTotalLength());
}

TEST_F(HelpScrollWindowTest, MissingPictureIsSkipped) {
  OpenText("<img>  10,  20,data/images/nothing.png\nafter\n");
  EXPECT_FALSE(help->GetImage("data/images/nothing.png"));
  // A picture that fails to load is left out of the cache, yet the line after it still gets the
  // extra 5.
  EXPECT_EQ(5 + TextHeight("after") + 7, help->GetTotalLength());
}

TEST_F(HelpScrollWindowTest, TitleIsCentredOnTheViewer) {
  OpenText("<title>Centred\n");
  const Rect title = Drawn(Rect(kBoxX, kBoxY, kBoxW, 60), Color(255, 255, 255));
  ASSERT_GT(title.w, 0);
  // The title's middle must be within 2 pixels of the viewer's middle.
  EXPECT_NEAR(kBoxX + kBoxW / 2, title.x + title.w / 2, 2);
  // Drawn in the bold colour.
  bool blue = false;
  for (int x = title.x; x < title.x + title.w; ++x)
    for (int y = title.y; y < title.y + title.h; ++y) blue = blue || PixelAt(x, y).GetUint32() == Color(0, 0, 192).GetUint32();
  EXPECT_TRUE(blue);
}

// A line wider than the viewer wraps at its blanks and stays clear of the
// scroll track, whatever its kind.
TEST_F(HelpScrollWindowTest, LongLinesWrapClearOfTheScrollTrack) {
  const std::string sentence = "The whole quilt is shown. Touch a pattern to see its name, height and width.";
  for (const char* kind : {"", "<b>", "<title>"}) {
    SCOPED_TRACE(kind);
    OpenText(kind + sentence + "\n");
    const Rect text = Drawn(Rect(kBoxX, kBoxY, kBoxW, kBoxH), Color(255, 255, 255));
    // Being taller than one line plus its step shows that the text wrapped.
    EXPECT_GT(text.h, TextHeight(sentence) + 7) << "more than one row";
    // The text must end at least 60 pixels left of the right edge, where the scroll track and
    // buttons sit.
    EXPECT_LE(text.x + text.w, kBoxX + kBoxW - 60) << "clear of the track";
    // The viewer is removed so the next kind is drawn on a fresh board.
    board->DeleteChild(help);
  }
}

TEST_F(HelpScrollWindowTest, ShortPageHasNoScrollBarAndSinksWhenDragged) {
  OpenText("one line\n");
  EXPECT_FALSE(UpVisible());
  EXPECT_FALSE(help->FindChildSN("Down")->IsVisible());
  EXPECT_EQ(Color(255, 255, 255).GetUint32(), PixelAt(kBoxX + kBoxW - 30, kBoxY + 120).GetUint32());
  ASSERT_LT(help->GetYOffsetMax(), 0);
  EXPECT_TRUE(Press(*help, 100, 150));
  EXPECT_EQ(HelpScrollWindow::Dragging, help->GetMouseMode());
  EXPECT_TRUE(Move(*help, 100, 160));
  // On a short page any drag sets the offset to the negative maximum, which moves the page's end
  // down to the bottom edge.
  EXPECT_EQ(help->GetYOffsetMax(), help->GetYOffset());
  // The page's end now meets the window's bottom edge.
  const Rect text = Drawn(Rect(kBoxX, kBoxY, kBoxW - 60, kBoxH), Color(255, 255, 255));
  EXPECT_NEAR(kBoxY + kBoxH, text.y + text.h, 8);
}

TEST_F(HelpScrollWindowTest, LongPageShowsTrackThumbAndButtons) {
  OpenLong(40);
  EXPECT_TRUE(UpVisible());
  // A pixel near the right edge shows the track colour once the page needs scrolling.
  EXPECT_EQ(Color(32, 32, 112).GetUint32(), PixelAt(kBoxX + kBoxW - 5, kBoxY + 150).GetUint32());
  const Rect up = help->FindChildSN("Up")->GetDstRect();
  // The Up button is 59 by 59 and overhangs the viewer by 4 pixels at the top and 2 at the right.
  EXPECT_EQ(Rect(Sint16(kBoxX + kBoxW - 57), kBoxY - 4, 59, 59), up);
  // The thumb, 46 by 40, starts 54 pixels below the viewer top and 5 pixels right of the Up
  // button.
  EXPECT_EQ(Rect(Sint16(up.x + 5), kBoxY + 54, 46, 40), help->GetScrollRect());
  EXPECT_EQ(Color(255, 255, 96).GetUint32(), PixelAt(up.x + 25, kBoxY + 74).GetUint32());
  // At the end the thumb has travelled h - 150 pixels.
  for (int i = 0; i < 200; ++i) help->DownClick(nullptr);
  EXPECT_EQ(help->GetYOffsetMax(), help->GetYOffset());
  // With kBoxH = 235, the thumb's travel is 85 pixels.
  EXPECT_EQ(kBoxY + 54 + kBoxH - 150, help->GetScrollRect().y);
}

TEST_F(HelpScrollWindowTest, ButtonsStepTwentyPixelsWithinThePage) {
  OpenLong(40);
  const int max = help->GetYOffsetMax();
  struct {
    int from;
    bool up;
    int expected;
  } cases[] = {{10, true, 0}, {45, true, 25}, {0, false, 20}, {max - 1, false, max}, {max - 25, false, max - 5}};
  for (const auto& c : cases) {
    // A drag of the text from the top reaches the start offset.
    for (int i = 0; i < 100; ++i) help->UpClick(nullptr);
    // Dragging up by `from` pixels moves the offset by the same amount, because the text follows
    // the finger one to one.
    Press(*help, 100, 1000);
    Move(*help, 100, 1000 - c.from);
    Release(*help, 100, 1000 - c.from);
    ASSERT_EQ(c.from, help->GetYOffset());
    EXPECT_TRUE(c.up ? help->UpClick(nullptr) : help->DownClick(nullptr));
    EXPECT_EQ(c.expected, help->GetYOffset()) << c.from;
  }
}

TEST_F(HelpScrollWindowTest, TextFollowsTheFingerAndStopsAtTheEnds) {
  OpenLong(40);
  Press(*help, 100, 200);
  Move(*help, 100, 150);
  // Moving the finger 50 pixels up scrolls the page 50 pixels down.
  EXPECT_EQ(50, help->GetYOffset());
  Move(*help, 100, 170);
  EXPECT_EQ(30, help->GetYOffset());
  Move(*help, 100, 300);
  // Dragging down past the start stops at 0.
  EXPECT_EQ(0, help->GetYOffset());
  Move(*help, 100, 0);
  const int atend = help->GetYOffset();
  // For 40 lines the end is offset 300, where a far upward drag stops.
  EXPECT_EQ(300, atend);
  Move(*help, kBoxX + kBoxW - 10, 100);  // onto the track: the text stays
  EXPECT_EQ(atend, help->GetYOffset());
  Release(*help, 100, 0);
  Move(*help, 100, 100);
  // After the release, moves no longer scroll.
  EXPECT_EQ(atend, help->GetYOffset());
}

TEST_F(HelpScrollWindowTest, ThumbDragMovesThePageByItsShareOfTheTrack) {
  OpenLong(60);
  const Rect thumb = help->GetScrollRect();
  EXPECT_TRUE(Press(*help, thumb.x + 20, thumb.y + 20));
  EXPECT_EQ(HelpScrollWindow::Scrolling, help->GetMouseMode());
  // Each pixel of thumb drag moves the page by the maximum offset divided by kBoxH - 120, using
  // integer division. A 3-pixel drag therefore moves it 3 steps.
  const int step = help->GetYOffsetMax() / (kBoxH - 120);
  ASSERT_GE(step, 1);
  Move(*help, thumb.x + 20, thumb.y + 23);
  EXPECT_EQ(3 * step, help->GetYOffset());
  Move(*help, 100, thumb.y + 40);  // off the track: nothing moves
  EXPECT_EQ(3 * step, help->GetYOffset());
}

TEST_F(HelpScrollWindowTest, TouchOnTheTrackOutsideTheThumbDoesNothing) {
  OpenLong(60);
  // A press on the track below the thumb is taken, but it starts neither dragging nor scrolling.
  EXPECT_TRUE(Press(*help, kBoxX + kBoxW - 30, kBoxY + kBoxH - 70));
  EXPECT_EQ(HelpScrollWindow::MouseModeInactive, help->GetMouseMode());
  Move(*help, kBoxX + kBoxW - 30, kBoxY + kBoxH - 20);
  EXPECT_EQ(0, help->GetYOffset());
}

TEST_F(HelpScrollWindowTest, MissingFileBecomesAPlaceholderPage) {
  const std::string file = "data/help/SewQuiltTrace2.help";
  ASSERT_FALSE(root->Root().Exists(file));
  Open(file);
  // Opening a file that does not exist writes a placeholder page: the file's base name followed by
  // a title line. The title keeps its newline when first shown, but not when the file is read
  // back.
  const std::vector<std::string> shown = {"SewQuiltTrace2", "<title>There is no help associated with this page.\n"};
  EXPECT_EQ(shown, help->GetHelpLines());
  EXPECT_EQ("SewQuiltTrace2\n<title>There is no help associated with this page.\n", root->Root().Read(file));
  help->LoadHelpFile(file);
  EXPECT_EQ((std::vector<std::string>{"SewQuiltTrace2", "<title>There is no help associated with this page."}),
            help->GetHelpLines());
}

TEST_F(HelpScrollWindowTest, OverlongLinesAreReadInPieces) {
  // Lines are read in pieces of at most 10239 characters, so a 10259-character line becomes two
  // lines of 10239 and 20.
  OpenText(std::string(10239 + 20, 'x') + "\n");
  ASSERT_EQ(2u, help->GetHelpLines().size());
  EXPECT_EQ(10239u, help->GetHelpLines()[0].size());
  EXPECT_EQ(20u, help->GetHelpLines()[1].size());
}

// Every help file the program ships loads with all its pictures.
TEST_F(HelpScrollWindowTest, ShippedHelpFilesFindTheirPictures) {
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(root->Path("data/help"))) {
    const std::string file = "data/help/" + entry.path().filename().string();
    SCOPED_TRACE(file);
    // The viewer is built once, for the first file, then reused through LoadHelpFile.
    if (!help) Open(file);
    help->LoadHelpFile(file);
    for (const std::string& line : help->GetHelpLines()) {
      if (line.compare(0, 5, "<img>") != 0) continue;
      // The picture path starts at character 15, after "<img>" and the two fixed-width numbers, as
      // in "<img>  10,  20,path".
      ASSERT_GT(line.size(), 15u);
      EXPECT_TRUE(help->GetImage(line.substr(15))) << line;
    }
    board->Update();
    EXPECT_GT(help->GetTotalLength(), 0);
    ++files;
  }
  EXPECT_GE(files, 2);
}

}  // namespace
