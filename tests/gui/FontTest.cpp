/*
 * Tests the Font class against a real headless display. It covers opening the default face or a
 * missing file, measuring multi-line text, centring lines when drawn, keeping style across size
 * changes, sharing file bytes between fonts, and wrapping at blanks. Drawing checks render white
 * text on a black screen and take the bounding box of changed pixels, so every drawn check relies
 * on the screen being cleared first. Tests that delete or overwrite a face work on a copy under
 * the root, so the shipped data stays intact.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "GuiFixture.h"
#include "gui/draw/Font.h"

namespace {

using gui::core::Rect;
using gui::draw::Font;
using guitest::GuiFixture;

class FontTest : public GuiFixture {
 protected:
  void SetUp() override {
    GuiFixture::SetUp();
    // The display must be open before Fill, which paints App::screen.
    OpenDisplay();
    Fill(Color(0, 0, 0));
  }
  // The rows and columns a text covers when drawn at (x, y).
  Rect DrawnText(Font& f, const std::string& text, int x, int y) {
    // Clearing before each blit keeps earlier text out of the box.
    Fill(Color(0, 0, 0));
    f.SetColor(char(255), char(255), char(255));
    f.Blit(text, x, y);
    // Only the top 400 rows of the 768-wide default display are searched, so text must be drawn
    // inside that band to be found.
    return Drawn(Rect(0, 0, 768, 400), Color(0, 0, 0));
  }
  // A copy of the default face under the root, for tests that spoil it.
  std::string CopyOfDefaultFace(const std::string& name) {
    const std::string copy = root->Path(name);
    std::ifstream in(root->Path("data/fonts/arial.ttf"), std::ios::binary);
    // Both stream temporaries are destroyed at the end of this statement, so the copy is flushed
    // and closed before its path is returned.
    std::ofstream(copy, std::ios::binary) << in.rdbuf();
    return copy;
  }
};

TEST_F(FontTest, EmptyNameOpensTheDefaultFaceUnderTheRoot) {
  Font f("", 20);
  EXPECT_TRUE(f.IsOpen());
  EXPECT_EQ(root->Path("data/fonts/arial.ttf"), f.GetFilename());
  EXPECT_EQ(0, f.Width(""));
  EXPECT_EQ(0, f.Height(""));
  EXPECT_LT(0, f.Width("Quilt"));
}

TEST_F(FontTest, MissingFileMeasuresNothing) {
  Font f("no-such.ttf", 20);
  EXPECT_FALSE(f.IsOpen());
  EXPECT_EQ(0, f.Width("text"));
  EXPECT_EQ(0, f.Height("text"));
  f.SetStyle(TTF_STYLE_BOLD);
  EXPECT_EQ(0, f.GetStyle());
  // A font that failed to open draws nothing, so the box is empty with width 0.
  EXPECT_EQ(0, DrawnText(f, "text", 10, 10).w);
}

TEST_F(FontTest, LinesAreCountedWithoutBlankOnes) {
  Font f("", 20);
  const int face = f.GetHeight();
  // Each line adds the face height minus 4, while blank lines and a trailing newline add nothing;
  // "one\n\ntwo\n" therefore counts as two lines.
  EXPECT_EQ(face - 4, f.Height("one"));
  EXPECT_EQ(2 * (face - 4), f.Height("one\n\ntwo\n"));
  EXPECT_EQ(3 * (face - 4), f.Height("a\nb\nc"));
  EXPECT_EQ(f.Width("a long line"), f.Width("short\na long line\nmid"));
}

TEST_F(FontTest, LinesAreCentredOnTheWidest) {
  Font f("", 20);
  const int wide = f.Width("WWWWWWWW"), narrow = f.Width("WWWW");
  Rect first = DrawnText(f, "WWWWWWWW", 10, 10);
  // The second line should start half the width difference to the right and one line step (height
  // minus 4) down, because the blank line between the two adds no step.
  Rect second = DrawnText(f, "WWWW", 10 + (wide - narrow) / 2, 10 + f.GetHeight() - 4);
  Rect both = DrawnText(f, "WWWWWWWW\n\nWWWW", 10, 10);
  EXPECT_EQ(first.x, both.x);
  EXPECT_EQ(first.y, both.y);
  EXPECT_EQ(second.y + second.h, both.y + both.h);
  // Allows 1 pixel for rounding when the difference is halved.
  EXPECT_NEAR(second.x, first.x + (wide - narrow) / 2, 1);
}

TEST_F(FontTest, StyleSurvivesResizing) {
  Font plain("", 30), bold("", 20);
  bold.SetStyle(TTF_STYLE_BOLD);
  // Changing the size after the style must keep bold, which shows up as a wider measurement than
  // plain text at the same size.
  bold.SetSize(30);
  EXPECT_EQ(TTF_STYLE_BOLD, bold.GetStyle());
  EXPECT_GT(bold.Width("Quilting"), plain.Width("Quilting"));
}

TEST_F(FontTest, ResizeAfterTheFileWentAwayClosesTheFont) {
  const std::string copy = CopyOfDefaultFace("copy.ttf");
  Font f(copy, 20);
  ASSERT_TRUE(f.IsOpen());
  std::remove(copy.c_str());
  // Resizing with the file gone leaves the font closed, so it measures 0.
  f.SetSize(24);
  EXPECT_FALSE(f.IsOpen());
  EXPECT_EQ(0, f.Width("x"));
}

TEST_F(FontTest, FileBytesAreReadOnceAndShared) {
  const std::string copy = CopyOfDefaultFace("shared.ttf");
  Font first(copy, 20);
  ASSERT_TRUE(first.IsOpen());
  // Spoil the file: later fonts still open from the bytes read the first time.
  std::ofstream(copy, std::ios::binary | std::ios::trunc) << "not a font";
  Font second(copy, 32);
  EXPECT_TRUE(second.IsOpen());
  // The larger height shows the second font was really built at size 32 from the bytes read the
  // first time.
  EXPECT_GT(second.GetHeight(), first.GetHeight());
}

// Breaking a line at blanks: each line as long as fits, the blanks at a
// break dropped, a word wider than the width on a line of its own.
TEST_F(FontTest, WrapBreaksAtTheLastBlankThatFits) {
  Font f("", 20);
  // The width exactly fits "aa bb", so each case tests what fits in that space.
  const int two = f.Width("aa bb");
  const struct {
    std::string text;
    int width;
    std::vector<std::string> lines;
  } cases[] = {
      {"aa bb", two, {"aa bb"}},
      {"aa bb cc", two, {"aa bb", "cc"}},
      {"aa bb   cc dd", two, {"aa bb", "cc dd"}},
      {"aa bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb cc", two, {"aa", "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb", "cc"}},
      {"aa bb ", two, {"aa bb"}},
      {"", two, {""}},
  };
  // Each failure message names its case. An empty text still yields one empty line, and a trailing
  // blank is dropped.
  for (const auto& c : cases) EXPECT_EQ(c.lines, f.Wrap(c.text, c.width)) << '"' << c.text << '"';
}

}  // namespace
