#pragma once
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/ScriptedAnswers.h"
#include "model/QuiltManager.h"
#include "screens/library/Selector.h"
#include "support/AppFixture.h"
#include "support/Library.h"
#include "view/View.h"

namespace selectortest {

const std::string kCatalog = "userdata/patterns/Grid/";

// The browser on show with a catalog of patterns, touched through SDL
// events that reach it by way of the App and the View.
class BrowserFixture : public testsupport::GuiAppFixture {
 protected:
  void SetUp() override {
    GuiAppFixture::SetUp();
    Glob::qmgr.reset(new QuiltManager);
    figures.reset(new testsupport::SystemFigures);
    selector = dynamic_cast<Selector*>(Glob::ifmgr->GetScreen("Selector").get());
    ASSERT_NE(selector, nullptr);
  }
  void TearDown() override {
    gui::widgets::ScriptedAnswers::Clear();
    figures.reset();
    GuiAppFixture::TearDown();
  }

  void ShowCatalog(int files, const std::string& purpose = "Delete") {
    for (int i = 0; i < files; ++i) {
      char name[32];
      snprintf(name, sizeof name, "p%02d.vlp", i);
      testsupport::WritePatternFile(kCatalog + name);
    }
    ASSERT_TRUE(Glob::ifmgr->ShowScreen("Selector", "Pattern", purpose));
    ASSERT_EQ(selector->previews.size(), size_t(files));
  }

  void Button(Uint8 type, int x, int y) {
    SDL_Event e{};
    e.button.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = Uint16(x), e.button.y = Uint16(y);
    app->ProcessEvent(e);
  }
  void Move(int x, int y) {
    SDL_Event e{};
    e.motion.type = SDL_MOUSEMOTION;
    e.motion.state = SDL_BUTTON(1);
    e.motion.x = Uint16(x), e.motion.y = Uint16(y);
    app->ProcessEvent(e);
  }
  // Press, move through the points, release at the last one.
  // Moves come stepms apart, so a quick drag still spans some time.
  void Touch(const std::vector<std::pair<int, int>>& path, int restms = 0, int stepms = 0) {
    Button(SDL_MOUSEBUTTONDOWN, path.front().first, path.front().second);
    for (size_t i = 1; i < path.size(); ++i) {
      if (stepms) usleep(stepms * 1000);
      Move(path[i].first, path[i].second);
    }
    if (restms) usleep(restms * 1000);
    Button(SDL_MOUSEBUTTONUP, path.back().first, path.back().second);
  }
  // Idle steps until the glide has ended (at most 3 s).
  void Glide() {
    for (int i = 0; i < 3000 && (selector->curoffsetdest != -1 || selector->curoffsetpixelsperms > 0.01); ++i) {
      selector->OnThreadLoop();
      usleep(1000);
    }
  }
  bool Visible(const std::string& widget) { return selector->FindChildWidget("Selector." + widget)->IsVisible(); }

  std::unique_ptr<testsupport::SystemFigures> figures;
  Selector* selector = nullptr;
};

}  // namespace selectortest
