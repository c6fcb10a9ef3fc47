/*
 * Tests QEditMain, the editor's main screen, over two 2-inch square patterns whose edges lie 4
 * inches apart. Helpers turn quilt inches into View pixels at 40 per inch, with y measured up from
 * the View's bottom, and pass SDL mouse events straight to the screen's handlers. That lets touch
 * picking and the pattern label be checked by sampled pixels. Message boxes are answered through
 * ScriptedAnswers, and file results are read back from the Work In Progress folder and the UNSAVED
 * copy. Show calls Frame after every showing, so the pixel mapping used by X and Y holds
 * afterwards.
 */
#include "screens/editing/QEditMain.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/ScriptedAnswers.h"
#include "model/BlockManager.h"
#include "model/QuiltManager.h"
#include "model/QuiltTestSupport.h"
#include "support/AppFixture.h"
#include "support/FileSizeLimit.h"
#include "support/Library.h"
#include "support/StandInScreen.h"
#include "support/ViewPixels.h"
#include "view/DrawingFixture.h"

namespace {

using gui::widgets::ScriptedAnswers;
using testsupport::kWip;
using testsupport::ReadWholeFile;
namespace stdfs = std::filesystem;
// File names listed from the Work In Progress folder, compared against a case's list.
typedef std::vector<std::string> Names;

// The editor's main screen over a quilt of two squares, the View at 40
// pixels per inch from the quilt's origin; the screens it leads to stand in.
class QEditMainTest : public testsupport::GuiAppFixture {
 protected:
  void SetUp() override {
    GuiAppFixture::SetUp();
    // A fresh quilt for each test; the two squares are added right after.
    Glob::qmgr.reset(new QuiltManager);
    for (const char* name : {"Sequence", "SaveQuiltOrPattern", "ReAlign", "Utilities"})
      testsupport::StandInScreen(name);
    for (const char* name : {"QEditMainPattern", "QEditMainBlock"})
      testsupport::StandInScreen(name, Screen::Window, true);
    screen = dynamic_cast<QEditMain*>(Glob::ifmgr->GetScreen("QEditMain").get());
    ASSERT_NE(screen, nullptr);
    // The touches below rely on Left's left edge lying at x 2 inches and Right's at x 8 inches.
    left = quilttest::SquarePattern({3, 3}, 2);
    right = quilttest::SquarePattern({9, 3}, 2);
    left->SetName("Left");
    quilt().Add(left);
    quilt().Add(right);
  }
  void TearDown() override {
    // Drops any answer a test scripted but left unused, so it can't answer a message box in the
    // next test.
    ScriptedAnswers::Clear();
    GuiAppFixture::TearDown();
  }

  QuiltManager& quilt() { return *Glob::qmgr; }
  void Show() {
    ASSERT_TRUE(Glob::ifmgr->ShowScreen("QEditMain", "NotSelected"));
    Frame();
  }
  void Frame() {
    // Fixes the scale and origin so X and Y below match the View's own mapping; it is called again
    // before each Update.
    view->dpi = 40;
    view->startx = view->starty = 0;
    view->CalcEndAndViewpoints();
  }
  // 2 inches become 80 pixels.
  int X(float inches) { return int(inches * 40); }
  // Flips y: 3.1 inches becomes Height() minus 124.
  int Y(float inches) { return view->Height() - int(inches * 40); }
  // An SDL event of `type` at quilt inches (x, y).
  template <class Event>
  Event At(Uint8 type, float x, float y) {
    // Zero-filled, so fields other than type, x and y read 0.
    Event e{};
    e.type = type;
    e.x = Uint16(X(x));
    e.y = Uint16(Y(y));
    return e;
  }
  void Down(float x, float y) {
    const SDL_MouseButtonEvent e = At<SDL_MouseButtonEvent>(SDL_MOUSEBUTTONDOWN, x, y);
    screen->OnMouseButtonDown(&e);
  }
  void Slide(float x, float y) {
    const SDL_MouseMotionEvent e = At<SDL_MouseMotionEvent>(SDL_MOUSEMOTION, x, y);
    screen->OnMouseMotion(&e);
  }
  void Up() {
    SDL_MouseButtonEvent e{};
    e.type = SDL_MOUSEBUTTONUP;
    // The release carries no position; only the event type is set.
    screen->OnMouseButtonUp(&e);
  }
  // The label's box lies 52 to 73 pixels above the View's bottom edge.
  Color LabelPixel() { return viewtest::Probe::PixelAt(2, view->Height() - 60); }
  std::string Shown() { return Glob::ifmgr->GetAll("screen"); }
  std::string Instructions() { return screen->GetTextWidget("QEditMain.instructions.label"); }
  bool Visible(const std::string& child) { return screen->FindChildWidget("QEditMain." + child)->IsVisible(); }
  // Appending `file` to the folder path, e.g. "Q.vlq", gives that file inside Work In Progress.
  std::string Wip(const std::string& file = "") { return root->Path(kWip) + file; }

