#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/core/App.h"
#include "gui/widgets/Label.h"
#include "gui/widgets/Window.h"
#include "gui/widgets/ScriptedAnswers.h"
#include "screens/base/Placeholder.h"
#include "support/AppFixture.h"
#include "support/StandInScreen.h"
#include "support/gui_root.h"

namespace {

using gui::widgets::ScriptedAnswers;
// The arguments a placeholder screen received, in order.
typedef std::vector<std::string> Args;

class InterfaceManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root.reset(new testsupport::GuiRoot);
    app.reset(new gui::core::App);
    // A display 768 wide and 1024 tall; the tests' touch and pixel coordinates put the bottom
    // control panel from y 682.
    ASSERT_TRUE(app->InitScreen(768, 1024, 32, 0, false, 1.0, 1.0));
    testsupport::InstallScreenTable();
    Glob::ifmgr.reset(new InterfaceManager);
    ifmgr = Glob::ifmgr.get();
    StandIns();
  }
  // The navigation tests walk between these.
  void StandIns() {
    testsupport::StandInScreen("Selector");
    testsupport::StandInScreen("Utilities");
    // A window screen whose third argument is true, which the clearing test shows empties the
    // context stack when it is shown.
    testsupport::StandInScreen("QEditMain", Screen::Window, true);
    testsupport::StandInScreen("EffectStar", Screen::Modal);
  }
  // Scripted answers and the screen maker are process-wide, so they are cleared here so that no
  // other test inherits them; SDL_Quit comes after the App is gone.
  void TearDown() override {
    ScriptedAnswers::Clear();
    Glob::ifmgr.reset();
    InterfaceManager::SetScreenMaker(nullptr);
    app.reset();
    SDL_Quit();
    root.reset();
  }
  PlaceholderScreen* Placeholder(const std::string& name) {
    return dynamic_cast<PlaceholderScreen*>(ifmgr->GetScreen(name).get());
  }
  // The screen name stored in the newest context, or "(none)" with no context pushed.
  std::string Top() const { return ifmgr->curContext ? ifmgr->curContext->Get("screen") : "(none)"; }

  std::unique_ptr<testsupport::GuiRoot> root;
  std::unique_ptr<gui::core::App> app;
  InterfaceManager* ifmgr = nullptr;
};

// One name holds either a string or a long: setting one form blanks the other, so Get answers ""
// and Getl answers -1, the same as for an absent name.
TEST(ContextTest, EachNameOnceAcrossStringsAndLongs) {
  InterfaceManager::Context c;
  c.Set("key", "text");
  c.Setl("key", 5);
  EXPECT_EQ("", c.Get("key"));
  EXPECT_EQ(5, c.Getl("key"));
  c.Set("key", "again");
  EXPECT_EQ(-1, c.Getl("key"));
  EXPECT_EQ("again", c.Get("key"));
  c.Remove("key");
  EXPECT_EQ("", c.Get("key"));
  EXPECT_EQ(-1, c.Getl("missing"));
}

// An unknown name gives null without printing; a known one is made once, cached and counted, and
// lookup is case-sensitive, so "selector" is not found.
TEST_F(InterfaceManagerTest, ScreensAreMadeOnceByClassName) {
  testing::internal::CaptureStdout();
  EXPECT_FALSE(ifmgr->GetScreen("NoSuchScreen"));
  EXPECT_EQ("", testing::internal::GetCapturedStdout());
  const size_t before = ifmgr->GetScreens().size();
  InterfaceManager::ScreenPtr first = ifmgr->GetScreen("Pantograph");
  ASSERT_TRUE(first);
  EXPECT_EQ("Pantograph", first->GetName());
  EXPECT_EQ(first, ifmgr->GetScreen("Pantograph"));
  EXPECT_EQ(before + 1, ifmgr->GetScreens().size());
  EXPECT_EQ(Screen::Modal, ifmgr->GetScreen("CAPFancyStar")->GetScreenType());
  EXPECT_TRUE(ifmgr->GetScreen("QEditMainBlock")->GetClearContext());
  EXPECT_FALSE(ifmgr->GetScreen("selector"));
}

