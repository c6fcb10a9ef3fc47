#include "screens/transfer/USBLoad.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/Label.h"
#include "gui/widgets/ScriptedAnswers.h"
#include "model/PatternManager.h"
#include "model/QuiltManager.h"
#include "support/FileSizeLimit.h"
#include "support/AppFixture.h"
#include "support/FileTree.h"
#include "support/Library.h"
#include "support/UsbDrive.h"

namespace {

using gui::widgets::ScriptedAnswers;
using Lines = std::vector<std::string>;
namespace stdfs = std::filesystem;

const std::string kPatternDownloads = "userdata/patterns/downloads/";
const std::string kBlockDownloads = "userdata/blocks/downloads/";
const std::string kQuiltDownloads = "userdata/quilts/downloads/";

// A pattern file's bytes: a zig-zag of `points` points named `name`.
std::string PatternBytes(const std::string& name, int points = 12) {
  // x rises by 0.5 per point while y alternates between 0 and 1 plus a 0.01 drift; for example,
  // point 3 is (1.5, 1.03). The file is written with the V2 writer.
  PatternManager pattern;
  pattern.SetName(name);
  for (int i = 0; i < points; ++i) pattern.AddPoint(i * 0.5f, (i % 2) * 1.0f + i * 0.01f);
  std::ostringstream out;
  pattern.WriteStreamV2(out);
  return out.str();
}

std::string WrittenQuiltBytes(const std::string& path) {
  QuiltManager quilt;
  quilt.SetName("Q");
  // The quilt is written to a real path and read back, so the bytes are exactly what the quilt
  // writer produces; the file stays in the controller root.
  quilt.WriteFile(path);
  return testsupport::ReadWholeFile(path);
}

using testsupport::Tree;

// The USB load screen on show over the main menu, with the drive stand-in
// and plenty of free space.
class USBLoadTest : public testsupport::GuiAppFixture {
 protected:
  void SetUp() override {
    GuiAppFixture::SetUp();
    Glob::qmgr.reset(new QuiltManager);
    for (const char* library : {"patterns", "blocks", "quilts"})
      stdfs::create_directories(root->Path(std::string("userdata/") + library));
    ASSERT_TRUE(Glob::ifmgr->ShowScreen("MainMenu"));
    screen = dynamic_cast<USBLoad*>(Glob::ifmgr->GetScreen("USBLoad").get());
    ASSERT_NE(screen, nullptr);
  }
  void TearDown() override {
    ScriptedAnswers::Clear();
    GuiAppFixture::TearDown();
  }

  // Shows the screen and runs passes until the step is reached (or 20 passes).
  void Show() { ASSERT_TRUE(Glob::ifmgr->ShowScreen("USBLoad")); }
  void RunTo(int step) {
    // At most 20 passes; ASSERT_EQ fails if the step is not reached within them.
    for (int i = 0; i < 20 && screen->usbloadmode != step; ++i) screen->OnThreadLoop();
    ASSERT_EQ(screen->usbloadmode, step);
  }
  // Every status line of the run after "Waiting for USB Drive", read from
  // the log: the box keeps only the newest eleven.
  Lines RunImport() {
    Show();
    ::testing::internal::CaptureStdout();
    RunTo(USBLoad::Unmount);
    std::istringstream log(::testing::internal::GetCapturedStdout());
    Lines lines;
    const std::string mark = "USBLoad::AddLine() ";
    for (std::string line; std::getline(log, line);)
      if (line.rfind(mark, 0) == 0) lines.push_back(line.substr(mark.size()));
    return lines;
  }
  std::string Instructions() { return screen->GetTextWidget("USBLoad.instructions.label"); }
  std::string Library(const std::string& relative) { return root->Root().Read(relative); }
  bool InLibrary(const std::string& relative) { return root->Root().Exists(relative); }

