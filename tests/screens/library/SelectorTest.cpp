/*
 * Exercises the library browser screen (Selector) through the interface manager, on catalog
 * folders the tests write before each showing. The fixture's helpers show the screen for a kind
 * and purpose, and they read widget text and visibility, the open catalog and the preview file
 * names. Tests check the mode chosen from the arguments, catalog listing and reopening, scrolling,
 * which files are admitted by their headers, load caching and the memory floor, and selection
 * queries. The search tests drive the on-screen keyboard and inspect the "Search Results" folder
 * the search fills with copies.
 */
#include "screens/library/Selector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "SelectorFixture.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/Label.h"
#include "gui/widgets/ListBox.h"
#include "gui/widgets/ScriptedAnswers.h"
#include "gui/widgets/ScrollBar.h"
#include "model/QuiltManager.h"
#include "support/AppFixture.h"
#include "support/Library.h"

namespace {

using gui::widgets::ScriptedAnswers;
using testsupport::kPatterns;
using testsupport::WritePatternFile;
using testsupport::WriteQuiltFile;
typedef std::vector<std::string> Names;

// The library browser on a throw-away program root with plenty of memory
// and disk unless a test says otherwise.
class SelectorTest : public selectortest::BrowserFixture {
 protected:
  // True only when the manager accepted the showing and Selector became the active screen; a
  // refused showing can leave another screen active, so both are checked.
  bool Show(const std::string& kind, const std::string& purpose) {
    return Glob::ifmgr->ShowScreen("Selector", kind, purpose) && Glob::ifmgr->GetActiveScreen().get() == selector;
  }
  // Widget names get the "Selector." prefix, and the lookup result is dereferenced at once, so the
  // widget must exist.
  bool Visible(const std::string& widget) { return selector->FindChildWidget("Selector." + widget)->IsVisible(); }
  std::string Text(const std::string& widget) { return selector->GetTextWidget("Selector." + widget); }
  // Name of the list row at the current selection, or an empty string when the list has no rows at
  // all.
  std::string OpenCatalog() {
    gui::widgets::ListBox* list = selector->listbox;
    return list->ItemCount() ? list->GetChildren()[list->GetCurselect()]->GetName() : "";
  }
  // File names in the order selector->previews holds them, which is the order the tests compare
  // against.
  Names PreviewNames() {
    Names names;
    for (const Selector::Preview& p : selector->previews) names.push_back(p.filename);
    return names;
  }
  // The library path must end in a slash because each name is appended directly;
  // create_directories also makes the library itself when it is absent.
  static void MakeCatalogs(const std::string& library, const Names& names) {
    for (const std::string& name : names) std::filesystem::create_directories(library + name);
  }

};

// One catalog in each library gives every kind something to open. Each kind and purpose pair then
// fixes the mode, subscreen, title, first instruction line, button text and whether several
// previews may be selected.
TEST_F(SelectorTest, ArgumentsGiveModeTitleInstructionsButtonAndSelection) {
  MakeCatalogs(kPatterns, {"A"});
  MakeCatalogs("userdata/quilts/", {"A"});
  MakeCatalogs("userdata/blocks/", {"A"});
  struct Case {
    const char* kind;
    const char* purpose;
    Selector::SelectorMode mode;
    const char* subscreen;
    const char* title;
    const char* instructions1;
    const char* button;
    bool multi;
  } cases[] = {
      {"Pattern", "Select", Selector::Pattern, "PatternSelect", "Pattern Selector", "you want to use.", "Continue",
       false},
      {"Pattern", "Designer", Selector::Pattern, "PatternSelect", "Pattern Selector", "you want to use.", "Continue",
       false},
      {"Pattern", "Pantograph", Selector::Pattern, "Pantograph", "Pattern Selector", "you want to use on ODD ROWS.",
       "Continue", false},
      {"Pattern", "LinePattern", Selector::Pattern, "LinePattern", "Pattern Selector",
       "you want to use as Line Pattern.", "Continue", false},
      {"Pattern", "Delete", Selector::PatternDelete, "PatternDelete", "Pattern Cleanup", "you want to delete.",
       "Delete", true},
      {"Pattern", "Move", Selector::PatternMove, "PatternMove", "Move Patterns", "you want to move.", "Move", true},
      {"Pattern", "Print", Selector::PatternPrint, "PrintPattern", "View/Print Patterns",
       "you want to view or print.", "Print All", true},
      {"Pattern", "PathPattern", Selector::Pattern, "PatternSelect", "Path Pattern Selector", "you want to use.",
       "Continue", false},
      {"Quilt", "Select", Selector::Quilt, "QuiltSelect", "Quilt Selector", "you want to use.", "Continue", false},
      {"Quilt", "Delete", Selector::QuiltDelete, "QuiltDelete", "Quilt Cleanup", "you want to delete.", "Delete",
       true},
      {"Quilt", "Move", Selector::QuiltMove, "QuiltMove", "Move Quilts", "you want to move.", "Move", false},
      {"Block", "Select", Selector::Block, "BlockSelect", "Block Selector", "you want to use.", "Continue", false},
      {"Block", "Move", Selector::BlockMove, "BlockMove", "Move Blocks", "you want to move.", "Move", true},
      {"Block", "Delete", Selector::BlockDelete, "BlockDelete", "Block Cleanup", "you want to delete.", "Delete",
       true},
  };
  // Every case reuses the same selector, so each showing must replace all of the mode state left
  // by the previous case.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + ", " + c.purpose);
    ASSERT_TRUE(Show(c.kind, c.purpose));
    EXPECT_EQ(selector->selectormode, c.mode);
    EXPECT_EQ(selector->subscreen, c.subscreen);
    EXPECT_EQ(Text("title.label"), c.title);
    EXPECT_EQ(Text("instructions1.label"), c.instructions1);
    EXPECT_EQ(Text("select.but"), c.button);
    EXPECT_EQ(selector->multi, c.multi);
    // The load button appears only in plain Pattern mode, which covers Select, Designer,
    // Pantograph, LinePattern and PathPattern.
    EXPECT_EQ(Visible("load.but"), c.mode == Selector::Pattern);
    // "Computer Art Patterns" heads the list only for plain Pattern mode other than LinePattern;
    // the delete, move and print modes never offer it.
    const bool offersart = c.mode == Selector::Pattern && std::string(c.purpose) != "LinePattern";
    EXPECT_EQ(selector->directories.front() == "Computer Art Patterns", offersart);
    // Each subscreen needs a help file named after it, e.g. PatternSelect needs
    // data/help/SelectorPatternSelect.help.
    EXPECT_TRUE(std::filesystem::exists("data/help/Selector" + selector->subscreen + ".help"));
  }
}

