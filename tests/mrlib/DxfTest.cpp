/*
 * Exercises the DXF reader from single points up to whole drawings: point equality, path growing
 * and joining, thinning, line reading, each entity reader fed raw group-code text, and Parse on
 * drawings written to a temporary folder or taken from fixture files. Entity readers run on an
 * in-memory stream, so they see text just as Parse hands it over after an entity name. Expected
 * coordinates of parsed drawings are those after Normalise, which centres the first path and
 * rescales drawings that are too large or too small. Damaged and truncated inputs only have to be
 * refused or read into finite points.
 */
#include "mrlib/Dxf.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using mrlib::Dxf;
using P = Dxf::DxfPoint;
using testing::HasSubstr;

// The macro is a string literal, so it joins the subfolder name at compile time.
const std::string kFixtures = MARLO_FIXTURES_DIR "/dxf/";
// Marker points that stand between the two ends of a dashed or dotted jump; the tests expect them
// inside paths and expect sizing, scaling and centring to pass over them.
const P kDash(11000, 11000, 11000);
const P kDot(12000, 12000, 12000);

// Defaults to CONTINUOUS, the kind that the readers file into plines, while dashed and dotted
// kinds go to combinelastlines.
Dxf::DxfLine Segment(P a, P b, const std::string& type = "CONTINUOUS") {
  Dxf::DxfLine line;
  line.v[0] = a;
  line.v[1] = b;
  line.linetype = type;
  return line;
}

// Sets the points directly, markers included, so a case can start from any exact shape without
// going through AddDxfLine.
Dxf::DxfPolyLine Path(std::vector<P> ps) {
  Dxf::DxfPolyLine path;
  path.ps = std::move(ps);
  return path;
}

// Points compared exactly, printed readably on failure.
std::vector<std::vector<double>> Coords(const Dxf::DxfPolyLine& path) {
  // All three coordinates are kept, so a difference in z fails the comparison too.
  std::vector<std::vector<double>> coords;
  for (const P& p : path.ps) coords.push_back({p[0], p[1], p[2]});
  return coords;
}

// For results that went through arithmetic such as scaling or centring, where exact equality would
// fail on rounding; the size is asserted first so the loop never indexes past the path.
void ExpectNear(const Dxf::DxfPolyLine& path, const std::vector<P>& expected) {
  ASSERT_EQ(path.ps.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i)
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(path.ps[i][c], expected[i][c], 1e-9) << "point " << i;
}

// A temporary folder for drawings written by the tests.
class DxfFiles : public testing::Test {
 protected:
  // mkdtemp fills in the six X's in place, so the pattern must be a writable array; a failed
  // creation stops the test before any file is written.
  void SetUp() override {
    char pattern[] = "/tmp/dxftest.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
  }
  // Removes the folder and every drawing written into it, whether or not the test passed.
  void TearDown() override { std::filesystem::remove_all(dir); }

  // Binary mode keeps the text byte for byte, so carriage returns and raw bytes reach the reader
  // unchanged; writing the same name again overwrites the earlier drawing.
  std::string Write(const std::string& text, const std::string& name = "drawing.dxf") {
    const std::string path = dir + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  // Parses with the log captured; returns Parse's result.
  int ParseText(Dxf& dxf, const std::string& text) { return ParseFile(dxf, Write(text)); }
  // Parse reports on standard output, so the capture starts right before the call and ends right
  // after it; log then holds only this parse's output, replacing what the last parse left.
  int ParseFile(Dxf& dxf, const std::string& path) {
    testing::internal::CaptureStdout();
    const int result = dxf.Parse(path);
    log = testing::internal::GetCapturedStdout();
    return result;
  }

  std::string dir;
  std::string log;
};

// A drawing of the given entity text, in the group-code-per-line layout.
std::string Drawing(const std::string& entities) {
  // An empty HEADER section comes first, so the reader must skip past it to reach ENTITIES.
  return "0\nSECTION\n2\nHEADER\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + entities +
         "0\nENDSEC\n0\nEOF\n";
}

// Always on layer 0 with both z values 0; group 6 is written only when a line type is given.
std::string LineEntity(double x1, double y1, double x2, double y2, const std::string& type = "") {
  std::ostringstream s;
  s << "0\nLINE\n8\n0\n";
  if (!type.empty()) s << "6\n" << type << "\n";
  s << "10\n" << x1 << "\n20\n" << y1 << "\n30\n0\n11\n" << x2 << "\n21\n" << y2 << "\n31\n0\n";
  return s.str();
}

// Feeds text to one entity reader, as Parse does after the entity's name.
class EntityReader {
 public:
  // fmemopen reads straight from body's buffer, so body must outlive the stream; the destructor
  // body closes the file before the member is destroyed.
  explicit EntityReader(const std::string& text) : body(text) {
    dxf.infile = fmemopen(&body[0], body.size(), "r");
  }
  ~EntityReader() { fclose(dxf.infile); }

  // Runs one entity reader with its log captured into log.
  int Run(int (Dxf::*entity)()) {
    // Takes a pointer to any of Dxf's entity readers, so one helper serves OnLine, OnArc and
    // OnLWPolyLine alike.
    testing::internal::CaptureStdout();
    const int result = (dxf.*entity)();
    log = testing::internal::GetCapturedStdout();
    return result;
  }

