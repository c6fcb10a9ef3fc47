/*
 * Tests how a View converts between screen pixels and quilt inches, and how it passes input on to
 * the screen on show. The Transform fixture checks the fitting arithmetic on a bare 768×682 View:
 * CalcDisplay sets dpi and the start corner, and ExpectInvariants checks the end corner and
 * outline derived from them. The Forwarding fixture runs the app from GuiAppFixture with a
 * Recorder screen that logs what reaches it. That screen must be registered and then shown before
 * touches, keys and focus arrive.
 */
#include "view/View.h"

#include <gtest/gtest.h>

#include <cmath>

#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "screens/base/Screen.h"
#include "support/AppFixture.h"

namespace {

// Pixel size of the fixture's View; every span from start to end in inches is one of these divided
// by dpi.
const float kViewW = 768, kViewH = 682;

// A View on its own, the size of the program's above the control panel.
class Transform : public ::testing::Test {
 protected:
  Transform() : view(gui::core::Rect(0, 0, 768, 682)) {}
  // Checks what follows from dpi and the start corner alone. The end corner lies one view width
  // and height in pixels further on. viewpoints is a closed five-point outline whose first and
  // last points are the end corner and whose third is the start corner.
  void ExpectInvariants() {
    EXPECT_FLOAT_EQ(view.startx + kViewW / view.dpi, view.endx);
    EXPECT_FLOAT_EQ(view.starty + kViewH / view.dpi, view.endy);
    ASSERT_EQ(5u, view.viewpoints.size());
    EXPECT_EQ(entities::Point(view.endx, view.endy), view.viewpoints[0]);
    EXPECT_EQ(entities::Point(view.startx, view.starty), view.viewpoints[2]);
    EXPECT_EQ(view.viewpoints[0], view.viewpoints[4]);
  }
  View view;
};

// One fit request (start corner, size and padding in inches) and the transform it must produce.
struct FitCase {
  float sx, sy, w, h, pad;
  float dpi, startx, starty;
};

TEST_F(Transform, FitsTheLongerSideWithItsMargin) {
  // In the wide case the padded width of 100 + 2·10 = 120 inches fills 768 pixels, so dpi is 6.4.
  // The padded height of 70 inches is then 448 pixels, and the 234 pixels left over are split
  // above and below, giving starty ≈ -10 - 18.28.
  const float tall = 682.0f / 96, wide = 6.4f, square = 682.0f / 5;
  const FitCase cases[] = {
      // Height fits: centred across, the padded rectangle 10 pixels up.
      {0, 0, 60, 80, 10, tall, 30 - 384 / tall, -8 - 10 / tall},
      // Width fits: centred vertically, no shift.
      {0, 0, 100, 50, 10, wide, -10, -10 - (682 - 70 * wide) / (2 * wide)},
      {10, 20, 5, 5, 0, square, 10 - (768 - 682) / (2 * square), 20 - 10 / square},
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE(c.w);
    // A fit that is not smooth returns 0; curwidth and rawheight keep the unpadded request.
    EXPECT_EQ(0, view.CalcDisplay(c.sx, c.sy, c.w, c.h, false, c.pad));
    EXPECT_FLOAT_EQ(c.dpi, view.dpi);
    EXPECT_NEAR(c.startx, view.startx, 1e-4);
    EXPECT_NEAR(c.starty, view.starty, 1e-4);
    EXPECT_EQ(c.w, view.curwidth);
    EXPECT_EQ(c.h, view.rawheight);
    ExpectInvariants();
  }
}

TEST_F(Transform, SmoothFitAnimatesOnlyWhenTheRequestMoved) {
  view.CalcDisplay(0, 0, 100, 50, false, 10);
  // A smooth request that moves the corner by 0.005 inch and the width by 0.009 inch counts as
  // unchanged and returns 0; a shift of 0.02 inch returns 1.
  EXPECT_EQ(0, view.CalcDisplay(0.005f, 0, 100.009f, 50, true, 10));
  EXPECT_EQ(1, view.CalcDisplay(0.02f, 0, 100, 50, true, 10));
  // The new request is recorded in rawx at once, while dpi still holds the 6.4 from the earlier
  // fit.
  EXPECT_FALSE(view.transition);
  EXPECT_FLOAT_EQ(0.02f, view.rawx);
  EXPECT_FLOAT_EQ(6.4f, view.dpi);
}

TEST_F(Transform, NothingToFitKeepsTheTransform) {
  view.CalcDisplay(0, 0, 100, 50, false, 10);
  // The transform of a valid fit, which each degenerate request below must leave untouched.
  const float dpi = view.dpi, startx = view.startx, starty = view.starty;
  const struct {
    float w, h, pad;
    bool smooth;
  } empties[] = {{0, 0, 10, false}, {0, 0, 0, false}, {0, 0, 10, true}, {10, 10, -50, false}, {NAN, 5, 10, false}};
  for (const auto& e : empties) {
    SCOPED_TRACE(e.pad);
    // Any output CalcDisplay writes for these requests is captured and dropped.
    testing::internal::CaptureStdout();
    EXPECT_EQ(0, view.CalcDisplay(3, 4, e.w, e.h, e.smooth, e.pad));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(dpi, view.dpi);
    EXPECT_EQ(startx, view.startx);
    EXPECT_EQ(starty, view.starty);
    // A finite InchX shows that dpi was not left at zero or NaN.
    EXPECT_TRUE(std::isfinite(view.InchX(100)));
  }
  // One zero side still has a scale.
  EXPECT_EQ(0, view.CalcDisplay(0, 0, 0, 5, false, 0));
  EXPECT_FLOAT_EQ(682.0f / 5, view.dpi);
}

TEST_F(Transform, PixelsAndInchesAreInverse) {
  view.CalcDisplay(-3, 7, 40, 30, false, 10);
  // Screen y runs opposite to quilt y: the start edge maps to pixel 682 and the end edge to pixel
  // 0.
  EXPECT_EQ(682, view.ScreenY(view.starty));
  EXPECT_EQ(0, view.ScreenY(view.endy));
  EXPECT_FLOAT_EQ(view.starty, view.InchY(682));
  // Every pixel column and row from 0 to the far edge inclusive must come back unchanged after the
  // trip pixel to inch to pixel.
  for (int px = 0; px <= 768; ++px) ASSERT_EQ(px, view.ScreenX(view.InchX(px))) << px;
  for (int py = 0; py <= 682; ++py) ASSERT_EQ(py, view.ScreenY(view.InchY(py))) << py;
  // Quilt y grows upwards.
  EXPECT_LT(view.ScreenY(10), view.ScreenY(9));
}

TEST_F(Transform, CenteredFitIsTheFitOfTheCorner) {
  View other(gui::core::Rect(0, 0, 768, 682));
  // CalcDisplayCenter takes a centre point: 10 - 8/2 = 6 and 20 - 4/2 = 18 give the corner passed
  // to the other View.
  view.CalcDisplayCenter(10, 20, 8, 4, false, 5);
  other.CalcDisplay(6, 18, 8, 4, false, 5);
  EXPECT_EQ(other.dpi, view.dpi);
  EXPECT_EQ(other.startx, view.startx);
  EXPECT_EQ(other.starty, view.starty);
}

TEST_F(Transform, RestoreBringsBackTheSavedZoomButNotTheRequest) {
  testing::internal::CaptureStdout();
  // Before any SaveZoom, the saved state holds zeros, so dpi becomes 0.
  view.RestoreZoom();
  EXPECT_EQ(0, view.dpi) << "nothing saved restores zeros";
  view.CalcDisplay(0, 0, 100, 50, false, 10);
  view.SaveZoom();
  const View::DisplayState saved = view.displaystate;
  // A second fit changes the request fields. RestoreZoom must bring back dpi, the corners and
  // curwidth (100), but it keeps rawwidth 5 and rawx 20 from this later request.
  view.CalcDisplay(20, 20, 5, 5, false, 0);
  view.RestoreZoom();
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(saved.dpi, view.dpi);
  EXPECT_EQ(saved.startx, view.startx);
  EXPECT_EQ(saved.endy, view.endy);
  EXPECT_EQ(100, view.curwidth);
  EXPECT_EQ(5, view.rawwidth);
  EXPECT_EQ(20, view.rawx);
  ExpectInvariants();
}

TEST_F(Transform, ScreensSettingTheTransformThemselvesGetTheOutline) {
  // A screen may set dpi and the start corner directly and then derive the rest: endx = 1 + 768/10
  // = 77.8.
  view.dpi = 10;
  view.startx = 1;
  view.starty = 2;
  view.CalcEndAndViewpoints();
  EXPECT_FLOAT_EQ(77.8f, view.endx);
  ExpectInvariants();
}

TEST(ViewConstruction, TheProgramsViewEntersGlobAndStartsAtOnePixelPerInch) {
  // The constructor stores the View in Glob::view, which holds it from then on; resetting
  // Glob::view below destroys it.
  View* view = new View(nullptr, gui::core::Rect(0, 0, 768, 682));
  EXPECT_EQ(view, Glob::view.get());
  EXPECT_EQ(1.0f, view->dpi);
  EXPECT_EQ(-1, view->mouseDownX);
  EXPECT_EQ(-1, view->cursnap);
  gui::widgets::Widget* strip = view->FindChild("View.alphabetscroll");
  ASSERT_NE(nullptr, strip);
  EXPECT_FALSE(strip->IsVisible());
  // The letter strip starts hidden and covers the bottom 51 pixels of the view: 631 + 51 = 682.
  EXPECT_EQ(gui::core::Rect(0, 631, 768, 51), strip->GetRect());
  testing::internal::CaptureStdout();
  Glob::view.reset();
  EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout().find("View::~View()"));
}

