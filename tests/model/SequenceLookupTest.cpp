/*
 * Checks SequenceManager's SequencePointAt, NextDwellPoint and LastDwellPoint against plain linear
 * walks over the same `sequence` and `dwellpoints`. The walks define the expected answers. The
 * nearest point is the first one with the smallest gap, the next dwell point lies strictly after
 * the distance, and the last dwell point is the latest at or before it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "model/SequenceManager.h"

namespace {

typedef std::pair<SequencePoint, bool> Found;

// The answers of a plain walk over the lists, to hold the searches to.
int NearestPointWalk(const SequenceManager& seq, float distance) {
  int best = -1;
  // The strict < keeps the earliest index among equal gaps, so the search must choose the earliest
  // too.
  for (size_t i = 0; i < seq.sequence.size(); i++)
    if (best < 0 || std::fabs(distance - seq.sequence[i].distance) < std::fabs(distance - seq.sequence[size_t(best)].distance))
      best = int(i);
  return best;
}

Found NextDwellWalk(const SequenceManager& seq, float distance) {
  for (const SequencePoint& p : seq.dwellpoints)
    if (p.distance > distance) return Found(p, true);
  return Found(SequencePoint(), false);
}

Found LastDwellWalk(const SequenceManager& seq, float distance) {
  for (auto it = seq.dwellpoints.rbegin(); it != seq.dwellpoints.rend(); ++it)
    if (it->distance <= distance) return Found(*it, true);
  return Found(SequencePoint(), false);
}

// Random paths with repeated distances (points on the same spot), dwell
// points among them, asked at random distances and at every point's own.
TEST(SequenceLookup, HalvingGivesTheAnswersOfAWalk) {
  // A fixed seed makes each run draw the same paths.
  std::mt19937 random(7);
  std::uniform_real_distribution<float> step(0, 1);
  for (int path = 0; path < 50; ++path) {
    SequenceManager seq;
    const int n = 1 + int(random() % 60);
    float distance = 0;
    for (int i = 0; i < n; ++i) {
      // About one step in four adds no distance, giving points that share a distance.
      if (i > 0 && random() % 4 != 0) distance += step(random);
      SequencePoint p(entities::Point(distance, 0), TransitionType::Continuous, random() % 3 == 0, distance);
      seq.sequence.push_back(p);
      if (p.dwell) seq.dwellpoints.push_back(p);
    }
    std::vector<float> asked = {-1, 0, distance, distance + 1};
    for (const SequencePoint& p : seq.sequence) asked.push_back(p.distance);
    for (int i = 0; i < 30; ++i) asked.push_back(step(random) * (distance + 1));
    for (float d : asked) {
      EXPECT_EQ(seq.SequencePointAt(d), NearestPointWalk(seq, d)) << path << " " << d;
      const Found next = seq.NextDwellPoint(d), nextwalk = NextDwellWalk(seq, d);
      EXPECT_EQ(next.second, nextwalk.second);
      if (next.second) {
        // Only distances are compared, since several dwell points can share one.
        EXPECT_EQ(next.first.distance, nextwalk.first.distance);
      }
      const Found last = seq.LastDwellPoint(d), lastwalk = LastDwellWalk(seq, d);
      EXPECT_EQ(last.second, lastwalk.second);
      if (last.second) {
        EXPECT_EQ(last.first.distance, lastwalk.first.distance);
      }
    }
  }
  EXPECT_EQ(SequenceManager().SequencePointAt(1), -1);
}

}  // namespace
