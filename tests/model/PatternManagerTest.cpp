/*
 * Tests PatternManager's placement stream and its duplicating and copy constructors. ReadPlacement
 * sets the reader's version before parsing; streams are either built by hand from tagged sections
 * with the U32, F32 and I16 helpers or loaded as fixtures. The stream cases check the exact bytes
 * written for a known placement, a round trip, value rules on read, the version 1 layout, refusal
 * of malformed input, and damaged copies of valid fixtures. The later tests check that the
 * pointer-taking constructor makes a duplicate with a fresh identity and shifted offset, while
 * copy construction keeps the identity.
 */
#include <gtest/gtest.h>

#include <limits>
#include <sstream>

#include "model/PatternManager.h"
#include "model/StreamTestSupport.h"

using entities::Point;
using namespace modeltest;

namespace {

// Begin and End are each a tag word followed by a zero size word; every hand-built version 2
// stream below opens with Begin, and most close with End.
const std::string Begin = U32(2) + U32(0);
const std::string End = U32(3) + U32(0);

// SetVersion must come first because the version picks the layout that ReadStreamExtended parses;
// in these tests a return of 0 means success and -1 means refusal.
int ReadPlacement(PatternManager& pm, const std::string& bytes, int version = 2) {
  pm.SetVersion(version);
  std::stringstream in(bytes);
  return pm.ReadStreamExtended(in);
}

// The placement that the golden file placement_v2.bin holds.
PatternManager GoldenPlacement() {
  PatternManager pm;
  pm.SetScale(2, false);
  pm.SetScaleY(0.5f);
  pm.SetRotation(0.25f, false);
  pm.SetOffset(3, -4, false);
  pm.SetFlipX(true, false);
  pm.SetIName("1234567890");
  return pm;
}

TEST(PlacementStream, WritesTheGoldenBytes) {
  PatternManager pm = GoldenPlacement();
  std::stringstream out;
  // The output must be exactly 134 bytes and match the fixture byte for byte, so any change in
  // field order or encoding fails here.
  ASSERT_EQ(0, pm.WriteStreamExtendedV2(out));
  EXPECT_EQ(134u, out.str().size());
  EXPECT_EQ(Fixture("placement_v2.bin"), out.str());
}

// Scale 2 together with ScaleY 0.5 reads back as GetScale 2, GetScaleX 1 and GetScaleY 0.5, so the
// axis scales are kept apart from the overall scale.
TEST(PlacementStream, VersionTwoRoundTrip) {
  PatternManager written = GoldenPlacement();
  written.SetClipToBlock("77");
  std::stringstream out;
  written.WriteStreamExtendedV2(out);
  PatternManager pm;
  ASSERT_EQ(0, ReadPlacement(pm, out.str()));
  EXPECT_EQ(2, pm.GetScale());
  EXPECT_EQ(1, pm.GetScaleX());
  EXPECT_EQ(0.5f, pm.GetScaleY());
  EXPECT_EQ(0.25f, pm.GetRotation());
  EXPECT_EQ(3, pm.GetOffset().x);
  EXPECT_EQ(-4, pm.GetOffset().y);
  EXPECT_TRUE(pm.GetFlipX());
  EXPECT_FALSE(pm.GetFlipY());
  EXPECT_EQ("1234567890", pm.iname);
  EXPECT_EQ("77", pm.GetClipToBlock());
}

// Writing with an empty iname makes the writer generate one on the object itself, and the stream
// carries that same value with its length prefix; a zero-length section sits directly before End.
TEST(PlacementStream, EmptyINameIsGeneratedAndKept) {
  PatternManager pm;
  pm.SetIName("");
  std::stringstream out;
  pm.WriteStreamExtendedV2(out);
  ASSERT_FALSE(pm.iname.empty());
  EXPECT_NE(std::string::npos, out.str().find(U32(17) + U32(pm.iname.size()) + pm.iname));
  EXPECT_NE(std::string::npos, out.str().find(U32(22) + U32(0) + End));
}

// NaN scale and rotation are read as 1 and 0, a 2-byte section holding 2 leaves FlipX true, and an
// unknown 2000-byte section is skipped without failing.
TEST(PlacementStream, VersionTwoValueRules) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  PatternManager pm;
  ASSERT_EQ(0, ReadPlacement(pm, Begin + U32(9) + U32(4) + F32(nan) + U32(12) + U32(4) + F32(nan) +
                                     U32(15) + U32(2) + I16(2) + U32(40) + U32(2000) +
                                     std::string(2000, 'x') + End));
  EXPECT_EQ(1, pm.GetScale());
  EXPECT_EQ(0, pm.GetRotation());
  EXPECT_TRUE(pm.GetFlipX());
  // A stream of only Begin and End leaves earlier values in place, as the scale of 3 shows.
  PatternManager untouched;
  untouched.SetScale(3, false);
  ASSERT_EQ(0, ReadPlacement(untouched, Begin + End));
  EXPECT_EQ(3, untouched.GetScale());
}

