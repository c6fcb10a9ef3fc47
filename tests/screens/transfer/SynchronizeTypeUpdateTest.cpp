#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/ScriptedAnswers.h"
#include "mrlib/Crypt.h"
#include "screens/transfer/SynchronizeType.h"
#include "support/AppFixture.h"
#include "support/FileTree.h"
#include "support/UsbDrive.h"

namespace {

using gui::widgets::ScriptedAnswers;
using PackageFiles = std::map<std::string, std::string>;  // relative path -> content
namespace stdfs = std::filesystem;
using testsupport::Tree;

// Prefix on the drive under which resources live; the tests expect the controller's program data
// mirrored at its data/ subfolder.
const char kDriveResources[] = "DORN.app/Contents/Resources/";
const char kDrivePackage[] = "dorn/dorn.update.tar.gz";
const char kStationPackage[] = "dorn/planboard.update.tar.gz";
// Name of the member that the escaping-package case packs with a leading ../; the test checks it
// never appears beside the drive root.
const char kEscaped[] = "marlo-left-the-drive";

// The synchronisation menu's first tick, with a data drive in the stand-in,
// program data on the controller and the temporary folder under a system
// root of its own.
class SynchronizeTypeUpdateTest : public testsupport::GuiAppFixture {
 protected:
  // The tmp folder has to exist because the first test later deletes the package copy kept there.
  // The drive gets the resources layout that the no-layout case tears down. The two controller
  // data files are what every mirror check expects. MainMenu is shown first so the Cancel case has
  // a menu to land back on.
  void SetUp() override {
    GuiAppFixture::SetUp();
    stdfs::create_directories(sysroot.path + "/tmp");
    stdfs::create_directories(drive.Path(std::string(kDriveResources) + "userdata/patterns"));
    root->Root().Write("data/help/Main.help", "help");
    root->Root().Write("data/images/logo.png", "logo");
    ASSERT_TRUE(Glob::ifmgr->ShowScreen("MainMenu"));
    ASSERT_TRUE(Glob::ifmgr->ShowScreen("SynchronizeType"));
    screen = Glob::ifmgr->GetScreen("SynchronizeType").get();
  }
  // Scripts left unanswered, such as the MBDornUpdate script in the no-drive test, are cleared
  // before the base teardown so they cannot carry into the next test.
  void TearDown() override {
    ScriptedAnswers::Clear();
    GuiAppFixture::TearDown();
  }

  // A tar.gz of `files` on the controller at `relative`, enciphered with the
  // drive-update key unless `plain`.
  void PutPackage(const std::string& relative, const PackageFiles& files, bool plain = false) {
    const testsupport::TempFolder content("pkg");
    for (const auto& [path, text] : files) {
      // Parent folders are made per member so that nested paths such as the resources copy of
      // dorn.exe can be written.
      stdfs::create_directories(stdfs::path(content.path + "/" + path).parent_path());
      std::ofstream(content.path + "/" + path, std::ios::binary) << text;
    }
    const std::string package = root->Root().Path(relative);
    stdfs::create_directories(stdfs::path(package).parent_path());
    // Archiving "." from inside the staging folder with -C keeps member names relative to the
    // staging root rather than absolute.
    ASSERT_EQ(0, std::system(("tar -C '" + content.path + "' -czf '" + package + "' .").c_str()));
    // Skipping encipherment is how the untrusted-package case offers a plain archive.
    if (!plain) {
      ASSERT_EQ(0, mrlib::Crypt(mrlib::DefaultDriveUpdateKey).encryptfile(package, 0, "", true));
    }
  }
  void PutDrivePackage(const std::string& version) {
    // All three members hold the version text. notes.txt is the marker the first test deletes
    // before each visit to see whether this visit unpacked the package. "v1" and "v9" are both two
    // bytes long, so a repeat with "v9" can only be told apart by its content, not its size.
    PutPackage(kDrivePackage, {{"dorn.exe", version}, {std::string(kDriveResources) + "dorn.exe", version}, {"notes.txt", version}});
  }

