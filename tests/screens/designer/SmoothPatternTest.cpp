/*
 * Drives the SmoothPattern screen over an L-shaped stitch line. The tests cover entry through a
 * scripted picker, dragging the start and end markers along the line, smoothing and undo, and
 * leaving with or without a confirmation. They also check which screen the run returns to for each
 * entry argument. SetUp stands in every screen the tool can lead to, including the modal picker,
 * and adds the L with nothing selected. Start scripts the picker to select the L before opening
 * the screen. Drawn recomputes the transformed points, so each comparison sees the current shape.
 */
#include <gtest/gtest.h>

#include "ReshapeFixture.h"
#include "gui/widgets/SettingsWidget.h"
#include "model/SequenceManager.h"
#include "screens/designer/SmoothPattern.h"

using namespace reshapescreens;
using gui::widgets::ScriptedAnswers;

namespace {

// An L: right from (5, 10) to the corner (15, 10), then up to (15, 20).
const std::vector<Point> kEll = {{5, 10}, {15, 10}, {15, 20}};

class SmoothPatternTest : public ReshapeFixture {
 protected:
  void SetUp() override {
    ReshapeFixture::SetUp();
    StandIn({"QEditMainPattern", "SplitPattern", "MainMenu", "Save"});
    StandIn({"QSelectModal"}, Screen::Modal);
    ell = AddLine(kEll);
  }
  // Opens the screen; the picker, when it runs, selects the L.
  void Start(const std::string& arg = "") {
    // The picker answers "" but its callback selects the L, so the screen finds exactly one
    // current pattern.
    ScriptedAnswers::Script("QSelectModal", "", [this] { quilt().SetCurrentPattern(ell); });
    smooth = Open<SmoothPattern>("SmoothPattern", arg);
    ASSERT_NE(smooth, nullptr);
  }
  void SetAmount(int amount) { smooth->smoothsw->SetVal(amount, false, true); }
  std::vector<Point> Drawn() {
    ell->CalcTrans(0);
    return ell->pointstran.at(0).ps;
  }

