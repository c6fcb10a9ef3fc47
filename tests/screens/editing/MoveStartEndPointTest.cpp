#include <gtest/gtest.h>

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/linestring.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/ScriptedAnswers.h"
#include "gui/widgets/SettingsWidget.h"
#include "model/QuiltManager.h"
#include "model/QuiltTestSupport.h"
#include "screens/editing/MoveStartEndPoint.h"
#include "screens/QuietScreenFixture.h"
#include "screens/base/Placeholder.h"
#include "view/View.h"

namespace {

namespace bg = boost::geometry;
typedef entities::Point P;

// The screen that runs this one in the program, standing in: it draws
// nothing of its own, so a redraw while it is on show keeps the View's zoom.
struct Caller : PlaceholderScreen {
  Caller() : PlaceholderScreen("Contour", Window, false) { CreateScreen(); }
  bool OnBlit() override { return true; }
};

// Outlines around (10, 10) on a View of 20 pixels per inch with the quilt
// origin at its bottom left: quilt (x, y) is pixel (20x, 682 - 20y), and a
// touch reaches an outline from under one inch. The screen is run from a
// stand-in of the screen that runs it in the program.
class MoveStartEndPointTest : public screentest::QuietScreenFixture {
 protected:
  void SetUp() override {
    QuietScreenFixture::SetUp();
    new Caller;
    Glob::ifmgr->ShowScreen("Contour");
    screen = dynamic_cast<MoveStartEndPoint*>(Glob::ifmgr->GetScreen("MoveStartEndPoint").get());
    ASSERT_NE(screen, nullptr);
  }

  // A closed square around (10, 10) starting at its bottom left corner,
  // counter-clockwise.
  PatternManagerPtr AddSquare(float side, P centre = P(10, 10)) {
    PatternManagerPtr p = quilttest::SquarePattern(centre, side);
    quilt().Add(p);
    return p;
  }
  // Every pattern of the quilt becomes a part, in the order added.
  void SelectAll() { quilt().curpats = quilt().patterns; }
  // The screen shown and left at once: its state stays for the handlers.
  bool Open() {
    SelectAll();
    gui::widgets::ScriptedAnswers::Script("MoveStartEndPoint", "");
    return Glob::ifmgr->RunModal("MoveStartEndPoint", nullptr, {});
  }
  void SetJoin(const std::string& join) { screen->joinsw->SetValString(join, false, true); }
  static std::string Log() {
    std::string out = testing::internal::GetCapturedStdout();
    testing::internal::CaptureStdout();
    return out;
  }
  static const PointList& Outline(const PatternManagerPtr& p) {
    p->CalcTrans(0);
    return p->pointstran.front();
  }
  static float Length(const PointList& l) {
    float sum = 0;
    for (size_t i = 1; i < l.ps.size(); ++i) sum += l.ps[i - 1].DistanceTo(l.ps[i]);
    return sum;
  }
  static void PushButton(Uint8 type, P at) {
    SDL_Event e{};
    e.type = type;
    e.button.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = Uint16(std::lround(at.x * 20));
    e.button.y = Uint16(682 - std::lround(at.y * 20));
    SDL_PushEvent(&e);
  }
  static void PushMotion(P at) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.type = SDL_MOUSEMOTION;
    e.motion.state = SDL_BUTTON(1);
    e.motion.x = Uint16(std::lround(at.x * 20));
    e.motion.y = Uint16(682 - std::lround(at.y * 20));
    SDL_PushEvent(&e);
  }
  // The "Finished" button on the panel below the View.
  static void PushFinished() {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    e.button.x = 637 + 58;
    e.button.y = 682 + 262 + 28;
    SDL_PushEvent(&e);
  }

  MoveStartEndPoint* screen = nullptr;
};

