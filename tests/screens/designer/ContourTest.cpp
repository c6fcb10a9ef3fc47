#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/core/App.h"
#include "gui/widgets/ScriptedAnswers.h"
#include "gui/widgets/SettingsWidget.h"
#include "model/QuiltManager.h"
#include "screens/designer/Contour.h"
#include "screens/base/Placeholder.h"
#include "support/AppFixture.h"
#include "support/StandInScreen.h"
#include "support/ViewPixels.h"
#include "screens/ToolScreen.h"
#include "view/View.h"

namespace {

typedef std::vector<std::string> Args;
using entities::Point;
using gui::widgets::ScriptedAnswers;

// A closed circle pattern of `n` points placed at `centre`.
PatternManagerPtr CirclePattern(Point centre, float r, int n = 120) {
  PatternManagerPtr pm(new PatternManager);
  for (int i = 0; i <= n; i++) {
    const double a = 2 * M_PI * (i % n) / n;
    pm->AddPoint(Point(float(r * std::cos(a)), float(r * std::sin(a))));
  }
  pm->SetOffset(centre, false);
  pm->CalcTrans(0);
  return pm;
}

// The contour screen in the running program, opened from a stand-in of the
// add menu; the screens it leads to are stood in for, the pattern picker and
// the message boxes answered by script. The View is held at 20 pixels per
// inch with the quilt origin at its bottom left.
class ContourTest : public testsupport::GuiAppFixture {
 protected:
  void SetUp() override {
    GuiAppFixture::SetUp();
    Glob::qmgr.reset(new QuiltManager);
    for (const char* target : {"QEditAdd", "QEditMain", "QScaler", "Selector", "NoSewZone"})
      testsupport::StandInScreen(target);
    testsupport::StandInScreen("MoveStartEndPoint", Screen::Modal);
    // The real picker leaves fading to its callers.
    testsupport::StandInScreen("QSelectModal", Screen::Modal)->resetfaded = false;
    screen = dynamic_cast<Contour*>(Glob::ifmgr->GetScreen("Contour").get());
    ASSERT_NE(screen, nullptr);
    // Capture stays on for the whole test. TearDown prints at most the last 30000 characters; for
    // example, 45000 captured characters are printed from character 15000 on.
    testing::internal::CaptureStdout();
  }
  void TearDown() override {
    const std::string out = testing::internal::GetCapturedStdout();
    if (HasFailure()) fputs(out.substr(out.size() > 30000 ? out.size() - 30000 : 0).c_str(), stderr);
    ScriptedAnswers::Clear();
    GuiAppFixture::TearDown();
  }
  QuiltManager& quilt() { return *Glob::qmgr; }
  std::string Shown() { return Glob::ifmgr->GetAll("screen"); }
  Args ArgsOf(const std::string& screen) { return Glob::ifmgr->GetScreen(screen)->GetArgs(); }
  // Restarting the capture after each read makes every call return only what was written since the
  // one before.
  std::string Log() {
    fflush(stdout);
    std::string out = testing::internal::GetCapturedStdout();
    testing::internal::CaptureStdout();
    return out;
  }
  // Opens the screen from `from`; the picker selects `picked` (in the quilt).
  void Open(const Args& args, const std::vector<PatternManagerPtr>& picked, const std::string& from = "QEditAdd",
            const std::string& blocktype = "") {
    Glob::ifmgr->ClearContext();
    Glob::ifmgr->ShowScreen(from);
    if (!blocktype.empty()) Glob::ifmgr->curContext->Set("blocktype", blocktype);
    // The picker is answered with an empty string, and its callback makes `picked` the current
    // patterns. An empty `picked` leaves nothing selected.
    ScriptedAnswers::Script("QSelectModal", "", [picked] { Glob::qmgr->curpats = picked; });
    Glob::ifmgr->ShowScreen("Contour", args);
    // Showing the screen may move the View, so the View is set back to 20 pixels per inch with its
    // origin at 0 afterwards.
    view->dpi = 20;
    view->startx = view->starty = 0;
    view->CalcEndAndViewpoints();
  }
  // A touch on the quilt at (x, y) inches.
  void Touch(float x, float y) {
    // At 20 pixels per inch, with y flipped from pixel row 682: (15, 25) inches becomes pixel
    // (300, 182).
    const int px = int(std::lround(x * 20)), py = 682 - int(std::lround(y * 20));
    toolbartest::SendButton(*app, SDL_MOUSEBUTTONDOWN, px, py);
    toolbartest::SendButton(*app, SDL_MOUSEBUTTONUP, px, py);
  }
  bool Visible(const std::string& child) {
    gui::widgets::Widget* w = screen->FindChildWidget("Contour." + child);
    return w && w->IsVisible();
  }
  void Set(gui::widgets::SettingsWidget* sw, float value) { sw->SetVal(value, false, false); }
  void Set(gui::widgets::SettingsWidget* sw, int value) { sw->SetVal(value, false, false); }
  // A pattern in the quilt, selected by no one yet.
  PatternManagerPtr Circle(Point centre, float r) {
    PatternManagerPtr pm = CirclePattern(centre, r);
    quilt().Add(pm);
    return pm;
  }

