/*
 * Exercises the browser's delete and move actions started by SelectClick, with message-box answers
 * scripted in advance and checked as consumed. Open writes numbered files, shows the screen, opens
 * a catalog and marks previews. Deletion goes to the kind's Recycle Bin, or unlinks from the bin
 * and from search results. Moves hand over to the Save or DirectorySelector screens with savemode
 * and sourcedir set, and sources are removed only once the browser is shown again after writing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "SelectorFixture.h"
#include "gui/widgets/ScriptedAnswers.h"
#include "support/StandInScreen.h"

namespace {

using gui::widgets::ScriptedAnswers;
using selectortest::kCatalog;
namespace stdfs = std::filesystem;
typedef std::vector<std::string> Names;

// The pattern library's bin, which receives files deleted from other pattern catalogs.
const std::string kPatternBin = "userdata/patterns/Recycle Bin/";

// Counts regular files only, so subfolders are ignored, and gives 0 for a missing folder.
size_t Files(const std::string& folder) {
  if (!stdfs::exists(folder)) return 0;
  return size_t(std::count_if(stdfs::directory_iterator(folder), stdfs::directory_iterator(),
                              [](const stdfs::directory_entry& e) { return e.is_regular_file(); }));
}

class SelectorTidyTest : public selectortest::BrowserFixture {
 protected:
  // Registers screens named Save and DirectorySelector so that the move hand-offs have a screen to
  // land on.
  void SetUp() override {
    BrowserFixture::SetUp();
    testsupport::StandInScreen("Save");
    testsupport::StandInScreen("DirectorySelector");
  }
  void TearDown() override {
    // Drops answers a failing test left queued, so they cannot answer a box in the next test.
    ScriptedAnswers::Clear();
    BrowserFixture::TearDown();
  }
  // The catalog `catalog` of that kind with `count` files, shown for
  // `purpose`, the files of these indices selected.
  void Open(const std::string& kind, const std::string& purpose, const std::string& catalog, int count,
            const std::vector<int>& selected) {
    // Files are named f0, f1, and so on, with the extension of the kind; Open's ASSERTs abort only
    // this helper, not the calling test.
    const std::string folder = Folder(kind, catalog);
    for (int i = 0; i < count; ++i) {
      const std::string file = folder + "f" + std::to_string(i);
      if (kind == "Pattern") testsupport::WritePatternFile(file + ".vlp");
      if (kind == "Block") testsupport::WriteBlockFile(file + ".vlb");
      if (kind == "Quilt") testsupport::WriteQuiltFile(file + ".vlq", "q" + std::to_string(i));
    }
    ASSERT_TRUE(Glob::ifmgr->ShowScreen("Selector", kind, purpose));
    // Opening the catalog by name makes the choice independent of lastdir.
    selector->ListBoxSelect(nullptr, catalog);
    ASSERT_EQ(selector->curpagename, folder);
    ASSERT_EQ(selector->previews.size(), size_t(count));
    for (int i : selected) selector->previews[size_t(i)].selected = true;
  }
  // Lower-cases the first letter and pluralises, e.g. ("Quilt", "Grid") gives
  // "userdata/quilts/Grid/".
  static std::string Folder(const std::string& kind, const std::string& catalog) {
    std::string lower = kind;
    lower[0] = char(tolower(lower[0]));
    return "userdata/" + lower + "s/" + catalog + "/";
  }
  // Answers are queued in order, and each showing of the box takes the next one.
  void Answers(const std::string& box, const Names& answers) {
    for (const std::string& a : answers) ScriptedAnswers::Script(box, a);
  }
  // True once no answer is left queued for the box, i.e. every scripted answer was used.
  bool AllAnswered(const std::string& box) {
    std::string left;
    return !ScriptedAnswers::Take(box, &left);
  }
  Screen* Shown() { return Glob::ifmgr->GetActiveScreen().get(); }
};

// An empty selection deletes the whole catalog, and "No" deletes nothing. Deleting from the bin or
// from search results removes the files outright. The browser stays shown with nothing selected.
TEST_F(SelectorTidyTest, DeletingGoesToTheRecycleBinOrForGood) {
  struct Case {
    const char* name;
    std::string catalog;
    std::vector<int> selected;
    std::string answer;
    size_t left, inbin;  // files in the catalog and in the bin afterwards
    bool catalogstays;
  } cases[] = {
      {"one", "Grid", {1}, "Yes", 2, 1, true},
      {"several", "Grid", {0, 2}, "Yes", 1, 2, true},
      {"the whole catalog", "Grid", {}, "Yes", 0, 3, false},
      {"answered no", "Grid", {}, "No", 3, 0, true},
      {"from the bin: unlinked", "Recycle Bin", {0}, "Yes", 2, 2, true},
      {"search results: unlinked", "Search Results", {0, 1}, "Yes", 1, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    stdfs::remove_all("userdata/patterns");
    Open("Pattern", "Delete", c.catalog, 3, c.selected);
    Answers("MBErase", {c.answer});
    EXPECT_TRUE(selector->SelectClick(nullptr));
    EXPECT_TRUE(AllAnswered("MBErase"));
    const std::string folder = Folder("Pattern", c.catalog);
    // For the bin case the catalog is the bin itself, so its count is the number left there.
    EXPECT_EQ(Files(folder), c.catalog == "Recycle Bin" ? c.inbin : c.left);
    if (c.catalog != "Recycle Bin") {
      EXPECT_EQ(Files(kPatternBin), c.inbin);
    }
    EXPECT_EQ(stdfs::exists(folder), c.catalogstays);
    EXPECT_EQ(Shown(), selector);
    EXPECT_EQ(selector->NumSelected(), 0u);
  }
}

// The subfolder keeps the catalog folder alive after every file in it has gone.
TEST_F(SelectorTidyTest, ACatalogFolderGoesOnlyWhenEmptied) {
  stdfs::create_directories(kCatalog + "Inner");
  Open("Pattern", "Delete", "Grid", 2, {});
  Answers("MBErase", {"Yes"});
  selector->SelectClick(nullptr);
  EXPECT_EQ(Files(kCatalog), 0u);
  EXPECT_TRUE(stdfs::exists(kCatalog + "Inner"));
}

// Deleting the only work-in-progress quilt also removes its folder, while the quilt lands in the
// quilt bin.
TEST_F(SelectorTidyTest, TheLastWorkInProgressTakesItsFolderAlong) {
  Open("Quilt", "Delete", "Work In Progress", 1, {0});
  Answers("MBErase", {"Yes"});
  selector->SelectClick(nullptr);
  EXPECT_FALSE(stdfs::exists("userdata/quilts/Work In Progress"));
  EXPECT_EQ(Files("userdata/quilts/Recycle Bin/"), 1u);
}

// "Computer Art Patterns" opens the program's own folder; deleting it leaves every sample in place
// and puts none in the bin.
TEST_F(SelectorTidyTest, TheProgramsSamplesAreNeverDeleted) {
  const size_t samples = Files("data/effectpatterns/");
  ASSERT_GT(samples, 0u);
  stdfs::create_directories("userdata/patterns/Computer Art Patterns");
  selector->lastdir = "Computer Art Patterns";
  ASSERT_TRUE(Glob::ifmgr->ShowScreen("Selector", "Pattern", "Delete"));
  ASSERT_EQ(selector->curpagename, "data/effectpatterns/");
  Answers("MBErase", {"Yes"});
  selector->SelectClick(nullptr);
  EXPECT_EQ(Files("data/effectpatterns/"), samples);
  EXPECT_EQ(Files(kPatternBin), 0u);
}

// With an empty selection, the first answer confirms the whole catalog and the second picks copy
// (Yes) or move (No). A whole-catalog copy, or a selected-quilt copy, needs more than 150 free,
// and a space of -1 refuses it. One selected pattern or block goes to Save; several go to
// DirectorySelector.
TEST_F(SelectorTidyTest, MovesHandOverToTheSaveScreens) {
  struct Case {
    const char* name;
    std::string kind;
    std::vector<int> selected;
    std::string box;
    Names answers;
    int freedisk;
    std::string screen;
    Names args;
    std::string savemode, sourcedir;
  } cases[] = {
      {"whole pattern catalog moved", "Pattern", {}, "MBMoveAllPatterns", {"Yes", "No"}, 100000,
       "DirectorySelector", {"Pattern", "Move"}, "batchmove", "Grid"},
      {"whole pattern catalog copied", "Pattern", {}, "MBMoveAllPatterns", {"Yes", "Yes"}, 100000,
       "DirectorySelector", {"Pattern", "Move"}, "batchcopy", "Grid"},
      {"a copy with 150 MB free", "Pattern", {}, "MBMoveAllPatterns", {"Yes", "Yes"}, 150, "Selector", {}, "", ""},
      {"a copy when the space is unknown", "Block", {}, "MBBlockMove", {"Yes", "Yes"}, -1, "Selector", {}, "", ""},
      {"whole catalog: no", "Block", {}, "MBBlockMove", {"No"}, 100000, "Selector", {}, "", ""},
      {"whole block catalog copied", "Block", {}, "MBBlockMove", {"Yes", "Yes"}, 100000, "DirectorySelector",
       {"Block", "Move"}, "batchblockcopy", "Grid"},
      {"one pattern copied, no space rule", "Pattern", {1}, "MBPatternMove", {"Yes"}, 10, "Save",
       {"Pattern", "Move"}, "pattern", ""},
      {"two patterns", "Pattern", {0, 2}, "MBPatternMove", {"No"}, 100000, "DirectorySelector",
       {"Pattern", "Move"}, "pattern", ""},
      {"one block", "Block", {1}, "MBLeaveCopy", {"No"}, 10, "Save", {"Block", "Move"}, "block", ""},
      {"two blocks copied", "Block", {0, 1}, "MBLeaveCopy", {"Yes"}, 100000, "DirectorySelector",
       {"Block", "Move"}, "block", ""},
      {"a quilt", "Quilt", {2}, "MBLeaveCopy", {"No"}, 10, "Save", {"Quilt", "Move"}, "quilt", ""},
      {"a quilt copied with 150 MB", "Quilt", {2}, "MBLeaveCopy", {"Yes"}, 150, "Selector", {}, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    stdfs::remove_all("userdata");
    Glob::ifmgr->ShowScreen("MainMenu");
    figures->freedisk = c.freedisk;
    Open(c.kind, "Move", "Grid", 3, c.selected);
    Answers(c.box, c.answers);
    ScriptedAnswers::Script("MBNotEnoughHDSpace", "OK");
    EXPECT_TRUE(selector->SelectClick(nullptr));
    EXPECT_TRUE(AllAnswered(c.box));
    // A refusal is expected exactly when free space is at most 199 and the browser stays, so
    // "whole catalog: no" expects no message.
    const bool refused = c.freedisk <= 199 && c.screen == "Selector";
    EXPECT_EQ(AllAnswered("MBNotEnoughHDSpace"), refused) << "the operator is told the disk is too full";
    EXPECT_EQ(Shown()->GetName(), c.screen);
    if (c.screen != "Selector") {
      EXPECT_EQ(Shown()->GetArgs(), c.args);
    }
    EXPECT_EQ(Glob::ifmgr->GetAll("savemode"), c.savemode);
    EXPECT_EQ(Glob::ifmgr->GetAll("sourcedir"), c.sourcedir);
    // No source file is removed at hand-off time.
    EXPECT_EQ(Files(Folder(c.kind, "Grid")), 3u) << "nothing is deleted before it was written elsewhere";
    // The quilt manager receives exactly the selected patterns or blocks, and a quilt is loaded
    // under its file's name, f2.
    if (c.kind == "Pattern" && !c.selected.empty()) {
      EXPECT_EQ(Glob::qmgr->curpats.size(), c.selected.size());
    }
    if (c.kind == "Block" && !c.selected.empty()) {
      EXPECT_EQ(Glob::qmgr->curblocks.size(), c.selected.size());
      EXPECT_EQ(Glob::qmgr->blocks.size(), c.selected.size()) << "the quilt holds exactly the moved blocks";
    }
    if (c.kind == "Quilt" && c.screen == "Save") {
      EXPECT_EQ(Glob::qmgr->GetName(), "f2");
    }
  }
}

// A move deletes its sources only once the save screens bring the browser
// back after writing, and only sources not rewritten meanwhile.
TEST_F(SelectorTidyTest, AMovesSourcesGoOnlyAfterTheyWereWritten) {
  struct Case {
    const char* name;
    bool written;
    bool rewrite;  // the first source saved anew in its own catalog
    size_t left;
  } cases[] = {{"left without saving", false, false, 3}, {"written", true, false, 1}, {"one saved over", true, true, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    stdfs::remove_all("userdata");
    Glob::ifmgr->ShowScreen("MainMenu");
    Open("Pattern", "Move", "Grid", 3, {0, 1});
    Answers("MBPatternMove", {"No"});
    selector->SelectClick(nullptr);
    ASSERT_EQ(Shown()->GetName(), "DirectorySelector");
    if (c.rewrite) {
      // The pause separates the rewrite in time from the hand-off, so the rewritten f0 can be told
      // apart from the sources recorded then.
      usleep(20000);
      testsupport::WritePatternFile(kCatalog + "f0.vlp");
    }
    // Showing the browser again stands for a finished save, while the back handler leaves without
    // one. Either way the recorded sources are forgotten, but only the first removes the
    // unrewritten ones.
    if (c.written)
      Glob::ifmgr->ShowScreen("Selector", "Pattern", "Move");
    else
      Glob::ifmgr->DefaultBackHandler(nullptr);
    ASSERT_EQ(Shown(), selector);
    EXPECT_EQ(Files(kCatalog), c.left);
    EXPECT_TRUE(selector->movesources.empty());
  }
}

// Once the save screens bring the browser back, the moved work-in-progress quilt is removed
// together with its folder.
TEST_F(SelectorTidyTest, AMovedWorkInProgressTakesItsFolderAlong) {
  Open("Quilt", "Move", "Work In Progress", 1, {0});
  Answers("MBLeaveCopy", {"No"});
  selector->SelectClick(nullptr);
  ASSERT_TRUE(stdfs::exists("userdata/quilts/Work In Progress/f0.vlq"));
  Glob::ifmgr->ShowScreen("DirectorySelector", "Quilt", "Move");
  Glob::ifmgr->ShowScreen("Selector", "Quilt", "Move");
  EXPECT_FALSE(stdfs::exists("userdata/quilts/Work In Progress"));
}

}  // namespace