  testsupport::UsbDriveStandIn drive;
  // Default free space; the opening check passes at 200 or more, as the opening test shows.
  testsupport::ScopedFreeSpace space{1000};
  USBLoad* screen = nullptr;
};

// With the drive already mounted, one pass reaches Work without a mount command. Finishing
// unmounts it with exactly one umount run and prompts for removal.
TEST_F(USBLoadTest, ADriveAlreadyMountedIsWorkedAtOnceAndUnmountedAfter) {
  drive.mounted = true;
  Show();
  EXPECT_EQ(Instructions(), "Insert the USB Drive.");
  EXPECT_EQ(screen->lines, Lines{"Waiting for USB Drive"});
  screen->OnThreadLoop();
  EXPECT_EQ(screen->usbloadmode, USBLoad::Work);
  EXPECT_EQ(Instructions(), "Copying files, please wait.\n");
  EXPECT_TRUE(drive.RunsOf("/bin/mount").size() == 1) << "only the listing: no mount command";
  RunTo(USBLoad::RemovePrompt);
  EXPECT_EQ(Instructions(), "Remove the USB Drive and touch Back.");
  EXPECT_FALSE(drive.mounted);
  EXPECT_EQ(drive.RunsOf("/bin/umount").size(), 1u);
}

TEST_F(USBLoadTest, WithoutADriveItMountsAgainEveryPassUntilBack) {
  drive.inserted = false;
  Show();
  for (int i = 0; i < 3; ++i) screen->OnThreadLoop();
  EXPECT_EQ(screen->usbloadmode, USBLoad::WaitForDrive);
  EXPECT_EQ(screen->lines, Lines{"Waiting for USB Drive"});
  size_t mounts = 0;
  // Only three-argument mount runs are counted, one per pass, as mount attempts.
  for (const auto& argv : drive.RunsOf("/bin/mount")) mounts += argv.size() == 3;
  EXPECT_EQ(mounts, 3u);
  Glob::ifmgr->DefaultBackHandler(nullptr);
  EXPECT_EQ(Glob::ifmgr->activescreen->GetName(), "MainMenu");
  EXPECT_TRUE(drive.RunsOf("/bin/umount").empty()) << "nothing was mounted";
  // Back while waiting returns to MainMenu with no umount run and the flash flag off.
  EXPECT_FALSE(screen->flash);
}

TEST_F(USBLoadTest, AStuckDriveStaysInTheWaitAndBackTriesAgain) {
  drive.mounted = true;
  drive.stuck = 1000;
  Show();
  RunTo(USBLoad::WaitUntilUnmounted);
  screen->OnThreadLoop();
  EXPECT_EQ(screen->usbloadmode, USBLoad::WaitUntilUnmounted);
  const size_t before = drive.RunsOf("/bin/umount").size();
  Glob::ifmgr->DefaultBackHandler(nullptr);
  EXPECT_GT(drive.RunsOf("/bin/umount").size(), before);
}

TEST_F(USBLoadTest, TheBoxKeepsTheElevenNewestLines) {
  Show();
  // Show already added "Waiting for USB Drive", so eleven more lines make twelve and the oldest is
  // dropped.
  for (int i = 1; i <= 11; ++i) screen->AddLine("line " + std::to_string(i));
  EXPECT_EQ(screen->lines.size(), 11u);
  EXPECT_EQ(screen->lines.front(), "line 1") << "the 12th line pushed out the first";
  EXPECT_EQ(screen->mledit->GetText().substr(0, 13), "line 1\nline 2");
  EXPECT_EQ(screen->mledit->GetText().back(), '1') << "no newline after the last line";
}

TEST_F(USBLoadTest, OpensOnlyWithTwoHundredMegabytesFree) {
  struct Case {
    int megs;
    bool opens;
  } cases[] = {{200, true}, {199, false}, {-1, false}, {5000, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.megs);
    testsupport::ScopedFreeSpace free(c.megs);
    if (!c.opens) ScriptedAnswers::Script("MBNotEnoughHDSpace", "OK");
    // Seeding the lines shows that a refused opening leaves them untouched while a successful one
    // resets them.
    screen->lines = {"from before"};
    Glob::ifmgr->ShowScreen("USBLoad");
    EXPECT_EQ(Glob::ifmgr->activescreen->GetName(), c.opens ? "USBLoad" : "MainMenu");
    EXPECT_EQ(screen->lines, c.opens ? Lines{"Waiting for USB Drive"} : Lines{"from before"});
    std::string unused;
    // The scripted box must have been answered when refused, and no script exists when it opened.
    EXPECT_FALSE(ScriptedAnswers::Take("MBNotEnoughHDSpace", &unused));
    if (c.opens) Glob::ifmgr->DefaultBackHandler(nullptr);
  }
}

// A second opening after a finished run starts again at WaitForDrive, with the first line and the
// insert prompt.
TEST_F(USBLoadTest, OpeningAgainStartsClean) {
  drive.mounted = true;
  drive.Write("blocks/b1.vlb", PatternBytes("b1"));
  RunImport();
  Glob::ifmgr->DefaultBackHandler(nullptr);
  Show();
  EXPECT_EQ(screen->usbloadmode, USBLoad::WaitForDrive);
  EXPECT_EQ(screen->lines, Lines{"Waiting for USB Drive"});
  EXPECT_EQ(Instructions(), "Insert the USB Drive.");
}

// Pattern extensions match in any case, while the block ROSE.VLB is refused by extension.
// Dot-prefixed names, a bare extension and subfolders are passed over without a line. Files
// failing the header check are named. Missing quilts and the creation of both destination folders
// each add a line.
TEST_F(USBLoadTest, ImportsEachFolderByItsRules) {
  drive.mounted = true;
  const std::string rose = PatternBytes("Rose", 200);
  drive.Write("patterns/ROSE.VLP", rose);
  drive.Write("patterns/rose.Vlp", rose);
  drive.Write("patterns/a.vlp", PatternBytes("a"));
  drive.Write("patterns/.vlp", rose);
  drive.Write("patterns/._rose.vlp", rose);
  drive.Write("patterns/broken.vlp", "not a pattern at all");
  drive.Write("patterns/notes.txt", "x");
  drive.Write("patterns/sub/inner.vlp", rose);
  drive.Write("blocks/ROSE.VLB", rose);
  drive.Write("blocks/b1.vlb", PatternBytes("b1"));
  drive.Write("blocks/.b2.vlb", PatternBytes("b2"));
  drive.Write("blocks/text.mrb", "no header");
  const Lines lines = RunImport();

  Lines sorted = lines;
  std::sort(sorted.begin(), sorted.end());
  Lines expected = {
      "Block: 'text.mrb' appeared to have some issues, not loaded",
      "Copying Block: b1.vlb",
      "Invalid extension for: 'notes.txt'",
      "Invalid extension for: ROSE.VLB",
      "Pattern: 'broken.vlp' appeared to have some issues, not loaded",
      "Unable to open the quilts directory.",
      "Creating Patterns Destination Directory...",
      "Creating Blocks Destination Directory...",
      "File Transfer(s) complete.",
  };
  // Pattern copy lines end with optimizer details that vary, so each is found by its prefix and
  // then added to the expected set.
  for (const std::string name : {"ROSE.VLP", "rose.Vlp", "a.vlp"}) {
    auto found = std::find_if(lines.begin(), lines.end(), [&name](const std::string& line) {
      return line.rfind("Copying Pattern: " + name + ", optimized by ", 0) == 0;
    });
    EXPECT_NE(found, lines.end()) << name;
    if (found != lines.end()) expected.push_back(*found);
  }
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(sorted, expected);
  EXPECT_EQ(lines.back(), "File Transfer(s) complete.");
  EXPECT_EQ(Instructions(), "Pattern Transfer is complete, please wait...");

  for (const std::string name : {"ROSE.VLP", "rose.Vlp", "a.vlp"}) {
    PatternManager back;
    // Each imported pattern must load back with result 0.
    EXPECT_EQ(back.LoadFile(root->Path(kPatternDownloads + name)), 0) << name;
  }
  EXPECT_EQ(Library(kBlockDownloads + "b1.vlb"), PatternBytes("b1")) << "blocks are copied byte for byte";
  for (const std::string& absent : {kPatternDownloads + "._rose.vlp", kPatternDownloads + ".vlp", kPatternDownloads + "inner.vlp",
                                    kPatternDownloads + "broken.vlp", kBlockDownloads + ".b2.vlb", kBlockDownloads + "ROSE.VLB"})
    EXPECT_FALSE(InLibrary(absent)) << absent;
}

// Quilts are checked after their header. The real quilt is copied byte for byte, while the one
// whose header text is followed by nothing usable is named and refused. Missing patterns and
// blocks folders each get a fall-through line first.
TEST_F(USBLoadTest, QuiltsAreCopiedAfterTheirHeaderAndMissingFoldersAreSaid) {
  drive.mounted = true;
  const std::string quilt = WrittenQuiltBytes(root->Path("q.vlq"));
  drive.Write("quilts/Star.vlq", quilt);
  drive.Write("quilts/Bad.vlq", "MarloV0 nothing");
  const Lines lines = RunImport();
  EXPECT_EQ(lines[0], "Unable to open the patterns directory, trying blocks...");
  EXPECT_EQ(lines[1], "Unable to open the blocks directory, trying quilts...");
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Copying Quilt: Star.vlq"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Quilt: 'Bad.vlq' appeared to have some issues, not loaded"),
            lines.end());
  EXPECT_EQ(Library(kQuiltDownloads + "Star.vlq"), quilt);
}

