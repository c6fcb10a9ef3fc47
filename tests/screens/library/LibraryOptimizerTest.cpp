/*
 * Exercises the library optimizer, which counts the library files, checks free disk space,
 * measures the library with du and rewrites every loadable pattern, block and quilt file.
 * SpaceProbes replaces the free-space probe and the process runner so space and du output are
 * fixed and each command is recorded. Start answers the three opening questions through
 * ScriptedAnswers and calls OnShow. RunToTheEnd then steps OnThreadLoop until the run reaches mode
 * 3. The last test forks writers and kills them mid-rewrite to check that every file stays
 * loadable.
 */
#include "screens/library/LibraryOptimizer.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "screens/LibraryFiles.h"
#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/Label.h"
#include "gui/widgets/ScriptedAnswers.h"
#include "mrlib/process.h"
#include "support/AppFixture.h"
#include "support/FileSizeLimit.h"
#include "support/Library.h"

namespace {

using gui::widgets::ScriptedAnswers;
using testsupport::kPatterns;
namespace stdfs = std::filesystem;

// The free space and du as the optimizer reads them; every command is
// recorded.
class SpaceProbes {
 public:
  // The handler captures this, so the probes must outlive the optimizer steps that run commands;
  // du gets the given output and every other command an empty one, all with status 0.
  SpaceProbes(int freemegs, const std::string& duoutput) {
    DideveRid::freespaceprobe = [freemegs] { return freemegs; };
    mrlib::setprocesshandler([this, duoutput](const std::vector<std::string>& argv) {
      runs.push_back(argv);
      return mrlib::ProcessResult{0, argv[0] == "du" ? duoutput : ""};
    });
  }
  // Both hooks are removed so the next test starts with neither.
  ~SpaceProbes() {
    mrlib::setprocesshandler(nullptr);
    DideveRid::freespaceprobe = nullptr;
  }
  std::vector<std::vector<std::string>> runs;
};

class LibraryOptimizerTest : public testsupport::GuiAppFixture {
 protected:
  // Utilities is shown first so the optimizer has a screen to return to; the three library folders
  // exist even when a test adds no files.
  void SetUp() override {
    GuiAppFixture::SetUp();
    Glob::ifmgr->ShowScreen("Utilities");
    optimizer = dynamic_cast<LibraryOptimizer*>(Glob::ifmgr->GetScreen("LibraryOptimizer").get());
    ASSERT_NE(optimizer, nullptr);
    for (const char* library : {"patterns", "blocks", "quilts"})
      stdfs::create_directories(root->Path(std::string("userdata/") + library));
  }
  void TearDown() override {
    ScriptedAnswers::Clear();
    GuiAppFixture::TearDown();
  }

  // Creates files named 0 to count-1 with the given extension, each holding one byte.
  void Touch(const std::string& relative, int count, const std::string& extension) {
    stdfs::create_directories(root->Path(relative));
    for (int i = 0; i < count; ++i) std::ofstream(root->Path(relative + std::to_string(i) + extension)) << "x";
  }
  // Shows the optimizer with the three questions answered; the log of it.
  std::string Start(const char* space = nullptr, const char* start = "Start") {
    // Answers go in order: Continue to the file summary, then the optional answer to the
    // plenty-of-space question, then the start question.
    ScriptedAnswers::Script("MBNotEnoughHDSpace", "Continue");
    if (space) ScriptedAnswers::Script("MBNotEnoughHDSpace", space);
    ScriptedAnswers::Script("MBNotEnoughHDSpace", start);
    testing::internal::CaptureStdout();
    shown = optimizer->OnShow(false);
    return testing::internal::GetCapturedStdout();
  }
  void RunToTheEnd() {
    // The step cap ends a run that never reaches mode 3 instead of hanging the test.
    for (int steps = 0; optimizer->lomode != 3 && steps < 100000; ++steps) optimizer->OnThreadLoop();
  }
  std::string Status() { return optimizer->mledit->GetText(); }

