/*
 * Drives the background-picture placement screen through scripted modal runs and checks what those
 * runs leave in the quilt's background record. ScriptedAnswers supplies the body of each modal
 * run: the chooser's script picks a picture, and the placement script runs a test action and then
 * always presses Finished, so RunWith returns only after one complete run. The record lives in
 * Glob::qmgr, so it carries over between runs within a test. Stdout is captured from SetUp onward
 * so that Log can search for the interface manager's RunModal trace lines.
 */
#include "screens/transfer/ManageBackgroundImage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "screens/ToolScreen.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/ScriptedAnswers.h"
#include "model/QuiltManager.h"
#include "screens/transfer/SelectBackgroundImage.h"
#include "support/AppFixture.h"
#include "support/StandInScreen.h"

namespace {

using gui::widgets::ScriptedAnswers;
using toolbartest::SendButton;
using toolbartest::SendDrag;

// The placement screen over an empty quilt on the 768 x 682 View at 10
// pixels per inch, quilt point (0, 0) at its bottom left corner; the image
// folder holds one four-coloured picture of 40 x 40 pixels (red, lime, blue,
// white quadrants), which ImageMagick stores with a palette.
class ManageBackgroundImageTest : public testsupport::GuiAppFixture {
 protected:
  void SetUp() override {
    GuiAppFixture::SetUp();
    // A fresh QuiltManager gives each test a background record with no picture, so the first
    // placement run opens the chooser.
    Glob::qmgr.reset(new QuiltManager);
    view->dpi = 10;
    // Recomputes the view after the dpi change, so ScreenX and ScreenY map 1 quilt unit to 10
    // display pixels.
    view->CalcEndAndViewpoints();
    testsupport::StandInScreen("USBLoadImage", Screen::Modal);
    screen = dynamic_cast<ManageBackgroundImage*>(Glob::ifmgr->GetScreen("ManageBackgroundImage").get());
    ASSERT_NE(screen, nullptr);
    const std::string folder = root->Root().Path("userdata/images/");
    std::filesystem::create_directories(folder);
    // Two 20 x 20 squares are joined side by side for each row, and the two rows are stacked to
    // make the 40 x 40 picture; the quotes keep a folder path with spaces intact.
    const std::string command =
        "convert \\( -size 20x20 xc:red xc:lime +append \\) \\( -size 20x20 xc:blue xc:white +append \\) -append '" +
        folder + "four.png'";
    // A zero status is required, so a missing or failing convert stops the test here instead of
    // producing a chooser with nothing to pick.
    ASSERT_EQ(0, system(command.c_str()));
    // Capture starts after the picture is made, so Log sees only the screens' own output.
    testing::internal::CaptureStdout();
  }
  void TearDown() override {
    const std::string out = testing::internal::GetCapturedStdout();
    // The captured output is printed only when the test failed, so passing runs stay quiet.
    if (HasFailure()) fputs(out.c_str(), stderr);
    // Clears the scripts so that an answer one test left unconsumed cannot drive the next test's
    // runs.
    ScriptedAnswers::Clear();
    GuiAppFixture::TearDown();
  }
  // Returns what was printed since SetUp or the previous call, then restarts the capture, so each
  // search covers only the runs made since then.
  std::string Log() {
    const std::string out = testing::internal::GetCapturedStdout();
    testing::internal::CaptureStdout();
    return out;
  }
  // The chooser's next run picks its first picture.
  void ChooseFirstPicture() {
    ScriptedAnswers::Script("SelectBackgroundImage", "", [] {
      static_cast<SelectBackgroundImage*>(Glob::ifmgr->GetScreen("SelectBackgroundImage").get())->SelectClick(nullptr);
    });
  }
  // A run of the screen in which `action` happens, ended by "Finished".
  void RunWith(std::function<void()> action) {
    ScriptedAnswers::Script("ManageBackgroundImage", "", [this, action] {
      action();
      screen->FinishedClick(nullptr);
    });
    // The "unset" starting value means the later check proves the run wrote an empty result rather
    // than leaving the string untouched.
    std::string result = "unset";
    ASSERT_TRUE(Glob::ifmgr->RunModal("ManageBackgroundImage", &result, {}));
    EXPECT_EQ(result, "");
  }
  QuiltManager::BGImage& Background() { return Glob::qmgr->bgimage; }
  // The editor values are cut to whole numbers and turned into text, so they can be compared in
  // one vector with the transparency text; for example, 40.9 would show as "40".
  std::vector<std::string> Editors() {
    return {std::to_string(int(screen->scalesw->GetValFloat())), std::to_string(int(screen->rotationsw->GetValFloat())),
            screen->transparencysw->GetValString()};
  }
  // Reads a pixel of the whole display surface, which is how the test sees the View as it was
  // drawn.
  void Rgb(int x, int y, Uint8* r, Uint8* g, Uint8* b) {
    SDL_Surface* display = gui::core::App::screen;
    SDL_GetRGB(sdl::getpixel(display, x, y), display->format, r, g, b);
  }

