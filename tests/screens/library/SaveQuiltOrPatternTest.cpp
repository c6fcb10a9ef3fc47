#include "screens/library/SaveQuiltOrPattern.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/ScriptedAnswers.h"
#include "model/QuiltManager.h"
#include "model/QuiltTestSupport.h"
#include "mrlib/DateStamp.h"
#include "screens/base/WorkInProgress.h"
#include "support/AppFixture.h"
#include "support/Library.h"
#include "support/StandInScreen.h"
#include "support/TempRoot.h"

namespace {

using gui::widgets::ScriptedAnswers;
using testsupport::kBackups;
namespace stdfs = std::filesystem;
typedef std::vector<std::string> Args;

class SaveMenuTest : public testsupport::GuiAppFixture {
 protected:
  void SetUp() override {
    GuiAppFixture::SetUp();
    Glob::qmgr.reset(new QuiltManager);
    for (const char* name : {"QSelect", "Save", "QEditAdd"}) testsupport::StandInScreen(name);
    testsupport::StandInScreen("QEditMain", Screen::Window, true);
    // The menu is fetched once per test; a null result stops SetUp, so no test runs against the
    // wrong screen type.
    menu = dynamic_cast<SaveQuiltOrPattern*>(Glob::ifmgr->GetScreen("SaveQuiltOrPattern").get());
    ASSERT_NE(menu, nullptr);
  }
  void TearDown() override {
    // Unused scripted answers are cleared so they cannot answer a box in the next test.
    ScriptedAnswers::Clear();
    GuiAppFixture::TearDown();
  }

  QuiltManager& quilt() { return *Glob::qmgr; }
  void Open() {
    Glob::ifmgr->ShowScreen("QEditMain");
    ASSERT_TRUE(Glob::ifmgr->ShowScreen("SaveQuiltOrPattern"));
  }
  bool Disabled(const std::string& button) {
    auto* b = dynamic_cast<gui::widgets::Button*>(menu->FindChildWidget("SaveQuiltOrPattern." + button));
    // A button that is not found reads as enabled, so a misspelt name makes a disabled-state check
    // fail rather than pass.
    return b && b->IsDisabled();
  }
  std::string Shown() { return Glob::ifmgr->GetAll("screen"); }
  Args ShownArgs() { return Glob::ifmgr->GetScreen(Shown())->GetArgs(); }
  std::vector<std::string> Backups() {
    std::vector<std::string> names;
    // An absent backups folder gives an empty list, which is the state before any backup is
    // written.
    if (stdfs::exists(root->Path(kBackups)))
      for (const auto& entry : stdfs::directory_iterator(root->Path(kBackups)))
        names.push_back(entry.path().filename());
    return names;
  }

  SaveQuiltOrPattern* menu = nullptr;
};

TEST_F(SaveMenuTest, ButtonsFollowWhatTheQuiltHolds) {
  const struct {
    bool pattern, block, wip;
  } cases[] = {{false, false, false}, {false, true, false}, {true, false, true}, {true, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.pattern) + std::to_string(c.block) + std::to_string(c.wip));
    // Init resets the quilt, so the objects added in one case do not carry into the next.
    quilt().Init();
    if (c.pattern) quilt().Add(quilttest::SquarePattern({0, 0}));
    if (c.block) quilt().Add(quilttest::SquareBlock({0, 0}));
    quilt().wip = c.wip;
    Open();
    EXPECT_EQ(Disabled("pattern.but"), !c.pattern);
    EXPECT_EQ(Disabled("dxfpattern.but"), !c.pattern);
    EXPECT_EQ(Disabled("block.but"), !c.block);
    EXPECT_EQ(Disabled("savebackup.but"), !c.wip);
    // The quilt and share buttons stay enabled in every case, even for the empty quilt.
    EXPECT_FALSE(Disabled("quilt.but") || Disabled("sharequilt.but"));
  }
}

