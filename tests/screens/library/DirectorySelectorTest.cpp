/*
 * Exercises the catalog chooser that stores the selected patterns, blocks or the current quilt
 * into a library catalog, or moves and copies a catalog's files into another. Each test builds
 * catalogs under the fixture's temporary root and sets context keys such as "savemode", "lastdir",
 * "displaystartindex" and "sourcedir". It then shows the chooser, picks a row and presses Select
 * through the fixture helpers. Message-box answers are queued in ScriptedAnswers, and popups are
 * checked in captured stdout. Results are read back from the files on disk, the quilt manager and
 * the screen that is shown next.
 */
#include "screens/library/DirectorySelector.h"

#include <gtest/gtest.h>
#include <openssl/sha.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "screens/LibraryFiles.h"
#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/ListBox.h"
#include "gui/widgets/ScriptedAnswers.h"
#include "model/QuiltManager.h"
#include "mrlib/DateStamp.h"
#include "screens/base/Placeholder.h"
#include "support/AppFixture.h"
#include "support/Library.h"
#include "support/StandInScreen.h"
#include "support/FileSizeLimit.h"

namespace {

using gui::widgets::ScriptedAnswers;
using testsupport::kBlocks;
using testsupport::kPatterns;
using testsupport::kQuilts;
using testsupport::kWip;
typedef std::vector<std::string> Args;
namespace stdfs = std::filesystem;

// The quilt file's work-in-progress flag: byte 10 of the extended
// information after the magic, the name and the description.
char WipFlag(const std::string& bytes) {
  // Name and description are each preceded by a two-byte little-endian length; a name of 4 bytes
  // and an empty description put the flag at magic + 2 + 4 + 2 + 0 + 10 = magic + 18, and at()
  // throws std::out_of_range on a truncated file.
  const size_t magic = QuiltManager::MagicSize;
  const size_t name = (unsigned char)bytes.at(magic) | (unsigned char)bytes.at(magic + 1) << 8;
  const size_t at = magic + 2 + name;
  const size_t description = (unsigned char)bytes.at(at) | (unsigned char)bytes.at(at + 1) << 8;
  return bytes.at(at + 2 + description + 10);
}

// Returns the raw 32-byte digest, not hex text; it serves only as a comparable key for file
// contents.
std::string Sha256(const std::string& bytes) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest);
  return std::string(reinterpret_cast<char*>(digest), sizeof digest);
}

// The catalog chooser on a throw-away library, entered from the quilt editor
// hub (a stand-in that empties the navigation stack but keeps the selection
// the real hub would clear).
class DirectorySelectorTest : public testsupport::GuiAppFixture {
 protected:
  // A fresh QuiltManager per test keeps names, patterns and flags from leaking between tests;
  // QEditMain is shown before the chooser is looked up so every Show has a screen to come back to.
  void SetUp() override {
    GuiAppFixture::SetUp();
    Glob::qmgr.reset(new QuiltManager);
    testsupport::StandInScreen("QEditMain", Screen::Window, true);
    Glob::ifmgr->ShowScreen("QEditMain");
    selector = dynamic_cast<DirectorySelector*>(Glob::ifmgr->GetScreen("DirectorySelector").get());
    ASSERT_NE(selector, nullptr);
    // All three libraries exist empty, so a test adds only the catalogs it needs.
    for (const std::string& library : {kPatterns, kBlocks, kQuilts}) Mkdir(library);
  }
  void TearDown() override {
    // Unused scripted answers are dropped here so they cannot answer a popup in the next test.
    ScriptedAnswers::Clear();
    GuiAppFixture::TearDown();
  }

  void Mkdir(const std::string& relative) { stdfs::create_directories(root->Path(relative)); }
  bool Exists(const std::string& relative) { return stdfs::exists(root->Path(relative)); }
  std::string Shown() { return Glob::ifmgr->curContext->Get("screen"); }
  Args ShownArgs() { return Glob::ifmgr->GetScreen(Shown())->GetArgs(); }

