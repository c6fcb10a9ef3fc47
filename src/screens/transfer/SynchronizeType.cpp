/*
 * Offers the menu that starts a synchronisation and keeps tar backups of the libraries on either
 * side. On each show, OnThreadLoop waits for the drive and then applies a drive software or design
 * station package when one exists and needs applying. The one-way buttons offer a backup of the
 * side about to be replaced, ask once more, and then open the Synchronize screen with "VLToDORN"
 * or "DORNToVL". The interactive button opens it with no mode. Backup writes the archive through a
 * temporary file that is checked before use; Restore swaps the archive's libraries in whole
 * through SwapInArchive. OnShow shows each restore button only while its archive exists.
 */
#include "screens/transfer/SynchronizeType.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/Button.h"
#include "gui/widgets/Label.h"
#include "gui/widgets/MessageBox.h"
#include "mrlib/StagedInstall.h"
#include "mrlib/filesystem.h"
#include "mrlib/mrlib.h"
#include "mrlib/paths.h"
#include "screens/transfer/DriveUpdate.h"
#include "screens/transfer/USBLogCopy.h"

using gui::core::Rect;
using gui::widgets::Button;
using gui::widgets::MessageBox;
namespace stdfs = std::filesystem;
using driveupdate::RunAndWait;

namespace {

// The backup sits in the controller's userdata folder and in the drive's base folder; OnShow shows
// each restore button by its presence.
const char kArchiveName[] = "syncbackup.tar.gz";

std::string ControllerArchive() { return mrlib::UserDataPath() + kArchiveName; }

void ReportNothingChanged(const std::string& boxname, const std::string& why) {
  MessageBox(boxname, true).Popup(why, "Nothing has been changed.", "OK", "", "");
}

// The last question before a one-way transfer replaces everything on `side`.
bool ConfirmReplacingAll(const std::string& side) {
  return MessageBox("MBSyncDiff", true)
             .Popup("This will remove/replace all data on " + side + ",", "are you sure you want to continue?", "Yes",
                    "No", "") == "Yes";
}

// A top-level name is a library when it equals the folder of one of libraryexport::kLibraries.
bool IsLibrary(const std::string& name) {
  for (const libraryexport::Library& library : libraryexport::kLibraries)
    if (name == library.folder) return true;
  return false;
}

// A backup holds the three libraries and nothing else.
bool OnlyLibraries(const std::vector<std::string>& members) {
  // Each member's first path component must be a library folder: e.g. "patterns/a/b.vlp" passes
  // and "etc/a" fails. An empty archive is rejected too.
  for (const std::string& member : members)
    if (!IsLibrary(stdfs::path(member).begin()->string())) return false;
  return !members.empty();
}

// Puts the libraries set aside back in place of whatever stands there now.
void PutBackAside(const stdfs::path& userdata, const stdfs::path& aside, const std::vector<std::string>& setaside) {
  // Errors are ignored because this only undoes a failed swap; every library folder present is
  // removed before the set-aside ones are moved back.
  std::error_code ignored;
  for (const libraryexport::Library& library : libraryexport::kLibraries) stdfs::remove_all(userdata / library.folder, ignored);
  for (const std::string& folder : setaside) stdfs::rename(aside / folder, userdata / folder, ignored);
}

// Unpacks the archive into a staging folder beside the libraries, then
// replaces the libraries by it whole: the current ones are set aside first
// and come back when anything fails.
bool SwapInArchive(const std::string& userdata, const std::string& archive, std::string* problem) {
  const stdfs::path work = stdfs::path(userdata) / ".syncrestore";
  mrlib::StagedInstall staged(work.string());
  // A failed stage returns with the problem text set by Stage, and the libraries are untouched.
  if (!staged.Stage(archive, "", problem)) return false;
  if (!OnlyLibraries(staged.Members())) {
    *problem = std::string(kArchiveName) + " holds more than the libraries.";
    return false;
  }
  const stdfs::path aside = work / "replaced";
  std::error_code error;
  stdfs::create_directories(aside, error);
  std::vector<std::string> setaside;
  for (const libraryexport::Library& library : libraryexport::kLibraries) {
    const stdfs::path folder = stdfs::path(userdata) / library.folder;
    // A library absent now is not set aside, so only what existed comes back on failure;
    // symlink_status makes a link count as present.
    if (!stdfs::exists(stdfs::symlink_status(folder))) continue;
    stdfs::rename(folder, aside / library.folder, error);
    // The first failed move stops the loop; the folders already moved are in setaside and come
    // back through PutBackAside.
    if (error) break;
    setaside.push_back(library.folder);
  }
  // On a failed MoveIn the staged contents are put back first; then the current libraries are
  // removed and the set-aside ones restored.
  if (!error && staged.MoveIn(userdata)) return true;
  staged.PutBack();
  PutBackAside(userdata, aside, setaside);
  *problem = "The backup could not be unpacked.";
  return false;
}

const char kNothingToApply[] = "There is no new update to apply, unmount.\n";

}  // namespace

