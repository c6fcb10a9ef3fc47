#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/Button.h"
#include "gui/widgets/ScriptedAnswers.h"
#include "gui/widgets/SettingsWidget.h"
#include "model/QuiltManager.h"
#include "model/QuiltTestSupport.h"
#include "motion/MicroComm.h"
#include "screens/blocks/BlockInput.h"
#include "screens/blocks/BlockTypeInput.h"
#include "support/AppFixture.h"
#include "support/StandInScreen.h"

namespace {

typedef std::vector<std::string> Args;
using gui::widgets::ScriptedAnswers;

// The block type and block input screens through the real navigation; the
// screens they lead to are stood in for, the modal pattern pick answered by
// script.
class BlockTypeTest : public testsupport::GuiAppFixture {
 protected:
  void SetUp() override {
    GuiAppFixture::SetUp();
    Glob::qmgr.reset(new QuiltManager);
    for (const char* target : {"QEditMainBlock", "QEditAdd", "QSelect", "BlockDigitize", "BlockEnterRect",
                               "Contour", "Selector", "QScaler", "QEditMain"})
      testsupport::StandInScreen(target);
    testsupport::StandInScreen("QSelectModal", Screen::Modal);
    input = dynamic_cast<BlockInput*>(Glob::ifmgr->GetScreen("BlockInput").get());
    ASSERT_NE(input, nullptr);
    // Capture starts here and Log() restarts it, so each Log call returns only what was printed
    // since the previous call.
    testing::internal::CaptureStdout();
  }
  void TearDown() override {
    const std::string out = testing::internal::GetCapturedStdout();
    // Captured output is replayed only for a failing test, so passing runs stay quiet.
    if (HasFailure()) fputs(out.c_str(), stderr);
    // Scripted answers, the MicroComm instance and developer mode would otherwise carry over, and
    // the next test would inherit a connected board or developer rights.
    ScriptedAnswers::Clear();
    Glob::micro.reset();
    Glob::app->developer = false;
    GuiAppFixture::TearDown();
  }
  QuiltManager& quilt() { return *Glob::qmgr; }
  std::string Shown() { return Glob::ifmgr->GetAll("screen"); }
  // Reads the arguments from the screen object that is currently shown, not from the context.
  Args ShownArgs() { return Glob::ifmgr->GetScreen(Shown())->GetArgs(); }
  // The block input screen from the add menu, with "blocktype" set there
  // when given.
  bool OpenInput(const Args& args, const std::string& blocktype = "") {
    // Clearing the context drops any blocktype left by an earlier case, and QEditAdd is shown
    // first so BlockInput has a screen to go back to.
    Glob::ifmgr->ClearContext();
    Glob::ifmgr->ShowScreen("QEditAdd");
    if (!blocktype.empty()) Glob::ifmgr->curContext->Set("blocktype", blocktype);
    Glob::ifmgr->ShowScreen("BlockInput", args);
    // False when BlockInput refused its arguments and navigation went back to QEditAdd.
    return Shown() == "BlockInput";
  }
  gui::widgets::Button* InputButton(const std::string& child) {
    // Child names carry the "BlockInput." prefix, and the cast assumes the child is a Button.
    return static_cast<gui::widgets::Button*>(input->FindChildWidget("BlockInput." + child));
  }
  void AddPatterns(int n) {
    // Pattern i is a square at (5*i, 5), so three patterns sit at x = 0, 5 and 10.
    for (int i = 0; i < n; ++i) quilt().Add(quilttest::SquarePattern({float(5 * i), 5}));
  }
  // What the program wrote since the last call.
  std::string Log() {
    std::string out = testing::internal::GetCapturedStdout();
    testing::internal::CaptureStdout();
    return out;
  }

