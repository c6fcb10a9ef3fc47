/*
 * Tests the free-hand trainer game on the simulated board. The fixture lays an 11-point straight
 * path along +x at the needle's height, shows the trainer, and swaps the screen's clock for the
 * test-held `now`, so each Play pass sees exactly the seconds the test chooses. Tests set `mode`
 * directly, place the needle through `curpos`, and check the sewing distance, worm, trail, error
 * trace, score and drawn pixels. Open must run before any helper that reads `screen`.
 */
#include "screens/needle/FreeHandTrainer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>

#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/core/App.h"
#include "model/QuiltManager.h"
#include "model/SequenceManager.h"
#include "motion/MicroComm.h"
#include "sdl/sdl.h"
#include "support/OnTheBoard.h"
#include "support/StandInScreen.h"
#include "support/ViewPixels.h"
#include "view/View.h"

namespace {

// The trainer on the simulated board, opened from a stand-in sequencing
// screen, over a straight 10 inch path that starts `gap` inches right of
// the needle. The game's clock is stepped by hand.
class FreeHandTrainerTest : public testsupport::OnTheBoard {
 protected:
  void SetUp() override {
    OnTheBoard::SetUp();
    Control("lifttime 0");
    // The head's starting hand position; the first test moves it by two counts from here to bring
    // the needle inside the start tolerance.
    Control("hand 476 -238");
    testsupport::StandInScreen("Sequence");
    ASSERT_TRUE(Glob::ifmgr->ShowScreen("Sequence"));
  }
  void Open(float gap = 0, float sewn = 0) {
    // The needle read here is the origin that every path point and every OnPath offset is measured
    // from.
    Glob::micro->GetXY(&needle.x, &needle.y);
    SequenceManager& path = *Glob::qmgr->seqmgr;
    path.sequence.clear();
    // i runs from 0 to 10 inclusive, giving 11 points an inch apart and a path 10 inches long;
    // each point's last argument is i as a float.
    for (int i = 0; i <= 10; ++i)
      path.sequence.push_back(SequencePoint(entities::Point(needle.x + gap + i, needle.y),
                                            TransitionType::Continuous, false, float(i)));
    // Set before the screen is shown: showing puts the distance back to 0, and leaving restores
    // this value.
    path.curdistance = sewn;
    ASSERT_TRUE(Glob::ifmgr->ShowScreen("FreeHandTrainer"));
    screen = dynamic_cast<FreeHandTrainer*>(Glob::ifmgr->activescreen.get());
    ASSERT_NE(screen, nullptr);
    // Every time the screen reads comes from `now`; `lastlooptimer` starts at the same value, so
    // the first pass measures elapsed time from here rather than from the wall clock.
    screen->clock = [this]() { return now; };
    screen->lastlooptimer = now;
  }
  bool Visible(const std::string& name) {
    return screen->FindChildWidget("FreeHandTrainer." + name)->IsVisible();
  }
  std::string Instructions() {
    return screen->FindChildWidget("FreeHandTrainer.instructions.label")->GetText();
  }
  float Distance() { return Glob::qmgr->seqmgr->curdistance; }
  // A pass with the needle at `at`, the clock moved on by `seconds`.
  void PassAt(entities::Point at, double seconds = 0) {
    // The clock moves before Play, so this pass sees `seconds` elapsed since the previous one.
    now += seconds;
    screen->curpos = at;
    screen->Play();
  }
  entities::Point OnPath(float x) { return entities::Point(needle.x + x, needle.y); }

