/*
 * The library selector. screenargs give a kind (Pattern, Quilt, Block) and a purpose. FindMode
 * maps these to a selector mode, a subscreen, texts, a button label and whether several items may
 * be picked. OnShow resets the selection and previews, chooses the userdata folder and grid size
 * for the kind, and calls ListCatalogs. ListCatalogs fills the list box with catalog folders and
 * reselects the remembered one in lastdir. UpdateView switches between the catalog list and the
 * search keyboard by activescreen and decides whether the select button shows. OnHide drops
 * caches, previews and drag state and restores the zoom saved on show.
 */
#include "screens/library/Selector.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/AlphabetScrollBar.h"
#include "gui/widgets/Button.h"
#include "gui/widgets/Keyboard.h"
#include "gui/widgets/Label.h"
#include "gui/widgets/ListBox.h"
#include "gui/widgets/ScrollBar.h"
#include "mrlib/filesystem.h"
#include "mrlib/mrlib.h"
#include "view/View.h"

namespace fs = mrlib::filesystem;
using gui::core::Rect;
using gui::widgets::Button;

namespace {

const char kUpdating[] = "Updating preview, please wait...";
// A catalog name with no folder behind it. It is added ahead of the folders, before sorting, only
// for the purposes that OffersComputerArt accepts.
const char kComputerArt[] = "Computer Art Patterns";
// Rows of the catalog list on show at once.
const int kVisibleCatalogs = 7;

// What the screen is for, by kind and purpose.
struct ModeRow {
  const char* kind;
  const char* purpose;
  Selector::SelectorMode mode;
  const char* subscreen;
  const char* title;
  const char* instructions0;
  const char* instructions1;
  const char* button;
  bool multi;
};

const char kTouchPattern[] = "Select a catalog and touch the pattern";
const char kTouchQuilt[] = "Select a catalog and touch the quilt";
const char kTouchBlocks[] = "Select a catalog and touch the blocks";

// Rows are searched in order. Select, Designer and PathPattern all use PatternSelect. Quilt Move
// allows a single pick, while Pattern Move and Block Move allow several.
const ModeRow kSelectorModes[] = {
    {"Pattern", "Select", Selector::Pattern, "PatternSelect", "Pattern Selector", kTouchPattern,
     "you want to use.", "Continue", false},
    {"Pattern", "Designer", Selector::Pattern, "PatternSelect", "Pattern Selector", kTouchPattern,
     "you want to use.", "Continue", false},
    {"Pattern", "Pantograph", Selector::Pattern, "Pantograph", "Pattern Selector", kTouchPattern,
     "you want to use on ODD ROWS.", "Continue", false},
    {"Pattern", "LinePattern", Selector::Pattern, "LinePattern", "Pattern Selector", kTouchPattern,
     "you want to use as Line Pattern.", "Continue", false},
    {"Pattern", "Delete", Selector::PatternDelete, "PatternDelete", "Pattern Cleanup", "Select a pattern or catalog",
     "you want to delete.", "Delete", true},
    {"Pattern", "Move", Selector::PatternMove, "PatternMove", "Move Patterns", kTouchPattern, "you want to move.",
     "Move", true},
    {"Pattern", "Print", Selector::PatternPrint, "PrintPattern", "View/Print Patterns", kTouchPattern,
     "you want to view or print.", "Print All", true},
    {"Pattern", "PathPattern", Selector::Pattern, "PatternSelect", "Path Pattern Selector", kTouchPattern,
     "you want to use.", "Continue", false},
    {"Quilt", "Select", Selector::Quilt, "QuiltSelect", "Quilt Selector", kTouchQuilt, "you want to use.",
     "Continue", false},
    {"Quilt", "Delete", Selector::QuiltDelete, "QuiltDelete", "Quilt Cleanup", "Select a quilt or catalog",
     "you want to delete.", "Delete", true},
    {"Quilt", "Move", Selector::QuiltMove, "QuiltMove", "Move Quilts", kTouchQuilt, "you want to move.", "Move",
     false},
    {"Block", "Select", Selector::Block, "BlockSelect", "Block Selector", "Select a catalog and touch the block",
     "you want to use.", "Continue", false},
    {"Block", "Move", Selector::BlockMove, "BlockMove", "Move Blocks", kTouchBlocks, "you want to move.", "Move",
     true},
    {"Block", "Delete", Selector::BlockDelete, "BlockDelete", "Block Cleanup", kTouchBlocks, "you want to delete.",
     "Delete", true},
};

// Both strings must match exactly. On nullptr, OnShow leaves the previous mode, subscreen, title,
// button text and multi unchanged.
const ModeRow* FindMode(const std::string& kind, const std::string& purpose) {
  for (const ModeRow& row : kSelectorModes)
    if (kind == row.kind && purpose == row.purpose) return &row;
  return nullptr;
}

// The purposes that may pick a generated computer-art pattern.
bool OffersComputerArt(const std::string& kind, const std::string& purpose) {
  return kind == "Pattern" &&
         (purpose == "Select" || purpose == "Designer" || purpose == "Pantograph" || purpose == "PathPattern");
}

}  // namespace

