/*
 * Checks the settings editors: the label editor with its square button, the drag-and-tap scroll
 * editor, and the factory that chooses between them by name. Each test builds editors on the
 * fixture's board through helpers that fix the position, name, text and unit. It attaches a
 * Signals recorder that logs every value signal as text. It then compares values, signal logs, the
 * fixture's redraw counts and printed log lines. Loops remove each editor with DeleteChild before
 * the next case, so each case starts from a new editor.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "BoardFixture.h"
#include "gui/widgets/ButtonLabelSetting.h"
#include "gui/widgets/NewSettingsWidget.h"
#include "gui/widgets/ScrollSetting.h"

namespace {

using gui::core::Rect;
using gui::widgets::ButtonLabelSetting;
using gui::widgets::NewSettingsWidget;
using gui::widgets::ScrollSetting;
using gui::widgets::SettingsWidget;
using guitest::BoardFixture;

// Every signal of an editor, written down as "new,old,major" texts.
struct Signals {
  // Binds all four editor signals to this recorder, so it must stay alive for as long as the
  // editor can still signal.
  explicit Signals(SettingsWidget* w) {
    w->sigFloatChange.connect(this, &Signals::Float);
    w->sigIntChange.connect(this, &Signals::Int);
    w->sigStringChange.connect(this, &Signals::String);
    w->sigSWClick.connect(this, &Signals::Click);
  }
  int Float(float n, float o, bool major) {
    char line[64];
    // %g drops trailing zeros, so a float change from 2 to 2.01 that is not major logs as
    // "2.01,2,0".
    snprintf(line, sizeof line, "%g,%g,%d", n, o, major);
    log.push_back(line);
    return 0;
  }
  int Int(int n, int o, bool major) {
    log.push_back(std::to_string(n) + "," + std::to_string(o) + "," + std::to_string(major));
    return 0;
  }
  int String(std::string n, std::string o) {
    log.push_back(n + "," + o);
    return 0;
  }
  int Click(SettingsWidget* w) {
    clicked.push_back(w);
    return 0;
  }
  // Returns an empty string when nothing was signalled, which the tests use to mean "not
  // reported".
  std::string Last() const { return log.empty() ? "" : log.back(); }
  std::vector<std::string> log;
  std::vector<SettingsWidget*> clicked;
};

class SettingsWidgetTest : public BoardFixture {
 protected:
  // The label editor places its 50 by 50 square child at the rectangle's left end, (100, 100), and
  // its text to the right of the square, as the activation and drawing tests expect.
  SettingsWidget* IntEditor(int min, int max, int val, int step, bool rollover) {
    SettingsWidget* w = new ButtonLabelSetting(board.get(), "count.sw", Rect(100, 100, 300, 50), min, max, val, step,
                                               "Count: ", "");
    w->SetRollover(rollover);
    return w;
  }
  SettingsWidget* FloatEditor(float min, float max, float val, float step, bool rollover) {
    SettingsWidget* w = new ButtonLabelSetting(board.get(), "width.sw", Rect(100, 100, 300, 50), min, max, val, step,
                                               "Width: ", " in");
    w->SetRollover(rollover);
    return w;
  }
  SettingsWidget* ListEditor(std::vector<std::string> entries, unsigned at, bool rollover) {
    SettingsWidget* w = new ButtonLabelSetting(board.get(), "mode.sw", Rect(100, 100, 300, 50), entries, "", "");
    // The entry is chosen before SetRollover runs, so an out-of-range index is placed under the
    // constructor's own rollover setting.
    w->SetValString(at, false, false);
    w->SetRollover(rollover);
    return w;
  }
};

// On 0..10 with rollover, 13 wraps once to 3 and -3 to 7, but 25 wraps only to 15 and is then
// clamped to 10; without rollover, 13 and -3 clamp to 10 and 0.
TEST_F(SettingsWidgetTest, BoundsWrapOnceWithRolloverThenClamp) {
  struct {
    int val;
    bool rollover;
    int expected;
  } cases[] = {{13, true, 3}, {-3, true, 7}, {25, true, 10}, {13, false, 10}, {-3, false, 0}, {4, true, 4}};
  for (const auto& c : cases) {
    SettingsWidget* w = IntEditor(0, 10, 0, 1, c.rollover);
    Signals signals(w);
    const int draws = Draws();
    // SetAll neither signals nor redraws, as the empty log and the unchanged draw count show.
    w->SetAll(0, 10, c.val, 1);
    EXPECT_EQ(c.expected, w->GetValInt()) << c.val << " rollover " << c.rollover;
    EXPECT_TRUE(signals.log.empty());
    EXPECT_EQ(draws, Draws());
    board->DeleteChild(w);
  }
  SettingsWidget* f = FloatEditor(0, 1, 0, 0.25f, true);
  // 1.25 on 0..1 with rollover wraps by the range width to 0.25.
  f->SetAll(0.0f, 1.0f, 1.25f, 0.25f);
  EXPECT_FLOAT_EQ(0.25f, f->GetValFloat());
  f->SetRollover(false);
  // Once rollover is off, lowering the maximum below the value clamps 0.25 down to the new 0.2.
  f->SetMax(0.2f);
  EXPECT_FLOAT_EQ(0.2f, f->GetValFloat());
}

// An integer change is reported only when it is larger than half the step: with step 4, a change
// of 2 stays silent and a change of 3 is reported; with step 10, 5 or -5 stays silent and 6 is
// reported.
TEST_F(SettingsWidgetTest, IntegerChangesOfHalfAStepOrLessPassSilently) {
  struct {
    int step, from, to;
    bool reported;
  } cases[] = {{4, 0, 2, false}, {4, 0, 3, true}, {1, 5, 5, false}, {1, 5, 6, true},
               {10, 0, 5, false}, {10, 0, 6, true}, {10, 0, -5, false}};
  for (const auto& c : cases) {
    SettingsWidget* w = IntEditor(-100, 100, c.from, c.step, false);
    Signals signals(w);
    const int draws = Draws();
    w->SetVal(c.to, true, true);
    // The value is stored even when the change is too small to be reported.
    EXPECT_EQ(c.to, w->GetValInt());
    const std::string expected = std::to_string(c.to) + "," + std::to_string(c.from) + ",1";
    EXPECT_EQ(c.reported ? expected : "", signals.Last()) << c.step << ": " << c.from << "->" << c.to;
    // A redraw happens only together with a reported change.
    EXPECT_EQ(draws + (c.reported ? 1 : 0), Draws());
    board->DeleteChild(w);
  }
}

TEST_F(SettingsWidgetTest, SetValWithoutSignalStillRedraws) {
  SettingsWidget* w = FloatEditor(0, 10, 1, 0.5f, false);
  Signals signals(w);
  const int draws = Draws();
  w->SetVal(2.0f, true, false);
  EXPECT_EQ(draws + 1, Draws());
  EXPECT_TRUE(signals.log.empty());
  w->SetVal(2.0f, true, true);  // no change at all: nothing
  EXPECT_TRUE(signals.log.empty());
  // A float change of 0.01 is reported even though the step is 0.5, so the half-step silence
  // applies only to integers.
  w->SetValFloat(2.01f, false, true);
  EXPECT_EQ("2.01,2,0", signals.Last());
}

// Increment and Decrement move by one step. At an end, without rollover, the value clamps; with
// rollover, it jumps to the opposite end rather than wrapping by distance. For example, 0.1 minus
// 0.25 goes below 0 and lands on exactly 1. Going from 9 up by 5 clamps to 10, a change of 1,
// which is within half a step and so is not reported.
TEST_F(SettingsWidgetTest, StepsAreOneIncrementAndRolloverLandsOnTheOppositeEnd) {
  struct Case {
    const char* name;
    bool isfloat;
    float min, max, start, step;
    bool rollover, up;
    float expected;
    const char* signal;
  } cases[] = {
      {"int at top, clamped", false, 0, 10, 10, 1, false, true, 10, ""},
      {"int at top, wraps", false, 0, 10, 10, 1, true, true, 0, "0,10,1"},
      {"int at bottom, wraps", false, 0, 10, 0, 1, true, false, 10, "10,0,1"},
      {"int clamped within half a step", false, 0, 10, 9, 5, false, true, 10, ""},
      {"int plain step", false, 0, 10, 3, 2, false, false, 1, "1,3,1"},
      {"float wraps to the top exactly", true, 0, 1, 0.1f, 0.25f, true, false, 1, "1,0.1,1"},
      {"float clamped at top", true, 0, 1, 1, 0.25f, false, true, 1, ""},
      {"float plain step", true, 0, 1, 0.5f, 0.25f, false, true, 0.75f, "0.75,0.5,1"},
  };
  for (const Case& c : cases) {
    SettingsWidget* w = c.isfloat ? FloatEditor(c.min, c.max, c.start, c.step, c.rollover)
                                  : IntEditor(int(c.min), int(c.max), int(c.start), int(c.step), c.rollover);
    Signals signals(w);
    // Both stepping methods print their own name, which is checked in the captured output.
    testing::internal::CaptureStdout();
    if (c.up)
      w->Increment(true);
    else
      w->Decrement(true);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, out.find(c.up ? "SettingsWidget::Increment()\n" : "SettingsWidget::Decrement()\n"));
    if (c.isfloat)
      EXPECT_FLOAT_EQ(c.expected, w->GetValFloat()) << c.name;
    else
      EXPECT_EQ(int(c.expected), w->GetValInt()) << c.name;
    EXPECT_EQ(c.signal, signals.Last()) << c.name;
    board->DeleteChild(w);
  }
}

// List editors wrap even with rollover off and always redraw and signal "new,old". Stepping up
// from "C" gives "A". A single-entry list signals "Only,Only" even though nothing changed.
TEST_F(SettingsWidgetTest, ListEditorsAlwaysWrapRedrawAndSignalWhenStepped) {
  SettingsWidget* w = ListEditor({"A", "B", "C"}, 2, false);
  Signals signals(w);
  int draws = Draws();
  w->Increment(true);
  EXPECT_EQ("A", w->GetValString());
  EXPECT_EQ("A,C", signals.Last());
  EXPECT_EQ(++draws, Draws());
  // Decrement with false still signals the change.
  w->Decrement(false);
  EXPECT_EQ("C,A", signals.Last());

  SettingsWidget* one = ListEditor({"Only"}, 0, false);
  Signals onesignals(one);
  draws = Draws();
  one->Increment(true);
  EXPECT_EQ("Only,Only", onesignals.Last());
  EXPECT_EQ(draws + 1, Draws());
}

TEST_F(SettingsWidgetTest, ListSelectionByTextOrIndex) {
  SettingsWidget* w = ListEditor({"A", "B", "C"}, 1, true);
  Signals signals(w);
  const int draws = Draws();
  // Text that matches no entry leaves the selection unchanged and sends no signal.
  w->SetValString(std::string("Z"), true, true);
  EXPECT_EQ("B", w->GetValString());
  EXPECT_TRUE(signals.log.empty());
  // Choosing the entry that is already selected still signals, here "B,B".
  w->SetValString(std::string("B"), true, true);
  EXPECT_EQ("B,B", signals.Last());
  w->SetValString(std::string("b"), true, true);  // case matters
  EXPECT_EQ(1u, signals.log.size());
  // With rollover, index 5 of three entries lands on the first entry; without rollover, it clamps
  // to the last entry, "C".
  w->SetValString(5u, false, true);
  EXPECT_EQ("A,B", signals.Last());
  w->SetRollover(false);
  w->SetValString(5u, false, false);
  EXPECT_EQ("C", w->GetValString());
  EXPECT_EQ(2u, signals.log.size());
  // Selecting by index or by text never redraws by itself.
  EXPECT_EQ(draws, Draws());  // the caller redraws
}

TEST_F(SettingsWidgetTest, EmptyListReadsNothingOutside) {
  // An empty list starts with out-of-range index 3. Stepping in either direction then sends
  // nothing and reads no entry, and only SignalChange reports, as an empty new and old value: ",".
  SettingsWidget* w = ListEditor({}, 3, true);
  Signals signals(w);
  w->Increment(true);
  w->Decrement(true);
  w->SignalChange(true);
  EXPECT_EQ("", w->GetValString());
  EXPECT_EQ((std::vector<std::string>{","}), signals.log);
}

// SignalChange sends the current value as both the new and the old value, with the major flag it
// is given.
TEST_F(SettingsWidgetTest, SignalChangeRepeatsTheCurrentValue) {
  SettingsWidget* i = IntEditor(0, 10, 4, 1, false);
  Signals ints(i);
  i->SignalChange(false);
  EXPECT_EQ("4,4,0", ints.Last());
  SettingsWidget* f = FloatEditor(0, 10, 2.5f, 1, false);
  Signals floats(f);
  f->SignalChange(true);
  EXPECT_EQ("2.5,2.5,1", floats.Last());
  SettingsWidget* s = ListEditor({"x", "y"}, 1, false);
  Signals strings(s);
  s->SignalChange(true);
  EXPECT_EQ("y,y", strings.Last());
}

TEST_F(SettingsWidgetTest, ValueTextJoinsTextValueAndUnit) {
  EXPECT_EQ("Width: 2.00 in", FloatEditor(0, 10, 2, 1, false)->ValueText());
  EXPECT_EQ("Width: 1.24 in", FloatEditor(0, 10, 1.235f, 1, false)->ValueText());
  EXPECT_EQ("Count: -7", IntEditor(-10, 10, -7, 1, false)->ValueText());
  EXPECT_EQ("B", ListEditor({"A", "B"}, 1, false)->ValueText());
}

TEST_F(SettingsWidgetTest, OneChildEditorAsksForActivationOnlyOnItsChild) {
  SettingsWidget* w = IntEditor(0, 10, 5, 1, false);  // square child 50x50 at (100, 100)
  Signals signals(w);
  // Pressing the label area does not ask for activation.
  EXPECT_FALSE(Press(*w, 200, 120));  // on the label
  EXPECT_TRUE(signals.clicked.empty());
  // (150, 150) is the square's far corner, so its edges count as inside.
  EXPECT_FALSE(Press(*w, 150, 150));  // the square's far corner, edges included
  ASSERT_EQ(1u, signals.clicked.size());
  EXPECT_EQ(w, signals.clicked[0]);
  EXPECT_FALSE(w->IsActive());  // the screen activates it, not the editor
}

// Going through the board, a press on the square prints the editor's full name, which the board's
// name prefixes, and activates the editor without changing its value or sending a value signal.
TEST_F(SettingsWidgetTest, TouchingTheSquareActivatesAndLogsTheFullName) {
  SettingsWidget* w = IntEditor(0, 10, 5, 1, false);
  Signals signals(w);
  const SDL_MouseButtonEvent onlabel = ButtonEvent(300, 120);
  board->eventMouseButtonDown(&onlabel);
  EXPECT_FALSE(w->IsActive());
  testing::internal::CaptureStdout();
  const SDL_MouseButtonEvent onsquare = ButtonEvent(120, 120);
  EXPECT_TRUE(board->eventMouseButtonDown(&onsquare));
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(std::string::npos, out.find("ButtonLabelSettings::ButtonClick() Name: board.count.sw\n"));
  EXPECT_TRUE(w->IsActive());
  EXPECT_EQ(5, w->GetValInt());
  ASSERT_EQ(1u, signals.clicked.size());
  EXPECT_TRUE(signals.log.empty());
}

TEST_F(SettingsWidgetTest, LabelEditorDrawsItsTextRightOfTheSquareRedWhenActive) {
  SettingsWidget* w = IntEditor(0, 10, 5, 1, false);
  board->Update();
  // The area right of the square starts at x 151; the text is expected to begin 9 to 12 pixels
  // past the square's edge and no higher than vertical centring would put it.
  const Rect area(151, 100, 249, 50);
  const Rect text = Drawn(area, Color(0, 0, 0));
  const int lineheight = w->GetFont()->GetHeight();
  EXPECT_GE(text.x, 160);
  EXPECT_LE(text.x, 163);
  EXPECT_GE(text.y, 100 + (50 - lineheight) / 2);
  // Scans the text box for pure red and pure white pixels: the text is white while inactive and
  // red while active.
  const auto colours = [&](bool* red, bool* white) {
    *red = *white = false;
    for (int y = text.y; y < text.y + text.h; ++y)
      for (int x = text.x; x < text.x + text.w; ++x) {
        const Color c = PixelAt(x, y);
        *red = *red || (c.GetR() == 255 && c.GetG() == 0 && c.GetB() == 0);
        *white = *white || (c.GetR() == 255 && c.GetG() == 255 && c.GetB() == 255);
      }
  };
  bool red, white;
  colours(&red, &white);
  EXPECT_FALSE(red);
  EXPECT_TRUE(white);
  w->SetActive(true, true);
  colours(&red, &white);
  EXPECT_TRUE(red);
  EXPECT_FALSE(white);
}

// The factory matches names exactly. "ScrollSetting" builds a scroll editor with a pixel distance
// of 10, and "ButtonLabel" builds a label editor. Any other name, including "scrollsetting" in a
// different case, falls back to a label editor and prints one line per editor built, so three
// lines for each name. The value type follows the overload that is called, whatever the kind.
TEST_F(SettingsWidgetTest, FactoryBuildsTheConfiguredKind) {
  struct {
    const char* swtype;
    bool scroll;
    bool logs;
  } cases[] = {{"ScrollSetting", true, false},
               {"ButtonLabel", false, false},
               {"scrollsetting", false, true},
               {"Dial", false, true}};
  for (const auto& c : cases) {
    testing::internal::CaptureStdout();
    SettingsWidget* i = NewSettingsWidget(c.swtype, board.get(), "i.sw", Rect(0, 0, 300, 50), 0, 10, 5, 1, "", "");
    SettingsWidget* f = NewSettingsWidget(c.swtype, board.get(), "f.sw", Rect(0, 0, 300, 50), 0.0f, 1.0f, 0.5f,
                                          0.1f, "", "");
    SettingsWidget* s =
        NewSettingsWidget(c.swtype, board.get(), "s.sw", Rect(0, 0, 300, 50), {"a", "b"}, "", "");
    const std::string out = testing::internal::GetCapturedStdout();
    for (SettingsWidget* w : {i, f, s}) {
      EXPECT_EQ(board.get(), w->GetParent());
      ScrollSetting* scroll = dynamic_cast<ScrollSetting*>(w);
      EXPECT_EQ(c.scroll, scroll != nullptr) << c.swtype;
      EXPECT_EQ(!c.scroll, dynamic_cast<ButtonLabelSetting*>(w) != nullptr) << c.swtype;
      if (scroll) {
        EXPECT_EQ(10, scroll->GetPixelDist());
      }
    }
    const std::string logline = std::string("SettingsWidget::NewSettingsWidget() Reverting to default, unknown swtype: ") +
                                c.swtype + "\n";
    int logged = 0;
    // Searching again from at + 1 counts every occurrence, even if two lines were to overlap.
    for (size_t at = out.find(logline); at != std::string::npos; at = out.find(logline, at + 1)) ++logged;
    EXPECT_EQ(c.logs ? 3 : 0, logged) << c.swtype;
    EXPECT_EQ(gui::widgets::Integer, i->GetValueType());
    EXPECT_EQ(gui::widgets::Float, f->GetValueType());
    EXPECT_EQ(gui::widgets::String, s->GetValueType());
    board->DeleteAllChildren();
  }
}

TEST_F(SettingsWidgetTest, LabelKindsWrapListsAndClampNumbers) {
  SettingsWidget* list = new ButtonLabelSetting(board.get(), "l", Rect(0, 0, 300, 50), {"a", "b", "c"}, "", "");
  // Index 7 of three entries gives the first entry.
  list->SetValString(7u, false, false);
  EXPECT_EQ("a", list->GetValString());
  // The constructor already clamps a start value of 12 on 0..10 to 10.
  SettingsWidget* number = new ButtonLabelSetting(board.get(), "n", Rect(0, 60, 300, 50), 0, 10, 12, 1, "", "");
  EXPECT_EQ(10, number->GetValInt());
}

class ScrollSettingTest : public BoardFixture {
 protected:
  // 300 wide at (100, 100): the tap zones end at x 150 and start at 350.
  ScrollSetting* IntScroll(int val) {
    // A pixel distance of 10 means every 10 pixels of sideways drag is one step.
    return new ScrollSetting(board.get(), "s.sw", Rect(100, 100, 300, 50), 0, 100, val, 1, "", "", 10);
  }
};

// The drag value is the value at the press plus the travel from the press point divided by 10 and
// truncated toward zero. So x 209 keeps 5, 210 gives 6, 225 gives 7, 191 (travel -9) gives 5 again
// and 190 gives 4. Each change during the drag signals with major 0, and the release repeats the
// final value as a major change.
TEST_F(ScrollSettingTest, DragStepsFromThePressPointAndReleaseSettles) {
  ScrollSetting* w = IntScroll(5);
  Signals signals(w);
  EXPECT_FALSE(Press(*w, 200, 120));
  // A press anywhere on a scroll editor asks for activation, not only a press on a child.
  EXPECT_EQ(1u, signals.clicked.size());  // every press asks for activation
  const struct {
    int x;
    int value;
  } path[] = {{209, 5}, {210, 6}, {219, 6}, {220, 7}, {225, 7}, {191, 5}, {190, 4}, {225, 7}};
  for (const auto& p : path) {
    EXPECT_FALSE(Move(*w, p.x, 130 + p.x % 7));  // only the sideways travel counts
    EXPECT_EQ(p.value, w->GetValInt()) << p.x;
  }
  EXPECT_EQ((std::vector<std::string>{"6,5,0", "7,6,0", "5,7,0", "4,5,0", "7,4,0"}), signals.log);
  EXPECT_FALSE(Release(*w, 225, 120));
  EXPECT_EQ("7,7,1", signals.Last());
}

// A press and release with less than 10 pixels of travel is a tap, and the release point decides
// what it does. Below x 150 it steps down and from x 351 up it steps up; x 150 itself and the
// middle do nothing. So 130 to 139 still steps down, and 370 to 361 still steps up.
TEST_F(ScrollSettingTest, TapsNearTheEndsStep) {
  struct {
    int pressx, releasex;
    int value;
    const char* signal;
  } cases[] = {{120, 120, 4, "4,5,1"}, {149, 149, 4, "4,5,1"}, {130, 139, 4, "4,5,1"}, {380, 380, 6, "6,5,1"},
               {351, 351, 6, "6,5,1"}, {370, 361, 6, "6,5,1"}, {250, 250, 5, ""},       {150, 150, 5, ""}};
  for (const auto& c : cases) {
    ScrollSetting* w = IntScroll(5);
    Signals signals(w);
    Press(*w, c.pressx, 120);
    const int draws = Draws();
    // Less than pixeldist of travel is still a tap; the release point decides.
    Release(*w, c.releasex, 120);
    EXPECT_EQ(c.value, w->GetValInt()) << c.pressx;
    EXPECT_EQ(c.signal, signals.Last()) << c.pressx;
    // Every release redraws at least once, even when the value does not change.
    EXPECT_LE(draws + 1, Draws());
    board->DeleteChild(w);
  }
}

// A list dragged one step left of "a" wraps to "c". At +40 pixels it moves four steps from "a" to
// "b". Moving one more pixel keeps the same step count and reports "b,b" again.
TEST_F(ScrollSettingTest, DragOfAListWrapsBothWays) {
  ScrollSetting* w = new ScrollSetting(board.get(), "l.sw", Rect(100, 100, 300, 50), {"a", "b", "c"}, "", "", 10);
  Signals signals(w);
  Press(*w, 200, 120);
  Move(*w, 190, 120);
  EXPECT_EQ("c", w->GetValString());
  Move(*w, 240, 120);
  EXPECT_EQ("b", w->GetValString());
  Move(*w, 241, 120);  // reported again even though nothing changed
  EXPECT_EQ((std::vector<std::string>{"c,a", "b,c", "b,b"}), signals.log);
}

TEST_F(ScrollSettingTest, OnlyTheLeftButtonAloneDrags) {
  ScrollSetting* w = IntScroll(5);
  Press(*w, 200, 120);
  // Right-button motion does nothing, and neither does right and left together.
  Move(*w, 260, 120, SDL_BUTTON(3));
  Move(*w, 260, 120, SDL_BUTTON(1) | SDL_BUTTON(3));
  EXPECT_EQ(5, w->GetValInt());
  // Motion with no button pressed ends the drag, so later left-button motion has no press point to
  // step from.
  Move(*w, 260, 120, 0);  // no button: the drag is over
  Move(*w, 260, 120);
  EXPECT_EQ(5, w->GetValInt());
}

TEST_F(ScrollSettingTest, DraggedPastTheEndStaysThere) {
  ScrollSetting* w = IntScroll(98);
  Press(*w, 200, 120);
  // 98 plus 19 steps would be 117, so the value clamps at the maximum of 100.
  Move(*w, 390, 120);
  EXPECT_EQ(100, w->GetValInt());
}

TEST_F(ScrollSettingTest, DrawsFrameArrowsAndCentredValue) {
  ScrollSetting* w = IntScroll(42);
  board->Update();
  // The black frame covers exactly the editor's rectangle.
  EXPECT_EQ(Rect(100, 100, 300, 50), Drawn(Rect(90, 90, 320, 70), Color(0, 0, 0)));
  const Color arrow(32, 64, 176);
  EXPECT_EQ(arrow.GetUint32(), PixelAt(112, 125).GetUint32());  // left arrow
  EXPECT_EQ(arrow.GetUint32(), PixelAt(386, 125).GetUint32());  // right arrow
  EXPECT_EQ(Color(255, 255, 96).GetUint32(), PixelAt(140, 125).GetUint32());
  // The value text sits in the middle.
  const Rect text = Drawn(Rect(130, 110, 240, 30), Color(255, 255, 96));
  // The rectangle's centre is x 250 (100 + 300 / 2), and the value text is centred on it within 3
  // pixels.
  EXPECT_NEAR(250, text.x + text.w / 2, 3);
  w->SetActive(true, true);
  bool red = false;
  for (int x = text.x; x < text.x + text.w; ++x)
    for (int y = text.y; y < text.y + text.h; ++y) red = red || PixelAt(x, y).GetUint32() == Color(255, 0, 0).GetUint32();
  EXPECT_TRUE(red);
}

}  // namespace
