/*
 * Shows the catalogs of the library picked by the "savemode" context value and acts on the row the
 * operator selects. OnShow checks savemode, sets the title and creates the library folder if it is
 * missing. FillList then builds the rows, and Preselect restores a row remembered in the "lastdir"
 * and "displaystartindex" context values. ListBoxSelect records the row in selecteddir, and
 * SelectClick turns it into a folder (running DirectoryCreator first for the "<New Catalog>" row)
 * and hands it to the store or transfer code by savemode.
 */
#include "screens/library/DirectorySelector.h"

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/Button.h"
#include "gui/widgets/Label.h"
#include "gui/widgets/ListBox.h"
#include "mrlib/SafeName.h"
#include "mrlib/filesystem.h"
#include "mrlib/mrlib.h"
#include "mrlib/paths.h"
#include "view/View.h"

namespace fs = mrlib::filesystem;
using gui::core::Rect;
using gui::widgets::Button;
using gui::widgets::ListBox;
using gui::widgets::ListBoxItem;

namespace {

// Used as both the row's name and its text, so SelectClick recognises the row by comparing
// selecteddir with it.
const char kNewCatalog[] = "<New Catalog>";
const char kListName[] = "DirectorySelector.filelistbox";
// Rows the list shows at once; the scroll bar covers the rest.
const int kVisibleRows = 7;

struct Library {
  const char* savemode;
  const char* folder;  // below the program root
  const char* title;
};

// Several savemodes share one folder; the batch modes differ only in how TransferCatalog treats
// the files.
const Library kLibraries[] = {
    {"pattern", "userdata/patterns/", "Save Pattern"},   {"block", "userdata/blocks/", "Save Block"},
    {"quilt", "userdata/quilts/", "Save Quilt"},         {"batchmove", "userdata/patterns/", "Move Patterns"},
    {"batchcopy", "userdata/patterns/", "Move Patterns"}, {"batchblockmove", "userdata/blocks/", "Move Blocks"},
    {"batchblockcopy", "userdata/blocks/", "Move Blocks"},
};

// Linear search with an exact match; nullptr for an unknown savemode.
const Library* FindLibrary(const std::string& savemode) {
  for (const Library& library : kLibraries)
    if (savemode == library.savemode) return &library;
  return nullptr;
}

// Catalogs that may receive files: visible folders that are not write
// protected and not the search results.
bool OfferedAsDestination(const std::string& entry) {
  if (!fs::is_directory(entry)) return false;
  const std::string name = fs::leaf(entry);
  // A folder holding a ".writeprotected" file is left out of the list, as are names starting with
  // "." and the search results catalog.
  return !name.empty() && name[0] != '.' && !fs::exists(entry + "/.writeprotected") && name != "Search Results";
}

}  // namespace

DirectorySelector::DirectorySelector()
    : Screen("DirectorySelector", Window), listtop(0), listlen(0), selected(0), scrollbar(nullptr) {}

// For example "block" gives ProgramRoot() followed by "userdata/blocks/".
std::string DirectorySelector::LibraryFolder(const std::string& savemode) {
  const Library* library = FindLibrary(savemode);
  return library ? mrlib::ProgramRoot() + library->folder : std::string();
}

std::string DirectorySelector::SearchResultName(const std::string& name) {
  const size_t at = name.find(" @ ");
  // "Star @ Favorites" gives "Star"; " @ Favorites" keeps the whole name because the cut would
  // leave nothing; a name without " @ " comes back unchanged.
  return at == std::string::npos || at == 0 ? name : name.substr(0, at);
}

