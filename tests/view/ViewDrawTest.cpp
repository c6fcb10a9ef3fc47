/*
 * Checks View's drawing primitives and its overlays by reading the display back, through the
 * Drawing fixture where quilt (x, y) is pixel (20x, 682 - 20y) on white. The first tests call
 * marks, targets, direction arrows, cut lines, labels and filled polygons directly. They compare
 * the box DrawnIn finds or the colour of chosen pixels with exact numbers. The Overlays fixture
 * shows a Blank screen that counts its blits, sets a battery charge and a hardware model, and
 * restores the model on TearDown. Under it, View::Update and the grid and arrow calls are checked
 * for what they put over the display.
 */
#include <gtest/gtest.h>

#include "app/DideveRid.h"
#include "app/HardwareModel.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "model/QuiltManager.h"
#include "screens/base/Screen.h"
#include "view/View.h"
#include "view/DrawingFixture.h"

using entities::Line;
using entities::Point;

namespace {

using namespace viewtest;

// A width-1 square centred just off the bottom right corner still reaches back to (763, 677), so
// part of a mark that is partly off the View is drawn.
TEST_F(Drawing, SquareMarksStayOnTheView) {
  view->DrawSquarePoint(768, 682, Color(0, 0, 255), 1);
  EXPECT_TRUE(Marked(763, 677)) << "the corner of the widget still draws";
  Probe::Fill(kWhite);
  // A centre left of the View, or a width of 0, draws nothing.
  view->DrawSquarePoint(-1, 0, Color(0, 0, 255), 3);
  view->DrawSquarePoint(100, 100, Color(0, 0, 255), 0);
  EXPECT_EQ(gui::core::Rect(), DrawnIn());
  view->DrawSquarePoint(Point(10, 10), Color(0, 0, 255), 2);
  // Quilt (10, 10) is pixel (200, 482); width 2 gives a 13-pixel outline from 194 to 206, six
  // pixels each side of the centre.
  EXPECT_EQ(gui::core::Rect(194, 476, 13, 13), DrawnIn());
  EXPECT_TRUE(Marked(205, 482));
  // The outline is two pixels thick, 205 and 206, so 204 is already inside and left white.
  EXPECT_FALSE(Marked(204, 482)) << "outlines only";
}

TEST_F(Drawing, CircleMarksAreGreenWhateverTheColour) {
  view->DrawCirclePoint(Point(10, 10), Color(255, 0, 0), 1);
  const gui::core::Rect one = DrawnIn();
  // About 41 pixels across means a radius near 20 around pixel 200.
  EXPECT_NEAR(41, one.w, 2);
  const Color rim = At(220, 482);
  EXPECT_LT(rim.GetR(), rim.GetG());
  EXPECT_LT(rim.GetB(), rim.GetG());
  Probe::Fill(kWhite);
  view->DrawCirclePoint(Point(10, 10), Color(255, 0, 0), 3);
  const gui::core::Rect three = DrawnIn();
  // A width of 3 makes the box one pixel wider and taller than width 1.
  EXPECT_EQ(one.w + 1, three.w);
  EXPECT_EQ(one.h + 1, three.h);
}

TEST_F(Drawing, TargetIsRingsAndACross) {
  view->DrawTarget(Point(10, 10), Color(0x10, 0x20, 0x30, 0x40));
  // Rings and cross span 12 pixels each way from (200, 482); only the RGB is compared, so the
  // colour's alpha of 0x40 plays no part.
  EXPECT_EQ(gui::core::Rect(188, 470, 25, 25), DrawnIn());
  EXPECT_TRUE(SameRgb(Color(0x10, 0x20, 0x30), At(212, 483)));
  EXPECT_TRUE(SameRgb(Color(0x10, 0x20, 0x30), At(201, 470)));
}

TEST_F(Drawing, DirectionArrowPointsFromAToB) {
  view->DrawDirection(Point(10, 10), Point(11, 10), Color(0, 0, 0), false);
  // Offsets are truncated toward zero, so the head's lower half is a pixel short.
  EXPECT_EQ(gui::core::Rect(215, 475, 22, 17), DrawnIn());
  Probe::Fill(kWhite);
  view->DrawDirection(Point(10, 10), Point(11, 10), Color(0, 0, 0), true);
  // With the last flag set the same arrow is drawn from b, pixel 220, so it starts at 235, 20
  // pixels right of the first one's 215.
  EXPECT_EQ(235, DrawnIn().x) << "standing at b";
  Probe::Fill(kWhite);
  view->DrawDirection(Point(10, 10), Point(10, 12), Color(0, 0, 0), false);
  const gui::core::Rect up = DrawnIn();
  // An arrow toward quilt y 12 covers rows 448 to 469, above a's row 482.
  EXPECT_EQ(482 - 34, up.y) << "quilt up is screen up";
  EXPECT_EQ(482 - 14 + 1, up.y + up.h - 1);
}

TEST_F(Drawing, LinesAreCutToTheVisibleQuilt) {
  const struct {
    Line line;
    Uint8 width;
    gui::core::Rect drawn;
  } cases[] = {
      // Far left to far right at mid height: only across the View.
      {Line(Point(-1000, 17), Point(1000, 17)), 1, gui::core::Rect(0, 342, 768, 1)},
      // One end inside keeps that end.
      {Line(Point(10, 10), Point(1000, 10)), 1, gui::core::Rect(200, 482, 568, 1)},
      {Line(Point(-5, 1), Point(-1, 30)), 1, gui::core::Rect()},
      {Line(Point(10, 5), Point(10, 20)), 2, gui::core::Rect(200, 282, 2, 301)},
      {Line(Point(10, 5), Point(10, 20)), 4, gui::core::Rect()},
  };
  for (const auto& c : cases) {
    Probe::Fill(kWhite);
    view->DrawLine(c.line, Color(0, 0, 0), c.width);
    // The probed area is taller than the View, so a line drawn below row 681 would widen the box.
    EXPECT_EQ(c.drawn, DrawnIn(gui::core::Rect(0, 0, 768, 1024))) << c.line[0].x << " width " << int(c.width);
  }
}

TEST_F(Drawing, LabelBoxBlendsOverWhite) {
  view->DrawPointLabel(Point(10, 10), 'A', Color(0, 100, 200, 180), 0);
  // The label's alpha of 180 blends each channel over white, with integer division truncating: 0
  // gives 75 and 100 gives 146.
  auto blend = [](int c) { return Uint8(255 + (c - 255) * 180 / 255); };
  const Color box(blend(0), blend(100), blend(200));
  EXPECT_TRUE(SameRgb(box, At(189, 461)));
  EXPECT_TRUE(SameRgb(box, At(189, 476)));
  // The box spans columns from 189 and rows 461..476, so (188, 470) and (189, 477) lie just
  // outside it.
  EXPECT_FALSE(Marked(188, 470));
  EXPECT_FALSE(Marked(189, 477));
  EXPECT_TRUE(SameRgb(Color(32, 64, 176), At(202, 482)));
}

TEST_F(Drawing, StartAndEndLabelsFaceEachOther) {
  const Color green(75, 255, 75), red(255, 75, 75);
  PointList rightwards;
  rightwards.AddPoint(10, 10);
  rightwards.AddPoint(20, 10);
  view->DrawPointList(rightwards, nullptr, Color(0, 0, 0), 1, true);
  // The start is pixel (200, 482) and the end (400, 482); the label boxes sit on the side that
  // faces the other end.
  EXPECT_TRUE(SameRgb(green, At(199, 476))) << "S box right of S";
  EXPECT_FALSE(Marked(189, 476));
  EXPECT_TRUE(SameRgb(red, At(389, 498))) << "E box left of E";
  EXPECT_TRUE(Marked(300, 482)) << "the line between";

  Probe::Fill(kWhite);
  PointList leftwards;
  leftwards.AddPoint(20, 10);
  leftwards.AddPoint(10, 10);
  std::vector<PointList> lists(1, leftwards);
  view->DrawVectorPointList(lists, nullptr, Color(0, 0, 0), 1, true);
  EXPECT_TRUE(SameRgb(green, At(389, 476))) << "S box left of S";
  EXPECT_TRUE(SameRgb(red, At(199, 498))) << "E box right of E";
  EXPECT_FALSE(Marked(189, 498));
}

// Two points have no area to fill, so nothing is drawn.
TEST_F(Drawing, FilledPolygonsStayExactAtHighZoom) {
  PointList two;
  two.AddPoint(1, 1);
  two.AddPoint(5, 5);
  view->DrawFilledPolygon(two, 0, 0, 0);
  EXPECT_EQ(gui::core::Rect(), DrawnIn());

  // At 100 pixels per inch the far corner lies 500,000 pixels away, beyond
  // the 16-bit range of the drawing library.
  view->dpi = 100;
  // The View's mapping is worked out again for the new scale before drawing.
  view->CalcEndAndViewpoints();
  // The far corner first, in the middle and last.
  const Point corners[] = {{1, 1}, {5000, 3}, {1, 6}};
  // Each turn of the loop puts the far corner (5000, 3) first, second or third in the list, so the
  // fill must not depend on where it stands.
  for (int first = 0; first < 3; ++first) {
    SCOPED_TRACE(first);
    Probe::Fill(kWhite);
    PointList spike;
    for (int i = 0; i < 3; ++i) spike.AddPoint(corners[(first + i) % 3]);
    view->DrawFilledPolygon(spike, 10, 20, 30);
    // After the fill, the list is expected to hold current distance data.
    EXPECT_TRUE(spike.HasCurrentDistanceData());
    const Point inside[] = {{6, 3}, {7.5f, 1.5f}, {1.5f, 5.5f}, {4, 1.2f}};
    for (const Point& p : inside)
      EXPECT_TRUE(SameRgb(Color(10, 20, 30), At(view->ScreenX(p.x), view->ScreenY(p.y)))) << p.x << "," << p.y;
    const Point outside[] = {{0.5f, 3}, {4, 0.8f}, {4, 6.5f}};
    for (const Point& p : outside)
      EXPECT_FALSE(Marked(view->ScreenX(p.x), view->ScreenY(p.y))) << p.x << "," << p.y;
  }
  // The filled shape must stop at the View's bottom row even though the display goes further down.
  EXPECT_FALSE(Marked(384, 900)) << "below the View is not the View's";
}

// --- overlays ---

// A screen on show that draws nothing of its own.
struct Blank : Screen {
  Blank() : Screen("Blank", Window) {}
  void CreateScreen() override {
    // The window lies below the View, rows 682 to 1022, so nothing it shows reaches the View's
    // pixels.
    win.reset(new gui::widgets::Window(name, nullptr, gui::core::Rect(0, 682, 768, 341), "Window"));
    // Registered with the interface manager so that ShowScreen can find it by name.
    Glob::ifmgr->AddScreen(this);
  }
  // Counts every blit, so a test can tell whether Update blits the screen again.
  bool OnBlit() override {
    ++blits;
    return true;
  }
  int blits = 0;
};

class Overlays : public Drawing {
 protected:
  void SetUp() override {
    Drawing::SetUp();
    Glob::qmgr.reset(new QuiltManager);
    blank = new Blank;
    blank->CreateScreen();
    // Whatever ShowScreen prints is captured and dropped.
    testing::internal::CaptureStdout();
    Glob::ifmgr->ShowScreen("Blank");
    testing::internal::GetCapturedStdout();
    // At a charge of 50 no battery box is drawn unless it is asked for.
    Glob::app->batterycharge = 50;
    // A model without the charger icon, which stands where the battery box ends.
    model = DideveRid::hwver;
    DideveRid::hwver = Zrt150;
  }
  void TearDown() override {
    DideveRid::hwver = model;
    Drawing::TearDown();
  }
  Blank* blank = nullptr;
  int model = 0;
};

TEST_F(Overlays, WithoutAQuiltOnlyTheLogoIsShown) {
  view->Update();
  // Update does not blit the screen, neither with a quilt open nor without one: the count stays at
  // what showing the screen left.
  EXPECT_EQ(2, blank->blits) << "once when shown";
  Glob::qmgr.reset();
  view->Update();
  EXPECT_EQ(2, blank->blits);
}

TEST_F(Overlays, BatteryBoxWhenLowOrAskedFor) {
  const struct {
    int charge;
    bool asked;
    Color box;
  } cases[] = {{9, false, Color(255, 0, 0)}, {-2, false, Color(255, 0, 0)}, {10, true, Color(0, 200, 0)}};
  for (const auto& c : cases) {
    Glob::app->batterycharge = c.charge;
    view->showbattery = c.asked;
    view->Update();
    EXPECT_TRUE(SameRgb(c.box, At(759, 6))) << c.charge;
  }
  Glob::app->batterycharge = 10;
  view->showbattery = false;
  view->Update();
  // At 10, not asked for, neither box colour is at that pixel.
  EXPECT_FALSE(SameRgb(Color(255, 0, 0), At(759, 6)));
  EXPECT_FALSE(SameRgb(Color(0, 200, 0), At(759, 6)));
}

TEST_F(Overlays, ProjectTimeUnlessTheTimersAreDisabled) {
  const gui::core::Rect readout(268, 5, 200, 18);
  Glob::app->SetInt("timersdisabled", 1);
  view->Update();
  // The band's own colour is read from beside the readout and used as the background for the
  // search.
  const Color band = At(300, 20);
  EXPECT_EQ(gui::core::Rect(), Probe::Drawn(readout, band));
  Glob::app->SetInt("timersdisabled", -1);
  view->Update();
  EXPECT_GT(Probe::Drawn(readout, band).w, 0);
}

TEST_F(Overlays, FlashMessageSizes) {
  const gui::core::Rect middle(0, 200, 768, 300);
  auto height = [&](int size) {
    view->flashmessagefontsize = size;
    view->flashmessagestr = "HELLO";
    view->Update();
    view->flashmessagestr.clear();
    return Probe::Drawn(middle, kWhite).h;
  };
  const int standard = height(32);
  EXPECT_GT(standard, 10);
  // A size out of range falls back to the 32-point font, so the text is exactly as tall as at 32.
  EXPECT_EQ(standard, height(300)) << "out of range: the 32-point font";
  EXPECT_GT(height(40), standard);
  EXPECT_TRUE(SameRgb(Color(255, 0, 0), At(384, 300)) || Probe::Drawn(middle, kWhite).w > 0);
}

TEST_F(Overlays, FlashMessageComesAndGoesAndPutsTheFontBack) {
  view->font = view->arial20;
  testing::internal::CaptureStdout();
  // A 1 ms message prints its log line, then the message is cleared while the size stays at 40 and
  // the earlier font is restored.
  view->FlashMessage("Done", 1, 40);
  EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout().find("View::FlashMessage(Done, 1ms, fontsize: 40)"));
  EXPECT_TRUE(view->flashmessagestr.empty());
  EXPECT_EQ(40, view->flashmessagefontsize);
  EXPECT_EQ(view->arial20, view->font);
}

