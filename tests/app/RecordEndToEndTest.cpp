// The real program under Xvfb with the board simulator: a pattern recorded
// by moving the head by hand reaches the save screen.
#include <gtest/gtest.h>

#include <string>

#include "app/Road.h"
#include "support/KioskRun.h"

namespace {

using testsupport::KioskRun;
using testsupport::ScreenPicture;
using namespace road;

// Display pixels: the control panel starts at y 682; buttons are touched on
// their squares; the notice box of a fresh root lies at (134, 742).
const int kDesignerX = 22 + 28, kDesignerY = kPanel + 262 + 28;
const int kRecordX = 22 + 28, kRecordY = kPanel + 192 + 28;
const int kStartX = 326 + 55, kStartY = kPanel + 202 + 55;
const int kFinishedX = 637 + 58, kFinishedY = kPanel + 262 + 28;
// Counts per inch of a machine that was never calibrated.
const int kCountsPerInch = 238;

TEST(RecordEndToEndTest, HandRecordedSquareReachesTheSaveScreen) {
  if (!KioskRun::MissingTools().empty()) GTEST_SKIP() << "missing: " << KioskRun::MissingTools();
  KioskRun run;
  ASSERT_TRUE(run.StartBoard());
  run.BoardCommand("lifttime 0");
  run.BoardCommand("hand 0 0");
  ASSERT_TRUE(run.StartKiosk());
  ASSERT_TRUE(run.WaitForKioskLog("SCR::EventShowHandler(MainMenu)")) << run.KioskLog();
  // A fresh root's notice, then the start's "Continue" and "Ignore" (not calibrated).
  const char* const boxes[] = {"Configuration file was updated.", "Move the machine", "WARNING: System is not"};
  const int buttons[] = {kOneButtonX, kOneButtonX, kFirstOfTwoX};
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(run.AnswerBox(boxes[i], buttons[i], kBoxButtonY, 60000)) << run.KioskLog();
  }
  ASSERT_TRUE(run.WaitUntilListening()) << run.KioskLog();

  size_t from = run.KioskLog().size();
  ASSERT_TRUE(run.Tap(kDesignerX, kDesignerY));
  ASSERT_TRUE(LogAfter(run, from, "SCR::EventShowHandler(Record)")) << run.KioskLog();
  ASSERT_TRUE(run.WaitUntilListening()) << run.KioskLog();
  ASSERT_TRUE(run.Tap(kRecordX, kRecordY));
  ASSERT_TRUE(run.WaitUntilListening()) << run.KioskLog();
  ASSERT_TRUE(run.Tap(kStartX, kStartY));
  ASSERT_TRUE(run.WaitUntilListening()) << run.KioskLog();

  // A square of one inch, in steps of 0.05 inch, the head moved by hand at
  // 1.25 in/s: the program samples the needle as it goes.
  const int step = kCountsPerInch / 20;
  const int corners[][2] = {{1, 0}, {1, 1}, {0, 1}, {0, 0}};
  int x = 0, y = 0;
  for (const auto& c : corners) {
    const int tx = c[0] * kCountsPerInch, ty = c[1] * kCountsPerInch;
    while (x != tx || y != ty) {
      x += tx > x ? std::min(step, tx - x) : -std::min(step, x - tx);
      y += ty > y ? std::min(step, ty - y) : -std::min(step, y - ty);
      run.BoardCommand("hand " + std::to_string(x) + " " + std::to_string(y));
      Pause(run, 40);
    }
  }
  const ScreenPicture shot(run.StillScreenshot("recorded.png"));
  int blue = 0;
  for (int py = 0; py < kPanel; ++py)
    for (int px = 0; px < 768; ++px) blue += shot.Rgb(px, py) == 0x005AA0u;
  EXPECT_GT(blue, 400) << "the square in path blue";

  ASSERT_TRUE(run.Tap(kStartX + 5, kStartY));  // "Stop" lies where "Start" was
  ASSERT_TRUE(run.WaitUntilListening()) << run.KioskLog();
  from = run.KioskLog().size();
  ASSERT_TRUE(run.Tap(kFinishedX, kFinishedY));
  EXPECT_TRUE(LogAfter(run, from, "SCR::EventShowHandler(SaveQuiltOrPattern)")) << run.KioskLog();
  EXPECT_EQ(0, run.StopKiosk());
}

}  // namespace
