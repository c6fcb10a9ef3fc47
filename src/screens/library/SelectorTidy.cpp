// Tidying the library: deleting to the Recycle Bin, and moving or copying
// items to other catalogs through the save screens.
#include <sys/stat.h>

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/ListBox.h"
#include "gui/widgets/MessageBox.h"
#include "mrlib/SafeName.h"
#include "mrlib/filesystem.h"
#include "screens/library/Selector.h"
#include "view/View.h"

namespace fs = mrlib::filesystem;

namespace {

// Compared with curpagename as a whole string, trailing slash included. Patterns deleted here are
// removed for good instead of going to the bin.
const char kSearchResultsCatalog[] = "userdata/patterns/Search Results/";
// A copy must leave more than this much of the disk free.
const int kCopyFloorMegs = 199;

// Paths and words for one library kind. Blocks have an empty progress text, so their deletes show
// no progress dialog.
struct KindRow {
  const char* library;
  const char* bin;
  RecycleBinType::RecycleBinType type;
  const char* noun;
  const char* nouns;
  const char* progress;  // "" for none
};

const KindRow kPatterns = {"userdata/patterns/", "userdata/patterns/Recycle Bin/", RecycleBinType::Pattern,
                           "pattern", "patterns", "Deleting patterns..."};
const KindRow kBlocks = {"userdata/blocks/", "userdata/blocks/Recycle Bin/", RecycleBinType::Block, "block",
                         "blocks", ""};
const KindRow kQuilts = {"userdata/quilts/", "userdata/quilts/Recycle Bin/", RecycleBinType::Quilt, "quilt", "quilts",
                         "Deleting quilts..."};

bool Exists(const std::string& path) { return fs::exists(path); }

// Modification time in nanoseconds: 2 s and 5 ns give 2000000005. Together with device and inode,
// it tells whether a file is still the one that was recorded.
int64_t ModifiedNs(const struct stat& st) { return int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec; }

InterfaceManager::Context& Here() { return *Glob::ifmgr->curContext; }

// Any kind that is neither pattern nor block is treated as quilt.
const KindRow& KindOf(const Selector& selector) {
  if (selector.IsPatternKind()) return kPatterns;
  return selector.IsBlockKind() ? kBlocks : kQuilts;
}

}  // namespace

// True only for pages under the kind's library folder, so pages elsewhere are never deleted from
// or moved out of.
bool Selector::CatalogInLibrary() const { return mrlib::liesinside(curpagename, KindOf(*this).library); }

// Each branch looks only at the front of the selected list, and a null entry gives an empty name.
std::string Selector::FirstSelectedName() {
  if (IsPatternKind()) {
    PatternManagerPtr first = SelectedPatterns().front();
    return first ? first->GetName() : "";
  }
  if (IsBlockKind()) {
    BlockManagerPtr first = SelectedBlocks().front();
    return first ? first->GetName() : "";
  }
  QuiltManagerPtr first = SelectedQuilts().front();
  return first ? first->GetName() : "";
}

