/*
 * Does the worker side of the USB transfer screen for one of two jobs, chosen by the interface
 * mode: installing a program package, or reloading the pattern, block and quilt libraries from
 * their archives. DoWork runs the job, turns any exception into a failed result, and hands off to
 * FinishWork. FinishWork sets the Unmount step and reports according to the loaded flag. The later
 * steps, WaitUntilUnmountedStep and RemovePromptStep, read the same flag. After a successful
 * install the program is shut down; otherwise the visit ends at Finished.
 */
#include "screens/transfer/ProgramUpdate.h"

#include <unistd.h>

#include <cstdio>
#include <stdexcept>

#include "app/DideveRid.h"
#include "app/HardwareModel.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/Label.h"
#include "motion/MicroComm.h"
#include "mrlib/Crypt.h"
#include "mrlib/filesystem.h"
#include "mrlib/mrlib.h"
#include "mrlib/paths.h"
#include "mrlib/process.h"
#include "mrlib/StagedInstall.h"
#include "view/View.h"

namespace fs = mrlib::filesystem;

namespace {

// Tried in this order; the first on the drive is installed.
const char* const kPackageNames[] = {"vl.update.tar.gz", "vl.update.tar", "marlo.update.tar.gz",
                                     "marlo.update.tar"};
// This mark is searched for inside other leaf names on the drive, so a renamed or duplicated
// download is still found.
const char kCopyMark[] = "vl.update";
const char kUpdateScript[] = "bin/marloupdate.sh";
const char kT360Member[] = "t360enabled";
// Each name fits the width of 9 with its terminator; "patterns" uses all nine.
const char kUpdatedLibraries[][9] = {"patterns", "blocks", "quilts"};
const unsigned kRestartWaitSeconds = 3;

// StagedInstall works here, and the package's work copy goes into this path with ".package" added,
// so clearing one folder never removes the other.
std::string WorkFolder() { return mrlib::ProgramFile(".update"); }

// A copy of the package the drive already holds under another name, e.g.
// "vl.update(2).tar.gz": the mark with at least one character after it.
bool IsOddCopy(const std::string& leaf) {
  // Exact package names are skipped because FindPackage has already tried them. For
  // "vl.update(2).tar.gz" the mark is found at 0, and 0 + 9 < 19, so it counts. A leaf of just
  // "vl.update" fails, since 9 is not below 9.
  for (const std::string name : kPackageNames)
    if (leaf == name) return false;
  const size_t at = leaf.find(kCopyMark);
  return at != std::string::npos && at + sizeof kCopyMark - 1 < leaf.size();
}

// A tar listing may name a member bare or with a leading "./", so both forms match.
bool HoldsMember(const std::vector<std::string>& members, const std::string& name) {
  for (const std::string& member : members)
    if (member == name || member == "./" + name) return true;
  return false;
}

}  // namespace

ProgramUpdate::ProgramUpdate() : UsbTransferScreen("ProgramUpdate", Modal, "") {}

// The interface mode picks the job for the whole visit: ArchiveMode reloads the libraries, and any
// other mode installs an update.
bool ProgramUpdate::Reloading() const { return Glob::ifmgr->currentmode == ArchiveMode; }

bool ProgramUpdate::OnShow(bool) {
  if (Glob::micro) Glob::micro->BeepOff();
  subscreen = Reloading() ? "Archive" : "Update";
  SetTextWidget("ProgramUpdate.title.label",
                Reloading() ? "Reload Libraries from USB Drive" : "Load Program Update from USB Drive", false);
  StartVisit("Waiting for USB Drive...");
  return true;
}

bool ProgramUpdate::OnThreadLoop() {
  printf("USBLoadMode: %d\n", usbloadmode);
  return UsbTransferScreen::OnThreadLoop();
}

void ProgramUpdate::OnHide(bool back) {
  UsbTransferScreen::OnHide(back);
  RedrawView();
}

bool ProgramUpdate::BackClick(gui::widgets::Button*) {
  QuitModal("");
  return true;
}

