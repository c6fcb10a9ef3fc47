/*
 * Tests the screen that creates a new catalog folder, typing names through its on-screen keyboard.
 * Enter scripts "Retry" for every refusal box, types the name, presses "ent", and reports the box
 * whose answer was consumed. A refused name stays in inputBuf for editing. An accepted one is
 * created under the library that the "savemode" context value selects and handed back through
 * modalquit and modaldata. The last test reaches the creator from DirectorySelector with a
 * scripted answer.
 */
#include "screens/library/DirectoryCreator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/ScriptedAnswers.h"
#include "model/QuiltManager.h"
#include "screens/library/DirectorySelector.h"
#include "support/AppFixture.h"

namespace {

using gui::widgets::ScriptedAnswers;
namespace stdfs = std::filesystem;

// Every refusal box the creator can ask.
const char* const kBoxes[] = {"ProtectedName", "MBAlreadyExists", "MBBadName", "MBCannotCreate"};

class DirectoryCreatorTest : public testsupport::GuiAppFixture {
 protected:
  void SetUp() override {
    GuiAppFixture::SetUp();
    Glob::qmgr.reset(new QuiltManager);
    Glob::ifmgr->ShowScreen("QEditMain");
    creator = dynamic_cast<DirectoryCreator*>(Glob::ifmgr->GetScreen("DirectoryCreator").get());
    ASSERT_NE(creator, nullptr);
    stdfs::create_directories(root->Path("userdata/patterns/Existing"));
    stdfs::create_directories(root->Path("userdata/blocks"));
    Open("pattern");
  }
  void TearDown() override {
    ScriptedAnswers::Clear();
    GuiAppFixture::TearDown();
  }

  // Resets the modal result before each showing, so modalquit and modaldata reflect only this
  // round.
  void Open(const std::string& savemode) {
    Glob::ifmgr->curContext->Set("savemode", savemode);
    creator->modalquit = false;
    creator->modaldata.clear();
    ASSERT_TRUE(creator->OnShow(false));
  }
  // Types the name and presses "ent"; the refusal box that was asked, or ""
  // when none was.
  std::string Enter(const std::string& name) {
    // Every box is answered in advance, so whichever one is asked returns to editing with "Retry".
    for (const char* box : kBoxes) ScriptedAnswers::Script(box, "Retry");
    // "clr" empties the buffer left by the previous name.
    creator->KeyboardClick("clr");
    for (char c : name) creator->KeyboardClick(std::string(1, c));
    creator->KeyboardClick("ent");
    std::string asked, unused;
    for (const char* box : kBoxes)
      if (!ScriptedAnswers::Take(box, &unused)) asked = box;
    return asked;
  }
  std::string NameLine() { return creator->GetTextWidget("DirectoryCreator.name.label"); }

