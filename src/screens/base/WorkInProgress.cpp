/*
 * Keeps the quilt being worked on in a fixed folder between visits, and can also write a dated
 * backup copy to a second folder. An autosave writes only a quilt that reports itself as a work in
 * progress, making the folder again when it is gone. A backup writes the quilt with its
 * work-in-progress flag cleared, then restores the flag. Failures are logged and shown to the
 * operator: autosave flashes a message on the View, and the backup reports in a message box.
 */
#include "screens/base/WorkInProgress.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "app/DideveRid.h"
#include "app/core/Glob.h"
#include "gui/widgets/MessageBox.h"
#include "model/QuiltManager.h"
#include "mrlib/DateStamp.h"
#include "mrlib/SafeName.h"
#include "mrlib/filesystem.h"
#include "view/View.h"

const char kWorkInProgressFolder[] = "userdata/quilts/Work In Progress";

namespace {

const int kFailureFlashMs = 1000;
const char kBackupFolder[] = "userdata/quilts/Work In Progress Backup";

// With no View the operator is told nothing, and the printf log is the only record of the failure.
void TellOperator(const std::string& text) {
  if (Glob::view) Glob::view->FlashMessage(text, kFailureFlashMs, 32);
}

}  // namespace

// The path comes from mrlib::pathinside, given the folder, the quilt's name and the extension. The
// callers below treat an empty result as a failed write rather than writing somewhere else.
std::string WorkInProgressFile(const QuiltManager& quilt) {
  return mrlib::pathinside(kWorkInProgressFolder, quilt.GetName(), ".vlq");
}

bool AutosaveWorkInProgress(QuiltManager& quilt, const std::string& who) {
  if (!quilt.IsWorkInProgress()) {
    printf(">>>>>>>%s NOT SAVED!\n", who.c_str());
    return false;
  }
  // The main menu removes an empty catalog: it is made again here rather
  // than the work being lost.
  std::error_code error;
  // The directory test runs first, so an existing folder never reaches create_directories. The
  // error_code overload reports a failure through its return value instead of throwing.
  if (!mrlib::filesystem::is_directory(kWorkInProgressFolder) &&
      !std::filesystem::create_directories(kWorkInProgressFolder, error)) {
    printf(">>>>>>>%s autosave failed: the Work In Progress directory does not exist and cannot be made\n",
           who.c_str());
    TellOperator("Work in progress not saved");
    return false;
  }
  const std::string file = WorkInProgressFile(quilt);
  // notsaved is cleared only after a write that returned 0. On any failure the quilt stays marked
  // as unsaved.
  if (file.empty() || quilt.WriteFile(file) != 0) {
    printf(">>>>>>>%s autosave failed: %s\n", who.c_str(), file.c_str());
    TellOperator("Work in progress not saved");
    return false;
  }
  quilt.notsaved = false;
  printf(">>>>>>>%s autosave\n", who.c_str());
  return true;
}

int WriteQuiltFlagged(QuiltManager& quilt, const std::string& path, bool wip) {
  // The quilt's own flag is put back whatever WriteFile returns, so the caller's quilt comes back
  // unchanged.
  const bool quiltwip = quilt.wip;
  quilt.wip = wip;
  const int result = quilt.WriteFile(path);
  quilt.wip = quiltwip;
  return result;
}

bool BackupWorkInProgress(QuiltManager& quilt, std::time_t when, const std::string& boxname) {
  const std::string backupname = quilt.GetName() + mrlib::datestamp(when);
  std::error_code error;
  // The error here is ignored. A folder that could not be made shows up as a failed write two
  // steps later and is reported there.
  std::filesystem::create_directories(kBackupFolder, error);
  const std::string path = mrlib::pathinside(kBackupFolder, backupname, ".vlq");
  gui::widgets::MessageBox box(boxname, true);
  if (path.empty() || WriteQuiltFlagged(quilt, path, false) != 0) {
    printf("BackupWorkInProgress() could not write '%s'\n", path.c_str());
    box.Popup("The backup of " + backupname, "could not be saved.", "OK", "", "");
    return false;
  }
  box.Popup(backupname, "was saved in Work In Progress Backup.", "OK", "", "");
  return true;
}

void OfferWorkInProgressBackup(QuiltManager& quilt, const std::string& boxname) {
  // Any stored value of 1 or more means the operator chose not to be asked, so no question and no
  // backup.
  if (Glob::app->ReadInt("autobackup") >= 1) return;
  const std::string answer = gui::widgets::MessageBox(boxname, true)
                                 .Popup("Do you want to save a backup", "of the Work In Progress?", "No", "Yes",
                                        "Don't Ask");
  // Only "Yes" makes a backup. Every answer other than "Yes" or "No", which includes "Don't Ask",
  // stores autobackup = 1 and makes none.
  if (answer == "Yes") {
    BackupWorkInProgress(quilt, std::time(nullptr), boxname);
  } else if (answer != "No") {
    Glob::app->SetInt("autobackup", 1);
  }
}
