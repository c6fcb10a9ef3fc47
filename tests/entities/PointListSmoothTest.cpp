#include <gtest/gtest.h>

#include <cmath>

#include "CancellingProgress.h"
#include "Shapes.h"
#include "entities/PointList.h"

using entities::Point;

namespace {

// Triangle wave of period 0.2 and amplitude 0.1 along the x axis.
PointList Zigzag(float length) {
  PointList pl;
  for (int k = 0; k * 0.1f <= length; ++k) pl.push_back(Point(k * 0.1f, k % 2 ? 0.1f : -0.1f));
  return pl;
}

double MeanDistanceTo(const PointList& pl, const Point& centre) {
  double sum = 0;
  for (const Point& p : pl) sum += p.DistanceTo(centre);
  return sum / pl.size();
}

float NearestDistance(const PointList& pl, const Point& p) {
  float best = 1e9f;
  for (const Point& q : pl) best = std::min(best, q.DistanceTo(p));
  return best;
}

} // namespace

TEST(Smooth, ShortWindowsAndShortListsChangeNothing) {
  struct Case {
    const char* name;
    PointList pl;
    float segdist;
  } cases[] = {
      {"window below 0.01", Zigzag(2), 0.005f},
      {"two points", shapes::FromPoints({{0, 0}, {5, 1}}), 1},
  };
  for (Case& c : cases) {
    const std::vector<Point> before = c.pl.ps;
    c.pl.Smooth(c.segdist, 0.01f, 0.5f);
    EXPECT_EQ(c.pl.ps, before) << c.name;
  }
}

TEST(Smooth, ZigzagShorterThanTheWindowFlattensAndTheEndsStay) {
  PointList zig = Zigzag(10);
  const Point first = zig.front(), last = zig.back();
  zig.Smooth(0.4f, 0.001f, 0.5f);
  EXPECT_EQ(zig.front().x, first.x);
  EXPECT_EQ(zig.front().y, first.y);
  // The thinning after the averaging may keep the last average in its place.
  EXPECT_EQ(zig.back(), last);
  // Samples drift a little along a long path (their distances add up in
  // float), so a trace of the zigzag is left.
  for (const Point& p : zig) {
    if (p.x > 1 && p.x < 9) {
      EXPECT_LT(std::fabs(p.y), 0.015f) << p.ToStr();
    }
  }
}

TEST(Smooth, ClosedCircleShrinksByTheMovingAverageFactorAndStaysClosed) {
  // Averaging a circle of radius R over an arc s long gives a circle of
  // radius R sin(s / 2R) / (s / 2R).
  const float radius = 5, window = 1;
  PointList circle = shapes::Circle(Point(1, 2), radius, 200);
  circle.Smooth(window, 0.001f, 0.01f);
  EXPECT_EQ(circle.front().x, circle.back().x);
  EXPECT_EQ(circle.front().y, circle.back().y);
  const double half = window / (2.0 * radius);
  EXPECT_NEAR(MeanDistanceTo(circle, Point(1, 2)), radius * std::sin(half) / half, 2e-3);
}

TEST(Smooth, WindowWrapsAcrossTheClosingPoint) {
  // The corner where the square closes is rounded like the opposite one.
  PointList square = shapes::Square(0, 0, 10);
  square.Smooth(2, 0.01f, 0.5f);
  EXPECT_TRUE(square.IsClosed());
  EXPECT_NEAR(NearestDistance(square, Point(0, 0)), NearestDistance(square, Point(10, 10)), 0.01);
  EXPECT_GT(NearestDistance(square, Point(0, 0)), 0.2f);
}

TEST(Smooth, WindowOfOneSampleKeepsThePath) {
  PointList ell = shapes::FromPoints({{0, 0}, {1, 0}, {1, 1}});
  const PointList original = ell;
  ell.Smooth(0.1f, 0.1f, 0.5f);
  for (const Point& p : ell) EXPECT_LT(original.MinDistanceToLine(p), 1e-5f) << p.ToStr();
  EXPECT_EQ(ell.back(), Point(1, 1));
}

