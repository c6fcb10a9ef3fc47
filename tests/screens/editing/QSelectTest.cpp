/*
 * Tests the touch selector QSelect and its modal form QSelectModal over one fixed quilt. The quilt
 * holds two patterns: a single line, and one of two lines. It also holds two square blocks. The
 * fixture opens QEditMain, and each test then shows the selector with an action and a kind from a
 * chosen earlier screen. Touch turns quilt inches into a left mouse-down at a fixed 40 dpi frame.
 * The tests check titles, instructions and buttons, and which items are picked, faded or moved to
 * the end. They also check where Done and Back lead, which scripted answers allow a deletion, and
 * what is drawn.
 */
#include "screens/editing/QSelect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "screens/LibraryFiles.h"
#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/ScriptedAnswers.h"
#include "model/QuiltManager.h"
#include "support/AppFixture.h"
#include "support/StandInScreen.h"
#include "screens/editing/QSelectModal.h"
#include "view/DrawingFixture.h"
#include "view/View.h"

namespace {

using gui::widgets::ScriptedAnswers;
typedef std::vector<std::string> Args;

// Builds a closed square of five points, starting and ending at the lower-left corner (x, y), with
// sides of `size` inches. The raw pointer goes to QuiltManager::Add, and the fixture reads it back
// from the quilt's block list.
BlockManager* Square(const std::string& name, float x, float y, float size) {
  BlockManager* block = new BlockManager;
  block->SetName(name);
  for (const entities::Point& p : {entities::Point(x, y), entities::Point(x + size, y),
                                   entities::Point(x + size, y + size), entities::Point(x, y + size),
                                   entities::Point(x, y)})
    block->AddPoint(p);
  return block;
}

// Builds a straight stitch line on the first point list. Each extra list repeats it one inch
// higher. For example, Line("Two", 3, 2) gives lines at y = 3 and y = 4.
PatternManager* Line(const std::string& name, float y, int lists = 1) {
  PatternManager* pattern = new PatternManager;
  pattern->SetName(name);
  // i runs 0..8, so each line has nine points from x = 1 to x = 5 in half-inch steps.
  for (int i = 0; i <= 8; ++i) pattern->AddPoint(1 + 0.5f * i, y);
  // Jumps between the lines keep them apart once placed.
  pattern->points[0].SetTransType(TransitionType::JumpStitch);
  // List 0 is the one AddPoint filled, so extra lists start at 1 and sit `list` inches above y.
  for (int list = 1; list < lists; ++list) {
    PointList more;
    for (int i = 0; i <= 8; ++i) more.ps.push_back(entities::Point(1 + 0.5f * i, y + list));
    pattern->AddPointList(more);
  }
  return pattern;
}

// A quilt of two patterns (one line; two lines) and two blocks, the View
// fixed at 40 pixels per inch with the quilt origin at its bottom left.
class QSelectTest : public testsupport::GuiAppFixture {
 protected:
  // Lays out One at y = 1 and Two at y = 3 and 4, both over x 1..5. Near spans x 8..10, y 1..3,
  // and Far spans x 12..14, y 8..10. The tests below rely on these spots.
  void SetUp() override {
    GuiAppFixture::SetUp();
    view->dpi = 40;
    // Locks the zoom, so showing the selector does not move the frame that Touch and the pixel
    // probes assume.
    Glob::app->SetInt("zoomlock", 1);
    Glob::qmgr.reset(new QuiltManager);
    QuiltManager& quilt = *Glob::qmgr;
    quilt.Add(Line("One", 1));
    quilt.Add(Line("Two", 3, 2));
    quilt.Add(Square("Near", 8, 1, 2));
    quilt.Add(Square("Far", 12, 8, 2));
    quilt.CalcDimensions();
    // Index order in patterns and blocks follows the order of the Add calls above.
    one = quilt.patterns[0];
    two = quilt.patterns[1];
    near = quilt.blocks[0];
    far = quilt.blocks[1];
    // The menus it returns to make the last block current when shown.
    for (const char* menu : {"QEditMainPattern", "QEditMainBlock"})
      testsupport::StandInScreen(menu, Screen::Window, true);
    // QEditMain is shown first, so every test starts from the same quilt editor screen.
    Glob::ifmgr->ShowScreen("QEditMain");
    // An ASSERT failing here only returns from SetUp. Later tests would then dereference a null
    // `select`.
    select = dynamic_cast<QSelect*>(Glob::ifmgr->GetScreen("QSelect").get());
    ASSERT_NE(select, nullptr);
  }
  void TearDown() override {
    ScriptedAnswers::Clear();
    GuiAppFixture::TearDown();
  }

