/*
 * Drives an AlphabetScrollBar that spans the bottom of a test board at y 500 with height 51.
 * Touches go straight to the bar's own event methods at y 520. Each signal the bar raises appends
 * one character to a shared string: the letter announced, '<' or '>' for an arrow step carrying a
 * null button, or '?' when a button is passed. Tests then compare that string with the expected
 * sequence.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "BoardFixture.h"
#include "gui/widgets/AlphabetScrollBar.h"

namespace {

using gui::core::Rect;
using gui::widgets::AlphabetScrollBar;
using gui::widgets::Button;
using guitest::BoardFixture;

// A single string keeps the order of every announcement across all three signals.
struct Announcements {
  void Letter(char c) { said += c; }
  // "?" would mean the click carried a Button pointer, whereas the arrow zones are expected to
  // pass null.
  bool Left(Button* b) {
    said += b ? "?" : "<";
    return true;
  }
  bool Right(Button* b) {
    said += b ? "?" : ">";
    return true;
  }
  std::string said;
};

class AlphabetScrollBarTest : public BoardFixture {
 protected:
  // The bar is created with the board as its parent and is removed with DeleteChild. Without the
  // Update call the letter positions are not laid out; the arrow test relies on this.
  AlphabetScrollBar* MakeBar(int width, bool draw = true) {
    bar = new AlphabetScrollBar(board.get(), "alphabetscroll", Rect(0, 500, Uint16(width), 51));
    bar->sigAlphaScroll.connect(&heard, &Announcements::Letter);
    bar->sigLeftClick.connect(&heard, &Announcements::Left);
    bar->sigRightClick.connect(&heard, &Announcements::Right);
    if (draw) board->Update();
    return bar;
  }
  // A point inside the span of `c`: one pixel right of its left x.
  int At(char c) {
    // GetAlphaList pairs each character with its left x, and a span runs from that x to the next
    // entry's.
    for (const auto& entry : bar->GetAlphaList())
      if (entry.first == c) return entry.second + 1;
    ADD_FAILURE() << "no " << c;
    return 0;
  }
  bool Down(int x) {
    const SDL_MouseButtonEvent e = ButtonEvent(x, 520);
    return bar->eventMouseButtonDown(&e);
  }
  bool Slide(int x, Uint8 state = SDL_BUTTON(1)) {
    const SDL_MouseMotionEvent e = Motion(x, 520, state);
    return bar->eventMouseMotion(&e);
  }
  bool Up(int x) {
    const SDL_MouseButtonEvent e = ButtonEvent(x, 520, SDL_MOUSEBUTTONUP);
    return bar->eventMouseButtonUp(&e);
  }

  AlphabetScrollBar* bar = nullptr;
  Announcements heard;
};

// The first x and the gap added after each glyph both grow with the bar width: 62 and 12 at 768,
// 67 and 13 at 800. The list holds '1', A to Z, then a second 'Z' entry that closes the last span.
TEST_F(AlphabetScrollBarTest, CharactersArePlacedByGlyphWidthAndBarWidth) {
  struct {
    int width, first, advance;
  } cases[] = {{768, 62, 12}, {800, 67, 13}};
  for (const auto& c : cases) {
    MakeBar(c.width);
    const auto& list = bar->GetAlphaList();
    ASSERT_EQ(28u, list.size());
    EXPECT_EQ('1', list[0].first);
    EXPECT_EQ('A', list[1].first);
    EXPECT_EQ('Z', list[26].first);
    EXPECT_EQ('Z', list[27].first);
    EXPECT_EQ(c.first, list[0].second);
    for (size_t i = 1; i < list.size(); ++i) {
      const std::string glyph(1, list[i - 1].first);
      EXPECT_EQ(list[i - 1].second + bar->GetFontWidth(glyph) + c.advance, list[i].second) << glyph;
    }
    board->DeleteChild(bar);
  }
}

// Trace: the touch on C says C, and moving within C says nothing. Moving to D says D, and
// returning to C says C again. After the release, a fresh touch on C repeats it, giving "CDCC".
TEST_F(AlphabetScrollBarTest, SlidingAnnouncesEachCharacterOncePerVisit) {
  MakeBar(768);
  EXPECT_TRUE(Down(At('C')));
  EXPECT_TRUE(Slide(At('C') + 2));
  EXPECT_TRUE(Slide(At('D')));
  EXPECT_TRUE(Slide(At('C')));
  EXPECT_TRUE(Up(At('C')));
  EXPECT_TRUE(Down(At('C')));
  EXPECT_EQ("CDCC", heard.said);
}

// An x equal to B's left x still counts as A. The left x of '1', and x 55, lie before the first
// span and announce nothing.
TEST_F(AlphabetScrollBarTest, LeftEdgeOfACharacterBelongsToThePreviousOne) {
  MakeBar(768);
  const auto& list = bar->GetAlphaList();
  Down(list[2].second);  // the left x of "B"
  EXPECT_EQ("A", heard.said);
  Up(0);
  Down(list[0].second);  // the left x of "1": before every span
  Down(55);
  EXPECT_EQ("A", heard.said);
}

TEST_F(AlphabetScrollBarTest, ArrowZonesStepAtEveryTouchAndMotion) {
  // Without a first draw the touch at 300 announces no letter. Of the later left-zone and
  // right-zone events, only three left steps and two right steps are expected, which pins both the
  // zone bounds and the held-button check.
  MakeBar(768, false);  // before the first draw letters say nothing
  Down(300);
  Down(0);
  Slide(10);
  Slide(47);
  Down(48);
  Down(768 - 48);
  Down(768 - 47);
  Slide(767);
  Slide(767, SDL_BUTTON(1) | SDL_BUTTON(3));
  Slide(10, SDL_BUTTON(3));
  EXPECT_EQ("<<<>>", heard.said);
}

// Through the board's dispatch the bar takes both the press and a motion with no button held, but
// only the press announces a letter.
TEST_F(AlphabetScrollBarTest, TakesEveryTouchThatReachesIt) {
  MakeBar(768);
  const SDL_MouseButtonEvent press = ButtonEvent(At('M'), 520);
  EXPECT_TRUE(board->eventMouseButtonDown(&press));
  const SDL_MouseMotionEvent none = Motion(At('N'), 520, 0);
  EXPECT_TRUE(board->eventMouseMotion(&none));
  EXPECT_EQ("M", heard.said);
}

// The arrows are 40x40 yellow discs with a dark arrow, centred in the
// 46-pixel squares at each end.
bool OnDisc(Color c) { return c.GetR() >= 250 && c.GetG() >= 250 && c.GetB() >= 94 && c.GetB() <= 98; }

// Checks that the discs sit at both ends and scans between them for letter pixels in colour
// (0,0,204). The leftmost pixel lies near the first x of 62, and the rightmost lies before the
// closing entry's x.
TEST_F(AlphabetScrollBarTest, DrawsArrowsAndLetters) {
  MakeBar(768);
  EXPECT_TRUE(OnDisc(PixelAt(9 + 30, 507 + 20)));
  EXPECT_FALSE(OnDisc(PixelAt(9 + 17, 507 + 20)));
  EXPECT_TRUE(OnDisc(PixelAt(719 + 10, 507 + 20)));
  EXPECT_FALSE(OnDisc(PixelAt(719 + 23, 507 + 20)));
  int left = 768, right = 0;
  for (int y = 500; y < 551; ++y)
    for (int x = 50; x < 718; ++x)
      if (PixelAt(x, y).GetUint32() == Color(0, 0, 204).GetUint32()) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
  EXPECT_GE(left, 62);
  EXPECT_LE(left, 66);
  EXPECT_LT(right, bar->GetAlphaList().back().second);
}

// Deleting the left arrow image from the fixture's root before building the bar leaves no left
// disc, yet a touch in that zone still steps left.
TEST_F(AlphabetScrollBarTest, MissingArrowImageLeavesOnlyItsZone) {
  ASSERT_EQ(0, remove(root->Path("data/images/buttons/auxleft.png").c_str()));
  MakeBar(768);
  EXPECT_FALSE(OnDisc(PixelAt(9 + 30, 507 + 20)));
  EXPECT_TRUE(OnDisc(PixelAt(719 + 10, 507 + 20)));
  Down(20);
  EXPECT_EQ("<", heard.said);
}

}  // namespace