// A single argument or an unknown kind is refused. An unknown purpose under Pattern is accepted,
// rewritten to Select in the arguments and given Pattern mode.
TEST_F(SelectorTest, ArgumentsItCannotUnderstandRefuseTheShowing) {
  MakeCatalogs(kPatterns, {"A"});
  EXPECT_FALSE(selector->EventShowHandler(false, {"Pattern"}));
  EXPECT_FALSE(selector->EventShowHandler(false, {"Stitch", "Select"}));
  ASSERT_TRUE(selector->EventShowHandler(false, {"Pattern", "Pattern"}));
  EXPECT_EQ(selector->GetArgs()[1], "Select");
  EXPECT_EQ(selector->selectormode, Selector::Pattern);
}

// "Search Results" always comes first, then the program's art (pattern selection only), then named
// catalogs, with "Recycle Bin" last. Hidden folders and loose files are left out.
TEST_F(SelectorTest, CatalogsAreListedInLibraryOrderAndAMissingLibraryIsMade) {
  MakeCatalogs(kPatterns, {"b", "Recycle Bin", "A", "Search Results", ".hidden"});
  root->Root().Write(kPatterns + "loose file.vlp", "x");
  ASSERT_TRUE(Show("Pattern", "Select"));
  EXPECT_EQ(selector->directories, (Names{"Search Results", "Computer Art Patterns", "A", "b", "Recycle Bin"}));
  ASSERT_TRUE(Show("Pattern", "Delete"));
  EXPECT_EQ(selector->directories, (Names{"Search Results", "A", "b", "Recycle Bin"}));

  // The block library does not exist yet, so showing creates it, lists nothing, shows the
  // no-catalogs message and hides the select, load and search buttons.
  ASSERT_TRUE(Show("Block", "Select"));
  EXPECT_TRUE(std::filesystem::is_directory("userdata/blocks"));
  EXPECT_TRUE(selector->directories.empty());
  EXPECT_EQ(Text("instructions.label"), "No catalogs were found...");
  for (const char* button : {"select.but", "load.but", "search.but"}) EXPECT_FALSE(Visible(button)) << button;
}

