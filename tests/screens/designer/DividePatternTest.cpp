/*
 * Tests the DividePattern screen, run modally by name on a single selected circle pattern. Run
 * scripts the screen's showing so that a test's lambda runs while the screen is up, with the view
 * set to 20 dpi from the origin. It returns the modal result if the lambda ended the run. The
 * cases cover when the circle's ends count as closed, turning the dividing line with its handle,
 * and the rotation readout. They also cover finishing in Open and Divide modes with the overlap
 * refusal, Back, and the pantograph entry without a block.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/core/App.h"
#include "gui/widgets/ScriptedAnswers.h"
#include "gui/widgets/SettingsWidget.h"
#include "model/QuiltManager.h"
#include "screens/designer/DividePattern.h"
#include "support/AppFixture.h"
#include "view/View.h"

namespace {

using entities::Point;
using gui::widgets::ScriptedAnswers;

// A circle pattern of width 4 in at (10, 10); `gapatend` leaves its ends that far apart.
PatternManagerPtr Circle(float gapatend = 0) {
  // Places 360 points on a radius 2 circle about the origin, starting at (2, 0), then a closing
  // point (2, gapatend), so the ends lie gapatend apart. The offset then moves the circle to (10,
  // 10).
  PatternManagerPtr pm(new PatternManager);
  const int n = 360;
  for (int i = 0; i < n; i++) {
    const double a = 2 * M_PI * i / n;
    pm->AddPoint(Point(float(2 * std::cos(a)), float(2 * std::sin(a))));
  }
  pm->AddPoint(Point(2, gapatend));
  pm->SetOffset(Point(10, 10), false);
  pm->CalcTrans(0);
  return pm;
}

// The dividing screen run modally by name on the one selected pattern; the
// screen is driven between its show and the end of the run by the scripted
// answer's action, as the operator would drive it.
class DividePatternTest : public testsupport::GuiAppFixture {
 protected:
  void SetUp() override {
    GuiAppFixture::SetUp();
    // Each test gets an empty quilt, and stdout is captured so that Log can read what the screen
    // writes.
    Glob::qmgr.reset(new QuiltManager);
    screen = dynamic_cast<DividePattern*>(Glob::ifmgr->GetScreen("DividePattern").get());
    ASSERT_NE(screen, nullptr);
    testing::internal::CaptureStdout();
  }
  void TearDown() override {
    const std::string out = testing::internal::GetCapturedStdout();
    // On failure the last 20000 characters of output go to stderr, to show what led up to it.
    if (HasFailure()) fputs(out.substr(out.size() > 20000 ? out.size() - 20000 : 0).c_str(), stderr);
    // Scripted answers are cleared so none carries over to the next test.
    ScriptedAnswers::Clear();
    GuiAppFixture::TearDown();
  }
  QuiltManager& quilt() { return *Glob::qmgr; }
  std::string Log() {
    // The flush comes first, so the capture holds everything written so far. The capture then
    // restarts, so each call returns only what was written since the last call.
    fflush(stdout);
    std::string out = testing::internal::GetCapturedStdout();
    testing::internal::CaptureStdout();
    return out;
  }
  // Runs the screen; `work` acts while it is shown. The result the screen
  // ended its run with, or "" when it is still running after `work`.
  std::string Run(const std::string& entry, std::function<void()> work) {
    std::string result;
    bool shown = false;
    // The action runs when the screen is shown. result and shown are captured by reference and
    // read once RunModalArgs returns.
    ScriptedAnswers::Script("DividePattern", "", [this, work, &result, &shown] {
      shown = true;
      view->dpi = 20;
      view->startx = view->starty = 0;
      view->CalcEndAndViewpoints();
      work();
      // A run ended inside `work` leaves its modal data as the result; otherwise result stays "".
      if (screen->GetQuitModal()) result = screen->GetModalData();
    });
    Glob::ifmgr->RunModalArgs("DividePattern", nullptr, entry);
    EXPECT_TRUE(shown) << "the screen refused the visit";
    return result;
  }
  PatternManagerPtr Selected(PatternManagerPtr pm) {
    quilt().Add(pm);
    // The pattern becomes the only current one, which is the one the screen acts on.
    quilt().curpats.assign(1, pm);
    return pm;
  }
  std::string RotationText() { return screen->GetTextWidget("DividePattern.rotation.but"); }

  DividePattern* screen = nullptr;
};

TEST_F(DividePatternTest, EndsNearTogetherCountAsClosed) {
  const struct {
    float apart;
    const char* title;
    bool modeoffered;
  } cases[] = {{0.04f, "Open/Divide Pattern", true}, {0.06f, "Divide Pattern", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.apart);
    // A new quilt for each case, so each case sees only its own circle.
    Glob::qmgr.reset(new QuiltManager);
    Selected(Circle(c.apart));
    Run("Edit", [&] {
      EXPECT_EQ(screen->GetTextWidget("DividePattern.title.label"), c.title);
      EXPECT_EQ(screen->dividemodesw->IsVisible(), c.modeoffered);
      EXPECT_TRUE(screen->divided.valid);
    });
  }
  // After the open case the mode is left at Divide.
  EXPECT_EQ(screen->dividemodesw->GetValString(), "Divide") << "an open pattern forces Divide";
}

TEST_F(DividePatternTest, HandlesTurnTheLineAboutItsMidpoint) {
  Selected(Circle());
  Run("Edit", [&] {
    screen->RotationClick(nullptr);
    const Point mid = (screen->divideline.ps[0] + screen->divideline.ps[1]) / 2;
    // The midpoint in pixels is inches times 20, with y counted down from 682 because screen y
    // grows downwards.
    const int midx = int(std::lround(mid.x * 20)), midy = 682 - int(std::lround(mid.y * 20));
    SDL_MouseButtonEvent touch = {};
    // A touch 10 px right and 9 px below the midpoint must not start a turn; a touch 10 px right
    // and 10 px below must.
    touch.x = Uint16(midx + 10);
    touch.y = Uint16(midy + 9);
    screen->OnMouseButtonDown(&touch);
    EXPECT_FALSE(screen->rotationactive) << "19 px from the midpoint";
    touch.y = Uint16(midy + 10);
    screen->OnMouseButtonDown(&touch);
    EXPECT_TRUE(screen->rotationactive) << "20 px";

    // A 90 degree turn keeps the line's length of 2000 and its midpoint.
    screen->OnRotateClick(90);
    EXPECT_NEAR(screen->divideline.ps[0].DistanceTo(screen->divideline.ps[1]), 2000, 0.1);
    const Point after = (screen->divideline.ps[0] + screen->divideline.ps[1]) / 2;
    EXPECT_NEAR(after.DistanceTo(mid), 0, 1e-3);
    EXPECT_EQ(RotationText(), std::string("Rotation: 90.0") + char(176));
    EXPECT_TRUE(screen->divided.valid) << "an upright line through the middle still divides";

    const struct {
      double degrees;
      const char* shown;
    } readouts[] = {{0.4, "0.0"}, {0.6, "1.0"}, {359.6, "0.0"}, {-1, "359.0"}};
    for (const auto& r : readouts) {
      // rotationdisplay is zeroed before each call so every readout starts alike. The readout
      // shows whole degrees: 0.6 rounds up to 1.0, 359.6 wraps to 0.0 and -1 to 359.0.
      screen->rotationdisplay = 0;
      screen->UpdateRotationDisplay(float(r.degrees * M_PI / 180));
      screen->UpdateView();
      EXPECT_EQ(RotationText(), std::string("Rotation: ") + r.shown + char(176)) << r.degrees;
    }
  });
}

TEST_F(DividePatternTest, FinishingReplacesThePatternOrRefuses) {
  PatternManagerPtr source = Selected(Circle());
  source->SetName("motif");
  std::string result = Run("Edit", [&] {
    screen->dividemodesw->SetValString("Open", true, true);
    screen->stitchmodesw->SetValString("Halves", true, true);
    // 1.8 in off centre the crossings lie 1.74 in apart: under half the width.
    screen->divideline.ps[0].y += 1.8f;
    screen->divideline.ps[1].y += 1.8f;
    screen->CalcDivide();
    // The overlap question will be answered Reject, so FinishedClick must leave the quilt as it
    // was.
    ScriptedAnswers::Script("MBClosedPantoPattern", "Reject");
    screen->FinishedClick(nullptr);
    EXPECT_NE(Log().find("MessageBox::Popup(This pattern has large overlap., Do you want to continue?"),
              std::string::npos);
    ASSERT_EQ(quilt().patterns.size(), 1u) << "a refusal changes nothing";
    EXPECT_EQ(quilt().patterns[0], source);
    // After Reset, finishing succeeds and ends the run with "open".
    screen->ResetClick(nullptr);
    EXPECT_TRUE(screen->FinishedClick(nullptr));
  });
  EXPECT_EQ(result, "open");
  ASSERT_EQ(quilt().patterns.size(), 1u);
  // The source is replaced by a new pattern that keeps its name and holds both halves, with
  // nothing left current.
  EXPECT_NE(quilt().patterns[0], source);
  EXPECT_EQ(quilt().patterns[0]->GetName(), "motif");
  EXPECT_EQ(quilt().patterns[0]->pointstran.size(), 2u) << "both halves";
  EXPECT_TRUE(quilt().curpats.empty());

  Selected(Circle());
  result = Run("Edit", [&] {
    screen->dividemodesw->SetValString("Divide", true, true);
    screen->FinishedClick(nullptr);
  });
  EXPECT_EQ(result, "divide");
  // In Divide mode the count goes from 2 to 3.
  EXPECT_EQ(quilt().patterns.size(), 3u);

  Selected(Circle());
  result = Run("Edit", [&] { screen->BackClick(nullptr); });
  EXPECT_EQ(result, "back");
  // Back ends the run with "back", and only the circle just added changes the count.
  EXPECT_EQ(quilt().patterns.size(), 4u);
}

TEST_F(DividePatternTest, PantographEntryWithoutABlockKeepsThePatternsPlace) {
  PatternManagerPtr source = Selected(Circle());
  Run("Pantograph", [&] {
    // Entered for a pantograph, the screen is in pantomode. With no block selected, the circle
    // keeps its offset and the log reports the missing block.
    EXPECT_TRUE(screen->pantomode);
    EXPECT_NEAR(source->GetOffset().x, 10, 1e-4);
  });
  EXPECT_NE(Log().find("no block selected"), std::string::npos);
}

}  // namespace
