/*
 * Tests the path pattern screen, which lays repeated copies of a motif along a path pattern. Each
 * test adds a path and then a motif, which the screen takes as current, and opens the screen
 * through the Selector. It then sets repeats, warp, offset or transition and reads the copies in
 * pathpatterns. Finishing is checked through the quilt's contents, the screen shown afterwards,
 * the remembered path name and the stored anotherpathdisabled setting. Scripted message box
 * answers are cleared after each test.
 */
#include "screens/generators/PathPattern.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/ScriptedAnswers.h"
#include "gui/widgets/SettingsWidget.h"
#include "model/QuiltManager.h"
#include "model/QuiltTestSupport.h"
#include "support/AppFixture.h"
#include "support/StandInScreen.h"
#include "view/View.h"

namespace {

using entities::Point;
using gui::widgets::ScriptedAnswers;

const double kPi = 3.141592653589793;

std::vector<Point> Straight(float length) { return {{0, 0}, {length, 0}}; }

// A zigzag 1 in wide that starts and ends on y = 0.
std::vector<Point> Zigzag(float height = 0.3f) {
  // Peaks of +height at x = 0.25 and −height at x = 0.75, so the full rise is twice the height.
  return {{0, 0}, {0.25f, height}, {0.5f, 0}, {0.75f, -height}, {1, 0}};
}

// The height of the zigzag at x.
float ZigzagAt(float x, float height = 0.3f) {
  // Linear between the Zigzag points for x in [0, 1]. For example, x = 0.125 gives 0.15, x = 0.5
  // gives 0, and x = 0.875 gives −0.15.
  if (x < 0.25f) return height * x / 0.25f;
  if (x < 0.75f) return height * (0.5f - x) / 0.25f;
  return height * (x - 1) / 0.25f;
}

// A circle of radius r about the origin, counter-clockwise from angle 0.
std::vector<Point> CirclePoints(float r, int segments = 720) {
  std::vector<Point> points;
  for (int i = 0; i < segments; ++i)
    points.push_back(Point(float(r * std::cos(2 * kPi * i / segments)), float(r * std::sin(2 * kPi * i / segments))));
  // The first point is repeated at the end so the path is closed. 720 segments give a length just
  // under 2πr.
  points.push_back(points.front());
  return points;
}

// The path pattern screen reached from the browser: the path, then the
// motif the browser added as the current pattern.
class PathPatternTest : public testsupport::GuiAppFixture {
 protected:
  void SetUp() override {
    GuiAppFixture::SetUp();
    Glob::qmgr.reset(new QuiltManager);
    // QEditMain is where finishing lands, Selector is the browser, and QScaler is where the path
    // is modified.
    testsupport::StandInScreen("QEditMain", Screen::Window, true);
    for (const char* name : {"Selector", "QScaler"}) testsupport::StandInScreen(name);
    screen = dynamic_cast<PathPattern*>(Glob::ifmgr->GetScreen("PathPattern").get());
    ASSERT_NE(screen, nullptr);
    Glob::app->SetInt("zoomlock", 1);
  }
  void TearDown() override {
    // Answers left over from one test must not answer the next test's questions.
    ScriptedAnswers::Clear();
    GuiAppFixture::TearDown();
  }
  QuiltManager& quilt() { return *Glob::qmgr; }
  PatternManagerPtr AddPath(const std::vector<Point>& points, const std::string& name = "Line") {
    PatternManagerPtr path = quilttest::Outline<PatternManager>(points);
    path->SetName(name);
    quilt().Add(path);
    return path;
  }
  PatternManagerPtr AddMotif(const std::vector<Point>& points) {
    // The motif is added after the path, so it is the pattern the screen takes as current.
    PatternManagerPtr motif = quilttest::Outline<PatternManager>(points, Point(30, 30));
    motif->SetName("Motif");
    quilt().Add(motif);
    return motif;
  }
  bool Open() {
    // The Selector is shown with the PathPattern argument before the path screen itself.
    Glob::ifmgr->ShowScreen("Selector", "Pattern", "PathPattern");
    Glob::ifmgr->ShowScreen("PathPattern");
    return Shown() == "PathPattern";
  }
  std::string Shown() { return Glob::ifmgr->GetAll("screen"); }
  // Rigid or warped, with the rotation at 0.
  void Lay(int repeats, const char* warp) {
    screen->rotationsw->SetVal(0.0f, true, false);
    screen->repeatsw->SetVal(repeats, true, false);
    // The warp is set last, so the copies are laid with the rotation and repeats already in place.
    screen->warpsw->SetValString(warp, true, true);
  }
  std::vector<Point> AllPoints() {
    std::vector<Point> all;
    for (const PatternManagerPtr& copy : screen->pathpatterns)
      for (const PointList& list : copy->pointstran) all.insert(all.end(), list.begin(), list.end());
    return all;
  }
  // The length is summed over every point list of every copy.
  float TotalLength() {
    float length = 0;
    for (const PatternManagerPtr& copy : screen->pathpatterns)
      for (const PointList& list : copy->pointstran) length += list.Length();
    return length;
  }

