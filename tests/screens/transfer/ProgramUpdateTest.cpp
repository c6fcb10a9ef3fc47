/*
 * Runs the program-update screen against a temporary program root and a test USB drive object,
 * checking what is installed, what is rolled back or refused, and the status lines the screen
 * shows. Each test writes packages onto the drive. They are built with tar, or with Python's
 * tarfile for damaged ones, and some are enciphered with the program-update key. Visit then calls
 * OnShow and steps OnThreadLoop until the screen waits for the drive to be unmounted. The hardware
 * model and the interface mode are globals, so SetUp saves the model and TearDown restores the
 * model and resets the mode.
 */
#include "screens/transfer/ProgramUpdate.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/DideveRid.h"
#include "app/HardwareModel.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "mrlib/Crypt.h"
#include "support/AppFixture.h"
#include "support/FileTree.h"
#include "support/UsbDrive.h"

namespace {

using Lines = std::vector<std::string>;
using PackageFiles = std::map<std::string, std::string>;  // relative path -> content
namespace stdfs = std::filesystem;

// Path of the update script, both inside the program root and inside a package.
const char kScript[] = "bin/marloupdate.sh";

using testsupport::Contains;
using testsupport::ReadFile;

// The update screen on a program root that holds an installed program, with
// a drive in the stand-in, mounted.
class ProgramUpdateTest : public testsupport::GuiAppFixture {
 protected:
  void SetUp() override {
    GuiAppFixture::SetUp();
    screen = dynamic_cast<ProgramUpdate*>(Glob::ifmgr->GetScreen("ProgramUpdate").get());
    ASSERT_NE(screen, nullptr);
    drive.mounted = true;
    drive.realprograms = {root->Root().Path(kScript)};
    Write("bin/marlokiosk", "old program");
    // A help page in the installed program; after an update the tests expect it on the drive as
    // help/Main.help.
    Write("data/help/Main.help", "help page");
    // Saved because the t360 test changes the global hardware model.
    savedmodel = DideveRid::hwver;
  }
  void TearDown() override {
    DideveRid::hwver = savedmodel;
    // The reload tests switch to ArchiveMode, so the mode is put back for the next test.
    Glob::ifmgr->currentmode = NormalMode;
    GuiAppFixture::TearDown();
  }

  void Write(const std::string& relative, const std::string& content) { root->Root().Write(relative, content); }
  std::string Read(const std::string& relative) { return root->Root().Read(relative); }

  // A tar package of `files` on the drive under `name` (gzip when the name
  // ends in "z"), its script executable; enciphered when asked.
  void PutPackage(const std::string& name, const PackageFiles& files, bool encipher = false) {
    const testsupport::TempFolder content("pkg");
    for (const auto& [path, text] : files) {
      stdfs::create_directories(stdfs::path(content.path + "/" + path).parent_path());
      std::ofstream(content.path + "/" + path, std::ios::binary) << text;
      // Only the update script gets the executable bit, so the screen can run it directly.
      if (path == kScript) chmod((content.path + "/" + path).c_str(), 0755);
    }
    // Chooses compression by the name's last letter: "vl.update.tar.gz" and "vl.update(2).tar.gz"
    // are gzipped, and "vl.update.tar" is plain.
    const std::string flags = name.back() == 'z' ? "czf" : "cf";
    // The folder's contents are packed as ".", so entries are stored as "./bin/..."; the quotes
    // allow names such as "copy of vl.update.tar".
    ASSERT_EQ(0, std::system(("tar -C '" + content.path + "' -" + flags + " '" + drive.Path(name) + "' .").c_str()));
    if (encipher) {
      // The enciphered package replaces the plain one under the same name; the test requires a
      // zero return.
      ASSERT_EQ(0, mrlib::Crypt(mrlib::DefaultProgramUpdateKey).encryptfile(drive.Path(name), 0, "", true));
    }
  }

  // One visit up to the unmounted drive; the status lines.
  Lines Visit() {
    screen->OnShow(false);
    // Steps at most 10 times so a screen that never reaches WaitUntilUnmounted cannot hang the
    // test; the check that follows reports that case.
    for (int i = 0; i < 10 && screen->usbloadmode != ProgramUpdate::WaitUntilUnmounted; ++i) screen->OnThreadLoop();
    EXPECT_EQ(screen->usbloadmode, ProgramUpdate::WaitUntilUnmounted);
    return screen->lines;
  }

