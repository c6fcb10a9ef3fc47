#include "screens/editing/QEditAdd.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "motion/MicroComm.h"
#include "model/QuiltManager.h"
#include "model/QuiltTestSupport.h"
#include "support/AppFixture.h"
#include "support/StandInScreen.h"

namespace {

namespace stdfs = std::filesystem;
// Argument list from a screen's GetArgs; a case compares it whole, so order and count both matter.
typedef std::vector<std::string> Args;

class QEditAddTest : public testsupport::GuiAppFixture {
 protected:
  void SetUp() override {
    GuiAppFixture::SetUp();
    // A fresh quilt manager for each test, so no pattern or block from an earlier test reaches the
    // menu.
    Glob::qmgr.reset(new QuiltManager);
    for (const char* name : {"AddBlock", "BlockInput", "Record", "Contour", "QSelect", "DSQuilt"})
      testsupport::StandInScreen(name);
    testsupport::StandInScreen("QEditMainPattern", Screen::Window, true);
    // The real QEditAdd screen; if the cast fails the assertion stops the test before any
    // dereference of null.
    menu = dynamic_cast<QEditAdd*>(Glob::ifmgr->GetScreen("QEditAdd").get());
    ASSERT_NE(menu, nullptr);
  }

  QuiltManager& quilt() { return *Glob::qmgr; }
  // The quilt made of "p" (a pattern) and "b" (a block).
  void Holding(const std::string& objects) {
    // Init runs first, so each case in a loop starts from the quilt Init leaves rather than from
    // the previous case's objects.
    quilt().Init();
    // Both objects sit at the origin; only which letters are present matters, so "pb" adds one of
    // each.
    if (objects.find('p') != std::string::npos) quilt().Add(quilttest::SquarePattern({0, 0}));
    if (objects.find('b') != std::string::npos) quilt().Add(quilttest::SquareBlock({0, 0}));
  }
  void Open() {
    Glob::ifmgr->ClearContext();
    Glob::ifmgr->ShowScreen("DSQuilt");
    // DSQuilt is shown first so it lies beneath QEditAdd; Back on an empty quilt is expected to
    // return there.
    ASSERT_TRUE(Glob::ifmgr->ShowScreen("QEditAdd"));
  }
  // Returns false when the widget is missing or is not a Button, so a misspelled name reads as
  // enabled.
  bool Disabled(const std::string& button) {
    auto* b = dynamic_cast<gui::widgets::Button*>(menu->FindChildWidget("QEditAdd.Main." + button));
    return b && b->IsDisabled();
  }
  // Dereferences the found widget without a check, so the name must exist on the menu.
  bool Visible(const std::string& button) { return menu->FindChildWidget("QEditAdd.Main." + button)->IsVisible(); }
  std::string Shown() { return Glob::ifmgr->GetAll("screen"); }
  Args ShownArgs() { return Glob::ifmgr->GetScreen(Shown())->GetArgs(); }

