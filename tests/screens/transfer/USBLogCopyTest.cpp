/*
 * Drives the USBLogCopy export screen through its modes and checks what lands on the drive, what
 * the screen prints and where Back leads. The fixture shows the main menu, marks the drive mounted
 * and writes a small library. Export shows the screen with an argument and steps OnThreadLoop
 * until the screen reaches WaitUntilUnmounted, then returns its lines. Archives are checked by
 * listing them with tar or reading them with python3, both run through std::system into temporary
 * files. The program mode and the scripted dialog answers are process-wide, so TearDown resets
 * them before the fixture stops the app.
 */
#include "screens/transfer/USBLogCopy.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/ScriptedAnswers.h"
#include "model/QuiltManager.h"
#include "support/AppFixture.h"
#include "support/FileSizeLimit.h"
#include "support/FileTree.h"
#include "support/UsbDrive.h"

namespace {

using gui::widgets::ScriptedAnswers;
using Lines = std::vector<std::string>;
using Argv = std::vector<std::string>;
namespace stdfs = std::filesystem;

using testsupport::ReadFile;

// Member names of a gzip tar archive, as tar lists them.
std::set<std::string> TarMembers(const std::string& archive) {
  // The process id keeps the listing file apart from those of other test processes running at the
  // same time; the archive path is wrapped in single quotes, so it must not contain one.
  const std::string listing = "/tmp/h-usb-tar-" + std::to_string(getpid());
  // A failing tar only marks the test failed; the listing is still read, and the set comes back
  // empty if tar wrote nothing.
  EXPECT_EQ(0, std::system(("tar -tzf '" + archive + "' > " + listing).c_str()));
  std::set<std::string> names;
  std::istringstream in(ReadFile(listing));
  // tar lists directories with a trailing slash, which is why tests look for names such as
  // userdata/quilts/.
  for (std::string line; std::getline(in, line);) names.insert(line);
  stdfs::remove(listing);
  return names;
}

// Runs a Python script (python3 of the system, with its tarfile and
// Cryptodome) and gives what it printed.
std::string Python(const std::string& script) {
  const testsupport::TempFolder folder("py");
  std::ofstream(folder.path + "/s.py") << script;
  // Only stdout is captured; a nonzero exit fails the test, but whatever was printed is still
  // returned.
  EXPECT_EQ(0, std::system(("/usr/bin/python3 " + folder.path + "/s.py > " + folder.path + "/out").c_str()));
  return ReadFile(folder.path + "/out");
}

// The export screen over the main menu, a drive in the stand-in already
// mounted, and a small library.
class USBLogCopyTest : public testsupport::GuiAppFixture {
 protected:
  void SetUp() override {
    GuiAppFixture::SetUp();
    // A fresh QuiltManager for each test, since Glob::qmgr is process-wide and StopApp resets it.
    Glob::qmgr.reset(new QuiltManager);
    ASSERT_TRUE(Glob::ifmgr->ShowScreen("MainMenu"));
    // The pointer is fetched once; the tests rely on later ShowScreen calls reusing this same
    // instance, so its fields stay readable through screen.
    screen = dynamic_cast<USBLogCopy*>(Glob::ifmgr->GetScreen("USBLogCopy").get());
    ASSERT_NE(screen, nullptr);
    // An export first waits for a mounted drive; marking it mounted up front lets Export run
    // straight through.
    drive.mounted = true;
    Write("userdata/patterns/Flowers/rose.vlp", "rose");
    Write("userdata/blocks/Stars/star.vlb", "star");
    Write("userdata/quilts/Mine/q.vlq", "quilt");
    Write("log/marlo.log", "log");
  }
  void TearDown() override {
    ScriptedAnswers::Clear();
    // Tests switch to archive, screenshot and other modes; putting NormalMode back keeps the next
    // test from starting in one of them.
    Glob::ifmgr->currentmode = NormalMode;
    GuiAppFixture::TearDown();
  }