// A screen on show that records what the View hands it, in quilt inches.
struct Recorder : Screen {
  Recorder() : Screen("Recorder", Window) {}
  void CreateScreen() override {
    // The window lies below the View, from y 682, so the Recorder gets only what the View
    // forwards. Registering with the interface manager lets ShowScreen find it by name.
    win.reset(new gui::widgets::Window(name, nullptr, gui::core::Rect(0, 682, 768, 341), "Window"));
    Glob::ifmgr->AddScreen(this);
  }
  bool OnMouseButtonDown(const SDL_MouseButtonEvent* e) override {
    presses.push_back(entities::Point(Glob::view->InchX(e->x), Glob::view->InchY(e->y)));
    return true;
  }
  bool OnMouseButtonUp(const SDL_MouseButtonEvent*) override {
    ++releases;
    return true;
  }
  // Claims only the 'a' key, so the View's return value shows whether the key was forwarded.
  bool OnKeyDown(const SDL_KeyboardEvent* e) override { return e->keysym.sym == SDLK_a; }
  bool OnActive(const SDL_ActiveEvent*) override {
    ++focus;
    return true;
  }
  std::vector<entities::Point> presses;
  int releases = 0, focus = 0;
};

class Forwarding : public testsupport::GuiAppFixture {
 protected:
  void SetUp() override {
    GuiAppFixture::SetUp();
    recorder = new Recorder;
    recorder->CreateScreen();
  }
  void Show() {
    testing::internal::CaptureStdout();
    Glob::ifmgr->ShowScreen("Recorder");
    testing::internal::GetCapturedStdout();
  }
  // Sends one left-button event through the app's event handling, a press by default or a release
  // when given SDL_MOUSEBUTTONUP.
  void Press(int x, int y, Uint8 type = SDL_MOUSEBUTTONDOWN) {
    SDL_Event e;
    e.type = type;
    e.button.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = Uint16(x);
    e.button.y = Uint16(y);
    app->ProcessEvent(e);
  }
  bool Key(SDLKey sym) {
    SDL_KeyboardEvent e;
    e.type = SDL_KEYDOWN;
    e.keysym.sym = sym;
    // Calls the View directly; the result is the shown screen's answer, and false when no screen
    // is shown.
    return view->OnKeyDown(&e);
  }
  Recorder* recorder = nullptr;
};

