/*
 * Tests the base screen's numeric keypad through the toolbar fixture, touching each key's
 * rectangle the way the display would. The keypad builds a text entry with a trailing mark, edits
 * it with digit, point, clear and sign keys, and on Enter hands the value to `OnViewKeypadEnter`.
 * That value goes into the settings widget that is active at the time. While the keypad is open,
 * it takes over the view's touches and the plus and minus buttons.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/widgets/NewSettingsWidget.h"
#include "gui/widgets/SettingsWidget.h"
#include "screens/ToolScreen.h"

namespace {

using gui::core::Rect;
using gui::widgets::SettingsWidget;
using toolbartest::Calls;
using toolbartest::NoTools;
using toolbartest::ToolbarFixture;

// Indices into `Screen::keyrect` after the digits 0 to 9, which are their own indices.
const int kPoint = 10, kClear = 11, kEnter = 12;

class KeypadTest : public ToolbarFixture {
 protected:
  void SetUp() override {
    ToolbarFixture::SetUp();
    Show([](Screen* s) {
      NoTools(s);
      s->showauxkeypad = s->showplusminus = s->signchange = true;
    });
    // A tap on the keypad button opens the keypad; the calls are cleared so each test sees only
    // its own.
    TapOn(Screen::auxkeypadrect);
    ASSERT_TRUE(screen->showkeypad);
    screen->calls.clear();
  }
  void Keys(std::vector<int> keys) {
    for (int key : keys) TapOn(Screen::keyrect[key]);
  }
  std::string Entry() const { return screen->keypadbuf; }
};

TEST_F(KeypadTest, KeysEditTheEntryAndEnterHandsItOn) {
  Keys({1, 2, kPoint, kPoint, 5});
  // The second point was refused, so the entry holds one point.
  EXPECT_EQ("12.5_", Entry());
  Keys({kClear});
  EXPECT_EQ("12._", Entry());
  Keys({kEnter});
  EXPECT_FALSE(screen->showkeypad);
  // "12." is read as 12.
  EXPECT_EQ(12.0f, screen->keypadval);
  EXPECT_NE(std::string::npos, Log().find("<1>\n<2>\n<.>\n<.>\n<5>\n<Clear>\n<Enter>\nEntered 12._ on Keypad\n"));
  // The Enter hook is the second-last call because the tap's release is recorded after it.
  EXPECT_EQ("enter 12", screen->calls.end()[-2]) << "then the release";
}

TEST_F(KeypadTest, SignButtonEditsTheEntryInsteadOfCallingTheScreen) {
  Keys({1, 2});
  TapOn(Screen::auxrect2);
  EXPECT_EQ("-12_", Entry());
  TapOn(Screen::auxrect2);
  EXPECT_EQ("12_", Entry());
  // Each of the two taps records only its release, with no "+/-" call.
  EXPECT_EQ((Calls{"up", "up", "up", "up"}), screen->calls);
}

TEST_F(KeypadTest, EmptyEntryClearsNothingAndEnterOnlyCloses) {
  Keys({kClear});
  EXPECT_EQ("_", Entry());
  Keys({kEnter});
  EXPECT_FALSE(screen->showkeypad);
  EXPECT_EQ((Calls{"up", "up"}), screen->calls);
}

// Thirty characters and the mark fill the entry's buffer.
TEST_F(KeypadTest, EntryStopsAtThirtyCharacters) {
  for (int i = 0; i < 29; ++i) Keys({9});
  TapOn(Screen::auxrect2);
  Keys({8, kPoint});
  // The sign fills the thirtieth place, so the 8 and the point are both refused.
  EXPECT_EQ("-" + std::string(29, '9') + "_", Entry());
  TapOn(Screen::auxrect2);
  Keys({8});
  EXPECT_EQ(std::string(29, '9') + "8_", Entry()) << "room again after the sign went";
  TapOn(Screen::auxrect2);
  EXPECT_EQ(std::string(29, '9') + "8_", Entry()) << "a full entry takes no sign";
}

// While the keypad is open the plus and minus buttons are gone, a touch on
// the quilt is swallowed and motions are ignored; the offset buttons stay.
TEST_F(KeypadTest, OpenKeypadTakesTheViewButTheOffsetButtons) {
  // With the keypad open, auxrect3 hits nothing, and the view's own press, drag and release are
  // swallowed too.
  TapOn(Screen::auxrect3);
  Press(100, 100);
  Drag(120, 100);
  Release(120, 100);
  EXPECT_EQ(Calls{}, screen->calls);
  screen->showoffset = true;
  // The View is redrawn so that the offset buttons' hit areas exist.
  view->Update();
  TapOn(Screen::auxrect0);
  EXPECT_EQ(Calls{"-50%"}, screen->calls);
  TapOn(Screen::auxkeypadrect);
  EXPECT_FALSE(screen->showkeypad);
  TapOn(Screen::auxrect3);
  // Once the keypad is closed, auxrect3 is the offset's left button; "up" is the release of the
  // tap that closed the keypad.
  EXPECT_EQ((Calls{"-50%", "up", "left"}), screen->calls) << "offset's left before minus";
}

class KeypadValues : public ToolbarFixture {
 protected:
  void SetUp() override {
    ToolbarFixture::SetUp();
    gui::widgets::Window* win = screen->GetWindow().get();
    // The values read back later (1.0 here, 3 for `whole`) are the third numeric argument of each
    // widget.
    real = gui::widgets::NewSettingsWidget(Screen::swtype, win, "real.sw", Rect(22, 122, 354, 57), -50.0f, 50.0f,
                                           1.0f, 0.5f, "Real: ", "");
    whole = gui::widgets::NewSettingsWidget(Screen::swtype, win, "whole.sw", Rect(22, 192, 354, 57), -10, 10, 3, 1,
                                            "Whole: ", "");
    text = gui::widgets::NewSettingsWidget(Screen::swtype, win, "text.sw", Rect(22, 262, 354, 57),
                                           std::vector<std::string>{"a", "b"}, "Text: ", "");
    for (SettingsWidget* w : {real, whole, text}) screen->AddSettingsWidget(w);
    Show(NoTools);
  }
  SettingsWidget *real = nullptr, *whole = nullptr, *text = nullptr;
};

TEST_F(KeypadValues, EnteredValueGoesIntoTheActiveWidgetByItsType) {
  const struct {
    int widget;
    float entered;
    std::string value;
  } cases[] = {
      {0, 12.5f, "12.5"}, {1, 7.9f, "7"}, {1, -2.5f, "-2"}, {2, 3, "a"},
  };
  for (const auto& c : cases) {
    SettingsWidget* widget = std::vector<SettingsWidget*>{real, whole, text}[c.widget];
    screen->SettingsWidgetClick(widget);
    screen->OnViewKeypadEnter(c.entered);
    // `substr(0, 4)` trims `to_string`'s six decimals: "12.500000" becomes "12.5".
    const std::string value = c.widget == 0   ? std::to_string(real->GetValFloat()).substr(0, 4)
                              : c.widget == 1 ? std::to_string(whole->GetValInt())
                                              : text->GetValString();
    EXPECT_EQ(c.value, value) << c.entered;
  }
}

TEST_F(KeypadValues, PlusAndMinusStepTheActiveWidgetOnly) {
  // No widget is active yet, so the entered value and both steps change nothing.
  screen->OnViewKeypadEnter(9);
  screen->OnPlusClick();
  screen->OnMinusClick();
  EXPECT_EQ(1.0f, real->GetValFloat());
  EXPECT_EQ(3, whole->GetValInt());
  screen->SettingsWidgetClick(whole);
  // Activating a widget brings up the keypad and the plus and minus buttons.
  EXPECT_TRUE(screen->showauxkeypad && screen->showplusminus);
  view->Update();
  TapOn(Screen::auxrect4);
  TapOn(Screen::auxrect4);
  TapOn(Screen::auxrect3);
  // Two plus taps and one minus tap take 3 to 4, and the real widget is left alone.
  EXPECT_EQ(4, whole->GetValInt());
  EXPECT_EQ(1.0f, real->GetValFloat());
}

}  // namespace