  QEditMain* screen = nullptr;
  PatternManagerPtr left, right;
};

TEST_F(QEditMainTest, AFingerOnAPatternLabelsItWhileItStaysDown) {
  Show();
  EXPECT_EQ(Instructions(), "Touch a pattern to see its properties.");
  Frame();
  view->Update();
  // The reference colour at the label spot before any touch.
  const Color without = LabelPixel();

  Down(2, 3.1f);  // on the left edge of Left
  // While the finger is down, the touched pattern alone is current.
  EXPECT_EQ(quilt().curpats, std::vector<PatternManagerPtr>{left});
  Frame();
  view->Update();
  EXPECT_FALSE(viewtest::SameRgb(LabelPixel(), without)) << "the label box is drawn";
  Slide(6, 3.1f);
  // At x 6 the finger is 2 inches, or 80 pixels, from Left's right edge at 4 and from Right's left
  // edge at 8.
  EXPECT_TRUE(quilt().curpats.empty()) << "more than 20 pixels from every pattern";
  // Right's edge is under the finger, so the pick moves to Right without a new press.
  Slide(8, 3.2f);
  EXPECT_EQ(quilt().curpats, std::vector<PatternManagerPtr>{right});
  Up();
  EXPECT_TRUE(quilt().curpats.empty());
  Slide(2, 3.1f);
  EXPECT_TRUE(quilt().curpats.empty()) << "no finger, no pick";

  // Setting the state and calling OnZoomOn directly switches the zoom tool on, as the screen
  // would.
  screen->curzoomstate = Screen::ZoomOn;
  screen->OnZoomOn();
  EXPECT_EQ(Instructions(), "Touch the screen to zoom.");
  Down(2, 3.1f);
  EXPECT_TRUE(quilt().curpats.empty()) << "the zoom tool takes the touches";
  Up();
  screen->OnZoomOff();
  EXPECT_EQ(Instructions(), "Touch a pattern to see its properties.");
}

// Sliding draws the quilt from the picture the View keeps; it must look as
// a drawing from scratch does, also once the quilt changed under it.
TEST_F(QEditMainTest, ASlidingFingerLeavesTheViewAsAFreshDrawingWould) {
  Show();
  Frame();
  view->Update();
  Down(2, 3.1f);
  Slide(8, 3.2f);
  ASSERT_EQ(quilt().curpats, std::vector<PatternManagerPtr>{right});
  // Snapshot taken after sliding, which draws from the View's kept picture.
  const std::vector<Uint32> slid = testsupport::ViewPixels(*view);
  // Forgetting the kept picture forces the next Update to draw from scratch, for comparison.
  view->ForgetKeptPicture();
  view->Update();
  EXPECT_TRUE(slid == testsupport::ViewPixels(*view)) << "onto Right";

  // Moves Left half an inch right outside the screen's handlers, so the kept picture no longer
  // matches the quilt.
  left->SetOffset(entities::Point(left->offset.x + 0.5f, left->offset.y), false);
  Slide(8.1f, 3.2f);
  const std::vector<Uint32> moved = testsupport::ViewPixels(*view);
  view->ForgetKeptPicture();
  view->Update();
  EXPECT_TRUE(moved == testsupport::ViewPixels(*view)) << "after Left moved";
}

TEST_F(QEditMainTest, ALongNameIsCutToTheViewsWidth) {
  // 10 pixels per character, so 300 characters need 3000 pixels, far over the 700 allowed.
  auto width = [](const std::string& text) { return int(text.size()) * 10; };
  const std::string label = QEditMain::PatternLabel(std::string(300, 'n'), 1.5f, 2.25f, 700, width);
  EXPECT_LE(width(label), 700);
  // The cut name ends in "..." and the sizes follow with two decimals, height first.
  EXPECT_NE(label.find("...    Height: 1.50\" Width: 2.25\""), std::string::npos);
  // A name that fits is kept whole, and 2 is written as 2.00.
  EXPECT_EQ(QEditMain::PatternLabel("Left", 2, 2, 700, width), "Left    Height: 2.00\" Width: 2.00\"");
}

TEST_F(QEditMainTest, ShowingTidiesTheBlocksAndOffersWhatTheQuiltAllows) {
  BlockManagerPtr first = quilttest::SquareBlock({0, 0});
  quilt().Add(first);
  // An empty block added last and made current, for the showing to tidy away.
  quilt().Add(BlockManagerPtr(new BlockManager));
  const BlockManagerPtr empty = quilt().blocks.back();
  quilt().curblocks = {empty};
  Show();
  // After the empty last block is dropped, the current block falls back to the remaining one.
  EXPECT_EQ(quilt().blocks, std::vector<BlockManagerPtr>{first}) << "the empty last block is dropped";
  EXPECT_EQ(quilt().curblocks, std::vector<BlockManagerPtr>{first});
  auto* sew = dynamic_cast<gui::widgets::Button*>(screen->FindChildWidget("QEditMain.sew.but"));
  EXPECT_FALSE(sew->IsDisabled());

  // With no patterns left, Sew is expected disabled and the instructions label hidden.
  quilt().patterns.clear();
  quilt().curpats.clear();
  Show();
  EXPECT_TRUE(sew->IsDisabled());
  EXPECT_FALSE(Visible("instructions.label"));
}

// A work in progress leaves for MainMenu without asking and writes Q.vlq. Unsaved work asks: Yes
// goes to SaveQuiltOrPattern, No to MainMenu, and Cancel or SASPressed keep QEditMain.
TEST_F(QEditMainTest, BackKeepsTheWorkInProgressOrAsksAboutUnsavedWork) {
  const struct {
    bool wip;
    bool notsaved;
    const char* answer;
    const char* shown;
  } cases[] = {
      {true, true, "", "MainMenu"},          {false, false, "", "MainMenu"},
      {false, true, "Yes", "SaveQuiltOrPattern"}, {false, true, "No", "MainMenu"},
      {false, true, "Cancel", "QEditMain"},  {false, true, "SASPressed", "QEditMain"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.answer) + " " + c.shown);
    // Emptying the folder first means Q.vlq's existence reflects this row only.
    stdfs::remove_all(Wip());
    quilt().SetName("Q");
    quilt().wip = c.wip;
    Show();
    // Set after Show, right before Back, so Back sees this row's value.
    quilt().notsaved = c.notsaved;
    // Rows with no answer script nothing, since Back is expected to leave without asking.
    if (c.answer[0]) ScriptedAnswers::Script("MBYouHaveNotSavedYourWork", c.answer);
    screen->BackClick(nullptr);
    EXPECT_EQ(Shown(), c.shown);
    // Q.vlq is expected exactly for the work-in-progress row.
    EXPECT_EQ(stdfs::exists(Wip("Q.vlq")), c.wip);
  }
}

