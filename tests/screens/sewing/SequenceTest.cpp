/*
 * Tests drive the sequencing screen through queued SDL mouse events and direct click handlers.
 * They check the order the SequenceManager records: pattern names ending in an empty entry, the
 * current index and the transition into each entry. They also check the buttons and instruction
 * text shown, pixels in the View, and the work-in-progress file written on leaving. SequenceTest
 * sets up three collinear lines whose ends nearly meet; SequenceAutosave adds file checks and
 * SequenceRows builds five stacked rows for the auto-sequencing box. ScriptedAnswers supplies
 * replies to modal boxes, and TearDown clears any left unused.
 */
#include "screens/sewing/Sequence.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/GuiFixture.h"
#include "gui/widgets/Button.h"
#include "gui/widgets/ScriptedAnswers.h"
#include "model/QuiltManager.h"
#include "model/QuiltTestSupport.h"
#include "motion/MicroComm.h"
#include "screens/base/Placeholder.h"
#include "screens/base/WorkInProgress.h"
#include "support/AppFixture.h"
#include "support/StandInScreen.h"
#include "support/ViewPixels.h"
#include "view/DrawingFixture.h"

using entities::Point;
using gui::widgets::ScriptedAnswers;

namespace {

using quilttest::LinePattern;
using viewtest::SameRgb;

// Opens GuiFixture's protected helpers under public names; they are called without an object, also
// from the free timer callback PushStopTouch.
struct Probe : guitest::GuiFixture {
  using GuiFixture::PixelAt;
  using GuiFixture::PushButton;
  using GuiFixture::PushMotion;
};

// The sequencing screen on show over a quilt of three horizontal lines at
// y 10: A from 5.04 to 10, B from 10.06 to 15, C from 0 to 5. C's end lies
// 0.04 in from A's start, A's end 0.06 in from B's start.
class SequenceTest : public testsupport::GuiAppFixture {
 protected:
  // A fresh QuiltManager replaces the global one, so every test starts from an empty order.
  // Screens named SewQuilt and QEditMain are registered so that Preview and Back have a screen to
  // switch to.
  void SetUp() override {
    GuiAppFixture::SetUp();
    Glob::qmgr.reset(new QuiltManager);
    testsupport::StandInScreen("SewQuilt");
    testsupport::StandInScreen("QEditMain", Screen::Window, true);
    // Ordering C, A, B later shows the 0.04 gap taken as a continuous join and the 0.06 gap
    // answered with the connection question.
    a = LinePattern(Point(5.04f, 10), Point(10, 10));
    b = LinePattern(Point(10.06f, 10), Point(15, 10));
    c = LinePattern(Point(0, 10), Point(5, 10));
    for (const PatternManagerPtr& p : {a, b, c}) quilt().Add(p);
    // Emptying curpats leaves no pattern marked current when the screen opens.
    quilt().curpats.clear();
  }
  void TearDown() override {
    ScriptedAnswers::Clear();
    GuiAppFixture::TearDown();
  }
  QuiltManager& quilt() { return *Glob::qmgr; }
  SequenceManager& order() { return *Glob::qmgr->seqmgr; }
  // ShowScreen's printed output is captured and thrown away; the dynamic_cast checks that the
  // screen registered as "Sequence" really is a Sequence, and a null result is recorded as a
  // failure and returned.
  Sequence* Show() {
    testing::internal::CaptureStdout();
    EXPECT_TRUE(Glob::ifmgr->ShowScreen("Sequence"));
    testing::internal::GetCapturedStdout();
    Sequence* screen = dynamic_cast<Sequence*>(Glob::ifmgr->GetScreen("Sequence").get());
    EXPECT_NE(nullptr, screen);
    return screen;
  }
  // SDL_PollEvent with a null event only reports whether something is queued, so events are handed
  // to the app one at a time until the queue is empty; each helper's effect is complete when it
  // returns.
  void Run() {
    while (SDL_PollEvent(nullptr)) app->ProcessNextEventNoBlock();
  }
  // A touch on the View at a quilt point.
  void Touch(Point at) {
    // Quilt inches become screen pixels through the View's current mapping, so touches follow any
    // zoom or scroll the test has set.
    const int x = view->ScreenX(at.x), y = view->ScreenY(at.y);
    Probe::PushButton(SDL_MOUSEBUTTONDOWN, x, y);
    Probe::PushButton(SDL_MOUSEBUTTONUP, x, y);
    Run();
  }
  gui::widgets::Widget* Widget(const std::string& name) { return screen->FindChildWidget("Sequence." + name); }
  // A touch in the middle of a shown button of the control window.
  void Press(const std::string& name) {
    gui::widgets::Widget* w = Widget(name);
    ASSERT_TRUE(w && w->IsVisible()) << name;
    // Menu buttons answer on their square at the left.
    const gui::core::Rect r = w->GetDstRect();
    // For a button 200 px wide and 40 high the touch lands at r.x + 20, the centre of the left
    // square, which also is the centre of a square button.
    const int x = r.x + std::min(r.w, r.h) / 2, y = r.y + r.h / 2;
    Probe::PushButton(SDL_MOUSEBUTTONDOWN, x, y);
    Probe::PushButton(SDL_MOUSEBUTTONUP, x, y);
    Run();
  }
  // The shown buttons among those that come and go with the state.
  std::string ShownButtons() {
    // Names are joined by single spaces in this fixed list order, so expected strings must list
    // buttons in the same order.
    std::string shown;
    for (const char* name : {"swapse", "erase", "selectall", "continous", "tiedown", "jumpstitch", "undo2", "undo1",
                             "next", "finished", "remove", "removedone", "preview", "pantosetup"})
      if (Widget(std::string(name) + ".but")->IsVisible()) shown += std::string(shown.empty() ? "" : " ") + name;
    return shown;
  }
  std::string Instruction() { return screen->GetTextWidget("Sequence.instructions.label"); }
  // The trailing empty name matches how patinames ends; an empty order is just {""}, and current
  // then equals the number of names before it.
  std::vector<std::string> Names(std::initializer_list<PatternManagerPtr> patterns) {
    std::vector<std::string> names;
    for (const PatternManagerPtr& p : patterns) names.push_back(p->GetIName());
    names.push_back("");
    return names;
  }
  // The centre of the bounding box, e.g. (7.52, 10) for A, which runs from 5.04 to 10 at y 10.
  Point Mid(const PatternManagerPtr& p) {
    return Point((p->GetMinX() + p->GetMaxX()) / 2, (p->GetMinY() + p->GetMaxY()) / 2);
  }
  // Each pattern touched and taken with "Next", in this order.
  void Take(std::initializer_list<PatternManagerPtr> patterns) {
    for (const PatternManagerPtr& p : patterns) {
      Touch(Mid(p));
      Press("next.but");
    }
  }

