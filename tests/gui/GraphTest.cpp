/*
 * Tests the Graph widget as placed on the path-pattern screen. It keeps a grid of one curve sample
 * per pixel column, edited by dragging, and a line of points rebuilt from that grid when the
 * button is released. The fixture builds the graph on the board, records every sigChange emission
 * and updates the board so the first curve is drawn. The checks cover conversion between screen
 * pixels and curve units, the blend around a touched column, edge columns, the release that marks
 * the graph modified and notifies the owner, resampling the line back into the grid, and the
 * colours drawn.
 */
#include <gtest/gtest.h>

#include <vector>

#include "BoardFixture.h"
#include "gui/widgets/Graph.h"

namespace {

using entities::Point;
using gui::core::Rect;
using gui::widgets::Graph;
using guitest::BoardFixture;

// The path-pattern screen's graph: 594 x 209 at (22, 100) on the board.
const int X0 = 22, Y0 = 100, W = 594, H = 209;

class GraphTest : public BoardFixture {
 protected:
  void SetUp() override {
    BoardFixture::SetUp();
    graph = new Graph(board.get(), "Graph", Rect(X0, Y0, W, H));
    graph->sigChange.connect(this, &GraphTest::Changed);
    board->Update();
  }
  // Records which graph changed so tests can count and compare the notifications.
  bool Changed(Graph* g) {
    changes.push_back(g);
    return true;
  }
  Graph* graph = nullptr;
  std::vector<Graph*> changes;
};

TEST_F(GraphTest, NewCurveIsFlatThroughTheMiddle) {
  // DpiX equals the width, so 594 pixels span one x unit. DpiY is H / 2 = 104.5, so the height
  // spans two y units and the flat start sits at y = 1.
  ASSERT_EQ(594u, graph->grid.size());
  EXPECT_FLOAT_EQ(594, graph->GetDpiX());
  EXPECT_FLOAT_EQ(104.5f, graph->GetDpiY());
  for (const Point& p : graph->grid) EXPECT_FLOAT_EQ(1, p.y);
  // The last column lies at 593/594, not at 1.
  EXPECT_FLOAT_EQ(593.0f / 594.0f, graph->grid.back().x);
  // The line has two more points than the grid: a repeated start at (0, 1) and an end at x = 1. So
  // line index i + 1 holds grid column i.
  ASSERT_EQ(596u, graph->line.size());
  EXPECT_EQ(Point(0, 1), graph->line[0]);
  EXPECT_EQ(Point(0, 1), graph->line[1]);
  EXPECT_EQ(Point(1, 1), graph->line[595]);
  EXPECT_EQ(TransitionType::Continuous, graph->line.TransType());
  EXPECT_FALSE(graph->IsModified());
}

TEST_F(GraphTest, ScreenAndCurveUnitsConvertBothWays) {
  EXPECT_FLOAT_EQ(0, graph->InchY(Y0 + H));
  EXPECT_FLOAT_EQ(2, graph->InchY(Y0));
  EXPECT_FLOAT_EQ(0.5f, graph->InchX(X0 + 297));
  EXPECT_EQ(X0 + 297, graph->ScreenX(0.5f));
  // ScreenY(1) subtracts 1 * 104.5 from the bottom edge, giving 105 after rounding.
  EXPECT_EQ(Y0 + H - 105, graph->ScreenY(1));  // 104.5 rounds away from zero
}

TEST_F(GraphTest, TouchBlendsFourNeighboursOnEachSide) {
  const float v = graph->InchY(Y0 + 20);
  Move(*graph, X0 + 100, Y0 + 20);
  // Touching column 100 sets it to v. Columns 96 to 104 move toward v in steps of 0.2, and columns
  // 95 and 105 stay at 1. For example, column 97 gets 0.4v + 0.6.
  const float expected[] = {1, 0.2f * v + 0.8f, 0.4f * v + 0.6f, 0.6f * v + 0.4f, 0.8f * v + 0.2f, v,
                            0.8f * v + 0.2f, 0.6f * v + 0.4f, 0.4f * v + 0.6f, 0.2f * v + 0.8f, 1};
  for (int i = 0; i < 11; ++i) EXPECT_FLOAT_EQ(expected[i], graph->grid[95 + i].y) << 95 + i;
  EXPECT_FALSE(graph->IsModified());
  EXPECT_FLOAT_EQ(1, graph->line[101].y);  // the line waits for the release
}

TEST_F(GraphTest, TouchNearTheEndBlendsOnlyExistingNeighbours) {
  Move(*graph, X0 + 2, Y0);
  // A touch at column 2 blends only the columns that exist, so 0 to 6 change and 7 keeps 1. At the
  // last column only the four columns to its left change, leaving W - 6 at 1.
  for (int i = 0; i <= 6; ++i) EXPECT_NE(1.0f, graph->grid[i].y) << i;
  EXPECT_FLOAT_EQ(1, graph->grid[7].y);
  Move(*graph, X0 + W - 1, Y0);
  EXPECT_FLOAT_EQ(2, graph->grid[W - 1].y);
  EXPECT_FLOAT_EQ(1, graph->grid[W - 6].y);
}

TEST_F(GraphTest, ColumnZeroAndColumnsPastTheEndAreNotEditedButRedraw) {
  // X0 is column 0, while X0 + W and X0 - 5 lie outside the grid. None of them edits the grid, but
  // each move still counts one more draw.
  for (int x : {X0, X0 + W, X0 - 5}) {
    const int draws = Draws();
    Move(*graph, x, Y0);
    EXPECT_EQ(draws + 1, Draws()) << x;
  }
  for (const Point& p : graph->grid) EXPECT_FLOAT_EQ(1, p.y);
  Move(*graph, X0 + 50, Y0, 0);  // no button held
  EXPECT_FLOAT_EQ(1, graph->grid[50].y);
}

TEST_F(GraphTest, ReleaseRebuildsTheLineAndTellsTheOwner) {
  // A press and release at the same point are both reported as handled.
  EXPECT_TRUE(Press(*graph, X0 + 10, Y0 + 10));
  EXPECT_TRUE(Release(*graph, X0 + 10, Y0 + 10));
  EXPECT_TRUE(graph->IsModified());
  // The owner is told exactly once.
  EXPECT_EQ((std::vector<Graph*>{graph}), changes);
  Move(*graph, X0 + 300, Y0);
  Release(*graph, X0 + 300, Y0);
  // Grid column 300 is line index 301 because of the repeated start point.
  EXPECT_FLOAT_EQ(2, graph->line[301].y);
  // Init flattens the curve again and clears the modified flag.
  graph->Init();
  EXPECT_FALSE(graph->IsModified());
  EXPECT_FLOAT_EQ(1, graph->line[301].y);
}

TEST_F(GraphTest, LineToGridSamplesEveryColumnTheCurveCovers) {
  // LineToGrid keeps only the columns whose x lies within the line's last x. 297/594 = 0.5, so
  // columns 0 to 297 give 298 samples.
  graph->line.ps = {Point(0, 0.5f), Point(0.5f, 1.5f)};
  graph->LineToGrid();
  ASSERT_EQ(298u, graph->grid.size());  // columns 0 to 297 lie within x <= 0.5
  EXPECT_NEAR(0.5f, graph->grid[0].y, 1e-4);
  // The line rises 1 unit over 0.5, a slope of 2, and column 200 sits at x = 200/594.
  EXPECT_NEAR(0.5f + 2 * 200.0f / 594, graph->grid[200].y, 1e-3);
  graph->line.ps = {Point(0, 1), Point(0.1f, 1), Point(0.2f, 0.5f), Point(1, 0.5f)};
  graph->LineToGrid();
  ASSERT_EQ(594u, graph->grid.size());
  // Column 400 (x about 0.67) lies on the flat 0.5 stretch, and column 30 (x about 0.05) on the
  // flat 1 stretch.
  EXPECT_NEAR(0.5f, graph->grid[400].y, 1e-4);
  EXPECT_NEAR(1, graph->grid[30].y, 1e-4);
}

TEST_F(GraphTest, DrawsTheCurveInRedOnWhite) {
  const int y = graph->ScreenY(1);
  EXPECT_EQ(Color(255, 0, 0).GetUint32(), PixelAt(X0 + 100, y).GetUint32());
  EXPECT_EQ(Color(255, 255, 255).GetUint32(), PixelAt(X0 + 100, y - 5).GetUint32());
  EXPECT_EQ(Color(255, 255, 255).GetUint32(), PixelAt(X0 + 100, y + 5).GetUint32());
  const Rect drawn = Drawn(Rect(X0, Y0, W, H), Color(255, 255, 255));
  EXPECT_EQ(X0, drawn.x);
  EXPECT_EQ(y, drawn.y);
  // The curve band starts at the graph's left edge and at ScreenY(1).
  EXPECT_EQ(2, drawn.h);  // the plain line and the one shifted down
}

}  // namespace
