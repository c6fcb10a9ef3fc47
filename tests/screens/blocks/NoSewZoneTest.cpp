#include "screens/blocks/NoSewZone.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/core/App.h"
#include "model/QuiltManager.h"
#include "model/QuiltTestSupport.h"
#include "screens/blocks/BlockDigitize.h"
#include "QuiltPoint.h"
#include "support/AppFixture.h"
#include "support/StandInScreen.h"
#include "support/ViewPixels.h"
#include "view/View.h"

namespace {

typedef std::vector<std::string> Args;
using entities::Point;

// A 20-inch container block with two small blocks and a pattern inside
// it; the screen is shown from a stand-in for the screen that leads here.
class NoSewZoneTest : public testsupport::GuiAppFixture {
 protected:
  void SetUp() override {
    GuiAppFixture::SetUp();
    Glob::qmgr.reset(new QuiltManager);
    for (const char* target : {"QScaler", "Selector", "BlockEnterRect", "Contour"})
      testsupport::StandInScreen(target);
    // Read as centre and side, the container spans 0 to 20 on each axis. This is why the touch at
    // x 0 lands on its outline.
    container = quilttest::SquareBlock({10, 10}, 20);
    // Left spans x 3.5 to 6.5 and right spans 13.5 to 16.5. The touches at 6.5 and 13.5 therefore
    // land on their facing edges, and (5.5, 10.7) lies inside left.
    left = quilttest::SquareBlock({5, 10}, 3);
    right = quilttest::SquareBlock({15, 10}, 3);
    for (const BlockManagerPtr& b : {container, left, right}) quilt().Add(b);
    // With this pattern inside the container, the contour button is shown. Moving it out hides
    // that button.
    quilt().Add(quilttest::SquarePattern({10, 16}, 2));
    screen = dynamic_cast<NoSewZone*>(Glob::ifmgr->GetScreen("NoSewZone").get());
    ASSERT_NE(screen, nullptr);
  }
  QuiltManager& quilt() { return *Glob::qmgr; }
  std::string Shown() { return Glob::ifmgr->GetAll("screen"); }
  // Each call resets the current block and the context, so a test can reopen the screen after
  // leaving it. It returns false when the screen refuses to come up, which leaves QScaler shown.
  bool Open(const Args& args = {"ClipBlock"}) {
    quilt().SetCurrentBlock(container);
    Glob::ifmgr->ClearContext();
    Glob::ifmgr->ShowScreen("QScaler");
    Glob::ifmgr->ShowScreen("NoSewZone", args);
    return Shown() == "NoSewZone";
  }
  // Returns a copy, so a comparison reads the picks as they stood at the time of the call.
  std::vector<BlockManagerPtr> Picks() { return screen->picks.curblocks; }

