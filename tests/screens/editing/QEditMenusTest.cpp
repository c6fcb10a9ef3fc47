#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/ScriptedAnswers.h"
#include "model/BlockManager.h"
#include "model/QuiltManager.h"
#include "model/QuiltTestSupport.h"
#include "screens/editing/QEditMainBlock.h"
#include "screens/editing/QEditMainPattern.h"
#include "support/AppFixture.h"
#include "support/StandInScreen.h"

namespace {

using gui::widgets::Button;
using gui::widgets::ScriptedAnswers;
typedef std::vector<std::string> Args;

// The search restarts one past each match, so overlapping matches count: "aaa" holds "aa" twice.
int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The pattern and block menus of quilt editing over a quilt described by
// letters; the screens they lead to stand in.
class QEditMenusTest : public testsupport::GuiAppFixture {
 protected:
  void SetUp() override {
    GuiAppFixture::SetUp();
    // A fresh quilt for each test; Holding rebuilds it per case.
    Glob::qmgr.reset(new QuiltManager);
    for (const char* name : {"QSelect", "QEditAdd", "Combine", "SplitPattern", "SmoothPattern", "BlockTypeInput"})
      testsupport::StandInScreen(name);
    testsupport::StandInScreen("QEditMain", Screen::Window, true);
    // Kept as pointers so a test can read how often each modal was shown and with which args.
    selectmodal = testsupport::StandInScreen("QSelectModal", Screen::Modal);
    divide = testsupport::StandInScreen("DividePattern", Screen::Modal);
    patternmenu = dynamic_cast<QEditMainPattern*>(Glob::ifmgr->GetScreen("QEditMainPattern").get());
    blockmenu = dynamic_cast<QEditMainBlock*>(Glob::ifmgr->GetScreen("QEditMainBlock").get());
    ASSERT_TRUE(patternmenu && blockmenu);
  }
  void TearDown() override {
    ScriptedAnswers::Clear();
    GuiAppFixture::TearDown();
  }

  QuiltManager& quilt() { return *Glob::qmgr; }
  // "p" a pattern of one line, "2" a pattern of two lines, "b" a block.
  void Holding(const std::string& objects) {
    quilt().Init();
    // x grows by 4 before each object, so "p2b" places its objects at x 4, 8 and 12, in letter
    // order.
    float x = 0;
    for (char c : objects) {
      x += 4;
      if (c == 'b') {
        quilt().Add(quilttest::SquareBlock({x, 0}));
        continue;
      }
      PatternManagerPtr pattern = quilttest::SquarePattern({x, 0});
      if (c == '2') {
        PointList more;
        // The second line is a 1-inch square appended as another point list of the same pattern.
        for (const entities::Point& p : quilttest::Square(1)) more.ps.push_back(p);
        // A jump keeps the second line apart once placed.
        pattern->points[0].SetTransType(TransitionType::JumpStitch);
        pattern->AddPointList(more);
      }
      quilt().Add(pattern);
    }
  }
  void Open(const std::string& menu, ProgramMode mode = PatternEditMode) {
    // The mode is set before showing, and the name is checked so a failed route stops the test at
    // once.
    Glob::ifmgr->currentmode = mode;
    ASSERT_TRUE(Glob::ifmgr->ShowScreen(menu));
    ASSERT_EQ(Shown(), menu);
  }
  Button* ButtonOf(Screen* menu, const std::string& child) {
    // Children are named after their menu, e.g. "QEditMainPattern.split.but".
    return dynamic_cast<Button*>(menu->FindChildWidget(menu->GetName() + "." + child));
  }
  std::string Shown() { return Glob::ifmgr->GetAll("screen"); }
  Args ShownArgs() { return Glob::ifmgr->GetScreen(Shown())->GetArgs(); }