  // Shows `from` before the selector, which decides the screen Back and Done return to. For
  // example, Delete from QEditMainBlock returns to QEditMainBlock.
  void Show(const std::string& action, const std::string& kind, const std::string& from = "QEditMainPattern") {
    Glob::ifmgr->ShowScreen(from);
    ASSERT_TRUE(Glob::ifmgr->ShowScreen("QSelect", action, kind));
    ASSERT_EQ(Shown(), "QSelect");
    // Showing may fit the View; the touches are given in this fixed frame.
    view->dpi = dpi;
    view->startx = view->starty = 0;
  }
  std::string Shown() { return Glob::ifmgr->curContext->Get("screen"); }
  Args ShownArgs() { return Glob::ifmgr->GetScreen(Shown())->GetArgs(); }
  // A touch at quilt inches (x, y), as the View hands it to the screen on show.
  // Redraws outside a real modal run fit the View to the quilt: the touch is
  // given in the fixed frame.
  void Touch(float x, float y, Screen* on = nullptr) {
    // Same reset as in Show: a redraw since the last touch may have refitted the View.
    view->dpi = dpi;
    view->startx = view->starty = 0;
    SDL_MouseButtonEvent down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button = SDL_BUTTON_LEFT;
    down.state = SDL_PRESSED;
    // Pixel x is inches times dpi. For example, Touch(10, 2) at 40 dpi gives x = 400. The Uint16
    // cast truncates any fraction.
    down.x = Uint16(x * view->dpi);
    // Screen y grows downward while quilt y grows upward, hence Height minus y * dpi. At 40 dpi, y
    // = 2 lands 80 pixels above the bottom.
    down.y = Uint16(view->Height() - y * view->dpi);
    (on ? on : select)->OnMouseButtonDown(&down);
  }
  void CopyAt(float zoom);
  // Widget names are prefixed with "QSelect.", so callers pass only the tail, such as "done.but".
  bool Visible(const std::string& widget) { return select->FindChildWidget("QSelect." + widget)->IsVisible(); }

