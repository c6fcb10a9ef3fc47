#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "screens/designer/CrossHatching.h"
#include "screens/designer/DSPattern.h"
#include "screens/base/Placeholder.h"
#include "support/AppFixture.h"
#include "support/StandInScreen.h"
#include "screens/ToolScreen.h"

namespace {

typedef std::vector<std::string> Args;

class PatternMenuTest : public testsupport::GuiAppFixture {
 protected:
  void SetUp() override {
    GuiAppFixture::SetUp();
    for (const char* target : {"MainMenu", "QEditAdd", "Selector"}) stand[target] = testsupport::StandInScreen(target);
    Glob::ifmgr->ClearContext();
    Glob::ifmgr->ShowScreen("DSPattern");
    // The cast gives null if the name built another type; the assertion then ends SetUp.
    menu = dynamic_cast<DSPattern*>(Glob::ifmgr->GetScreen("DSPattern").get());
    ASSERT_NE(menu, nullptr);
  }
  void Press(const std::string& button) {
    gui::widgets::Widget* w = menu->FindChildWidget("DSPattern." + button);
    ASSERT_TRUE(w && w->IsVisible()) << button;
    const gui::core::Rect r = w->GetDstRect();
    // The click lands h/2 in from the left edge and halfway down, which is inside any button at
    // least as wide as it is tall.
    toolbartest::SendButton(*app, SDL_MOUSEBUTTONDOWN, r.x + r.h / 2, r.y + r.h / 2);
    toolbartest::SendButton(*app, SDL_MOUSEBUTTONUP, r.x + r.h / 2, r.y + r.h / 2);
  }
  std::string Shown() { return Glob::ifmgr->GetAll("screen"); }

  std::map<std::string, PlaceholderScreen*> stand;
  DSPattern* menu = nullptr;
};

TEST_F(PatternMenuTest, EachChoiceGoesWhereItSays) {
  const struct {
    const char* button;
    const char* shown;
    Args args;
  } cases[] = {
      {"new.but", "QEditAdd", {}},
      {"edit.but", "Selector", {"Pattern", "Select"}},
      {"back.but", "MainMenu", {}},
      {"sew.but", "DSPattern", {}},
  };
  for (const auto& c : cases) {
    // Each case starts again from the menu with a cleared context, so one case's navigation cannot
    // affect the next.
    Glob::ifmgr->ClearContext();
    Glob::ifmgr->ShowScreen("DSPattern");
    Press(c.button);
    EXPECT_EQ(Shown(), c.shown) << c.button;
    if (stand.count(c.shown)) {
      EXPECT_EQ(stand[c.shown]->GetArgs(), c.args) << c.button;
    }
  }
}

TEST_F(PatternMenuTest, EditingTwiceLeavesOneNoAutoFitInTheMenusContext) {
  Press("edit.but");
  Glob::ifmgr->DefaultBackHandler(nullptr);
  ASSERT_EQ(Shown(), "DSPattern");
  // A 7 is planted after the first edit, so the 1 read below shows that the second edit overwrote
  // the value.
  Glob::ifmgr->curContext->Setl("noautofit", 7);
  Press("edit.but");
  ASSERT_EQ(Shown(), "Selector");
  EXPECT_EQ(Glob::ifmgr->GetContext(1)->Getl("noautofit"), 1);
  Glob::ifmgr->GetContext(1)->Remove("noautofit");
  // Getl gives -1 once the key is removed.
  EXPECT_EQ(Glob::ifmgr->GetContext(1)->Getl("noautofit"), -1);
}

TEST_F(PatternMenuTest, CrossHatchingIsAnEmptyScreenMadeOnceByName) {
  InterfaceManager::ScreenPtr first = Glob::ifmgr->GetScreen("CrossHatching");
  ASSERT_NE(dynamic_cast<CrossHatching*>(first.get()), nullptr);
  // A second lookup by name must return the same pointer, not a new screen.
  EXPECT_EQ(Glob::ifmgr->GetScreen("CrossHatching"), first);
  EXPECT_TRUE(first->GetWindow()->GetChildren().empty());
  Glob::ifmgr->ShowScreen("CrossHatching");
  EXPECT_EQ(Shown(), "CrossHatching");
}

}  // namespace