TEST_F(QEditMainTest, AFailedAutosaveKeepsTheOldFileAndTheScreen) {
  quilt().SetName("Q");
  quilt().SetWIP();
  stdfs::create_directories(Wip());
  // WriteFile returns 0 on success; these bytes are what must survive the failed save.
  ASSERT_EQ(quilt().WriteFile(Wip("Q.vlq")), 0);
  const std::string before = ReadWholeFile(Wip("Q.vlq"));
  // A third pattern makes the quilt differ from the file, so a completed save would change it.
  quilt().Add(quilttest::SquarePattern({12, 3}));
  Show();
  {
    // The limit holds only inside this block, so the file is read back without it.
    ScopedFileSizeLimit full(16);
    screen->BackClick(nullptr);
  }
  // The save fails under the limit, and Back is expected to keep the screen.
  EXPECT_EQ(Shown(), "QEditMain");
  EXPECT_EQ(ReadWholeFile(Wip("Q.vlq")), before);
}

// Sew always ends on Sequence. An "UNSAVED" quilt also gets a non-WIP UNSAVED.vlp copy, which
// marks a plain quilt as not saved. A quilt's own .vlq lands in the folder only when no other
// quilt is already there.
TEST_F(QEditMainTest, SewKeepsTheQuiltsCopiesThenSequences) {
  const struct {
    const char* label;
    const char* name;
    bool wip;
    const char* other;  // a quilt already first in "Work In Progress"
    Names wipfiles;
    bool unsavedcopy;
    bool notsaved;
  } cases[] = {
      {"a new work in progress", "UNSAVED", true, "", {"UNSAVED.vlq"}, true, false},
      {"an unsaved plain quilt", "UNSAVED", false, "Other", {"Other.vlq"}, true, true},
      {"no catalog yet", "Garden", false, "", {"Garden.vlq"}, false, false},
      {"another quilt's catalog", "Garden", true, "Other", {"Other.vlq"}, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    stdfs::remove_all(Wip());
    // Cleared too, so the UNSAVED copy's existence is per row.
    stdfs::remove_all(root->Path("userdata/quilts/UNSAVED"));
    if (c.other[0]) {
      QuiltManager other;
      other.SetName(c.other);
      stdfs::create_directories(Wip());
      ASSERT_EQ(other.WriteFile(Wip(std::string(c.other) + ".vlq")), 0);
    }
    quilt().SetName(c.name);
    quilt().wip = c.wip;
    Show();
    screen->SewClick(nullptr);
    EXPECT_EQ(Shown(), "Sequence");
    Names files;
    // Only one file is expected, so the listing order can't affect the comparison.
    for (const auto& entry : stdfs::directory_iterator(Wip())) files.push_back(entry.path().filename());
    EXPECT_EQ(files, c.wipfiles);
    EXPECT_EQ(stdfs::exists(root->Path("userdata/quilts/UNSAVED/UNSAVED.vlp")), c.unsavedcopy);
    if (c.unsavedcopy) {
      QuiltManager copy;
      ASSERT_EQ(copy.LoadFile(root->Path("userdata/quilts/UNSAVED/UNSAVED.vlp")), 0);
      // The copy must load as a plain quilt, not as a work in progress.
      EXPECT_FALSE(copy.IsWorkInProgress());
      EXPECT_EQ(quilt().notsaved, c.notsaved);
    }
  }
}

TEST_F(QEditMainTest, MenuButtonsSetTheirModeOrKeyThenSwitch) {
  const struct {
    bool (QEditMain::*click)(gui::widgets::Button*);
    const char* shown;
    ProgramMode mode;
  } cases[] = {
      {&QEditMain::RealignClick, "ReAlign", RealignMode},
      {&QEditMain::EditBlockClick, "QEditMainBlock", BlockEditMode},
      {&QEditMain::EditPatternClick, "QEditMainPattern", PatternEditMode},
      {&QEditMain::SaveClick, "SaveQuiltOrPattern", NormalMode},
      {&QEditMain::UtilitiesClick, "Utilities", NormalMode},
  };
  for (const auto& c : cases) {
    // Reset per row, so Save and Utilities are seen to leave the mode at NormalMode.
    Glob::ifmgr->currentmode = NormalMode;
    Show();
    (screen->*c.click)(nullptr);
    EXPECT_EQ(Shown(), c.shown);
    EXPECT_EQ(Glob::ifmgr->currentmode, c.mode) << c.shown;
  }
  // The last row was UtilitiesClick, which is expected to leave the "utilitymode" key at "1".
  EXPECT_EQ(Glob::ifmgr->GetAll("utilitymode"), "1");
}

}  // namespace
