// The real program under Xvfb, with and without the board simulator.
#include <gtest/gtest.h>

#include <set>

#include "support/KioskRun.h"

namespace {

using testsupport::KioskRun;
using testsupport::ScreenPicture;

// Distinct colours of a screenshot, sampled every fourth pixel.
size_t Colours(const std::string& picture) {
  const ScreenPicture shot(picture);
  std::set<Uint32> colours;
  for (int y = 0; y < shot.Height(); y += 4)
    for (int x = 0; x < shot.Width(); x += 4) colours.insert(shot.Rgb(x, y));
  return colours.size();
}

class KioskEndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!KioskRun::MissingTools().empty()) GTEST_SKIP() << "missing: " << KioskRun::MissingTools();
    run.reset(new KioskRun);
  }

  std::unique_ptr<KioskRun> run;
};

TEST_F(KioskEndToEndTest, ConnectsToTheBoardShowsTheMainMenuAndStopsOnASignal) {
  ASSERT_TRUE(run->StartBoard()) << run->BoardLog();
  ASSERT_TRUE(run->StartKiosk());
  ASSERT_TRUE(run->WaitForKioskLog("SCR::EventShowHandler(MainMenu)")) << run->KioskLog();
  const std::string log = run->KioskLog();
  EXPECT_NE(std::string::npos, log.find("*MOTORS CONNECTED*")) << log;
  EXPECT_EQ(std::string::npos, log.find("DEMO MODE"));
  EXPECT_GT(Colours(run->Screenshot("menu.png")), 2u);

  // Both drive wheels were lifted and lowered again, the drives released and
  // the relays opened.
  run->BoardCommand("status");
  ASSERT_TRUE(run->WaitForBoardLog("relays 0")) << run->BoardLog();
  const std::string board = run->BoardLog();
  EXPECT_NE(std::string::npos, board.find("X pos 0 queue 1 lift 2 released")) << board;
  EXPECT_NE(std::string::npos, board.find("Y pos 0 queue 1 lift 2 released")) << board;

  EXPECT_EQ(0, run->StopKiosk());
  EXPECT_NE(std::string::npos, run->KioskLog().find("APP::Shutdown()"));
  EXPECT_TRUE(run->Root().Exists("conf/stitch.conf"));
}

TEST_F(KioskEndToEndTest, WithoutTheBoardEntersDemoMode) {
  ASSERT_TRUE(run->StartKiosk());
  ASSERT_TRUE(run->WaitForKioskLog("SCR::EventShowHandler(MainMenu)")) << run->KioskLog();
  EXPECT_NE(std::string::npos, run->KioskLog().find("*DEMO MODE*"));
  EXPECT_GT(Colours(run->Screenshot("menu.png")), 2u);
  EXPECT_EQ(0, run->StopKiosk());
}

}  // namespace
