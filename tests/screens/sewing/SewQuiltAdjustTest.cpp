/*
 * Tests the sewing screen's adjust modes with no motor board. They cover clip rectangle editing by
 * touch, drag, arrow buttons and typed distances, its undo levels, the pause marker, realign
 * snapping, and what OnBlit draws. Events go straight into SewQuilt's handlers, not through the
 * queue. Pixels are read back from the display surface after Blit. The rectangle and its undo
 * stack, clipblocks, live in the SequenceManager, which the screen and the tests share. From the
 * header's numbers, ScreenY(y) is 682 − 50y and ScreenX(x) is 50x at the default view.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/core/App.h"
#include "gui/widgets/ScriptedAnswers.h"
#include "gui/widgets/SettingsWidget.h"
#include "model/QuiltManager.h"
#include "model/QuiltTestSupport.h"
#include "motion/MicroComm.h"
#include "screens/sewing/SewQuilt.h"
#include "sdl/sdl.h"
#include "support/AppFixture.h"
#include "view/View.h"

namespace {

using entities::Point;
using gui::widgets::ScriptedAnswers;
using namespace StitchModeEnums;

// Signed ints let EXPECT_NEAR take channel differences without wrapping.
struct PixelRgb {
  int r, g, b;
};

// The sewing screen in its adjust mode without motors, the view at 50 px an
// inch from (0, 0): the clip rectangle from 2 to 12 across and 2 to 10 up
// lies at columns 100 and 600 and rows 582 and 182.
class SewQuiltAdjustTest : public testsupport::GuiAppFixture {
 protected:
  // SetAllClips takes top, right, bottom, left, as the rectangle in the comment above shows. The
  // needle at (20, 20) starts outside it.
  void SetUp() override {
    GuiAppFixture::SetUp();
    Glob::qmgr.reset(new QuiltManager);
    new MicroComm;
    Glob::micro->connected = false;
    screen = dynamic_cast<SewQuilt*>(Glob::ifmgr->GetScreen("SewQuilt").get());
    ASSERT_NE(screen, nullptr);
    View(50, 0, 0);
    Seq().SetAllClips(10, 12, 2, 2);
    screen->SetMode(StitchMode::Clip);
    screen->curpos = Point(20, 20);
  }
  // CalcEndAndViewpoints recomputes the derived view values; without it ScreenX and ScreenY keep
  // the old mapping.
  void View(float dpi, float startx, float starty) {
    view->dpi = dpi;
    view->startx = startx;
    view->starty = starty;
    view->CalcEndAndViewpoints();
  }
  // A path of straight pieces through `corners`.
  void Path(const std::vector<Point>& corners) {
    Seq().sequence.clear();
    for (const Point& p : corners) Seq().sequence.push_back(SequencePoint(p, TransitionType::Continuous, false, 0));
    Seq().CalcDistanceData();
    Seq().GetCurLimits();
  }
  // Each handler must report the event handled; the coordinates are cast to Uint16 for the event
  // fields.
  void Press(int x, int y) {
    SDL_MouseButtonEvent event{};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.x = Uint16(x);
    event.y = Uint16(y);
    EXPECT_TRUE(screen->OnMouseButtonDown(&event));
  }
  void Drag(int x, int y) {
    SDL_MouseMotionEvent event{};
    event.type = SDL_MOUSEMOTION;
    event.x = Uint16(x);
    event.y = Uint16(y);
    EXPECT_TRUE(screen->OnMouseMotion(&event));
  }
  void Release() {
    SDL_MouseButtonEvent event{};
    event.type = SDL_MOUSEBUTTONUP;
    EXPECT_TRUE(screen->OnMouseButtonUp(&event));
  }
  // As the View's own blit does, the picture is drawn with the display
  // surface open to it, whatever a widget redrawn before left clipped.
  void Blit() {
    SDL_SetClipRect(gui::core::App::screen, nullptr);
    // The white fill makes any pixel left untouched by the draw read (255, 255, 255).
    SDL_FillRect(gui::core::App::screen, nullptr, SDL_MapRGB(gui::core::App::screen->format, 255, 255, 255));
    EXPECT_TRUE(screen->OnBlit());
  }
  PixelRgb Pixel(int x, int y) {
    Uint8 r, g, b;
    SDL_GetRGB(sdl::getpixel(gui::core::App::screen, x, y), gui::core::App::screen->format, &r, &g, &b);
    return PixelRgb{r, g, b};
  }
  void ExpectPixel(int x, int y, PixelRgb want) {
    const PixelRgb got = Pixel(x, y);
    // A tolerance of 3 per channel allows for rounding in the surface's pixel format.
    EXPECT_NEAR(got.r, want.r, 3) << x << "," << y;
    EXPECT_NEAR(got.g, want.g, 3) << x << "," << y;
    EXPECT_NEAR(got.b, want.b, 3) << x << "," << y;
  }
  bool Visible(const std::string& child) { return screen->FindChildWidget("SewQuilt." + child)->IsVisible(); }
  SequenceManager& Seq() { return *Glob::qmgr->seqmgr; }

  SewQuilt* screen = nullptr;
};

// At (130, 552) the press is 30 px from both the left line at column 100 and the bottom at row
// 582, and the bottom wins. At 45 px from each, no line is taken. A press within the lowest 51 px
// above row 682 is ignored. With pausemark 7 the marker sits at column 350; row 50 takes its
// handle, row 51 its line. Taking a line pushes one undo level, which gives 2.
TEST_F(SewQuiltAdjustTest, PressPicksALineOrTheMarker) {
  struct Case {
    const char* name;
    int x, y;
    int picked;
    size_t levels;
    bool updown, leftright, marking, stopatpoint;
  };
  const Case cases[] = {
      {"30 px from bottom and left", 130, 552, SewQuilt::kBottomLine, 2, true, false, false, false},
      {"near the left", 110, 300, SewQuilt::kLeftLine, 2, false, true, false, false},
      {"near the right", 620, 300, SewQuilt::kRightLine, 2, false, true, false, false},
      {"near the top", 300, 200, SewQuilt::kTopLine, 2, true, false, false, false},
      {"45 px from every line", 145, 537, SewQuilt::kNoLine, 2, false, false, false, false},
      {"lowest 51 px", 130, 682 - 51, SewQuilt::kTopLine, 1, false, false, false, false},
      {"marker handle", 360, 50, SewQuilt::kNoLine, 1, false, true, true, false},
      {"marker line", 360, 51, SewQuilt::kNoLine, 1, false, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case starts from one level, the top line picked and the same marker state.
    Seq().ResetClipBlocks();
    screen->clipselected = SewQuilt::kTopLine;
    screen->showupdown = screen->showleftright = screen->marking = screen->stopatpoint = false;
    screen->markon = true;
    screen->pausemark = 7;
    screen->pausedist = -1;
    Press(c.x, c.y);
    EXPECT_EQ(screen->clipselected, c.picked);
    EXPECT_EQ(Seq().clipblocks.size(), c.levels);
    EXPECT_EQ(screen->showupdown, c.updown);
    EXPECT_EQ(screen->showleftright, c.leftright);
    EXPECT_EQ(screen->marking, c.marking);
    EXPECT_EQ(screen->stopatpoint, c.stopatpoint);
    if (c.marking && !c.stopatpoint) {
      EXPECT_EQ(screen->pausedist, 0);
    }
    if (c.picked == SewQuilt::kNoLine) {
      EXPECT_FALSE(Visible("cursnap.but") || Visible("distance.sw"));
    }
  }
}

// Dragged onto the path the marker stops there, unless the point lies
// within 0.05 in past the sewn distance: then the stop and the sewing
// position are dropped.
TEST_F(SewQuiltAdjustTest, MarkerDraggedOntoThePath) {
  // At 200 px an inch the path from (0, 3) to (3, 4) is about 3.16 in long, which the last check
  // confirms.
  View(200, 0, 2);
  Seq().SetAllClips(10, 10, -10, -10);
  Path({Point(0, 3), Point(3, 4)});
  screen->markon = true;
  screen->pausemark = 1;
  screen->curdistance = Seq().curdistance = 1;
  Press(view->ScreenX(1), 300);
  ASSERT_TRUE(screen->stopatpoint);
  const float length = Seq().sequence.back().distance;
  auto onpath = [&](float distance) {
    const Point p = Seq().PointAtDistance(distance);
    Drag(view->ScreenX(p.x), view->ScreenY(p.y));
  };
  onpath(2);
  // The 1.02 drag lies 0.02 past the sewn distance of 1, inside 0.05, so both the stop and
  // curdistance are dropped.
  EXPECT_NEAR(screen->pausedist, 2, 0.015);
  EXPECT_NEAR(screen->firststop, Seq().PointAtDistance(2).y, 0.01);
  Drag(view->ScreenX(1), view->ScreenY(3.3f));
  EXPECT_EQ(screen->pausedist, -1) << "off the path";
  onpath(1.02f);
  EXPECT_EQ(screen->pausedist, -1);
  EXPECT_EQ(Seq().curdistance, -1);
  EXPECT_LT(length, 4);
}

// Five presses raise the top line from 10 to 10.25, 0.05 each; the touch and the run of presses
// give two undo levels. With no line picked, the arrow moves the marker 0.05 and leaves the line.
// Three undos return to the single starting level.
TEST_F(SewQuiltAdjustTest, ArrowsMoveThePickedLineOrTheMarker) {
  Press(300, 200);
  ASSERT_EQ(screen->clipselected, SewQuilt::kTopLine);
  for (int i = 0; i < 5; ++i) screen->OnUpClick();
  EXPECT_NEAR(Seq().GetTopClip(), 10.25, 1e-4);
  EXPECT_EQ(screen->GetTextWidget("SewQuilt.adjustundo.but"), "Undo (2)") << "one level for the touch, one for the run";
  EXPECT_EQ(Seq().clipblocks.size(), 3u);
  screen->OnDownClick();
  EXPECT_NEAR(Seq().GetTopClip(), 10.2, 1e-4);

  screen->clipselected = SewQuilt::kNoLine;
  screen->pausemark = 7;
  screen->OnLeftClick();
  EXPECT_NEAR(screen->pausemark, 6.95, 1e-5);
  EXPECT_NEAR(Seq().GetTopClip(), 10.2, 1e-4);

  EXPECT_TRUE(screen->AdjustUndoClick(nullptr));
  EXPECT_TRUE(screen->AdjustUndoClick(nullptr));
  EXPECT_TRUE(screen->AdjustUndoClick(nullptr));
  EXPECT_EQ(Seq().clipblocks.size(), 1u);
  EXPECT_EQ(screen->GetTextWidget("SewQuilt.adjustundo.but"), "Undo (0)");
  EXPECT_FALSE(Visible("adjustundo.but"));
  EXPECT_NEAR(Seq().GetTopClip(), 10, 1e-4);
}

// Fifty presses would carry the bottom line from 2 to 4.5; it stops at 3.9, 0.1 below the
// reference y of 4.
TEST_F(SewQuiltAdjustTest, TweakKeepsTheLineOffTheReference) {
  Seq().tweak = true;
  Seq().tweakref = Point(5, 4);
  Seq().SetAllClips(40, 12, 2, 2);
  screen->clipselected = SewQuilt::kBottomLine;
  for (int i = 0; i < 50; ++i) screen->OnUpClick();
  EXPECT_NEAR(Seq().GetBottomClip(), 3.9, 1e-4);
}

// A distance of 3 below the needle's y of 3 puts the bottom at 0, and 4 above it puts the top at
// 7. The typed value adds one undo level.
TEST_F(SewQuiltAdjustTest, TypedDistanceFromTheNeedle) {
  screen->curpos = Point(5, 3);
  screen->clipselected = SewQuilt::kBottomLine;
  const size_t levels = Seq().clipblocks.size();
  screen->distancesw->SetActive(true, false);
  screen->distancesw->SetVal(3.0f, true, true);
  EXPECT_NEAR(Seq().GetBottomClip(), 0, 1e-4);
  EXPECT_EQ(Seq().clipblocks.size(), levels + 1);
  screen->clipselected = SewQuilt::kTopLine;
  screen->distancesw->SetVal(4.0f, true, true);
  EXPECT_NEAR(Seq().GetTopClip(), 7, 1e-4) << "the top line stays above the needle";
}

// curdistance 0 puts the needle at the path's start, (0, 0). A second press reports false.
TEST_F(SewQuiltAdjustTest, SnapToNeedleTakesOnePress) {
  screen->curdistance = 0;
  Path({Point(0, 0), Point(1, 0)});
  screen->clipselected = SewQuilt::kLeftLine;
  EXPECT_TRUE(screen->CurSnapClick(nullptr));
  // Without motors the needle is the path point; the distance editor's
  // least value keeps the line 0.1 in outside it.
  EXPECT_NEAR(Seq().GetLeftClip(), -0.1, 1e-4);
  EXPECT_FALSE(screen->CurSnapClick(nullptr));
}

// The end of a line drag makes the path for the new rectangle; a sewing
// position the path moved away from is dropped.
TEST_F(SewQuiltAdjustTest, DragEndsWithThePathMadeAgain) {
  // The drag to row 450 sets the top to (682 − 450) / 50 = 4.64. sequpdate stays set until
  // release, when the path is made again and the position at distance 4 is dropped.
  Path({Point(0, 5), Point(20, 5)});
  Seq().curdistance = 4;
  screen->savedcurpos = Point(4, 5);
  Press(300, 200);
  Drag(300, 450);
  EXPECT_NEAR(Seq().GetTopClip(), 4.64, 1e-4);
  EXPECT_TRUE(screen->sequpdate);
  Release();
  EXPECT_FALSE(screen->sequpdate);
  EXPECT_EQ(Seq().curdistance, -1);
  EXPECT_EQ(screen->curdistance, -1);
  EXPECT_TRUE(Visible("adjustundo.but"));

  // Outside the adjust mode, a release still clears mouseDown.
  screen->mouseDown = true;
  screen->SetMode(StitchMode::IdlingReleased);
  Release();
  EXPECT_FALSE(screen->mouseDown);
}

// After moves, the switch to tweak asks first. "Cancel" returns 0 and leaves clip mode, the flag
// and the moved top. "Continue" returns 1, stores tweak, keeps one level and clears clipmoved.
TEST_F(SewQuiltAdjustTest, SwitchingToTweakAfterMovesAsks) {
  screen->clipmoved = true;
  Seq().SetTopClip(9, false);
  ScriptedAnswers::Script("TweakClick", "Cancel");
  EXPECT_EQ(screen->AdjustModeChange("Tweak", "Clip"), 0);
  EXPECT_EQ(screen->adjustmodesw->GetValString(), "Clip");
  EXPECT_FALSE(Seq().tweak);
  EXPECT_NEAR(Seq().GetTopClip(), 9, 1e-4);

  ScriptedAnswers::Script("TweakClick", "Continue");
  EXPECT_EQ(screen->AdjustModeChange("Tweak", "Clip"), 1);
  EXPECT_TRUE(Seq().tweak);
  EXPECT_EQ(Glob::app->ReadInt("tweak"), 1);
  EXPECT_EQ(Seq().clipblocks.size(), 1u);
  EXPECT_FALSE(screen->clipmoved);
  // Back to clipping asks nothing, also after moves.
  screen->clipmoved = true;
  EXPECT_EQ(screen->AdjustModeChange("Clip", "Tweak"), 1);
  EXPECT_FALSE(Seq().tweak);
  EXPECT_EQ(Glob::app->ReadInt("tweak"), 0);
}

// Entering clip mode from idling keeps only the rectangle in force, 8 at the top, drops the older
// levels, and turns a "None" transition setting into "Continuous".
TEST_F(SewQuiltAdjustTest, EnteringKeepsOnlyTheRectangleInForce) {
  Glob::app->SetStr("pattern.clippingtransitiontype", "None");
  Seq().PushClipBlock();
  Seq().PushClipBlock();
  Seq().SetTopClip(8, false);
  screen->SetMode(StitchMode::IdlingReleased);
  EXPECT_TRUE(screen->ClipClick(nullptr));
  EXPECT_EQ(screen->stitchmode, StitchMode::Clip);
  EXPECT_EQ(Seq().clipblocks.size(), 1u);
  EXPECT_NEAR(Seq().GetTopClip(), 8, 1e-4);
  EXPECT_FALSE(Visible("adjustundo.but"));
  EXPECT_EQ(Glob::app->ReadStr("pattern.clippingtransitiontype", ""), "Continuous");
}

// Each press with dwellpushed set advances the stored dwell by one, wrapping from 3 back to 0.
TEST_F(SewQuiltAdjustTest, DwellButtonCycles) {
  screen->SetMode(StitchMode::IdlingReleased);
  screen->showdwellbut = true;
  screen->SetDwellMode(Screen::DwellOff);
  std::vector<int> stored;
  for (int i = 0; i < 5; ++i) {
    screen->dwellpushed = true;
    Press(300, 300);
    stored.push_back(Glob::app->ReadInt("dwell"));
  }
  EXPECT_EQ(stored, (std::vector<int>{1, 2, 3, 0, 1}));
}

TEST_F(SewQuiltAdjustTest, NeedleCrosshairAndStopMarker) {
  screen->SetMode(StitchMode::IdlingReleased);
  Seq().SetAllClips(100, 100, -100, -100);
  screen->initialclipminx = screen->initialclipminy = -100;
  screen->initialclipmaxx = screen->initialclipmaxy = 100;
  screen->curpos = Point(4, 4);
  screen->markon = true;
  screen->pausemark = 10;
  screen->stopatpoint = false;
  Blit();
  // The needle at (4, 4) maps to column 200 and row 482; its crosshair lines are sampled against
  // pixels 2 px off.
  const int x = view->ScreenX(4), y = view->ScreenY(4);
  ExpectPixel(x, 400, {105, 223, 105});
  ExpectPixel(x + 2, 400, {105, 105, 105});
  ExpectPixel(600, y, {105, 223, 105});
  ExpectPixel(600, y + 2, {105, 105, 105});

  // pausemark 10 maps to column 500. The STOP box corners, the white lettering inside and the
  // marker line below are sampled around it.
  const int X = view->ScreenX(10);
  for (int px : {X - 22, X + 24})
    for (int py : {20, 36}) ExpectPixel(px, py, {255, 0, 255});
  ExpectPixel(X - 23, 28, {255, 255, 255});
  int white = 0;
  for (int px = X - 20; px < X + 22; ++px)
    for (int py = 21; py < 36; ++py) white += Pixel(px, py).r == 255 && Pixel(px, py).g == 255;
  EXPECT_GT(white, 10) << "the white STOP";
  ExpectPixel(X, 300, {255, 127, 255});
  ExpectPixel(X + 1, 300, {255, 0, 255});
}

TEST_F(SewQuiltAdjustTest, MovedClipLinesShowAfterAdjusting) {
  screen->SetMode(StitchMode::IdlingReleased);
  screen->curpos = Point(14, 1);
  screen->initialclipminx = screen->initialclipminy = 2;
  screen->initialclipmaxx = 12;
  screen->initialclipmaxy = 10;
  for (const float moved : {0.1f, 0.11f}) {
    Seq().SetBottomClip(2 + moved, false);
    Blit();
    // A red of 0 at column 5 means the bottom line was drawn: it is at 0.11 of movement and not at
    // 0.1.
    const bool drawn = Pixel(5, view->ScreenY(2 + moved)).r == 0;
    EXPECT_EQ(drawn, moved > 0.105f) << moved;
  }
}

// The rectangle starts 1 in outside the sequenced pattern, and after the
// adjusting only a line moved by more than 0.1 in is still shown: two arrow
// steps of 0.05 in are not enough, however their sum rounds.
TEST_F(SewQuiltAdjustTest, OnlyLinesMovedPastATenthShowAfterAdjusting) {
  // The asserted 3 and 11 put the pattern's edges at 4 and 10, 1 in inside the rectangle.
  const PatternManagerPtr pattern = quilttest::SquarePattern(Point(7, 7), 6);
  Glob::qmgr->Add(pattern);
  Seq().patinames = {pattern->iname, ""};
  Seq().current = 1;
  const struct {
    const char* what;
    int line;
    void (SewQuilt::*press)();
    int presses;
  } cases[] = {
      {"nothing moved", SewQuilt::kNoLine, nullptr, 0},
      {"bottom two steps down", SewQuilt::kBottomLine, &SewQuilt::OnDownClick, 2},
      {"bottom three steps down", SewQuilt::kBottomLine, &SewQuilt::OnDownClick, 3},
      {"right two steps right", SewQuilt::kRightLine, &SewQuilt::OnRightClick, 2},
      {"right three steps right", SewQuilt::kRightLine, &SewQuilt::OnRightClick, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    screen->SetMode(StitchMode::Clip);
    screen->InitClips();
    EXPECT_EQ(Seq().GetBottomClip(), 3);
    EXPECT_EQ(Seq().GetRightClip(), 11);
    screen->clipselected = c.line;
    for (int i = 0; i < c.presses; ++i) (screen->*c.press)();
    screen->SetMode(StitchMode::IdlingReleased);
    View(50, 0, 0);
    Blit();
    // The array is indexed by the k line constants, so kBottomLine through kTopLine must be 0 to 3
    // in this order.
    const double lines[] = {Seq().GetBottomClip(), Seq().GetLeftClip(), Seq().GetRightClip(), Seq().GetTopClip()};
    for (int line : {SewQuilt::kBottomLine, SewQuilt::kLeftLine, SewQuilt::kRightLine, SewQuilt::kTopLine}) {
      const float at = float(lines[line]);
      const bool horizontal = line == SewQuilt::kBottomLine || line == SewQuilt::kTopLine;
      const PixelRgb dash = horizontal ? Pixel(5, view->ScreenY(at)) : Pixel(view->ScreenX(at), 5);
      const bool drawn = dash.r != 255 || dash.g != 255 || dash.b != 255;
      EXPECT_EQ(drawn, line == c.line && c.presses > 2) << "line " << line << " at " << at;
    }
  }
}

// In realign a touch near a snap point takes it as the restart point; the
// drag that follows makes it the quilt's reference point too.
TEST_F(SewQuiltAdjustTest, RealignTouchPicksASnapPoint) {
  // A press 12 px to the right of a snap point takes it as the restart point but leaves refp; the
  // drag then sets refp to it. A press 200 px off takes nothing.
  BlockManagerPtr block = quilttest::SquareBlock(Point(5, 5));
  Glob::qmgr->Add(block);
  const PointList snaps = block->GetSnapPoints();
  ASSERT_GT(snaps.size(), 0u);
  const Point snap = snaps[0];
  screen->SetMode(StitchMode::ReAlign);
  Glob::qmgr->refp = Point(1, 1);
  screen->restart = Point(0, 0);
  Press(view->ScreenX(snap.x) + 12, view->ScreenY(snap.y));
  EXPECT_TRUE(screen->snappointfound);
  EXPECT_EQ(screen->restart, snap);
  EXPECT_EQ(Point(Glob::qmgr->refp), Point(1, 1));
  Drag(view->ScreenX(snap.x) + 8, view->ScreenY(snap.y));
  EXPECT_EQ(Point(Glob::qmgr->refp), snap);

  // Farther than 20 px from every point: nothing changes.
  screen->snappointfound = false;
  screen->restart = Point(0, 0);
  Press(view->ScreenX(snap.x) + 200, view->ScreenY(snap.y) + 200);
  EXPECT_FALSE(screen->snappointfound);
  EXPECT_EQ(screen->restart, Point(0, 0));
}

TEST_F(SewQuiltAdjustTest, ObstructionReadOut) {
  Glob::app->SetInt("bumpdisplay", 1);
  MicroComm& micro = *Glob::micro;
  micro.Xbuf[0] = micro.Xbuf[1] = 3;
  micro.Ybuf[0] = 4;
  micro.Ybuf[1] = 3.5f;
  screen->curpos = Point(3, 1);
  screen->curspeed = 1.5f;
  screen->bumpacc = 0.25f;
  micro.BufferLevel = 0;
  Blit();
  EXPECT_STREQ(view->debugstr, "bacc: 0.25 dist: 3.00 curspeed: 1.50 lag: 1.50");
  // With a queue the lag is ten times the step to the target after.
  micro.BufferLevel = 1;
  micro.Xbuf[2] = 3;
  micro.Ybuf[2] = 3.4f;
  Blit();
  EXPECT_STREQ(view->debugstr, "bacc: 0.25 dist: 2.50 curspeed: 1.50 lag: 1.00");
}

// With trace at 1, a blit appends curpos and leaves 91 of the 100 given points plus the new one,
// 91 in all; at −1 the trace is emptied.
TEST_F(SewQuiltAdjustTest, TraceKeepsTheLastHundredPoints) {
  Glob::app->SetInt("sewquilt.trace", 1);
  for (int i = 0; i < 100; ++i) screen->trace.push_back(Point(i * 0.01f, 1));
  screen->curpos = Point(5, 5);
  Blit();
  EXPECT_EQ(screen->trace.size(), 91u);
  EXPECT_EQ(screen->trace.back(), Point(5, 5));
  Glob::app->SetInt("sewquilt.trace", -1);
  Blit();
  EXPECT_EQ(screen->trace.size(), 0u);
}

}  // namespace
