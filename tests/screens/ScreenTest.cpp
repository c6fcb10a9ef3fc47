/*
 * Tests the Screen base class through Counting, a subclass that records each show with its back
 * flag, counts hides and work steps, and can refuse to be shown. Each test builds a GuiRoot and an
 * App on a 768x1024 display before the screen creates its window. Teardown destroys them in
 * reverse order. The tests check that showing lists the window with the App and makes it visible,
 * and that hiding undoes both. They also check that refusal or shutdown blocks a show, that going
 * back keeps the earlier arguments, modal results, and that destruction removes the handler.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gui/core/App.h"
#include "screens/Screen.h"
#include "support/gui_root.h"

namespace {

// A screen with a window that counts its hooks.
struct Counting : Screen {
  explicit Counting(ScreenType type) : Screen("Counting", type, false) {}
  void CreateScreen() override {
    win.reset(new gui::widgets::Window(name, nullptr, gui::core::Rect(), "Window"));
  }
  bool OnShow(bool back) override {
    shows.push_back(back);
    // Returning false here makes EventShowHandler refuse the show and leave the window off.
    return accept;
  }
  void OnHide(bool) override { ++hides; }
  bool OnThreadLoop() override {
    ++steps;
    return true;
  }
  std::vector<bool> shows;
  int hides = 0, steps = 0;
  bool accept = true;
};

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root.reset(new testsupport::GuiRoot);
    app.reset(new gui::core::App);
    // If the display fails to start, the ASSERT stops SetUp before any screen is built.
    ASSERT_TRUE(app->InitScreen(768, 1024, 32, 0, false, 1.0, 1.0));
    screen.reset(new Counting(Screen::Window));
    screen->CreateScreen();
  }
  void TearDown() override {
    // The screen goes before the App that lists its window, and SDL shuts down before the root
    // goes.
    screen.reset();
    app.reset();
    SDL_Quit();
    root.reset();
  }
  bool Listed() const {
    // The handlers are compared by pointer: the window counts as listed only if the App holds that
    // very handler.
    for (gui::core::EventHandler* h : app->GetEventListeners())
      if (h == screen->GetWindow().get()) return true;
    return false;
  }
  std::unique_ptr<testsupport::GuiRoot> root;
  std::unique_ptr<gui::core::App> app;
  std::unique_ptr<Counting> screen;
};

TEST_F(ScreenTest, ShowingListsTheWindowAndHidingTakesItAway) {
  EXPECT_TRUE(screen->EventShowHandler(false, {"a"}));
  EXPECT_TRUE(screen->isActive());
  EXPECT_TRUE(Listed());
  EXPECT_TRUE(screen->GetWindow()->IsVisible());
  screen->EventHideHandler(false);
  EXPECT_FALSE(screen->isActive());
  EXPECT_FALSE(Listed());
  EXPECT_FALSE(screen->GetWindow()->IsVisible());
  EXPECT_EQ(1, screen->hides);
}

TEST_F(ScreenTest, GoingBackKeepsTheEarlierArguments) {
  screen->EventShowHandler(false, {"first"});
  // Going back still calls OnShow but keeps the arguments from the first show.
  screen->EventShowHandler(true, {"ignored"});
  EXPECT_EQ(std::vector<std::string>{"first"}, screen->GetArgs());
  EXPECT_EQ((std::vector<bool>{false, true}), screen->shows);
}

TEST_F(ScreenTest, RefusedShowLeavesTheWindowOff) {
  screen->accept = false;
  EXPECT_FALSE(screen->EventShowHandler(false, {}));
  EXPECT_FALSE(Listed());
  EXPECT_FALSE(screen->GetWindow()->IsVisible());
}

TEST_F(ScreenTest, NothingIsShownWhileTheProgramEnds) {
  app->Shutdown();
  // After Shutdown, the show is refused before OnShow is ever called.
  EXPECT_FALSE(screen->EventShowHandler(false, {"x"}));
  EXPECT_TRUE(screen->shows.empty());
}

TEST_F(ScreenTest, IdleStepRedrawsAMarkedWindowThenRunsTheWorkLoop) {
  screen->EventShowHandler(false, {});
  // Setting text marks the window as needing a redraw, which the idle step then clears.
  screen->GetWindow()->SetText("", false);
  EXPECT_TRUE(screen->GetWindow()->NeedsUpdate());
  EXPECT_TRUE(screen->EventThreadLoop());
  EXPECT_FALSE(screen->GetWindow()->NeedsUpdate());
  EXPECT_EQ(1, screen->steps);
}

TEST_F(ScreenTest, QuitModalSetsTheResult) {
  Counting modal(Screen::Modal);
  modal.QuitModal("done");
  EXPECT_TRUE(modal.GetQuitModal());
  EXPECT_EQ("done", modal.GetModalData());
  modal.EventShowHandler(false, {});
  // Showing the modal screen again clears the quit flag left by QuitModal.
  EXPECT_FALSE(modal.GetQuitModal());
}

TEST_F(ScreenTest, DestroyedScreenLeavesNoHandlerBehind) {
  screen->EventShowHandler(false, {});
  const size_t before = app->GetEventListeners().size();
  // Destroying the screen removes exactly one listener, its own.
  screen.reset();
  EXPECT_EQ(before - 1, app->GetEventListeners().size());
}

}  // namespace
