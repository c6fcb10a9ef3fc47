#include "screens/editing/DSQuilt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/ScriptedAnswers.h"
#include "gui/widgets/SettingsWidget.h"
#include "model/QuiltManager.h"
#include "model/QuiltTestSupport.h"
#include "model/SequenceManager.h"
#include "mrlib/filesystem.h"
#include "screens/base/Placeholder.h"
#include "screens/base/SewingStart.h"
#include "support/AppFixture.h"
#include "support/Library.h"
#include "support/StandInScreen.h"

namespace {

using gui::widgets::ScriptedAnswers;
using testsupport::kWip;
namespace stdfs = std::filesystem;
typedef std::vector<std::string> Names;

// The sewing screen as the quilt menu reaches it: it only hears where its
// next sewing starts.
class SewingStandIn : public PlaceholderScreen, public SewingStart {
 public:
  SewingStandIn() : PlaceholderScreen("SewQuilt", Screen::Window, false) {}
  // Counts calls so a test can tell whether starting a new quilt put the old work in progress
  // aside.
  void ClearPauseMark() override { ++pausemarkscleared; }
  // Never reset between cases, so the zero checked after each case covers every earlier case as
  // well.
  void SewFromBeginning() override { ++sewnfrombeginning; }

  int pausemarkscleared = 0;
  int sewnfrombeginning = 0;
};

class DSQuiltTest : public testsupport::GuiAppFixture {
 protected:
  void SetUp() override {
    GuiAppFixture::SetUp();
    Glob::qmgr.reset(new QuiltManager);
    for (const char* name : {"QEditAdd", "Save", "Selector"}) testsupport::StandInScreen(name);
    sewing = new SewingStandIn;
    sewing->CreateScreen();
    screen = dynamic_cast<DSQuilt*>(Glob::ifmgr->GetScreen("DSQuilt").get());
    ASSERT_NE(screen, nullptr);
  }
  // Clears any answer a test left unused, so it cannot be taken by the next test.
  void TearDown() override {
    ScriptedAnswers::Clear();
    GuiAppFixture::TearDown();
  }

  // With no argument this gives the catalog's own path, as passed to create_directories, exists
  // and remove_all. The file name is appended as a string.
  std::string Wip(const std::string& file = "") { return root->Path(kWip) + file; }
  // A quilt file in the work-in-progress catalog, flagged, with a pattern
  // unless `empty`.
  void PutQuilt(const std::string& name, bool empty = false) {
    // The catalog must exist before WriteFile can write into it. An ASSERT failure here only
    // returns from this helper, and the test goes on.
    stdfs::create_directories(Wip());
    QuiltManager quilt;
    quilt.SetName(name);
    quilt.SetWIP();
    if (!empty) quilt.Add(quilttest::SquarePattern({0, 0}));
    ASSERT_EQ(quilt.WriteFile(Wip(name + ".vlq")), 0);
  }
  // Returns an empty list when the catalog is missing. Sorting makes the comparison independent of
  // directory_iterator order, which is unspecified.
  Names WipFiles() {
    Names names;
    if (stdfs::exists(Wip()))
      for (const auto& entry : stdfs::directory_iterator(Wip())) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  // Reads into a local QuiltManager so the global quilt is left untouched. A failed load is
  // reported, but its flag is still returned.
  bool FlaggedFile(const std::string& file) {
    QuiltManager read;
    EXPECT_EQ(read.LoadFile(Wip(file)), 0);
    return read.IsWorkInProgress();
  }
  void Show() { ASSERT_TRUE(Glob::ifmgr->ShowScreen("DSQuilt")); }
  std::string Shown() { return Glob::ifmgr->GetAll("screen"); }
  QuiltManager& quilt() { return *Glob::qmgr; }

  DSQuilt* screen = nullptr;
  SewingStandIn* sewing = nullptr;
};

TEST_F(DSQuiltTest, ShowingReloadsTheWorkInProgress) {
  const struct {
    const char* label;
    Names files;  // put in the catalog: "Q" a quilt, "E" an empty quilt, "bad" a file that does not load
    Names left;
    const char* name;
    bool wip;
  } cases[] = {
      {"no catalog", {}, {}, "", false},
      {"an empty catalog", {""}, {}, "", false},
      {"a quilt", {"Q"}, {"Q.vlq"}, "Q", true},
      {"an empty quilt", {"E"}, {}, "E", true},
      {"a file that does not load", {"bad"}, {"bad.vlq"}, "", false},
  };
  // Each case starts from a missing catalog and a re-initialised quilt, so no earlier case leaks
  // in. An empty string in `files` only creates the folder.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    stdfs::remove_all(Wip());
    quilt().Init();
    for (const std::string& file : c.files) {
      if (file == "Q" || file == "E") PutQuilt(file, file == "E");
      if (file == "bad" || file.empty()) stdfs::create_directories(Wip());
      if (file == "bad") std::ofstream(Wip("bad.vlq")) << "not a quilt";
    }
    Show();
    EXPECT_EQ(WipFiles(), c.left);
    // Checks that showing deletes the catalog folder once nothing is left in it.
    EXPECT_EQ(stdfs::exists(Wip()), !c.left.empty()) << "an empty catalog is removed";
    EXPECT_EQ(quilt().GetName(), c.name);
    EXPECT_EQ(quilt().IsWorkInProgress(), c.wip);
  }

