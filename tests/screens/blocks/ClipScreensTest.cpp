#include <gtest/gtest.h>

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/linestring.hpp>
#include <boost/geometry/geometries/multi_linestring.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/core/App.h"
#include "model/QuiltManager.h"
#include "model/QuiltTestSupport.h"
#include "screens/blocks/ClipBlock.h"
#include "screens/blocks/ClipPattern.h"
#include "QuiltPoint.h"
#include "support/AppFixture.h"
#include "support/StandInScreen.h"
#include "support/ViewPixels.h"
#include "view/View.h"

namespace {

namespace bg = boost::geometry;
typedef bg::model::d2::point_xy<double> BPoint;
typedef bg::model::linestring<BPoint> BLine;
typedef bg::model::multi_linestring<BLine> BLines;
typedef bg::model::polygon<BPoint> BPolygon;
using entities::Point;

// quilttest::Square gives corner offsets about the origin, which are moved to centre. correct
// closes the ring and fixes its orientation for the intersection and difference calls.
BPolygon Square(Point centre, float side) {
  BPolygon poly;
  for (const Point& p : quilttest::Square(side)) bg::append(poly.outer(), BPoint(centre.x + p.x, centre.y + p.y));
  bg::correct(poly);
  return poly;
}

BLine Line(const std::vector<Point>& points) {
  BLine line;
  for (const Point& p : points) bg::append(line, BPoint(p.x, p.y));
  return line;
}

std::string FileText(const std::string& path) {
  // Binary read, so the file comparison is byte for byte.
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// What is sewn of a pattern: its lists, the travel between them left out.
float SewnLength(PatternManager& p) {
  // CalcTrans(0) fills pointstran before measuring. Summing each list on its own leaves out the
  // jumps between lists.
  p.CalcTrans(0);
  float total = 0;
  for (const PointList& list : p.pointstran) total += list.Length();
  return total;
}

// A 10-inch container block about (5, 5) and a 2-inch block in its middle,
// with the patterns to clip selected, as the selection screen leaves them.
class ClipScreens : public testsupport::GuiAppFixture {
 protected:
  void SetUp() override {
    GuiAppFixture::SetUp();
    Glob::qmgr.reset(new QuiltManager);
    for (const char* target : {"QSelect", "QEditMain", "Contour"}) testsupport::StandInScreen(target);
    // container covers 0..10 on both axes and middle covers 4..6.
    container = quilttest::SquareBlock({5, 5}, 10);
    middle = quilttest::SquareBlock({5, 5}, 2);
    quilt().Add(container);
    quilt().Add(middle);
    // Fixed transition and cutoff settings, so clip results do not depend on stored configuration.
    Glob::app->SetStr("pattern.clippingtransitiontype", "Jumpstitch");
    Glob::app->SetFloat("pattern.blockclipautojumpstitchcutoffdist", 0);
    Glob::app->SetFloat("pattern.nosewautojumpstitchcutoffdist", 0);
  }
  QuiltManager& quilt() { return *Glob::qmgr; }
  std::string Shown() { return Glob::ifmgr->GetAll("screen"); }
  PatternManagerPtr Selected(const std::vector<Point>& points) {
    PatternManagerPtr p = quilttest::Outline<PatternManager>(points);
    quilt().Add(p);  // which selects it alone
    selection.push_back(p);
    // Add selects only the newest pattern, so curpats is reset to every pattern added so far.
    quilt().curpats = selection;
    return p;
  }
  bool Show(const std::string& screen, BlockManagerPtr block, const std::string& blocktype = "") {
    quilt().SetCurrentBlock(block);
    Glob::ifmgr->ClearContext();
    // QSelect is the screen the clip screens are opened from, and blocktype is set in its context.
    Glob::ifmgr->ShowScreen("QSelect");
    if (!blocktype.empty()) Glob::ifmgr->curContext->Set("blocktype", blocktype);
    Glob::ifmgr->ShowScreen(screen);
    return Shown() == screen;
  }

  BlockManagerPtr container, middle;
  std::vector<PatternManagerPtr> selection;
};

// Each of the first three segments crosses both side edges of the container, and the last one
// leaves through its top towards (3, 12).
const std::vector<Point> kZigZag = {{-2, 1}, {12, 3}, {-2, 5}, {12, 7}, {3, 12}};

TEST_F(ClipScreens, FinishedKeepsWhatLiesInsideTheContainerAndOutsideThePicks) {
  PatternManagerPtr p = Selected(kZigZag);
  ASSERT_TRUE(Show("ClipPattern", container));
  quiltpoint::TouchAt(*app, {6, 5.5f});  // on the middle block's right side
  ClipPattern* screen = dynamic_cast<ClipPattern*>(Glob::ifmgr->GetScreen("ClipPattern").get());
  // The touch at (6, 5.5) lands on middle, so middle is the only pick.
  ASSERT_EQ(screen->picks.curblocks, std::vector<BlockManagerPtr>{middle});
  screen->FinishedClick(nullptr);
  EXPECT_EQ(Shown(), "QEditMain");
  EXPECT_TRUE(middle->nosewzone);
  EXPECT_EQ(p->clipToBlock, "");
  p->CalcTrans(0);
  for (const PointList& list : p->pointstran)
    for (const Point& s : list.ps) {
      // Every stitch must lie within the container and outside middle, with a 0.01 margin at each
      // edge.
      EXPECT_TRUE(s.x >= -0.01f && s.x <= 10.01f && s.y >= -0.01f && s.y <= 10.01f) << s.x << ", " << s.y;
      EXPECT_FALSE(s.x > 4.01f && s.x < 5.99f && s.y > 4.01f && s.y < 5.99f) << s.x << ", " << s.y;
    }
  BLines inside, kept;
  // Expected length: the zigzag cut to the container, minus the part inside middle, compared with
  // 1% tolerance.
  bg::intersection(Line(kZigZag), Square({5, 5}, 10), inside);
  bg::difference(inside, Square({5, 5}, 2), kept);
  EXPECT_NEAR(SewnLength(*p), bg::length(kept), 0.01 * bg::length(kept));
}

TEST_F(ClipScreens, ThePreviewShowsOnlyWhatTheClipKeeps) {
  Selected(kZigZag);
  ASSERT_TRUE(Show("ClipPattern", container));
  // The first segment rises 2 over 14. At x = -1.5 it is at y = 1 + 0.5/7 ≈ 1.07, outside the
  // container. At x = 2 it is at 1 + 4/7, inside.
  EXPECT_EQ(quiltpoint::ColourAt({-1.5f, 1.07f}), (std::vector<int>{255, 255, 255})) << "outside: painted over";
  EXPECT_EQ(quiltpoint::ColourAt({2, 1 + 8.0f / 14}), (std::vector<int>{255, 0, 0})) << "inside: the clip pattern in red";
}

// Both previews are drawn over the View's kept picture: a pick on the clip
// screen, and a pattern of the quilt moved under the clip block's preview
// (inside the white and out of it), must look as a full drawing does.
TEST_F(ClipScreens, EachChangeLeavesThePreviewAsAFullDrawingWould) {
  // other is a square at (14, 6), outside the container, and is later moved to (5.5, 4) and to
  // (12, 7).
  PatternManagerPtr other = quilttest::SquarePattern({14, 6}, 2);
  quilt().Add(other);
  Selected(kZigZag);
  ASSERT_TRUE(Show("ClipPattern", container));
  Glob::view->Update();
  // Two touches at the same spot, each checked against a full redraw.
  for (int touch = 0; touch < 2; ++touch) {
    quiltpoint::TouchAt(*app, {6, 5.5f});
    EXPECT_TRUE(testsupport::RedrawnAsAFullDrawing(*Glob::view)) << "pick " << touch;
  }
  for (const char* blocktype : {"clipping", "nosewzone"}) {
    ASSERT_TRUE(Show("ClipBlock", middle, blocktype));
    Glob::view->Update();
    for (const Point& to : {Point(5.5f, 4), Point(12, 7)}) {
      other->offset = to;
      // The offset is changed and tainted is set, as a move leaves them, before the view is
      // compared.
      other->tainted = true;
      EXPECT_TRUE(testsupport::RedrawnAsAFullDrawing(*Glob::view)) << blocktype << " " << to.x;
    }
  }
}

TEST_F(ClipScreens, AContainerWithoutAnOutlineIsRefused) {
  Selected(kZigZag);
  // Only two points, so the block has no outline to clip against.
  BlockManagerPtr flat = quilttest::Outline<BlockManager>({{0, 0}, {5, 5}});
  quilt().Add(flat);
  for (const char* screen : {"ClipPattern", "ClipBlock"}) {
    EXPECT_FALSE(Show(screen, flat, "clipping")) << screen;
    EXPECT_EQ(Shown(), "QSelect");
  }
}

TEST_F(ClipScreens, AClippingBlockKeepsTheHalfInside) {
  // The line runs from x 5 to 15 and the container ends at 10, so 5 of its 10 inches stay, as the
  // printed totals show.
  PatternManagerPtr p = Selected({{5, 2}, {15, 2}});
  ASSERT_TRUE(Show("ClipBlock", container, "clipping"));
  testing::internal::CaptureStdout();
  dynamic_cast<ClipBlock*>(Glob::ifmgr->GetScreen("ClipBlock").get())->FinishedClick(nullptr);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("total: 10.00  clipped: 5.00"), std::string::npos) << out;
  EXPECT_EQ(p->clipToBlock, "");
  EXPECT_NEAR(SewnLength(*p), 5, 0.01);
  EXPECT_EQ(Shown(), "QEditMain");
}

TEST_F(ClipScreens, ANoSewZoneTakesOutWhatItCovers) {
  // covered1 and covered2 lie wholly within 4..6. crossing loses its 4..6 stretch, leaving 10 - 2
  // = 8.
  PatternManagerPtr covered1 = Selected({{4.5f, 4.5f}, {5.5f, 4.5f}});
  PatternManagerPtr covered2 = Selected({{4.5f, 5.5f}, {5.5f, 5.5f}});
  PatternManagerPtr crossing = Selected({{0, 5}, {10, 5}});
  middle->nosewzone = false;
  container->nosewzone = true;  // an earlier zone no longer acts
  ASSERT_TRUE(Show("ClipBlock", middle, "nosewzone"));
  dynamic_cast<ClipBlock*>(Glob::ifmgr->GetScreen("ClipBlock").get())->FinishedClick(nullptr);
  EXPECT_EQ(quilt().patterns, std::vector<PatternManagerPtr>{crossing}) << "both covered patterns leave the quilt";
  EXPECT_NEAR(SewnLength(*crossing), 8, 0.01);
  EXPECT_EQ(quilt().blocks.size(), 2u) << "the frame is gone again";
  EXPECT_TRUE(middle->nosewzone);
  EXPECT_FALSE(container->nosewzone);
}

TEST_F(ClipScreens, DiscardChangesNothing) {
  Selected(kZigZag);
  const std::string before = testing::TempDir() + "clipblock-before.qli";
  const std::string after = testing::TempDir() + "clipblock-after.qli";
  // The quilt is written before and after the discard, and the two files must match.
  ASSERT_EQ(quilt().WriteFile(before), 0);
  ASSERT_TRUE(Show("ClipBlock", container, "clipping"));
  dynamic_cast<ClipBlock*>(Glob::ifmgr->GetScreen("ClipBlock").get())->DiscardClick(nullptr);
  EXPECT_EQ(Shown(), "QEditMain");
  ASSERT_EQ(quilt().WriteFile(after), 0);
  EXPECT_EQ(FileText(after), FileText(before));
}

}  // namespace