  PatternManagerPtr a, b, c;
  Sequence* screen = nullptr;
};

// Each row of the table is the state after the step it names. The buttons switch to the four
// connection choices only when B's start misses A's end.
TEST_F(SequenceTest, TouchesOrderThePatternsAndAskOnlyWhereTheyDoNotMeet) {
  screen = Show();
  const struct {
    const char* step;
    std::string buttons, instruction;
  } expected[] = {
      {"shown", "pantosetup", "Select the first pattern to quilt."},
      {"touch C", "swapse next", "Select the first pattern to quilt."},
      {"continue", "undo1 finished remove preview pantosetup", "Select the next pattern to quilt."},
      {"touch A", "swapse next", "Select the next pattern to quilt."},
      {"continue: joins", "undo1 finished remove preview pantosetup", "Select the next pattern to quilt."},
      {"touch B", "swapse next", "Select the next pattern to quilt."},
      {"continue: asks", "continous tiedown jumpstitch undo2", "How do you want to connect this pattern?"},
      {"jump", "undo1 finished remove preview pantosetup", "Sequencing Complete"},
  };
  // Failures are tagged with the step name so a broken row is easy to find.
  auto check = [&](int k) {
    EXPECT_EQ(expected[k].buttons, ShownButtons()) << expected[k].step;
    EXPECT_EQ(expected[k].instruction, Instruction()) << expected[k].step;
  };
  check(0);
  Touch(Mid(c));
  check(1);
  Press("next.but");
  check(2);
  Touch(Mid(a));
  check(3);
  Press("next.but");
  check(4);
  Touch(Mid(b));
  check(5);
  Press("next.but");
  check(6);
  Press("jumpstitch.but");
  check(7);
  EXPECT_EQ(Names({c, a, b}), order().patinames);
  // GetTrans(k) is the transition by which entry k is reached: 1 is the join from C into A, 2 the
  // jump from A into B.
  EXPECT_EQ(TransitionType::Continuous, order().GetTrans(1));
  EXPECT_EQ(TransitionType::JumpStitch, order().GetTrans(2));
  EXPECT_TRUE(static_cast<gui::widgets::Button*>(Widget("pantosetup.but"))->IsDisabled());
  EXPECT_TRUE(quilt().notsaved);
}

// The pending pattern is only a choice until Next is pressed; once ordered, touching it again
// neither adds it nor moves current.
TEST_F(SequenceTest, ASecondTouchReplacesThePendingPattern) {
  screen = Show();
  Touch(Mid(a));
  Touch(Mid(b));
  Press("next.but");
  EXPECT_EQ(Names({b}), order().patinames);
  Touch(Mid(b));
  EXPECT_EQ(1u, order().current) << "a touch on an ordered pattern is ignored";
  EXPECT_EQ(Names({b}), order().patinames);
}

// The press at x 2 falls on C and the single motion event with button 1 held lands at x 7 on A;
// the pattern under the last position is the pending one.
TEST_F(SequenceTest, DraggingAcrossPatternsPicksEachInTurn) {
  screen = Show();
  const int y = view->ScreenY(10);
  Probe::PushButton(SDL_MOUSEBUTTONDOWN, view->ScreenX(2), y);
  SDL_Event drag;
  drag.type = SDL_MOUSEMOTION;
  drag.motion.type = SDL_MOUSEMOTION;
  drag.motion.state = SDL_BUTTON(1);
  drag.motion.x = Uint16(view->ScreenX(7));
  drag.motion.y = Uint16(y);
  drag.motion.xrel = drag.motion.yrel = 0;
  SDL_PushEvent(&drag);
  Run();
  EXPECT_EQ(a->GetIName(), order().GetCurIName()) << "the last pattern passed over is pending";
  Probe::PushButton(SDL_MOUSEBUTTONUP, view->ScreenX(7), y);
  Run();
  Press("next.but");
  EXPECT_EQ(Names({a}), order().patinames);
}

// undo2 answers the open connection question by dropping the waiting C and going back to mode 1;
// undo1 then takes A out, leaving the empty order with current 0.
TEST_F(SequenceTest, UndoTakesBackTheWaitingOrTheLastPattern) {
  screen = Show();
  Take({a, c});
  ASSERT_EQ(2, screen->sequencemode) << "C starts far from A's end";
  Press("undo2.but");
  EXPECT_EQ(1, screen->sequencemode);
  EXPECT_EQ(Names({a}), order().patinames);
  Press("undo1.but");
  EXPECT_EQ(0u, order().current);
  EXPECT_EQ(std::vector<std::string>(1, ""), order().patinames);
}

// The first ordered name now matches no pattern, and Next on B ends in mode 2, waiting for a
// transition.
TEST_F(SequenceTest, ContinueAfterAMissingPatternAsks) {
  screen = Show();
  Touch(Mid(a));
  Press("next.but");
  order().patinames[0] = "no such pattern";
  Touch(Mid(b));
  Press("next.but");
  EXPECT_EQ(2, screen->sequencemode);
}

// One EraseClick per scripted answer: "No" and the empty answer keep the order, and "Yes" erases
// it. The second half repeats the two refusals on a fresh order to confirm they leave current at
// 1.
TEST_F(SequenceTest, EraseNeedsAPlainYes) {
  screen = Show();
  Touch(Mid(a));
  Press("next.but");
  for (const char* answer : {"No", "", "Yes"}) {
    ScriptedAnswers::Script("Erase Sequence", answer);
    screen->EraseClick(nullptr);
  }
  EXPECT_EQ(0u, order().current);
  Touch(Mid(a));
  Press("next.but");
  ScriptedAnswers::Script("Erase Sequence", "No");
  screen->EraseClick(nullptr);
  ScriptedAnswers::Script("Erase Sequence", "");
  screen->EraseClick(nullptr);
  EXPECT_EQ(1u, order().current) << "No, or a box ended otherwise, keeps the order";
}

// In remove mode a touch marks a pattern and a second touch unmarks it; removedone appears only
// while something is marked.
TEST_F(SequenceTest, RemovalDropsTheTransitionsAndNeverSewsAcross) {
  screen = Show();
  // C, A joined continuously, then B by a tie-off.
  Take({c, a, b});
  Press("tiedown.but");
  // Remove mode hides every state button but selectall until a pattern is marked.
  Press("remove.but");
  EXPECT_EQ("selectall", ShownButtons());
  Touch(Mid(a));
  EXPECT_EQ("selectall removedone", ShownButtons());
  Touch(Mid(a));
  EXPECT_TRUE(screen->selectednames.empty()) << "a second touch unmarks";
  Touch(Mid(a));
  ScriptedAnswers::Script("MBSureYouWantToRemoveSequence", "Yes");
  Press("removedone.but");
  // With A gone, B moves up to entry 1 and current drops from 3 to 2.
  EXPECT_EQ(Names({c, b}), order().patinames);
  EXPECT_EQ(2u, order().current);
  EXPECT_EQ(TransitionType::TieOff, order().GetTrans(1)) << "B keeps the tie-off it was reached by";

  // C then A joined continuously; without A... a continuous join across a gap becomes a jump.
  ScriptedAnswers::Script("Erase Sequence", "Yes");
  screen->EraseClick(nullptr);
  Take({c, a, b});
  Press("continous.but");
  // The removal handlers are called directly, which skips the button lookup but runs the same
  // steps.
  screen->RemoveClick(nullptr);
  Touch(Mid(a));
  ScriptedAnswers::Script("MBSureYouWantToRemoveSequence", "Yes");
  screen->RemoveDoneClick(nullptr);
  EXPECT_EQ(Names({c, b}), order().patinames);
  // C ends at x 5 and B starts at 10.06, so the continuous join B had from A cannot hold and is
  // replaced by a jump.
  EXPECT_EQ(TransitionType::JumpStitch, order().GetTrans(1));
}

// The middle of each line is sampled; the first and third are expected in one colour and the
// second in another.
TEST_F(SequenceTest, PictureOfTheOrder) {
  screen = Show();
  Take({c, a, b});  // B waits for its transition
  view->Update();
  auto at = [&](Point p) { return Probe::PixelAt(view->ScreenX(p.x), view->ScreenY(p.y)); };
  EXPECT_TRUE(SameRgb(Color(0x00C400FFu), at(Point(2.5f, 10)))) << "first in the order";
  EXPECT_TRUE(SameRgb(Color(0x80C400FFu), at(Point(7.5f, 10)))) << "second";
  EXPECT_TRUE(SameRgb(Color(0x00C400FFu), at(Point(12.5f, 10)))) << "third";
  EXPECT_FLOAT_EQ(0, screen->GetSelectionDepth()) << "three lines at one height";

  // Two patterns spanning y 2 to 5.5.
  PatternManagerPtr low = LinePattern(Point(20, 2), Point(22, 2)), high = LinePattern(Point(20, 5.5f), Point(22, 5.5f));
  quilt().Add(low);
  quilt().Add(high);
  // SetCurIName followed by CommitCur appends a pattern to the order without any touch.
  order().SetCurIName(low->GetIName());
  order().CommitCur();
  order().SetCurIName(high->GetIName());
  order().CommitCur();
  // 3.5 equals 5.5 minus 2; the lines at y 10 earlier in the order do not widen the depth.
  EXPECT_FLOAT_EQ(3.5f, screen->GetSelectionDepth());
}

// Each touch draws afresh only what it changed over the picture the View
// keeps: the order, its joins and labels must look as a full drawing does.
TEST_F(SequenceTest, EachStepLeavesTheViewAsAFullDrawingWould) {
  screen = Show();
  view->Update();
  const struct {
    const char* what;
    std::function<void()> step;
  } steps[] = {
      {"a pattern touched", [this] { Touch(Mid(c)); }},
      {"taken", [this] { Press("next.but"); }},
      {"the next touched", [this] { Touch(Mid(a)); }},
      {"another instead", [this] { Touch(Mid(b)); }},
      {"taken too", [this] { Press("next.but"); }},
  };
  // After every step, the picture built from partial redraws is compared with one drawn from
  // scratch.
  for (const auto& s : steps) {
    s.step();
    EXPECT_TRUE(testsupport::RedrawnAsAFullDrawing(*view)) << s.what;
  }
}

// The quilt is replaced after SetUp, so only d, ending at (4, 2), and e, starting at (8, 6),
// exist. Their connection passes through (6, 4), which is sampled. While e is pending that pixel
// matches the colour the test name calls magenta, and after the tie-off it matches another.
TEST_F(SequenceTest, ConnectionIntoTheEditedPositionIsMagenta) {
  // Patterns far apart so their connection stands alone.
  PatternManagerPtr d = LinePattern(Point(0, 2), Point(4, 2)), e = LinePattern(Point(8, 6), Point(12, 6));
  Glob::qmgr.reset(new QuiltManager);
  quilt().Add(d);
  quilt().Add(e);
  screen = Show();
  Touch(Mid(d));
  Press("next.but");
  Touch(Mid(e));
  view->Update();
  const Point middle(6, 4);
  EXPECT_TRUE(SameRgb(Color(0xFF00FFFFu), Probe::PixelAt(view->ScreenX(middle.x), view->ScreenY(middle.y))));
  Press("next.but");
  Press("tiedown.but");
  view->Update();
  EXPECT_TRUE(SameRgb(Color(0x3232FFFFu), Probe::PixelAt(view->ScreenX(middle.x), view->ScreenY(middle.y))));
}

// The config page shifts the control widgets 768 px left and FinishedClick shifts them back. While
// that page shows, touches on the View change nothing.
TEST_F(SequenceTest, ConfigPageMovesByTheDisplayWidth) {
  screen = Show();
  const int x = Widget("back.but")->GetDstRect().x;
  screen->ConfigClick(nullptr);
  EXPECT_EQ(x - 768, Widget("back.but")->GetDstRect().x);
  Touch(Mid(a));
  EXPECT_EQ(0u, order().current);
  EXPECT_EQ(std::vector<std::string>(1, ""), order().patinames) << "touches are ignored on page 1";
  screen->FinishedClick(nullptr);
  EXPECT_EQ(x, Widget("back.but")->GetDstRect().x);
}

TEST_F(SequenceTest, EverySubModeHasItsHelpPage) {
  screen = Show();
  std::vector<std::string> seen;
  // Help page names are the subscreen name, with "1" added when the control window is shifted to
  // its second page.
  auto note = [&] { seen.push_back(screen->subscreen + (screen->screenoffset ? "1" : "")); };
  note();
  Take({a, c});
  note();
  // After A and C are joined by a jump, B still does not meet C's end, so a second jump is needed
  // before the order is complete.
  Press("jumpstitch.but");
  Touch(Mid(b));
  Press("next.but");
  Press("jumpstitch.but");
  note();
  Press("remove.but");
  note();
  Press("back.but");
  screen->ConfigClick(nullptr);
  note();
  EXPECT_EQ((std::vector<std::string>{"SelectPattern", "ConnectPatterns", "Complete", "Remove", "Config1"}), seen);
  // Every recorded page must have its file under data/help, prefixed with "Sequence".
  for (const std::string& page : seen)
    EXPECT_TRUE(std::filesystem::exists(root->Root().Path("data/help/Sequence" + page + ".help"))) << page;
}

// --- leaving ---

TEST_F(SequenceTest, SewAndPreviewGenerateThePathAndGoOn) {
  screen = Show();
  ScriptedAnswers::Script("MBNoSequence", "OK");
  screen->FinishClick(nullptr);
  EXPECT_EQ("Sequence", Glob::ifmgr->GetActiveScreen()->GetName()) << "nothing sequenced";
  std::string unused;
  EXPECT_FALSE(ScriptedAnswers::Take("MBNoSequence", &unused)) << "the box was shown";

  Touch(Mid(c));
  Press("next.but");
  // The sewing screen runs without an answering board.
  new MicroComm;
  Glob::micro->connected = false;
  // The mode is set to Normal first, so the later PreviewMode can only come from the Preview
  // press.
  Glob::ifmgr->currentmode = NormalMode;
  Press("preview.but");
  EXPECT_EQ("SewQuilt", Glob::ifmgr->GetActiveScreen()->GetName());
  EXPECT_EQ(PreviewMode, Glob::ifmgr->currentmode);
  // Going on to sewing fills the sequence of path points from the ordered names.
  EXPECT_FALSE(order().sequence.empty());
}

// Back drops the pending A, keeps C, and sets tainted so the next path is made from the shorter
// order.
TEST_F(SequenceTest, BackDropsThePendingPatternAndMarksTheOrder) {
  screen = Show();
  Touch(Mid(c));
  Press("next.but");
  Touch(Mid(a));
  Press("back.but");
  EXPECT_EQ("QEditMain", Glob::ifmgr->GetActiveScreen()->GetName());
  EXPECT_EQ(Names({c}), order().patinames);
  EXPECT_TRUE(order().tainted) << "the next path leaves A out";
  EXPECT_EQ(NormalMode, Glob::ifmgr->currentmode);
}

// Saved builds a path inside the work-in-progress catalog. MakeOrder orders C then B, and the gap
// from 5 to 10.06 brings the connection question, answered with a tie-off.
class SequenceAutosave : public SequenceTest {
 protected:
  std::string Saved(const std::string& file) { return root->Root().Path("userdata/quilts/Work In Progress/" + file); }
  void MakeOrder() {
    Take({c, b});
    Press("tiedown.but");
  }
};

// Showing QEditMain leaves the sequencing screen, and leaving writes the file and clears notsaved.
TEST_F(SequenceAutosave, LeavingSavesTheWorkInProgressWithItsOrder) {
  quilt().SetName("Test");
  quilt().SetWIP();
  std::filesystem::remove_all(Saved(""));  // the main menu removes an empty catalog
  screen = Show();
  MakeOrder();
  Glob::ifmgr->ShowScreen("QEditMain");
  ASSERT_TRUE(std::filesystem::exists(Saved("Test.vlq")));
  EXPECT_FALSE(quilt().notsaved);

  QuiltManager loaded;
  testing::internal::CaptureStdout();
  // LoadFile returns 0 on success; its printed output is captured and dropped.
  ASSERT_EQ(0, loaded.LoadFile(Saved("Test.vlq")));
  testing::internal::GetCapturedStdout();
  // Three names: C, B and the trailing empty entry, with B reached by the tie-off.
  ASSERT_EQ(3u, loaded.seqmgr->patinames.size());
  EXPECT_EQ(c->GetIName(), loaded.seqmgr->patinames[0]);
  EXPECT_EQ(b->GetIName(), loaded.seqmgr->patinames[1]);
  EXPECT_EQ(TransitionType::TieOff, loaded.seqmgr->GetTrans(1));
}

// A directory at the file's path makes the write fail; the failure is printed and notsaved stays
// set.
TEST_F(SequenceAutosave, AFailedSaveKeepsTheQuiltUnsaved) {
  quilt().SetName("Test");
  quilt().SetWIP();
  std::filesystem::create_directories(Saved("Test.vlq"));  // a folder where the file goes
  screen = Show();
  MakeOrder();
  testing::internal::CaptureStdout();
  Glob::ifmgr->ShowScreen("QEditMain");
  EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout().find("sequence autosave failed"));
  EXPECT_TRUE(quilt().notsaved);
}

