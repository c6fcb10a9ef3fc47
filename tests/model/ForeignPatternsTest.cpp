/*
 * Tests the foreignpatterns readers that load RX, SSD and DXF pattern files into a PatternManager
 * and report problems through a StatusLine callback. The fixture writes inputs into a temporary
 * folder and keeps one PatternManager. It also collects every status message, so tests can compare
 * exactly what was said. The checks cover the pattern name and comment and the point lists after
 * centring on their bounding box's middle. They also cover the transition type of each list, the
 * RX copy rewritten relative to its first point, and the handling of damaged or truncated input.
 */
#include "model/ForeignPatterns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "model/PatternManager.h"
#include "support/TempRoot.h"

namespace {

using TT = TransitionType::TransitionType;
// Plain x/y pairs per list, so expected values can be written as literals.
typedef std::vector<std::vector<std::pair<float, float>>> Lists;

const std::string kFixtures = testsupport::SourceDir() + "tests/fixtures/usbimport/";

// A name line followed by pen-up and pen-down commands and X/Y coordinates. Each PU point starts a
// list, and the PD points after it extend that list, so this gives two lists.
const char* const kRoseRx[] = {"ROSE", "PU", "X1 Y1", "PD", "X2 Y1", "X2 Y2", "PU", "X5 Y5", "PD", "X6 Y5", "END"};

// end is appended after every line, the last one included.
std::string Joined(const std::vector<std::string>& lines, const std::string& end) {
  std::string text;
  for (const std::string& line : lines) text += line + end;
  return text;
}

// Copies every list of pattern.points, in order, as coordinate pairs.
Lists PointsOf(const PatternManager& pattern) {
  Lists lists;
  for (const PointList& list : pattern.points) {
    lists.emplace_back();
    for (unsigned i = 0; i < list.size(); ++i) lists.back().emplace_back(list[i].x, list[i].y);
  }
  return lists;
}

// The lists the fixture writer expects, after centring.
Lists Expected(const std::string& fixture) {
  // The file holds one "x y" per line, and a line "--" starts the next list. Starting with one
  // list means a file without "--" gives a single list.
  std::ifstream in(kFixtures + fixture + ".expected");
  Lists lists(1);
  for (std::string line; std::getline(in, line);) {
    if (line == "--") {
      lists.emplace_back();
      continue;
    }
    float x, y;
    std::istringstream(line) >> x >> y;
    lists.back().emplace_back(x, y);
  }
  return lists;
}

void ExpectNear(const Lists& got, const Lists& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t l = 0; l < got.size(); ++l) {
    ASSERT_EQ(got[l].size(), want[l].size()) << "list " << l;
    for (size_t i = 0; i < got[l].size(); ++i) {
      EXPECT_NEAR(got[l][i].first, want[l][i].first, 1e-4) << l << "/" << i;
      EXPECT_NEAR(got[l][i].second, want[l][i].second, 1e-4) << l << "/" << i;
    }
  }
}

class ForeignPatternsTest : public ::testing::Test {
 protected:
  std::string File(const std::string& name, const std::string& content) {
    // Writes content in binary under the temporary folder, replacing any earlier file of that
    // name, and returns the path.
    const std::string path = folder.path + "/" + name;
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }
  std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
  }
  // Reads an RX file, its copy going to copy.rxp.
  bool ReadRx(const std::string& path) {
    // The copy is closed before returning, so Read sees the whole copy.rxp.
    FILE* copy = fopen((folder.path + "/copy.rxp").c_str(), "wb");
    const bool read = foreignpatterns::ReadRx(path, "x.rxp", copy, pattern, status);
    fclose(copy);
    return read;
  }

  testsupport::TempFolder folder{"foreign"};
  PatternManager pattern;
  std::vector<std::string> lines;
  // Each status message is appended to lines.
  foreignpatterns::StatusLine status = [this](const std::string& line) { lines.push_back(line); };
};

TEST_F(ForeignPatternsTest, RxExampleGivesTwoListsAndARelativeCopyWhateverTheLineEnds) {
  const std::vector<std::string> rose(std::begin(kRoseRx), std::end(kRoseRx));
  // LF and CR LF input must give the same pattern and the same copy. A fresh PatternManager per
  // pass keeps lists from piling up.
  for (const char* end : {"\n", "\r\n"}) {
    SCOPED_TRACE(end[0] == '\r' ? "CR LF" : "LF");
    PatternManager fresh;
    lines.clear();
    FILE* copy = fopen((folder.path + "/copy.rxp").c_str(), "wb");
    ASSERT_TRUE(foreignpatterns::ReadRx(File("rose.rxp", Joined(rose, end)), "rose.rxp", copy, fresh, status));
    fclose(copy);
    EXPECT_EQ(fresh.GetName(), "ROSE");
    // (1, 1) .. (6, 5) centred on the middle of their box, (3.5, 3).
    ExpectNear(PointsOf(fresh), Lists{{{-2.5f, -2}, {-1.5f, -2}, {-1.5f, -1}}, {{1.5f, 2}, {2.5f, 2}}});
    // The first list is a jump and the second is continuous.
    EXPECT_EQ(fresh.points[0].TransType(), TT::JumpStitch);
    EXPECT_EQ(fresh.points[1].TransType(), TT::Continuous);
    // The copy subtracts the first point (1, 1) from every coordinate, writes three decimals, and
    // always ends lines with CR LF: X5 Y5 becomes X4.000 Y4.000.
    EXPECT_EQ(Read(folder.path + "/copy.rxp"),
              Joined({"ROSE", "PU", "X0.000 Y0.000", "PD", "X1.000 Y0.000", "X1.000 Y1.000", "PU", "X4.000 Y4.000",
                      "PD", "X5.000 Y4.000", "END"},
                     "\r\n"));
    // Well-formed input produces no status message.
    EXPECT_TRUE(lines.empty());
  }
}