TEST_F(MoveStartEndPointTest, ShowRefusesWithoutPartsItCanWorkOn) {
  const struct {
    const char* what;
    bool select;
    std::vector<P> second;
    const char* logged;
  } cases[] = {
      {"nothing selected", false, {{0, 0}, {1, 0}, {1, 1}, {0, 0}}, "Expecting one or more curpats"},
      {"a part of one point", true, {{3, 3}}, "has no point list of two points or more"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    quilt().patterns.clear();
    quilt().curpats.clear();
    PatternManagerPtr square = AddSquare(2);
    quilt().Add(quilttest::Outline<PatternManager>(c.second));
    if (c.select) SelectAll();
    quilt().curpats.resize(c.select ? 2 : 0);
    const PointList before = Outline(square);
    Log();
    EXPECT_TRUE(Glob::ifmgr->RunModal("MoveStartEndPoint", nullptr, {}));
    EXPECT_NE(Log().find(c.logged), std::string::npos);
    EXPECT_EQ(before.ps, Outline(square).ps);
    EXPECT_FALSE(square->isFaded());
    EXPECT_EQ("Contour", Glob::ifmgr->GetAll("screen"));
  }
}

// At show every start moves to its outline's point nearest the start before
// it, each outline keeping its shape and direction; a second line-up
// without a touch in between has nothing to do.
TEST_F(MoveStartEndPointTest, ShowLinesTheStartsUpFromTheFirstPart) {
  std::vector<PatternManagerPtr> parts = {AddSquare(2), AddSquare(4), AddSquare(6)};
  ASSERT_TRUE(Open());
  const P starts[] = {{9, 9}, {9, 8}, {9, 7}};
  for (size_t i = 0; i < parts.size(); ++i) {
    SCOPED_TRACE(i);
    const PointList& outline = Outline(parts[i]);
    EXPECT_EQ(starts[i], outline.front());
    EXPECT_EQ(starts[i], outline.back());
    const float side = 2.0f * (i + 1);
    EXPECT_NEAR(side * side, outline.SignedPolygonArea(), 1e-3);
    EXPECT_EQ(outline.ps, screen->savedpl[i].ps);
  }
  const PointList middle = Outline(parts[1]);
  EXPECT_FALSE(screen->LineUpClick(nullptr));
  EXPECT_EQ(middle.ps, Outline(parts[1]).ps);
  // A touch and release on a part: the next line-up chains from it, once.
  SDL_MouseButtonEvent release{};
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    screen->RunPoint(P(10, 13));
    screen->OnMouseButtonUp(&release);
    EXPECT_EQ(2, screen->lineupref);
    EXPECT_TRUE(screen->LineUpClick(nullptr));
    EXPECT_EQ(P(10, 12), Outline(parts[1]).front());
    EXPECT_FALSE(screen->LineUpClick(nullptr));
  }
}

