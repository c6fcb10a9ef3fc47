/*
 * The save screen's name entry. OnShow takes the kind from screenargs[0], sets the instruction and
 * fills inputBuf with the current name. Keys edit inputBuf until EditText returns false, and then
 * Store runs. Store checks the name with Refused and dispatches on the kind, on whether "filetype"
 * is set in the interface context and on whether the quilt is a work in progress. OnHide removes
 * "filetype" so that a later visit does not export.
 */
#include "screens/library/Save.h"

#include <cstdio>
#include <string>

#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/Keyboard.h"
#include "gui/widgets/Label.h"
#include "gui/widgets/MessageBox.h"
#include "model/BlockManager.h"
#include "model/PatternManager.h"
#include "mrlib/SafeName.h"
#include "view/View.h"

using gui::core::Rect;

namespace {

// The full widget name, screen name plus the "instructions.label" that CreateScreen creates inside
// the "Save" window.
const char kSaveInstructions[] = "Save.instructions.label";

struct Kind {
  const char* kind;
  const char* instruction;
  const char* line;
  const char* unnamed;
};

// One row per kind that screenargs[0] may carry. An unknown kind gets no instruction, no label
// prefix and no default name, because every use of KindOf checks for nullptr.
const Kind kKinds[] = {
    {"Pattern", "Enter the name of the pattern.", "Pattern Name: ", "New Pattern"},
    {"Block", "Enter the name of the block.", "Block Name: ", "New Block"},
    {"Quilt", "Enter the name of the quilt.", "Quilt Name: ", "New Quilt"},
};

const Kind* KindOf(const std::string& kind) {
  for (const Kind& k : kKinds)
    if (kind == k.kind) return &k;
  return nullptr;
}

// A copy found by a library search is named "Feather @ Borders": the name
// ends one character before the "@".
std::string WithoutSearchPlace(const std::string& name) {
  // Example: "Feather @ Borders" has '@' at index 8, so substr(0, 7) gives "Feather". A name with
  // no '@', or with '@' first, comes back unchanged.
  const size_t at = name.find('@');
  return at == std::string::npos || at == 0 ? name : name.substr(0, at - 1);
}

std::string CurrentName(const std::string& kind) {
  const QuiltManager& quilt = *Glob::qmgr;
  // Only the first current pattern or block counts. It is empty when there is none, and OnShow
  // then falls back to the kind's default name.
  if (kind == "Pattern") return quilt.curpats.empty() ? "" : WithoutSearchPlace(quilt.curpats[0]->GetName());
  if (kind == "Block") return quilt.curblocks.empty() ? "" : quilt.curblocks[0]->GetName();
  // Any kind other than Pattern or Block, including an unknown one, starts from the quilt's name.
  return quilt.GetName();
}

}  // namespace

Save::Save() : Screen("Save", Window), savelabel(nullptr) {}

void Save::CreateScreen() {
  win.reset(new gui::widgets::Window(name, nullptr, Rect(0, 682, 768, 341), "Window"));
  Glob::ifmgr->AddScreen(this);

  AddBackAndHelpButtons(win.get())->sigClick.connect(Glob::ifmgr.get(), &InterfaceManager::DefaultBackHandler);
  new gui::widgets::BoldLabel(win.get(), "instructions.label", Rect(84, 20, 600, 30), "",
                              gui::widgets::Label::Center);
  savelabel = new gui::widgets::Label(win.get(), "name.label", Rect(90, 50, 600, 30), "", gui::widgets::Label::Left);
  (new gui::widgets::Keyboard(win.get(), "Keyboard", Rect(0, 90, 768, 251), true))
      ->sigKeyboardClick.connect(this, &Save::KeyboardClick);
}

bool Save::OnShow(bool) {
  if (screenargs.empty()) {
    printf("Save::OnShow() screenargs.size() is 0, need at least the savemode\n");
    return false;
  }
  // Back is shown by default and hidden only when the second argument is "Move".
  ShowWidget("Save.back.but", false);
  if (screenargs.size() >= 2 && screenargs[1] == "Move") HideWidget("Save.back.but", false);
  gui::widgets::Widget* instructions = FindChildWidget(kSaveInstructions);
  if (!instructions) {
    printf("Save::OnShow(bool backpressed) failed, no Save.instructions.label\n");
    return false;
  }
  const Kind* kind = KindOf(screenargs[0]);
  if (kind) instructions->SetText(kind->instruction, false);
  inputBuf = CurrentName(screenargs[0]);
  // For example, a Block with no current block starts as "New Block".
  if (inputBuf.empty() && kind) inputBuf = kind->unnamed;
  ShowName();
  RedrawView();
  return true;
}

// Without this, "filetype" would stay set and the next Store of a quilt or pattern would take the
// export path.
void Save::OnHide(bool) { Glob::ifmgr->RemoveAll("filetype"); }

void Save::ShowName() {
  const Kind* kind = KindOf(screenargs[0]);
  // For example, kind Pattern with inputBuf "Rose" shows "Pattern Name: Rose_", where the
  // underscore marks the end of the typed text.
  savelabel->SetText(std::string(kind ? kind->line : "") + inputBuf + "_", false);
  savelabel->Update();
}

void Save::KeyboardClick(std::string key) {
  printf("Save::KeyboardClick() Button clicked: %s\n", key.c_str());
  if (gui::widgets::Keyboard::EditText(inputBuf, key))
    ShowName();
  else
    Store();
}

// The name becomes a file name as typed, so one that the checked file-name
// function would change, a blank one or an overlong one is refused.
bool Save::Refused(const std::string& name) {
  // A false return lets Store go on. On refusal inputBuf keeps the typed text, so it can be
  // corrected and entered again.
  if (mrlib::storableasname(name)) return false;
  printf("Save::KeyboardClick() refused the name '%s'\n", name.c_str());
  gui::widgets::MessageBox box("MBBadName", true);
  box.Popup("That is not a valid name!", name, "Retry", "", "");
  ShowName();
  return true;
}

void Save::ShowCatalogChooser() { Glob::ifmgr->ShowScreen("DirectorySelector", screenargs); }

void Save::Store() {
  const std::string name = inputBuf;
  if (Refused(name)) return;
  QuiltManager& quilt = *Glob::qmgr;
  const std::string& kind = screenargs[0];
  // Only the quilt branch reads this flag here; the pattern store checks "filetype" again itself.
  const bool exporting = !Glob::ifmgr->GetAll("filetype").empty();
  // A Pattern with no current pattern falls through to the last branch and opens the chooser
  // without baking or naming anything.
  if (kind == "Pattern" && !quilt.curpats.empty()) {
    StorePattern(quilt.curpats[0], name);
  } else if (kind == "Block") {
    StoreBlock(name);
  } else if (kind == "Quilt" && exporting) {
    ShareQuilt(name);
  } else if (kind == "Quilt" && quilt.IsWorkInProgress()) {
    RenameWorkInProgress(name);
  } else if (kind == "Quilt") {
    quilt.SetName(name);
    ShowCatalogChooser();
  } else {
    ShowCatalogChooser();
  }
}
