/*
 * Builds the program's paths from environment variables, each falling back to a fixed default when
 * unset or empty.
 */
#include "mrlib/paths.h"

#include <cstdlib>

namespace mrlib {

namespace {

std::string FromEnvironment(const char* name, const std::string& fallback) {
  const char* value = std::getenv(name);
  return (value && *value) ? std::string(value) : fallback;
}

}  // namespace

std::string ProgramRoot() {
  std::string root = FromEnvironment("MARLO_ROOT", "/root/marlo/");
  // The root is never empty here, so back() is safe; "/opt/m" becomes "/opt/m/".
  if (root.back() != '/') root += '/';
  return root;
}

std::string UserDataPath() { return ProgramRoot() + "userdata/"; }

std::string UsbDrivePath() { return FromEnvironment("MARLO_USBDRIVE", "/root/usbdrive"); }

bool UsbDriveIsFolder() { return FromEnvironment("MARLO_USBFOLDER", "") == "1"; }

std::string ProgramFile(const std::string& relative) { return ProgramRoot() + relative; }

std::string UsbDriveFile(const std::string& relative) { return UsbDrivePath() + "/" + relative; }

std::string ScreenshotFolder() { return ProgramFile("screenshots"); }

std::string SystemPath(const std::string& absolutepath) {
  std::string sysroot = FromEnvironment("MARLO_SYSROOT", "");
  while (!sysroot.empty() && sysroot.back() == '/') sysroot.pop_back();
  return sysroot + absolutepath;
}

}  // namespace mrlib
