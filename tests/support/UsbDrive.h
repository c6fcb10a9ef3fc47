#pragma once
#include <functional>
#include <string>
#include <vector>

#include "TempRoot.h"
#include "app/DideveRid.h"
#include "mrlib/process.h"

namespace testsupport {

// A USB drive for the transfer screens: a throw-away folder entered as
// MARLO_USBDRIVE, and the process runner's test hook answering mount, umount
// and the mount listing as a drive would. tar, gzip, rsync and sync run for
// real (on the throw-away folders); every other command, the power-off
// included, is only recorded.
class UsbDriveStandIn {
 public:
  using Argv = std::vector<std::string>;

  UsbDriveStandIn();
  ~UsbDriveStandIn();
  UsbDriveStandIn(const UsbDriveStandIn&) = delete;
  UsbDriveStandIn& operator=(const UsbDriveStandIn&) = delete;

  // `relative` on the drive.
  std::string Path(const std::string& relative) const { return folder.path + "/" + relative; }
  void Write(const std::string& relative, const std::string& content) const;
  // Takes the drive out: no longer mounted, and its files gone.
  void Pull();
  // The recorded commands whose program is `program` (e.g. "/bin/umount").
  std::vector<Argv> RunsOf(const std::string& program) const;

  bool inserted = true;  // the next mount command mounts it
  bool mounted = false;
  int stuck = 0;         // umount commands that fail before one succeeds
  std::function<void()> onsync;  // called at every sync, before it runs
  std::vector<std::string> realprograms;  // further programs, by path, that run for real
  std::vector<Argv> runs;        // every command, in order, real ones too

 private:
  std::optional<mrlib::ProcessResult> Answer(const Argv& argv);

  TempFolder folder;
  ScopedEnv env;
};

// The free disk space the program sees while it lives, in megabytes; the
// probe can also be a function (to run out of space mid-run).
class ScopedFreeSpace {
 public:
  explicit ScopedFreeSpace(int megs) { DideveRid::freespaceprobe = [megs]() { return megs; }; }
  explicit ScopedFreeSpace(std::function<int()> probe) { DideveRid::freespaceprobe = std::move(probe); }
  ~ScopedFreeSpace() { DideveRid::freespaceprobe = nullptr; }
  ScopedFreeSpace(const ScopedFreeSpace&) = delete;
  ScopedFreeSpace& operator=(const ScopedFreeSpace&) = delete;
};

}  // namespace testsupport