void DirectorySelector::CreateScreen() {
  win.reset(new gui::widgets::Window(name, nullptr, Rect(0, 682, 768, 341), "Window"));
  Glob::ifmgr->AddScreen(this);

  AddBackAndHelpButtons(win.get())
      ->sigClick.connect(Glob::ifmgr.get(), &InterfaceManager::DefaultBackHandler);
  new gui::widgets::Label(win.get(), "title.label", Rect(84, 20, 600, 30), "", gui::widgets::Label::Center);
  new gui::widgets::BoldLabel(win.get(), "instructions.label", Rect(80, 50, 608, 30),
                              "Select the destination catalog.", gui::widgets::Label::Center);
  (new Button(win.get(), "up.but", Rect(22, 122, 59, 59), "", Button::Up, 20, true, 0))
      ->sigClick.connect(this, &DirectorySelector::UpClick);
  (new Button(win.get(), "down.but", Rect(22, 262, 59, 59), "", Button::Down, 20, true, 0))
      ->sigClick.connect(this, &DirectorySelector::DownClick);
  (new Button(win.get(), "select.but", Rect(637, 262, 117, 57), "Select", Button::Standard, 20, true, 0))
      ->sigClick.connect(this, &DirectorySelector::SelectClick);
  scrollbar = new gui::widgets::ScrollBar<int>(win.get(), "scrollbar", Rect(22, 122, 59, 200), 0, 10, 0, 1, 6,
                                               gui::widgets::Vertical, gui::widgets::PlusMinus);
  // Small and large steps both go to ScrollBarChange, which scrolls the list to the new value.
  scrollbar->sigMinorChange.connect(this, &DirectorySelector::ScrollBarChange);
  scrollbar->sigMajorChange.connect(this, &DirectorySelector::ScrollBarChange);
  ListBox* list = new ListBox(win.get(), "filelistbox", Rect(82, 125, 550, 189));
  list->SetBackgroundColor(Color(255, 255, 255));
  list->sigSelectItem.connect(this, &DirectorySelector::ListBoxSelect);
}

bool DirectorySelector::OnShow(bool) {
  if (Glob::view) Glob::view->Update();
  ShowWidget("DirectorySelector.back.but", false);
  // The back button is shown on every visit and hidden only when the second argument is "Move".
  if (screenargs.size() >= 2 && screenargs[1] == "Move") HideWidget("DirectorySelector.back.but", false);

  printf("DirectorySelector::onshow() setting up the filelistbox\n");
  if (!FindChildWidget(kListName)) {
    printf("Couldn't find patternfilelistbox\n");
    return false;
  }
  const std::string savemode = Glob::ifmgr->GetAll("savemode");
  if (savemode.empty()) {
    printf("DirectorySelector::OnShow(bool backpressed) No savemode detected, abort\n");
    return false;
  }
  const Library* library = FindLibrary(savemode);
  if (!library) {
    printf("DirectorySelector::OnShow(bool backpressed) No valid savemode, abort\n");
    return false;
  }
  SetTextWidget("DirectorySelector.title.label", library->title, false);

  const std::string folder = LibraryFolder(savemode);
  if (!fs::exists(folder)) {
    printf("DirectorySelector::OnShow() directory doesn't exist, creating, dirstr: '%s'  curpath: '%s'\n",
           folder.c_str(), folder.c_str());
    // A failed creation is only logged; the is_directory check below decides whether the screen
    // opens.
    if (fs::create_directory(folder) != 0)
      printf("DirectorySelector::Onshow() attempted to create a directory but failed\n");
  }
  if (!fs::is_directory(folder)) {
    printf("DirectorySelector::OnShow(bool backpressed) Unable to open up base dir: '%s'  curpath: '%s'\n",
           folder.c_str(), folder.c_str());
    return false;
  }
  // Cleared before filling, so a row from an earlier visit cannot receive a store.
  selecteddir.clear();
  FillList(folder, savemode);
  // Preselect must follow FillList, since it searches the freshly built rows by name.
  Preselect();
  return true;
}

void DirectorySelector::FillList(const std::string& folder, const std::string& savemode) {
  // OnShow checks that the list exists before calling, so the cast result is not null here.
  ListBox* list = static_cast<ListBox*>(FindChildWidget(kListName));
  list->DeleteAllChildren();
  new ListBoxItem(list, kNewCatalog, kNewCatalog);
  listtop = 0;
  listlen = 0;
  selected = 0;

  std::vector<std::string> names;
  // If listing throws, the names gathered before the error are still shown.
  try {
    for (const std::string& entry : fs::listdir(folder, true, false))
      if (OfferedAsDestination(entry)) names.push_back(fs::leaf(entry));
  } catch (const std::exception&) {
    printf("DirectorySelector::OnShow(bool backpressed) Error reading directory list.\n");
  }
  mrlib::dirsort(names);
  listlen = int(names.size()) + 1;
  for (const std::string& catalog : names)
    if (savemode != "quilt" || catalog != "Work In Progress") new ListBoxItem(list, catalog, catalog);

  scrollbar->SetVal(0);
  // The range covers only rows beyond the visible seven: 10 catalogs give a maximum of 3, and 5
  // give 0.
  scrollbar->SetMax(int(names.size()) < kVisibleRows ? 0 : int(names.size()) - kVisibleRows);
}

