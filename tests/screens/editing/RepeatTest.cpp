/*
 * Tests the Repeat screen, which copies the selected patterns and blocks over a grid. The grid has
 * columns and rows, horizontal and vertical spacing, a checkerboard rule and row mirroring. The
 * fixture stands in the quilt editors and the selector. Open shows the selector, then Repeat, and
 * reports whether Repeat stayed up. Grid writes the layout fields straight into the screen. After
 * Done, a test either reads the live quilt or writes and reloads it through SavedAndLoaded.
 * Further tests cover the red preview and its partial redraws, and the Modify round trip through
 * QScaler. They also cover drag, keypad and key changes to counts and spacing, the point limit,
 * and Back's confirmation.
 */
#include "screens/editing/Repeat.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/ScriptedAnswers.h"
#include "model/QuiltManager.h"
#include "model/QuiltTestSupport.h"
#include "screens/editing/QScaler.h"
#include "support/AppFixture.h"
#include "support/StandInScreen.h"
#include "support/ViewPixels.h"
#include "view/DrawingFixture.h"
#include "view/View.h"

namespace {

using gui::widgets::ScriptedAnswers;
using entities::Point;

// The repeat screen reached from the touch selector, the quilt editors
// standing in as placeholders.
class RepeatTest : public testsupport::GuiAppFixture {
 protected:
  void SetUp() override {
    GuiAppFixture::SetUp();
    Glob::qmgr.reset(new QuiltManager);
    for (const char* name : {"QEditMainPattern", "QEditMainBlock"})
      testsupport::StandInScreen(name, Screen::Window, true);
    testsupport::StandInScreen("QSelect");
    repeat = dynamic_cast<Repeat*>(Glob::ifmgr->GetScreen("Repeat").get());
    ASSERT_NE(repeat, nullptr);
    // Locks the zoom, so frames set in the drawing tests are not refitted.
    Glob::app->SetInt("zoomlock", 1);
  }
  void TearDown() override {
    ScriptedAnswers::Clear();
    GuiAppFixture::TearDown();
  }
  QuiltManager& quilt() { return *Glob::qmgr; }
  // Repeat refuses to show with nothing selected. The screen name then differs, and Open returns
  // false.
  bool Open() {
    Glob::ifmgr->ShowScreen("QSelect");
    Glob::ifmgr->ShowScreen("Repeat", "Pattern");
    return Glob::ifmgr->GetAll("screen") == "Repeat";
  }
  // The quilt as the project's loader reads it back after a save.
  QuiltManagerPtr SavedAndLoaded() {
    EXPECT_EQ(quilt().WriteFile(root->Path("repeat.vlq")), 0);
    QuiltManagerPtr loaded(new QuiltManager);
    EXPECT_EQ(loaded->LoadFile(root->Path("repeat.vlq")), 0);
    return loaded;
  }
  // Sets the count of columns and rows, the spacing in inches, and the checkerboard rule. 0 keeps
  // every cell, 1 the cells where column plus row is even, 2 those where it is odd.
  void Grid(int columns, int rows, float hordist, float vertdist, int checkboard) {
    repeat->horrepeat = columns;
    repeat->vertrepeat = rows;
    repeat->hordist = hordist;
    repeat->vertdist = vertdist;
    repeat->checkboard = checkboard;
  }
  std::string Shown() { return Glob::ifmgr->GetAll("screen"); }