TEST_F(SequenceAutosave, NamesCannotLeaveTheCatalog) {
  quilt().SetWIP();
  screen = Show();
  // Each round erases the order so the next MakeOrder starts from empty. All three names must end
  // up as files inside the catalog and never outside it.
  for (const char* name : {"../../x", "a/b", ".."}) {
    quilt().SetName(name);
    MakeOrder();
    Glob::ifmgr->ShowScreen("QEditMain");
    Glob::ifmgr->ShowScreen("Sequence");
    ScriptedAnswers::Script("Erase Sequence", "Yes");
    screen->EraseClick(nullptr);
  }
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(Saved(""))) files.push_back(entry.path().filename());
  EXPECT_EQ(3u, files.size());
  EXPECT_FALSE(std::filesystem::exists(root->Root().Path("x.vlq")));
  EXPECT_FALSE(std::filesystem::exists(root->Root().Path("userdata/x.vlq")));
}

// A name with nothing left as a file name is saved under the stand-in name
// with its extension, the one quilt file the work-in-progress catalog then
// offers to its readers.
TEST_F(SequenceAutosave, NamesOfDotsAreSavedUnderTheStandInName) {
  quilt().SetWIP();
  screen = Show();
  for (const char* name : {".", ".."}) {
    SCOPED_TRACE(name);
    std::filesystem::remove_all(Saved(""));
    quilt().SetName(name);
    MakeOrder();
    Glob::ifmgr->ShowScreen("QEditMain");
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(Saved(""))) files.push_back(entry.path().filename());
    EXPECT_EQ(std::vector<std::string>{"Unnamed.vlq"}, files);
    // WorkInProgressFile, which readers use, resolves to the same file the save wrote.
    EXPECT_EQ(Saved("Unnamed.vlq"), root->Root().Path(WorkInProgressFile(quilt())));
    Glob::ifmgr->ShowScreen("Sequence");
    ScriptedAnswers::Script("Erase Sequence", "Yes");
    screen->EraseClick(nullptr);
  }
}

