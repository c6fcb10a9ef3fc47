/*
 * Collects a catalog name typed on the on-screen keyboard and creates that folder in the library
 * chosen by the "savemode" context value. OnShow resets the prompt and the shared inputBuf, and
 * each key then goes through KeyboardClick, which either edits the buffer and redraws the label or
 * calls Create. Create checks in a fixed order: empty name, no library, reserved name, existing
 * catalog, invalid name, failed creation. Each refusal shows a box and keeps the typed text, and
 * success ends the modal run with the name.
 */
#include "screens/library/DirectoryCreator.h"

#include <cstdio>
#include <string>

#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/Button.h"
#include "gui/widgets/Keyboard.h"
#include "gui/widgets/Label.h"
#include "gui/widgets/MessageBox.h"
#include "mrlib/SafeName.h"
#include "mrlib/filesystem.h"
#include "screens/library/DirectorySelector.h"

namespace fs = mrlib::filesystem;
using gui::core::Rect;
using gui::widgets::Button;

namespace {

// Full lookup name of the label made as "name.label" in CreateScreen; lookups here use the
// screen-prefixed form.
const char kNameLabel[] = "DirectoryCreator.name.label";

// Exact, case-sensitive match against the catalog names the program uses for itself.
bool IsReserved(const std::string& name) {
  return name == "Work In Progress" || name == "Work In Progress Backup" || name == "Search Results";
}

}  // namespace

DirectoryCreator::DirectoryCreator() : Screen("DirectoryCreator", Modal) {}

void DirectoryCreator::CreateScreen() {
  win.reset(new gui::widgets::Window(name, nullptr, Rect(0, 682, 768, 341), "Window"));
  Glob::ifmgr->AddScreen(this);

  AddBackAndHelpButtons(win.get())
      ->sigClick.connect(Glob::ifmgr.get(), &InterfaceManager::DefaultBackHandler);
  new gui::widgets::BoldLabel(win.get(), "instructions.label", Rect(84, 20, 600, 30), "",
                              gui::widgets::Label::Center);
  new gui::widgets::Label(win.get(), "name.label", Rect(120, 50, 500, 30), "", gui::widgets::Label::Left);
  (new gui::widgets::Keyboard(win.get(), "Keyboard", Rect(0, 90, 768, 251), true))
      ->sigKeyboardClick.connect(this, &DirectoryCreator::KeyboardClick);
}

bool DirectoryCreator::OnShow(bool) {
  // Create needs savemode to find the library, so the screen does not open without it.
  if (Glob::ifmgr->GetAll("savemode").empty()) {
    printf("DirectoryCreator::OnShow(bool backpressed) context variable savemode is NULL\n");
    return false;
  }
  gui::widgets::Widget* instructions = FindChildWidget("DirectoryCreator.instructions.label");
  if (!instructions) {
    printf("DirectoryCreator::OnShow(bool backpressed) failed, no DirectoryCreator.instructions.label\n");
    return false;
  }
  instructions->SetText("Enter the name of the new catalog.", false);
  gui::widgets::Widget* namelabel = FindChildWidget(kNameLabel);
  if (!namelabel) {
    printf("DirectoryCreator::onshow() failed, no DirectoryCreator.name.label\n");
    return false;
  }
  namelabel->SetText("Catalog Name: _", false);
  namelabel->Update();
  // Each showing starts from an empty name, matching the bare "_" prompt set above.
  inputBuf.clear();
  return true;
}

void DirectoryCreator::KeyboardClick(std::string key) {
  printf("DirectoryCreator::KeyboardClick() Button clicked: %s\n", key.c_str());
  // A key that EditText takes as an edit redraws the name; any other key is read as the request to
  // create.
  if (gui::widgets::Keyboard::EditText(inputBuf, key))
    ShowName();
  else
    Create();
}

void DirectoryCreator::ShowName() {
  if (gui::widgets::Widget* label = FindChildWidget(kNameLabel)) {
    label->SetText("Catalog Name: " + inputBuf + "_", false);
    label->Update();
  }
}

void DirectoryCreator::Refuse(const std::string& boxname, const std::string& line1) {
  gui::widgets::MessageBox box(boxname, true);
  // The refused name appears as the box's second line, and the label is redrawn afterwards so the
  // typed text stays ready for editing.
  box.Popup(line1, inputBuf, "Retry", "", "");
  ShowName();
}

void DirectoryCreator::Create() {
  if (inputBuf.empty()) {
    printf("DirectoryCreator::KeyboardClick() Buffer is zero length\n");
    return;
  }
  const std::string savemode = Glob::ifmgr->GetAll("savemode");
  if (savemode.empty()) {
    printf("DirectoryCreator::KeyboardClick() Was going to create directory and save but there is no savemode\n");
    return;
  }
  const std::string library = DirectorySelector::LibraryFolder(savemode);
  if (library.empty()) {
    printf("DirectoryCreator::KeyboardClick() Unable to determine savemode\n");
    return;
  }
  if (IsReserved(inputBuf)) {
    Refuse("ProtectedName", "You cannot enter a protected name!");
    return;
  }
  // "." and ".." are treated as existing catalogs, since they already name folders.
  if (inputBuf == "." || inputBuf == ".." || fs::exists(library + inputBuf)) {
    Refuse("MBAlreadyExists", "The specified catalog already exists!");
    return;
  }
  const std::string folder = mrlib::pathinside(library, inputBuf);
  // An empty result from pathinside counts as an invalid name, the same as a name that
  // storableasname rejects.
  if (!mrlib::storableasname(inputBuf) || folder.empty()) {
    Refuse("MBBadName", "That is not a valid catalog name!");
    return;
  }
  // A nonzero return, or a path that is still no folder afterwards, counts as failure.
  if (fs::create_directory(folder) != 0 || !fs::is_directory(folder)) {
    Refuse("MBCannotCreate", "The catalog could not be created:");
    return;
  }
  // The name becomes the modal result that DirectorySelector::SelectClick reads through RunModal.
  QuitModal(inputBuf);
}
