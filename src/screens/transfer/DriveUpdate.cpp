/*
 * Puts an enciphered update package from the program's folder onto the USB drive. The package is
 * copied into the temporary folder, deciphered there with the stored key, staged under the drive
 * and moved into place. The target is the drive top for drive software and the given base for the
 * design station. AlreadyApplied compares the package with that temporary copy to spot a package
 * already handled, and MirrorData separately copies the program's data folder with rsync through
 * RunAndWait. Kind indexes kLogLines and kTexts, so both tables follow Kind's order.
 */
#include "screens/transfer/DriveUpdate.h"

#include <cstdio>

#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "mrlib/Crypt.h"
#include "mrlib/StagedInstall.h"
#include "mrlib/filesystem.h"
#include "mrlib/mrlib.h"
#include "mrlib/paths.h"

namespace fs = mrlib::filesystem;

namespace driveupdate {

namespace {

// Milliseconds between checks on a running process, each check also updating the progress display.
const int kPollMs = 45;

const char* PackageName(Kind kind) {
  return kind == DriveSoftware ? "dorn.update.tar.gz" : "planboard.update.tar.gz";
}
// The deciphered package; the enciphered copy is this with ".vle" added.
std::string DecipheredFile(Kind kind) { return mrlib::SystemPath(std::string("/tmp/") + PackageName(kind)); }
std::string Copy(Kind kind) { return DecipheredFile(kind) + ".vle"; }

std::string DriveTop() { return mrlib::UsbDrivePath(); }
// Drops trailing slashes: "/a/b//" gives "/a/b". A string of slashes alone gives "", because npos
// + 1 wraps to 0.
std::string BaseWithoutSlash(const std::string& base) { return base.substr(0, base.find_last_not_of('/') + 1); }
std::string Target(Kind kind, const std::string& base) {
  return kind == DriveSoftware ? DriveTop() : BaseWithoutSlash(base);
}

enum Outcome { Deciphered, NotEnciphered, Missing };

// Log lines of applying a package of one kind.
struct LogLines {
  const char* extracting;
  const char* notenciphered;
  const char* missing;
};

// Indexed by Kind, with the drive software entry first.
const LogLines kLogLines[] = {
    {"Extracting the Dorn Update to /root/usbdrive\n", "Dorn Update does not appear to be encrypted, this is not valid.\n",
     "Decryption failed, file does not exist.\n"},
    {"Extracting the Planboard Update to /root/usbdrive\n",
     "Planboard Update does not appear to be encrypted, this is not valid.\n",
     "Decryption failed - file does not exist or /root/usbdrive/DORN.app/Contents/Resources doesn't exist.\n"},
};

const Texts kTexts[] = {
    {"Dorn Update available, applying to your Dorn.", "Updating the Dorn's data directory with rsync...\n",
     "MBDornUpdate", "Dorn software update was successfully", "installed on the Dorn."},
    {"Planboard Update available, applying update.", "Updating the Rud Dorn's data directory with rsync...\n",
     "MBPlanboardUpdate", "Planboard software update was successfully", "installed on the Rud Dorn."},
};

}  // namespace

const Texts& TextsOf(Kind kind) { return kTexts[kind]; }

std::string Package(Kind kind) { return mrlib::ProgramRoot() + "dorn/" + PackageName(kind); }

// Needs the temporary copy left by an earlier Decipher and compare_files returning 0 for it
// against the package.
bool AlreadyApplied(Kind kind) {
  return fs::exists(Copy(kind)) && fs::compare_files(Package(kind), Copy(kind)) == 0;
}

bool SoftwareComplete() {
  return fs::exists(DriveTop() + "/dorn.exe") && fs::exists(DriveTop() + "/DORN.app/Contents/Resources/dorn.exe");
}

// Blocks until the process ends and is true only for exit status 0.
bool RunAndWait(const std::vector<std::string>& argv) {
  Glob::app->BackgroundProcess(argv);
  while (Glob::app->IsProcessStillRunning(true)) {
    Glob::ifmgr->UpdateProgress();
    mrlib::sleepms(kPollMs);
  }
  return Glob::app->procstatus == 0;
}

// An empty base fails without running anything. --del removes files at the target that are not in
// the program's data folder, and Subversion folders are left out.
bool MirrorData(Kind kind, const std::string& base) {
  if (base.empty()) return false;
  // rsync makes only the last folder of the target.
  if (kind == DesignStation && !fs::is_directory(base + "update")) fs::create_directory(base + "update");
  const std::string target = base + (kind == DriveSoftware ? "data/" : "update/data/");
  return RunAndWait({"/usr/bin/rsync", "-a", "--del", "--exclude=*/.svn*", mrlib::ProgramRoot() + "data/", target});
}

namespace {

// The copy of the package in the temporary folder, deciphered beside it.
// Missing also when the folder it unpacks into is not on the drive.
Outcome Decipher(Kind kind, const std::string& base) {
  fs::copy_file(Package(kind), Copy(kind));
  // Removing the earlier deciphered file means a stale one cannot pass the existence check after
  // deciphering.
  fs::remove(DecipheredFile(kind));

  mrlib::Crypt crypt(Glob::app->ReadStr("system.driveupdatekey", mrlib::DefaultDriveUpdateKey));
  // A failed deciphering is reported the same way as a package that is not enciphered at all.
  if (!crypt.isfileencrypted(Copy(kind)) || crypt.decryptfile(Copy(kind), -1, nullptr, false) != 0)
    return NotEnciphered;
  if (!fs::exists(DecipheredFile(kind)) || base.empty() || !fs::is_directory(Target(kind, base))) return Missing;
  return Deciphered;
}

bool Unpack(Kind kind, const std::string& base, std::string* problem) {
  // Staged on the drive itself, so the files move in by renaming and a
  // package that does not unpack whole leaves the drive as it was.
  mrlib::StagedInstall install(DriveTop() + "/.driveupdate");
  if (!install.Stage(DecipheredFile(kind), "", problem)) return false;
  if (!install.MoveIn(Target(kind, base))) {
    *problem = std::string(PackageName(kind)) + " could not be put on the drive.";
    return false;
  }
  return true;
}

}  // namespace

// Prints one log line for each outcome and is true only once the package has moved onto the drive.
bool Apply(Kind kind, const std::string& base) {
  const LogLines& log = kLogLines[kind];
  const Outcome outcome = Decipher(kind, base);
  if (outcome != Deciphered) {
    printf("%s", outcome == NotEnciphered ? log.notenciphered : log.missing);
    return false;
  }
  printf("%s", log.extracting);
  std::string problem;
  if (!Unpack(kind, base, &problem)) {
    printf("%s\n", problem.c_str());
    return false;
  }
  return true;
}

}  // namespace driveupdate
