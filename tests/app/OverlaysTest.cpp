/*
 * Tests of the pictures InterfaceManager draws over the View: the logo, the camera shown while a
 * screenshot is taken, the charger icon and the snap button. They also test the timer box text
 * from FormatTimers and what its Continue and Reset answers do. Every test starts from a display
 * filled red, so a pixel still red afterwards was not drawn on. Pixels of the loaded images are
 * compared with the display through SurfacePixel.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "ShellFixture.h"
#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/TimerBox.h"
#include "gui/widgets/Window.h"
#include "gui/widgets/ScriptedAnswers.h"
#include "screens/base/Screen.h"
#include "support/gui_root.h"

namespace {

using gui::widgets::ScriptedAnswers;

// Reads a surface pixel as a Color, so an image's own pixel can be compared with what was drawn.
Color SurfacePixel(SDL_Surface* s, int x, int y) {
  Uint8 r, g, b;
  SDL_GetRGB(sdl::getpixel(s, x, y), s->format, &r, &g, &b);
  return Color(r, g, b);
}

class OverlaysTest : public shelltest::ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    Fill(Color(255, 0, 0));
  }
  static bool IsRed(Color c) { return c.GetUint32() == Color(255, 0, 0).GetUint32(); }
};

// A manager is built per case because the logo is loaded when the manager is made: models 0 and 30
// get a logo 682 high, 6 and 19 one 938 high, 17 and 18 one 1023 high. The global model is put
// back afterwards.
TEST_F(OverlaysTest, LogoFitsTheDisplayOfEachModel) {
  const int savedmodel = DideveRid::hwver;
  struct {
    int hwver;
    int height;
  } cases[] = {{0, 682}, {6, 938}, {19, 938}, {17, 1023}, {18, 1023}, {30, 682}};
  for (const auto& c : cases) {
    DideveRid::hwver = c.hwver;
    InterfaceManager manager;
    ASSERT_TRUE(manager.logo) << c.hwver;
    EXPECT_EQ(c.height, manager.logo->h) << c.hwver;
  }
  DideveRid::hwver = savedmodel;
}

// A logo as wide as the 768-pixel View is copied pixel for pixel down to row 681, and row 682, the
// panel, stays red; only rows 0 to 27 differ, lightened by the strip.
TEST_F(OverlaysTest, LogoOfTheViewsWidthIsDrawnAsItIsUnderALightStrip) {
  ASSERT_TRUE(ifmgr->logo);
  ASSERT_EQ(768, ifmgr->logo->w);
  ifmgr->ShowLogo();
  EXPECT_EQ(SurfacePixel(ifmgr->logo, 100, 400).GetUint32(), PixelAt(100, 400).GetUint32());
  EXPECT_EQ(SurfacePixel(ifmgr->logo, 767, 681).GetUint32(), PixelAt(767, 681).GetUint32());
  EXPECT_TRUE(IsRed(PixelAt(100, 682)));
  // The strip covers rows 0 to 27 and lightens what lies under it.
  EXPECT_GT(PixelAt(100, 27).GetR() + PixelAt(100, 27).GetB(),
            SurfacePixel(ifmgr->logo, 100, 27).GetR() + SurfacePixel(ifmgr->logo, 100, 27).GetB());
  EXPECT_EQ(SurfacePixel(ifmgr->logo, 100, 28).GetUint32(), PixelAt(100, 28).GetUint32());
}

// With a 400 x 300 View the logo is drawn within it and pixels beyond it, right or below, stay
// red.
TEST_F(OverlaysTest, LogoIsScaledToAViewOfAnotherSize) {
  Glob::view->SetRect(0, 0, 400, 300, false);
  ifmgr->ShowLogo();
  EXPECT_FALSE(IsRed(PixelAt(398, 298)));
  EXPECT_TRUE(IsRed(PixelAt(420, 100)));
  EXPECT_TRUE(IsRed(PixelAt(100, 320)));
}

// The camera is centred in the 768 x 682 View; without showcamera nothing is drawn.
TEST_F(OverlaysTest, CameraShowsOnlyWhileAScreenshotIsTaken) {
  Fill(Color(255, 255, 255));
  ASSERT_TRUE(ifmgr->camera);
  const int x = (768 - ifmgr->camera->w) / 2, y = (682 - ifmgr->camera->h) / 2;
  ifmgr->ShowCamera();
  EXPECT_EQ(Color(255, 255, 255).GetUint32(), PixelAt(x + 60, y + 52).GetUint32());

  ifmgr->showcamera = true;
  PushKey(SDLK_a);
  ifmgr->ShowCamera();
  // Its body is drawn see-through over the white, its background not at all.
  const Color body = PixelAt(x + 60, y + 52);
  EXPECT_LT(body.GetR(), 100);
  EXPECT_GT(body.GetR(), 10);
  EXPECT_EQ(Color(255, 255, 255).GetUint32(), PixelAt(x + 1, y + 1).GetUint32());
  SDL_Event pending;
  // A key pushed before the camera is shown is expected to be gone from the queue afterwards.
  EXPECT_EQ(0, SDL_PollEvent(&pending)) << "touches made meanwhile are dropped";
}

// The prong pixel at x 752, y 6 is green with mains and grey without.
TEST_F(OverlaysTest, ChargerIconFollowsTheMains) {
  struct {
    bool mains;
    Color prong;
  } cases[] = {{true, Color(0x10, 0xa0, 0x30)}, {false, Color(0x80, 0x80, 0x80)}};
  for (const auto& c : cases) {
    Glob::app->chargeron = c.mains;
    ifmgr->ShowCharger();
    EXPECT_EQ(c.prong.GetUint32(), PixelAt(768 - 20 + 4, 5 + 1).GetUint32()) << c.mains;
  }
}

// The button's left edge is column 578; column 577 stays red.
TEST_F(OverlaysTest, SnapButtonSitsNearTheTopRight) {
  ifmgr->ShowSnapButton();
  EXPECT_EQ(Color(0x0a, 0x1a, 0x4a).GetUint32(), PixelAt(768 - 190, 3).GetUint32());
  EXPECT_TRUE(IsRed(PixelAt(768 - 191, 3)));
}

// Without the camera and logo images both stay null and each load failure is logged; drawing then
// does nothing, so the centre stays red, and the charger image still loads.
TEST_F(OverlaysTest, MissingImagesDrawNothing) {
  ASSERT_EQ(0, unlink(root->Path("data/images/camera.png").c_str()));
  ASSERT_EQ(0, unlink(root->Path("data/images/logo.png").c_str()));
  testing::internal::CaptureStdout();
  InterfaceManager manager;
  manager.showcamera = true;
  manager.ShowCamera();
  manager.ShowLogo();
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_FALSE(manager.camera);
  EXPECT_FALSE(manager.logo);
  EXPECT_TRUE(manager.charger);
  EXPECT_NE(std::string::npos, log.find("Screen::Screen(): Unable to load the camera icon"));
  EXPECT_NE(std::string::npos, log.find("Screen::Screen(): Unable to load the logo"));
  EXPECT_NE(std::string::npos, log.find("IFMGR::ShowLogo() the logo is null, nothing to show on screen"));
  EXPECT_TRUE(IsRed(PixelAt(384, 341)));
}

// Start-up draws the logo and the loading message, then makes MainMenu as the only screen without
// showing it.
TEST_F(OverlaysTest, StartUpShowsTheLogoAndTheLoadingMessageAndMakesTheMainMenu) {
  ifmgr->InitScreens();
  EXPECT_EQ(SurfacePixel(ifmgr->logo, 100, 400).GetUint32(), PixelAt(100, 400).GetUint32());
  EXPECT_TRUE(ifmgr->GetMessageWindow()->IsVisible());
  ASSERT_EQ(1u, ifmgr->GetScreens().size());
  EXPECT_EQ("MainMenu", ifmgr->GetScreens()[0]->GetName());
  EXPECT_FALSE(ifmgr->activescreen) << "made, not shown";
}

// --- the timer box ---

StitchClock Clock(long projectseconds, double projecttime0, double stitchtime0) {
  // Project seconds are pt minus pt0, here counted from 1000.
  StitchClock clock;
  clock.pt0.tv_sec = 1000;
  clock.pt.tv_sec = 1000 + projectseconds;
  clock.projecttime0 = projecttime0;
  clock.stitchtime0 = stitchtime0;
  return clock;
}

// Worked numbers: 1800 stored plus 3600 running gives 1 hr 30 min; when paused the 3600 running
// seconds are left out, giving 0 hr 30 min; 59 seconds still shows 0 min, and 7200 + 3540 shows 2
// hr 59 min.
TEST(TimerLinesTest, ProjectAndStitchingTimes) {
  struct {
    StitchClock clock;
    bool paused;
    const char* project;
    const char* stitching;
  } cases[] = {
      {Clock(0, 0, 0), false, "PROJECT TIME: 0 hr 0 min", "STITCHING TIME: 0 hr 0 min (0 %)"},
      {Clock(3600, 1800, 2700), false, "PROJECT TIME: 1 hr 30 min", "STITCHING TIME: 0 hr 45 min (49 %)"},
      {Clock(3600, 1800, 2700), true, "PROJECT TIME: 0 hr 30 min (paused)", "STITCHING TIME: 0 hr 45 min (147 %)"},
      {Clock(59, 0, 0), false, "PROJECT TIME: 0 hr 0 min", "STITCHING TIME: 0 hr 0 min (0 %)"},
      {Clock(0, 7200 + 59 * 60, 3600 * 2), false, "PROJECT TIME: 2 hr 59 min", "STITCHING TIME: 2 hr 0 min (66 %)"},
  };
  for (const auto& c : cases) {
    const TimerLines lines = FormatTimers(c.clock, c.paused);
    EXPECT_EQ(c.project, lines.project);
    EXPECT_EQ(c.stitching, lines.stitching);
  }
}

class TimerBoxTest : public OverlaysTest {
 protected:
  // 1200 and 300 seconds, paused, read as 20 and 5 minutes in the box.
  void SetUp() override {
    OverlaysTest::SetUp();
    app().projecttime0 = 1200;
    app().stitchtime0 = 300;
    app().projectpause = true;
  }
  static DideveRid& app() { return *Glob::app; }
};

// With timersdisabled at 0 no box is asked, so the scripted Reset answer is still there to take
// and nothing was zeroed.
TEST_F(TimerBoxTest, DisabledTimersShowNoBox) {
  app().SetInt("timersdisabled", 0);
  ScriptedAnswers::Script("TimerMsg", "Reset");
  ifmgr->ShowTimers();
  std::string unused;
  EXPECT_TRUE(ScriptedAnswers::Take("TimerMsg", &unused)) << "no box asked";
  EXPECT_EQ(1200, app().projecttime0);
}

TEST_F(TimerBoxTest, ContinueChangesNothing) {
  // The unset value -1 lets the box be asked; its text is logged on one line.
  ASSERT_EQ(-1, app().ReadInt("timersdisabled"));
  ScriptedAnswers::Script("TimerMsg", "Continue");
  testing::internal::CaptureStdout();
  ifmgr->ShowTimers();
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_NE(std::string::npos, log.find("PROJECT TIME: 0 hr 20 min (paused), STITCHING TIME: 0 hr 5 min (24 %)"));
  EXPECT_EQ(1200, app().projecttime0);
  EXPECT_EQ(300, app().stitchtime0);
  EXPECT_TRUE(app().projectpause);
}

// Reset zeroes both counters, unpauses, restarts pt0 at now and stores the zeroes in the settings
// and in the configuration file.
TEST_F(TimerBoxTest, ResetZeroesAndStoresTheCounters) {
  app().SetFloat("timer.projecttime", 1200);
  app().SetFloat("timer.stitchtime", 300);
  app().SetInt("timer.projectpause", 1);
  app().WriteConfig();
  ScriptedAnswers::Script("TimerMsg", "Reset");
  ifmgr->ShowTimers();
  EXPECT_EQ(0, app().projecttime0);
  EXPECT_EQ(0, app().stitchtime0);
  EXPECT_FALSE(app().projectpause);
  EXPECT_NEAR(StitchClock::Now().tv_sec, app().pt0.tv_sec, 2);
  EXPECT_EQ(0, app().ReadFloat("timer.projecttime"));
  EXPECT_EQ(0, app().ReadFloat("timer.stitchtime"));
  EXPECT_EQ(0, app().ReadInt("timer.projectpause"));
  EXPECT_NE(std::string::npos, root->Root().Read("conf/stitch.conf").find("timer.stitchtime=0"));
}

// The overlay images are loaded by the manager's constructor even when no video mode has been set.
TEST(OverlayImages, LoadWithoutAnOpenDisplay) {
  testsupport::GuiRoot data;  // images present, no video mode set
  InterfaceManager manager;
  EXPECT_NE(nullptr, manager.camera);
}

}  // namespace