  PathPattern* screen = nullptr;
};

TEST_F(PathPatternTest, CopiesFillThePathFromEndToEnd) {
  for (const char* warp : {"Off", "On"}) {
    Glob::qmgr.reset(new QuiltManager);
    AddPath(Straight(10));
    AddMotif(Straight(1));
    ASSERT_TRUE(Open()) << warp;
    // On a 10-in path, 5 copies of a 1-in segment are each stretched to 2 in, so the copies run
    // from (0, 0) to (10, 0) and stay on y = 0.
    Lay(5, warp);
    ASSERT_EQ(screen->pathpatterns.size(), 5u) << warp;
    EXPECT_NEAR(TotalLength(), 10, 0.001) << warp;
    EXPECT_EQ(screen->pathpatterns.front()->pointstran.front().front(), Point(0, 0)) << warp;
    EXPECT_EQ(screen->pathpatterns.back()->pointstran.back().back(), Point(10, 0)) << warp;
    for (const Point& p : AllPoints()) EXPECT_NEAR(p.y, 0, 0.001) << warp;
  }
}

// Every point of a warped copy lies off the circle by its height above the
// motif's baseline, inwards for a rise on a counter-clockwise circle.
TEST_F(PathPatternTest, WarpedCopiesFollowACircleAtTheirHeight) {
  const float radius = 2.5f;
  PatternManagerPtr path = AddPath(CirclePoints(radius));
  AddMotif(Zigzag());
  ASSERT_TRUE(Open());
  Lay(4, "On");
  ASSERT_EQ(screen->pathpatterns.size(), 4u);
  path->CalcTrans(0);
  // A radius of 2.5 gives a length near 15.7 in, so each of the 4 copies covers about 3.93 in.
  const float length = path->pointstran[0].Length();
  for (size_t i = 0; i < 4; ++i)
    for (const PointList& list : screen->pathpatterns[i]->pointstran)
      for (const Point& p : list) {
        double angle = std::atan2(p.y, p.x);
        // atan2 gives angles in (−π, π]. Shifting them into [0, 2π) measures them
        // counter-clockwise from the circle's start.
        if (angle < 0) angle += 2 * kPi;
        float along = float(angle / (2 * kPi) * length) - length * i / 4;
        // Wrapping along into ±length/2 maps points of copy 0 that lie just before the seam back
        // near 0.
        if (along < -length / 2) along += length;
        if (along > length / 2) along -= length;
        // x is the fraction across the copy, 0 at its start and 1 at its end.
        const float x = along / (length / 4);
        const float distance = std::sqrt(p.x * p.x + p.y * p.y);
        // The whole copy, heights too, is scaled to its stretch of the path.
        const float rise = ZigzagAt(std::min(1.0f, std::max(0.0f, x))) * length / 4;
        // For example, at x = 0.25 the rise is 0.3 × 3.93 ≈ 1.18 in, so the point should lie about
        // 1.32 in from the centre.
        EXPECT_NEAR(distance, radius - rise, 0.005) << i << " " << x;
      }
  EXPECT_EQ(screen->pathpatterns.back()->pointstran.back().back(),
            screen->pathpatterns.front()->pointstran.front().front())
      << "the copies close the circle";
}

// The keypad's sign key puts the path on the other side by the same amount.
TEST_F(PathPatternTest, OffsetsOfOppositeSignLieOnOppositeSides) {
  AddPath(Straight(10));
  AddMotif(Zigzag());
  ASSERT_TRUE(Open());
  Lay(5, "On");
  // The zigzag is balanced about its baseline, so with no offset the mean y is near 0.
  auto middle = [&] {
    float sum = 0;
    const std::vector<Point> all = AllPoints();
    for (const Point& p : all) sum += p.y;
    return sum / all.size();
  };
  EXPECT_NEAR(middle(), 0, 0.01);
  screen->offsetsw->SetVal(50.0f, true, true);
  const float plus = middle();
  // The sign key negates the offset, from 50 to −50.
  screen->OnPlusMinusClick();
  EXPECT_FLOAT_EQ(screen->offsetsw->GetValFloat(), -50.0f);
  const float minus = middle();
  // 50 % of the 0.6-in high copies over the 10-in path in 5 repeats: the
  // path moves by about 0.6 in.
  EXPECT_GT(std::fabs(plus), 0.4f);
  EXPECT_GT(std::fabs(minus), 0.4f);
  EXPECT_LT(plus * minus, 0) << "opposite sides";
}

TEST_F(PathPatternTest, OneRepeatOnAClosedPathBecomesTwo) {
  AddPath(CirclePoints(2));
  AddMotif(Zigzag());
  ASSERT_TRUE(Open());
  // One repeat on a closed path is raised to two, and two copies are laid.
  screen->repeatsw->SetVal(1, true, true);
  EXPECT_EQ(screen->repeatsw->GetValInt(), 2);
  EXPECT_EQ(screen->pathpatterns.size(), 2u);
}

// A motif whose ends lie less than 0.05 in apart is closed in its points, so
// every copy is closed too; a right-to-left motif is turned round.
TEST_F(PathPatternTest, MotifEndsDecideClosingAndDirection) {
  const struct {
    std::vector<Point> motif;
    bool closed;
    float offsetcorr;
  } cases[] = {
      {{{0, 0}, {1, 0}, {1, 1}, {0.04f, 0}}, true, 2.0f},
      {{{0, 0}, {1, 0}, {1, 1}, {0.06f, 0}}, false, 0.06f},
      {{{2, 0}, {1, 1}, {0, 0}}, false, 1.0f},
  };
  for (const auto& c : cases) {
    Glob::qmgr.reset(new QuiltManager);
    AddPath(Straight(10));
    AddMotif(c.motif);
    ASSERT_TRUE(Open());
    Lay(3, "Off");
    EXPECT_NEAR(screen->offsetcorr, c.offsetcorr, 1e-5);
    PatternManager& motif = *screen->pathpatternbase;
    // After the screen's handling, the motif runs left to right. A closed motif has equal end x
    // values, hence the 1e-3 allowance.
    EXPECT_LT(motif.pointstran[0].front().x, motif.pointstran.back().back().x + (c.closed ? 1e-3f : 0.0f));
    ASSERT_EQ(screen->pathpatterns.size(), 3u);
    for (const PatternManagerPtr& copy : screen->pathpatterns) {
      ASSERT_EQ(copy->pointstran.size(), 1u);
      // Each copy is one list, closed exactly when the motif was.
      EXPECT_EQ(copy->pointstran[0].front() == copy->pointstran[0].back(), c.closed);
    }
    // Every case starts at the path's start, the turned-round motif included.
    EXPECT_EQ(screen->pathpatterns.front()->pointstran[0].front(), Point(0, 0));
  }
}

TEST_F(PathPatternTest, TheLastPatternOfTheNameIsThePathAndAnUnknownNameFallsBack) {
  PatternManagerPtr first = AddPath(Straight(10), "Rail");
  PatternManagerPtr second = AddPath(Straight(5), "Rail");
  PatternManagerPtr other = AddPath(Straight(3), "Other");
  // Of two paths named Rail, the later one becomes the path.
  screen->lastpathname = "Rail";
  AddMotif(Straight(1));
  ASSERT_TRUE(Open());
  EXPECT_EQ(quilt().curpats.front(), second);
  // An unknown name falls back to other, and the remembered name follows it.
  screen->lastpathname = "Gone";
  AddMotif(Straight(1));
  ASSERT_TRUE(Open());
  EXPECT_EQ(quilt().curpats.front(), other);
  EXPECT_EQ(screen->lastpathname, "Other");
  // With no name to remember, a nameless path is named "PATH".
  other->SetName("");
  screen->lastpathname.clear();
  AddMotif(Straight(1));
  ASSERT_TRUE(Open());
  EXPECT_EQ(other->GetName(), "PATH");
  EXPECT_EQ(screen->lastpathname, "PATH");
}

// Finishing: one "Path Pattern", or the copies apart when "None" meets a
// gap; the path stays, nothing is selected.
TEST_F(PathPatternTest, FinishJoinsByTheWidestGap) {
  const struct {
    const char* name;
    std::vector<Point> motif;
    const char* transition;
    size_t added;
    TransitionType::TransitionType join;
    bool transitionshown;
  } cases[] = {
      {"meeting copies", Straight(1), "None", 1, TransitionType::Continuous, false},
      {"wide gaps kept apart", {{0, 0}, {0.5f, 0.2f}, {1, 0.1f}}, "None", 5, TransitionType::Continuous, true},
      {"wide gaps jumped", {{0, 0}, {0.5f, 0.2f}, {1, 0.1f}}, "Jumpstitch", 1, TransitionType::JumpStitch, true},
      {"0.017 in gaps", {{0, 0}, {0.5f, 0.2f}, {1, 0.017f}}, "Jumpstitch", 1, TransitionType::JumpStitch, false},
  };
  // A value of 1 stops the question after finishing, as the configuration test shows.
  Glob::app->SetInt("anotherpathdisabled", 1);
  for (const auto& c : cases) {
    Glob::qmgr.reset(new QuiltManager);
    PatternManagerPtr path = AddPath(Straight(5));
    AddMotif(c.motif)->comment = "abc";
    ASSERT_TRUE(Open()) << c.name;
    Lay(5, "Off");
    EXPECT_EQ(screen->transsw->IsVisible(), c.transitionshown) << c.name;
    screen->transsw->SetValString(c.transition, true, true);
    screen->FinishClick(nullptr);
    EXPECT_EQ(Shown(), "QEditMain") << c.name;
    EXPECT_TRUE(quilt().curpats.empty()) << c.name;
    ASSERT_EQ(quilt().patterns.size(), 1 + c.added) << c.name;
    // The path stays first, and the motif is replaced by the added patterns.
    EXPECT_EQ(quilt().patterns.front(), path) << c.name;
    if (c.added > 1) {
      for (size_t i = 1; i <= c.added; ++i) EXPECT_EQ(quilt().patterns[i]->GetName(), "Motif");
      continue;
    }
    PatternManagerPtr result = quilt().patterns.back();
    EXPECT_EQ(result->GetName(), "Path Pattern") << c.name;
    EXPECT_EQ(result->comment, "* ORIGINAL PATTERN *\nabc") << c.name;
    result->CalcTrans(0);
    if (c.join == TransitionType::Continuous) {
      EXPECT_EQ(result->pointstran.size(), 1u) << c.name;
      continue;
    }
    ASSERT_EQ(result->pointstran.size(), 5u) << c.name;
    for (size_t i = 0; i + 1 < 5; ++i) EXPECT_EQ(result->pointstran[i].TransType(), c.join) << c.name;
  }
}

// After the question: "Yes" goes for another motif along the same path,
// "Don't ask" turns the question off for good, "No" forgets the path.
TEST_F(PathPatternTest, AnotherPathPatternQuestion) {
  const struct {
    const char* answer;
    const char* next;
    const char* remembered;
    int stored;
  } cases[] = {{"Yes", "Selector", "Line", -1}, {"No", "QEditMain", "", -1}, {"Don't ask", "QEditMain", "", 1}};
  for (const auto& c : cases) {
    // Reset to −1 so the question is asked in every case.
    Glob::app->SetInt("anotherpathdisabled", -1);
    Glob::qmgr.reset(new QuiltManager);
    AddPath(Straight(5));
    AddMotif(Straight(1));
    ASSERT_TRUE(Open());
    EXPECT_EQ(screen->config1sw->GetValString(), "Enabled");
    ScriptedAnswers::Clear();
    // The answer is scripted for the message box keyed MBAnotherPathPattern.
    ScriptedAnswers::Script("MBAnotherPathPattern", c.answer);
    screen->FinishClick(nullptr);
    EXPECT_EQ(Shown(), c.next) << c.answer;
    EXPECT_EQ(screen->lastpathname, c.remembered) << c.answer;
    EXPECT_EQ(Glob::app->ReadInt("anotherpathdisabled"), c.stored) << c.answer;
    EXPECT_EQ(screen->config1sw->GetValString(), c.stored == 1 ? "Disabled" : "Enabled") << c.answer;
  }
}

TEST_F(PathPatternTest, TheConfigurationPageSetsTheQuestionAndFinishesNothing) {
  AddPath(Straight(5));
  AddMotif(Straight(1));
  ASSERT_TRUE(Open());
  screen->ConfigClick(nullptr);
  EXPECT_EQ(screen->activescreen, "Config");
  // Disabled stores 1 and Enabled stores −1.
  screen->config1sw->SetValString("Disabled", true, true);
  EXPECT_EQ(Glob::app->ReadInt("anotherpathdisabled"), 1);
  screen->config1sw->SetValString("Enabled", true, true);
  EXPECT_EQ(Glob::app->ReadInt("anotherpathdisabled"), -1);
  const size_t before = quilt().patterns.size();
  // On the configuration page, Finished returns to the main page and adds no pattern.
  screen->FinishClick(nullptr);
  EXPECT_EQ(Shown(), "PathPattern");
  EXPECT_EQ(screen->activescreen, "Main");
  EXPECT_EQ(screen->screenoffset, 0);
  EXPECT_EQ(quilt().patterns.size(), before);
}

TEST_F(PathPatternTest, ModifyPathComesBackWithTheSettingsKept) {
  PatternManagerPtr path = AddPath(Straight(5));
  AddMotif(Straight(1));
  ASSERT_TRUE(Open());
  Lay(3, "Off");
  screen->FlipYClick(nullptr);
  screen->ModifyPathClick(nullptr);
  EXPECT_EQ(Shown(), "QScaler");
  EXPECT_EQ(Glob::ifmgr->GetAlll("noautofit"), 1);
  // Doubling the scale makes the path 10 in long.
  path->SetScale(2, false);
  Glob::ifmgr->DefaultBackHandler(nullptr);
  EXPECT_EQ(Shown(), "PathPattern");
  // The flip set before leaving is still set on return.
  EXPECT_TRUE(screen->flipy);
  ASSERT_EQ(screen->pathpatterns.size(), 3u);
  EXPECT_NEAR(TotalLength(), 10, 0.001) << "laid along the longer path";
}

// The control points of a generated path follow the finger; a touch away
// from them moves the one picked before; the zoom tool moves none.
TEST_F(PathPatternTest, DraggingAControlPointReshapesThePathAndTheCopies) {
  // The path is built by hand with control points (0, 0), (5, 0) and (10, 0) once (5, 0) is
  // inserted. epointstran holds them transformed.
  PatternManagerPtr path(new PatternManager);
  path->SetEffectType("Polyline");
  path->effectparams["segdist"] = PointEffects::EffectParam(0.0);
  path->effectparams["sharpangle"] = PointEffects::EffectParam(100.0);
  path->epoints.emplace_back();
  for (const Point& p : Straight(10)) path->epoints.back().push_back(p);
  path->epoints.back().ps.insert(path->epoints.back().begin() + 1, Point(5, 0));
  path->SetName("Rail");
  path->CalcTrans(0);
  quilt().Add(path);
  AddMotif(Straight(1));
  ASSERT_TRUE(Open());
  Lay(2, "Off");
  // The View shows a 12-in square from (−1, −6).
  view->CalcDisplay(-1, -6, 12, 12, false, 0);
  auto touch = [&](Point at, bool drag) {
    if (drag) {
      SDL_MouseMotionEvent e = {};
      e.x = Uint16(view->ScreenX(at.x));
      e.y = Uint16(view->ScreenY(at.y));
      // A drag is a motion event with mouseDown set.
      screen->mouseDown = true;
      screen->OnMouseMotion(&e);
      return;
    }
    SDL_MouseButtonEvent e = {};
    e.x = Uint16(view->ScreenX(at.x));
    e.y = Uint16(view->ScreenY(at.y));
    screen->OnMouseButtonDown(&e);
  };
  // The tolerance is 1.5 pixels, expressed in inches.
  const float pixel = 1.5f / view->dpi;
  ASSERT_EQ(path->pointstran.size(), 1u);
  ASSERT_EQ(path->epointstran.size(), 1u);
  ASSERT_EQ(path->epointstran[0].size(), 3u);
  // A touch near (5, 0) picks control point 1 of list 0.
  touch(Point(5.1f, 0.1f), false);
  ASSERT_EQ(screen->curepointi, 0);
  ASSERT_EQ(screen->curepointj, 1);
  touch(Point(5, 3), true);
  EXPECT_NEAR(path->epointstran[0][1].y, 3, pixel);
  ASSERT_EQ(screen->pathpatterns.size(), 2u);
  // The first copy ends where the raised middle point now is, near y = 3.
  EXPECT_GT(screen->pathpatterns[0]->pointstran.back().back().y, 1.5f) << "the copies follow the path";
  // A touch away from every control point moves the picked one there.
  touch(Point(9, -4), false);
  EXPECT_NEAR(path->epointstran[0][1].x, 9, pixel);
  EXPECT_NEAR(path->epointstran[0][1].y, -4, pixel);
  screen->curzoomstate = Screen::ZoomOn;
  touch(Point(2, 2), false);
  touch(Point(2, 2), true);
  EXPECT_NEAR(path->epointstran[0][1].x, 9, pixel);
}

// A motif too narrow to scale gives no copies instead of points at no place.
TEST_F(PathPatternTest, ANarrowMotifGivesNoCopies) {
  AddPath(Straight(5));
  AddMotif({{0, 0}, {0.001f, 1}});
  ASSERT_TRUE(Open());
  EXPECT_TRUE(screen->pathpatterns.empty());
  // Finishing leaves only the path, with no copies added.
  screen->FinishClick(nullptr);
  EXPECT_EQ(Shown(), "QEditMain");
  EXPECT_EQ(quilt().patterns.size(), 1u);
}

}  // namespace