TEST_F(ForeignPatternsTest, FixturePointsEqualTheWritersAfterCentring) {
  ASSERT_TRUE(ReadRx(kFixtures + "meander.rxp"));
  EXPECT_EQ(pattern.GetName(), "Random Meander");
  ExpectNear(PointsOf(pattern), Expected("meander.rxp"));
  EXPECT_EQ(pattern.comment, "Made for tests\nsecond line\n");
  // The first 39 characters are the name, PU, the first point moved to the origin, and PD, each
  // ended by CR LF (16 + 4 + 15 + 4).
  EXPECT_EQ(Read(folder.path + "/copy.rxp").substr(0, 39), "Random Meander\r\nPU\r\nX0.000 Y0.000\r\nPD\r\n");

  PatternManager ssd;
  ASSERT_TRUE(foreignpatterns::ReadSsd(kFixtures + "feather.ssd", "feather.ssd", ssd, status));
  EXPECT_EQ(ssd.GetName(), "Feather Row");
  ExpectNear(PointsOf(ssd), Expected("feather.ssd"));
  std::string eight;
  for (int i = 0; i < 8; ++i) eight += "comment " + std::to_string(i) + "\n";
  // Of the fixture's ten comment lines only the first eight are kept, each ended by a newline.
  EXPECT_EQ(ssd.comment, eight) << "ten comment lines, the first eight kept";
  EXPECT_TRUE(lines.empty());
}

TEST_F(ForeignPatternsTest, DxfMarkersSplitTheFirstPathIntoJumpAndTieOff) {
  ASSERT_TRUE(foreignpatterns::ReadDxf(kFixtures + "markers.dxf", "markers.dxf", pattern, status));
  // The drawing holds more than one point list; the reader says so and uses the primary one.
  EXPECT_EQ(lines, std::vector<std::string>{"Multiple point lists found, using primary pointlist."});
  EXPECT_EQ(pattern.GetName(), "markers");
  EXPECT_EQ(pattern.comment, "Rose by Ann\n");
  // The markers in that list split it into three lists, typed jump, tie-off and continuous.
  ASSERT_EQ(pattern.points.size(), 3u);
  EXPECT_EQ(pattern.points[0].TransType(), TT::JumpStitch);
  EXPECT_EQ(pattern.points[1].TransType(), TT::TieOff);
  EXPECT_EQ(pattern.points[2].TransType(), TT::Continuous);
  for (const PointList& list : pattern.points) {
    ASSERT_GE(list.size(), 2u);
    // A coordinate of 1000 or more would be a marker value that was kept as a point.
    for (unsigned i = 0; i < list.size(); ++i) EXPECT_LT(std::fabs(list[i].x), 1000) << "no marker left";
  }
  // Centred: the box of all points has its middle at the origin.
  EXPECT_NEAR(pattern.minx + pattern.maxx, 0, 1e-4);
  EXPECT_NEAR(pattern.miny + pattern.maxy, 0, 1e-4);
}

TEST_F(ForeignPatternsTest, DxfNamesLongerThanThirtyAreCut) {
  // The same drawing is saved under each stem, so only the name differs between cases; pattern is
  // reused.
  const std::string drawing = Read(kFixtures + "markers.dxf");
  struct Case {
    std::string stem;
    std::string name;
    bool cut;
  } cases[] = {{std::string(45, 'a'), std::string(30, 'a'), true},
               {std::string(31, 'b'), std::string(30, 'b'), true},
               {std::string(30, 'c'), std::string(30, 'c'), false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stem.size());
    lines.clear();
    ASSERT_TRUE(foreignpatterns::ReadDxf(File(c.stem + ".dxf", drawing), c.stem + ".dxf", pattern, status));
    EXPECT_EQ(pattern.GetName(), c.name);
    const bool said = std::find(lines.begin(), lines.end(),
                                "File/pattern name too long, only the first 30 characters will be used.") !=
                      lines.end();
    EXPECT_EQ(said, c.cut);
  }
  lines.clear();
  // A file holding only a SECTION opening is refused, with a message naming the file.
  EXPECT_FALSE(foreignpatterns::ReadDxf(File("empty.dxf", "0\nSECTION\n"), "empty.dxf", pattern, status));
  EXPECT_EQ(lines, std::vector<std::string>{"Unable to convert: empty.dxf file seems invalid."});
}