  // One visit's first ticks; true when the success box named `box` was shown.
  bool Visit(const std::string& box = "MBDornUpdate") {
    // Each visit starts from a clean script holding only the expected box. The drive is re-marked
    // as mounted because an applied update leaves it unmounted.
    ScriptedAnswers::Clear();
    ScriptedAnswers::Script(box, "OK");
    drive.mounted = true;
    screen->OnShow(false);
    // At most three ticks; the loop ends early once OnThreadLoop returns false.
    for (int tick = 0; tick < 3 && screen->OnThreadLoop(); ++tick) {
    }
    std::string left;
    // Take succeeds only while the scripted answer is still pending, so its negation means the box
    // consumed the answer and was shown.
    return !ScriptedAnswers::Take(box, &left);
  }
  std::string Drive(const std::string& relative) const {
    // Missing files read as "", so an absent file never equals expected content.
    const auto files = Tree(drive.Path(""));
    const auto found = files.find(relative);
    return found == files.end() ? "" : found->second;
  }

  testsupport::TempSysRoot sysroot;
  testsupport::UsbDriveStandIn drive;
  Screen* screen = nullptr;
};

// The first visit applies v1, mirrors the help file, unmounts the drive and stays on the menu.
// After that, each step changes one thing and expects the update to be applied again only when the
// package or the drive differs from what the last visit left.
TEST_F(SynchronizeTypeUpdateTest, APackageIsAppliedOnceAndAgainWhenItOrTheDriveChanged) {
  PutDrivePackage("v1");
  ASSERT_TRUE(Visit());
  EXPECT_EQ(Drive("dorn.exe"), "v1");
  EXPECT_EQ(Drive(std::string(kDriveResources) + "dorn.exe"), "v1");
  EXPECT_EQ(Drive(std::string(kDriveResources) + "data/help/Main.help"), "help");
  EXPECT_FALSE(drive.mounted);
  EXPECT_EQ(Glob::ifmgr->GetAll("screen"), "SynchronizeType");

  struct Step {
    const char* what;
    std::function<void()> change;
    bool applied;
  };
  // The steps run in order, and each one starts from the state the previous step left behind.
  // Removing the temporary-folder copy counts as a change even though the package itself is
  // unchanged.
  const Step steps[] = {
      {"same package again", [] {}, false},
      {"a program file gone from the drive", [&] { stdfs::remove(drive.Path("dorn.exe")); }, true},
      {"same size, other bytes", [&] { PutDrivePackage("v9"); }, true},
      {"a new version", [&] { PutDrivePackage("version 2"); }, true},
      {"the copy in the temporary folder gone",
       [&] { stdfs::remove(sysroot.path + "/tmp/dorn.update.tar.gz.vle"); }, true},
  };
  for (const Step& step : steps) {
    // Deleting the marker before each visit lets its reappearance show whether this particular
    // visit unpacked the package.
    stdfs::remove(drive.Path("notes.txt"));
    step.change();
    EXPECT_EQ(Visit(), step.applied) << step.what;
    EXPECT_EQ(stdfs::exists(drive.Path("notes.txt")), step.applied) << step.what;
    // A visit that applies nothing leaves the drive mounted.
    EXPECT_EQ(drive.mounted, !step.applied) << step.what;
  }
}

// Packages that must not reach the drive: nothing unpacked, no box, the
// drive stays mounted and the menu stays on show.
TEST_F(SynchronizeTypeUpdateTest, PackagesThatCannotBeTrustedUnpackNothing) {
  // mirrored tells whether the help file is still expected in the data mirror after the refused
  // package.
  struct Case {
    const char* what;
    std::function<void()> make;
    bool mirrored;
  };
  // The first two cases should still mirror the data while refusing the package. The third removes
  // the resources layout itself, so nothing is mirrored either.
  const Case cases[] = {
      {"plain tar.gz", [&] { PutPackage(kDrivePackage, {{"dorn.exe", "plain"}}, true); }, true},
      {"member leaving the drive",
       [&] {
         const testsupport::TempFolder content("pkg");
         std::ofstream(content.path + "/" + kEscaped, std::ios::binary) << "escaped";
         const std::string package = root->Root().Path(kDrivePackage);
         // -P keeps the leading ../ that the --transform expression adds in front of the member
         // name, so the enciphered package holds a member that points outside the unpack folder.
         ASSERT_EQ(0, std::system(("tar -C '" + content.path + "' -czPf '" + package + "' --transform 's,^,../,' " + kEscaped)
                                      .c_str()));
         ASSERT_EQ(0, mrlib::Crypt(mrlib::DefaultDriveUpdateKey).encryptfile(package, 0, "", true));
       },
       true},
      {"no data layout on the drive",
       [&] {
         // Removing all of DORN.app leaves no resources folder for the mirror, which is why this
         // case expects mirrored to be false.
         stdfs::remove_all(drive.Path("DORN.app"));
         PutDrivePackage("v1");
       },
       false},
  };
  for (const Case& c : cases) {
    c.make();
    // Clearing the mirror before each visit makes the mirrored check reflect this visit only.
    stdfs::remove_all(drive.Path(std::string(kDriveResources) + "data"));
    EXPECT_FALSE(Visit()) << c.what;
    EXPECT_FALSE(stdfs::exists(drive.Path("dorn.exe"))) << c.what;
    // This is the spot beside the drive folder where the ../ member would land if it were
    // unpacked.
    EXPECT_FALSE(stdfs::exists(drive.Path(std::string("../") + kEscaped))) << c.what;
    EXPECT_EQ(stdfs::exists(drive.Path(std::string(kDriveResources) + "data/help/Main.help")), c.mirrored) << c.what;
    EXPECT_TRUE(drive.mounted) << c.what;
    EXPECT_EQ(Glob::ifmgr->GetAll("screen"), "SynchronizeType") << c.what;
  }
}

TEST_F(SynchronizeTypeUpdateTest, TheMirrorFollowsTheControllerButKeepsVersionControlFolders) {
  const std::string data = std::string(kDriveResources) + "data/";
  drive.Write(data + "old.txt", "gone from the controller");
  drive.Write(data + "images/.svn/entries", "drive's own");
  root->Root().Write("data/images/.svn/entries", "controller's own");
  PutDrivePackage("v1");
  ASSERT_TRUE(Visit());
  EXPECT_EQ(Drive(data + "images/logo.png"), "logo");
  EXPECT_EQ(Drive(data + "images/.svn/entries"), "drive's own");
  EXPECT_FALSE(stdfs::exists(drive.Path(data + "old.txt")));
}

// On its own, the station package is applied with its own box. Its station.exe goes under
// resources, and the data mirror goes under update/data rather than data.
TEST_F(SynchronizeTypeUpdateTest, TheDesignStationPackageIsLookedAtOnlyAlone) {
  PutPackage(kStationPackage, {{"station.exe", "s1"}});
  ASSERT_TRUE(Visit("MBPlanboardUpdate"));
  EXPECT_EQ(Drive(std::string(kDriveResources) + "station.exe"), "s1");
  EXPECT_EQ(Drive(std::string(kDriveResources) + "update/data/help/Main.help"), "help");
  // The same station package a second time shows no box.
  EXPECT_FALSE(Visit("MBPlanboardUpdate"));

  PutPackage(kStationPackage, {{"station.exe", "s2"}});
  // With both packages present, the drive package is applied and station.exe keeps its first
  // content, so the new station package is not used.
  PutDrivePackage("v1");
  ASSERT_TRUE(Visit("MBDornUpdate"));
  EXPECT_EQ(Drive(std::string(kDriveResources) + "station.exe"), "s1");
}

TEST_F(SynchronizeTypeUpdateTest, WithoutADriveItWaitsOrLeaves) {
  PutDrivePackage("v1");
  drive.inserted = false;
  // The not-mounted box gets an empty answer together with a callback that inserts the drive, so
  // the next tick finds it.
  ScriptedAnswers::Script("MBDornNotMounted", "", [&] { drive.inserted = true; });
  ScriptedAnswers::Script("MBDornUpdate", "OK");
  screen->OnShow(false);
  // The first tick waits and keeps the loop going. The second applies v1 and ends the loop, and
  // later ticks stay ended.
  EXPECT_TRUE(screen->OnThreadLoop());
  EXPECT_FALSE(screen->OnThreadLoop());
  EXPECT_EQ(Drive("dorn.exe"), "v1");
  EXPECT_FALSE(screen->OnThreadLoop());

  drive.inserted = false;
  // Cancel on the not-mounted box instead leaves for MainMenu and ends the loop at once.
  ScriptedAnswers::Script("MBDornNotMounted", "Cancel");
  screen->OnShow(false);
  EXPECT_FALSE(screen->OnThreadLoop());
  EXPECT_EQ(Glob::ifmgr->GetAll("screen"), "MainMenu");
}

}  // namespace
