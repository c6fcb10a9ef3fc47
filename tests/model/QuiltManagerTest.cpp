/*
 * Tests saving and loading quilt files through QuiltManager, and finding its objects by IName or
 * by a screen point. The Quilt fixture keeps its files in a temporary root. Its Save and Load
 * wrappers capture standard output into `log`. BuildFullQuilt fills the open quilt with each kind
 * of content the file holds, so a saved and reloaded quilt can be compared object by object
 * through ExpectSameObject. Damaged-file tests cut, bit-flip and overwrite a valid file and
 * require each load to fail or to keep the order in range. Picking adds a view and two outlines
 * and converts quilt inches to pixels for the pick calls.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "model/QuiltTestSupport.h"
#include "model/StreamTestSupport.h"
#include "support/TempRoot.h"
#include "view/View.h"

using entities::Point;
using namespace quilttest;
using modeltest::Bytes;

namespace {

class Quilt : public OpenQuiltTest {
 protected:
  std::string Path(const std::string& name) { return root.Path(name); }
  std::string Read(const std::string& name) { return root.Read(name); }

  // Returns WriteFile's result, which the tests expect to be 0 on success and -1 on failure; the
  // printed messages go to `log` so tests can search them.
  int Save(QuiltManager& quilt, const std::string& name) {
    testing::internal::CaptureStdout();
    int result = quilt.WriteFile(Path(name));
    log = testing::internal::GetCapturedStdout();
    return result;
  }
  int Load(QuiltManager& quilt, const std::string& name) {
    testing::internal::CaptureStdout();
    int result = quilt.LoadFile(Path(name));
    log = testing::internal::GetCapturedStdout();
    return result;
  }
  // Loads `bytes` as a quilt file.
  int LoadBytes(QuiltManager& quilt, const std::string& bytes) {
    // Every call writes the same file name, so each damaged copy replaces the one before.
    root.Write("damaged.vlq", bytes);
    return Load(quilt, "damaged.vlq");
  }

  testsupport::TempRoot root;
  std::string log;
};

// Blocks, a plain and a generated pattern, two patterns that were grouped,
// moved and taken apart again, an order part way sewn, a reference point and
// the work-in-progress mark.
void BuildFullQuilt(QuiltManager& quilt) {
  BlockManagerPtr block = SquareBlock(Point(0, 0), 4);
  block->SetName("left block");
  quilt.Add(block);
  quilt.Add(SquareBlock(Point(10, 0), 4));

  PatternManagerPtr plain = SquarePattern(Point(0, 0));
  plain->SetName("plain");
  plain->SetDesc("a square");
  plain->comment = "comment";
  plain->SetRotation(0.25f, false);
  plain->SetFlipX(true, false);
  quilt.Add(plain);

  // A generated pattern, so the file must carry its effect type and parameters rather than only
  // its points.
  PatternManagerPtr star(new PatternManager);
  star->SetEffectType("Star");
  star->effectparams["starpoints"].SetInt(5);
  star->effectparams["rotations"].SetInt(2);
  star->SetOffset(10, 0, false);
  star->SetScale(1.5f, false);
  quilt.Add(star);

  // The two patterns are grouped, turned, moved and ungrouped, so their saved state includes
  // transforms applied through a group.
  PatternManagerPtr a = SquarePattern(Point(0, 10)), b = SquarePattern(Point(3, 10));
  quilt.Add(a);
  quilt.Add(b);
  quilt.SetCurrentPatterns({a->GetIName(), b->GetIName()});
  quilt.GroupCurPMs();
  quilt.ModCurRotationDegrees(30, Point(0, 0), false);
  quilt.ModCurOffset(1, 1, true);
  // UnGroupCurPMs prints; its output is captured only to keep it out of the test output.
  testing::internal::CaptureStdout();
  quilt.UnGroupCurPMs();
  testing::internal::GetCapturedStdout();

  // Two committed entries, the star with a jump stitch and then b with a tie-off, leave `current`
  // at 2, the open slot after them.
  quilt.seqmgr->SetCurIName(star->GetIName());
  quilt.seqmgr->SetCurTrans(TransitionType::JumpStitch);
  quilt.seqmgr->CommitCur();
  quilt.seqmgr->SetCurIName(b->GetIName());
  quilt.seqmgr->SetCurTrans(TransitionType::TieOff);
  quilt.seqmgr->CommitCur();
  quilt.seqmgr->curdistance = 12.25f;
  quilt.refpoint = true;
  quilt.refp = Point(3.5f, -2.25f);
  quilt.SetWIP();
  quilt.SetDesc("from elsewhere");
}

// Both objects are recomputed with CalcTrans first, so a stale transform on either side cannot
// decide the comparison. The size ASSERTs stop the loop before it indexes past the shorter list.
void ExpectSameObject(PointManager& a, PointManager& b) {
  EXPECT_EQ(a.GetIName(), b.GetIName());
  EXPECT_EQ(a.GetName(), b.GetName());
  EXPECT_EQ(a.GetEffectType(), b.GetEffectType());
  a.CalcTrans(0);
  b.CalcTrans(0);
  ASSERT_EQ(a.pointstran.size(), b.pointstran.size()) << a.GetName();
  for (unsigned l = 0; l < a.pointstran.size(); l++) {
    ASSERT_EQ(a.pointstran[l].size(), b.pointstran[l].size());
    EXPECT_EQ(a.pointstran[l].TransType(), b.pointstran[l].TransType());
    for (unsigned k = 0; k < a.pointstran[l].size(); k++)
      EXPECT_EQ(a.pointstran[l][k], b.pointstran[l][k]) << a.GetName() << " " << l << " " << k;
  }
}

TEST_F(Quilt, ASavedQuiltLoadsAsTheSameQuilt) {
  BuildFullQuilt(open());
  ASSERT_EQ(0, Save(open(), "Full.vlq"));

  QuiltManager back;
  ASSERT_EQ(0, Load(back, "Full.vlq"));
  EXPECT_EQ("Full", back.GetName());
  EXPECT_EQ("from elsewhere", back.GetDesc());
  EXPECT_TRUE(back.refpoint);
  EXPECT_EQ(Point(3.5f, -2.25f), back.refp);
  EXPECT_EQ(3.5f, back.refp.x);
  EXPECT_TRUE(back.IsWorkInProgress());
  ASSERT_EQ(open().blocks.size(), back.blocks.size());
  ASSERT_EQ(open().patterns.size(), back.patterns.size());
  // Objects are compared by position, so the loaded `pms` must keep the saved order.
  for (unsigned i = 0; i < back.pms.size(); i++) ExpectSameObject(*open().pms[i], *back.pms[i]);
  EXPECT_EQ(5, back.patterns[1]->effectparams["starpoints"].GetInt());
  EXPECT_EQ("comment", back.patterns[0]->comment);
  EXPECT_EQ(open().seqmgr->patinames, back.seqmgr->patinames);
  EXPECT_EQ(open().seqmgr->pattranstype, back.seqmgr->pattranstype);
  EXPECT_EQ(2u, back.seqmgr->current);
  EXPECT_EQ(12.25f, back.seqmgr->curdistance);
  // The selection is not part of the file, so a loaded quilt starts with nothing selected.
  EXPECT_TRUE(back.curpats.empty());
  EXPECT_TRUE(back.curblocks.empty());

  // Saved again, it is the same file.
  back.SetName(open().GetName());
  ASSERT_EQ(0, Save(back, "Again.vlq"));
  EXPECT_EQ(Read("Full.vlq"), Read("Again.vlq"));
}

TEST_F(Quilt, AnEmptyQuiltFileByteByByte) {
  open().SetName("Q");
  ASSERT_EQ(0, Save(open(), "empty.vlq"));
  // The order section is a fresh order's stream: one open slot with an empty name, followed by the
  // distance.
  const std::string order = Bytes(uint32_t(1)) + Bytes(uint32_t(0)) + Bytes(uint32_t(0)) +
                            Bytes(uint32_t(2)) + Bytes(0.0f);
  EXPECT_EQ(std::string("MarloV1         ") + Bytes(int16_t(1)) + "Q" + Bytes(int16_t(0)) + "  " +
                Bytes(0.0f) + Bytes(0.0f) + "      " + Bytes(int16_t(0)) + Bytes(int16_t(0)) +
                order,
            Read("empty.vlq"));
  EXPECT_EQ(0, QuiltManager::ReadFileHeader(Path("empty.vlq")));
}

TEST_F(Quilt, TheWorkInProgressByteFollowsTheDescription) {
  open().SetName("Name");
  open().SetDesc("desc");
  open().SetWIP();
  ASSERT_EQ(0, Save(open(), "wip.vlq"));
  // The 30 counts the 16-byte magic, two 2-byte length fields, the two blank bytes and two 4-byte
  // floats; the 4 + 4 are "Name" and "desc". In the empty file this is the first of the six blank
  // bytes.
  EXPECT_EQ('W', Read("wip.vlq")[30 + 4 + 4]);
  open().ClearWIP();
  open().refpoint = false;
  ASSERT_EQ(0, Save(open(), "wip.vlq"));
  QuiltManager back;
  ASSERT_EQ(0, Load(back, "wip.vlq"));
  EXPECT_FALSE(back.IsWorkInProgress());
  EXPECT_FALSE(back.refpoint);
  EXPECT_EQ(Point(0, 0), back.refp);
}

TEST_F(Quilt, TheFileNameNamesTheQuiltUnlessItHasNoFolder) {
  open().SetName("Stored");
  ASSERT_EQ(0, Save(open(), "Sample.vlq"));
  QuiltManager back;
  ASSERT_EQ(0, Load(back, "Sample.vlq"));
  EXPECT_EQ("Sample", back.GetName());

  // The working folder is changed so that the bare name "Sample.vlq" resolves. It is restored
  // before the result is checked, so a failed expectation does not leave the process inside the
  // temporary root.
  char here[4096];
  ASSERT_TRUE(getcwd(here, sizeof here));
  ASSERT_EQ(0, chdir(Path("").c_str()));
  testing::internal::CaptureStdout();
  int result = back.LoadFile("Sample.vlq");
  testing::internal::GetCapturedStdout();
  ASSERT_EQ(0, chdir(here));
  EXPECT_EQ(0, result);
  EXPECT_EQ("Stored", back.GetName());
}

TEST_F(Quilt, NamesTooLongForTheirLengthFieldAreCut) {
  // A length with its top bit set is read as the unsigned count it is.
  const std::string name(40000, 'n');
  // The header is written by hand: 16 bytes stand for the pad, the two floats and the six-byte
  // field, followed by two zero counts. 40000 has the top bit of its 16-bit field set, so a signed
  // read would give a negative length.
  std::string bytes = std::string(QuiltManager::Magic) + Bytes(uint16_t(40000)) + name +
                      Bytes(uint16_t(0)) + std::string(16, ' ') + Bytes(int16_t(0)) +
                      Bytes(int16_t(0));
  root.Write("long", bytes);
  char here[4096];
  ASSERT_TRUE(getcwd(here, sizeof here));
  ASSERT_EQ(0, chdir(Path("").c_str()));
  QuiltManager quilt;
  testing::internal::CaptureStdout();
  EXPECT_EQ(0, quilt.LoadFile("long"));
  EXPECT_EQ(name, quilt.GetName());
  // 70000 characters do not fit a 16-bit length, so the write must cut the description. Both it
  // and the 40000-character name come back at MaxField.
  quilt.SetDesc(std::string(70000, 'd'));
  EXPECT_EQ(0, quilt.WriteFile("long"));
  EXPECT_EQ(0, quilt.LoadFile("long"));
  testing::internal::GetCapturedStdout();
  ASSERT_EQ(0, chdir(here));
  EXPECT_EQ(std::string(QuiltManager::MaxField, 'n'), quilt.GetName());
  EXPECT_EQ(std::string(QuiltManager::MaxField, 'd'), quilt.GetDesc());
}

TEST_F(Quilt, AFailedSaveKeepsTheLastGoodFile) {
  open().Add(SquarePattern(Point(0, 0)));
  ASSERT_EQ(0, Save(open(), "kept.vlq"));
  const std::string good = Read("kept.vlq");
  // A generator name the pattern stream cannot hold fails the write half way.
  PatternManagerPtr broken = SquarePattern(Point(4, 4));
  open().Add(broken);
  broken->effecttype = std::string(5000, 'x');
  EXPECT_EQ(-1, Save(open(), "kept.vlq"));
  EXPECT_EQ(good, Read("kept.vlq"));
  // A temporary file left by the failed write would add an entry to the root and break this count.
  EXPECT_EQ(1u, std::distance(std::filesystem::directory_iterator(Path("")),
                              std::filesystem::directory_iterator()) - 1)
      << "a temporary file was left behind";
  // A folder that does not exist fails the save with -1.
  EXPECT_EQ(-1, Save(open(), "no/such/folder/q.vlq"));
}

TEST_F(Quilt, ObjectsThatCannotBeDrawnAreNotSaved) {
  PatternManagerPtr empty(new PatternManager);
  open().Add(SquarePattern(Point(0, 0)));
  open().Add(empty);
  ASSERT_EQ(0, Save(open(), "q.vlq"));
  // A pattern with no points has no pointstran, so the save skips it. It is also removed from the
  // open quilt, leaving one pattern.
  EXPECT_NE(std::string::npos, log.find("Detected bad PointManager, no pointstran, not saving"));
  EXPECT_EQ(1u, open().patterns.size());
}

TEST_F(Quilt, TheMagicDecides) {
  open().Add(SquarePattern(Point(0, 0)));
  ASSERT_EQ(0, Save(open(), "q.vlq"));
  const std::string valid = Read("q.vlq");
  for (size_t at = 0; at < QuiltManager::MagicSize; at++) {
    std::string bytes = valid;
    // Flipping bit 0x20 of each magic byte in turn must make both the header check and the full
    // load fail.
    bytes[at] ^= 0x20;
    root.Write("bad.vlq", bytes);
    testing::internal::CaptureStdout();
    EXPECT_EQ(-1, QuiltManager::ReadFileHeader(Path("bad.vlq"))) << at;
    testing::internal::GetCapturedStdout();
    QuiltManager quilt;
    quilt.Add(SquarePattern(Point(0, 0)));
    EXPECT_EQ(-1, LoadBytes(quilt, bytes)) << at;
    // A refused load also clears the pattern the quilt held before, so a failed load does not
    // leave old content behind.
    EXPECT_TRUE(quilt.patterns.empty());
  }
  testing::internal::CaptureStdout();
  EXPECT_EQ(-1, QuiltManager::ReadFileHeader(Path("missing.vlq")));
  testing::internal::GetCapturedStdout();
}

// Files come from other machines: cut, bit-flipped and oversized copies of a
// valid quilt are read or refused, never read past their end.
TEST_F(Quilt, DamagedFilesAreReadOrRefused) {
  BuildFullQuilt(open());
  ASSERT_EQ(0, Save(open(), "valid.vlq"));
  const std::string valid = Read("valid.vlq");
  std::stringstream orderstream;
  testing::internal::CaptureStdout();
  open().seqmgr->WriteStream(orderstream);
  testing::internal::GetCapturedStdout();
  // The order is the last section of the file, so its start is the file size minus the length of
  // the order written alone.
  const size_t orderstart = valid.size() - orderstream.str().size();

  // Cutting every seventh byte fails the load while the cut falls before the order, and succeeds
  // from the order onward.
  for (size_t length = 0; length < valid.size(); length += 7) {
    QuiltManager quilt;
    const int result = LoadBytes(quilt, valid.substr(0, length));
    // A damaged order does not fail the load; everything before it does.
    EXPECT_EQ(length < orderstart ? -1 : 0, result) << "cut at " << length;
  }
  for (size_t bit = 0; bit < valid.size() * 8; bit += 7) {
    std::string flipped = valid;
    flipped[bit / 8] ^= char(1 << (bit % 8));
    QuiltManager quilt;
    LoadBytes(quilt, flipped);
    // Every seventh bit is flipped; whatever the load returns, `current` must stay inside
    // `patinames`.
    EXPECT_LT(quilt.seqmgr->current, quilt.seqmgr->patinames.size());
  }
  // An oversized value overwrites each four-byte word after the magic in turn. There is no
  // expectation here: each load must simply end without reading past the data.
  for (size_t at = QuiltManager::MagicSize; at + 4 <= valid.size(); at += 4) {
    std::string oversized = valid;
    std::memcpy(&oversized[at], "\xff\xff\xff\x7f", 4);
    QuiltManager quilt;
    LoadBytes(quilt, oversized);
  }
}

TEST_F(Quilt, ShortLivedQuiltsKeepTheOpenQuiltsSewingPosition) {
  BuildFullQuilt(open());
  ASSERT_EQ(0, Save(open(), "full.vlq"));
  const std::vector<std::string> order = open().seqmgr->patinames;
  {
    QuiltManager preview;
    ASSERT_EQ(0, Load(preview, "full.vlq"));
    preview.Remove(preview.patterns[0]);
    ASSERT_EQ(0, Save(preview, "rewritten.vlq"));
  }
  EXPECT_EQ(order, open().seqmgr->patinames);
  EXPECT_EQ(12.25f, open().seqmgr->curdistance);
}

TEST_F(Quilt, LookupByINameReachesTheClipRectangles) {
  PatternManagerPtr pattern = SquarePattern(Point(0, 0));
  BlockManagerPtr block = SquareBlock(Point(0, 0));
  open().Add(pattern);
  open().Add(block);
  EXPECT_EQ(pattern, open().GetPatternByIName(pattern->GetIName()));
  EXPECT_EQ(block, open().GetBlockByIName(block->GetIName()));
  EXPECT_FALSE(open().GetPatternByIName(block->GetIName()));

  // The lookup runs on another QuiltManager, yet finds the open quilt's clip rectangles and its
  // `clipblock`.
  BlockManagerPtr cliprect = open().seqmgr->clipblocks.back();
  QuiltManager other;
  EXPECT_EQ(cliprect, other.GetBlockByIName(cliprect->GetIName()));
  EXPECT_FALSE(other.GetBlockByIName("none"));

  open().clipblock = SquareBlock(Point(9, 9));
  EXPECT_EQ(open().clipblock, other.GetBlockByIName(open().clipblock->GetIName()));
}

TEST_F(Quilt, ReAlignToANeedleAtTheOriginMovesByMinusTheReferencePoint) {
  PatternManagerPtr pattern = SquarePattern(Point(5, 5));
  BlockManagerPtr block = SquareBlock(Point(1, 2));
  open().Add(pattern);
  open().Add(block);
  open().refp = Point(2, 3);
  testing::internal::CaptureStdout();
  // Each new offset is the old offset plus the needle position minus `refp`. The pattern goes from
  // (5, 5) to (3, 2) and the block from (1, 2) to (-1, -1), and `refp` is reset to the origin.
  EXPECT_FALSE(open().ReAlign(Point(0, 0)));
  EXPECT_EQ(
      "......realign old offs (5.00, 5.00) curpos (0.00, 0.00) refp (2.00, 3.00) newoffs (3.00, "
      "2.00)\n",
      testing::internal::GetCapturedStdout());
  EXPECT_EQ(Point(3, 2), pattern->offset);
  EXPECT_EQ(Point(-1, -1), block->offset);
  EXPECT_TRUE(block->tainted);
  EXPECT_EQ(Point(0, 0), open().refp);
}

// A view 768 x 682 pixels at 20 pixels per inch, quilt origin at its bottom left.
class Picking : public Quilt {
 protected:
  // The `line` pattern has two lists: (1, 1) to (5, 1), then a jump-stitch list (5, 9) to (9, 9).
  // The transition between them is drawn from (5, 1) up to (5, 9). The block `twin` repeats the
  // first segment.
  void SetUp() override {
    Quilt::SetUp();
    Glob::view.reset(new View(gui::core::Rect(0, 0, 768, 682)));
    line = Outline<PatternManager>({{1, 1}, {5, 1}});
    line->AddNewPointList(TransitionType::JumpStitch);
    line->AddPoint(Point(5, 9));
    line->AddPoint(Point(9, 9));
    line->CalcTrans(0);
    twin = Outline<BlockManager>({{1, 1}, {5, 1}});
    open().Add(line);
    open().Add(twin);
  }
  void TearDown() override {
    Glob::view.reset();
    Quilt::TearDown();
  }
  // The screen pixel of a quilt point.
  static int X(float x) { return int(x * 20); }
  // Screen rows grow downward, so y is measured from the view's bottom row: y = 1.5 in gives row
  // 682 - 30 = 652.
  static int Y(float y) { return int(682 - y * 20); }
  PointManager* Pick(float x, float y, PointManagerType::PointManagerType type, Point* at,
                     const std::string& exclude = "") {
    testing::internal::CaptureStdout();
    // The last argument, 20, is the pick distance; at 20 pixels per inch it covers one inch.
    PointManager* picked = open().GetPointManagerNearScreenPoint(TouchOnView(X(x), Y(y)), type, at, exclude, 20);
    testing::internal::GetCapturedStdout();
    return picked;
  }

  PatternManagerPtr line;
  BlockManagerPtr twin;
};

TEST_F(Picking, TheNearestOutlineWinsPatternsBeforeBlocks) {
  Point at;
  // (3, 1.5) is half an inch, 10 pixels, from both outlines, so the pattern is picked first. The
  // returned point lies on the line, with y exactly 1.
  EXPECT_EQ(line.get(), Pick(3, 1.5f, PointManagerType::All, &at));
  EXPECT_NEAR(3, at.x, 0.2);
  EXPECT_FLOAT_EQ(1, at.y);
  EXPECT_EQ(twin.get(), Pick(3, 1.5f, PointManagerType::BlockManager, &at));
  // Passing the pattern's IName excludes it, so the block is found; fading the pattern has the
  // same effect.
  EXPECT_EQ(twin.get(), Pick(3, 1.5f, PointManagerType::All, &at, line->GetIName()));
  line->SetFaded(true);
  EXPECT_EQ(twin.get(), Pick(3, 1.5f, PointManagerType::All, &at));
  // At (3, 2.5) both outlines are 1.5 in away, 30 pixels, beyond the pick distance.
  EXPECT_EQ(nullptr, Pick(3, 2.5f, PointManagerType::BlockManager, &at));
  EXPECT_EQ(twin, open().GetBlockNearScreenPoint(TouchOnView(X(3), Y(1.5f)), nullptr, "", 20));
  EXPECT_FALSE(open().GetPatternNearScreenPoint(TouchOnView(X(3), Y(1.5f)), nullptr, "", 20));
}

TEST_F(Picking, ATransitionLineGivesTheEndOfItsList) {
  Point at;
  // (5.3, 5) is 0.3 in, 6 pixels, from the transition line at x = 5 and far from both lists'
  // stitches. The pick reports (5, 1), the end of the first list.
  EXPECT_EQ(line.get(), Pick(5.3f, 5, PointManagerType::PatternManager, &at));
  EXPECT_EQ(Point(5, 1), at);
}

TEST_F(Picking, NothingOutsideTheViewOrWithoutOne) {
  Point at;
  // y = 0 maps to row 682, one past the bottom row of a view 682 pixels high.
  EXPECT_EQ(nullptr, Pick(1, 0, PointManagerType::All, &at));
  EXPECT_EQ(nullptr, open().GetPointManagerNearScreenPoint(TouchOnView(-5, 10), PointManagerType::All, &at, "", 20));
  Glob::view.reset();
  EXPECT_EQ(nullptr, Pick(3, 1.5f, PointManagerType::All, &at));
}

}  // namespace