// The touch picks the nearest segment of any part; the target is the
// segment's 1/128-in sample nearest the touch, never its end point.
TEST_F(MoveStartEndPointTest, TouchTargets) {
  const struct {
    const char* what;
    P touch;
    int part;
    P target;
    float slack;
  } cases[] = {
      {"mid-segment", P(10.3f, 8.4f), 1, P(10.3f, 8), 1.0f / 256},
      // The middle square starts at (9, 8) since show; (12, 8) ends its
      // first side, whose last sample stands 1/128 in before it.
      {"on a corner", P(12, 8), 1, P(12 - 1.0f / 128, 8), 1e-4f},
      {"on the first point", P(9, 8), 1, P(9, 8), 0},
      {"equally near two parts: the lower wins", P(10, 8.5f), 0, P(10, 9), 0},
      {"an inch or more away: nothing", P(10, 5.5f), -1, P(), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    quilt().patterns.clear();
    std::vector<PatternManagerPtr> parts = {AddSquare(2), AddSquare(4), AddSquare(6)};
    ASSERT_TRUE(Open());
    std::vector<PointList> before;
    for (const PatternManagerPtr& p : parts) before.push_back(Outline(p));
    screen->selected = -1;
    screen->RunPoint(c.touch);
    for (int i = 0; i < 3; ++i) {
      const PointList& now = Outline(parts[i]);
      if (i != c.part) {
        EXPECT_EQ(before[i].ps, now.ps) << "part " << i;
        continue;
      }
      EXPECT_EQ(i, screen->selected);
      EXPECT_NEAR(c.target.x, now.front().x, c.slack + 1e-5);
      EXPECT_NEAR(c.target.y, now.front().y, c.slack + 1e-5);
      EXPECT_EQ(now.front(), now.back());
      EXPECT_NEAR(Length(before[i]), Length(now), 1e-3);
    }
    if (c.part < 0) {
      EXPECT_EQ(2, screen->selected);
    }
  }
}

TEST_F(MoveStartEndPointTest, TouchTargetIsTheNearestOutlinePointWithinASample) {
  typedef bg::model::d2::point_xy<double> BPoint;
  const std::vector<P> star = {{10, 6}, {11, 9}, {14, 10}, {11, 11}, {10, 14}, {9, 11}, {6, 10}, {9, 9}, {10, 6}};
  PatternManagerPtr part = quilttest::Outline<PatternManager>(star);
  quilt().Add(part);
  ASSERT_TRUE(Open());
  srand(7);
  for (int n = 0; n < 40; ++n) {
    const P touch(6 + 8.0f * rand() / RAND_MAX, 6 + 8.0f * rand() / RAND_MAX);
    bg::model::linestring<BPoint> outline;
    for (const P& p : Outline(part).ps) outline.push_back(BPoint(p.x, p.y));
    const double nearest = bg::distance(BPoint(touch.x, touch.y), outline);
    screen->selected = -1;
    screen->RunPoint(touch);
    if (nearest >= 0.99) continue;
    const P start = Outline(part).front();
    SCOPED_TRACE(testing::Message() << "touch " << touch.x << ", " << touch.y);
    EXPECT_LT(bg::distance(BPoint(start.x, start.y), outline), 1e-4);
    EXPECT_NEAR(nearest, touch.DistanceTo(start), 1.0 / 128);
  }
}

// The whole road: a touch and a drag on the View move a start while the
// screen runs, the drag passing as near another part stays on the first,
// and "Finished" with no join leaves separate patterns. (A release drops
// what is queued behind it, so the road ends with the finger down.)
TEST_F(MoveStartEndPointTest, DragMovesTheStartOfTheTouchedPartOnly) {
  std::vector<PatternManagerPtr> parts = {AddSquare(2), AddSquare(4)};
  SelectAll();
  PushButton(SDL_MOUSEBUTTONDOWN, P(11, 9.5f));
  PushMotion(P(11, 8.5f));  // as near the outer square's side
  PushFinished();
  std::string result = "unset";
  ASSERT_TRUE(Glob::ifmgr->RunModal("MoveStartEndPoint", &result, {}));
  EXPECT_EQ("", result);
  ASSERT_EQ(2u, quilt().patterns.size());
  // The corner (11, 9) ends the side before it: its last sample.
  EXPECT_EQ(P(11 - 1.0f / 128, 9), Outline(parts[0]).front());
  EXPECT_EQ(Outline(parts[0]).front(), Outline(parts[0]).back());
  EXPECT_NEAR(4, Outline(parts[0]).SignedPolygonArea(), 1e-3);
  EXPECT_EQ(P(9, 8), Outline(parts[1]).front());
  EXPECT_EQ("Contour", Glob::ifmgr->GetAll("screen"));
}

TEST_F(MoveStartEndPointTest, TouchOnAnOpenPartChangesNothing) {
  PatternManagerPtr open = quilttest::Outline<PatternManager>({{8, 8}, {12, 8}, {12, 12}, {8, 12}});
  quilt().Add(open);
  ASSERT_TRUE(Open());
  const PointList before = Outline(open);
  screen->selected = -1;
  screen->RunPoint(P(12, 10));
  EXPECT_EQ(before.ps, Outline(open).ps);
}

TEST_F(MoveStartEndPointTest, SpiralIsNotOfferedForOutlinesInSeparatePieces) {
  AddSquare(2);
  AddSquare(4);
  Glob::ifmgr->curContext->Setl("multihull", 1);
  ASSERT_TRUE(Open());
  const struct {
    const char* from;
    const char* shown;
    bool sequence;
  } steps[] = {{"None", "Tie-Off", true}, {"Tie-Off", "None", false}};
  for (const auto& s : steps) {
    SCOPED_TRACE(s.from);
    screen->joinsw->SetValString(std::string(s.from), false, false);
    SetJoin("Spiral");
    EXPECT_EQ(s.shown, screen->Join());
    EXPECT_EQ(s.sequence, screen->pathsw->IsVisible());
    EXPECT_NE(s.sequence, screen->lineup->IsVisible());
    EXPECT_TRUE(screen->linkpl.empty());
  }
}

// Four concentric squares joined each way: the lists of the joined pattern
// and how each leaves.
TEST_F(MoveStartEndPointTest, FinishedJoinsThePartsIntoOnePattern) {
  typedef std::vector<TransitionType::TransitionType> Leaves;
  const auto J = TransitionType::JumpStitch, T = TransitionType::TieOff, C = TransitionType::Continuous;
  const struct {
    const char* join;
    size_t patterns;
    Leaves leaves;
  } cases[] = {
      {"None", 4, Leaves{C}},
      {"Jumpstitch", 1, Leaves{J, J, J, C}},
      {"Tie-Off", 1, Leaves{T, T, T, C}},
      // Outlines and links all run into each other: one path.
      {"Spiral", 1, Leaves{C}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.join);
    quilt().patterns.clear();
    for (float side : {2, 4, 6, 8}) AddSquare(side);
    ASSERT_TRUE(Open());
    SetJoin(c.join);
    Log();
    screen->FinishedClick(nullptr);
    ASSERT_EQ(c.patterns, quilt().patterns.size());
    PatternManagerPtr first = quilt().patterns.front();
    first->CalcTrans(0);
    Leaves leaves;
    for (const PointList& l : first->pointstran) leaves.push_back(l.TransType());
    EXPECT_EQ(c.leaves, leaves);
    if (c.patterns == 1) {
      EXPECT_NE(Log().find("Adding pointlist i: 3  which points to: 3"), std::string::npos);
      ASSERT_EQ(1u, quilt().curpats.size());
      EXPECT_EQ(first, quilt().curpats.front());
    }
    EXPECT_TRUE(screen->GetQuitModal());
  }
}

// A square around the origin whose sides are cut into pieces of 1.5 in, so
// that its outline keeps more than ten points.
std::vector<P> DenseSquare(float side) {
  const std::vector<P> corners = quilttest::Square(side);
  std::vector<P> points;
  for (size_t i = 1; i < corners.size(); ++i)
    for (int j = 0; j < 4; ++j) points.push_back(corners[i - 1] + (corners[i] - corners[i - 1]) * (j / 4.0));
  points.push_back(points.front());
  return points;
}

// Part 0 stays whole; each link leaves the previous outline at its first
// point and reaches the next part's new start, and a start in the last tenth
// of an outline is held at nine tenths.
TEST_F(MoveStartEndPointTest, SpiralOpensEachOutlineAndLinksItToTheOneBefore) {
  std::vector<PatternManagerPtr> parts = {AddSquare(2), AddSquare(4)};
  parts.push_back(quilttest::Outline<PatternManager>(DenseSquare(6), P(10, 10)));
  quilt().Add(parts.back());
  ASSERT_TRUE(Open());
  SetJoin("Spiral");
  ASSERT_EQ(3u, screen->linkpl.size());
  EXPECT_TRUE(screen->linkpl[0].ps.empty());
  const P touches[] = {P(), P(12, 10), P(13, 9.75f)};
  for (unsigned k = 1; k < 3; ++k) {
    SCOPED_TRACE(k);
    screen->selected = -1;
    screen->RunPoint(touches[k]);
    ASSERT_EQ(int(k), screen->selected);
    const PointList& link = screen->linkpl[k];
    ASSERT_GE(link.size(), 2u);
    EXPECT_EQ(screen->savedpl[k - 1].front(), link.front());
    EXPECT_EQ(touches[k], link.back());
    EXPECT_EQ(touches[k], Outline(parts[k]).front());
    EXPECT_EQ(screen->savedpl[k].back(), Outline(parts[k]).back());
    EXPECT_LT(Length(Outline(parts[k])), Length(screen->savedpl[k]));
  }
  EXPECT_NEAR(8, Length(Outline(parts[0])), 1e-3);
  // Touching part 0 moves its start but builds no link into it.
  const PointList link1 = screen->linkpl[1];
  screen->selected = -1;
  screen->RunPoint(P(11, 10));
  EXPECT_EQ(0, screen->selected);
  EXPECT_TRUE(screen->linkpl[0].ps.empty());
  EXPECT_EQ(link1.ps, screen->linkpl[1].ps);
  // A touch on the last side of the outer outline starts it at nine tenths.
  const PointList& outer = screen->savedpl[2];
  const unsigned c = outer.size();
  ASSERT_GE(c, 10u);
  screen->selected = 2;
  screen->RunPoint(outer[c - 2] + (outer[c - 1] - outer[c - 2]) * 0.5);
  EXPECT_EQ(unsigned(0.9 * c), screen->newstart[2]);
  EXPECT_EQ(outer[screen->newstart[2]], screen->newsp[2]);
}

// Leaving the spiral gives the parts their whole outlines back, so a later
// join stores them whole; every list of a part is kept in the join.
TEST_F(MoveStartEndPointTest, JoinAfterSpiralUsesWholeOutlinesAndEveryList) {
  std::vector<PatternManagerPtr> parts = {AddSquare(2), AddSquare(4), AddSquare(6)};
  // A second, separate list in the outer part.
  parts[2]->AddNewPointList(TransitionType::JumpStitch);
  for (const P& p : quilttest::Square(0.5f)) parts[2]->AddPoint(P(p.x + 5, p.y));
  parts[2]->points.front().SetTransType(TransitionType::JumpStitch);
  parts[2]->ForceCalcTrans(0);
  ASSERT_EQ(2u, parts[2]->pointstran.size());
  ASSERT_TRUE(Open());
  SetJoin("Spiral");
  screen->RunPoint(P(12, 10));  // the middle part now keeps a part of its outline
  ASSERT_LT(Length(Outline(parts[1])), 15);
  SetJoin("None");
  for (size_t i = 0; i < parts.size(); ++i) {
    parts[i]->tainted = true;
    EXPECT_NEAR(8.0 * (i + 1), Length(Outline(parts[i])), 1e-3) << "part " << i;
  }
  SetJoin("Jumpstitch");
  screen->FinishedClick(nullptr);
  ASSERT_EQ(1u, quilt().patterns.size());
  PatternManagerPtr joined = quilt().patterns.front();
  joined->CalcTrans(0);
  std::vector<float> lengths;
  for (const PointList& l : joined->pointstran) lengths.push_back(std::round(Length(l)));
  EXPECT_EQ((std::vector<float>{8, 16, 24, 2}), lengths);
}

// The next part is the one starting nearest the end of the part before;
// equally near ones go in index order.
TEST_F(MoveStartEndPointTest, ShortestJumpSequence) {
  const struct {
    const char* what;
    P below, above;
    std::vector<unsigned> order;
  } cases[] = {
      {"tie", P(10, 5), P(10, 15), {0, 1, 2}},
      {"nearer above", P(10, 4), P(10, 15), {0, 2, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    quilt().patterns.clear();
    AddSquare(2);
    AddSquare(2, c.below);
    AddSquare(2, c.above);
    ASSERT_TRUE(Open());
    // Part 0 starts at the middle of its left side, the others at the
    // middle of the side facing it.
    const P starts[] = {{9, 10}, {c.below.x, c.below.y + 1}, {c.above.x, c.above.y - 1}};
    for (int i = 0; i < 3; ++i) {
      screen->selected = i;
      screen->RunPoint(starts[i]);
    }
    SetJoin("Jumpstitch");
    screen->pathsw->SetValString(std::string("Shortest Jump"), false, true);
    screen->CalcOrder();
    EXPECT_EQ(c.order, screen->order);
  }
}

// A single part: every join makes one pattern of that outline.
TEST_F(MoveStartEndPointTest, OnePartJoinsToItself) {
  for (const char* join : {"Jumpstitch", "Tie-Off", "Spiral"}) {
    SCOPED_TRACE(join);
    quilt().patterns.clear();
    AddSquare(4);
    ASSERT_TRUE(Open());
    SetJoin(join);
    screen->FinishedClick(nullptr);
    ASSERT_EQ(1u, quilt().patterns.size());
    EXPECT_EQ(std::vector<unsigned>{0}, screen->order);
    EXPECT_NEAR(16, Length(Outline(quilt().patterns.front())), 1e-3);
  }
}

}  // namespace