  Dxf dxf;
  std::string log;

 private:
  std::string body;
};

// ---- points and paths ----

TEST(DxfPoint, IndexIsClampedAndEqualityIsTolerantButNeverForNonFinite) {
  P p(1, 2, 3);
  // The index is clamped: -5 gives x and 7 gives z.
  EXPECT_EQ(p[-5], 1);
  EXPECT_EQ(p[1], 2);
  EXPECT_EQ(p[7], 3);
  // Equality allows a difference under 1e-7 per coordinate: 0.9e-7 off still matches, 2e-7 off
  // does not.
  EXPECT_TRUE(p == P(1 + 0.9e-7, 2 - 0.9e-7, 3));
  EXPECT_TRUE(p != P(1 + 2e-7, 2, 3));
  const double nan = std::nan("");
  // NaN never compares equal, not even to itself.
  EXPECT_FALSE(P(nan, 0) == P(nan, 0));
  EXPECT_EQ(P(0, 0).distanceTo(P(3, 4)), 5);
  // A non-finite coordinate makes the distance 0 rather than infinity.
  EXPECT_EQ(P(0, 0).distanceTo(P(INFINITY, 4)), 0);
}

// Where both ends of the path match the segment, the first point is tried before the last, so the
// path is reversed and the segment's far end appended.
TEST(DxfPolyLine, AddDxfLineGrowsAtTheMatchingEnd) {
  struct Case {
    const char* what;
    std::vector<P> path;
    Dxf::DxfLine line;
    int accepted;
    std::vector<P> expected;
  } cases[] = {
      {"dashed into empty path", {}, Segment(P(0, 0), P(1, 0), "DASH"), 1, {P(0, 0), kDash, P(1, 0)}},
      {"dotted into empty path", {}, Segment(P(0, 0), P(1, 0), "DOT"), 1, {P(0, 0), kDot, P(1, 0)}},
      {"end b meets last point", {P(0, 0), P(1, 0)}, Segment(P(2, 0), P(1, 0)), 1,
       {P(0, 0), P(1, 0), P(2, 0)}},
      {"end b meets first point: reversed", {P(0, 0), P(1, 0)}, Segment(P(5, 5), P(0, 0)), 1,
       {P(1, 0), P(0, 0), P(5, 5)}},
      {"end a meets first point: reversed", {P(0, 0), P(1, 0)}, Segment(P(0, 0), P(0, 3)), 1,
       {P(1, 0), P(0, 0), P(0, 3)}},
      {"dashed at the last point", {P(0, 0), P(1, 0)}, Segment(P(1, 0), P(4, 0), "DASH"), 1,
       {P(0, 0), P(1, 0), kDash, P(4, 0)}},
      {"first point wins over last", {P(0, 0), P(1, 0)}, Segment(P(1, 0), P(0, 0)), 1,
       {P(1, 0), P(0, 0), P(1, 0)}},
      {"no end matches", {P(0, 0), P(1, 0)}, Segment(P(3, 0), P(4, 0)), 0, {P(0, 0), P(1, 0)}},
  };
  // Each case starts from a fresh copy, so a refused segment must leave the path exactly as it
  // was.
  for (const Case& c : cases) {
    Dxf::DxfPolyLine path = Path(c.path);
    EXPECT_EQ(path.AddDxfLine(c.line), c.accepted) << c.what;
    EXPECT_EQ(Coords(path), Coords(Path(c.expected))) << c.what;
  }
}

// Points closer than the tolerance but not equal are both kept, as 0,0 and 0,0.001 in the first
// case; an exact meet such as 1,0 with 1,0 keeps only one.
TEST(DxfPolyLine, CombineAppendsAtTheFirstCloseEndPair) {
  const Dxf::DxfPolyLine base = Path({P(0, 0), P(1, 0)});
  struct Case {
    const char* what;
    std::vector<P> rhs;
    std::vector<P> expected;
  } cases[] = {
      {"first with first", {P(0, 0.001), P(0, 1)}, {P(1, 0), P(0, 0), P(0, 0.001), P(0, 1)}},
      {"first with last", {P(0, 1), P(0, 0.001)}, {P(1, 0), P(0, 0), P(0, 0.001), P(0, 1)}},
      {"last with first", {P(1, 0.001), P(1, 1)}, {P(0, 0), P(1, 0), P(1, 0.001), P(1, 1)}},
      {"last with last", {P(1, 1), P(1, 0)}, {P(0, 0), P(1, 0), P(1, 1)}},
  };
  for (const Case& c : cases) {
    Dxf::DxfPolyLine path = base, rhs = Path(c.rhs);
    EXPECT_TRUE(path.CanCombine(rhs, 0.01)) << c.what;
    EXPECT_TRUE(path.Combine(rhs, 0.01)) << c.what;
    EXPECT_EQ(Coords(path), Coords(Path(c.expected))) << c.what;
  }
  // Neither a far path nor an empty one can combine, even with a tolerance of 100, and the base is
  // left unchanged.
  Dxf::DxfPolyLine path = base, far = Path({P(5, 5), P(6, 6)}), empty;
  EXPECT_FALSE(path.CanCombine(far, 0.01));
  EXPECT_FALSE(path.Combine(far, 0.01));
  EXPECT_FALSE(path.CanCombine(empty, 100));
  EXPECT_EQ(Coords(path), Coords(base));
}

// Width 4 comes from x -1..3 and height 6 from y -4..2; the dash marker and the point at x 20000
// are left out of both and untouched by Scale(2).
TEST(DxfPolyLine, SizeAndScaleSkipMarkers) {
  Dxf::DxfPolyLine path = Path({P(-1, 2), kDash, P(3, -4), P(20000, 0)});
  EXPECT_EQ(path.GetWidth(), 4);
  EXPECT_EQ(path.GetHeight(), 6);
  path.Scale(2);
  EXPECT_EQ(Coords(path), Coords(Path({P(-2, 4), kDash, P(6, -8), P(20000, 0)})));
  EXPECT_EQ(Dxf::DxfPolyLine().GetWidth(), 0);
}

// A three-point path is left whole even though its first step is only 0.001.
TEST(DxfOptimize, ThinsToStepsOfAtLeastAHundredthAndKeepsTheEnds) {
  Dxf dxf;
  Dxf::DxfPolyLine shortpath = Path({P(0, 0), P(0.001, 0), P(1, 0)});
  dxf.OptimizePoints(shortpath);
  EXPECT_EQ(shortpath.ps.size(), 3u);

  Dxf::DxfPolyLine path;
  // Points every 0.004 from 0 to 0.08 thin to every third, 0.012 apart; 0.08 itself is dropped,
  // while the marker and the point after it stay.
  for (int i = 0; i <= 20; ++i) path.ps.push_back(P(i * 0.004, 0));  // 0 .. 0.08
  path.ps.push_back(kDash);
  path.ps.push_back(P(0.0805, 0));
  dxf.OptimizePoints(path);
  ExpectNear(path, {P(0, 0), P(0.012, 0), P(0.024, 0), P(0.036, 0), P(0.048, 0), P(0.06, 0),
                    P(0.072, 0), kDash, P(0.0805, 0)});
}

// ---- line reading ----

TEST(DxfNextLine, StripsLineEndAndBlanksAndGivesEmptyAtTheEnd) {
  // Blanks on both sides and the carriage return are stripped; a 1500-character line comes back as
  // 1023 characters, then the remaining 477.
  EntityReader reader("  LINE \r\n\t10\n" + std::string(1500, 'x') + "\n");
  EXPECT_EQ(reader.dxf.NextLine(), "LINE");
  EXPECT_EQ(reader.dxf.NextLine(), "10");
  EXPECT_EQ(reader.dxf.NextLine(), std::string(1023, 'x'));  // a long line comes in pieces
  EXPECT_EQ(reader.dxf.NextLine(), std::string(477, 'x'));
  EXPECT_EQ(reader.dxf.NextLine(), "");
  // A Dxf with no open file gives an empty string instead of failing.
  EXPECT_EQ(Dxf().NextLine(), "");  // no file at all
}

// ---- entity readers ----

TEST(DxfEntities, LineTypesBecomeJumpKinds) {
  struct Case {
    const char* linetype;
    const char* kind;
  } cases[] = {{"DASHED", "DASH"}, {"DASHDOT", "DASH"}, {"DOTTED", "DOT"}, {"DOT2", "DOT"},
               {"HIDDEN", "CONTINUOUS"}, {"BYLAYER", "CONTINUOUS"}};
  // Dropping the first 7 characters removes the "0" code and "LINE" name that Parse would already
  // have read; the trailing 0 and EOF end the entity.
  for (const Case& c : cases) {
    EntityReader reader(LineEntity(0, 0, 1, 0, c.linetype).substr(7) + "0\nEOF\n");
    ASSERT_EQ(reader.dxf.OnLine(), 0);
    if (std::string(c.kind) == "CONTINUOUS") {
      ASSERT_EQ(reader.dxf.plines.size(), 1u) << c.linetype;
      EXPECT_EQ(Coords(reader.dxf.plines[0]), Coords(Path({P(0, 0), P(1, 0)})));
    } else {
      ASSERT_EQ(reader.dxf.combinelastlines.size(), 1u) << c.linetype;
      const P marker = std::string(c.kind) == "DOT" ? kDot : kDash;
      EXPECT_EQ(Coords(reader.dxf.combinelastlines[0]), Coords(Path({P(0, 0), marker, P(1, 0)})));
    }
  }
}

TEST(DxfEntities, LineCutShortFails) {
  // The text stops after group 20 with no value, so the reader runs out mid-entity.
  EntityReader reader("8\n0\n10\n1\n20\n");
  EXPECT_EQ(reader.Run(&Dxf::OnLine), -1);
  EXPECT_THAT(reader.log, HasSubstr("Unexpected end of LINE segment"));
}

// Codes 5, 8 and 62 come first and are skipped; the centre is the origin, extra text such as a
// line type goes before it, and the trailing 0 and LINE mark where the next entity begins.
std::string ArcBody(double r, double start, double end, const std::string& extra = "") {
  std::ostringstream s;
  s << "5\n40\n8\n0\n62\n10\n" << extra << "10\n0\n20\n0\n30\n0\n40\n" << r << "\n50\n" << start
    << "\n51\n" << end << "\n0\nLINE\n";
  return s.str();
}

TEST(DxfEntities, ArcsAreFlattenedInBoundedSteps) {
  struct Case {
    double radius, start, end;
    size_t points;
  } cases[] = {
      {1, 0, 90, 21},    // 4.5 degree steps: at least 20 segments
      {1, 0, 360, 73},   // 5 degree steps
      {1, 0, 1000, 73},  // more than a turn: at most 72 segments
      {10, 0, 2, 8},     // 0.3 degree steps: 0, 0.3 .. 1.8, 2
      {1, 0, 2, 5},      // the same, points closer than 0.01 skipped: 0, 0.6, 1.2, 1.8, 2
  };
  // Besides the count, every point must lie on the circle and the last must sit exactly on the end
  // angle, so the final step may be shorter than the rest, as 1.8 to 2.
  for (const Case& c : cases) {
    EntityReader reader(ArcBody(c.radius, c.start, c.end));
    ASSERT_EQ(reader.dxf.OnArc(), 0);
    ASSERT_EQ(reader.dxf.plines.size(), 1u);
    const Dxf::DxfPolyLine& path = reader.dxf.plines[0];
    EXPECT_EQ(path.ps.size(), c.points) << c.start << ".." << c.end;
    const P end(c.radius * std::cos(c.end * M_PI / 180), c.radius * std::sin(c.end * M_PI / 180));
    EXPECT_LT(path.backpoint().distanceTo(end), 1e-9);
    for (const P& p : path.ps) EXPECT_NEAR(std::hypot(p[0], p[1]), c.radius, 1e-9);
  }
}

TEST(DxfEntities, ArcFromThreeFiftyToTenRunsThroughZero) {
  // From 350 to 10 the arc must sweep 20 degrees through 0, not 340 degrees the other way: all 21
  // points keep x at least cos 10 degrees.
  EntityReader reader(ArcBody(1, 350, 10));
  ASSERT_EQ(reader.dxf.OnArc(), 0);
  ASSERT_EQ(reader.dxf.plines.size(), 1u);
  EXPECT_EQ(reader.dxf.plines[0].ps.size(), 21u);
  for (const P& p : reader.dxf.plines[0].ps) EXPECT_GE(p[0], std::cos(10 * M_PI / 180) - 1e-12);
}

TEST(DxfEntities, DashedArcIsAJumpFromStartToEnd) {
  // A dashed arc is not flattened: only its start 2,0 and end 0,2 are kept around a dash marker,
  // filed among combinelastlines.
  EntityReader reader(ArcBody(2, 0, 90, "6\nDASHED\n"));
  ASSERT_EQ(reader.dxf.OnArc(), 0);
  EXPECT_TRUE(reader.dxf.plines.empty());
  ASSERT_EQ(reader.dxf.combinelastlines.size(), 1u);
  ExpectNear(reader.dxf.combinelastlines[0], {P(2, 0), kDash, P(0, 2)});
}

TEST(DxfEntities, ArcWithoutRadiusOrAnglesFails) {
  // A radius is given but neither angle, group 50 or 51.
  EntityReader reader("10\n0\n20\n0\n40\n1\n0\nLINE\n");
  EXPECT_EQ(reader.Run(&Dxf::OnArc), -1);
  EXPECT_THAT(reader.log, HasSubstr("Unable to find all parts of the ARC"));
}

TEST(DxfEntities, ArcBeyondTheRangeOfNumbersIsRefused) {
  // A centre of 1.7e308 plus a radius of 1e308 overflows, so the arc is refused and nothing is
  // added.
  EntityReader reader("10\n1.7e308\n20\n0\n40\n1e308\n50\n0\n51\n90\n0\nLINE\n");
  EXPECT_EQ(reader.Run(&Dxf::OnArc), -1);
  EXPECT_TRUE(reader.dxf.plines.empty());
}

TEST(DxfEntities, LwPolylineOfOneVertexAddsNothing) {
  // A count of one and a single vertex make no segment, so no path is added, yet the result is 0.
  EntityReader reader("90\n1\n10\n0\n20\n0\n0\nEOF\n");
  EXPECT_EQ(reader.dxf.OnLWPolyLine(), 0);
  EXPECT_TRUE(reader.dxf.plines.empty());
}

TEST(DxfEntities, LwPolylineCutShortKeepsItsSegmentsAndSaysWhy) {
  // The count claims a billion vertices but the text ends after a lone x; the two complete
  // vertices are still kept as a path and the reason goes to errorstr.
  EntityReader reader("90\n1000000000\n10\n0\n20\n0\n10\n1\n20\n0\n10\n1\n");
  EXPECT_EQ(reader.Run(&Dxf::OnLWPolyLine), -1);
  EXPECT_THAT(reader.dxf.errorstr, HasSubstr("Unexpectidly came to the end of a poly line"));
  ASSERT_EQ(reader.dxf.plines.size(), 1u);
  EXPECT_EQ(Coords(reader.dxf.plines[0]), Coords(Path({P(0, 0), P(1, 0)})));
}

TEST(DxfEntities, LwPolylineWithoutCountSaysWhy) {
  // No group 90 comes before the first vertex.
  EntityReader reader("10\n0\n20\n0\n");
  EXPECT_EQ(reader.Run(&Dxf::OnLWPolyLine), -1);
  EXPECT_THAT(reader.dxf.errorstr, HasSubstr("could not find initial 90 marker"));
}

TEST(DxfEntities, PolylineVerticesMakeOnePathAndTheClosedFlagIsNotRead) {
  // The 70 flag is set to 1, yet the path ends at 2,3 and does not return to 0,0.
  EntityReader reader(
      "8\n0\n66\n1\n70\n1\n10\n0\n20\n0\n0\nVERTEX\n10\n0\n20\n0\n0\nVERTEX\n10\n4\n20\n0\n"
      "0\nVERTEX\n10\n2\n20\n3\n0\nSEQEND\n0\nEOF\n");
  EXPECT_EQ(reader.dxf.OnPolyLine(), 0);
  ASSERT_EQ(reader.dxf.plines.size(), 1u);
  EXPECT_EQ(Coords(reader.dxf.plines[0]), Coords(Path({P(0, 0), P(4, 0), P(2, 3)})));
}

TEST(DxfEntities, AddLineFilesIntoTheFirstPathWithAMatchingEnd) {
  Dxf dxf;
  dxf.plines = {Path({P(0, 0), P(1, 0)}), Path({P(5, 5), P(6, 5)}), Path({P(1, 0), P(1, 1)})};
  // Segments go to the first path with a matching end, even when a later path matches as well; if
  // none matches, the segment starts a new path.
  EXPECT_EQ(dxf.AddLine(Segment(P(7, 5), P(1, 0))), 0);  // path 0 and 2 match: 0 wins
  EXPECT_EQ(Coords(dxf.plines[0]), Coords(Path({P(0, 0), P(1, 0), P(7, 5)})));
  EXPECT_EQ(dxf.AddLine(Segment(P(7, 5), P(6, 5))), 0);  // path 0 again, at its new end
  EXPECT_EQ(Coords(dxf.plines[0]), Coords(Path({P(0, 0), P(1, 0), P(7, 5), P(6, 5)})));
  EXPECT_EQ(dxf.AddLine(Segment(P(9, 9), P(8, 8))), 0);  // nothing matches: a new path
  ASSERT_EQ(dxf.plines.size(), 4u);
  EXPECT_EQ(Coords(dxf.plines[3]), Coords(Path({P(9, 9), P(8, 8)})));
  // An empty path takes the segment whole, ahead of the later path that shares its end 21,21.
  dxf.plines.push_back(Dxf::DxfPolyLine());  // an empty path takes any segment
  dxf.plines.push_back(Path({P(20, 20), P(21, 21)}));
  EXPECT_EQ(dxf.AddLine(Segment(P(21, 21), P(22, 22))), 0);
  EXPECT_EQ(Coords(dxf.plines[4]), Coords(Path({P(21, 21), P(22, 22)})));
  EXPECT_EQ(dxf.plines[5].ps.size(), 2u);
}

// ---- whole drawings ----

TEST_F(DxfFiles, MissingFileAndMissingEntitiesAreRefused) {
  Dxf dxf;
  // A missing file, a drawing without ENTITIES and empty text are all refused with -1.
  EXPECT_EQ(ParseFile(dxf, dir + "/none.dxf"), -1);
  EXPECT_THAT(log, HasSubstr("Unable to open file"));
  EXPECT_EQ(ParseText(dxf, "0\nSECTION\n2\nHEADER\n0\nENDSEC\n0\nEOF\n"), -1);
  EXPECT_THAT(log, HasSubstr("Unable to find the ENTITIES line, not a Dxf file"));
  EXPECT_EQ(ParseText(dxf, ""), -1);
  EXPECT_THAT(log, HasSubstr("not a Dxf file"));
}

TEST_F(DxfFiles, CommentsAreCollectedAndReadingStopsAtEof) {
  Dxf dxf;
  EXPECT_EQ(dxf.name, "Unknown");
  // A quoted "No Info:" line is a comment whose text after the colon is kept; a quoted line
  // without a colon adds a blank line. Nothing after the EOF entry is read, so the second LINE
  // never appears.
  const std::string text = Drawing("\"No Info:Hello\"\n" + LineEntity(0, 0, 4, 2) + "\"no info\n") +
                           LineEntity(10, 10, 11, 11);
  EXPECT_EQ(ParseText(dxf, text), 0);
  EXPECT_EQ(dxf.comments, "Hello\n \n");
  EXPECT_THAT(log, HasSubstr("COMMENT: Hello"));
  EXPECT_THAT(log, HasSubstr("DxfEOF detected"));
  ASSERT_EQ(dxf.plines.size(), 1u);
  EXPECT_EQ(Coords(dxf.plines[0]), Coords(Path({P(-2, -1), P(2, 1)})));
}

TEST_F(DxfFiles, FailingEntityBeforeTheEndIsAProcessingError) {
  Dxf dxf;
  // An ARC missing its radius and angles fails, and Parse reports that failure as a processing
  // error.
  EXPECT_EQ(ParseText(dxf, Drawing("0\nARC\n10\n0\n20\n0\n" + LineEntity(0, 0, 1, 0))), -1);
  EXPECT_THAT(log, HasSubstr("Dxf::OnArc() Unable to find all parts"));
  EXPECT_THAT(log, HasSubstr("DxfLib::Parse() Processing error"));
}

TEST_F(DxfFiles, OnlyDashedLinesAreMovedIntoThePaths) {
  Dxf dxf;
  // Two dashed lines joined end to end: jumps at both ends are trimmed away
  // until nothing is left.
  EXPECT_EQ(ParseText(dxf, Drawing(LineEntity(0, 0, 1, 0, "DASHED") + LineEntity(1, 0, 2, 0, "DASHED"))), -1);
  // The two dashed lines have already moved from combinelastlines into plines before
  // consolidation.
  EXPECT_THAT(log, HasSubstr("Before Consolidation plines.size() 2  combinelastlines.size() 0"));
  EXPECT_THAT(log, HasSubstr("erasing a jump/autotie off the front of ps[0]"));
  // A drawing with no entities leaves no paths and is refused.
  EXPECT_EQ(ParseText(dxf, Drawing("")), -1);
  EXPECT_THAT(log, HasSubstr("plines.size()==0, no detected patter, aborting."));
}

TEST_F(DxfFiles, CloseEndsJoinWhenTheToleranceHasGrownEnough) {
  Dxf dxf;
  // The two lines are 0.001 apart and still end up as one path, with both meeting points kept, 0
  // and 0.001 once centred on the span 0..20.
  EXPECT_EQ(ParseText(dxf, Drawing(LineEntity(0, 0, 10, 0) + LineEntity(10.001, 0, 20, 0))), 0);
  EXPECT_THAT(log, HasSubstr("14 15 DxfLib::Parse() After Consolidation plines.size() 1"));
  ASSERT_EQ(dxf.plines.size(), 1u);
  ExpectNear(dxf.plines[0], {P(-10, 0), P(0, 0), P(0.001, 0), P(10, 0)});
}

TEST_F(DxfFiles, FarEndsStaySeparateAndTheLongerPathComesFirst) {
  Dxf dxf;
  // A gap of 0.3 never closes, so the loop gives up; the three-point path 2.3..4 is swapped to the
  // front and centred on 3.15, and the other path moves by the same offset.
  const std::string text = Drawing(LineEntity(0, 0, 2, 0) + LineEntity(2.3, 0, 3, 0) + LineEntity(3, 0, 4, 0));
  EXPECT_EQ(ParseText(dxf, text), 0);
  EXPECT_THAT(log, HasSubstr("22 DxfLib::Parse() ERROR Loop gave up, i: 22"));
  EXPECT_THAT(log, HasSubstr("Swapping: 1"));
  ASSERT_EQ(dxf.plines.size(), 2u);
  ExpectNear(dxf.plines[0], {P(-0.85, 0), P(-0.15, 0), P(0.85, 0)});
  ExpectNear(dxf.plines[1], {P(-3.15, 0), P(-1.15, 0)});
}

TEST_F(DxfFiles, LoneDashedLineBesideOnePathIsLeftOut) {
  Dxf dxf;
  // With one path, the lone dashed line is never moved in: the log goes straight to After
  // Consolidation and the path keeps its two points.
  EXPECT_EQ(ParseText(dxf, Drawing(LineEntity(0, 0, 4, 0) + LineEntity(4, 0, 8, 0, "DASHED"))), 0);
  EXPECT_THAT(log, HasSubstr("Before Consolidation plines.size() 1  combinelastlines.size() 1\n"
                             "DxfLib::Parse() After Consolidation"));
  ASSERT_EQ(dxf.plines.size(), 1u);
  EXPECT_EQ(dxf.plines[0].ps.size(), 2u);
}

// Normalise of the given paths, its log captured into *log when asked.
int Normalised(Dxf& dxf, std::vector<Dxf::DxfPolyLine> paths, std::string* log = nullptr) {
  dxf.plines = std::move(paths);
  testing::internal::CaptureStdout();
  // The capture brackets only Normalise, so the log holds nothing from earlier steps.
  const int result = dxf.Normalise();
  const std::string out = testing::internal::GetCapturedStdout();
  if (log) *log = out;
  return result;
}

TEST(DxfNormalise, JumpsAtPathEndsAreTrimmed) {
  Dxf dxf;
  std::string out;
  // end, jump, end, line, line, jump, end: both outer jumps lead nowhere.
  EXPECT_EQ(Normalised(dxf,
                       {Path({P(0, 0), kDash, P(1, 0), P(2, 0), P(3, 0), kDot, P(4, 0)}),
                        Path({P(5, 5), kDash, P(6, 6)})},
                       &out),
            0);
  // The first jump's marker value, 11000, is logged.
  EXPECT_THAT(out, HasSubstr("Jump/TieOff at plines[0].ps[1]  val: 11000.000000"));
  EXPECT_THAT(out, HasSubstr("erasing a jump/autotie off the end of ps[0]"));
  // Trimming leaves 1,0 2,0 3,0 centred on x 2, and the second path, only two ends around a jump,
  // is dropped.
  ASSERT_EQ(dxf.plines.size(), 1u);
  ExpectNear(dxf.plines[0], {P(-1, 0), P(0, 0), P(1, 0)});
}

TEST(DxfNormalise, LargeAndTinyDrawingsAreScaledAndTheFirstPathCentred) {
  struct Case {
    double w, h, scale;
  } cases[] = {{200, 100, 20.0 / 300}, {50, 50, 1}, {0.5, 0.5, 20}, {0.5, 3, 1}};
  for (const Case& c : cases) {
    Dxf dxf;
    ASSERT_EQ(Normalised(dxf, {Path({P(10, 10), P(10 + c.w, 10), P(10 + c.w, 10 + c.h)}),
                               Path({P(10, 10 + c.h), kDash, P(10, 10)})}),
              0);
    // The expected corners are plus and minus half of the scaled width and height.
    const double hw = c.w * c.scale / 2, hh = c.h * c.scale / 2;
    ExpectNear(dxf.plines[0], {P(-hw, -hh), P(hw, -hh), P(hw, hh)});
    ASSERT_EQ(dxf.plines.size(), 1u);  // the second path was only a jump
  }
}

TEST(DxfNormalise, DrawingPointsBeyondTheMarkerLimitAreNeitherMeasuredNorMoved) {
  Dxf dxf;
  ASSERT_EQ(Normalised(dxf, {Path({P(0, 0), P(2, 0), P(10001, 7), P(2, 2), P(0, 2)})}), 0);
  // 10001,7 lies past the marker limit, so it neither widens the 2 by 2 box of the other points
  // nor moves with them.
  ExpectNear(dxf.plines[0], {P(-1, -1), P(1, -1), P(10001, 7), P(1, 1), P(-1, 1)});

  // Once the leading jump is trimmed, one drawing point is left to measure:
  // no size to scale from, so the path keeps its size instead of being
  // scaled by infinity.
  ASSERT_EQ(Normalised(dxf, {Path({P(1, 1), P(10000, 0), P(10001, 0), P(1, 1)})}), 0);
  // Trimming leaves 10001,0 and 1,1; only 1,1 is measured, so it moves to the origin.
  ExpectNear(dxf.plines[0], {P(10001, 0), P(0, 0)});

  // A path that holds only a jump is trimmed to nothing, so Normalise returns -1.
  EXPECT_EQ(Normalised(dxf, {Path({P(5, 5), P(10001, 0), P(5, 5)})}), -1);  // only a jump
}

// ---- drawings written by a DXF library (make_fixtures.py) ----

TEST_F(DxfFiles, LibraryDrawingsAreReadJoinedAndCentred) {
  struct Case {
    const char* file;
    std::vector<std::vector<P>> paths;
  } cases[] = {
      {"r12_polyline.dxf",
       {{P(-1.5, -0.5), P(-0.5, 0.5), P(0.5, -0.5), P(1.5, 0.5)},
        {P(8.5, -0.5), P(10.5, -0.5), P(9.5, 1.5)}}},
      {"r2000_lwpolyline.dxf", {{P(-2, -2), P(2, -2), P(2, 2), P(-2, 2)}}},
      {"lines_square.dxf", {{P(1, 0.5), P(1, -0.5), P(-1, -0.5), P(-1, 0.5), P(1, 0.5)}}},
      {"dashed_jump.dxf",
       {{P(-4, -3), P(-1, -3), kDash, P(1, -3), P(4, -3), kDot, P(4, 0), P(4, 3)}}},
  };
  for (const Case& c : cases) {
    Dxf dxf;
    // Each first path is centred on the origin and the paths after it move by the same offset.
    ASSERT_EQ(ParseFile(dxf, kFixtures + c.file), 0) << c.file << log;
    ASSERT_EQ(dxf.plines.size(), c.paths.size()) << c.file;
    for (size_t i = 0; i < c.paths.size(); ++i) ExpectNear(dxf.plines[i], c.paths[i]);
  }
}

TEST_F(DxfFiles, LibraryArcIsClosedByItsLine) {
  Dxf dxf;
  ASSERT_EQ(ParseFile(dxf, kFixtures + "arc_and_line.dxf"), 0) << log;
  ASSERT_EQ(dxf.plines.size(), 1u);
  const Dxf::DxfPolyLine& d = dxf.plines[0];
  EXPECT_EQ(d.ps.size(), 38u);  // 36 five-degree steps and the closing line
  // The closing line brings the path back exactly to its start.
  EXPECT_TRUE(d.frontpoint() == d.backpoint());
  EXPECT_NEAR(d.GetWidth(), 1, 1e-9);
  EXPECT_NEAR(d.GetHeight(), 2, 1e-9);
  // The half circle around (-0.5, 0) and its closing line x = -0.5.
  for (const P& p : d.ps)
    if (std::fabs(p[0] + 0.5) > 1e-9) {
      EXPECT_NEAR(std::hypot(p[0] + 0.5, p[1]), 1, 1e-9);
    }
}

TEST_F(DxfFiles, LibraryChainOfLinesBecomesOnePath) {
  Dxf dxf;
  ASSERT_EQ(ParseFile(dxf, kFixtures + "r12_many_lines.dxf"), 0) << log;
  // Forty lines end to end join into one path of 41 points, at whole x steps from -20 to 20 after
  // centring.
  ASSERT_EQ(dxf.plines.size(), 1u);
  ASSERT_EQ(dxf.plines[0].ps.size(), 41u);
  for (int i = 0; i <= 40; ++i) EXPECT_EQ(dxf.plines[0].ps[i][0], i - 20.0);
}

// ---- damaged drawings ----

bool AllFinite(const Dxf& dxf) {
  // Both plines and the pending combinelastlines are checked.
  for (const auto* paths : {&dxf.plines, &dxf.combinelastlines})
    for (const Dxf::DxfPolyLine& path : *paths)
      for (const P& p : path.ps)
        if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2])) return false;
  return true;
}