  BlockInput* input = nullptr;
};

TEST_F(BlockTypeTest, GuardedButtonsExplainWhyTheyAreDisabled) {
  // Each row sets up blocks, patterns, the board and developer mode, then names a BlockInput
  // button. For a disabled button it also gives the two message lines that touching it must pop
  // up.
  const struct {
    const char* blocktype;
    int blocks, patterns;
    bool board, developer;
    const char* button;
    const char* line1;  // null: enabled
    const char* line2;
  } cases[] = {
      {"", 0, 0, false, false, "digitize.but", "Motors are not connected.", "There may be communication error(s)."},
      {"", 0, 0, false, false, "trace.but", "Motors are not connected", "There may be communication error(s)."},
      {"", 0, 0, true, false, "digitize.but", nullptr, nullptr},
      {"", 0, 0, false, true, "trace.but", nullptr, nullptr},
      {"", 0, 0, false, false, "generatecontour.but", "There is no pattern to contour.", ""},
      {"", 0, 1, false, false, "generatecontour.but", nullptr, nullptr},
      {"", 1, 0, false, false, "selectexisting.but", "This option is not valid for Standard Block.", ""},
      {"clipping", 0, 1, false, false, "selectexisting.but", "There is no block to select.", ""},
      {"nosewzone", 1, 1, false, false, "selectexisting.but", nullptr, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " " + c.blocktype + " blocks " + std::to_string(c.blocks) +
                 " patterns " + std::to_string(c.patterns) + (c.board ? " board" : "") +
                 (c.developer ? " developer" : ""));
    // A fresh quilt per row, so blocks and patterns from earlier rows don't count.
    Glob::qmgr.reset(new QuiltManager);
    for (int i = 0; i < c.blocks; ++i) quilt().Add(quilttest::SquareBlock({20, 20}));
    AddPatterns(c.patterns);
    Glob::micro.reset();
    // Only the board rows create a MicroComm, and they mark it connected.
    if (c.board) (new MicroComm)->connected = true;
    Glob::app->developer = c.developer;
    ASSERT_TRUE(OpenInput({"Block"}, c.blocktype));
    gui::widgets::Button* button = InputButton(c.button);
    EXPECT_EQ(button->IsDisabled(), c.line1 != nullptr);
    if (!c.line1) continue;
    // Throws away what opening the screen printed, so the search below sees only the touch.
    Log();
    // The disabled-button message box is answered OK in advance, so the touch does not wait for
    // input.
    ScriptedAnswers::Script("MBButtonDisabled", "OK");
    const gui::core::Rect r = button->GetDstRect();
    SDL_Event touch = {};
    touch.type = touch.button.type = SDL_MOUSEBUTTONDOWN;
    touch.button.button = SDL_BUTTON_LEFT;
    // A menu button may take touches on its square end only.
    const bool right = button->GetAlignment() == gui::widgets::Button::Right;
    // For a Right-aligned button at x 100, width 300, height 40, the touch goes to x = 100 + 300 -
    // 20 = 380. A left-aligned one is touched at x = 120. Both use the vertical middle.
    touch.button.x = Uint16(right ? r.x + r.w - r.h / 2 : r.x + r.h / 2);
    touch.button.y = Uint16(r.y + r.h / 2);
    app->ProcessEvent(touch);
    const std::string log = Log();
    // The message text is matched in the printed Popup call, and the screen must not change.
    EXPECT_NE(log.find(std::string("MessageBox::Popup(") + c.line1 + ", " + c.line2 + ", OK"), std::string::npos)
        << log;
    EXPECT_EQ(Shown(), "BlockInput");
  }
}

TEST_F(BlockTypeTest, EachChoiceHandsThePurposeOn) {
  const struct {
    // The handler under test, called directly with a null button.
    bool (BlockInput::*click)(gui::widgets::Button*);
    const char* purpose;
    const char* blocktype;
    const char* next;
    Args args;
  } cases[] = {
      {&BlockInput::DigitizeClick, "Pattern", "", "BlockDigitize", {"Pattern"}},
      {&BlockInput::TraceClick, "ClipBlock", "clipping", "BlockDigitize", {"ClipBlock", "Trace"}},
      {&BlockInput::ManualClick, "Pantograph", "", "BlockEnterRect", {"Pantograph"}},
      {&BlockInput::LoadFromCatalogClick, "PicturePattern", "", "Selector", {"Block", "Select", "PicturePattern"}},
      {&BlockInput::SelectExistingClick, "ClipBlock", "clipping", "QSelect", {"ClipBlock", "Block"}},
      {&BlockInput::SelectExistingClick, "NoSewZoneBlock", "nosewzone", "QSelect", {"NoSewZoneBlock", "Block"}},
      {&BlockInput::GenerateContourClick, "Block", "", "Contour", {"Block", "Block"}},
  };
  // Two patterns with the first one current let the contour and select-existing choices go ahead.
  AddPatterns(2);
  quilt().SetCurrentPattern(quilt().patterns[0]);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.next) + " " + c.purpose);
    ASSERT_TRUE(OpenInput({c.purpose}, c.blocktype));
    (input->*c.click)(nullptr);
    EXPECT_EQ(Shown(), c.next);
    EXPECT_EQ(ShownArgs(), c.args);
  }
  // With every pattern selected, contour has nothing to outline and the screen stays.
  quilt().curpats = quilt().patterns;
  ASSERT_TRUE(OpenInput({"Block"}));
  input->GenerateContourClick(nullptr);
  EXPECT_EQ(Shown(), "BlockInput") << "every pattern selected: nothing left to outline";
  // BlockInput takes exactly one argument; with none or with two it sends navigation back to
  // QEditAdd.
  for (const Args& args : {Args{}, Args{"Block", "Pattern"}}) {
    EXPECT_FALSE(OpenInput(args));
    EXPECT_EQ(Shown(), "QEditAdd");
  }
}

