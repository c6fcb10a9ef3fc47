#include "screens/library/Save.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/Keyboard.h"
#include "gui/widgets/ScriptedAnswers.h"
#include "model/QuiltManager.h"
#include "model/QuiltTestSupport.h"
#include "support/AppFixture.h"
#include "support/FileSizeLimit.h"
#include "support/Library.h"
#include "support/StandInScreen.h"

namespace {

using gui::widgets::ScriptedAnswers;
using testsupport::kWip;
using testsupport::ReadWholeFile;
namespace stdfs = std::filesystem;
typedef std::vector<std::string> Args;

// The save screen on a throw-away root, reached from the save menu's place;
// the catalog chooser and the USB transfer stand in for themselves.
class SaveTest : public testsupport::GuiAppFixture {
 protected:
  void SetUp() override {
    GuiAppFixture::SetUp();
    Glob::qmgr.reset(new QuiltManager);
    for (const char* name : {"DirectorySelector", "USBLogCopy", "SaveQuiltOrPattern"})
      testsupport::StandInScreen(name);
    save = dynamic_cast<Save*>(Glob::ifmgr->GetScreen("Save").get());
    ASSERT_NE(save, nullptr);
    // The wip folder must exist because WipFiles walks it with directory_iterator, which throws on
    // a missing folder.
    stdfs::create_directories(root->Path(kWip));
  }
  void TearDown() override {
    ScriptedAnswers::Clear();
    GuiAppFixture::TearDown();
  }

  QuiltManager& quilt() { return *Glob::qmgr; }
  void Open(const Args& args, const std::string& filetype = "") {
    Glob::ifmgr->ShowScreen("SaveQuiltOrPattern");
    // Setting filetype in the menu's context copies what the share and drawing choices leave
    // behind before handing over.
    if (!filetype.empty()) Glob::ifmgr->curContext->Set("filetype", filetype);
    ASSERT_TRUE(Glob::ifmgr->ShowScreen("Save", args));
  }
  void Type(const std::string& name) {
    // "clr" comes first so each Type replaces the whole name instead of appending to it.
    save->KeyboardClick("clr");
    for (char c : name) save->KeyboardClick(std::string(1, c));
  }
  // Types the name and presses "ent"; "ent" pops at most one box, answered here.
  void Enter(const std::string& name) {
    for (const char* box : {"MBBadName", "MBSaveFailed", "WIPMsg"}) ScriptedAnswers::Script(box, "OK");
    Type(name);
    save->KeyboardClick("ent");
  }
  // Whether the box was asked since the last Enter.
  bool Asked(const char* box) {
    std::string unused;
    // Take fails once the box has used its scripted answer, so the negation is true exactly when
    // the box was raised.
    return !ScriptedAnswers::Take(box, &unused);
  }
  std::string Shown() { return Glob::ifmgr->GetAll("screen"); }
  Args ShownArgs() { return Glob::ifmgr->GetScreen(Shown())->GetArgs(); }
  std::string NameLine() { return save->GetTextWidget("Save.name.label"); }
  std::vector<std::string> WipFiles() {
    std::vector<std::string> names;
    for (const auto& entry : stdfs::directory_iterator(root->Path(kWip))) names.push_back(entry.path().filename());
    return names;
  }
  void StartWorkInProgress(const std::string& name) {
    quilt().SetName(name);
    quilt().SetWIP();
    // WriteFile returns 0 on success; the file is named after the quilt inside the wip folder.
    ASSERT_EQ(quilt().WriteFile(root->Path(kWip) + name + ".vlq"), 0);
  }
  // Whether the quilt file at `path` opens as a work-in-progress quilt; its name in `name`.
  static bool FlaggedAt(const std::string& path, std::string* name = nullptr) {
    QuiltManager read;
    // EXPECT is used because the helper returns a value; a failed load is reported and the flag is
    // still read.
    EXPECT_EQ(read.LoadFile(path), 0) << path;
    if (name) *name = read.GetName();
    return read.IsWorkInProgress();
  }

