#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/SettingsWidget.h"
#include "model/QuiltManager.h"
#include "model/QuiltTestSupport.h"
#include "motion/MicroComm.h"
#include "screens/blocks/AddBlock.h"
#include "screens/blocks/BlockEnterRect.h"
#include "support/AppFixture.h"
#include "support/SimulatedBoard.h"
#include "support/StandInScreen.h"

namespace {

typedef std::vector<std::string> Args;

// The block entry screens in the running program, the screens they lead to
// stood in for, so each test reads where a choice led and with what.
class BlockEntry : public testsupport::GuiAppFixture {
 protected:
  void SetUp() override {
    GuiAppFixture::SetUp();
    // A new quilt manager for each test, so blocks never carry over.
    Glob::qmgr.reset(new QuiltManager);
    for (const char* target : {"QEditMain", "QEditAdd", "Selector", "PicturePattern", "BlockInput", "QSelect",
                               "QScaler"})
      testsupport::StandInScreen(target);
  }
  QuiltManager& quilt() { return *Glob::qmgr; }
  BlockManagerPtr AddBlockAt(entities::Point at) {
    // Builds a square block at `at` and adds it to the quilt.
    BlockManagerPtr b = quilttest::SquareBlock(at);
    quilt().Add(b);
    return b;
  }
  // Shows `name` from the quilt editor's add screen.
  Screen* Open(const std::string& name, const Args& args) {
    Glob::ifmgr->ClearContext();
    Glob::ifmgr->ShowScreen("QEditAdd");
    Glob::ifmgr->ShowScreen(name, args);
    return Glob::ifmgr->GetScreen(name).get();
  }
  std::string Shown() { return Glob::ifmgr->GetAll("screen"); }
  Args ShownArgs() { return Glob::ifmgr->GetScreen(Shown())->GetArgs(); }
};

// --- choosing the block ---

class AddBlockTest : public BlockEntry {
 protected:
  AddBlock* Open(const std::string& kind) {
    return dynamic_cast<AddBlock*>(BlockEntry::Open("AddBlock", {kind}));
  }
  bool Visible(AddBlock* s, const std::string& child) {
    gui::widgets::Widget* w = s->FindChildWidget("AddBlock." + child);
    return w && w->IsVisible();
  }
};

TEST_F(AddBlockTest, EntryShowsAndWritesBackBothFittingKeys) {
  const struct {
    int stored;  // -1: missing
    const char* shown;
    int written;
  } cases[] = {{-1, "Enabled", 0}, {1, "Disabled", 1}, {5, "Enabled", 0}, {0, "Enabled", 0}};
  for (const auto& c : cases) {
    // Keys are set only for stored values of 0 or more; the missing case runs first, before this
    // test has set either key.
    for (const char* key : {"blockfit.noflip", "blockfit.norotation"})
      if (c.stored >= 0) Glob::app->SetInt(key, c.stored);
    AddBlock* s = Open("Pattern");
    ASSERT_EQ(Shown(), "AddBlock");
    EXPECT_EQ(s->config1sw->GetValString(), c.shown) << c.stored;
    EXPECT_EQ(s->config2sw->GetValString(), c.shown) << c.stored;
    EXPECT_EQ(Glob::app->ReadInt("blockfit.noflip"), c.written) << c.stored;
    EXPECT_EQ(Glob::app->ReadInt("blockfit.norotation"), c.written) << c.stored;
  }
}

TEST_F(AddBlockTest, SwitchesStoreOneForDisabled) {
  AddBlock* s = Open("Pattern");
  // Each switch writes only its own key: 1 for Disabled, 0 for Enabled.
  s->config2sw->SetValString("Disabled", true, true);
  EXPECT_EQ(Glob::app->ReadInt("blockfit.norotation"), 1);
  EXPECT_EQ(Glob::app->ReadInt("blockfit.noflip"), 0);
  s->config1sw->SetValString("Disabled", true, true);
  s->config2sw->SetValString("Enabled", true, true);
  EXPECT_EQ(Glob::app->ReadInt("blockfit.noflip"), 1);
  EXPECT_EQ(Glob::app->ReadInt("blockfit.norotation"), 0);
}

TEST_F(AddBlockTest, EntryKeepsOnlyTheFirstSelectedBlock) {
  BlockManagerPtr first = AddBlockAt({5, 5}), second = AddBlockAt({10, 5});
  quilt().curblocks = {first, second};
  // Entry trims the selection to its first block while both blocks stay in the quilt; the use
  // button shows only while a block is selected.
  AddBlock* s = Open("Pattern");
  ASSERT_EQ(quilt().curblocks.size(), 1u);
  EXPECT_EQ(quilt().curblocks[0], first);
  EXPECT_EQ(quilt().blocks.size(), 2u);
  EXPECT_TRUE(Visible(s, "useblock.but"));
  quilt().curblocks.clear();
  s = Open("Pattern");
  EXPECT_FALSE(Visible(s, "useblock.but"));
}

TEST_F(AddBlockTest, FittingOptionsOnlyWhileAPatternIsFittedIntoTheBlock) {
  AddBlock* s = Open("Pattern");
  EXPECT_FALSE(Visible(s, "config.but"));
  Glob::ifmgr->ClearContext();
  Glob::ifmgr->ShowScreen("QEditAdd");
  // The flag is set in QEditAdd's context before AddBlock is shown; the same screen object is
  // shown again, so s is still the screen in use.
  Glob::ifmgr->curContext->Set("addblockpattern", "1");
  Glob::ifmgr->ShowScreen("AddBlock", "Pattern");
  EXPECT_TRUE(Visible(s, "config.but"));
  // Config slides the page to the Config subscreen at offset 768, and Finish returns to Main at 0.
  s->ConfigClick(nullptr);
  EXPECT_EQ(s->subscreen, "Config");
  EXPECT_EQ(s->screenoffset, 768);
  s->FinishClick(nullptr);
  EXPECT_EQ(s->activescreen, "Main");
  EXPECT_EQ(s->screenoffset, 0);
  EXPECT_EQ(s->subscreen, "");
}

TEST_F(AddBlockTest, ChoicesLeadOnByArgumentAndProgramMode) {
  const struct {
    const char* kind;
    ProgramMode mode;
    bool (AddBlock::*click)(gui::widgets::Button*);
    const char* next;
    Args args;
  } cases[] = {
      {"PicturePattern", PantographMode, &AddBlock::UseBlockClick, "PicturePattern", {}},
      {"Pantograph", NormalMode, &AddBlock::UseBlockClick, "Selector", {"Pantograph", "Select"}},
      {"Pantograph", PantographMode, &AddBlock::UseBlockClick, "Selector", {"Pattern", "Pantograph"}},
      {"Pattern", NormalMode, &AddBlock::UseBlockClick, "Selector", {"Pattern", "Select"}},
      {"Pantograph", NormalMode, &AddBlock::NewBlockClick, "BlockInput", {"Pantograph"}},
      {"Pattern", NormalMode, &AddBlock::SelectBlockClick, "QSelect", {"Pattern", "Block"}},
      {"Pattern", NormalMode, &AddBlock::BackClick, "QEditMain", {}},
  };
  // A selected block is needed for Use and Select to leave the screen, as the next test shows.
  quilt().SetCurrentBlock(AddBlockAt({5, 5}));
  for (const auto& c : cases) {
    Glob::ifmgr->currentmode = c.mode;
    AddBlock* s = Open(c.kind);
    (s->*c.click)(nullptr);
    EXPECT_EQ(Shown(), c.next) << c.kind << " " << c.mode;
    EXPECT_EQ(ShownArgs(), c.args) << c.kind << " " << c.mode;
  }
  // The program mode is shared, so it is put back for later tests.
  Glob::ifmgr->currentmode = NormalMode;
}

TEST_F(AddBlockTest, WithoutBlocksNeitherUseNorSelectLeaves) {
  AddBlock* s = Open("Pattern");
  s->UseBlockClick(nullptr);
  s->SelectBlockClick(nullptr);
  EXPECT_EQ(Shown(), "AddBlock");
}

TEST_F(AddBlockTest, RefusesAnyButOneArgument) {
  for (const Args& args : {Args{}, Args{"Pattern", "Block"}}) {
    // Both zero and two arguments are refused, leaving QEditAdd shown.
    BlockEntry::Open("AddBlock", args);
    EXPECT_EQ(Shown(), "QEditAdd") << args.size();
  }
}

// --- typing a rectangle ---

class BlockEnterRectTest : public BlockEntry {
 protected:
  BlockEnterRect* Open(const Args& args = {"Block"}) {
    return dynamic_cast<BlockEnterRect*>(BlockEntry::Open("BlockEnterRect", args));
  }
  void Type(BlockEnterRect* s, const std::string& keys) {
    for (char k : keys) s->KeypadClick(std::string(1, k));
  }
  std::string Text(BlockEnterRect* s, const std::string& child) { return s->GetTextWidget("BlockEnterRect." + child); }
  bool ContinueEnabled(BlockEnterRect* s) {
    return !static_cast<gui::widgets::Button*>(s->FindChildWidget("BlockEnterRect.finished.but"))->IsDisabled();
  }
};

TEST_F(BlockEnterRectTest, TypedSidesAreReadUpToTheSecondPoint) {
  BlockEnterRect* s = Open();
  // Both sides start at 10.0 inches.
  EXPECT_EQ(Text(s, "width.but"), "Width: 10.0\"");
  EXPECT_EQ(Text(s, "height.but"), "Height: 10.0\"");
  EXPECT_TRUE(ContinueEnabled(s));
  // The label shows the keys as typed, but Enter reads only up to the second point: 12.3.4 becomes
  // 12.3, and entry moves to height.
  Type(s, "12.3.4");
  EXPECT_EQ(Text(s, "width.but"), "Width: 12.3.4\"");
  EXPECT_FALSE(ContinueEnabled(s)) << "an entry not yet finished";
  s->KeypadClick("enter");
  EXPECT_FLOAT_EQ(s->width, 12.3f);
  EXPECT_EQ(s->mode, "height");
  EXPECT_TRUE(s->hbut->IsActive());
  EXPECT_FALSE(s->wbut->IsActive());
  EXPECT_EQ(Text(s, "width.but"), "Width: 12.3\"");
  // Clear shows 0 for the side being typed.
  s->KeypadClick("clear");
  EXPECT_EQ(Text(s, "height.but"), "Height: 0\"");
  Type(s, "7");
  EXPECT_EQ(Text(s, "height.but"), "Height: 7\"");
  s->KeypadClick("enter");
  EXPECT_FLOAT_EQ(s->height, 7);
  EXPECT_EQ(s->mode, "width");
  // Reopening shows the width kept from before.
  Open();
  EXPECT_EQ(Text(s, "width.but"), "Width: 12.3\"") << "sizes are kept from one visit to the next";
}

TEST_F(BlockEnterRectTest, SwitchingSidesCommitsTheOtherAndDropsItsOwn) {
  BlockEnterRect* s = Open();
  Type(s, "6");
  // Moving to height commits the typed width of 6.
  s->HeightClick(nullptr);
  EXPECT_FLOAT_EQ(s->width, 6);
  Type(s, "9");
  // Tapping height again while typing it drops the typed 9, keeping 10; moving to width then
  // commits the typed 3 as height.
  s->HeightClick(nullptr);
  EXPECT_FLOAT_EQ(s->height, 10) << "the height being typed is dropped";
  EXPECT_FLOAT_EQ(s->width, 6);
  Type(s, "3");
  s->WidthClick(nullptr);
  EXPECT_FLOAT_EQ(s->height, 3);
}

TEST_F(BlockEnterRectTest, ASideUnderHalfAnInchKeepsContinueDisabled) {
  BlockEnterRect* s = Open();
  // 0.4 is under half an inch, so Continue stays disabled and Finish adds nothing; 0.5 enables it.
  Type(s, ".4");
  s->KeypadClick("enter");
  EXPECT_FALSE(ContinueEnabled(s));
  const size_t blocks = quilt().blocks.size();
  s->FinishedClick(nullptr);
  EXPECT_EQ(quilt().blocks.size(), blocks);
  EXPECT_EQ(Shown(), "BlockEnterRect");
  s->WidthClick(nullptr);
  Type(s, ".5");
  s->KeypadClick("enter");
  EXPECT_TRUE(ContinueEnabled(s));
}

// Without the motion link the rectangle lands in the middle of the quilt.
TEST_F(BlockEnterRectTest, ContinueAddsAClosedRectangleAndMovesIt) {
  AddBlockAt({20, 30});
  BlockEnterRect* s = Open({"ClipPattern"});
  s->width = 4;
  s->height = 2;
  s->FinishedClick(nullptr);
  ASSERT_EQ(quilt().blocks.size(), 2u);
  // The new rectangle becomes the only selected block.
  BlockManagerPtr block = quilt().blocks.back();
  EXPECT_EQ(quilt().curblocks, std::vector<BlockManagerPtr>{block});
  ASSERT_EQ(block->points.size(), 1u);
  // Five points: the four corners plus the closing repeat of the first.
  ASSERT_EQ(block->points[0].size(), 5u);
  EXPECT_TRUE(block->IsClosed());
  // The block's offset lands at 20, 30, and the 4 by 2 rectangle reaches from x 18 and up to y 31
  // about it.
  EXPECT_NEAR(block->offset.x, 20, 1e-4);
  EXPECT_NEAR(block->offset.y, 30, 1e-4);
  EXPECT_NEAR(block->minx, 18, 1e-4);
  EXPECT_NEAR(block->maxy, 31, 1e-4);
  EXPECT_EQ(Shown(), "QScaler");
  EXPECT_EQ(ShownArgs(), (Args{"Block", "Move", "ClipPattern"}));
  // Continue also sets alignblock and BlockEditMode; the mode is shared, so it is reset
  // afterwards.
  EXPECT_EQ(Glob::ifmgr->GetAlll("alignblock"), 1);
  EXPECT_EQ(Glob::ifmgr->currentmode, BlockEditMode);
  Glob::ifmgr->currentmode = NormalMode;
}

TEST_F(BlockEnterRectTest, TheNeedleMarksTheUpperLeftCorner) {
  testsupport::SimulatedBoard board;
  ASSERT_EQ(board.Error(), "");
  Glob::micro->ReleaseMotors();
  // 2380 and 4760 counts are 10 and 20 inches at 238 counts per inch.
  ASSERT_EQ(board.server->Control("hand 2380 4760"), "");
  BlockEnterRect* s = Open();
  s->width = 4;
  s->height = 2;
  s->FinishedClick(nullptr);
  BlockManagerPtr block = quilt().blocks.back();
  // Recalculates the transform so the bounds read below are current.
  block->CalcTrans(0);
  // The 4 by 2 rectangle spans x from 10 to 14 and y from 18 to 20, so the needle marks its min-x,
  // max-y corner.
  EXPECT_NEAR(block->minx, 10, 1e-3);
  EXPECT_NEAR(block->maxx, 14, 1e-3);
  EXPECT_NEAR(block->miny, 18, 1e-3);
  EXPECT_NEAR(block->maxy, 20, 1e-3);
  EXPECT_EQ(ShownArgs(), (Args{"Block", "Move", "Block"}));
}

}  // namespace