  Repeat* repeat = nullptr;
};

// Gathers the offsets of patterns from index `from` onward. A test passes 1 to skip a kept
// original and see only the copies.
std::vector<Point> Offsets(QuiltManager& q, size_t from) {
  std::vector<Point> out;
  for (size_t i = from; i < q.patterns.size(); ++i) out.push_back(q.patterns[i]->offset);
  return out;
}

TEST_F(RepeatTest, FreshEntryStartsEdgeToEdge) {
  // A triangle 4 in wide and 3 in high. Adding it is enough to give Open a selection.
  quilt().Add(quilttest::Outline<PatternManager>({{0, 0}, {4, 0}, {4, 3}}));
  ASSERT_TRUE(Open());
  EXPECT_EQ(repeat->horrepeat, 1);
  EXPECT_EQ(repeat->vertrepeat, 1);
  // The first spacing equals the item's width and height, so copies touch edge to edge.
  EXPECT_EQ(repeat->hordist, 4.0f);
  EXPECT_EQ(repeat->vertdist, 3.0f);
  EXPECT_EQ(repeat->GetTextWidget("Repeat.horizontaltotal.label"), "(Width: 4.00\")");
  EXPECT_EQ(repeat->GetTextWidget("Repeat.verticaldistance.label"), "Y Distance: 3.00\"");
  // While the grid is edited, the selected item itself is shown faded.
  EXPECT_TRUE(quilt().patterns[0]->isFaded());
}

// Open fails and Repeat's log line explains why.
TEST_F(RepeatTest, NothingSelectedDoesNotOpen) {
  testing::internal::CaptureStdout();
  EXPECT_FALSE(Open());
  EXPECT_NE(testing::internal::GetCapturedStdout().find(
                "Repeat::OnShow() There are no currently selected items to be repeated.  Not sure what to do"),
            std::string::npos);
}

// On a 3 x 2 grid with columns 5 in and rows 4 in apart, cell (c, r) lies at (5c, -4r). Positive
// row spacing runs downward.
TEST_F(RepeatTest, CellRuleOnTheQuiltFinishedLeaves) {
  const struct {
    int checkboard;
    std::vector<Point> copies;
    bool selectionkept;
  } cases[] = {
      {0, {{5, 0}, {10, 0}, {0, -4}, {5, -4}, {10, -4}}, true},
      {1, {{10, 0}, {5, -4}}, true},
      {2, {{5, 0}, {0, -4}, {10, -4}}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.checkboard);
    // Clears the quilt, so each rule starts from one square.
    quilt().Init();
    quilt().Add(quilttest::SquarePattern({0, 0}, 1));
    ASSERT_TRUE(Open());
    Grid(3, 2, 5, 4, c.checkboard);
    repeat->DoneClick(nullptr);
    EXPECT_EQ(Shown(), "QEditMainPattern");
    QuiltManagerPtr loaded = SavedAndLoaded();
    EXPECT_EQ(Offsets(*loaded, c.selectionkept ? 1 : 0), c.copies);
    // Whichever cells survive, nothing is left selected after Done.
    EXPECT_TRUE(quilt().curpats.empty() && quilt().curblocks.empty());
  }
}

// With no copy made the selection is removed and nothing is current: the
// block editor follows, even for patterns.
TEST_F(RepeatTest, OneCellOfTheOtherColourLeavesNothing) {
  quilt().Add(quilttest::SquarePattern({0, 0}, 1));
  ASSERT_TRUE(Open());
  // One cell, and rule 2 excludes it: no copies are made, and the original goes too.
  Grid(1, 1, 5, 4, 2);
  repeat->DoneClick(nullptr);
  EXPECT_TRUE(quilt().patterns.empty());
  EXPECT_EQ(Shown(), "QEditMainBlock");
}

TEST_F(RepeatTest, RowFlipsMirrorRelativeToTheItem) {
  // Mirroring is relative to the item. Row 1 copies of a mirrored item come out unmirrored.
  for (bool mirrored : {false, true}) {
    SCOPED_TRACE(mirrored);
    quilt().Init();
    PatternManagerPtr p = quilttest::SquarePattern({0, 0}, 1);
    p->flipx = mirrored;
    quilt().Add(p);
    ASSERT_TRUE(Open());
    // A 2 x 2 grid keeps the selection and adds three copies: patterns[1] is row 0, column 1, and
    // [2] and [3] make up row 1.
    Grid(2, 2, 3, 3, 0);
    repeat->flipx2 = true;
    repeat->DoneClick(nullptr);
    QuiltManagerPtr loaded = SavedAndLoaded();
    ASSERT_EQ(loaded->patterns.size(), 4u);
    EXPECT_EQ(loaded->patterns[0]->flipx, mirrored) << "the selection itself";
    EXPECT_EQ(loaded->patterns[1]->flipx, mirrored) << "row 0";
    EXPECT_EQ(loaded->patterns[2]->flipx, !mirrored) << "row 1";
    EXPECT_EQ(loaded->patterns[3]->flipx, !mirrored) << "row 1";
  }
}

TEST_F(RepeatTest, TwoPatternsAndABlockInOneCell) {
  PatternManagerPtr a = quilttest::SquarePattern({0, 0}, 1), b = quilttest::SquarePattern({2, 0}, 1);
  BlockManagerPtr k = quilttest::SquareBlock({1, 3}, 2);
  quilt().Add(a);
  quilt().Add(b);
  quilt().Add(k);
  // Only `a` and `b` are picked as patterns. The block's copy shows whether the block is carried
  // along as well.
  quilt().curpats = {a, b};
  ASSERT_TRUE(Open());
  // Modify is hidden when the selection holds more than one item.
  EXPECT_FALSE(repeat->FindChildWidget("Repeat.modify.but")->IsVisible());
  Grid(2, 1, 6, 1, 0);
  repeat->DoneClick(nullptr);
  EXPECT_EQ(Shown(), "QEditMainPattern");
  ASSERT_EQ(quilt().patterns.size(), 4u);
  ASSERT_EQ(quilt().blocks.size(), 2u);
  // Each pattern copy sits one column, 6 in, right of its source: (0, 0) goes to (6, 0) and (2, 0)
  // to (8, 0).
  EXPECT_EQ(quilt().patterns[2]->offset, Point(6, 0));
  EXPECT_EQ(quilt().patterns[3]->offset, Point(8, 0));
  // Brings the block copy's bounds up to date before minx is read.
  quilt().blocks[1]->CalcTrans(0);
  EXPECT_NEAR(quilt().blocks[1]->minx, 6.0f, 1e-4f);
}

TEST_F(RepeatTest, PreviewDrawsARedCopyWhereFinishedPutsIt) {
  // A two-inch line centred at (5, 5).
  quilt().Add(quilttest::Outline<PatternManager>({{-1, 0}, {1, 0}}, {5, 5}));
  ASSERT_TRUE(Open());
  view->dpi = 20;
  view->startx = view->starty = 0;
  view->CalcEndAndViewpoints();
  // Negative row spacing runs upward, so row 1 is at y = 9. Rule 1 keeps cells (0,0), (2,0) and
  // (1,1), centred at (5, 5), (17, 5) and (11, 9).
  Grid(3, 2, 6, -4, 1);
  viewtest::Probe::Fill(Color(255, 255, 255));
  view->Update();
  auto red = [&](float x, float y) {
    const Color c = viewtest::Probe::PixelAt(view->ScreenX(x), view->ScreenY(y));
    // A preview pixel must be pure red. Anything else, including the white background, fails.
    return c.GetR() == 255 && c.GetG() == 0 && c.GetB() == 0;
  };
  // Cells (0,0), (2,0) and (1,1); centre marks sit on the centres, so probe
  // half an inch along each copy.
  for (const Point& cell : {Point(5.5f, 5), Point(17.5f, 5), Point(11.5f, 9)}) EXPECT_TRUE(red(cell.x, cell.y));
  // The same probes at the three thinned-out cells must find no red.
  for (const Point& cell : {Point(11.5f, 5), Point(5.5f, 9), Point(17.5f, 9)}) EXPECT_FALSE(red(cell.x, cell.y));
}

// Each copy is drawn over the View's kept picture: a grid grown, shrunk,
// moved apart, thinned or mirrored must look as a full drawing does, and a
// mirrored row leaves the pattern itself as it was.
TEST_F(RepeatTest, EachChangeOfTheGridLeavesTheViewAsAFullDrawingWould) {
  // The item whose copies are redrawn. The second pattern and the block give other items to draw
  // over.
  PatternManagerPtr p = quilttest::Outline<PatternManager>({{-1, 0}, {1, 0.5f}, {0, 1}}, {5, 5});
  quilt().Add(p);
  quilt().Add(quilttest::SquarePattern({20, 3}, 2));
  quilt().Add(quilttest::SquareBlock({14, 14}, 3));
  quilt().curpats = {p};
  quilt().curblocks.clear();
  ASSERT_TRUE(Open());
  view->dpi = 20;
  view->startx = view->starty = 0;
  view->CalcEndAndViewpoints();
  Grid(2, 2, 4, -3, 0);
  view->Update();
  // Bounds taken once before the changes. They must stay unchanged through every change below.
  p->CalcTrans(0);
  const float minx = p->minx, maxx = p->maxx, miny = p->miny;
  const struct {
    const char* what;
    std::function<void()> change;
  } changes[] = {
      {"a column more", [&] { repeat->horrepeat = 3; }},
      {"a row more", [&] { repeat->vertrepeat = 3; }},
      {"the columns apart", [&] { repeat->hordist = 5; }},
      {"thinned", [&] { repeat->checkboard = 1; }},
      {"odd rows mirrored", [&] { repeat->flipx2 = repeat->flipy2 = true; }},
      {"even rows mirrored", [&] { repeat->flipx1 = true; }},
      {"a column less", [&] { repeat->horrepeat = 2; }},
  };
  for (const auto& c : changes) {
    c.change();
    // Each change must leave the screen as a full redraw of the grid would.
    EXPECT_TRUE(testsupport::RedrawnAsAFullDrawing(*view)) << c.what;
    p->CalcTrans(0);
    // Mirrored rows are drawn on the copies only. The item keeps no flip and the same bounds.
    EXPECT_FALSE(p->flipx || p->flipy) << c.what;
    EXPECT_EQ(p->minx, minx) << c.what;
    EXPECT_EQ(p->maxx, maxx) << c.what;
    EXPECT_EQ(p->miny, miny) << c.what;
  }
}

TEST_F(RepeatTest, ModifyAndBackKeepsTheGridAndTheFlips) {
  PatternManagerPtr p = quilttest::SquarePattern({0, 0}, 1);
  quilt().Add(p);
  ASSERT_TRUE(Open());
  Grid(3, 2, 5, 4, 1);
  // Mirrors row 0, the row the item itself sits in.
  repeat->flipx1 = true;
  repeat->ModifyClick(nullptr);
  ASSERT_EQ(Shown(), "QScaler");
  // QScaler gets the item mirrored as row 0 looks in the preview.
  EXPECT_TRUE(p->flipx) << "mirrored as the preview shows row 0";
  QScaler* scaler = dynamic_cast<QScaler*>(Glob::ifmgr->GetScreen("QScaler").get());
  scaler->FinishedClick(nullptr);
  ASSERT_EQ(Shown(), "Repeat");
  // Finishing in QScaler brings Repeat back with the item unmirrored and every grid setting as it
  // was.
  EXPECT_FALSE(p->flipx);
  EXPECT_EQ(repeat->horrepeat, 3);
  EXPECT_EQ(repeat->vertrepeat, 2);
  EXPECT_EQ(repeat->hordist, 5.0f);
  EXPECT_EQ(repeat->checkboard, 1);
  EXPECT_TRUE(repeat->flipx1);
  // The values passed for the round trip are read back as -1 once Repeat has returned.
  for (const char* key : {"flipx1", "repeatmodify", "noautofit"}) EXPECT_EQ(Glob::ifmgr->GetAlll(key), -1) << key;
}

TEST_F(RepeatTest, DraggingTheColumnsOverToTheOtherSide) {
  quilt().Add(quilttest::SquarePattern({10, 10}, 1));
  ASSERT_TRUE(Open());
  // Unlocks the zoom for the drag.
  Glob::app->SetInt("zoomlock", -1);
  // Makes the column count the value a horizontal drag changes.
  repeat->HorizontalRepeatClick(nullptr);
  repeat->horrepeat = 3;
  repeat->hordist = 2;
  SDL_MouseButtonEvent down{};
  down.x = 400;
  repeat->mouseDown = true;
  repeat->mouseDownX = 400;
  repeat->mouseDownY = 300;
  // The press is at x = 400. Motion is measured from the stored press point.
  repeat->OnMouseButtonDown(&down);
  std::vector<int> counts;
  std::vector<bool> negative;
  // Drags left in 50-pixel steps, up to 250 pixels from the press.
  for (int dx : {0, -50, -100, -150, -200, -250}) {
    SDL_MouseMotionEvent m{};
    m.x = Uint16(400 + dx);
    m.y = 300;
    repeat->OnMouseMotion(&m);
    counts.push_back(repeat->horrepeat);
    negative.push_back(repeat->hordist < 0);
  }
  // Moving left lowers the count to one and holds it there. Past that, the spacing turns negative
  // and the count grows again on the other side.
  EXPECT_EQ(counts, std::vector<int>({3, 2, 1, 1, 1, 2}));
  EXPECT_EQ(negative, std::vector<bool>({false, false, false, false, true, true}));
}

TEST_F(RepeatTest, ADragWithoutAStepLeavesTheCount) {
  quilt().Add(quilttest::SquarePattern({10, 10}, 1));
  ASSERT_TRUE(Open());
  repeat->VerticalRepeatClick(nullptr);
  // With zero row spacing a vertical drag has no step, so a 200-pixel drag must not change the
  // count.
  repeat->vertdist = 0;
  repeat->vertrepeat = 2;
  repeat->mouseDown = true;
  repeat->mouseDownX = repeat->mouseDownY = 300;
  repeat->OnMouseButtonDown(nullptr);
  SDL_MouseMotionEvent m{};
  m.x = 300;
  m.y = 500;
  repeat->OnMouseMotion(&m);
  EXPECT_EQ(repeat->vertrepeat, 2);
}

TEST_F(RepeatTest, KeypadAndKeysOnTheCounts) {
  quilt().Add(quilttest::SquarePattern({10, 10}, 1));
  ASSERT_TRUE(Open());
  // Makes the keypad and the plus and minus keys work on the column count.
  repeat->HorizontalRepeatClick(nullptr);
  EXPECT_FALSE(repeat->signchange);
  // 2.9 is cut to 2. 0.5 below it would give no copies and is refused, so the count stays at 2.
  repeat->OnViewKeypadEnter(2.9f);
  EXPECT_EQ(repeat->horrepeat, 2);
  repeat->OnViewKeypadEnter(0.5f);
  EXPECT_EQ(repeat->horrepeat, 2);
  // From 2, two presses of minus end at 1: the count goes no lower.
  repeat->OnMinusClick();
  repeat->OnMinusClick();
  EXPECT_EQ(repeat->horrepeat, 1);
  // On a count, plus/minus leaves the spacing's sign alone.
  repeat->OnPlusMinusClick();
  EXPECT_GT(repeat->hordist, 0);
  // Choosing the spacing field turns on sign changes, so the next plus/minus flips hordist.
  repeat->HorizontalDistanceClick(nullptr);
  EXPECT_TRUE(repeat->signchange);
  const std::string total = repeat->GetTextWidget("Repeat.horizontaltotal.label");
  repeat->OnPlusMinusClick();
  EXPECT_LT(repeat->hordist, 0);
  // The total width label shows the same text after the sign flip.
  EXPECT_EQ(repeat->GetTextWidget("Repeat.horizontaltotal.label"), total);
}

// Copies whose points would pass five million are refused, however the
// count is asked for.
TEST_F(RepeatTest, CountsThatWouldExhaustMemoryAreRefused) {
  PatternManagerPtr big(new PatternManager);
  // One list of 100,000 points, so the limit is reached at a small count.
  big->AddNewPointList();
  for (int i = 0; i < 100000; ++i) big->AddPoint(i * 0.001f, (i % 2) * 0.01f);
  quilt().Add(big);
  ASSERT_TRUE(Open());
  repeat->HorizontalRepeatClick(nullptr);
  testing::internal::CaptureStdout();
  // An absurd keypad value is refused, and the count stays at 1.
  repeat->OnViewKeypadEnter(1e30f);
  EXPECT_EQ(repeat->horrepeat, 1);
  // 51 cells give 50 copies of 100,000 points: 5,000,000, not past the limit.
  repeat->OnViewKeypadEnter(51);
  EXPECT_EQ(repeat->horrepeat, 51);
  // 52 cells would give 5,100,000 copied points, so plus is refused and the limit message is
  // printed.
  repeat->OnPlusClick();
  EXPECT_EQ(repeat->horrepeat, 51);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("SIZE LIMIT REACHED!"), std::string::npos);
}

TEST_F(RepeatTest, BackAsksOnlyWhenCopiesWouldBeLost) {
  quilt().Add(quilttest::SquarePattern({10, 10}, 1));
  ASSERT_TRUE(Open());
  // Two columns means an unfinished copy exists, so Back has to ask.
  repeat->horrepeat = 2;
  ScriptedAnswers::Script("MBSureExit", "No");
  repeat->BackClick(nullptr);
  EXPECT_EQ(Shown(), "Repeat");
  ScriptedAnswers::Script("MBSureExit", "Yes");
  repeat->BackClick(nullptr);
  // Yes leaves without copies and with the selection cleared, back at the pattern editor.
  EXPECT_EQ(Shown(), "QEditMainPattern");
  EXPECT_EQ(quilt().patterns.size(), 1u);
  EXPECT_TRUE(quilt().curpats.empty());
}

}  // namespace
