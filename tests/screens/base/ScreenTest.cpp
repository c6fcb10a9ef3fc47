/*
 * Checks the Screen base class lifecycle and helpers through the interface manager. Journaled
 * screens append each show and hide hook to the shared journal, with "(back)" when going back, and
 * count their idle steps and blits. The fixture builds three of them, one of them modal, and
 * captures stdout so Log can search what the program wrote. Tests show screens, go back and run a
 * modal screen, then check hook order, arguments, the previous screen, the state reset on showing,
 * refusal, shutdown, event and drawing routing, and the default quilt picture. ScreenWidgets
 * covers the name-based widget helpers, and Paging covers the left and right page arrows with
 * screenoffset.
 */
#include "screens/base/Screen.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/core/App.h"
#include "gui/widgets/Label.h"
#include "model/QuiltManager.h"
#include "support/AppFixture.h"

namespace {

typedef std::vector<std::string> Args;

// Every hook of every test screen, in the order they ran.
std::vector<std::string> journal;

// A screen with a control window that writes its hooks to the journal.
struct Journaled : Screen {
  Journaled(const std::string& n, ScreenType type) : Screen(n, type) {}
  // Registering with the interface manager lets ShowScreen and RunModalArgs find the screen by
  // name.
  void CreateScreen() override {
    win.reset(new gui::widgets::Window(name, nullptr, gui::core::Rect(0, 682, 768, 341), "Window"));
    Glob::ifmgr->AddScreen(this);
  }
  // The optional onshow callback runs after the journal entry; setting accept to false makes the
  // show refused.
  bool OnShow(bool back) override {
    journal.push_back(name + ".show" + (back ? "(back)" : ""));
    if (onshow) onshow(this);
    return accept;
  }
  void OnHide(bool back) override { journal.push_back(name + ".hide" + (back ? "(back)" : "")); }
  bool OnThreadLoop() override {
    ++steps;
    return true;
  }
  bool OnBlit() override {
    ++blits;
    return true;
  }
  std::function<void(Journaled*)> onshow;
  bool accept = true;
  // steps and blits count the OnThreadLoop and OnBlit calls.
  int steps = 0, blits = 0;
};

class ScreenTest : public testsupport::GuiAppFixture {
 protected:
  void SetUp() override {
    GuiAppFixture::SetUp();
    // The journal is global, so each test starts by clearing it.
    journal.clear();
    // The capture started here is ended in TearDown, and Log restarts it after each read.
    testing::internal::CaptureStdout();
    first = Make("First");
    second = Make("Second");
    modal = Make("Modal", Screen::Modal);
  }
  void TearDown() override {
    testing::internal::GetCapturedStdout();
    GuiAppFixture::TearDown();
  }
  Journaled* Make(const std::string& n, Screen::ScreenType type = Screen::Window) {
    Journaled* s = new Journaled(n, type);
    s->CreateScreen();
    return s;
  }
  // What the program wrote since the last call.
  std::string Log() {
    std::string out = testing::internal::GetCapturedStdout();
    testing::internal::CaptureStdout();
    return out;
  }
  // Whether the screen's window is among the app's event listeners.
  static bool Listed(Screen* s) {
    for (gui::core::EventHandler* h : gui::core::App::app->GetEventListeners())
      if (h == s->GetWindow().get()) return true;
    return false;
  }
  InterfaceManager& ifmgr() { return *Glob::ifmgr; }

