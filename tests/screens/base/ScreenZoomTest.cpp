/*
 * Checks the zoom tools on the ToolbarFixture's screen and view. ZoomTest shows only the zoom
 * button and starts the view on a 10 by 10 area at 0, 0, so every width can be traced from there.
 * A tool is chosen by tapping the zoom button and then a column place; later presses go to that
 * tool. The tests then read curwidth, curx and the mode back from the view and the screen. Zoom
 * limits, the true-size side and fitting small quilts are checked by calling the screen's zoom
 * methods directly.
 */
#include <gtest/gtest.h>

#include "app/DideveRid.h"
#include "model/PatternManager.h"
#include "screens/ToolScreen.h"

namespace {

using toolbartest::Calls;
using toolbartest::NoTools;
using toolbartest::ToolbarFixture;

class ZoomTest : public ToolbarFixture {
 protected:
  void SetUp() override {
    ToolbarFixture::SetUp();
    Show([](Screen* s) {
      NoTools(s);
      s->showzoombut = true;
    });
    // A known start: 10 inches each way from 0, 0, from which values such as 10 / 1.5 and the 2.5
    // half-width below follow.
    view->CalcDisplay(0, 0, 10, 10, false, 10);
  }
  // The tools on, with the tool in column place `tool` chosen.
  void ToolsOn(int tool) {
    // The first tap turns the tools on and the second chooses the place in the column.
    TapOn(Screen::zoomarect);
    TapOn(Screen::zoomrect[tool]);
  }
};

TEST_F(ZoomTest, TapZoomsAboutTheTouchedQuiltPoint) {
  ToolsOn(1);
  TapOn(Screen::zoombrect);
  EXPECT_EQ(Screen::Zoom200, screen->curzoomvalue);
  // Reads the quilt point under 384, 341 before the tap. Zoom200 halves 10 to 5 and keeps that
  // point at the centre, so curx + 2.5 equals it.
  const float x = view->InchX(384), y = view->InchY(341);
  Tap(384, 341);
  EXPECT_FLOAT_EQ(5, view->curwidth);
  EXPECT_FLOAT_EQ(5, view->curheight);
  EXPECT_NEAR(x, view->curx + 2.5f, 1e-4);
  EXPECT_NEAR(y, view->cury + 2.5f, 1e-4);
  EXPECT_EQ((Calls{"zoom on", "up", "up", "up", "up"}), screen->calls) << "tool presses end at the tool";
  EXPECT_EQ("<ZoomOn>\n<ZoomIn>\n<Zomm200>\n", Log());
}

// The smaller limit holds for the longer side, the larger for either.
TEST_F(ZoomTest, ZoomStopsAtHalfAnInchAndAtTwoHundredInches) {
  // Traced: 0.9 by 2 would give 0.45, under half an inch, so it stays 0.9. 0.9 by 0.3 at 1.5 gives
  // 0.6 by 0.2, which is allowed because the longer side is above 0.5. 150 out by 1.5 would be
  // 225, over 200, so it stays. 100 by 2 reaches exactly 200. A factor of 1 leaves 100 with a 201
  // height.
  const struct {
    float w, h, factor;
    bool in;
    float expectedw;
  } cases[] = {
      {0.9f, 0.9f, 2, true, 0.9f},   {0.9f, 0.3f, 1.5f, true, 0.6f}, {150, 10, 1.5f, false, 150},
      {100, 100, 2, false, 200},     {100, 201, 1, false, 100},
  };
  for (const auto& c : cases) {
    view->CalcDisplay(0, 0, c.w, c.h, false, 10);
    if (c.in)
      screen->ZoomIn(384, 341, c.factor);
    else
      screen->ZoomOut(384, 341, c.factor);
    EXPECT_FLOAT_EQ(c.expectedw, view->curwidth) << c.w << " x " << c.h << " by " << c.factor;
  }
}

// The press is a tap of the tool; the drag then zooms about the centre of
// the requested area, the finger going up zooming out whatever the tool.
TEST_F(ZoomTest, DragZoomsByTheDistanceFromTheLastStep) {
  ToolsOn(1);
  // The press is itself a tap of tool 1, zooming in by 1.5: 10 / 1.5.
  Press(384, 300);
  const float w = view->curwidth, centre = view->curx + w / 2;
  EXPECT_FLOAT_EQ(10 / 1.5f, w);
  // 15 pixels up from the press is within 20, so there is no step yet.
  Drag(384, 285);
  EXPECT_FLOAT_EQ(w, view->curwidth) << "within 20 pixels of the press";
  // 30 pixels up zooms out by 1.2, about the centre taken after the press.
  Drag(384, 270);
  EXPECT_FLOAT_EQ(w * 1.2f, view->curwidth);
  EXPECT_FLOAT_EQ(centre, view->curx + view->curwidth / 2);
  // 60 pixels down from the last step zooms in by 1.4; the next move back up to 310 is exactly 20
  // from that step and changes nothing.
  Drag(384, 330);
  EXPECT_NEAR(w * 1.2f / 1.4f, view->curwidth, 1e-4);
  Drag(384, 310);
  EXPECT_NEAR(w * 1.2f / 1.4f, view->curwidth, 1e-4);
  Release(384, 310);
  EXPECT_EQ((Calls{"zoom on", "up", "up", "up"}), screen->calls) << "the drag is the zoom's";
}

TEST_F(ZoomTest, PanStartsWithTheTouchAfterTheOneThatChoseIt) {
  TapOn(Screen::zoomarect);
  // The press on place 4 chooses pan; its drag and release belong to that same touch.
  const int x = Mid(Screen::zoomrect[4]), y = Mid(Screen::zoomrect[4], true);
  Press(x, y);
  Drag(300, 300);
  Release(300, 300);
  EXPECT_EQ(Screen::PanMode, screen->curzoommode);
  EXPECT_FLOAT_EQ(0, view->curx) << "the choosing touch does not pan";
  const float x0 = view->InchX(300), y0 = view->InchY(300);
  // The next touch pans: the quilt point first under 300, 300 is under 340, 320 after the drag, so
  // the picture follows the finger.
  Press(300, 300);
  Drag(340, 320);
  EXPECT_NEAR(x0, view->InchX(340), 1e-3);
  EXPECT_NEAR(y0, view->InchY(320), 1e-3);
  Release(340, 320);
}

TEST_F(ZoomTest, TrueSizeSideFollowsTheHardwareModel) {
  // The model number is a shared static, saved here and put back after the loop.
  const int saved = DideveRid::hwver;
  const struct {
    int model;
    float side;
  } cases[] = {{13, 4.428f}, {8, 4.278f}, {14, 4.278f}, {17, 4.341f}, {3, 5.347f}};
  for (const auto& c : cases) {
    DideveRid::hwver = c.model;
    screen->ZoomTrue(100, 100);
    EXPECT_FLOAT_EQ(c.side, view->curwidth) << c.model;
    EXPECT_FLOAT_EQ(c.side, view->curheight) << c.model;
  }
  DideveRid::hwver = saved;
}

TEST_F(ZoomTest, ZoomOnEndsMeasuringAndTheLockIsToggledInTheColumn) {
  screen->measureon = true;
  // Place 5 is the lock: choosing it ends measuring and stores zoomlock 1, and tapping it again
  // stores 0.
  ToolsOn(5);
  EXPECT_FALSE(screen->measureon);
  EXPECT_EQ(1, Glob::app->ReadInt("zoomlock"));
  TapOn(Screen::zoomrect[5]);
  EXPECT_EQ(0, Glob::app->ReadInt("zoomlock"));
  // Turning the tools off removes the column, so a tap at place 1's rect reaches the screen as a
  // plain down and up.
  TapOn(Screen::zoomarect);
  EXPECT_EQ(Screen::ZoomOff, screen->curzoomstate);
  screen->calls.clear();
  TapOn(Screen::zoomrect[1]);
  EXPECT_EQ((Calls{"down", "up"}), screen->calls) << "the column is not there while the tools are off";
}

// A quilt of one point has no extent: showing it, or fitting the whole
// quilt, keeps the picture instead of an infinite scale.
TEST_F(ZoomTest, OnePointQuiltKeepsThePicture) {
  PatternManagerPtr dot(new PatternManager);
  dot->AddPoint(3, 4);
  dot->CalcTrans(0);
  Glob::qmgr->Add(dot);
  // dpi and startx are kept to show the view is unchanged when a single-point quilt is shown or
  // fitted.
  const float dpi = view->dpi, startx = view->startx;
  view->Update();
  screen->ZoomFull();
  EXPECT_EQ(dpi, view->dpi);
  EXPECT_EQ(startx, view->startx);
  // A 20-inch line gives the quilt an extent, so ZoomFull then fits the width to 20.
  PatternManagerPtr line(new PatternManager);
  line->AddPoint(0, 0);
  line->AddPoint(20, 0);
  line->CalcTrans(0);
  Glob::qmgr->Add(line);
  screen->ZoomFull();
  EXPECT_FLOAT_EQ(20, view->curwidth);
}

// A screen without a picture of its own shows the quilt fitted to the View,
// the selected pattern in red over the rest.
TEST_F(ZoomTest, ScreenWithoutAPictureShowsTheQuiltAndItsSelection) {
  PatternManagerPtr plain(new PatternManager), chosen(new PatternManager);
  for (PatternManagerPtr p : {plain, chosen}) {
    // plain lies at y 0 and chosen at y 10, both 30 wide, so the fitted width is 30.
    const float y = p == plain ? 0 : 10;
    p->AddPoint(0, y);
    p->AddPoint(30, y);
    p->CalcTrans(0);
    Glob::qmgr->Add(p);
  }
  Glob::qmgr->SetCurrentPattern(chosen);
  view->Update();
  EXPECT_FLOAT_EQ(30, view->curwidth) << "fitted to the quilt";
  int blue = 0, red = 0;
  for (int y = 30; y < 620; ++y)
    for (int x = 60; x < 700; ++x) {
      Uint8 r, g, b;
      SDL_GetRGB(PixelAt(x, y), gui::core::App::screen->format, &r, &g, &b);
      // Counts pixels of the two line colours; more than 100 of each shows both patterns drawn.
      blue += r == 0x00 && g == 0x5A && b == 0xA0;
      red += r == 0xFF && g == 0 && b == 0;
    }
  EXPECT_GT(blue, 100);
  EXPECT_GT(red, 100);
}

}  // namespace