  NoSewZone* screen = nullptr;
  BlockManagerPtr container, left, right;
};

// These are the fills the tests read inside a picked block (pink) and a block that was unpicked
// again (light green).
const std::vector<int> kPink = {255, 192, 192};
const std::vector<int> kLightGreen = {192, 255, 192};

TEST_F(NoSewZoneTest, TouchesPickAndUnpickOtherBlocks) {
  ASSERT_TRUE(Open());
  // On the outlines: blocks are found by their lines.
  quiltpoint::TouchAt(*app, {6.5f, 10});
  EXPECT_EQ(Picks(), std::vector<BlockManagerPtr>{left});
  EXPECT_EQ(quiltpoint::ColourAt({5.5f, 10.7f}), kPink);
  quiltpoint::TouchAt(*app, {13.5f, 10});
  EXPECT_EQ(Picks(), (std::vector<BlockManagerPtr>{left, right}));
  quiltpoint::TouchAt(*app, {6.5f, 10});
  EXPECT_EQ(Picks(), std::vector<BlockManagerPtr>{right});
  EXPECT_EQ(quiltpoint::ColourAt({5.5f, 10.7f}), kLightGreen);
  quiltpoint::TouchAt(*app, {0, 10});
  // A touch on the container's own edge at x 0 leaves the picks as they were.
  EXPECT_EQ(Picks(), std::vector<BlockManagerPtr>{right}) << "the container is never picked";
}

// A pick or an unpick draws afresh only about the block over the View's
// kept picture, and must look as a full drawing does.
TEST_F(NoSewZoneTest, EachTouchLeavesTheViewAsAFullDrawingWould) {
  ASSERT_TRUE(Open());
  // The View is drawn once first, so that every touch afterwards draws over a kept picture.
  Glob::view->Update();
  for (const Point& at : {Point(6.5f, 10), Point(13.5f, 10), Point(6.5f, 10)}) {
    quiltpoint::TouchAt(*app, at);
    EXPECT_TRUE(testsupport::RedrawnAsAFullDrawing(*Glob::view)) << at.x;
  }
}

TEST_F(NoSewZoneTest, FinishedMarksExactlyThePicksAndAFreshShowClearsThem) {
  ASSERT_TRUE(Open());
  quiltpoint::TouchAt(*app, {13.5f, 10});
  screen->FinishClick(nullptr);
  EXPECT_EQ(Shown(), "Selector");
  EXPECT_EQ(Glob::ifmgr->GetScreen("Selector")->GetArgs(), (Args{"Pattern", "ClipBlock"}));
  // Finishing leaves the container as the quilt's only current block and marks only the block that
  // was picked.
  EXPECT_EQ(quilt().curblocks, std::vector<BlockManagerPtr>{container});
  EXPECT_FALSE(container->nosewzone);
  EXPECT_FALSE(left->nosewzone);
  EXPECT_TRUE(right->nosewzone);
  // A fresh show clears the mark it set before and starts with no picks.
  ASSERT_TRUE(Open({}));
  EXPECT_FALSE(right->nosewzone);
  EXPECT_TRUE(Picks().empty());
  screen->FinishClick(nullptr);
  EXPECT_EQ(Glob::ifmgr->GetScreen("Selector")->GetArgs(), (Args{"Pattern", "Select"}));
}

// The marking screen itself makes the block and comes back here.
TEST_F(NoSewZoneTest, ABlockMarkedFromHereComesBackPicked) {
  ASSERT_TRUE(Open());
  screen->DigitizeClick(nullptr);
  ASSERT_EQ(Shown(), "BlockDigitize");
  EXPECT_EQ(Glob::ifmgr->GetScreen("BlockDigitize")->GetArgs(), Args{"ClipBlock"});
  BlockDigitize* digitize = dynamic_cast<BlockDigitize*>(Glob::ifmgr->GetScreen("BlockDigitize").get());
  BlockManager* marked = digitize->Block();
  // A closed rectangle from (8, 2) to (12, 5). The first point is repeated to close it, so (9, 3)
  // lies inside it.
  for (Point p : {Point(8, 2), Point(12, 2), Point(12, 5), Point(8, 5), Point(8, 2)}) marked->AddPoint(p);
  digitize->DoneClick(nullptr);
  ASSERT_EQ(Shown(), "NoSewZone");
  ASSERT_EQ(Picks().size(), 1u);
  EXPECT_EQ(Picks()[0].get(), marked);
  EXPECT_EQ(quilt().curblocks, std::vector<BlockManagerPtr>{container});
  EXPECT_EQ(quiltpoint::ColourAt({9, 3}), kPink);
}

TEST_F(NoSewZoneTest, AQuiltThatLostBlocksMeanwhileAddsNone) {
  ASSERT_TRUE(Open());
  screen->ManualClick(nullptr);
  ASSERT_EQ(Shown(), "BlockEnterRect");
  // The quilt loses a block while BlockEnterRect is shown. Coming back, nothing is added to the
  // picks, and the remembered block count reads -1.
  quilt().Remove(left);
  Glob::ifmgr->DefaultBackHandler(nullptr);
  ASSERT_EQ(Shown(), "NoSewZone");
  EXPECT_TRUE(Picks().empty());
  EXPECT_EQ(screen->picks.blockssizebefore, -1);
}

TEST_F(NoSewZoneTest, TheContourChoiceNeedsAPatternInsideTheContainer) {
  ASSERT_TRUE(Open());
  EXPECT_TRUE(screen->FindChildWidget("NoSewZone.generatecontour.but")->IsVisible());
  screen->GenerateContourClick(nullptr);
  EXPECT_EQ(Glob::ifmgr->GetScreen("Contour")->GetArgs(), Args{"Block"});
  // Moving the pattern to (50, 50) puts it far outside the container. It is marked tainted
  // alongside the move before the screen is reopened.
  quilt().patterns[0]->offset = Point(50, 50);
  quilt().patterns[0]->tainted = true;
  ASSERT_TRUE(Open());
  EXPECT_FALSE(screen->FindChildWidget("NoSewZone.generatecontour.but")->IsVisible());
}

// A container or pick without an outline of three points is left out of the
// drawing and holds no pattern.
TEST_F(NoSewZoneTest, BlocksWithoutAnOutlineAreSkipped) {
  // The container's outline is cut to a single list of two points. This leaves it with no area, so
  // no pattern counts as inside it.
  container->points.assign(1, PointList());
  container->AddPoint(Point(0, 0));
  container->AddPoint(Point(20, 20));
  container->CalcTrans(0);
  ASSERT_TRUE(Open());
  EXPECT_FALSE(screen->FindChildWidget("NoSewZone.generatecontour.but")->IsVisible());
  BlockManagerPtr empty(new BlockManager);
  quilt().Add(empty);
  // A block with no points at all is picked directly, and the drawing must pass over it.
  screen->picks.curblocks.push_back(empty);
  Glob::view->Update();
  SUCCEED() << "drawn without an outline to fill";
}

TEST_F(NoSewZoneTest, RefusedUnlessOneBlockIsSelected) {
  // With two current blocks instead of one, the show is refused and QScaler stays on screen.
  quilt().curblocks = {container, left};
  Glob::ifmgr->ClearContext();
  Glob::ifmgr->ShowScreen("QScaler");
  Glob::ifmgr->ShowScreen("NoSewZone", "ClipBlock");
  EXPECT_EQ(Shown(), "QScaler");
}

}  // namespace