  QSelect* select = nullptr;
  // Pixels per inch that Show and Touch restore before each use. Only CopyAt changes it.
  float dpi = 40;
  PatternManagerPtr one, two;
  BlockManagerPtr near, far;
};

// Each row gives an action, a kind and an optional filetype. It also gives the texts, multi-pick
// flag, Select All visibility, subscreen and faded state the selector must show.
TEST_F(QSelectTest, ModeTableSetsTextsSelectionAndFading) {
  const struct {
    const char* action;
    const char* kind;
    const char* filetype;
    const char* title;
    const char* instruction;
    bool multi;
    bool selectall;
    const char* subscreen;
    bool patternsfaded;
    bool blocksfaded;
  } cases[] = {
      {"Modify", "Pattern", "", "Modify Pattern", "Select pattern(s) to modify", true, true, "ModifyPattern", false,
       true},
      {"Modify", "Block", "", "Modify Block", "Select a block to modify", false, false, "ModifyBlock", true, false},
      {"Delete", "Block", "", "Delete Block(s)", "Select the block(s) you want to delete", true, true, "DeleteBlock",
       true, false},
      {"Repeat", "Pattern", "", "Repeat Pattern/Block", "Select patterns/blocks to repeat", true, false,
       "RepeatPattern", false, false},
      {"Repeat", "Block", "", "Repeat Blocks", "Select blocks to repeat", true, false, "RepeatBlock", true, false},
      {"ConvertPattern", "Block", "", "Convert From Pattern", "Select the patterns you want to convert", true, true,
       "ConvertFromPattern", false, true},
      {"SavePattern", "Pattern", "dxf", "Export Pattern", "Select a pattern to export", false, false,
       "ExportPattern", false, true},
      {"SavePattern", "Pattern", "", "Save Pattern", "Select a pattern to save", false, false, "SavePattern", false,
       true},
      {"PathPattern", "Pattern", "", "Path Pattern Selection", "Select the path you want to use", false, false,
       "PathPattern", false, true},
      {"Pantograph", "Block", "", "Select Block", "Select a block", false, false, "None", true, false},
  };
  // Every row starts again from QEditMainPattern, so no state from the previous row's show carries
  // into the next check.
  for (const auto& c : cases) {
    Glob::ifmgr->ShowScreen("QEditMainPattern");
    // Only a non-empty filetype is stored. This is what turns the SavePattern row with "dxf" into
    // the Export Pattern texts and subscreen.
    if (c.filetype[0]) Glob::ifmgr->curContext->Set("filetype", c.filetype);
    ASSERT_TRUE(Glob::ifmgr->ShowScreen("QSelect", c.action, c.kind));
    SCOPED_TRACE(std::string(c.action) + " " + c.kind);
    EXPECT_EQ(select->GetTextWidget("QSelect.title.label"), c.title);
    EXPECT_EQ(select->GetTextWidget("QSelect.instructions.label"), c.instruction);
    // The second instruction line follows multi: plural wording for multi-pick modes, singular
    // otherwise.
    EXPECT_EQ(select->GetTextWidget("QSelect.instructions2.label"),
              c.multi ? "by touching one of their points." : "by touching one of its points.");
    EXPECT_EQ(select->multi, c.multi);
    EXPECT_EQ(Visible("selectall.but"), c.selectall);
    EXPECT_EQ(select->subscreen, c.subscreen);
    EXPECT_EQ(one->faded, c.patternsfaded);
    EXPECT_EQ(near->faded, c.blocksfaded);
    // Done stays hidden on every fresh show, since nothing is picked yet.
    EXPECT_FALSE(Visible("done.but"));
  }
  // Calls OnShow directly with a single argument to check that it refuses to show without both
  // action and kind.
  select->screenargs = {"Modify"};
  EXPECT_FALSE(select->OnShow(false)) << "one argument is refused";
}

// In Repeat mode, touches reach both blocks and patterns even though the kind is Pattern. A second
// touch on the same item drops it again.
TEST_F(QSelectTest, RepeatTogglesBlocksAndPatternsByTouch) {
  Show("Repeat", "Pattern");
  // (10, 2) lies on Near's right edge (x = 10, y 1..3) and far from both lines.
  Touch(10, 2);  // the right edge of Near
  EXPECT_EQ(Glob::qmgr->curblocks, std::vector<BlockManagerPtr>{near});
  EXPECT_TRUE(Visible("done.but"));
  Touch(3, 1);
  EXPECT_EQ(Glob::qmgr->curpats, std::vector<PatternManagerPtr>{one});
  Touch(10, 2);
  EXPECT_TRUE(Glob::qmgr->curblocks.empty());
  Touch(3, 1);
  EXPECT_TRUE(Glob::qmgr->curpats.empty());
  // Done hides again once both selections are empty.
  EXPECT_FALSE(Visible("done.but"));
}

TEST_F(QSelectTest, PathPatternRefusesAPatternOfSeveralLines) {
  Show("PathPattern", "Pattern");
  // (3, 3) is on Two's lower line. Two has two point lists, so PathPattern leaves it unpicked.
  Touch(3, 3);
  EXPECT_TRUE(Glob::qmgr->curpats.empty());
  EXPECT_FALSE(Visible("done.but"));
  Touch(3, 1);
  EXPECT_EQ(Glob::qmgr->curpats, std::vector<PatternManagerPtr>{one});
  EXPECT_TRUE(Visible("done.but"));
}

// Modify Block takes one block. The touch goes to the nearest block snap point with no distance
// limit.
TEST_F(QSelectTest, ABlockIsPickedByItsNearestSnapPointFromAnywhere) {
  Show("Modify", "Block");
  // (15, 15) is nowhere near a block, but Far's corner (14, 10) is the closest snap point.
  Touch(15, 15);
  EXPECT_EQ(Glob::qmgr->curblocks, std::vector<BlockManagerPtr>{far});
  // From (0.5, 0.5), Near's corner (8, 1) is about 7.5 in away, closer than any point of Far. The
  // pick replaces Far.
  Touch(0.5f, 0.5f);
  EXPECT_EQ(Glob::qmgr->curblocks, std::vector<BlockManagerPtr>{near});
  EXPECT_EQ(Glob::qmgr->blocks.back(), near) << "the picked block moves last";
}

TEST_F(QSelectTest, SelectAllAndBackFollowTheKind) {
  Show("Delete", "Block", "QEditMainBlock");
  // Select All takes both blocks because the kind is Block.
  select->SelectAllClick(nullptr);
  EXPECT_EQ(Glob::qmgr->curblocks.size(), 2u);
  // Back from a delete clears the selection before returning to the earlier screen.
  select->BackClick(nullptr);
  EXPECT_TRUE(Glob::qmgr->curblocks.empty());
  EXPECT_EQ(Shown(), "QEditMainBlock");

  // Here Back must keep the picked pattern, because the earlier screen is the save menu.
  Show("SavePattern", "Pattern", "SaveQuiltOrPattern");
  Touch(3, 1);
  select->BackClick(nullptr);
  EXPECT_EQ(Glob::qmgr->curpats.size(), 1u) << "the save menu keeps the selection";
  EXPECT_EQ(Shown(), "SaveQuiltOrPattern");
}

TEST_F(QSelectTest, ZoomToolSwapsTheInstructionsForTheZoomLine) {
  Show("Modify", "Pattern");
  // With the zoom tool on, the zoom line takes the place of the first instruction line. Turning it
  // off brings the instructions back.
  select->OnZoomOn();
  EXPECT_TRUE(Visible("zoom.label"));
  EXPECT_FALSE(Visible("instructions.label"));
  select->OnZoomOff();
  EXPECT_FALSE(Visible("zoom.label"));
  EXPECT_TRUE(Visible("instructions2.label"));
}

// Each row gives the program mode, the screen the selector came from, and the screen and arguments
// Done must lead to. For Save actions it also gives the savemode stored.
TEST_F(QSelectTest, ContinueHandsTheSelectionOn) {
  const struct {
    const char* action;
    const char* kind;
    ProgramMode mode;
    const char* from;
    const char* next;
    Args args;
  } cases[] = {
      {"Modify", "Pattern", NormalMode, "QEditMainPattern", "QScaler", {"Pattern"}},
      {"Modify", "Pattern", NormalMode, "SplitPattern", "QScaler", {"Pattern", "Split"}},
      {"Repeat", "Pattern", NormalMode, "QEditMainPattern", "Repeat", {"Pattern"}},
      {"SavePattern", "Pattern", NormalMode, "SaveQuiltOrPattern", "Save", {"Pattern"}},
      {"SaveBlock", "Block", NormalMode, "SaveQuiltOrPattern", "Save", {"Block"}},
      {"ClipBlock", "Block", NormalMode, "BlockInput", "QScaler", {"Block", "Move"}},
      {"PathPattern", "Pattern", NormalMode, "QEditAdd", "Selector", {"Pattern", "PathPattern"}},
      {"Pantograph", "Block", PantographMode, "AddBlock", "Selector", {"Pattern", "Pantograph"}},
      {"Pattern", "Block", NormalMode, "AddBlock", "Selector", {"Pattern", "Select"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.action) + " from " + c.from);
    // Set before Show, since the Pantograph row needs PantographMode for its hand-off.
    Glob::ifmgr->currentmode = c.mode;
    Show(c.action, c.kind, c.from);
    // The pick is made through the quilt rather than by touch, so Done has exactly one current
    // item to pass on.
    if (std::string(c.kind) == "Pattern")
      Glob::qmgr->SetCurrentPattern(one);
    else
      Glob::qmgr->SetCurrentBlock(near);
    select->DoneClick(nullptr);
    EXPECT_EQ(Shown(), c.next);
    EXPECT_EQ(ShownArgs(), c.args);
    // Every hand-off marks the quilt as changed, even a plain selection.
    EXPECT_TRUE(Glob::qmgr->notsaved);
    // Only the SavePattern and SaveBlock rows start with "Save". They must store a lowercase
    // "pattern" or "block" in savemode.
    if (std::string(c.action).compare(0, 4, "Save") == 0) {
      EXPECT_EQ(Glob::ifmgr->GetAll("savemode"), std::string(c.kind) == "Pattern" ? "pattern" : "block");
    }
  }
  // Checked once after all rows, once the PathPattern row has picked `one`.
  EXPECT_EQ(Glob::qmgr->patterns.back(), one) << "a path pattern moves last";
}

// Copies `two` and `one` at `zoom` pixels per inch.
void QSelectTest::CopyAt(float zoom) {
  // Sets the frame before Show, so the copy offset is measured at this zoom.
  dpi = zoom;
  Show("Copy", "Pattern");
  // `two` comes before `one`, so the copies show whether the source order is kept.
  Glob::qmgr->curpats = {two, one};
  // The placement tool shown next works on the selection on its own; the
  // copies are the two patterns added after the sources.
  select->DoneClick(nullptr);
  // The two sources sit at indexes 0 and 1, so at least four patterns means both copies were
  // appended.
  ASSERT_GE(Glob::qmgr->patterns.size(), 4u);
  // The copy offset is ten screen pixels in quilt inches. At 40 dpi that is 0.25 in; at 80 dpi,
  // 0.125 in.
  const float offset = 10 / zoom;
  const PatternManagerPtr sources[] = {two, one};
  for (int i = 0; i < 2; ++i) {
    // Copy i sits at index 2 + i and must match sources[i] by name and offset, in selection order.
    const PatternManagerPtr copy = Glob::qmgr->patterns[2 + i];
    EXPECT_EQ(copy->GetName(), sources[i]->GetName());
    EXPECT_NEAR(copy->offset.x - sources[i]->offset.x, offset, 1e-5);
    EXPECT_NEAR(copy->offset.y - sources[i]->offset.y, offset, 1e-5);
  }
  EXPECT_EQ(Shown(), "QScaler");
}

TEST_F(QSelectTest, CopiesLieTenPixelsRightAndUpAt40Dpi) { CopyAt(40); }
TEST_F(QSelectTest, CopiesLieTenPixelsRightAndUpAt80Dpi) { CopyAt(80); }

TEST_F(QSelectTest, ConvertingPatternsMakesClosedBlocksWithoutRepeats) {
  // A square from (20, 20) to (22, 22) with one stray point at 20.0005, within 0.001 in of the
  // corner (22, 20).
  PatternManager* square = new PatternManager;
  for (const entities::Point& p : {entities::Point(20, 20), entities::Point(22, 20), entities::Point(22, 20.0005f),
                                   entities::Point(22, 22), entities::Point(20, 22)})
    square->AddPoint(p);
  // A second copy of the stray point goes in at index 2. The list is now six points, with three of
  // them within 0.001 in of (22, 20).
  square->points[0].ps.insert(square->points[0].ps.begin() + 2, entities::Point(22, 20.0005f));
  Glob::qmgr->Add(square);
  const PatternManagerPtr squareptr = Glob::qmgr->patterns.back();
  // A pattern with no points, to see how converting handles nothing placed.
  PatternManager* empty = new PatternManager;
  Glob::qmgr->Add(empty);
  const PatternManagerPtr emptyptr = Glob::qmgr->patterns.back();

  Show("ConvertPattern", "Block", "QEditMainBlock");
  // Both patterns are picked directly. The empty one must not become a block.
  Glob::qmgr->curpats = {squareptr, emptyptr};
  select->DoneClick(nullptr);
  const BlockManagerPtr block = Glob::qmgr->blocks.back();
  // Three blocks: Near, Far and one new block from the square only.
  ASSERT_EQ(Glob::qmgr->blocks.size(), 3u);
  ASSERT_EQ(block->points.size(), 1u);
  const std::vector<entities::Point>& outline = block->points[0].ps;
  // The three near points fold into the corner (22, 20). That leaves four corners plus the closing
  // repeat of (20, 20): five points.
  EXPECT_EQ(outline.size(), 5u) << "the repeat within 0.001 in is left out and the outline closed";
  EXPECT_EQ(outline.front(), outline.back());
  // The converted square leaves the pattern list; the empty pattern does not.
  EXPECT_EQ(std::count(Glob::qmgr->patterns.begin(), Glob::qmgr->patterns.end(), squareptr), 0);
  EXPECT_EQ(std::count(Glob::qmgr->patterns.begin(), Glob::qmgr->patterns.end(), emptyptr), 1)
      << "a pattern with nothing placed stays";
  EXPECT_EQ(Shown(), "QEditMainBlock");
}

TEST_F(QSelectTest, DeleteAsksFirstAndOnlyYesRemoves) {
  // "No" and a dismissal both cancel. The block count stays at two, and the selector stays shown.
  for (const char* answer : {"No", "SASPressed"}) {
    Show("Delete", "Block", "QEditMainBlock");
    Glob::qmgr->curblocks = {near};
    ScriptedAnswers::Script("MBSureYouWantToDelete", answer);
    select->DoneClick(nullptr);
    EXPECT_EQ(Glob::qmgr->blocks.size(), 2u) << answer;
    EXPECT_EQ(Shown(), "QSelect");
  }
  ScriptedAnswers::Script("MBSureYouWantToDelete", "Yes");
  select->DoneClick(nullptr);
  // Yes removes Near. The remaining Far becomes the current block, and the selector returns to its
  // earlier screen.
  EXPECT_EQ(Glob::qmgr->blocks, std::vector<BlockManagerPtr>{far});
  EXPECT_EQ(Glob::qmgr->curblocks, std::vector<BlockManagerPtr>{far});
  EXPECT_EQ(Shown(), "QEditMainBlock");

  Show("Delete", "Pattern");
  // All patterns are picked and Far is removed first, so the deletion empties the quilt.
  Glob::qmgr->curpats = Glob::qmgr->patterns;
  Glob::qmgr->Remove(far);
  ScriptedAnswers::Script("MBSureYouWantToDelete", "Yes");
  select->DoneClick(nullptr);
  // An empty quilt sends the user to QEditAdd instead of back to QEditMainPattern.
  EXPECT_EQ(Shown(), "QEditAdd") << "nothing left in the quilt";
}

TEST_F(QSelectTest, WithKindBlockTheBlockSnapPointsAreDrawn) {
  // The same pixel is probed once with kind Block and once with kind Pattern, so only the drawing
  // of snap marks can differ.
  for (const char* kind : {"Block", "Pattern"}) {
    Show("Modify", kind);
    // Recomputes the visible area, so ScreenX and ScreenY below map through the current frame.
    view->CalcEndAndViewpoints();
    // The probe surface starts white, so any colour found there was drawn by this Update.
    viewtest::Probe::Fill(viewtest::kWhite);
    view->Update();
    // Just below the corner of Near: the lower edge of its snap mark, clear of the outline.
    const Color below = viewtest::Probe::PixelAt(view->ScreenX(8), view->ScreenY(1) + 5);
    // Green counts only when G exceeds R by over 40 and B by over 20. This keeps grey or white
    // pixels from passing.
    const bool green = below.GetG() > below.GetR() + 40 && below.GetG() > below.GetB() + 20;
    EXPECT_EQ(green, std::string(kind) == "Block") << kind;
  }
}

// The modal selector as a tool runs it, on the same quilt.
class QSelectModalTest : public QSelectTest {
 protected:
  // Adds the modal selector to the same quilt and screens set up by QSelectTest.
  void SetUp() override {
    QSelectTest::SetUp();
    modal = dynamic_cast<QSelectModal*>(Glob::ifmgr->GetScreen("QSelectModal").get());
    ASSERT_NE(modal, nullptr);
  }
  // Starts a run as InterfaceManager::RunModal does, without its event loop.
  bool Start(const Args& args) {
    // Calls the show handler directly with `args`, so the run's setup can be checked without
    // entering a modal loop.
    return modal->EventShowHandler(false, args);
  }
  bool Shows(const std::string& widget) { return modal->FindChildWidget("QSelectModal." + widget)->IsVisible(); }
  // Reads the text of a QSelectModal widget, given the name without its "QSelectModal." prefix.
  std::string Text(const std::string& widget) { return modal->GetTextWidget("QSelectModal." + widget); }

