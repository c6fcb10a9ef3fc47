#pragma once
#include <string>

#include "motion/MotionHost.h"

// The two lines of the timer box: the project time (frozen at its stored
// value while paused, else running up to clock.pt) and the stitching time
// with its share of the project time, and the stitching time alone.
struct TimerLines {
  std::string project;
  std::string stitching;
  std::string stitchingtime;
};
TimerLines FormatTimers(const StitchClock& clock, bool projectpause);
