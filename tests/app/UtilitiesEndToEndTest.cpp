// The real program under Xvfb: the Utilities menu, its library maintenance
// layout and back.
#include <gtest/gtest.h>

#include <string>

#include "app/Road.h"
#include "support/KioskRun.h"

namespace {

using testsupport::KioskRun;
using testsupport::ScreenPicture;
using namespace road;

bool Yellow(Uint32 rgb) { return (rgb >> 16) > 200 && ((rgb >> 8) & 0xFF) > 200 && (rgb & 0xFF) < 150; }

// The button squares of the left column, drawn or not, per row.
std::string LeftColumn(const ScreenPicture& shot) {
  std::string rows;
  for (int y : {122, 192, 262}) rows += Yellow(shot.Rgb(22 + 28, kPanel + y + 28)) ? "B" : "-";
  return rows;
}

TEST(UtilitiesEndToEndTest, OpensUtilitiesThenLibraryMaintenanceAndBack) {
  if (!KioskRun::MissingTools().empty()) GTEST_SKIP() << "missing: " << KioskRun::MissingTools();
  KioskRun run;
  ASSERT_TRUE(run.StartKiosk());
  ASSERT_TRUE(run.WaitForKioskLog("SCR::EventShowHandler(MainMenu)")) << run.KioskLog();
  ASSERT_TRUE(BoxShown(run));  // a fresh root first says the configuration was updated
  ASSERT_TRUE(run.Tap(kOneButtonX, kBoxButtonY));
  ASSERT_TRUE(run.WaitForKioskLog("MessageBox::Popup() is DONE")) << run.KioskLog();
  ASSERT_TRUE(run.WaitUntilListening()) << run.KioskLog();

  size_t from = run.KioskLog().size();
  ASSERT_TRUE(run.Tap(kUtilitiesX, kUtilitiesY));
  ASSERT_TRUE(LogAfter(run, from, "SCR::EventShowHandler(Utilities)")) << run.KioskLog();
  ASSERT_TRUE(run.WaitUntilListening()) << run.KioskLog();
  const ScreenPicture main(run.StillScreenshot("utilities.png"));
  EXPECT_EQ(LeftColumn(main), "BBB") << "Library Maintenance, View/Print Patterns, Save Screenshots";

  ASSERT_TRUE(run.Tap(kMaintenanceX, kMaintenanceY));
  ASSERT_TRUE(run.WaitUntilListening()) << run.KioskLog();
  const ScreenPicture maintenance(run.StillScreenshot("maintenance.png"));
  EXPECT_EQ(LeftColumn(maintenance), "BBB") << "Pattern, Block and Quilt Library";
  int changed = 0;  // pixels of the title line: "Utilities" became "Library Maintenance"
  for (int y = kPanel + 20; y < kPanel + 50; ++y)
    for (int x = 84; x < 684; ++x) changed += main.Rgb(x, y) != maintenance.Rgb(x, y);
  EXPECT_GT(changed, 100);

  ASSERT_TRUE(run.Tap(kBackX, kBackY));  // to the main layout
  ASSERT_TRUE(run.WaitUntilListening()) << run.KioskLog();
  from = run.KioskLog().size();
  // to the main menu; a tap on the very same pixel would wait for a pointer
  // motion that never comes
  ASSERT_TRUE(run.Tap(kBackX + 5, kBackY));
  EXPECT_TRUE(LogAfter(run, from, "SCR::EventShowHandler(MainMenu)")) << run.KioskLog();
  EXPECT_EQ(0, run.StopKiosk());
}

}  // namespace
