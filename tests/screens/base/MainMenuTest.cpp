/*
 * Tests the main menu's housekeeping, run whenever the menu is shown, on a throw-away program
 * root. That housekeeping renames autosaved quilts, merges old catalog folders, removes an empty
 * work-in-progress folder and warns of a full recycle bin. The tests also cover the motor buttons,
 * the navigation from each button, the mouse search and the quarter turn of an SDL surface. Each
 * notice the menu raises takes one scripted answer, so `NoticesShown` counts the notices by
 * counting the answers that were used up.
 */
#include "screens/base/MainMenu.h"

#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/Button.h"
#include "gui/widgets/ScriptedAnswers.h"
#include "model/QuiltManager.h"
#include "motion/MicroComm.h"
#include "support/AppFixture.h"
#include "support/Library.h"

namespace {

using gui::widgets::ScriptedAnswers;
using testsupport::kWip;
typedef std::vector<std::string> Args;

// The start of a quilt file up to and past its work-in-progress flag (byte
// 10 of the extended information), which starts as '-'.
std::string QuiltWithWipFlag(const std::string& name) {
  // The 16-byte header string is followed by the name's length in two bytes, low byte first; the
  // cast keeps this right only for names under 256 characters.
  std::string bytes = "MarloV1         ";
  bytes += char(name.size()) + std::string(1, '\0') + name;
  bytes += std::string("\x04\0", 2) + "desc";
  // Ten zero bytes sit before the flag, so the '-' is byte 10 of the extended information, and
  // twenty zero bytes follow it so the file does not end at the flag.
  return bytes + std::string(10, '\0') + "-" + std::string(20, '\0');
}

char WipFlag(const std::string& content, const std::string& name) {
  // The offset retraces `QuiltWithWipFlag`: for "Quilt 3" it is 16 + 2 + 7 + 2 + 4 + 10 = 41. `at`
  // throws if the file is shorter than that.
  return content.at(16 + 2 + name.size() + 2 + 4 + 10);
}

// The main menu with its housekeeping run on a throw-away program root, the
// motion link present but not connected.
class MainMenuTest : public testsupport::GuiAppFixture {
 protected:
  void SetUp() override {
    GuiAppFixture::SetUp();
    sysroot.reset(new testsupport::TempSysRoot);
    Glob::qmgr.reset(new QuiltManager);
    // The object is not kept here; from here on the tests reach the link through `Glob::micro`.
    new MicroComm;
    Glob::micro->connected = false;
    menu = dynamic_cast<MainMenu*>(Glob::ifmgr->GetScreen("MainMenu").get());
    ASSERT_NE(menu, nullptr);
  }
  void TearDown() override {
    ScriptedAnswers::Clear();
    GuiAppFixture::TearDown();
  }

  void Write(const std::string& relative, const std::string& content = "x") { root->Root().Write(relative, content); }
  bool Exists(const std::string& relative) { return root->Root().Exists(relative); }
  // Scripts `count` notices, runs the housekeeping and answers how many of
  // them it showed.
  int NoticesShown(int count) {
    // Each notice consumes one scripted "Continue". Scripting more answers than the expected
    // number of notices lets a test prove that no extra notice was raised.
    for (int i = 0; i < count; ++i) ScriptedAnswers::Script("MBRenameLastQuilt", "Continue");
    EXPECT_TRUE(menu->OnShow(false));
    int left = 0;
    std::string answer;
    while (ScriptedAnswers::Take("MBRenameLastQuilt", &answer)) ++left;
    return count - left;
  }