void DirectorySelector::Preselect() {
  ListBox* list = static_cast<ListBox*>(FindChildWidget(kListName));
  const std::string lastdir = Glob::ifmgr->GetAll("lastdir");
  const long startindex = Glob::ifmgr->GetAlll("displaystartindex");
  // Both values are consumed here, so a later showing does not reuse them.
  Glob::ifmgr->RemoveAll("lastdir");
  Glob::ifmgr->RemoveAll("displaystartindex");
  // Without a remembered catalog, or with a negative start index, the first row is selected, which
  // is always "<New Catalog>".
  if (lastdir.empty() || startindex < 0) {
    list->SelectFirstItem(true);
    return;
  }
  list->SetDisplayStartIndex(int(startindex));
  list->Update();
  const std::vector<gui::widgets::Widget*> rows = list->GetChildren();
  // Rows are named after their catalogs, so a match on the remembered name selects it; when
  // nothing matches, no row is selected here.
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rows[i]->GetName() != lastdir) continue;
    list->SelectItem(unsigned(i), true);
    // The scroll bar follows the selected row's index.
    scrollbar->SetVal(int(i));
    return;
  }
}

bool DirectorySelector::BackClick(Button* but) { return Glob::ifmgr->DefaultBackHandler(but); }

bool DirectorySelector::UpClick(Button*) {
  printf("DirectorySelector::UpClick()\n");
  if (ListBox* list = static_cast<ListBox*>(FindChildWidget(kListName))) {
    list->PageUpClick();
    win->Update();
  }
  return true;
}

bool DirectorySelector::DownClick(Button*) {
  printf("DirectorySelector::DownClick()\n");
  if (ListBox* list = static_cast<ListBox*>(FindChildWidget(kListName))) {
    list->PageDownClick();
    win->Update();
  }
  return true;
}

void DirectorySelector::ScrollBarChange(int newval) {
  ListBox* list = static_cast<ListBox*>(FindChildWidget(kListName));
  if (!list) return;
  list->ScrollTo(unsigned(newval));  // a value outside the rows is ignored
  win->Update();
}

bool DirectorySelector::ListBoxSelect(ListBoxItem* item, std::string itemname) {
  // A null item leaves the previous selecteddir in place.
  if (!item) {
    printf("DirectorySelector::ListBoxSelect() Item is null for pattern DirectorySelector\n");
    return false;
  }
  Glob::app->PlaySound("click.wav");
  // The Select button is shown once a row has been chosen.
  ShowWidget("DirectorySelector.select.but", false);
  selecteddir = itemname;
  return true;
}

bool DirectorySelector::SelectClick(Button*) {
  const std::string savemode = Glob::ifmgr->GetAll("savemode");
  if (savemode.empty()) {
    printf("DirectorySelector::SelectClick() there was no savemode set, abort\n");
    return true;
  }
  if (selecteddir == kNewCatalog) {
    std::string created;
    // DirectoryCreator runs with this visit's arguments; an empty result ends the click without
    // storing anything.
    Glob::ifmgr->RunModal("DirectoryCreator", &created, screenargs);
    selecteddir = created;
    printf("DirectoryCreator returned %s\n", selecteddir.c_str());
    if (selecteddir.empty()) return true;
  }
  const std::string library = LibraryFolder(savemode);
  // pathinside keeps the folder within the library; an empty library or an empty result leaves
  // catalogfolder empty, so nothing is stored.
  const std::string catalogfolder = library.empty() ? "" : mrlib::pathinside(library, selecteddir);
  if (catalogfolder.empty() || !fs::is_directory(catalogfolder)) {
    printf("DirectorySelector::SelectClick() no catalog chosen ('%s'), nothing stored\n", selecteddir.c_str());
    return true;
  }
  if (savemode == "pattern")
    StorePatterns(catalogfolder);
  else if (savemode == "block")
    StoreBlocks(catalogfolder);
  else if (savemode == "quilt")
    StoreQuilt(catalogfolder);
  else
    TransferCatalog(savemode, selecteddir);
  // The click is always reported as handled, even when nothing was stored.
  return true;
}
