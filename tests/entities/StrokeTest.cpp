/*
 * Checks two ways of reducing a finger stroke, a PointList whose positions are in ps. ThinStroke
 * returns a new list that keeps the ends and the turns, drops positions along straight runs, and
 * is marked Continuous. ArcPointsOfStroke returns exactly three points: the start, the point
 * halfway along the path length, and the end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "entities/Stroke.h"

using entities::Point;

namespace {

// Sets only ps, so every other member of the list keeps its default value.
PointList Stroke(const std::vector<Point>& points) {
  PointList stroke;
  stroke.ps = points;
  return stroke;
}

TEST(StrokeTest, ThinningKeepsTheEndsAndTheTurnsAndLeavesTheStrokeAlone) {
  const struct {
    const char* what;
    std::vector<Point> stroke;
    std::vector<Point> expected;
  } cases[] = {
      {"two positions", {{0, 0}, {1, 1}}, {{0, 0}, {1, 1}}},
      {"three positions are never thinned", {{0, 0}, {0.1f, 0}, {0.2f, 0}}, {{0, 0}, {0.1f, 0}, {0.2f, 0}}},
      {"a straight run keeps its ends", {{0, 0}, {0.1f, 0}, {0.2f, 0}, {0.3f, 0}, {0.4f, 0}}, {{0, 0}, {0.4f, 0}}},
      {"a right-angle turn stays",
       {{0, 0}, {0.2f, 0}, {0.4f, 0}, {0.4f, 0.2f}, {0.4f, 0.4f}},
       {{0, 0}, {0.4f, 0}, {0.4f, 0.4f}}},
      {"a closed stroke stays closed",
       {{0, 0}, {0.5f, 0}, {1, 0}, {1, 0.5f}, {1, 1}, {0.5f, 1}, {0, 1}, {0, 0.5f}, {0, 0}},
       {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}},
  };
  // Each case also confirms that thinning leaves its input untouched and marks the result
  // Continuous.
  for (const auto& c : cases) {
    const PointList stroke = Stroke(c.stroke);
    // Three collinear positions survive, while five collinear positions collapse to their two
    // ends.
    const PointList thinned = entities::ThinStroke(stroke);
    EXPECT_EQ(thinned.ps, c.expected) << c.what;
    EXPECT_EQ(thinned.TransType(), TransitionType::Continuous) << c.what;
    EXPECT_EQ(stroke.ps, c.stroke) << c.what;
  }
}

// The middle point lies halfway along the stroke's length, wherever the
// finger positions happen to bunch.
TEST(StrokeTest, ArcPointsAreTheEndsAndThePointHalfwayAlong) {
  const struct {
    const char* what;
    std::vector<Point> stroke;
    std::vector<Point> expected;
  } cases[] = {
      {"bunched positions", {{0, 0}, {0.1f, 0}, {0.2f, 0}, {0.3f, 0}, {10, 0}}, {{0, 0}, {5, 0}, {10, 0}}},
      {"around a corner", {{0, 0}, {4, 0}, {4, 2}}, {{0, 0}, {3, 0}, {4, 2}}},
      {"back where it began", {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}}, {{0, 0}, {2, 2}, {0, 0}}},
      {"a single position", {{1, 1}}, {{1, 1}, {1, 1}, {1, 1}}},
  };
  // Traces: "around a corner" is 4 + 2 = 6 long, so halfway lies at distance 3, which is (3,0).
  // "back where it began" is 8 long, so halfway is (2,2). A single position has length 0, so all
  // three points are that position.
  for (const auto& c : cases) EXPECT_EQ(entities::ArcPointsOfStroke(Stroke(c.stroke)).ps, c.expected) << c.what;
}

}  // namespace
