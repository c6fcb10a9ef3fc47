/*
 * Checks that the global pointers start null, that the load time is set, and that RestartTimer
 * makes TimerSeconds count from the call.
 */
#include "app/core/Glob.h"

#include <gtest/gtest.h>

namespace {

TEST(GlobTest, PointersStartEmptyAndTheLoadTimeIsSet) {
  EXPECT_FALSE(Glob::app);
  EXPECT_FALSE(Glob::qmgr);
  EXPECT_FALSE(Glob::view);
  EXPECT_FALSE(Glob::ifmgr);
  EXPECT_FALSE(Glob::micro);
  EXPECT_GT(Glob::timer.tv_sec, 0);
  EXPECT_GE(Glob::TimerSeconds(), 0.0);
}

TEST(GlobTest, RestartMeasuresFromNow) {
  timeval earlier = Glob::timer;
  // Moving the start back 100 s makes the elapsed time at least 100 s.
  earlier.tv_sec -= 100;
  Glob::timer = earlier;
  EXPECT_GE(Glob::TimerSeconds(), 100.0);
  Glob::RestartTimer();
  EXPECT_LT(Glob::TimerSeconds(), 100.0);
}

}  // namespace
