/*
 * Copies logs, library archives, screenshots, shared files, help data or a debug archive to the
 * USB drive, depending on the mode chosen. ChosenMode derives the mode from the screen argument
 * and the interface's current mode, and OnShow uses it to set the title and help sub-page before
 * the visit starts. DoWork re-derives the mode, runs the matching Save function, then syncs and
 * unmounts. The Save functions mostly keep going past a failed step and collect a single overall
 * result. A rescue visit also powers the machine off during the unmount step. OnHide restores the
 * interface mode and deletes the DXF files left at the program root.
 */
#include "screens/transfer/USBLogCopy.h"

#include <unistd.h>

#include <cstdio>

#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/MessageBox.h"
#include "motion/MicroComm.h"
#include "mrlib/Crypt.h"
#include "mrlib/SafeName.h"
#include "mrlib/filesystem.h"
#include "mrlib/mrlib.h"
#include "mrlib/paths.h"
#include "mrlib/process.h"
#include "mrlib/safefile.h"

namespace fs = mrlib::filesystem;
using gui::widgets::Button;

namespace {

// Maps each mode to its help sub-page and title; NoMode has no row, so its title and sub-page stay
// as they were.
struct ModeText {
  USBLogCopy::Mode mode;
  const char* name;  // the help sub-page
  const char* title;
};

const ModeText kCopyModes[] = {
    {USBLogCopy::Rescue, "Rescue", "Copy System Files to the USB Drive"},
    {USBLogCopy::Archive, "Archive", "Archive Libraries onto USB Drive"},
    {USBLogCopy::Screenshots, "Screenshots", "Copy Screenshots to the USB Drive"},
    {USBLogCopy::ShareQuilt, "ShareQuilt", "Save Quilt to the USB Drive"},
    {USBLogCopy::Recorded, "Recorded", "Save DXF file to the USB Drive"},
    {USBLogCopy::Log, "Log", "Copy Log Files to the USB Drive"},
    {USBLogCopy::Help, "Help", "Copy System Info to the USB Drive"},
    {USBLogCopy::Debug, "Debug", "Copy Debug File to the USB Drive"},
};

const char kTransferError[] = "File Transfer Error";
const int kPollMs = 45;
const int kShutdownWaitMs = 3000;


bool Run(const std::vector<std::string>& argv) { return mrlib::runprocess(argv).status == 0; }

// tar of those paths that exist: tar fails on a missing one, and the machine
// files (X logs, the mouse driver's settings) are not on every model.
bool TarExisting(const std::string& archive, const std::vector<std::string>& paths) {
  // "czvf" creates a gzip-compressed archive with verbose listing, written to `archive`.
  std::vector<std::string> argv = {"/bin/tar", "czvf", archive};
  for (const std::string& path : paths)
    if (fs::exists(path)) argv.push_back(path);
  // Needs at least one existing path beyond the three fixed arguments; with none, tar is not run
  // and the result is false.
  return argv.size() > 3 && Run(argv);
}

// A fresh copy of the kernel log in the program's log folder.
bool SaveKernelLog() {
  // Fails if dmesg exits non-zero or if its output cannot be written to log/dmesg.log.
  const mrlib::ProcessResult dmesg = mrlib::runprocess({"/bin/dmesg"});
  return dmesg.status == 0 && mrlib::writefilesafely(mrlib::ProgramFile("log/dmesg.log"), dmesg.output) == 0;
}

// The folder made afresh: whatever was there is removed first.
bool FreshFolder(const std::string& folder) {
  fs::remove_all(folder, true);
  // Removing first means nothing from an earlier copy is left in the folder.
  return fs::create_directory(folder) == 0;
}

bool CopyInto(const std::string& from, const std::string& folder) {
  // The copy keeps the source's leaf name inside `folder`.
  return fs::copy_file(from, folder + "/" + fs::leaf(from)) == 0;
}

}  // namespace

USBLogCopy::USBLogCopy() : UsbTransferScreen("USBLogCopy", Window, "Copy Log files to the USB Drive") {}