// Without SetWIP, leaving writes nothing to the catalog.
TEST_F(SequenceAutosave, AQuiltThatIsNotInWorkIsNotSaved) {
  quilt().SetName("Test");
  screen = Show();
  MakeOrder();
  Glob::ifmgr->ShowScreen("QEditMain");
  EXPECT_FALSE(std::filesystem::exists(Saved("Test.vlq")));
}

// --- rows ---

// Five rows one above the other, all running right to left but the first.
class SequenceRows : public SequenceTest {
 protected:
  // The quilt is replaced again, so the A, B and C of SequenceTest are gone; row 0 runs left to
  // right at y 2, and later rows sit 2 in apart. Row 0 is ordered here, so every test starts with
  // current 1.
  void SetUp() override {
    SequenceTest::SetUp();
    Glob::qmgr.reset(new QuiltManager);
    for (int row = 0; row < 5; ++row)
      rows.push_back(row == 0 ? LinePattern(Point(0, 2), Point(10, 2)) : LinePattern(Point(10, 2 + 2 * row), Point(0, 2 + 2 * row)));
    for (const PatternManagerPtr& p : rows) quilt().Add(p);
    quilt().curpats.clear();
    screen = Show();
    Touch(Mid(rows[0]));
    Press("next.but");
  }
  // CalcTrans(0) refreshes pointstran before the first and last points' x values are compared.
  bool Rightwards(const PatternManagerPtr& p) {
    p->CalcTrans(0);
    return p->pointstran.back().back().x > p->pointstran.front().front().x;
  }
  std::vector<PatternManagerPtr> rows;
};