  void Write(const std::string& relative, const std::string& content) { root->Root().Write(relative, content); }
  // Shows the screen and runs it until the drive is unmounted again.
  Lines Export(const std::string& argument = "") {
    Glob::ifmgr->ShowScreen("USBLogCopy", argument);
    // At most ten passes of the screen's loop, so a screen that never reaches WaitUntilUnmounted
    // fails the expectation below instead of hanging the test.
    for (int i = 0; i < 10 && screen->usbloadmode != USBLogCopy::WaitUntilUnmounted; ++i) screen->OnThreadLoop();
    EXPECT_EQ(screen->usbloadmode, USBLogCopy::WaitUntilUnmounted);
    // The lines are returned by value, so later passes of the screen do not change what the caller
    // holds.
    return screen->lines;
  }
  std::string Shown() { return Glob::ifmgr->activescreen->GetName(); }

  testsupport::UsbDriveStandIn drive;
  USBLogCopy* screen = nullptr;
};

TEST_F(USBLogCopyTest, ListingsNameEveryCatalogAndFileWithItsSize) {
  const std::string lib = root->Path("userdata/patterns");
  // Work In Progress and Recycle Bin break alphabetical order: Work In Progress is expected first
  // and Recycle Bin last.
  Write("userdata/patterns/Recycle Bin/gone.vlp", "12345");
  Write("userdata/patterns/Work In Progress/wip.vlp", "1");
  Write("userdata/patterns/b catalog/b.vlp", "12");
  // A hidden file inside a catalog is still listed, while the hidden catalog .secret and the loose
  // top-level file are left out.
  Write("userdata/patterns/b catalog/.hidden", "123");
  Write("userdata/patterns/b catalog/sub/x.vlp", "1");
  // 3 * 1048576 / 2 = 1572864 bytes; sizes are divided by 1048576, so this catalog prints as 1.500
  // Megabytes.
  Write("userdata/patterns/A big/big.vlp", std::string(3 * 1048576 / 2, 'x'));
  Write("userdata/patterns/.secret/s.vlp", "1");
  Write("userdata/patterns/loose.vlp", "1");
  // An empty catalog still gets its heading and a zero size.
  stdfs::create_directories(lib + "/Empty");
  struct stat sub;
  ASSERT_EQ(0, stat((lib + "/b catalog/sub").c_str(), &sub));
  // The subdirectory is listed with the size stat gives for a directory, which depends on the
  // filesystem, so the expected text takes it from stat.
  const long subsize = long(sub.st_size);
  char expected[2000];
  // The other catalogs sort alphabetically without regard to case (A big, b catalog, Empty,
  // Flowers); a catalog under 0.0005 Megabytes prints as 0.000, yet all its bytes still count
  // toward the library total.
  snprintf(expected, sizeof expected,
           "PATTERN LIBRARY\n"
           "\nWork In Progress\n  wip.vlp  [1 bytes]\nCATALOG SIZE: 0.000 Megabytes\n"
           "\nA big\n  big.vlp  [1572864 bytes]\nCATALOG SIZE: 1.500 Megabytes\n"
           "\nb catalog\n  .hidden  [3 bytes]\n  b.vlp  [2 bytes]\n  sub  [%ld bytes]\nCATALOG SIZE: %.3f Megabytes\n"
           "\nEmpty\nCATALOG SIZE: 0.000 Megabytes\n"
           "\nFlowers\n  rose.vlp  [4 bytes]\nCATALOG SIZE: 0.000 Megabytes\n"
           "\nRecycle Bin\n  gone.vlp  [5 bytes]\nCATALOG SIZE: 0.000 Megabytes\n"
           "\nLIBRARY SIZE: %.3f Megabytes\n",
           subsize, (5 + subsize) / 1048576.0, (1 + 1572864 + 5 + subsize + 4 + 5) / 1048576.0);
  EXPECT_EQ(libraryexport::Listing(lib, "PATTERN LIBRARY\n"), expected);

  // A missing library and one holding only loose files both produce this same no-catalogs text.
  const std::string none = "BLOCK LIBRARY\nNo catalogs found\n\n\nLIBRARY SIZE: 0.000 Megabytes\n";
  EXPECT_EQ(libraryexport::Listing(root->Path("userdata/missing"), "BLOCK LIBRARY\n"), none);
  Write("userdata/flat/file.vlb", "x");
  EXPECT_EQ(libraryexport::Listing(root->Path("userdata/flat"), "BLOCK LIBRARY\n"), none);
}

TEST_F(USBLogCopyTest, ArchivesKeepOddNamesWholeAndLeaveOutSearchResults) {
  // Names with blanks, quotes, a semicolon and a shell substitution must reach the archive
  // unchanged and must never run as commands; a pwned file in the root or in the working directory
  // would show that a name reached a shell.
  const std::vector<std::string> odd = {"with blanks.vlp", "it's \"quoted\".vlp", "a;b.vlp", "$(touch pwned).vlp"};
  for (const std::string& name : odd) Write("userdata/patterns/Odd Ones/" + name, name);
  Write("userdata/patterns/Search Results/found.vlp", "x");
  Write("userdata/patterns/Deep/Search Results/inner.vlp", "x");
  Glob::ifmgr->currentmode = ArchiveMode;
  const Lines lines = Export();
  EXPECT_EQ(lines.back(), "File Transfer(s) complete.");
  const std::set<std::string> members = TarMembers(drive.Path("patterns.tar.gz"));
  for (const std::string& name : odd) EXPECT_EQ(members.count("userdata/patterns/Odd Ones/" + name), 1u) << name;
  // Search Results folders are left out at any depth, not only at the top of the library.
  for (const std::string& member : members) EXPECT_EQ(member.find("Search Results"), std::string::npos) << member;
  EXPECT_TRUE(members.count("userdata/patterns/"));
  EXPECT_FALSE(stdfs::exists(root->Path("pwned")));
  EXPECT_FALSE(stdfs::exists("pwned"));
  EXPECT_EQ(TarMembers(drive.Path("quilts.tar.gz")),
            (std::set<std::string>{"userdata/quilts/", "userdata/quilts/Mine/", "userdata/quilts/Mine/q.vlq"}));
  // A second tar reader pulls the member back out, checking that the archive is readable and that
  // the file's bytes, which are its own name, came through.
  const std::string python = Python("import tarfile\nt = tarfile.open('" + drive.Path("patterns.tar.gz") +
                                    "')\nprint(t.extractfile('userdata/patterns/Odd Ones/a;b.vlp').read().decode())\n");
  EXPECT_EQ(python, "a;b.vlp\n");
}

TEST_F(USBLogCopyTest, EachModeWritesItsFilesAndGoesBackWhereItCameFrom) {
  Write("data/help/A.help", "a");
  Write("data/help/B.help", "b");
  Write("userdata/debug.tar.gz", "debug");
  Write("screenshots/snap01.png", "png1");
  Write("tmp/Shared.vlq", "shared quilt");
  // A stale file in the drive's help folder checks that the help export replaces the folder
  // instead of adding to it.
  drive.Write("help/old.txt", "stale");
  struct Case {
    const char* argument;
    ProgramMode mode;
    std::vector<std::string> files;  // on the drive afterwards
    const char* back;
    ProgramMode after;  // once the screen is left (Utilities puts an archive's mode back itself)
  } cases[] = {
      {"logs", NormalMode, {"logs.tar.gz"}, "MainMenu", NormalMode},
      {"help", NormalMode, {"help/A.help", "help/B.help", "libraries/PatternLibrary.txt",
                            "libraries/BlockLibrary.txt", "libraries/QuiltLibrary.txt"}, "MainMenu", NormalMode},
      {"debug", NormalMode, {"debug.tar.gz"}, "MainMenu", NormalMode},
      {"", ArchiveMode, {"patterns.tar.gz", "blocks.tar.gz", "quilts.tar.gz"}, "Utilities", NormalMode},
      {"", SaveScreenshotsMode, {"screenshots.tar.gz", "screenshots/snap01.png"}, "Utilities", NormalMode},
      {"", ShareQuiltMode, {"quilts/Shared.vlq"}, "SaveQuiltOrPattern", NormalMode},
      {"", RecordMode, {"patterns/Drawn.dxf"}, "SaveQuiltOrPattern", NormalMode},
  };
  // Each case starts from the main menu, sets the program mode, runs one export, then checks the
  // drive, where Back leads and the mode afterwards.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.argument) + " mode " + std::to_string(c.mode));
    ASSERT_TRUE(Glob::ifmgr->ShowScreen("MainMenu"));
    Glob::ifmgr->currentmode = c.mode;
    // Sharing takes the file name and the save kind from the current context; the file itself sits
    // in tmp.
    if (c.mode == ShareQuiltMode) {
      Glob::ifmgr->curContext->Set("filename", "Shared.vlq");
      Glob::ifmgr->curContext->Set("savemode", "quilt");
    }
    if (c.mode == RecordMode) {
      Write("Drawn.dxf", "dxf");  // the save flow has just written it
      Glob::ifmgr->curContext->Set("filename", "Drawn.dxf");
    }
    // The drive is marked mounted again before each case's export.
    drive.mounted = true;
    const Lines lines = Export(c.argument);
    EXPECT_EQ(lines.back(), "File Transfer(s) complete.");
    for (const std::string& file : c.files) EXPECT_TRUE(stdfs::exists(drive.Path(file))) << file;
    // Back leaves the screen; the checks after the loop expect the screenshot and DXF clean-up to
    // have happened by then.
    screen->BackClick(nullptr);
    EXPECT_EQ(Shown(), c.back);
    EXPECT_EQ(Glob::ifmgr->currentmode, c.after);
  }
  EXPECT_FALSE(stdfs::exists(drive.Path("help/old.txt"))) << "the help folder is made afresh";
  EXPECT_FALSE(stdfs::exists(root->Path("screenshots"))) << "copied screenshots are cleared";
  EXPECT_EQ(Glob::app->snapfileno, 1);
  EXPECT_FALSE(stdfs::exists(root->Path("Drawn.dxf"))) << "leaving removes the DXF drawings atop the root";
  EXPECT_EQ(ReadFile(drive.Path("debug.tar.gz")), "debug");
  // The log archive stores the log under its absolute path without the leading slash, as tar
  // writes absolute names.
  EXPECT_EQ(TarMembers(drive.Path("logs.tar.gz")).count(root->Path("log/marlo.log").substr(1)), 1u);
}

