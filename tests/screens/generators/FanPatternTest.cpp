/*
 * Tests the fan generator screen, which lays turned copies of the quilt's current pattern about a
 * pivot. SetUp builds a fresh quilt and registers the screens that the fan screen moves to. Open
 * reaches the fan screen through QSelect. Each test then sets the screen's widgets or pivot, reads
 * the preview copies in fanpatterns, and after FinishClick checks what the quilt holds.
 */
#include "screens/generators/FanPattern.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/core/App.h"
#include "gui/widgets/SettingsWidget.h"
#include "model/QuiltManager.h"
#include "model/QuiltTestSupport.h"
#include "support/AppFixture.h"
#include "support/StandInScreen.h"
#include "view/View.h"

namespace {

using entities::Point;

// An open L-shaped base: its ends lie apart, so turned copies leave gaps.
std::vector<Point> LShape() { return {{0, 0}, {2, 0}, {2, 1}}; }

// The fan screen reached from the touch selector over a quilt holding the
// base, the quilt editor standing in.
class FanPatternTest : public testsupport::GuiAppFixture {
 protected:
  // A new QuiltManager for each test keeps patterns from one test out of the next. QEditMain is
  // where finishing lands, QSelect is where a refusal returns, and QScaler is where the base is
  // modified.
  void SetUp() override {
    GuiAppFixture::SetUp();
    Glob::qmgr.reset(new QuiltManager);
    testsupport::StandInScreen("QEditMain", Screen::Window, true);
    for (const char* name : {"QSelect", "QScaler"}) testsupport::StandInScreen(name);
    // dynamic_cast yields null unless the registered screen is a FanPattern, and the assert then
    // stops the test before fan is dereferenced.
    fan = dynamic_cast<FanPattern*>(Glob::ifmgr->GetScreen("FanPattern").get());
    ASSERT_NE(fan, nullptr);
    Glob::app->SetInt("zoomlock", 1);
  }
  QuiltManager& quilt() { return *Glob::qmgr; }
  // The base is named "Leaf" so that copies kept apart after finishing can be told by that name.
  PatternManagerPtr AddBase(const std::vector<Point>& points, Point at = Point(10, 10)) {
    PatternManagerPtr base = quilttest::Outline<PatternManager>(points, at);
    base->SetName("Leaf");
    quilt().Add(base);
    return base;
  }
  // QSelect is shown first so the fan screen has a screen to return to. The result is false when
  // the fan screen refuses to stay shown.
  bool Open() {
    Glob::ifmgr->ShowScreen("QSelect");
    Glob::ifmgr->ShowScreen("FanPattern");
    return Shown() == "FanPattern";
  }
  std::string Shown() { return Glob::ifmgr->GetAll("screen"); }
  // The pivot is written directly rather than by a touch, so the preview must be regenerated by
  // hand.
  void PivotAt(Point p) {
    fan->pivot = p;
    fan->GenerateFanPattern();
  }