TEST_F(InterfaceManagerTest, WithoutAScreenTableOnlyScreensAddedByHandAreFound) {
  InterfaceManager::SetScreenMaker(nullptr);
  EXPECT_FALSE(ifmgr->GetScreen("Pantograph"));
  EXPECT_FALSE(ifmgr->ShowScreen("Pantograph"));
  ASSERT_TRUE(ifmgr->ShowScreen("Selector"));
  EXPECT_EQ("Selector", Top());
}

// Empty strings are dropped wherever they fall and the rest keep their order, so all four empty
// give no arguments at all.
TEST_F(InterfaceManagerTest, FourStringFormDropsEmptyArguments) {
  struct {
    std::string a0, a1, a2, a3;
    Args expected;
  } cases[] = {{"Pattern", "Select", "", "", {"Pattern", "Select"}},
               {"", "b", "", "d", {"b", "d"}},
               {"", "", "", "", {}}};
  for (const auto& c : cases) {
    ASSERT_TRUE(ifmgr->ShowScreen("Selector", c.a0, c.a1, c.a2, c.a3));
    EXPECT_EQ(c.expected, Placeholder("Selector")->GetArgs());
  }
}

// MainMenu, Selector and Pantograph give three contexts; a value set in Selector's context is
// still found by GetAll from above it.
TEST_F(InterfaceManagerTest, ShowAndBackWalkTheStack) {
  testsupport::StandInScreen("Pantograph");
  ifmgr->ShowScreen("MainMenu");
  ifmgr->ShowScreen("Selector", "Pattern");
  ifmgr->curContext->Set("catalog", "Feathers");
  ifmgr->ShowScreen("Pantograph");
  PlaceholderScreen* selector = Placeholder("Selector");
  PlaceholderScreen* utilities = Placeholder("Pantograph");
  EXPECT_EQ(3u, ifmgr->GetContextDepth());
  EXPECT_TRUE(utilities->isActive());
  EXPECT_FALSE(selector->isActive());
  EXPECT_FALSE(selector->GetWindow()->IsVisible());
  EXPECT_EQ("Feathers", ifmgr->GetAll("catalog"));

  // Going back pops Pantograph's context and shows Selector again with its first arguments and
  // with GetLastBack set, so the screen can tell a return from a fresh visit.
  EXPECT_TRUE(ifmgr->DefaultBackHandler(nullptr));
  EXPECT_EQ(2u, ifmgr->GetContextDepth());
  EXPECT_EQ("Selector", Top());
  EXPECT_FALSE(utilities->isActive());
  EXPECT_TRUE(selector->isActive());
  EXPECT_TRUE(selector->GetLastBack());
  EXPECT_EQ(Args{"Pattern"}, selector->GetArgs());
  EXPECT_EQ(selector, ifmgr->activescreen.get());
  EXPECT_EQ(selector, ifmgr->GetActiveScreen().get());
  EXPECT_TRUE(selector->GetWindow()->IsVisible());
  // Each screen's window is listed with the App only while it is on show.
  const auto& handlers = app->GetEventListeners();
  EXPECT_EQ(selector->GetWindow().get(), handlers.back());
  // Two listeners are left after going back, and Selector's window is the last of them.
  EXPECT_EQ(2u, handlers.size());
}

// Showing the same screen again pushes a second context instead of reusing the first, so going
// back brings back the first visit's values.
TEST_F(InterfaceManagerTest, ShowingTheShownScreenAgainPushesAnotherVisit) {
  ifmgr->ShowScreen("Selector", "first");
  ifmgr->curContext->Set("mark", "first visit");
  ifmgr->ShowScreen("Selector", "second");
  PlaceholderScreen* selector = Placeholder("Selector");
  EXPECT_EQ(2u, ifmgr->GetContextDepth());
  EXPECT_EQ(2, selector->GetShowCount());
  EXPECT_EQ(Args{"second"}, selector->GetArgs());
  ifmgr->DefaultBackHandler(nullptr);
  EXPECT_EQ("first visit", ifmgr->curContext->Get("mark"));
  EXPECT_TRUE(selector->isActive());
}