SynchronizeType::SynchronizeType() : Screen("SynchronizeType", Window) {}

void SynchronizeType::CreateScreen() {
  win.reset(new gui::widgets::Window(name, nullptr, Rect(0, 682, 768, 341), "Window"));
  Glob::ifmgr->AddScreen(this);

  AddBackAndHelpButtons(win.get())->sigClick.connect(Glob::ifmgr.get(), &InterfaceManager::DefaultBackHandler);
  new gui::widgets::Label(win.get(), "title.label", Rect(84, 20, 600, 30), "Synchronize VL with Dorn",
                          gui::widgets::Label::Center);
  gui::widgets::BoldLabel* instructions =
      new gui::widgets::BoldLabel(win.get(), "instructions.label", Rect(80, 50, 608, 30),
                                  "Please select the type of synchronization", gui::widgets::Label::Center);
  instructions->SetFontSize(25);
  instructions->SetFontColor(0, 255, 180);

  struct MenuButton {
    const char* name;
    Rect rect;
    const char* caption;
    bool (SynchronizeType::*click)(Button*);
    bool restore;
  };
  const MenuButton buttons[] = {
      {"fromvl.but", Rect(22, 122, 354, 57), "VL To Dorn", &SynchronizeType::VLToDORNClick, false},
      {"tovl.but", Rect(22, 192, 354, 57), "Dorn To VL", &SynchronizeType::DORNToVLClick, false},
      {"syncvl.but", Rect(22, 262, 354, 57), "Interactive Synchronize", &SynchronizeType::SyncVLClick, false},
      {"restoreusb.but", Rect(400, 192, 354, 57), "Restore Dorn Data", &SynchronizeType::RestoreDORNClick, true},
      {"restorevl.but", Rect(400, 262, 354, 57), "Restore VL Data", &SynchronizeType::RestoreVLClick, true},
  };
  for (const MenuButton& b : buttons) {
    Button* button = new Button(win.get(), b.name, b.rect, b.caption, mbtype, 20, true, 0);
    button->sigClick.connect(this, b.click);
    // Only the two restore buttons get an alignment, chosen by the menu's button type.
    if (b.restore) button->SetAlignment(mbtype == Button::Standard ? Button::Center : Button::Right);
  }
}

bool SynchronizeType::OnShow(bool) {
  // Makes the next OnThreadLoop check the drive and its update again.
  firstrun = true;
  if (mrlib::filesystem::exists(ControllerArchive()))
    ShowWidget("SynchronizeType.restorevl.but", false);
  else
    HideWidget("SynchronizeType.restorevl.but", false);
  Glob::app->MountUSB();
  // Hidden first, so it shows only when a mounted drive has a base folder holding the archive.
  HideWidget("SynchronizeType.restoreusb.but", false);
  if (Glob::app->IsUSBMounted()) {
    const std::string base = Glob::app->DetermineDornBaseDir();
    if (!base.empty() && mrlib::filesystem::exists(base + kArchiveName))
      ShowWidget("SynchronizeType.restoreusb.but", false);
  }
  return true;
}

void SynchronizeType::OnHide(bool) {
  if (Glob::app->IsUSBMounted()) Glob::app->UnmountUSB();
}