  // The save mode must be in the context before ShowScreen; the result is false when the chooser
  // refused and the previous screen stayed current.
  bool Show(const std::string& savemode, const Args& args = Args()) {
    Glob::ifmgr->curContext->Set("savemode", savemode);
    Glob::ifmgr->ShowScreen("DirectorySelector", args);
    return Shown() == "DirectorySelector";
  }
  gui::widgets::ListBox* List() {
    return static_cast<gui::widgets::ListBox*>(selector->FindChildWidget("DirectorySelector.filelistbox"));
  }
  Args Rows() {
    Args rows;
    for (gui::widgets::Widget* row : List()->GetChildren()) rows.push_back(row->GetName());
    return rows;
  }
  // Selecting by index mirrors a click; the assertion fails the helper if no row carries that
  // name.
  void Choose(const std::string& row) {
    const Args rows = Rows();
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows[i] == row) List()->SelectItem(unsigned(i), false);
    ASSERT_EQ(selector->selecteddir, row);
  }
  // Shows the chooser for `savemode` and stores into `catalog`.
  void StoreInto(const std::string& savemode, const std::string& catalog, const Args& args = Args()) {
    ASSERT_TRUE(Show(savemode, args));
    Choose(catalog);
    // A null sender stands for a press of the Select button.
    selector->SelectClick(nullptr);
  }
  PatternManager* AddSelectedPattern(const std::string& name) {
    PatternManager* pattern = testsupport::NewPattern(name);
    Glob::qmgr->Add(pattern);
    return pattern;
  }

  DirectorySelector* selector = nullptr;
};

// Expected rows drop hidden, write-protected (".writeprotected" marker) and "Search Results"
// catalogs and loose files; quilts also drop "Work In Progress". "<New Catalog>" is always first,
// and "Recycle Bin" last in every case that has catalogs. Block modes read the blocks library,
// which has no catalogs here.
TEST_F(DirectorySelectorTest, RowsOfferTheCatalogsThatMayReceiveFiles) {
  for (const char* catalog : {"Flowers", "borders", ".hidden", "Locked", "Search Results", "Work In Progress",
                              "Recycle Bin", "Computer Art Patterns", "Work In Progress Backup"}) {
    for (const std::string& library : {kPatterns, kQuilts}) Mkdir(library + catalog);
  }
  root->Root().Write(kPatterns + "Locked/.writeprotected", "");
  root->Root().Write(kQuilts + "Locked/.writeprotected", "");
  root->Root().Write(kPatterns + "loose.vlp", "x");

  const struct {
    const char* savemode;
    const char* title;
    Args rows;
  } cases[] = {
      {"pattern", "Save Pattern",
       {"<New Catalog>", "Work In Progress", "Work In Progress Backup", "Computer Art Patterns", "borders", "Flowers",
        "Recycle Bin"}},
      {"batchcopy", "Move Patterns",
       {"<New Catalog>", "Work In Progress", "Work In Progress Backup", "Computer Art Patterns", "borders", "Flowers",
        "Recycle Bin"}},
      {"quilt", "Save Quilt",
       {"<New Catalog>", "Work In Progress Backup", "Computer Art Patterns", "borders", "Flowers", "Recycle Bin"}},
      {"batchblockmove", "Move Blocks", {"<New Catalog>"}},
  };
  // Every case returns to QEditMain so the next Show starts from the same screen.
  for (const auto& c : cases) {
    ASSERT_TRUE(Show(c.savemode)) << c.savemode;
    EXPECT_EQ(Rows(), c.rows) << c.savemode;
    EXPECT_EQ(selector->GetTextWidget("DirectorySelector.title.label"), c.title);
    EXPECT_EQ(selector->selecteddir, "<New Catalog>") << "the first row is chosen";
    // No case has more rows than fit, so the scroll range is zero.
    EXPECT_EQ(selector->scrollbar->GetMax(), 0);
    Glob::ifmgr->ShowScreen("QEditMain");
  }
}

TEST_F(DirectorySelectorTest, ScrollBarCoversTheRowsBeyondSeven) {
  // Nine catalogs plus "<New Catalog>" make ten rows, which the chooser reports as listlen 10 with
  // a scroll maximum of 2.
  for (int i = 0; i < 9; ++i) Mkdir(kBlocks + "c" + std::to_string(i));
  ASSERT_TRUE(Show("block"));
  EXPECT_EQ(selector->scrollbar->GetMax(), 2);
  EXPECT_EQ(selector->listlen, 10);
}

TEST_F(DirectorySelectorTest, RefusesToShowWithoutAValidSaveMode) {
  // The mode is matched exactly: empty, plural and capitalised spellings are all refused.
  for (const char* savemode : {"", "patterns", "Quilt"}) {
    EXPECT_FALSE(Show(savemode)) << savemode;
    EXPECT_EQ(Shown(), "QEditMain");
  }
}

