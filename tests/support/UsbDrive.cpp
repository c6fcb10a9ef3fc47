/*
 * Records every command the process runner starts and answers mount, umount and the mount listing
 * from the inserted, mounted and stuck fields, while programs counted as real get no result and so
 * run. The constructor hooks Answer into the runner and the destructor unhooks it, so the object
 * must outlive every command it answers.
 */
#include "UsbDrive.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace testsupport {

namespace {

// Only the file name counts, so "/bin/tar" and "tar" both match.
bool RunsForReal(const std::string& program) {
  const std::string base = std::filesystem::path(program).filename();
  return base == "tar" || base == "gzip" || base == "rsync" || base == "sync";
}

}  // namespace

UsbDriveStandIn::UsbDriveStandIn() : folder("marlo-usb"), env("MARLO_USBDRIVE", folder.path) {
  // The lambda keeps this, which is why copying is deleted.
  mrlib::setprocesshandler([this](const Argv& argv) { return Answer(argv); });
}

UsbDriveStandIn::~UsbDriveStandIn() { mrlib::setprocesshandler(nullptr); }

void UsbDriveStandIn::Write(const std::string& relative, const std::string& content) const {
  std::filesystem::create_directories(std::filesystem::path(Path(relative)).parent_path());
  std::ofstream(Path(relative), std::ios::binary) << content;
}

void UsbDriveStandIn::Pull() {
  inserted = mounted = false;
  // The folder itself stays, so MARLO_USBDRIVE keeps naming an existing directory.
  for (const auto& entry : std::filesystem::directory_iterator(folder.path)) std::filesystem::remove_all(entry);
}

std::vector<UsbDriveStandIn::Argv> UsbDriveStandIn::RunsOf(const std::string& program) const {
  std::vector<Argv> found;
  for (const Argv& argv : runs)
    if (argv[0] == program) found.push_back(argv);
  return found;
}

std::optional<mrlib::ProcessResult> UsbDriveStandIn::Answer(const Argv& argv) {
  runs.push_back(argv);
  const std::string& program = argv[0];
  if (RunsForReal(program) || std::count(realprograms.begin(), realprograms.end(), program) > 0) {
    // Returning no result lets the runner start the real program; onsync fires first, so it sees
    // the state before the sync.
    if (std::filesystem::path(program).filename() == "sync" && onsync) onsync();
    return std::nullopt;
  }
  if (program == "/bin/mount" && argv.size() == 1) {
    if (!mounted) return mrlib::ProcessResult{0, "proc on /proc type proc (rw)\n"};
    // The partition the program looks for, wherever the system root lies now.
    const std::string device = DideveRid::UsbPartition(DideveRid::hwver);
    return mrlib::ProcessResult{0, device + " on " + folder.path + " type vfat (rw)\n"};
  }
  if (program == "/bin/mount") {
    mounted = inserted;
    return mrlib::ProcessResult{mounted ? 0 : 32, ""};
  }
  if (program == "/bin/umount") {
    // With stuck at 2, two umounts of a mounted drive fail with 32 and the third succeeds; an
    // unmounted drive never uses up stuck.
    if (mounted && stuck > 0) {
      stuck--;
      return mrlib::ProcessResult{32, ""};
    }
    mounted = false;
    return mrlib::ProcessResult{0, ""};
  }
  return mrlib::ProcessResult{0, ""};
}

}  // namespace testsupport
