#ifndef TESTS_ENTITIES_POINTCHECKS_H
#define TESTS_ENTITIES_POINTCHECKS_H

#include <gtest/gtest.h>

#include <initializer_list>

#include "entities/PointList.h"

// Every point of pl equals (tolerantly) the expected one at its place.
inline void ExpectPoints(const PointList& pl, std::initializer_list<entities::Point> expected) {
  ASSERT_EQ(expected.size(), pl.size());
  unsigned i = 0;
  for (const entities::Point& p : expected) {
    EXPECT_TRUE(pl[i] == p) << "point " << i << " is " << pl[i].ToStr() << ", expected " << p.ToStr();
    ++i;
  }
}

#endif