// Grids start at 3 by 3 for patterns and blocks and 2 by 2 for quilts. OnShow copies the kind's
// grid into gridsizex and gridsizey. firstcall starts true so that the first show saves the view's
// zoom.
Selector::Selector()
    : Screen("Selector", Window),
      activescreen("default"),
      listbox(nullptr),
      scrollbar(nullptr),
      displaystartindex(0),
      searchlabel(nullptr),
      curoffset(0),
      curoffsetdest(-1),
      maxoffset(0),
      curoffsetdragstart(0),
      ymovestart(0),
      curoffsetpixelsperms(0.0),
      curoffsetpixelspermsminimum(1.0),
      curoffsetdir(0.0),
      dragstarted(false),
      gridchange(false),
      dragsamplems(250),
      commenton(false),
      homediron(false),
      secondrow(false),
      multi(false),
      catalogempty(true),
      divide(false),
      gridsizex(3),
      gridsizey(3),
      patterngridsizex(3),
      patterngridsizey(3),
      blockgridsizex(3),
      blockgridsizey(3),
      quiltgridsizex(2),
      quiltgridsizey(2),
      selectormode(Pattern),
      screensearch(nullptr),
      firstcall(true) {
  // Empty search string.
  inputBuf[0] = '\0';
  ClearSelected();
}

Selector::~Selector() {
  delete screensearch;
  screensearch = nullptr;
  patterncache.clear();
  blockcache.clear();
  quiltcache.clear();
}

void Selector::CreateScreen() {
  printf("Selector::CreateScreen()\n");
  win.reset(new gui::widgets::Window(name, nullptr, Rect(0, 682, 768, 341), "Window"));
  Glob::ifmgr->AddScreen(this);
  gui::widgets::Window* w = win.get();

  AddBackAndHelpButtons(w)->sigClick.connect(this, &Selector::BackClick);
  new gui::widgets::Label(w, "title.label", Rect(84, 20, 600, 30), "", gui::widgets::Label::Center);
  // label[12] is the character after "instructions", so "instructions1.label" goes on the second
  // line at y 80 and the other at y 50. Both use the same colour and size.
  for (const char* label : {"instructions.label", "instructions1.label"}) {
    gui::widgets::BoldLabel* line = new gui::widgets::BoldLabel(
        w, label, Rect(80, label[12] == '1' ? 80 : 50, 608, 30), "", gui::widgets::Label::Center);
    line->SetFontColor(0, 255, 180);
    line->SetFontSize(25);
  }
  scrollbar = new gui::widgets::ScrollBar<int>(w, "scrollbar", Rect(22, 122, 59, 200), 0, 10, 0, 1, 6,
                                               gui::widgets::Vertical, gui::widgets::PlusMinus);
  // Major and minor changes both go to one handler. ListCatalogs later sets the range from the
  // catalog count.
  scrollbar->sigMajorChange.connect(this, &Selector::ScrollBarChange);
  scrollbar->sigMinorChange.connect(this, &Selector::ScrollBarChange);
  (new Button(w, "debug.but", Rect(637, 122, 117, 57), "Debug", Button::Standard, 20, true, 0))
      ->sigClick.connect(this, &Selector::DebugClick);
  (new Button(w, "search.but", Rect(637, 192, 117, 57), "Search", Button::Standard, 20, true, 0))
      ->sigClick.connect(this, &Selector::SearchClick);
  (new Button(w, "select.but", Rect(637, 262, 117, 57), "Continue", Button::Standard, 20, true, 0))
      ->sigClick.connect(this, &Selector::SelectClick);
  // This shares the select button's rectangle and starts hidden. OnShow shows it only in Pattern
  // mode, and UpdateView hides it in the delete modes.
  Button* load = new Button(w, "load.but", Rect(637, 262, 117, 57), "Load", Button::Standard, 20, true, 0);
  load->sigClick.connect(this, &Selector::LoadClick);
  load->SetVisible(false, false);

  listbox = new gui::widgets::ListBox(w, "filelistbox", Rect(82, 125, 550, 189));
  listbox->SetBackgroundColor(Color(255, 255, 255, 255));
  listbox->Update();
  listbox->SelectItem(0, true);
  listbox->sigSelectItem.connect(this, &Selector::ListBoxSelect);

  // The search page holds the keyboard. It stays hidden until activescreen leaves "default".
  screensearch = new gui::widgets::Widget(w, "Search", Rect(0, 90, 768, 251));
  searchlabel = new gui::widgets::Label(w, "Search.label", Rect(90, 50, 600, 30), "", gui::widgets::Label::Left);
  gui::widgets::Keyboard* keyboard = new gui::widgets::Keyboard(screensearch, "Keyboard", Rect(0, 0, 768, 251), false);
  keyboard->sigKeyboardClick.connect(this, &Selector::SearchKeyboardClick);
}

