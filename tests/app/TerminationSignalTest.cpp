#include <gtest/gtest.h>
#include <signal.h>

#include "app/DideveRid.h"
#include "mrlib/Timer.h"
#include "support/TempRoot.h"

namespace {

// Exit codes of the child that receives the signal.
enum { Ended = 0, NoQuitEvent = 1, NotShutDown = 2 };

int SignalTheRunningApp() {
  DideveRid::ShutDownOnTerminationSignals();
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  DideveRid app;
  if (!app.InitScreen(64, 64, 32, 0, false, 1.0, 1.0)) return NoQuitEvent;
  raise(SIGTERM);
  bool quit = false;
  for (mrlib::Timer waited; !quit && waited.curms() < 2000; SDL_Delay(1)) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) quit = quit || event.type == SDL_QUIT;
  }
  if (!quit) return NoQuitEvent;
  // The quit event may be lost in a purge of pending events; the idle step
  // still ends the program.
  app.IdleThreadLoop();
  return app.IsShutdown() ? Ended : NotShutDown;
}

TEST(TerminationSignalTest, BecomesAQuitEventAndEndsTheProgramAtTheNextIdleStep) {
  testsupport::TempRoot root;  // the shut-down writes the configuration here
  EXPECT_EXIT(exit(SignalTheRunningApp()), ::testing::ExitedWithCode(Ended), "");
}

}  // namespace
