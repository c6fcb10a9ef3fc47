/*
 * Checks how View::DrawSequence paints the sewing path kept in the global QuiltManager's
 * SequenceManager. The fixture fills the sequence points, pattern start and end indexes and
 * running distances directly, restarts the update timer as generation would, then draws onto a
 * white display and counts or probes pixel colours. The tests cover thinning of dense paths,
 * colours for sewn, continuous, tie-off, jump and hidden stretches, fading, the placement of start
 * and end labels, clipping to a band, very long jumps at high zoom, redrawing a remade path, and a
 * path generated from a fixture quilt file.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/core/Glob.h"
#include "model/QuiltManager.h"
#include "view/DrawingFixture.h"
#include "view/View.h"

using entities::Point;

namespace {

using namespace viewtest;

// The start and end label boxes as they come out over white, so the probes must run on a freshly
// whitened display.
const Color kStartBox(75, 255, 75), kEndBox(255, 75, 75);  // the label boxes over white
const Color kTieOffSegment(0x3232FFFFu), kJumpSegment(0x32FF32FFu), kEven(0x00C400FFu), kOdd(0x80C400FFu), kSewn(0xFF0000FFu);
// One-letter aliases keep the path tables below short.
const TransitionType::TransitionType C = TransitionType::Continuous, T = TransitionType::TieOff,
                                     J = TransitionType::JumpStitch, H = TransitionType::Hidden;

struct PathPoint {
  Point at;
  TransitionType::TransitionType trans;
};

class SequenceDrawing : public Drawing {
 protected:
  void SetUp() override {
    Drawing::SetUp();
    Glob::qmgr.reset(new QuiltManager);
  }
  void TearDown() override {
    Glob::qmgr.reset();
    Drawing::TearDown();
  }
  SequenceManager& seq() { return *Glob::qmgr->seqmgr; }

  // The patterns' paths one after another, each point's distance measured
  // along the whole path, as the generation leaves them.
  void SetPath(const std::vector<std::vector<PathPoint>>& patterns) {
    // Each pattern's start index is recorded before its points are appended, and its end index
    // afterwards, so the two lists stay in step with the sequence.
    SequenceManager& s = seq();
    s.sequence.clear();
    s.startpoints.clear();
    s.endpoints.clear();
    float distance = 0;
    for (const auto& pattern : patterns) {
      s.startpoints.push_back(unsigned(s.sequence.size()));
      for (const PathPoint& p : pattern) {
        // The distance keeps growing across patterns, including the gap from one pattern's last
        // point to the next one's first; for (2, 10) then (12, 10) the distances are 0 and 10.
        if (!s.sequence.empty()) distance += s.sequence.back().DistanceTo(p.at);
        s.sequence.push_back(SequencePoint(p.at, p.trans, false, distance));
      }
      s.endpoints.push_back(unsigned(s.sequence.size() - 1));
    }
    // The timer is restarted each time, as generation does, so the View can see that the path was
    // remade.
    s.updatetimer.start();
  }
  // Pixels of exactly that colour in the area.
  static int Count(Color col, const gui::core::Rect& area) {
    int n = 0;
    for (int y = area.y; y < area.y + area.h; ++y)
      for (int x = area.x; x < area.x + area.w; ++x) n += SameRgb(col, At(x, y));
    return n;
  }
  void Draw(bool clipped = false, bool faded = false) {
    // Whitening first removes the previous draw and gives the label colours their expected blend.
    Probe::Fill(kWhite);
    EXPECT_EQ(0, view->DrawSequence(clipped, faded, 64));
  }
};

TEST_F(SequenceDrawing, NothingWithoutTwoPoints) {
  Draw();
  SetPath({{{{5, 5}, C}}});
  Draw();
  EXPECT_EQ(gui::core::Rect(), DrawnIn(gui::core::Rect(0, 0, 768, 1024)));
}

TEST_F(SequenceDrawing, DensePathIsThinnedButTieOffsAreKept) {
  view->dpi = 50;
  view->CalcEndAndViewpoints();
  std::vector<PathPoint> straight;
  // Points lie 0.01 inch apart, which is 0.5 pixel at 50 dpi.
  for (int i = 0; i < 1000; ++i) straight.push_back({Point(1 + i * 0.01f, 5), C});
  // A single tie-off in the middle, which thinning must not drop.
  straight[500].trans = T;
  SetPath({straight});
  Draw();
  const std::vector<SequencePoint>& drawn = view->drawsequence;
  // Every sixth point (3 pixels at 0.5 pixel apart; every seventh where the
  // float steps fall just short), the tie-off, and the last point twice.
  EXPECT_GE(int(drawn.size()), 1000 / 7);
  // Between 1000 / 7 = 142 and 1000 / 6 + 3 = 169 points, allowing for the tie-off and the
  // repeated last point.
  EXPECT_LE(int(drawn.size()), 1000 / 6 + 3);
  for (size_t i = 1; i + 2 < drawn.size(); ++i)
    if (drawn[i].trans == C && drawn[i - 1].trans == C) {
      // Six steps of 0.01 inch give 0.06; 0.059 leaves room for float error.
      EXPECT_GE(drawn[i].x - drawn[i - 1].x, 0.059f) << i;
    }
  // The final point appears twice at the end of the drawn list.
  EXPECT_EQ(drawn.back().x, drawn[drawn.size() - 2].x);
  int tieoffs = 0;
  for (const SequencePoint& p : drawn) tieoffs += p.trans == T;
  EXPECT_EQ(1, tieoffs);
}

TEST_F(SequenceDrawing, SewnPartIsRed) {
  SetPath({{{{2, 10}, C}, {{12, 10}, C}}});
  const struct {
    float sewn;
    Color left, right;
  } cases[] = {{5, kSewn, kEven}, {10, kSewn, kSewn}, {0, kEven, kEven}, {-1, kEven, kEven}};
  for (const auto& c : cases) {
    seq().curdistance = c.sewn;
    Draw();
    EXPECT_TRUE(SameRgb(c.left, AtInches(6, 10))) << c.sewn;
    EXPECT_TRUE(SameRgb(c.right, AtInches(8, 10))) << c.sewn;
  }
}

TEST_F(SequenceDrawing, ContinuousStretchesAlternateByPattern) {
  // Three patterns in a row; the middle one and both links into and out of it are expected in the
  // odd colour.
  SetPath({{{{1, 10}, C}, {{5, 10}, C}}, {{{6, 10}, C}, {{10, 10}, C}}, {{{11, 10}, C}, {{15, 10}, T}}});
  Draw();
  const struct {
    float x;
    Color col;
  } probes[] = {{3, kEven}, {5.5f, kOdd}, {8, kOdd}, {10.5f, kOdd}, {13, kEven}};
  for (const auto& p : probes) EXPECT_TRUE(SameRgb(p.col, AtInches(p.x, 10))) << p.x;
}

TEST_F(SequenceDrawing, TravelColoursByTheEarlierPoint) {
  // Each segment takes its colour from the earlier point: tie-off, jump, hidden (not drawn), then
  // continuous.
  SetPath({{{{1, 10}, T}, {{5, 10}, J}, {{9, 10}, H}, {{13, 10}, C}, {{17, 10}, C}}});
  Draw();
  EXPECT_TRUE(SameRgb(kTieOffSegment, AtInches(3, 10)));
  EXPECT_TRUE(SameRgb(kJumpSegment, AtInches(7, 10)));
  EXPECT_FALSE(Marked(view->ScreenX(11), view->ScreenY(10)));
  EXPECT_TRUE(SameRgb(kEven, AtInches(15, 10)));
}

TEST_F(SequenceDrawing, FadedPathKeepsItsHues) {
  SetPath({{{{1, 10}, T}, {{5, 10}, C}, {{9, 10}, C}}});
  seq().curdistance = 6;
  Draw(false, true);
  const Color tieoff = AtInches(3, 10), sewn = AtInches(6, 10);
  // Fading keeps the blue of the tie-off colour at full strength and lightens its red and green
  // together above 0x32.
  EXPECT_EQ(255, tieoff.GetB());
  EXPECT_EQ(tieoff.GetR(), tieoff.GetG());
  EXPECT_GT(tieoff.GetR(), 0x32);
  EXPECT_LT(tieoff.GetR(), 255);
  // The sewn red keeps full red while green is raised off zero.
  EXPECT_EQ(255, sewn.GetR());
  EXPECT_GT(sewn.GetG(), 0);
  EXPECT_LT(sewn.GetG(), 255);
}

TEST_F(SequenceDrawing, LabelsNumberedInOrderShowJustOffTheView) {
  // Start points 15 and 25 pixels below the View's bottom edge.
  SetPath({{{{5, -0.75f}, C}, {{10, -0.75f}, C}}, {{{20, -1.25f}, C}, {{30, -1.25f}, C}}});
  // The first start point is 15 pixels off the View and its label still shows; the second, 25
  // pixels off, is expected to leave no mark.
  Draw();
  // The first "S" box stands above and right of its point: rows 679 to 694.
  const int x = view->ScreenX(5);
  EXPECT_GT(Count(kStartBox, gui::core::Rect(Sint16(x), 679, 20, 3)), 20) << "15 pixels off";
  EXPECT_GT(Count(kStartBox, gui::core::Rect(Sint16(x), 682, 20, 13)), 40) << "labels are not held to the View";
  EXPECT_EQ(gui::core::Rect(), DrawnIn(gui::core::Rect(Sint16(view->ScreenX(20) - 30), 660, 60, 100))) << "25 pixels off";
}

TEST_F(SequenceDrawing, LabelsStandOnTheSidesAwayFromTheRun) {
  // Rightwards: "S1" right of its start, "E1" left of its end; leftwards the reverse.
  const struct {
    float from, to;
    int startside, endside;  // -1 left of the point, 1 right
  } cases[] = {{5, 15, 1, -1}, {15, 5, -1, 1}};
  for (const auto& c : cases) {
    // Both points are hidden, so the only start and end colours on screen come from the labels.
    SetPath({{{{c.from, 10}, H}, {{c.to, 10}, H}}});
    Draw();
    const int xs = view->ScreenX(c.from), xe = view->ScreenX(c.to), y = view->ScreenY(10);
    // The start label is looked for in the 16 rows above the point and the end label in the 16
    // rows below, each 10 pixels wide on either side.
    const gui::core::Rect rightofstart(Sint16(xs + 1), Sint16(y - 18), 10, 16), leftofstart(Sint16(xs - 11), Sint16(y - 18), 10, 16);
    const gui::core::Rect rightofend(Sint16(xe + 1), Sint16(y + 3), 10, 16), leftofend(Sint16(xe - 11), Sint16(y + 3), 10, 16);
    EXPECT_GT(Count(kStartBox, c.startside > 0 ? rightofstart : leftofstart), 50) << c.from;
    EXPECT_EQ(0, Count(kStartBox, c.startside > 0 ? leftofstart : rightofstart)) << c.from;
    EXPECT_GT(Count(kEndBox, c.endside > 0 ? rightofend : leftofend), 50) << c.from;
    EXPECT_EQ(0, Count(kEndBox, c.endside > 0 ? leftofend : rightofend)) << c.from;
  }
}

TEST_F(SequenceDrawing, ClipBandOfTopAndBottomOnly) {
  SetPath({{{{5, 2}, C}, {{5, 30}, C}}, {{{0.5f, 15}, C}, {{37, 15}, C}}});
  // The arguments give a band between 10 and 20 inches high and limits so far apart sideways that
  // they never cut anything.
  seq().SetAllClips(20, 1000000, 10, -1000000);
  SDL_Surface* display = gui::core::App::screen;
  const SDL_Rect before = display->clip_rect;
  // With clipping, the vertical line shows only inside the band, while the horizontal line at 15
  // reaches both sides of the View.
  Draw(true);
  EXPECT_TRUE(Marked(view->ScreenX(5), view->ScreenY(15) + 40));
  EXPECT_FALSE(Marked(view->ScreenX(5), view->ScreenY(8)));
  EXPECT_FALSE(Marked(view->ScreenX(5), view->ScreenY(22)));
  EXPECT_TRUE(Marked(view->ScreenX(1), view->ScreenY(15))) << "the band spans the View";
  EXPECT_TRUE(Marked(view->ScreenX(36), view->ScreenY(15)));
  // The display's clip rectangle must be back to its earlier size after a clipped draw.
  EXPECT_EQ(before.w, display->clip_rect.w) << "the display's clip is put back";
  EXPECT_EQ(before.h, display->clip_rect.h);

  Draw(false);
  EXPECT_TRUE(Marked(view->ScreenX(5), view->ScreenY(22))) << "unclipped";
}

TEST_F(SequenceDrawing, FarJumpAtHighZoomDrawsAlongItsLine) {
  view->dpi = 1000;
  view->CalcEndAndViewpoints();
  // From pixel (100, 382) to one 40,000 pixels to the right.
  SetPath({{{{0.1f, 0.3f}, J}, {{40.1f, 0.3f}, J}}});
  Draw();
  EXPECT_TRUE(SameRgb(kJumpSegment, At(400, 382)));
  EXPECT_TRUE(SameRgb(kJumpSegment, At(767, 382)));
  // Pixel 50 lies left of the start, so any mark there would come from a wrapped end position.
  EXPECT_FALSE(Marked(50, 382)) << "nothing wraps round to the left";
}

TEST_F(SequenceDrawing, PathMadeAgainAtOnceIsDrawnAnew) {
  SetPath({{{{2, 10}, J}, {{12, 10}, J}}});
  Draw();
  // The same number of points, made again within the same millisecond.
  SetPath({{{{2, 12}, T}, {{12, 12}, T}}});
  Draw();
  EXPECT_TRUE(SameRgb(kTieOffSegment, AtInches(6, 12)));
  // The old line at y 10 must be gone, not drawn again from a kept copy.
  EXPECT_FALSE(Marked(view->ScreenX(6), view->ScreenY(10)));
}

TEST_F(SequenceDrawing, GeneratedFromAQuiltFile) {
  view->dpi = 50;
  // Moving the origin to -1 keeps points at 0 inches off the View's edge.
  view->startx = view->starty = -1;
  view->CalcEndAndViewpoints();
  // Loading and generating print to stdout; the captured text is thrown away.
  testing::internal::CaptureStdout();
  ASSERT_EQ(0, Glob::qmgr->LoadFile(std::string(MARLO_FIXTURES_DIR) + "/quilt/TwoPatterns.vlq"));
  ASSERT_EQ(0, seq().GenerateSequence());
  testing::internal::GetCapturedStdout();
  Draw();
  // The square sewn first, the jump to the zigzag along the bottom, the zigzag.
  EXPECT_TRUE(SameRgb(kEven, AtInches(0, 1)));
  EXPECT_TRUE(SameRgb(kEven, AtInches(2, 1)));
  EXPECT_TRUE(SameRgb(kJumpSegment, AtInches(3, 0)));
  EXPECT_TRUE(SameRgb(kOdd, AtInches(4.5f, 0.5f)));
  EXPECT_GT(Count(kStartBox, gui::core::Rect(Sint16(view->ScreenX(0)), Sint16(view->ScreenY(0) - 18), 10, 16)), 50)
      << "S1";
}

}  // namespace