// A "rescue" argument wins over every mode; the four special interface modes come next; only then
// "logs", "help" and "debug". So ArchiveMode with "logs" gives Archive.
USBLogCopy::Mode USBLogCopy::ChosenMode() const {
  const std::string first = screenargs.empty() ? "" : screenargs[0];
  if (first == "rescue") return Rescue;
  switch (Glob::ifmgr->currentmode) {
    case ArchiveMode:
      return Archive;
    case SaveScreenshotsMode:
      return Screenshots;
    case ShareQuiltMode:
      return ShareQuilt;
    case RecordMode:
      return Recorded;
    default:
      break;
  }
  if (first == "logs") return Log;
  if (first == "help") return Help;
  if (first == "debug") return Debug;
  return NoMode;
}

bool USBLogCopy::OnShow(bool) {
  if (Glob::micro) Glob::micro->BeepOff();
  const Mode mode = ChosenMode();
  for (const ModeText& m : kCopyModes) {
    if (m.mode != mode) continue;
    SetTextWidget("USBLogCopy.title.label", m.title, false);
    subscreen = m.name;
  }
  // Reset so that each rescue visit asks for power-off once.
  poweroffasked = false;
  StartVisit("Waiting for USB Drive...");
  return true;
}

void USBLogCopy::DoWork() {
  bool ok = true;
  switch (ChosenMode()) {
    case Rescue:
      ok = SaveRescue();
      break;
    case Archive:
      ok = SaveArchives();
      break;
    case Screenshots:
      ok = SaveScreenshots();
      break;
    case ShareQuilt:
    case Recorded:
      ok = SaveSharedFile();
      break;
    case Log:
      ok = SaveLogs();
      break;
    case Help:
      ok = SaveHelp();
      break;
    case Debug:
      ok = SaveDebug();
      break;
    case NoMode:
      break;
  }
  AddLine("Completing Transfer...");
  sync();
  usbloadmode = Unmount;
  AddLine(ok ? "File Transfer(s) complete." : kTransferError);
  SetInstructions("File copy is complete, please wait...", true);
}

bool USBLogCopy::SaveRescue() {
  AddLine("Saving System Files...");
  bool ok = true;
  std::vector<std::string> members;
  for (const libraryexport::Library& library : libraryexport::kLibraries) {
    const std::string archive = mrlib::UsbDriveFile(std::string(library.folder) + ".tar.gz");
    fs::remove(archive);
    // Run is evaluated before `ok`, so each library is still archived after an earlier one failed;
    // `ok && Run(...)` would skip the rest.
    ok = Run(libraryexport::ArchiveCommand(library.folder, archive)) && ok;
    // Added even if archiving failed; TarExisting leaves out members that do not exist.
    members.push_back(archive);
  }
  const std::string logs = mrlib::UsbDriveFile("logs.tar.gz");
  fs::remove(logs);
  ok = TarExisting(logs, {mrlib::ProgramFile("log/"), mrlib::ProgramFile("conf/")}) && ok;
  ok = SaveKernelLog() && ok;
  // The machine files are not on every model; the missing ones are dropped when the outer archive
  // is built.
  members.insert(members.end(), {logs, mrlib::SystemPath("/var/log/Xorg.0.log"),
                                 mrlib::SystemPath("/var/log/Xorg.0.log.old"),
                                 mrlib::SystemPath("/root/mousedrv/mousedriver.conf")});
  const std::string rescue = mrlib::UsbDriveFile("rescue.tar.gz");
  fs::remove(rescue);
  if (TarExisting(rescue, members)) {
    // The rescue archive is enciphered in place with the package key; failure marks the run as
    // failed but keeps going.
    mrlib::Crypt crypt(Glob::app->PackageKey());
    if (crypt.encryptfile(rescue, 0, "ENCTEST", true) != 0) {
      AddLine("Unable to encipher the rescue archive.");
      ok = false;
    }
  } else {
    ok = false;
  }
  return Run({"/bin/sync"}) && ok;
}

// Shows a cancellable progress box, starts the command in the background and refreshes the box
// every 45 ms until it ends; the result is the process's exit status.
bool USBLogCopy::RunUnderProgress(const std::string& text, const std::vector<std::string>& argv) {
  AddLine(text);
  Glob::ifmgr->ShowProgress(text, 500, -1, "Cancel", true);
  Glob::app->BackgroundProcess(argv);
  while (Glob::app->IsProcessStillRunning(true)) {
    Glob::ifmgr->UpdateProgress();
    mrlib::sleepms(kPollMs);
  }
  Glob::ifmgr->HideProgress(true);
  return Glob::app->procstatus == 0;
}

