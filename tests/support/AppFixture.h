#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "TempRoot.h"
#include "gui/core/App.h"
#include "gui_root.h"

class View;

namespace testsupport {

// The program's screen table in the screen manager, as the program starts
// with it; StopApp takes it out again.
void InstallScreenTable();

// The process-wide objects as a test needs them, on a throw-away program
// root: the screen table, the delivered configuration template installed as
// the store's template and as machine slot 1, Glob::app with that
// configuration loaded and Glob::ifmgr. StopApp empties them again, in
// shut-down order.
void StartApp(const TempRoot& root);
void StopApp();

// The program's View of 768 x 682 pixels (the standard display above the
// control panel) in Glob::view with a fixed transform: `dpi` pixels per inch
// with quilt point (startx, starty) at its bottom left corner. StopApp
// releases it.
View* StartView(float dpi = 20, float startx = 0, float starty = 0);

// A gtest fixture around StartApp and StopApp. Tests that need more of the
// program extend it.
class AppFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    root.reset(new TempRoot);
    StartApp(*root);
  }
  void TearDown() override {
    StopApp();
    root.reset();
  }

  std::unique_ptr<TempRoot> root;
};

// The program as screens see it: StartApp on a root with the interface data,
// an App whose 768 x 1024 display is open (headless under the dummy video
// driver) and the View from StartView as the App's first handler.
class GuiAppFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    root.reset(new GuiRoot);
    app.reset(NewApp());
    ASSERT_TRUE(app->InitScreen(768, 1024, 32, 0, false, 1.0, 1.0));
    StartApp(root->Root());
    view = StartView();
    app->AddEventListener(ViewHandler());
  }
  void TearDown() override {
    StopApp();
    app.reset();
    SDL_Quit();
    root.reset();
  }

  // The App to run; a test may bring its own kind.
  virtual gui::core::App* NewApp() { return new gui::core::App; }

  std::unique_ptr<GuiRoot> root;
  std::unique_ptr<gui::core::App> app;
  View* view = nullptr;

 private:
  // Glob::view as the App sees it.
  static gui::core::EventHandler* ViewHandler();
};

}  // namespace testsupport