// Does its work once per firstrun. When the insert prompt closes because MountUSB found the drive,
// firstrun is set again and the check repeats on the next loop.
bool SynchronizeType::OnThreadLoop() {
  if (!firstrun) return false;
  firstrun = false;
  printf("SyncType::OnThreadLoop() Seeing if there is a Dorn in the drive, and then check for an update\n");
  Glob::app->MountUSB();
  if (!Glob::app->IsUSBMounted()) {
    MessageBox box("MBDornNotMounted", true);
    box.sigIdleModal.connect(this, &SynchronizeType::MountUSB);
    if (box.Popup("Please insert the Dorn", "", "Cancel", "", "") == "Cancel") {
      Glob::ifmgr->DefaultBackHandler(nullptr);
      return false;
    }
    firstrun = true;
    return true;
  }
  // Without the data layout the program data would be mirrored onto the
  // controller's own disk: nothing is applied to such a drive.
  const std::string base = Glob::app->DetermineDornBaseDir();
  if (base.empty()) {
    printf("The drive holds no Dorn data, no update applied.\n");
  } else if (mrlib::filesystem::exists(driveupdate::Package(driveupdate::DriveSoftware))) {
    if (!driveupdate::AlreadyApplied(driveupdate::DriveSoftware)) {
      UpdateDrive(driveupdate::DriveSoftware, base);
    } else if (driveupdate::SoftwareComplete()) {
      printf("%s", kNothingToApply);
    } else {
      printf("Dorn executable file(s) missing on Dorn drive, need to restore them, run update.\n");
      UpdateDrive(driveupdate::DriveSoftware, base);
    }
  } else if (mrlib::filesystem::exists(driveupdate::Package(driveupdate::DesignStation))) {
    printf("RUD DORN UPDATE FOUND...");
    if (driveupdate::AlreadyApplied(driveupdate::DesignStation))
      printf("%s", kNothingToApply);
    else
      UpdateDrive(driveupdate::DesignStation, base);
  } else {
    printf("%s", kNothingToApply);
  }
  printf("SyncType::OnThreadLoop() firstrun DONE.\n");
  return false;
}

// Data is mirrored before Apply. On a failed Apply the progress bar closes and the drive stays
// mounted; otherwise the drive is synced and unmounted before the done message.
void SynchronizeType::UpdateDrive(int kind, const std::string& base) {
  const driveupdate::Kind which = static_cast<driveupdate::Kind>(kind);
  const driveupdate::Texts& texts = driveupdate::TextsOf(which);
  if (which == driveupdate::DesignStation) printf("RUNPLANBOARDUPDATE TRUE");
  printf("%s update file exists, file size: %ld\n", which == driveupdate::DriveSoftware ? "Dorn" : "Planboard",
         mrlib::filesystem::file_size(driveupdate::Package(which)));
  Glob::ifmgr->ShowProgress(texts.progress, 0, -1, "Cancel", true);
  printf("%s", texts.mirroring);
  driveupdate::MirrorData(which, base);
  printf("Data directory updated.\n");
  if (!driveupdate::Apply(which, base)) {
    Glob::ifmgr->HideProgress(true);
    return;
  }
  RunAndWait({"/bin/sync"});
  Glob::app->UnmountUSB();
  Glob::ifmgr->HideProgress(true);
  MessageBox(texts.box, true).Popup(texts.done1, texts.done2, "OK", "", "");
}

// Idle handler of the insert-drive prompt: each call retries the mount, sleeping 250 ms on
// failure, and closes the prompt once mounted; with a null window it only mounts.
void SynchronizeType::MountUSB(gui::widgets::Window* win) {
  Glob::app->MountUSB();
  if (!Glob::app->IsUSBMounted()) {
    mrlib::sleepms(250);
    return;
  }
  if (win) win->QuitModal();
}

// Empty when no drive is mounted or the drive has no base folder; callers treat empty as no drive.
std::string SynchronizeType::MountedBaseFolder() {
  Glob::app->MountUSB();
  return Glob::app->IsUSBMounted() ? Glob::app->DetermineDornBaseDir() : "";
}