// Showing QEditMain cleared the stack down to its own context; going back from the last context
// logs a fatal error, empties the stack and leaves QEditMain active, and a further back answers
// true with no active screen.
TEST_F(InterfaceManagerTest, ClearingScreenLeavesNothingToGoBackTo) {
  ifmgr->ShowScreen("Selector");
  ifmgr->ShowScreen("QEditMain");
  EXPECT_EQ(1u, ifmgr->GetContextDepth());
  testing::internal::CaptureStdout();
  EXPECT_FALSE(ifmgr->DefaultBackHandler(nullptr));
  EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout().find("FATAL ERROR"));
  EXPECT_EQ(0u, ifmgr->GetContextDepth());
  EXPECT_TRUE(Placeholder("QEditMain")->isActive());
  EXPECT_EQ("", ifmgr->GetAll("screen"));
  EXPECT_TRUE(ifmgr->DefaultBackHandler(nullptr));
  EXPECT_FALSE(ifmgr->GetActiveScreen());
}

// A modal screen can't be shown as a window, nor a window run as a modal one; refusals push no
// context and leave the result string untouched.
TEST_F(InterfaceManagerTest, WrongKindOfScreenIsRefused) {
  EXPECT_FALSE(ifmgr->ShowScreen("EffectStar"));
  std::string result = "untouched";
  EXPECT_FALSE(ifmgr->RunModalArgs("Selector", &result));
  EXPECT_FALSE(ifmgr->ShowScreen("NoSuchScreen"));
  EXPECT_FALSE(ifmgr->RunModalArgs("NoSuchScreen", &result));
  EXPECT_EQ(0u, ifmgr->GetContextDepth());
  EXPECT_EQ("untouched", result);
}

// The scripted answer stands in for the modal screen's own result; the empty first argument is
// dropped, so the star sees only "points".
TEST_F(InterfaceManagerTest, ModalScreenHandsBackItsResult) {
  ifmgr->ShowScreen("Selector");
  PlaceholderScreen* selector = Placeholder("Selector");
  ScriptedAnswers::Script("EffectStar", "accepted");
  std::string result;
  EXPECT_TRUE(ifmgr->RunModalArgs("EffectStar", &result, "", "points"));
  EXPECT_EQ("accepted", result);
  PlaceholderScreen* star = Placeholder("EffectStar");
  EXPECT_EQ(Args{"points"}, star->GetArgs());
  EXPECT_EQ("EffectStar", star->GetShownContext().Get("screen"));
  // The star's context was on top only while it ran: the depth is back to 1 and Selector is only
  // uncovered.
  EXPECT_FALSE(star->isActive());
  EXPECT_EQ(1u, ifmgr->GetContextDepth());
  EXPECT_EQ(selector, ifmgr->activescreen.get());
  EXPECT_TRUE(selector->GetWindow()->IsVisible());
  EXPECT_EQ(1, selector->GetShowCount());  // not shown again, only uncovered
}

TEST_F(InterfaceManagerTest, BackButtonInsideAModalScreenGivesAnEmptyResult) {
  ifmgr->ShowScreen("Selector");
  std::string result = "earlier";
  // The placeholder's back button, on its window on the bottom panel.
  SDL_Event touch = {};
  touch.type = SDL_MOUSEBUTTONDOWN;
  touch.button.x = 10 + 28;
  touch.button.y = 682 + 270 + 28;
  SDL_PushEvent(&touch);
  EXPECT_TRUE(ifmgr->RunModalArgs("EffectStar", &result));
  // Going back from a modal screen overwrites the earlier result with an empty string.
  EXPECT_EQ("", result);
  EXPECT_EQ("Selector", Top());
}

// A screen whose OnShow refuses.
struct Refuser : Screen {
  Refuser() : Screen("Refuser", Screen::Window, false) {}
  void CreateScreen() override {}
  bool OnShow(bool) override { return false; }
};