// Asks first, then refuses pages outside the library. Each selected preview, or every preview when
// none is selected, is removed outright or moved to the Recycle Bin. The lists or the catalog are
// refreshed afterwards.
bool Selector::DeleteFromLibrary() {
  const KindRow& kind = KindOf(*this);
  const unsigned selected = NumSelected();
  // With nothing selected, the question is about the whole catalog and no name is shown.
  std::string question = "Would you like to erase this catalog?", name;
  if (selected == 1) {
    question = std::string("Would you like to erase this ") + kind.noun + "?";
    name = FirstSelectedName();
  } else if (selected > 1) {
    question = std::string("Would you like to erase these ") + kind.nouns + "?";
  }
  gui::widgets::MessageBox box("MBErase", true);
  if (box.Popup(question, name, "Yes", "No", "") != "Yes") {
    Glob::view->Update();
    win->Update();
    return true;
  }
  // This check comes after the question, so a page outside the library still asks before refusing.
  if (!CatalogInLibrary()) {
    printf("Selector::SelectClick() '%s' is not a library catalog; nothing is deleted\n", curpagename.c_str());
    return true;
  }

  const bool progress = kind.progress[0] != '\0';
  if (progress) Glob::ifmgr->ShowProgress(kind.progress, 500, -1, "Cancel", true);
  // Files already in the bin, or in the pattern search results, are deleted outright instead of
  // moved.
  const bool forgood = curpagename == kind.bin || (IsPatternKind() && curpagename == kSearchResultsCatalog);
  const std::string bin(kind.bin);
  try {
    for (const Preview& preview : previews) {
      if (progress) Glob::ifmgr->UpdateProgressImpl();
      // With a selection, unselected previews are skipped; without one, every preview is taken.
      // Files that no longer exist are skipped in both cases.
      if ((selected && !preview.selected) || !Exists(preview.filename)) continue;
      if (forgood) {
        fs::remove(preview.filename);
        continue;
      }
      // The bin is tested without its trailing slash and created the first time a file needs it.
      if (!Exists(bin.substr(0, bin.size() - 1))) fs::create_directory(bin);
      Glob::app->MoveToRecycleBin(preview.filename, kind.type);
      printf("Selector::SelectClick() Moved to Recycle Bin: '%s'\n", preview.filename.c_str());
    }
  } catch (const std::exception& error) {
    // An exception ends the loop. Items already moved stay in the bin, and the page is not
    // refreshed.
    printf("Selector::SelectClick() Error erasing file: %s\n", error.what());
    if (progress) Glob::ifmgr->HideProgress(false);
    return true;
  }
  if (progress) Glob::ifmgr->HideProgress(false);

  // A catalog's folder goes only once it is empty: whatever did not reach
  // the bin, and any sub-folder, stays with it.
  const auto removeemptied = [this]() { fs::removedir(curpagename, false, false); };
  // An emptied work-in-progress quilt catalog is removed, contents included, and the page
  // reopened.
  if (IsQuiltKind() && curpagename == kWorkInProgressCatalog && fs::listdir(curpagename, true, false).empty()) {
    fs::removedir(kWorkInProgressCatalog, true, false);
    OnShow(true);
    return true;
  }
  // Selective deletes reload the kind's list. A whole-catalog delete tries to remove the catalog's
  // folder, and for patterns forgets lastdir before reopening.
  if (selected) {
    if (IsPatternKind()) {
      UpdatePatterns();
      OnShow(true);
    } else if (IsBlockKind()) {
      UpdateBlocks();
    } else {
      UpdateQuilts();
    }
  } else {
    removeemptied();
    if (IsPatternKind()) lastdir.clear();
    OnShow(true);
  }
  Glob::view->Update();
  win->Update();
  return true;
}

// The free-space test is strict: 199 MB refuses the copy and 200 MB allows it.
bool Selector::RoomForCopy() {
  if (DideveRid::FreeHDSpaceMegs() > kCopyFloorMegs) return true;
  gui::widgets::MessageBox("MBNotEnoughHDSpace", true)
      .Popup("You don't have enough hard drive space,", "copy not allowed.", "OK", "", "");
  return false;
}

// Tests the catalog folder without its trailing slash, and on success clears "sourcedir" before a
// new one is set.
bool Selector::OpenWholePatternCatalog() {
  if (!Exists(curpagename.substr(0, curpagename.size() - 1))) return false;
  printf("DIRNAME: %s  curpath: %s\n", fs::leaf(curpagename).c_str(), curpagename.c_str());
  Glob::ifmgr->RemoveAll("sourcedir");
  return true;
}

// A catalog folder that does not exist falls back to moving the picked items. Otherwise two
// questions choose between a batch move and a batch copy. The copy path needs free space. The mode
// and the catalog's leaf name are stored in the context for the DirectorySelector screen.
bool Selector::MoveWholeCatalog() {
  const bool patterns = IsPatternKind();
  if (patterns ? !OpenWholePatternCatalog() : !Exists(curpagename.substr(0, curpagename.size() - 1)))
    return patterns ? MovePickedPatterns() : MoveSelectedBlocks();
  // The program's own samples are never moved away.
  if (!CatalogInLibrary()) return true;
  const std::string nouns = patterns ? "patterns" : "blocks";
  gui::widgets::MessageBox box(patterns ? "MBMoveAllPatterns" : "MBBlockMove", true);
  if (box.Popup("Would you like to move all the " + nouns, "from this catalog?", "Yes", "No", "") != "Yes")
    return true;
  std::string savemode = patterns ? "batchmove" : "batchblockmove";
  if (box.Popup("Would you like to leave copies of the", nouns + " in this catalog?", "Yes", "No", "") == "Yes") {
    if (!RoomForCopy()) return true;
    savemode = patterns ? "batchcopy" : "batchblockcopy";
  }
  Here().Set("savemode", savemode);
  Here().Set("sourcedir", fs::leaf(curpagename));
  Glob::ifmgr->ShowScreen("DirectorySelector", screenargs);
  return true;
}

