#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "../entities/BitPrint.h"
#include "../entities/Shapes.h"
#include "containers/OrderedLines.h"

using containers::OrderedLines;
using entities::Line;
using entities::Point;

namespace {

typedef OrderedLines<Point>::Detail Detail;

PointList MakeList(std::initializer_list<Point> points) {
  PointList pl;
  for (const Point& p : points) pl.push_back(p);
  return pl;
}

// Every crossing of two segments that are not neighbours, by testing all
// pairs: the answer the index must give without testing all pairs.
std::vector<Detail> AllPairsCrossings(const PointList& pl) {
  std::vector<Detail> found;
  const unsigned n = pl.size() - 1;
  for (unsigned a = 0; a < n; ++a) {
    for (unsigned b = a + 2; b < n; ++b) {
      if (a == 0 && b == n - 1) continue;
      std::pair<bool, Point> hit = Line(pl[a], pl[a + 1]).Intersect(Line(pl[b], pl[b + 1]));
      if (!hit.first) continue;
      Detail d;
      d.p = hit.second;
      d.i = a;
      d.j = b;
      found.push_back(d);
    }
  }
  return found;
}

PointList RandomPath(unsigned seed, int count) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<float> coord(0, 100);
  PointList pl;
  for (int k = 0; k < count; ++k) pl.push_back(Point(coord(gen), coord(gen)));
  return pl;
}

} // namespace

TEST(OrderedLines, ListsOfFewerThanTwoPointsGiveAnEmptyIndex) {
  for (const PointList& pl : {PointList(), MakeList({Point(1, 1)})}) {
    OrderedLines<Point> index(pl);
    EXPECT_TRUE(index.orderedlines.empty());
    EXPECT_TRUE(index.LineIntersect(Line(Point(0, 0), Point(2, 2))).empty());
    EXPECT_TRUE(index.SelfIntersects(false, false).empty());
  }
}

TEST(OrderedLines, EntriesRunLeftToRightWithTheirLeftEndFirst) {
  // Segment 1 runs leftwards, segment 2 is vertical.
  OrderedLines<Point> index(MakeList({Point(5, 0), Point(9, 1), Point(2, 3), Point(2, 7), Point(2, 7)}));
  ASSERT_EQ(index.orderedlines.size(), 4u);
  const std::pair<Point, unsigned> expected[] = {
      {Point(2, 3), 1}, {Point(2, 7), 2}, {Point(2, 7), 3}, {Point(5, 0), 0}};
  for (size_t k = 0; k < 4; ++k) {
    EXPECT_EQ(index.orderedlines[k].second, expected[k].second) << k;
    EXPECT_EQ(index.orderedlines[k].first.ps[0], expected[k].first) << k;
  }
  // The vertical segment keeps the later point of the list as its left end.
  EXPECT_EQ(index.orderedlines[1].first.ps[1], Point(2, 3));
  EXPECT_EQ(index.orderedlines[3].first.ps[1], Point(9, 1));
}

TEST(OrderedLines, FigureEightHasOneCrossingAndASquareNone) {
  PointList eight = MakeList({Point(0, 0), Point(2, 2), Point(2, 0), Point(0, 2), Point(0, 0)});
  std::vector<Detail> found = OrderedLines<Point>(eight).SelfIntersects(false, false);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].i, 0u);
  EXPECT_EQ(found[0].j, 2u);
  EXPECT_EQ(found[0].p, Point(1, 1));

  PointList square = MakeList({Point(0, 0), Point(10, 0), Point(10, 10), Point(0, 10), Point(0, 0)});
  EXPECT_TRUE(OrderedLines<Point>(square).SelfIntersects(false, false).empty());
  // Open, the first and last segments still do not count when they meet.
  PointList hook = MakeList({Point(0, 0), Point(10, 0), Point(10, 10), Point(5, -5)});
  EXPECT_TRUE(OrderedLines<Point>(hook).SelfIntersects(false, false).empty());
}

TEST(OrderedLines, FirstOnlyGivesTheFirstCrossingOfTheSweep) {
  // The smallest record, (0, 4), lies at x 50; segment 2 (running left
  // from x 60 to 0) meets segment 7 near x 1.6, which the sweep reaches first.
  PointList pl = MakeList({Point(50, 0), Point(60, 0), Point(60, 10), Point(0, 10), Point(2, 12), Point(58, -2),
                           Point(58, 20), Point(1, 8), Point(3, 15)});
  std::vector<Detail> all = OrderedLines<Point>(pl).SelfIntersects(false, false);
  ASSERT_GE(all.size(), 2u);
  EXPECT_TRUE(std::is_sorted(all.begin(), all.end()));
  EXPECT_EQ(all.front().i, 0u);
  EXPECT_EQ(all.front().j, 4u);
  std::vector<Detail> first = OrderedLines<Point>(pl).SelfIntersects(true, false);
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].i, 2u);
  EXPECT_EQ(first[0].j, 7u);
}

TEST(OrderedLines, SelfCrossingsOfRandomPathsMatchAllPairs) {
  for (unsigned seed = 1; seed <= 5; ++seed) {
    PointList pl = RandomPath(seed, 60);
    std::vector<Detail> expected = AllPairsCrossings(pl);
    std::sort(expected.begin(), expected.end());
    std::vector<Detail> found = OrderedLines<Point>(pl).SelfIntersects(false, false);
    ASSERT_EQ(found.size(), expected.size()) << "seed " << seed;
    for (size_t k = 0; k < found.size(); ++k) {
      EXPECT_EQ(found[k].i, expected[k].i);
      EXPECT_EQ(found[k].j, expected[k].j);
      EXPECT_EQ(found[k].p, expected[k].p);
    }
  }
}

