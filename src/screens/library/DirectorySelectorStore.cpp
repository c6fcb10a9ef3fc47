// Storing the selected patterns or blocks or the open quilt into the chosen
// catalog, and the work-in-progress roads that follow a quilt save.

#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/MessageBox.h"
#include "model/BlockManager.h"
#include "model/PatternManager.h"
#include "model/QuiltManager.h"
#include "mrlib/SafeName.h"
#include "mrlib/filesystem.h"
#include "screens/library/DirectorySelector.h"
#include "screens/base/WorkInProgress.h"
#include "view/View.h"

namespace fs = mrlib::filesystem;

namespace {

// The first quilt file the work-in-progress catalog lists; "" when none.
std::string FirstWorkInProgressQuilt() {
  // Entries come in listdir order, so "first" means whichever quilt file the listing yields first.
  for (const std::string& entry : fs::listdir(std::string(kWorkInProgressFolder) + "/", true, false)) {
    const std::string name = fs::leaf(entry);
    // The size test rejects a name that is only ".vlq", and is_regular_file skips folders that
    // carry the suffix.
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".vlq") == 0 && fs::is_regular_file(entry)) return entry;
  }
  return "";
}

}  // namespace

std::string DirectorySelector::ModeFor(const std::string& kind) const {
  // Arguments {"Quilt", "WIPSave"} with kind "Quilt" give "WIPSave"; one or three arguments give
  // "".
  return screenargs.size() == 2 && screenargs[0] == kind ? screenargs[1] : std::string();
}

bool DirectorySelector::ConfirmOverwrite(const std::string& path, const std::string& boxname,
                                         const std::string& name) {
  if (!fs::exists(path)) return true;
  gui::widgets::MessageBox box(boxname, true);
  // Any answer other than "No" counts as yes.
  if (box.Popup("Do you want to overwrite", name + "?", "Yes", "No", "") != "No") return true;
  // Declining leaves the screen through the default back handler, and the caller then stops
  // storing.
  Glob::ifmgr->DefaultBackHandler(nullptr);
  return false;
}

void DirectorySelector::ShowSaveFailed(const std::string& what, const std::string& name) {
  Glob::app->ErrorMessage("");
  gui::widgets::MessageBox box("MBSaveFailed", true);
  box.Popup("The " + what + " could not be saved:", name, "OK", "", "");
}

void DirectorySelector::StorePatterns(const std::string& catalogfolder) {
  QuiltManager& quilt = *Glob::qmgr;
  // Stops at the first declined overwrite or failed write; patterns already written stay written,
  // and the rest are not tried.
  for (const PatternManagerPtr& pattern : quilt.curpats) {
    // Copies opened from search results carry " @ catalog" in their names, which is dropped before
    // saving.
    const std::string name = SearchResultName(pattern->GetName());
    const std::string path = mrlib::pathinside(catalogfolder, name, ".vlp");
    // An empty path skips the question and reaches the failure branch below.
    if (!path.empty() && !ConfirmOverwrite(path, "MBWantOverwrite", name)) return;
    printf("DirectorySelector::SelectClick(): writing filename pattern: %s\n", path.c_str());
    if (path.empty() || pattern->WriteFile(path) != 0) {
      printf("DirectorySelector::SelectClick() Save of pattern failed: %s\n", path.c_str());
      ShowSaveFailed("pattern", name);
      return;
    }
  }
  // The selection is cleared only after every pattern was written, so after a failure it is kept
  // for another try.
  quilt.curpats.clear();

  // Audit and Move visits return to their own screens; otherwise a record-mode session ends at the
  // main menu, and plain saving returns to the quilt editor.
  const std::string mode = ModeFor("Pattern");
  if (mode == "Audit") {
    Glob::ifmgr->ShowScreen("MainMenu");
  } else if (mode == "Move") {
    Glob::ifmgr->ShowScreen("Selector", "Pattern", "Move");
  } else if (Glob::ifmgr->currentmode == RecordMode) {
    Glob::ifmgr->currentmode = NormalMode;
    Glob::ifmgr->ShowScreen("MainMenu");
  } else {
    Glob::ifmgr->ShowScreen("QEditMain");
  }
}

void DirectorySelector::StoreBlocks(const std::string& catalogfolder) {
  // Block names are used as they are, and the block selection is left in place after saving.
  for (const BlockManagerPtr& block : Glob::qmgr->curblocks) {
    const std::string name = block->GetName();
    const std::string path = mrlib::pathinside(catalogfolder, name, ".vlb");
    if (!path.empty() && !ConfirmOverwrite(path, "MBBlockOverwrite", name)) return;
    printf("DirectorySelector::SelectClick(): writing filename block: %s\n", path.c_str());
    if (path.empty() || block->WriteFile(path) != 0) {
      printf("DirectorySelector::SelectClick() Save of block failed: %s\n", path.c_str());
      ShowSaveFailed("block", name);
      return;
    }
  }
  if (ModeFor("Block") == "Move")
    Glob::ifmgr->ShowScreen("Selector", "Block", "Move");
  else
    Glob::ifmgr->ShowScreen("QEditMain");
}

