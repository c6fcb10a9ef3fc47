// The real program under Xvfb with the board simulator: a quilt opened from
// the main menu's quilt browser over an existing work in progress, which is
// replaced and erased.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "model/QuiltManager.h"
#include "QuiltRoad.h"
#include "support/KioskRun.h"

namespace {

using testsupport::KioskRun;
using testsupport::ScreenPicture;
using namespace quiltroad;

// A quilt named `name` holding one 4 in line, written to `path`.
void WriteQuilt(const std::string& path, const std::string& name, bool wip) {
  QuiltManager quilt;
  quilt.SetName(name);
  PatternManagerPtr line(new PatternManager);
  line->SetName(name);
  line->AddNewPointList();
  line->AddPoint(entities::Point(0, 0));
  line->AddPoint(entities::Point(4, 4));
  quilt.Add(line);
  if (wip) quilt.SetWIP();
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  ASSERT_EQ(0, quilt.WriteFile(path));
}

TEST(WorkInProgressEndToEndTest, AQuiltOpenedOverTheWorkInProgressReplacesIt) {
  if (!KioskRun::MissingTools().empty()) GTEST_SKIP() << "missing: " << KioskRun::MissingTools();
  KioskRun run;
  const std::string wip = run.Root().Path("userdata/quilts/Work In Progress/");
  WriteQuilt(run.Root().Path("userdata/quilts/Amish/Star.vlq"), "Star", false);
  WriteQuilt(wip + "Old.vlq", "Old", true);
  ASSERT_TRUE(run.StartBoard()) << run.BoardLog();
  ASSERT_TRUE(run.StartKiosk());
  ASSERT_NO_FATAL_FAILURE(OpenQuiltBrowser(run));
  // The work in progress heads the catalogs; "Amish" comes second.
  ASSERT_NO_FATAL_FAILURE(TapWhenListening(run, 300, 682 + 125 + 27 + 13));
  ASSERT_NO_FATAL_FAILURE(TapWhenListening(run, 200, 150));  // its first quilt
  ASSERT_NO_FATAL_FAILURE(TapWhenListening(run, kRightSquare, Row(262)));  // "Continue"
  // "Yes", then "Erase".
  ASSERT_TRUE(run.AnswerBox("You already have a work in progress.", kFirstOfTwoX, kBoxButtonY)) << run.KioskLog();
  ASSERT_TRUE(run.AnswerBox("Do you want to erase permanently", kFirstOfTwoX, kBoxButtonY)) << run.KioskLog();
  ASSERT_TRUE(run.AnswerBox("PROJECT TIME", kSecondOfTwoX, kBoxButtonY)) << run.KioskLog();  // "Continue"
  ASSERT_TRUE(run.AnswerBox("Do you want to save a backup", kFirstOfThreeX, kBoxButtonY)) << run.KioskLog();  // "No"
  ASSERT_TRUE(Shows(run, "ReAlign")) << run.KioskLog();
  // The opened quilt's line crosses the View.
  const ScreenPicture shot(run.StillScreenshot("realign.png"));
  ASSERT_TRUE(shot.Loaded());
  int drawn = 0;
  for (int y = 0; y < 682; ++y) drawn += shot.Rgb(shot.Width() / 2, y) != shot.Rgb(2, 2);
  EXPECT_GT(drawn, 0) << "the line across the View's middle column";
  EXPECT_EQ(0, run.StopKiosk());

  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(wip)) files.push_back(entry.path().filename());
  EXPECT_EQ(std::vector<std::string>{"Star.vlq"}, files);
  QuiltManager replaced;
  ASSERT_EQ(0, replaced.LoadFile(wip + "Star.vlq"));
  EXPECT_TRUE(replaced.IsWorkInProgress());
  EXPECT_FALSE(std::filesystem::exists(run.Root().Path("userdata/quilts/Work In Progress Backup")));
  QuiltManager original;
  ASSERT_EQ(0, original.LoadFile(run.Root().Path("userdata/quilts/Amish/Star.vlq")));
  EXPECT_FALSE(original.IsWorkInProgress());
}

}  // namespace