TEST(PlacementStream, ReadsVersionOne) {
  PatternManager pm;
  ASSERT_EQ(0, ReadPlacement(pm, Fixture("placement_v1.bin"), 1));
  EXPECT_EQ(2, pm.GetScale());
  EXPECT_EQ(0.5f, pm.GetScaleY());
  EXPECT_EQ(-4, pm.GetOffset().y);
  EXPECT_TRUE(pm.GetFlipX());   // 1 toggles
  EXPECT_FALSE(pm.GetFlipY());  // 2 does not
  EXPECT_EQ("777", pm.iname);
  EXPECT_EQ("4242", pm.GetClipToBlock());
}

// Each case must return -1; stdout is captured and dropped to keep any printed messages out of the
// test log.
TEST(PlacementStream, RefusesMalformedStreams) {
  struct Case {
    const char* what;
    std::string bytes;
    int version;
  } cases[] = {
      {"first section not begin", U32(9) + U32(0) + End, 2},
      {"begin with a size", U32(2) + U32(4) + "abcd" + End, 2},
      {"scale of 8 bytes", Begin + U32(9) + U32(8) + F32(1) + F32(1) + End, 2},
      {"flip of 4 bytes", Begin + U32(15) + U32(4) + F32(1) + End, 2},
      {"iname beyond the stream", Begin + U32(17) + U32(50) + "12" , 2},
      {"iname of 1024 bytes", Begin + U32(17) + U32(1024) + std::string(1024, '1') + End, 2},
      {"skip beyond the stream", Begin + U32(30) + U32(0x7fffffff) + End, 2},
      {"ends after offset y", Begin + U32(14) + U32(4) + F32(1), 2},
      {"unknown version", Begin + End, 3},
      {"v1 negative iname length", std::string(28, '\0') + I16(-1) + "x", 1},
      {"v1 iname length beyond the stream", std::string(28, '\0') + I16(400) + "x", 1},
  };
  for (const Case& c : cases) {
    PatternManager pm;
    testing::internal::CaptureStdout();
    EXPECT_EQ(-1, ReadPlacement(pm, c.bytes, c.version)) << c.what;
    testing::internal::GetCapturedStdout();
  }
}

