// Opening a quilt from the library, and settling the work in progress it may
// replace.
#include <cstdio>
#include <string>
#include <vector>

#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/MessageBox.h"
#include "mrlib/filesystem.h"
#include "screens/library/Selector.h"
#include "screens/base/SewingStart.h"
#include "screens/base/WorkInProgress.h"
#include "view/View.h"

namespace fs = mrlib::filesystem;

namespace {

// A replaced work in progress is kept here under its own file name.
const char kScratch[] = "tmp";

// Sewing the new work in progress starts at its beginning, without a pause mark.
void StartSewingAnew() {
  // Nothing happens if the 'SewQuilt' screen is not a SewingStart.
  if (SewingStart* sewing = dynamic_cast<SewingStart*>(Glob::ifmgr->GetScreen("SewQuilt").get()))
    sewing->SewFromBeginning();
}

// For example, a file in the work-in-progress folder maps to the same file name under tmp/.
std::string ScratchCopy(const std::string& file) { return std::string(kScratch) + "/" + fs::leaf(file); }

void Tell(gui::widgets::MessageBox& box, const std::string& line0, const std::string& line1) {
  box.Popup(line0, line1, "OK", "", "");
}

}  // namespace

// The first selected quilt becomes the global quilt with no current patterns. With nothing
// selected, an error sound plays and false is returned.
bool Selector::OpenSelectedQuilt() {
  if (NumSelected() == 0) {
    Glob::app->ErrorMessage("selectquilt.wav");
    printf("Selector QuiltMove, No quilt found\n");
    return false;
  }
  QuiltManagerPtr quilt = SelectedQuilts().front();
  if (!quilt) return false;
  Glob::qmgr = quilt;
  quilt->curpats.clear();
  printf("Selector::SelectClick:  quilt name: %s\n", quilt->GetName().c_str());
  return true;
}

// Fits the View to the opened quilt and saves that zoom, then settles the work-in-progress folder.
// If the folder is missing, the quilt becomes the work in progress at once. If it holds files, the
// user is offered a replacement, unless the open catalog is that folder itself. An existing empty
// folder is left alone. The call ends on the ReAlign screen unless the old work in progress has
// gone to the Save screen.
bool Selector::SettleWorkInProgress() {
  gui::widgets::MessageBox box("TimerMsg", true);
  Glob::ifmgr->currentmode = NormalMode;
  QuiltManager& quilt = *Glob::qmgr;
  quilt.CalcDimensions();
  Glob::view->CalcDisplay(quilt.minx, quilt.miny, quilt.width, quilt.height, false, 10.0f);
  Glob::view->SaveZoom();

  const std::string folder(kWorkInProgressCatalog);
  // The folder name less its last character is what gets checked for existence.
  const bool folderexists = fs::exists(folder.substr(0, folder.size() - 1));
  const std::vector<std::string> oldfiles = fs::listdir(folder, true, false);
  if (!folderexists || !oldfiles.empty()) {
    printf(".... curpagename: %s\n", curpagename.c_str());
    bool askforbackup = true;
    if (!folderexists) {
      quilt.wip = true;
      StartSewingAnew();
      Glob::ifmgr->ShowTimers();
    } else if (curpagename != folder) {
      if (box.Popup("You already have a work in progress.", "Do you want to replace it?", "Yes", "No", "") != "Yes") {
        askforbackup = false;
      } else {
        const Replacement replacement = ReplaceWorkInProgress(oldfiles);
        // The Save screen is already showing, so ReAlign must not replace it.
        if (replacement == OldOneToSave) return true;
        // A failed replacement leads to no backup offer.
        askforbackup = replacement == Replaced;
      }
    }
    if (askforbackup) OfferWorkInProgressBackup(quilt, "TimerMsg");
  }
  Glob::ifmgr->ShowScreen("ReAlign", "", "", "", "");
  return true;
}

// Nothing of the old work in progress is deleted before every file of its
// folder has a checked copy; a new one that cannot be written puts the old
// one back.
Selector::Replacement Selector::ReplaceWorkInProgress(const std::vector<std::string>& oldfiles) {
  gui::widgets::MessageBox box("TimerMsg", true);
  QuiltManager& quilt = *Glob::qmgr;
  const std::string folder(kWorkInProgressCatalog);
  // The first listed file is taken as the old quilt. The caller only gets here with a non-empty
  // list.
  const std::string oldquilt = oldfiles.front();
  if (!fs::exists(kScratch)) fs::create_directory(std::string(kScratch) + "/");
  for (const std::string& file : oldfiles) {
    // Both the copy and the byte comparison must succeed for every file before anything is
    // removed.
    if (fs::copy_file(file, ScratchCopy(file)) != 0 || fs::compare_files(file, ScratchCopy(file)) != 0) {
      printf("Selector::SelectClick() could not keep a copy of '%s'; the work in progress stays\n", file.c_str());
      Tell(box, "The work in progress could not be copied;", "it was not replaced.");
      return ReplaceFailed;
    }
  }
  // The scratch copy is recorded through WriteWIP before the folder is emptied.
  Glob::app->WriteWIP(ScratchCopy(oldquilt), ' ');

  fs::removedir(folder, true, false);
  fs::create_directory(folder);
  const std::string newfile = WorkInProgressFile(quilt);
  if (newfile.empty() || WriteQuiltFlagged(quilt, newfile, true) != 0) {
    printf("Selector::SelectClick() could not write '%s'; the old work in progress is put back\n", newfile.c_str());
    // Restores the old files from their scratch copies and records the old quilt's path again.
    for (const std::string& file : oldfiles) fs::copy_file(ScratchCopy(file), file);
    Glob::app->WriteWIP(oldquilt, 'W');
    Tell(box, "The new work in progress could not be saved;", "the old one was put back.");
    return ReplaceFailed;
  }
  quilt.wip = true;
  StartSewingAnew();

  // The user is asked about the old work in progress only after the new one is written. Save loads
  // the scratch copy as the global quilt and opens the Save screen for it.
  if (box.Popup("Do you want to erase permanently", "or save the work in progress to a catalog?", "Erase", "Save",
                "") == "Save") {
    QuiltManagerPtr old(new QuiltManager);
    if (old->LoadFile(ScratchCopy(oldquilt)) == 0) {
      Glob::qmgr = old;
      Glob::ifmgr->curContext->Set("savemode", "quilt");
      Glob::ifmgr->ShowScreen("Save", "Quilt", "WIPSave");
      return OldOneToSave;
    }
    // A copy that will not load stays in tmp, and the flow continues as it would for Erase.
    printf("Selector::SelectClick() the copy '%s' could not be loaded\n", ScratchCopy(oldquilt).c_str());
    Tell(box, "The old work in progress could not be opened;", "its copy stays in the tmp folder.");
  }
  Glob::ifmgr->ShowTimers();
  return Replaced;
}
