// The real program under Xvfb: from the main menu to the USB load screen and
// back, with no drive inserted.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/Road.h"
#include "support/KioskRun.h"
#include "support/TempRoot.h"

namespace {

using testsupport::KioskRun;
using namespace road;

// Centres of what is touched, in display pixels: the control panel starts at
// y 682, the question box at (134, 742); a menu button is its square.
const int kLoadDesignsX = 22 + 57 / 2, kLoadDesignsY = 682 + 192 + 57 / 2;

TEST(UsbLoadEndToEndTest, LoadWaitsForTheDriveAndBackReturnsToTheMainMenu) {
  if (!KioskRun::MissingTools().empty()) GTEST_SKIP() << "missing: " << KioskRun::MissingTools();
  testsupport::TempFolder drive("marlo-usb");
  testsupport::ScopedEnv usbdrive("MARLO_USBDRIVE", drive.path);
  KioskRun run;
  ASSERT_TRUE(run.StartKiosk());
  ASSERT_TRUE(run.WaitForKioskLog("SCR::EventShowHandler(MainMenu)")) << run.KioskLog();
  // A fresh root first says that the configuration was updated.
  ASSERT_TRUE(BoxShown(run));
  ASSERT_TRUE(run.Tap(kOneButtonX, kBoxButtonY));
  ASSERT_TRUE(run.WaitForKioskLog("MessageBox::Popup() is DONE")) << run.KioskLog();

  ASSERT_TRUE(run.WaitUntilListening()) << run.KioskLog();
  ASSERT_TRUE(run.Tap(kLoadDesignsX, kLoadDesignsY));
  ASSERT_TRUE(BoxShown(run)) << run.KioskLog();
  ASSERT_TRUE(run.Tap(kFirstOfThreeX, kBoxButtonY));
  ASSERT_TRUE(run.WaitForKioskLog("USBLoad::AddLine() Waiting for USB Drive")) << run.KioskLog();

  // The status box: white, with the line in black at its top left.
  const testsupport::ScreenPicture shot(run.Screenshot("usbload.png"));
  ASSERT_TRUE(shot.Loaded());
  EXPECT_EQ(0xFFFFFFu, shot.Rgb(700, 682 + 300));
  int dark = 0;
  for (int y = 682 + 120; y < 682 + 145; ++y)
    for (int x = 22; x < 250; ++x) dark += shot.Rgb(x, y) < 0x404040u;
  EXPECT_GT(dark, 50) << "the status line is drawn";

  const size_t shown = run.KioskLog().size();
  ASSERT_TRUE(run.Tap(kBackX, kBackY));
  for (int i = 0; i < 100 && run.KioskLog().find("SCR::EventShowHandler(MainMenu)", shown) == std::string::npos; ++i)
    run.WaitForKioskLog("~never~", 100);
  EXPECT_NE(std::string::npos, run.KioskLog().find("SCR::EventShowHandler(MainMenu)", shown)) << run.KioskLog();
  EXPECT_EQ(0, run.StopKiosk());
}

}  // namespace