  std::unique_ptr<testsupport::TempSysRoot> sysroot;
  MainMenu* menu = nullptr;
};

TEST_F(MainMenuTest, AutosavedQuiltTakesItsNameBackAndIsFlagged) {
  const std::string quilt = QuiltWithWipFlag("Quilt 3");
  Write(kWip + "Quilt 3 (IN PROGRESS).vlq", quilt);
  testing::internal::CaptureStdout();
  // Two answers but only one used: a rename raises exactly one notice.
  EXPECT_EQ(NoticesShown(2), 1);
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_FALSE(Exists(kWip + "Quilt 3 (IN PROGRESS).vlq"));
  ASSERT_TRUE(Exists(kWip + "Quilt 3.vlq"));
  // The rename also rewrites the content, turning the flag from '-' into 'W'.
  EXPECT_EQ(WipFlag(root->Root().Read(kWip + "Quilt 3.vlq"), "Quilt 3"), 'W');
  // The rename is checked in the program's output as well as on disk.
  EXPECT_NE(log.find("fs::rename(userdata/quilts/Work In Progress/Quilt 3 (IN PROGRESS).vlq, "
                     "userdata/quilts/Work In Progress/Quilt 3.vlq)"),
            std::string::npos);
}

TEST_F(MainMenuTest, OtherSingleFilesKeepTheirNames) {
  // None of these names is a stem ending in " (IN PROGRESS)" followed by one extension: one has no
  // extension, one lacks the full marker, and one has the marker before ".vlq" rather than before
  // its last extension.
  const char* names[] = {"Quilt 3.vlq", "Quilt 3 (IN PROGRESS)", "PROGRESS).vlq", "A (IN PROGRESS).vlq.bak"};
  for (const char* name : names) {
    Write(kWip + name, QuiltWithWipFlag("q"));
    EXPECT_EQ(NoticesShown(1), 0) << name;
    EXPECT_TRUE(Exists(kWip + name)) << name;
    EXPECT_EQ(WipFlag(root->Root().Read(kWip + name), "q"), '-') << name;
    // Each file is removed so that the next name is the only file in the folder.
    std::filesystem::remove(root->Path(kWip + name));
  }
}

TEST_F(MainMenuTest, AnAutosaveWithAnotherExtensionBecomesAQuiltFile) {
  Write(kWip + "Star (IN PROGRESS).bak", QuiltWithWipFlag("Star"));
  EXPECT_EQ(NoticesShown(1), 1);
  EXPECT_TRUE(Exists(kWip + "Star.vlq"));
}

// A rename the file system refuses leaves the file as it was and tells the
// operator nothing about a rename.
TEST_F(MainMenuTest, FailedRenameNeitherFlagsNorTells) {
  const std::string oldname = kWip + "Quilt 3 (IN PROGRESS).vlq";
  Write(oldname, QuiltWithWipFlag("Quilt 3"));
  const std::string folder = root->Path(kWip);
  // A read-only folder stops renames for an ordinary user. For a privileged user, the append-only
  // flag below is tried as well.
  chmod(folder.c_str(), 0555);
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  int flags = 0;
  // The comma operator adds the flag to the value that was read, and then writes it back.
  // `appendonly` is true only if both ioctl calls succeeded.
  const bool appendonly = fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 &&
                          (flags |= FS_APPEND_FL, ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
  const std::string probe = root->Path(oldname), moved = probe + ".probe";
  // The probe renames the file away and back; if either step goes through, the file system does
  // not refuse renames and the test is skipped.
  const bool refused = ::rename(probe.c_str(), moved.c_str()) != 0 || ::rename(moved.c_str(), probe.c_str()) != 0;
  int shown = -1;
  if (refused) shown = NoticesShown(1);
  // Permissions and flags are restored before any skip or expectation, so that the temporary root
  // can still be removed.
  if (appendonly) {
    flags &= ~FS_APPEND_FL;
    ioctl(fd, FS_IOC_SETFLAGS, &flags);
  }
  if (fd >= 0) close(fd);
  chmod(folder.c_str(), 0755);
  if (!refused) GTEST_SKIP() << "this file system lets every rename through";

  EXPECT_EQ(shown, 0);
  EXPECT_FALSE(Exists(kWip + "Quilt 3.vlq"));
  EXPECT_EQ(WipFlag(root->Root().Read(oldname), "Quilt 3"), '-');
}

TEST_F(MainMenuTest, BothOldCatalogsAreMergedIntoWorkInProgress) {
  // The two old catalog folders, one with a name that starts with byte 0x01, are each given one
  // quilt.
  Write("userdata/quilts/\x01Last Quilt/a.vlq");
  Write("userdata/quilts/Last Quilt/b.vlq");
  // Two notices of the move, then one of the two files found.
  EXPECT_EQ(NoticesShown(4), 3);
  // Both old folders are gone after the merge, not just emptied.
  EXPECT_FALSE(Exists("userdata/quilts/\x01Last Quilt"));
  EXPECT_FALSE(Exists("userdata/quilts/Last Quilt"));
  EXPECT_TRUE(Exists(kWip + "a.vlq"));
  EXPECT_TRUE(Exists(kWip + "b.vlq"));
}

// An old catalog that cannot be moved whole is kept with its quilts.
TEST_F(MainMenuTest, OldCatalogStaysWhenItsFilesCannotBeMoved) {
  // A plain file takes the folder's path, so nothing can be moved into it.
  Write("userdata/quilts/Work In Progress", "a file where the folder belongs");
  Write("userdata/quilts/Last Quilt/b.vlq", "quilt");
  // Two answers are scripted but none is used: a failed merge raises no notice at all.
  EXPECT_EQ(NoticesShown(2), 0);
  EXPECT_EQ(root->Root().Read("userdata/quilts/Last Quilt/b.vlq"), "quilt");
}

TEST_F(MainMenuTest, EmptyWorkInProgressIsRemoved) {
  // The folder is created with nothing in it; the housekeeping must remove it and raise no notice.
  std::filesystem::create_directories(root->Path(kWip));
  EXPECT_EQ(NoticesShown(1), 0);
  EXPECT_FALSE(Exists(kWip));
}

TEST_F(MainMenuTest, RecycleBinIsFullFromTwentyEntriesCountingSubfolders) {
  const std::string bin = "userdata/quilts/Recycle Bin/";
  // 17 files, plus the folder "old" and its file, make 19 entries: one below the limit.
  for (int i = 0; i < 17; ++i) Write(bin + "q" + std::to_string(i) + ".vlq");
  Write(bin + "old/inner.vlq");  // a folder and its file: 19 entries
  EXPECT_EQ(NoticesShown(1), 0);
  // A second file inside "old" makes 20 entries, which brings the one notice.
  Write(bin + "old/second.vlq");
  EXPECT_EQ(NoticesShown(1), 1);
}

TEST_F(MainMenuTest, MotorButtonsExplainThemselvesWithoutMotors) {
  // Zero answers are scripted; this call only runs `OnShow`, so the buttons are set up.
  NoticesShown(0);
  for (const char* name : {"MainMenu.patterndesigner.but", "MainMenu.manualmode.but"}) {
    gui::widgets::Button* b = dynamic_cast<gui::widgets::Button*>(menu->FindChildWidget(name));
    ASSERT_NE(b, nullptr) << name;
    EXPECT_TRUE(b->IsDisabled()) << name;
  }
  // The buttons' state follows the link at each show, so connecting and showing again enables
  // them.
  Glob::micro->connected = true;
  NoticesShown(0);
  EXPECT_FALSE(dynamic_cast<gui::widgets::Button*>(menu->FindChildWidget("MainMenu.manualmode.but"))->IsDisabled());
}

TEST_F(MainMenuTest, ButtonsLeadToTheirScreens) {
  struct {
    // Each case names a click handler, the scripted answer (if any), and the screen, arguments and
    // program mode expected after the click.
    bool (MainMenu::*click)(gui::widgets::Button*);
    std::string answer;  // of the load-or-synchronize question
    std::string screen;
    Args args;
    ProgramMode mode;
  } cases[] = {
      {&MainMenu::DSQuiltClick, "", "DSQuilt", {}, NormalMode},
      {&MainMenu::DSPatternClick, "Load", "USBLoad", {}, PreviewMode},
      {&MainMenu::DSPatternClick, "Sync", "SynchronizeType", {}, PreviewMode},
      {&MainMenu::PatternDesignerClick, "", "Record", {}, RecordMode},
      {&MainMenu::UtilitiesClick, "", "Utilities", {}, PreviewMode},
      {&MainMenu::SystemClick, "", "System", {}, NormalMode},  // the System menu's own mode
      {&MainMenu::SewExistingPantographClick, "", "Selector", {"Quilt", "Select"}, PreviewMode},
      {&MainMenu::StartNewPantographClick, "", "BlockEnterRect", {"Pantograph"}, PantographMode},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(Glob::ifmgr->ShowScreen("MainMenu"));
    // Every click starts from PreviewMode, so the cases that expect PreviewMode show that the
    // click leaves the mode alone.
    Glob::ifmgr->currentmode = PreviewMode;
    if (!c.answer.empty()) ScriptedAnswers::Script("MBLoadSyncPatterns", c.answer);
    // The handlers are called with no button, as the cases expect them to work without one.
    EXPECT_TRUE((menu->*c.click)(nullptr));
    const auto target = Glob::ifmgr->activescreen;
    ASSERT_NE(target, nullptr) << c.screen;
    EXPECT_EQ(target->GetName(), c.screen);
    EXPECT_TRUE(target->isActive()) << c.screen;
    EXPECT_EQ(target->GetArgs(), c.args) << c.screen;
    EXPECT_EQ(Glob::ifmgr->currentmode, c.mode) << c.screen;
  }
  ASSERT_TRUE(Glob::ifmgr->ShowScreen("MainMenu"));
  // Cancelling the load-or-synchronize question leaves the menu as the active screen.
  ScriptedAnswers::Script("MBLoadSyncPatterns", "Cancel");
  menu->DSPatternClick(nullptr);
  EXPECT_TRUE(menu->isActive());
}

TEST_F(MainMenuTest, ShowingTheMenuClearsTheNavigationStack) {
  ASSERT_TRUE(Glob::ifmgr->ShowScreen("MainMenu"));
  ASSERT_TRUE(Glob::ifmgr->ShowScreen("Utilities"));
  ASSERT_TRUE(Glob::ifmgr->ShowScreen("System"));
  ASSERT_TRUE(Glob::ifmgr->ShowScreen("MainMenu"));
  // Three screens were stacked before the menu was shown again, and only one level is left.
  EXPECT_EQ(Glob::ifmgr->GetContextDepth(), 1u);
}

TEST_F(MainMenuTest, MouseIsFoundByProductOrInputName) {
  Glob::app->SetStr("mousename", "Pointer 9");
  menu->OnShow(false);
  menu->OnThreadLoop();
  // No device file exists yet, so the mouse is not found and the cursor is turned off.
  EXPECT_FALSE(Glob::app->MouseFound);
  EXPECT_FALSE(menu->showcursor);
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);

  const struct {
    std::string file, content;
  } devices[] = {{"/sys/class/usb_device/usbdev1.4/device/product", "Pointer 9\nrest"},
                 {"/dev/input/by-id/Pointer 9", ""}};
  for (const auto& d : devices) {
    sysroot->Write(d.file, d.content);
    // `testmouse` is set before each tick that must look for the mouse again.
    menu->testmouse = true;
    menu->OnThreadLoop();
    EXPECT_TRUE(Glob::app->MouseFound) << d.file;
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE) << d.file;
    // Both trees are removed so that each location is tested on its own.
    std::filesystem::remove_all(sysroot->path + "/sys");
    std::filesystem::remove_all(sysroot->path + "/dev");
  }
  // With "cursor" set to 1, the cursor stays enabled even though no mouse is found.
  Glob::app->SetInt("cursor", 1);
  menu->testmouse = true;
  menu->OnThreadLoop();
  EXPECT_FALSE(Glob::app->MouseFound);
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
}

