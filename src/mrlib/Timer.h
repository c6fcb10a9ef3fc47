#pragma once
// Stopwatch for pacing loops, time-outs and running-time log lines.
//
// It reads the monotonic clock, never the wall clock: setting the system date
// (the date screen, a clock sync) must neither trip nor defeat a time limit.

#include <sys/time.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>

namespace mrlib {

class Timer {
 public:
  Timer() { start(); }

  void start() { tv = now(); }

  // Milliseconds since the start; the timer then starts again.
  uint64_t reset() {
    uint64_t elapsed = curms();
    start();
    return elapsed;
  }

  // Microseconds since the start.
  uint64_t raw() const {
    const timeval t = now();
    return uint64_t((int64_t(t.tv_sec) - tv.tv_sec) * 1000000 + (int64_t(t.tv_usec) - tv.tv_usec));
  }

  uint64_t curms() const { return raw() / 1000; }

  double curseconds() const { return raw() / 1000000.0; }

  // Waits in 1 ms steps until ms milliseconds have passed since the start.
  // True when that moment had already gone by (the pass overran its plan).
  bool sleepuntilms(uint64_t ms) const {
    if (curms() > ms) return true;
    while (curms() < ms) ::usleep(1000);
    return false;
  }

  // Start time on the monotonic clock, in seconds and microseconds.
  timeval tv;

 private:
  static timeval now() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    timeval t;
    t.tv_sec = ts.tv_sec;
    t.tv_usec = ts.tv_nsec / 1000;
    return t;
  }
};

}  // namespace mrlib