  Journaled *first = nullptr, *second = nullptr, *modal = nullptr;
};

TEST_F(ScreenTest, ShowBackAndModalRunsReachTheHooksInOrder) {
  bool belowhidden = false;
  // Runs inside the modal's show: the screen below is expected to be hidden but still active, and
  // QuitModal ends the run with "picked" as its result.
  modal->onshow = [&](Journaled* m) {
    belowhidden = !second->GetWindow()->IsVisible() && second->isActive();
    m->QuitModal("picked");
  };
  ifmgr().ShowScreen("First", "a");
  ifmgr().ShowScreen("Second");
  std::string result;
  ifmgr().RunModalArgs("Modal", &result, "m");
  EXPECT_EQ("picked", result);
  EXPECT_TRUE(belowhidden);
  EXPECT_TRUE(second->GetWindow()->IsVisible());
  EXPECT_TRUE(second->isActive());
  EXPECT_FALSE(modal->isActive());
  // Going back from Second: Second hides with (back), First shows with (back), and First keeps the
  // argument "a" from its first showing.
  ifmgr().DefaultBackHandler(nullptr);
  EXPECT_EQ((Args{"First.show", "First.hide", "Second.show", "Modal.show", "Modal.hide", "Second.hide(back)",
                  "First.show(back)"}),
            journal);
  EXPECT_EQ(Args{"a"}, first->GetArgs());
  EXPECT_TRUE(Listed(first));
  EXPECT_FALSE(Listed(second));
  EXPECT_EQ(gui::core::App::app->GetEventListeners().back(), first->GetWindow().get());
}

TEST_F(ScreenTest, PreviousScreenIsTheOneShownBeforeThisVisit) {
  ifmgr().ShowScreen("First");
  EXPECT_EQ("", first->GetPreviousScreenName()) << "a single visit has no caller";
  ifmgr().ShowScreen("Second");
  EXPECT_EQ("First", second->GetPreviousScreenName());
  // Context 1 is the visit below Second, and its "screen" entry is where the previous name comes
  // from.
  ifmgr().GetContext(1)->Remove("screen");
  EXPECT_EQ("", second->GetPreviousScreenName()) << "only the visit below is searched";
}

TEST_F(ScreenTest, GoingBackKeepsTheArgumentsAndShowingReplacesThem) {
  first->EventShowHandler(false, {"first"});
  // A show with back set keeps the earlier arguments; a forward show replaces them, even with an
  // empty list.
  first->EventShowHandler(true, {"ignored"});
  EXPECT_EQ(Args{"first"}, first->GetArgs());
  first->EventShowHandler(false, {});
  EXPECT_TRUE(first->GetArgs().empty());
}

TEST_F(ScreenTest, ShowingResetsTheToolsWhateverTheScreenHadBefore) {
  // Every tool, zoom and help setting is put into a non-default state first.
  first->measureon = true;
  first->measureend = 2;
  first->firstmeasure = false;
  first->curzoomstate = Screen::ZoomOn;
  first->showauxbar = first->showkeypad = true;
  first->GetHelpWindow()->SetVisible(true, false);
  view->showstartend = true;
  first->EventShowHandler(false, {});
  EXPECT_FALSE(first->measureon);
  EXPECT_EQ(0, first->measureend);
  EXPECT_TRUE(first->firstmeasure);
  EXPECT_EQ(Screen::ZoomOff, first->curzoomstate);
  EXPECT_FALSE(first->showauxbar || first->showkeypad);
  EXPECT_FALSE(first->GetHelpWindow()->IsVisible());
  EXPECT_FALSE(view->showstartend);
  // The measure handles stand either side of the middle, above the toolbar.
  EXPECT_EQ(332, first->mx1);
  // mx1 and mx2 stand 52 pixels either side of 384, which is half of 768.
  EXPECT_EQ(436, first->mx2);
  EXPECT_EQ(618, first->my1);
  EXPECT_EQ(354, first->mx0);
  EXPECT_EQ(599, first->my0);
}

TEST_F(ScreenTest, ShowingUnfadesTheQuiltUnlessTheScreenKeepsIt) {
  Glob::qmgr.reset(new QuiltManager);
  PatternManagerPtr pattern(new PatternManager);
  Glob::qmgr->Add(pattern);
  // With resetfaded false the faded quilt stays faded after the show; with it true, the show
  // unfades it.
  for (bool reset : {false, true}) {
    Glob::qmgr->SetAllFaded(true);
    first->resetfaded = reset;
    first->EventShowHandler(false, {});
    EXPECT_EQ(!reset, pattern->isFaded());
  }
}

TEST_F(ScreenTest, RefusedShowStaysActiveWithTheWindowOff) {
  first->accept = false;
  EXPECT_FALSE(first->EventShowHandler(false, {}));
  // A refused show is logged and leaves the screen active, but its window is neither listed nor
  // visible.
  EXPECT_NE(std::string::npos, Log().find("OnShow() returned false, go backwards"));
  EXPECT_TRUE(first->isActive());
  EXPECT_FALSE(Listed(first));
  EXPECT_FALSE(first->GetWindow()->IsVisible());
}

TEST_F(ScreenTest, NothingIsShownHiddenOrSteppedWhileTheProgramEnds) {
  first->EventShowHandler(false, {});
  // After Shutdown a new show is refused, hiding First leaves it active and the idle step returns
  // false; no hook runs after the shutdown.
  gui::core::App::app->Shutdown();
  EXPECT_FALSE(second->EventShowHandler(false, {"x"}));
  first->EventHideHandler(false);
  EXPECT_TRUE(first->isActive());
  EXPECT_FALSE(first->EventThreadLoop());
  EXPECT_EQ(Args{"First.show"}, journal);
}

TEST_F(ScreenTest, HidingTakesTheWindowOffTheListAndEndsTheNeedleFollowing) {
  first->EventShowHandler(false, {});
  first->showcrosshairs = true;
  EXPECT_TRUE(Listed(first));
  // Hiding with back set clears showcrosshairs, deactivates the screen, and takes its window off
  // the list and out of sight.
  first->EventHideHandler(true);
  EXPECT_FALSE(first->isActive());
  EXPECT_FALSE(first->showcrosshairs);
  EXPECT_FALSE(Listed(first));
  EXPECT_FALSE(first->GetWindow()->IsVisible());
  EXPECT_EQ((Args{"First.show", "First.hide(back)"}), journal);
}

TEST_F(ScreenTest, IdleStepRunsOnlyWithAScreenOnTheStack) {
  // Before any ShowScreen the idle step does nothing and returns false.
  EXPECT_FALSE(first->EventThreadLoop());
  EXPECT_EQ(0, first->steps);
  ifmgr().ShowScreen("First");
  // Setting the window text marks the window for update; one idle step draws it and runs
  // OnThreadLoop once.
  first->GetWindow()->SetText("", false);
  EXPECT_TRUE(first->GetWindow()->NeedsUpdate());
  EXPECT_TRUE(first->EventThreadLoop());
  EXPECT_FALSE(first->GetWindow()->NeedsUpdate());
  EXPECT_EQ(1, first->steps);
}

TEST_F(ScreenTest, QuitModalSetsTheResultAndSaysSoOnAnOrdinaryScreen) {
  modal->QuitModal("done");
  EXPECT_TRUE(modal->GetQuitModal());
  EXPECT_EQ("done", modal->GetModalData());
  Log();
  // On a screen that is not modal, QuitModal logs a complaint but still sets the flag.
  first->QuitModal("odd");
  EXPECT_NE(std::string::npos, Log().find("Screen(First)::QuitModal() This is not a Modal screen"));
  EXPECT_TRUE(first->GetQuitModal());
}

TEST_F(ScreenTest, InstancesAreCountedAndTheHelpWindowCoversThePanel) {
  const int before = Screen::instancecount;
  {
    // Each constructed screen adds one to instancecount and each destroyed one takes it away. The
    // help window exists without CreateScreen: it is hidden, at 0,682, 768 wide and 342 high.
    Journaled a("A", Screen::Window), b("B", Screen::Modal);
    EXPECT_EQ(before + 2, Screen::instancecount);
    ASSERT_TRUE(a.GetHelpWindow());
    EXPECT_EQ("A.Help", a.GetHelpWindow()->GetName());
    EXPECT_EQ(gui::core::Rect(0, 682, 768, 342), a.GetHelpWindow()->GetRect());
    EXPECT_FALSE(a.GetHelpWindow()->IsVisible());
  }
  EXPECT_EQ(before, Screen::instancecount);
  // swtype and mbtype are static, so every screen shares them.
  EXPECT_EQ("ButtonLabel", Screen::swtype);
  EXPECT_EQ(gui::widgets::Button::ButtonLabel, Screen::mbtype);
}

TEST_F(ScreenTest, DestroyedScreenLeavesNoHandlerBehind) {
  Journaled* loose = new Journaled("Loose", Screen::Window);
  loose->CreateScreen();
  loose->EventShowHandler(false, {});
  ASSERT_TRUE(Listed(loose));
  const size_t before = gui::core::App::app->GetEventListeners().size();
  // Resetting the interface manager destroys every screen, and loose's window leaves the
  // listeners, so the count drops by one.
  Glob::ifmgr.reset();  // owns every screen
  EXPECT_EQ(before - 1, gui::core::App::app->GetEventListeners().size());
}

TEST_F(ScreenTest, TouchesAndDrawingReachOnlyTheCurrentScreen) {
  Glob::qmgr.reset(new QuiltManager);
  SDL_MouseButtonEvent press = {};
  press.x = 100, press.y = 120;
  // A press is recorded even on a screen that is not current.
  first->EventMouseButtonDownHandler(&press);
  EXPECT_TRUE(first->mouseDown);
  EXPECT_EQ(100, first->mouseDownX);
  // With no current screen, the blit is logged as having an empty context screen name.
  first->EventBlitHandler();
  EXPECT_NE(std::string::npos, Log().find("SCR::EventBlitHandler() Current context screen name is empty"));
  ifmgr().ShowScreen("Second");
  const int blits = second->blits;
  // Once Second is current, a View update blits it once and never blits First.
  view->Update();
  EXPECT_EQ(blits + 1, second->blits);
  EXPECT_EQ(0, first->blits);
  SDL_KeyboardEvent key = {};
  // A key press on a screen that is not current returns false.
  EXPECT_FALSE(first->EventKeyDownHandler(&key));
}

// Without a picture of its own the screen shows the open quilt fitted; an
// empty quilt has no extent and leaves the transform as it was.
TEST_F(ScreenTest, DefaultPictureOfAnEmptyQuiltKeepsTheTransform) {
  // Returning false from OnBlit lets the base class draw its default picture.
  struct Plain : Journaled {
    Plain() : Journaled("Plain", Window) {}
    bool OnBlit() override { return false; }
  };
  Plain* plain = new Plain;
  plain->CreateScreen();
  Glob::qmgr.reset(new QuiltManager);
  ifmgr().ShowScreen("Plain");
  view->Update();
  EXPECT_EQ(20, view->dpi);
  EXPECT_EQ(0, view->startx);
}

// A quilt with two lines, the lower one selected: both are drawn fitted to
// the View, the selection in red.
TEST_F(ScreenTest, DefaultPictureShowsTheQuiltAndItsSelection) {
  struct Plain : Journaled {
    Plain() : Journaled("Plain", Window) {}
    bool OnBlit() override { return false; }
  };
  Plain* plain = new Plain;
  plain->CreateScreen();
  Glob::qmgr.reset(new QuiltManager);
  PatternManagerPtr lines[2];
  for (int k = 0; k < 2; ++k) {
    lines[k].reset(new PatternManager);
    lines[k]->AddNewPointList();
    lines[k]->AddPoint(entities::Point(0, 4.0f * k));
    lines[k]->AddPoint(entities::Point(10, 4.0f * k));
    Glob::qmgr->Add(lines[k]);
  }
  Glob::qmgr->SetCurrentPattern(lines[0]);
  ifmgr().ShowScreen("Plain");
  view->Update();  // the fit animates its frames
  view->Update();  // the fitted picture
  // Reads the colour of the screen pixel for quilt coordinates x, y.
  auto pixel = [&](float x, float y) {
    Uint8 r, g, b;
    SDL_GetRGB(sdl::getpixel(gui::core::App::screen, view->ScreenX(x), view->ScreenY(y)),
               gui::core::App::screen->format, &r, &g, &b);
    return Color(r, g, b);
  };
  // The midpoint of the current line is red; the other line has the colour checked next.
  EXPECT_EQ(Color(0xFF, 0, 0).GetUint32(), pixel(5, 0).GetUint32());
  EXPECT_EQ(Color(0x00, 0x5A, 0xA0).GetUint32(), pixel(5, 4).GetUint32());
}

TEST_F(ScreenTest, FittingLeavesTheOperatorsZoomAlone) {
  first->showzoombut = true;
  first->curzoomstate = Screen::ZoomOn;
  // With the zoom button shown and the zoom on, fitting returns false and dpi stays at 20.
  EXPECT_FALSE(first->CalcDisplay(0, 0, 100, 50, false, 10));
  EXPECT_EQ(20, view->dpi);
  first->curzoomstate = Screen::ZoomOff;
  // With the zoom off, fitting a 100 by 50 area centred on 50,25, with 10 as the last argument,
  // sets dpi to 6.4.
  EXPECT_FALSE(first->CalcDisplayCenter(50, 25, 100, 50, false, 10));
  EXPECT_FLOAT_EQ(6.4f, view->dpi);
  EXPECT_TRUE(first->CalcDisplay(1, 0, 100, 50, true, 10));
}

// --- widget helpers ---

class ScreenWidgets : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // A button and a label on First's window; the helpers reach them by full name, with the screen
    // name in front, as in "First.go.but".
    button = new gui::widgets::Button(first->GetWindow().get(), "go.but", gui::core::Rect(100, 100, 80, 60), "Go",
                                      gui::widgets::Button::Standard, 20, true, 0);
    label = new gui::widgets::Label(first->GetWindow().get(), "title.label", gui::core::Rect(84, 20, 600, 30),
                                    "Title", gui::widgets::Label::Center);
  }
  gui::widgets::Button* button = nullptr;
  gui::widgets::Label* label = nullptr;
};