TEST_F(BlockTypeTest, FittingSwitchesShowAndStoreTheKeys) {
  const struct {
    int stored;  // -1: missing
    const char* shown;
    int written;
  } cases[] = {{-1, "Enabled", 0}, {5, "Disabled", 1}, {1, "Disabled", 1}, {0, "Enabled", 0}};
  for (const auto& c : cases) {
    if (c.stored >= 0) Glob::app->SetInt("blockfit.noflip", c.stored);
    ASSERT_TRUE(OpenInput({"Pattern"}));
    EXPECT_EQ(input->config1sw->GetValString(), c.shown) << c.stored;
    EXPECT_EQ(Glob::app->ReadInt("blockfit.noflip"), c.written) << c.stored;
    EXPECT_EQ(Glob::app->ReadInt("blockfit.norotation"), 0) << c.stored;
  }
  Glob::ifmgr->ClearContext();
  Glob::ifmgr->ShowScreen("QEditAdd");
  // The config button's visibility is checked with addblockpattern set in the parent context.
  Glob::ifmgr->curContext->Set("addblockpattern", "1");
  Glob::ifmgr->ShowScreen("BlockInput", "Pattern");
  ASSERT_TRUE(input->FindChildWidget("BlockInput.config.but")->IsVisible());
  // Opening config moves the screen offset to 768, and a change on the second switch is stored
  // straight away.
  input->ConfigClick(nullptr);
  EXPECT_EQ(input->screenoffset, 768);
  input->config2sw->SetValString("Disabled", true, true);
  EXPECT_EQ(Glob::app->ReadInt("blockfit.norotation"), 1);
  // Digitize followed by back must bring BlockInput back on its main panel at offset 0, with the
  // switch still showing the stored value.
  input->DigitizeClick(nullptr);
  Glob::ifmgr->DefaultBackHandler(nullptr);
  ASSERT_EQ(Shown(), "BlockInput");
  EXPECT_EQ(input->activescreen, "Main");
  EXPECT_EQ(input->screenoffset, 0);
  EXPECT_EQ(input->config2sw->GetValString(), "Disabled");
}