  entities::Point needle;
  // Test time in seconds, moved only by PassAt.
  double now = 100;
  FreeHandTrainer* screen = nullptr;
};

TEST_F(FreeHandTrainerTest, ShowLiftsTheDrivesAndWaitsForTheNeedleAtTheStart) {
  // The start is 0.125 inch right of the needle, and the sewing position of 3 inches is expected
  // to be dropped to 0.
  Open(0.125f, 3);
  EXPECT_EQ(Axis(0).lifttarget, kLiftUp);
  EXPECT_EQ(Axis(1).lifttarget, kLiftUp);
  EXPECT_EQ(Distance(), 0);
  EXPECT_EQ(screen->mode, FHTMode::MoveToStartPoint);
  EXPECT_EQ(Instructions(), "Please move to the starting point.");
  EXPECT_FALSE(Visible("start.but") || Visible("pause.but"));
  // Exactly 0.125 inch away: still waiting.
  screen->OnThreadLoop();
  EXPECT_EQ(screen->mode, FHTMode::MoveToStartPoint);
  Control("hand 478 -238");  // two counts nearer the start
  screen->OnThreadLoop();
  EXPECT_EQ(screen->mode, FHTMode::Paused);
  EXPECT_EQ(Instructions(), "Press the Start button to begin.");
  EXPECT_TRUE(Visible("start.but"));
  EXPECT_FALSE(Visible("pause.but"));
  // 50 points, which matches the 50 points an inch checked below for a 1 inch worm.
  EXPECT_EQ(screen->worm.size(), 50u);
}

// The game borrows the quilt's sewing position; leaving gives it back, so
// sewing does not resume where the game stopped.
TEST_F(FreeHandTrainerTest, LeavingPutsBackTheSewingPosition) {
  Open(0, 3.5f);
  screen->mode = FHTMode::ChaseTheWorm;
  // Two seconds at the default speed give 2 inches, so the default is one inch a second.
  PassAt(OnPath(0), 2);
  EXPECT_NEAR(Distance(), 2, 1e-4);
  screen->FinishClick(nullptr);
  EXPECT_EQ(Glob::ifmgr->activescreen->name, "Sequence");
  EXPECT_FLOAT_EQ(Distance(), 3.5f);
  EXPECT_EQ(screen->worm.size() + screen->trail.size() + screen->errortrace.size(), 0u);
}

TEST_F(FreeHandTrainerTest, ChaseMovesAtTheSpeedOverTheMeasuredTimeAndStopsAtTheEnd) {
  Open();
  screen->mode = FHTMode::ChaseTheWorm;
  // 0.02 s at one inch a second moves the target, and the worm's first point, 0.02 inch along.
  PassAt(OnPath(0), 0.02);
  EXPECT_NEAR(Distance(), 0.02f, 1e-5);
  EXPECT_NEAR(screen->worm[0].x, needle.x + 0.02f, 1e-4);
  screen->speedsw->SetValFloat(2.5f, false, true);
  // 0.4 s at 2.5 inches a second adds 1 inch. The error is read before the target moves, so the
  // trace holds 0 from the first pass and 0.02 from this one, and the score is their mean, 0.01.
  PassAt(OnPath(0), 0.4);  // the needle 0.02 behind the target
  EXPECT_NEAR(Distance(), 1.02f, 1e-4);
  ASSERT_EQ(screen->errortrace.size(), 2u);
  EXPECT_NEAR(screen->score, (0 + 0.02f) / 2, 1e-5);
  // Ten more seconds would overshoot, but the distance stops at the path's 10 inches and the game
  // pauses.
  PassAt(OnPath(0), 10);
  EXPECT_EQ(Distance(), 10);
  EXPECT_EQ(screen->mode, FHTMode::Paused);
  EXPECT_TRUE(Visible("start.but"));
}

TEST_F(FreeHandTrainerTest, WormHasFiftyPointsAnInchAndNoneAtLengthZero) {
  Open();
  const struct {
    float length;
    unsigned points;
  } cases[] = {{0.25f, 12}, {1, 50}, {5, 250}, {0, 0}};
  for (const auto& c : cases) {
    screen->wormlengthsw->SetValFloat(c.length, false, true);
    EXPECT_EQ(screen->worm.size(), c.points) << c.length;
    if (c.points) {
      EXPECT_NEAR(screen->worm[c.points - 1].x - screen->worm[0].x, c.length - c.length / c.points, 1e-4);
    }
  }
  // No worm: pushing reads nothing and the worm never moves.
  screen->mode = FHTMode::PushTheWorm;
  PassAt(OnPath(0.01f));
  EXPECT_EQ(Distance(), 0);
}

TEST_F(FreeHandTrainerTest, PushMovesTheTailToThePointTheNeedleReaches) {
  Open();
  screen->mode = FHTMode::PushTheWorm;
  PassAt(OnPath(0));
  // On the tail, one push moves the worm one point along, 1/50 inch.
  EXPECT_NEAR(Distance(), 0.02f, 1e-4);  // on the tail: one point on
  PassAt(OnPath(0.5f));
  EXPECT_NEAR(Distance(), 0.5f, 1e-3);
  const float before = Distance();
  // 0.3 inch off the path, so no point is taken and the distance stays where it was.
  PassAt(entities::Point(needle.x + 0.6f, needle.y + 0.3f));  // beyond the error limit
  EXPECT_EQ(Distance(), before);
}

TEST_F(FreeHandTrainerTest, ShownScoreAndPatternFade) {
  Open();
  const struct {
    float deviation;
    int shown;
  } scores[] = {{0, 100}, {0.25f, 75}, {1.2f, 0}};
  for (const auto& c : scores) {
    screen->score = c.deviation;
    EXPECT_EQ(screen->ShownScore(), c.shown) << c.deviation;
  }
  const struct {
    int fade, alpha;
  } fades[] = {{0, 255}, {50, 128}, {100, 1}};
  for (const auto& c : fades) {
    screen->patternfadesw->SetValInt(c.fade, false, true);
    EXPECT_EQ(screen->sequencealpha, c.alpha) << c.fade;
  }
}

TEST_F(FreeHandTrainerTest, TrailKeepsTheLastInchOfRealMoves) {
  Open();
  PassAt(OnPath(0));
  // A move of 0.005 inch adds nothing to the trail.
  PassAt(OnPath(0.005f));
  EXPECT_EQ(screen->trail.size(), 1u);
  // Forty steps of 0.1 inch reach 4 inches, of which the trail keeps only the last inch.
  for (int i = 1; i <= 40; ++i) PassAt(OnPath(0.1f * i));
  screen->trail.CalcDistanceData();
  EXPECT_NEAR(screen->trail.Length(), 1, 1e-3);
  EXPECT_NEAR(screen->trail.back().x, needle.x + 4, 1e-4);
}

TEST_F(FreeHandTrainerTest, StartCountsDownAndGoesOnFromWhereItStopped) {
  Open();
  screen->mode = FHTMode::Paused;
  Glob::qmgr->seqmgr->curdistance = 2;
  screen->errortrace.push_back(1);
  screen->wormmodesw->SetValString("Push the Worm", false, true);
  EXPECT_FALSE(Visible("speed.sw"));
  // The countdown shows up only as the View's FlashMessage lines on standard output, so stdout is
  // captured around the click.
  testing::internal::CaptureStdout();
  screen->StartClick(nullptr);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("View::FlashMessage(3, 1000ms, fontsize: 128)"), std::string::npos);
  EXPECT_NE(out.find("View::FlashMessage(Go!, 500ms, fontsize: 128)"), std::string::npos);
  EXPECT_EQ(screen->mode, FHTMode::PushTheWorm);
  EXPECT_EQ(Instructions(), "Push the worm.");
  EXPECT_TRUE(Visible("pause.but"));
  // Starting clears the error trace but keeps the distance, so a paused game resumes at 2 inches.
  EXPECT_TRUE(screen->errortrace.empty());
  EXPECT_EQ(Distance(), 2);
  screen->PauseClick(nullptr);
  EXPECT_EQ(screen->mode, FHTMode::Paused);
}

