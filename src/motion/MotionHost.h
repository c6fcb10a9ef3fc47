#pragma once
#include <sys/time.h>

#include <cstdio>
#include <string>

// The stitching and project time counters that starting and stopping the
// machine keep (monotonic clock readings and accumulated seconds).
struct StitchClock {
  timeval st0{}, st{}, pt0{}, pt{};
  double stitchtime0 = 0, projecttime0 = 0;

  static timeval Now();
  static double Seconds(const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; }
};

// What the motion link needs of the program around it: the hardware model,
// the shut-down state, the View's status line, blocking message boxes and
// the time counters. The application installs its own; this base is the
// headless stand-in for tools and tests (model 0, never shutting down,
// messages only logged).
class MotionHost {
 public:
  virtual ~MotionHost() = default;

  virtual int HardwareModel() const { return 0; }
  virtual bool ShuttingDown() const { return false; }
  // The link's status text on the View (its debug string), redrawn at once.
  virtual void ShowLinkStatus(const std::string& text) {}
  // A message box placed low on the display; blocks until the button is pressed.
  virtual void ShowMessage(const std::string& boxname, const std::string& line1,
                           const std::string& line2, const std::string& button) {
    printf("%s: %s %s\n", boxname.c_str(), line1.c_str(), line2.c_str());
  }
  virtual StitchClock& Clock() { return clock; }

 private:
  StitchClock clock;
};
