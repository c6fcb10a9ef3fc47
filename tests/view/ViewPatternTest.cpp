/*
 * Checks View's drawing of pattern and block objects: whole, dragged, faded, split at a point, cut
 * before or after a point, clipped to a block, with centre crosses, selection and effect points.
 * Make builds an object from ListSpecs, giving each point list its transition type, then
 * transforms it. Drawing reads pointstran, the transformed lists, so tests that change those
 * change what is drawn. Checks read single pixels through the Drawing fixture or compare whole
 * Snapshots byte for byte. Two tests compare View::RoundPixel with roundf, and DrawPM with a
 * segment-by-segment redraw through DrawLine.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "app/core/Glob.h"
#include "model/QuiltManager.h"
#include "view/DrawingFixture.h"
#include "view/View.h"

using entities::Point;

namespace {

using namespace viewtest;

const Color kBlue(0x0000FFFFu), kRed(0xFF0000FFu);
// The colours drawn on joins for tie-off, jump-stitch and continuous transitions.
const Color kTieOff(0x3232FFFFu), kJump(0x32FF32FFu), kContinuous(0x80C400FFu);

// Each list in quilt inches (placed at the origin, unscaled), with how the
// machine leaves it for the next.
struct ListSpec {
  std::vector<Point> points;
  // How the machine leaves this list for the next; the transform merges lists joined by continuous
  // sewing.
  TransitionType::TransitionType leave;
};

template <class Manager>
boost::shared_ptr<Manager> Make(const std::vector<ListSpec>& lists) {
  boost::shared_ptr<Manager> object(new Manager);
  for (const ListSpec& spec : lists) {
    PointList pl;
    for (const Point& p : spec.points) pl.AddPoint(p);
    pl.SetTransType(spec.leave);
    object->AddPointList(pl);
  }
  // Fills pointstran from the lists added, placed at offset 0.
  object->CalcTrans(0);
  return object;
}

PatternManagerPtr Pattern(const std::vector<ListSpec>& lists) { return Make<PatternManager>(lists); }

// A horizontal line at y 10 from x 5 to 15, then a second one at y 5 back
// from 15 to 5, joined at the right from (15, 10) down to (15, 5). The
// transform merges lists joined by continuous sewing, so the join is set on
// the transformed lists, which are what is drawn.
PatternManagerPtr TwoLines(TransitionType::TransitionType join) {
  PatternManagerPtr p =
      Pattern({{{{5, 10}, {15, 10}}, TransitionType::Hidden}, {{{15, 5}, {5, 5}}, TransitionType::Continuous}});
  // pointstran[0]'s transition is the join from (15, 10) down to (15, 5).
  p->pointstran[0].SetTransType(join);
  return p;
}

std::vector<Uint8> Snapshot() {
  SDL_Surface* s = gui::core::App::screen;
  const Uint8* pixels = static_cast<const Uint8*>(s->pixels);
  // pitch * h takes in every row with its padding, so equal Snapshots mean byte-identical
  // displays.
  return std::vector<Uint8>(pixels, pixels + s->pitch * s->h);
}

class PatternDrawing : public Drawing {
 protected:
  SDL_Surface* display() const { return gui::core::App::screen; }
};

TEST_F(PatternDrawing, FadedPatternIsLightenedButItsJoinsAreNot) {
  PatternManagerPtr p = TwoLines(TransitionType::TieOff);
  p->SetFaded(true);
  view->showstartend = true;
  view->DrawPM(p.get(), display(), kBlue, 3, false, false);
  // Faded blue is drawn as 0xAAAAFF, lighter than 0x0000FF.
  EXPECT_TRUE(SameRgb(Color(0xAAAAFFFFu), AtInches(10, 10)));
  EXPECT_TRUE(SameRgb(kTieOff, AtInches(15, 7.5f))) << "joins keep their colour";
  EXPECT_FALSE(SameRgb(Color(0, 255, 0), At(view->ScreenX(5) + 5, view->ScreenY(10) - 10)))
      << "no start mark on a faded pattern";
  EXPECT_FALSE(Marked(view->ScreenX(5) + 5, view->ScreenY(10) - 10));

  view->DrawPM(p.get(), display(), kBlue, 3, false, true);
  // The same pixel is marked when the last argument is true.
  EXPECT_TRUE(Marked(view->ScreenX(5) + 5, view->ScreenY(10) - 10)) << "forced";
}

TEST_F(PatternDrawing, JoinColoursTellHowTheMachineTravels) {
  const struct {
    TransitionType::TransitionType join;
    bool drawn;
    Color col;
  } cases[] = {{TransitionType::TieOff, true, kTieOff},
               {TransitionType::JumpStitch, true, kJump},
               {TransitionType::Continuous, true, kContinuous},
               {TransitionType::Hidden, false, kWhite}};
  // The join's middle is quilt (15, 7.5), pixel (300, 532); a Hidden join leaves it white while
  // the lines themselves are still drawn.
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.join));
    PatternManagerPtr p = TwoLines(c.join);
    Probe::Fill(kWhite);
    view->DrawPM(p.get(), display(), kBlue, 3, false, false);
    EXPECT_EQ(c.drawn, Marked(view->ScreenX(15), view->ScreenY(7.5f)));
    if (c.drawn) {
      EXPECT_TRUE(SameRgb(c.col, AtInches(15, 7.5f)));
    }
    EXPECT_TRUE(SameRgb(kBlue, AtInches(10, 5))) << "both lists are drawn";

    Probe::Fill(kWhite);
    view->DrawPM(p.get(), display(), kBlue, 3, 1.0f, 0.0f);
    // Dragged 1 inch right, the join moves to x 16.
    EXPECT_EQ(c.drawn, Marked(view->ScreenX(16), view->ScreenY(7.5f))) << "dragged";

    Probe::Fill(kWhite);
    view->DrawPMSplit(p.get(), display(), Point(10, 10), kRed, kBlue, 3);
    EXPECT_EQ(c.drawn, Marked(view->ScreenX(15), view->ScreenY(7.5f))) << "split";
  }
}

TEST_F(PatternDrawing, NothingOfAPatternJustLeftOfTheView) {
  // Its right edge falls on pixel column -1.
  PatternManagerPtr p = Pattern({{{{-3, 10}, {-0.05f, 12}}, TransitionType::Continuous}});
  view->showstartend = true;
  const std::vector<Uint8> before = Snapshot();
  view->DrawPM(p.get(), display(), kBlue, 3, true, true);
  view->DrawPMSplit(p.get(), display(), Point(-1, 11), kRed, kBlue, 3);
  // The display must be unchanged byte for byte, marks included.
  EXPECT_TRUE(before == Snapshot());

  PatternManagerPtr touching = Pattern({{{{-3, 10}, {0, 12}}, TransitionType::Continuous}});
  view->DrawPM(touching.get(), display(), kBlue, 3, false, false);
  // Reaching x 0, pixel column 0, is enough to be drawn.
  EXPECT_FALSE(before == Snapshot()) << "one that reaches column 0 is drawn";
}

TEST_F(PatternDrawing, ShortAndSmallListsDrawNothing) {
  // Every point within a pixel of the first: nothing to see at 20 pixels per inch.
  PatternManagerPtr tiny = Pattern({{{{10, 10}, {10.03f, 10}, {10.03f, 10.04f}}, TransitionType::Continuous}});
  view->DrawPM(tiny.get(), display(), kBlue, 3, false, false);
  EXPECT_EQ(gui::core::Rect(), DrawnIn());

  // The transform leaves no such list; one put there by hand is reported.
  PatternManagerPtr lonely = TwoLines(TransitionType::Hidden);
  // A second transformed list cut down to one point sets off the small-pointlist message.
  lonely->pointstran.back().ps.resize(1);
  testing::internal::CaptureStdout();
  view->DrawPM(lonely.get(), display(), kBlue, 3, false, false);
  EXPECT_NE(std::string::npos,
            testing::internal::GetCapturedStdout().find("View::DrawPM() small pointlist: pointstran[1].size(): 1"));
}

TEST_F(PatternDrawing, DraggedPatternMovesButItsCentreStays) {
  PatternManagerPtr p = TwoLines(TransitionType::Hidden);
  p->SetOffset(2, 3, false);
  p->CalcTrans(0);
  view->DrawPM(p.get(), display(), kBlue, 3, 1.0f, 0.0f);
  // The placement moved the lines by (2, 3); the drag moves them 1 inch, 20 pixels, further right.
  EXPECT_TRUE(SameRgb(kBlue, AtInches(18, 13)));
  EXPECT_TRUE(SameRgb(kBlue, AtInches(8, 13)));
  EXPECT_FALSE(Marked(view->ScreenX(7.5f), view->ScreenY(13))) << "nothing left where it was";
  EXPECT_TRUE(SameRgb(Color(0, 255, 0), AtInches(2, 3))) << "centre cross at the placement point";
  EXPECT_TRUE(SameRgb(Color(0, 255, 0), At(view->ScreenX(2) + 5, view->ScreenY(3))));
  // The cross's arms reach 5 pixels, and ScreenX(3) is 20 pixels from the centre.
  EXPECT_FALSE(Marked(view->ScreenX(3), view->ScreenY(3)));
}

TEST_F(PatternDrawing, SplitColoursBeforeAndAfterThePoint) {
  // An open square path: right along y 10, up x 6, back left along y 14.
  PatternManagerPtr p = Pattern({{{{2, 10}, {6, 10}, {6, 14}, {2, 14}}, TransitionType::Continuous}});
  {
    SCOPED_TRACE("on the second segment");
    // (6, 12) lies on the upright segment: red up to it, blue after it.
    view->DrawPMSplit(p.get(), display(), Point(6, 12), kRed, kBlue, 3);
    EXPECT_TRUE(SameRgb(kRed, AtInches(4, 10)));
    EXPECT_TRUE(SameRgb(kRed, AtInches(6, 11)));
    EXPECT_TRUE(SameRgb(kBlue, AtInches(6, 13)));
    EXPECT_TRUE(SameRgb(kBlue, AtInches(4, 14)));
  }
  {
    SCOPED_TRACE("equally near three segments: the first holds the split");
    Probe::Fill(kWhite);
    view->DrawPMSplit(p.get(), display(), Point(4, 12), kRed, kBlue, 3);
    // (4, 12) is 2 inches from each of the three segments; the split goes to the first, whose part
    // before the point is drawn red from (2, 10) to (4, 12) through (3, 11), and then blue back to
    // (6, 10) through (5, 11).
    EXPECT_TRUE(SameRgb(kRed, AtInches(3, 11))) << "first point to the split point";
    EXPECT_TRUE(SameRgb(kBlue, AtInches(5, 11))) << "split point to the end of the first segment";
    // The first segment's own straight line is not drawn, so (4, 10) stays white.
    EXPECT_FALSE(Marked(view->ScreenX(4), view->ScreenY(10)));
    EXPECT_TRUE(SameRgb(kBlue, AtInches(6, 12)));
    EXPECT_TRUE(SameRgb(kBlue, AtInches(4, 14)));
  }
  {
    SCOPED_TRACE("on a join");
    PatternManagerPtr two = TwoLines(TransitionType::TieOff);
    Probe::Fill(kWhite);
    // The point lies on the join, so the join is red down to it and drawn in its own tie-off
    // colour below it.
    view->DrawPMSplit(two.get(), display(), Point(15, 7), kRed, kBlue, 3);
    EXPECT_TRUE(SameRgb(kRed, AtInches(10, 10)));
    EXPECT_TRUE(SameRgb(kRed, AtInches(15, 8.5f))) << "the join before the point";
    EXPECT_TRUE(SameRgb(kTieOff, AtInches(15, 5.5f))) << "the join after it";
    EXPECT_TRUE(SameRgb(kBlue, AtInches(10, 5)));
  }
}

TEST_F(PatternDrawing, PartsBeforeAndAfterAPoint) {
  PatternManagerPtr p = TwoLines(TransitionType::TieOff);
  testing::internal::CaptureStdout();
  view->DrawPMBeforePoint(p.get(), display(), Point(9, 10), kBlue, 1);
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_NE(std::string::npos, log.find("pm->pointstran[1].size() 2"));
  EXPECT_NE(std::string::npos, log.find("spliti: 0 splitj: 1"));
  // From pixel 100 (x 5) to 180 (x 9) on row 482, 81 pixels, with width 1 and no join.
  EXPECT_EQ(gui::core::Rect(100, 482, 81, 1), DrawnIn()) << "from x 5 to the point at 9, no join";

  Probe::Fill(kWhite);
  testing::internal::CaptureStdout();
  view->DrawPMAfterPoint(p.get(), display(), Point(9, 10), kBlue, 1);
  testing::internal::GetCapturedStdout();
  // The rest runs from x 9 to 15 on row 482, then back along row 582 to column 100, giving a 201
  // by 101 box, still with no join.
  EXPECT_EQ(gui::core::Rect(100, 482, 201, 101), DrawnIn());
  EXPECT_FALSE(Marked(view->ScreenX(15), view->ScreenY(7.5f))) << "no join";
  EXPECT_FALSE(Marked(view->ScreenX(7), view->ScreenY(10)));
  EXPECT_TRUE(Marked(view->ScreenX(12), view->ScreenY(10)));
  EXPECT_TRUE(Marked(view->ScreenX(7), view->ScreenY(5)));
}

TEST_F(PatternDrawing, ClippedToABlockOnly) {
  PatternManagerPtr p = Pattern({{{{2, 10}, {18, 10}}, TransitionType::Continuous}});
  BlockManagerPtr block = Make<BlockManager>({{{{8, 8}, {12, 8}, {12, 12}, {8, 12}, {8, 8}}, TransitionType::Continuous}});
  view->DrawClippedPM(p.get(), display(), kBlue, 1, block.get(), 0, 0);
  const gui::core::Rect drawn = DrawnIn();
  // The block spans x 8..12, pixels 160..240, so about 80 pixels of the line are left.
  EXPECT_NEAR(160, drawn.x, 1);
  EXPECT_NEAR(80, drawn.w, 2);

  Probe::Fill(kWhite);
  PatternManagerPtr notablock = Pattern({{{{8, 8}, {12, 8}, {12, 12}, {8, 12}, {8, 8}}, TransitionType::Continuous}});
  testing::internal::CaptureStdout();
  view->DrawClippedPM(p.get(), display(), kBlue, 1, notablock.get(), 0, 0);
  // A pattern cannot clip, so only the message is printed and nothing is drawn.
  EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout().find(
                                   "View::DrawClippedPM() Cannot drawclipped to a non-blockmanager type pointmanager"));
  EXPECT_EQ(gui::core::Rect(), DrawnIn());
}

TEST_F(PatternDrawing, CentreCrossByKind) {
  PatternManagerPtr p = TwoLines(TransitionType::Hidden);
  BlockManagerPtr b = Make<BlockManager>({{{{2, 2}, {4, 2}, {4, 4}, {2, 2}}, TransitionType::Continuous}});
  p->SetOffset(20, 20, false);
  b->SetOffset(30, 20, false);
  p->CalcTrans(0);
  b->CalcTrans(0);
  Probe::Fill(kWhite);
  EXPECT_EQ(0, view->DrawPMCenter(p.get(), display()));
  EXPECT_EQ(0, view->DrawPMCenter(b.get(), display()));
  // A null object draws nothing and returns -1.
  EXPECT_EQ(-1, view->DrawPMCenter(nullptr, display()));
  // The pattern's cross is green at pixel (400, 282) with 5-pixel arms; the block's cross at (600,
  // 282) is black.
  EXPECT_TRUE(SameRgb(Color(0, 255, 0), At(400 - 5, 282)));
  EXPECT_TRUE(SameRgb(Color(0, 255, 0), At(400, 282 + 5)));
  EXPECT_FALSE(Marked(400 - 6, 282));
  EXPECT_TRUE(SameRgb(Color(0, 0, 0), At(600 + 5, 282)));
}

TEST_F(PatternDrawing, SelectionPointsAndControlPoints) {
  Glob::qmgr.reset(new QuiltManager);
  PatternManagerPtr p = TwoLines(TransitionType::Hidden);
  Glob::qmgr->Add(p);
  Glob::qmgr->SetCurrentPattern(p);
  view->ShowCurPMsPoints();
  // The first point (5, 10) is pixel (100, 482), and its selection mark is a red 5-pixel square
  // from 98 to 102.
  EXPECT_EQ(gui::core::Rect(98, 480, 5, 5), DrawnIn(gui::core::Rect(0, 400, 150, 150)));
  EXPECT_TRUE(SameRgb(kRed, At(98, 480)));

  Probe::Fill(kWhite);
  p->epointstran.assign(1, PointList());
  p->epointstran[0].AddPoint(10, 10);
  view->DrawEffectPoints(p.get());
  // An effect point at (10, 10) gives a 13 by 13 green square around pixel (200, 482).
  EXPECT_EQ(gui::core::Rect(194, 476, 13, 13), DrawnIn());
  EXPECT_TRUE(SameRgb(Color(0, 0xB4, 0), At(194, 476)));
  // The global quilt is cleared so later tests do not find this pattern.
  Glob::qmgr.reset();
}

TEST(PixelRounding, SameAsTheLibraryRoundAcrossTheRange) {
  std::vector<float> values;
  for (int k = -2000; k <= 2000; ++k) {
    const float half = k + 0.5f;
    // Each half is tried with its float neighbours on both sides, so ties and near-ties are
    // checked both ways.
    for (float v : {float(k), half, std::nextafter(half, 0.0f), std::nextafter(half, 1e9f), -half,
                    std::nextafter(-half, 0.0f), std::nextafter(-half, -1e9f)})
      values.push_back(v);
  }
  // Values near the float limits of exact halves and integers, and ones up to 2e9, within int
  // range.
  for (float v : {0.49999997f, -0.49999997f, 0.5f, -0.5f, -0.0f, 8388607.5f, 8388609.0f, 16777217.0f, 999999936.0f,
                  -999999936.0f, 1e9f, -1e9f, 2e9f, -2e9f})
    values.push_back(v);
  // A fixed seed makes every run draw the same values.
  std::mt19937 random(79);
  std::uniform_real_distribution<float> near(-3000, 3000), far(-2e9f, 2e9f);
  for (int i = 0; i < 200000; ++i) values.push_back(i % 2 ? near(random) : far(random));
  for (float v : values) ASSERT_EQ(int(roundf(v)), View::RoundPixel(v)) << std::hexfloat << v;
}

// Random polylines in and across the edges of the View at several zooms,
// with steps short enough to be passed over, and zigzags up and down one
// upright line that now and then leave the View and come back, drawn as
// before: every kept segment through DrawLine, which clips it.
TEST_F(PatternDrawing, PolylinesDrawnAsSegmentBySegment) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> start(-5, 45), step(-0.3f, 0.3f), jump(-8, 8), chance(0, 1);
  const float zooms[][3] = {{0, 0, 40}, {-2.3f, 1.7f, 23.9f}, {10.13f, 7.77f, 3.3f}, {-12.5f, -4.1f, 61}};
  for (const auto& zoom : zooms) {
    // Each zoom row gives two coordinates and a scale that is passed twice.
    view->CalcDisplay(zoom[0], zoom[1], zoom[2], zoom[2], false, 0);
    for (int line = 0; line < 10; ++line) {
      SCOPED_TRACE(testing::Message() << "zoom " << zoom[2] << " line " << line);
      std::vector<Point> points{Point(start(random), start(random))};
      // The zigzag runs between top and a bottom up to 0.6 inch straight above or below it.
      const Point top = points[0], bottom(top.x, top.y + 2 * step(random));
      for (int k = 0; k < 300; ++k) {
        const Point& last = points.back();
        const bool far = chance(random) < 0.1f;
        // Odd lines zigzag up and down the upright line and even lines walk at random; in both,
        // about one step in ten jumps up to 8 inches.
        if (line % 2)
          points.push_back(far ? Point(last.x + jump(random), last.y + jump(random)) : k % 2 ? bottom : top);
        else
          points.emplace_back(last.x + (far ? jump(random) : step(random)),
                              last.y + (far ? jump(random) : step(random)));
      }
      PatternManagerPtr p = Pattern({{points, TransitionType::Hidden}});
      Probe::Fill(kWhite);
      view->DrawPM(p.get(), display(), kBlue, 3, false, false);
      const std::vector<Uint8> drawn = Snapshot();

      Probe::Fill(kWhite);
      const PointList& pl = p->pointstran[0];
      // A point less than 2 pixels from the last one drawn on both axes is passed over; last moves
      // only when a segment is drawn, so short steps add up until one reaches that distance. At 40
      // pixels per inch this is 0.05 inch.
      const float skip = 2 / view->dpi;
      Point last = pl[0];
      for (unsigned k = 1; k < pl.size(); ++k) {
        if (std::fabs(pl[k].x - last.x) < skip && std::fabs(pl[k].y - last.y) < skip) continue;
        view->DrawLine(entities::Line(last, pl[k]), kBlue, 3);
        last = pl[k];
      }
      // Byte-equal displays show DrawPM keeps and clips exactly the same segments as DrawLine does
      // one by one.
      EXPECT_TRUE(drawn == Snapshot());
    }
  }
}

}  // namespace