// The sweep is tuned for speed now and then; what it finds must stay the
// same, bit for bit. Offset corners of a jagged outline overlap in many
// short segments, the case the tuning is for. The prints were taken before.
TEST(OrderedLines, CrossingsStayBitForBit) {
  PointList outwards = shapes::Flower(4000, 12, 1.5, 0.005), inwards = outwards, random = RandomPath(7, 400);
  outwards.OffsetRounded(0.3f);
  inwards.OffsetRounded(-0.3f);
  struct Case {
    const char* name;
    const PointList& pl;
    size_t count;
    uint64_t print;
  } cases[] = {
      {"jagged offset outwards", outwards, 12131, 0x9fc53394f22f728dull},
      {"jagged offset inwards", inwards, 13051, 0xa35a90ac7acebfe4ull},
      {"random path", random, 20561, 0x15aff8487f61d0cdull},
  };
  for (const Case& c : cases) {
    const OrderedLines<Point> index(c.pl);
    const std::vector<Detail> found = index.SelfIntersects(false, false);
    BitPrint print;
    for (const Detail& d : found) print.Add(d.i).Add(d.j).Add(d.p);
    const std::vector<Detail> first = index.SelfIntersects(true, false);
    ASSERT_EQ(first.size(), 1u) << c.name;
    print.Add(first[0].i).Add(first[0].j);
    EXPECT_EQ(found.size(), c.count) << c.name;
    EXPECT_EQ(print.value, c.print) << c.name;
  }
}

TEST(OrderedLines, LineQueryFindsTheSegmentsItCrosses) {
  PointList comb = MakeList({Point(0, 0), Point(1, 10), Point(2, 0), Point(3, 10), Point(4, 0), Point(5, 10)});
  std::vector<Detail> found = OrderedLines<Point>(comb).LineIntersect(Line(Point(-1, 5), Point(6, 5)));
  ASSERT_EQ(found.size(), 5u);
  for (const Detail& d : found) {
    EXPECT_EQ(d.i, d.j);
    EXPECT_NEAR(d.p.y, 5, 1e-4);
    EXPECT_NEAR(d.p.x, 0.5f + float(d.i), 1e-4);
  }
  // Reversing the query changes nothing.
  EXPECT_EQ(OrderedLines<Point>(comb).LineIntersect(Line(Point(6, 5), Point(-1, 5))).size(), 5u);
}

TEST(OrderedLines, LineQueryEdgesOfTheIndex) {
  // Wholly right of the index: the last entry is still tested (and missed).
  PointList pl = MakeList({Point(0, 0), Point(1, 1), Point(2, 0), Point(3, 1)});
  EXPECT_TRUE(OrderedLines<Point>(pl).LineIntersect(Line(Point(10, 0), Point(11, 1))).empty());
  // A query crossing the last segment from its right end's x.
  EXPECT_EQ(OrderedLines<Point>(pl).LineIntersect(Line(Point(2.5f, 1), Point(2.5f, 0))).size(), 1u);
  // Wholly left: scanned from the start while entries begin within reach.
  EXPECT_EQ(OrderedLines<Point>(pl).LineIntersect(Line(Point(-1, 0.5f), Point(0.5f, 0.5f))).size(), 1u);
}

TEST(OrderedLines, LongSegmentStartingFarLeftIsFoundByAShortQuery) {
  // Segment 0 starts at x 0 and crosses the query near x 50, while many
  // segments begin between the two left ends.
  PointList pl;
  pl.push_back(Point(0, 0));
  pl.push_back(Point(100, 20));
  for (int k = 0; k < 40; ++k) pl.push_back(Point(10 + k, 30 + (k % 2)));
  std::vector<Detail> found = OrderedLines<Point>(pl).LineIntersect(Line(Point(50, 0), Point(50.5f, 20)));
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].i, 0u);
}

TEST(OrderedLines, LineQueriesOnRandomPathsMatchTestingEverySegment) {
  std::mt19937 gen(11);
  std::uniform_real_distribution<float> coord(0, 100);
  for (unsigned seed = 1; seed <= 5; ++seed) {
    PointList pl = RandomPath(seed, 60);
    OrderedLines<Point> index(pl);
    for (int q = 0; q < 50; ++q) {
      const Line query(Point(coord(gen), coord(gen)), Point(coord(gen), coord(gen)));
      std::vector<unsigned> expected;
      for (unsigned k = 0; k + 1 < pl.size(); ++k)
        if (query.Intersect(Line(pl[k], pl[k + 1])).first) expected.push_back(k);
      std::vector<unsigned> found;
      for (const Detail& d : index.LineIntersect(query)) found.push_back(d.i);
      std::sort(found.begin(), found.end());
      EXPECT_EQ(found, expected) << "seed " << seed << " query " << q;
    }
  }
}

TEST(DetailedPoint, Construction) {
  entities::DetailedPoint zero;
  EXPECT_EQ(zero.x, 0.f);
  EXPECT_EQ(zero.y, 0.f);
  EXPECT_EQ(zero.i, 0u);
  EXPECT_EQ(zero.j, 0u);
  EXPECT_EQ(zero.distance, 0.f);
  entities::DetailedPoint fromcoords(1.5f, -2);
  EXPECT_EQ(fromcoords, Point(1.5f, -2));
  entities::DetailedPoint frompoint = Point(3, 4);
  EXPECT_EQ(frompoint, Point(3, 4));
  EXPECT_EQ(frompoint.i, 0u);
  EXPECT_EQ(frompoint.distance, 0.f);
}
