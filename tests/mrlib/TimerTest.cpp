/*
 * Tests mrlib::Timer, which keeps its start in tv on the monotonic clock. The helpers turn tv into
 * microseconds and shift it into the past, so elapsed times can be checked without waiting. The
 * tests cover the start, copying, long runs, reset and sleepuntilms.
 */
#include "mrlib/Timer.h"

#include <gtest/gtest.h>

namespace {

int64_t MonotonicMicroseconds() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  // Microseconds on the same clock as the timer, with the nanoseconds truncated.
  return int64_t(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

int64_t StartMicroseconds(const mrlib::Timer& timer) { return int64_t(timer.tv.tv_sec) * 1000000 + timer.tv.tv_usec; }

// Moves the start of a timer into the past, as if it had been running that long.
void Backdate(mrlib::Timer& timer, int64_t microseconds) {
  // Working in whole microseconds and splitting again keeps tv_usec below 1000000.
  int64_t start = StartMicroseconds(timer) - microseconds;
  timer.tv.tv_sec = start / 1000000;
  timer.tv.tv_usec = start % 1000000;
}

TEST(Timer, StartsOnTheMonotonicClock) {
  const int64_t before = MonotonicMicroseconds();
  mrlib::Timer timer;
  const int64_t after = MonotonicMicroseconds();
  EXPECT_GE(StartMicroseconds(timer), before);
  EXPECT_LE(StartMicroseconds(timer), after);
}

TEST(Timer, CopyKeepsTheStart) {
  mrlib::Timer timer;
  Backdate(timer, 5000000);
  mrlib::Timer copy = timer;
  EXPECT_EQ(StartMicroseconds(copy), StartMicroseconds(timer));
  EXPECT_GE(copy.curseconds(), 5.0);
}

TEST(Timer, LongRunsDoNotWrap) {
  mrlib::Timer timer;
  // Two hours is 7.2e9 microseconds, beyond the 32-bit unsigned range of 4294967295.
  Backdate(timer, int64_t(7200) * 1000000);
  EXPECT_GE(timer.curseconds(), 7200.0);
  EXPECT_LT(timer.curseconds(), 7300.0);
  EXPECT_GE(timer.curms(), 7200000u);
}

TEST(Timer, ResetReturnsElapsedAndRestarts) {
  mrlib::Timer timer;
  Backdate(timer, 250000);
  const int64_t before = MonotonicMicroseconds();
  // reset returns milliseconds: a 250000 µs backdate gives at least 250.
  EXPECT_GE(timer.reset(), 250u);
  EXPECT_GE(StartMicroseconds(timer), before);
}

TEST(Timer, SleepUntilReportsAMissedDeadlineAtOnce) {
  mrlib::Timer timer;
  Backdate(timer, 60000);
  const int64_t before = StartMicroseconds(timer);
  // True means the deadline had already passed: 60 ms had elapsed against a 50 ms deadline.
  EXPECT_TRUE(timer.sleepuntilms(50));
  EXPECT_EQ(StartMicroseconds(timer), before) << "waiting must not restart the timer";
}

TEST(Timer, SleepUntilWaitsForTheDeadline) {
  mrlib::Timer timer;
  // False means it had to wait for the deadline.
  EXPECT_FALSE(timer.sleepuntilms(5));
  EXPECT_GE(timer.curms(), 5u);
}

}  // namespace