// A "No" answer records the selected files for FinishMove to erase later; "Yes" leaves the sources
// alone.
bool Selector::MovePickedPatterns() {
  const size_t current = Glob::qmgr->curpats.size();
  printf("Selector::SelectClick() Attempting to move some patterns NumSelected() %u Glob::qmgr->curpats.size() %zu\n",
         NumSelected(), current);
  gui::widgets::MessageBox box("MBPatternMove", true);
  const bool one = current < 2;
  if (box.Popup(one ? "Would you like to leave a copy of this" : "Would you like to leave copies of these",
                one ? "pattern in this catalog?" : "patterns in this catalog?", "Yes", "No", "") == "No")
    KeepMoveSources();
  Here().Set("savemode", "pattern");
  // A single pattern goes to the Save screen, with lastdir and the scroll position stored so the
  // selector can return to the same place. Several go to DirectorySelector.
  if (NumSelected() == 1) {
    Here().Set("lastdir", lastdir);
    Here().Setl("displaystartindex", listbox->GetDisplayStartIndex());
    Glob::ifmgr->ShowScreen("Save", "Pattern", "Move");
  } else {
    Glob::ifmgr->ShowScreen("DirectorySelector", screenargs);
  }
  return true;
}

bool Selector::MoveSelectedBlocks() {
  QuiltManager& quilt = *Glob::qmgr;
  printf("Selector::SelectClick() Attempting to move some blocks NumSelected() %u Glob::qmgr->curblocks.size() %zu\n",
         NumSelected(), quilt.curblocks.size());
  gui::widgets::MessageBox box("MBLeaveCopy", true);
  const bool one = NumSelected() < 2;
  if (box.Popup(one ? "Would you like to leave a copy of this" : "Would you like to leave copies of these",
                one ? "block in this catalog?" : "blocks in this catalog?", "Yes", "No", "") == "No")
    KeepMoveSources();
  else if (!RoomForCopy())
    return true;
  // The quilt is reset, so after this it holds only the selected blocks, and they become
  // curblocks.
  quilt.Init();
  std::vector<BlockManagerPtr> moved;
  for (const BlockManagerPtr& block : SelectedBlocks()) {
    if (!block) continue;
    quilt.Add(block);
    moved.push_back(block);
  }
  quilt.curblocks = moved;
  Here().Set("savemode", "block");
  if (NumSelected() == 1)
    Glob::ifmgr->ShowScreen("Save", "Block", "Move");
  else
    Glob::ifmgr->ShowScreen("DirectorySelector", screenargs);
  return true;
}

// Same choice as for blocks, for the quilt that is open: "No" records the source, and "Yes" needs
// room for a copy.
bool Selector::MoveOpenQuilt() {
  gui::widgets::MessageBox box("MBLeaveCopy", true);
  if (box.Popup("Would you like to leave a copy of this", "quilt in this catalog?", "Yes", "No", "") == "No")
    KeepMoveSources();
  else if (!RoomForCopy())
    return true;
  Here().Set("savemode", "quilt");
  Glob::ifmgr->ShowScreen("Save", "Quilt", "Move");
  return true;
}

// The sources of a move stay until the items have been written elsewhere:
// deleted now, they would live only in memory while the operator may still
// leave the save screens without saving.
void Selector::KeepMoveSources() {
  // The old list is cleared first. The kind comes from the first screen argument, which must
  // exist. Pages outside the library record nothing, so nothing will later be erased.
  movesources.clear();
  movekind = screenargs[0];
  if (!CatalogInLibrary()) return;
  for (const Preview& preview : previews) {
    struct stat st;
    if (!preview.selected || stat(preview.filename.c_str(), &st) != 0) continue;
    // Each selected file that stat can read is recorded with its device, inode and modification
    // time.
    movesources.push_back({preview.filename, st.st_dev, st.st_ino, ModifiedNs(st)});
  }
}

// Erases recorded sources only after a real move. Back must not have been pressed, the previous
// screen must be DirectorySelector, and the screen arguments must be exactly {movekind, "Move"}. A
// source that has vanished, or whose identity changed, is kept.
void Selector::FinishMove(bool backpressed) {
  if (movesources.empty()) return;
  const bool written = !backpressed && GetPreviousScreenName() == "DirectorySelector" && screenargs.size() == 2 &&
                       screenargs[0] == movekind && screenargs[1] == "Move";
  for (const MoveSource& source : movesources) {
    struct stat st;
    // A save under the same name in the same catalog rewrote the source:
    // it is the moved item now.
    const bool same = stat(source.path.c_str(), &st) == 0 && st.st_dev == source.device &&
                      st.st_ino == source.inode && ModifiedNs(st) == source.modified;
    if (written && same) {
      fs::remove(source.path);
      printf("Selector::SelectClick() erased %s\n", source.path.c_str());
    } else {
      printf("Selector::SelectClick() kept '%s': the move did not write it elsewhere\n", source.path.c_str());
    }
  }
  // A quilt move that leaves the work-in-progress catalog empty also removes that catalog.
  if (written && movekind == "Quilt" && Exists(kWorkInProgressCatalog) &&
      fs::listdir(kWorkInProgressCatalog, true, false).empty())
    fs::removedir(kWorkInProgressCatalog, true, false);
  // Clearing makes a second call do nothing.
  movesources.clear();
}
