// The synchronisation screen's frame: the drive step with its preparation,
// the unmount steps, leaving, and the catalog case check.
#include "screens/transfer/Synchronize.h"

#include <cstdio>

#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/MessageBox.h"
#include "mrlib/filesystem.h"
#include "mrlib/mrlib.h"
#include "mrlib/paths.h"
#include "screens/transfer/DriveUpdate.h"

namespace fs = mrlib::filesystem;

namespace {

// Each name fits the width of 9 with its terminator; "patterns" uses all nine.
const char kSynchronizedLibraries[][9] = {"patterns", "blocks", "quilts"};

// `path` with ".N" added, N the first number from `from` up that names
// nothing yet.
std::string FirstFree(const std::string& path, int from) {
  // Example: with "x.1" taken and "x.2" free, FirstFree("x", 1) returns "x.2".
  int n = from;
  while (fs::exists(path + "." + std::to_string(n))) ++n;
  return path + "." + std::to_string(n);
}

}  // namespace

Synchronize::Synchronize() : UsbTransferScreen("Synchronize", Window, "Synchronize VL and Dorn") {}

void Synchronize::CreateScreen() {
  UsbTransferScreen::CreateScreen();
  win->DeleteChild("Synchronize.help.but");
}

// With no screen argument the mode is "", which PrepareMode treats as plain synchronising.
std::string Synchronize::Mode() const { return screenargs.empty() ? "" : screenargs[0]; }

bool Synchronize::OnShow(bool) {
  // Each visit starts with no answer and empty difference and ignore lists.
  diffselected = NoAnswer;
  diffpats.clear();
  diffquilts.clear();
  diffblocks.clear();
  ignorelist.clear();
  if (Glob::qmgr) {
    // The loop walks a copy, so Remove may change curpats without disturbing the walk.
    const std::vector<PatternManagerPtr> selected = Glob::qmgr->curpats;
    for (const PatternManagerPtr& pattern : selected) Glob::qmgr->Remove(pattern);
  }
  StartVisit("Waiting for Dorn Drive");
  SetInstructions("Insert the Dorn Drive.\n", true);
  return true;
}

bool Synchronize::BackClick(gui::widgets::Button*) {
  diffselected = Abandon;
  SetInstructions("Finalizing Dorn, please wait.", true);
  Glob::ifmgr->ShowScreen("MainMenu");
  return true;
}

void Synchronize::WaitForDriveStep() {
  // Each call while the drive is unmounted is one try: it flashes, asks for a mount, waits 250 ms
  // and returns for the next call.
  flash = false;
  if (!Glob::app->IsUSBMounted()) {
    flash = true;
    RedrawView();
    Glob::app->MountUSB();
    mrlib::sleepms(250);
    return;
  }
  RedrawView();
  ShowWidget(kBackButton, true);
  const std::string base = Glob::app->DetermineDornBaseDir();
  // An empty base folder means the drive lacks the data layout; no mirror or update is tried, and
  // the visit goes straight to Unmount.
  if (base.empty()) {
    AddLine("This is not a Dorn, cannot complete operation.");
    usbloadmode = Unmount;
    return;
  }
  AddLine("Detected Dorn.\n");
  CheckVLDirsForCaseMismatch();
  printf("%s", driveupdate::TextsOf(driveupdate::DriveSoftware).mirroring);
  // A failed mirror is only logged; the drive software update and the chosen mode still run.
  if (!driveupdate::MirrorData(driveupdate::DriveSoftware, base))
    printf("There was an error while executing rsync to sync the Dorn's data directory.\n");
  printf("Data directory updated.\n");
  UpdateDriveSoftware(base);
  PrepareMode();
}