TEST_F(Overlays, CrosshairIsDrawnRedAroundItsCentre) {
  view->ShowCrossHair(10, 10);
  view->Update();
  EXPECT_TRUE(Marked(205, 482));
  // The centre (10, 10) is pixel (200, 482); the arm reaches 205 but not 207.
  EXPECT_FALSE(Marked(207, 482));
  view->HideCrossHair();
  view->Update();
  // After HideCrossHair, the next Update leaves that pixel white.
  EXPECT_FALSE(Marked(205, 482));
}

TEST_F(Overlays, GridLinesByScale) {
  view->dpi = 15;
  view->CalcEndAndViewpoints();
  Probe::Fill(kWhite);
  view->DrawGrid(GridOn, Grid14, SnapGridOff);
  const int row = 600;
  // At 15 pixels per inch the half inch falls on column 8 (7.5 rounded), the inch on 15 and twelve
  // inches on 180, each in its own grey.
  EXPECT_TRUE(SameRgb(Color(0xC8, 0xC8, 0xC8), At(8, row))) << "half inch";
  EXPECT_TRUE(SameRgb(Color(0xB0, 0xB0, 0xB0), At(15, row))) << "inch";
  EXPECT_TRUE(SameRgb(Color(0x60, 0x60, 0x60), At(180, row))) << "twelve inches";
  EXPECT_FALSE(Marked(4, row)) << "no quarter inch below 21 pixels per inch";

  view->dpi = 2;
  view->CalcEndAndViewpoints();
  Probe::Fill(kWhite);
  view->DrawGrid(GridOn, Grid1, SnapGridOn);
  // At 2 pixels per inch with snapping on, the line at 24 (twelve inches) is green and the inch
  // line at 2 is left out.
  EXPECT_TRUE(SameRgb(Color(0x60, 0xFF, 0x60), At(24, row)));
  EXPECT_FALSE(Marked(2, row));

  Probe::Fill(Color(0, 0, 0));
  view->DrawGrid(GridOn, Grid1, SnapGridOff);
  EXPECT_TRUE(SameRgb(Color(0x30, 0x30, 0x30), At(24, row))) << "a half-tone over drawn lines";
  Probe::Fill(kWhite);
  view->DrawGrid(GridOff, Grid1, SnapGridOff);
  // With the grid off nothing is drawn.
  EXPECT_EQ(gui::core::Rect(), DrawnIn());
}