void ProgramUpdate::DoWork() {
  try {
    if (Reloading()) {
      ReloadLibraries();
    } else {
      InstallUpdate();
    }
  } catch (const std::exception& e) {
    printf("ProgramUpdate::DoWork() %s\n", e.what());
    AddLine("An unhandled exception has occured, program update failed");
    // An exception counts as a failure even after part of the job succeeded, so no restart
    // follows.
    loaded = false;
  }
  FinishWork();
}

void ProgramUpdate::RedrawInstructions() {
  if (gui::widgets::Widget* label = win->FindChild("ProgramUpdate.instructions.label")) label->Update();
}

void ProgramUpdate::FinishWork() {
  usbloadmode = Unmount;
  if (loaded) {
    AddLine("File Transfer(s) complete.");
    SetInstructions(Reloading() ? "Reload is complete, please wait..." : "Program Update is complete, please wait...",
                    false);
    // sync() flushes the written files to storage before the operator is told to remove the drive
    // or the program restarts.
    sync();
  } else if (Reloading()) {
    AddLine("No Patterns or Quilts were found...");
    SetInstructions("Please wait...", false);
  } else {
    AddLine("No valid program update was found...");
    AddLine("Please copy the latest \"vl.update.tar.gz\" file to the USB and try again.");
    SetInstructions("Please wait...", false);
  }
  RedrawInstructions();
}

// The first name in kPackageNames order that exists wins, so vl.update.tar.gz is taken over a
// plain .tar on the same drive.
std::string ProgramUpdate::FindPackage() {
  for (const std::string name : kPackageNames) {
    if (!fs::exists(mrlib::UsbDriveFile(name))) continue;
    AddLine(name + " found.");
    return mrlib::UsbDriveFile(name);
  }
  // Only a single copy under another name stands in for the package: of
  // several, nobody can tell which is the one meant.
  std::vector<std::string> copies;
  for (const std::string& entry : fs::listdir(mrlib::UsbDrivePath(), true, false))
    if (IsOddCopy(fs::leaf(entry))) copies.push_back(fs::leaf(entry));
  printf("fnames size: %zu\n", copies.size());
  if (copies.size() > 1) {
    AddLine("Multiple update files found, none was used:");
    for (const std::string& copy : copies) AddLine(copy);
    return "";
  }
  if (copies.empty()) return "";
  AddLine(copies[0] + " found.");
  return mrlib::UsbDriveFile(copies[0]);
}

void ProgramUpdate::InstallUpdate() {
  // Only a script that the package itself brings may run.
  if (fs::exists(mrlib::ProgramFile(kUpdateScript))) fs::remove(mrlib::ProgramFile(kUpdateScript));
  const std::string package = FindPackage();
  fflush(stdout);
  if (package.empty()) return;

  // The drive's file is never changed: it is deciphered as a copy on the
  // controller.
  const std::string work = WorkFolder() + ".package";
  // A work folder left from an earlier attempt is cleared first, so the copy starts fresh.
  fs::remove_all(work, true);
  fs::create_directory(work);
  const std::string copy = work + "/" + fs::leaf(package);
  if (fs::copy_file(package, copy) != 0) {
    AddLine("The update could not be copied from the USB Drive.");
    return;
  }
  mrlib::Crypt crypt(Glob::app->ReadStr("system.programupdatekey", mrlib::DefaultProgramUpdateKey));
  // A package that is not enciphered is used as it is; only a failed decipher stops the install.
  if (crypt.isfileencrypted(copy) && crypt.decryptfile(copy, -1, nullptr, true) != 0) {
    AddLine("The update could not be deciphered.");
    fs::remove_all(work, true);
    return;
  }

  mrlib::StagedInstall install(WorkFolder());
  std::string problem;
  // With an empty second argument the whole package is staged, unlike ReloadLibraries, which
  // passes one library's folder. The work copy is removed whether or not staging succeeded.
  const bool staged = install.Stage(copy, "", &problem);
  fs::remove_all(work, true);
  if (!staged) {
    AddLine(problem);
    return;
  }
  // On a Zrt360 unit the package must carry the t360enabled member; without it nothing is moved
  // into the program folder.
  if (DideveRid::hwver == Zrt360 && !HoldsMember(install.Members(), kT360Member)) {
    AddLine("This update is not compatible with the t360 tablets.");
    return;
  }
  if (!install.MoveIn(mrlib::ProgramRoot())) {
    AddLine("The update could not be installed; the program is unchanged.");
    return;
  }
  if (fs::exists(mrlib::ProgramFile(kUpdateScript))) {
    AddLine("Executing batch process...");
    // Only the exit status decides the outcome. The script is removed whatever it returned, so it
    // cannot run again with a later update.
    const int status = mrlib::runprocess({mrlib::ProgramFile(kUpdateScript)}).status;
    sync();
    fs::remove(mrlib::ProgramFile(kUpdateScript));
    if (status != 0) {
      install.PutBack();
      AddLine("The update script failed; the program is unchanged.");
      return;
    }
  }
  CopyHelpToDrive();
  loaded = true;
}

