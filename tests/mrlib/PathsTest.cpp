/*
 * Checks that mrlib's path helpers fall back to fixed machine paths and move to the roots named by
 * MARLO_ROOT, MARLO_USBDRIVE and MARLO_SYSROOT when those are set. ScopedEnv sets or clears one
 * variable for the test's scope and restores the earlier state on destruction.
 */
#include "mrlib/paths.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old, had_ = true;
    // A null value means the variable is unset for the scope.
    if (value) setenv(name, value, 1); else unsetenv(name);
  }
  ~ScopedEnv() {
    if (had_) setenv(name_, old_.c_str(), 1); else unsetenv(name_);
  }
 private:
  // Only the pointer is kept, so the name must outlive the object; the tests pass string literals.
  const char* name_;
  std::string old_;
  bool had_ = false;
};

TEST(Paths, DefaultsAreTheMachinePaths) {
  ScopedEnv root("MARLO_ROOT", nullptr), usb("MARLO_USBDRIVE", nullptr), sys("MARLO_SYSROOT", nullptr);
  EXPECT_EQ(mrlib::ProgramRoot(), "/root/marlo/");
  EXPECT_EQ(mrlib::UsbDrivePath(), "/root/usbdrive");
  EXPECT_EQ(mrlib::SystemPath("/sys/class/power_supply"), "/sys/class/power_supply");
}

TEST(Paths, EnvironmentMovesTheRoots) {
  ScopedEnv root("MARLO_ROOT", "/tmp/r"), usb("MARLO_USBDRIVE", "/tmp/u"), sys("MARLO_SYSROOT", "/tmp/s/");
  // ProgramRoot adds a trailing slash to "/tmp/r".
  EXPECT_EQ(mrlib::ProgramRoot(), "/tmp/r/");
  EXPECT_EQ(mrlib::UsbDrivePath(), "/tmp/u");
  // The sysroot's trailing slash and the path's leading slash join as one: "/tmp/s/" plus
  // "/etc/vl/hwver" gives "/tmp/s/etc/vl/hwver".
  EXPECT_EQ(mrlib::SystemPath("/etc/vl/hwver"), "/tmp/s/etc/vl/hwver");
}

}  // namespace