TEST_F(Overlays, ArrowsByModel) {
  Probe::Fill(kWhite);
  DideveRid::hwver = MSSurfaceGo;
  view->DrawArrow(400, 500, 255, 0, 0);
  const gui::core::Rect right = DrawnIn();
  Probe::Fill(kWhite);
  DideveRid::hwver = VLPad;
  view->DrawArrow(300, 400, 255, 0, 0);
  const gui::core::Rect down = DrawnIn();
  Probe::Fill(kWhite);
  DideveRid::hwver = Unknown;
  view->DrawFlashArrow(true);
  const gui::core::Rect up = DrawnIn();
  // Pointing right at 3 pixels short of the point, the shadow 3 pixels off.
  EXPECT_EQ(gui::core::Rect(307, 470, 94, 64), right);
  // The downward arrow is the rightward one turned: the same 94 by 64 box with the sides swapped,
  // ending at row 403 just past its point at 400.
  EXPECT_EQ(gui::core::Rect(270, 310, 64, 94), down);
  EXPECT_NEAR(248, up.x, 1);
  EXPECT_EQ(10, up.y) << "the tip of the upward arrow, also of its shadow";
  // Together with the tip at row 10, this red pixel at (278, 60) shows the upward arrow drawn near
  // the top middle of the View.
  EXPECT_TRUE(SameRgb(Color(255, 0, 0), At(278, 60)));
}

}  // namespace