TEST_F(ForeignPatternsTest, ShortLinesAndLinesWithoutBlanks) {
  // A PD while the pen is already down is reported as an unknown label and skipped. The list keeps
  // all three points, the PU point first.
  ASSERT_TRUE(ReadRx(File("a.rxp", "N\nPU\nX0 Y0\nPD\nX1 Y0\nPD\nX1 Y1\nEND\n")));
  EXPECT_EQ(lines, std::vector<std::string>{"UNKNOWN LABEL: PD"});
  EXPECT_EQ(pattern.points.at(0).size(), 3u);

  PatternManager ssd;
  ASSERT_TRUE(foreignpatterns::ReadSsd(File("a.ssd", ":NAME\nN\n:POINTSEQUENCE\n2.5\n0 0\n:END\n"), "a.ssd", ssd,
                                       status));
  // "2.5" has no blank: x and y both come from the start of the line.
  ExpectNear(PointsOf(ssd), Lists{{{1.25f, 1.25f}, {-1.25f, -1.25f}}});
}

// Damaged files: every reader refuses or reads finite points, and never
// reads past what it was given.
TEST_F(ForeignPatternsTest, DamagedFilesAreRefusedOrReadWithFinitePoints) {
  // The rose example with LF endings, cut after each line below.
  const std::string rx = Joined(std::vector<std::string>(std::begin(kRoseRx), std::end(kRoseRx)), "\n");
  const std::string ssd = ":NAME\nN\n:POINTSEQUENCE\n1 1\n2 2\n:END\n";
  struct Case {
    const char* what;
    std::string content;
    bool rx;
    bool accepted;
  };
  // rx picks the reader and accepted is the expected result. The NUL case passes its length, 26,
  // so the embedded NULs are kept; "\0002" is a NUL followed by '2'.
  std::vector<Case> cases = {
      {"rx without PD", "N\nPU\nX1 Y1\nX2 Y2\n", true, false},
      {"rx ending in PU", "N\nPU\nX1 Y1\nPD\nX2 Y2\nPU\n", true, true},
      {"rx with nan and 1e999", "N\nPU\nXnan Y1e999\nPD\nX1e39 Y-inf\nX2 Y2\nEND\n", true, true},
      {"rx with a long line", "N\nPU\nX1 Y1\nPD\n" + std::string(5000, '7') + "\nEND\n", true, true},
      {"rx with NUL", std::string("N\nPU\nX1\0 Y1\nPD\nX2 Y\0002\nEND\n", 26), true, true},
      {"rx empty", "", true, false},
      {"ssd without :END", ":NAME\nN\n:POINTSEQUENCE\n1 1\n", false, false},
      {"ssd without :NAME", ":POINTSEQUENCE\n1 1\n:END\n", false, false},
      {"ssd with nan", ":NAME\nN\n:POINTSEQUENCE\nnan inf\n1e999 2\n:END\n", false, true},
      {"ssd with a long line", ":NAME\nN\n:POINTSEQUENCE\n" + std::string(5000, ' ') + "1\n:END\n", false, true},
  };
  // Every cut of the two good files after each line.
  for (size_t at = rx.find('\n'); at != std::string::npos; at = rx.find('\n', at + 1))
    cases.push_back({"rx cut", rx.substr(0, at + 1), true, at + 1 >= std::string("ROSE\nPU\nX1 Y1\nPD\n").size()});
  // An RX cut is accepted once it reaches the first PD line, which the 17-character prefix marks.
  // An SSD cut is accepted only when it is the whole file, since it needs :END.
  for (size_t at = ssd.find('\n'); at != std::string::npos; at = ssd.find('\n', at + 1))
    cases.push_back({"ssd cut", ssd.substr(0, at + 1), false, at + 1 == ssd.size()});
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + ": " + c.content.substr(0, 60));
    PatternManager fresh;
    const std::string path = File("damaged", c.content);
    // The RX reader is given no copy file here.
    const bool read = c.rx ? foreignpatterns::ReadRx(path, "d.rxp", nullptr, fresh, status)
                           : foreignpatterns::ReadSsd(path, "d.ssd", fresh, status);
    EXPECT_EQ(read, c.accepted);
    // Whether refused or accepted, no point that was read may be NaN or infinite.
    for (const PointList& list : fresh.points)
      for (unsigned i = 0; i < list.size(); ++i)
        EXPECT_TRUE(std::isfinite(list[i].x) && std::isfinite(list[i].y));
  }
}

}  // namespace