TEST_F(SelectorTest, PatternModesReopenTheLastCatalogBlockModesTheFirst) {
  MakeCatalogs(kPatterns, {"A", "B", "C"});
  MakeCatalogs("userdata/blocks/", {"A", "B", "C"});

  ASSERT_TRUE(Show("Pattern", "Delete"));
  EXPECT_EQ(OpenCatalog(), "A");
  // Picking row 2 with notification records its name, "C", as lastdir; the next pattern showing
  // reopens it and sets curpagename to library plus catalog plus slash.
  selector->listbox->SelectItem(2, true);
  EXPECT_EQ(selector->lastdir, "C");
  ASSERT_TRUE(Show("Pattern", "Move"));
  EXPECT_EQ(OpenCatalog(), "C");
  EXPECT_EQ(selector->curpagename, kPatterns + "C/");

  // Blocks shown afresh open their first catalog ...
  ASSERT_TRUE(Show("Block", "Select"));
  EXPECT_EQ(OpenCatalog(), "A");
  // Opening C on the back-return below shows that lastdir still holds the pattern choice; picking
  // B in block mode did not replace it.
  selector->listbox->SelectItem(1, true);
  ASSERT_TRUE(Show("Block", "Move"));
  EXPECT_EQ(OpenCatalog(), "A");
  // ... and a back-return opens the one named by lastdir.
  ASSERT_TRUE(Glob::ifmgr->ShowScreen("ReAlign"));
  Glob::ifmgr->DefaultBackHandler(nullptr);
  ASSERT_EQ(Glob::ifmgr->GetActiveScreen().get(), selector);
  EXPECT_EQ(OpenCatalog(), "C");

  // A catalog deleted meanwhile gives way to the first, which becomes lastdir.
  std::filesystem::remove_all(kPatterns + "C");
  ASSERT_TRUE(Show("Pattern", "Delete"));
  EXPECT_EQ(OpenCatalog(), "A");
  EXPECT_EQ(selector->lastdir, "A");
}

// With ten catalogs the scroll limit is 3, and the seven quilt catalogs below give 0. Reopening
// row 9 ("J") scrolls to the end.
TEST_F(SelectorTest, TheScrollBarFollowsTheReopenedRow) {
  Names catalogs;
  for (char c = 'A'; c < 'A' + 13; ++c) catalogs.push_back(std::string(1, c));
  MakeCatalogs(kPatterns, Names(catalogs.begin(), catalogs.begin() + 10));
  ASSERT_TRUE(Show("Pattern", "Delete"));
  EXPECT_EQ(selector->scrollbar->GetMax(), 3);
  selector->listbox->SelectItem(9, true);
  ASSERT_TRUE(Show("Pattern", "Delete"));
  EXPECT_EQ(OpenCatalog(), "J");
  EXPECT_EQ(selector->scrollbar->GetVal(), 3);

  MakeCatalogs(kPatterns, catalogs);
  // With 13 catalogs and a remembered window starting at row 3, row 12 lies outside it and becomes
  // the first shown row. Row 8 lies inside it, so the window stays at 3.
  struct Case {
    unsigned row, startindex;
    int firstshown;
  } cases[] = {{12, 3, 12}, {8, 3, 3}};
  for (const Case& c : cases) {
    selector->lastdir = catalogs[c.row];
    selector->displaystartindex = c.startindex;
    ASSERT_TRUE(Show("Pattern", "Delete"));
    EXPECT_EQ(OpenCatalog(), catalogs[c.row]);
    EXPECT_EQ(selector->listbox->GetDisplayStartIndex(), c.firstshown) << c.row;
  }

  MakeCatalogs("userdata/quilts/", {"A", "B", "C", "D", "E", "F", "G"});
  ASSERT_TRUE(Show("Quilt", "Select"));
  EXPECT_EQ(selector->scrollbar->GetMax(), 0);
}