  DirectoryCreator* creator = nullptr;
};

TEST_F(DirectoryCreatorTest, RefusedNamesStayForEditing) {
  // "Search Results" is also created on disk, so the protected-name refusal is shown to take
  // precedence over already-exists.
  stdfs::create_directories(root->Path("userdata/patterns/Search Results"));
  const struct {
    std::string name;
    const char* box;
  } cases[] = {
      {"Work In Progress", "ProtectedName"},   {"Work In Progress Backup", "ProtectedName"},
      {"Search Results", "ProtectedName"},     {"Existing", "MBAlreadyExists"},
      {".", "MBAlreadyExists"},                {"..", "MBAlreadyExists"},
      {"   ", "MBBadName"},                    {".Hidden", "MBBadName"},
      {std::string(101, 'c'), "MBBadName"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Enter(c.name), c.box) << c.name;
    EXPECT_FALSE(creator->modalquit) << c.name;
    EXPECT_EQ(creator->inputBuf, c.name);
    // The label shows the buffer followed by an underscore cursor.
    EXPECT_EQ(NameLine(), "Catalog Name: " + c.name + "_");
  }
  EXPECT_EQ(Enter(""), "");
  EXPECT_FALSE(creator->modalquit) << "an empty name only logs";
}

TEST_F(DirectoryCreatorTest, AcceptedNamesAreCreatedAndHandedBack) {
  const std::string hundred(100, 'c');
  // The protected-name check is case-sensitive here ("work in progress" passes). "  Padded  "
  // keeps its spaces as the folder name.
  const std::string names[] = {"work in progress", "  Padded  ", "Quilting 2", hundred};
  for (const std::string& name : names) {
    Open("batchcopy");
    EXPECT_EQ(Enter(name), "") << name;
    EXPECT_TRUE(creator->modalquit) << name;
    EXPECT_EQ(creator->modaldata, name);
    EXPECT_TRUE(stdfs::is_directory(root->Path("userdata/patterns/" + name))) << name;
  }
  // "batchblockmove" puts the folder under blocks instead of patterns.
  Open("batchblockmove");
  EXPECT_EQ(Enter("Squares"), "");
  EXPECT_TRUE(stdfs::is_directory(root->Path("userdata/blocks/Squares")));
}

TEST_F(DirectoryCreatorTest, DeleteEditsARefusedNameAndASecondEnterCreatesIt) {
  EXPECT_EQ(Enter("Existing"), "MBAlreadyExists");
  // Two deletes cut "Existing" to "Existi", which no longer clashes.
  creator->KeyboardClick("del");
  creator->KeyboardClick("del");
  creator->KeyboardClick("ent");
  EXPECT_TRUE(creator->modalquit);
  EXPECT_EQ(creator->modaldata, "Existi");
}

TEST_F(DirectoryCreatorTest, AFolderThatCannotBeMadeIsReportedAndNoNameHandedBack) {
  stdfs::remove_all(root->Path("userdata/blocks"));
  // A plain file stands where the blocks library folder should be, so creating a folder inside it
  // fails.
  root->Root().Write("userdata/blocks", "a file where the library should be");
  Open("block");
  EXPECT_EQ(Enter("Squares"), "MBCannotCreate");
  EXPECT_FALSE(creator->modalquit);
}

TEST_F(DirectoryCreatorTest, ANewCatalogFromTheChooserReceivesTheStoreAtOnce) {
  Glob::qmgr.reset(new QuiltManager);
  Glob::qmgr->SetName("Fresh Quilt");
  stdfs::create_directories(root->Path("userdata/quilts/Made"));
  Glob::ifmgr->curContext->Set("savemode", "quilt");
  Glob::ifmgr->ShowScreen("DirectorySelector", "Quilt");
  DirectorySelector* selector = dynamic_cast<DirectorySelector*>(Glob::ifmgr->GetScreen("DirectorySelector").get());
  // The selector starts on "<New Catalog>", so selecting opens the creator.
  ASSERT_EQ(selector->selecteddir, "<New Catalog>");
  // The scripted answer "Made" is the catalog name the creator hands back. The quilt is then saved
  // into it, and control returns to QEditMain.
  ScriptedAnswers::Script("DirectoryCreator", "Made");
  selector->SelectClick(nullptr);
  EXPECT_TRUE(stdfs::exists(root->Path("userdata/quilts/Made/Fresh Quilt.vlq")));
  EXPECT_EQ(Glob::ifmgr->curContext->Get("screen"), "QEditMain");

  // Back from the new-catalog screen: nothing happens.
  Glob::ifmgr->curContext->Set("savemode", "quilt");
  Glob::ifmgr->ShowScreen("DirectorySelector", "Quilt");
  // An empty answer, as when backing out of the creator, leaves the selector showing.
  ScriptedAnswers::Script("DirectoryCreator", "");
  selector->SelectClick(nullptr);
  EXPECT_EQ(Glob::ifmgr->curContext->Get("screen"), "DirectorySelector");
}

}  // namespace