TEST_F(ScreenWidgets, SameTextChangesNothingNewTextShowsTheWidget) {
  label->SetVisible(false, false);
  first->EventShowHandler(false, {});
  ASSERT_FALSE(first->GetWindow()->NeedsUpdate());
  // Setting the same text neither shows the hidden label nor marks the window; a new text shows
  // it.
  first->SetTextWidget("First.title.label", "Title", false);
  EXPECT_FALSE(label->IsVisible());
  EXPECT_FALSE(first->GetWindow()->NeedsUpdate());
  first->SetTextWidget("First.title.label", "Other", false);
  EXPECT_TRUE(label->IsVisible());
  EXPECT_EQ("Other", first->GetTextWidget("First.title.label"));
  // An unknown name reads as an empty string.
  EXPECT_EQ("", first->GetTextWidget("First.missing"));
}

TEST_F(ScreenWidgets, ButtonsAreDisabledHighlightedHiddenAndShownByFullName) {
  first->DisableButton("First.go.but", "Not now", "Select a pattern", false);
  EXPECT_TRUE(button->IsDisabled());
  first->EnableButton("First.go.but", true);
  EXPECT_FALSE(button->IsDisabled());
  first->SetActiveWidget("First.go.but", true, false);
  EXPECT_TRUE(button->IsActive());
  first->SetActiveWidget("First.go.but", false, false);
  EXPECT_FALSE(button->IsActive());
  first->HideWidget("First.go.but", false);
  EXPECT_FALSE(button->IsVisible());
  first->ShowWidget("First.go.but", false);
  EXPECT_TRUE(button->IsVisible());
  EXPECT_EQ(button, first->FindChildWidget("First.go.but"));
}

