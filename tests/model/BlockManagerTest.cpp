#include <gtest/gtest.h>

#include <sstream>

#include "entities/Shapes.h"
#include "model/BlockManager.h"
#include "model/StreamTestSupport.h"

using entities::Point;
using namespace modeltest;

namespace {

int ReadRecord(BlockManager& block, const std::string& bytes) {
  std::stringstream in(bytes);
  return block.ReadStreamForQuilt(in);
}

std::string Record(BlockManager& block) {
  std::stringstream out;
  EXPECT_EQ(0, block.WriteStreamForQuilt(out));
  return out.str();
}

void AddOutline(PointManager& pm, std::initializer_list<Point> outline) {
  for (const Point& p : outline) pm.AddPoint(p);
}

// The square (1,1)-(3,3) of the golden record, centred with its offset at (2,2).
BlockManager GoldenBlock() {
  BlockManager block;
  AddOutline(block, {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}, {-1, -1}});
  block.SetOffset(2, 2, false);
  block.SetName("Blk");
  block.SetIName("55");
  return block;
}

PatternManager OutlineOnly(std::initializer_list<Point> points) {
  PatternManager pm;
  AddOutline(pm, points);
  pm.CalcTrans(0);
  return pm;
}

TEST(BlockRecord, WritesTheGoldenBytes) {
  BlockManager block = GoldenBlock();
  EXPECT_EQ(Fixture("block_record.bin"), Record(block));
}

TEST(BlockRecord, ReadsTheGoldenRecordInPlace) {
  BlockManager block;
  ASSERT_EQ(0, ReadRecord(block, Fixture("block_record.bin")));
  EXPECT_EQ("Blk", block.GetName());
  EXPECT_EQ("55", block.iname);
  EXPECT_EQ(2, block.GetOffset().x);
  EXPECT_EQ(2, block.GetOffset().y);
  EXPECT_EQ(-1, block.points.at(0)[0].x);
  EXPECT_TRUE(block.IsClosed());
  EXPECT_FLOAT_EQ(1, block.pointstran[0][0].x);
}

TEST(BlockRecord, RoundTripOfATransformedBlock) {
  BlockManager block;
  AddOutline(block, {{0, 0}, {2, 0}, {2, 1}, {0, 0}});
  block.SetScale(2, false);
  block.SetRotation(0.5f, false);
  block.SetOffset(10, 10, false);
  block.SetName("  spaced  ");
  block.AddNewPointList(TransitionType::TieOff);
  AddOutline(block, {{5, 5}, {6, 6}});  // only the first list is stored
  block.CalcTrans(0);
  PointList placed = block.pointstran[0];
  BlockManager back;
  ASSERT_EQ(0, ReadRecord(back, Record(block)));
  back.CalcTrans(0);
  ASSERT_EQ(1u, back.pointstran.size());
  ASSERT_EQ(placed.size(), back.pointstran[0].size());
  for (unsigned i = 0; i < placed.size(); i++) {
    EXPECT_NEAR(placed[i].x, back.pointstran[0][i].x, 1e-4);
    EXPECT_NEAR(placed[i].y, back.pointstran[0][i].y, 1e-4);
  }
  EXPECT_EQ(1, back.GetScale());
  EXPECT_EQ(0, back.GetRotation());
  EXPECT_EQ("spaced", back.GetName());
  EXPECT_EQ(block.iname, back.iname);
}

TEST(BlockRecord, EmptyAndRepeatedPoints) {
  BlockManager block;
  ASSERT_EQ(0, ReadRecord(block, U32(0) + U32(0) + U32(0)));
  EXPECT_TRUE(block.points.empty());
  EXPECT_EQ(0, block.GetOffset().x);
  float pts[] = {0, 0, 0.0005f, 0, 1, 1};
  BlockManager repeats;
  ASSERT_EQ(0, ReadRecord(repeats, U32(3) + std::string(reinterpret_cast<char*>(pts), 24) + U32(0) + U32(0)));
  EXPECT_EQ(2u, repeats.NumOfPoints());
  BlockManager empty;
  std::stringstream out;
  EXPECT_EQ(-1, empty.WriteStreamForQuilt(out));
  EXPECT_TRUE(out.str().empty());
}