TEST(Smooth, WindowOfMoreThanAThousandSamplesSamplesHalfAsOften) {
  // 1.024 / 0.001 = 1024 samples a window: too many, so the spacing doubles
  // and the 2 inch line is sampled 1000 times, one progress poll each,
  // plus three polls while averaging.
  ProgressGuard never(1 << 30);
  PointList line = shapes::FromPoints({{0, 0}, {1, 0.0001f}, {2, 0}});
  line.Smooth(1.024f, 0.001f, 0.5f);
  EXPECT_NEAR(never.progress->polls, 1000 + 3, 2);
}

TEST(Smooth, CancelLeavesEveryPointAsItWas) {
  // Count the polls of a whole smoothing, then cancel at the first poll
  // (while resampling) and at the last (while averaging).
  int total = 0;
  {
    ProgressGuard never(1 << 30);
    PointList line = Zigzag(3);
    line.Smooth(0.1f, 0.001f, 0.5f);
    total = never.progress->polls;
  }
  ASSERT_GT(total, 3000);  // one poll per sample, then a few while averaging
  for (int pollsbeforecancel : {0, total - 1}) {
    ProgressGuard cancel(pollsbeforecancel);
    PointList line = Zigzag(3);
    const std::vector<Point> before = line.ps;
    testing::internal::CaptureStdout();
    line.Smooth(0.1f, 0.001f, 0.5f);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("PointList::Smooth() UpdateProgress cancel"),
              std::string::npos);
    EXPECT_EQ(line.ps, before) << pollsbeforecancel;
  }
}

TEST(SmoothButKeepSharpPoints, SquareStaysExactly) {
  PointList square = shapes::Square(0, 0, 10);
  square.SmoothButKeepSharpPoints(45, 1, 0.01f, 0.5f);
  EXPECT_EQ(square.ps, shapes::Square(0, 0, 10).ps);
}

TEST(SmoothButKeepSharpPoints, SharpCornerSurvivesAndTheRestIsSmoothed) {
  // A rounded outline with one sharp point where it closes, at (0, 0), and
  // a zigzag edge on top.
  PointList drop;
  drop.push_back(Point(0, 0));
  for (int k = 1; k < 100; ++k) {
    const double a = M_PI * k / 100;
    drop.push_back(Point(float(5 - 5 * std::cos(a)), float(5 * std::sin(a) + (k % 2 ? 0.02 : -0.02))));
  }
  drop.push_back(Point(10, 0));
  drop.push_back(Point(0, 0));
  // The zigzag turns by less than 30 degrees; the window spans two of its periods.
  drop.SmoothButKeepSharpPoints(60, 0.2f * float(M_PI), 0.01f, 0.5f);
  EXPECT_EQ(drop.front().x, 0.f);
  EXPECT_EQ(drop.front().y, 0.f);
  EXPECT_EQ(drop.back().x, 0.f);
  EXPECT_EQ(drop.back().y, 0.f);
  EXPECT_NE(drop.FindPoint(Point(10, 0)), -1);
  for (const Point& p : drop) {
    if (p.y > 1) {
      EXPECT_NEAR(p.DistanceTo(Point(5, 0)), 5, 0.01) << p.ToStr();
    }
  }
}

TEST(SmoothButKeepSharpPoints, OutlineWithoutSharpCornersIsSmoothedAsClosed) {
  PointList circle = shapes::Circle(Point(0, 0), 5, 200);
  PointList reference = circle;
  circle.SmoothButKeepSharpPoints(45, 1, 0.001f, 0.01f);
  reference.Smooth(1, 0.001f, 0.01f);
  reference.Optimize(1, 1);
  EXPECT_EQ(circle.ps, reference.ps);
}
