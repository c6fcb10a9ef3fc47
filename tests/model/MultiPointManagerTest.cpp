/*
 * Tests how QuiltManager keeps its collection on the open quilt from OpenQuiltTest. The tests
 * cover adding and removing patterns and blocks, and selecting by object or iname. They also cover
 * dimensions of the whole quilt and of the selection, rotating, moving and scaling the selection,
 * containment tests, and grouping and ungrouping. Objects come from the QuiltTestSupport helpers.
 * Several tests start a sewing order with StartSewing and check with IsSewing whether a change
 * kept it. Structural changes on the open quilt clear it; selection changes and other quilts leave
 * it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "model/QuiltTestSupport.h"

using entities::Point;
using namespace quilttest;

namespace {

// open() is the quilt under test.
class Collection : public OpenQuiltTest {};

std::vector<std::string> INames(const std::vector<PatternManagerPtr>& patterns) {
  std::vector<std::string> inames;
  // inames in the order of the given patterns.
  for (const PatternManagerPtr& p : patterns) inames.push_back(p->GetIName());
  return inames;
}

TEST_F(Collection, AddSelectsOnlyTheNewObjectOfItsKind) {
  PatternManagerPtr a = SquarePattern(Point(0, 0)), b = SquarePattern(Point(5, 0));
  BlockManagerPtr block = SquareBlock(Point(0, 5));
  // Each Add makes the new object the only current one of its kind. Adding b replaces a in
  // curpats, but the block stays current, and pms keeps all three in add order.
  open().Add(a);
  open().Add(block);
  open().Add(b);
  EXPECT_EQ(std::vector<PatternManagerPtr>({a, b}), open().patterns);
  EXPECT_EQ(std::vector<PatternManagerPtr>({b}), open().curpats);
  EXPECT_EQ(std::vector<BlockManagerPtr>({block}), open().curblocks);
  ASSERT_EQ(3u, open().pms.size());
  EXPECT_EQ(block.get(), open().pms[2]);
}

TEST_F(Collection, AddAndRemoveEmptyTheOrderOfTheirOwnQuilt) {
  PatternManagerPtr a = SquarePattern(Point(0, 0)), b = SquarePattern(Point(5, 0));
  open().Add(a);
  open().Add(b);
  const struct {
    const char* what;
    std::function<void()> change;
    bool empties;
  } cases[] = {
      {"add", [&] { open().Add(SquarePattern(Point(9, 9))); }, true},
      {"group",
       [&] {
         open().SetCurrentPatterns({a->GetIName(), b->GetIName()});
         open().GroupCurPMs();
       },
       true},
      {"ungroup", [&] { open().UnGroupCurPMs(); }, true},
      {"select", [&] { open().SetCurrentPattern(a); open().AddToCur(b.get()); }, false},
      {"remove", [&] { open().Remove(b); }, true},
      {"remove absent", [&] { open().Remove(SquareBlock(Point(1, 1))); }, true},
  };
  // The cases run in sequence on one quilt, so the group case's group is what the ungroup case
  // takes apart. Sewing is restarted before each change.
  for (const auto& c : cases) {
    StartSewing(open(), a->GetIName());
    c.change();
    EXPECT_EQ(!c.empties, IsSewing(open(), a->GetIName())) << c.what;
  }
}

// Adding, removing and starting a new quilt on a separate QuiltManager must not clear the open
// quilt's sewing order.
TEST_F(Collection, ShortLivedQuiltsLeaveTheOpenQuiltsOrderAlone) {
  PatternManagerPtr sewn = SquarePattern(Point(0, 0));
  open().Add(sewn);
  StartSewing(open(), sewn->GetIName());
  QuiltManager preview;
  PatternManagerPtr other = SquarePattern(Point(1, 1));
  preview.Add(other);
  preview.Add(SquareBlock(Point(3, 3)));
  preview.Remove(other);
  preview.StartNewQuilt();
  EXPECT_TRUE(IsSewing(open(), sewn->GetIName()));
}

TEST_F(Collection, SelectionByINameKeepsTheOrderOfTheNames) {
  PatternManagerPtr a = SquarePattern(Point(0, 0)), b = SquarePattern(Point(5, 0));
  open().Add(a);
  open().Add(b);
  testing::internal::CaptureStdout();
  // Unknown names are skipped and repeats are kept in name order, so four names give three current
  // patterns; the sizes are printed to stdout.
  open().SetCurrentPatterns({b->GetIName(), "nothing", a->GetIName(), b->GetIName()});
  EXPECT_EQ("SetCurrentPatterns() inames.size() 4  curpats.size() 3\n",
            testing::internal::GetCapturedStdout());
  EXPECT_EQ(std::vector<PatternManagerPtr>({b, a, b}), open().curpats);
  EXPECT_EQ(std::vector<std::string>({b->GetIName(), a->GetIName(), b->GetIName()}),
            open().GetCurrentPatternINames());
}

TEST_F(Collection, AddToCurFindsByINamePreferringPatterns) {
  PatternManagerPtr a = SquarePattern(Point(0, 0));
  BlockManagerPtr twin = SquareBlock(Point(0, 0)), block = SquareBlock(Point(4, 4));
  // The twin block shares a's iname, so the lookup by iname finds the pattern first.
  twin->SetIName(a->GetIName());
  open().Add(a);
  open().Add(twin);
  open().Add(block);
  open().curpats.clear();
  open().curblocks.clear();

  // Selecting the twin selects a and no block.
  EXPECT_EQ(0, open().AddToCur(twin.get()));
  EXPECT_EQ(std::vector<PatternManagerPtr>({a}), open().curpats);
  EXPECT_TRUE(open().curblocks.empty());
  open().AddToCur(a.get());
  // Adding an already current object adds no second copy.
  EXPECT_EQ(1u, open().curpats.size());
  open().AddToCur(block.get());
  EXPECT_EQ(std::vector<BlockManagerPtr>({block}), open().curblocks);

  EXPECT_EQ(0, open().RemoveFromCur(block.get()));
  EXPECT_TRUE(open().curblocks.empty());
  // Null is rejected with -1 by AddToCur, RemoveFromCur and Remove.
  EXPECT_EQ(-1, open().AddToCur(nullptr));
  EXPECT_EQ(-1, open().RemoveFromCur(nullptr));
  EXPECT_EQ(-1, open().Remove(static_cast<PointManager*>(nullptr)));
}

TEST_F(Collection, DimensionsOfNothingAreZero) {
  open().CalcDimensions();
  EXPECT_EQ(0, open().minx);
  EXPECT_EQ(0, open().maxy);
  EXPECT_EQ(0, open().width);
  EXPECT_EQ(0, open().GetMinXCur());
  EXPECT_EQ(0, open().GetWidthCur());
}

TEST_F(Collection, DimensionsAndSelectionBounds) {
  open().Add(SquarePattern(Point(0, 0)));
  open().Add(SquareBlock(Point(10, 4), 4));
  open().CalcDimensions();
  // The pattern spans -1..1 and the four-wide block at (10, 4) spans 8..12 in x and 2..6 in y.
  // That gives minx -1, maxx 12, width 13, centre x 5.5, and centre y (-1 + 6) / 2 = 2.5.
  EXPECT_FLOAT_EQ(-1, open().minx);
  EXPECT_FLOAT_EQ(12, open().maxx);
  EXPECT_FLOAT_EQ(6, open().maxy);
  EXPECT_FLOAT_EQ(13, open().width);
  EXPECT_FLOAT_EQ(5.5, open().center.x);
  EXPECT_FLOAT_EQ(2.5, open().center.y);
  // Selected: the pattern at the origin and the block.
  EXPECT_FLOAT_EQ(-1, open().GetMinXCur());
  EXPECT_FLOAT_EQ(12, open().GetMaxXCur());
  EXPECT_FLOAT_EQ(5.5, open().GetMidXCur());
  EXPECT_EQ(std::vector<float>({1, 1}), open().GetCurScales());
  EXPECT_EQ(std::vector<Point>({Point(0, 0), Point(10, 4)}), open().GetCurOffsets());
}

TEST_F(Collection, MirroredObjectsTurnTheirGeometryTheOtherWay) {
  const struct {
    bool flipx, flipy;
    float rotation;
  } cases[] = {{false, false, 0.5f}, {true, false, -0.5f}, {false, true, -0.5f}, {true, true, 0.5f}};
  // Init clears the quilt before each case. Rotating by 0.5 about the origin moves the offset
  // round the circle of radius 2. The object's own rotation turns the other way when exactly one
  // axis is flipped.
  for (const auto& c : cases) {
    open().Init();
    PatternManagerPtr p = SquarePattern(Point(2, 0));
    p->SetFlipX(c.flipx, false);
    p->SetFlipY(c.flipy);
    open().Add(p);
    open().ModCurRotationRadians(0.5f, Point(0, 0), true);
    EXPECT_FLOAT_EQ(c.rotation, p->rotation) << c.flipx << c.flipy;
    EXPECT_NEAR(2 * std::cos(0.5), p->offset.x, 1e-5);
    EXPECT_NEAR(2 * std::sin(0.5), p->offset.y, 1e-5);
  }
}

TEST_F(Collection, RotatingTheQuiltTurnsOffsetsAboutItsCentre) {
  PatternManagerPtr left = SquarePattern(Point(1, 1)), right = SquarePattern(Point(9, 1));
  open().Add(left);
  open().Add(right);
  // The quilt's centre is (5, 1). Left's offset is (-4, 0) from it and turns to (0, -4), giving
  // (5, -3); right's turns from (4, 0) to (0, 4), giving (5, 5). Rotating does not set tainted.
  open().RotateDegrees(90);
  EXPECT_NEAR(5, left->offset.x, 1e-5);
  EXPECT_NEAR(-3, left->offset.y, 1e-5);
  EXPECT_NEAR(5, right->offset.x, 1e-5);
  EXPECT_NEAR(5, right->offset.y, 1e-5);
  EXPECT_FALSE(right->tainted);
}

TEST_F(Collection, SelectionMovesAndStretches) {
  PatternManagerPtr a = SquarePattern(Point(0, 0)), b = SquarePattern(Point(5, 0));
  open().Add(a);
  open().Add(b);
  // Only b is current, so only b moves, to (6, 2), and its maxx follows at once: 6 + 1 = 7.
  open().ModCurOffset(1, 2, true);
  EXPECT_EQ(Point(6, 2), b->offset);
  EXPECT_FLOAT_EQ(7, b->maxx);
  EXPECT_EQ(Point(0, 0), a->offset);
  // Scaling sets scalex and scaley and marks b tainted.
  open().ModCurScaleX(2, false);
  open().ModCurScaleY(3, false);
  EXPECT_EQ(2, b->scalex);
  EXPECT_EQ(3, b->scaley);
  EXPECT_TRUE(b->tainted);
}

TEST_F(Collection, IsPMInsideNeverCountsItself) {
  BlockManagerPtr zone = SquareBlock(Point(0, 0), 10);
  open().Add(zone);
  // The zone never counts itself as inside itself.
  EXPECT_FALSE(open().IsPMInside(zone.get(), PointManagerType::All));
  open().Add(SquarePattern(Point(20, 20)));
  EXPECT_FALSE(open().IsPMInside(zone.get(), PointManagerType::All));
  open().Add(SquarePattern(Point(1, 1)));
  // The result depends on the kind asked for: the pattern at (1, 1) is found only when patterns
  // are asked for.
  EXPECT_TRUE(open().IsPMInside(zone.get(), PointManagerType::PatternManager));
  EXPECT_FALSE(open().IsPMInside(zone.get(), PointManagerType::BlockManager));
  // An outline whose three points do not close finds nothing inside it.
  BlockManagerPtr open_outline = Outline<BlockManager>({{0, 0}, {30, 0}, {30, 30}});
  EXPECT_FALSE(open().IsPMInside(open_outline.get(), PointManagerType::All));
}

TEST_F(Collection, RemoveEmptyCalcedPatternsDropsPatternsWithoutARun) {
  PatternManagerPtr kept = SquarePattern(Point(0, 0));
  PatternManagerPtr single = Outline<PatternManager>({{1, 1}});
  PatternManagerPtr empty(new PatternManager);
  open().Add(single);
  open().Add(kept);
  open().Add(empty);
  // Both the one-point pattern and the pattern with no points are removed; the empty one was
  // current, so curpats ends up empty.
  open().RemoveEmptyCalcedPatterns();
  EXPECT_EQ(std::vector<PatternManagerPtr>({kept}), open().patterns);
  EXPECT_TRUE(open().curpats.empty());
}

TEST_F(Collection, GroupingNeedsTwoObjectsAndNoGroup) {
  PatternManagerPtr a = SquarePattern(Point(0, 0)), b = SquarePattern(Point(5, 0));
  open().Add(a);
  // One object cannot be grouped.
  EXPECT_EQ(-1, open().GroupCurPMs());
  open().Add(b);
  open().SetCurrentPatterns({a->GetIName(), b->GetIName()});
  EXPECT_EQ(0, open().GroupCurPMs());
  // The hidden members are selected again. Grouping now fails with a message, since a group
  // already exists, and adds no fourth pattern.
  open().SetCurrentPatterns({a->GetIName(), b->GetIName()});
  testing::internal::CaptureStdout();
  EXPECT_EQ(-1, open().GroupCurPMs());
  EXPECT_EQ("MPM::GroupCurPMs() There is already a group current\n",
            testing::internal::GetCapturedStdout());
  EXPECT_EQ(3u, open().patterns.size());
}

TEST_F(Collection, AGroupMovesAsOneAndComesApartWhereItWas) {
  PatternManagerPtr a = SquarePattern(Point(0, 0));
  PatternManagerPtr b = Outline<PatternManager>({{0, 0}, {1, 0}}, Point(5, 0));
  // b gets a second list reached by a jump.
  b->AddNewPointList(TransitionType::JumpStitch);
  b->AddPoint(Point(0, 1));
  b->AddPoint(Point(1, 1));
  b->CalcTrans(0);
  open().Add(a);
  open().Add(b);
  const std::vector<std::string> members = {a->GetIName(), b->GetIName()};
  open().SetCurrentPatterns(members);
  ASSERT_EQ(0, open().GroupCurPMs());

  ASSERT_EQ(3u, open().patterns.size());
  // The group is appended as a new pattern and becomes the only current one, and groupinames
  // records the members. Its lists are typed hidden, jump, hidden, and the members are hidden.
  PatternManagerPtr group = open().patterns.back();
  EXPECT_EQ(std::vector<PatternManagerPtr>({group}), open().curpats);
  EXPECT_EQ(members, open().groupinames);
  EXPECT_FALSE(a->IsVisible());
  ASSERT_EQ(3u, group->points.size());
  EXPECT_EQ(TransitionType::Hidden, group->points[0].TransType());
  EXPECT_EQ(TransitionType::JumpStitch, group->points[1].TransType());
  EXPECT_EQ(TransitionType::Hidden, group->points[2].TransType());

  // The group is moved by 10 in x before it is taken apart.
  open().ModCurOffset(10, 0, true);
  testing::internal::CaptureStdout();
  ASSERT_EQ(0, open().UnGroupCurPMs());
  testing::internal::GetCapturedStdout();

  // Ungrouping puts the members back in their old order, selected and visible, with the move
  // applied. a now spans 9..11, and b's last point (1, 1) + (5, 0) + (10, 0) is (16, 1). b keeps
  // its list types.
  EXPECT_EQ(std::vector<PatternManagerPtr>({a, b}), open().patterns);
  EXPECT_EQ(std::vector<PatternManagerPtr>({a, b}), open().curpats);
  EXPECT_EQ(members, INames(open().patterns));
  EXPECT_TRUE(open().groupinames.empty());
  EXPECT_TRUE(a->IsVisible());
  a->CalcTrans(0);
  b->CalcTrans(0);
  EXPECT_FLOAT_EQ(9, a->minx);
  EXPECT_FLOAT_EQ(11, a->maxx);
  ASSERT_EQ(2u, b->pointstran.size());
  EXPECT_EQ(TransitionType::JumpStitch, b->pointstran[0].TransType());
  EXPECT_EQ(TransitionType::Continuous, b->pointstran[1].TransType());
  EXPECT_EQ(Point(16, 1), b->pointstran[1].back());
}

TEST_F(Collection, UngroupingWithoutAGroupSaysSo) {
  testing::internal::CaptureStdout();
  EXPECT_EQ(0, open().UnGroupCurPMs());
  // The message is expected exactly as printed.
  EXPECT_EQ("MPM::UnGrounCurPMs() No PMs to ungroup.\n", testing::internal::GetCapturedStdout());
}

TEST_F(Collection, AMemberDeletedWhileGroupedGivesUpItsShare) {
  PatternManagerPtr a = SquarePattern(Point(0, 0)), b = SquarePattern(Point(5, 0));
  open().Add(a);
  open().Add(b);
  open().SetCurrentPatterns({a->GetIName(), b->GetIName()});
  ASSERT_EQ(0, open().GroupCurPMs());
  PatternManagerPtr group = open().patterns.back();
  open().Remove(a);
  open().SetCurrentPattern(group);
  testing::internal::CaptureStdout();
  ASSERT_EQ(0, open().UnGroupCurPMs());
  testing::internal::GetCapturedStdout();
  // Only b comes back and it keeps its place: its minx is its offset 5 minus 1.
  EXPECT_EQ(std::vector<PatternManagerPtr>({b}), open().patterns);
  b->CalcTrans(0);
  EXPECT_FLOAT_EQ(4, b->minx);
}

}  // namespace
