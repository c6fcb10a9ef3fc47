/*
 * Tests how BlockManager places a pattern inside a block outline. fitresultssort orders candidate
 * fits; FitPatOnGrid searches turns, mirrors and positions over an area, limited by the
 * blockfit.noflip and blockfit.norotation switches; FitPatOnBlock picks a placement and applies it
 * to the pattern. Candidates pile up in block.fitresults, which the tests read after each call.
 * The BlockFit fixture gives every test a closed 12 x 12 square block at the origin, and the
 * outline helpers always call CalcTrans(0) so transformed points exist before fitting.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "app/DideveRid.h"
#include "app/core/Glob.h"
#include "model/BlockManager.h"
#include "support/AppFixture.h"

using entities::Point;

namespace {

// The tests read rot, percentinside, offsetx, offsety and flipx from each result, and the cases
// rank the second constructor argument as size.
typedef BlockManager::_fitresults Fit;
typedef std::vector<Point> Points;

// CalcTrans(0) runs after the last point so the fit and inside tests see the transformed outline.
void AddOutline(PointManager& pm, const Points& outline) {
  for (const Point& p : outline) pm.AddPoint(p);
  pm.CalcTrans(0);
}

// Five points, the last repeating the first, so the outline is closed.
Points Rectangle(float x, float y, float w, float h) {
  return {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}, {x, y}};
}

// An L, closed and not crossing itself: its own hull. Its points lie off
// its origin, so a placement that confuses the two shows.
Points LShape() { return {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 2}, {0, 2}, {0, 0}}; }

PatternManagerPtr OutlinedPattern(const Points& outline) {
  PatternManagerPtr pm(new PatternManager);
  AddOutline(*pm, outline);
  return pm;
}

class BlockFit : public testsupport::AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    AddOutline(block, Rectangle(0, 0, 12, 12));
  }

  void SetSwitch(const char* key, int value) { Glob::app->SetInt(key, value); }

  BlockManager block;
};

// Repeats from different grid positions collapse, leaving one entry per distinct turn and mirror.
std::set<std::pair<float, bool> > TurnsAndMirrors(const std::vector<Fit>& fits) {
  std::set<std::pair<float, bool> > found;
  for (const Fit& f : fits) found.insert(std::make_pair(f.rot, f.flipx));
  return found;
}

// Ranking checked in both directions: more inside wins first, then size. A right angle beats a
// slant 4% larger but loses to one 6% larger, so the margin lies between them. Equal fits must
// compare false both ways, as std::sort requires.
TEST(FitOrder, MostInsideThenLargestWithRightAnglesPreferred) {
  struct Case {
    const char* name;
    Fit lhs, rhs;
    bool lhsfirst, rhsfirst;
  };
  const Case cases[] = {
      {"right angle beats a slightly larger slant", Fit(90, 1.0f, 100, 0, 0, false), Fit(85, 1.04f, 100, 0, 0, false),
       true, false},
      {"a much larger slant beats a right angle", Fit(0, 1.0f, 100, 0, 0, false), Fit(5, 1.06f, 100, 0, 0, false),
       false, true},
      {"more inside beats larger", Fit(10, 0.5f, 100, 0, 0, false), Fit(10, 2.0f, 99, 0, 0, false), true, false},
      {"equal ones come in no order", Fit(180, 1.0f, 100, 1, 2, false), Fit(270, 1.0f, 100, 3, 4, true), false,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.lhsfirst, BlockManager::fitresultssort(c.lhs, c.rhs));
    EXPECT_EQ(c.rhsfirst, BlockManager::fitresultssort(c.rhs, c.lhs));
  }
}

// 72 turns at 5-degree steps (360 / 5) times two mirrors gives 144 distinct pairs.
TEST_F(BlockFit, GridTriesEveryTurnAndBothMirrorsWhenTheSwitchesAreMissing) {
  PatternManagerPtr pm = OutlinedPattern(LShape());
  ASSERT_EQ(0, block.FitPatOnGrid(pm.get(), 6, 6, 6, 6, 1, 3));
  std::set<std::pair<float, bool> > found = TurnsAndMirrors(block.fitresults);
  EXPECT_EQ(2u * 72, found.size());
  for (const Fit& f : block.fitresults) {
    EXPECT_EQ(100, f.percentinside);
    EXPECT_EQ(0, std::fmod(f.rot, 5.0f));
  }
}

TEST_F(BlockFit, SwitchesLimitTheGridToUnturnedAndUnmirrored) {
  // With both switches at 1 only turn 0 unmirrored may appear.
  SetSwitch("blockfit.noflip", 1);
  SetSwitch("blockfit.norotation", 1);
  PatternManagerPtr pm = OutlinedPattern(LShape());
  ASSERT_EQ(0, block.FitPatOnGrid(pm.get(), 4, 4, 8, 8, 3, 4));
  ASSERT_FALSE(block.fitresults.empty());
  std::set<std::pair<float, bool> > found = TurnsAndMirrors(block.fitresults);
  EXPECT_EQ(1u, found.size());
  EXPECT_EQ(std::make_pair(0.0f, false), *found.begin());
}

TEST_F(BlockFit, GridOfOnePositionTriesTheAreaCorner) {
  PatternManagerPtr pm = OutlinedPattern(LShape());
  // One position only: every result sits at the area corner (5,7) given first.
  ASSERT_EQ(0, block.FitPatOnGrid(pm.get(), 5, 7, 9, 9, 1, 5));
  ASSERT_FALSE(block.fitresults.empty());
  for (const Fit& f : block.fitresults) {
    EXPECT_EQ(5, f.offsetx);
    EXPECT_EQ(7, f.offsety);
  }
}

TEST_F(BlockFit, GridNeedsTwoScaleSteps) {
  PatternManagerPtr pm = OutlinedPattern(LShape());
  pm->SetRotation(0.5f, false);
  // A result seeded beforehand shows that a refused call leaves fitresults and the pattern's turn
  // as they were.
  block.fitresults.push_back(Fit(0, 1, 100, 0, 0, false));
  EXPECT_EQ(-1, block.FitPatOnGrid(pm.get(), 4, 4, 8, 8, 3, 1));
  EXPECT_EQ(1u, block.fitresults.size());
  EXPECT_EQ(0.5f, pm->GetRotation());
}

TEST_F(BlockFit, FitsAnOutlineAsLargeAsTheBlockAllows) {
  // 12 / 2 = 6, so the 2-wide side caps the scale near 6. The list keeps at most 8 candidates,
  // best first.
  PatternManagerPtr pm = OutlinedPattern(Rectangle(-1, -0.5f, 2, 1));  // 2 x 1, fits 12 x 12 at about 6
  EXPECT_EQ(0, block.FitPatOnBlock(pm));
  EXPECT_EQ(100, block.PercentInside(pm.get()));
  EXPECT_GT(pm->GetScale(), 5.5f);
  EXPECT_LE(pm->GetScale(), 6.01f);
  EXPECT_LE(block.fitresults.size(), 8u);
  EXPECT_TRUE(std::is_sorted(block.fitresults.begin(), block.fitresults.end(), BlockManager::fitresultssort));
}

TEST_F(BlockFit, FitsAPatternFromItsOwnPlacementAndOrigin) {
  // A narrow block: a fit reported for the hull must hold for the pattern,
  // whatever turn, size and mirror image it had before.
  BlockManager tall;
  AddOutline(tall, Rectangle(20, 0, 3, 12));
  PatternManagerPtr pm = OutlinedPattern(LShape());
  // Turn, scale, both mirrors and offset are set beforehand to show the fit is found from the hull
  // regardless; flipY survives it.
  pm->SetRotation(0.6f, false);
  pm->SetScale(2, false);
  pm->SetFlipX(true, false);
  pm->SetFlipY(true);
  pm->SetOffset(-7, 3, false);
  EXPECT_EQ(0, tall.FitPatOnBlock(pm));
  EXPECT_EQ(100, tall.PercentInside(pm.get()));
  EXPECT_GT(pm->GetWidth() * pm->GetHeight(), 3 * 3 * 0.5f);
  EXPECT_TRUE(pm->GetFlipY());
}

TEST_F(BlockFit, OpenPatternIsFittedByItsHull) {
  PatternManagerPtr pm(new PatternManager);
  // An open sine curve of 41 points from x = 0 to 4 has no inside of its own, so its hull is what
  // gets fitted.
  for (int i = 0; i <= 40; i++) pm->AddPoint(i * 0.1f, std::sin(i * 0.3f));
  pm->CalcTrans(0);
  EXPECT_EQ(0, block.FitPatOnBlock(pm));
  EXPECT_EQ(100, block.PercentInside(pm.get()));
}

TEST_F(BlockFit, PatternThatNeverFitsFallsBackToTheBlockCentre) {
  BlockManager small;
  AddOutline(small, Rectangle(3, 3, 1, 1));
  PatternManagerPtr pm(new PatternManager);
  AddOutline(*pm, {{0, 0}, {100, 0}});  // too long at every scale the search tries
  pm->SetRotation(0.3f, false);
  pm->SetFlipX(true, false);
  // Return 1 marks the fallback: offset at the block centre (3 + 0.5, 3 + 0.5), turn and mirror
  // cleared.
  EXPECT_EQ(1, small.FitPatOnBlock(pm));
  EXPECT_EQ(Point(3.5f, 3.5f), pm->GetOffset());
  EXPECT_EQ(0, pm->GetRotation());
  EXPECT_FALSE(pm->GetFlipX());
  EXPECT_NEAR(0.1f, pm->GetScale(), 1e-5f);  // the square root of 1 / (100 x 1)
}

TEST_F(BlockFit, EmptyPatternFallsBackWithoutHarm) {
  PatternManagerPtr pm(new PatternManager);
  // With no points the fallback still returns 1, records no results and centres the 12 x 12
  // block's offset at (6,6).
  EXPECT_EQ(1, block.FitPatOnBlock(pm));
  EXPECT_TRUE(block.fitresults.empty());
  EXPECT_EQ(Point(6, 6), pm->GetOffset());
}

TEST_F(BlockFit, PatternTooLargeForAHullIsFittedItself) {
  BlockManager large;
  AddOutline(large, Rectangle(0, 0, 600, 600));
  PatternManagerPtr pm(new PatternManager);
  AddOutline(*pm, {{0, 0}, {1000, 300}, {2000, 2000}});
  // Output is captured to find the hull message; the fit still succeeds with the pattern fully
  // inside.
  testing::internal::CaptureStdout();
  const int result = large.FitPatOnBlock(pm);
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_NE(std::string::npos, log.find("Unable to generate concave hull")) << log;
  EXPECT_EQ(0, result);
  EXPECT_EQ(100, large.PercentInside(pm.get()));
}

}  // namespace