// tar writes to archive + ".new", and the archive is listed back with -tzf to check that it reads.
// Only then is it renamed over the old archive. On failure the temporary file is removed and the
// old backup stays.
bool SynchronizeType::Backup(const std::string& progress, const std::string& userdata, const std::string& archive) {
  const std::string temporary = archive + ".new";
  std::vector<std::string> argv = {"/bin/tar", "-C", userdata, "-czvf", temporary};
  for (const libraryexport::Library& library : libraryexport::kLibraries)
    if (mrlib::filesystem::is_directory(userdata + "/" + library.folder)) argv.push_back(library.folder);
  // The count of fixed arguments before the folders; argv no longer than that means no library
  // folder exists, and no archive is made.
  const size_t withoutfolders = 5;

  Glob::ifmgr->ShowProgress(progress, 250, -1, "Cancel", true);
  bool ok = argv.size() > withoutfolders && RunAndWait(argv) && RunAndWait({"/bin/tar", "-tzf", temporary});
  std::error_code error;
  if (ok) stdfs::rename(temporary, archive, error);
  ok = ok && !error;
  if (!ok) stdfs::remove(temporary, error);
  RunAndWait({"/bin/sync"});
  // Refreshes the restore buttons, since the archive may now exist.
  OnShow(false);
  Glob::ifmgr->HideProgress(false);
  if (!ok) ReportNothingChanged("MBBackupFailed", "The backup could not be made.");
  return ok;
}

bool SynchronizeType::Restore(const std::string& progress, const std::string& userdata, const std::string& archive) {
  Glob::ifmgr->ShowProgress(progress, 250, -1, "Cancel", true);
  std::string problem;
  const bool ok = SwapInArchive(userdata, archive, &problem);
  // The archive is deleted only after a successful restore, so OnShow then hides its restore
  // button.
  if (ok) mrlib::filesystem::remove(archive);
  RunAndWait({"/bin/sync"});
  Glob::ifmgr->HideProgress(false);
  OnShow(false);
  if (!ok) ReportNothingChanged("MBRestoreFailed", problem);
  return ok;
}

bool SynchronizeType::SyncVLClick(Button*) {
  Glob::ifmgr->ShowScreen("Synchronize");
  return true;
}

bool SynchronizeType::DORNToVLClick(Button*) {
  const std::string answer =
      MessageBox("MBBackupVL", true).Popup("Would you like to backup your", "VL data first?", "Backup", "No", "Cancel");
  if (answer == "Cancel") return true;
  // A failed backup returns before the confirmation, so nothing is replaced.
  if (answer == "Backup" && !Backup("Backing up your VL.", mrlib::UserDataPath(), ControllerArchive())) return true;
  if (!ConfirmReplacingAll("your VL")) return true;
  Glob::ifmgr->ShowScreen("Synchronize", "DORNToVL");
  return true;
}

bool SynchronizeType::VLToDORNClick(Button*) {
  MessageBox box("MBBackupDORN", true);
  const std::string answer = box.Popup("Would you like to backup the Dorn first?", "", "Backup", "No", "Cancel");
  if (answer == "Cancel") return true;
  if (answer == "Backup") {
    // One mount attempt first; the insert prompt, with MountUSB as its idle handler, appears only
    // when that fails.
    MountUSB(nullptr);
    if (!Glob::app->IsUSBMounted()) {
      box.sigIdleModal.connect(this, &SynchronizeType::MountUSB);
      if (box.Popup("Please insert the Dorn", "", "Cancel", "", "") == "Cancel") return true;
    }
    const std::string base = MountedBaseFolder();
    if (base.empty()) {
      ReportNothingChanged("MBBackupFailed", "The drive holds no Dorn data.");
      return true;
    }
    if (!Backup("Backing up the Dorn.", base + "userdata", base + kArchiveName)) return true;
  }
  if (!ConfirmReplacingAll("the Dorn")) return true;
  Glob::ifmgr->ShowScreen("Synchronize", "VLToDORN");
  return true;
}

bool SynchronizeType::RestoreVLClick(Button*) {
  if (MessageBox("MBRestoreVL", true)
          .Popup("This will overwrite all data on the VL", "from the last backup, are you sure?", "Yes", "No", "") ==
      "Yes")
    Restore("Restoring VL data...", mrlib::UserDataPath(), ControllerArchive());
  return true;
}

bool SynchronizeType::RestoreDORNClick(Button*) {
  if (MessageBox("MBRestoreDORN", true)
          .Popup("This will overwrite all data on the Dorn", "from the last backup, are you sure?", "Yes", "No", "") !=
      "Yes")
    return true;
  // The drive may have gone since the button was shown: without its base
  // folder the paths below would name the controller's own disk.
  const std::string base = MountedBaseFolder();
  if (base.empty())
    ReportNothingChanged("MBRestoreFailed", "The Dorn could not be found.");
  else
    Restore("Restoring Dorn data...", base + "userdata", base + kArchiveName);
  return true;
}