bool Selector::OnShow(bool backpressed) {
  // The zoom is saved only while firstcall is set, by the constructor or by OnHide. A second show
  // without a hide therefore keeps the zoom that RestoreZoom will bring back.
  if (firstcall && Glob::view) Glob::view->SaveZoom();
  firstcall = false;
  printf("Selector::OnShow()\n");
  activescreen = "default";
  catalogempty = false;
  SetTextWidget("Selector.instructions.label", kUpdating, true);
  SetTextWidget("Selector.instructions1.label", "", true);

  ClearSelected();
  secondrow = commenton = homediron = divide = false;

  // The alphabet strip is hidden while its binding is renewed and the list and previews are
  // emptied, then it is shown again.
  gui::widgets::AlphabetScrollBar* strip = AlphabetStrip();
  if (strip) strip->SetVisible(false, false);
  BindAlphabetStrip();
  listbox->DeleteAllChildren();
  previews.clear();
  if (strip) strip->SetVisible(true, false);
  win->SetVisible(true, false);
  RedrawView();

  commentstr.clear();
  homedirstr.clear();
  HideWidget("Selector.select.but", false);
  HideWidget("Selector.debug.but", false);
  ShowWidget("Selector.search.but", false);

  // This check comes after the resets, so a call without a purpose leaves the screen cleared and
  // returns false.
  if (screenargs.size() < 2) {
    std::cout << "Selector::OnShow() screenargs.size(): " << screenargs.size() << "  Expected 2 or more arguments\n";
    return false;
  }
  const std::string kind = screenargs[0];
  // A "Pattern" purpose for the Pattern kind is treated as "Select".
  if (kind == "Pattern" && screenargs[1] == "Pattern") screenargs[1] = "Select";
  const std::string purpose = screenargs[1];
  // FinishMove runs before the mode is chosen below, so selectormode still holds the previous
  // visit's value.
  FinishMove(backpressed);

  std::string folder;
  if (kind == "Pattern") {
    // The folder has a trailing slash; ListCatalogs strips it to test and create the folder.
    folder = "userdata/patterns/";
    gridsizex = patterngridsizex, gridsizey = patterngridsizey;
  } else if (kind == "Quilt") {
    folder = "userdata/quilts/";
    gridsizex = quiltgridsizex, gridsizey = quiltgridsizey;
  } else if (kind == "Block") {
    folder = "userdata/blocks/";
    gridsizex = blockgridsizex, gridsizey = blockgridsizey;
  } else {
    printf("Selector::OnShow() Unable to determine the correct selectormode\n");
    return false;
  }
  std::string instructions0, instructions1;
  if (const ModeRow* row = FindMode(kind, purpose)) {
    selectormode = row->mode;
    subscreen = row->subscreen;
    SetTextWidget("Selector.title.label", row->title, false);
    instructions0 = row->instructions0;
    instructions1 = row->instructions1;
    SetTextWidget("Selector.select.but", row->button, false);
    multi = row->multi;
    // Pattern Move, and Pattern Print when "utilitymode" is not set, call Init on the quilt
    // manager before listing.
    if (kind == "Pattern" && purpose == "Move") Glob::qmgr->Init();
    if (kind == "Pattern" && purpose == "Print" && Glob::ifmgr->GetAll("utilitymode").empty()) Glob::qmgr->Init();
  }

  // Pattern mode covers Select, Designer, Pantograph, LinePattern and PathPattern; only these
  // offer Load.
  if (selectormode == Pattern)
    ShowWidget("Selector.load.but", false);
  else
    HideWidget("Selector.load.but", false);
  UpdateView();
  // The labels read "Updating" again while the listing runs; ListCatalogs puts the mode's
  // instructions in at its end.
  SetTextWidget("Selector.instructions.label", kUpdating, true);
  SetTextWidget("Selector.instructions1.label", "", true);
  ListCatalogs(folder, purpose, backpressed, instructions0, instructions1);
  return true;
}