  ManageBackgroundImage* screen = nullptr;
};

TEST_F(ManageBackgroundImageTest, AQuiltWithoutAPictureGetsOneFirstAndALaterRunShowsTheStoredValues) {
  // The editor is set to 55 before any run, so the expected "100" shows that the run loads the
  // editor from the record written by the chooser.
  screen->scalesw->SetVal(55.0f, false, false);
  ChooseFirstPicture();
  std::vector<std::string> shown;
  RunWith([&] { shown = Editors(); });
  ASSERT_NE(Background().img, nullptr);
  EXPECT_EQ(shown, (std::vector<std::string>{"100", "0", "None"}));
  EXPECT_NE(Log().find("IFMGR::RunModal(SelectBackgroundImage)"), std::string::npos);

  Background().scale = 40;
  Background().rotation = 90;
  Background().transparency = "Low";
  // The later run shows 40, 90 and Low and does not open the chooser, which shows that
  // StartNewQuilt keeps both the picture and its placement.
  Glob::qmgr->StartNewQuilt();
  RunWith([&] { shown = Editors(); });
  EXPECT_EQ(shown, (std::vector<std::string>{"40", "90", "Low"}));
  EXPECT_EQ(Log().find("IFMGR::RunModal(SelectBackgroundImage)"), std::string::npos);
}

TEST_F(ManageBackgroundImageTest, LeavingTheChooserWithBackKeepsThePlacementRunWithoutAPicture) {
  // The chooser's script has no action, so its run ends without a selection, as Back would end it.
  ScriptedAnswers::Script("SelectBackgroundImage", "");
  bool ran = false;
  RunWith([&] { ran = true; });
  EXPECT_TRUE(ran);
  EXPECT_EQ(Background().img, nullptr);
}

// The drag goes from 300,300 to 350,280: that is 50 pixels right and 20 up, which at 10 pixels per
// inch is +5, +2 in quilt units, with y rising upward. Without a touch-down, the step to 330,290
// only starts the drag, so only the 20 right and 10 up of the second step count, giving +2, +1.
TEST_F(ManageBackgroundImageTest, MoveDragsThePictureWithTheFinger) {
  const struct {
    const char* name;
    bool move;
    bool touchdown;
    float dx, dy;
  } cases[] = {
      {"move", true, true, 5, 2},
      {"no mode", false, true, 0, 0},
      {"motion before any touch-down: the first step only starts the drag", true, false, 2, 1},
  };
  ChooseFirstPicture();
  // A first run picks the picture, so each later run goes straight to placement.
  RunWith([] {});
  for (const auto& c : cases) {
    // The centre is reset for each case because the record keeps the previous case's move.
    Background().center = entities::Point(10, 10);
    RunWith([&] {
      if (c.move) screen->MoveClick(nullptr);
      if (c.touchdown) SendButton(*app, SDL_MOUSEBUTTONDOWN, 300, 300);
      SendDrag(*app, 330, 290);
      SendDrag(*app, 350, 280);
      SendButton(*app, SDL_MOUSEBUTTONUP, 350, 280);
    });
    EXPECT_FLOAT_EQ(Background().center.x, 10 + c.dx) << c.name;
    EXPECT_FLOAT_EQ(Background().center.y, 10 + c.dy) << c.name;
  }
}

TEST_F(ManageBackgroundImageTest, TouchingAnEditorOrLeavingEndsMoveMode) {
  ChooseFirstPicture();
  RunWith([&] {
    screen->MoveClick(nullptr);
    EXPECT_EQ(screen->mbgmode, ManageBackgroundImage::Move);
    screen->SettingsWidgetClick(screen->rotationsw);
    EXPECT_EQ(screen->mbgmode, ManageBackgroundImage::None);
    // Move is switched on again just before Finished, so the checks after the run show that
    // leaving the screen itself clears the mode and the button's active state.
    screen->MoveClick(nullptr);
  });
  EXPECT_EQ(screen->mbgmode, ManageBackgroundImage::None);
  EXPECT_FALSE(static_cast<gui::widgets::Button*>(screen->FindChildWidget("ManageBackgroundImage.move.but"))
                   ->IsActive());
}

TEST_F(ManageBackgroundImageTest, EditorStepsWrapTheRotationAndHoldTheScaleInRange) {
  ChooseFirstPicture();
  const struct {
    // Member pointers let one loop drive either editor and read the matching record field.
    gui::widgets::SettingsWidget* ManageBackgroundImage::*editor;
    float QuiltManager::BGImage::*field;
    float start;
    int step;
    std::vector<float> values;
  } cases[] = {
      {&ManageBackgroundImage::rotationsw, &QuiltManager::BGImage::rotation, 0, -1, {360, 345}},
      {&ManageBackgroundImage::rotationsw, &QuiltManager::BGImage::rotation, 345, +1, {360, 0}},
      {&ManageBackgroundImage::scalesw, &QuiltManager::BGImage::scale, 15, -1, {10, 5, 1, 1}},
      {&ManageBackgroundImage::scalesw, &QuiltManager::BGImage::scale, 1, +1, {6, 11}},
      {&ManageBackgroundImage::scalesw, &QuiltManager::BGImage::scale, 995, +1, {1000, 1000}},
  };
  for (const auto& c : cases) {
    RunWith([&] {
      gui::widgets::SettingsWidget* editor = screen->*c.editor;
      // Only the start value is set on the editor; every expected value is then read from the
      // record, so each step has to write through to the record.
      editor->SetVal(c.start, false, false);
      for (float expected : c.values) {
        if (c.step > 0) editor->Increment(false);
        else editor->Decrement(false);
        // The expected values call for steps of 15 degrees for rotation, with 360 shown before the
        // value wraps to 0, and steps of 5 for scale, held between 1 and 1000: for example, 15,
        // 10, 5, then 1 and 1.
        EXPECT_FLOAT_EQ(Background().*c.field, expected) << c.start;
      }
    });
  }
}

TEST_F(ManageBackgroundImageTest, TransparencyFadesThePictureAsDrawnOnly) {
  ChooseFirstPicture();
  const struct {
    const char* transparency;
    int alpha;
  } cases[] = {{"None", 255}, {"Med", 127}, {"High", 85}};
  RunWith([] {});
  // At scale 1000 each quadrant of the picture covers 20 x 20 display pixels.
  Background().scale = 1000;
  // With the centre at (20, 20) and no rotation, the 40 x 40 picture covers display pixels 20 on
  // each side of ScreenX(20), ScreenY(20).
  Background().center = entities::Point(20, 20);
  // The red quadrant is the picture's top-left quarter, so 10 pixels left of and above the centre
  // is the middle of the red quadrant.
  const int redx = int(view->ScreenX(20)) - 10, redy = int(view->ScreenY(20)) - 10;
  for (const auto& c : cases) {
    Uint8 r = 0, g = 0, b = 0;
    RunWith([&] {
      screen->transparencysw->SetValString(std::string(c.transparency), false, true);
      // Redraws the view so that the display surface holds the picture with the new transparency.
      Glob::view->Update();
      Rgb(redx, redy, &r, &g, &b);
    });
    EXPECT_EQ(Background().transparency, c.transparency);
    // The red quadrant over the View's white: the fade lets the white through.
    EXPECT_EQ(r, 255) << c.transparency;
    // Red drawn at alpha a over white gives green and blue of 255 − a; for example, Med at 127
    // gives about 128, checked within 2.
    EXPECT_NEAR(g, 255 - c.alpha, 2) << c.transparency;
    EXPECT_NEAR(b, 255 - c.alpha, 2) << c.transparency;
    // The loaded picture keeps full alpha and only the zoomed copy carries the fade, which is what
    // "as drawn only" means here.
    for (const sdl::SurfacePtr& surface : {Background().img, Background().zoomedimg}) {
      ASSERT_NE(surface, nullptr) << c.transparency;
      Uint8 sr, sg, sb, a;
      SDL_GetRGBA(sdl::getpixel(surface.get(), surface->w / 2, surface->h / 2), surface->format, &sr, &sg, &sb, &a);
      EXPECT_NEAR(a, surface == Background().img ? 255 : c.alpha, 1) << c.transparency;
    }
  }
}

}  // namespace
