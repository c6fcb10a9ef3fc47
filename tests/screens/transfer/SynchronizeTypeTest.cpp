/*
 * The SynchronizeType menu is checked here: whether its restore buttons show, a backup of one side
 * followed by a restore, refusal of bad archives, what happens to the old archive when a backup
 * fails, and which choices open Synchronize and with what mode. Each choice is made by calling its
 * click handler directly, with every message box answered from a script. Click fails any scripted
 * answer left untaken. Synchronize is replaced by StandInScreen, so opening it only records the
 * screen and its arguments and no transfer runs.
 */
#include "screens/transfer/SynchronizeType.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/ScriptedAnswers.h"
#include "support/AppFixture.h"
#include "support/FileSizeLimit.h"
#include "support/FileTree.h"
#include "support/StandInScreen.h"
#include "support/UsbDrive.h"

namespace {

using gui::widgets::ScriptedAnswers;
using Answers = std::vector<std::pair<std::string, std::string>>;
using Args = std::vector<std::string>;
namespace stdfs = std::filesystem;

// Drive data and the drive's archive both live under this prefix on the drive.
const char kDriveBase[] = "DORN.app/Contents/Resources/";

using testsupport::Tree;

using testsupport::ReadFile;

// The menu over the main menu, a data drive in the stand-in, libraries on
// both sides and the screens it opens as stand-ins.
class SynchronizeTypeTest : public testsupport::GuiAppFixture {
 protected:
  void SetUp() override {
    GuiAppFixture::SetUp();
    // Registered before any screen is shown, so SynchronizeType's choices open the StandInScreen
    // version of Synchronize.
    testsupport::StandInScreen("Synchronize");
    for (const std::string& userdata : {VLData(), DriveData()}) {
      // rose.vlp carries the side's path, so the two sides differ, and a restore that took the
      // wrong side's archive would show up in the trees.
      WriteFile(userdata + "patterns/Flowers/rose.vlp", "rose " + userdata);
      WriteFile(userdata + "patterns/Flowers/tulip.vlp", "tulip");
      WriteFile(userdata + "blocks/Stars/star.vlb", "star");
      WriteFile(userdata + "quilts/Mine/q.vlq", "quilt");
    }
    // A file beside the libraries, which a restore has to leave in place.
    WriteFile(VLData() + "notes.txt", "beside the libraries");
    ASSERT_TRUE(Glob::ifmgr->ShowScreen("MainMenu"));
    ASSERT_TRUE(Glob::ifmgr->ShowScreen("SynchronizeType"));
    screen = dynamic_cast<SynchronizeType*>(Glob::ifmgr->GetScreen("SynchronizeType").get());
    ASSERT_NE(screen, nullptr);
  }
  void TearDown() override {
    ScriptedAnswers::Clear();
    GuiAppFixture::TearDown();
  }