// ShowScreen still answers true, but the refused screen's context is taken off again and Selector
// comes back with its arguments kept.
TEST_F(InterfaceManagerTest, RefusingScreenIsUndoneByGoingBack) {
  ifmgr->AddScreen(new Refuser);
  ifmgr->ShowScreen("Selector", "kept");
  EXPECT_TRUE(ifmgr->ShowScreen("Refuser"));
  EXPECT_EQ(1u, ifmgr->GetContextDepth());
  EXPECT_EQ("Selector", Top());
  EXPECT_TRUE(Placeholder("Selector")->isActive());
  EXPECT_EQ(Args{"kept"}, Placeholder("Selector")->GetArgs());
}

// An empty string and -1 in the newer context count as absent, so the older values are found;
// RemoveAll takes the name out of every context.
TEST_F(InterfaceManagerTest, ContextValuesAreSearchedNewestFirst) {
  testsupport::StandInScreen("Pantograph");
  ifmgr->ShowScreen("Selector");
  ifmgr->curContext->Set("file", "old.qli");
  ifmgr->curContext->Setl("count", 7);
  ifmgr->ShowScreen("Pantograph");
  ifmgr->curContext->Set("file", "");
  ifmgr->curContext->Setl("count", -1);
  EXPECT_EQ("old.qli", ifmgr->GetAll("file"));
  EXPECT_EQ(7, ifmgr->GetAlll("count"));
  EXPECT_EQ(-1, ifmgr->GetAlll("absent"));
  ifmgr->RemoveAll("count");
  EXPECT_EQ(-1, ifmgr->GetAlll("count"));
  ifmgr->RemoveAll("file");
  EXPECT_EQ("", ifmgr->GetAll("file"));
}

// A 200-character value is read, its context freed by going back, and a different value of the
// same length is written, so the string read earlier must be a copy of its own.
TEST_F(InterfaceManagerTest, ValueOutlivesTheContextItCameFrom) {
  testsupport::StandInScreen("Pantograph");
  ifmgr->ShowScreen("Selector");
  ifmgr->ShowScreen("Pantograph");
  ifmgr->curContext->Set("pattern", std::string(200, 'p'));
  const std::string pattern = ifmgr->GetAll("pattern");
  ifmgr->DefaultBackHandler(nullptr);  // frees the context that held it
  ifmgr->curContext->Set("pattern", std::string(200, 'q'));
  EXPECT_EQ(std::string(200, 'p'), pattern);
}

// ShowMessage shows both the window and its MsgText child; showing a screen hides both again.
TEST_F(InterfaceManagerTest, MessageWindowShowsAndHidesWithItsText) {
  boost::shared_ptr<gui::widgets::Window> win = ifmgr->GetMessageWindow();
  gui::widgets::Widget* text = win->FindChildSN("MsgText");
  ASSERT_NE(nullptr, text);
  ifmgr->ShowMessage("Motors engaged.");
  EXPECT_TRUE(win->IsVisible());
  EXPECT_TRUE(text->IsVisible());
  EXPECT_EQ("Motors engaged.", text->GetText());
  // The text is drawn in the title colour on the bottom panel.
  bool drawn = false;
  // Scans x 80 to 687 and y 762 to 791 for any pixel of exactly (0, 255, 180).
  SDL_Surface* s = gui::core::App::screen;
  for (int x = 80; x < 688 && !drawn; ++x)
    for (int y = 762; y < 792 && !drawn; ++y) {
      Uint8 r, g, b;
      SDL_GetRGB(sdl::getpixel(s, x, y), s->format, &r, &g, &b);
      drawn = r == 0 && g == 255 && b == 180;
    }
  EXPECT_TRUE(drawn);
  // Showing a screen takes the message away.
  ifmgr->ShowScreen("Selector");
  EXPECT_FALSE(win->IsVisible());
  EXPECT_FALSE(text->IsVisible());
}

}  // namespace