  PatternManagerPtr ell;
  SmoothPattern* smooth = nullptr;
};

TEST_F(SmoothPatternTest, EntryPicksThePatternAndPutsTheMarkersAtItsEnds) {
  Start("Split");
  EXPECT_EQ(ArgsOf("QSelectModal"),
            (Args{"Pattern", "Smooth Pattern", "Select a pattern to smooth", "by touching one of its points."}));
  EXPECT_EQ(Shown(), "SmoothPattern");
  EXPECT_EQ(Point(smooth->startp), Point(5, 10));
  EXPECT_EQ(Point(smooth->endp), Point(15, 20));
  // The end marker lies 20 in along the line: 10 along the bottom and 10 up.
  EXPECT_NEAR(smooth->endp.distance, 20, 0.001);
  EXPECT_FALSE(Visible("undo.but"));
  EXPECT_EQ(Text("instruction.label"), "Drag the start/end points on the screen.");
}

TEST_F(SmoothPatternTest, WithoutOnePatternItGoesBack) {
  // There is no callback and AddLine cleared the selection, so the screen finds no current pattern
  // and goes back.
  ScriptedAnswers::Script("QSelectModal", "");
  Glob::ifmgr->ClearContext();
  Glob::ifmgr->ShowScreen("QEditMainPattern");
  Glob::ifmgr->ShowScreen("SmoothPattern");
  EXPECT_EQ(Shown(), "QEditMainPattern");
  // Log returns the stdout captured since the last call and starts a new capture.
  EXPECT_NE(Log().find("SmoothPattern::OnShow() Invalid number of current patterns\n"), std::string::npos);
}

TEST_F(SmoothPatternTest, TheNearerMarkerIsTakenWithinThirtyPixels) {
  Start();
  const struct {
    Point touch;
    bool start, end;
  } cases[] = {
      {{5, 11.4f}, true, false},   // 28 px from S
      {{5, 11.6f}, false, false},  // 32 px from S
      {{15, 18.8f}, false, true},
  };
  for (const auto& c : cases) {
    Send(SDL_MOUSEBUTTONDOWN, c.touch);
    EXPECT_EQ(smooth->startdrag, c.start) << c.touch.y;
    EXPECT_EQ(smooth->enddrag, c.end) << c.touch.y;
    Send(SDL_MOUSEBUTTONUP, c.touch);
    // Releasing the button must clear whichever drag was taken.
    EXPECT_FALSE(smooth->startdrag || smooth->enddrag);
  }
  // Both markers as near: the end one.
  smooth->startp = entities::DetailedPoint(Point(10, 10));
  smooth->endp = entities::DetailedPoint(Point(10, 11));
  Send(SDL_MOUSEBUTTONDOWN, Point(10, 10.5f));
  EXPECT_TRUE(smooth->enddrag);
}

TEST_F(SmoothPatternTest, MarkersFollowTheFingerAlongThePattern) {
  Start();
  Send(SDL_MOUSEBUTTONDOWN, Point(15, 20));
  Drag(Point(10, 10.5f));
  // The nearest point of the L to (10, 10.5) is (10, 10), which lies 5 in along the line.
  EXPECT_NEAR(smooth->endp.distance, 5, 0.06);
  Send(SDL_MOUSEBUTTONUP, Point(10, 10.5f));

  Send(SDL_MOUSEBUTTONDOWN, Point(5, 10));
  ASSERT_TRUE(smooth->startdrag);
  Drag(Point(8, 10));
  EXPECT_NEAR(smooth->startp.distance, 3, 0.06);
  // The end marker sits at 5 in, so the start marker stays at 3 in rather than passing it.
  Drag(Point(12, 10));  // past the end marker
  EXPECT_NEAR(smooth->startp.distance, 3, 0.06);
  // A finger 4 in (80 px) from the line leaves the marker where it was, but one 2 in (40 px) away
  // moves it again.
  Drag(Point(9, 14));  // 80 px off the pattern
  EXPECT_NEAR(smooth->startp.distance, 3, 0.06);
  Drag(Point(9, 12));  // 40 px off: back on
  EXPECT_NEAR(smooth->startp.distance, 4, 0.06);
  Send(SDL_MOUSEBUTTONUP, Point(9, 12));
  ASSERT_EQ(smooth->drawpls.size(), 1u);
  // A single line is drawn after the drag, and it starts at the start marker's new place, x = 9.
  EXPECT_NEAR(smooth->drawpls[0].front().x, 9, 0.06);
}

TEST_F(SmoothPatternTest, SmoothUndoAndBack) {
  Start("Split");
  const std::vector<Point> entry = Drawn();
  SetAmount(50);
  Press("smooth.but");
  const std::vector<Point> once = Drawn();
  EXPECT_NE(once, entry);
  EXPECT_TRUE(Visible("undo.but"));
  // After smoothing, the start marker moves to the first point of the new shape.
  EXPECT_EQ(Point(smooth->startp), once.front());
  Press("smooth.but");
  EXPECT_NE(Drawn(), once);
  Press("undo.but");
  // Undo takes back only the second smoothing, and once the last step is undone the button is
  // hidden.
  EXPECT_EQ(Drawn(), once);
  EXPECT_FALSE(Visible("undo.but"));

  // "No" to the exit question keeps the screen and the smoothed shape; "Yes" leaves by the entry
  // argument and restores the shape from entry.
  ScriptedAnswers::Script("MBSureExit", "No");
  Press("back.but");
  EXPECT_EQ(Shown(), "SmoothPattern");
  EXPECT_EQ(Drawn(), once);
  ScriptedAnswers::Script("MBSureExit", "Yes");
  Press("back.but");
  EXPECT_EQ(Shown(), "SplitPattern");
  EXPECT_EQ(Drawn(), entry);
}

TEST_F(SmoothPatternTest, BackWithoutSmoothingAsksNothing) {
  Start();
  // Moving the amount slider alone changes nothing, so Back asks no question.
  SetAmount(80);
  Press("back.but");
  EXPECT_EQ(Shown(), "QEditMainPattern");
  EXPECT_EQ(Drawn(), kEll);
}

TEST_F(SmoothPatternTest, FinishedKeepsTheResultAndLeavesByTheEntry) {
  const struct {
    const char* arg;
    const char* shown;
    Args args;
  } cases[] = {{"", "QEditMainPattern", {}}, {"Split", "SplitPattern", {}}, {"Audit", "Save", {"Pattern", "Audit"}}};
  for (const auto& c : cases) {
    // Each pass puts the L in the sequence and marks the quilt saved first, so Finished can be
    // seen marking it unsaved and dropping the L from the sequence.
    quilt().SetCurrentPattern(ell);
    quilt().seqmgr->SetCurIName(ell->iname);
    quilt().seqmgr->CommitCur();
    quilt().notsaved = false;
    Start(c.arg);
    SetAmount(40);
    Press("smooth.but");
    const std::vector<Point> smoothed = Drawn();
    Press("finish.but");
    EXPECT_EQ(Shown(), c.shown) << c.arg;
    EXPECT_EQ(ArgsOf(c.shown), c.args) << c.arg;
    EXPECT_EQ(Drawn(), smoothed) << c.arg;
    EXPECT_TRUE(quilt().notsaved) << c.arg;
    EXPECT_FALSE(quilt().seqmgr->Contains(ell->iname)) << c.arg;
  }
  EXPECT_EQ(Glob::ifmgr->GetAll("savemode"), "pattern");
}

TEST_F(SmoothPatternTest, KeptCornersWearRedRings) {
  Start();
  smooth->sharpanglesw->SetVal(100, false, true);  // split above 80 degrees
  SetAmount(25);
  view->Update();
  Uint8 r, g, b;
  // The pixel 2 px right of the corner at (15, 10) lies on the kept corner's ring and must be pure
  // red.
  SDL_GetRGB(sdl::getpixel(gui::core::App::screen, PixelX(15) + 2, PixelY(10)), gui::core::App::screen->format, &r,
             &g, &b);
  EXPECT_EQ(Uint32(r) << 16 | Uint32(g) << 8 | b, 0xFF0000u);
}

}  // namespace