  Save* save = nullptr;
};

TEST_F(SaveTest, TheNameIsPresetFromTheObject) {
  const struct {
    Args args;
    const char* objectname;  // the selected pattern's or block's, or the quilt's
    const char* instruction;
    const char* line;
    bool back;
  } cases[] = {
      {{"Pattern"}, "Feather @ Borders", "Enter the name of the pattern.", "Pattern Name: Feather_", true},
      {{"Pattern"}, "@Home", "Enter the name of the pattern.", "Pattern Name: @Home_", true},
      {{"Pattern", "Audit"}, "", "Enter the name of the pattern.", "Pattern Name: New Pattern_", true},
      {{"Block"}, "", "Enter the name of the block.", "Block Name: New Block_", true},
      {{"Block", "Move"}, "Star @ Blocks", "Enter the name of the block.", "Block Name: Star @ Blocks_", false},
      {{"Quilt"}, "", "Enter the name of the quilt.", "Quilt Name: New Quilt_", true},
      {{"Quilt", "WIPSave"}, "Garden", "Enter the name of the quilt.", "Quilt Name: Garden_", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    quilt().Init();
    PatternManagerPtr pattern = quilttest::SquarePattern({0, 0});
    BlockManagerPtr block = quilttest::SquareBlock({0, 0});
    pattern->SetName(c.objectname);
    block->SetName(c.objectname);
    quilt().SetName(c.objectname);
    quilt().Add(pattern);
    quilt().Add(block);
    quilt().SetCurrentPattern(pattern);
    quilt().SetCurrentBlock(block);
    Open(c.args);
    EXPECT_EQ(save->GetTextWidget("Save.instructions.label"), c.instruction);
    EXPECT_EQ(NameLine(), c.line);
    EXPECT_EQ(save->FindChildWidget("Save.back.but")->IsVisible(), c.back);
  }
  // With no args the screen cannot tell the kind, and OnShow refuses to show.
  save->screenargs.clear();
  EXPECT_FALSE(save->OnShow(false)) << "the kind is needed";
}

TEST_F(SaveTest, KeysEditTheName) {
  Open({"Quilt"});
  Type("");
  // "del" on an empty name leaves it empty.
  save->KeyboardClick("del");
  EXPECT_EQ(NameLine(), "Quilt Name: _");
  Type("Ab 1");
  save->KeyboardClick("del");
  // "del" removes only the last character, so the trailing blank of "Ab " is kept.
  EXPECT_EQ(NameLine(), "Quilt Name: Ab _");
  auto* keyboard = dynamic_cast<gui::widgets::Keyboard*>(save->FindChildWidget("Save.Keyboard"));
  ASSERT_NE(keyboard, nullptr);
  const bool upper = keyboard->IsUppercase();
  keyboard->InternalKeyboardClick(dynamic_cast<gui::widgets::Button*>(keyboard->FindChildSN("shift")));
  EXPECT_NE(keyboard->IsUppercase(), upper);
  // After shift the keyboard shows the other case, so the key pressed is the one now on show.
  keyboard->InternalKeyboardClick(dynamic_cast<gui::widgets::Button*>(keyboard->FindChildSN(upper ? "q" : "Q")));
  EXPECT_EQ(save->inputBuf, upper ? "Ab q" : "Ab Q") << "letters are stored as the keyboard sends them";
  save->KeyboardClick("clr");
  EXPECT_EQ(NameLine(), "Quilt Name: _");
}

TEST_F(SaveTest, NamesThatCannotBeStoredAsTypedAreRefused) {
  StartWorkInProgress("Q1");
  const std::string before = ReadWholeFile(root->Path(kWip) + "Q1.vlq");
  // The refused names are empty, all blanks, the two dot names, a leading dot, a slash, and one
  // character over the limit.
  for (const std::string& name : {std::string(), std::string("   "), std::string("."), std::string(".."),
                                  std::string(".hidden"), std::string("a/b"), std::string(101, 'x')}) {
    SCOPED_TRACE("'" + name + "'");
    Open({"Quilt"});
    Enter(name);
    EXPECT_TRUE(Asked("MBBadName"));
    EXPECT_EQ(Shown(), "Save");
    // A refused name leaves the quilt's name as it was.
    EXPECT_EQ(quilt().GetName(), "Q1");
  }
  // The work-in-progress file is neither renamed nor rewritten by any refusal.
  EXPECT_EQ(WipFiles(), std::vector<std::string>{"Q1.vlq"});
  EXPECT_EQ(ReadWholeFile(root->Path(kWip) + "Q1.vlq"), before);
  Open({"Quilt"});
  // One hundred characters is the boundary that is still accepted.
  Enter(std::string(100, 'x'));
  EXPECT_FALSE(Asked("MBBadName")) << "a hundred characters are allowed";
}

TEST_F(SaveTest, EnterStoresByKindAndContext) {
  const struct {
    const char* label;
    Args args;
    bool selected;
    bool wip;
    const char* shown;
    Args shownargs;
  } cases[] = {
      {"A: a pattern", {"Pattern"}, true, false, "DirectorySelector", {"Pattern"}},
      {"B: a block", {"Block", "Move"}, true, false, "DirectorySelector", {"Block", "Move"}},
      {"B: no block", {"Block"}, false, false, "Save", {"Block"}},
      {"D: the work in progress", {"Quilt"}, true, true, "DirectorySelector", {"Quilt", "WIPBackup"}},
      {"D: moved", {"Quilt", "Move"}, true, true, "DirectorySelector", {"Quilt", "Move"}},
      {"E: another quilt", {"Quilt", "WIPSave"}, true, false, "DirectorySelector", {"Quilt", "WIPSave"}},
      {"F: no pattern", {"Pattern"}, false, false, "DirectorySelector", {"Pattern"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    quilt().Init();
    stdfs::remove_all(root->Path(kWip));
    stdfs::create_directories(root->Path(kWip));
    PatternManagerPtr pattern = quilttest::SquarePattern({0, 0});
    BlockManagerPtr block = quilttest::SquareBlock({0, 0});
    pattern->SetName("Old");
    block->SetName("Old");
    // Scale 2 lets the check below show that naming a pattern brings its scale back to 1.
    pattern->SetScale(2, false);
    quilt().Add(pattern);
    quilt().Add(block);
    // Clearing the current lists means only the selected cases have an object to rename.
    quilt().curpats.clear();
    quilt().curblocks.clear();
    if (c.selected) {
      quilt().SetCurrentPattern(pattern);
      quilt().SetCurrentBlock(block);
    }
    if (c.wip)
      StartWorkInProgress("Old");
    else
      quilt().SetName("Old");
    Open(c.args);
    // The blanks around the name test trimming: a quilt keeps them, while a pattern or block is
    // stored as "Star".
    Enter("  Star ");
    EXPECT_EQ(Shown(), c.shown);
    EXPECT_EQ(ShownArgs(), c.shownargs);
    const std::string kind = c.args[0];
    const std::string storedname = kind == "Quilt" ? "  Star " : "Star";
    // Only a selected object is renamed; with no block the screen stays on Save, but with no
    // pattern it still hands over to the catalog chooser.
    const bool named = c.selected;
    EXPECT_EQ((kind == "Pattern" ? pattern->GetName() : kind == "Block" ? block->GetName() : quilt().GetName()),
              named ? storedname : "Old");
    if (kind == "Pattern" && named) {
      EXPECT_EQ(pattern->scale, 1) << "the placement is baked into the points";
    }
    // Only a plain "Quilt" save of a work in progress refiles it, raising WIPMsg and moving the
    // file to "  Star .vlq"; with "Move" the old file stays as Old.vlq.
    const bool refiled = c.wip && c.args.size() == 1;
    EXPECT_EQ(Asked("WIPMsg"), refiled);
    const std::vector<std::string> left = {refiled ? "  Star .vlq" : "Old.vlq"};
    EXPECT_EQ(WipFiles(), c.wip ? left : std::vector<std::string>{})
        << "the work in progress is written under its new name alone";
  }
}

TEST_F(SaveTest, ASharedQuiltIsACopyWithoutTheFlagAndTheOpenQuiltStaysAsItWas) {
  quilt().Add(quilttest::SquarePattern({0, 0}));
  StartWorkInProgress("Q");
  Open({"Quilt"}, "vlq");
  Enter("S");
  std::string sharedname;
  // The shared copy in tmp carries the typed name and has no work-in-progress flag.
  EXPECT_FALSE(FlaggedAt(root->Path("tmp/S.vlq"), &sharedname));
  EXPECT_EQ(sharedname, "S");
  EXPECT_EQ(quilt().GetName(), "Q");
  EXPECT_TRUE(quilt().IsWorkInProgress());
  EXPECT_EQ(WipFiles(), std::vector<std::string>{"Q.vlq"});
  EXPECT_EQ(Shown(), "USBLogCopy");
  // The filename key tells the USB transfer which file to copy.
  EXPECT_EQ(Glob::ifmgr->GetAll("filename"), "S.vlq");
  EXPECT_EQ(Glob::ifmgr->currentmode, ShareQuiltMode);
  // filetype is cleared once used, so the next visit saves normally.
  EXPECT_TRUE(Glob::ifmgr->GetAll("filetype").empty()) << "the request lasts one visit";
}

TEST_F(SaveTest, APatternIsExportedAsADrawingForTheUsbDrive) {
  PatternManagerPtr pattern = quilttest::SquarePattern({3, 3});
  quilt().Add(pattern);
  quilt().SetCurrentPattern(pattern);
  Open({"Pattern"}, "dxf");
  Enter("Star ");
  // The drawing is written at the root under the name as typed, trailing blank included, while the
  // pattern itself is stored trimmed.
  const std::string drawing = ReadWholeFile(root->Path("Star .dxf"));
  // rfind with position 0 returns 0 only when the drawing starts with the header template.
  EXPECT_EQ(drawing.rfind(ReadWholeFile(root->Path("data/header.tmp")), 0), 0u) << "the template comes first";
  // Group codes and values are separated by CR LF pairs.
  EXPECT_NE(drawing.find("0\r\nPOLYLINE\r\n"), std::string::npos);
  EXPECT_EQ(pattern->GetName(), "Star");
  EXPECT_EQ(Shown(), "USBLogCopy");
  EXPECT_EQ(Glob::ifmgr->GetAll("filename"), "Star .dxf");
  // A drawing export sets RecordMode, whereas a shared quilt sets ShareQuiltMode.
  EXPECT_EQ(Glob::ifmgr->currentmode, RecordMode);

  // Without the header template no drawing is made: the pattern is saved as usual.
  stdfs::remove(root->Path("data/header.tmp"));
  // The mode is reset so the last check shows the fallback save does not set it.
  Glob::ifmgr->currentmode = NormalMode;
  Open({"Pattern"}, "dxf");
  Enter("Moon");
  EXPECT_FALSE(stdfs::exists(root->Path("Moon.dxf")));
  EXPECT_EQ(Shown(), "DirectorySelector");
  EXPECT_EQ(Glob::ifmgr->currentmode, NormalMode);
}

TEST_F(SaveTest, AFailedWriteKeepsTheOldFilesAndSaysSo) {
  quilt().Add(quilttest::SquarePattern({0, 0}));
  StartWorkInProgress("Q1");
  const std::string before = ReadWholeFile(root->Path(kWip) + "Q1.vlq");
  PatternManagerPtr pattern = quilt().patterns[0];
  quilt().SetCurrentPattern(pattern);
  {
    // The scoped 16-byte file size limit makes every write inside this block fail.
    ScopedFileSizeLimit full(16);
    Open({"Quilt"});
    Enter("Q2");
    EXPECT_TRUE(Asked("MBSaveFailed"));
    // No WIPMsg is raised, so a failed save does not report a refile.
    EXPECT_FALSE(Asked("WIPMsg"));
    EXPECT_EQ(Shown(), "Save");
    Open({"Quilt"}, "vlq");
    Enter("S");
    EXPECT_TRUE(Asked("MBSaveFailed"));
    EXPECT_EQ(Shown(), "Save") << "nothing goes to the USB drive";
    // A failed drawing export does not reach the USB transfer either.
    Open({"Pattern"}, "dxf");
    Enter("P");
    EXPECT_TRUE(Asked("MBSaveFailed"));
    EXPECT_NE(Shown(), "USBLogCopy");
  }
  // After the limit is lifted, the old work-in-progress file is unchanged on disk and still
  // flagged, and no partial share or drawing file remains.
  EXPECT_EQ(WipFiles(), std::vector<std::string>{"Q1.vlq"});
  EXPECT_EQ(ReadWholeFile(root->Path(kWip) + "Q1.vlq"), before);
  EXPECT_EQ(quilt().GetName(), "Q1");
  EXPECT_TRUE(FlaggedAt(root->Path(kWip) + "Q1.vlq"));
  EXPECT_FALSE(stdfs::exists(root->Path("tmp/S.vlq")));
  EXPECT_FALSE(stdfs::exists(root->Path("P.dxf")));

  // Without the limit, the same entry renames the work-in-progress file and clears notsaved.
  Open({"Quilt"});
  Enter("Q2");
  EXPECT_EQ(WipFiles(), std::vector<std::string>{"Q2.vlq"});
  EXPECT_TRUE(FlaggedAt(root->Path(kWip) + "Q2.vlq"));
  EXPECT_FALSE(quilt().notsaved);
}

TEST_F(SaveTest, BackEndsAnExportRequest) {
  Open({"Quilt"}, "vlq");
  // The app's default Back handler returns to the menu and drops the export request.
  Glob::ifmgr->DefaultBackHandler(nullptr);
  EXPECT_EQ(Shown(), "SaveQuiltOrPattern");
  EXPECT_TRUE(Glob::ifmgr->GetAll("filetype").empty());
}

}  // namespace
