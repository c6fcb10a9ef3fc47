// The real program under Xvfb: the quilt library browser reached from the
// main menu, scrolled by a finger and a quilt tapped.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/Road.h"
#include "support/KioskRun.h"
#include "support/Library.h"

namespace {

using testsupport::KioskRun;
using testsupport::ScreenPicture;
using namespace road;

// Display pixels: the control panel starts at y 682, a menu button is touched
// on its square, a question box lies at (134, 742).
const int kQuiltLibraryX = 22 + 28, kQuiltLibraryY = kPanel + 262 + 28;

// Quilts lie two by two on the 768 x 682 View: cells 369 wide, 379 apart,
// their frames from y 25, their name bars on rows 301 to 321.
const int kFirstCellX = 10, kColumnPitch = 379;
const int kFrameProbeY = 100, kNameBarY = 311;

// Pixels of the first column's name bar that differ between two pictures.
int NameBarChanges(const ScreenPicture& a, const ScreenPicture& b) {
  int changed = 0;
  for (int y = kNameBarY - 9; y < kNameBarY + 9; ++y)
    for (int x = kFirstCellX; x < kFirstCellX + 369; ++x) changed += a.Rgb(x, y) != b.Rgb(x, y);
  return changed;
}

TEST(LibraryBrowserEndToEndTest, FingerScrollsTheQuiltsToAColumnAndATapSelectsOne) {
  if (!KioskRun::MissingTools().empty()) GTEST_SKIP() << "missing: " << KioskRun::MissingTools();
  KioskRun run;
  for (int i = 1; i <= 12; ++i) {
    char name[16];
    snprintf(name, sizeof name, "Quilt %02d", i);
    testsupport::WriteQuiltFile(run.Root().Path(std::string("userdata/quilts/Stars/") + name + ".vlq"), name);
  }
  ASSERT_TRUE(run.StartKiosk());
  ASSERT_TRUE(run.WaitForKioskLog("SCR::EventShowHandler(MainMenu)")) << run.KioskLog();
  ASSERT_TRUE(BoxShown(run));  // a fresh root first says the configuration was updated
  ASSERT_TRUE(run.Tap(kOneButtonX, kBoxButtonY));
  ASSERT_TRUE(run.WaitForKioskLog("MessageBox::Popup() is DONE")) << run.KioskLog();

  ASSERT_TRUE(run.WaitUntilListening()) << run.KioskLog();
  ASSERT_TRUE(run.Tap(kUtilitiesX, kUtilitiesY));
  ASSERT_TRUE(run.WaitForKioskLog("SCR::EventShowHandler(Utilities)")) << run.KioskLog();
  ASSERT_TRUE(run.WaitUntilListening()) << run.KioskLog();
  ASSERT_TRUE(run.Tap(kMaintenanceX, kMaintenanceY));
  ASSERT_TRUE(run.WaitUntilListening()) << run.KioskLog();
  ASSERT_TRUE(run.Tap(kQuiltLibraryX, kQuiltLibraryY));
  ASSERT_TRUE(BoxShown(run));
  ASSERT_TRUE(run.Tap(kFirstOfThreeX, kBoxButtonY));  // "Cleanup"
  ASSERT_TRUE(run.WaitForKioskLog("SCR::EventShowHandler(Selector)")) << run.KioskLog();
  ASSERT_TRUE(run.WaitUntilListening()) << run.KioskLog();
  const ScreenPicture before(run.StillScreenshot("before.png"));  // the previews load in the idle steps

  ASSERT_TRUE(run.Drag(600, 150, 350, 150));
  ASSERT_TRUE(run.WaitUntilListening()) << run.KioskLog();
  const ScreenPicture after(run.StillScreenshot("after.png"));  // the glide ends on a column
  for (int column : {0, 1}) {
    EXPECT_EQ(0u, after.Rgb(kFirstCellX + column * kColumnPitch, kFrameProbeY)) << "frame of column " << column;
    EXPECT_EQ(0u, after.Rgb(kFirstCellX + column * kColumnPitch + 369, kFrameProbeY)) << "frame of column " << column;
  }
  // The names differ in their number only.
  EXPECT_GT(NameBarChanges(before, after), 20) << "other quilts came into the first column";

  ASSERT_TRUE(run.Tap(200, 150));
  ASSERT_TRUE(run.WaitUntilListening()) << run.KioskLog();
  const ScreenPicture tapped(run.StillScreenshot("tapped.png"));
  EXPECT_EQ(0xFF0000u, tapped.Rgb(kFirstCellX + 5, kNameBarY));
  EXPECT_EQ(0x0000A0u, tapped.Rgb(kFirstCellX + kColumnPitch + 5, kNameBarY)) << "only the tapped cell";
  EXPECT_EQ(0, run.StopKiosk());
  EXPECT_TRUE(run.Root().Exists("userdata/quilts/Stars/Quilt 12.vlq")) << "tapping deletes nothing";
}

}  // namespace