TEST_F(USBLoadTest, AnEmptyDriveLoadsNothing) {
  drive.mounted = true;
  EXPECT_EQ(RunImport(), (Lines{"Unable to open the patterns directory, trying blocks...",
                                "Unable to open the blocks directory, trying quilts...",
                                "Unable to open the quilts directory.", "No patterns or quilts were loaded..."}));
  EXPECT_EQ(Instructions(), "Please wait...");
}

TEST_F(USBLoadTest, FreeSpaceIsProbedBeforeEveryTenthEntryAndAShortageStopsTheRun) {
  drive.mounted = true;
  for (int i = 0; i < 25; ++i) drive.Write("patterns/file" + std::to_string(100 + i) + ".txt", "x");
  drive.Write("blocks/b1.vlb", PatternBytes("b1"));
  int probes = 0;
  {
    // The probe count is read after this reader leaves scope.
    testsupport::ScopedFreeSpace counted([&probes]() { return ++probes, 1000; });
    RunImport();
  }
  EXPECT_EQ(probes, 1 + 3 + 1) << "on show, before entries 0, 10 and 20, and before the block";
  EXPECT_EQ(drive.RunsOf("/bin/sync").size(), 4u);

  Glob::ifmgr->DefaultBackHandler(nullptr);
  drive.mounted = true;
  probes = 0;
  // Probes one and two read 1000, and the third, at entry 10, reads 199, below the 200 needed, so
  // the run stops before the blocks folder.
  testsupport::ScopedFreeSpace shrinking([&probes]() { return ++probes < 3 ? 1000 : 199; });
  const Lines lines = RunImport();
  EXPECT_EQ(Lines(lines.end() - 3, lines.end()),
            (Lines{"You have run out of hard drive space.", "Please run Library Optimizer and reload.",
                   "No patterns or quilts were loaded..."}));
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Copying Block: b1.vlb"), 0) << "no further folder";
}