  QEditMainPattern* patternmenu = nullptr;
  QEditMainBlock* blockmenu = nullptr;
  PlaceholderScreen* selectmodal = nullptr;
  PlaceholderScreen* divide = nullptr;
};

// Pattern tools need a pattern, Combine needs two patterns ("pp" or "p2b"), and block tools need a
// block. Add, Finished and Back stay enabled on an empty quilt.
TEST_F(QEditMenusTest, ButtonsAreOfferedByWhatTheQuiltHolds) {
  const std::vector<std::string> patternbuttons = {"modify.but", "copy.but",  "repeat.but", "deletepattern.but",
                                                   "split.but",  "smooth.but", "divide.but"};
  const std::vector<std::string> blockbuttons = {"modify.but", "copy.but", "repeat.but", "deleteblock.but",
                                                 "convertblock.but"};
  const struct {
    const char* objects;
    bool patterns, combine, blocks;
  } cases[] = {
      {"", false, false, false}, {"b", false, false, true}, {"p", true, false, false},
      {"pp", true, true, false}, {"p2b", true, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("quilt '") + c.objects + "'");
    Holding(c.objects);
    Open("QEditMainPattern");
    for (const std::string& b : patternbuttons) EXPECT_EQ(ButtonOf(patternmenu, b)->IsDisabled(), !c.patterns) << b;
    EXPECT_EQ(ButtonOf(patternmenu, "combine.but")->IsDisabled(), !c.combine);
    for (const char* b : {"add.but", "finished.but", "back.but"}) EXPECT_FALSE(ButtonOf(patternmenu, b)->IsDisabled());
    // The block menu is opened in NormalMode, and its Convert Pattern button follows the patterns.
    Open("QEditMainBlock", NormalMode);
    for (const std::string& b : blockbuttons) EXPECT_EQ(ButtonOf(blockmenu, b)->IsDisabled(), !c.blocks) << b;
    EXPECT_EQ(ButtonOf(blockmenu, "convertpattern.but")->IsDisabled(), !c.patterns);
    EXPECT_EQ(blockmenu->GetTextWidget("QEditMainBlock.title.label"), "Add/Edit Block");
  }
  // Each child lies wholly on the first 768-pixel page or starts on the second; none may straddle
  // the edge.
  for (Screen* menu : std::vector<Screen*>{patternmenu, blockmenu})
    for (gui::widgets::Widget* child : menu->GetWindow()->GetChildren())
      EXPECT_TRUE(child->GetRect().x + child->GetRect().w <= 768 || child->GetRect().x >= 768)
          << child->GetName() << " lies on one page of the panel";
}

// A row names either a pattern-menu or a block-menu handler. An empty `shown` means the menu
// stays, and a non-empty `flash` means exactly one flash with that text.
TEST_F(QEditMenusTest, ChoicesRouteOrFlashWhatIsMissing) {
  typedef bool (QEditMainPattern::*PatternClick)(Button*);
  typedef bool (QEditMainBlock::*BlockClick)(Button*);
  const struct {
    PatternClick pattern;
    BlockClick block;
    const char* objects;
    ProgramMode mode;
    const char* shown;  // the menu itself when nothing happens
    Args args;
    const char* flash;
  } cases[] = {
      {&QEditMainPattern::AddClick, nullptr, "", PatternEditMode, "QEditAdd", {}, ""},
      {&QEditMainPattern::ModifyClick, nullptr, "p", PatternEditMode, "QSelect", {"Modify", "Pattern"}, ""},
      {&QEditMainPattern::ModifyClick, nullptr, "b", PatternEditMode, "", {}, "PATTERN REQUIRED!"},
      {&QEditMainPattern::CopyClick, nullptr, "p", PatternEditMode, "QSelect", {"Copy", "Pattern"}, ""},
      {&QEditMainPattern::DeleteClick, nullptr, "pb", PatternEditMode, "QSelect", {"Delete", "Pattern"}, ""},
      {&QEditMainPattern::DeleteClick, nullptr, "pb", BlockEditMode, "QSelect", {"Delete", "Block"}, ""},
      {&QEditMainPattern::DeleteClick, nullptr, "p", BlockEditMode, "", {}, "BLOCK REQUIRED!"},
      {&QEditMainPattern::RepeatClick, nullptr, "b", BlockEditMode, "QSelect", {"Repeat", "Block"}, ""},
      {&QEditMainPattern::RepeatClick, nullptr, "b", NormalMode, "", {}, "PATTERN REQUIRED!"},
      {&QEditMainPattern::CombineClick, nullptr, "pp", PatternEditMode, "Combine", {}, ""},
      {&QEditMainPattern::CombineClick, nullptr, "p", PatternEditMode, "", {}, "MORE PATTERNS NEEDED!"},
      {&QEditMainPattern::SplitClick, nullptr, "p", PatternEditMode, "SplitPattern", {}, ""},
      {&QEditMainPattern::SplitClick, nullptr, "p", BlockEditMode, "", {}, ""},
      {&QEditMainPattern::SmoothClick, nullptr, "p", PatternEditMode, "SmoothPattern", {}, ""},
      {&QEditMainPattern::SmoothClick, nullptr, "", PatternEditMode, "", {}, "PATTERN REQUIRED!"},
      {&QEditMainPattern::FinishedClick, nullptr, "p", PatternEditMode, "QEditMain", {}, ""},
      {nullptr, &QEditMainBlock::AddClick, "", NormalMode, "BlockTypeInput", {"Block"}, ""},
      {nullptr, &QEditMainBlock::ModifyClick, "b", NormalMode, "QSelect", {"Modify", "Block"}, ""},
      {nullptr, &QEditMainBlock::CopyClick, "b", NormalMode, "QSelect", {"Copy", "Block"}, ""},
      {nullptr, &QEditMainBlock::DeleteClick, "b", NormalMode, "QSelect", {"Delete", "Block"}, ""},
      {nullptr, &QEditMainBlock::RepeatClick, "b", NormalMode, "QSelect", {"Repeat", "Block"}, ""},
      {nullptr, &QEditMainBlock::ConvertBlockClick, "b", NormalMode, "QSelect", {"Convert", "Block"}, ""},
      {nullptr, &QEditMainBlock::ConvertBlockClick, "p", NormalMode, "", {}, "BLOCK REQUIRED!"},
      {nullptr, &QEditMainBlock::ConvertPatternClick, "p", NormalMode, "QSelect", {"ConvertPattern", "Block"}, ""},
      {nullptr, &QEditMainBlock::ConvertPatternClick, "b", NormalMode, "", {}, "PATTERN REQUIRED!"},
      {nullptr, &QEditMainBlock::FinishedClick, "", NormalMode, "QEditMain", {}, ""},
  };
  for (const auto& c : cases) {
    // A row with a pattern handler uses the pattern menu; otherwise the block handler and block
    // menu are used.
    const std::string menu = c.pattern ? "QEditMainPattern" : "QEditMainBlock";
    SCOPED_TRACE(menu + " with '" + c.objects + "' to " + c.shown);
    Holding(c.objects);
    Open(menu, c.mode);
    // Flashes are printed to stdout, so output is captured around the click alone.
    testing::internal::CaptureStdout();
    if (c.pattern)
      (patternmenu->*c.pattern)(nullptr);
    else
      (blockmenu->*c.block)(nullptr);
    const std::string out = testing::internal::GetCapturedStdout();
    // A route is read as the shown screen, and a refused choice as the menu still shown.
    EXPECT_EQ(Shown(), c.shown[0] ? c.shown : menu);
    if (c.shown[0]) {
      EXPECT_EQ(ShownArgs(), c.args);
    }
    // Routed rows expect no flash, and refused rows exactly one, with the text and a 500ms
    // duration.
    EXPECT_EQ(Count(out, "View::FlashMessage("), c.flash[0] ? 1 : 0);
    if (c.flash[0]) {
      EXPECT_NE(out.find(std::string("View::FlashMessage(") + c.flash + ", 500ms"), std::string::npos);
    }
  }
}

TEST_F(QEditMenusTest, DividePicksOneSingleLinePatternForTheDivideTool) {
  // Both patterns have two lines, so each one prints a divide error and no pattern can be offered.
  Holding("22");
  Open("QEditMainPattern");
  ScriptedAnswers::Script("MBNoDividePatterns", "Ok");
  ScriptedAnswers::Script("QSelectModal", "back");  // taken only by a fault
  testing::internal::CaptureStdout();
  patternmenu->DivideClick(nullptr);
  const std::string out = testing::internal::GetCapturedStdout();
  // One error per pattern, each reporting 2 point lists.
  EXPECT_EQ(Count(out, "DIVIDE ERROR: Pointstran size: 2"), 2);
  EXPECT_NE(out.find("There are only complex patterns on the quilt."), std::string::npos);
  EXPECT_EQ(selectmodal->GetShowCount(), 0) << "nothing to pick";
  ScriptedAnswers::Clear();

  // The "p" pattern has one line and becomes patterns[1], after the two-line "2".
  Holding("2p");
  Open("QEditMainPattern");
  // The callback fades everything and clears the pick before "back", as a cancelled selection
  // would leave it.
  ScriptedAnswers::Script("QSelectModal", "back", [this] {
    quilt().SetAllFaded(true);
    quilt().curpats.clear();
  });
  patternmenu->DivideClick(nullptr);
  EXPECT_EQ(selectmodal->GetArgs(), (Args{"PatternSingleClosedPointList", "Divide Pattern",
                                          "Select a pattern to divide", "by touching one of its points."}));
  EXPECT_EQ(divide->GetShowCount(), 0) << "given up: the divide tool does not run";
  // Even after a cancelled pick, every pattern and block is expected unfaded.
  for (const PatternManagerPtr& p : quilt().patterns) EXPECT_FALSE(p->faded);
  for (const BlockManagerPtr& b : quilt().blocks) EXPECT_FALSE(b->faded);

  // This time the single-line pattern is picked and the answer is empty, so the divide tool is
  // expected to run once.
  ScriptedAnswers::Script("QSelectModal", "", [this] {
    quilt().SetAllFaded(true);
    quilt().curpats = {quilt().patterns[1]};
  });
  ScriptedAnswers::Script("DividePattern", "done");
  patternmenu->DivideClick(nullptr);
  EXPECT_EQ(divide->GetShowCount(), 1);
  EXPECT_EQ(divide->GetArgs(), Args{"Edit"});
  EXPECT_FALSE(quilt().patterns[1]->faded);
  // After the divide tool the pattern menu is still the screen shown.
  EXPECT_EQ(Shown(), "QEditMainPattern");
}

TEST_F(QEditMenusTest, PagingKeepsItsPageOnlyWhenComingBack) {
  Holding("p");
  Open("QEditMainPattern");
  Button* right = ButtonOf(patternmenu, "right.arrow");
  Button* left = ButtonOf(patternmenu, "left.arrow");
  // Page one shows only the right arrow.
  EXPECT_TRUE(right->IsVisible());
  EXPECT_FALSE(left->IsVisible());
  // The zoom tool is switched on first, so the page change below can be seen to switch it off.
  patternmenu->curzoomstate = Screen::ZoomOn;
  patternmenu->OnZoomOn();
  EXPECT_TRUE(patternmenu->FindChildWidget("QEditMainPattern.instructions.label")->IsVisible());
  EXPECT_EQ(patternmenu->GetTextWidget("QEditMainPattern.instructions.label"), "Touch the screen to zoom.");

  patternmenu->DefaultScreenRightHandler(right);
  // One page is 768 pixels, so Smooth moves from x 790 to 790 minus 768, which is 22.
  EXPECT_EQ(patternmenu->screenoffset, 768);
  EXPECT_EQ(patternmenu->curzoomstate, Screen::ZoomOff) << "a page change switches the zoom tool off";
  EXPECT_FALSE(patternmenu->FindChildWidget("QEditMainPattern.instructions.label")->IsVisible());
  EXPECT_EQ(ButtonOf(patternmenu, "smooth.but")->GetRect().x, 22) << "Smooth on the display";
  EXPECT_EQ(ButtonOf(patternmenu, "finished.but")->GetRect().x, 637) << "Finished stays";
  EXPECT_TRUE(left->IsVisible());
  EXPECT_FALSE(right->IsVisible());

  patternmenu->SmoothClick(nullptr);
  // Going to SmoothPattern and back returns to the same menu without a new showing.
  Glob::ifmgr->DefaultBackHandler(nullptr);
  ASSERT_EQ(Shown(), "QEditMainPattern");
  EXPECT_EQ(patternmenu->screenoffset, 768) << "back keeps the page";
  Glob::ifmgr->ShowScreen("QEditMainPattern");
  // A fresh ShowScreen resets the offset, and Smooth returns to x 790.
  EXPECT_EQ(patternmenu->screenoffset, 0) << "a new showing starts on page one";
  EXPECT_EQ(ButtonOf(patternmenu, "smooth.but")->GetRect().x, 790);
}

TEST_F(QEditMenusTest, ShowingTidiesBlocksAndTouchesSelectNothing) {
  // Two blocks; blocks[1], the later one, is expected to stay current once the empty block is
  // dropped.
  Holding("pbb");
  const BlockManagerPtr kept = quilt().blocks[1];
  quilt().Add(BlockManagerPtr(new BlockManager));
  const BlockManagerPtr empty = quilt().blocks.back();
  for (const char* menu : {"QEditMainPattern", "QEditMainBlock"}) {
    SCOPED_TRACE(menu);
    // Reset each pass, since the previous showing changed both selections.
    quilt().curblocks = {empty};
    quilt().curpats = {quilt().patterns[0]};
    // Both menus open in PatternEditMode here, since Open's default is used.
    Open(menu);
    EXPECT_EQ(quilt().blocks.size(), 2u);
    EXPECT_EQ(quilt().curblocks, std::vector<BlockManagerPtr>{kept}) << "the last block is current";
    EXPECT_TRUE(quilt().curpats.empty());

    Screen* screen = Glob::ifmgr->GetScreen(menu).get();
    SDL_MouseButtonEvent touch{};
    touch.type = SDL_MOUSEBUTTONDOWN;
    quilt().curpats = {quilt().patterns[0]};
    // Touches are taken by the menu, which returns true; the pattern set just before tests whether
    // lifting clears it.
    EXPECT_TRUE(screen->OnMouseButtonDown(&touch));
    SDL_MouseMotionEvent motion{};
    EXPECT_TRUE(screen->OnMouseMotion(&motion));
    touch.type = SDL_MOUSEBUTTONUP;
    screen->OnMouseButtonUp(&touch);
    EXPECT_TRUE(quilt().curpats.empty()) << "lifting the finger clears the current pattern";
    EXPECT_EQ(quilt().curblocks, std::vector<BlockManagerPtr>{kept}) << "never the current block";
    // With the finger lifted, motion is no longer handled.
    EXPECT_FALSE(screen->OnMouseMotion(&motion));
    // The dropped empty block is added back, so the next menu's showing has one to tidy.
    quilt().Add(empty);
  }
}

}  // namespace
