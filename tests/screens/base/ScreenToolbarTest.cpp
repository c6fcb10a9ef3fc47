/*
 * Drives the screen's toolbar through ToolbarFixture. Each test sets which tools show with a Tools
 * function, then presses, drags and releases at slot places taken from Screen's static rectangles.
 * It then checks the calls the screen recorded, the button names logged, stored settings and drawn
 * pixels. The rectangles and images are static members of Screen, so they are shared across
 * screens and tests; a test that removes one puts it back before it ends.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "app/DideveRid.h"
#include "screens/ToolScreen.h"

namespace {

using toolbartest::Calls;
using toolbartest::NoTools;
using toolbartest::ToolbarFixture;

// A function that sets toolbar flags on a screen; Show takes one and applies it.
typedef std::function<void(Screen*)> Tools;

// Returns a function that runs NoTools on the screen and then the given setter, so a case's flags
// are set on top of what NoTools leaves rather than on the previous case's. The setter is captured
// by value, so the result outlives the argument passed in.
Tools With(std::function<void(Screen*)> set) {
  return [set](Screen* s) {
    NoTools(s);
    set(s);
  };
}

class ToolbarTest : public ToolbarFixture {};

// With the usual View the toolbar row starts at y 629, the slots at x 478,
// 536, 594, 652 and 710; the zoom column climbs from y 571 in 56-pixel steps.
TEST_F(ToolbarTest, PlacesAreComputedFromTheView) {
  // Slots are 58 pixels apart, so slot i sits at 478 + 58 * i: slot 3 is at 652, the x sampled for
  // the minus button's face further down.
  const SDL_Rect* slots[] = {&Screen::auxrect0, &Screen::auxrect1, &Screen::auxrect2, &Screen::auxrect3,
                             &Screen::auxrect4};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(478 + 58 * i, slots[i]->x);
    EXPECT_EQ(629, slots[i]->y);
  }
  for (int i = 0; i < 6; ++i) {
    // zoomrect[0] is the lowest place and each next one is 56 higher, so zoomrect[5] is at 571 - 5
    // * 56 = 291.
    EXPECT_EQ(571 - 56 * i, Screen::zoomrect[i].y);
    EXPECT_EQ(0, Screen::zoomrect[i].w) << "no area before it is drawn";
  }
  EXPECT_EQ(534, Screen::keypadrect.x);
  EXPECT_EQ(341, Screen::keypadrect.y);
  EXPECT_EQ(268, Screen::PTrect.x);
  EXPECT_EQ(536, Screen::auxkeypadrect.x);
  // 7 8 9 on the first row of keys, 0 two columns wide on the last.
  EXPECT_EQ(534 + 2, Screen::keyrect[7].x);
  EXPECT_EQ(341 + 59, Screen::keyrect[7].y);
  // Key 3 lies 120 right of the keypad's x and 177 below its y, two 59-pixel rows under key 7's
  // row at 59.
  EXPECT_EQ(534 + 120, Screen::keyrect[3].x);
  EXPECT_EQ(341 + 177, Screen::keyrect[3].y);
  EXPECT_EQ(114, Screen::keyrect[0].w);
  EXPECT_EQ(114, Screen::keyrect[12].h);
}

TEST_F(ToolbarTest, PressesReachTheirButtonOrTheScreen) {
  // A point off the toolbar row; presses there reach the screen, which is the only case expecting
  // a motion call.
  const SDL_Rect quilt = {300, 300, 0, 0};
  // Each case gives a label, the tools to show, the rect pressed, the calls the screen must record
  // and the text logged. Where two tools claim one slot, the cases fix which one wins: offset's
  // Left over minus in slot 3, and left-right over up-down.
  const struct {
    const char* what;
    Tools tools;
    const SDL_Rect* at;
    Calls calls;
    const char* log;
  } cases[] = {
      {"bare toolbar row", With([](Screen* s) { s->showauxbar = true; }), &Screen::auxrect2, {}, ""},
      {"quilt area", With([](Screen* s) { s->showauxbar = true; }), &quilt, {"down", "motion", "up"}, ""},
      {"mark", With([](Screen* s) { s->showmarkbut = true; }), &Screen::auxmarkrect, {"down", "up"}, "<Mark>\n"},
      {"dwell", With([](Screen* s) {
         s->showdwellbut = true;
         s->SetDwellMode(Screen::Dwell1);
       }),
       &Screen::auxdwellrect, {"down", "up"}, "<Dwell>\n"},
      {"offset", With([](Screen* s) { s->showoffset = true; }), &Screen::auxrect0, {"-50%"}, "<-50%>\n"},
      {"offset before plus and minus", With([](Screen* s) { s->showoffset = s->showplusminus = true; }),
       &Screen::auxrect3, {"left"}, "<Left>\n"},
      {"all moves", With([](Screen* s) { s->showallmoves = true; }), &Screen::auxrect4, {"up-arrow"}, "<Up>\n"},
      {"rotation", With([](Screen* s) { s->showrotation = true; }), &Screen::auxrect3, {"rotate -1"}, "<ROT->\n"},
      {"sign", With([](Screen* s) { s->signchange = true; }), &Screen::auxrect2, {"+/-"}, "< +/- >\n"},
      {"minus", With([](Screen* s) { s->showplusminus = true; }), &Screen::auxrect3, {"minus"}, "< - >\n"},
      {"plus", With([](Screen* s) { s->showplusminus = true; }), &Screen::auxrect4, {"plus"}, "< + >\n"},
      {"left and right before up and down", With([](Screen* s) { s->showleftright = s->showupdown = true; }),
       &Screen::auxrect3, {"left"}, "<Left>\n"},
      {"up and down", With([](Screen* s) { s->showupdown = true; }), &Screen::auxrect3, {"down-arrow"}, "<Down>\n"},
      {"a slot nothing shows", With([](Screen* s) { s->showplusminus = true; }), &Screen::auxrect1, {}, ""},
  };
  // All cases run on one screen in turn and compare against screen->calls and Log() directly, so
  // each Show is expected to start a case from an empty call list and log.
  for (const auto& c : cases) {
    Show(c.tools);
    // Motions on the toolbar row never reach the screen.
    const int x = Mid(*c.at), y = Mid(*c.at, true);
    Press(x, y);
    Drag(x + 1, y);
    Release(x + 1, y);
    EXPECT_EQ(c.calls, screen->calls) << c.what;
    EXPECT_EQ(c.log, Log()) << c.what;
  }
}

TEST_F(ToolbarTest, MarkAndDwellAreSeenByTheScreensPress) {
  Show(With([](Screen* s) { s->showmarkbut = s->showdwellbut = true; }));
  TapOn(Screen::auxmarkrect);
  EXPECT_TRUE(screen->markpushed);
  // The next tap lands on the quilt area and goes through the screen's own press, which clears
  // both pushed flags.
  Tap(300, 300);
  EXPECT_FALSE(screen->markpushed);
  EXPECT_FALSE(screen->dwellpushed);
}

TEST_F(ToolbarTest, RotationStepCyclesThroughItsSix) {
  Show(With([](Screen* s) { s->showrotation = true; }));
  std::string steps;
  // Seven taps read 5, 30, 45, 72, 90, 1 and 5 again, so the step cycles through six values and
  // wraps.
  for (int i = 0; i < 7; ++i) {
    TapOn(Screen::auxrect2);
    steps += std::to_string(int(screen->rotationstep)) + " ";
  }
  EXPECT_EQ("5 30 45 72 90 1 5 ", steps);
  // After the seventh tap the step is 5 again, so slot 4 rotates by +5, and that is the only call
  // recorded.
  TapOn(Screen::auxrect4);
  EXPECT_EQ(Calls{"rotate 5"}, screen->calls) << "the step button itself calls nothing";
}

TEST_F(ToolbarTest, GridButtonsStepAndTheirReleasesReachTheScreen) {
  Show(With([](Screen* s) { s->showgridbut = s->showsnapbut = true; }));
  TapOn(Screen::snaprect);
  EXPECT_EQ(SnapGridOff, screen->cursnapgridmode) << "snap waits for the grid";
  TapOn(Screen::gridarect);
  EXPECT_EQ(GridOn, screen->curgridstate);
  EXPECT_TRUE(screen->calls.empty()) << "on the toolbar row the grid button's press is swallowed";
  // Three taps on the second grid button step 1/2, 1/4 and back to 1, as the log shows.
  for (int i = 0; i < 3; ++i) TapOn(Screen::gridbrect);
  TapOn(Screen::snaprect);
  EXPECT_EQ(Grid1, screen->curgridmode);
  EXPECT_EQ(SnapGridOn, screen->cursnapgridmode);
  // The four ups come from the three grid-step taps and the second snap tap; the first two taps
  // recorded nothing, as checked above.
  EXPECT_EQ((Calls{"up", "up", "up", "up"}), screen->calls);
  EXPECT_EQ("<GridOn>\n<Grid1/2>\n<Grid1/4>\n<Grid1>\n<SnapOn>\n", Log());
}

TEST_F(ToolbarTest, TraceButtonFlipsItsSetting) {
  Show(With([](Screen* s) { s->showtrace = true; }));
  TapOn(Screen::auxshowtracerect);
  EXPECT_EQ(1, Glob::app->ReadInt("sewquilt.trace"));
  TapOn(Screen::auxshowtracerect);
  // The second tap stores -1, not 0; these log entries have no newline between them, unlike the
  // other buttons'.
  EXPECT_EQ(-1, Glob::app->ReadInt("sewquilt.trace"));
  EXPECT_EQ("<Trace On><Trace Off>", Log());
}

// The read-out sits in the top band while the View is shorter than the display.
TEST_F(ToolbarTest, ProjectTimeReadOutPausesTheTimerAndPassesThePressOn) {
  Show(With([](Screen*) {}));
  Glob::app->projectpause = false;
  // The timer is started 60 seconds back, so pausing adds the elapsed 60 to the stored 100: 160.
  Glob::app->projecttime0 = 100;
  Glob::app->pt0 = StitchClock::Now();
  Glob::app->pt0.tv_sec -= 60;
  Tap(300, 10);
  EXPECT_TRUE(Glob::app->projectpause);
  EXPECT_EQ(160, Glob::app->projecttime0);
  EXPECT_EQ(1, Glob::app->ReadInt("timer.projectpause"));
  EXPECT_FLOAT_EQ(160, Glob::app->ReadFloat("timer.projecttime"));
  // The second tap resumes the timer; both taps still reach the screen as down and up.
  Tap(300, 10);
  EXPECT_FALSE(Glob::app->projectpause);
  EXPECT_EQ(0, Glob::app->ReadInt("timer.projectpause"));
  EXPECT_EQ((Calls{"down", "up", "down", "up"}), screen->calls);
}

TEST_F(ToolbarTest, SlotImagesAreDrawnAndTheirHitAreasEndAtTheView) {
  Show(With([](Screen* s) { s->showplusminus = true; }));
  EXPECT_TRUE(screen->auxbarshown);
  EXPECT_TRUE(screen->aux34shown);
  EXPECT_FALSE(screen->aux12shown);
  // The hit area is 59 wide, one more than the 58-pixel pitch, and runs from the row at 629 down
  // to 682.
  EXPECT_EQ(59, Screen::auxrect3.w);
  EXPECT_EQ(682 - 629, Screen::auxrect3.h);
  Uint8 r, g, b;
  // Samples 10 pixels in from slot 3's corner, at 662, 639, inside the minus image.
  SDL_GetRGB(PixelAt(652 + 10, 629 + 10), gui::core::App::screen->format, &r, &g, &b);
  EXPECT_TRUE(r == 255 && g == 255 && b >= 94 && b <= 98) << "the minus button's face";
}

TEST_F(ToolbarTest, DimmedImagesKeepTheirColourAtHalfTheAlpha) {
  ASSERT_TRUE(Screen::auxzoomin && Screen::auxzoominb && Screen::auxzoomlocktoggle);
  const Uint32 lit = sdl::getpixel(Screen::auxzoomin.get(), 10, 10);
  const Uint32 dim = sdl::getpixel(Screen::auxzoominb.get(), 10, 10);
  const SDL_PixelFormat* f = Screen::auxzoomin->format;
  // Masking out alpha compares only the colour bits: the dimmed copy has the same colour, with
  // alpha 127 against 255.
  EXPECT_EQ(lit & ~f->Amask, dim & ~f->Amask);
  EXPECT_EQ(255u, (lit & f->Amask) >> f->Ashift);
  EXPECT_EQ(127u, (dim & f->Amask) >> f->Ashift);
  // The lock toggle is checked at alpha 127 as well.
  EXPECT_EQ(127u, (sdl::getpixel(Screen::auxzoomlocktoggle.get(), 10, 10) & f->Amask) >> f->Ashift)
      << "only a dimmed form";
}

// An image that could not be loaded is not drawn, and the column's place
// for it has no area: a tap there is a tap of the current zoom tool.
TEST_F(ToolbarTest, MissingImageIsNeverDrawnAndTakesNoTouch) {
  // The image is a shared static, so it is kept here and put back at the end for later tests.
  const sdl::SurfacePtr panb = Screen::auxpanb;
  Screen::auxpanb.reset();
  Show(With([](Screen* s) { s->showzoombut = true; }));
  // With pan's image gone, place 4 has zero width while place 3 is 59 wide. A tap inside place 4
  // then leaves the mode at TrueSizeMode.
  TapOn(Screen::zoomarect);
  EXPECT_EQ(0, Screen::zoomrect[4].w);
  EXPECT_EQ(59, Screen::zoomrect[3].w);
  Tap(Screen::zoomrect[4].x + 5, Screen::zoomrect[4].y + 5);
  EXPECT_EQ(Screen::TrueSizeMode, screen->curzoommode);
  Screen::auxpanb = panb;
}

}  // namespace