TEST(SDLRotate90Test, TurnsAQuarterClockwiseOnlyWhole32BitPixels) {
  SDL_Surface* source = SDL_CreateRGBSurface(SDL_SWSURFACE, 3, 2, 32, 0xFF000000, 0xFF0000, 0xFF00, 0xFF);
  ASSERT_NE(source, nullptr);
  Uint32* p = static_cast<Uint32*>(source->pixels);
  // `pitch` is in bytes, so dividing by 4 gives a row's length in 32-bit pixels.
  const int pitch = source->pitch / 4;
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) p[y * pitch + x] = 10 * y + x;
  SDL_Surface* turned = SDLRotate90(source);
  ASSERT_NE(turned, nullptr);
  EXPECT_EQ(turned->w, 2);
  EXPECT_EQ(turned->h, 3);
  const Uint32* t = static_cast<const Uint32*>(turned->pixels);
  const int tpitch = turned->pitch / 4;
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(t[x * tpitch + (1 - y)], Uint32(10 * y + x)) << x << "," << y;
  SDL_FreeSurface(turned);
  SDL_FreeSurface(source);

  SDL_Surface* rgb = SDL_CreateRGBSurface(SDL_SWSURFACE, 3, 2, 24, 0xFF0000, 0xFF00, 0xFF, 0);
  ASSERT_NE(rgb, nullptr);
  // A 24-bit surface is refused with nullptr instead of being turned.
  EXPECT_EQ(SDLRotate90(rgb), nullptr);
  SDL_FreeSurface(rgb);
}

}  // namespace
