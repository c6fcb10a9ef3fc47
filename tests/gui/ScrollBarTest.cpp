/*
 * Checks ScrollBar<int> stepping, dragging, thumb geometry, hit testing and drawing. MakeBar
 * builds a vertical PlusMinus bar on the board or on a given parent, with range 0 to max. It
 * connects the minor and major signals to a Values recorder and redraws so the thumb rectangle is
 * computed. The tests show button clicks reported on sigMajorChange and drags on sigMinorChange.
 */
#include <gtest/gtest.h>

#include <vector>

#include "BoardFixture.h"
#include "gui/widgets/ScrollBar.h"

namespace {

using gui::core::Rect;
using gui::widgets::ScrollBar;
using guitest::BoardFixture;

// Records the values of each signal, in order.
struct Values {
  void Minor(int v) { minor.push_back(v); }
  void Major(int v) { major.push_back(v); }
  std::vector<int> minor, major;
};

class ScrollBarTest : public BoardFixture {
 protected:
  // The owners' bar: (22, 122, 59, 200), 0 to `max`, Up and Down by 6.
  ScrollBar<int>* MakeBar(int max, gui::widgets::Widget* parent = nullptr) {
    bar = new ScrollBar<int>(parent ? parent : board.get(), "bar", Rect(22, 122, 59, 200), 0, 10, 0, 1, 6,
                             gui::widgets::Vertical, gui::widgets::PlusMinus);
    // Called after construction so that the range becomes 0 to max.
    bar->SetMax(max);
    bar->sigMinorChange.connect(&values, &Values::Minor);
    bar->sigMajorChange.connect(&values, &Values::Major);
    board->Update();
    return bar;
  }
  ScrollBar<int>* bar = nullptr;
  Values values;
};

// Down from 0 goes 6, then 12 held at 10, then 10 again; up goes 4, then -2 held at 0. Every click
// is reported, even at the ends.
TEST_F(ScrollBarTest, ButtonsStepBySuggestedIncrementAndAlwaysReport) {
  MakeBar(10);
  std::vector<int> seen;
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(bar->DownClick(nullptr));
    seen.push_back(bar->GetVal());
  }
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(bar->UpClick(nullptr));
    seen.push_back(bar->GetVal());
  }
  EXPECT_EQ((std::vector<int>{6, 10, 10, 4, 0}), seen);
  EXPECT_EQ(seen, values.major);
  EXPECT_TRUE(values.minor.empty());
}

TEST_F(ScrollBarTest, DragAddsUpSmallMovesUntilTheyMakeAStep) {
  MakeBar(10);  // thumb (27, 180, 46, 40); 40 pixels of travel for 10
  EXPECT_EQ(Rect(27, 180, 46, 40), bar->GetScrollRect());
  // 40 pixels of travel for a range of 10 means 4 pixels per unit, counted from the press at 190.
  EXPECT_TRUE(Press(*bar, 50, 190));
  EXPECT_TRUE(bar->IsDragging());
  Move(*bar, 50, 193);
  EXPECT_EQ(0, bar->GetVal());
  Move(*bar, 50, 194);
  EXPECT_EQ(1, bar->GetVal());
  // 11 pixels from the press gives 2 whole units.
  Move(*bar, 50, 201);  // 7 pixels since the last step: still 1 step
  EXPECT_EQ(2, bar->GetVal());
  Move(*bar, 50, 400);
  EXPECT_EQ(10, bar->GetVal());
  EXPECT_EQ((std::vector<int>{1, 2, 10}), values.minor);
  // At 10 the thumb has moved the full 40 pixels, from 180 to 220.
  EXPECT_EQ(Rect(27, 220, 46, 40), bar->GetScrollRect());
  Release(*bar, 50, 400);
  // After the release, moving no longer changes the value.
  Move(*bar, 50, 100);
  EXPECT_EQ(10, bar->GetVal());
}

TEST_F(ScrollBarTest, EmptyRangeKeepsTheThumbOnTop) {
  // With max 0 the thumb stays on top, and dragging can neither change the value nor signal.
  MakeBar(0);
  EXPECT_EQ(Rect(27, 180, 46, 40), bar->GetScrollRect());
  Press(*bar, 50, 190);
  Move(*bar, 50, 300);
  EXPECT_EQ(0, bar->GetVal());
  EXPECT_TRUE(values.minor.empty());
}

TEST_F(ScrollBarTest, OnlyAPressOnTheThumbStartsADrag) {
  MakeBar(10);
  struct {
    int x, y;
    bool drags;
  } cases[] = {{27, 180, true}, {73, 220, true}, {26, 200, false}, {50, 221, false}, {50, 179, false}};
  for (const auto& c : cases) {
    Press(*bar, c.x, c.y);
    EXPECT_EQ(c.drags, bar->IsDragging()) << c.x << "," << c.y;
  }
  Press(*bar, 50, 200);
  // A button state of 0 in the move ends the drag.
  Move(*bar, 50, 300, 0);  // no button held ends it
  EXPECT_FALSE(bar->IsDragging());
}

TEST_F(ScrollBarTest, PressOnAButtonStepsWithoutDragging) {
  MakeBar(10);
  // y 302 is 20 pixels above the bottom of the 200-high bar at 122, on the down button. Pressed
  // through the board, it steps by 6.
  const SDL_MouseButtonEvent down = ButtonEvent(50, 122 + 200 - 20);
  EXPECT_TRUE(board->eventMouseButtonDown(&down));
  EXPECT_FALSE(bar->IsDragging());
  EXPECT_EQ(6, bar->GetVal());
}

TEST_F(ScrollBarTest, DrawsTrackAndThumb) {
  MakeBar(10);
  // Value 5 puts the thumb at 180 + 5 * 4 = 200.
  bar->SetVal(5);
  board->Update();
  // (27, 182) lies above the thumb and (73, 260) below it, so both show the track; (74, 220) is
  // just right of the track and stays board black.
  EXPECT_EQ(Color(32, 32, 112).GetUint32(), PixelAt(27, 182).GetUint32());
  EXPECT_EQ(Color(32, 32, 112).GetUint32(), PixelAt(73, 260).GetUint32());
  EXPECT_EQ(Color(0, 0, 0).GetUint32(), PixelAt(74, 220).GetUint32());
  EXPECT_EQ(Rect(27, 200, 46, 40), bar->GetScrollRect());
  EXPECT_EQ(Color(255, 255, 96).GetUint32(), PixelAt(50, 220).GetUint32());
  // The frame is the thumb colour half blended over the track.
  const Color frame = PixelAt(27, 220);
  EXPECT_NEAR((255 + 32) / 2, frame.GetR(), 2);
  EXPECT_NEAR((96 + 112) / 2, frame.GetB(), 2);
}

TEST_F(ScrollBarTest, KeepsItsRectangleInAStretchedPanel) {
  // The panel is owned by the unique_ptr, so it is freed at the end of the test; the bar must keep
  // the rectangle it was given.
  gui::widgets::Widget* panel = new gui::widgets::Widget(nullptr, "panel", Rect(0, 0, 1024, 342));
  std::unique_ptr<gui::widgets::Widget> owner(panel);
  MakeBar(10, panel);
  EXPECT_EQ(Rect(22, 122, 59, 200), bar->GetRect());
}

}  // namespace
