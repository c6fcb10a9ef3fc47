#pragma once
// The date and time appended to the names of dated copies, such as the
// backups of the work-in-progress quilt: " 3-5-2024  9h 07m" is 9:07 on the
// 5th of March 2024 (month, day, year, the hour padded with a blank, the
// minute with a zero). The leading blank separates it from the name.

#include <ctime>
#include <string>

namespace mrlib {

std::string DateStamp(const std::tm& localtime);

// The stamp of the current local time.
std::string DateStampNow();

}  // namespace mrlib
