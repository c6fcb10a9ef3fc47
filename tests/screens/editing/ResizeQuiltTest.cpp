/*
 * Drives the resize screen by keypad clicks, as a user would, over a quilt with one 60 x 80 block
 * and a 2-in square pattern at (30, 40), then checks the quilt's size, where the pattern ends up
 * and the unsaved flag. Each test opens the screen through Open, which shows the realignment
 * screen first so Back and Finished have a screen to return to. Open then clears the unsaved flag,
 * so a test can tell whether resizing set it. Width and Height recompute the quilt's dimensions
 * before reading them, so they see the result of the last entry.
 */
#include "screens/editing/ResizeQuilt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "model/QuiltManager.h"
#include "model/QuiltTestSupport.h"
#include "support/AppFixture.h"
#include "support/StandInScreen.h"

namespace {

// A 60 x 80 in quilt (a block from the origin) with a small pattern in it,
// resized from the realignment screen.
class ResizeQuiltTest : public testsupport::GuiAppFixture {
 protected:
  void SetUp() override {
    GuiAppFixture::SetUp();
    // A fresh manager for each test, so patterns and flags from an earlier test cannot carry over.
    Glob::qmgr.reset(new QuiltManager);
    testsupport::StandInScreen("ReAlign");
    quilt().Add(quilttest::Outline<BlockManager>({{0, 0}, {60, 0}, {60, 80}, {0, 80}, {0, 0}}));
    pattern = quilttest::SquarePattern({30, 40}, 2);
    quilt().Add(pattern);
    // The setup fails if no screen is registered under that name or it is of another class.
    screen = dynamic_cast<ResizeQuilt*>(Glob::ifmgr->GetScreen("ResizeQuilt").get());
    ASSERT_NE(screen, nullptr);
  }
  QuiltManager& quilt() { return *Glob::qmgr; }
  void Open() {
    Glob::ifmgr->ShowScreen("ReAlign");
    Glob::ifmgr->ShowScreen("ResizeQuilt");
    quilt().notsaved = false;
  }
  void Type(const std::string& keys) {
    // Each character goes in as its own keypad click, so "12." is three clicks.
    for (char k : keys) screen->KeypadClick(std::string(1, k));
  }
  void Enter(const std::string& number) {
    Type(number);
    screen->KeypadClick("enter");
  }
  float Width() {
    quilt().CalcDimensions();
    return quilt().width;
  }
  float Height() {
    quilt().CalcDimensions();
    return quilt().height;
  }