// Rescue in archive mode leaves the three library archives, the log archive and an enciphered
// rescue archive; the rescue archive holds those four archives and the X server log.
TEST_F(USBLogCopyTest, RescueLeavesFiveFilesAnEncipheredArchiveAndPowersOffAfterTheUnmount) {
  // A temporary system root supplies the /var/log/Xorg.0.log that rescue collects.
  testsupport::TempSysRoot sysroot;
  sysroot.Write("/var/log/Xorg.0.log", "X log");
  Glob::ifmgr->currentmode = ArchiveMode;
  const Lines lines = Export("rescue");
  EXPECT_EQ(lines, (Lines{"Waiting for USB Drive...", "Saving System Files...", "Completing Transfer...",
                          "File Transfer(s) complete."}));
  std::set<std::string> files;
  for (const auto& entry : stdfs::directory_iterator(drive.Path(""))) files.insert(entry.path().filename());
  EXPECT_EQ(files, (std::set<std::string>{"patterns.tar.gz", "blocks.tar.gz", "quilts.tar.gz", "logs.tar.gz",
                                          "rescue.tar.gz"}));
  // The script skips a header whose length it reads from the file, deciphers the rest in 1024-byte
  // pieces with Blowfish in CFB mode and a zero IV, and prints the sorted base names of the tar
  // members.
  const std::string names = Python(
      "import io, tarfile\nfrom Cryptodome.Cipher import Blowfish\n"
      "d = open('" + drive.Path("rescue.tar.gz") + "', 'rb').read()\n"
      "n = int.from_bytes(d[16:20], 'little')\nbody = d[20 + n:]\n"
      "plain = b''.join(Blowfish.new(b'KWZTRMBHE740', Blowfish.MODE_CFB, iv=bytes(8), segment_size=64)"
      ".decrypt(body[i:i + 1024]) for i in range(0, len(body), 1024))\n"
      "t = tarfile.open(fileobj=io.BytesIO(plain))\n"
      "print('\\n'.join(sorted(m.name.rsplit('/', 1)[-1] for m in t.getmembers())))\n");
  EXPECT_EQ(names, "Xorg.0.log\nblocks.tar.gz\nlogs.tar.gz\npatterns.tar.gz\nquilts.tar.gz\n");

  screen->OnThreadLoop();  // unmounts
  screen->OnThreadLoop();  // asks for the power-off
  const auto runs = drive.runs;
  const auto poweroff = std::find(runs.begin(), runs.end(), Argv{"/sbin/shutdown", "-hF", "now"});
  ASSERT_NE(poweroff, runs.end());
  // The recorded runs are searched in order, so the umount must come before the power-off command.
  const auto umount = std::find_if(runs.begin(), runs.end(), [](const Argv& a) { return a[0] == "/bin/umount"; });
  EXPECT_LT(umount - runs.begin(), poweroff - runs.begin());
}