// Each valid fixture goes through FeedDamagedCopies with a reader set to that fixture's version,
// and SCOPED_TRACE names the fixture in any failure.
TEST(PlacementStream, DamagedCopiesOfValidStreams) {
  struct Case {
    const char* name;
    int version;
  } cases[] = {{"placement_v2.bin", 2}, {"placement_v1.bin", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FeedDamagedCopies(Fixture(c.name), [&c](const std::string& bytes) {
      PatternManager pm;
      return ReadPlacement(pm, bytes, c.version);
    });
  }
}

// Duplicating with 10 and -1 moves the offset from (2,3) to (12,2), trims the name to Leaf and
// gives a new iname. The near-duplicate (0.0005,0.0005) is dropped, so the first list is
// (0,0),(1,1) and carries the TieOff given to AddNewPointList; clip-to-block is cleared, while
// opaqueword survives.
TEST(PatternManager, DuplicateDropsRepeatsAndTakesANewIdentity) {
  PatternManager source;
  source.SetName(" Leaf ");
  source.AddPoint(0, 0);
  source.AddPoint(0.0005f, 0.0005f);
  source.AddPoint(1, 1);
  source.AddNewPointList(TransitionType::TieOff);
  source.AddPoint(4, 4);
  source.AddPoint(5, 5);
  source.SetOffset(2, 3, false);
  source.SetScale(1.5f, false);
  source.SetEffectType("");
  source.SetClipToBlock("99");
  source.opaqueword = 7;
  PatternManager dup(&source, 10, -1);
  EXPECT_TRUE(dup.GetCopy());
  EXPECT_NE(source.iname, dup.iname);
  EXPECT_EQ("Leaf", dup.GetName());
  ASSERT_EQ(2u, dup.points.size());
  ASSERT_EQ(2u, dup.points[0].size());
  EXPECT_EQ(1, dup.points[0][1].x);
  EXPECT_EQ(TransitionType::TieOff, dup.points[0].TransType());
  EXPECT_EQ(12, dup.GetOffset().x);
  EXPECT_EQ(2, dup.GetOffset().y);
  EXPECT_EQ(1.5f, dup.GetScale());
  EXPECT_TRUE(dup.GetClipToBlock().empty());
  EXPECT_EQ(7u, dup.opaqueword);
  EXPECT_FALSE(dup.tainted);
}

// Each of the three lists gets its own transition; the duplicate keeps the first two and turns the
// last one into Continuous.
TEST(PatternManager, DuplicateKeepsJoinsButNotTheLastTransition) {
  PatternManager source;
  const TransitionType::TransitionType types[] = {TransitionType::JumpStitch, TransitionType::TieOff,
                                                  TransitionType::Hidden};
  for (int k = 0; k < 3; k++) {
    source.AddNewPointList();
    source.AddPoint(k * 3.0f, 0);
    source.AddPoint(k * 3.0f + 1, 0);
    source.points.back().SetTransType(types[k]);
  }
  PatternManager dup(&source, 0, 0);
  ASSERT_EQ(3u, dup.points.size());
  EXPECT_EQ(TransitionType::JumpStitch, dup.points[0].TransType());
  EXPECT_EQ(TransitionType::TieOff, dup.points[1].TransType());
  EXPECT_EQ(TransitionType::Continuous, dup.points[2].TransType());
}

// A 5-point, 2-rotation Star duplicates as a plain pattern with no effect type or parameters,
// keeping the 6 generated points: five star points plus the repeated first.
TEST(PatternManager, DuplicateOfAGeneratedPatternIsPlain) {
  PatternManager source;
  source.SetEffectType("Star");
  source.effectparams["starpoints"].SetInt(5);
  source.effectparams["rotations"].SetInt(2);
  source.CalcTrans(0);
  PatternManager dup(&source, 0, 0);
  EXPECT_TRUE(dup.GetEffectType().empty());
  EXPECT_TRUE(dup.effectparams.empty());
  EXPECT_EQ(6u, dup.NumOfPoints());
}

// Copy construction keeps iname and locked; a later Init clears the copy flag but leaves locked
// set.
TEST(PatternManager, CopyIsTheSamePattern) {
  PatternManager a;
  a.AddPoint(1, 2);
  a.locked = true;
  PatternManager b(a);
  EXPECT_EQ(a.iname, b.iname);
  EXPECT_TRUE(b.locked);
  b.Init();
  EXPECT_FALSE(b.GetCopy());
  EXPECT_TRUE(b.locked);
}

}  // namespace
