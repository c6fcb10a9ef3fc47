// The USB drive on its fixed mount point, and the one background command
// whose output the screens' work loops poll.
#include <cstdio>
#include <sstream>

#include "app/DideveRid.h"
#include "mrlib/Timer.h"
#include "mrlib/filesystem.h"
#include "mrlib/mrlib.h"
#include "mrlib/paths.h"

namespace fs = mrlib::filesystem;

namespace {

// Retries after the first plain unmount, 250 ms apart. From retry index 11 on the unmount is
// forced, so 9 of the 20 retries use -f.
const int kUnmountRetries = 20;
const int kFirstForcedRetry = 11;
const int kBackgroundWaitMs = 30000;

}  // namespace

// Models not listed, including Unknown and any number above the enum, fall to /dev/sdb1. The
// chosen path goes through mrlib::SystemPath.
std::string DideveRid::UsbPartition(int model) {
  switch (model) {
    case Zrt150:
    case EightHundred:
    case Surface3:
    case MSSurfaceGo:
      return mrlib::SystemPath("/dev/sda1");
    case VLPad:
    case N2600:
    case MSIWindpad:
      return mrlib::SystemPath("/dev/sdc1");
    default:
      return mrlib::SystemPath("/dev/sdb1");
  }
}

namespace {

// Joins the arguments with single spaces for logs and the background label: {"/bin/umount",
// "/dev/sdb1"} gives "/bin/umount /dev/sdb1", and an empty argv gives "".
std::string CommandText(const std::vector<std::string>& argv) {
  std::string text;
  for (const std::string& arg : argv) text += (text.empty() ? "" : " ") + arg;
  return text;
}

// Runs argv to completion and echoes its output; the exit status is not looked at.
void RunAndLog(const std::vector<std::string>& argv) { printf("%s", mrlib::runprocess(argv).output.c_str()); }

// Starts argv as the one background command, shown in the log as text. While
// another one runs it waits for that one first; after 30 seconds it gives up
// waiting and runs argv to its end instead.
int StartBackground(DideveRid& app, const std::vector<std::string>& argv, const std::string& text) {
  if (app.backgroundproc) {
    printf("SApp::BackgroundProcess('%s') Another background process is running (%s), we only allow one at a "
           "time, waiting for it to complete\n",
           text.c_str(), app.proccmdstr.c_str());
    const mrlib::Timer waited;
    // Each poll through IsProcessStillRunning prints the old command's output. Once that command
    // ends, the poll clears backgroundproc, which lets the loop fall through and start argv.
    while (app.IsProcessStillRunning(true)) {
      if (waited.curms() > kBackgroundWaitMs) {
        printf("SApp::BackgroundProcess('%s') ERROR: We've waited 30 seconds for the existing backgrounded "
               "process to complete, something seems wrong with existing background process, we're going to "
               "just system call what was asked for here, if you are looking at this in a log please analyze "
               "the problem.\n",
               text.c_str());
        // On this path argv runs in the foreground and is not recorded as the background command;
        // the older process stays in backgroundproc.
        if (mrlib::runprocess(argv).status != 0)
          printf("SApp::BackgroundProcess('%s') system call did not return 0.\n", text.c_str());
        return 0;
      }
      mrlib::sleepms(50);
    }
  }
  // The sync command is started without this log line.
  if (text != "/bin/sync") printf("SApp::BackgroundProcess(%s)\n", text.c_str());
  // A program that cannot start ends at the first poll with status -1.
  app.backgroundproc.reset(new mrlib::BackgroundProcess(argv));
  app.proccmdstr = text;
  // Stays -1 until IsProcessStillRunning sees the process end and stores its real exit status.
  app.procstatus = -1;
  return 0;
}

}  // namespace

int DideveRid::MountUSB() {
  // When the USB drive is a plain folder nothing is mounted. A flag stands for the mount, and
  // IsUSBMounted and UnmountUSB read and clear it.
  if (mrlib::UsbDriveIsFolder()) {
    usbfoldermounted = true;
    return 0;
  }
  const std::string device = UsbPartition(hwver);
  printf("SAPP::MountUSB() Attempting to mount: %s\n", device.c_str());
  const std::vector<std::string> argv = {"/bin/mount", device, mrlib::UsbDrivePath()};
  printf("USBMOUNT: %s\n", CommandText(argv).c_str());
  // The mount's outcome is not checked here; IsUSBMounted is what tells it.
  RunAndLog(argv);
  return 0;
}