// A file is admitted by its header, not by its extension. A pattern named .txt is listed, while a
// quilt, plain text, an empty file and a folder named .vlp are not. Listing order ignores case:
// "cut" comes before "Foreign", although 'F' sorts before 'c' in ASCII.
TEST_F(SelectorTest, FilesAreListedByTheirHeadersWhateverTheirNames) {
  const std::string catalog = kPatterns + "Mixed/";
  WritePatternFile(catalog + "good.vlp");
  WritePatternFile(catalog + "Foreign.txt");
  WriteQuiltFile(catalog + "quilt.vlp", "quilt");
  root->Root().Write(catalog + "notes.vlp", "just some words of text");
  root->Root().Write(catalog + "empty.vlp", "");
  std::filesystem::create_directories(catalog + "folder.vlp");
  // The first 16 bytes of a good pattern are enough to be listed but not to load.
  root->Root().Write(catalog + "cut.vlp", testsupport::ReadWholeFile(catalog + "good.vlp").substr(0, 16));

  ASSERT_TRUE(Show("Pattern", "Delete"));
  EXPECT_EQ(PreviewNames(), (Names{catalog + "cut.vlp", catalog + "Foreign.txt", catalog + "good.vlp"}));
  EXPECT_FALSE(selector->catalogempty);

  // GetPattern gives a loaded pattern or a null value; a failed load is cached as well, so the
  // file is not read again.
  EXPECT_TRUE(selector->GetPattern(catalog + "good.vlp"));
  EXPECT_FALSE(selector->GetPattern(catalog + "cut.vlp"));
  // Remembered as unreadable: a good file in its place is not read again.
  root->Root().Write(catalog + "cut.vlp", testsupport::ReadWholeFile(catalog + "good.vlp"));
  EXPECT_FALSE(selector->GetPattern(catalog + "cut.vlp"));
  EXPECT_EQ(selector->patterncache.count(catalog + "cut.vlp"), 1u);

  // The quilt kinds see only the quilt.
  std::filesystem::create_directories("userdata/quilts");
  std::filesystem::copy(catalog, "userdata/quilts/Mixed", std::filesystem::copy_options::recursive);
  ASSERT_TRUE(Show("Quilt", "Delete"));
  EXPECT_EQ(PreviewNames(), (Names{"userdata/quilts/Mixed/quilt.vlp"}));
}