  testsupport::UsbDriveStandIn drive;
  ProgramUpdate* screen = nullptr;
  int savedmodel = 0;
};

TEST_F(ProgramUpdateTest, PackagesAreInstalledFromEveryFormWithTheDriveLeftAsItWas) {
  struct Case {
    const char* name;
    bool encipher;
  } cases[] = {{"vl.update.tar.gz", false}, {"vl.update.tar", true}, {"marlo.update.tar", false},
               {"vl.update(2).tar.gz", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a drive marked inserted and mounted again, because the previous case's
    // visit ran through to the unmount wait.
    drive.Pull();
    drive.inserted = drive.mounted = true;
    // The old program is written again so that each case's new content is the only way the check
    // can pass.
    Write("bin/marlokiosk", "old program");
    PutPackage(c.name, {{"bin/marlokiosk", std::string("new program from ") + c.name}, {"data/new.txt", "n"}},
               c.encipher);
    // The delivered bytes are kept so the test can show that the package on the drive is neither
    // deciphered nor removed by the install.
    const std::string asdelivered = ReadFile(drive.Path(c.name));

    const Lines lines = Visit();
    EXPECT_TRUE(screen->loaded);
    EXPECT_TRUE(Contains(lines, std::string(c.name) + " found.")) << ::testing::PrintToString(lines);
    EXPECT_EQ(lines.back(), "File Transfer(s) complete.");
    EXPECT_EQ(Read("bin/marlokiosk"), std::string("new program from ") + c.name);
    EXPECT_EQ(Read("data/new.txt"), "n");
    EXPECT_EQ(ReadFile(drive.Path(c.name)), asdelivered);
    EXPECT_EQ(ReadFile(drive.Path("help/Main.help")), "help page");
    // No ".update" folder may be left in the program root after an install.
    EXPECT_FALSE(root->Root().Exists(".update"));
  }
}

TEST_F(ProgramUpdateTest, TheFirstStandardNameWinsAndSeveralOddCopiesAreNotGuessedBetween) {
  PutPackage("marlo.update.tar.gz", {{"bin/marlokiosk", "marlo"}});
  PutPackage("vl.update.tar.gz", {{"bin/marlokiosk", "vl"}});
  Visit();
  // With both standard names on the drive, vl.update.tar.gz is the one installed, and the marlo
  // package is left on the drive unused.
  EXPECT_EQ(Read("bin/marlokiosk"), "vl");
  EXPECT_TRUE(stdfs::exists(drive.Path("marlo.update.tar.gz")));

  drive.Pull();
  drive.inserted = drive.mounted = true;
  PutPackage("vl.update(1).tar.gz", {{"bin/marlokiosk", "one"}});
  PutPackage("copy of vl.update.tar", {{"bin/marlokiosk", "two"}});
  // The name ends with the mark and has nothing after it, so it must not be listed with the odd
  // copies.
  drive.Write("old.vl.update", "not a candidate: nothing follows the mark");
  const Lines lines = Visit();
  EXPECT_FALSE(screen->loaded);
  EXPECT_TRUE(Contains(lines, "Multiple update files found, none was used:"));
  EXPECT_FALSE(Contains(lines, "old.vl.update"));
  // The program is still "vl" from the first visit, so neither odd copy was installed.
  EXPECT_EQ(Read("bin/marlokiosk"), "vl");
  EXPECT_TRUE(stdfs::exists(drive.Path("vl.update(1).tar.gz")));
  EXPECT_TRUE(stdfs::exists(drive.Path("copy of vl.update.tar")));
}

TEST_F(ProgramUpdateTest, TheScriptThePackageBringsRunsOnceAndAnOldOneNever) {
  // An old script already in the root would leave a marker file if run; the package brings no
  // script of its own.
  Write(kScript, "#!/bin/sh\ntouch \"$(dirname \"$0\")/../stale-script-ran\"\n");
  PutPackage("vl.update.tar.gz", {{"bin/other", "x"}});
  Lines lines = Visit();
  EXPECT_FALSE(Contains(lines, "Executing batch process..."));
  // The old script is removed, even though it was not run.
  EXPECT_FALSE(root->Root().Exists(kScript));
  EXPECT_FALSE(root->Root().Exists("stale-script-ran"));

  drive.Pull();
  drive.inserted = drive.mounted = true;
  PutPackage("vl.update.tar.gz", {{kScript, "#!/bin/sh\necho ran >> \"$(dirname \"$0\")/../script-ran\"\n"}});
  lines = Visit();
  EXPECT_TRUE(Contains(lines, "Executing batch process..."));
  // The script appends one line per run, so exactly one "ran" line proves it ran once.
  EXPECT_EQ(Read("script-ran"), "ran\n");
  EXPECT_FALSE(root->Root().Exists(kScript));
}

TEST_F(ProgramUpdateTest, AFailureAfterTheCheckPutsTheOldProgramBack) {
  Write("data/kept.txt", "old data");
  // The package replaces a file, changes data, adds a file and brings a script that exits with
  // status 3.
  PutPackage("vl.update.tar.gz", {{"bin/marlokiosk", "new program"},
                                  {"data/kept.txt", "new data"},
                                  {"data/added.txt", "added"},
                                  {kScript, "#!/bin/sh\nexit 3\n"}});
  const Lines lines = Visit();
  EXPECT_FALSE(screen->loaded);
  EXPECT_TRUE(Contains(lines, "The update script failed; the program is unchanged."));
  EXPECT_TRUE(Contains(lines, "No valid program update was found..."));
  EXPECT_EQ(Read("bin/marlokiosk"), "old program");
  EXPECT_EQ(Read("data/kept.txt"), "old data");
  // The added file is gone too, so the rollback covers files that were new as well as files that
  // were replaced.
  EXPECT_FALSE(root->Root().Exists("data/added.txt"));
  EXPECT_FALSE(root->Root().Exists(kScript));
}

TEST_F(ProgramUpdateTest, PackagesThatFailTheirChecksChangeNothing) {
  // A sibling of the root with the process id in its name, so the check for escaped files cannot
  // collide with another run.
  const std::string outside = root->Root().Path("../outside-" + std::to_string(getpid()));
  struct Case {
    const char* what;
    const char* python;  // builds the package at argv[1]
    const char* line;
  } cases[] = {
      {"cut short",
       "import tarfile,io,sys\nb=io.BytesIO()\nt=tarfile.open(fileobj=b,mode='w:gz')\n"
       "import os\nd=os.urandom(50000)\ni=tarfile.TarInfo('bin/marlokiosk'); i.size=len(d); t.addfile(i,io.BytesIO(d)); t.close()\n"
       "open(sys.argv[1],'wb').write(b.getvalue()[:300])\n",
       "vl.update.tar.gz is damaged."},
      {"climbs out",
       "import tarfile,io,sys\nt=tarfile.open(sys.argv[1],'w:gz')\n"
       "for n in ['bin/marlokiosk','../escaped']:\n i=tarfile.TarInfo(n); i.size=3; t.addfile(i,io.BytesIO(b'new'))\n",
       "vl.update.tar.gz holds files outside its folder."},
      {"links out",
       "import tarfile,io,sys\nt=tarfile.open(sys.argv[1],'w:gz')\n"
       "i=tarfile.TarInfo('bin/marlokiosk'); i.size=3; t.addfile(i,io.BytesIO(b'new'))\n"
       "l=tarfile.TarInfo('data/etc'); l.type=tarfile.SYMTYPE; l.linkname='/etc'; t.addfile(l)\n",
       "vl.update.tar.gz holds links that lead outside its folder."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const testsupport::TempFolder scripts("py");
    std::ofstream(scripts.path + "/make.py") << c.python;
    // The Python program writes the package straight to the drive, overwriting the previous case's
    // package of the same name.
    ASSERT_EQ(0, std::system(("python3 " + scripts.path + "/make.py '" + drive.Path("vl.update.tar.gz") + "'").c_str()));
    const Lines lines = Visit();
    EXPECT_FALSE(screen->loaded);
    EXPECT_TRUE(Contains(lines, c.line)) << ::testing::PrintToString(lines);
    EXPECT_EQ(Read("bin/marlokiosk"), "old program");
    // The link entry must not be created, and no file may appear outside the root.
    EXPECT_FALSE(root->Root().Exists("data/etc"));
    EXPECT_FALSE(stdfs::exists(outside));
  }
}

TEST_F(ProgramUpdateTest, TheT360TakesOnlyPackagesMadeForIt) {
  // On this model, a package installs only if it holds a "t360enabled" file at its top level, as
  // the second half shows.
  DideveRid::hwver = Zrt360;
  PutPackage("vl.update.tar.gz", {{"bin/marlokiosk", "new program"}});
  Lines lines = Visit();
  EXPECT_TRUE(Contains(lines, "This update is not compatible with the t360 tablets."));
  EXPECT_EQ(Read("bin/marlokiosk"), "old program");

  PutPackage("vl.update.tar.gz", {{"bin/marlokiosk", "new program"}, {"t360enabled", ""}});
  lines = Visit();
  EXPECT_TRUE(screen->loaded);
  EXPECT_EQ(Read("bin/marlokiosk"), "new program");
}

TEST_F(ProgramUpdateTest, OnlyAnInstalledUpdateEndsTheProgram) {
  Visit();  // an empty drive
  screen->OnThreadLoop();  // unmounted: asks for a drive with the update
  screen->OnThreadLoop();
  // After the prompt with nothing installed, the screen finishes without shutting the application
  // down.
  EXPECT_EQ(screen->usbloadmode, ProgramUpdate::Finished);
  EXPECT_FALSE(Glob::app->IsShutdown());
  EXPECT_EQ(screen->lines.back(), "Please copy the latest \"vl.update.tar.gz\" file to the USB and try again.");

  drive.inserted = drive.mounted = true;
  PutPackage("vl.update.tar.gz", {{"bin/marlokiosk", "new program"}});
  Visit();
  // The step after an install shows the restart line; the next one finishes and shuts the
  // application down.
  screen->OnThreadLoop();
  EXPECT_EQ(screen->lines.back(), "System is being restarted....");
  screen->OnThreadLoop();
  EXPECT_EQ(screen->usbloadmode, ProgramUpdate::Finished);
  EXPECT_TRUE(Glob::app->IsShutdown());
}

TEST_F(ProgramUpdateTest, ReloadTakesEachArchiveOnlyIntoItsOwnLibrary) {
  // In ArchiveMode the screen loads library archives, each only into its own userdata folder,
  // instead of a program package.
  Glob::ifmgr->currentmode = ArchiveMode;
  Write("userdata/patterns/Flowers/old.vlp", "kept");
  Write("userdata/patterns/Flowers/rose.vlp", "old rose");
  const std::string python =
      "import tarfile,io,sys\n"
      "def add(t,n,d=b'x'):\n i=tarfile.TarInfo(n); i.size=len(d); t.addfile(i,io.BytesIO(d))\n"
      "t=tarfile.open(sys.argv[1]+'/patterns.tar.gz','w:gz')\n"
      "add(t,'userdata/patterns/Flowers/rose.vlp',b'new rose'); add(t,'conf/x',b'conf')\n"
      "t.close()\n"
      "t=tarfile.open(sys.argv[1]+'/blocks.tar.gz','w:gz'); add(t,'userdata/blocks/Stars/star.vlb'); t.close()\n"
      "t=tarfile.open(sys.argv[1]+'/quilts.tar.gz','w:gz')\n"
      "add(t,'userdata/quilts/Mine/q.vlq'); add(t,'userdata/quilts/../../x')\n"
      "t.close()\n";
  const testsupport::TempFolder scripts("py");
  std::ofstream(scripts.path + "/make.py") << python;
  ASSERT_EQ(0, std::system(("python3 " + scripts.path + "/make.py '" + drive.Path("") + "'").c_str()));

  const Lines lines = Visit();
  // The quilts archive is refused as a whole, and blocks load with no line of their own; the
  // pattern archive still loads, without its conf entry.
  EXPECT_EQ(lines, (Lines{"Waiting for USB Drive...", "Loading pattern archive...", "Loading quilt archive...",
                          "quilts.tar.gz holds files outside its folder.", "File Transfer(s) complete."}));
  EXPECT_EQ(Read("userdata/patterns/Flowers/rose.vlp"), "new rose");
  // The existing pattern is kept, so loading an archive adds and replaces files but does not empty
  // the library first.
  EXPECT_EQ(Read("userdata/patterns/Flowers/old.vlp"), "kept");
  EXPECT_EQ(Read("userdata/blocks/Stars/star.vlb"), "x");
  EXPECT_FALSE(root->Root().Exists("conf/x"));
  EXPECT_FALSE(root->Root().Exists("userdata/quilts/Mine/q.vlq"));

  screen->OnThreadLoop();
  screen->OnThreadLoop();
  // A reload ends at the remove prompt rather than shutting down.
  EXPECT_EQ(screen->usbloadmode, ProgramUpdate::RemovePrompt);
  EXPECT_FALSE(Glob::app->IsShutdown());
}

TEST_F(ProgramUpdateTest, ReloadWithOnlyBlocksFindsNoPatternsOrQuilts) {
  Glob::ifmgr->currentmode = ArchiveMode;
  PutPackage("vl.update.tar.gz", {{"bin/marlokiosk", "new program"}});
  const testsupport::TempFolder library("lib");
  std::ofstream(library.path + "/star.vlb") << "star";
  // --transform prefixes the stored name with userdata/blocks/Stars/, so the archive holds a block
  // in the blocks library.
  ASSERT_EQ(0, std::system(("tar -C '" + library.path + "' --transform 's,^,userdata/blocks/Stars/,' -czf '" +
                            drive.Path("blocks.tar.gz") + "' star.vlb").c_str()));
  const Lines lines = Visit();
  EXPECT_EQ(lines.back(), "No Patterns or Quilts were found...");
  EXPECT_EQ(Read("userdata/blocks/Stars/star.vlb"), "star");
  // The program package on the drive is ignored in ArchiveMode, so the old program stays.
  EXPECT_EQ(Read("bin/marlokiosk"), "old program");
}

}  // namespace