TEST_F(SequenceRows, WholeQuiltLeftToRightByJumps) {
  // The three replies answer the Auto Sequencing box's questions in turn: direction, connection
  // and extent.
  for (const char* answer : {"L to R", "JUMP", "WHOLE"}) ScriptedAnswers::Script("Auto Sequencing", answer);
  Press("pantosetup.but");
  std::vector<std::string> names;
  for (const PatternManagerPtr& p : rows) names.push_back(p->GetIName());
  names.push_back("");
  EXPECT_EQ(names, order().patinames);
  for (int row = 1; row < 5; ++row) {
    // Every later row is flipped to run rightwards and reached by a jump.
    EXPECT_TRUE(Rightwards(rows[row])) << row;
    EXPECT_EQ(TransitionType::JumpStitch, order().GetTrans(row)) << row;
  }
  // The run clears autosequence when it ends, and the setup button is disabled once an order
  // exists.
  EXPECT_FALSE(screen->autosequence);
  EXPECT_TRUE(static_cast<gui::widgets::Button*>(Widget("pantosetup.but"))->IsDisabled());
}

TEST_F(SequenceRows, AlternatingRowByRow) {
  // Alternating directions reach all five rows, while only two rows join the order before "Done".
  for (const char* answer : {"ALT.", "T-OFF", "NEXT", "NEXT", "Done"}) ScriptedAnswers::Script("Auto Sequencing", answer);
  Press("pantosetup.but");
  EXPECT_EQ(3u, order().current) << "two rows added";
  EXPECT_FALSE(Rightwards(rows[1]));
  EXPECT_TRUE(Rightwards(rows[2]));
  EXPECT_FALSE(Rightwards(rows[3]));
  EXPECT_TRUE(Rightwards(rows[4]));
  EXPECT_EQ(TransitionType::TieOff, order().GetTrans(1));
}