  FanPattern* fan = nullptr;
};

// Every point of copy i is the base's point turned by i x step degrees about
// the pivot, counter-clockwise.
void ExpectTurned(const PatternManager& base, const PatternManager& copy, Point pivot, double degrees) {
  // The angle is converted to radians. Rotating (x, y) about the pivot gives (x cos t − y sin t, x
  // sin t + y cos t). For example, (2, 0) about the origin at 90 degrees becomes (0, 2). The 1e-4
  // tolerance absorbs float rounding, and the size asserts come first so the indexing stays in
  // range.
  const double t = degrees * M_PI / 180;
  ASSERT_EQ(copy.pointstran.size(), base.pointstran.size());
  for (size_t k = 0; k < base.pointstran.size(); ++k) {
    ASSERT_EQ(copy.pointstran[k].size(), base.pointstran[k].size());
    for (unsigned i = 0; i < base.pointstran[k].size(); ++i) {
      const double x = base.pointstran[k][i].x - pivot.x, y = base.pointstran[k][i].y - pivot.y;
      EXPECT_NEAR(copy.pointstran[k][i].x, pivot.x + x * std::cos(t) - y * std::sin(t), 1e-4) << degrees;
      EXPECT_NEAR(copy.pointstran[k][i].y, pivot.y + x * std::sin(t) + y * std::cos(t), 1e-4) << degrees;
    }
  }
}

// With nothing current, the fan screen will not stay shown and QSelect returns.
TEST_F(FanPatternTest, ShowingWithoutCurrentPatternGoesBack) {
  AddBase(LShape());
  quilt().curpats.clear();
  EXPECT_FALSE(Open());
  EXPECT_EQ(Shown(), "QSelect");
}

// Copy 0 is turned by 0 degrees and so matches the base. The pivot starts on the base's first
// point.
TEST_F(FanPatternTest, FirstShowTurnsTenCopiesFiveDegreesApartAboutTheBaseStart) {
  PatternManagerPtr base = AddBase(LShape());
  ASSERT_TRUE(Open());
  EXPECT_EQ(fan->transsw->GetValString(), "Continuous");
  EXPECT_EQ(fan->alternatesw->GetValString(), "Off");
  EXPECT_TRUE(fan->repeatsw->IsActive());
  EXPECT_EQ(fan->pivot, base->pointstran[0].front());
  PivotAt(Point(7, 4));
  ASSERT_EQ(fan->fanpatterns.size(), 10u);
  for (size_t i = 0; i < 10; ++i) ExpectTurned(*base, *fan->fanpatterns[i], Point(7, 4), 5.0 * i);
  EXPECT_EQ(quilt().patterns.size(), 1u) << "the preview stays out of the quilt";
}

// Each sweep divides its arc by the repeats. Full Circle with 4 repeats gives 360/4 = 90 degrees
// and 4 copies. Quarter Circle with 3 gives 90/3 = 30 degrees and 4 copies, because the end copy
// is added and shown as "(+1)". Half Circle with 4 gives 45 degrees and 5 copies.
TEST_F(FanPatternTest, SweepsSetTheAngleAndTheCopyCount) {
  const struct {
    const char* sweep;
    int repeats;
    float angle;
    size_t copies;
    const char* suffix;
  } cases[] = {
      {"Full Circle", 4, 90, 4, " "},
      {"Quarter Circle", 3, 30, 4, "(+1)"},
      {"Half Circle", 4, 45, 5, "(+1)"},
      {"Full Circle", 1, 359, 1, " "},
  };
  PatternManagerPtr base = AddBase(LShape());
  ASSERT_TRUE(Open());
  for (const auto& c : cases) {
    // The repeat count is set before the sweep, so the sweep's angle is worked out from it.
    fan->repeatsw->SetVal(c.repeats, true, false);
    fan->sweepsw->SetValString(c.sweep, true, true);
    EXPECT_FLOAT_EQ(fan->anglesw->GetValFloat(), c.angle) << c.sweep << " x " << c.repeats;
    EXPECT_EQ(fan->fanpatterns.size(), c.copies) << c.sweep << " x " << c.repeats;
    EXPECT_NE(fan->repeatsw->ValueText().find(c.suffix), std::string::npos) << fan->repeatsw->ValueText();
    // The last copy is turned by angle × (copies − 1). For Half Circle that is 45 × 4 = 180
    // degrees.
    ExpectTurned(*base, *fan->fanpatterns.back(), fan->pivot, c.angle * (c.copies - 1));
  }
  // Changing the repeats under Half Circle also recomputes the angle: 180/6 = 30 degrees, and 7
  // copies with the end one added.
  fan->sweepsw->SetValString("Half Circle", true, true);
  fan->repeatsw->SetVal(6, true, true);
  EXPECT_FLOAT_EQ(fan->anglesw->GetValFloat(), 30);
  EXPECT_EQ(fan->fanpatterns.size(), 7u);
}

TEST_F(FanPatternTest, AnAngleEditLeavesTheCircleSweeps) {
  AddBase(LShape());
  ASSERT_TRUE(Open());
  fan->repeatsw->SetVal(4, true, false);
  fan->sweepsw->SetValString("Half Circle", true, true);
  ASSERT_EQ(fan->fanpatterns.size(), 5u);
  // A typed angle switches the sweep to Manual. The count then drops to the 4 repeats with no
  // added end copy, and copy 3 turns by 3 × 20 = 60 degrees.
  fan->anglesw->SetVal(20.0f, true, true);
  EXPECT_EQ(fan->sweepsw->GetValString(), "Manual");
  EXPECT_EQ(fan->fanpatterns.size(), 4u);
  EXPECT_EQ(fan->repeatsw->ValueText().find("(+1)"), std::string::npos);
  ExpectTurned(*fan->fanpattern, *fan->fanpatterns[3], fan->pivot, 60);
}

TEST_F(FanPatternTest, AlternateRunsEveryOtherCopyBackwards) {
  PatternManagerPtr base = AddBase(LShape());
  ASSERT_TRUE(Open());
  // At angle 0 every copy lies on the base, so only its direction can differ. With On, copies 0, 2
  // and 4 start at the base's last point.
  fan->anglesw->SetVal(0.0f, true, false);
  fan->repeatsw->SetVal(5, true, false);
  for (const char* setting : {"On", "Off"}) {
    fan->alternatesw->SetValString(setting, true, true);
    ASSERT_EQ(fan->fanpatterns.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
      const bool reversed = std::string(setting) == "On" && i % 2 == 0;
      const Point start = fan->fanpatterns[i]->pointstran[0].front();
      EXPECT_EQ(start, reversed ? base->pointstran[0].back() : base->pointstran[0].front())
          << setting << " copy " << i;
    }
  }
}

TEST_F(FanPatternTest, CopiesThatMeetSwitchTheTransitionToContinuous) {
  AddBase(LShape());
  ASSERT_TRUE(Open());
  fan->transsw->SetValString("Tie-Off", true, true);
  ASSERT_EQ(fan->transsw->GetValString(), "Tie-Off");
  // One repeat gives a single copy, and the test expects Tie-Off to give way to Continuous.
  fan->repeatsw->SetVal(1, true, true);
  EXPECT_EQ(fan->transsw->GetValString(), "Continuous");
}

// Finishing replaces the base: joined, or apart when "None" meets a gap.
TEST_F(FanPatternTest, FinishJoinsTheCopiesOrKeepsThemApart) {
  const struct {
    const char* transition;
    const char* close;
    std::vector<Point> base;
    size_t added;
    TransitionType::TransitionType join;
  } cases[] = {
      {"None", "No", LShape(), 3, TransitionType::Continuous},
      {"Jumpstitch", "Yes", LShape(), 1, TransitionType::JumpStitch},
      {"Tie-Off", "No", LShape(), 1, TransitionType::TieOff},
      // Ends that meet the next copy's start within the tolerance.
      // Ends 0.006 in from the next start: no single gap counts, their sum
      // keeps the transition as chosen.
      {"None", "No", {{0, 0}, {1, 0}, {0.006f, 0}}, 1, TransitionType::Continuous},
  };
  for (const auto& c : cases) {
    Glob::qmgr.reset(new QuiltManager);
    PatternManagerPtr base = AddBase(c.base);
    base->comment = "abc";
    quilt().Add(quilttest::SquarePattern(Point(40, 40)));
    quilt().SetCurrentPattern(base);
    ASSERT_TRUE(Open());
    fan->repeatsw->SetVal(3, true, false);
    // The meeting case uses angle 0, so each copy's end at (0.006, 0) sits 0.006 in from the next
    // copy's start at (0, 0). The other cases turn by 30 degrees, which opens gaps between the L's
    // ends.
    fan->anglesw->SetVal(c.added == 1 && std::string(c.transition) == "None" ? 0.0f : 30.0f, true, false);
    fan->closedsw->SetValString(c.close, true, false);
    fan->transsw->SetValString(c.transition, true, false);
    PivotAt(Point(9, 9));
    // Starts and ends are recorded before finishing so the joined result can be checked against
    // them.
    std::vector<PatternManagerPtr> copies = fan->fanpatterns;
    std::vector<Point> starts, ends;
    for (const PatternManagerPtr& copy : copies) {
      starts.push_back(copy->pointstran.front().front());
      ends.push_back(copy->pointstran.back().back());
    }
    fan->FinishClick(nullptr);
    EXPECT_EQ(Shown(), "QEditMain") << c.transition;
    EXPECT_TRUE(quilt().curpats.empty()) << c.transition;
    // The square added in each case stays first, so the added patterns begin at index 1.
    ASSERT_EQ(quilt().patterns.size(), 1 + c.added) << c.transition;
    EXPECT_EQ(std::count(quilt().patterns.begin(), quilt().patterns.end(), base), 0) << "the base is replaced";
    if (c.added > 1) {
      for (size_t i = 0; i < c.added; ++i) EXPECT_EQ(quilt().patterns[1 + i]->GetName(), "Leaf");
      continue;
    }
    PatternManagerPtr result = quilt().patterns.back();
    EXPECT_EQ(result->GetName(), "Fan Pattern");
    // The result's comment is a marker line followed by the base's comment.
    EXPECT_EQ(result->comment, "* ORIGINAL PATTERN *\nabc");
    // pointstran is recomputed before it is read.
    result->CalcTrans(0);
    const PointList& last = result->pointstran.back();
    if (std::string(c.close) == "Yes") {
      EXPECT_EQ(last.back(), starts.front()) << "the fan returns to its start";
      EXPECT_EQ(last.TransType(), c.join);
    } else {
      EXPECT_EQ(last.back(), ends.back());
    }
    // A non-continuous join gives one point list per copy. Every list but the last carries the
    // join, and list i+1 begins at copy i+1's start.
    if (c.join != TransitionType::Continuous) {
      ASSERT_EQ(result->pointstran.size(), 3u) << c.transition;
      for (size_t i = 0; i + 1 < result->pointstran.size(); ++i) {
        EXPECT_EQ(result->pointstran[i].TransType(), c.join);
        EXPECT_EQ(result->pointstran[i + 1].front(), starts[i + 1]);
      }
    } else {
      EXPECT_EQ(result->pointstran.size(), 1u) << "continuous joins make one line";
    }
  }
}

// Default settings join the ten copies into one pattern that replaces the base, and no marker line
// is added when the base had no comment.
TEST_F(FanPatternTest, ACommentlessBaseGivesACommentlessFan) {
  AddBase(LShape());
  ASSERT_TRUE(Open());
  fan->FinishClick(nullptr);
  ASSERT_EQ(quilt().patterns.size(), 1u);
  EXPECT_EQ(quilt().patterns[0]->comment, "");
}

// A touch near a snap point of the base puts the pivot on it; farther away
// the pivot lies under the finger. The zoom tool keeps the pivot.
TEST_F(FanPatternTest, TouchesPlaceThePivotAndSnapWithinTwentyPixels) {
  PatternManagerPtr base = AddBase(LShape());
  ASSERT_TRUE(Open());
  // The View shows a 20-in square from the origin. Corner is the L's middle point.
  view->CalcDisplay(0, 0, 20, 20, false, 0);
  const Point corner = base->pointstran[0][1];
  const int x = view->ScreenX(corner.x), y = view->ScreenY(corner.y);
  const struct {
    int dx, dy;
    bool snaps;
  } touches[] = {{8, 6, true}, {25, 0, false}, {-12, 12, true}};
  for (const auto& t : touches) {
    SDL_MouseButtonEvent e = {};
    e.x = Uint16(x + t.dx);
    e.y = Uint16(y + t.dy);
    fan->OnMouseButtonDown(&e);
    EXPECT_EQ(fan->snappointfound, t.snaps) << t.dx;
    // A pivot that does not snap is the touched pixel converted back to inches.
    const Point expected = t.snaps ? corner : Point(view->InchX(e.x), view->InchY(e.y));
    EXPECT_EQ(fan->pivot, expected) << t.dx;
    // Copy 1 turned by 5 degrees about the new pivot shows that each touch regenerates the
    // preview.
    ExpectTurned(*base, *fan->fanpatterns[1], expected, 5);
  }
  const Point kept = fan->pivot;
  // With the zoom tool on, a touch 100 px away leaves the pivot where it was.
  fan->curzoomstate = Screen::ZoomOn;
  SDL_MouseButtonEvent e = {};
  e.x = Uint16(x + 100);
  e.y = Uint16(y);
  fan->OnMouseButtonDown(&e);
  EXPECT_EQ(fan->pivot, kept);
}

TEST_F(FanPatternTest, ModifyBaseAsksThePlacementToolNotToFit) {
  AddBase(LShape());
  ASSERT_TRUE(Open());
  fan->ModifyFanClick(nullptr);
  EXPECT_EQ(Shown(), "QScaler");
  // noautofit is set to 1 for the placement screen.
  EXPECT_EQ(Glob::ifmgr->GetAlll("noautofit"), 1);
  EXPECT_TRUE(fan->fanpatterns.empty()) << "hiding drops the preview";
}

// Joint lines in the lightened colour of the transition, none for "None".
TEST_F(FanPatternTest, PreviewDrawsJointsInTheTransitionColour) {
  AddBase({{0, 0}, {1, 0}});
  ASSERT_TRUE(Open());
  // Two copies of the unit segment at (10, 10) are turned 0 and 90 degrees about (12, 10), without
  // closing.
  fan->repeatsw->SetVal(2, true, false);
  fan->anglesw->SetVal(90.0f, true, false);
  fan->closedsw->SetValString("No", true, false);
  PivotAt(Point(12, 10));
  // Copy 0 ends at (11, 10), copy 1 starts at (12, 8): the joint's middle
  // lies apart from both copies.
  view->CalcDisplay(8, 6, 6, 6, false, 0);
  // The View shows a 6-in square from (8, 6). (11.5, 9) is the middle of the joint from (11, 10)
  // to (12, 8).
  const int x = view->ScreenX(11.5f), y = view->ScreenY(9.0f);
  // The joint's colour is found about the middle of the line.
  auto seen = [&](Uint32 colour) {
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx) {
        Uint8 r, g, b;
        SDL_GetRGB(sdl::getpixel(gui::core::App::screen, x + dx, y + dy), gui::core::App::screen->format, &r, &g,
                   &b);
        // The pixel is packed as RRGGBBAA with alpha 0xFF to match the case colours.
        if (((Uint32(r) << 24) | (Uint32(g) << 16) | (Uint32(b) << 8) | 0xFF) == colour) return true;
      }
    return false;
  };
  const struct {
    const char* transition;
    Uint32 colour;
  } cases[] = {{"Tie-Off", 0xBABAFFFFu}, {"Jumpstitch", 0xBAFFBAFFu}, {"Continuous", 0xFFAAAAFFu}};
  for (const auto& c : cases) {
    fan->transsw->SetValString(c.transition, true, false);
    view->Update();
    EXPECT_TRUE(seen(c.colour)) << c.transition;
  }
  // With None, none of the three joint colours may appear near the middle.
  fan->transsw->SetValString("None", true, false);
  view->Update();
  for (const auto& c : cases) EXPECT_FALSE(seen(c.colour)) << "no joint for None";
}

}  // namespace