// The blue target dot and the worm over the View, the needle waiting half
// an inch before the start.
TEST_F(FreeHandTrainerTest, DrawsTheTargetDotAndTheWorm) {
  // With a gap of 0.5 the needle waits half an inch before the start, and the dot is drawn at the
  // path's first point.
  Open(0.5f);
  screen->OnThreadLoop();
  const View& view = *Glob::view;
  auto pixel = [&](entities::Point p) {
    Uint8 r, g, b;
    SDL_GetRGB(sdl::getpixel(gui::core::App::screen, view.ScreenX(p.x), view.ScreenY(p.y)),
               gui::core::App::screen->format, &r, &g, &b);
    return std::make_tuple(int(r), int(g), int(b));
  };
  EXPECT_EQ(pixel(OnPath(1)), std::make_tuple(0, 0, 255));
  // Beside the path, inside the dot: tinted blue.
  const auto dot = pixel(entities::Point(needle.x + 0.5f, needle.y - 5 / view.dpi));
  EXPECT_GT(std::get<2>(dot), std::get<0>(dot));
  EXPECT_GT(std::get<2>(dot), std::get<1>(dot));
}

}  // namespace

namespace {

// A setting changed at rest draws the game afresh over the View's kept
// picture of the path, and must look as a full drawing does.
TEST_F(FreeHandTrainerTest, EachSettingLeavesTheViewAsAFullDrawingWould) {
  // One pass draws the whole scene first; each change below is then compared against a full
  // drawing.
  Open(0.5f);
  screen->OnThreadLoop();
  const struct {
    const char* what;
    std::function<void()> change;
  } changes[] = {
      {"a longer worm", [&] { screen->WormLengthChange(2, 1, true); }},
      {"a bigger dot", [&] { screen->DotSizeChange(20, 10, true); }},
      {"the path faded", [&] { screen->PatternFadeChange(80, 50, true); }},
      {"along the path", [&] { Glob::qmgr->seqmgr->curdistance = 3; }},
  };
  for (const auto& c : changes) {
    c.change();
    EXPECT_TRUE(testsupport::RedrawnAsAFullDrawing(*Glob::view)) << c.what;
  }
}

}  // namespace
