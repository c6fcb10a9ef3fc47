#include <gtest/gtest.h>

#include "ReshapeFixture.h"
#include "screens/designer/SplitPattern.h"
#include "support/ViewPixels.h"

using namespace reshapescreens;

namespace {

// The colours below are the ones expected either side of the split point on the selected line: red
// before it and green after.
const Uint32 kRed = 0xFF0000, kGreen = 0x80C400;

class SplitPatternTest : public ReshapeFixture {
 protected:
  void SetUp() override {
    ReshapeFixture::SetUp();
    StandIn({"QEditMainPattern", "QSelect", "SmoothPattern", "Combine"});
    lower = AddLine({{5, 10}, {15, 10}});
    upper = AddLine({{5, 20}, {15, 20}});
    split = Open<SplitPattern>("SplitPattern");
    ASSERT_NE(split, nullptr);
  }
  std::string UndoText() { return Visible("undo.but") ? Text("undo.but") : "hidden"; }

  PatternManagerPtr lower, upper;
  SplitPattern* split = nullptr;
};

TEST_F(SplitPatternTest, ATouchPutsTheSplitPointOnTheNearestPattern) {
  EXPECT_EQ(UndoText(), "hidden");
  EXPECT_TRUE(quilt().curpats.empty());
  // The touch is 0.3 in (6 px) above the lower line, so that line is selected and the point snaps
  // to y = 10.
  Touch(Point(8, 10.3f));
  ASSERT_EQ(quilt().curpats, std::vector<PatternManagerPtr>{lower});
  EXPECT_NEAR(split->splitpoint.x, 8, 0.06);
  EXPECT_NEAR(split->splitpoint.y, 10, 0.001);
  EXPECT_EQ(ColourAt(Point(6, 10)), kRed);
  EXPECT_EQ(ColourAt(Point(12, 10)), kGreen);

  const Point before = split->splitpoint;
  // A touch 5 in (100 px) from both lines leaves the selection and the split point as they were.
  Touch(Point(8, 15));
  EXPECT_EQ(quilt().curpats, std::vector<PatternManagerPtr>{lower});
  EXPECT_EQ(split->splitpoint, before);
}

TEST_F(SplitPatternTest, ADragCarriesSelectionAndPointAlong) {
  Send(SDL_MOUSEBUTTONDOWN, Point(8, 10));
  Drag(Point(9, 10.2f));
  EXPECT_EQ(quilt().curpats, std::vector<PatternManagerPtr>{lower});
  EXPECT_NEAR(split->splitpoint.x, 9, 0.06);
  Drag(Point(11, 19.8f));
  EXPECT_EQ(quilt().curpats, std::vector<PatternManagerPtr>{upper});
  EXPECT_NEAR(split->splitpoint.y, 20, 0.001);
  const Point kept = split->splitpoint;
  Drag(Point(11, 15));
  // Dragging off both lines empties the selection, yet the last split point is kept.
  EXPECT_TRUE(quilt().curpats.empty());
  EXPECT_EQ(split->splitpoint, kept);
  Send(SDL_MOUSEBUTTONUP, Point(11, 15));
  Press("split.but");
  // With nothing selected when the button is pressed, no split happens and the quilt keeps two
  // patterns.
  EXPECT_EQ(quilt().patterns.size(), 2u);
}

// The patterns not split are drawn over the View's kept picture: a touch
// moving the split point from one pattern to the other, and back, must
// each look as a full drawing does.
TEST_F(SplitPatternTest, EachTouchLeavesTheViewAsAFullDrawingWould) {
  // A full drawing first gives the View a kept picture for each touch to redraw over.
  Glob::view->Update();
  for (const Point& at : {Point(8, 10.3f), Point(12, 19.8f), Point(6, 10)}) {
    Touch(at);
    EXPECT_TRUE(testsupport::RedrawnAsAFullDrawing(*Glob::view)) << at.x << ", " << at.y;
  }
}

TEST_F(SplitPatternTest, EachCutCanBeTakenBack) {
  Touch(Point(10, 10));
  Press("split.but");
  EXPECT_EQ(quilt().patterns.size(), 3u);
  EXPECT_TRUE(quilt().curpats.empty());
  // A split clears the selection and resets the split point to a value below -9999, which no later
  // touch can match.
  EXPECT_LT(split->splitpoint.x, -9999);
  EXPECT_EQ(UndoText(), "Undo(1)");
  Touch(Point(12, 20));
  Press("split.but");
  EXPECT_EQ(quilt().patterns.size(), 4u);
  EXPECT_EQ(UndoText(), "Undo(2)");

  // Each undo removes one of the added patterns and lowers the count; the last one hides the
  // button.
  Press("undo.but");
  EXPECT_EQ(quilt().patterns.size(), 3u);
  EXPECT_EQ(UndoText(), "Undo(1)");
  Press("undo.but");
  EXPECT_EQ(quilt().patterns.size(), 2u);
  EXPECT_EQ(UndoText(), "hidden");
  EXPECT_TRUE(quilt().curpats.empty());
}

TEST_F(SplitPatternTest, SplitWithoutAPointChangesNothing) {
  // With no split point set, the button adds no pattern and records no undo.
  Press("split.but");
  EXPECT_EQ(quilt().patterns.size(), 2u);
  EXPECT_EQ(UndoText(), "hidden");
}

TEST_F(SplitPatternTest, TheButtonsLeadToTheSegmentTools) {
  const struct {
    const char* button;
    const char* shown;
    Args args;
  } cases[] = {
      {"modifysegment.but", "QSelect", {"Modify", "Pattern"}},
      {"copysegment.but", "QSelect", {"Copy", "Pattern"}},
      {"deletesegment.but", "QSelect", {"Delete", "Pattern"}},
      {"smooth.but", "SmoothPattern", {"Split"}},
      {"combine.but", "Combine", {"Split"}},
      {"finished.but", "QEditMainPattern", {}},
      {"back.but", "QEditMainPattern", {}},
  };
  for (const auto& c : cases) {
    // Each case reopens the screen and selects the lower line first, so every tool is entered with
    // a selection.
    Open<SplitPattern>("SplitPattern");
    Touch(Point(10, 10));
    Press(c.button);
    EXPECT_EQ(Shown(), c.shown) << c.button;
    EXPECT_EQ(ArgsOf(c.shown), c.args) << c.button;
  }
  // Leaving for any tool resets the split point.
  EXPECT_LT(split->splitpoint.x, -9999);
}

TEST_F(SplitPatternTest, CombiningNeedsTwoPatterns) {
  quilt().Remove(upper);
  Press("combine.but");
  EXPECT_EQ(Shown(), "SplitPattern");
  // With one pattern left, the button stays on this screen and CombineClick returns false.
  EXPECT_FALSE(split->CombineClick(nullptr));
}

TEST_F(SplitPatternTest, ComingBackFromAToolForgetsCutsAndSelection) {
  Touch(Point(10, 10));
  Press("split.but");
  Touch(Point(10, 20));
  Press("deletesegment.but");
  // Coming back after a split and a tool shows an empty selection, an undo stack at 0 and the undo
  // button hidden.
  Glob::ifmgr->ShowScreen("SplitPattern");
  EXPECT_TRUE(quilt().curpats.empty());
  EXPECT_EQ(quilt().mpmstackpos, 0u);
  EXPECT_EQ(UndoText(), "hidden");
}

}  // namespace