bool USBLogCopy::SaveArchives() {
  bool ok = true;
  for (const libraryexport::Library& library : libraryexport::kLibraries) {
    const std::string archive = mrlib::UsbDriveFile(std::string(library.folder) + ".tar.gz");
    fs::remove(archive);
    ok = RunUnderProgress("Transferring " + std::string(library.folder) + "...",
                          libraryexport::ArchiveCommand(library.folder, archive)) &&
         ok;
  }
  // The final sync runs under the same progress box, and its result joins the libraries'.
  return RunUnderProgress("Completing process...", {"/bin/sync"}) && ok;
}

bool USBLogCopy::SaveScreenshots() {
  const std::string shots = mrlib::ProgramFile("screenshots");
  // No screenshots folder counts as success, with nothing copied.
  if (!fs::exists(shots)) {
    AddLine("No screenshots found.");
    return true;
  }
  AddLine("Transferring compressed screenshots...");
  const std::string archive = mrlib::UsbDriveFile("screenshots.tar.gz");
  fs::remove(archive);
  std::vector<std::string> files;
  for (const std::string& file : fs::listdir(shots, true, false))
    if (!fs::is_directory(file)) files.push_back(file);
  std::vector<std::string> argv = {"/bin/tar", "czvf", archive};
  argv.insert(argv.end(), files.begin(), files.end());
  // An empty folder makes the archive step fail, so nothing is forgotten afterwards.
  bool ok = !files.empty() && Run(argv);

  const std::string folder = mrlib::UsbDriveFile("screenshots");
  // Both the compressed archive and the loose copies go to the drive, and `ok` covers both before
  // ForgetScreenshots may run.
  ok = FreshFolder(folder) && ok;
  AddLine("Transferring individual screenshots...");
  for (const std::string& file : files) ok = CopyInto(file, folder) && ok;
  // The pictures leave the machine only once they are safely on the drive.
  if (ok) ForgetScreenshots();
  return ok;
}

// Deletes the stored screenshots, restarts numbering at 1, hides the number and turns screenshot
// taking off, then redraws.
void USBLogCopy::ForgetScreenshots() {
  fs::remove_all(mrlib::ProgramFile("screenshots/"), true);
  Glob::app->snapfileno = 1;
  Glob::app->showsnapno = false;
  Glob::app->screenshotenabled = false;
  RedrawView();
}

bool USBLogCopy::SaveSharedFile() {
  // The name is taken out of the shared store before it is checked, so a rejected name is not
  // offered again.
  const std::string name = Glob::ifmgr->GetAll("filename");
  const bool quilt = Glob::ifmgr->GetAll("savemode") == "quilt";
  const std::string folder = quilt ? "quilts" : "patterns";
  AddLine("Saving " + name + " to the \"" + folder + "\" directory...");
  Glob::ifmgr->RemoveAll("filename");
  // Only a plain file name: the copy never reads outside tmp/ or the root.
  if (name.empty() || mrlib::safefilename(name) != name) return false;
  // Quilts are read from tmp/, patterns from the program root.
  const std::string source = quilt ? mrlib::ProgramFile("tmp/" + name) : mrlib::ProgramFile(name);
  if (!fs::exists(mrlib::UsbDriveFile(folder))) fs::create_directory(mrlib::UsbDriveFile(folder));
  if (CopyInto(source, mrlib::UsbDriveFile(folder))) return true;
  AddLine("File write error, USB disk may be full.");
  return false;
}

bool USBLogCopy::SaveLogs() {
  printf("Saving Logs...\n");
  AddLine("Transferring logs...");
  bool ok = SaveKernelLog();
  const std::string archive = mrlib::UsbDriveFile("logs.tar.gz");
  fs::remove(archive);
  // Both results must be true; the kernel log is saved first so the log folder archived next holds
  // the fresh copy.
  return TarExisting(archive, {mrlib::ProgramFile("log/"), mrlib::ProgramFile("conf/"), mrlib::SystemPath("/var/log/Xorg.0.log"),
                               mrlib::SystemPath("/var/log/Xorg.0.log.old"),
                               mrlib::SystemPath("/root/mousedrv/mousedriver.conf")}) &&
         ok;
}