TEST_F(USBLoadTest, ALibraryFileIsReplacedOnlyWhenTheOperatorSaysSo) {
  drive.mounted = true;
  root->Root().Write(kBlockDownloads + "b1.vlb", "the library's own");
  // b2 on the drive equals the library's copy, so only b1 and b3 ask.
  root->Root().Write(kBlockDownloads + "b2.vlb", PatternBytes("b2"));
  root->Root().Write(kBlockDownloads + "b3.vlb", "older");
  drive.Write("blocks/b1.vlb", PatternBytes("b1"));
  drive.Write("blocks/b2.vlb", PatternBytes("b2"));
  drive.Write("blocks/b3.vlb", PatternBytes("b3"));
  // The listing order decides which file asks first, so each answer is
  // scripted by what it keeps: only b3 is to be replaced.
  ScriptedAnswers::Script("MBImportReplace", "Skip");
  ScriptedAnswers::Script("MBImportReplace", "Skip");
  const Lines lines = RunImport();
  std::string left;
  EXPECT_FALSE(ScriptedAnswers::Take("MBImportReplace", &left)) << "two questions: the equal file asks none";
  EXPECT_EQ(Library(kBlockDownloads + "b1.vlb"), "the library's own");
  EXPECT_EQ(Library(kBlockDownloads + "b3.vlb"), "older");
  EXPECT_EQ(Library(kBlockDownloads + "b2.vlb"), PatternBytes("b2"));
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Kept the library's own: b1.vlb"), lines.end());

  Glob::ifmgr->DefaultBackHandler(nullptr);
  drive.mounted = true;
  ScriptedAnswers::Script("MBImportReplace", "Replace");
  ScriptedAnswers::Script("MBImportReplace", "Replace");
  RunImport();
  EXPECT_EQ(Library(kBlockDownloads + "b1.vlb"), PatternBytes("b1"));
  EXPECT_EQ(Library(kBlockDownloads + "b3.vlb"), PatternBytes("b3"));
}

