/*
 * Formats a broken-down time, or an epoch moment first converted to local time, into the dated
 * backup-name suffix.
 */
#include "mrlib/DateStamp.h"

#include <cstdio>

namespace mrlib {

std::string datestamp(const std::tm& local) {
  char stamp[64];
  snprintf(stamp, sizeof stamp, " %d-%d-%4d %2dh %02dm", local.tm_mon + 1, local.tm_mday, local.tm_year + 1900,
           local.tm_hour, local.tm_min);
  return stamp;
}

std::string datestamp(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  return datestamp(local);
}

}  // namespace mrlib
