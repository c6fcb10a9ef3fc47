/*
 * Prints a point to standard output, labelled when a name is given, and formats it to four
 * decimals for ToStr.
 */
#include "entities/Point.h"

#include <cstdio>

namespace entities {

void Point::Print(const std::string& name) const {
  if (name.empty())
    printf("Point[%f,%f]\n", x, y);
  else
    printf("Point(%s)[%f,%f]\n", name.c_str(), x, y);
}

std::string Point::ToStr() const {
  char buf[96];
  snprintf(buf, sizeof buf, "[%0.4f,%0.4f]", x, y);
  return buf;
}

} // namespace entities
