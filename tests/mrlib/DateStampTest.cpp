/*
 * Checks that DateStamp writes a time as month-day-year after a leading blank, then the hour
 * padded to two places with a blank and the minute padded with a zero.
 */
#include "mrlib/DateStamp.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::tm At(int year, int month, int day, int hour, int minute) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  return t;
}

TEST(DateStampTest, HourPaddedWithABlankAndMinuteWithAZero) {
  EXPECT_EQ(mrlib::DateStamp(At(2024, 3, 5, 9, 7)), " 3-5-2024  9h 07m");
  EXPECT_EQ(mrlib::DateStamp(At(2026, 12, 31, 14, 5)), " 12-31-2026 14h 05m");
  EXPECT_EQ(mrlib::DateStamp(At(2025, 1, 1, 0, 0)), " 1-1-2025  0h 00m");
}

}  // namespace