TEST_F(USBLogCopyTest, AFailedCopyIsReportedAndTheScreenshotsAreKept) {
  // 20000 bytes against the 4000-byte limit below, so copying this screenshot must fail.
  Write("screenshots/snap01.png", std::string(20000, 'p'));
  Glob::ifmgr->currentmode = SaveScreenshotsMode;
  Lines lines;
  {
    ScopedFileSizeLimit limit(4000);
    lines = Export();
  }
  EXPECT_EQ(lines.back(), "File Transfer Error");
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "File Transfer(s) complete."), 0);
  // After a failed copy the screenshots stay in the root.
  EXPECT_TRUE(stdfs::exists(root->Path("screenshots/snap01.png")));

  // Leaving after a failure asks whether to clear the screenshots; answering No keeps them.
  ScriptedAnswers::Script("ClearScreenshots", "No");
  screen->BackClick(nullptr);
  EXPECT_TRUE(stdfs::exists(root->Path("screenshots/snap01.png"))) << "\"No\" keeps them";
  EXPECT_EQ(Shown(), "Utilities");
}

TEST_F(USBLogCopyTest, SharedFileNamesThatLeaveTheirFolderAreRefused) {
  Write("conf/secret.vlq", "secret");
  Write("tmp/.hidden.vlq", "hidden");
  // A name that climbs out of the folder, a hidden name, an empty name and one with a slash must
  // each end in a transfer error and copy nothing.
  for (const char* name : {"../conf/secret.vlq", ".hidden.vlq", "", "a/b.vlq"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(Glob::ifmgr->ShowScreen("MainMenu"));
    Glob::ifmgr->currentmode = ShareQuiltMode;
    Glob::ifmgr->curContext->Set("filename", name);
    Glob::ifmgr->curContext->Set("savemode", "quilt");
    drive.mounted = true;
    EXPECT_EQ(Export().back(), "File Transfer Error");
    EXPECT_FALSE(stdfs::exists(drive.Path("quilts/secret.vlq")));
    EXPECT_FALSE(stdfs::exists(drive.Path("quilts/.hidden.vlq")));
  }
}

// Rescue is chosen from the argument in archive mode, but archive mode overrides logs; logs in
// normal mode picks Log, and an empty argument in normal mode picks no mode.
TEST_F(USBLogCopyTest, TheModeComesFromTheArgumentOrTheProgramMode) {
  struct Case {
    const char* argument;
    ProgramMode mode;
    USBLogCopy::Mode chosen;
    const char* title;
  } cases[] = {
      {"rescue", ArchiveMode, USBLogCopy::Rescue, "Copy System Files to the USB Drive"},
      {"logs", ArchiveMode, USBLogCopy::Archive, "Archive Libraries onto USB Drive"},
      {"logs", NormalMode, USBLogCopy::Log, "Copy Log Files to the USB Drive"},
      {"", NormalMode, USBLogCopy::NoMode, "Copy Log Files to the USB Drive"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argument);
    Glob::ifmgr->currentmode = c.mode;
    Glob::ifmgr->ShowScreen("USBLogCopy", c.argument);
    EXPECT_EQ(screen->ChosenMode(), c.chosen);
    EXPECT_EQ(screen->GetTextWidget("USBLogCopy.title.label"), c.title) << "no mode keeps the last title";
    EXPECT_EQ(screen->lines, Lines{"Waiting for USB Drive..."});
  }
  // With no mode nothing is copied, yet the export still reports completion; this runs the last
  // case's screen to its end.
  EXPECT_EQ(Export(), (Lines{"Waiting for USB Drive...", "Completing Transfer...", "File Transfer(s) complete."}));
}

}  // namespace