// Enough files that their headers are read on several threads at once: the
// listing, and the log of every entry with its refusal, stay those of one
// file read after another in the folder's order.
TEST_F(SelectorTest, ALargeCatalogIsListedAndLoggedAsItsFolderOrdersIt) {
  // The model quilt is written once to capture its bytes and then removed, so the catalog holds
  // only the generated entries.
  const std::string catalog = "userdata/quilts/Large/";
  WriteQuiltFile(catalog + "model", "model");
  const std::string quilt = testsupport::ReadWholeFile(catalog + "model");
  std::filesystem::remove(catalog + "model");
  Names kept;
  // Each residue of i modulo 7 chooses the entry: 1 is plain text, 4 is a 15-byte truncation, 6 is
  // a folder, and the rest are whole quilts that must be listed, e.g. q0004.vlq is truncated.
  for (int i = 0; i < 1500; ++i) {
    char name[16];
    snprintf(name, sizeof name, "q%04d.vlq", i);
    const std::string path = catalog + name;
    if (i % 7 == 1)
      root->Root().Write(path, "just some words of text");
    else if (i % 7 == 4)
      root->Root().Write(path, quilt.substr(0, 15));
    else if (i % 7 == 6)
      std::filesystem::create_directories(path);
    else
      root->Root().Write(path, quilt), kept.push_back(path);
  }
  Names expectedlog;
  std::string lastname;
  // The expected log follows directory_iterator order, not name order. The messages are matched
  // verbatim, including their differing capitalisation, and lastname ends as the last entry of any
  // kind.
  for (const auto& entry : std::filesystem::directory_iterator(catalog)) {
    const std::string name = lastname = entry.path().filename().string();
    const int i = std::stoi(name.substr(1));
    expectedlog.push_back("Quilt Name:  " + name);
    if (i % 7 == 1) expectedlog.push_back("***QMGR::ReadFileheader() Not a valid quilt file");
    if (i % 7 == 4 || i % 7 == 6) expectedlog.push_back("***QMGR::ReadFileHeader() Error processing header");
    if (i % 7 == 1 || i % 7 == 4 || i % 7 == 6)
      expectedlog.push_back("Selector::UpdateQuilts() Invalid quilt: " + catalog + name);
  }

  // Only the name, quilt-manager and invalid-quilt lines are kept from the captured output, so any
  // other printing does not disturb the comparison.
  testing::internal::CaptureStdout();
  ASSERT_TRUE(Show("Quilt", "Delete"));
  std::istringstream log(testing::internal::GetCapturedStdout());
  Names listinglog;
  for (std::string line; std::getline(log, line);)
    if (line.find("Quilt Name:") == 0 || line.find("***QMGR") == 0 || line.find("Invalid quilt") != std::string::npos)
      listinglog.push_back(line);
  EXPECT_EQ(listinglog, expectedlog);
  EXPECT_EQ(PreviewNames(), kept);
  EXPECT_EQ(selector->curfilename, catalog + lastname);
}

// A catalog holding only non-pattern files counts as empty, with no previews and a scroll limit of
// 0.
TEST_F(SelectorTest, AnEmptyCatalogHasNoPreviewsAndNoScrolling) {
  MakeCatalogs(kPatterns, {"Empty"});
  root->Root().Write(kPatterns + "Empty/readme.txt", "not a pattern");
  ASSERT_TRUE(Show("Pattern", "Delete"));
  EXPECT_TRUE(selector->previews.empty());
  EXPECT_TRUE(selector->catalogempty);
  EXPECT_EQ(selector->maxoffset, 0);
}

// With ten previews the cells are 242 by 194, and the grid overflows by a scroll limit of 252.
// With nine previews the grid fits, so a rerun of UpdatePatterns sets the limit to 0 and pulls
// curoffset back from 252 to 0.
TEST_F(SelectorTest, GridLayoutAndScrollLimitFollowTheNumberOfPreviews) {
  for (int i = 0; i < 10; ++i) WritePatternFile(kPatterns + "Ten/p" + std::to_string(i) + ".vlp");
  ASSERT_TRUE(Show("Pattern", "Delete"));
  EXPECT_EQ(selector->baserect.w, 242);
  EXPECT_EQ(selector->baserect.h, 194);
  const Selector::BigRect cell = selector->previews[4].rect;
  EXPECT_EQ(std::vector<int>({cell.x, cell.y, cell.w, cell.h}), std::vector<int>({262, 214, 242, 194}));
  EXPECT_EQ(selector->maxoffset, 252);
  std::filesystem::remove(kPatterns + "Ten/p9.vlp");
  selector->curoffset = 252;
  selector->UpdatePatterns();
  EXPECT_EQ(selector->maxoffset, 0);
  EXPECT_EQ(selector->curoffset, 0);
}