// The blocks folder is deleted first; showing the chooser recreates it and offers only the
// new-catalog row.
TEST_F(DirectorySelectorTest, MissingLibraryFolderIsCreated) {
  stdfs::remove_all(root->Path(kBlocks));
  ASSERT_TRUE(Show("block"));
  EXPECT_TRUE(stdfs::is_directory(root->Path(kBlocks)));
  EXPECT_EQ(Rows(), Args{"<New Catalog>"});
}

TEST_F(DirectorySelectorTest, BackIsHiddenOnlyForAMove) {
  const struct {
    Args args;
    bool back;
  } cases[] = {{{"Quilt", "Move"}, false}, {{"Pattern", "Move"}, false}, {{"Quilt"}, true}, {{"Quilt", "WIPSave"}, true}};
  for (const auto& c : cases) {
    ASSERT_TRUE(Show("quilt", c.args));
    EXPECT_EQ(selector->FindChildWidget("DirectorySelector.back.but")->IsVisible(), c.back) << c.args.size();
    Glob::ifmgr->ShowScreen("QEditMain");
  }
}

// Rows are "<New Catalog>", Alpha, Beta, Gamma; all four fit, so a start index of 1 is pulled back
// to 0. Both keys are consumed on show ("" and -1), so a later visit does not preselect again.
TEST_F(DirectorySelectorTest, LastCatalogIsPreselectedOnceAndAnUnknownOneChoosesNothing) {
  for (const char* catalog : {"Alpha", "Beta", "Gamma"}) Mkdir(kPatterns + catalog);
  Glob::ifmgr->curContext->Set("lastdir", "Gamma");
  Glob::ifmgr->curContext->Setl("displaystartindex", 1);
  ASSERT_TRUE(Show("pattern"));
  EXPECT_EQ(selector->selecteddir, "Gamma");
  EXPECT_EQ(selector->scrollbar->GetVal(), 0) << "kept within its range";
  EXPECT_EQ(Glob::ifmgr->GetAll("lastdir"), "");
  EXPECT_EQ(Glob::ifmgr->GetAlll("displaystartindex"), -1);

  // A catalog of an earlier visit that is gone: no row, and Select stores
  // nowhere (not in the library folder, not in the old catalog).
  AddSelectedPattern("Star");
  Glob::ifmgr->ShowScreen("QEditMain");
  // With an unknown last catalog nothing is selected, and Select then stays on the chooser without
  // writing anywhere.
  Glob::ifmgr->curContext->Set("lastdir", "Gone");
  Glob::ifmgr->curContext->Setl("displaystartindex", 0);
  ASSERT_TRUE(Show("pattern"));
  EXPECT_EQ(selector->selecteddir, "");
  selector->SelectClick(nullptr);
  EXPECT_EQ(Shown(), "DirectorySelector");
  EXPECT_FALSE(Exists(kPatterns + "Star.vlp"));
  EXPECT_FALSE(Exists(kPatterns + "Gamma/Star.vlp"));

  Glob::ifmgr->curContext->Set("lastdir", "Beta");
  // An index of -1 turns preselection off even though "lastdir" names an existing catalog, so the
  // first row wins.
  Glob::ifmgr->curContext->Setl("displaystartindex", -1);
  ASSERT_TRUE(Show("pattern"));
  EXPECT_EQ(selector->selecteddir, "<New Catalog>");
}

TEST_F(DirectorySelectorTest, SearchCopiesAreCutAtTheirMarkOnly) {
  const struct {
    const char* name;
    const char* stored;
  } cases[] = {{"Star @ Flowers", "Star"}, {"@Star", "@Star"}, {" @ Flowers", " @ Flowers"},
               {"A@B", "A@B"},            {"Star @ A @ B", "Star"}, {"Plain", "Plain"}};
  for (const auto& c : cases) EXPECT_EQ(DirectorySelector::SearchResultName(c.name), c.stored) << c.name;
}