  QSelectModal* modal = nullptr;
};

// Each row is a mode string, with title and line where given. The base mode must drop the Multi
// and SA markers. Rows without texts must get the mode's default title and line.
TEST_F(QSelectModalTest, ModesSetTheBaseModeTextsAndButtons) {
  const struct {
    Args args;
    const char* base;
    const char* title;
    const char* line1;
    bool multi;
    bool selectall;
  } cases[] = {
      {{"PatternMulti", "Echo Pattern", "Select patterns to echo"}, "Pattern", "Echo Pattern",
       "Select patterns to echo", true, false},
      {{"PatternMultiSA", "Clipping Block", "Please select the patterns to be affected"}, "Pattern",
       "Clipping Block", "Please select the patterns to be affected", true, true},
      {{"BlockMultiSA"}, "Block", "Block Selector", "Select a block.", true, true},
      {{"BlockMulti"}, "Block", "Block Selector", "Select a block.", true, false},
      {{"Pattern"}, "Pattern", "Pattern Selector", "Select a pattern.", false, false},
      {{"Any"}, "Any", "Selector", "Select a pattern or block", false, false},
  };
  // No row may show the background-image, reference-block or Done buttons at the start of a run.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0]);
    ASSERT_TRUE(Start(c.args));
    EXPECT_EQ(modal->GetArgs()[0], c.base);
    EXPECT_EQ(Text("title.label"), c.title);
    EXPECT_EQ(Text("instructions.label"), c.line1);
    EXPECT_EQ(modal->multi, c.multi);
    EXPECT_EQ(Shows("selectall.but"), c.selectall);
    EXPECT_FALSE(Shows("managebgimage.but"));
    EXPECT_FALSE(Shows("selectrefblock.but"));
    EXPECT_FALSE(Shows("done.but"));
  }
  // With an empty argument list there is no mode, and the run refuses to start.
  EXPECT_FALSE(Start({})) << "a run needs its mode";
}

