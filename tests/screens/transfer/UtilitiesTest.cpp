/*
 * Checks the Utilities screen: which buttons and title it shows depending on the argument, the
 * program mode and the context left by the previous screen, where Back leads, the free-space check
 * before moving library items, the screenshot button, and the round trip through the archive
 * export. Visible() probes every name in kAllButtons, so each expected set describes the whole
 * layout. ScriptedAnswers supplies dialog replies by dialog name and is cleared in TearDown.
 */
#include "screens/transfer/Utilities.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/ScriptedAnswers.h"
#include "model/QuiltManager.h"
#include "motion/MicroComm.h"
#include "support/AppFixture.h"
#include "screens/transfer/UsbTransfer.h"
#include "support/UsbDrive.h"

namespace {

using gui::widgets::ScriptedAnswers;
using NameSet = std::set<std::string>;

// Every button a layout may show; a name missing here is never checked by Visible.
const char* const kAllButtons[] = {"back.but",    "maintenance.but", "cleanroller.but", "reverse.but",
                                   "optimizer.but", "archive.but",   "reload.but",      "pattern.but",
                                   "block.but",   "quilt.but",       "preferences.but", "measure.but",
                                   "enableshots.but", "saveshots.but", "finished.but"};

// The main page; the visit from the quilt editor shows this set without maintenance.but.
const NameSet kMain = {"back.but",    "maintenance.but", "cleanroller.but", "preferences.but",
                     "measure.but", "enableshots.but", "saveshots.but"};
const NameSet kMaintenance = {"back.but", "pattern.but", "block.but", "quilt.but", "optimizer.but", "archive.but",
                            "reload.but"};

// The Utilities screen with the motion link present but not connected (the
// motor commands do nothing).
class UtilitiesTest : public testsupport::GuiAppFixture {
 protected:
  void SetUp() override {
    GuiAppFixture::SetUp();
    Glob::qmgr.reset(new QuiltManager);
    // The object is not kept here; the next line relies on its constructor having entered it in
    // Glob::micro, which StopApp resets.
    new MicroComm;
    Glob::micro->connected = false;
    screen = dynamic_cast<Utilities*>(Glob::ifmgr->GetScreen("Utilities").get());
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(Glob::ifmgr->ShowScreen("MainMenu"));
  }
  void TearDown() override {
    ScriptedAnswers::Clear();
    GuiAppFixture::TearDown();
  }

  NameSet Visible() {
    NameSet names;
    for (const char* b : kAllButtons)
      if (screen->FindChildWidget(std::string("Utilities.") + b)->IsVisible()) names.insert(b);
    return names;
  }
  std::string Title() { return screen->GetTextWidget("Utilities.title.label"); }
  std::string Shown() { return Glob::ifmgr->activescreen->GetName(); }

  Utilities* screen = nullptr;
};

TEST_F(UtilitiesTest, TheLayoutOnArrivalFollowsWhereTheOperatorCameFrom) {
  struct Case {
    const char* what;
    const char* argument;
    ProgramMode mode;
    const char* contextkey;  // set on the visit before, with its value
    const char* contextvalue;
    int layout;
    const char* page;
    NameSet visible;
  } cases[] = {
      {"main menu", "", NormalMode, "", "", Utilities::Main, "MainScreen", kMain},
      {"browser back", "Maintenance", NormalMode, "", "", Utilities::Maintenance, "Maintenance", kMaintenance},
      {"archive back", "Maintenance", ArchiveMode, "", "", Utilities::Maintenance, "Maintenance", kMaintenance},
      {"print back", "Maintenance", NormalMode, "selectormode", "printpattern", Utilities::Main, "MainScreen", kMain},
      {"quilt editor", "", NormalMode, "utilitymode", "1", Utilities::Main, "MainScreen1",
       NameSet{"back.but", "cleanroller.but", "preferences.but", "measure.but", "enableshots.but", "saveshots.but"}},
  };
  // Each case first visits QEditMain and sets the context there, so Utilities sees what the
  // previous screen left.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(Glob::ifmgr->ShowScreen("QEditMain"));
    if (*c.contextkey) Glob::ifmgr->curContext->Set(c.contextkey, c.contextvalue);
    Glob::ifmgr->currentmode = c.mode;
    Glob::ifmgr->ShowScreen("Utilities", c.argument);
    EXPECT_EQ(screen->screenmode, c.layout);
    EXPECT_EQ(screen->subscreen, c.page);
    EXPECT_EQ(Visible(), c.visible);
    EXPECT_EQ(Title(), c.layout == Utilities::Main ? "Utilities" : "Library Maintenance");
    EXPECT_EQ(Glob::ifmgr->currentmode, NormalMode) << "an archive's mode is put back";
    // selectormode is consumed on arrival, so even after the print case it reads empty.
    EXPECT_EQ(Glob::ifmgr->GetAll("selectormode"), "");
  }
}