// At 31 free the load is refused and, unlike an unreadable file, is not cached; at 32 it loads,
// and a second call returns the same cached pattern.
TEST_F(SelectorTest, LoadsWaitAtTheMemoryFloorAndAreTriedAgainLater) {
  const std::string file = kPatterns + "A/rose.vlp";
  WritePatternFile(file);
  figures->freemem = 31;
  ASSERT_TRUE(Show("Pattern", "Delete"));
  EXPECT_FALSE(selector->GetPattern(file));
  EXPECT_EQ(selector->patterncache.count(file), 0u);
  figures->freemem = 32;
  PatternManagerPtr loaded = selector->GetPattern(file);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(selector->GetPattern(file), loaded);
}

// b is cut to 20 bytes, so it is still listed but cannot load. SelectedPatterns gives one entry
// per selected preview in preview order, with null for b and d at index 2, named without its
// extension.
TEST_F(SelectorTest, SelectionQueriesGiveOneElementPerSelectedPreview) {
  const std::string catalog = kPatterns + "A/";
  for (const char* name : {"a.vlp", "b.vlp", "c.vlp", "d.vlp"}) WritePatternFile(catalog + name);
  root->Root().Write(catalog + "b.vlp", testsupport::ReadWholeFile(catalog + "a.vlp").substr(0, 20));
  ASSERT_TRUE(Show("Pattern", "Delete"));
  for (int i : {0, 1, 3}) selector->previews[i].selected = true;
  EXPECT_EQ(selector->NumSelected(), 3u);
  const std::vector<PatternManagerPtr> picked = selector->SelectedPatterns();
  ASSERT_EQ(picked.size(), 3u);
  EXPECT_TRUE(picked[0] && picked[2]);
  EXPECT_FALSE(picked[1]);
  EXPECT_EQ(picked[2]->GetName(), "d");
  selector->ClearSelected();
  EXPECT_EQ(selector->NumSelected(), 0u);
}

// The "Work In Progress" catalog opens ahead of others with its only quilt already selected, so
// the select button shows.
TEST_F(SelectorTest, WorkInProgressOpensWithItsQuiltChosen) {
  WriteQuiltFile("userdata/quilts/Work In Progress/Star.vlq", "Star");
  MakeCatalogs("userdata/quilts/", {"Antique"});
  ASSERT_TRUE(Show("Quilt", "Select"));
  EXPECT_EQ(OpenCatalog(), "Work In Progress");
  ASSERT_EQ(selector->previews.size(), 1u);
  EXPECT_TRUE(selector->previews[0].selected);
  EXPECT_TRUE(Visible("select.but"));
}

// Reached from the quilt menu, the showing opens Antique, the only catalog holding a quilt.
TEST_F(SelectorTest, TheMainMenuOpensTheQuiltBrowser) {
  WriteQuiltFile("userdata/quilts/Antique/Star.vlq", "Star");
  ASSERT_TRUE(Glob::ifmgr->ShowScreen("MainMenu"));
  ASSERT_TRUE(Glob::ifmgr->ShowScreen("DSQuilt"));
  Glob::ifmgr->ShowScreen("Selector", "Quilt", "Select");
  ASSERT_EQ(Glob::ifmgr->GetActiveScreen().get(), selector);
  EXPECT_EQ(selector->selectormode, Selector::Quilt);
  EXPECT_EQ(selector->curpagename, "userdata/quilts/Antique/");
}

// --- search ---

