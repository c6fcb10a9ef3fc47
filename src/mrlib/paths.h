#pragma once
#include <string>

namespace mrlib {

// Where the program's own tree lives: "/root/marlo/" unless MARLO_ROOT moves
// it (a developer's run, tests). Always ends in '/'.
std::string ProgramRoot();
// The operator's libraries and settings: "userdata/" under the program root.
std::string UserDataPath();

// Mount point of the USB drive: "/root/usbdrive" unless MARLO_USBDRIVE moves it.
std::string UsbDrivePath();
// True when MARLO_USBFOLDER is 1: the drive is that folder itself, always
// inserted, mounted and unmounted without a device (a developer's run).
bool UsbDriveIsFolder();

// `relative` under the program root, and under the USB drive's mount point.
std::string ProgramFile(const std::string& relative);
std::string UsbDriveFile(const std::string& relative);

// Where screenshots are saved: "screenshots" under the program root, without
// a final '/'.
std::string ScreenshotFolder();

// An absolute path of the running system (/sys, /proc, /etc, /dev) as seen
// under MARLO_SYSROOT, so tests can lay out files the machine lacks. Without
// the variable the path is returned unchanged.
std::string SystemPath(const std::string& absolutepath);

}  // namespace mrlib