  Contour* screen = nullptr;
};

TEST_F(ContourTest, ArgumentsChooseTheModeAndThePicker) {
  PatternManagerPtr circle = Circle(Point(10, 15), 2);
  // Each case gives the arguments and blocktype shown with, the arguments the screen ends up with,
  // its title, and, where checked, the arguments handed to the picker.
  const struct {
    Args args;
    const char* blocktype;
    Args normalised;
    const char* title;
    Args picker;
  } cases[] = {
      {{}, "", {"Block"}, "Create Contour",
       {"Pattern", "Create Contour", "Select a pattern to contour", "by touching one of its points."}},
      {{"Pantograph"}, "", {"Block", "Pantograph"}, "Create Contour", {}},
      {{"Block", "ClipBlock"}, "clipping", {"Block"}, "Create Contour", {}},
      {{"Echoing"}, "", {"Echoing"}, "Echo Pattern",
       {"PatternMulti", "Echo Pattern", "Select patterns to echo", "by touching one of their points."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title + std::string(" ") + std::to_string(c.args.size()) + " " + c.blocktype);
    // The fade is cleared before each case, so only the clipping case, the one with two arguments,
    // is expected to fade the circle.
    circle->SetFaded(false);
    quilt().curpats = {circle};  // what a clipping block clips is chosen before
    Open(c.args, {circle}, "QEditAdd", c.blocktype);
    ASSERT_EQ(Shown(), "Contour");
    EXPECT_EQ(screen->GetArgs(), c.normalised);
    EXPECT_EQ(screen->GetTextWidget("Contour.title.label"), c.title);
    if (!c.picker.empty()) {
      EXPECT_EQ(ArgsOf("QSelectModal"), c.picker);
    }
    EXPECT_EQ(circle->isFaded(), c.args.size() == 2) << "a clipping block fades what it clips";
    EXPECT_EQ(Visible("repeat.sw"), c.normalised[0] == "Echoing");
    EXPECT_FALSE(Visible("finished.but") && c.normalised[0] == "Block") << "nothing to finish yet";
  }
  // The last case is the echo, which starts with a gap of 0.25.
  EXPECT_NEAR(screen->gapsw->GetValFloat(), 0.25f, 1e-6) << "an echo starts a quarter inch out";

  // With nothing picked, the screen goes back to the one it came from.
  Open({"Echoing"}, {});
  EXPECT_EQ(Shown(), "QEditAdd") << "nothing picked: back";
}

TEST_F(ContourTest, TouchesOutlineTheSelectionOrTheHoleInside) {
  // These circles span x 8 to 15, 7 inches across. With a 0.25 gap on each side, the single
  // outline around both comes to 7.5.
  PatternManagerPtr a = Circle(Point(10, 15), 2), b = Circle(Point(13, 15), 2);
  Open({"Block"}, {a, b});
  Set(screen->gapsw, 0.25f);
  Set(screen->smoothsw, 0);
  Touch(15, 25);
  ASSERT_EQ(screen->hulls.size(), 1u);
  ASSERT_EQ(screen->hulls[0].size(), 1u) << "one outline around both";
  EXPECT_TRUE(Visible("finished.but"));
  EXPECT_NEAR(screen->hulls[0][0].GetWidth(), 7.5f, 0.1f);

  // This circle is far enough from a that each one gets its own echo.
  PatternManagerPtr apart = Circle(Point(25, 15), 2);
  Open({"Echoing"}, {a, apart});
  Set(screen->repeatsw, 1);
  Set(screen->gapsw, -0.25f);
  Touch(15, 25);
  ASSERT_EQ(screen->hulls.size(), 1u);
  EXPECT_EQ(screen->hulls[0].size(), 2u) << "an echo around each";
  EXPECT_TRUE(Visible("update.but"));
  // A touch inside circle a outlines its hole. The gap flips from -0.25 to 0.25, and the outline
  // comes out narrower than the circle's 4-inch width.
  Touch(9, 15);
  EXPECT_NEAR(screen->gapsw->GetValFloat(), 0.25f, 1e-6) << "inside, the gap turns positive";
  ASSERT_EQ(screen->hulls[0].size(), 1u);
  EXPECT_LT(screen->hulls[0][0].GetWidth(), 4) << "the hole of the circle touched";

  // A circle of radius 0.05 is too small to contour. The failure shows as a flash message, with no
  // outline and no update button.
  PatternManagerPtr tiny = Circle(Point(30, 15), 0.05f);
  Open({"Echoing"}, {tiny});
  Log();
  Touch(30, 15);
  EXPECT_NE(Log().find("FlashMessage(Contour Failed"), std::string::npos);
  EXPECT_TRUE(screen->hulls.empty() || screen->hulls[0].empty());
  EXPECT_FALSE(Visible("update.but"));
}

TEST_F(ContourTest, RepeatsWarnWhenFewerRingsFit) {
  PatternManagerPtr circle = Circle(Point(15, 15), 2);
  Open({"Echoing"}, {circle});
  Set(screen->smoothsw, 0);
  Set(screen->gapaccelsw, 0);
  Set(screen->repeatsw, 10);
  Set(screen->gapsw, -0.5f);
  ScriptedAnswers::Script("MBPatternMaint", "OK");
  Log();
  Touch(25, 25);
  // Ten rings are asked for, but only three fit around this circle at this gap, and the warning
  // reports that number.
  EXPECT_EQ(contour::RingCount(screen->hulls), 3u);
  EXPECT_NE(Log().find("MessageBox::Popup(WARNING! Actual Repeats: 3, "), std::string::npos);

  // Too small a gap refuses repeats: the editor falls back to 1.
  Set(screen->gapsw, 0.002f);
  // Two answers are scripted, one for each warning: first for the 5, then for the 1 it falls back
  // to.
  ScriptedAnswers::Script("MBGap", "OK");
  ScriptedAnswers::Script("MBGap", "OK");
  screen->repeatsw->SetVal(5, true, true);
  EXPECT_EQ(screen->repeatsw->GetValInt(), 1);
  const std::string log = Log();
  size_t shown = 0;
  for (size_t at = log.find("Gap must be non-zero to use repeat."); at != std::string::npos;
       at = log.find("Gap must be non-zero to use repeat.", at + 1))
    ++shown;
  EXPECT_EQ(shown, 2u) << "once for 5, once for the 1 it fell back to";
}

TEST_F(ContourTest, AcceptAddsBatchesAndUndoTakesTheLastBack) {
  PatternManagerPtr a = Circle(Point(10, 15), 2), b = Circle(Point(20, 15), 2);
  // This selection is what the screen must put back on leaving, while the picker selects a
  // instead.
  quilt().curpats = {b};
  Open({"Echoing"}, {a});
  Set(screen->repeatsw, 1);
  Touch(15, 25);
  screen->UpdateClick(nullptr);
  ASSERT_EQ(quilt().patterns.size(), 3u);
  EXPECT_EQ(quilt().patterns[2]->GetName(), "");
  // With one outline, MoveStartEndPoint is never run, so its arguments stay empty.
  EXPECT_EQ(ArgsOf("MoveStartEndPoint"), Args()) << "one outline: no start and end points asked";
  EXPECT_FALSE(Visible("update.but"));
  EXPECT_TRUE(Visible("undo.but"));
  EXPECT_EQ(quilt().curpats, std::vector<PatternManagerPtr>{a}) << "the selection stays";

  Set(screen->repeatsw, 2);
  Set(screen->gapaccelsw, 0);
  Touch(15, 25);
  ScriptedAnswers::Script("MoveStartEndPoint", "");
  Log();
  screen->UpdateClick(nullptr);
  // Two outlines make the screen ask for start and end points through the modal.
  EXPECT_NE(Log().find("IFMGR::RunModal(MoveStartEndPoint)"), std::string::npos) << "two outlines";
  ASSERT_EQ(quilt().patterns.size(), 5u);
  screen->UndoClick(nullptr);
  // Undo takes back only the batch of two added last.
  EXPECT_EQ(quilt().patterns.size(), 3u) << "only the second batch";
  EXPECT_FALSE(Visible("undo.but"));

  Touch(15, 25);
  ScriptedAnswers::Script("MoveStartEndPoint", "");
  screen->FinishClick(nullptr);
  EXPECT_EQ(Shown(), "QEditMain");
  ASSERT_EQ(quilt().patterns.size(), 5u);
  EXPECT_EQ(quilt().patterns[4]->GetName(), "echo");
  EXPECT_EQ(quilt().curpats, std::vector<PatternManagerPtr>{b}) << "leaving puts the entry selection back";
}

TEST_F(ContourTest, AFinishedBlockLeadsWhereTheCallerAsked) {
  // Each case gives the arguments, the screen opened from and the blocktype, followed by the
  // screen that finishing should show and the arguments that screen should get.
  const struct {
    Args args;
    const char* from;
    const char* blocktype;
    const char* shown;
    Args shownargs;
  } cases[] = {
      {{"Block", "Pantograph"}, "QEditAdd", "", "Selector", {"Pattern", "Pantograph"}},
      {{"Block", "Pattern"}, "QEditAdd", "", "Selector", {"Pattern", "Select"}},
      {{"Block", "Pattern"}, "QEditAdd", "nosewzone", "QScaler", {"Block"}},
      {{"Block"}, "NoSewZone", "", "NoSewZone", {}},
      {{"Block"}, "QEditAdd", "", "QEditMain", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.shown) + " from " + c.from + " " + c.blocktype);
    Glob::qmgr.reset(new QuiltManager);
    PatternManagerPtr circle = Circle(Point(15, 15), 2);
    Open(c.args, {circle}, c.from, c.blocktype);
    Set(screen->gapsw, 0.5f);
    Touch(25, 25);
    screen->FinishClick(nullptr);
    EXPECT_EQ(Shown(), c.shown);
    if (!c.shownargs.empty()) {
      EXPECT_EQ(ArgsOf(c.shown), c.shownargs);
    }
    ASSERT_EQ(quilt().blocks.size(), 1u);
    // The circle is 4 across and the gap is 0.5 on each side, so the block comes to 5.
    EXPECT_NEAR(quilt().blocks[0]->GetWidth(), 5, 0.1);
    // Only going to QEditMain or back to NoSewZone leaves no current block.
    EXPECT_EQ(quilt().curblocks.empty(), std::string(c.shown) == "QEditMain" || std::string(c.shown) == "NoSewZone");
  }
}

TEST_F(ContourTest, AnOutlineClosedUpMakesNoBlock) {
  PatternManagerPtr circle = Circle(Point(15, 15), 1);
  Open({"Block"}, {circle});
  Set(screen->gapsw, -0.5f);
  Touch(25, 25);
  // A gap of -1.5 on a circle of radius 1 reaches past its centre.
  Set(screen->gapsw, -1.5f);
  screen->hulls[0][0].ps.resize(2);  // what an offset past the centre leaves
  Log();
  screen->FinishClick(nullptr);
  EXPECT_NE(Log().find("FlashMessage(Contour Failed"), std::string::npos);
  EXPECT_TRUE(quilt().blocks.empty());
  // Finishing fails with a flash message, makes no block and stays on the contour screen.
  EXPECT_EQ(Shown(), "Contour");
}

TEST_F(ContourTest, BackAsksOnlyWhenSomethingWouldBeLost) {
  PatternManagerPtr circle = Circle(Point(15, 15), 2);
  Open({"Echoing"}, {circle});
  screen->BackClick(nullptr);
  // With no outline shown there is nothing to lose, so back goes without asking.
  EXPECT_EQ(Shown(), "QEditAdd") << "nothing shown: no question";
  Open({"Echoing"}, {circle});
  Set(screen->repeatsw, 1);
  Touch(25, 25);
  ScriptedAnswers::Script("MBSureExit", "No");
  screen->BackClick(nullptr);
  EXPECT_EQ(Shown(), "Contour");
  ScriptedAnswers::Script("MBSureExit", "Yes");
  screen->BackClick(nullptr);
  EXPECT_EQ(Shown(), "QEditAdd");
  // Leaving with Yes drops the outlines that were shown.
  EXPECT_TRUE(screen->hulls.empty());
}

// The quilt is drawn over the View's kept picture and the outlines over it:
// the View after each touch that changes them, and after a change of the
// gap, must look as a full drawing does. Patterns show no centre cross
// here; blocks do.
TEST_F(ContourTest, EachTouchLeavesTheViewAsAFullDrawingWould) {
  PatternManagerPtr a = Circle(Point(10, 15), 2), b = Circle(Point(13, 15), 2);
  Circle(Point(25, 15), 2);
  // This block is a 6-inch square centred at (20, 25), so its centre cross is at (20, 25).
  BlockManagerPtr block(new BlockManager);
  for (const Point& p : {Point(-3, -3), Point(3, -3), Point(3, 3), Point(-3, 3), Point(-3, -3)}) block->AddPoint(p);
  block->SetOffset(Point(20, 25), false);
  block->CalcTrans(0);
  quilt().Add(block);
  Open({"Block"}, {a, b});
  Set(screen->smoothsw, 0);
  Set(screen->gapsw, 0.25f);
  view->Update();
  // The touches hit empty quilt, the inside of circle a, and empty quilt again, and each one must
  // leave an outline.
  const Point touches[] = {Point(15, 25), Point(10, 15), Point(30, 5)};
  for (const Point& at : touches) {
    Touch(at.x, at.y);
    ASSERT_FALSE(screen->hulls.empty());
    EXPECT_TRUE(testsupport::RedrawnAsAFullDrawing(*view)) << at.x << ", " << at.y;
  }
  screen->gapsw->SetVal(0.5f, true, true);
  EXPECT_TRUE(testsupport::RedrawnAsAFullDrawing(*view)) << "a wider gap";

  auto colourAt = [this](const Point& p) {
    const Uint32 pixel = sdl::getpixel(gui::core::App::screen, view->ScreenX(p.x), view->ScreenY(p.y));
    Uint8 r, g, bl;
    SDL_GetRGB(pixel, gui::core::App::screen->format, &r, &g, &bl);
    // The colour is packed as 0xRRGGBB, so pure green reads 0x00FF00 and black reads 0.
    return Uint32(r) << 16 | Uint32(g) << 8 | bl;
  };
  EXPECT_NE(colourAt(Point(10, 15)), 0x00FF00u) << "no cross at a pattern's centre";
  EXPECT_EQ(colourAt(Point(20, 25)), 0x000000u) << "a block's cross";

  // Echoes accepted become patterns of the quilt, and go again on undo.
  Open({"Echoing"}, {a});
  Set(screen->repeatsw, 2);
  Touch(15, 25);
  EXPECT_TRUE(testsupport::RedrawnAsAFullDrawing(*view)) << "echoes shown";
  ScriptedAnswers::Script("MoveStartEndPoint", "");
  screen->UpdateClick(nullptr);
  // Two echoes are added to the three circles, giving five patterns.
  ASSERT_GT(quilt().patterns.size(), 4u);
  EXPECT_TRUE(testsupport::RedrawnAsAFullDrawing(*view)) << "echoes accepted";
  screen->UndoClick(nullptr);
  EXPECT_TRUE(testsupport::RedrawnAsAFullDrawing(*view)) << "echoes taken back";
}

}  // namespace