class SelectorSearchTest : public SelectorTest {
 protected:
  // A space is sent as the "space" key; every other character is sent as a one-character key name.
  void Type(const std::string& text) {
    for (char c : text) selector->SearchKeyboardClick(c == ' ' ? "space" : std::string(1, c));
  }
  void Search(const std::string& text) {
    selector->SearchClick(nullptr);
    Type(text);
    selector->SearchKeyboardClick("ent");
  }
  // directory_iterator throws when "Search Results" is missing, so callers use this only after a
  // search has made the folder.
  static Names Results(const std::string& library) {
    Names names;
    for (const auto& entry : std::filesystem::directory_iterator(library + "Search Results"))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

// Each search replaces the previous results. Words match in any order and case, and runs of spaces
// count as one. The bin and hidden catalogs are searched too, but a non-pattern file is not. A hit
// is named "<name> @ <catalog>.vlp".
TEST_F(SelectorSearchTest, FindsNamesHoldingEveryWordAndCopiesThemByteForByte) {
  WritePatternFile(kPatterns + "Feathers/Rose Bud.vlp", 5);
  WritePatternFile(kPatterns + "Flowers/rosette.vlp", 7);
  WritePatternFile(kPatterns + "Flowers/Big Rose.vlp", 9);
  WritePatternFile(kPatterns + "Recycle Bin/rosa.vlp", 4);
  WritePatternFile(kPatterns + ".hidden/ro.vlp", 4);
  root->Root().Write(kPatterns + "Flowers/rose notes.txt", "no pattern");
  struct Case {
    const char* typed;
    Names found;
  } cases[] = {
      {"rose", {"Big Rose @ Flowers.vlp", "Rose Bud @ Feathers.vlp", "rosette @ Flowers.vlp"}},
      {"ro bud", {"Rose Bud @ Feathers.vlp"}},
      {"BUD   ro", {"Rose Bud @ Feathers.vlp"}},
      {".ro", {"Rose Bud @ Feathers.vlp", "ro @ .hidden.vlp", "rosa @ Recycle Bin.vlp", "rosette @ Flowers.vlp"}},
      {"tulip", {}},
  };
  ASSERT_TRUE(Show("Pattern", "Select"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Search(c.typed);
    EXPECT_EQ(Results(kPatterns), c.found);
    EXPECT_EQ(OpenCatalog(), "Search Results");
    EXPECT_EQ(selector->activescreen, "default");
    EXPECT_EQ(selector->previews.size(), c.found.size());
  }
  Search("bud");
  EXPECT_EQ(testsupport::ReadWholeFile(kPatterns + "Search Results/Rose Bud @ Feathers.vlp"),
            testsupport::ReadWholeFile(kPatterns + "Feathers/Rose Bud.vlp"));

  // Two spaces are no words: nothing changes, the old results open again.
  Search("  ");
  EXPECT_EQ(Results(kPatterns), (Names{"Rose Bud @ Feathers.vlp"}));
  EXPECT_EQ(OpenCatalog(), "Search Results");
}

// Of 300 hits, only the first 250 in library order are copied: star000 through star249.
TEST_F(SelectorSearchTest, KeepsTheFirst250HitsInLibraryOrder) {
  for (int i = 0; i < 300; ++i) {
    char name[32];
    snprintf(name, sizeof name, "star%03d.vlp", i);
    WritePatternFile(kPatterns + "Stars/" + name, 2);
  }
  ASSERT_TRUE(Show("Pattern", "Delete"));
  Search("star");
  const Names found = Results(kPatterns);
  ASSERT_EQ(found.size(), 250u);
  EXPECT_EQ(found.front(), "star000 @ Stars.vlp");
  EXPECT_EQ(found.back(), "star249 @ Stars.vlp");
}

// Block and quilt hits keep their own file names, so the two square.vlb files collide and the copy
// from catalog Two is the one left. Each search writes only into the library of the current kind.
TEST_F(SelectorSearchTest, BlocksAndQuiltsKeepTheirNamesInTheirOwnLibrary) {
  testsupport::WriteBlockFile("userdata/blocks/One/square.vlb");
  testsupport::WriteBlockFile("userdata/blocks/Two/square.vlb", 6);
  WriteQuiltFile("userdata/quilts/Old/square.vlq", "square");
  WriteQuiltFile("userdata/quilts/Old/sq.vlq", "sq");
  ASSERT_TRUE(Show("Block", "Delete"));
  Search("square");
  EXPECT_EQ(Results("userdata/blocks/"), (Names{"square.vlb"}));
  EXPECT_EQ(testsupport::ReadWholeFile("userdata/blocks/Search Results/square.vlb"),
            testsupport::ReadWholeFile("userdata/blocks/Two/square.vlb"));
  EXPECT_FALSE(std::filesystem::exists("userdata/quilts/Search Results"));

  ASSERT_TRUE(Show("Quilt", "Move"));
  Search("sq");
  EXPECT_EQ(Results("userdata/quilts/"), (Names{"sq.vlq", "square.vlq"}));
  EXPECT_EQ(Results("userdata/blocks/"), (Names{"square.vlb"}));
}

// A name without an extension keeps all of its characters: "abcd" is not cut as if it ended in
// one.
TEST_F(SelectorSearchTest, ShortNamesKeepEveryCharacterBeforeTheCatalog) {
  WritePatternFile(kPatterns + "Tiny/ab", 3);
  WritePatternFile(kPatterns + "Tiny/abcd", 3);
  ASSERT_TRUE(Show("Pattern", "Delete"));
  Search("ab");
  EXPECT_EQ(Results(kPatterns), (Names{"ab @ Tiny.vlp", "abcd @ Tiny.vlp"}));
}

// At 199 free the search copies one file, shows MBOutOfSpaceSearch and stops after a single
// free-space query; at 200 all three are copied.
TEST_F(SelectorSearchTest, LowDiskStopsAfterTheFirstCopyWithAMessage) {
  for (const char* name : {"a1.vlp", "a2.vlp", "a3.vlp"}) WritePatternFile(kPatterns + "A/" + name, 2);
  ASSERT_TRUE(Show("Pattern", "Delete"));
  figures->freedisk = 199;
  ScriptedAnswers::Script("MBOutOfSpaceSearch", "Ok");
  Search("vlp");
  std::string unused;
  EXPECT_FALSE(ScriptedAnswers::Take("MBOutOfSpaceSearch", &unused));
  EXPECT_EQ(Results(kPatterns), (Names{"a1 @ A.vlp"}));
  EXPECT_EQ(figures->diskqueries, 1);

  figures->freedisk = 200;
  Search("vlp");
  EXPECT_EQ(Results(kPatterns).size(), 3u);
}

// The search view hides the list and the buttons. "del" drops the last character and "clr" empties
// the buffer. One character does not start a search, and the buffer holds 127 characters at most:
// "r" plus 126 z.
TEST_F(SelectorSearchTest, KeysEditTheSearchStringUpTo127Characters) {
  MakeCatalogs(kPatterns, {"A"});
  ASSERT_TRUE(Show("Pattern", "Delete"));
  selector->SearchClick(nullptr);
  EXPECT_EQ(selector->activescreen, "search");
  for (const char* hidden : {"filelistbox", "scrollbar", "search.but", "select.but", "load.but", "debug.but"})
    EXPECT_FALSE(Visible(hidden)) << hidden;
  EXPECT_TRUE(Visible("Search"));
  Type("ros");
  selector->SearchKeyboardClick("del");
  Type("x y");
  EXPECT_STREQ(selector->inputBuf, "rox y");
  EXPECT_EQ(selector->searchlabel->GetText(), "Search String: rox y");
  selector->SearchKeyboardClick("clr");
  EXPECT_STREQ(selector->inputBuf, "");
  // One character is not enough to search.
  Type("r");
  selector->SearchKeyboardClick("ent");
  EXPECT_EQ(selector->activescreen, "search");
  EXPECT_FALSE(std::filesystem::exists(kPatterns + "Search Results"));

  Type(std::string(200, 'z'));
  EXPECT_EQ(std::string(selector->inputBuf), "r" + std::string(126, 'z'));

  // Back leaves the search without touching any file.
  selector->BackClick(nullptr);
  EXPECT_EQ(selector->activescreen, "default");
  EXPECT_TRUE(Visible("filelistbox"));
  EXPECT_FALSE(std::filesystem::exists(kPatterns + "Search Results"));
}

}  // namespace
