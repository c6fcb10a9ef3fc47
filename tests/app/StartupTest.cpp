/*
 * Checks start-up steps of the application. DisplaySizeTest checks the choice of display size;
 * StartupStepTest drives single steps (timer loading, resuming a screenshot series and patching
 * the kiosk start script) on a bare DideveRid over throw-away roots; DemoStartupTest lets the
 * constructor run the whole start-up without a board, checks the objects it leaves in Glob, the
 * main menu, the loaded settings and the commands it runs, then shuts down and releases the
 * objects. The static DideveRid::hwver is set before each test and reset after it, so one test's
 * model never carries over into the next.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "RunningAppFixture.h"
#include "mrlib/process.h"
#include "screens/base/Screen.h"

namespace {

using apptest::TempSysRoot;

std::string ReadFile(const std::string& path) {
  // A file that cannot be opened reads as an empty string.
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Sizes in the table are kept as given, landscape 800x480 included; any other size, including
// 1024x768, 1920x1080 and 0x0, becomes 768x1024.
TEST(DisplaySizeTest, KnownPanelSizesAreKeptOthersBecomePortrait) {
  const struct {
    int xw, xh, w, h;
  } cases[] = {
      {768, 1024, 768, 1024}, {800, 480, 800, 480},   {800, 1280, 800, 1280}, {900, 1440, 900, 1440},
      {768, 1152, 768, 1152}, {768, 1360, 768, 1360}, {1024, 768, 768, 1024}, {1920, 1080, 768, 1024},
      {0, 0, 768, 1024},
  };
  for (const auto& c : cases) {
    int w = 0, h = 0;
    ChooseDisplaySize(c.xw, c.xh, &w, &h);
    EXPECT_EQ(c.w, w) << c.xw << "x" << c.xh;
    EXPECT_EQ(c.h, h) << c.xw << "x" << c.xh;
  }
}

// The light application on a throw-away root and system root.
class StartupStepTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root.reset(new testsupport::TempRoot);
    sysroot.reset(new TempSysRoot);
    DideveRid::hwver = Unknown;
  }
  void TearDown() override {
    DideveRid::hwver = Unknown;
    // The application is destroyed before the roots it works in.
    app.reset();
    sysroot.reset();
    root.reset();
  }
  std::unique_ptr<testsupport::TempRoot> root;
  std::unique_ptr<TempSysRoot> sysroot;
  // Built with the fixture object, which happens before SetUp makes the roots.
  std::unique_ptr<DideveRid> app{new DideveRid};
};

TEST_F(StartupStepTest, TimersAreHeldToTheirRange) {
  const struct {
    const char* stored;
    double expected;
  } cases[] = {{"-5", 0}, {"900000", 800000}, {"1234.5", 1234.5}, {"", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    app->SetStr("timer.stitchtime", c.stored);
    app->SetStr("timer.projecttime", c.stored);
    app->LoadTimers();
    EXPECT_DOUBLE_EQ(c.expected, app->stitchtime0);
    EXPECT_DOUBLE_EQ(c.expected, app->projecttime0);
  }
  app->SetInt("timer.projectpause", 1);
  app->LoadTimers();
  EXPECT_TRUE(app->projectpause);
  // With the project paused, pt0 must be no more than a second behind the present.
  EXPECT_LE(StitchClock::Seconds(StitchClock::Now()) - StitchClock::Seconds(app->pt0), 1.0);
}

TEST_F(StartupStepTest, ScreenshotSeriesContinuesAndAnEmptyFolderGoes) {
  // Without a screenshots folder the counter stays 0 and no series is on; an empty folder is
  // removed; seven pictures resume the series at 8 with the counter shown.
  app->ResumeScreenshots();
  EXPECT_EQ(0, app->snapfileno);
  EXPECT_FALSE(app->screenshotenabled);

  std::filesystem::create_directories(root->Path("screenshots"));
  app->ResumeScreenshots();
  EXPECT_FALSE(root->Exists("screenshots"));
  EXPECT_FALSE(app->screenshotenabled);

  for (int i = 1; i <= 7; i++) root->Write("screenshots/snap0" + std::to_string(i) + ".png", "x");
  app->ResumeScreenshots();
  EXPECT_EQ(8, app->snapfileno);
  EXPECT_TRUE(app->screenshotenabled);
  EXPECT_TRUE(app->showsnapno);
}

TEST_F(StartupStepTest, KioskDelayPatchReplacesTheStartScriptWholeOnlyWhenItDiffers) {
  const std::string kiosk = sysroot->path + "/root/xkiosk";
  root->Write("tmp/xkiosk.t250.delay", "#!/bin/sh\nsleep 5\n");
  sysroot->Write("/root/xkiosk", "#!/bin/sh\n");
  struct stat before;
  ASSERT_EQ(0, stat(kiosk.c_str(), &before));

  // Only the model set here decides: Cetrix leaves the script alone, while Zrt250 gets the
  // contents of tmp/xkiosk.t250.delay.
  DideveRid::hwver = Cetrix;
  app->ApplyKioskDelayPatch();
  EXPECT_EQ("#!/bin/sh\n", ReadFile(kiosk));

  DideveRid::hwver = Zrt250;
  app->ApplyKioskDelayPatch();
  struct stat patched;
  ASSERT_EQ(0, stat(kiosk.c_str(), &patched));
  EXPECT_EQ("#!/bin/sh\nsleep 5\n", ReadFile(kiosk));
  EXPECT_NE(before.st_ino, patched.st_ino);  // a new file renamed into place
  // The replaced script must stay executable.
  EXPECT_EQ(0755u, patched.st_mode & 0777);

  // The script now matches the patch, so a second call must keep the same file, which the equal
  // inode shows.
  app->ApplyKioskDelayPatch();
  struct stat again;
  ASSERT_EQ(0, stat(kiosk.c_str(), &again));
  EXPECT_EQ(patched.st_ino, again.st_ino);
}

// The whole start-up in demo mode (no board), headless.
class DemoStartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root.reset(new testsupport::GuiRoot);
    sysroot.reset(new TempSysRoot);
    sysroot->Write("/etc/vl/hwver", "3\n");
    DideveRid::hwver = Unknown;
    std::string conf = root->Root().Read("conf/stitch.conf.bak");
    // The 25 characters of the stored zero entry are replaced with 900000, which start-up is
    // expected to cut to 800000.
    conf.replace(conf.find("timer.stitchtime=0.000000"), 25, "timer.stitchtime=900000");
    root->Root().Write("conf/stitch1.conf", conf + "cursortype=1\n");
    root->Root().Write("conf/sysno", "1");
    // Seven pictures are expected to give a counter of 8 after start-up.
    for (int i = 1; i <= 7; i++) root->Root().Write("screenshots/snap0" + std::to_string(i) + ".png", "x");
    testsupport::InstallScreenTable();
  }
  void TearDown() override {
    // The application is stopped before SDL is shut down.
    testsupport::StopApp();
    SDL_Quit();
    DideveRid::hwver = Unknown;
    sysroot.reset();
    root.reset();
  }
  std::unique_ptr<testsupport::GuiRoot> root;
  std::unique_ptr<TempSysRoot> sysroot;
};

TEST_F(DemoStartupTest, StartsInOrderShowsTheMainMenuAndShutsDown) {
  mrlib::ProcessRecorder commands;
  mrlib::Timer took;
  DideveRid* app = new DideveRid(768, 1024, false);
  // Without motors the start-up waits 1 s for the link, 1 s more to say so
  // and 2 s at the end.
  EXPECT_GE(took.curseconds(), 4.0);
  ASSERT_EQ(app, Glob::app.get());
  ASSERT_TRUE(app->DisplayReady());
  ASSERT_TRUE(Glob::qmgr && Glob::view && Glob::ifmgr && Glob::micro);
  EXPECT_EQ(Dorn, DideveRid::hwver);

  const std::vector<gui::core::EventHandler*>& handlers = app->GetEventListeners();
  // The application must come first among the listeners and the View second.
  ASSERT_GE(handlers.size(), 2u);
  EXPECT_EQ(app, handlers[0]);
  EXPECT_EQ(Glob::view.get(), handlers[1]);

  EXPECT_FALSE(Glob::micro->connected);
  EXPECT_STREQ("DEMO MODE", Glob::view->debugstr);
  EXPECT_EQ("MainMenu", Glob::ifmgr->curContext->Get("screen"));
  ASSERT_TRUE(Glob::ifmgr->activescreen);
  EXPECT_EQ("MainMenu", Glob::ifmgr->activescreen->GetName());

  EXPECT_EQ(" version 05.09.20", app->version);
  EXPECT_TRUE(app->startup);
  EXPECT_DOUBLE_EQ(800000, app->stitchtime0);
  EXPECT_EQ(-1, app->ReadInt("IFTEST"));
  EXPECT_EQ(-1, app->ReadInt("motortest"));
  EXPECT_EQ(8, app->snapfileno);
  EXPECT_TRUE(app->showsnapno);
  EXPECT_EQ(app->cursor1, SDL_GetCursor());
  EXPECT_EQ(SDL_DISABLE, SDL_ShowCursor(SDL_QUERY));
  // The start-up is expected to load the battery and ac modules, which the recorder catches as
  // commands.
  const std::vector<std::string> battery = {"modprobe", "battery"}, ac = {"modprobe", "ac"};
  EXPECT_NE(commands.runs.end(), std::find(commands.runs.begin(), commands.runs.end(), battery));
  EXPECT_NE(commands.runs.end(), std::find(commands.runs.begin(), commands.runs.end(), ac));

  // Shutdown must leave the configuration untainted and write IFTEST=-1 to stitch.conf; releasing
  // the objects then clears each Glob member except the application and leaves one listener.
  app->Shutdown();
  EXPECT_TRUE(app->IsShutdown());
  EXPECT_FALSE(app->conftainted);
  EXPECT_NE(std::string::npos, root->Root().Read("conf/stitch.conf").find("IFTEST=-1"));
  app->ReleaseObjects();
  EXPECT_FALSE(Glob::qmgr || Glob::ifmgr || Glob::view || Glob::micro);
  EXPECT_EQ(app, Glob::app.get());
  ASSERT_EQ(1u, app->GetEventListeners().size());
}

}  // namespace