TEST_F(QSelectModalTest, ASingleBlockPickFadesPatternsAndMovesTheBlockLast) {
  // A pattern is picked before the run, to see that a block run fades all patterns regardless.
  Glob::qmgr->curpats = {one};
  ASSERT_TRUE(Start({"Block", "Modify Block", "Select a block to modify", "by touching one of its points."}));
  EXPECT_EQ(Text("title.label"), "Modify Block");
  EXPECT_EQ(Text("instructions2.label"), "by touching one of its points.");
  // When a title is given, the subscreen takes the title text.
  EXPECT_EQ(modal->subscreen, "Modify Block");
  EXPECT_TRUE(one->faded && two->faded);
  Touch(15, 15, modal);
  // Unlike QSelect, the modal keeps a 20-pixel limit, 0.5 in at 40 dpi. Far's nearest corner (14,
  // 10) is about 5.4 in away.
  EXPECT_TRUE(Glob::qmgr->curblocks.empty()) << "nothing within 20 pixels";
  // 0.2 in right and 0.1 in up from Near's corner (8, 1): 8 and 4 pixels, inside the limit.
  Touch(8.2f, 1.1f, modal);
  EXPECT_EQ(Glob::qmgr->curblocks, std::vector<BlockManagerPtr>{near});
  EXPECT_EQ(Glob::qmgr->blocks.back(), near);
  EXPECT_TRUE(Shows("done.but"));
  modal->DoneClick(nullptr);
  EXPECT_TRUE(modal->GetQuitModal());
  // Continue ends the run with empty data, as opposed to "back" from BackClick.
  EXPECT_EQ(modal->GetModalData(), "");
}

