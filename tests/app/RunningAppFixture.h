#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/ScriptedAnswers.h"
#include "model/QuiltManager.h"
#include "motion/MicroComm.h"
#include "support/AppFixture.h"
#include "support/gui_root.h"
#include "view/View.h"

namespace apptest {

using testsupport::TempSysRoot;

// The application object as the running program has it: it is the App with
// the display open (headless), with its configuration, the View, the screen
// manager and a motion link without a board (demo mode) in Glob.
class RunningAppFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    root.reset(new testsupport::GuiRoot);
    sysroot.reset(new TempSysRoot);
    root->Root().CopyFromSource("data/conf/stitch.conf.bak", "conf/stitch1.conf");
    root->Root().Write("conf/sysno", "1");
    app = new DideveRid;
    Glob::app.reset(app);
    app->LoadConfig();
    // The display first: the screen manager converts its images to its format.
    ASSERT_TRUE(app->InitScreen(768, 1024, 32, 0, false, 1.0, 1.0));
    Glob::qmgr.reset(new QuiltManager);
    new View(nullptr, gui::core::Rect(0, 0, 768, 682));
    app->AddEventListener(Glob::view.get());
    testsupport::InstallScreenTable();
    Glob::ifmgr.reset(new InterfaceManager);
    new MicroComm;
    DideveRid::hwver = Dorn;  // a model without hardware keys or battery
  }
  void TearDown() override {
    gui::widgets::ScriptedAnswers::Clear();
    DideveRid::hwver = Unknown;
    testsupport::StopApp();
    SDL_Quit();
    sysroot.reset();
    root.reset();
  }

  static SDL_KeyboardEvent Key(int sym, int mod = KMOD_NONE, int scancode = 0) {
    SDL_KeyboardEvent key = {};
    key.type = SDL_KEYDOWN;
    key.keysym.sym = SDLKey(sym);
    key.keysym.mod = SDLMod(mod);
    key.keysym.scancode = Uint8(scancode);
    return key;
  }
  void Press(int sym, int mod = KMOD_NONE, int scancode = 0) {
    const SDL_KeyboardEvent key = Key(sym, mod, scancode);
    EXPECT_FALSE(app->eventKeyDown(&key));
  }
  void Release() {
    const SDL_KeyboardEvent key = Key(0);
    EXPECT_FALSE(app->eventKeyUp(&key));
  }
  // Moves a stopwatch's start `seconds` into the past.
  static void Backdate(mrlib::Timer& timer, double seconds) {
    const long long micros = (long long)(seconds * 1e6);
    timer.tv.tv_sec -= micros / 1000000;
    timer.tv.tv_usec -= micros % 1000000;
    if (timer.tv.tv_usec < 0) {
      timer.tv.tv_sec -= 1;
      timer.tv.tv_usec += 1000000;
    }
  }
  std::string Top() const { return Glob::ifmgr->curContext ? Glob::ifmgr->curContext->Get("screen") : ""; }

  std::unique_ptr<testsupport::GuiRoot> root;
  std::unique_ptr<TempSysRoot> sysroot;
  DideveRid* app = nullptr;
};

}  // namespace apptest