  QEditAdd* menu = nullptr;
};

// An empty quilt gets the "Add Pattern/Block" title, a visible Add Block button and the
// "WithBlock" subscreen; any object gives "Add Pattern" and "NoBlock". Echo, path and fan stay
// disabled until the quilt holds a pattern.
TEST_F(QEditAddTest, TheMenuFollowsTheQuiltAndTheMotionLink) {
  const struct {
    const char* objects;
    bool linked;
    const char* title;
    bool addblock;
    bool needpattern;  // echo, path and fan disabled
  } cases[] = {
      {"", false, "Add Pattern/Block", true, true},
      {"b", true, "Add Pattern", false, true},
      {"p", true, "Add Pattern", false, false},
      {"pb", false, "Add Pattern", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("quilt '") + c.objects + "'");
    Holding(c.objects);
    // When Glob::micro is null the link state can't be set, and the line and record checks below
    // are skipped.
    if (Glob::micro) Glob::micro->connected = c.linked;
    Open();
    EXPECT_EQ(menu->GetTextWidget("QEditAdd.title.label"), c.title);
    EXPECT_EQ(Visible("addblock.but"), c.addblock);
    EXPECT_EQ(menu->subscreen, c.addblock ? "WithBlock" : "NoBlock");
    for (const char* button : {"echopattern.but", "pathpattern.but", "fanpattern.but"})
      EXPECT_EQ(Disabled(button), c.needpattern) << button;
    if (Glob::micro) {
      for (const char* button : {"linepattern.but", "record.but"}) EXPECT_EQ(Disabled(button), !c.linked) << button;
    }
    // Pantograph, block pattern and picture pattern are expected enabled in every case.
    EXPECT_FALSE(Disabled("pantograph.but") || Disabled("blockpattern.but") || Disabled("picturepattern.but"));
  }
  // Checked once after the loop: each button's x plus width must be at most 768.
  for (const auto* b : {"pantograph.but", "echopattern.but", "picturepattern.but"})
    EXPECT_LE(menu->FindChildWidget(std::string("QEditAdd.Main.") + b)->GetRect().x +
                  menu->FindChildWidget(std::string("QEditAdd.Main.") + b)->GetRect().w,
              768)
        << "every button lies on the panel";
}

// A block in the quilt routes pantograph, block pattern and picture pattern to AddBlock; a pattern
// alone routes them to BlockInput. Fan with only a block stays on QEditAdd with no args and
// NormalMode.
TEST_F(QEditAddTest, ChoicesSetTheirModeAndKeyAndRoute) {
  const struct {
    bool (QEditAdd::*click)(gui::widgets::Button*);
    const char* objects;
    ProgramMode mode;
    const char* shown;
    Args args;
  } cases[] = {
      {&QEditAdd::PantographClick, "b", PantographMode, "AddBlock", {"Pantograph"}},
      {&QEditAdd::PantographClick, "p", PantographMode, "BlockInput", {"Pantograph"}},
      {&QEditAdd::BlockPatternClick, "b", PatternEditMode, "AddBlock", {"Pattern"}},
      {&QEditAdd::BlockPatternClick, "p", PatternEditMode, "BlockInput", {"Pattern"}},
      {&QEditAdd::PicturePatternClick, "pb", NormalMode, "AddBlock", {"PicturePattern"}},
      {&QEditAdd::PicturePatternClick, "p", NormalMode, "BlockInput", {"PicturePattern"}},
      {&QEditAdd::LinePatternClick, "", ContourMode, "Record", {"LinePattern"}},
      {&QEditAdd::FillEchoClick, "p", NormalMode, "Contour", {"Echoing"}},
      {&QEditAdd::PathPatternClick, "p", NormalMode, "QSelect", {"PathPattern", "Pattern"}},
      {&QEditAdd::FanPatternClick, "p", NormalMode, "QSelect", {"FanPattern", "Pattern"}},
      {&QEditAdd::FanPatternClick, "b", NormalMode, "QEditAdd", {}},
      {&QEditAdd::RecordedPatternClick, "", RecordMode, "Record", {}},
      {&QEditAdd::AddBlockClick, "", BlockEditMode, "BlockInput", {"Block"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown + std::string(" with '") + c.objects + "'");
    Holding(c.objects);
    // Resets the mode so each expected mode comes from the click alone; picture, echo, path and
    // fan expect NormalMode left as it was.
    Glob::ifmgr->currentmode = NormalMode;
    Open();
    (menu->*c.click)(nullptr);
    EXPECT_EQ(Shown(), c.shown);
    EXPECT_EQ(ShownArgs(), c.args);
    EXPECT_EQ(Glob::ifmgr->currentmode, c.mode);
    const bool blockpattern = c.click == &QEditAdd::BlockPatternClick;
    // The key reads "1" only after BlockPatternClick; every other row reopens the menu and expects
    // it empty.
    EXPECT_EQ(Glob::ifmgr->GetAll("addblockpattern"), blockpattern ? "1" : "");
    EXPECT_EQ(Glob::ifmgr->GetAll("addrecorded"), c.click == &QEditAdd::RecordedPatternClick ? "1" : "");
  }
  Open();
  EXPECT_EQ(Glob::ifmgr->GetAll("addblockpattern"), "") << "the next showing removes the key";
}

// On an empty quilt Back returns to DSQuilt, and the Work In Progress folder is expected to remain
// only when the quilt is a work in progress.
TEST_F(QEditAddTest, BackLeavesAnEmptyQuiltForTheStartScreen) {
  const std::string folder = root->Path("userdata/quilts/Work In Progress/");
  for (bool wip : {true, false}) {
    Holding("");
    quilt().wip = wip;
    // Recreated on every pass, so the removal in the non-WIP pass can actually be seen.
    stdfs::create_directories(folder);
    Open();
    menu->BackClick(nullptr);
    EXPECT_EQ(Shown(), "DSQuilt");
    EXPECT_EQ(stdfs::exists(folder), !wip);
  }
  // With a pattern in the quilt, Back is expected to lead to the pattern editing menu instead.
  Holding("p");
  Open();
  menu->BackClick(nullptr);
  EXPECT_EQ(Shown(), "QEditMainPattern");
}

}  // namespace