TEST_F(ScreenWidgets, MissingNamesAreLoggedAndIgnored) {
  const struct {
    std::function<void()> call;
    const char* line;
  } cases[] = {
      {[&] { first->HideWidget("go.but", false); }, "SCR::HideWidget(go.but) Unable to find widget"},
      {[&] { first->ShowWidget("First.nope", false); }, "SCR::ShowWidget(First.nope) Unable to find widget"},
      {[&] { first->EnableButton("First.nope", false); }, "SCR::EnableButton(First.nope) Unable to find widget"},
      {[&] { first->DisableButton("First.nope", "", "", false); }, "SCR::DisableButton(First.nope) Unable"},
      {[&] { first->SetActiveWidget("First.nope", true, false); }, "SCR::SetActiveWidget(First.nope) Unable"},
      {[&] { first->SetTextWidget("First.nope", "t", false); }, "SCR::SetTextWidget(First.nope, t) Unable"},
      {[&] { first->ShowVW("nope", false); }, "Screen::ShowVW(nope) unable to create widget"},
      {[&] { first->HideVW("nope", false); }, "Screen::HideVW(nope) unable to create widget"},
  };
  // Log empties the capture before each call, so only that call's output is searched.
  for (const auto& c : cases) {
    Log();
    c.call();
    EXPECT_NE(std::string::npos, Log().find(c.line)) << c.line;
  }
}