// Back from the maintenance page first goes to the main page of the same screen, then to the
// screen the operator came from.
TEST_F(UtilitiesTest, BackLeavesMaintenanceFirstThenGoesWhereItCameFrom) {
  Glob::ifmgr->ShowScreen("Utilities", "Maintenance");
  screen->BackClick(nullptr);
  EXPECT_EQ(Shown(), "Utilities");
  EXPECT_EQ(screen->screenmode, Utilities::Main);
  screen->BackClick(nullptr);
  EXPECT_EQ(Shown(), "MainMenu");

  ASSERT_TRUE(Glob::ifmgr->ShowScreen("QEditMain"));
  Glob::ifmgr->curContext->Set("utilitymode", "1");
  Glob::ifmgr->ShowScreen("Utilities");
  // PreviewMode is set after arrival to check that Back to the quilt editor restores NormalMode.
  Glob::ifmgr->currentmode = PreviewMode;
  screen->BackClick(nullptr);
  EXPECT_EQ(Shown(), "QEditMain");
  EXPECT_EQ(Glob::ifmgr->currentmode, NormalMode);
}

// Move needs at least 200 megabytes free: 200 opens the Selector for Move, while 199 and an
// unknown amount (-1) raise the not-enough-space dialog and stay on maintenance; Cleanup opens the
// Selector for Delete whatever the space, and Cancel stays.
TEST_F(UtilitiesTest, MovingNeedsTwoHundredMegabytesCleanupNone) {
  struct Case {
    int megs;
    const char* answer;
    bool browser;
  } cases[] = {{200, "Move", true}, {199, "Move", false}, {-1, "Move", false}, {10, "Cleanup", true},
               {5000, "Cancel", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.megs) + " " + c.answer);
    testsupport::ScopedFreeSpace space(c.megs);
    Glob::ifmgr->ShowScreen("Utilities", "Maintenance");
    ScriptedAnswers::Script("MBBlockMaint", c.answer);
    // The space dialog is scripted only where it must appear; Take finding no answer left
    // afterwards shows that the scripted dialog was asked.
    if (!c.browser && std::string(c.answer) == "Move") ScriptedAnswers::Script("MBNotEnoughHDSpace", "OK");
    screen->BlockClick(nullptr);
    std::string unused;
    EXPECT_FALSE(ScriptedAnswers::Take("MBNotEnoughHDSpace", &unused));
    EXPECT_EQ(Shown(), c.browser ? "Selector" : "Utilities");
    if (c.browser)
      EXPECT_EQ(Glob::ifmgr->activescreen->GetArgs(),
                (std::vector<std::string>{"Block", std::string(c.answer) == "Move" ? "Move" : "Delete"}));
    else
      EXPECT_EQ(screen->screenmode, Utilities::Maintenance);
  }
}

TEST_F(UtilitiesTest, SaveScreenshotsIsOfferedOnlyWithScreenshots) {
  Glob::ifmgr->ShowScreen("Utilities");
  // One loop pass updates the button; with no screenshots it is disabled.
  screen->OnThreadLoop();
  auto* button = dynamic_cast<gui::widgets::Button*>(screen->FindChildWidget("Utilities.saveshots.but"));
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(button->IsDisabled());
  root->Root().Write("screenshots/snap01.png", "png");
  screen->OnThreadLoop();
  EXPECT_FALSE(button->IsDisabled());
  screen->SaveShotsClick(nullptr);
  EXPECT_EQ(Shown(), "USBLogCopy");
  EXPECT_EQ(Glob::ifmgr->currentmode, SaveScreenshotsMode);
}

// The archive button enters ArchiveMode and the export screen; Back from there returns to the
// maintenance page with NormalMode restored.
TEST_F(UtilitiesTest, ArchivingGoesToTheExportAndComesBackToMaintenance) {
  testsupport::UsbDriveStandIn drive;
  Glob::ifmgr->ShowScreen("Utilities", "Maintenance");
  screen->ArchiveClick(nullptr);
  ASSERT_EQ(Shown(), "USBLogCopy");
  EXPECT_EQ(Glob::ifmgr->currentmode, ArchiveMode);
  auto* copy = dynamic_cast<UsbTransferScreen*>(Glob::ifmgr->activescreen.get());
  ASSERT_NE(copy, nullptr);
  copy->BackClick(nullptr);
  EXPECT_EQ(Shown(), "Utilities");
  EXPECT_EQ(screen->screenmode, Utilities::Maintenance);
  EXPECT_EQ(Glob::ifmgr->currentmode, NormalMode);
}

}  // namespace