  stdfs::remove_all(Wip());
  PutQuilt("A");
  PutQuilt("B");
  Show();
  // Which of A and B becomes the work in progress is decided by listdir's ordering, not by the
  // test.
  EXPECT_EQ(quilt().GetName() + ".vlq", mrlib::filesystem::leaf(mrlib::filesystem::listdir(Wip(), true, false)[0]))
      << "the first entry the catalog lists is the work in progress";
}

TEST_F(DSQuiltTest, StartNewDealsWithTheWorkInProgressAsAnswered) {
  const struct {
    const char* label;
    const char* folder;  // "none", "empty", "Q"
    Names answers;       // to "Do you want to replace it?", to erase or save, then the timer box
    Names left;
    const char* name;
    bool wip;
    const char* shown;
    bool pausemarkcleared;  // the old work in progress was put aside
  } cases[] = {
      {"no catalog", "none", {}, {"UNSAVED.vlq"}, "UNSAVED", true, "QEditAdd", false},
      {"an empty catalog", "empty", {}, {}, "New Quilt", false, "QEditAdd", false},
      {"keep it", "Q", {"No"}, {"Q.vlq"}, "New Quilt", false, "QEditAdd", false},
      {"erase it", "Q", {"Yes", "Erase", "Continue"}, {"UNSAVED.vlq"}, "UNSAVED", true, "QEditAdd", true},
      {"save it", "Q", {"Yes", "Save"}, {"Q.vlq"}, "Q", false, "Save", true},
      {"a hardware key", "Q", {"Yes", "SASPressed"}, {"Q.vlq"}, "Q", true, "DSQuilt", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    stdfs::remove_all(Wip());
    quilt().Init();
    // Created again after Show, because showing removes an empty catalog.
    if (std::string(c.folder) == "empty") stdfs::create_directories(Wip());
    if (std::string(c.folder) == "Q") PutQuilt("Q");
    Show();
    if (std::string(c.folder) == "empty") stdfs::create_directories(Wip());
    for (const std::string& answer : c.answers) ScriptedAnswers::Script("TimerMsg", answer);
    // Reset before each click, so the count reflects only this case.
    sewing->pausemarkscleared = 0;
    screen->NewClick(nullptr);
    EXPECT_EQ(sewing->pausemarkscleared, c.pausemarkcleared ? 1 : 0);
    EXPECT_EQ(sewing->sewnfrombeginning, 0);
    std::string unused;
    // Take failing means every scripted reply was consumed, so the click asked as many questions
    // as were scripted.
    EXPECT_FALSE(ScriptedAnswers::Take("TimerMsg", &unused)) << "every question asked";
    EXPECT_EQ(WipFiles(), c.left);
    EXPECT_EQ(quilt().GetName(), c.name);
    EXPECT_EQ(quilt().IsWorkInProgress(), c.wip);
    EXPECT_EQ(Shown(), c.shown);
    // Only "save it" leaves its single file unflagged; every other one-file case leaves the
    // work-in-progress flag set.
    if (c.left.size() == 1) {
      EXPECT_EQ(FlaggedFile(c.left[0]), std::string(c.label) != "save it");
    }
    if (std::string(c.shown) == "Save") {
      EXPECT_EQ(Glob::ifmgr->GetScreen("Save")->GetArgs(), (Names{"Quilt", "WIPSaveNew"}));
      EXPECT_EQ(Glob::ifmgr->GetAll("savemode"), "quilt");
    }
  }
}

TEST_F(DSQuiltTest, TheBackupSettingShowsAndWritesAutobackup) {
  const struct {
    int stored;  // -1: missing
    const char* shown;
    int written;
  } cases[] = {{-1, "Enabled", 0}, {0, "Enabled", 0}, {1, "Disabled", 1}, {3, "Disabled", 1}};
  for (const auto& c : cases) {
    // Any stored value other than 0 or missing shows "Disabled" and is written back as 1. For
    // example, 3 is shown as Disabled and stored as 1.
    Glob::app->SetInt("autobackup", c.stored);
    Show();
    EXPECT_EQ(screen->config1sw->GetValString(), c.shown);
    EXPECT_EQ(Glob::app->ReadInt("autobackup"), c.written);
  }
  screen->FinishClick(nullptr);
  EXPECT_EQ(screen->screenoffset, 0) << "Finished on the main page does nothing";
  screen->ConfigClick(nullptr);
  EXPECT_EQ(screen->subscreen, "Config");
  // The switch writes autobackup as soon as it changes, before Finished is pressed.
  screen->config1sw->SetValString("Enabled", false, true);
  EXPECT_EQ(Glob::app->ReadInt("autobackup"), 0);
  screen->FinishClick(nullptr);
  EXPECT_EQ(screen->subscreen, "");
  EXPECT_EQ(screen->screenoffset, 0);
}

TEST_F(DSQuiltTest, EditExistingResetsTheStitchingOrderForTheLibrary) {
  Show();
  // Two names go in so the check below can see the list cut down to one.
  quilt().seqmgr->patinames = {"a", "stitching order"};
  screen->EditClick(nullptr);
  EXPECT_EQ(quilt().seqmgr->patinames.size(), 1u) << "the stitching order starts afresh";
  EXPECT_EQ(Shown(), "Selector");
  EXPECT_EQ(Glob::ifmgr->GetScreen("Selector")->GetArgs(), (Names{"Quilt", "Select"}));
}

}  // namespace