  ResizeQuilt* screen = nullptr;
  PatternManagerPtr pattern;
};

TEST_F(ResizeQuiltTest, LockedWidthScalesBothWaysAboutTheOrigin) {
  Open();
  // On entry the width is shown formatted to one decimal; while typing, the raw keys are shown, as
  // the next check expects.
  EXPECT_EQ(screen->GetTextWidget("ResizeQuilt.width.but"), "Width: 60.0\"");
  Type("90");
  EXPECT_EQ(screen->GetTextWidget("ResizeQuilt.width.but"), "Width: 90\"");
  screen->KeypadClick("enter");
  // With the ratio locked the factor is 90 / 60 = 1.5, so height 80 becomes 120 and the pattern's
  // centre (30, 40) moves to (45, 60), scaled about the origin.
  EXPECT_NEAR(Width(), 90, 1e-3f);
  EXPECT_NEAR(Height(), 120, 1e-3f);
  EXPECT_NEAR(pattern->offset.x, 45, 1e-4f);
  EXPECT_NEAR(pattern->offset.y, 60, 1e-4f);
  // After an entry the screen moves on to the height field.
  EXPECT_EQ(screen->mode, "height");
  EXPECT_EQ(screen->GetTextWidget("ResizeQuilt.height.but"), "Height: 120.0\"");
  EXPECT_TRUE(quilt().notsaved);
}

TEST_F(ResizeQuiltTest, UnlockedWidthChangesXOnly) {
  Open();
  // Toggles the ratio lock off; on entry it is locked.
  screen->AspectClick(nullptr);
  EXPECT_EQ(screen->GetTextWidget("ResizeQuilt.aspect.but"), "Aspect Ratio: Unlocked");
  Enter("90");
  EXPECT_NEAR(Width(), 90, 1e-3f);
  // Only x scales: the height stays 80, and the pattern keeps its y scale and its y offset of 40.
  EXPECT_NEAR(Height(), 80, 1e-3f);
  EXPECT_EQ(pattern->scaley, 1.0f);
  EXPECT_NEAR(pattern->offset.y, 40, 1e-5f);
}

TEST_F(ResizeQuiltTest, TurnedItemsAreBakedFirstUnlessBarelyTurned) {
  PatternManagerPtr barely = quilttest::SquarePattern({10, 10}, 2);
  // 0.005 rad is the barely turned case; pi/6 is well turned.
  barely->rotation = 0.005f;
  pattern->rotation = float(M_PI / 6);
  pattern->tainted = barely->tainted = true;
  quilt().Add(barely);
  Open();
  Enter("90");
  // The well turned pattern reads rotation 0 after the resize, while the barely turned one keeps
  // its rotation and takes the 1.5 factor directly as its x scale.
  EXPECT_EQ(pattern->rotation, 0);
  EXPECT_EQ(barely->rotation, 0.005f);
  EXPECT_NEAR(barely->scalex, 1.5f, 1e-5f);
}

TEST_F(ResizeQuiltTest, BackAfterTwoResizesRestoresTheEntrySize) {
  Open();
  Enter("90");
  // The second entry goes to the height field: with the ratio locked, 90 x 120 becomes 75 x 100.
  Enter("100");
  EXPECT_NEAR(Height(), 100, 1e-3f);
  // Back undoes both steps to the size on entry and returns to the realignment screen.
  screen->BackClick(nullptr);
  EXPECT_NEAR(Width(), 60, 1e-3f);
  EXPECT_NEAR(Height(), 80, 1e-3f);
  EXPECT_EQ(Glob::ifmgr->GetAll("screen"), "ReAlign");
}

// Entries that give no factor, and steps that keep the size, leave the
// quilt untouched: nothing baked, nothing marked unsaved.
TEST_F(ResizeQuiltTest, EntriesThatKeepOrLoseTheSizeChangeNothing) {
  pattern->rotation = float(M_PI / 6);
  pattern->effecttype = "Star";
  pattern->tainted = true;
  Open();
  // Empty, zero and a lone point give no factor; 60 gives a factor of 1.
  for (const char* typed : {"", "0", ".", "60"}) {
    // Reset to width each round, so every entry is read as a width.
    screen->mode = "width";
    Enter(typed);
    EXPECT_NEAR(Width(), 60, 1e-3f) << typed;
    EXPECT_NEAR(Height(), 80, 1e-3f) << typed;
  }
  screen->BackClick(nullptr);
  EXPECT_FALSE(quilt().notsaved);
  EXPECT_EQ(pattern->effecttype, "Star");
  EXPECT_NE(pattern->rotation, 0);
}

TEST_F(ResizeQuiltTest, ClearAndContinue) {
  Open();
  // Clear on the freshly shown value leaves the entry empty.
  screen->KeypadClick("clear");
  EXPECT_EQ(screen->widthstr, "");
  Type("12.");
  EXPECT_EQ(screen->GetTextWidget("ResizeQuilt.width.but"), "Width: 12.\"");
  // Finished stays hidden while an entry is pending.
  EXPECT_FALSE(screen->FindChildWidget("ResizeQuilt.finished.but")->IsVisible());
  // Clear after typing drops only the last key: "12." becomes "12".
  screen->KeypadClick("clear");
  EXPECT_EQ(screen->widthstr, "12");
  screen->KeypadClick("enter");
  // Entering the value shows Finished again.
  EXPECT_TRUE(screen->FindChildWidget("ResizeQuilt.finished.but")->IsVisible());
  screen->FinishedClick(nullptr);
  EXPECT_EQ(Glob::ifmgr->GetAll("screen"), "ReAlign");
  EXPECT_NEAR(Width(), 12, 1e-3f);
  EXPECT_EQ(Glob::ifmgr->GetContextDepth(), 3u) << "a new visit of the realignment screen";
}

}  // namespace