// A record holds names of at most 126 bytes; the writer cuts longer ones so
// that the quilt it belongs to can still be read.
TEST(BlockRecord, LongNamesAreCutToWhatTheReaderTakes) {
  BlockManager block = GoldenBlock();
  block.SetName(std::string(200, 'n'));
  block.SetIName(std::string(130, '7'));
  BlockManager back;
  ASSERT_EQ(0, ReadRecord(back, Record(block)));
  EXPECT_EQ(std::string(126, 'n'), back.GetName());
  EXPECT_EQ(std::string(126, '7'), back.iname);
  std::string longname = U32(0) + U32(127) + std::string(127, 'n') + U32(0);
  EXPECT_EQ(-1, ReadRecord(back, longname));
}

TEST(BlockRecord, DamagedCopiesOfAValidRecord) {
  const std::string valid = Fixture("block_record.bin");
  FeedDamagedCopies(valid, [](const std::string& bytes) {
    BlockManager block;
    return ReadRecord(block, bytes);
  });
  testing::internal::CaptureStdout();
  for (size_t at : {size_t(0), size_t(44), size_t(51)}) {  // point count, name and iname lengths
    std::string oversized = valid;
    std::memcpy(&oversized[at], "\xff\xff\xff\x0f", 4);
    BlockManager block;
    EXPECT_EQ(-1, ReadRecord(block, oversized)) << at;
  }
  testing::internal::GetCapturedStdout();
}

TEST(BlockManager, SnapPoints) {
  BlockManager square = GoldenBlock();
  EXPECT_EQ(10u, square.GetSnapPoints().size());  // 5 points, centre, 4 midpoints

  BlockManager dense;
  for (int i = 0; i < 51; i++) dense.AddPoint(float(i), float(i % 2));
  PointList snaps = dense.GetSnapPoints();
  EXPECT_EQ(27u, snaps.size());  // 26 thinned points and the centre
  EXPECT_EQ(50, snaps[25].x);
}

TEST(BlockManager, PercentInside) {
  BlockManager square = GoldenBlock();  // (1,1)-(3,3)
  PatternManager inside = OutlineOnly({{1.5f, 1.5f}, {2.5f, 2.5f}, {2, 1.5f}});
  EXPECT_EQ(100, square.PercentInside(&inside));
  PatternManager twoofthree = OutlineOnly({{1.5f, 1.5f}, {2.5f, 2.5f}, {8, 8}});
  EXPECT_EQ(66, square.PercentInside(&twoofthree));
  PatternManager none;
  EXPECT_EQ(0, square.PercentInside(&none));

  BlockManager open;
  AddOutline(open, {{0, 0}, {5, 0}, {5, 5}});
  EXPECT_EQ(0, open.PercentInside(&inside));
}

TEST(BlockManager, QuadTreeInsideTest) {
  BlockManager tri;
  AddOutline(tri, {{0, 0}, {10, 0}, {0, 10}, {0, 0}});
  EXPECT_TRUE(tri.IsPointInsideQuadTree(Point(2, 2), false));
  EXPECT_FALSE(tri.IsPointInsideQuadTree(Point(8, 8), false));
  EXPECT_FALSE(tri.IsPointInsideQuadTree(Point(11, 1), true));
  EXPECT_TRUE(tri.IsPointInsideQuadTree(Point(0, 5), false));  // on the box edge and the outline
  // Near the diagonal the quick answer is the cell's; the exact one follows the outline.
  int differing = 0;
  for (float x = 4.0f; x < 6.0f; x += 0.013f) {
    Point p(x, 10.0f - x + 0.02f);
    EXPECT_FALSE(tri.IsPointInsideQuadTree(p, false));
    if (tri.IsPointInsideQuadTree(p, true)) differing++;
  }
  EXPECT_GT(differing, 0);

  BlockManager open;
  AddOutline(open, {{0, 0}, {5, 0}, {5, 5}});
  EXPECT_FALSE(open.IsPointInsideQuadTree(Point(4, 1), false));
}

