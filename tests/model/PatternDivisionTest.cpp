/*
 * Tests division::Divide, which cuts a point path along a line into pieces, and the functions that
 * use its result. ExitPoint places an end point past the crossing, CheckDivision rates a division
 * for a finish and width, and BuildPatterns turns pieces into patterns. The shapes are sampled
 * point paths: a closed circle, a figure of eight crossing itself at the origin, and an open sine
 * wave. The fixture captures stdout for every test and prints up to its last 20000 characters to
 * stderr only when the test failed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "model/PatternDivision.h"

using entities::Line;
using entities::Point;

namespace {

typedef std::vector<Point> Points;

PointList List(const Points& points) {
  PointList pl;
  for (const Point& p : points) pl.push_back(p);
  return pl;
}

// Counter-clockwise from its rightmost point, closed.
PointList DividedCircle(Point c, float r, int n = 72) {
  Points ps;
  for (int i = 0; i <= n; i++) {
    // i % n makes the last point exactly equal to the first, closing the path.
    const double a = 2 * M_PI * (i % n) / n;
    ps.push_back(Point(float(c.x + r * std::cos(a)), float(c.y + r * std::sin(a))));
  }
  return List(ps);
}

// Two loops of radius 1 touching at the origin, the waist: from the top of
// the upper loop down through the waist, round the lower loop, back up
// through the waist and round the upper loop to the top again.
PointList FigureOfEight() {
  Points ps;
  // Each half loop takes n / 2 = 18 steps and the lower loop a full n.
  const int n = 36;
  // Upper loop centre (0, 1), lower loop centre (0, -1); the waist is where both pass.
  for (int i = 0; i <= n / 2; i++) {  // top (0, 2) down the right side to the waist (0, 0)
    // a runs from pi/2 to -pi/2, so x = cos(a) stays non-negative: the right side.
    const double a = M_PI / 2 - M_PI * i / (n / 2);
    ps.push_back(Point(float(std::cos(a)), float(1 + std::sin(a))));
  }
  for (int i = 1; i <= n; i++) {  // round the lower loop back to the waist
    const double a = M_PI / 2 + 2 * M_PI * i / n;
    ps.push_back(Point(float(std::cos(a)), float(-1 + std::sin(a))));
  }
  for (int i = 1; i <= n / 2; i++) {  // up the left side of the upper loop to the top
    // a runs from -pi/2 to -3pi/2, so x stays non-positive, from the waist (0, 0) up to (0, 2).
    const double a = -M_PI / 2 - M_PI * i / (n / 2);
    ps.push_back(Point(float(std::cos(a)), float(1 + std::sin(a))));
  }
  return List(ps);
}

PointList Wave() {
  Points ps;
  // 21 points with x from 0 to 5 in steps of 0.25. y = 0.5 is crossed at asin(0.5) and pi -
  // asin(0.5), both inside that range.
  for (int i = 0; i <= 20; i++) ps.push_back(Point(i * 0.25f, std::sin(i * 0.25f)));
  return List(ps);
}

// Long enough to cross every shape here; ExitPoint is held at its ends, at x = ±1000.
Line Horizontal(float y) { return Line(Point(-1000, y), Point(1000, y)); }

float PiecesLength(const std::vector<PointList>& pieces) {
  float total = 0;
  for (const PointList& piece : pieces) total += piece.Length();
  return total;
}

bool InSomePiece(const std::vector<PointList>& pieces, const Point& p) {
  for (const PointList& piece : pieces)
    for (const Point& q : piece)
      if (q == p) return true;
  return false;
}

class PatternDivision : public testing::Test {
 protected:
  // Divide's printed output is kept out of the test log unless the test fails.
  void SetUp() override { testing::internal::CaptureStdout(); }
  void TearDown() override {
    const std::string out = testing::internal::GetCapturedStdout();
    if (HasFailure()) fputs(out.substr(out.size() > 20000 ? out.size() - 20000 : 0).c_str(), stderr);
  }
};

TEST_F(PatternDivision, PiecesFollowTheShapeOfThePath) {
  const struct {
    const char* name;
    PointList path;
    Line line;
    int cuts;
    // Where each piece starts and ends.
    std::vector<std::pair<Point, Point>> pieces;
  } cases[] = {
      {"circle through its centre", DividedCircle(Point(0, 0), 2), Horizontal(0), 2,
       {{Point(-2, 0), Point(2, 0)}, {Point(2, 0), Point(-2, 0)}}},
      {"figure of eight through its waist", FigureOfEight(), Horizontal(0), 2,
       {{Point(0, 0), Point(0, 0)}, {Point(0, 0), Point(0, 0)}}},
      {"open wave crossed twice", Wave(), Horizontal(0.5f), 2,
       {{Point(std::asin(0.5f), 0.5f), Point(float(M_PI) - std::asin(0.5f), 0.5f)},
        {Point(0, 0), Point(std::asin(0.5f), 0.5f)},
        {Point(float(M_PI) - std::asin(0.5f), 0.5f), Point(5, std::sin(5.0f))}}},
      {"first crossing on the start point", List({{0, 0}, {1, 1}, {2, 0}, {3, 1}}), Horizontal(0), 2,
       {{Point(0, 0), Point(2, 0)}, {Point(2, 0), Point(3, 1)}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    division::Division d;
    division::Divide(c.path, c.line, d);
    ASSERT_TRUE(d.valid);
    ASSERT_EQ(d.pieces.size(), c.pieces.size());
    for (size_t i = 0; i < c.pieces.size(); ++i) {
      // Crossings lie on the chords, a little off the curve the path follows.
      EXPECT_NEAR(d.pieces[i].front().DistanceTo(c.pieces[i].first), 0, 0.01) << "piece " << i << " start";
      EXPECT_NEAR(d.pieces[i].back().DistanceTo(c.pieces[i].second), 0, 0.01) << "piece " << i << " end";
    }
    // Cutting keeps the total length, within 0.001 per cut.
    EXPECT_NEAR(PiecesLength(d.pieces), c.path.Length(), 0.001 * c.cuts);
    for (const Point& p : c.path) EXPECT_TRUE(InSomePiece(d.pieces, p)) << p.x << "," << p.y;
  }
  division::Division eight;
  division::Divide(FigureOfEight(), Horizontal(0), eight);
  ASSERT_EQ(eight.pieces.size(), 2u);
  // The middle point of each piece shows which loop came first.
  EXPECT_LT(eight.pieces[0].GetPS()[eight.pieces[0].size() / 2].y, 0) << "the lower loop first";
  EXPECT_GT(eight.pieces[1].GetPS()[eight.pieces[1].size() / 2].y, 0);
}

TEST_F(PatternDivision, ALineThatMissesOrTouchesOnceDividesNothing) {
  // The second line is a segment from the centre that meets the circle once, at (2, 0). One
  // crossing, like none, leaves the division invalid with the whole path as one piece.
  const Line lines[] = {Horizontal(5), Line(Point(0, 0), Point(5, 0))};
  for (const Line& line : lines) {
    division::Division d;
    division::Divide(DividedCircle(Point(0, 0), 2), line, d);
    EXPECT_FALSE(d.valid) << line.ToStr();
    EXPECT_EQ(d.pieces.size(), 1u);
  }
}

TEST_F(PatternDivision, ACutTwiceAtOneVertexLeavesNoPieceWithoutStitches) {
  // The line touches the open path only at its corner (1, 1).
  division::Division d;
  // Both crossings fall on the same vertex, and each piece still has at least two points.
  division::Divide(List({{0, 0}, {1, 1}, {2, 0}}), Horizontal(1), d);
  EXPECT_EQ(d.pieces.size(), 2u);
  for (const PointList& piece : d.pieces) EXPECT_GE(piece.size(), 2u);
}

TEST_F(PatternDivision, TheExitPointLiesTheGapBeyondTheFarCrossing) {
  division::Division d;
  const Line line = Horizontal(0);
  division::Divide(DividedCircle(Point(0, 0), 2), line, d);
  // With 0.5 and true, the exit lies 0.5 beyond the far crossing x = 2. With false, the gap is
  // ignored. 5000 would pass the line's end, so the result is held at 1000.
  EXPECT_NEAR(division::ExitPoint(d, line, 0.5f, true).x, 2.5f, 1e-3);
  EXPECT_NEAR(division::ExitPoint(d, line, 0.5f, false).x, 2, 1e-3) << "halves ignore the gap";
  EXPECT_NEAR(division::ExitPoint(d, line, 5000, true).x, 1000, 1e-2) << "held at the line's end";
}

TEST_F(PatternDivision, FinishingOpensOrDividesTheCircle) {
  const Line line = Horizontal(0);
  division::Division d;
  division::Divide(DividedCircle(Point(0, 0), 2), line, d);
  division::Finish halves;
  halves.open = true;
  halves.full = false;
  EXPECT_EQ(division::CheckDivision(d, line, halves, 4), division::Usable);
  // An open, not full finish gives one pattern of two halves, each running from x = -2 to x = 2,
  // the first reached by a jump. Name and comment are passed through.
  std::vector<PatternManagerPtr> made = division::BuildPatterns(d, line, halves, "motif", "note", nullptr);
  ASSERT_EQ(made.size(), 1u);
  made[0]->CalcTrans(0);
  ASSERT_EQ(made[0]->pointstran.size(), 2u);
  for (const PointList& half : made[0]->pointstran) {
    EXPECT_NEAR(half.front().x, -2, 1e-3) << "left to right";
    EXPECT_NEAR(half.back().x, 2, 1e-3);
  }
  EXPECT_EQ(made[0]->pointstran[0].TransType(), TransitionType::JumpStitch);
  EXPECT_EQ(made[0]->GetName(), "motif");
  EXPECT_EQ(made[0]->comment, "note");

  division::Finish full;
  full.open = true;
  for (bool linepattern : {false, true}) {
    full.linepattern = linepattern;
    // The full finish ends with a two-point exit list starting at the far crossing, 0.01 long for
    // a line pattern and 0.002 otherwise.
    made = division::BuildPatterns(d, line, full, "motif", "", nullptr);
    ASSERT_EQ(made.size(), 1u);
    made[0]->CalcTrans(0);
    const PointList& exit = made[0]->pointstran.back();
    ASSERT_EQ(exit.size(), 2u);
    EXPECT_NEAR(exit.front().x, 2, 1e-3);
    EXPECT_NEAR(exit.Length(), linepattern ? 0.01f : 0.002f, 2e-4);
  }
  // A gap this negative brings the ends too close.
  full.gap = -3.98f;
  EXPECT_EQ(division::CheckDivision(d, line, full, 4), division::EndsTooCloseGap);

  division::Finish divide;
  // The default finish makes one pattern per piece, named by the name followed by the piece's
  // index.
  made = division::BuildPatterns(d, line, divide, "motif", "", nullptr);
  ASSERT_EQ(made.size(), 2u);
  EXPECT_EQ(made[0]->GetName(), "motif0");
  EXPECT_EQ(made[1]->GetName(), "motif1");
}

TEST_F(PatternDivision, ChecksScaleWithThePatternWidth) {
  const struct {
    float y;
    division::Check open;
  } cases[] = {{1, division::Usable}, {1.8f, division::LargeOverlap}};
  division::Finish halves;
  halves.open = true;
  halves.full = false;
  for (const auto& c : cases) {
    division::Division d;
    division::Divide(DividedCircle(Point(0, 0), 2, 360), Horizontal(c.y), d);
    EXPECT_EQ(division::CheckDivision(d, Horizontal(c.y), halves, 4), c.open) << c.y;
  }
  division::Division none;
  // A division never filled in, with the line far off, is rated as outside.
  EXPECT_EQ(division::CheckDivision(none, Horizontal(9), halves, 4), division::LineOutside);

  division::Division wave;
  division::Divide(Wave(), Horizontal(0.5f), wave);
  division::Finish panto;
  panto.pantograph = true;
  // The wave's three pieces are too many for a pantograph, but the default finish accepts them and
  // builds three patterns.
  EXPECT_EQ(division::CheckDivision(wave, Horizontal(0.5f), panto, 4), division::TooManyPieces);
  division::Finish edit;
  EXPECT_EQ(division::CheckDivision(wave, Horizontal(0.5f), edit, 4), division::Usable);
  EXPECT_EQ(division::BuildPatterns(wave, Horizontal(0.5f), edit, "w", "", nullptr).size(), 3u);
}

TEST_F(PatternDivision, PantographPiecesRunAlongXOrAreRefused) {
  const Line tilted(Point(-1000, -1000), Point(1000, 1000));
  division::Division d;
  division::Divide(DividedCircle(Point(0, 0), 2, 360), tilted, d);
  division::Finish panto;
  panto.pantograph = true;
  // Starting at -2 shows that BuildPatterns wrote -1 when it refused nothing.
  int refused = -2;
  std::vector<PatternManagerPtr> made = division::BuildPatterns(d, tilted, panto, "p", "", &refused);
  EXPECT_EQ(refused, -1);
  ASSERT_EQ(made.size(), 2u);
  // Each piece is turned so its ends are level, with its start at the larger x.
  for (const PatternManagerPtr& piece : made) {
    piece->CalcTrans(0);
    const PointList& path = piece->pointstran.front();
    EXPECT_NEAR(path.front().y, path.back().y, 1e-3) << "its ends level";
    EXPECT_GT(path.front().x, path.back().x) << "its start in +x of its end";
  }

  // A sliver under the line: that piece is nearly straight once turned.
  const PointList sliver = List({{-2, 0}, {0, -0.01f}, {2, 0}, {0, 3}, {-2, 0}});
  division::Divide(sliver, Horizontal(0), d);
  ASSERT_TRUE(d.valid);
  ASSERT_EQ(d.pieces.size(), 2u);
  made = division::BuildPatterns(d, Horizontal(0), panto, "p", "", &refused);
  EXPECT_TRUE(made.empty());
  EXPECT_EQ(refused, 0);
}

}  // namespace
