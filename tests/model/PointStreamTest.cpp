/*
 * Tests for PointManager's binary pattern format and its file helpers. The V2 stream is a 16-byte
 * header followed by sections, each starting with a 32-bit type and a 32-bit size and framed by
 * begin and end sections. The tests compare the writer against the golden fixture and read both
 * the V2 and V1 fixtures. They also feed hand-built streams, from U32 pieces, to the reader, and
 * for every malformed one they expect -1 and a logged message. The file tests run WriteFile,
 * LoadFile and ReadFileHeader inside a temporary folder, covering large files, missing paths and
 * failed writes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "model/PointManager.h"
#include "model/StreamTestSupport.h"
#include "support/TempRoot.h"

using entities::Point;
using namespace modeltest;

namespace {

// The write must return 0; the bytes it produced are returned for comparison or for reading back.
std::string Written(PointManager& pm) {
  std::stringstream out;
  EXPECT_EQ(0, pm.WriteStreamV2(out));
  return out.str();
}

int ReadBytes(PointManager& pm, const std::string& bytes) {
  std::stringstream in(bytes);
  return pm.ReadStream(in);
}

// The header is "StitchV2" padded with spaces to 16 bytes; the same header with a tab in place of
// the last space is refused below.
const std::string HeaderV2 = "StitchV2        ";
// The begin section is type 0 with size 0, and the end section is type 1 with size 0.
const std::string kStreamBegin = U32(0) + U32(0);
const std::string kStreamEnd = U32(1) + U32(0);

// The pattern that the golden file pattern_v2.vlp holds.
PointManager GoldenPattern() {
  PointManager pm(PointManagerType::PatternManager);
  pm.SetName("Ab");
  pm.SetDesc("d");
  // The read test expects exactly this value back, so it is stored and restored unchanged.
  pm.opaqueword = 0x01020304;
  pm.AddNewPointList();
  pm.AddPoint(0, 0);
  pm.AddPoint(1, 0);
  pm.AddPoint(1, 1);
  // The TieOff given here ends the first list; reading the file shows it as points[0]'s
  // transition.
  pm.AddNewPointList(TransitionType::TieOff);
  pm.AddPoint(2, 2);
  pm.AddPoint(3, 2);
  // One parameter holds a string, a double and an int at once, and all three values come back on
  // reading.
  pm.effectparams["k"].SetStr("s");
  pm.effectparams["k"].SetDouble(1.5);
  pm.effectparams["k"].SetInt(7);
  // A parameter that has only a description is not written, so the reader finds just one
  // parameter.
  pm.effectparams["unset"].SetDesc("never written");
  pm.comment = "c";
  return pm;
}

TEST(PatternStream, WritesTheGoldenBytes) {
  PointManager pm = GoldenPattern();
  EXPECT_EQ(Fixture("pattern_v2.vlp"), Written(pm));
}

TEST(PatternStream, ReadsTheGoldenFile) {
  PointManager pm(PointManagerType::PatternManager);
  // Reading the golden file must restore the name, description, comment, opaque word, both lists
  // with the first list's transition, and the parameter.
  ASSERT_EQ(0, ReadBytes(pm, Fixture("pattern_v2.vlp")));
  EXPECT_EQ(2, pm.GetVersion());
  EXPECT_EQ("Ab", pm.GetName());
  EXPECT_EQ("d", pm.desc);
  EXPECT_EQ("c", pm.comment);
  EXPECT_EQ(0x01020304u, pm.opaqueword);
  ASSERT_EQ(2u, pm.points.size());
  EXPECT_EQ(3u, pm.points[0].size());
  EXPECT_EQ(TransitionType::TieOff, pm.points[0].TransType());
  EXPECT_EQ(2u, pm.points[1].size());
  ASSERT_EQ(1u, pm.effectparams.size());
  EXPECT_EQ("s", pm.effectparams["k"].GetStr());
  EXPECT_EQ(1.5, pm.effectparams["k"].GetDouble());
  EXPECT_EQ(7, pm.effectparams["k"].GetInt());
  EXPECT_TRUE(pm.tainted);
}

// The V1 reader centres the points about the origin and transforms them straight away, so it ends
// untainted.
TEST(PatternStream, ReadsAVersionOneFile) {
  PointManager pm(PointManagerType::PatternManager);
  ASSERT_EQ(0, ReadBytes(pm, Fixture("pattern_v1.vlp")));
  EXPECT_EQ(1, pm.GetVersion());
  EXPECT_EQ("Old", pm.GetName());
  EXPECT_EQ("x", pm.desc);
  ASSERT_EQ(2u, pm.points.size());
  EXPECT_EQ(TransitionType::JumpStitch, pm.points[0].TransType());
  // Re-centred about the origin (box 0..5 by 0..5) and transformed at once.
  EXPECT_FLOAT_EQ(-2.5f, pm.points[0][0].x);
  EXPECT_FLOAT_EQ(2.5f, pm.points[1][0].y);
  EXPECT_FALSE(pm.tainted);
}

TEST(PatternStream, RoundTripKeepsGeometryGeneratorAndTexts) {
  PointManager pm(PointManagerType::PatternManager);
  pm.SetName("Loop");
  // An Arc generator with three control points and no plain points: writing generates the points
  // first, and the generator name and control points round-trip.
  pm.SetEffectType("Arc");
  PointList controls;
  controls.push_back(Point(1, 0));
  controls.push_back(Point(0, 1));
  controls.push_back(Point(-1, 0));
  pm.epoints.push_back(controls);
  std::string bytes = Written(pm);
  EXPECT_FALSE(pm.points.empty());  // generated before writing

  PointManager back(PointManagerType::PatternManager);
  ASSERT_EQ(0, ReadBytes(back, bytes));
  EXPECT_EQ("Arc", back.GetEffectType());
  ASSERT_EQ(1u, back.epoints.size());
  ASSERT_EQ(3u, back.epoints[0].size());
  EXPECT_EQ(0, back.epoints[0][1].x);
  EXPECT_EQ(pm.NumOfPoints(), back.NumOfPoints());
}

TEST(PatternStream, ListEdgeCases) {
  {
    PointManager empty(PointManagerType::PatternManager);
    std::string bytes = Written(empty);
    // An empty manager still writes a points section (type 7) of size 0, which reads back as one
    // empty list.
    EXPECT_NE(std::string::npos, bytes.find(U32(7) + U32(0)));
    PointManager back(PointManagerType::PatternManager);
    ASSERT_EQ(0, ReadBytes(back, bytes));
    ASSERT_EQ(1u, back.points.size());
    EXPECT_EQ(0u, back.points[0].size());
  }
  {
    PointManager hidden(PointManagerType::PatternManager);
    hidden.AddPoint(0, 0);
    hidden.AddPoint(1, 0);
    // The Hidden transition on the first list is not kept: it reads back as Continuous, and the
    // transform then joins both lists into one.
    hidden.AddNewPointList(TransitionType::Hidden);
    hidden.AddPoint(5, 0);
    hidden.AddPoint(6, 0);
    PointManager back(PointManagerType::PatternManager);
    ASSERT_EQ(0, ReadBytes(back, Written(hidden)));
    ASSERT_EQ(2u, back.points.size());
    EXPECT_EQ(TransitionType::Continuous, back.points[0].TransType());
    back.CalcTrans(0);
    EXPECT_EQ(1u, back.pointstran.size());
  }
}

TEST(PatternStream, RepeatedPointRecordsComeBackOnce) {
  // The records (1,1), (1,1) and (2,2) come back as two points, because the repeat is dropped on
  // reading.
  float records[] = {1, 1, 1, 1, 2, 2};
  std::string body = kStreamBegin + U32(7) + U32(12) + std::string(reinterpret_cast<char*>(records), 24) + kStreamEnd;
  PointManager pm(PointManagerType::PatternManager);
  ASSERT_EQ(0, ReadBytes(pm, HeaderV2 + body));
  EXPECT_EQ(2u, pm.NumOfPoints());
}

TEST(PatternStream, SkipsUnknownSections) {
  // Sections of unknown types 2 and 30 are skipped by their size, 10 bytes here, and the name
  // section (type 4) after them is still read.
  for (uint32_t type : {2u, 30u}) {
    std::string bytes = HeaderV2 + kStreamBegin + U32(type) + U32(10) + std::string(10, 'z') + U32(4) +
                        U32(3) + "Zed" + kStreamEnd;
    PointManager pm(PointManagerType::PatternManager);
    EXPECT_EQ(0, ReadBytes(pm, bytes)) << type;
    EXPECT_EQ("Zed", pm.GetName());
  }
}

// Each stream breaks one rule of the reader: header spelling, begin first, an empty begin,
// 1024-byte names and keys, an 8-byte opaque section, counts or sizes running past the stream, or
// no end section.
TEST(PatternStream, RefusesMalformedStreams) {
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"header with a tab", "StitchV2       \t" + kStreamBegin + kStreamEnd},
      {"first section not begin", HeaderV2 + U32(4) + U32(0) + kStreamEnd},
      {"begin with a size", HeaderV2 + U32(0) + U32(4) + "abcd" + kStreamEnd},
      {"name of 1024 bytes", HeaderV2 + kStreamBegin + U32(4) + U32(1024) + std::string(1024, 'n') + kStreamEnd},
      {"generator name of 1024 bytes",
       HeaderV2 + kStreamBegin + U32(28) + U32(1024) + std::string(1024, 'g') + kStreamEnd},
      {"parameter key of 1024 bytes",
       HeaderV2 + kStreamBegin + U32(29) + U32(0) + U32(1024) + std::string(1024, 'k') + kStreamEnd},
      {"opaque of 8 bytes", HeaderV2 + kStreamBegin + U32(6) + U32(8) + std::string(8, 'o') + kStreamEnd},
      {"point count beyond the stream", HeaderV2 + kStreamBegin + U32(7) + U32(4000) + kStreamEnd},
      {"text beyond the stream", HeaderV2 + kStreamBegin + U32(8) + U32(900) + "short"},
      {"skip beyond the stream", HeaderV2 + kStreamBegin + U32(40) + U32(0xffffffff) + kStreamEnd},
      {"no end section", HeaderV2 + kStreamBegin + U32(4) + U32(1) + "a"},
  };
  for (const Case& c : cases) {
    PointManager pm(PointManagerType::PatternManager);
    // Stdout is captured so that each refusal is also shown to print a message.
    testing::internal::CaptureStdout();
    int result = ReadBytes(pm, c.bytes);
    std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(-1, result) << c.what;
    EXPECT_FALSE(log.empty()) << c.what;
  }
}

TEST(PatternStream, RefusesAVersionOneStreamWithMissingRecords) {
  std::string bytes = Fixture("pattern_v1.vlp");
  PointManager pm(PointManagerType::PatternManager);
  // A V1 file missing its last four bytes is refused, and so is one whose four bytes at offset 96
  // are overwritten with 1000001.
  EXPECT_EQ(-1, ReadBytes(pm, bytes.substr(0, bytes.size() - 4)));
  std::string toomany = bytes;
  uint32_t count = 1000001;
  std::memcpy(&toomany[96], &count, 4);
  EXPECT_EQ(-1, ReadBytes(pm, toomany));
}

TEST(PatternStream, DamagedCopiesOfValidFiles) {
  for (const char* name : {"pattern_v2.vlp", "pattern_v1.vlp"}) {
    SCOPED_TRACE(name);
    // The callback reads each damaged copy into a fresh manager and returns the reader's result;
    // the first 16·8 results, one per bit of the header, must all be -1.
    std::vector<int> flips = FeedDamagedCopies(Fixture(name), [](const std::string& bytes) {
      PointManager pm(PointManagerType::PatternManager);
      return ReadBytes(pm, bytes);
    });
    for (size_t bit = 0; bit < 16 * 8; bit++) EXPECT_EQ(-1, flips[bit]) << "header bit " << bit;
  }
}

// A 256-byte generator name makes the writer fail before anything reaches the stream.
TEST(PatternStream, WriterRefusesOverlongGeneratorNames) {
  PointManager pm(PointManagerType::PatternManager);
  pm.AddPoint(0, 0);
  pm.AddPoint(1, 0);
  pm.effecttype = std::string(256, 'g');
  std::stringstream out;
  EXPECT_EQ(-1, pm.WriteStreamV2(out));
  EXPECT_TRUE(out.str().empty());
}

// 21 points 0.1 apart: writing thins them and taints the manager, and a second write of the
// thinned pattern gives the same bytes.
TEST(PatternStream, WritingThinsAndTaints) {
  PointManager pm(PointManagerType::PatternManager);
  for (int i = 0; i <= 20; i++) pm.AddPoint(i * 0.1f, 0);
  pm.CalcTrans(0);
  std::string first = Written(pm);
  EXPECT_TRUE(pm.tainted);
  EXPECT_LT(pm.NumOfPoints(), 21u);
  EXPECT_EQ(first, Written(pm));
}

// WriteFile produces the golden bytes. On loading, the name comes from the file name "Feather"
// rather than the stored "Ab". ReadFileHeader returns the version, or -1 for a short or missing
// file.
TEST(PatternFile, WriteLoadAndHeaderTest) {
  testsupport::TempRoot root;
  std::string path = root.Path("Feather.vlp");
  PointManager pm = GoldenPattern();
  ASSERT_EQ(0, pm.WriteFile(path));
  EXPECT_EQ(Fixture("pattern_v2.vlp"), root.Read("Feather.vlp"));
  EXPECT_EQ(2, PointManager::ReadFileHeader(path));

  PointManager loaded(PointManagerType::PatternManager);
  ASSERT_EQ(0, loaded.LoadFile(path));
  EXPECT_EQ("Feather", loaded.GetName());
  EXPECT_EQ(5u, loaded.NumOfPoints());

  root.Write("old.vlp", Fixture("pattern_v1.vlp"));
  EXPECT_EQ(1, PointManager::ReadFileHeader(root.Path("old.vlp")));
  root.Write("short.vlp", "StitchV2");
  EXPECT_EQ(-1, PointManager::ReadFileHeader(root.Path("short.vlp")));
  EXPECT_EQ(-1, PointManager::ReadFileHeader(root.Path("missing.vlp")));
  EXPECT_EQ(-1, loaded.LoadFile(""));
  EXPECT_EQ(-1, loaded.LoadFile(root.Path("short.vlp")));
}

// A file too large to read in one go is parsed as it is read, to the same
// points; a missing file or a folder loads nothing.
TEST(PatternFile, LargeFilesLoadAsTheyAreRead) {
  testsupport::TempRoot root;
  PointManager big(PointManagerType::PatternManager);
  // kReadInOneGoBytes / 8 + 1000 points make the file larger than the one-go limit, which the next
  // assertion confirms.
  const unsigned points = PointManager::kReadInOneGoBytes / 8 + 1000;
  for (unsigned i = 0; i < points; ++i) big.AddPoint(i * 0.001f, float(i % 7));
  ASSERT_EQ(0, big.WriteFile(root.Path("big.vlp")));
  ASSERT_GT(std::filesystem::file_size(root.Path("big.vlp")), PointManager::kReadInOneGoBytes);

  PointManager loaded(PointManagerType::PatternManager);
  ASSERT_EQ(0, loaded.LoadFile(root.Path("big.vlp")));
  EXPECT_EQ("big", loaded.GetName());
  ASSERT_EQ(1u, loaded.points.size());
  // The streamed read must give back the very same point values, compared exactly.
  EXPECT_TRUE(loaded.points[0].ps == big.points[0].ps);

  std::filesystem::create_directory(root.Path("folder.vlp"));
  EXPECT_EQ(-1, loaded.LoadFile(root.Path("folder.vlp")));
  EXPECT_EQ(-1, loaded.LoadFile(root.Path("missing.vlp")));
}

// A 300-byte generator name makes WriteFile fail without touching the existing file. Writing into
// a missing folder fails too, and afterwards only keep.vlp is left in the folder.
TEST(PatternFile, FailedWriteKeepsTheOldFile) {
  testsupport::TempRoot root;
  root.Write("keep.vlp", "old bytes");
  PointManager pm(PointManagerType::PatternManager);
  pm.AddPoint(0, 0);
  pm.effecttype = std::string(300, 'g');
  EXPECT_EQ(-1, pm.WriteFile(root.Path("keep.vlp")));
  EXPECT_EQ("old bytes", root.Read("keep.vlp"));
  EXPECT_EQ(-1, GoldenPattern().WriteFile(root.Path("no/such/folder/x.vlp")));
  size_t files = 0;
  for (auto& entry : std::filesystem::directory_iterator(root.Path(""))) files += entry.is_regular_file();
  EXPECT_EQ(1u, files);
}

}  // namespace