// Moon already exists in Mine, so storing both selected patterns asks once; Star is written under
// its cut name.
TEST_F(DirectorySelectorTest, PatternsAreStoredUnderTheirNamesAndANoKeepsTheRest) {
  Mkdir(kPatterns + "Mine");
  root->Root().Write(kPatterns + "Mine/Moon.vlp", "old moon");
  AddSelectedPattern("Star @ Flowers");
  PatternManager* moon = testsupport::NewPattern("Moon");
  Glob::qmgr->Add(moon);
  Glob::qmgr->curpats = {Glob::qmgr->patterns[0], Glob::qmgr->patterns[1]};

  // No keeps the existing Moon and the whole selection, yet the chooser still returns to the
  // editor.
  ScriptedAnswers::Script("MBWantOverwrite", "No");
  testing::internal::CaptureStdout();
  StoreInto("pattern", "Mine");
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_NE(log.find("MessageBox::Popup(Do you want to overwrite, Moon?, Yes, No, )"), std::string::npos);
  EXPECT_TRUE(Exists(kPatterns + "Mine/Star.vlp"));
  EXPECT_EQ(root->Root().Read(kPatterns + "Mine/Moon.vlp"), "old moon");
  EXPECT_EQ(Glob::qmgr->curpats.size(), 2u);
  EXPECT_EQ(Shown(), "QEditMain") << "No goes back";

  // Star.vlp now exists too, so two Yes answers are needed; after success the selection is emptied
  // but the quilt keeps both patterns.
  ScriptedAnswers::Script("MBWantOverwrite", "Yes");
  ScriptedAnswers::Script("MBWantOverwrite", "Yes");
  StoreInto("pattern", "Mine");
  EXPECT_NE(root->Root().Read(kPatterns + "Mine/Moon.vlp"), "old moon");
  PatternManager loaded;
  EXPECT_EQ(loaded.LoadFile(root->Path(kPatterns + "Mine/Moon.vlp")), 0);
  EXPECT_TRUE(Glob::qmgr->curpats.empty());
  EXPECT_EQ(Glob::qmgr->patterns.size(), 2u);
  EXPECT_EQ(Shown(), "QEditMain");
}

TEST_F(DirectorySelectorTest, APatternSaveGoesOnByItsArgumentsAndMode) {
  Mkdir(kPatterns + "Mine");
  const struct {
    Args args;
    ProgramMode mode;
    const char* next;
    Args nextargs;
  } cases[] = {
      {{"Pattern", "Audit"}, NormalMode, "MainMenu", {}},
      {{"Pattern", "Move"}, RecordMode, "Selector", {"Pattern", "Move"}},
      {{"Pattern"}, RecordMode, "MainMenu", {}},
      {{"Pattern", "Other"}, NormalMode, "QEditMain", {}},
      {{"Block", "Move"}, NormalMode, "QEditMain", {}},
  };
  for (const auto& c : cases) {
    // Star.vlp exists from the second case onward, so one Yes is queued each time; the first case
    // leaves it unused and Clear drops it.
    AddSelectedPattern("Star");
    Glob::ifmgr->currentmode = c.mode;
    ScriptedAnswers::Script("MBWantOverwrite", "Yes");
    StoreInto("pattern", "Mine", c.args);
    EXPECT_EQ(Shown(), c.next);
    if (!c.nextargs.empty()) {
      EXPECT_EQ(ShownArgs(), c.nextargs);
    }
    // Only a record-mode run with a single argument falls back to NormalMode; every other case
    // keeps its mode.
    EXPECT_EQ(Glob::ifmgr->currentmode, c.mode == RecordMode && c.args.size() == 1 ? NormalMode : c.mode);
    Glob::ifmgr->ShowScreen("QEditMain");
    ScriptedAnswers::Clear();
  }
}

// Unlike patterns, the block selection survives the store, and "Block Move" returns to Selector
// even in record mode.
TEST_F(DirectorySelectorTest, BlocksKeepTheirSelectionAndNeverGoToTheMainMenu) {
  Mkdir(kBlocks + "Squares");
  Glob::qmgr->Add(testsupport::NewBlock("Nine Patch"));
  Glob::ifmgr->currentmode = RecordMode;
  StoreInto("block", "Squares", {"Block", "Move"});
  BlockManager loaded;
  EXPECT_EQ(loaded.LoadFile(root->Path(kBlocks + "Squares/Nine Patch.vlb")), 0);
  EXPECT_EQ(Glob::qmgr->curblocks.size(), 1u);
  EXPECT_EQ(Shown(), "Selector");
  EXPECT_EQ(ShownArgs(), (Args{"Block", "Move"}));
}

