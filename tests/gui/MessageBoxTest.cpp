/*
 * Checks MessageBox placement, button layout, frame drawing and popups answered by touches, by
 * keys or by ScriptedAnswers. SetUp registers Beneath as an app listener, so it counts any touches
 * and redraws that pass under the box. TearDown clears the scripted answers so none carry into the
 * next test. TouchBoxLater queues touches relative to the box's on-screen rectangle, and a later
 * Popup consumes them in order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GuiFixture.h"
#include "gui/widgets/Button.h"
#include "gui/widgets/MessageBox.h"
#include "gui/widgets/ScriptedAnswers.h"

namespace {

using gui::core::Rect;
using gui::widgets::Button;
using gui::widgets::MessageBox;
using gui::widgets::ScriptedAnswers;
using gui::widgets::Widget;
using guitest::GuiFixture;

// Stands for the view and the screen beneath the box.
struct Beneath : gui::core::EventHandler {
  // Counts presses that get past the box; a popup should keep this at zero.
  bool eventMouseButtonDown(const SDL_MouseButtonEvent*) override {
    ++touches;
    return true;
  }
  // Counts redraws; closing a popup must trigger at least one.
  void eventBlit() override { ++redraws; }
  int touches = 0, redraws = 0;
};

class MessageBoxTest : public GuiFixture {
 protected:
  void SetUp() override {
    GuiFixture::SetUp();
    OpenDisplay();
    app->AddEventListener(&beneath);
  }
  void TearDown() override {
    // The scripted answers are static and would otherwise outlive the test.
    ScriptedAnswers::Clear();
    GuiFixture::TearDown();
  }
  // Returns the x of each Button child, in child order.
  std::vector<int> ButtonXs(MessageBox& box) {
    std::vector<int> xs;
    for (Widget* w : box.GetChildren())
      if (dynamic_cast<Button*>(w)) xs.push_back(w->GetRect().x);
    return xs;
  }
  // Queues a touch at (x, y) relative to the box.
  void TouchBoxLater(MessageBox& box, int x, int y) {
    PushButton(SDL_MOUSEBUTTONDOWN, box.GetDstRect().x + x, box.GetDstRect().y + y);
  }
  Beneath beneath;
};

TEST_F(MessageBoxTest, BoxIsPlacedOverTheViewOrThePanel) {
  // false places the box over the view and true over the panel. On the default display both are
  // 500x220 at x 134, and neither is visible until shown.
  MessageBox top("MBTop", false), bottom("MBBottom", true);
  EXPECT_EQ(Rect(134, 231, 500, 220), top.GetRect());
  EXPECT_EQ(Rect(134, 742, 500, 220), bottom.GetRect());
  EXPECT_FALSE(top.IsVisible());
  app.reset();
  SDL_Quit();
  OpenDisplay(800, 480);
  MessageBox small("MBSmall", true);
  // On an 800x480 display, x 150 centres the 500-wide box.
  EXPECT_EQ(Rect(150, 198, 500, 220), small.GetRect());
}

TEST_F(MessageBoxTest, ButtonCountDecidesThePlaces) {
  struct {
    std::string s1, s2, s3;
    std::vector<int> xs;
    std::string firsttext;
  } cases[] = {{"OK", "", "", {190}, "OK"},
               {"Yes", "No", "", {90, 290}, "Yes"},
               {"Yes", "No", "Cancel", {35, 190, 345}, "Yes"},
               {"", "OK", "", {190}, ""}};
  for (const auto& c : cases) {
    MessageBox box("MBQuestion", false);
    box.Setup("First line", "", c.s1, c.s2, c.s3);
    EXPECT_EQ(c.xs, ButtonXs(box)) << c.s1 << c.s2 << c.s3;
    Widget* label = box.FindChildSN("MBLabel1");
    ASSERT_NE(nullptr, label);
    // The single text line spans the box width less 4 pixels on each side; the empty second line
    // makes no MBLabel2.
    EXPECT_EQ(Rect(4, 25, 492, 40), label->GetRect());
    EXPECT_EQ(nullptr, box.FindChildSN("MBLabel2"));
    EXPECT_EQ(c.firsttext, box.FindChildSN("MBButton1")->GetText());
  }
}

TEST_F(MessageBoxTest, TouchedButtonTextIsTheAnswer) {
  MessageBox box("MBQuestion", false);
  // Popup consumes these queued events in order: only the last lands on a button, and none of them
  // reaches beneath.
  PushButton(SDL_MOUSEBUTTONDOWN, 5, 5);  // outside the box
  TouchBoxLater(box, 250, 110);           // inside, on no button
  TouchBoxLater(box, 400, 156);           // where a third button would be
  // 345 is 55 pixels into "No", which starts at 290.
  TouchBoxLater(box, 345, 156);           // "No", the second of two, at 290
  EXPECT_EQ("No", box.Popup("Delete the pattern?", "", "Yes", "No", ""));
  EXPECT_EQ(0, beneath.touches);
  // Answering removes the children and hides the box.
  EXPECT_TRUE(box.GetChildren().empty());
  EXPECT_FALSE(box.IsVisible());
  EXPECT_LT(0, beneath.redraws);
}

TEST_F(MessageBoxTest, BoxIsDrawnWithItsFrameWhileUp) {
  MessageBox box("MBQuestion", false);
  box.Setup("Line", "", "OK", "", "");
  box.Show(true);
  const Rect r = box.GetDstRect();
  // Going inward from the left edge: the light grey rim, the grey line at +1 and the fill colour
  // at +3.
  EXPECT_EQ(Color(224, 224, 224).GetUint32(), PixelAt(r.x, r.y + 100).GetUint32());
  EXPECT_EQ(Color(128, 128, 128).GetUint32(), PixelAt(r.x + 1, r.y + 100).GetUint32());
  EXPECT_EQ(Color(7, 35, 98).GetUint32(), PixelAt(r.x + 3, r.y + 100).GetUint32());
}

TEST_F(MessageBoxTest, KeyEndsThePopupWithoutAnEarlierAnswer) {
  MessageBox box("MBQuestion", false);
  ScriptedAnswers::Script("MBQuestion", "Yes");
  // The scripted answer is returned without any events; the next popup ends on a key press with an
  // empty answer.
  EXPECT_EQ("Yes", box.Popup("Save?", "", "Yes", "No", ""));
  PushKey(SDLK_a);
  EXPECT_EQ("", box.Popup("Save?", "", "Yes", "No", ""));
}

// Each box takes the answers queued under its own name, first in first out, whatever the order
// across names.
TEST_F(MessageBoxTest, ScriptedAnswersAreTakenInOrderByName) {
  MessageBox box("MBQuestion", false), other("MBOther", false);
  ScriptedAnswers::Script("MBQuestion", "Yes");
  ScriptedAnswers::Script("MBQuestion", "No");
  ScriptedAnswers::Script("MBOther", "OK");
  EXPECT_EQ("OK", other.Popup("Done.", "", "OK", "", ""));
  EXPECT_EQ("Yes", box.Popup("Sure?", "", "Yes", "No", ""));
  EXPECT_EQ("No", box.Popup("Sure?", "", "Yes", "No", ""));
  EXPECT_TRUE(box.GetChildren().empty());
}

}  // namespace