void Synchronize::UpdateDriveSoftware(const std::string& base) {
  const driveupdate::Kind kind = driveupdate::DriveSoftware;
  // Nothing happens unless the controller holds the package and that same package has not already
  // been applied.
  if (!fs::exists(driveupdate::Package(kind)) || driveupdate::AlreadyApplied(kind)) return;
  printf("Dorn update file exists\n");
  if (!driveupdate::Apply(kind, base)) return;
  const driveupdate::Texts& texts = driveupdate::TextsOf(kind);
  gui::widgets::MessageBox(texts.box, true).Popup(texts.done1, texts.done2, "OK", "", "");
  AddLine(std::string(texts.done1) + " " + texts.done2);
}

void Synchronize::PrepareMode() {
  // Setting Work here moves the visit on to the synchronising step for the chosen mode.
  usbloadmode = Work;
  const std::string mode = Mode();
  HideWidget(kBackButton, true);
  if (mode == "VLToDORN") {
    SetInstructions("Loading data from VL to Dorn, please wait.", true);
    AddLine("Cleaning Dorn drive, preparing for sync.");
  } else if (mode == "DORNToVL") {
    SetInstructions("Loading data from Dorn to VL, please wait.", true);
    AddLine("Cleaning VL drive, preparing for sync.");
  } else {
    SetInstructions("Synchronizing data, please wait.", true);
  }
}

void Synchronize::WaitUntilUnmountedStep() {
  // Each call while mounted asks for one unmount and returns; the prompt appears only on a later
  // call that finds the drive gone.
  if (Glob::app->IsUSBMounted()) {
    Glob::app->UnmountUSB();
    return;
  }
  ShowWidget(kBackButton, true);
  usbloadmode = RemovePrompt;
  SetInstructions("Remove the Dorn and touch Back.", true);
}

void Synchronize::CheckVLDirsForCaseMismatch() {
  gui::widgets::MessageBox box("DirMulticase", false);
  printf("CheckVLDirs()\n");
  SetInstructions("Synchronizing data, please wait.", true);
  HideWidget(kBackButton, true);
  // This length strips the user-data prefix from paths in the log lines, so only the library and
  // catalog part is shown.
  const size_t userdata = mrlib::UserDataPath().size();
  for (const std::string library : kSynchronizedLibraries) {
    const std::string folder = mrlib::UserDataPath() + library + "/";
    if (!fs::is_directory(folder)) {
      printf("CheckVLDirs() Invalid dir: %s\n", folder.c_str());
      continue;
    }
    std::vector<std::string> dirs = fs::listdir(folder, true, false);
    // Every pair j < k is compared by lowercased leaf, so "Roses" and "roses" match, and each
    // comparison keeps the progress box alive.
    for (size_t j = 0; j < dirs.size(); ++j) {
      printf("CheckVLDirs() dirs[%zu]: %s\n", j, dirs[j].c_str());
      for (size_t k = j + 1; k < dirs.size(); ++k) {
        Glob::ifmgr->UpdateProgress();
        if (mrlib::tolower(fs::leaf(dirs[j])) != mrlib::tolower(fs::leaf(dirs[k]))) continue;
        printf("Found multicase: %s  %s\n", dirs[j].c_str(), dirs[k].c_str());
        // The first names free: an earlier ".1" catalog is not replaced.
        const std::string newj = FirstFree(dirs[j], 1);
        // Starting k at 2 gives the pair new names that differ after lowercasing. With nothing
        // numbered yet, "Roses" and "roses" become "Roses.1" and "roses.2".
        const std::string newk = FirstFree(dirs[k], 2);
        AddLine("Case mismatch " + dirs[j].substr(userdata) + " - " + dirs[k].substr(userdata));
        AddLine("Renamed to " + newj.substr(userdata) + " - " + newk.substr(userdata));
        box.Popup("Case mismatch in catalog names.", "Catalogs renamed.", "Continue", "", "");
        mrlib::sleepms(3000);
        // A list entry takes its new name only when the rename worked, so later comparisons use
        // the name actually on disk.
        if (fs::rename(dirs[j], newj) == 0) dirs[j] = newj;
        if (fs::rename(dirs[k], newk) == 0) dirs[k] = newk;
      }
    }
  }
}