void ProgramUpdate::CopyHelpToDrive() {
  printf("Saving Help Files...\n");
  AddLine("Transferring help files...");
  const std::string helpfolder = mrlib::UsbDriveFile("help");
  fs::remove_all(helpfolder, true);
  // copied starts out as whether the folder was made and turns false on any failed copy. The copy
  // comes first in the &&, so one failure does not skip the files after it. A file named only
  // ".help" is left out by the size check.
  bool copied = fs::create_directory(helpfolder) == 0;
  for (const std::string& file : fs::listdir(mrlib::ProgramFile("data/help"), true, false)) {
    const std::string name = fs::leaf(file);
    if (name.size() > 5 && name.compare(name.size() - 5, 5, ".help") == 0)
      copied = fs::copy_file(file, helpfolder + "/" + name) == 0 && copied;
  }
  if (!copied) AddLine("File Transfer Error");
  fflush(stdout);
  sync();
}

// blocks is reloaded but does not set loaded, so a drive holding only blocks.tar.gz reports "No
// Patterns or Quilts were found".
void ProgramUpdate::ReloadLibraries() {
  for (const std::string library : kUpdatedLibraries) {
    const std::string archive = mrlib::UsbDriveFile(library + ".tar.gz");
    if (!fs::exists(archive)) continue;
    const bool counts = library != "blocks";
    if (counts) AddLine(library == "patterns" ? "Loading pattern archive..." : "Loading quilt archive...");
    // Only the archive's own library is taken from it.
    mrlib::StagedInstall install(WorkFolder());
    std::string problem;
    if (!install.Stage(archive, "userdata/" + library + "/", &problem)) {
      AddLine(problem);
      continue;
    }
    if (!install.MoveIn(mrlib::ProgramRoot())) {
      AddLine(library + ".tar.gz could not be loaded.");
      continue;
    }
    if (counts) loaded = true;
  }
}

void ProgramUpdate::WaitUntilUnmountedStep() {
  // While the drive is still mounted the step returns at once; the prompt is chosen only once it
  // is gone.
  if (Glob::app->IsUSBMounted()) return;
  usbloadmode = RemovePrompt;
  if (Reloading()) {
    SetInstructions("Remove the USB Drive and touch Back.", false);
  } else if (loaded) {
    SetInstructions("Please wait while the system is restarted...", false);
    AddLine("System is being restarted....");
  } else {
    SetInstructions("Insert USB Drive with program update...", false);
  }
  RedrawInstructions();
}

void ProgramUpdate::RemovePromptStep() {
  if (Reloading()) {
    UsbTransferScreen::RemovePromptStep();
    return;
  }
  // In update mode this step ends the visit. On success the program shuts down, and the thread
  // sleeps kRestartWaitSeconds while that happens.
  usbloadmode = Finished;
  if (!loaded) {
    printf("UPDATE NOT LOADED");
    fflush(stdout);
    return;
  }
  printf("UPDATE LOADED, QUIT");
  fflush(stdout);
  Glob::app->Shutdown();
  sleep(kRestartWaitSeconds);
}
