/*
 * Tests JoinChainedPatterns, which merges a chain of patterns in an open quilt into its first
 * member and links each pair of neighbours with the given joint. The PatternJoin fixture adds
 * patterns built by PatternOf to the open quilt. Join runs the merge, expects both the chain and
 * the joints to be used up, and returns the quilt's last pattern. The cases check the result's
 * drawn lines and transitions, that each member's transform is baked into drawn coordinates, and
 * that the first member keeps its name, identity and selection. A one-member chain must leave the
 * quilt unchanged.
 */
#include <gtest/gtest.h>

#include <vector>

#include "model/PatternReshape.h"
#include "model/QuiltTestSupport.h"
#include "model/ReshapeTestSupport.h"

using namespace reshapetest;
using TransitionType::Continuous;
using TransitionType::Hidden;
using TransitionType::JumpStitch;
using TransitionType::TieOff;
// Holds one transition for each gap between neighbouring chain members, so a chain of n patterns
// takes n-1 joints, as the three-member join below shows.
typedef std::vector<TransitionType::TransitionType> Joints;

namespace {

class PatternJoin : public quilttest::OpenQuiltTest {
 protected:
  PatternManagerPtr Add(const std::vector<Stitches>& runs) {
    PatternManagerPtr p = PatternOf(runs);
    open().Add(p);
    return p;
  }
  // Joins the members in this order and gives the one pattern left of them.
  PatternManagerPtr Join(std::vector<PatternManagerPtr> chain, Joints joints) {
    // chain and joints are taken by value, so the emptiness checks look at what
    // JoinChainedPatterns did to its own arguments, not at the caller's vectors.
    JoinChainedPatterns(open(), chain, joints);
    EXPECT_TRUE(chain.empty());
    EXPECT_TRUE(joints.empty());
    // The joined members leave the list and the survivor ends up last, so the tests compare this
    // with the first member; one case expects the list {other, first}.
    return open().patterns.back();
  }
};

// A line started for a member ends as new lines do, Continuous: the member's
// own last transition is not carried over.
TEST_F(PatternJoin, JointsRunOnOrStartANewLine) {
  const struct {
    const char* what;
    PointRun second;
    TransitionType::TransitionType joint;
    std::vector<PointRun> result;
    Joints transitions;
  } cases[] = {
      {"continuous at coinciding ends", {{2, 0}, {2, 2}}, Continuous, {{{0, 0}, {2, 0}, {2, 2}}}, {TieOff}},
      {"continuous over a gap", {{3, 0}, {3, 2}}, Continuous, {{{0, 0}, {2, 0}, {3, 0}, {3, 2}}}, {TieOff}},
      {"tie-off", {{3, 0}, {3, 2}}, TieOff, {{{0, 0}, {2, 0}}, {{3, 0}, {3, 2}}}, {TieOff, Continuous}},
      {"jump", {{3, 0}, {3, 2}}, JumpStitch, {{{0, 0}, {2, 0}}, {{3, 0}, {3, 2}}}, {JumpStitch, Continuous}},
  };
  // Each case calls OpenQuiltTest::SetUp again so the quilt starts empty, and the first member is
  // always the line (0,0) to (2,0).
  for (const auto& c : cases) {
    OpenQuiltTest::SetUp();
    PatternManagerPtr first = Add({{{{0, 0}, {2, 0}}, TieOff}});
    PatternManagerPtr second = Add({{c.second, TieOff}});
    // A Continuous joint over a gap adds the second member's start, for example (3,0), to the
    // first line, whereas TieOff and JumpStitch keep two lines with the joint on the first one.
    PatternManagerPtr joined = Join({first, second}, {c.joint});
    EXPECT_EQ(joined, first) << c.what;
    EXPECT_TRUE(SameLines(c.result, DrawnLines(*joined))) << c.what;
    EXPECT_EQ(DrawnTransitions(*joined), c.transitions) << c.what;
  }
}

// The second member's (1,1) and (1,1.0005) count as one stitch, and only (1,1) remains; its later
// JumpStitch and Hidden are kept, while its last TieOff becomes Continuous.
TEST_F(PatternJoin, AMembersOwnJumpsSurviveAndEqualStitchesAreOne) {
  PatternManagerPtr first = Add({{{{0, 0}, {1, 0}}, TieOff}});
  PatternManagerPtr second = Add({{{{1, 0}, {1, 1}, {1, 1.0005f}, {1, 2}}, TieOff},
                                  {{{2, 2}, {3, 2}}, JumpStitch},
                                  {{{4, 2}, {5, 2}}, Hidden},
                                  {{{6, 2}, {7, 2}}, TieOff}});
  PatternManagerPtr joined = Join({first, second}, {Continuous});
  EXPECT_TRUE(SameLines({{{0, 0}, {1, 0}, {1, 1}, {1, 2}}, {{2, 2}, {3, 2}}, {{4, 2}, {5, 2}}, {{6, 2}, {7, 2}}},
                        DrawnLines(*joined)));
  EXPECT_EQ(DrawnTransitions(*joined), (Joints{TieOff, JumpStitch, Hidden, Continuous}));
}

// The chain order first, third, turned differs from the add order, and the lines follow the chain;
// turned contributes its scaled, rotated and offset drawn points, while the result keeps rotation
// 0 and scale 1.
TEST_F(PatternJoin, MembersAreJoinedAsDrawnInChainOrder) {
  PatternManagerPtr first = Add({{{{0, 0}, {1, 0}}, TieOff}});
  PatternManagerPtr turned = Add({{{{0, 0}, {1, 0}, {1, 1}}, TieOff}});
  turned->SetScale(2, false);
  turned->SetRotation(90, false);
  turned->SetOffset(5, 5, false);
  PatternManagerPtr third = Add({{{{9, 9}, {10, 9}}, TieOff}});
  const std::vector<PointRun> drawn = DrawnLines(*turned);
  PatternManagerPtr joined = Join({first, third, turned}, {TieOff, JumpStitch});
  EXPECT_TRUE(SameLines({{{0, 0}, {1, 0}}, {{9, 9}, {10, 9}}, drawn[0]}, DrawnLines(*joined)));
  EXPECT_EQ(joined->rotation, 0);
  EXPECT_EQ(joined->scale, 1);
}

TEST_F(PatternJoin, TheFirstMemberTakesThePlaceOfAll) {
  PatternManagerPtr other = Add({{{{20, 0}, {21, 0}}, TieOff}});
  PatternManagerPtr first = Add({{{{0, 0}, {1, 0}}, TieOff}});
  first->SetName("Leaf");
  const std::string iname = first->iname;
  PatternManagerPtr second = Add({{{{1, 0}, {2, 0}}, TieOff}});
  second->SetName("Stem");
  // other is made current and committed, and notsaved is cleared, so that the checks after the
  // join show what the join itself changed.
  open().seqmgr->SetCurIName(other->iname);
  open().seqmgr->CommitCur();
  open().notsaved = false;
  PatternManagerPtr joined = Join({first, second}, {Continuous});
  EXPECT_EQ(open().patterns, (std::vector<PatternManagerPtr>{other, first}));
  EXPECT_EQ(joined->name, "Leaf");
  EXPECT_EQ(joined->iname, iname);
  EXPECT_EQ(open().curpats, std::vector<PatternManagerPtr>{first});
  EXPECT_FALSE(open().seqmgr->Contains(other->iname));
  EXPECT_TRUE(open().notsaved);
}

// With one member there is nothing to join: the chain keeps its element, the quilt keeps one
// pattern, and notsaved stays false.
TEST_F(PatternJoin, OneMemberChangesNothing) {
  PatternManagerPtr first = Add({{{{0, 0}, {1, 0}}, TieOff}});
  std::vector<PatternManagerPtr> chain{first};
  Joints joints;
  open().notsaved = false;
  JoinChainedPatterns(open(), chain, joints);
  EXPECT_EQ(chain.size(), 1u);
  EXPECT_EQ(open().patterns.size(), 1u);
  EXPECT_FALSE(open().notsaved);
}

}  // namespace