TEST_F(ScreenWidgets, BeforeTheWindowExistsNothingHappensAndNothingIsLogged) {
  // CreateScreen is never called, so the screen has no window; each helper does nothing, returns
  // empty text and writes no line naming the screen.
  Journaled bare("Bare", Screen::Window);
  Log();
  bare.HideWidget("Bare.x", true);
  bare.ShowWidget("Bare.x", true);
  bare.SetTextWidget("Bare.x", "t", true);
  bare.SetActiveWidget("Bare.x", true, true);
  bare.DisableButton("Bare.x", "", "", true);
  bare.EnableButton("Bare.x", true);
  EXPECT_EQ("", bare.GetTextWidget("Bare.x"));
  EXPECT_EQ(std::string::npos, Log().find("Bare"));
}

// --- paging ---

struct Paged : Journaled {
  // Page 0's label sits at x 100 and page 1's at 868, one display width of 768 further right; the
  // two turn hooks write "before" and "after".
  Paged() : Journaled("Paged", Window) {}
  void CreateScreen() override {
    Journaled::CreateScreen();
    AddLeftRightButtons();
    new gui::widgets::Label(win.get(), "page0.label", gui::core::Rect(100, 20, 100, 30), "0",
                            gui::widgets::Label::Center);
    page1 = new gui::widgets::Label(win.get(), "page1.label", gui::core::Rect(768 + 100, 20, 100, 30), "1",
                                    gui::widgets::Label::Center);
  }
  void OnScreenLeftRightClick() override { journal.push_back("before"); }
  void OnPostScreenLeftRightClick() override { journal.push_back("after"); }
  gui::widgets::Label* page1 = nullptr;
};