// A regular quilt save writes a blank flag byte and clears both the in-memory work-in-progress and
// unsaved flags.
TEST_F(DirectorySelectorTest, AQuiltIsStoredWithoutItsWorkInProgressFlag) {
  Mkdir(kQuilts + "Bed");
  Glob::qmgr->SetName("Log Cabin");
  Glob::qmgr->Add(testsupport::NewPattern("Star"));
  Glob::qmgr->wip = true;
  Glob::qmgr->notsaved = true;
  StoreInto("quilt", "Bed", {"Quilt"});
  ASSERT_TRUE(Exists(kQuilts + "Bed/Log Cabin.vlq"));
  EXPECT_EQ(WipFlag(root->Root().Read(kQuilts + "Bed/Log Cabin.vlq")), ' ');
  EXPECT_FALSE(Glob::qmgr->wip);
  EXPECT_FALSE(Glob::qmgr->notsaved);
  EXPECT_EQ(Shown(), "QEditMain");
}

TEST_F(DirectorySelectorTest, AFailedQuiltWriteIsShownAndKeepsTheQuiltAsItWas) {
  Mkdir(kQuilts + "Bed");
  Glob::qmgr->SetName("Big");
  // The 1000-byte file size limit makes this quilt's write fail.
  Glob::qmgr->Add(testsupport::NewPattern("Long", 4000));
  Glob::qmgr->wip = true;
  Glob::qmgr->notsaved = true;
  ScriptedAnswers::Script("MBSaveFailed", "OK");
  {
    // The limit lives in its own block so it is lifted before the checks read files.
    ScopedFileSizeLimit full(1000);
    StoreInto("quilt", "Bed", {"Quilt", "WIPBackup"});
  }
  std::string unused;
  // Take failing means the queued OK was consumed, i.e. the failure box was popped up.
  EXPECT_FALSE(ScriptedAnswers::Take("MBSaveFailed", &unused)) << "the failure was shown";
  EXPECT_FALSE(Exists(kQuilts + "Bed/Big.vlq"));
  EXPECT_TRUE(Glob::qmgr->wip);
  EXPECT_TRUE(Glob::qmgr->notsaved);
  EXPECT_EQ(Shown(), "DirectorySelector");
}

// A backup store writes the file with a blank flag but leaves the quilt in memory marked as work
// in progress.
TEST_F(DirectorySelectorTest, BackupKeepsTheWorkInProgressFlagOnTheQuilt) {
  Mkdir(kQuilts + "Bed");
  Glob::qmgr->SetName("Renamed");
  StoreInto("quilt", "Bed", {"Quilt", "WIPBackup"});
  EXPECT_TRUE(Glob::qmgr->wip);
  EXPECT_EQ(WipFlag(root->Root().Read(kQuilts + "Bed/Renamed.vlq")), ' ');
  EXPECT_EQ(Shown(), "QEditMain");
}

// WIPSave stores the current quilt, then reopens the stored work in progress: TimerMsg is answered
// Continue, the backup question Yes, its confirmation OK.
TEST_F(DirectorySelectorTest, ReopeningTheWorkInProgressOffersADatedBackup) {
  Mkdir(kQuilts + "Bed");
  Mkdir(kWip);
  testsupport::WriteQuilt(root->Path(kWip + "Opened.vlq"), "Opened", true);
  Glob::qmgr->SetName("Former");
  ScriptedAnswers::Script("TimerMsg", "Continue");
  ScriptedAnswers::Script("BackupMsg", "Yes");
  ScriptedAnswers::Script("BackupMsg", "OK");
  // The stamp is taken before the store, and only the part before its last three characters is
  // compared, so a tick in that tail during the run does not fail the test.
  const std::string stamp = mrlib::datestamp(std::time(nullptr));
  StoreInto("quilt", "Bed", {"Quilt", "WIPSave"});

  EXPECT_TRUE(Exists(kQuilts + "Bed/Former.vlq"));
  EXPECT_EQ(Glob::qmgr->GetName(), "Opened");
  EXPECT_TRUE(Glob::qmgr->wip);
  EXPECT_EQ(Glob::qmgr->patterns.size(), 1u);
  EXPECT_FALSE(Glob::qmgr->refpoint);
  EXPECT_EQ(Shown(), "ReAlign");
  std::vector<std::string> backups;
  for (const auto& entry : stdfs::directory_iterator(root->Path(kQuilts + "Work In Progress Backup")))
    backups.push_back(entry.path().filename());
  ASSERT_EQ(backups.size(), 1u);
  // 6 is the length of "Opened", the prefix of the backup's name.
  EXPECT_EQ(backups[0].substr(0, 6 + stamp.size() - 3), "Opened" + stamp.substr(0, stamp.size() - 3));
  EXPECT_EQ(WipFlag(root->Root().Read(kQuilts + "Work In Progress Backup/" + backups[0])), ' ');
  // The backup copy is written without the flag while the work-in-progress file keeps its 'W'.
  EXPECT_EQ(WipFlag(root->Root().Read(kWip + "Opened.vlq")), 'W');
}

