#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "SelectorFixture.h"
#include "app/DideveRid.h"
#include "gui/widgets/ScriptedAnswers.h"
#include "screens/sewing/SewQuilt.h"
#include "support/FileSizeLimit.h"
#include "support/Library.h"
#include "support/StandInScreen.h"

namespace {

using gui::widgets::ScriptedAnswers;
using testsupport::kBackups;
using testsupport::kWip;
namespace stdfs = std::filesystem;

// The sorted file names in a folder, or an empty list when the folder does not exist, so results
// compare whatever the directory order.
std::vector<std::string> Leaves(const std::string& folder) {
  std::vector<std::string> names;
  if (!stdfs::exists(folder)) return names;
  for (const auto& entry : stdfs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The quilt file's name and work-in-progress flag as the loader reads them.
std::pair<std::string, bool> ReadQuilt(const std::string& path) {
  // A separate manager loads the file, so the flag reflects the file and not the open quilt.
  QuiltManager quilt;
  EXPECT_EQ(quilt.LoadFile(path), 0) << path;
  return {quilt.GetName(), quilt.wip};
}

class SelectorQuiltTest : public selectortest::BrowserFixture {
 protected:
  void SetUp() override {
    BrowserFixture::SetUp();
    testsupport::StandInScreen("ReAlign");
    testsupport::StandInScreen("Save");
    sewing = dynamic_cast<SewQuilt*>(Glob::ifmgr->GetScreen("SewQuilt").get());
    ASSERT_NE(sewing, nullptr);
    sewing->curdistance = 55;
    sewing->pausemark = 12;
    Glob::app->SetInt("autobackup", 1);
    Glob::app->SetInt("timersdisabled", 1);
    testsupport::WriteQuiltFile("userdata/quilts/Stars/Star.vlq", "Star");
  }
  void TearDown() override {
    ScriptedAnswers::Clear();
    BrowserFixture::TearDown();
  }
  void OldWorkInProgress() {
    testsupport::WriteQuiltFile(kWip + "Old.vlq", "Old");
    // Registers Old.vlq as the program's work in progress.
    Glob::app->WriteWIP(kWip + "Old.vlq", 'W');
  }
  // Opens the quilt of that catalog, answering the boxes in order.
  void Open(const std::string& catalog, const std::vector<std::string>& answers) {
    // Every answer goes to the TimerMsg box, and the answers are taken in the order they were
    // scripted.
    for (const std::string& a : answers) ScriptedAnswers::Script("TimerMsg", a);
    ASSERT_TRUE(Glob::ifmgr->ShowScreen("Selector", "Quilt", "Select"));
    selector->ListBoxSelect(nullptr, catalog);
    ASSERT_FALSE(selector->previews.empty());
    selector->previews[0].selected = true;
    EXPECT_TRUE(selector->SelectClick(nullptr));
    std::string left;
    // A leftover answer names a question that was never asked.
    EXPECT_FALSE(ScriptedAnswers::Take("TimerMsg", &left)) << "a question was not asked: " << left;
  }
  Screen* Shown() { return Glob::ifmgr->GetActiveScreen().get(); }
  bool SewingStartsAnew() { return sewing->curdistance == 0 && sewing->pausemark == 10000; }

  SewQuilt* sewing = nullptr;
};

TEST_F(SelectorQuiltTest, OpeningAQuiltSettlesTheWorkInProgress) {
  // Each row sets whether kWip exists and holds Old.vlq, the catalog opened and the answers given.
  // It then gives the files left in kWip, whether Old was copied to tmp, the screen shown, the
  // open quilt and its wip flag, and whether sewing restarts.
  struct Case {
    const char* name;
    bool folder, oldone;
    std::string catalog;
    std::vector<std::string> answers;
    std::vector<std::string> wipfiles;  // afterwards
    bool oldkeptintmp;
    std::string screen, open;  // shown, and the open quilt's name
    bool openwip, sewinganew;
  } cases[] = {
      {"empty folder: nothing asked", true, false, "Stars", {}, {}, false, "ReAlign", "Star", false, false},
      {"keep the old one", true, true, "Stars", {"No"}, {"Old.vlq"}, false, "ReAlign", "Star", false, false},
      {"replace and erase", true, true, "Stars", {"Yes", "Erase"}, {"Star.vlq"}, true, "ReAlign", "Star", true,
       true},
      {"replace and save the old one", true, true, "Stars", {"Yes", "Save"}, {"Star.vlq"}, true, "Save", "Old", true,
       true},
      {"continue the work in progress", true, true, "Work In Progress", {}, {"Old.vlq"}, false, "ReAlign", "Old",
       true, false},
      {"no folder: in memory only", false, false, "Stars", {}, {}, false, "ReAlign", "Star", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both folders and the sewing progress are reset, so no row sees files or values left by
    // another.
    stdfs::remove_all(kWip);
    stdfs::remove_all("tmp");
    sewing->curdistance = 55;
    sewing->pausemark = 12;
    if (c.folder) stdfs::create_directories(kWip);
    if (c.oldone) OldWorkInProgress();
    Open(c.catalog, c.answers);
    EXPECT_EQ(Shown()->GetName(), c.screen);
    EXPECT_EQ(Glob::qmgr->GetName(), c.open);
    EXPECT_EQ(Leaves(kWip), c.wipfiles);
    // Opening must never create kWip when it was missing.
    EXPECT_EQ(stdfs::exists(kWip), c.folder) << "no folder is made here";
    for (const std::string& file : c.wipfiles) EXPECT_TRUE(ReadQuilt(kWip + file).second) << file << " is flagged";
    EXPECT_EQ(stdfs::exists("tmp/Old.vlq"), c.oldkeptintmp);
    if (c.oldkeptintmp) {
      // The copy in tmp has lost its work-in-progress flag.
      EXPECT_EQ(ReadQuilt("tmp/Old.vlq"), std::make_pair(std::string("Old"), false));
    }
    // Answering Save shows the Save screen for WIPSave, with the old quilt still open.
    if (c.screen == "Save") {
      EXPECT_EQ(Shown()->GetArgs(), (std::vector<std::string>{"Quilt", "WIPSave"}));
      EXPECT_EQ(Glob::ifmgr->GetAll("savemode"), "quilt");
    } else {
      EXPECT_EQ(Glob::qmgr->wip, c.openwip);
      EXPECT_EQ(Glob::ifmgr->currentmode, NormalMode);
    }
    EXPECT_EQ(SewingStartsAnew(), c.sewinganew);
  }
}

TEST_F(SelectorQuiltTest, AnOldOneThatCannotBeCopiedIsNotReplaced) {
  OldWorkInProgress();
  // A plain file named tmp blocks the copy of the old work in progress, so the replacement is
  // refused and Old.vlq stays flagged.
  root->Root().Write("tmp", "a file where the folder should be");
  Open("Stars", {"Yes", "OK"});
  EXPECT_EQ(Leaves(kWip), std::vector<std::string>{"Old.vlq"});
  EXPECT_EQ(ReadQuilt(kWip + "Old.vlq"), std::make_pair(std::string("Old"), true));
  EXPECT_EQ(Shown()->GetName(), "ReAlign");
  EXPECT_FALSE(SewingStartsAnew());
}

TEST_F(SelectorQuiltTest, ANewOneThatCannotBeWrittenPutsTheOldOneBack) {
  OldWorkInProgress();
  // A quilt far larger than the old one: the disk takes the copy of the old
  // one, not the new one.
  testsupport::WritePatternFile("userdata/patterns/Big/big.vlp", 4000);
  {
    QuiltManager star;
    star.SetName("Star");
    PatternManagerPtr big(new PatternManager);
    ASSERT_EQ(big->LoadFile("userdata/patterns/Big/big.vlp"), 0);
    star.Add(big);
    ASSERT_EQ(star.WriteFile("userdata/quilts/Stars/Star.vlq"), 0);
  }
  {
    // The size limit allows the old quilt's copy plus 512 bytes, which the quilt holding the big
    // pattern exceeds.
    ScopedFileSizeLimit limit(stdfs::file_size(kWip + "Old.vlq") + 512);
    Open("Stars", {"Yes", "OK"});
  }
  EXPECT_EQ(Leaves(kWip), std::vector<std::string>{"Old.vlq"});
  EXPECT_EQ(ReadQuilt(kWip + "Old.vlq"), std::make_pair(std::string("Old"), true));
  EXPECT_EQ(Shown()->GetName(), "ReAlign");
}

TEST_F(SelectorQuiltTest, TheBackupQuestion) {
  Glob::app->SetInt("autobackup", 0);  // no work-in-progress folder: the question comes
  Open("Stars", {"No"});
  // Answering No makes no backup.
  EXPECT_TRUE(Leaves(kBackups).empty());
  Open("Stars", {"Yes", "OK"});
  const std::vector<std::string> backups = Leaves(kBackups);
  ASSERT_EQ(backups.size(), 1u);
  // A backup's name begins with the quilt's name followed by a space.
  EXPECT_EQ(backups[0].substr(0, 5), "Star ");
  EXPECT_FALSE(ReadQuilt(kBackups + backups[0]).second) << "a backup is no work in progress";
  Open("Stars", {"Don't Ask"});
  // Don't Ask sets autobackup to 1, so the next open neither asks nor adds a backup.
  EXPECT_EQ(Glob::app->ReadInt("autobackup"), 1);
  Open("Stars", {});
  EXPECT_EQ(Leaves(kBackups).size(), 1u);
}

TEST_F(SelectorQuiltTest, NothingSelectedOpensNothing) {
  const QuiltManagerPtr before = Glob::qmgr;
  selector->lastdir = "Stars";
  ASSERT_TRUE(Glob::ifmgr->ShowScreen("Selector", "Quilt", "Select"));
  EXPECT_TRUE(selector->SelectClick(nullptr));
  // The shared pointer itself is compared, so any new quilt manager would fail this check.
  EXPECT_EQ(Glob::qmgr, before);
  EXPECT_EQ(Shown()->GetName(), "Selector");
}

}  // namespace