TEST_F(QSelectModalTest, TheReferenceStepRestoresTheEarlierPatternsAndPicksOneBlock) {
  // `two` is the earlier pattern pick that the reference step must bring back.
  Glob::qmgr->curpats = {two};
  ASSERT_TRUE(Start({"PatternMultiSARef", "Modify Pattern", "Select pattern(s) to modify",
                     "by touching one of their points."}));
  // The Ref mode starts a fresh pick, so the earlier selection is cleared on show.
  EXPECT_TRUE(Glob::qmgr->curpats.empty());
  for (const char* button : {"selectall.but", "selectrefblock.but", "managebgimage.but"})
    EXPECT_TRUE(Shows(button)) << button;
  // Switching to the reference step restores {two}, fades all patterns, and turns the screen into
  // a single block pick.
  modal->SelectRefBlockClick(nullptr);
  EXPECT_EQ(Glob::qmgr->curpats, std::vector<PatternManagerPtr>{two});
  EXPECT_TRUE(one->faded && two->faded);
  EXPECT_EQ(Text("title.label"), "Reference Block Selector");
  EXPECT_EQ(Text("instructions.label"), "Select a reference block");
  EXPECT_FALSE(Shows("managebgimage.but"));
  modal->DoneClick(nullptr);
  // Done does nothing until a reference block is picked.
  EXPECT_FALSE(modal->GetQuitModal()) << "no reference block yet";
  // About 4 by 4 pixels from Far's corner (12, 8).
  Touch(12.1f, 8.1f, modal);
  modal->DoneClick(nullptr);
  ASSERT_TRUE(modal->GetQuitModal());
  // Hiding ends the step: patterns are unfaded, and both the patterns and the reference block stay
  // picked.
  modal->EventHideHandler(false);
  EXPECT_EQ(Glob::qmgr->curpats, std::vector<PatternManagerPtr>{two});
  EXPECT_EQ(Glob::qmgr->curblocks, std::vector<BlockManagerPtr>{far});
  EXPECT_FALSE(one->faded || two->faded);

  // With Far removed only Near is left, so there is no reference block to choose.
  Glob::qmgr->Remove(far);
  ASSERT_TRUE(Start({"PatternMultiSARef", "Modify Pattern"}));
  EXPECT_FALSE(Shows("selectrefblock.but")) << "one block is no choice";
  modal->BackClick(nullptr);
  // Back ends the run with "back" and clears both selections.
  EXPECT_EQ(modal->GetModalData(), "back");
  EXPECT_TRUE(Glob::qmgr->curpats.empty() && Glob::qmgr->curblocks.empty());
}

