// The real program under Xvfb, with and without the board simulator.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "app/QuiltRoad.h"
#include "app/Road.h"
#include "support/KioskRun.h"
#include "support/Library.h"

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

// The run command's machine is calibrated: every start asks only to move the
// machine; the program then takes touches again.
void AnswerRunCommandStartBoxes(KioskRun& run) {
  ASSERT_TRUE(run.AnswerBox("Move the machine", kOneButtonX, kBoxButtonY, 60000)) << run.KioskLog();
  ASSERT_TRUE(run.WaitUntilListening()) << run.KioskLog();
  EXPECT_EQ(std::string::npos, run.KioskLog().find("not calibrated")) << run.KioskLog();
}

// The pixels of one of the Measure screen's five read-outs (0 the X offset,
// 1 the Y offset, 2 the length), without its name bar.
std::vector<Uint32> Readout(const ScreenPicture& shot, int row) {
  std::vector<Uint32> pixels;
  for (int y = 120 * row + 50; y < 120 * row + 120; ++y)
    for (int x = 284; x < 484; ++x) pixels.push_back(shot.Rgb(x, y));
  return pixels;
}

// The run command on a fresh root in the user's data folder: a calibrated
// machine on mains power with a charged battery, moved by hand with the
// board command, a starter library and a USB drive folder; a second run
// keeps the operator's work and changes.
TEST_F(KioskEndToEndTest, RunCommandStartsAFreshRootReadyAndKeepsTheWorkBetweenRuns) {
  const testsupport::TempFolder datahome("marlo-xdg");
  const std::vector<std::string> environment = {"MARLO_ROOT=", "MARLO_USBDRIVE=", "XDG_DATA_HOME=" + datahome.path};
  const std::string root = datahome.path + "/marlo/";

  ASSERT_TRUE(run->StartRunCommand(environment));
  ASSERT_TRUE(run->AnswerBox("Configuration file was updated.", kOneButtonX, kBoxButtonY, 60000)) << run->KioskLog();
  ASSERT_NO_FATAL_FAILURE(AnswerRunCommandStartBoxes(*run));
  EXPECT_EQ(std::string::npos, run->KioskLog().find("AC adapter")) << run->KioskLog();

  // Utilities, "Measure/Calibrate": 2 in by hand show as 2.00 in X and in
  // length, and Y stays 0.00.
  ASSERT_NO_FATAL_FAILURE(quiltroad::TapWhenListening(*run, kUtilitiesX, kUtilitiesY));
  ASSERT_TRUE(quiltroad::Shows(*run, "Utilities")) << run->KioskLog();
  ASSERT_NO_FATAL_FAILURE(quiltroad::TapWhenListening(*run, 400 + 354 - 28, Row(262)));
  ASSERT_TRUE(quiltroad::Shows(*run, "Measure")) << run->KioskLog();
  const ScreenPicture before(run->StillScreenshot("measure.png"));
  ASSERT_EQ(Readout(before, 0), Readout(before, 1)) << "both offsets read 0.00";
  ASSERT_EQ(0, run->Run({"bash", std::string(MARLO_SOURCE_DIR) + "/scripts/board.sh", "hand", "2", "0"}, environment));
  const ScreenPicture after(run->StillScreenshot("moved.png"));
  EXPECT_NE(Readout(before, 0), Readout(after, 0));
  EXPECT_EQ(Readout(after, 0), Readout(after, 2)) << "X and length read alike";
  EXPECT_EQ(Readout(before, 1), Readout(after, 1)) << "Y still reads 0.00";
  EXPECT_NE(std::string::npos, testsupport::ReadWholeFile(root + "conf/stitch.conf").find("Xres=240"));
  EXPECT_NE(std::string::npos, testsupport::ReadWholeFile(root + "simulator/boardsim.log").find("X pos 480 "));
  ASSERT_NO_FATAL_FAILURE(quiltroad::TapWhenListening(*run, kBackX, kBackY));
  ASSERT_TRUE(quiltroad::Shows(*run, "Utilities")) << run->KioskLog();
  ASSERT_NO_FATAL_FAILURE(quiltroad::TapWhenListening(*run, kBackX, kBackY));
  ASSERT_TRUE(quiltroad::Shows(*run, "MainMenu")) << run->KioskLog();

  // A pattern dropped on the USB drive folder is loaded by "Load Designs".
  testsupport::WritePatternFile(root + "usbdrive/patterns/Dropped.vlp");
  ASSERT_NO_FATAL_FAILURE(quiltroad::TapWhenListening(*run, kLeftSquare, Row(192)));
  ASSERT_TRUE(BoxShown(*run)) << run->KioskLog();
  ASSERT_TRUE(run->Tap(kFirstOfThreeX, kBoxButtonY));
  EXPECT_TRUE(run->WaitForKioskLog("USBLoad::AddLine() Copying Pattern: Dropped.vlp")) << run->KioskLog();
  ASSERT_NO_FATAL_FAILURE(quiltroad::TapWhenListening(*run, kBackX, kBackY));
  ASSERT_TRUE(quiltroad::Shows(*run, "MainMenu")) << run->KioskLog();
  EXPECT_EQ(std::string::npos, run->KioskLog().find("mount point does not exist")) << run->KioskLog();

  // The sample quilt, in the "Samples" catalog of the quilt browser, opens.
  ASSERT_NO_FATAL_FAILURE(quiltroad::BrowseQuilts(*run));
  const ScreenPicture browser(run->StillScreenshot("browser.png"));
  EXPECT_EQ(0x0000A0u, browser.Rgb(15, 311)) << "a quilt's name bar";
  ASSERT_NO_FATAL_FAILURE(quiltroad::TapWhenListening(*run, 200, 150));
  ASSERT_NO_FATAL_FAILURE(quiltroad::TapWhenListening(*run, kRightSquare, Row(262)));  // "Continue"
  ASSERT_TRUE(run->AnswerBox("PROJECT TIME", kSecondOfTwoX, kBoxButtonY)) << run->KioskLog();  // "Continue"
  ASSERT_TRUE(run->AnswerBox("Do you want to save a backup", kFirstOfThreeX, kBoxButtonY)) << run->KioskLog();
  ASSERT_TRUE(quiltroad::Shows(*run, "ReAlign")) << run->KioskLog();
  EXPECT_NE(std::string::npos, run->KioskLog().find("Sample Quilt")) << run->KioskLog();
  run->StillScreenshot("realign.png");
  EXPECT_EQ(143, run->StopKiosk(20000));
  EXPECT_NE(std::string::npos, run->KioskLog().find("APP::Shutdown()"));

  // The operator's work and a sample the operator changed, between the runs.
  const std::string kept = root + "userdata/patterns/Kept.txt";
  std::ofstream(kept) << "operator's work\n";
  const std::string sample = root + "userdata/patterns/Samples/Spiral.vlp";
  ASSERT_TRUE(std::filesystem::exists(sample));
  std::ofstream(sample) << "changed by the operator\n";

  ASSERT_TRUE(run->StartRunCommand(environment));
  ASSERT_NO_FATAL_FAILURE(AnswerRunCommandStartBoxes(*run));
  const std::string log = run->KioskLog();
  EXPECT_EQ(std::string::npos, log.find("Configuration file was updated.")) << log;
  EXPECT_EQ(std::string::npos, log.find("AC adapter")) << log;
  EXPECT_FALSE(ShowsBatteryWarning(run->Screenshot("second.png")));
  EXPECT_EQ(143, run->StopKiosk(20000));
  EXPECT_TRUE(std::filesystem::exists(kept));
  EXPECT_EQ("changed by the operator\n", testsupport::ReadWholeFile(sample));
  EXPECT_TRUE(std::filesystem::exists(root + "conf/stitch.conf"));
}

}  // namespace
