#pragma once
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/GuiFixture.h"
#include "gui/widgets/ScriptedAnswers.h"
#include "support/AppFixture.h"
#include "view/View.h"

namespace shelltest {

// A screen manager whose clock the test moves: each reading adds `step` to
// `now`, so delays pass without waiting.
class ClockedManager : public InterfaceManager {
 public:
  mutable long long now = 0;
  long long step = 0;

 protected:
  long long NowMs() const override { return now += step; }
};

// A 768x1024 display with the interface data, the application object with
// its configuration, a View over the top 682 rows and a screen manager on a
// clock of the test's own.
class ShellFixture : public guitest::GuiFixture {
 protected:
  void SetUp() override {
    GuiFixture::SetUp();
    OpenDisplay();
    testsupport::StartApp(root->Root());
    ifmgr = new ClockedManager;
    Glob::ifmgr.reset(ifmgr);
    Glob::view.reset(new View(gui::core::Rect(0, 0, 768, 682)));
  }
  void TearDown() override {
    gui::widgets::ScriptedAnswers::Clear();
    testsupport::StopApp();
    GuiFixture::TearDown();
  }

  ClockedManager* ifmgr = nullptr;
};

}  // namespace shelltest