class Paging : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    paged = new Paged;
    paged->CreateScreen();
  }
  // Looks up an arrow by its short name in the screen's window.
  bool ArrowShown(const char* arrow) { return paged->GetWindow()->FindChildSN(arrow)->IsVisible(); }
  Paged* paged = nullptr;
};

TEST_F(Paging, ArrowsShowWhereThereIsMoreToSee) {
  // page1 at 868 lies past the right edge, so at offset 0 only the right arrow shows.
  paged->UpdateLeftRightButtons();
  EXPECT_TRUE(ArrowShown("right.arrow"));
  EXPECT_FALSE(ArrowShown("left.arrow"));
  // At x 768 the label starts exactly on the edge and no right arrow shows; at 769 one would show,
  // but turning showleftrightbuttons off hides it.
  paged->page1->SetRect(768, 20, 100, 30, false);
  paged->UpdateLeftRightButtons();
  EXPECT_FALSE(ArrowShown("right.arrow")) << "exactly at the edge";
  paged->page1->SetRect(769, 20, 100, 30, false);
  paged->showleftrightbuttons = false;
  paged->UpdateLeftRightButtons();
  EXPECT_FALSE(ArrowShown("right.arrow"));
}

TEST_F(Paging, ATurnEndsExactlyOnTheTargetWithTheArrowsInPlace) {
  const struct {
    int to, steps;
  } turns[] = {{768, 10}, {0, 2}, {333, 1}, {-101, 4}};
  // Turns run one after another from wherever the last one ended. Whatever the step count, each
  // ends exactly on its target and shifts page1 to 868 minus the target, for example 535 for 333.
  // Each leaves the right arrow at x 698 and runs each turn hook once.
  for (const auto& t : turns) {
    SCOPED_TRACE(t.to);
    journal.clear();
    paged->MoveScreenOffsetTo(t.to, t.steps, false);
    EXPECT_EQ(t.to, paged->screenoffset);
    EXPECT_EQ(768 + 100 - t.to, paged->page1->GetRect().x);
    EXPECT_EQ(698, paged->GetWindow()->FindChildSN("right.arrow")->GetRect().x);
    EXPECT_EQ((Args{"before", "after"}), journal);
  }
  journal.clear();
  // Already at -101, a turn to -101 runs neither hook.
  paged->MoveScreenOffsetTo(-101, 10, false);
  EXPECT_TRUE(journal.empty()) << "already there";
}

TEST_F(Paging, ArrowHandlersTurnAWholeDisplayWidth) {
  // At offset 0 the left handler stays at 0 but logs; the right handler turns a whole 768,
  // bringing page1 to x 100 with the left arrow shown and the right one gone.
  paged->DefaultScreenLeftHandler(nullptr);
  EXPECT_EQ(0, paged->screenoffset);
  EXPECT_NE(std::string::npos, Log().find("Screen::DefaultScreenLeftHandler()"));
  paged->DefaultScreenRightHandler(nullptr);
  EXPECT_EQ(768, paged->screenoffset);
  EXPECT_EQ(100, paged->page1->GetRect().x);
  EXPECT_TRUE(ArrowShown("left.arrow"));
  EXPECT_FALSE(ArrowShown("right.arrow"));
}

}  // namespace