  static void WriteFile(const std::string& path, const std::string& content) {
    stdfs::create_directories(stdfs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << content;
  }
  std::string VLData() const { return root->Root().Path("userdata/"); }
  std::string DriveData() const { return drive.Path(std::string(kDriveBase) + "userdata/"); }
  // The controller's archive sits inside userdata itself, while the drive's sits beside its
  // userdata folder.
  std::string VLArchive() const { return VLData() + "syncbackup.tar.gz"; }
  std::string DriveArchive() const { return drive.Path(std::string(kDriveBase) + "syncbackup.tar.gz"); }

  // Scripts the answers, runs the click and checks every answer was taken.
  void Click(bool (SynchronizeType::*click)(gui::widgets::Button*), const Answers& answers) {
    for (const auto& answer : answers) ScriptedAnswers::Script(answer.first, answer.second);
    (screen->*click)(nullptr);
    for (const auto& answer : answers) {
      std::string left;
      // An answer still queued means its message box was never asked.
      EXPECT_FALSE(ScriptedAnswers::Take(answer.first, &left)) << answer.first << " not asked";
    }
  }
  bool Visible(const std::string& button) const {
    return screen->FindChildWidget("SynchronizeType." + button)->IsVisible();
  }
  std::string Shown() const { return Glob::ifmgr->GetAll("screen"); }
  Args ShownArgs() const { return Glob::ifmgr->GetScreen(Shown())->GetArgs(); }
  // Shows the screen again in place, which recomputes whether the restore buttons show, as the
  // first test checks.
  void Reshow() { screen->OnShow(false); }

  testsupport::UsbDriveStandIn drive;
  SynchronizeType* screen = nullptr;
};

TEST_F(SynchronizeTypeTest, RestoreButtonsFollowTheArchivesWhenShown) {
  struct Case {
    const char* what;
    bool vlarchive, drivearchive, inserted, datadrive;
    bool restorevl, restoreusb;
  };
  const Case cases[] = {
      {"no archives", false, false, true, true, false, false},
      {"both archives", true, true, true, true, true, true},
      {"drive archive, drive out", false, true, false, true, false, false},
      {"archive on a drive without data layout", false, true, true, false, false, false},
  };
  for (const Case& c : cases) {
    // The archives, the drive's data layout and the mount state are reset before each case.
    stdfs::remove(VLArchive());
    stdfs::remove_all(drive.Path("DORN.app"));
    drive.mounted = false;
    if (c.datadrive) stdfs::create_directories(DriveData());
    if (c.vlarchive) WriteFile(VLArchive(), "archive");
    // An archive is always written, at the data-layout path or at the drive root when there is no
    // layout; the no-drive-archive cases then remove the layout copy, so an archive at the root
    // alone never counts.
    WriteFile(c.datadrive ? DriveArchive() : drive.Path("syncbackup.tar.gz"), "archive");
    if (!c.drivearchive) stdfs::remove(DriveArchive());
    drive.inserted = c.inserted;
    Reshow();
    EXPECT_EQ(Visible("restorevl.but"), c.restorevl) << c.what;
    EXPECT_EQ(Visible("restoreusb.but"), c.restoreusb) << c.what;
  }
}

// A backup made before a one-way transfer, then a restore of that side: the
// libraries come back byte for byte, later additions go, files beside the
// libraries and the other side stay, and the archive is removed.
TEST_F(SynchronizeTypeTest, BackupThenRestoreGivesBackEachSide) {
  struct Side {
    const char* what;
    bool (SynchronizeType::*backup)(gui::widgets::Button*);
    const char* backupbox;
    bool (SynchronizeType::*restore)(gui::widgets::Button*);
    const char* restorebox;
    const char* button;
    std::string userdata, archive, other;
  };
  // The backup protects the side a one-way transfer replaces: DORNToVL asks to back up the
  // controller, and VLToDORN asks to back up the drive.
  const Side sides[] = {
      {"controller", &SynchronizeType::DORNToVLClick, "MBBackupVL", &SynchronizeType::RestoreVLClick, "MBRestoreVL",
       "restorevl.but", VLData(), VLArchive(), DriveData()},
      {"drive", &SynchronizeType::VLToDORNClick, "MBBackupDORN", &SynchronizeType::RestoreDORNClick, "MBRestoreDORN",
       "restoreusb.but", DriveData(), DriveArchive(), VLData()},
  };
  for (const Side& side : sides) {
    const std::string userdata = side.userdata;
    const auto before = Tree(userdata);
    const auto other = Tree(side.other);

    // "No" at the final question keeps the transfer from starting, so only the backup runs and the
    // menu stays shown.
    Click(side.backup, {{side.backupbox, "Backup"}, {"MBSyncDiff", "No"}});
    EXPECT_EQ(Shown(), "SynchronizeType") << side.what;
    ASSERT_TRUE(stdfs::exists(side.archive)) << side.what;
    EXPECT_TRUE(Visible(side.button)) << side.what;

    // A changed file, an added catalog and a deleted library give the restore something to undo.
    WriteFile(userdata + "patterns/Flowers/rose.vlp", "changed");
    WriteFile(userdata + "patterns/Later/new.vlp", "added later");
    stdfs::remove_all(userdata + "quilts");

    Click(side.restore, {{side.restorebox, "Yes"}});
    auto after = Tree(userdata);
    EXPECT_EQ(after, before) << side.what;
    EXPECT_FALSE(stdfs::exists(side.archive)) << side.what;
    EXPECT_FALSE(Visible(side.button)) << side.what;
    EXPECT_EQ(Tree(side.other), other) << side.what;
  }
  EXPECT_EQ(ReadFile(VLData() + "notes.txt"), "beside the libraries");
}

// A damaged archive, or one holding more than the libraries, is refused:
// the libraries and the archive stay as they were.
TEST_F(SynchronizeTypeTest, RestoreRefusesArchivesItCannotTrust) {
  struct Case {
    const char* what;
    std::function<void(const std::string& archive)> make;
  };
  const std::string userdata = VLData();
  const Case cases[] = {
      {"cut short",
       [&](const std::string& archive) {
         // A valid archive of the three libraries, then cut to half its size, so its gzip stream
         // ends early.
         ASSERT_EQ(0, std::system(("tar -C '" + userdata + "' -czf '" + archive + "' patterns quilts blocks").c_str()));
         stdfs::resize_file(archive, stdfs::file_size(archive) / 2);
       }},
      {"file beside the libraries",
       [&](const std::string& archive) {
         ASSERT_EQ(0, std::system(("tar -C '" + userdata + "' -czf '" + archive + "' patterns notes.txt").c_str()));
       }},
      {"no libraries at all",
       [&](const std::string& archive) {
         ASSERT_EQ(0, std::system(("tar -C '" + userdata + "' -czf '" + archive + "' notes.txt").c_str()));
       }},
  };
  for (const Case& c : cases) {
    c.make(VLArchive());
    const std::string archive = ReadFile(VLArchive());
    // Added before the snapshot, so a restore that ran even partly would show up as a changed
    // tree.
    WriteFile(userdata + "patterns/Later/new.vlp", "added later");
    const auto before = Tree(userdata);
    // The archive was just written, so reshowing lets the restore button reflect it before the
    // click.
    Reshow();
    Click(&SynchronizeType::RestoreVLClick, {{"MBRestoreVL", "Yes"}, {"MBRestoreFailed", "OK"}});
    EXPECT_EQ(Tree(userdata), before) << c.what;
    EXPECT_EQ(ReadFile(VLArchive()), archive) << c.what;
    EXPECT_TRUE(Visible("restorevl.but")) << c.what;
  }
}

// A backup that cannot be written whole keeps the old archive and starts no
// transfer; "No" keeps the old archive too.
TEST_F(SynchronizeTypeTest, OldArchiveStaysUnlessANewOneIsWhole) {
  std::string incompressible;
  unsigned seed = 7;
  // 400000 pseudo-random bytes from a fixed seed keep the backup above the 100000-byte limit, so
  // writing it fails.
  for (int i = 0; i < 400000; ++i) incompressible += static_cast<char>(rand_r(&seed));
  WriteFile(VLData() + "patterns/Flowers/big.vlp", incompressible);
  WriteFile(VLArchive(), "old archive");
  {
    ScopedFileSizeLimit limit(100000);
    Click(&SynchronizeType::DORNToVLClick, {{"MBBackupVL", "Backup"}, {"MBBackupFailed", "OK"}});
  }
  EXPECT_EQ(ReadFile(VLArchive()), "old archive");
  // A failed backup also leaves no partly written ".new" file behind.
  EXPECT_FALSE(stdfs::exists(VLArchive() + ".new"));
  EXPECT_EQ(Shown(), "SynchronizeType");

  // Declining the backup still reaches the transfer after "Yes", and the old archive is left as it
  // was.
  Click(&SynchronizeType::DORNToVLClick, {{"MBBackupVL", "No"}, {"MBSyncDiff", "Yes"}});
  EXPECT_EQ(ReadFile(VLArchive()), "old archive");
  EXPECT_EQ(Shown(), "Synchronize");
}

TEST_F(SynchronizeTypeTest, ChoicesLeadToTheTransferOnlyAfterYes) {
  struct Case {
    const char* what;
    bool (SynchronizeType::*click)(gui::widgets::Button*);
    bool inserted;
    Answers answers;
    const char* shown;
    Args args;
  };
  // Only the interactive choice opens Synchronize without any question and with no mode argument.
  const Case cases[] = {
      {"interactive", &SynchronizeType::SyncVLClick, true, {}, "Synchronize", {}},
      {"to the controller", &SynchronizeType::DORNToVLClick, true, {{"MBBackupVL", "No"}, {"MBSyncDiff", "Yes"}},
       "Synchronize", {"DORNToVL"}},
      {"to the drive", &SynchronizeType::VLToDORNClick, true, {{"MBBackupDORN", "No"}, {"MBSyncDiff", "Yes"}},
       "Synchronize", {"VLToDORN"}},
      {"cancel at the backup question", &SynchronizeType::DORNToVLClick, true, {{"MBBackupVL", "Cancel"}},
       "SynchronizeType", {}},
      {"no at the last question", &SynchronizeType::VLToDORNClick, true, {{"MBBackupDORN", "No"}, {"MBSyncDiff", "No"}},
       "SynchronizeType", {}},
      {"cancel while waiting for the drive", &SynchronizeType::VLToDORNClick, false,
       {{"MBBackupDORN", "Backup"}, {"MBBackupDORN", "Cancel"}}, "SynchronizeType", {}},
  };
  for (const Case& c : cases) {
    // Shown again for each case, since an earlier case may have left Synchronize showing.
    ASSERT_TRUE(Glob::ifmgr->ShowScreen("MainMenu"));
    ASSERT_TRUE(Glob::ifmgr->ShowScreen("SynchronizeType"));
    drive.inserted = c.inserted;
    drive.mounted = false;
    Click(c.click, c.answers);
    EXPECT_EQ(Shown(), c.shown) << c.what;
    if (Shown() == "Synchronize") {
      EXPECT_EQ(ShownArgs(), c.args) << c.what;
      // The menu leaves the drive unmounted when it opens Synchronize.
      EXPECT_FALSE(drive.mounted) << c.what;
    }
    // None of these paths leaves an archive on the drive, not even when a backup was chosen and
    // then cancelled.
    EXPECT_FALSE(stdfs::exists(DriveArchive())) << c.what;
  }
}

}  // namespace