// "Don't Ask" is stored as autobackup = 1 and makes no backup; the second WIPSave must not pop the
// question at all.
TEST_F(DirectorySelectorTest, DontAskStopsTheBackupQuestion) {
  Mkdir(kQuilts + "Bed");
  Mkdir(kWip);
  testsupport::WriteQuilt(root->Path(kWip + "Opened.vlq"), "Opened", true);
  ScriptedAnswers::Script("BackupMsg", "Don't Ask");
  ScriptedAnswers::Script("TimerMsg", "Continue");
  Glob::qmgr->SetName("A");
  StoreInto("quilt", "Bed", {"Quilt", "WIPSave"});
  EXPECT_EQ(Glob::app->ReadInt("autobackup"), 1);
  EXPECT_FALSE(Exists(kQuilts + "Work In Progress Backup"));

  ScriptedAnswers::Script("TimerMsg", "Continue");
  Glob::qmgr->SetName("B");
  testing::internal::CaptureStdout();
  StoreInto("quilt", "Bed", {"Quilt", "WIPSave"});
  EXPECT_EQ(testing::internal::GetCapturedStdout().find("Do you want to save a backup"), std::string::npos);
  EXPECT_EQ(Shown(), "ReAlign");
}

// A work-in-progress file that does not load is reported through WIPMsg and leaves the current
// quilt untouched.
TEST_F(DirectorySelectorTest, ADamagedWorkInProgressIsNotOpened) {
  Mkdir(kQuilts + "Bed");
  root->Root().Write(kWip + "Broken.vlq", "not a quilt");
  Glob::qmgr->SetName("Kept");
  Glob::qmgr->Add(testsupport::NewPattern("Star"));
  ScriptedAnswers::Script("WIPMsg", "OK");
  StoreInto("quilt", "Bed", {"Quilt", "WIPSave"});
  EXPECT_EQ(Glob::qmgr->GetName(), "Kept");
  EXPECT_EQ(Glob::qmgr->patterns.size(), 1u);
  EXPECT_EQ(Shown(), "QEditMain");
}

// WIPSaveNew stores the loaded quilt in Bed, moves its work-in-progress file to the Recycle Bin
// and starts an empty "UNSAVED" work in progress in its place.
TEST_F(DirectorySelectorTest, ANewWorkInProgressReplacesTheStoredOne) {
  Mkdir(kQuilts + "Bed");
  Mkdir(kWip);
  testsupport::WriteQuilt(root->Path(kWip + "Former.vlq"), "Former", true);
  ASSERT_EQ(Glob::qmgr->LoadFile(root->Path(kWip + "Former.vlq")), 0);
  ScriptedAnswers::Script("TimerMsg", "Continue");
  StoreInto("quilt", "Bed", {"Quilt", "WIPSaveNew"});

  QuiltManager stored;
  EXPECT_EQ(stored.LoadFile(root->Path(kQuilts + "Bed/Former.vlq")), 0);
  Args wip;
  for (const auto& entry : stdfs::directory_iterator(root->Path(kWip))) wip.push_back(entry.path().filename());
  EXPECT_EQ(wip, Args{"UNSAVED.vlq"});
  EXPECT_EQ(WipFlag(root->Root().Read(kWip + "UNSAVED.vlq")), 'W');
  EXPECT_TRUE(Exists(kQuilts + "Recycle Bin/Former.vlq"));
  EXPECT_EQ(Glob::qmgr->GetName(), "UNSAVED");
  EXPECT_TRUE(Glob::qmgr->wip);
  EXPECT_TRUE(Glob::qmgr->patterns.empty());
  EXPECT_EQ(Shown(), "QEditAdd");
}

// The hashes of every file under the library, by content.
std::multiset<std::string> LibraryHashes(const std::string& library) {
  // A multiset keeps identical contents as separate entries; only regular files are read, each
  // whole in binary.
  std::multiset<std::string> hashes;
  for (const auto& entry : stdfs::recursive_directory_iterator(library)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    hashes.insert(Sha256(std::string(std::istreambuf_iterator<char>(in), {})));
  }
  return hashes;
}

