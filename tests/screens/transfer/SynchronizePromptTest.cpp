#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/ScriptedAnswers.h"
#include "model/QuiltManager.h"
#include "screens/QueuedTouches.h"
#include "screens/transfer/Synchronize.h"
#include "sdl/sdl.h"
#include "support/AppFixture.h"
#include "view/View.h"

namespace {

using screentest::Tap;
using gui::widgets::ScriptedAnswers;
using ColourValues = std::vector<int>;

const ColourValues kSelectedRed = {255, 0, 0};
const ColourValues kNavy = {0, 0, 160};

// Gives the program one queued tap each time its event queue runs dry, as
// an operator touching after looking: a box that closes drops what was
// queued behind it.
class TouchingApp : public gui::core::App {
 public:
  bool IdleThreadLoop() override {
    if (touches.empty()) return false;
    Tap(touches.front().first, touches.front().second);
    touches.pop_front();
    return true;
  }
  std::deque<std::pair<int, int>> touches;
};

ColourValues Colour(int x, int y) {
  Uint8 r, g, b;
  SDL_GetRGB(sdl::getpixel(gui::core::App::screen, x, y), gui::core::App::screen->format, &r, &g, &b);
  return {r, g, b};
}

// The prompt on its own, on the synchronisation screen shown over the main
// menu, answered by touches queued before it opens.
class SynchronizePromptTest : public testsupport::GuiAppFixture {
 protected:
  void SetUp() override {
    GuiAppFixture::SetUp();
    root->Root().Write("a.vlp", "version a");
    root->Root().Write("b.vlp", "version b");
    Glob::qmgr.reset(new QuiltManager);  // the View draws screens only over a quilt
    // The prompt's loop runs whichever App is the program's.
    program = gui::core::App::app;
    gui::core::App::app = touching;
    ASSERT_TRUE(Glob::ifmgr->ShowScreen("MainMenu"));
    ASSERT_TRUE(Glob::ifmgr->ShowScreen("Synchronize"));
    screen = dynamic_cast<Synchronize*>(Glob::ifmgr->GetScreen("Synchronize").get());
    ASSERT_NE(screen, nullptr);
  }
  void TearDown() override {
    ScriptedAnswers::Clear();
    gui::core::App::app = program;
    Glob::qmgr.reset();
    GuiAppFixture::TearDown();
  }
  gui::core::App* NewApp() override { return touching = new TouchingApp; }
  void Touch(std::deque<std::pair<int, int>> touches) { touching->touches = std::move(touches); }
  int Show(int type, const std::string& a = "a.vlp", const std::string& b = "b.vlp") {
    return screen->ShowFiles(root->Root().Path(a), root->Root().Path(b), type);
  }
  bool OnView(const std::string& child) { return Glob::view->FindChildSN(child) != nullptr; }

  Synchronize* screen = nullptr;
  TouchingApp* touching = nullptr;
  gui::core::App* program = nullptr;
};

// Box A ends at x 379, box B starts at 389: edges select, the gap does not;
// "Cancel" keeps the prompt open, "Yes" answers.
TEST_F(SynchronizePromptTest, EdgeTouchesSelectAfterConfirming) {
  Touch({{379, 491}, {384, 300}, {388, 250}, {758, 191}});
  ColourValues outline, abar, bbar, bbarafter;
  ScriptedAnswers::Script("MBSyncDiff", "Cancel", [&] {
    outline = Colour(10, 300);
    abar = Colour(15, 488);
    bbar = Colour(395, 488);
  });
  ScriptedAnswers::Script("MBSyncDiff", "Yes", [&] { bbarafter = Colour(395, 488); });
  EXPECT_EQ(Show(Synchronize::Different), Synchronize::KeepB);
  EXPECT_EQ(outline, (ColourValues{0, 0, 0}));
  EXPECT_EQ(abar, kSelectedRed);
  EXPECT_EQ(bbar, kNavy);
  EXPECT_EQ(bbarafter, kSelectedRed);
  EXPECT_FALSE(OnView("rename.but"));
  EXPECT_FALSE(OnView("ignore.but"));
  EXPECT_TRUE(screen->diffpats.empty());
  std::string left;
  EXPECT_FALSE(ScriptedAnswers::Take("MBSyncDiff", &left));
}

// The buttons answer at once; a case mismatch has no ignore button, so a
// touch on its place does nothing there.
TEST_F(SynchronizePromptTest, ButtonsAnswerWithoutConfirming) {
  const int rename = 548, ignore = 618, x = 384;
  struct Case {
    const char* what;
    int type;
    std::vector<int> touches;
    int answer;
  };
  const Case cases[] = {
      {"rename", Synchronize::Different, {rename}, Synchronize::KeepBoth},
      {"ignore", Synchronize::Different, {ignore}, Synchronize::Ignore},
      {"case mismatch", Synchronize::CaseMismatch, {ignore, rename}, Synchronize::KeepBoth},
  };
  for (const Case& c : cases) {
    std::deque<std::pair<int, int>> touches;
    for (int y : c.touches) touches.emplace_back(x, y);
    Touch(touches);
    EXPECT_EQ(Show(c.type), c.answer) << c.what;
    EXPECT_FALSE(OnView("rename.but")) << c.what;
    EXPECT_FALSE(OnView("ignore.but")) << c.what;
  }
}

TEST_F(SynchronizePromptTest, OtherFileKindsAreNotAsked) {
  root->Root().Write("a.VLP", "x");
  root->Root().Write("a.txt", "x");
  EXPECT_EQ(Show(Synchronize::Different, "a.VLP", "a.VLP"), Synchronize::NoAnswer);
  EXPECT_EQ(Show(Synchronize::Different, "a.txt", "a.txt"), Synchronize::NoAnswer);
  EXPECT_FALSE(OnView("rename.but"));
}

}  // namespace
