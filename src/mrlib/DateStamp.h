#pragma once
// The date suffix of dated backup names, shared by every screen that makes
// them: a quilt "Star" backed up on 5 March 2024 at 9:07 becomes
// "Star" + datestamp(...) + ".vlq" = "Star 3-5-2024  9h 07m.vlq".

#include <ctime>
#include <string>

namespace mrlib {

// " month-day-year hourh minutem": month and day without padding, the hour
// padded with a blank to two places, the minute with a zero.
std::string datestamp(const std::tm& local);

// The stamp of a moment in local time.
std::string datestamp(std::time_t when);

}  // namespace mrlib
