#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "SelectorFixture.h"
#include "gui/widgets/ScriptedAnswers.h"
#include "mrlib/Crypt.h"
#include "mrlib/process.h"
#include "screens/generators/PathPattern.h"
#include "support/StandInScreen.h"

namespace {

using gui::widgets::ScriptedAnswers;
using selectortest::kCatalog;
namespace stdfs = std::filesystem;
typedef std::vector<std::string> Names;

class SelectorLeaveTest : public selectortest::BrowserFixture {
 protected:
  void SetUp() override {
    BrowserFixture::SetUp();
    for (const char* name : {"QEditMain", "QEditMainBlock", "DSQuilt", "Designer", "Utilities", "Record", "USBLoad",
                             "USBLogCopy"})
      testsupport::StandInScreen(name);
    // One file per kind gives each catalog a preview; the debug tests rely on a.vlp being the only
    // pattern at the start.
    testsupport::WritePatternFile(kCatalog + "a.vlp");
    testsupport::WriteBlockFile("userdata/blocks/Grid/b.vlb");
    testsupport::WriteQuiltFile("userdata/quilts/Grid/q.vlq", "q");
  }
  void TearDown() override {
    // Answers that were scripted but never taken would otherwise carry over into the next test.
    ScriptedAnswers::Clear();
    BrowserFixture::TearDown();
  }
  // The screen Glob::ifmgr shows now, checked by name and arguments after each way of leaving.
  Screen* Shown() { return Glob::ifmgr->GetActiveScreen().get(); }
};

TEST_F(SelectorLeaveTest, BackLeavesForTheScreenThatFitsTheMode) {
  // One row per way into the browser: the screen it is entered from, the kind and purpose passed
  // to it, the screen Back must show with its arguments, and whether the pattern added during the
  // visit stays in the quilt.
  struct Case {
    std::string from, kind, purpose;
    std::string screen;
    Names args;
    bool pickskept;
  } cases[] = {
      {"MainMenu", "Pattern", "Select", "QEditMain", {"NotSelected"}, false},
      {"MainMenu", "Pattern", "Designer", "Designer", {}, false},
      {"MainMenu", "Pattern", "PathPattern", "QEditMain", {"NotSelected"}, true},
      {"Record", "Pattern", "LinePattern", "Record", {}, true},
      {"QEditMainBlock", "Block", "Select", "QEditMainBlock", {}, true},
      {"MainMenu", "Quilt", "Select", "DSQuilt", {}, false},
      {"MainMenu", "Pattern", "Delete", "Utilities", {"Maintenance"}, false},
      {"MainMenu", "Pattern", "Move", "Utilities", {"Maintenance"}, false},
      {"MainMenu", "Pattern", "Print", "Utilities", {"Maintenance"}, false},
      {"MainMenu", "Block", "Move", "Utilities", {"Maintenance"}, true},
      {"MainMenu", "Block", "Delete", "Utilities", {"Maintenance"}, true},
      {"MainMenu", "Quilt", "Delete", "Utilities", {"Maintenance"}, false},
      {"MainMenu", "Quilt", "Move", "Utilities", {"Maintenance"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind + " " + c.purpose);
    // The source screen is shown before the browser, so the browser is entered from it; the Record
    // row expects Back to return there.
    ASSERT_TRUE(Glob::ifmgr->ShowScreen(c.from));
    ASSERT_TRUE(Glob::ifmgr->ShowScreen("Selector", c.kind, c.purpose));
    // A pattern picked on this visit, the current one of the quilt.
    PatternManagerPtr picked(new PatternManager);
    // Added after the browser opens, so it stands for a pick made on this visit; pickskept says
    // whether Back keeps it or removes it from both curpats and patterns.
    Glob::qmgr->Add(picked);
    // Only the Record row runs in LinePatternMode; the other rows use ContourMode, so a reset to
    // NormalMode can be seen.
    const ProgramMode mode = c.from == "Record" ? LinePatternMode : ContourMode;
    Glob::ifmgr->currentmode = mode;
    EXPECT_TRUE(selector->BackClick(nullptr));
    EXPECT_EQ(Shown()->GetName(), c.screen);
    EXPECT_EQ(Shown()->GetArgs(), c.args);
    EXPECT_EQ(Glob::qmgr->curpats.size(), c.pickskept ? 1u : 0u);
    EXPECT_EQ(Glob::qmgr->patterns.size(), c.pickskept ? 1u : 0u);
    // Only a Record source or the PathPattern purpose keeps the mode set above; every other row
    // expects NormalMode after Back.
    const bool stays = c.from == "Record" || c.purpose == "PathPattern";
    EXPECT_EQ(Glob::ifmgr->currentmode, stays ? mode : NormalMode);
    // A fresh quilt manager, so the next row starts with no patterns.
    Glob::qmgr.reset(new QuiltManager);
  }
}

// Back from picking a motif for a path pattern makes the path screen forget
// its path, so that its next visit takes the quilt's last pattern.
TEST_F(SelectorLeaveTest, BackFromAMotifPickForgetsThePath) {
  PathPattern* path = dynamic_cast<PathPattern*>(Glob::ifmgr->GetScreen("PathPattern").get());
  ASSERT_NE(path, nullptr);
  // Any non-empty name will do, as long as clearing it to empty can be seen.
  path->lastpathname = "PATH";
  ASSERT_TRUE(Glob::ifmgr->ShowScreen("Selector", "Pattern", "PathPattern"));
  EXPECT_TRUE(selector->BackClick(nullptr));
  EXPECT_EQ(Shown()->GetName(), "QEditMain");
  EXPECT_EQ(path->lastpathname, "");
}

TEST_F(SelectorLeaveTest, BackFromTheSearchKeepsTheBrowser) {
  ASSERT_TRUE(Glob::ifmgr->ShowScreen("Selector", "Pattern", "Select"));
  // Search switches the browser's inner page to "search" without leaving the Selector screen.
  selector->SearchClick(nullptr);
  ASSERT_EQ(selector->activescreen, "search");
  // The first Back only returns to the default page. The second Back leaves for QEditMain, as in
  // the Pattern/Select row above.
  selector->BackClick(nullptr);
  EXPECT_EQ(Shown(), selector);
  EXPECT_EQ(selector->activescreen, "default");
  selector->BackClick(nullptr);
  EXPECT_EQ(Shown()->GetName(), "QEditMain");
}

TEST_F(SelectorLeaveTest, LoadOpensTheImportAndHidesItself) {
  ASSERT_TRUE(Glob::ifmgr->ShowScreen("Selector", "Pattern", "Select"));
  ASSERT_TRUE(Visible("load.but"));
  // Opening USBLoad hides the browser's load button; DefaultBackHandler, which returns to the
  // browser, must make it visible again.
  selector->LoadClick(nullptr);
  EXPECT_EQ(Shown()->GetName(), "USBLoad");
  EXPECT_FALSE(Visible("load.but"));
  Glob::ifmgr->DefaultBackHandler(nullptr);
  EXPECT_TRUE(Visible("load.but"));
}

// The names of imported files reach the archiver as they are: none of them
// is run by a shell.
TEST_F(SelectorLeaveTest, TheDebugArchiveHoldsTheSelectedFilesEnciphered) {
  // The names use spaces, brackets, a semicolon, $() and backquotes. gone.vlp is deleted after it
  // is selected, to show that missing files are left out.
  const Names names = {"My Stars (2).vlp", "a;touch pwned.vlp", "$(id) `x`.vlp", "gone.vlp"};
  for (const std::string& name : names) testsupport::WritePatternFile(kCatalog + name);
  ASSERT_TRUE(Glob::ifmgr->ShowScreen("Selector", "Pattern", "Move"));
  // Every preview except a.vlp is selected, so the archive should hold exactly the three named
  // files still on disk.
  for (Selector::Preview& p : selector->previews) p.selected = p.filename != kCatalog + "a.vlp";
  stdfs::remove(kCatalog + "gone.vlp");
  // An archive already exists at the output path; the checks below must see a new one in its
  // place.
  root->Root().Write("userdata/debug.tar.gz", "an older archive");

  EXPECT_TRUE(selector->DebugClick(nullptr));
  EXPECT_EQ(Shown()->GetName(), "USBLogCopy");
  EXPECT_EQ(Shown()->GetArgs(), Names{"debug"});

  const std::string archive = "userdata/debug.tar.gz";
  const std::string body = testsupport::ReadWholeFile(archive);
  ASSERT_GT(body.size(), 16u);
  // The archive must begin with the 16 bytes of Crypt::encfileheader.
  EXPECT_EQ(body.substr(0, 16), std::string(reinterpret_cast<const char*>(mrlib::Crypt::encfileheader), 16));
  mrlib::Crypt crypt(mrlib::DefaultProgramUpdateKey);
  // The enciphered file also carries extra data that must decipher to ENCTEST.
  EXPECT_EQ(crypt.decryptextradatatostr(archive), "ENCTEST");
  stdfs::copy_file(archive, "plain.tar.gz");
  std::string extra;
  // The copy is deciphered, so tar can list it as a plain gzip archive.
  ASSERT_EQ(crypt.decryptfile("plain.tar.gz", 0, &extra, true), 0);
  const mrlib::ProcessResult listing = mrlib::runprocess({"tar", "tzf", "plain.tar.gz"});
  ASSERT_EQ(listing.status, 0);
  std::set<std::string> members;
  std::istringstream lines(listing.output);
  // tar prints one member per line; a set compares the members without regard to order.
  for (std::string line; std::getline(lines, line);) members.insert(line);
  EXPECT_EQ(members, (std::set<std::string>{kCatalog + "My Stars (2).vlp", kCatalog + "a;touch pwned.vlp",
                                            kCatalog + "$(id) `x`.vlp"}));
  // If any name had reached a shell, touch would have left a file called pwned in the working
  // folder or the catalog.
  EXPECT_FALSE(stdfs::exists("pwned"));
  EXPECT_FALSE(stdfs::exists(kCatalog + "pwned"));
}

TEST_F(SelectorLeaveTest, NothingToArchiveStopsWithAMessage) {
  ASSERT_TRUE(Glob::ifmgr->ShowScreen("Selector", "Pattern", "Move"));
  selector->previews[0].selected = true;
  // The only file is selected and then removed, so nothing that is selected still exists.
  stdfs::remove(kCatalog + "a.vlp");
  ScriptedAnswers::Script("MBDebug", "OK");
  EXPECT_TRUE(selector->DebugClick(nullptr));
  std::string left;
  // Take finding no answer left shows that MBDebug was asked, and that no archive followed.
  EXPECT_FALSE(ScriptedAnswers::Take("MBDebug", &left)) << "the operator is told";
  EXPECT_EQ(Shown(), selector);
  EXPECT_FALSE(stdfs::exists("userdata/debug.tar.gz"));
}

}  // namespace