void Selector::ListCatalogs(const std::string& folder, const std::string& purpose, bool backpressed,
                            const std::string& instructions0, const std::string& instructions1) {
  const std::string kind = screenargs[0];
  directories.clear();
  // For example, "userdata/patterns/" becomes "userdata/patterns". A missing folder is created,
  // and the listing then goes on over it.
  const std::string folderpath = folder.substr(0, folder.size() - 1);
  if (!fs::exists(folderpath) || !fs::is_directory(folderpath)) {
    printf("Couldn't open catalog (%s)\n", folder.c_str());
    fs::create_directory(folderpath);
  }
  std::vector<std::string> names;
  // For the computer-art purposes this entry keeps names from being empty, even when there are no
  // folders.
  if (OffersComputerArt(kind, purpose)) names.push_back(kComputerArt);
  for (const std::string& entry : fs::listdir(folder, true, false)) {
    // Only existing directories count. Entries whose leaf is empty or starts with '.' are skipped.
    if (!fs::exists(entry) || !fs::is_directory(entry)) continue;
    const std::string catalog = fs::leaf(entry);
    if (catalog.empty() || catalog[0] == '.') continue;
    printf("match: %s\n", catalog.c_str());
    names.push_back(catalog);
  }
  // With nothing to list, every action button is hidden and the scroll bar is left as it was.
  if (names.empty()) {
    printf("No catalogs found in %s\n", folder.c_str());
    SetTextWidget("Selector.instructions.label", "No catalogs were found...", false);
    SetTextWidget("Selector.instructions1.label", "", false);
    HideWidget("Selector.select.but", false);
    HideWidget("Selector.load.but", false);
    HideWidget("Selector.search.but", false);
    return;
  }
  mrlib::dirsort(names);
  // The sorted names are kept in directories, so a list row index is also an index into
  // directories.
  directories = names;
  listbox->DeleteAllChildren();
  for (const std::string& catalog : directories) new gui::widgets::ListBoxItem(listbox, catalog, catalog);

  // The catalog to open, and the row the scroll bar shows.
  unsigned shownrow = 0;
  const unsigned count = unsigned(directories.size());
  // count is at least 1 here, so count - 1 cannot wrap. For example, 3 catalogs with curselect 5
  // gives row 2.
  auto currentrow = [&]() { return std::min(listbox->GetCurselect(), count - 1); };
  // On the first listing, the catalog under the current row is remembered.
  if (lastdir.empty()) {
    shownrow = currentrow();
    lastdir = directories[shownrow];
  }
  // After Back, or always for patterns, the remembered catalog is looked up. If it is found past
  // row 0, it is selected, and the list scrolls to it when it lies outside rows displaystartindex
  // to displaystartindex + 6. Otherwise the first item is selected and lastdir follows it.
  if (backpressed || IsPatternKind()) {
    listbox->ScrollTo(displaystartindex);
    unsigned row = 0;
    while (row < count && directories[row] != lastdir) ++row;
    if (row < count && row != 0) {
      listbox->SelectItem(row, true);
      shownrow = row;
      if (row < displaystartindex || row > displaystartindex + kVisibleCatalogs - 1) listbox->ScrollTo(row);
    } else {
      listbox->SelectFirstItem(true);
      shownrow = currentrow();
      lastdir = directories[shownrow];
    }
  } else {
    listbox->SelectFirstItem(true);
  }
  // For example, 10 catalogs give a maximum of 3, and a shown row of 9 sets the bar to 3. With 7
  // catalogs or fewer the maximum is 0.
  const int scrollmax = std::max(0, int(count) - kVisibleCatalogs);
  scrollbar->SetMax(scrollmax);
  scrollbar->SetVal(std::min(int(shownrow), scrollmax));

  UpdateView();
  SetTextWidget("Selector.instructions.label", instructions0, false);
  SetTextWidget("Selector.instructions1.label", instructions1, false);
  // When the selected row is "Work In Progress", the first preview is marked selected and the
  // select button is shown without a touch.
  if (listbox->ItemCount() > 0 && listbox->GetChildren()[listbox->GetCurselect()]->GetName() == "Work In Progress") {
    printf("\nWIP HIGHLIGHTED\n");
    if (!previews.empty()) previews[0].selected = true;
    ShowWidget("Selector.select.but", false);
  }
}

