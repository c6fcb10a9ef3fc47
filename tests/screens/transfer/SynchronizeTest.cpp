/*
 * Full synchronisation runs between the controller's userdata folder and the data folder on the
 * drive are checked here. SetUp only builds both folders and looks up the Synchronize screen. Run
 * then shows the screen with a mode and steps its thread loop by hand, answering each prompt from
 * a script. Each test lays out files on both sides, runs once, and compares the resulting trees,
 * the four counters, the log lines and the drive's mount state. Run scripts a sentinel answer
 * after the expected ones, so a missing prompt or an extra one makes it return false.
 */
#include "screens/transfer/Synchronize.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/ScriptedAnswers.h"
#include "support/AppFixture.h"
#include "support/FileSizeLimit.h"
#include "support/FileTree.h"
#include "support/UsbDrive.h"

namespace {

using gui::widgets::ScriptedAnswers;
using Lines = std::vector<std::string>;
namespace stdfs = std::filesystem;
using testsupport::Tree;

// The drive holds its libraries under this prefix plus "userdata/"; removing its top folder gives
// a drive without the data layout.
const char kBase[] = "DORN.app/Contents/Resources/";
// Scripted after the expected prompts: taken only by a prompt too many.
const char kUnexpected[] = "-1";

// Exact whole-line match against the screen's log, not a substring search.
bool Has(const Lines& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The synchronisation screen over the main menu, with a data drive in the
// stand-in, mounted, and the temporary folder under a system root of its own.
class SynchronizeTest : public testsupport::GuiAppFixture {
 protected:
  // Only MainMenu is shown here; Run shows Synchronize later, because the mode travels as the
  // screen argument when it is shown.
  void SetUp() override {
    GuiAppFixture::SetUp();
    stdfs::create_directories(sysroot.path + "/tmp");
    stdfs::create_directories(DriveData());
    stdfs::create_directories(VLData());
    root->Root().Write("data/help/Main.help", "help");
    // Runs end with the drive unmounted, so every test begins from a mounted drive.
    drive.mounted = true;
    ASSERT_TRUE(Glob::ifmgr->ShowScreen("MainMenu"));
    screen = dynamic_cast<Synchronize*>(Glob::ifmgr->GetScreen("Synchronize").get());
    ASSERT_NE(screen, nullptr);
  }
  void TearDown() override {
    // Answers left unused by a failing test would otherwise be taken by prompts in the next test.
    ScriptedAnswers::Clear();
    GuiAppFixture::TearDown();
  }

  // Both roots end in a slash, so callers append relative paths such as
  // "patterns/Flowers/rose.vlp" directly.
  std::string VLData() const { return root->Root().Path("userdata/"); }
  std::string DriveData() const { return drive.Path(std::string(kBase) + "userdata/"); }
  // Creates missing parent folders first; binary mode keeps the content byte for byte, so Tree
  // comparisons are exact.
  static void Write(const std::string& path, const std::string& content) {
    stdfs::create_directories(stdfs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << content;
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // A whole run in `mode` with the prompts answered in order; true when
  // every answer was taken and no prompt came beyond them.
  bool Run(const std::string& mode, const std::vector<int>& answers = {}) {
    // Answers are the integer answer codes turned into text and queued in prompt order under the
    // one "Synchronize" key.
    for (int answer : answers) ScriptedAnswers::Script("Synchronize", std::to_string(answer));
    ScriptedAnswers::Script("Synchronize", kUnexpected);
    EXPECT_TRUE(Glob::ifmgr->ShowScreen("Synchronize", mode));
    // At most 8 passes keeps a run that never finishes from hanging the test; a run counts as
    // finished when the screen leaves or reaches RemovePrompt.
    for (int pass = 0; pass < 8 && Shown() == "Synchronize" && screen->usbloadmode != Synchronize::RemovePrompt;
         ++pass)
      screen->OnThreadLoop();
    std::string left;
    // If Take finds nothing, a prompt beyond the scripted ones took the sentinel; if it finds an
    // ordinary answer, fewer prompts came than were scripted; either way the run fails.
    const bool unexpected = !ScriptedAnswers::Take("Synchronize", &left) || left != kUnexpected;
    ScriptedAnswers::Clear();
    return !unexpected && left == kUnexpected;
  }
  std::string Shown() const { return Glob::ifmgr->GetAll("screen"); }
  std::vector<int> Counters() const {
    // The order is fixed as copy, same, sync, ignore, and every expected vector below follows it.
    return {screen->copycount, screen->samecount, screen->synccount, screen->ignorecount};
  }

  testsupport::TempSysRoot sysroot;
  testsupport::UsbDriveStandIn drive;
  Synchronize* screen = nullptr;
};

// Each walk meets all 3 pairs, so samecount reaches 6, while the summary line reports 3; neither
// tree changes.
TEST_F(SynchronizeTest, IdenticalLibrariesAreComparedBothWays) {
  for (const std::string& side : {VLData(), DriveData()}) {
    Write(side + "patterns/Flowers/rose.vlp", "rose");
    Write(side + "quilts/Mine/q.vlq", "quilt");
    Write(side + "blocks/Stars/star.vlb", "star");
  }
  const auto vl = Tree(VLData()), dorn = Tree(DriveData());
  ASSERT_TRUE(Run(""));
  EXPECT_EQ(Counters(), (std::vector<int>{0, 6, 0, 0}));
  EXPECT_TRUE(Has(screen->lines, "3 files were the same."));
  EXPECT_TRUE(Has(screen->lines, "Synchronization complete."));
  EXPECT_EQ(Tree(VLData()), vl);
  EXPECT_EQ(Tree(DriveData()), dorn);
  EXPECT_FALSE(drive.mounted);
}

TEST_F(SynchronizeTest, AFileOnOneSideIsCopiedToTheOther) {
  Write(VLData() + "patterns/Flowers/rose.vlp", "rose");
  Write(DriveData() + "quilts/Theirs/q.vlq", "quilt");
  // A version-control folder on the drive is passed over rather than copied.
  Write(DriveData() + "patterns/.svn/entries", "version control");
  ASSERT_TRUE(Run(""));
  EXPECT_EQ(Read(DriveData() + "patterns/Flowers/rose.vlp"), "rose");
  EXPECT_EQ(Read(VLData() + "quilts/Theirs/q.vlq"), "quilt");
  EXPECT_FALSE(stdfs::exists(VLData() + "patterns/.svn"));
  // Only rose.vlp meets its copy again, in the drive's step: one of two
  // comparisons.
  EXPECT_EQ(Counters(), (std::vector<int>{2, 1, 0, 0}));
  EXPECT_TRUE(Has(screen->lines, "2 files copied."));
  // With samecount at 1, the summary still reports 0 files the same, in line with the halving seen
  // in the identical-libraries test.
  EXPECT_TRUE(Has(screen->lines, "0 files were the same."));
}

// Each answer to a difference, for a pair met while walking the controller.
TEST_F(SynchronizeTest, EachAnswerSettlesADifference) {
  struct Case {
    const char* what;
    int answer;
    // The expected name-to-content map of each side's Flowers catalog after the run.
    std::map<std::string, std::string> vl, dorn;  // Flowers catalog afterwards
    std::vector<int> counters;
  };
  // Keeping one side counts one sync, then one same when the second walk meets the now equal pair;
  // keeping both counts the two renamed copies as same, not as copies.
  const Case cases[] = {
      {"keep the controller's", Synchronize::KeepA, {{"rose.vlp", "vl"}}, {{"rose.vlp", "vl"}}, {0, 1, 1, 0}},
      {"keep the drive's", Synchronize::KeepB, {{"rose.vlp", "dorn"}}, {{"rose.vlp", "dorn"}}, {0, 1, 1, 0}},
      {"ignore", Synchronize::Ignore, {{"rose.vlp", "vl"}}, {{"rose.vlp", "dorn"}}, {0, 0, 0, 1}},
      {"keep both",
       Synchronize::KeepBoth,
       {{"rose.1.vlp", "vl"}, {"rose.2.vlp", "dorn"}},
       {{"rose.1.vlp", "vl"}, {"rose.2.vlp", "dorn"}},
       {0, 2, 0, 0}},
  };
  for (const Case& c : cases) {
    // Each case starts from fresh catalogs and remounts the drive, since the previous run
    // unmounted it.
    stdfs::remove_all(VLData() + "patterns");
    stdfs::remove_all(DriveData() + "patterns");
    Write(VLData() + "patterns/Flowers/rose.vlp", "vl");
    Write(DriveData() + "patterns/Flowers/rose.vlp", "dorn");
    drive.mounted = true;
    EXPECT_TRUE(Run("", {c.answer})) << c.what;
    EXPECT_EQ(Tree(VLData() + "patterns/Flowers"), c.vl) << c.what;
    EXPECT_EQ(Tree(DriveData() + "patterns/Flowers"), c.dorn) << c.what;
    EXPECT_EQ(Counters(), c.counters) << c.what;
  }
}

// With Rose.1.vlp taken on both sides, the controller's version becomes Rose.2.vlp and the drive's
// Rose.3.vlp, and both sides end up identical.
TEST_F(SynchronizeTest, KeepingBothTakesTheFirstFreeNumbers) {
  Write(VLData() + "patterns/Flowers/Rose.vlp", "vl");
  Write(VLData() + "patterns/Flowers/Rose.1.vlp", "older kept copy");
  Write(DriveData() + "patterns/Flowers/Rose.vlp", "dorn");
  Write(DriveData() + "patterns/Flowers/Rose.1.vlp", "older kept copy");
  ASSERT_TRUE(Run("", {Synchronize::KeepBoth}));
  const std::map<std::string, std::string> expected = {
      {"Rose.1.vlp", "older kept copy"}, {"Rose.2.vlp", "vl"}, {"Rose.3.vlp", "dorn"}};
  EXPECT_EQ(Tree(VLData() + "patterns/Flowers"), expected);
  EXPECT_EQ(Tree(DriveData() + "patterns/Flowers"), expected);
}

// The prompt's side labels follow where each file lies.
TEST_F(SynchronizeTest, PromptLabelsFollowEachFilesSide) {
  Write(VLData() + "patterns/Flowers/rose.vlp", "vl");
  Write(DriveData() + "patterns/Flowers/rose.vlp", "dorn");
  std::vector<std::string> labels;
  const auto note = [&] { labels.push_back(screen->labela + screen->labelb); };
  // The callback runs as the prompt takes this answer, so it reads the labels that prompt showed;
  // Run then adds only the sentinel behind it.
  ScriptedAnswers::Script("Synchronize", std::to_string(Synchronize::Ignore), note);
  ASSERT_TRUE(Run(""));
  EXPECT_EQ(labels, (std::vector<std::string>{"VL:Dorn:"}));

}

// In a one-way mode each library the source has replaces the destination's copy whole: rose.vlp is
// overwritten without a prompt and gone.vlp vanishes; quilts stays because the source has none.
TEST_F(SynchronizeTest, OneWayTransfersReplaceOnlyLibrariesWhoseSourceExists) {
  struct Case {
    const char* mode;
    std::string from, to;
  };
  const Case cases[] = {{"VLToDORN", VLData(), DriveData()}, {"DORNToVL", DriveData(), VLData()}};
  for (const Case& c : cases) {
    stdfs::remove_all(VLData());
    stdfs::remove_all(DriveData());
    Write(c.from + "patterns/Flowers/rose.vlp", "source");
    Write(c.from + "blocks/Stars/star.vlb", "source star");
    Write(c.to + "patterns/Flowers/rose.vlp", "replaced without a question");
    Write(c.to + "patterns/Old/gone.vlp", "not in the source");
    Write(c.to + "quilts/Mine/q.vlq", "kept: no quilts in the source");
    drive.mounted = true;
    EXPECT_TRUE(Run(c.mode)) << c.mode;
    const std::map<std::string, std::string> expected = {{"patterns/Flowers/rose.vlp", "source"},
                                                         {"blocks/Stars/star.vlb", "source star"},
                                                         {"quilts/Mine/q.vlq", "kept: no quilts in the source"}};
    EXPECT_EQ(Tree(c.to), expected) << c.mode;
    EXPECT_EQ(Counters(), (std::vector<int>{2, 0, 0, 0})) << c.mode;
  }
}

TEST_F(SynchronizeTest, AOneWayTransferThatCannotCopyEverythingReplacesNothing) {
  std::string incompressible;
  unsigned seed = 3;
  // A fixed seed gives the same 300000 pseudo-random bytes on every run; they stay far above the
  // 100000-byte limit and make big.vlp fail to copy, while rose.vlp fits.
  for (int i = 0; i < 300000; ++i) incompressible += static_cast<char>(rand_r(&seed));
  Write(VLData() + "patterns/Flowers/big.vlp", incompressible);
  Write(VLData() + "patterns/Flowers/rose.vlp", "rose");
  Write(DriveData() + "patterns/Old/old.vlp", "old");
  const auto before = Tree(DriveData());
  {
    ScopedFileSizeLimit limit(100000);
    ASSERT_TRUE(Run("VLToDORN"));
  }
  // One copy succeeded, yet the drive is unchanged, so replacement happens only after every copy
  // has succeeded.
  EXPECT_EQ(Tree(DriveData()), before);
  EXPECT_TRUE(Has(screen->lines, "Some files could not be copied; nothing was replaced."));
  EXPECT_EQ(screen->copycount, 1);
}

TEST_F(SynchronizeTest, ADriveWithoutTheDataLayoutIsLeftAlone) {
  stdfs::remove_all(drive.Path("DORN.app"));
  Write(VLData() + "patterns/Flowers/rose.vlp", "rose");
  drive.Write("patterns/x.vlp", "plain drive");
  const auto vl = Tree(VLData()), usb = Tree(drive.Path(""));
  ASSERT_TRUE(Run("VLToDORN"));
  EXPECT_TRUE(Has(screen->lines, "This is not a Dorn, cannot complete operation."));
  EXPECT_EQ(Tree(VLData()), vl);
  EXPECT_EQ(Tree(drive.Path("")), usb);
  // The refusal comes before any rsync is run on the drive.
  EXPECT_TRUE(drive.RunsOf("/usr/bin/rsync").empty());
}

TEST_F(SynchronizeTest, LinksOnTheDriveArePassedOver) {
  Write(root->Root().Path("conf/secret"), "machine file");
  stdfs::create_directories(DriveData() + "patterns/Flowers");
  // A file link and a folder link on the drive point at a controller file outside the libraries;
  // neither is followed into the controller's libraries.
  stdfs::create_symlink(root->Root().Path("conf/secret"), DriveData() + "patterns/Flowers/link.vlp");
  stdfs::create_directory_symlink(root->Root().Path("conf"), DriveData() + "patterns/Linked");
  ASSERT_TRUE(Run(""));
  EXPECT_FALSE(stdfs::exists(VLData() + "patterns/Flowers/link.vlp"));
  EXPECT_FALSE(stdfs::exists(VLData() + "patterns/Linked"));
}

TEST_F(SynchronizeTest, CaseDuplicatesOnTheControllerRenamedBoth) {
  Write(VLData() + "patterns/Flowers/Rose.vlp", "upper");
  Write(VLData() + "patterns/Flowers/rose.vlp", "lower");
  Write(DriveData() + "patterns/Flowers/Rose.vlp", "lower");
  std::string headline;
  ScriptedAnswers::Script("Synchronize", std::to_string(Synchronize::KeepBoth),
                          [&] { headline = screen->bigmsg + screen->labela + screen->labelb; });
  ASSERT_TRUE(Run(""));
  // Both labels read "VL:" because both differing files lie on the controller.
  EXPECT_EQ(headline, "CASE MIS-MATCH" "VL:" "VL:");
  const auto vl = Tree(VLData() + "patterns/Flowers");
  ASSERT_EQ(vl.size(), 2u);
  // The one listed first became ".1"; the drive's copy took the name of the
  // version it equals.
  std::string lowername;
  // Which spelling comes first depends on listing order, so any .1 or .2 name in either case is
  // accepted.
  for (const auto& [name, content] : vl) {
    EXPECT_TRUE(name == "Rose.1.vlp" || name == "rose.1.vlp" || name == "Rose.2.vlp" || name == "rose.2.vlp") << name;
    if (content == "lower") lowername = name;
  }
  EXPECT_EQ(Tree(DriveData() + "patterns/Flowers"), vl);
  // The drive's "lower" Rose.vlp ends up under the same new name as the controller's "lower" file.
  EXPECT_EQ(Read(DriveData() + "patterns/Flowers/" + lowername), "lower");
}

TEST_F(SynchronizeTest, CatalogsDifferingInCaseAreRenamed) {
  Write(VLData() + "patterns/Flowers/a.vlp", "a");
  Write(VLData() + "patterns/flowers/b.vlp", "b");
  ScriptedAnswers::Script("DirMulticase", "Continue");
  testing::internal::CaptureStdout();
  const bool ran = Run("");
  const std::string log = testing::internal::GetCapturedStdout();
  ASSERT_TRUE(ran);
  // The catalog that received ".1" is the one met first, so the expected names and the log text
  // are worked out from which ".1" folder exists.
  const std::string first = stdfs::exists(VLData() + "patterns/Flowers.1") ? "Flowers" : "flowers";
  const std::string second = first == "Flowers" ? "flowers" : "Flowers";
  EXPECT_TRUE(stdfs::exists(VLData() + "patterns/" + first + ".1/" + (first == "Flowers" ? "a.vlp" : "b.vlp")));
  EXPECT_TRUE(stdfs::exists(VLData() + "patterns/" + second + ".2"));
  // The screen writes its log lines to stdout with an "AddLine() " prefix; captured stdout is
  // searched for the mismatch and rename lines.
  EXPECT_NE(log.find("AddLine() Case mismatch patterns/" + first + " - patterns/" + second + "\n"), std::string::npos);
  EXPECT_NE(log.find("AddLine() Renamed to patterns/" + first + ".1 - patterns/" + second + ".2\n"),
            std::string::npos);
}

TEST_F(SynchronizeTest, BackInAPromptAbandonsTheRun) {
  Write(VLData() + "patterns/A/rose.vlp", "vl");
  Write(DriveData() + "patterns/A/rose.vlp", "dorn");
  Write(VLData() + "quilts/Later/q.vlq", "not reached");
  // Pressing Back inside the prompt, before it answers, ends the whole run instead of just this
  // pair.
  ScriptedAnswers::Script("Synchronize", std::to_string(Synchronize::Abandon),
                          [&] { screen->BackClick(nullptr); });
  ASSERT_TRUE(Run(""));
  EXPECT_EQ(Shown(), "MainMenu");
  EXPECT_FALSE(drive.mounted);
  EXPECT_FALSE(Has(screen->lines, "Synchronization Statistics:"));
  EXPECT_FALSE(stdfs::exists(DriveData() + "quilts/Later/q.vlq"));
  EXPECT_EQ(Read(DriveData() + "patterns/A/rose.vlp"), "dorn");
}

TEST_F(SynchronizeTest, TheDriveIsFlushedBeforeTheHundredthFileOfACatalog) {
  // 101 files named p1000 to p1100 all have four digits.
  for (int i = 0; i < 101; ++i) Write(VLData() + "patterns/Many/p" + std::to_string(1000 + i) + ".vlp", "x");
  std::vector<size_t> copiedatsync;
  drive.onsync = [&] {
    if (stdfs::exists(DriveData() + "patterns/Many")) copiedatsync.push_back(Tree(DriveData() + "patterns/Many").size());
  };
  ASSERT_TRUE(Run(""));
  ASSERT_FALSE(copiedatsync.empty());
  // The first flush is seen with 99 files on the drive, so the sync comes before the hundredth
  // copy.
  EXPECT_EQ(copiedatsync.front(), 99u);
}

}  // namespace