// Both Star copies cut to Star.vlp; whichever arrives second meets the first and is declined. The
// 30000-byte file exceeds the 20000-byte limit and fails. Subfolders and the write-protect marker
// are not moved.
TEST_F(DirectorySelectorTest, ABatchMoveLosesNothing) {
  const std::string source = kPatterns + "Search Results/";
  Mkdir(kPatterns + "Mine");
  Mkdir(source);
  testsupport::WritePattern(root->Path(source + "Star @ Flowers.vlp"), "Star @ Flowers");
  testsupport::WritePattern(root->Path(source + "Star @ Borders.vlp"), "Star @ Borders", 60);
  root->Root().Write(source + "Big @ Borders.vlp", std::string(30000, 'b'));
  root->Root().Write(source + "sub/inner.vlp", "inner");
  root->Root().Write(source + ".writeprotected", "");
  const std::multiset<std::string> before = LibraryHashes(root->Path(kPatterns));

  Glob::ifmgr->curContext->Set("sourcedir", "Search Results");
  ScriptedAnswers::Script("MBWantOverwrite", "No");
  ScriptedAnswers::Script("MBTransferFailed", "OK");
  testing::internal::CaptureStdout();
  {
    ScopedFileSizeLimit full(20000);
    StoreInto("batchmove", "Mine", {"Pattern", "Browse"});
  }
  const std::string log = testing::internal::GetCapturedStdout();

  // Every original content must still exist somewhere in the library, whether moved or left
  // behind.
  for (const std::string& hash : before) EXPECT_EQ(LibraryHashes(root->Path(kPatterns)).count(hash) > 0, true);
  EXPECT_TRUE(Exists(kPatterns + "Mine/Star.vlp"));
  EXPECT_FALSE(Exists(kPatterns + "Mine/Big.vlp"));
  EXPECT_TRUE(Exists(source + "Big @ Borders.vlp")) << "a failed copy keeps its source";
  EXPECT_TRUE(Exists(source + "sub/inner.vlp"));
  EXPECT_TRUE(Exists(source + ".writeprotected"));
  // Which Star moves first follows directory order, so only the count of kept sources is fixed.
  EXPECT_EQ(Exists(source + "Star @ Flowers.vlp") + Exists(source + "Star @ Borders.vlp"), 1)
      << "the second Star was declined and kept";
  EXPECT_NE(log.find("MessageBox::Popup(Not moved: Big @ Borders.vlp"), std::string::npos);
  EXPECT_EQ(Shown(), "Selector");
  EXPECT_EQ(ShownArgs(), (Args{"Pattern", "Browse"}));
  // A finished batch clears both the source and the save mode from the context.
  EXPECT_EQ(Glob::ifmgr->GetAll("sourcedir"), "");
  EXPECT_EQ(Glob::ifmgr->GetAll("savemode"), "");
}

// A copy from an ordinary catalog keeps the " @ " name and the source; moving a catalog onto
// itself leaves the file as it was and still returns to Selector.
TEST_F(DirectorySelectorTest, ACopyLeavesItsSourceAndACatalogOntoItselfIsLeftAlone) {
  Mkdir(kBlocks + "Target");
  stdfs::create_directories(root->Path(kBlocks + "Source"));
  testsupport::WritePattern(root->Path(kBlocks + "Source/One @ Two.vlb"), "x");
  const std::string original = root->Root().Read(kBlocks + "Source/One @ Two.vlb");

  Glob::ifmgr->curContext->Set("sourcedir", "Source");
  StoreInto("batchblockcopy", "Target", {"Block", "Select"});
  EXPECT_EQ(root->Root().Read(kBlocks + "Target/One @ Two.vlb"), original) << "only search copies are renamed";
  EXPECT_EQ(root->Root().Read(kBlocks + "Source/One @ Two.vlb"), original);

  Glob::ifmgr->ShowScreen("QEditMain");
  Glob::ifmgr->curContext->Set("sourcedir", "Target");
  StoreInto("batchblockmove", "Target", {"Block", "Select"});
  EXPECT_EQ(root->Root().Read(kBlocks + "Target/One @ Two.vlb"), original);
  EXPECT_EQ(Shown(), "Selector");
}

}  // namespace
