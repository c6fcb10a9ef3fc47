/*
 * Checks the measuring ruler that a toolbar screen offers: the length readout, the button that
 * turns it on and off, which handle is picked and how it follows a drag, the arrow nudges, where
 * the readout is placed, and drawing far outside the View. MeasureTest shows a screen whose only
 * tool is the ruler and switches the ruler on before each test. Tests can then set the handles
 * mx1/my1 and mx2/my2 directly and read them back after simulated touches. NeedleRuler runs the
 * same kind of screen against a simulated board, so the needle button can put the handles on the
 * head position.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/DideveRid.h"
#include "motion/MicroComm.h"
#include "support/OnTheBoard.h"
#include "screens/ToolScreen.h"

namespace {

using toolbartest::Calls;
using toolbartest::NoTools;
using toolbartest::ToolbarFixture;

// Tool setup passed to Show: hides every tool, then offers only the measure button.
void Ruler(Screen* s) {
  NoTools(s);
  s->showmeasurebut = true;
}

class MeasureTest : public ToolbarFixture {
 protected:
  // Tapping the measure button turns the ruler on; the call record is then cleared so each test
  // sees only the calls its own touches cause.
  void SetUp() override {
    ToolbarFixture::SetUp();
    Show(Ruler);
    TapOn(Screen::auxmeasrect);
    screen->calls.clear();
  }
  void Handles(int x1, int y1, int x2, int y2) {
    screen->mx1 = x1, screen->my1 = y1;
    screen->mx2 = x2, screen->my2 = y2;
  }
  // Reads back the colour of one screen pixel and compares it exactly with r, g, b.
  bool Drawn(int x, int y, Uint8 r, Uint8 g, Uint8 b) {
    Uint8 pr, pg, pb;
    SDL_GetRGB(PixelAt(x, y), gui::core::App::screen->format, &pr, &pg, &pb);
    return pr == r && pg == g && pb == b;
  }
};

TEST_F(MeasureTest, ReadOutInInchesOrCentimetres) {
  const struct {
    float dpi;
    int pixels, units;
    const char* text;
  } cases[] = {
      {96, 96, 0, "L:  1.00\""}, {96, 96, 1, "L:  2.5cm"}, {100, 133, 0, "L:  1.35\""}, {20, 0, 0, "L:  0.00\""},
  };
  for (const auto& c : cases) {
    view->dpi = c.dpi;
    Glob::app->SetInt("units", c.units);
    // The handles lie on one row, so the length is just c.pixels: 96 pixels at 96 dpi reads as one
    // inch, and a zero length reads 0.00.
    Handles(100, 200, 100 + c.pixels, 200);
    EXPECT_EQ(c.text, screen->MeasureText()) << c.pixels << " pixels at " << c.dpi;
  }
}

TEST_F(MeasureTest, ButtonSwitchesTheToolAndTheZoomOff) {
  EXPECT_TRUE(screen->measureon);
  EXPECT_FALSE(screen->showneedlebut) << "no board, no needle button";
  screen->curzoomstate = Screen::ZoomOn;
  // Two taps: the first turns the ruler off, the second turns it on again, and the zoom stays off.
  TapOn(Screen::auxmeasrect);
  TapOn(Screen::auxmeasrect);
  EXPECT_EQ(Screen::ZoomOff, screen->curzoomstate);
  // The toolbar's background, which swallows what its buttons leave, is
  // there only while the ruler's arrows are.
  EXPECT_EQ((Calls{"measure off", "down", "up", "measure on"}), screen->calls);
}

TEST_F(MeasureTest, NearerHandleIsTakenAndFollowsFiveSixthsOfTheWay) {
  Handles(100, 300, 200, 300);
  Press(150, 300);
  EXPECT_EQ(2, screen->measureend) << "halfway takes the end handle";
  // The handle is taken where it stands and then moves five sixths of the way to the finger: from
  // 200 toward 260 it covers 50 of the 60 pixels and stops at 250.
  Drag(260, 300);
  EXPECT_EQ(250, screen->mx2);
  Release(260, 300);
  EXPECT_EQ(0, screen->measureend);
  Press(110, 310);
  EXPECT_EQ(1, screen->measureend);
  EXPECT_TRUE(screen->firstmeasure);
  EXPECT_EQ(100, screen->mx1) << "the handle does not jump to the finger";
  Release(110, 310);
  EXPECT_EQ((Calls{"down", "motion", "up", "down", "up"}), screen->calls);
}

TEST_F(MeasureTest, ReadOutKeepsClearOfTheRightEdgeAndTheTop) {
  Handles(100, 300, 740, 300);
  screen->firstmeasure = false;
  view->Update();
  // Room between the readout's left edge and the end handle after a 10-pixel gap; with the end
  // handle at 740 the readout has to sit to the left of it.
  const int w = screen->mx2 - screen->mx0 - 10;
  EXPECT_GT(w, 18);
  // With the handles at y 15 the readout sits 10 pixels right of the end handle, on the handle's
  // own row; at y 300 it sits 20 pixels above, at 280.
  Handles(100, 15, 600, 15);
  view->Update();
  EXPECT_EQ(610, screen->mx0);
  EXPECT_EQ(15, screen->my0);
  Handles(100, 300, 600, 300);
  view->Update();
  EXPECT_EQ(280, screen->my0);
}

// The arrows stand in slots 1 to 4 while measuring; a press on one moves the
// active handle a pixel and still reaches the screen.
TEST_F(MeasureTest, ArrowsNudgeTheActiveHandleWithinTheView) {
  EXPECT_TRUE(screen->showtweakbut);
  // Arrow 1 moves the handle one pixel left, 2 right, 3 down and 4 up; at x 0, y 0 or y 623 (682 -
  // 59) the handle does not move.
  const struct {
    const SDL_Rect* arrow;
    int x, y, tox, toy;
  } cases[] = {
      {&Screen::auxrect1, 10, 300, 9, 300}, {&Screen::auxrect1, 0, 300, 0, 300},
      {&Screen::auxrect2, 10, 300, 11, 300}, {&Screen::auxrect3, 10, 300, 10, 301},
      {&Screen::auxrect3, 10, 682 - 59, 10, 682 - 59}, {&Screen::auxrect4, 10, 0, 10, 0},
  };
  for (const auto& c : cases) {
    // Only the start handle is placed in each case; with firstmeasure set, the arrows move the
    // start handle.
    Handles(c.x, c.y, 400, 300);
    screen->firstmeasure = true;
    screen->calls.clear();
    TapOn(*c.arrow);
    EXPECT_EQ(c.tox, screen->mx1) << c.x << "," << c.y;
    EXPECT_EQ(c.toy, screen->my1) << c.x << "," << c.y;
    EXPECT_EQ((Calls{"down", "up"}), screen->calls);
  }
}

// Far off the View at high zoom the 16-bit drawing calls would wrap round:
// a handle 65836 pixels to the right would be drawn at 300.
TEST_F(MeasureTest, LinesFarOffTheViewAreCutNotWrapped) {
  // 65836 is 65536 + 300, so a 16-bit coordinate would wrap round to column 300.
  Handles(100, 100, 65836, 100);
  view->Update();
  EXPECT_TRUE(Drawn(700, 100, 200, 0, 200)) << "the line runs on to the edge";
  EXPECT_TRUE(Drawn(300, 200, 255, 255, 255));
  testsupport::TempSysRoot noboard;
  (new MicroComm)->connected = true;
  // A connected MicroComm and the crosshairs place the head through curposx and curposy, given in
  // pixels over dpi, far off the View; after the tap redraws, column 300 and row 300 are expected
  // to stay white.
  screen->showcrosshairs = true;
  screen->curposx = 65836 / view->dpi;
  screen->curposy = (682 + 65236) / view->dpi;
  TapOn(Screen::auxmeasrect);
  for (int i = 30; i < 600; i += 10) {
    EXPECT_TRUE(Drawn(300, i, 255, 255, 255)) << "column 300 at " << i;
    EXPECT_TRUE(Drawn(i, 300, 255, 255, 255)) << "row 300 at " << i;
  }
}

// The needle button puts both handles on the head read from the board; the
// idle tick then brings the end handle along while the start stays.
class NeedleRuler : public testsupport::OnTheBoard {
 protected:
  // Unlike MeasureTest, this fixture builds the screen itself, gives it tools that offer the ruler
  // and turn on the crosshairs, and shows it by name through the interface manager.
  void SetUp() override {
    OnTheBoard::SetUp();
    screen = new toolbartest::ToolScreen;
    screen->CreateScreen();
    screen->tools = [](Screen* s) {
      Ruler(s);
      s->showcrosshairs = true;
    };
    Glob::ifmgr->ShowScreen("Tools");
  }
  // Presses and releases 20 pixels inside the rectangle, through the app's event path.
  void TapOn(const SDL_Rect& r) {
    toolbartest::SendButton(*app, SDL_MOUSEBUTTONDOWN, r.x + 20, r.y + 20);
    toolbartest::SendButton(*app, SDL_MOUSEBUTTONUP, r.x + 20, r.y + 20);
  }
  // Sets the simulated board's X and Y axis positions, in counts.
  void HeadAt(int xcounts, int ycounts) {
    Board([=](boardsim::BoardCore& b) {
      b.axis[0].position = xcounts;
      b.axis[1].position = ycounts;
    });
  }
  toolbartest::ToolScreen* screen = nullptr;
};

TEST_F(NeedleRuler, HandlesGoOnTheHeadAndTheEndFollowsIt) {
  TapOn(Screen::auxmeasrect);
  ASSERT_TRUE(screen->showneedlebut);
  HeadAt(714, 476);
  float x, y;
  // The head position as the program reads it from the board; the handles are expected at its
  // screen point.
  Glob::micro->GetXY(&x, &y);
  TapOn(Screen::auxneedlerect);
  EXPECT_TRUE(screen->snaptoneedle);
  EXPECT_EQ(view->ScreenX(x), screen->mx1);
  EXPECT_EQ(view->ScreenY(y), screen->my1);
  EXPECT_EQ(screen->mx1, screen->mx2);
  // 238 more counts on X; the test expects this to land one inch (dpi pixels) further right on
  // screen.
  HeadAt(714 + 238, 476);
  // A single idle tick moves the end handle to the new head position while the start handle stays.
  screen->EventThreadLoop();
  EXPECT_EQ(view->ScreenX(x), screen->mx1);
  EXPECT_NE(screen->mx1, screen->mx2);
  EXPECT_EQ(view->ScreenX(screen->curposx), screen->mx2);
  EXPECT_NEAR(view->dpi, std::abs(screen->mx2 - screen->mx1), 1) << "one inch further";
  toolbartest::SendDrag(*app, 300, 300);
  EXPECT_FALSE(screen->snaptoneedle) << "a finger on the View ends the following";
}

}  // namespace
