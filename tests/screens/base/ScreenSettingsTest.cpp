/*
 * Checks how the Screen base class handles settings widgets and its help page. SettingsScreen
 * builds a control window with a title label and three settings widgets, registers each one with
 * AddSettingsWidget, and records every OnSettingsWidgetActivate call and every OnZoomOff. The
 * tests drive SettingsWidgetClick, either directly or through the widget's click signal. They then
 * check which widget stays active, which input tools are offered and whether the zoom is turned
 * off. The help tests show and close the help window in place of the control window, and check
 * which help file it looks for and the helpcount setting.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/DideveRid.h"
#include "app/core/Glob.h"
#include "gui/core/App.h"
#include "gui/widgets/Label.h"
#include "gui/widgets/NewSettingsWidget.h"
#include "gui/widgets/SettingsWidget.h"
#include "model/QuiltManager.h"
#include "screens/base/Screen.h"
#include "support/AppFixture.h"

namespace {

using gui::core::Rect;
using gui::widgets::SettingsWidget;

// A screen with a float, an integer and a text setting that records what the
// base tells it.
struct SettingsScreen : Screen {
  SettingsScreen() : Screen("SettingsScreen", Window) {}
  void CreateScreen() override {
    win.reset(new gui::widgets::Window(name, nullptr, Rect(0, 682, 768, 341), "Window"));
    new gui::widgets::Label(win.get(), "title.label", Rect(84, 20, 600, 30), "Thread Tension",
                            gui::widgets::Label::Center);
    length = gui::widgets::NewSettingsWidget(swtype, win.get(), "length.sw", Rect(22, 122, 354, 57), 0.0f, 10.0f,
                                             1.0f, 0.1f, "Length: ", "\"");
    count = gui::widgets::NewSettingsWidget(swtype, win.get(), "count.sw", Rect(22, 192, 354, 57), 1, 9, 3, 1,
                                            "Count: ", "");
    kind = gui::widgets::NewSettingsWidget(swtype, win.get(), "kind.sw", Rect(22, 262, 354, 57),
                                           std::vector<std::string>{"Tie-off", "Jump"}, "Kind: ", "");
    // Registration order is the order ActiveFlags reports, and it decides which of several active
    // widgets is named first.
    for (SettingsWidget* w : {length, count, kind}) AddSettingsWidget(w);
  }
  void OnSettingsWidgetActivate(SettingsWidget* widget) override { hooks.push_back(widget); }
  void OnZoomOff() override { ++zoomoffs; }

  SettingsWidget *length = nullptr, *count = nullptr, *kind = nullptr;
  std::vector<SettingsWidget*> hooks;
  int zoomoffs = 0;
};

class ScreenSettingsTest : public testsupport::GuiAppFixture {
 protected:
  void SetUp() override {
    GuiAppFixture::SetUp();
    Glob::qmgr.reset(new QuiltManager);
    screen.reset(new SettingsScreen);
    screen->CreateScreen();
  }
  void TearDown() override {
    screen.reset();
    GuiAppFixture::TearDown();
  }
  // Active state of length, count and kind, in that order.
  std::vector<bool> ActiveFlags() const {
    return {screen->length->IsActive(), screen->count->IsActive(), screen->kind->IsActive()};
  }
  // Whether the window is among the app's event listeners; ListedLast checks that it is the last
  // one.
  bool Listed(gui::widgets::Window* w) const {
    const std::vector<gui::core::EventHandler*>& handlers = app->GetEventListeners();
    return std::find(handlers.begin(), handlers.end(), w) != handlers.end();
  }
  bool ListedLast(gui::widgets::Window* w) const { return app->GetEventListeners().back() == w; }

  std::unique_ptr<SettingsScreen> screen;
};

TEST_F(ScreenSettingsTest, TouchedWidgetBecomesTheOnlyActiveOne) {
  // A null widget is refused with -1 and is not added; the list still holds the three from
  // CreateScreen.
  EXPECT_EQ(screen->AddSettingsWidget(nullptr), -1);
  EXPECT_EQ(screen->swlist.size(), 3u);
  // Zoom is on so the test can see the click turn it off and call OnZoomOff exactly once.
  screen->curzoomstate = Screen::ZoomOn;

  screen->count->sigSWClick(screen->count);  // as a touch on the widget emits it
  EXPECT_EQ(ActiveFlags(), std::vector<bool>({false, true, false}));
  EXPECT_EQ(screen->hooks, std::vector<SettingsWidget*>({screen->count}));
  EXPECT_EQ(screen->GetActiveSettingsWidgetName(), "count.sw");
  EXPECT_EQ(screen->curzoomstate, Screen::ZoomOff);
  EXPECT_EQ(screen->zoomoffs, 1);

  screen->hooks.clear();
  // Clicking the widget that is already active keeps it active and calls the hook once more.
  screen->SettingsWidgetClick(screen->count);
  EXPECT_EQ(ActiveFlags(), std::vector<bool>({false, true, false}));
  EXPECT_EQ(screen->hooks.size(), 1u) << "touching the active widget again tells the screen once";
}

TEST_F(ScreenSettingsTest, OthersActiveAtOnceAreAllLetGo) {
  screen->length->SetActive(true, false);
  screen->count->SetActive(true, false);
  // With two widgets active, the name returned is that of length, the first one registered.
  EXPECT_EQ(screen->GetActiveSettingsWidgetName(), "length.sw");
  screen->SettingsWidgetClick(screen->kind);
  EXPECT_EQ(ActiveFlags(), std::vector<bool>({false, false, true}));
  // After this single click the hook list is expected to hold kind three times.
  EXPECT_EQ(screen->hooks, std::vector<SettingsWidget*>(3, screen->kind));
}

TEST_F(ScreenSettingsTest, ToolsOfferedFollowTheValueKind) {
  const struct {
    // A pointer to member picks each widget in turn from the same screen.
    SettingsWidget* SettingsScreen::*widget;
    bool keypad, plusminus;
  } cases[] = {{&SettingsScreen::length, true, true},
               {&SettingsScreen::count, true, true},
               {&SettingsScreen::kind, false, true}};
  for (const auto& c : cases) {
    // The keypad is set first so each case can check that the click turns it off; the numeric
    // widgets get the aux keypad, while the text list gets only the plus-minus buttons.
    screen->showkeypad = true;
    screen->SettingsWidgetClick(screen.get()->*c.widget);
    EXPECT_EQ(screen->showauxkeypad, c.keypad) << (screen.get()->*c.widget)->GetName();
    EXPECT_EQ(screen->showplusminus, c.plusminus) << (screen.get()->*c.widget)->GetName();
    EXPECT_FALSE(screen->showkeypad);
  }
}

TEST_F(ScreenSettingsTest, ActiveWidgetOffersItsToolsAgainAtTheNextShowing) {
  // First showing, then count is made active and the screen is hidden; at the next showing the
  // hook runs again for count and its keypad and plus-minus come back.
  screen->EventShowHandler(false, {});
  screen->SettingsWidgetClick(screen->count);
  screen->EventHideHandler(false);
  screen->hooks.clear();
  ASSERT_TRUE(screen->EventShowHandler(false, {}));
  EXPECT_TRUE(screen->showauxkeypad && screen->showplusminus);
  EXPECT_EQ(ActiveFlags(), std::vector<bool>({false, true, false}));
  EXPECT_EQ(screen->hooks, std::vector<SettingsWidget*>({screen->count}));
}

TEST_F(ScreenSettingsTest, AStrangeWidgetActivatesNothing) {
  screen->length->SetActive(true, false);
  // Built on the screen's window but never registered with AddSettingsWidget.
  SettingsWidget* stranger = gui::widgets::NewSettingsWidget(Screen::swtype, screen->GetWindow().get(), "stranger",
                                                             Rect(400, 122, 354, 57), 1, 5, 2, 1, "", "");
  screen->curzoomstate = Screen::ZoomOn;
  // Clicking it deactivates the registered widgets and leaves itself inactive, so no tools are
  // offered, but the zoom is still turned off.
  screen->SettingsWidgetClick(stranger);
  EXPECT_EQ(ActiveFlags(), std::vector<bool>({false, false, false}));
  EXPECT_FALSE(stranger->IsActive());
  EXPECT_FALSE(screen->showauxkeypad || screen->showplusminus);
  EXPECT_EQ(screen->curzoomstate, Screen::ZoomOff);
}

TEST_F(ScreenSettingsTest, HelpPageSwapsWithTheControlWindow) {
  screen->EventShowHandler(false, {});
  gui::widgets::Window* control = screen->GetWindow().get();
  gui::widgets::Window* help = screen->GetHelpWindow().get();
  ASSERT_TRUE(Listed(control));

  // The control window leaves the listener list and is hidden. The help window becomes the last
  // listener, with a title copied from the screen's title label and a back button, both named
  // under "SettingsScreen.Help".
  screen->ShowHelpScreen();
  EXPECT_FALSE(Listed(control));
  EXPECT_FALSE(control->IsVisible());
  EXPECT_TRUE(ListedLast(help));
  EXPECT_TRUE(help->IsVisible());
  gui::widgets::Widget* title = help->FindChild("SettingsScreen.Help.helptitle.label");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->GetText(), "Thread Tension");
  EXPECT_NE(help->FindChild("SettingsScreen.Help.help.back.but"), nullptr);

  // Back reverses the swap and empties the help window of its children.
  EXPECT_TRUE(screen->HelpBackHandler(nullptr));
  EXPECT_FALSE(Listed(help));
  EXPECT_FALSE(help->IsVisible());
  EXPECT_TRUE(ListedLast(control));
  EXPECT_TRUE(control->IsVisible());
  EXPECT_TRUE(help->GetChildren().empty());
}

TEST_F(ScreenSettingsTest, HelpFileFollowsSubModeAndPage) {
  const struct {
    std::string subscreen;
    int screenoffset;
    std::string file;
  } cases[] = {{"", 0, "data/help/SettingsScreen.help"},
               {"Trace", 768, "data/help/SettingsScreenTrace1.help"},
               {"", -768, "data/help/SettingsScreen-1.help"},
               {"Mark", 1535, "data/help/SettingsScreenMark1.help"}};
  // The file name is data/help/, then the screen name, the subscreen, and the page as whole
  // 768-pixel widths of screenoffset: 1535 still gives 1, -768 gives -1, and offset 0 with no
  // subscreen adds no number.
  for (const auto& c : cases) {
    screen->subscreen = c.subscreen;
    screen->screenoffset = c.screenoffset;
    screen->ShowHelpScreen();
    // The viewer writes a placeholder page for a file it does not find.
    EXPECT_TRUE(root->Root().Exists(c.file)) << c.file;
    screen->HelpBackHandler(nullptr);
  }
}

TEST_F(ScreenSettingsTest, OpenHelpIsReusedAndCounted) {
  // helpcount reads -1 before any help has been shown, then counts 0 and 1 with each showing.
  EXPECT_EQ(Glob::app->ReadInt("helpcount"), -1);
  // Stdout is captured so the "Creating helpwin" lines can be counted.
  testing::internal::CaptureStdout();
  screen->ShowHelpScreen();
  EXPECT_EQ(Glob::app->ReadInt("helpcount"), 0);
  const size_t children = screen->GetHelpWindow()->GetChildren().size();
  screen->ShowHelpScreen();
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_EQ(Glob::app->ReadInt("helpcount"), 1);
  // The second showing reuses the help window: it has the same number of children and there is
  // only one creation line.
  EXPECT_EQ(screen->GetHelpWindow()->GetChildren().size(), children);
  size_t built = 0;
  for (size_t at = log.find("Creating helpwin"); at != std::string::npos; at = log.find("Creating helpwin", at + 1))
    ++built;
  EXPECT_EQ(built, 1u);
}

}  // namespace