TEST_F(BlockTypeTest, TheKindStaysInTheContextUntilAStandardBlockIsChosen) {
  AddPatterns(1);
  Glob::ifmgr->ClearContext();
  Glob::ifmgr->ShowScreen("QEditMainBlock");
  Glob::ifmgr->ShowScreen("BlockTypeInput", "Block");
  BlockTypeInput* type = dynamic_cast<BlockTypeInput*>(Glob::ifmgr->GetScreen("BlockTypeInput").get());
  ASSERT_NE(type, nullptr);
  // Back from the pattern pick makes ClippingBlockClick return false and stay on the type screen,
  // but blocktype is already clipping in the context.
  ScriptedAnswers::Script("QSelectModal", "back");
  EXPECT_FALSE(type->ClippingBlockClick(nullptr));
  EXPECT_EQ(Shown(), "BlockTypeInput");
  EXPECT_EQ(Glob::ifmgr->GetAll("blocktype"), "clipping");
  // The modal is asked for a multi-select pick, with a title and two prompt lines.
  EXPECT_EQ(dynamic_cast<PlaceholderScreen*>(Glob::ifmgr->GetScreen("QSelectModal").get())->GetArgs(),
            (Args{"PatternMultiSA", "Clipping Block", "Please select the patterns to be affected",
                  "by touching one of their points"}));
  // A finished pick moves on to BlockInput with the no-sew purpose.
  ScriptedAnswers::Script("QSelectModal", "done");
  type->NoSewZoneBlockClick(nullptr);
  EXPECT_EQ(Shown(), "BlockInput");
  EXPECT_EQ(ShownArgs(), Args{"NoSewZoneBlock"});
  EXPECT_EQ(Glob::ifmgr->GetAll("blocktype"), "nosewzone");
  // Back returns to the type screen. Choosing a standard block then clears blocktype, which
  // disables select-existing.
  Glob::ifmgr->DefaultBackHandler(nullptr);
  type->StandardBlockClick(nullptr);
  EXPECT_EQ(Shown(), "BlockInput");
  EXPECT_EQ(ShownArgs(), Args{"Block"});
  EXPECT_EQ(Glob::ifmgr->GetAll("blocktype"), "");
  EXPECT_TRUE(InputButton("selectexisting.but")->IsDisabled());
}

TEST_F(BlockTypeTest, WithoutPatternsOnlyTheStandardBlockIsOffered) {
  Glob::ifmgr->ClearContext();
  Glob::ifmgr->ShowScreen("QEditMainBlock");
  // Two arguments are refused and the earlier screen is shown again.
  Glob::ifmgr->ShowScreen("BlockTypeInput", "Block", "Pattern");
  EXPECT_EQ(Shown(), "QEditMainBlock") << "two arguments: the screen before comes back";
  Glob::ifmgr->ShowScreen("BlockTypeInput", "Block");
  BlockTypeInput* type = dynamic_cast<BlockTypeInput*>(Glob::ifmgr->GetScreen("BlockTypeInput").get());
  // With no patterns, both kinds that need patterns are disabled, and clicking one leaves the
  // screen and the context unchanged.
  for (const char* child : {"clippingblock.but", "nosewzone.but"})
    EXPECT_TRUE(static_cast<gui::widgets::Button*>(type->FindChildWidget(std::string("BlockTypeInput.") + child))
                    ->IsDisabled());
  type->ClippingBlockClick(nullptr);
  EXPECT_EQ(Shown(), "BlockTypeInput");
  EXPECT_EQ(Glob::ifmgr->GetAll("blocktype"), "");
  type->StandardBlockClick(nullptr);
  EXPECT_EQ(Shown(), "BlockInput");
}

TEST_F(BlockTypeTest, ThePlacementLayoutPicksPatternsOnTheSelectionScreen) {
  AddPatterns(3);
  Glob::ifmgr->ClearContext();
  Glob::ifmgr->ShowScreen("QEditMainBlock");
  // The placement layout offers the same clipping choice but goes straight to QSelect with
  // ClipBlock and Pattern, without the modal.
  Glob::ifmgr->ShowScreen("BlockPlacement", "Block");
  BlockPlacement* placement = dynamic_cast<BlockPlacement*>(Glob::ifmgr->GetScreen("BlockPlacement").get());
  ASSERT_NE(placement, nullptr);
  EXPECT_EQ(placement->GetTextWidget("BlockPlacement.clippingblock.label"), "Clipping Block");
  EXPECT_FALSE(placement->ClippingBlockClick(nullptr));
  EXPECT_EQ(Shown(), "QSelect");
  EXPECT_EQ(ShownArgs(), (Args{"ClipBlock", "Pattern"}));
  EXPECT_EQ(Glob::ifmgr->GetAll("blocktype"), "clipping");
  // debugstr records the pattern count the click saw: the three from AddPatterns.
  EXPECT_STREQ(Glob::view->debugstr, "Patterns.size: 3");
}

}  // namespace
