/*
 * Checks the spirograph curve against reference samples kept in fixture files, then drives the
 * spirograph and warped-mesh generator screens through GeneratorFixture. Run shows a generator by
 * name and performs a list of Step callbacks. Sweep and Touch build such steps for the slider
 * widgets, and Sweep records the resulting values. Results are read back through Lists, which
 * recomputes the current pattern's transform before copying its point lists. Both generators are
 * looked up once in SetUp, and each test inspects them after Run returns.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/DideveRid.h"
#include "screens/generators/CAPSpirograph.h"
#include "screens/generators/CAPWarpedMesh.h"
#include "screens/generators/GeneratorFixture.h"
#include "view/View.h"

namespace {

using entities::Point;
using generatortest::Step;
using generatortest::operator+;

std::ifstream Fixture(const std::string& name) {
  // A missing fixture file gives a stream that reads nothing, which the final case counts then
  // catch.
  return std::ifstream(std::string(MARLO_SOURCE_DIR) + "/tests/fixtures/generators/" + name);
}

float Radius(const Point& p, const Point& centre = Point(0, 0)) { return std::hypot(p.x - centre.x, p.y - centre.y); }

// The curve against its independent single-precision reference: every
// 97th sample of each case of loops, spread, rolling side and size.
TEST(SpirographCurve, SamplesMatchTheReferenceForEveryCase) {
  std::ifstream in = Fixture("spirograph.txt");
  std::string line;
  int cases = 0;
  while (std::getline(in, line)) {
    std::istringstream head(line);
    std::string word;
    int loops, samples;
    float m, spread, size;
    // Header line: a literal "curve", then loops, the rolling factor m, spread, size and the
    // expected sample count.
    head >> word >> loops >> m >> spread >> size >> samples;
    ASSERT_EQ(word, "curve");
    SCOPED_TRACE(line);
    const PointList curve = CAPSpirograph::Curve(loops, m, spread, size);
    // Every case here produces 10000 samples.
    EXPECT_EQ(curve.size(), 10000u);
    EXPECT_EQ(unsigned(samples), curve.size());
    // Sample lines give an index and the reference x and y, up to a line reading "end".
    while (std::getline(in, line) && line != "end") {
      std::istringstream sample(line);
      unsigned i;
      Point p;
      sample >> i >> p.x >> p.y;
      ASSERT_LT(i, curve.size());
      EXPECT_NEAR(curve[i].x, p.x, 0.001) << i;
      EXPECT_NEAR(curve[i].y, p.y, 0.001) << i;
    }
    ++cases;
  }
  // A fixture cut short or missing fails here even if every case read so far matched.
  EXPECT_EQ(cases, 54);
}

// Three loops without spread: cusps on the fixed circle and arcs reaching
// the 12-in circle outside; inside, the cusps reach the 12-in circle.
TEST(SpirographCurve, ThreeCuspedCurvesReachTheirCircles) {
  const struct {
    float m, nearest, farthest;
  } rows[] = {{1, 3.6f, 6}, {-1, 2.0f, 6}};
  for (const auto& row : rows) {
    const PointList curve = CAPSpirograph::Curve(3, row.m, 0, 12);
    float nearest = 1e9f, farthest = 0;
    for (const Point& p : curve) {
      nearest = std::min(nearest, Radius(p));
      farthest = std::max(farthest, Radius(p));
    }
    EXPECT_NEAR(nearest, row.nearest, 0.01) << row.m;
    EXPECT_NEAR(farthest, row.farthest, 0.001) << row.m;
  }
}

class SpirographMeshTest : public generatortest::GeneratorFixture {
 protected:
  void SetUp() override {
    GeneratorFixture::SetUp();
    spirograph = Generator<CAPSpirograph>("CAPSpirograph");
    mesh = Generator<CAPWarpedMesh>("CAPWarpedMesh");
    ASSERT_TRUE(spirograph && mesh);
  }
  // The transform is recomputed first so pointstran reflects the latest settings.
  std::vector<PointList> Lists() {
    Current()->CalcTrans(0);
    return Current()->pointstran;
  }

  CAPSpirograph* spirograph = nullptr;
  CAPWarpedMesh* mesh = nullptr;
};

// With no block the curve fits 12 inches, a radius of 6. A 10 × 6 block limits it to its height, a
// radius of 3 about (20, 30). On the 1 × 4 block the curve is left unscaled, reaching 77.
TEST_F(SpirographMeshTest, SpirographFitsTheBlockOrTwelveInchesAndStaysRawOnTinyBlocks) {
  const struct {
    const char* what;
    float w, h;
    Point centre;
    float farthest;
  } rows[] = {{"no block", 0, 0, Point(0, 0), 6}, {"10 x 6 block", 10, 6, Point(20, 30), 3},
              {"1 x 4 block", 1, 4, Point(20, 30), 77}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    // Both block lists are cleared so each row sees only its own block.
    quilt().blocks.clear();
    quilt().curblocks.clear();
    if (row.w > 0) AddBlock(row.w, row.h);
    quilt().SetCurrentPattern(quilt().patterns.front());
    Run("CAPSpirograph", "Selector", {});
    EXPECT_EQ(spirograph->loopsss->GetValInt(), 25);
    EXPECT_EQ(spirograph->movingoffsetss->GetValFloat(), 20.0f);
    const std::vector<PointList> lists = Lists();
    ASSERT_EQ(lists.size(), 1u);
    // The curve is closed: it ends where it began.
    EXPECT_TRUE(lists[0].front() == lists[0].back());
    float farthest = 0;
    for (const Point& p : lists[0]) farthest = std::max(farthest, Radius(p, row.centre));
    // About the bounding box's centre, which the samples leave a little off
    // the curve's own.
    EXPECT_NEAR(farthest, row.farthest, row.farthest * 0.002f);
    EXPECT_EQ(Current()->GetName(), "CAP Spirograph");
    EXPECT_TRUE(Current()->effecttype.empty());
  }
}

TEST_F(SpirographMeshTest, FlipTwiceGivesTheSamePathAndEveryEntryStartsOutside) {
  std::vector<PointList> before, flipped, back;
  const auto flip = [this] { spirograph->FlipClick(nullptr); };
  // Lists are taken after zero, one and two flips. A third flip follows, so the screen is left
  // with an odd number of flips.
  Run("CAPSpirograph", "QScaler",
      {[&] { before = Lists(); }, flip, [&] { flipped = Lists(); }, flip, [&] { back = Lists(); }, flip});
  ASSERT_EQ(back.size(), 1u);
  ASSERT_EQ(back[0].size(), before[0].size());
  for (unsigned i = 0; i < back[0].size(); ++i) EXPECT_TRUE(back[0][i] == before[0][i]) << i;
  // A single flip changes the path; sample 100 is one point that must differ.
  EXPECT_FALSE(flipped[0][100] == before[0][100]);
  // Each flip negates movingradius, and re-entering at 549 turns it positive again without
  // changing the sample count.
  EXPECT_LT(spirograph->movingradius, 0);
  std::vector<PointList> entry;
  Run("CAPSpirograph", "QScaler", {[&] { entry = Lists(); }});
  EXPECT_GT(spirograph->movingradius, 0);
  ASSERT_EQ(entry[0].size(), before[0].size());
}

// Sweeps of 95 pixels: four loops, or 0.95 of spread.
TEST_F(SpirographMeshTest, SpirographSweepsLoopsAndSpread) {
  std::vector<float> up, down, spread;
  Run("CAPSpirograph", "QScaler",
      Sweep(spirograph->loopsss, {-95}, &up) + Sweep(spirograph->loopsss, {95}, &down) +
          std::vector<Step>{Touch(spirograph->movingoffsetss)} + Sweep(spirograph->movingoffsetss, {-95}, &spread));
  EXPECT_EQ(up, std::vector<float>{29});
  EXPECT_EQ(down, std::vector<float>{25});
  ASSERT_EQ(spread.size(), 1u);
  EXPECT_NEAR(spread[0], 20.95f, 1e-4);
  EXPECT_EQ(spirograph->loops, 25);
}

TEST_F(SpirographMeshTest, RandomDrawsChangeTheCountsAndNeverTheLastArrangement) {
  const int draws = 60;
  int flips = 0;
  std::vector<std::vector<float>> loops;
  Run("CAPSpirograph", "QScaler", {[&] {
        for (int i = 0; i < draws; ++i) {
          const float before = spirograph->loopsss->GetValInt(), radius = spirograph->movingradius;
          spirograph->RandomClick(nullptr);
          // Counts the draws that reversed the rolling side, seen as a change in movingradius.
          flips += spirograph->movingradius != radius;
          loops.push_back({before, float(spirograph->loopsss->GetValInt()), spirograph->movingoffsetss->GetValFloat()});
        }
      }});
  for (const std::vector<float>& row : loops) {
    // Each draw changes the loop count and keeps it within 3 to 19. The offset is a whole number
    // from 0 to 19.
    EXPECT_NE(row[1], row[0]);
    EXPECT_GE(row[1], 3);
    EXPECT_LE(row[1], 19);
    EXPECT_GE(row[2], 0);
    EXPECT_LE(row[2], 19);
    EXPECT_EQ(row[2], std::floor(row[2]));
  }
  // The side flips on some draws and not others; with 60 draws, 12 < flips < 48.
  EXPECT_GT(flips, draws / 5);
  EXPECT_LT(flips, draws * 4 / 5);

  std::vector<std::string> types;
  std::vector<std::vector<int>> divisions;
  Run("CAPWarpedMesh", "QScaler", {[&] {
        for (int i = 0; i < draws; ++i) {
          const int before = mesh->pointssw->GetValInt();
          const std::string type = mesh->typesw->GetValString();
          mesh->RandomClick(nullptr);
          divisions.push_back({before, mesh->pointssw->GetValInt()});
          types.push_back(type + ">" + mesh->typesw->GetValString());
        }
      }});
  // Each mesh draw changes the divisions, within 2 to 19.
  for (const std::vector<int>& row : divisions) {
    EXPECT_NE(row[1], row[0]);
    EXPECT_GE(row[1], 2);
    EXPECT_LE(row[1], 19);
  }
  // Each draw also changes the arrangement and never picks "Quad 2".
  for (const std::string& change : types) {
    const size_t arrow = change.find('>');
    EXPECT_NE(change.substr(0, arrow), change.substr(arrow + 1));
    EXPECT_NE(change.substr(arrow + 1), "Quad 2");
  }
}

// The six arrangements and an unknown name for 1 to 6 divisions against
// their independent re-implementation, in the mesh's own frame.
TEST_F(SpirographMeshTest, MeshArrangementsMatchTheReference) {
  std::ifstream in = Fixture("meshes.txt");
  std::string line;
  int cases = 0;
  while (std::getline(in, line)) {
    std::istringstream head(line);
    std::string word, type;
    int n;
    float size;
    head >> word >> n >> size;
    // Arrangement names such as "Quad 1" contain spaces, so the rest of the header line is read
    // whole.
    std::getline(head >> std::ws, type);
    SCOPED_TRACE(line);
    std::vector<std::vector<Point>> expected;
    while (std::getline(in, line) && line != "end") {
      // "list" opens a new expected point list; the coordinate lines after it belong to that list.
      if (line == "list") {
        expected.emplace_back();
        continue;
      }
      std::istringstream xy(line);
      Point p;
      xy >> p.x >> p.y;
      expected.back().push_back(p);
    }
    PatternManagerPtr pattern = Current();
    // Init clears the pattern so Segment1 builds the arrangement alone, in the mesh's own frame.
    pattern->Init();
    Segment1(type, size, n);
    ASSERT_EQ(pattern->points.size(), expected.size());
    for (size_t l = 0; l < expected.size(); ++l) {
      ASSERT_EQ(pattern->points[l].size(), expected[l].size()) << l;
      for (size_t i = 0; i < expected[l].size(); ++i)
        EXPECT_TRUE(pattern->points[l][i] == expected[l][i]) << l << " " << i;
    }
    ++cases;
  }
  // Seven names, six arrangements and one unknown, times divisions 1 to 6, make 42.
  EXPECT_EQ(cases, 42);
}

TEST_F(SpirographMeshTest, MeshLandsOnTheBlocksSquare) {
  const struct {
    const char* type;
    bool block;
    Point low, high;
    // On the 10 × 6 block at (20, 30) the mesh is a 6 × 6 square from (17, 27) to (23, 33).
    // "Double 1" covers only its lower half, up to y 30. Without a block it spans 0 to 12.
    bool halves;
  } rows[] = {{"Single", true, Point(17, 27), Point(23, 33), false},
              {"Quad 1", true, Point(17, 27), Point(23, 33), true},
              {"Double 1", true, Point(17, 27), Point(23, 30), false},
              {"Single", false, Point(0, 0), Point(12, 12), false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.type) + (row.block ? " on the block" : " without a block"));
    quilt().blocks.clear();
    quilt().curblocks.clear();
    if (row.block) AddBlock(10, 6);
    quilt().SetCurrentPattern(quilt().patterns.front());
    bool marks = false;
    Run("CAPWarpedMesh", "QScaler", {[&] {
          // The step also records whether the view shows start and end marks once the arrangement
          // is applied.
          mesh->typesw->SetValString(row.type, false, true);
          marks = view->showstartend;
        }});
    PatternManagerPtr p = Current();
    EXPECT_NEAR(p->minx, row.low.x, 1e-4);
    EXPECT_NEAR(p->miny, row.low.y, 1e-4);
    EXPECT_NEAR(p->maxx, row.high.x, 1e-4);
    EXPECT_NEAR(p->maxy, row.high.y, 1e-4);
    EXPECT_EQ(p->GetName(), "CAP WarpedMesh");
    EXPECT_TRUE(marks);
    // Half squares have sides on the block's middle, where five divisions
    // of the whole square put no corner.
    int onmiddle = 0;
    for (const PointList& list : Lists())
      for (const Point& q : list) onmiddle += std::fabs(q.x - 20) < 0.001f && q.y > 30.001f;
    EXPECT_EQ(onmiddle > 0, row.halves) << onmiddle;
  }
}

// The arrangement is active on entry: sweeps leave everything, plus wraps
// round; touching the divisions lets the sweep change them. Entries keep
// the last values; a new arrangement refits the View unless "zoomlock".
TEST_F(SpirographMeshTest, MeshArrangementStepsAndDivisionsSweep) {
  std::vector<float> ignored, divisions;
  std::string wrapped;
  float fitted = 0;
  // Setting "Quad 2" first means the plus at 701 must wrap round to "Single". The sweep of −100
  // changes nothing because the arrangement is active, not the divisions.
  Run("CAPWarpedMesh", "QScaler",
      std::vector<Step>{[this] { mesh->typesw->SetValString("Quad 2", false, false); }} +
          Sweep(mesh->pointssw, {-100}, &ignored) +
          std::vector<Step>{[&] {
                              // dpi is set to 1 so a refit shows as a larger value.
                              view->dpi = 1;
                              mesh->OnPlusClick();
                              wrapped = mesh->typesw->GetValString();
                              fitted = view->dpi;
                            },
                            Touch(mesh->pointssw)} +
          Sweep(mesh->pointssw, {-45}, &divisions));
  EXPECT_EQ(ignored, std::vector<float>{5});
  EXPECT_EQ(wrapped, "Single");
  EXPECT_GT(fitted, 1);
  EXPECT_EQ(divisions, std::vector<float>{7});
  EXPECT_EQ(Lists().size(), 1u);

  // With zoomlock set, a new arrangement leaves dpi at 1.
  Glob::app->SetInt("zoomlock", 1);
  float kept = 0;
  Run("CAPWarpedMesh", "QScaler", {[&] {
        view->dpi = 1;
        // Re-entry starts at "Single", the last arrangement, so minus wraps backward to "Quad 2".
        // The divisions of 7 carry over as well.
        mesh->OnMinusClick();
        wrapped = mesh->typesw->GetValString();
        kept = view->dpi;
      }});
  EXPECT_EQ(wrapped, "Quad 2");
  EXPECT_EQ(kept, 1);
  EXPECT_EQ(mesh->pointssw->GetValInt(), 7);
  EXPECT_EQ(mesh->pts, 7);
}

}  // namespace