TEST_F(USBLoadTest, AFailedWriteKeepsTheOldFileAndIsReported) {
  drive.mounted = true;
  root->Root().Write(kPatternDownloads + "Big.vlp", "old");
  drive.Write("patterns/Big.vlp", PatternBytes("Big", 400));
  ScriptedAnswers::Script("MBImportReplace", "Replace");
  Lines lines;
  {
    // The 400-point pattern is bigger than this limit, so writing it fails even after Replace; the
    // old file stays and a failure line follows.
    ScopedFileSizeLimit limit(1000);
    lines = RunImport();
  }
  EXPECT_EQ(Library(kPatternDownloads + "Big.vlp"), "old");
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Failed to Save Pattern: Big.vlp"), lines.end());
  EXPECT_EQ(lines.back(), "No patterns or quilts were loaded...");
}

// Converted files take the name from their first line, unless that name would leave the folder,
// has a slash, is blank or is "."; then the file's stem is used. Symlinks on the drive are not
// imported. Besides the downloads folder, only the rxp folder may change.
TEST_F(USBLoadTest, ConvertedPatternsTakeSafeNamesAndTouchNothingElse) {
  drive.mounted = true;
  struct Case {
    const char* file;
    const char* firstline;
    const char* saved;
  } cases[] = {{"up.rxp", "../../conf/x", "up.vlp"}, {"slash.rxp", "a/b", "slash.vlp"},
               {"blank.cmd", "", "blank.vlp"},      {"dot.rxp", ".", "dot.vlp"},
               {"ok.rxp", "Rose", "Rose.vlp"}};
  for (const Case& c : cases)
    drive.Write(std::string("patterns/") + c.file, std::string(c.firstline) + "\nPU\nX1 Y1\nPD\nX2 Y2\nEND\n");
  drive.Write("patterns/._rose.dxf", "0\nSECTION\n");
  drive.Write("patterns/link.vlp", "");
  // Writing then removing the file creates the patterns folder for the link.
  stdfs::remove(drive.Path("patterns/link.vlp"));
  stdfs::create_symlink(root->Path("conf"), drive.Path("patterns/link.vlp"));
  drive.Write("patterns/far.vlp", "");
  stdfs::remove(drive.Path("patterns/far.vlp"));
  root->Root().Write("elsewhere.vlp", PatternBytes("elsewhere"));
  stdfs::create_symlink(root->Path("elsewhere.vlp"), drive.Path("patterns/far.vlp"));
  const auto before = Tree(root->Path(""));
  const Lines lines = RunImport();

  for (const Case& c : cases) EXPECT_TRUE(InLibrary(kPatternDownloads + c.saved)) << c.saved;
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Unable to convert: ._rose.dxf file seems invalid."),
            lines.end());
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Successful conversion."), 5);
  EXPECT_FALSE(InLibrary(kPatternDownloads + "far.vlp")) << "links on the drive are passed over";
  // The modified copy uses CRLF line ends and three decimals, with X1 Y1 becoming X0.000 Y0.000
  // and X2 Y2 becoming X1.000 Y1.000.
  EXPECT_EQ(Library("rxp/ok-MOD.rxp"), "Rose\r\nPU\r\nX0.000 Y0.000\r\nPD\r\nX1.000 Y1.000\r\nEND\r\n");
  auto after = Tree(root->Path(""));
  for (auto it = after.begin(); it != after.end();)
    it = (it->first.rfind(kPatternDownloads, 0) == 0 || it->first.rfind("rxp/", 0) == 0) ? after.erase(it) : ++it;
  auto unchanged = before;
  for (auto it = unchanged.begin(); it != unchanged.end();)
    it = (it->first.rfind(kPatternDownloads, 0) == 0 || it->first.rfind("rxp/", 0) == 0) ? unchanged.erase(it) : ++it;
  EXPECT_EQ(after, unchanged) << "nothing outside downloads/ and rxp/ changed";
}

// A fixture DXF is converted on import and saved under its file stem with the .vlp extension,
// holding three points.
TEST_F(USBLoadTest, ThePatternFromTheFixtureDrawingIsSavedUnderItsFileName) {
  drive.mounted = true;
  std::ifstream in(testsupport::SourceDir() + "tests/fixtures/usbimport/markers.dxf", std::ios::binary);
  std::ostringstream drawing;
  drawing << in.rdbuf();
  drive.Write("patterns/MARKERS.DXF", drawing.str());
  const Lines lines = RunImport();
  EXPECT_EQ(lines[1], "Auto-Converting: MARKERS.DXF to Velmora pattern format...");
  PatternManager back;
  ASSERT_EQ(back.LoadFile(root->Path(kPatternDownloads + "MARKERS.vlp")), 0);
  EXPECT_EQ(back.points.size(), 3u);
}

}  // namespace