TEST_F(Forwarding, TouchReachesTheScreenOnShowInQuiltInches) {
  Press(200, 482);
  EXPECT_TRUE(recorder->presses.empty()) << "no screen on show: dropped";
  // The View still records the touch even though nothing receives it.
  EXPECT_TRUE(view->mouseDown);
  Show();
  Press(200, 482);
  ASSERT_EQ(1u, recorder->presses.size());
  // The fixture's transform puts pixel (200, 482) at (10, 10) inches.
  EXPECT_EQ(entities::Point(10, 10), recorder->presses[0]);
  EXPECT_EQ(200, view->mouseDownX);
  EXPECT_EQ(482, view->mouseDownY);
  Press(200, 482, SDL_MOUSEBUTTONUP);
  EXPECT_EQ(1, recorder->releases);
  // A touch on the control panel below is not the View's.
  Press(200, 800);
  EXPECT_EQ(1u, recorder->presses.size());
}

TEST_F(Forwarding, MotionWithoutAButtonEndsTheTouch) {
  Press(100, 200);
  SDL_MouseMotionEvent motion = {};
  motion.type = SDL_MOUSEMOTION;
  motion.x = 110, motion.y = 210, motion.state = SDL_BUTTON(1);
  view->OnMouseMotion(&motion);
  // Motion with the button down keeps the touch. Motion without it ends the touch but leaves the
  // press position unchanged.
  EXPECT_TRUE(view->mouseDown);
  motion.state = 0;
  view->OnMouseMotion(&motion);
  EXPECT_FALSE(view->mouseDown);
  EXPECT_EQ(100, view->mouseDownX);
  EXPECT_EQ(200, view->mouseDownY);
}

TEST_F(Forwarding, KeysAndFocusGoToTheScreenOnShow) {
  EXPECT_FALSE(Key(SDLK_a));
  Show();
  EXPECT_TRUE(Key(SDLK_a));
  EXPECT_FALSE(Key(SDLK_b));
  SDL_ActiveEvent focus = {};
  EXPECT_TRUE(view->OnActive(&focus));
  EXPECT_EQ(1, recorder->focus);
}

TEST_F(Forwarding, TheShownLetterStripTakesTheTouchesOnIt) {
  Show();
  recorder->ShowVW("alphabetscroll", false);
  EXPECT_TRUE(recorder->IsVisibleVW("alphabetscroll"));
  // y 660 lies inside the shown strip (631 to 682), so the strip takes it; y 600 is above the
  // strip and reaches the screen.
  Press(384, 660);
  EXPECT_TRUE(recorder->presses.empty());
  Press(384, 600);
  EXPECT_EQ(1u, recorder->presses.size());
}

}  // namespace