void DirectorySelector::StoreQuilt(const std::string& catalogfolder) {
  QuiltManager& quilt = *Glob::qmgr;
  const std::string name = quilt.GetName();
  const std::string path = mrlib::pathinside(catalogfolder, name, ".vlq");
  if (!path.empty() && !ConfirmOverwrite(path, "MBQuiltOverwrite", name)) return;
  printf("DirectorySelector::SelectClick() Writing filename quilt: %s\n", path.c_str());
  if (path.empty() || WriteQuiltFlagged(quilt, path, false) != 0) {
    printf("DirectorySelector::SelectClick() Save of quilt failed: %s\n", path.c_str());
    ShowSaveFailed("quilt", name);
    return;
  }
  // Only a quilt that was written loses its work-in-progress and unsaved marks.
  quilt.wip = false;
  quilt.notsaved = false;

  const std::string mode = ModeFor("Quilt");
  if (mode == "Move") {
    Glob::ifmgr->ShowScreen("Selector", "Quilt", "Move");
  } else if (mode == "WIPBackup") {
    Glob::ifmgr->ShowScreen("Selector", "Quilt", "Move");
    // A backup copy leaves the open quilt still marked as the work in progress.
    quilt.wip = true;
    Glob::ifmgr->ShowScreen("QEditMain");
  } else if (mode == "WIPSave") {
    Glob::ifmgr->ShowScreen("Selector", "Quilt", "Move");
    ReopenWorkInProgress();
  } else if (mode == "WIPSaveNew") {
    Glob::ifmgr->ShowScreen("Selector", "Quilt", "Move");
    StartNewWorkInProgress();
  } else {
    Glob::ifmgr->ShowScreen("QEditMain");
  }
}

// The library browser has put the quilt the operator opened into the
// work-in-progress catalog; it is opened only when it loads whole, so a
// damaged file never replaces the quilt that was just stored.
void DirectorySelector::ReopenWorkInProgress() {
  const std::string path = FirstWorkInProgressQuilt();
  QuiltManager probe;
  // Loading into a separate probe first means a file that fails to load leaves the global quilt
  // untouched.
  if (path.empty() || probe.LoadFile(path) != 0) {
    printf("DirectorySelector::SelectClick() the Work In Progress quilt could not be opened: '%s'\n", path.c_str());
    gui::widgets::MessageBox box("WIPMsg", true);
    box.Popup("The Work In Progress quilt", "could not be opened.", "OK", "", "");
    Glob::ifmgr->ShowScreen("QEditMain");
    return;
  }
  QuiltManager& quilt = *Glob::qmgr;
  // Init clears the global quilt before the real load, which the probe has already shown succeeds.
  quilt.Init();
  quilt.LoadFile(path);
  quilt.CalcDimensions();
  if (Glob::view) {
    // The view is fitted to the loaded quilt's extent, and that zoom is kept.
    Glob::view->CalcDisplay(quilt.minx, quilt.miny, quilt.width, quilt.height, false, 10);
    Glob::view->SaveZoom();
  }
  quilt.refpoint = false;
  Glob::ifmgr->ShowTimers();
  // After reopening, the operator is offered a backup of the work in progress and is then sent to
  // ReAlign.
  OfferWorkInProgressBackup(quilt, "BackupMsg");
  Glob::ifmgr->ShowScreen("ReAlign");
}

// The quilt that was the work in progress is stored by now, so its file
// leaves the work-in-progress catalog (for the recycle bin) before the new
// quilt takes its place as the catalog's one quilt.
void DirectorySelector::StartNewWorkInProgress() {
  for (const std::string& entry : fs::listdir(std::string(kWorkInProgressFolder) + "/", true, false))
    if (fs::is_regular_file(entry)) Glob::app->MoveToRecycleBin(entry, RecycleBinType::Quilt);

  QuiltManager& quilt = *Glob::qmgr;
  quilt.Init();
  quilt.SetName("UNSAVED");
  quilt.wip = true;
  // The folder is created if missing, so the write below has a place to go.
  fs::create_missing_directory(kWorkInProgressFolder);
  const std::string path = WorkInProgressFile(quilt);
  // A failed write is only logged; the editor opens on the new quilt regardless.
  if (quilt.WriteFile(path) != 0) printf("DirectorySelector::SelectClick() could not write '%s'\n", path.c_str());
  Glob::ifmgr->ShowScreen("QEditAdd");
  Glob::ifmgr->ShowTimers();
}
