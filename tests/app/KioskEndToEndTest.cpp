// The real program under Xvfb, with and without the board simulator.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "app/Road.h"
#include "support/KioskRun.h"

namespace {

using testsupport::KioskRun;
using testsupport::ScreenPicture;

using namespace road;

// Every start with the board asks to move the machine and, uncalibrated,
// warns: "Continue", then "Ignore"; the program then takes touches again.
void AnswerEveryStartBoxes(KioskRun& run, int ms = 20000) {
  ASSERT_TRUE(run.AnswerBox("Move the machine", kOneButtonX, kBoxButtonY, ms)) << run.KioskLog();
  ASSERT_TRUE(run.AnswerBox("WARNING: System is not calibrated.", kFirstOfTwoX, kBoxButtonY)) << run.KioskLog();
  ASSERT_TRUE(run.WaitUntilListening()) << run.KioskLog();
}

// The battery box at the top right is drawn only for a low charge, in red.
bool ShowsBatteryWarning(const std::string& picture) {
  const ScreenPicture shot(picture);
  EXPECT_TRUE(shot.Loaded());
  return shot.Rgb(758, 8) == 0xFF0000u;
}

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

  // The first start's boxes answered, the square of the menu's "Manual Mode"
  // button opens that screen.
  ASSERT_TRUE(run->AnswerBox("Configuration file was updated.", kOneButtonX, kBoxButtonY)) << run->KioskLog();
  ASSERT_NO_FATAL_FAILURE(AnswerEveryStartBoxes(*run));
  ASSERT_TRUE(run->Tap(400 + 28, 682 + 122 + 28));
  EXPECT_TRUE(run->WaitForKioskLog("SCR::EventShowHandler(ManualMode)", 5000)) << run->KioskLog();

  EXPECT_EQ(0, run->StopKiosk());
  EXPECT_NE(std::string::npos, run->KioskLog().find("APP::Shutdown()"));
  EXPECT_TRUE(run->Root().Exists("conf/stitch.conf"));
}

TEST_F(KioskEndToEndTest, WithoutTheBoardEntersDemoModeAndAnswersATap) {
  ASSERT_TRUE(run->StartKiosk());
  ASSERT_TRUE(run->WaitForKioskLog("SCR::EventShowHandler(MainMenu)")) << run->KioskLog();
  EXPECT_NE(std::string::npos, run->KioskLog().find("*DEMO MODE*"));
  EXPECT_GT(Colours(run->Screenshot("menu.png")), 2u);
  // A first start tells that the configuration was made anew; a tap on the
  // box's OK button closes it.
  ASSERT_TRUE(run->Tap(kOneButtonX, kBoxButtonY));
  EXPECT_TRUE(run->WaitForKioskLog("MessageBox::Popup() is DONE", 5000)) << run->KioskLog();
  EXPECT_EQ(0, run->StopKiosk());
}

// A screen without a picture of its own shows the open quilt; the empty
// quilt of a fresh start has nothing to fit and leaves the View as it was.
TEST_F(KioskEndToEndTest, MainMenuLeadsToAScreenShowingTheEmptyQuilt) {
  ASSERT_TRUE(run->StartBoard()) << run->BoardLog();
  ASSERT_TRUE(run->StartKiosk());
  ASSERT_TRUE(run->WaitForKioskLog("SCR::EventShowHandler(MainMenu)")) << run->KioskLog();
  // The first start asks a few questions in boxes over the menu; those of
  // every start come only when the board answered, and a busy machine may
  // leave the program in demo mode, which this road does not mind.
  ASSERT_TRUE(run->AnswerBox("Configuration file was updated.", kOneButtonX, kBoxButtonY)) << run->KioskLog();
  if (run->KioskLog().find("*MOTORS CONNECTED*") != std::string::npos) {
    ASSERT_NO_FATAL_FAILURE(AnswerEveryStartBoxes(*run));
  }
  ASSERT_TRUE(run->WaitUntilListening()) << run->KioskLog();
  ASSERT_TRUE(run->Tap(22 + 27, 682 + 122 + 28));  // the square of "Design/Sew Quilt"
  ASSERT_TRUE(run->WaitForKioskLog("SCR::EventShowHandler(DSQuilt)")) << run->KioskLog();
  ASSERT_TRUE(run->WaitUntilListening()) << run->KioskLog();
  EXPECT_GT(Colours(run->Screenshot("quilt.png")), 2u);
  EXPECT_EQ(0, run->StopKiosk());
  const std::string log = run->KioskLog();
  for (const char* fault : {"nothing to fit", "Unable to load", "Error:", "is NULL", "screen name is empty"})
    EXPECT_EQ(std::string::npos, log.find(fault)) << fault;
}

// The run command keeps the operator's work in the user's data folder and
// shows a machine on mains power with a charged battery.
TEST_F(KioskEndToEndTest, RunCommandKeepsTheWorkBetweenRunsOnAHealthyMachine) {
  const testsupport::TempFolder datahome("marlo-xdg");
  const std::vector<std::string> environment = {"MARLO_ROOT=", "XDG_DATA_HOME=" + datahome.path};
  const std::string root = datahome.path + "/marlo/";

  ASSERT_TRUE(run->StartRunCommand(environment));
  ASSERT_TRUE(run->AnswerBox("Configuration file was updated.", kOneButtonX, kBoxButtonY, 60000)) << run->KioskLog();
  ASSERT_NO_FATAL_FAILURE(AnswerEveryStartBoxes(*run));
  EXPECT_EQ(std::string::npos, run->KioskLog().find("AC adapter")) << run->KioskLog();
  EXPECT_EQ(143, run->StopKiosk(20000));
  EXPECT_NE(std::string::npos, run->KioskLog().find("APP::Shutdown()"));

  // Work saved in the library between the runs.
  const std::string kept = root + "userdata/patterns/Kept.txt";
  std::filesystem::create_directories(root + "userdata/patterns");
  std::ofstream(kept) << "operator's work\n";

  ASSERT_TRUE(run->StartRunCommand(environment));
  ASSERT_NO_FATAL_FAILURE(AnswerEveryStartBoxes(*run, 60000));
  ASSERT_TRUE(run->WaitForKioskLog("MessageBox::Popup() is DONE")) << run->KioskLog();
  const std::string log = run->KioskLog();
  EXPECT_EQ(std::string::npos, log.find("Configuration file was updated.")) << log;
  EXPECT_EQ(std::string::npos, log.find("AC adapter")) << log;
  EXPECT_FALSE(ShowsBatteryWarning(run->Screenshot("second.png")));
  EXPECT_EQ(143, run->StopKiosk(20000));
  EXPECT_TRUE(std::filesystem::exists(kept));
  EXPECT_TRUE(std::filesystem::exists(root + "conf/stitch.conf"));
}

}  // namespace