bool Selector::OnActive(const SDL_ActiveEvent* event) {
  // Gaining focus is ignored. On a loss during a drag, a release at the last drag point ends the
  // drag as a real button-up would.
  if (event->gain) return true;
  printf("Screen Lost Focus, mouse went outside of our screen\n");
  if (dragstarted && !dragpoints.empty()) {
    printf("Select::OnActive() Sending Fake OnMouseButtonUp\n");
    SDL_MouseButtonEvent release{};
    release.type = SDL_MOUSEBUTTONUP;
    release.which = 0;
    release.button = 0;
    release.state = SDL_RELEASED;
    release.x = dragpoints.back().x;
    release.y = dragpoints.back().y;
    OnMouseButtonUp(&release);
  }
  return true;
}

void Selector::OnHide(bool) {
  ClearSelected();
  commentstr.clear();
  homedirstr.clear();
  patterncache.clear();
  blockcache.clear();
  quiltcache.clear();
  previews.clear();
  dragpoints.clear();
  directories.clear();
  RemoveScroll();
  // firstcall is set again so that the next show saves the zoom afresh; the zoom is restored here.
  firstcall = true;
  if (Glob::view) Glob::view->RestoreZoom();
}

void Selector::UpdateView() {
  // Any activescreen other than "default" shows the keyboard page and hides the list widgets. Only
  // "search" also updates the search label.
  const bool search = activescreen != "default";
  if (search) {
    for (const char* widget : {"Selector.instructions.label", "Selector.instructions1.label", "Selector.scrollbar",
                               "Selector.filelistbox", "Selector.search.but", "Selector.debug.but",
                               "Selector.select.but", "Selector.load.but"})
      HideWidget(widget, false);
    win->Update();
    searchlabel->SetVisible(true, false);
    screensearch->SetVisible(true, true);
  } else {
    screensearch->SetVisible(false, false);
    searchlabel->SetVisible(false, false);
    // The window is drawn once, at the end: the View lies apart from it.
    for (const char* widget :
         {"Selector.instructions.label", "Selector.instructions1.label", "Selector.scrollbar", "Selector.filelistbox"})
      ShowWidget(widget, false);
  }
  if (activescreen == "search") {
    searchlabel->SetText(std::string("Search String: ") + inputBuf, false);
  } else {
    // Leaving search, or redrawing the list, drops the comment and home-folder display.
    commenton = homediron = false;
    commentstr.clear();
    homedirstr.clear();
    RedrawView();
    // In the delete modes the select button shows even with nothing picked, and the load button is
    // hidden.
    const bool deletemode =
        selectormode == PatternDelete || selectormode == QuiltDelete || selectormode == BlockDelete;
    // Print with nothing picked turns the button into "Print All". Any pick, or Pattern or Block
    // Move, shows it. Other cases with no pick hide it.
    if (NumSelected() == 0 && selectormode == PatternPrint) {
      SetTextWidget("Selector.select.but", "Print All", false);
      ShowWidget("Selector.select.but", false);
    } else if (NumSelected() > 0 || selectormode == PatternMove || selectormode == BlockMove) {
      ShowWidget("Selector.select.but", false);
    } else if (deletemode) {
      HideWidget("Selector.load.but", false);
      ShowWidget("Selector.select.but", false);
    } else {
      HideWidget("Selector.select.but", false);
    }
  }
  // The window is updated once here, after all widget changes.
  win->Update();
}