bool DideveRid::IsUSBMounted() {
  if (mrlib::UsbDriveIsFolder()) return usbfoldermounted && fs::is_directory(mrlib::UsbDrivePath());
  const std::string device = UsbPartition(hwver);
  // Lists the mount table; a negative status counts as not mounted.
  const mrlib::ProcessResult mounts = mrlib::runprocess({"/bin/mount"});
  if (mounts.status < 0) {
    printf("DideveRid::IsUSBMounted() Could start mount process to investigate mounts");
    return false;
  }
  std::istringstream lines(mounts.output);
  // The first word of each line is the mounted device: "/dev/sdb1 on /mnt/usb type vfat" gives
  // "/dev/sdb1". That word is compared whole with this model's partition.
  for (std::string line; std::getline(lines, line);) {
    std::string mounted;
    std::istringstream(line) >> mounted;
    if (mounted == device) return true;
  }
  return false;
}

int DideveRid::UnmountUSB() {
  if (mrlib::UsbDriveIsFolder()) {
    usbfoldermounted = false;
    return 0;
  }
  // With no mount point there is nothing to unmount, so success is reported without running
  // umount.
  if (!fs::exists(mrlib::UsbDrivePath())) return 0;
  const std::string device = UsbPartition(hwver);
  printf("SAPP::UnmountUSB() Attempting to unmount: %s\n", device.c_str());
  mrlib::runprocess({"/bin/umount", device});
  // Success is judged from the mount table, not from umount's status.
  bool mounted = IsUSBMounted();
  for (int i = 0; mounted && i < kUnmountRetries; i++) {
    printf("DideveRid::UnmountUSB() Unmount attempt failed, retry attempt #%d\n", i);
    mrlib::sleepms(250);
    // Retry indices 0 to 10 repeat the plain umount and 11 to 19 force it, with at most 20 × 250
    // ms of waiting in all.
    if (i >= kFirstForcedRetry)
      RunAndLog({"/bin/umount", "-f", device});
    else
      RunAndLog({"/bin/umount", device});
    mounted = IsUSBMounted();
  }
  if (!mounted) return 0;
  printf("DideveRid::UnmountUSB() Failed to unmount USB drive, attempted multiple times.\n");
  // Logs this process's open files before reporting -1.
  LogOpenFiles();
  return -1;
}

std::string DideveRid::DetermineDornBaseDir() {
  const std::string app = mrlib::UsbDrivePath() + "/DORN.app";
  const std::string base = app + "/Contents/Resources/";
  // Returns the Resources folder, with a trailing slash, only when both DORN.app and its userdata
  // folder exist; otherwise returns "".
  if (fs::is_directory(app) && fs::is_directory(base + "userdata")) return base;
  return "";
}

// Runs cmd through /bin/sh -c so shell syntax works. The log label is cmd itself, not the sh argv.
int DideveRid::BackgroundProcess(std::string cmd) { return StartBackground(*this, {"/bin/sh", "-c", cmd}, cmd); }

int DideveRid::BackgroundProcess(const std::vector<std::string>& argv) {
  return StartBackground(*this, argv, CommandText(argv));
}

bool DideveRid::IsProcessStillRunning(bool) {
  if (!backgroundproc) return false;
  std::string output;
  // poll hands back the output produced since the last call and tells whether the process still
  // runs. Each output line is logged under the command's label.
  const bool running = backgroundproc->poll(output);
  for (const std::string& line : mrlib::tokenize(output, '\n'))
    printf("[BGPROC: %s] %s\n", proccmdstr.c_str(), line.c_str());
  if (running) return true;
  // Once the process has finished, its exit status is kept in procstatus, the process is released
  // and the label cleared. The next BackgroundProcess then starts without waiting.
  procstatus = backgroundproc->status();
  backgroundproc.reset();
  if (procstatus == 0)
    printf("[BGPROC: %s] is not running anymore, background process complete.\n", proccmdstr.c_str());
  else
    printf("[BGPROC: %s] failed with exit status %d.\n", proccmdstr.c_str(), procstatus);
  proccmdstr.clear();
  return false;
}