// A touch on "Stop" arriving while the rows are added, pushed from a timer
// (the questions before the run empty the event queue).
Uint32 PushStopTouch(Uint32 interval, void*) {
  Probe::PushButton(SDL_MOUSEBUTTONDOWN, 384, 1024 - 74);
  // Returning the same interval repeats the push every 10 ms until the timer is removed.
  return interval;
}

// Fifty-five more rows go straight into patterns, giving 60 rows. The stop must end the run after
// at least one row is added and before all of them.
TEST_F(SequenceRows, StopEndsAWholeRunAfterTheRowBeingAdded) {
  for (int row = 5; row < 60; ++row) {
    PatternManagerPtr p = LinePattern(Point(0, 2 + 2 * row), Point(10, 2 + 2 * row));
    quilt().patterns.push_back(p);
  }
  for (const char* answer : {"L to R", "JUMP", "WHOLE"}) ScriptedAnswers::Script("Auto Sequencing", answer);
  ASSERT_EQ(0, SDL_InitSubSystem(SDL_INIT_TIMER));
  SDL_TimerID timer = SDL_AddTimer(10, PushStopTouch, nullptr);
  screen->RepeatClick(nullptr);
  SDL_RemoveTimer(timer);
  // Touches pushed after the run are dropped so they cannot reach later tests.
  gui::core::App::PurgeEvents();
  EXPECT_GT(order().current, 1u);
  EXPECT_LT(order().current, 60u) << "stopped early";
  EXPECT_FALSE(screen->autosequence);
}

// Cancel leaves only row 0 ordered and row 1 still running leftwards.
TEST_F(SequenceRows, CancelChangesNothing) {
  ScriptedAnswers::Script("Auto Sequencing", "Cancel");
  Press("pantosetup.but");
  EXPECT_EQ(1u, order().current);
  EXPECT_FALSE(Rightwards(rows[1]));
}

}  // namespace
