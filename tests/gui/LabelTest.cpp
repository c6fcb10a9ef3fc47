/*
 * Checks the label-family widgets by drawing each one on a black 400x200 board and measuring the
 * box of non-black pixels the fixture reports. Board builds a fresh board on each call, and the
 * widget under test is created with it as parent. DrawnOnBoard must come after the widget is made,
 * because it redraws the board before it measures. The tests cover alignment, the bold style,
 * multi-line layout and the fading dots of the progress indicator.
 */
#include <gtest/gtest.h>

#include "GuiFixture.h"
#include "gui/widgets/Label.h"

namespace {

using gui::core::Rect;
using gui::widgets::BoldLabel;
using gui::widgets::Label;
using gui::widgets::MultiLineEdit;
using gui::widgets::ProgressIndicator;
using gui::widgets::Widget;
using guitest::GuiFixture;

class LabelTest : public GuiFixture {
 protected:
  void SetUp() override {
    GuiFixture::SetUp();
    OpenDisplay();
  }
  // A black top-level widget holding the widget under test.
  Widget* Board() {
    // reset drops any earlier board, so each loop iteration of the alignment test measures only
    // its own label.
    board.reset(new Widget(nullptr, "board", Rect(0, 0, 400, 200)));
    board->SetBackgroundColor(Color(0, 0, 0));
    return board.get();
  }
  // Redraws the whole board and returns the box of pixels that differ from black, so Board must
  // have been called first.
  Rect DrawnOnBoard() {
    board->Update();
    return Drawn(Rect(0, 0, 400, 200), Color(0, 0, 0));
  }
  std::unique_ptr<Widget> board;
};

TEST_F(LabelTest, AlignmentPlacesTheTextBlock) {
  struct {
    Label::TextAlign align;
    // This is an index into lefts below, not a pixel value.
    int expectedleft;  // of the text block, given its width W
  } cases[] = {{Label::Left, 0}, {Label::Center, 1}, {Label::Right, 2}};
  for (const auto& c : cases) {
    Label* label = new Label(Board(), "l", Rect(100, 50, 200, 40), "Mmm", c.align);
    const int W = label->GetFontWidth("Mmm");
    // With W = 40, for example, these give 100, 100 + 80 = 180 and 300 - 40 = 260.
    const int lefts[] = {100, 100 + (200 - W) / 2, 300 - W};
    Rect drawn = DrawnOnBoard();
    EXPECT_NEAR(lefts[c.expectedleft], drawn.x, 2) << c.align;
    // Vertically centred on the 40-pixel rectangle.
    EXPECT_NEAR(70, drawn.y + drawn.h / 2, 4);
  }
}

TEST_F(LabelTest, BoldLabelIsCentredLargerAndColoured) {
  BoldLabel* bold = new BoldLabel(Board(), "title", Rect(0, 0, 400, 60), "Title", Label::Left);
  // The Left passed to the constructor is overridden, and the label also gets a larger font than a
  // plain label's 20.
  EXPECT_EQ(Label::Center, bold->GetAlignment());
  EXPECT_EQ(25, bold->GetFont()->GetSize());
  SDL_Color c = bold->GetFont()->GetColor();
  EXPECT_EQ(0, c.r);
  EXPECT_EQ(255, c.g);
  EXPECT_EQ(180, c.b);
  // The label has no parent; it exists only to read the default font size.
  Label plain(nullptr, "plain", Rect(0, 0, 10, 10), "", Label::Left);
  EXPECT_EQ(20, plain.GetFont()->GetSize());
}

TEST_F(LabelTest, MultiLineEditListsLinesFromTheTopLeft) {
  MultiLineEdit* edit = new MultiLineEdit(Board(), "edit", Rect(50, 20, 300, 150));
  edit->SetText("First line", false);
  Rect one = DrawnOnBoard();
  edit->SetText("First line\n\nSecond line", false);
  Rect two = DrawnOnBoard();
  // 52 is the rectangle's left edge, 50, plus a 2-pixel margin.
  EXPECT_NEAR(52, one.x, 2);
  EXPECT_EQ(one.y, two.y);
  // The second line starts one face height less two below the first.
  EXPECT_NEAR(one.y + one.h + edit->GetFontHeight() - 2, two.y + two.h, edit->GetFontHeight() / 2);
  // The second line must lie clearly below the first rather than over it.
  EXPECT_GT(two.h, one.h + edit->GetFontHeight() / 2);
}

TEST_F(LabelTest, IndicatorDotsFadeBehindTheBrightOne) {
  // Placed at the board's origin, so the indicator's coordinates are also board coordinates.
  ProgressIndicator* dots = new ProgressIndicator(Board(), "dots", Rect(0, 0, 44, 44));
  board->Update();
  // Dot centres on a ring around (22, 22), clockwise from the top; only the red channel is
  // sampled.
  const int centres[8][2] = {{22, 8}, {31, 13}, {36, 22}, {31, 31}, {22, 36}, {13, 31}, {8, 22}, {13, 13}};
  EXPECT_EQ(255, PixelAt(centres[0][0], centres[0][1]).GetR());
  // At step 0, dot 7 (just behind dot 0) is nearly full, dot 2 is dim and dot 1 (just ahead) is
  // almost dark.
  EXPECT_NEAR(219, PixelAt(centres[7][0], centres[7][1]).GetR(), 2);
  EXPECT_NEAR(39, PixelAt(centres[2][0], centres[2][1]).GetR(), 2);
  EXPECT_NEAR(3, PixelAt(centres[1][0], centres[1][1]).GetR(), 2);
  dots->AdvanceIndicator();
  EXPECT_EQ(255, PixelAt(centres[1][0], centres[1][1]).GetR());
  // One advance plus seven more makes eight, which wraps the step back to 0.
  for (int i = 0; i < 7; ++i) dots->AdvanceIndicator();
  EXPECT_EQ(0, dots->GetStep());
}

}  // namespace