TEST_F(SaveMenuTest, ChoicesLeaveTheirKeysAndHandOver) {
  const struct {
    // A pointer to the click handler lets one loop drive all five choices.
    bool (SaveQuiltOrPattern::*click)(gui::widgets::Button*);
    const char* shown;
    Args args;
    const char* savemode;
    const char* filetype;
    const char* qselectmode;
  } cases[] = {
      {&SaveQuiltOrPattern::PatternClick, "QSelect", {"SavePattern", "Pattern"}, "", "", ""},
      {&SaveQuiltOrPattern::BlockClick, "QSelect", {"SaveBlock", "Block"}, "", "", ""},
      {&SaveQuiltOrPattern::QuiltClick, "Save", {"Quilt"}, "quilt", "", ""},
      {&SaveQuiltOrPattern::ShareQuiltClick, "Save", {"Quilt"}, "quilt", "vlq", ""},
      {&SaveQuiltOrPattern::DXFPatternClick, "QSelect", {"SavePattern", "Pattern"}, "", "dxf", "savepat"},
  };
  // A single pattern is added for all cases, so the pattern choices have something to act on.
  quilt().Add(quilttest::SquarePattern({0, 0}));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown + std::string(" ") + c.args[0]);
    Open();
    // RecordMode is set before each click so that the mode check below shows the click itself
    // returns to NormalMode.
    Glob::ifmgr->currentmode = RecordMode;
    (menu->*c.click)(nullptr);
    EXPECT_EQ(Shown(), c.shown);
    EXPECT_EQ(ShownArgs(), c.args);
    // An empty expected value means the choice leaves that key unset.
    EXPECT_EQ(Glob::ifmgr->GetAll("savemode"), c.savemode);
    EXPECT_EQ(Glob::ifmgr->GetAll("filetype"), c.filetype);
    EXPECT_EQ(Glob::ifmgr->GetAll("qselectmode"), c.qselectmode);
    EXPECT_EQ(Glob::ifmgr->currentmode, NormalMode) << "leaving the menu ends an export's mode";
  }
}

TEST_F(SaveMenuTest, ABackupIsADatedCopyWithoutTheFlag) {
  quilt().Add(quilttest::SquarePattern({0, 0}));
  quilt().SetName("Q");
  quilt().SetWIP();
  // notsaved is set here so that the later check can show the backup leaves it untouched.
  quilt().notsaved = true;
  Open();
  // The scripted OK answers the box, and the failed Take below shows the box used it.
  ScriptedAnswers::Script("BackupMsg", "OK");
  // The click is bracketed by two clock reads because the stamp may tick over during the save; a
  // name with either stamp is accepted.
  const std::time_t before = std::time(nullptr);
  menu->SaveBackupClick(nullptr);
  const std::time_t after = std::time(nullptr);
  std::string unused;
  EXPECT_FALSE(ScriptedAnswers::Take("BackupMsg", &unused)) << "the operator is told";
  EXPECT_EQ(Shown(), "QEditMain");
  const std::vector<std::string> backups = Backups();
  ASSERT_EQ(backups.size(), 1u);
  EXPECT_TRUE(backups[0] == "Q" + mrlib::datestamp(before) + ".vlq" ||
              backups[0] == "Q" + mrlib::datestamp(after) + ".vlq")
      << backups[0];
  QuiltManager copy;
  // LoadFile returns 0 on success, and the copy's flag is then checked apart from the open quilt.
  ASSERT_EQ(copy.LoadFile(root->Path(kBackups) + backups[0]), 0);
  EXPECT_FALSE(copy.IsWorkInProgress());
  EXPECT_TRUE(quilt().IsWorkInProgress() && quilt().notsaved) << "the open quilt is as it was";
  EXPECT_EQ(quilt().GetName(), "Q");

  // Once the flag is cleared, the click writes nothing new but still returns to the editor.
  quilt().ClearWIP();
  Open();
  menu->SaveBackupClick(nullptr);
  EXPECT_EQ(Backups().size(), 1u) << "only the work in progress is backed up";
  EXPECT_EQ(Shown(), "QEditMain");
}

TEST_F(SaveMenuTest, TheBackupNameCarriesTheLocalTime) {
  // With TZ set to UTC and tzset called, local time equals the timegm value, so the expected name
  // is fixed.
  testsupport::ScopedEnv utc("TZ", "UTC");
  tzset();
  quilt().SetName("Q");
  quilt().SetWIP();
  ScriptedAnswers::Script("BackupMsg", "OK");
  std::tm when{};
  when.tm_year = 2025 - 1900;
  // tm_mon counts from zero, so 10 appears as 11 in the name; the stamp is month-day-year followed
  // by hours and zero-padded minutes.
  when.tm_mon = 10;
  when.tm_mday = 12;
  when.tm_hour = 14;
  when.tm_min = 5;
  // The backup routine takes the time directly and returns true once the file is written.
  ASSERT_TRUE(BackupWorkInProgress(quilt(), timegm(&when)));
  EXPECT_EQ(Backups(), std::vector<std::string>{"Q 11-12-2025 14h 05m.vlq"});
}

TEST_F(SaveMenuTest, BackReturnsToTheAddMenuAfterARecording) {
  Glob::ifmgr->ShowScreen("QEditMain");
  // The key is set in the editor's context before the menu opens on top of it.
  Glob::ifmgr->curContext->Set("addrecorded", "1");
  Glob::ifmgr->ShowScreen("SaveQuiltOrPattern");
  menu->BackClick(nullptr);
  EXPECT_EQ(Shown(), "QEditAdd");
  EXPECT_EQ(Glob::ifmgr->GetAll("addrecorded"), "1") << "the older context keeps its key";

  // A fresh visit without the key leads Back to the editor instead.
  Open();
  menu->BackClick(nullptr);
  EXPECT_EQ(Shown(), "QEditMain");
}

}  // namespace
