/*
 * Tests how hardware buttons map to actions and what those actions do in a running application. A
 * table drives HardwareKeyCode directly, for each model, key symbol and scancode. The fixture
 * tests press keys through Press and advance time with IdleThreadLoop and Backdate. They cover
 * arrow keys moving the simulated position, the motor test keys, the quit shortcut, pause, the
 * rescue and update screens, a held key's delayed snapshot, the cursor key and the end of a
 * snapshot series. Written reloads the configuration from disk, so saved values can be checked
 * after a shutdown.
 */
#include <gtest/gtest.h>

#include "RunningAppFixture.h"
#include "screens/base/Placeholder.h"
#include "support/StandInScreen.h"

namespace {

using apptest::RunningAppFixture;
using gui::widgets::ScriptedAnswers;

// Each case gives the model, key symbol, scancode and expected code, where 0 means no action. For
// one model, the same symbol with scancode 37 gives the update action but with 38 gives none, so
// there the scancode decides. Model 200 matches no listed model and passes its symbol through
// unchanged.
TEST(HardwareKeyCodeTest, EachModelsButtonsGiveTheirActions) {
  const struct {
    int model, sym, scancode, code;
  } cases[] = {
      {Zrt150, 0, 77, ProgramUpdateKey},
      {Zrt150, SDLK_LCTRL, 0, DataRescueKey},
      {Zrt150, SDLK_KP_ENTER, 0, SnapshotKey},
      {Zrt250, SDLK_F3, 0, ProgramUpdateKey},
      {Zrt250, 0, 222, DataRescueKey},
      {Zrt250, 0, 221, 0},
      {Zrt250, SDLK_KP_MULTIPLY, 0, SnapshotKey},
      {Zrt350, 0, 123, ProgramUpdateKey},
      {Zrt350, 0, 50, DataRescueKey},
      {Zrt350, SDLK_LALT, 0, SnapshotKey},
      {AsusEP121, 0, 123, DataRescueKey},
      {AsusEP121, 0, 50, ProgramUpdateKey},
      {AsusEP121, SDLK_LCTRL, 0, SnapshotKey},
      {VLPad, SDLK_DOWN, 0, ProgramUpdateKey},
      {N2600, SDLK_UP, 0, DataRescueKey},
      {N2600, 0, 9, DataRescueKey},
      {VLPad, SDLK_RETURN, 0, SnapshotKey},
      {VLPad2, SDLK_ESCAPE, 0, ProgramUpdateKey},
      {VLPad2, SDLK_LCTRL, 37, ProgramUpdateKey},
      {VLPad2, SDLK_LCTRL, 38, 0},
      {VLPad2, 0, 124, DataRescueKey},
      {VLPad2, SDLK_d, 0, SnapshotKey},
      {Zrt360, 0, 123, ProgramUpdateKey},
      {Zrt360, 0, 1, DataRescueKey},
      {MSIWindpad, SDLK_LCTRL, 0, ProgramUpdateKey},
      {MSIWindpad, 0, 151, DataRescueKey},
      {MSIWindpad, SDLK_LSUPER, 0, SnapshotKey},
      {Cetrix, 0, 122, ProgramUpdateKey},
      {Cetrix, 0, 123, ProgramUpdateKey},
      {Cetrix, 0, 124, DataRescueKey},
      {Cetrix, 0, 125, 0},
      {Cetrix, SDLK_RETURN, 0, SnapshotKey},
      {MSSurfacePro3, 0, 122, ProgramUpdateKey},
      {MSSurfacePro3, 0, 123, SnapshotKey},
      {MSSurfacePro3, SDLK_LSUPER, 0, SnapshotKey},
      {CubeI7, 0, 123, ProgramUpdateKey},
      {CubeMix, 0, 124, DataRescueKey},
      {CubeMix, SDLK_LSUPER, 0, SnapshotKey},
      {MSSurfaceGo, 0, 122, SnapshotKey},
      {MSSurfaceGo, SDLK_LSUPER, 0, SnapshotKey},
      {MSSurfacePro6, 0, 122, SnapshotKey},
      {MSSurfacePro6, SDLK_LSUPER, 0, SDLK_LSUPER},
      // Models without buttons: the symbol is the code.
      {Dorn, SDLK_RETURN, 0, SDLK_RETURN},
      {Dorn, 0, 123, 0},
      {Surface3, SDLK_F9, 0, SDLK_F9},
      {200, SDLK_PAUSE, 0, SDLK_PAUSE},
      // Keys a model does not use keep their symbol.
      {Zrt150, SDLK_F10, 0, SDLK_F10},
  };
  for (const auto& c : cases) {
    // The trace names the model, symbol and scancode, because expected codes repeat across many
    // cases.
    SCOPED_TRACE(testing::Message() << "model " << c.model << " sym " << c.sym << " scancode " << c.scancode);
    EXPECT_EQ(c.code, HardwareKeyCode(c.model, c.sym, c.scancode));
  }
}

class KeysTest : public RunningAppFixture {
 protected:
  // The configuration as the next start would load it.
  static ConfigStore Written() {
    // A fresh store loads the saved file, so a test sees what the next start reads, not the
    // running application's values.
    ConfigStore store;
    store.LoadConfig();
    return store;
  }
};

TEST_F(KeysTest, HeldArrowsMoveTheSimulatedPositionOnlyInDemoMode) {
  app->IdleThreadLoop();  // the first pass only reads the battery
  const struct {
    int sym, mod;
    float dx, dy;
  } cases[] = {
      {SDLK_RIGHT, KMOD_NONE, 1.0f, 0},
      {SDLK_UP, KMOD_NONE, 0, 1.0f},
      {SDLK_LEFT, KMOD_LSHIFT, -0.1f, 0},
      {SDLK_DOWN, KMOD_RSHIFT, 0, -0.1f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sym);
    // Each key is held for 100 idle passes, released, and run for one more pass. The position must
    // move by dx and dy within 1e-3, and a shift modifier cuts the move to a tenth.
    const entities::Point before = Glob::micro->FakeXY;
    Press(c.sym, c.mod);
    for (int i = 0; i < 100; i++) app->IdleThreadLoop();
    Release();
    app->IdleThreadLoop();
    EXPECT_NEAR(before.x + c.dx, Glob::micro->FakeXY.x, 1e-3);
    EXPECT_NEAR(before.y + c.dy, Glob::micro->FakeXY.y, 1e-3);
  }
  // Once the controller counts as connected, the demo behaviour stops and a right arrow press no
  // longer sets keydown.
  Glob::micro->connected = true;
  Press(SDLK_RIGHT);
  EXPECT_FALSE(app->keydown);
}

TEST_F(KeysTest, MotorTestKeysAndTheBreakKey) {
  // F9 sets motortest to 500 and F10 sets it to 50.
  Press(SDLK_F9);
  EXPECT_EQ(500, app->ReadInt("motortest"));
  Press(SDLK_F10);
  EXPECT_EQ(50, app->ReadInt("motortest"));

  // Plain q and q with meta and shift leave the application running; only q with meta alone shuts
  // it down.
  Press(SDLK_q);
  Press(SDLK_q, KMOD_LMETA | KMOD_LSHIFT);
  EXPECT_FALSE(app->IsShutdown());
  // Project time is set to 100 with its clock starting now, so the saved value stays within 1 of
  // 100.
  app->pt0 = StitchClock::Now();
  app->projecttime0 = 100;
  Press(SDLK_q, KMOD_LMETA);
  EXPECT_TRUE(app->IsShutdown());
  // The project time and the configuration reached the file.
  ConfigStore written = Written();
  EXPECT_NEAR(100, written.ReadFloat("timer.projecttime"), 1);
  EXPECT_EQ(50, written.ReadInt("motortest"));
}

TEST_F(KeysTest, PauseShutsDownAndTheObjectsStayUntilTheLoopHasEnded) {
  Press(SDLK_PAUSE);
  EXPECT_TRUE(app->IsShutdown());
  // Pause shuts down without marking the configuration as tainted.
  EXPECT_FALSE(app->conftainted);
  EXPECT_TRUE(Glob::qmgr && Glob::ifmgr && Glob::view && Glob::micro);
  // The globals survive the shutdown until ReleaseObjects; afterwards only the application
  // remains, and it is the only event listener left.
  app->ReleaseObjects();
  EXPECT_FALSE(Glob::qmgr || Glob::ifmgr || Glob::view || Glob::micro);
  EXPECT_EQ(app, Glob::app.get());
  for (gui::core::EventHandler* h : app->GetEventListeners()) EXPECT_EQ(app, h);
}

TEST_F(KeysTest, RescueAndUpdateKeysOpenTheirScreensExceptDuringTransfers) {
  // In the table, this model's scancode 124 gives the rescue action and 122 gives the update
  // action.
  DideveRid::hwver = Cetrix;
  Glob::ifmgr->ShowScreen("MainMenu");
  Press(0, KMOD_NONE, 124);
  EXPECT_EQ("USBLogCopy", Top());
  // The rescue key opens the log copy screen with the single argument "rescue".
  EXPECT_EQ(std::vector<std::string>{"rescue"}, Glob::ifmgr->activescreen->GetArgs());

  Glob::ifmgr->ShowScreen("USBLoad");
  // While the USB load screen is on top, both the rescue key and the update key are ignored.
  Press(0, KMOD_NONE, 124);
  Press(0, KMOD_NONE, 122);
  EXPECT_EQ("USBLoad", Top());

  Glob::ifmgr->ShowScreen("MainMenu");
  Glob::ifmgr->currentmode = RecordMode;
  ScriptedAnswers::Script("ProgramUpdate", "");
  PlaceholderScreen* update = testsupport::StandInScreen("ProgramUpdate", Screen::Modal);
  Press(0, KMOD_NONE, 122);
  EXPECT_EQ(NormalMode, Glob::ifmgr->currentmode);
  EXPECT_EQ(1, update->GetShowCount());
  EXPECT_EQ("MainMenu", Top());
}

TEST_F(KeysTest, Zrt360AltOncePressedTakesASnapshotASecondLaterTwiceStartsTheUpdate) {
  DideveRid::hwver = Zrt360;
  app->IdleThreadLoop();
  Press(SDLK_LALT);
  // Right after one press there is no snapshot yet; it appears only once keydowntime is backdated
  // past a second, and then lastkeycode is cleared.
  app->IdleThreadLoop();
  EXPECT_FALSE(root->Root().Exists("screenshots/snap01.png"));
  Backdate(app->keydowntime, 1.1);
  app->IdleThreadLoop();
  EXPECT_TRUE(root->Root().Exists("screenshots/snap01.png"));
  EXPECT_EQ(0, app->lastkeycode);

  ScriptedAnswers::Script("ProgramUpdate", "");
  PlaceholderScreen* update = testsupport::StandInScreen("ProgramUpdate", Screen::Modal);
  Press(SDLK_LALT);
  // A second press 0.4 seconds after the first starts the update instead of a snapshot, so no
  // second picture is written.
  Backdate(app->keydowntime, 0.4);
  Press(SDLK_LALT);
  EXPECT_EQ(0, app->lastkeycode);
  Backdate(app->keydowntime, 1.1);
  app->IdleThreadLoop();
  EXPECT_FALSE(root->Root().Exists("screenshots/snap02.png"));
  EXPECT_EQ(1, update->GetShowCount());

  // A press with a modifier disarms.
  Press(SDLK_LALT);
  // A press with a modifier cancels the pending single press, so no snapshot follows the wait.
  Press(SDLK_LALT, KMOD_LSHIFT);
  Backdate(app->keydowntime, 1.1);
  app->IdleThreadLoop();
  EXPECT_FALSE(root->Root().Exists("screenshots/snap02.png"));
}

TEST_F(KeysTest, Zrt250RightShiftShowsTheMouseCursorAndKeepsIt) {
  DideveRid::hwver = Zrt250;
  // The cursor is hidden first, so the enabled state can only come from the key. Shutdown then
  // saves cursor as 1.
  SDL_ShowCursor(SDL_DISABLE);
  Press(SDLK_RSHIFT);
  EXPECT_EQ(SDL_ENABLE, SDL_ShowCursor(SDL_QUERY));
  app->Shutdown();
  EXPECT_EQ(1, Written().ReadInt("cursor"));
}

TEST_F(KeysTest, SnapshotKeyTakesPicturesUntilTheSeriesIsFull) {
  DideveRid::hwver = CubeMix;
  Press(SDLK_LSUPER);
  EXPECT_TRUE(root->Root().Exists("screenshots/snap01.png"));
  // With the file number set to 51, the next press writes no picture, and the folder still holds
  // one file.
  app->snapfileno = 51;
  Press(SDLK_LSUPER);
  EXPECT_EQ(1u, std::distance(std::filesystem::directory_iterator(root->Path("screenshots")),
                              std::filesystem::directory_iterator()));
}

}  // namespace