// Every cell of the tree holds what the exact test says of the cell's centre,
// the grid of centres stepped from the corner cell as the tree is built:
// outlines of many points, with edges and corners on the centres' rows.
TEST(BlockManager, QuadTreeCellsAnswerAsTheExactTest) {
  PointList comb;  // teeth one cell wide; their tips and gaps lie on centre rows
  for (int tooth = 0; tooth < 16; ++tooth) {
    comb.push_back(Point(tooth * 4.f, 0));
    comb.push_back(Point(tooth * 4.f, 62.5f));
    comb.push_back(Point(tooth * 4.f + 2, 62.5f));
    comb.push_back(Point(tooth * 4.f + 2, 0.5f));
  }
  comb.push_back(Point(64, 0.5f));
  comb.push_back(Point(64, -1));
  comb.push_back(Point(0, -1));
  comb.push_back(Point(0, 0));
  PointList square;
  for (const Point& p : {Point(-3, 2), Point(2, 2), Point(2, 7), Point(-3, 7), Point(-3, 2)}) square.push_back(p);
  for (const PointList& outline : {shapes::JaggedFlower(20000, 9, 0.004), comb, square}) {
    BlockManager block;
    for (const Point& p : outline.ps) block.AddPoint(p);
    block.IsPointInsideQuadTree(Point(0, 0), true);  // builds the tree
    const containers::PointInsideQuadTree* corner = block.piqt.FindQuadTree(Point(block.minx, block.miny));
    ASSERT_NE(nullptr, corner);
    float x = corner->center.x;
    for (int i = 0; i < 64; ++i, x += corner->Width()) {
      float y = corner->center.y;
      for (int j = 0; j < 64; ++j, y += corner->Height()) {
        const Point p(x, y);
        ASSERT_EQ(block.pointstran[0].IsPointInside(p), block.IsPointInsideQuadTree(p, true)) << p.ToStr();
      }
    }
  }
}

// Marking the outline in the tree samples each segment per cell; a block far
// wider than high (from a damaged record) must not need billions of samples.
TEST(BlockManager, QuadTreeOverAVeryThinOutlineIsBuiltQuickly) {
  BlockManager thin;
  AddOutline(thin, {{0, 0}, {1e12f, 0.5f}, {0, 1}, {0, 0}});
  EXPECT_TRUE(thin.IsPointInsideQuadTree(Point(9e11f, 0.5f), false));
  EXPECT_FALSE(thin.IsPointInsideQuadTree(Point(9e11f, 0.7f), false));
  PatternManager probe = OutlineOnly({{9e11f, 0.5f}, {9e11f, 0.7f}});
  EXPECT_EQ(50, thin.PercentInside(&probe));
}

TEST(BlockManager, DuplicateOfAClosedBlock) {
  BlockManager source = GoldenBlock();
  source.nosewzone = true;
  BlockManager dup(&source, 5, 0);
  EXPECT_FALSE(dup.nosewzone);
  EXPECT_NE(source.iname, dup.iname);
  EXPECT_EQ("Blk", dup.GetName());
  EXPECT_EQ(7, dup.GetOffset().x);
  EXPECT_TRUE(dup.IsClosed());

  BlockManager open;
  AddOutline(open, {{0, 0}, {5, 0}, {5, 5}});
  BlockManager none(&open, 1, 1);
  EXPECT_TRUE(none.points.empty());
  BlockManager missing(nullptr, 1, 1);
  EXPECT_TRUE(missing.points.empty());
}

}  // namespace
