/*
 * Checks the two computer-art generator screens, the fancy star and the pointy spiral, by running
 * them as modal screens with scripted steps and reading back widget values and the generated
 * outline. Outlines are compared against a reference file of ten cases, read by References, some
 * on a block and some without one. Other tests cover entry from "Selector" versus "QScaler",
 * finger sweeps measured from the touch, zoom mode, random draws within the widget ranges, the
 * abort when there is no current pattern, and what the View draws. Every outline check goes
 * through Points, which recomputes the current pattern's transform and returns its first point
 * list.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "gui/core/App.h"
#include "screens/generators/CAPFancyStar.h"
#include "screens/generators/CAPPointySpiral.h"
#include "screens/generators/GeneratorFixture.h"
#include "view/View.h"

namespace {

using entities::Point;
using generatortest::Step;
using generatortest::operator+;
using gui::widgets::SettingsWidget;

class ComputerArtTest : public generatortest::GeneratorFixture {
 protected:
  void SetUp() override {
    GeneratorFixture::SetUp();
    star = Generator<CAPFancyStar>("CAPFancyStar");
    spiral = Generator<CAPPointySpiral>("CAPPointySpiral");
    // Both screens must be registered; every test uses one or the other.
    ASSERT_TRUE(star && spiral);
  }
  std::vector<Point> Points() {
    PatternManagerPtr p = Current();
    // Transforms first so pointstran reflects the latest parameters; an empty result gives an
    // empty vector instead of calling front() on an empty list.
    p->CalcTrans(0);
    return p->pointstran.empty() ? std::vector<Point>() : p->pointstran.front().ps;
  }

  CAPFancyStar* star = nullptr;
  CAPPointySpiral* spiral = nullptr;
};

// One case of the independent reference: the screen, its values, the block
// ("none" or offset and size) and the points expected in quilt inches.
struct Reference {
  std::string screen;
  std::vector<float> values;
  bool block = false;
  std::vector<Point> points;
};

// Each "case" line names the screen, up to three values and a block word; the lines after it, up
// to "end", are x y pairs added to that case. Only the word "none" means no block; any other word
// sets block, and the rest of that line is not read.
std::vector<Reference> References() {
  std::ifstream in(std::string(MARLO_SOURCE_DIR) + "/tests/fixtures/generators/references.txt");
  std::vector<Reference> cases;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string word;
    words >> word;
    if (word == "case") {
      cases.emplace_back();
      words >> cases.back().screen;
      float v;
      // Stops early if the line has fewer than three numbers, so values can hold fewer than three.
      for (int i = 0; i < 3 && words >> v; ++i) cases.back().values.push_back(v);
      words >> word;
      cases.back().block = word != "none";
    } else if (word != "end") {
      // The first word, already read, is x; y is read straight into the point just added.
      cases.back().points.emplace_back(std::stof(word), 0.0f);
      words >> cases.back().points.back().y;
    }
  }
  return cases;
}

TEST_F(ComputerArtTest, OutlinesMatchTheReferenceOnAndOffABlock) {
  const std::vector<Reference> cases = References();
  // A missing or short file fails here instead of passing with no cases.
  ASSERT_EQ(cases.size(), 10u);
  for (const Reference& c : cases) {
    SCOPED_TRACE(c.screen + (c.block ? " on the block" : " without a block"));
    // Each case starts with no blocks, so a block from the previous case cannot shift the outline.
    quilt().blocks.clear();
    quilt().curblocks.clear();
    if (c.block) AddBlock();
    // The screens work on the current pattern, so it is set before each run.
    quilt().SetCurrentPattern(quilt().patterns.front());
    const bool isstar = c.screen == "CAPFancyStar";
    GeneratorScreen* screen = isstar ? static_cast<GeneratorScreen*>(star) : spiral;
    // Starts with the star's widgets and swaps in the spiral's three for a spiral case; the three
    // values follow the order points, radius or start, skew or end.
    SettingsWidget* widgets[3] = {star->pointsss, star->radiusss, star->skewss};
    if (!isstar) widgets[0] = spiral->pointsss, widgets[1] = spiral->startss, widgets[2] = spiral->endss;
    std::vector<Step> typing;
    for (int i = 0; i < 3; ++i) typing = typing + Type(screen, widgets[i], c.values[i]);
    Run(c.screen, "QScaler", typing);
    // Typed values are read back after the run, so a reset or clamp on the way out would fail
    // here.
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(Value(widgets[i]), c.values[i]) << i;
    const std::vector<Point> got = Points();
    ASSERT_EQ(got.size(), c.points.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_NEAR(got[i].x, c.points[i].x, 1e-4) << i;
      EXPECT_NEAR(got[i].y, c.points[i].y, 1e-4) << i;
    }
    EXPECT_EQ(Current()->GetName(), isstar ? "CAP Fancy Star" : "CAP Pointy Spiral");
  }
}

TEST_F(ComputerArtTest, FinishedLeavesAPlainPatternOfTheStarOnTheBlock) {
  AddBlock();
  // With no steps, the pattern comes out with the defaults this entry gives.
  Run("CAPFancyStar", "Selector", {});
  PatternManagerPtr p = Current();
  ASSERT_EQ(quilt().patterns.size(), 1u);
  EXPECT_EQ(p->GetName(), "CAP Fancy Star");
  // Finished leaves a plain pattern: no effect type or parameters, unit scale and no rotation.
  EXPECT_TRUE(p->effecttype.empty());
  EXPECT_TRUE(p->effectparams.empty());
  EXPECT_EQ(p->scale, 1.0f);
  EXPECT_EQ(p->rotation, 0.0f);
  // Six points, depth 50, twist 50: 12 corners and the first again, the
  // outer ones on the 8-in circle about the block's offset.
  const std::vector<Point> got = Points();
  ASSERT_EQ(got.size(), 13u);
  EXPECT_TRUE(got.front() == got.back());
  // The even indices 0, 2, ..., 12 are the outer corners, the last one repeating the first; 4 is
  // the circle's radius and (20, 30) its centre.
  for (size_t i = 0; i < got.size(); i += 2) EXPECT_NEAR(got[i].DistanceTo(Point(20, 30)), 4.0f, 1e-4) << i;
}

TEST_F(ComputerArtTest, WithoutACurrentPatternTheRunEndsAtOnceAndTheQuiltStays) {
  const PatternManagerPtr before = Current();
  // With no current pattern at all, OnShow has nothing to edit.
  quilt().curpats.clear();
  for (const char* name : {"CAPFancyStar", "CAPPointySpiral"}) {
    Glob::ifmgr->ShowScreen("QScaler");
    Glob::ifmgr->RunModalArgs(name, nullptr);
    // Each run returns at once to the screen it was called from.
    EXPECT_EQ(Glob::ifmgr->GetAll("screen"), "QScaler");
  }
  // Takes what the fixture's stdout capture holds so far, then restarts the capture for the rest
  // of the test.
  output += testing::internal::GetCapturedStdout();
  testing::internal::CaptureStdout();
  EXPECT_NE(output.find("\n***CAPFancyStar::OnShow() There are no current patterns to work with, Abort"),
            std::string::npos);
  EXPECT_NE(output.find("\n***CAPPointySpiral::OnShow() There are no current patterns to work with, Abort"),
            std::string::npos);
  ASSERT_EQ(quilt().patterns.size(), 1u);
  EXPECT_EQ(quilt().patterns.front()->GetName(), before->GetName());
  // The existing pattern is neither replaced nor moved.
  EXPECT_EQ(quilt().patterns.front()->offset.x, 50.0f);
}

// The point count of the star swept from 5 with 20 pixels a point: each row
// is one touch, the finger moved by each distance in turn.
TEST_F(ComputerArtTest, SweepFollowsTheFingersWholeDistanceFromTheTouch) {
  const struct {
    const char* what;
    std::vector<int> moves;
    std::vector<float> values;
  } rows[] = {
      {"19 down", {19}, {5}},
      {"20 down", {20}, {4}},
      {"39 up", {-39}, {6}},
      {"100 up", {-100}, {10}},
      {"pinned, then back", {100, 45, 39, 0}, {3, 3, 4, 5}},
  };
  // Worked: 19 px down is less than one step, so the value stays 5; 20 down gives 4; 39 up is one
  // whole step, 6; 100 up is five steps, 10. In the last row, 100 down would reach 0 but holds at
  // 3. Each move is measured from the touch, so 45 and 39 down give 3 and 4, and a move back to 0
  // gives 5 again.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    std::vector<float> seen;
    Run("CAPFancyStar", "QScaler",
        std::vector<Step>{[this] { star->pointsss->SetVal(5, false, false); }, Touch(star->pointsss)} +
            Sweep(star->pointsss, row.moves, &seen));
    EXPECT_EQ(seen, row.values);
    EXPECT_EQ(star->pts, int(row.values.back()));
    // The star outline has two corners per point plus the closing repeat.
    EXPECT_EQ(Points().size(), size_t(2 * row.values.back() + 1));
  }
  // A float value moves by fractions: depth at 10 pixels a per cent.
  std::vector<float> seen;
  Run("CAPFancyStar", "QScaler",
      std::vector<Step>{[this] { star->radiusss->SetVal(50.0f, false, false); }, Touch(star->radiusss)} +
          Sweep(star->radiusss, {-25, 5}, &seen));
  // 25 px up adds 2.5 to 50 and 5 px down takes 0.5 off it.
  EXPECT_EQ(seen, (std::vector<float>{52.5f, 49.5f}));
}

TEST_F(ComputerArtTest, ZoomModeTakesTheSweepUntilAValueIsTouchedAgain) {
  std::vector<float> zoomed, afterzoom, touched;
  const auto zoombutton = [] {
    // Taps the middle of the shared zoom button area.
    generatortest::Tap(Screen::zoomarect.x + Screen::zoomarect.w / 2, Screen::zoomarect.y + Screen::zoomarect.h / 2);
  };
  bool zoomlabel = false, instruction = true;
  // In zoom mode the sweep does not change the points value, and a second tap on zoom does not end
  // that; only touching the widget again does, after which 60 px up adds 3 at 20 px a point.
  Run("CAPFancyStar", "QScaler",
      std::vector<Step>{zoombutton, [&] {
                          zoomlabel = star->FindChildWidget("CAPFancyStar.zoom.label")->IsVisible();
                          instruction = star->FindChildWidget("CAPFancyStar.instruction.label")->IsVisible();
                        }} +
          Sweep(star->pointsss, {-60}, &zoomed) + std::vector<Step>{zoombutton} +
          Sweep(star->pointsss, {-60}, &afterzoom) + std::vector<Step>{Touch(star->pointsss)} +
          Sweep(star->pointsss, {-60}, &touched));
  EXPECT_TRUE(zoomlabel);
  EXPECT_FALSE(instruction);
  ASSERT_EQ(zoomed.size(), 1u);
  EXPECT_EQ(afterzoom, zoomed);
  ASSERT_EQ(touched.size(), 1u);
  EXPECT_EQ(touched[0], zoomed[0] + 3);
}

TEST_F(ComputerArtTest, StarEntryFromTheBrowserResetsAndFromThePlacementToolKeeps) {
  AddBlock();
  float increment = 0;
  Run("CAPFancyStar", "Selector",
      {Touch(star->radiusss), [&] {
         // One plus click steps the depth by 0.5 from its default of 50.
         star->OnPlusClick();
         increment = star->radiusss->GetValFloat() - 50.0f;
       }});
  EXPECT_EQ(increment, 0.5f);
  EXPECT_EQ(star->pointsss->GetValInt(), 6);
  EXPECT_EQ(star->skewss->GetValFloat(), 50.0f);
  Run("CAPFancyStar", "QScaler", Type(star, star->pointsss, 9));
  const std::vector<Point> ninepoints = Points();
  // Moved away in the placement tool, then opened again from there.
  Current()->SetOffset(80, 80, false);
  // Re-entry from QScaler keeps 9 points and the stepped depth.
  Run("CAPFancyStar", "QScaler", {});
  EXPECT_EQ(star->pointsss->GetValInt(), 9);
  EXPECT_EQ(star->radiusss->GetValFloat(), 50.5f);
  const std::vector<Point> again = Points();
  ASSERT_EQ(again.size(), ninepoints.size());
  // Exact equality: the same parameters must give the same points, not just close ones.
  for (size_t i = 0; i < again.size(); ++i) EXPECT_TRUE(again[i] == ninepoints[i]) << i;
  // Entry from Selector resets the widgets to 6 points and depth 50.
  Run("CAPFancyStar", "Selector", {});
  EXPECT_EQ(star->pointsss->GetValInt(), 6);
  EXPECT_EQ(star->radiusss->GetValFloat(), 50.0f);
}

// The lowest and highest value the widget takes; the value is kept.
std::pair<int, int> Range(SettingsWidget* w) {
  const int v = w->GetValInt();
  // The widget clamps out-of-range values, so reading back gives its limits; the last SetVal
  // restores the value it had.
  w->SetVal(-100000, false, false);
  const int low = w->GetValInt();
  w->SetVal(100000, false, false);
  const int high = w->GetValInt();
  w->SetVal(v, false, false);
  return {low, high};
}

TEST_F(ComputerArtTest, SpiralStartsFromItsDefaultsOnEveryEntryAndKeepsTheEndATurnAhead) {
  Run("CAPPointySpiral", "QScaler", Type(spiral, spiral->pointsss, 10));
  // With 10 points the start runs from 0 to 40 and the end from 30 to 500; 30 is start 20 plus 10
  // points, the same lower bound the random test checks for the end.
  EXPECT_EQ(Range(spiral->startss), std::make_pair(0, 40));
  EXPECT_EQ(Range(spiral->endss), std::make_pair(30, 500));
  EXPECT_EQ(spiral->startss->GetValInt(), 20);
  EXPECT_EQ(spiral->endss->GetValInt(), 50);
  // A new entry from QScaler starts the spiral from its defaults again, 5 points and start 20, so
  // thirty minus clicks on the end stop at 25, which is start plus points.
  Run("CAPPointySpiral", "QScaler",
      {Touch(spiral->endss), [this] {
         for (int i = 0; i < 30; ++i) spiral->OnMinusClick();
       }});
  EXPECT_EQ(spiral->pointsss->GetValInt(), 5);
  EXPECT_EQ(spiral->endss->GetValInt(), 25);
  // Defaults again from the browser: 30 lines, 31 points, 12 in wide,
  // centred on the origin without a block.
  Run("CAPPointySpiral", "Selector", {});
  PatternManagerPtr p = Current();
  p->CalcTrans(0);
  // 30 lines need 31 points.
  EXPECT_EQ(Points().size(), 31u);
  EXPECT_NEAR(p->width, 12.0f, 1e-4);
  // A sum of minx and maxx near 0 means the bounds are symmetric about x = 0, and likewise for y.
  EXPECT_NEAR(p->minx + p->maxx, 0.0f, 1e-4);
  EXPECT_NEAR(p->miny + p->maxy, 0.0f, 1e-4);
  EXPECT_EQ(p->GetName(), "CAP Pointy Spiral");
}

bool AllFinite(const std::vector<Point>& points) {
  for (const Point& q : points)
    if (!std::isfinite(q.x) || !std::isfinite(q.y)) return false;
  return true;
}

// Sweeps leave the ranges alone: the start swept past the end gives one
// line, and on 4 points line 47 stands upright, so its height is the size.
TEST_F(ComputerArtTest, SpiralSweptToNoLinesKeepsOneFiniteLine) {
  // Worked: 260 px up from start 20 gives 46 and 260 px down from end 50 gives 24, at 10 px a
  // line, both outside the ranges typing allows.
  std::vector<float> starts, ends;
  Run("CAPPointySpiral", "QScaler",
      Type(spiral, spiral->pointsss, 4) + std::vector<Step>{Touch(spiral->startss)} +
          Sweep(spiral->startss, {-260}, &starts) + std::vector<Step>{Touch(spiral->endss)} +
          Sweep(spiral->endss, {260}, &ends));
  EXPECT_EQ(starts, std::vector<float>{46});
  EXPECT_EQ(ends, std::vector<float>{24});
  PatternManagerPtr p = Current();
  p->CalcTrans(0);
  const std::vector<Point> got = Points();
  // Two points make one line, and both must be finite.
  ASSERT_EQ(got.size(), 2u);
  EXPECT_TRUE(AllFinite(got));
  EXPECT_NEAR(p->height, 12.0f, 1e-4);
  EXPECT_NEAR(p->width, 0.0f, 1e-4);
}

TEST_F(ComputerArtTest, RandomDrawsNewCountsAndValuesInRange) {
  AddBlock();
  const int draws = 60;
  std::vector<std::vector<float>> stars, spirals;
  const auto record = [](GeneratorScreen* screen, std::vector<SettingsWidget*> widgets,
                         std::vector<std::vector<float>>* into) {
    // Each draw records the points value before it and all three values after it, so a row holds
    // the old point count followed by the three new values.
    return [=] {
      for (int i = 0; i < draws; ++i) {
        const float before = Value(widgets[0]);
        screen->RandomClick(nullptr);
        std::vector<float> row{before};
        for (SettingsWidget* w : widgets) row.push_back(Value(w));
        into->push_back(row);
      }
    };
  };
  Run("CAPFancyStar", "QScaler", {record(star, {star->pointsss, star->radiusss, star->skewss}, &stars)});
  Run("CAPPointySpiral", "QScaler",
      {record(spiral, {spiral->pointsss, spiral->startss, spiral->endss}, &spirals)});
  for (const std::vector<float>& row : stars) {
    // Every draw must change the point count.
    EXPECT_NE(row[1], row[0]);
    EXPECT_GE(row[1], 3);
    EXPECT_LE(row[1], 19);
    for (int i : {2, 3}) {
      EXPECT_GE(row[i], 0.0f);
      EXPECT_LE(row[i], 99.9f);
    }
  }
  for (const std::vector<float>& row : spirals) {
    const int n = int(row[1]), s = int(row[2]), e = int(row[3]);
    EXPECT_NE(row[1], row[0]);
    EXPECT_GE(n, 3);
    EXPECT_LE(n, 19);
    EXPECT_LT(s, 8);  // below the block's smaller side in whole inches
    EXPECT_GE(e, n + s);
    EXPECT_LE(e, 50 * n);
  }
}

// A block under an inch has no whole inch to draw the start line below.
TEST_F(ComputerArtTest, RandomSpiralOnATinyBlockStartsAtLineZero) {
  AddBlock(0.5f, 0.5f);
  int start = -1;
  Run("CAPPointySpiral", "QScaler", {[&] {
        spiral->RandomClick(nullptr);
        start = spiral->startss->GetValInt();
      }});
  EXPECT_EQ(start, 0);
  EXPECT_TRUE(AllFinite(Points()));
}

TEST_F(ComputerArtTest, ViewShowsOnlyThePatternInRed) {
  // Another pattern of the quilt that the screen leaves out of the View.
  quilt().Add(quilttest::SquarePattern(Point(0, 0), 20));
  int red = 0, blue = 0;
  Run("CAPFancyStar", "Selector", {[&] {
        // Draws the View into the app's surface before scanning it.
        view->Update();
        SDL_Surface* s = gui::core::App::screen;
        for (int y = 0; y < view->Height(); ++y)
          for (int x = 0; x < view->Width(); ++x) {
            Uint8 r, g, b;
            // Reads 32-bit pixels: pitch is in bytes, so pitch / 4 is the row stride in pixels.
            SDL_GetRGB(static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x], s->format, &r, &g, &b);
            red += r == 0xFF && g == 0 && b == 0;
            blue += r == 0x00 && g == 0x5A && b == 0xA0;
          }
      }});
  // More than 500 pure red pixels shows the pattern was drawn; the other exact colour must not
  // appear at all.
  EXPECT_GT(red, 500);
  EXPECT_EQ(blue, 0);
}

}  // namespace
