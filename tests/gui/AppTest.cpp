/*
 * Exercises gui::core::App through the fixture's display and event queue. App holds an ordered
 * list of event handlers, starting with itself, and offers each processed event to them in turn
 * until one takes it. Other tests check display scaling, quitting and shutdown, collapsing of
 * queued motions, and the idle step that runs only when no event is waiting. Recorder handlers log
 * into one shared vector, so the log shows the order of the offers. CountingApp and NestingApp
 * replace the fixture's app to count shutdowns and idle steps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GuiFixture.h"
#include "support/TempRoot.h"

namespace {

using gui::core::App;
using guitest::GuiFixture;

// Records what it was offered; takes events when told to.
struct Recorder : gui::core::EventHandler {
  // Several recorders share one log, so their entries interleave in offer order.
  Recorder(const std::string& n, std::vector<std::string>* log, bool take) : name(n), log(log), take(take) {}
  bool eventMouseButtonDown(const SDL_MouseButtonEvent* e) override {
    log->push_back(name + " down " + std::to_string(e->x) + "," + std::to_string(e->y));
    return take;
  }
  bool eventMouseButtonUp(const SDL_MouseButtonEvent*) override {
    log->push_back(name + " up");
    return take;
  }
  bool eventMouseMotion(const SDL_MouseMotionEvent* e) override {
    log->push_back(name + " motion " + std::to_string(e->x));
    return take;
  }
  bool eventKeyDown(const SDL_KeyboardEvent*) override {
    log->push_back(name + " key");
    // Lets a handler shut the app down in the middle of an offer.
    if (shutsdown) App::app->Shutdown();
    return take;
  }
  std::string name;
  std::vector<std::string>* log;
  bool take;
  bool shutsdown = false;
};

struct CountingApp : App {
  bool IdleThreadLoop() override {
    ++idlesteps;
    return more;
  }
  void Shutdown() override {
    ++shutdowns;
    // Calls the base so the real shutdown still takes place after counting.
    App::Shutdown();
  }
  int idlesteps = 0;
  int shutdowns = 0;
  bool more = false;
};

class AppTest : public GuiFixture {
 protected:
  // Processes every queued event synchronously so the log is complete before the test checks it.
  void Drain() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) app->ProcessEvent(e);
  }
  std::vector<std::string> log;
};

// A bare App sets the static app pointer, leaves screen null, does not initialise SDL video, and
// registers itself as its first listener.
TEST(AppConstructionTest, OpensNoDisplayAndListsItselfFirst) {
  App a;
  EXPECT_EQ(&a, App::app);
  EXPECT_EQ(nullptr, App::screen);
  EXPECT_EQ(0u, SDL_WasInit(SDL_INIT_VIDEO));
  ASSERT_EQ(1u, a.GetEventListeners().size());
  EXPECT_EQ(&a, a.GetEventListeners()[0]);
}

TEST_F(AppTest, ZoomNearOneMeansNoScaling) {
  // A zoom of 1.005 counts as no scaling, so the video surface is the screen itself.
  for (double zoom : {1.0, 1.005}) {
    OpenDisplay(768, 1024, zoom);
    EXPECT_FALSE(app->IsScalingActive()) << zoom;
    EXPECT_EQ(SDL_GetVideoSurface(), App::screen);
    EXPECT_EQ(768, SDL_GetVideoSurface()->w);
    // Resetting the app and quitting SDL lets the next OpenDisplay start from scratch.
    app.reset();
    SDL_Quit();
  }
}

TEST_F(AppTest, ScaledDisplayMapsTouchesToLogicalPixels) {
  // A zoom of 1.25 gives a 960x1280 display for a 768x1024 logical screen. The touch at 480,640
  // maps back to 384,512.
  OpenDisplay(768, 1024, 1.25);
  ASSERT_TRUE(app->IsScalingActive());
  EXPECT_EQ(960, SDL_GetVideoSurface()->w);
  EXPECT_EQ(1280, SDL_GetVideoSurface()->h);
  EXPECT_EQ(768, App::screen->w);
  EXPECT_EQ(1024, App::screen->h);
  Recorder view("view", &log, true);
  app->AddEventListener(&view);
  PushButton(SDL_MOUSEBUTTONDOWN, 480, 640);
  Drain();
  EXPECT_EQ(std::vector<std::string>{"view down 384,512"}, log);
  // The zoomed drawing reaches the display.
  Fill(Color(255, 0, 0));
  // Flip carries the zoomed drawing to the display, so even the bottom-right physical pixel at
  // 959,1279 turns red.
  app->Flip();
  Uint8 r, g, b;
  SDL_GetRGB(sdl::getpixel(SDL_GetVideoSurface(), 959, 1279), SDL_GetVideoSurface()->format, &r, &g, &b);
  EXPECT_EQ(255, r);
}

TEST_F(AppTest, SecondInitScreenFails) {
  OpenDisplay();
  // A second InitScreen call fails and keeps the first size.
  EXPECT_FALSE(app->InitScreen(800, 480, 32, 0, false, 1, 1));
  EXPECT_EQ(768, App::screen->w);
}

TEST_F(AppTest, HandlersAreOfferedInOrderUntilOneTakes) {
  OpenDisplay();
  Recorder first("first", &log, false), second("second", &log, true), third("third", &log, false);
  app->AddEventListener(&first);
  app->AddEventListener(&second);
  app->AddEventListener(&third);
  PushButton(SDL_MOUSEBUTTONDOWN, 5, 6);
  // take is changed after the push but before the drain, which shows it is read at dispatch time.
  second.take = false;
  Drain();
  EXPECT_EQ((std::vector<std::string>{"first down 5,6", "second down 5,6", "third down 5,6"}), log);
  log.clear();
  second.take = true;
  PushButton(SDL_MOUSEBUTTONDOWN, 5, 6);
  Drain();
  EXPECT_EQ((std::vector<std::string>{"first down 5,6", "second down 5,6"}), log);
}

TEST_F(AppTest, AddingAgainMovesToTheEndAndRemovingAbsentDoesNothing) {
  OpenDisplay();
  Recorder a("a", &log, false), b("b", &log, false);
  app->AddEventListener(&a);
  app->AddEventListener(&b);
  // Adding a listener that is already present moves it to the end. The count of 3 includes the app
  // at index 0.
  app->AddEventListener(&a);
  Recorder absent("absent", &log, false);
  app->RemoveEventListener(&absent);
  ASSERT_EQ(3u, app->GetEventListeners().size());
  EXPECT_EQ(&b, app->GetEventListeners()[1]);
  EXPECT_EQ(&a, app->GetEventListeners()[2]);
  app->RemoveEventListener(&b);
  EXPECT_EQ(2u, app->GetEventListeners().size());
}

TEST_F(AppTest, HandlerThatShutsDownEndsTheOffer) {
  OpenDisplay();
  Recorder first("first", &log, false), second("second", &log, false);
  first.shutsdown = true;
  app->AddEventListener(&first);
  app->AddEventListener(&second);
  // The first handler shuts down from within its key handler, so the second handler is never
  // offered the key.
  PushKey(SDLK_a);
  Drain();
  EXPECT_EQ(std::vector<std::string>{"first key"}, log);
}

TEST_F(AppTest, QuitCallsShutdownWithoutAskingHandlersAndEndsRun) {
  CountingApp* counting = new CountingApp;
  // CountingApp replaces the fixture's app, which takes ownership of the raw pointer.
  app.reset(counting);
  ASSERT_TRUE(app->InitScreen(768, 1024, 32, 0, false, 1, 1));
  Recorder r("r", &log, false);
  app->AddEventListener(&r);
  SDL_Event quit;
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  // A quit event calls Shutdown exactly once, offers nothing to the handlers, and lets Run return.
  app->Run();
  EXPECT_EQ(1, counting->shutdowns);
  EXPECT_TRUE(log.empty());
}

TEST_F(AppTest, EscapeKeyAsksToQuit) {
  OpenDisplay();
  SDL_KeyboardEvent key = {};
  key.keysym.sym = SDLK_a;
  // A non-escape key is not taken, while escape is taken and queues an SDL_QUIT event.
  EXPECT_FALSE(app->eventKeyboard(&key));
  key.keysym.sym = SDLK_ESCAPE;
  EXPECT_TRUE(app->eventKeyboard(&key));
  SDL_Event e;
  ASSERT_TRUE(SDL_PollEvent(&e));
  EXPECT_EQ(SDL_QUIT, e.type);
}

TEST_F(AppTest, MotionBurstCollapsesBehindTheRelease) {
  OpenDisplay();
  Recorder r("r", &log, true);
  app->AddEventListener(&r);
  // Of the three queued motions only the first is delivered before the release. The middle one is
  // dropped, and the last arrives after the release.
  PushMotion(1, 0);
  PushMotion(2, 0);
  PushMotion(3, 0);
  PushButton(SDL_MOUSEBUTTONUP, 3, 0);
  Drain();
  EXPECT_EQ((std::vector<std::string>{"r motion 1", "r up", "r motion 3"}), log);
}

TEST_F(AppTest, IdleStepRunsOnlyWithoutEvents) {
  CountingApp* counting = new CountingApp;
  app.reset(counting);
  ASSERT_TRUE(app->InitScreen(768, 1024, 32, 0, false, 1, 1));
  PushKey(SDLK_a);
  // The first call consumes the key and skips the idle step. The second call finds the queue empty
  // and runs it. After Shutdown, no idle step runs.
  app->ProcessNextEventNoBlock();
  EXPECT_EQ(0, counting->idlesteps);
  app->ProcessNextEventNoBlock();
  EXPECT_EQ(1, counting->idlesteps);
  app->Shutdown();
  app->ProcessNextEventNoBlock();
  EXPECT_EQ(1, counting->idlesteps);
}

// A nested loop inside the idle step must not enter the idle step again.
struct NestingApp : App {
  bool IdleThreadLoop() override {
    ++idlesteps;
    // Processes an event from inside the idle step.
    ProcessNextEventNoBlock();
    return true;
  }
  int idlesteps = 0;
};

TEST_F(AppTest, IdleStepIsNotReentered) {
  NestingApp* nesting = new NestingApp;
  app.reset(nesting);
  ASSERT_TRUE(app->InitScreen(768, 1024, 32, 0, false, 1, 1));
  // Each outer call counts one idle step, even though the step processes another event inside
  // itself.
  app->ProcessNextEventNoBlock();
  EXPECT_EQ(1, nesting->idlesteps);
  app->ProcessNextEventNoBlock();
  EXPECT_EQ(2, nesting->idlesteps);
}

// A program started with no X display and no video driver named draws on
// SDL's headless driver rather than failing to open its screen.
TEST_F(AppTest, WithoutADisplayTheHeadlessDriverIsChosen) {
  // With DISPLAY empty and SDL_VIDEODRIVER unset for the test's scope, SDL's "dummy" driver is the
  // one chosen.
  testsupport::ScopedEnv nodisplay("DISPLAY", "");
  testsupport::ScopedEnv nodriver("SDL_VIDEODRIVER");
  OpenDisplay();
  char name[32] = "";
  ASSERT_NE(nullptr, SDL_VideoDriverName(name, sizeof name));
  EXPECT_STREQ("dummy", name);
}

}  // namespace
