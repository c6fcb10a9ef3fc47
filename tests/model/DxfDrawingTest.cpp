/*
 * Checks the text DxfDrawing builds from a header string and a sequence of point lists, then reads
 * that text back with two DXF readers. The byte-exact tests fix the layout. Each list with points
 * becomes a POLYLINE whose own 10/20 pair is its first point, followed by one VERTEX per point and
 * a SEQEND. Each pair of neighbouring lists is joined by a LINE with linetype DOT, and the text
 * ends with ENDSEC and EOF. The round-trip tests write the drawing, with the real header, to a
 * temporary file, then parse it with a Python ezdxf script and with mrlib::Dxf.
 */
#include "model/DxfDrawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "mrlib/Dxf.h"
#include "mrlib/process.h"
#include "support/TempRoot.h"

namespace {

using entities::Point;

// Appends the points to ps in the order given.
PointList List(std::initializer_list<Point> points) {
  PointList list;
  for (const Point& p : points) list.ps.push_back(p);
  return list;
}

// The dotted gap between these two lists runs from (1, 0), the end of the first, to (1, 1), the
// start of the second.
const std::vector<PointList> kTwoLists = {List({{0, 0}, {1, 0}}), List({{1, 1}, {2, 1}})};

std::string Header() {
  // Binary mode keeps the header's bytes, CR LF included, exactly as stored.
  std::ifstream in(testsupport::SourceDir() + "data/header.tmp", std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(DxfDrawing, TwoListsGiveTheirPolylinesAndOneDottedLineBetween) {
  // The header goes out verbatim at the front. x and y are printed with six decimals while every z
  // is the literal 0.0, and each record has layer 8 set to 0.
  const std::string expected =
      "HEAD\r\n"
      "0\r\nPOLYLINE\r\n8\r\n0\r\n66\r\n1\r\n10\r\n0.000000\r\n20\r\n0.000000\r\n30\r\n0.0\r\n"
      "0\r\nVERTEX\r\n8\r\n0\r\n10\r\n0.000000\r\n20\r\n0.000000\r\n"
      "0\r\nVERTEX\r\n8\r\n0\r\n10\r\n1.000000\r\n20\r\n0.000000\r\n"
      "0\r\nSEQEND\r\n8\r\n0\r\n"
      "0\r\nLINE\r\n8\r\n0\r\n6\r\nDOT\r\n10\r\n1.000000\r\n20\r\n0.000000\r\n30\r\n0.0\r\n"
      "11\r\n1.000000\r\n21\r\n1.000000\r\n31\r\n0.0\r\n"
      "0\r\nPOLYLINE\r\n8\r\n0\r\n66\r\n1\r\n10\r\n1.000000\r\n20\r\n1.000000\r\n30\r\n0.0\r\n"
      "0\r\nVERTEX\r\n8\r\n0\r\n10\r\n1.000000\r\n20\r\n1.000000\r\n"
      "0\r\nVERTEX\r\n8\r\n0\r\n10\r\n2.000000\r\n20\r\n1.000000\r\n"
      "0\r\nSEQEND\r\n8\r\n0\r\n"
      "0\r\nENDSEC\r\n0\r\nEOF\r\n";
  EXPECT_EQ(DxfDrawing("HEAD\r\n", kTwoLists), expected);
}

TEST(DxfDrawing, ListsWithoutPointsAreLeftOutBeforeTheGapsAreDrawn) {
  const PointList none;
  // Empty lists are dropped before the gaps are drawn, so no dotted line leads to or from them. A
  // drawing with no points at all is the header followed straight by ENDSEC and EOF.
  EXPECT_EQ(DxfDrawing("", {none, kTwoLists[0], none, none, kTwoLists[1], none}), DxfDrawing("", kTwoLists));
  EXPECT_EQ(DxfDrawing("H", {none}), "H0\r\nENDSEC\r\n0\r\nEOF\r\n");

  // A single one-point list gives a polyline with one vertex and no dotted line; -0.125 shows the
  // sign and the six-decimal form.
  const std::string one = DxfDrawing("", {List({{-0.125f, 2.5f}})});
  EXPECT_EQ(one,
            "0\r\nPOLYLINE\r\n8\r\n0\r\n66\r\n1\r\n10\r\n-0.125000\r\n20\r\n2.500000\r\n30\r\n0.0\r\n"
            "0\r\nVERTEX\r\n8\r\n0\r\n10\r\n-0.125000\r\n20\r\n2.500000\r\n"
            "0\r\nSEQEND\r\n8\r\n0\r\n0\r\nENDSEC\r\n0\r\nEOF\r\n");
}

// Fifty lists side by side, each of random points within its own band, so no
// list ends near another's.
std::vector<PointList> RandomLists() {
  // The fixed seed 38 gives the same lists on every run. List i has 2 to 30 points with x in
  // [1.5i, 1.5i + 1.2), so neighbouring bands are at least 0.3 apart.
  std::mt19937 random(38);
  std::uniform_real_distribution<float> along(0, 1.2f), up(-5, 5);
  std::uniform_int_distribution<int> count(2, 30);
  std::vector<PointList> lists(50);
  for (size_t i = 0; i < lists.size(); ++i)
    for (int k = count(random); k > 0; --k) lists[i].ps.push_back(Point(1.5f * i + along(random), up(random)));
  return lists;
}

// Write puts the drawing into drawing.dxf under the temporary root and returns its path; each call
// overwrites the same file.
class DxfDrawingRead : public ::testing::Test {
 protected:
  std::string Write(const std::vector<PointList>& lists) {
    const std::string path = root.Path("drawing.dxf");
    std::ofstream(path, std::ios::binary) << DxfDrawing(Header(), lists);
    return path;
  }
  testsupport::TempRoot root;
};

TEST_F(DxfDrawingRead, ADxfLibraryReadsEveryListGapAndPoint) {
  for (const std::vector<PointList>& lists : {kTwoLists, RandomLists()}) {
    // The script prints "audit <errors> <fixes>", then "polyline <layer> <count>" and "vertex <x>
    // <y>" tokens. Any other word is read as the start of a "<word> <layer> <linetype>" triple.
    const mrlib::ProcessResult read = mrlib::runprocess(
        {"/usr/bin/python3", testsupport::SourceDir() + "tests/fixtures/dxf/summary.py", Write(lists)});
    ASSERT_EQ(read.status, 0) << "python3-ezdxf is installed by scripts/install-deps.sh";
    std::istringstream lines(read.output);
    std::string word, layer, linetype;
    // Starting at -1 makes a missing audit line fail the zero checks.
    int errors = -1, fixes = -1;
    lines >> word >> errors >> fixes;
    EXPECT_EQ(word, "audit");
    EXPECT_EQ(errors, 0);
    EXPECT_EQ(fixes, 0);
    size_t polylines = 0, dotlines = 0;
    std::vector<Point> vertices;
    while (lines >> word) {
      if (word == "polyline") {
        size_t count = 0;
        lines >> layer >> count;
        EXPECT_EQ(layer, "0");
        // Polylines must come back in list order, each with its own list's point count.
        EXPECT_EQ(count, lists[polylines].ps.size());
        ++polylines;
      } else if (word == "vertex") {
        double x, y;
        lines >> x >> y;
        vertices.push_back(Point(float(x), float(y)));
      } else {
        lines >> layer >> linetype;
        EXPECT_EQ(word + " " + layer + " " + linetype, "line 0 DOT");
        ++dotlines;
      }
    }
    EXPECT_EQ(polylines, lists.size());
    EXPECT_EQ(dotlines, lists.size() - 1);
    // The vertices are compared against all lists flattened in order; the 1e-5 tolerance covers
    // printing with six decimals.
    size_t v = 0;
    for (const PointList& list : lists)
      for (const Point& p : list.ps) {
        ASSERT_LT(v, vertices.size());
        EXPECT_NEAR(vertices[v].x, p.x, 1e-5);
        EXPECT_NEAR(vertices[v].y, p.y, 1e-5);
        ++v;
      }
  }
}

TEST_F(DxfDrawingRead, TheProjectsReaderGetsOnePathWithADotJumpPerGap) {
  const std::vector<PointList> lists = RandomLists();
  mrlib::Dxf dxf;
  // Parse prints to stdout, so the output is captured and thrown away.
  testing::internal::CaptureStdout();
  const int parsed = dxf.Parse(Write(lists));
  testing::internal::GetCapturedStdout();
  ASSERT_EQ(parsed, 0);
  // This reader joins every polyline into a single path.
  ASSERT_EQ(dxf.plines.size(), 1u);

  // The reader centres the drawing on the origin; the drawing is of a handy
  // size already, so it is not scaled.
  float minx = 1e9f, maxx = -1e9f, miny = 1e9f, maxy = -1e9f;
  std::vector<Point> drawn;
  for (const PointList& list : lists)
    for (const Point& p : list.ps) {
      minx = std::fmin(minx, p.x), maxx = std::fmax(maxx, p.x);
      miny = std::fmin(miny, p.y), maxy = std::fmax(maxy, p.y);
      // A point equal to the one before it is left out of the expected sequence, since the
      // reader's path is expected to hold it once.
      if (drawn.empty() || !(drawn.back() == p)) drawn.push_back(p);
    }
  // The reader's points are shifted back by the box middle (cx, cy) before comparing.
  const double cx = (minx + maxx) / 2, cy = (miny + maxy) / 2;
  size_t jumps = 0, k = 0;
  for (const mrlib::Dxf::DxfPoint& p : dxf.plines[0].ps) {
    // Marker entries stand for the dotted jumps; their first value is at least dotmarker, and they
    // are counted rather than compared.
    if (p.IsMarker()) {
      EXPECT_GE(p[0], mrlib::Dxf::dotmarker);
      ++jumps;
      continue;
    }
    ASSERT_LT(k, drawn.size());
    EXPECT_NEAR(p[0] + cx, drawn[k].x, 1e-4);
    EXPECT_NEAR(p[1] + cy, drawn[k].y, 1e-4);
    ++k;
  }
  // Every drawn point must be consumed, and there must be exactly one jump per gap between lists.
  EXPECT_EQ(k, drawn.size());
  EXPECT_EQ(jumps, lists.size() - 1);
}

}  // namespace
