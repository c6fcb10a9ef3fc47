/*
 * Tests how the modify screen follows the needle. QScalerNeedle writes curposx and curposy
 * directly and runs one OnThreadLoop step, then checks which snap point is picked and whether the
 * item is grabbed. QScalerOnTheBoard moves the needle of a simulated board by hand, with the
 * drives released, and runs EventThreadLoop. It checks that the held snap point keeps up with the
 * needle.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "QScalerFixture.h"
#include "support/SimulatedBoard.h"

namespace {

using qscalertest::Args;

// One pattern at (5,5) is opened in Pattern mode. The non-empty check makes snaps.ps[0] valid for
// every test.
class QScalerNeedle : public qscalertest::QScalerFixture {
 protected:
  void SetUp() override {
    QScalerFixture::SetUp();
    pattern = AddPattern({5, 5});
    ASSERT_TRUE(Open({"Pattern"}));
    snaps = pattern->GetSnapPoints();
    ASSERT_FALSE(snaps.ps.empty());
  }
  // One idle step with the needle at p.
  void NeedleAt(entities::Point p) {
    scaler->curposx = p.x;
    scaler->curposy = p.y;
    scaler->OnThreadLoop();
  }

  PatternManagerPtr pattern;
  PointList snaps;
};

// At dpi 64, 20 px is exactly 20/64 = 0.3125 in. At that distance nothing is picked; at 19 px snap
// 0 is picked, grabbed and snapped. In Rotation mode the offset must not move.
TEST_F(QScalerNeedle, PicksTheNearestSnapPointCloserThanTwentyPixels) {
  const entities::Point s = snaps.ps[0];
  scaler->needledrag = true;
  scaler->scalermode = QScaler::Rotation;
  // A power of two, so that 20 pixels are exactly an inch fraction.
  Glob::view->dpi = 64;
  NeedleAt(entities::Point(s.x - 20.0f / 64, s.y));
  EXPECT_EQ(Glob::view->cursnap, -1) << "exactly 20 pixels away";
  EXPECT_FALSE(scaler->grabbed);
  NeedleAt(entities::Point(s.x - 19.0f / 64, s.y));
  EXPECT_EQ(Glob::view->cursnap, 0);
  EXPECT_TRUE(scaler->grabbed && scaler->snapped);
  EXPECT_EQ(pattern->offset, entities::Point(5, 5)) << "only Move carries the item";
}

// With the anchor on snap 0 and the needle on it, snap 0 is never picked. Any other point picked
// must lie at least 0.25 in away.
TEST_F(QScalerNeedle, TheStretchAnchorIsNeverPicked) {
  scaler->needledrag = true;
  scaler->scalermode = QScaler::Stretch2;
  scaler->anchorp = snaps.ps[0];
  NeedleAt(snaps.ps[0]);
  EXPECT_NE(Glob::view->cursnap, 0);
  if (Glob::view->cursnap >= 0) {
    EXPECT_GE(snaps.ps[size_t(Glob::view->cursnap)].DistanceTo(snaps.ps[0]), 0.25f);
  }
}

// Turning the needle off in Move makes the loop step return false, drop the grab and show all the
// move tools again.
TEST_F(QScalerNeedle, SwitchingTheNeedleOffInMoveReleasesTheItem) {
  scaler->needledrag = true;
  NeedleAt(snaps.ps[0]);
  ASSERT_TRUE(scaler->grabbed);
  EXPECT_FALSE(scaler->showallmoves);
  scaler->needledrag = false;
  EXPECT_FALSE(scaler->OnThreadLoop());
  EXPECT_FALSE(scaler->grabbed);
  EXPECT_TRUE(scaler->showallmoves);
}

// The needle on the simulated board, its drives released, moved by hand.
class QScalerOnTheBoard : public qscalertest::QScalerFixture {
 protected:
  void SetUp() override {
    QScalerFixture::SetUp();
    board.reset(new testsupport::SimulatedBoard);
    // The board must report no error before its drives are released for the hand moves.
    ASSERT_EQ(board->Error(), "");
    Glob::micro->ReleaseMotors();
  }
  void TearDown() override {
    board.reset();
    QScalerFixture::TearDown();
  }
  entities::Point Needle() {
    entities::Point p;
    Glob::micro->GetXY(&p.x, &p.y);
    return p;
  }

  std::unique_ptr<testsupport::SimulatedBoard> board;
};

TEST_F(QScalerOnTheBoard, TheHeldSnapPointFollowsTheNeedle) {
  PatternManagerPtr p = AddPattern({0, 0});
  // The alignblock key starts the screen with needle drag on, showing its instruction and the
  // needle button.
  ASSERT_TRUE(Open({"Pattern"}, {{"alignblock", 1}}));
  EXPECT_TRUE(scaler->needledrag);
  EXPECT_EQ(Text("instruction.label"), "Move the snapped point to the desired place.");
  EXPECT_TRUE(scaler->showneedlebut);
  const entities::Point start = Needle();
  // Put the pattern's first snap point under the needle's starting place.
  const PointList snaps = p->GetSnapPoints();
  // Moves the pattern so its first snap point lies 10 pixels right of the needle's start, inside
  // the 20-pixel pick radius.
  p->offset.x += start.x - snaps.ps[0].x + 10 / Glob::view->dpi;
  p->offset.y += start.y - snaps.ps[0].y;
  p->tainted = true;
  // Three hand moves, the first a zero move. After each one, snap 0 must still be grabbed and lie
  // within 0.01 in of the needle.
  for (const auto& counts : {std::make_pair(0, 0), std::make_pair(300, 120), std::make_pair(-250, 700)}) {
    ASSERT_EQ(board->server->Control("hand " + std::to_string(counts.first) + " " + std::to_string(counts.second)), "");
    scaler->EventThreadLoop();
    ASSERT_TRUE(scaler->grabbed);
    ASSERT_EQ(Glob::view->cursnap, 0);
    const entities::Point needle = Needle();
    const entities::Point held = p->GetSnapPoints().ps[0];
    EXPECT_NEAR(held.x, needle.x, 0.01f);
    EXPECT_NEAR(held.y, needle.y, 0.01f);
  }
}

}  // namespace