  LibraryOptimizer* optimizer = nullptr;
  bool shown = false;
};

TEST_F(LibraryOptimizerTest, SummaryMarksTheCountsThatAreHigh) {
  SpaceProbes probes(100, "10\t/x\n");
  Touch(kPatterns + "A/", 1000, ".vlp");
  Touch("userdata/blocks/B/", 1000, ".vlb");
  Touch("userdata/quilts/Q/", 50, ".vlq");
  std::string log = Start();
  // 1000 patterns are not marked; one more, 1001, earns the asterisk and the consolidation note.
  EXPECT_NE(log.find("Popup(You have 1000 patterns, 1000  blocks and 50 quilts., , Continue"), std::string::npos);

  Touch(kPatterns + "more/", 1, ".vlp");
  log = Start();
  EXPECT_NE(log.find("Popup(You have 1001* patterns, 1000  blocks and 50 quilts., "
                     "* You may want to consider consolidating., Continue"),
            std::string::npos);
}

TEST_F(LibraryOptimizerTest, PlentyOfSpaceAsksFirstAndNoEndsTheRun) {
  const struct {
    int freemegs;
    bool asked;
  } cases[] = {{200, false}, {201, true}};
  for (const auto& c : cases) {
    SpaceProbes probes(c.freemegs, "10\t/x\n");
    const std::string log = Start(c.asked ? "No" : nullptr, "Start");
    EXPECT_EQ(log.find("You are not low on space,") != std::string::npos, c.asked) << c.freemegs;
    EXPECT_EQ(shown, !c.asked) << c.freemegs;
    EXPECT_EQ(probes.runs.empty(), c.asked) << "nothing measured after No";
    ScriptedAnswers::Clear();
  }
  // With little space the plenty question is skipped, so Cancel answers the start question and the
  // optimizer is not shown.
  SpaceProbes probes(10, "10\t/x\n");
  Start(nullptr, "Cancel");
  EXPECT_FALSE(shown);
}

TEST_F(LibraryOptimizerTest, RewritesLoadableFilesAndLeavesTheRestAsTheyWere) {
  SpaceProbes probes(10, "40\t/x\n");
  testsupport::WritePattern(root->Path(kPatterns + "Wave.vlp"), "Wave", 2000);
  root->Root().Write(kPatterns + "Broken.vlp", "not a pattern");
  root->Root().Write(kPatterns + "Empty.vlp", "");
  root->Root().Write(kPatterns + "notes.txt", "keep me");
  stdfs::create_directories(root->Path("userdata/quilts/Work In Progress"));
  testsupport::WriteQuilt(root->Path("userdata/quilts/Work In Progress/Mine.vlq"), "Mine", true);
  const long wavebefore = stdfs::file_size(root->Path(kPatterns + "Wave.vlp"));

  Start();
  ASSERT_TRUE(shown);
  // The last command recorded is du in megabytes over the whole userdata folder.
  EXPECT_EQ(probes.runs.back(), (std::vector<std::string>{"du", "-ms", root->Path("userdata/")}));
  EXPECT_FALSE(optimizer->FindChildWidget("LibraryOptimizer.back.but")->IsVisible());
  RunToTheEnd();

  EXPECT_LT(long(stdfs::file_size(root->Path(kPatterns + "Wave.vlp"))), wavebefore);
  EXPECT_EQ(root->Root().Read(kPatterns + "Broken.vlp"), "not a pattern");
  EXPECT_EQ(root->Root().Read(kPatterns + "Empty.vlp"), "");
  EXPECT_EQ(root->Root().Read(kPatterns + "notes.txt"), "keep me");
  QuiltManager quilt;
  ASSERT_EQ(quilt.LoadFile(root->Path("userdata/quilts/Work In Progress/Mine.vlq")), 0);
  EXPECT_TRUE(quilt.wip) << "the work-in-progress flag survives";
  const std::string status = Status();
  // A file that fails to load is still listed with a 0% decrease and left as is; an empty file is
  // not listed at all.
  EXPECT_NE(status.find("Broken.vlp: size decreased by 0%"), std::string::npos);
  EXPECT_NE(status.find("Mine.vlq: optimized by"), std::string::npos);
  EXPECT_EQ(status.find("Empty.vlp"), std::string::npos);
  // du reports 40 both before and after, so the library shrinks by 0%.
  EXPECT_NE(status.find("Library space reduced by: 0%"), std::string::npos);
  EXPECT_NE(status.find("Library optimization complete."), std::string::npos);
  EXPECT_TRUE(optimizer->FindChildWidget("LibraryOptimizer.back.but")->IsVisible());
}

TEST_F(LibraryOptimizerTest, AFailedRewriteKeepsTheFileAndSaysSo) {
  SpaceProbes probes(10, "0\t/x\n");
  testsupport::WritePattern(root->Path(kPatterns + "Wave.vlp"), "Wave", 2000);
  const std::string before = root->Root().Read(kPatterns + "Wave.vlp");
  Start();
  {
    // The 100-byte limit makes the rewrite fail; the original bytes must remain.
    ScopedFileSizeLimit full(100);
    RunToTheEnd();
  }
  EXPECT_EQ(root->Root().Read(kPatterns + "Wave.vlp"), before);
  EXPECT_NE(Status().find("Wave.vlp: could not be rewritten"), std::string::npos);
  // With a first measure of 0 no percentage can be computed.
  EXPECT_NE(Status().find("Library space reduced by: n/a"), std::string::npos) << "a first measure of 0";
}

TEST_F(LibraryOptimizerTest, StatusShowsTheNewestElevenLines) {
  SpaceProbes probes(10, "10\t/x\n");
  Start();
  for (int i = 0; i < 15; ++i) optimizer->AddLine("line " + std::to_string(i));
  ASSERT_EQ(optimizer->lines.size(), 11u);
  EXPECT_EQ(optimizer->lines.front(), "line 4");
  EXPECT_EQ(Status().substr(Status().size() - 7), "line 14");
}

TEST_F(LibraryOptimizerTest, OldSynchroniseBackupGoesOnlyWhenTheOperatorSaysYes) {
  SpaceProbes probes(10, "10\t/x\n");
  for (const char* answer : {"No", "Yes"}) {
    root->Root().Write("userdata/syncbackup.tar.gz", "old");
    Start();
    // One thread step asks about the old synchronise backup; only Yes deletes it.
    ScriptedAnswers::Script("MBEraseSyncBackup", answer);
    optimizer->OnThreadLoop();
    EXPECT_EQ(stdfs::exists(root->Path("userdata/syncbackup.tar.gz")), std::string(answer) == "No");
  }
}

// A rewrite killed at any moment leaves every file loadable: each file is
// replaced whole or not at all.
TEST_F(LibraryOptimizerTest, AKilledRewriteLeavesEveryFileLoadable) {
  std::vector<std::string> files;
  for (int i = 0; i < 40; ++i) {
    files.push_back(root->Path(kPatterns + "p" + std::to_string(i) + ".vlp"));
    testsupport::WritePattern(files.back(), "p", 2000);
  }
  stdfs::create_directories(root->Path("userdata/quilts/Q"));
  for (int i = 0; i < 5; ++i) {
    files.push_back(root->Path("userdata/quilts/Q/q" + std::to_string(i) + ".vlq"));
    testsupport::WriteQuilt(files.back(), "q", i % 2 == 0);
  }
  // A fixed seed makes the kill times the same on every run.
  std::mt19937 random(12345);
  for (int round = 0; round < 6; ++round) {
    // Flushing before fork keeps buffered output from being written twice by the child.
    fflush(stdout);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      freopen("/dev/null", "w", stdout);
      for (;;)
        for (const std::string& file : files) LibraryOptimizer::OptimizeFile(file);
    }
    // Each child is killed after 2 to 40 ms, at a random point inside some rewrite, and reaped
    // before the next round.
    usleep(std::uniform_int_distribution<useconds_t>(2000, 40000)(random));
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
  }
  testing::internal::CaptureStdout();
  // The first 40 files are patterns, the rest quilts; quilt i - 40 was written flagged exactly
  // when that index is even.
  for (size_t i = 0; i < files.size(); ++i) {
    if (i < 40) {
      PatternManager pattern;
      EXPECT_EQ(pattern.LoadFile(files[i]), 0) << files[i];
    } else {
      QuiltManager quilt;
      EXPECT_EQ(quilt.LoadFile(files[i]), 0) << files[i];
      EXPECT_EQ(quilt.wip, (i - 40) % 2 == 0);
    }
  }
  // The captured output is thrown away; it only keeps what the loads print out of the test log.
  testing::internal::GetCapturedStdout();
}

}  // namespace