bool USBLogCopy::SaveHelp() {
  printf("Saving Help Files...\n");
  AddLine("Transferring help files...");
  const std::string help = mrlib::UsbDriveFile("help");
  bool ok = FreshFolder(help);
  for (const std::string& file : fs::listdir(mrlib::ProgramFile("data/help/"), true, false))
    if (file.size() > 5 && file.compare(file.size() - 5, 5, ".help") == 0) ok = CopyInto(file, help) && ok;
  fflush(stdout);
  printf("Saving Library Info...\n");
  AddLine("Transferring library directory...");
  const std::string libraries = mrlib::UsbDriveFile("libraries");
  ok = FreshFolder(libraries) && ok;
  const char* const lines[] = {"Pattern Library...", "Block Library...", "Quilt Library..."};
  // Writes a listing for each of the first three library entries, each under its own progress
  // line.
  for (int i = 0; i < 3; ++i) {
    const libraryexport::Library& library = libraryexport::kLibraries[i];
    AddLine(lines[i]);
    const std::string text = libraryexport::Listing(mrlib::ProgramFile("userdata/") + library.folder, library.heading);
    ok = mrlib::writefilesafely(libraries + "/" + library.listing, text) == 0 && ok;
  }
  return ok;
}

bool USBLogCopy::SaveDebug() {
  printf("Saving Debug File...\n");
  AddLine("Transferring debug file...");
  // Succeeds only when copy_file returns 0; a missing debug archive fails the run.
  return fs::copy_file(mrlib::ProgramFile("userdata/debug.tar.gz"), mrlib::UsbDriveFile("debug.tar.gz")) == 0;
}

void USBLogCopy::WaitUntilUnmountedStep() {
  // On a rescue visit the power-off is requested once, then 3 s pass before the normal unmount
  // step continues.
  if (!screenargs.empty() && screenargs[0] == "rescue" && !poweroffasked) {
    poweroffasked = true;
    Glob::ifmgr->ShowMessage("Shutting down...");
    fflush(stdout);
    mrlib::runprocess({"/sbin/shutdown", "-hF", "now"});
    mrlib::sleepms(kShutdownWaitMs);
  }
  UsbTransferScreen::WaitUntilUnmountedStep();
}

bool USBLogCopy::BackClick(Button* but) {
  InterfaceManager& ifmgr = *Glob::ifmgr;
  // Offers to delete screenshots still on the machine before leaving screenshots mode.
  if (ifmgr.currentmode == SaveScreenshotsMode && fs::exists(mrlib::ProgramFile("screenshots"))) {
    const std::string answer = gui::widgets::MessageBox("ClearScreenshots", true)
                                   .Popup("You have unsaved screenshots.", "Do you want to delete them?", "Yes",
                                          "No", "");
    if (answer == "Yes") ForgetScreenshots();
  }
  // A pending "savepat" selection takes precedence over the mode-based exits below and is cleared
  // from the context first.
  if (ifmgr.GetAll("qselectmode") == "savepat") {
    if (ifmgr.curContext) ifmgr.curContext->Remove("qselectmode");
    ifmgr.ShowScreen("SaveQuiltOrPattern");
    return true;
  }
  switch (ifmgr.currentmode) {
    case RecordMode:
    case ShareQuiltMode:
      ifmgr.ShowScreen("SaveQuiltOrPattern");
      break;
    case ArchiveMode:
      ifmgr.ShowScreen("Utilities", "Maintenance");
      break;
    case SaveScreenshotsMode:
      ifmgr.ShowScreen("Utilities");
      break;
    default:
      ifmgr.DefaultBackHandler(but);
  }
  return true;
}

void USBLogCopy::OnHide(bool back) {
  // ArchiveMode survives the hide; every other mode falls back to NormalMode.
  if (Glob::ifmgr->currentmode != ArchiveMode) Glob::ifmgr->currentmode = NormalMode;
  // The save flow writes its DXF drawings atop the root for this screen.
  for (const std::string& file : fs::listdir(mrlib::ProgramRoot(), true, false))
    if (file.size() > 4 && file.compare(file.size() - 4, 4, ".dxf") == 0 && !fs::is_directory(file))
      fs::remove(file);
  // The base hide runs after the cleanup, then the view is redrawn.
  UsbTransferScreen::OnHide(back);
  RedrawView();
}