TEST_F(DxfFiles, DamagedDrawingsAreRefusedOrReadAsFarAsSound) {
  // Cuts inside an entity after a good LINE still return 0 and keep the good path, even without
  // ENDSEC or EOF; text with no entities, raw bytes or a bare section header are refused.
  const std::string good = LineEntity(0, 0, 4, 2);
  struct Case {
    const char* what;
    std::string text;
    int result;
    size_t paths;
  } cases[] = {
      {"cut inside a LINE", "0\nSECTION\n2\nENTITIES\n" + good + "0\nLINE\n10\n5\n20\n", 0, 1},
      {"cut inside an LWPOLYLINE", "0\nSECTION\n2\nENTITIES\n" + good + "0\nLWPOLYLINE\n90\n3\n10\n4\n20\n2\n10\n", 0, 1},
      {"cut inside a POLYLINE", "0\nSECTION\n2\nENTITIES\n" + good + "0\nPOLYLINE\n0\nVERTEX\n10\n4\n20\n2\n10\n9\n20\n9\n", 0, 1},
      {"huge vertex count", Drawing(good + "0\nLWPOLYLINE\n90\n99999999999999999999\n10\n4\n20\n2\n10\n8\n20\n2\n"), 0, 1},
      {"negative vertex count", Drawing(good + "0\nLWPOLYLINE\n90\n-5\n10\n4\n20\n2\n10\n8\n20\n2\n"), 0, 1},
      {"words for numbers", Drawing(LineEntity(0, 0, 4, 2) + "0\nLINE\n10\nabc\n20\n?\n11\nnan\n21\ninf\n"), 0, 1},
      {"numbers out of range", Drawing("0\nLINE\n10\n1e999\n20\n-1e999\n11\n3\n21\n4\n"), 0, 1},
      {"wrong group codes", Drawing("0\nLINE\n999\n1\n77\n2\n0\nLINE\n10\n1\n20\n1\n11\n2\n21\n2\n"), 0, 1},
      {"arc with huge angles", Drawing("0\nARC\n10\n0\n20\n0\n40\n1\n50\n1e300\n51\n-1e300\n0\nEOF\n"), 0, 1},
      {"no entities at all", Drawing("0\nTEXT\n1\nhello\n"), -1, 0},
      {"binary bytes", std::string("\0\1\2ENTITIES\n\xff\xfe\0\0LINE\n", 20) + std::string(3000, '\x90'), -1, 0},
      {"only a section header", "0\nSECTION\n2\nENTITIES\n", -1, 0},
  };
  // Besides the result and the path count, every stored coordinate must be finite.
  for (const Case& c : cases) {
    Dxf dxf;
    EXPECT_EQ(ParseText(dxf, c.text), c.result) << c.what << "\n" << log;
    EXPECT_EQ(dxf.plines.size(), c.paths) << c.what;
    EXPECT_TRUE(AllFinite(dxf)) << c.what;
  }
}

// Every cut through the entities of a real drawing is read without harm:
// refused, or paths of finite points.
TEST_F(DxfFiles, TruncatedLibraryDrawingsNeverHarm) {
  for (const char* file : {"dashed_jump.dxf", "r12_polyline.dxf", "arc_and_line.dxf", "r2000_lwpolyline.dxf"}) {
    std::ifstream in(kFixtures + file, std::ios::binary);
    const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t entities = whole.find("ENTITIES");
    const size_t end = whole.find("ENDSEC", entities);
    ASSERT_NE(end, std::string::npos);
    // Each fixture is cut every 4 bytes from the ENTITIES word up to ENDSEC; every cut must return
    // 0 or -1 and keep every coordinate finite, and a 0 must come with at least one path.
    for (size_t length = entities; length <= end; length += 4) {
      Dxf dxf;
      const int result = ParseText(dxf, whole.substr(0, length));
      EXPECT_TRUE(result == 0 || result == -1);
      EXPECT_TRUE(AllFinite(dxf)) << file << " cut at " << length;
      if (result == 0) {
        EXPECT_FALSE(dxf.plines.empty());
      }
    }
  }
}

}  // namespace
