/*
 * Tests PointInsideQuadTree. Generate splits a rectangle into four quads level by level down to
 * depth 0, and each quad points back to its node through parent. FindQuadTree descends from the
 * root to the leaf holding a point, and AddLine sets containsline on leaves along a segment and on
 * their neighbours. Clean, FreeChildren, copying and assignment reset, prune or duplicate the
 * tree. The UnitTree fixture uses depth 6 over a side of 64, so its 64 × 64 leaves are unit
 * squares.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <set>
#include <utility>

#include "containers/QuadTree.h"

using containers::PointInsideQuadTree;
using entities::Point;

namespace {

// Fields follow Generate's argument order: minx, maxx, miny, maxy.
struct Rect {
  float minx, maxx, miny, maxy;
};

// A leaf is expected at depth 0 with exactly these bounds.
void ExpectCell(const PointInsideQuadTree* leaf, Rect r) {
  ASSERT_NE(nullptr, leaf);
  EXPECT_EQ(0, leaf->depth);
  EXPECT_EQ(r.minx, leaf->minx);
  EXPECT_EQ(r.maxx, leaf->maxx);
  EXPECT_EQ(r.miny, leaf->miny);
  EXPECT_EQ(r.maxy, leaf->maxy);
}

// Unit leaves over (0, 64) x (0, 64): leaf (column, row) has its lower-left
// corner at (column, row).
class UnitTree : public testing::Test {
protected:
  PointInsideQuadTree root;
  void SetUp() override { root.Generate(0, 64, 0, 64, 6); }

  // Probes each of the 4096 leaves at its centre and collects those marked containsline.
  std::set<std::pair<int, int>> MarkedCells() {
    std::set<std::pair<int, int>> marked;
    for (int col = 0; col < 64; ++col)
      for (int row = 0; row < 64; ++row)
        if (root.FindQuadTree(Point(col + 0.5f, row + 0.5f))->containsline) marked.insert({col, row});
    return marked;
  }
};

TEST_F(UnitTree, DescentFindsTheLeafHoldingThePoint) {
  const struct {
    Point p;
    Rect cell;
  } cases[] = {
      {{0.5f, 0.5f}, {0, 1, 0, 1}},
      {{64, 64}, {63, 64, 63, 64}},
      {{32, 32}, {32, 33, 32, 33}},  // on both dividing lines: larger x and y win
      {{0, 0}, {0, 1, 0, 1}},
      {{40.2f, 3.7f}, {40, 41, 3, 4}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.p.ToStr());
    ExpectCell(root.FindQuadTree(c.p), c.cell);
  }
  // A point on x = 32 goes to the right half.
  EXPECT_EQ(32, root.FindQuadTree(Point(32, 10))->minx);
  EXPECT_TRUE(root.FindQuadTree(Point(0.5f, 0.5f))->center == Point(0.5f, 0.5f));
}

TEST_F(UnitTree, PointsOutsideTheTreeFindNothing) {
  // 64 itself is inside, so a point only just past either edge gets nullptr.
  const Point outside[] = {{64.01f, 1}, {-0.01f, 1}, {1, 64.5f}, {1, -3}};
  for (const Point& p : outside) EXPECT_EQ(nullptr, root.FindQuadTree(p)) << p.ToStr();
}

TEST_F(UnitTree, NotANumberIsReportedAndFindsNothing) {
  testing::internal::CaptureStdout();
  // NaN fails every comparison, so descent stops at depth 6, printing both messages and returning
  // nullptr.
  EXPECT_EQ(nullptr, root.FindQuadTree(Point(std::numeric_limits<float>::quiet_NaN(), 3)));
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(std::string::npos, out.find("Unable to determine which quad to follow, curdepth: 6\n"));
  EXPECT_NE(std::string::npos, out.find("current search depth did not obtain 0"));
}

TEST_F(UnitTree, LayoutAndParentLinks) {
  EXPECT_EQ(6, root.depth);
  ASSERT_EQ(4u, root.quads.size());
  // Child order is upper right, upper left, lower left, lower right.
  const Rect children[] = {{32, 64, 32, 64}, {0, 32, 32, 64}, {0, 32, 0, 32}, {32, 64, 0, 32}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(children[i].minx, root.quads[i].minx) << i;
    EXPECT_EQ(children[i].miny, root.quads[i].miny) << i;
    EXPECT_EQ(&root, root.quads[i].parent);
  }
  PointInsideQuadTree* leaf = root.FindQuadTree(Point(10, 50));
  EXPECT_EQ(&root, leaf->GetRoot());
  // Six parent links lead from a leaf at depth 0 back to the root at depth 6.
  EXPECT_EQ(&root, leaf->parent->parent->parent->parent->parent->parent);
  // Searching from a leaf starts at the root.
  ExpectCell(leaf->FindQuadTree(Point(60.5f, 1.5f)), {60, 61, 1, 2});
  EXPECT_EQ(1, leaf->Width());
  EXPECT_EQ(1, leaf->Height());
}

TEST_F(UnitTree, AddLineMarksTheCrossedLeavesAndTheirNeighbours) {
  // The segment crosses leaves 0 to 10 of row 0. Neighbours add column 11 on the right and row 1
  // above, and the row below would be -1, outside the tree.
  root.AddLine(Point(0.5f, 0.5f), Point(10.5f, 0.5f));
  std::set<std::pair<int, int>> expected;
  for (int col = 0; col <= 11; ++col) expected.insert({col, 0});
  for (int col = 0; col <= 10; ++col) expected.insert({col, 1});
  EXPECT_EQ(expected, MarkedCells());
}

TEST_F(UnitTree, AddLineAlongADiagonalLeavesNoGap) {
  root.AddLine(Point(2.5f, 2.5f), Point(20.5f, 11.5f));
  std::set<std::pair<int, int>> marked = MarkedCells();
  // 1001 samples along the segment must each fall in a marked leaf.
  for (float t = 0; t <= 1; t += 0.001f) {
    Point p = Point(2.5f, 2.5f) + (Point(20.5f, 11.5f) - Point(2.5f, 2.5f)) * t;
    EXPECT_EQ(1u, marked.count({int(p.x), int(p.y)})) << p.ToStr();
  }
  EXPECT_EQ(0u, marked.count({30, 30}));
}

TEST_F(UnitTree, AddLineWithAShortSegmentMarksOnlyTheStart) {
  // Both ends lie in leaf (5, 5), which is marked with its four edge neighbours but not the
  // diagonal ones.
  root.AddLine(Point(5.5f, 5.5f), Point(5.9f, 5.6f));
  std::set<std::pair<int, int>> expected = {{5, 5}, {6, 5}, {4, 5}, {5, 6}, {5, 4}};
  EXPECT_EQ(expected, MarkedCells());
}

TEST_F(UnitTree, AddLineLeavingTheTreeIsReported) {
  testing::internal::CaptureStdout();
  // A start outside the tree prints a message.
  root.AddLine(Point(-1, 5), Point(3, 5));
  EXPECT_EQ("PointInsideQuadTree::AddLine() Unable to find starting Quad tree\n",
            testing::internal::GetCapturedStdout());
  testing::internal::CaptureStdout();
  // The end at x 66.5 is outside; the message names x 64.5, and leaves crossed before the edge
  // stay marked.
  root.AddLine(Point(62.5f, 5.5f), Point(66.5f, 5.5f));
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(std::string::npos, out.find("PointInsideQuadTree::AddLine() Untable to find quadtree for 64.500000"));
  EXPECT_TRUE(root.FindQuadTree(Point(63.5f, 5.5f))->containsline);
}

TEST_F(UnitTree, CleanReturnsANodeToTheFreshState) {
  root.AddLine(Point(1.5f, 1.5f), Point(9.5f, 1.5f));
  // These flags are set by hand so that Clean can be seen to clear them.
  root.containsline = true;
  root.inside = true;
  root.Clean();
  EXPECT_EQ(0, root.depth);
  EXPECT_TRUE(root.quads.empty());
  EXPECT_FALSE(root.containsline);
  EXPECT_FALSE(root.inside);
  EXPECT_EQ(0, root.maxx);
  EXPECT_TRUE(root.center == Point(0, 0));
  EXPECT_EQ(nullptr, root.FindQuadTree(Point(1, 1)));
  // After Clean all bounds are zero, so only the origin is found, and it is the root itself.
  EXPECT_EQ(&root, root.FindQuadTree(Point(0, 0)));  // the zero rectangle holds the origin
}

TEST_F(UnitTree, CopyAnswersWithItsOwnLeavesAndOutlivesTheSource) {
  root.AddLine(Point(0.5f, 0.5f), Point(10.5f, 0.5f));
  root.FindQuadTree(Point(20.5f, 20.5f))->inside = true;
  // The source is on the heap so that it can be destroyed. Copy and assignment must own their
  // leaves, with parent chains ending at their own root.
  auto source = std::make_unique<PointInsideQuadTree>(root);
  PointInsideQuadTree copy(*source);
  PointInsideQuadTree assigned;
  assigned = *source;
  for (PointInsideQuadTree* tree : {&copy, &assigned}) {
    PointInsideQuadTree* leaf = tree->FindQuadTree(Point(20.5f, 20.5f));
    ASSERT_NE(nullptr, leaf);
    EXPECT_TRUE(leaf->inside);
    EXPECT_EQ(tree, leaf->GetRoot());
    EXPECT_TRUE(tree->FindQuadTree(Point(3.5f, 1.5f))->containsline);
    EXPECT_FALSE(tree->FindQuadTree(Point(3.5f, 2.5f))->containsline);
  }
  source.reset();
  // Building further from a leaf of the copy stays inside the copy.
  copy.FindQuadTree(Point(40.5f, 40.5f))->SetSurroundingContainsLine();
  EXPECT_TRUE(copy.FindQuadTree(Point(41.5f, 40.5f))->containsline);
  EXPECT_FALSE(root.FindQuadTree(Point(41.5f, 40.5f))->containsline);
}

TEST(QuadTreeTest, DepthZeroIsASingleLeaf) {
  PointInsideQuadTree root;
  // At depth 0 the root is the leaf. Its centre is the midpoint of x -2 to 2 and y -1 to 1, and
  // its size is 4 by 2.
  root.Generate(-2, 2, -1, 1, 0);
  EXPECT_EQ(&root, root.FindQuadTree(Point(1.5f, -0.5f)));
  EXPECT_TRUE(root.center == Point(0, 0));
  EXPECT_EQ(4, root.Width());
  EXPECT_EQ(2, root.Height());
}

TEST(QuadTreeTest, FreshNodeAndRegeneration) {
  PointInsideQuadTree root;
  EXPECT_EQ(nullptr, root.parent);
  EXPECT_EQ(0, root.depth);
  EXPECT_FALSE(root.containsline);
  root.Generate(0, 8, 0, 8, 3);
  // Regenerating at depth 2 replaces the depth-3 levels: the root's quads are at depth 1, and
  // theirs have no quads.
  root.Generate(0, 4, 0, 4, 2);
  ASSERT_EQ(4u, root.quads.size());
  EXPECT_EQ(1, root.quads[2].depth);
  EXPECT_EQ(4u, root.quads[2].quads.size());
  EXPECT_EQ(0u, root.quads[2].quads[0].quads.size());
  ExpectCell(root.FindQuadTree(Point(3.5f, 0.5f)), {3, 4, 0, 1});
  root.FreeChildren();
  EXPECT_TRUE(root.quads.empty());
}

TEST(QuadTreeTest, FlatTreeStillMarksAlongTheLine) {
  // A vertical outline gives a box of zero width.
  PointInsideQuadTree root;
  // With x from 5 to 5 every leaf has zero width, yet each row along the line is still found and
  // marked.
  root.Generate(5, 5, 0, 64, 6);
  root.AddLine(Point(5, 0.5f), Point(5, 63.5f));
  for (int row = 0; row < 64; ++row)
    EXPECT_TRUE(root.FindQuadTree(Point(5, row + 0.5f))->containsline) << row;
}

TEST(QuadTreeTest, PrintData) {
  PointInsideQuadTree root;
  root.Generate(0, 2, 0, 1, 1);
  testing::internal::CaptureStdout();
  root.PrintData("r");
  // PrintData prints the label, the bounds, the centre, the depth and the quad count on one line.
  EXPECT_EQ("QuadTree::PrintData(r) min: [0,0]  max: [2,1]  center: [1,0.5]  depth: 1  quads.size(): 4\n",
            testing::internal::GetCapturedStdout());
}

} // namespace