TEST_F(QSelectModalTest, OnlySingleListPatternsArePickedAndAClosedOneEndsOnItsStart) {
  // Three corners plus an end point 0.0004 in from the start: a closed ring with a tiny gap.
  PatternManager* ring = new PatternManager;
  for (const entities::Point& p : {entities::Point(15, 1), entities::Point(17, 1), entities::Point(17, 3),
                                   entities::Point(15.0004f, 1)})
    ring->AddPoint(p);
  Glob::qmgr->Add(ring);
  const PatternManagerPtr ringptr = Glob::qmgr->patterns.back();
  ASSERT_TRUE(Start({"PatternSingleClosedPointList", "Divide Pattern", "Select a pattern to divide",
                     "by touching one of its points."}));
  // Only Two is faded, since it alone has two point lists.
  EXPECT_TRUE(two->faded);
  EXPECT_FALSE(one->faded || ringptr->faded);
  // The run has closed the ring in its transformed points: the last point now equals the first in
  // both x and y.
  const std::vector<entities::Point>& outline = ringptr->pointstran[0].ps;
  EXPECT_EQ(outline.back().x, outline.front().x);
  EXPECT_EQ(outline.back().y, outline.front().y);
  Touch(3, 3, modal);
  EXPECT_TRUE(Glob::qmgr->curpats.empty()) << "a pattern of two lists";
  // `one` is picked first. The touch on the ring's lower edge then replaces it instead of adding
  // to it.
  Touch(3, 1, modal);
  Touch(16, 1, modal);
  EXPECT_EQ(Glob::qmgr->curpats, std::vector<PatternManagerPtr>{ringptr}) << "a single pick replaces";
}

TEST_F(QSelectModalTest, ARunHandsBackEmptyAfterContinue) {
  // An empty answer is scripted for QSelectModal.
  ScriptedAnswers::Script("QSelectModal", "");
  std::string result = "unset";
  // The run through InterfaceManager returns true, replaces "unset" with the empty result, and
  // leaves the quilt editor shown.
  ASSERT_TRUE(Glob::ifmgr->RunModalArgs("QSelectModal", &result, "Pattern", "Smooth Pattern",
                                        "Select a pattern to smooth", "by touching one of its points."));
  EXPECT_EQ(result, "");
  EXPECT_EQ(Shown(), "QEditMain");
}

}  // namespace
