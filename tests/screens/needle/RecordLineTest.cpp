#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "RecordFixture.h"
#include "app/DideveRid.h"
#include "gui/core/App.h"
#include "gui/widgets/ScriptedAnswers.h"
#include "gui/widgets/SettingsWidget.h"
#include "sdl/sdl.h"
#include "view/View.h"

namespace {

using entities::Point;
using gui::widgets::ScriptedAnswers;

// An open zig-zag from (0, 0) to (4, 0), 1 in high; with `jump` it breaks
// after its middle with a jump stitch.
PatternManagerPtr ZigZag(const std::string& name, bool jump = false) {
  PatternManagerPtr piece(new PatternManager);
  piece->AddNewPointList();
  for (int i = 0; i <= 8; ++i) {
    if (jump && i == 5) piece->AddNewPointList(TransitionType::JumpStitch);
    piece->AddPoint(Point(i * 0.5f, i % 2 ? 1.0f : 0.0f));
  }
  piece->SetName(name);
  piece->CommitTrans();
  return piece;
}

// A closed loop: its first and last points are the same.
PatternManagerPtr Loop() {
  PatternManagerPtr piece(new PatternManager);
  for (Point p : {Point(0, 0), Point(2, 0), Point(2, 1), Point(0, 1), Point(0, 0)}) piece->AddPoint(p);
  piece->SetName("loop");
  piece->CommitTrans();
  return piece;
}

// The colour drawn at a quilt point, as (red, green, blue).
std::vector<int> DrawnAt(Point p) {
  SDL_Surface* surface = gui::core::App::screen;
  Uint8 r, g, b;
  SDL_GetRGB(sdl::getpixel(surface, Glob::view->ScreenX(p.x), Glob::view->ScreenY(p.y)), surface->format, &r, &g, &b);
  return {r, g, b};
}

Point Front(PatternManager& piece) {
  piece.CalcTrans(0);
  return piece.pointstran.front().front();
}

Point Back(PatternManager& piece) {
  piece.CalcTrans(0);
  return piece.pointstran.back().back();
}

// The record screen opened for a line pattern the way the quilt editor's
// add menu does it, on an empty stack.
class RecordLineTest : public RecordScreenFixture {
 protected:
  void SetUp() override {
    RecordScreenFixture::SetUp();
    for (const char* name : {"QEditMain", "Selector"}) testsupport::StandInScreen(name);
    std::filesystem::create_directories("userdata");
    std::filesystem::remove("userdata/LinePatternStack");
    screen->patternstack.clear();
    screen->heightstack.clear();
    screen->height0stack.clear();
    screen->patternselected = false;
    Glob::ifmgr->currentmode = ContourMode;
    ASSERT_TRUE(Glob::ifmgr->ShowScreen("Record", "LinePattern"));
  }
  // Picked in the catalog: the browser adds the picks to the quilt as its
  // current patterns and shows the record screen in LinePatternMode.
  void Pick(const std::vector<PatternManagerPtr>& picks) {
    screen->SelectPatternClick(nullptr);
    ASSERT_EQ(Shown(), "Selector");
    for (const PatternManagerPtr& pick : picks) Glob::qmgr->Add(pick);
    Glob::qmgr->curpats = picks;
    Glob::ifmgr->currentmode = LinePatternMode;
    Glob::ifmgr->ShowScreen("Record");
  }
  void OkAt(Point p) {
    HandTo(p);
    screen->OkClick(nullptr);
  }
  std::string Text(const std::string& name) { return screen->GetTextWidget("Record." + name); }
  // Three named pieces on the stack, each with its own heights.
  void ThreePieces() {
    screen->patternstack = {ZigZag("a"), ZigZag("b"), ZigZag("c")};
    screen->heightstack = {1.0f, 2.0f, 3.0f};
    screen->height0stack = {1.5f, 2.5f, 3.5f};
    screen->stackptr = 2;
    screen->refpat = screen->patternstack[2];
    screen->patternselected = true;
  }
};

TEST_F(RecordLineTest, APickedPieceIsLaidBetweenTheOkPointsAtTheSetHeight) {
  Pick({ZigZag("zigzag")});
  EXPECT_EQ(Glob::ifmgr->currentmode, ContourMode);
  EXPECT_EQ(screen->screenmode, Record::RunScreen);
  EXPECT_TRUE(Glob::qmgr->patterns.empty());  // the piece left the quilt for the stack
  ASSERT_EQ(screen->patternstack.size(), 1u);
  EXPECT_EQ(screen->refpat, screen->patternstack[0]);
  EXPECT_TRUE(screen->patternselected);
  // Normal form: a 20 in chord from the last point to the first along +x.
  PatternManager& piece = *screen->refpat;
  EXPECT_NEAR(Front(piece).x - Back(piece).x, 20, 0.01f);
  EXPECT_NEAR(Front(piece).y, Back(piece).y, 0.01f);

  screen->HeightClick(nullptr);
  screen->OnViewKeypadEnter(1.5f);
  const Point oks[] = {Point(0, 0), Point(5, 0), Point(5, 5)};
  for (const Point& p : oks) OkAt(p);
  ASSERT_EQ(screen->fullpats.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    PatternManager& laid = *screen->fullpats[i];
    EXPECT_LT(Front(laid).DistanceTo(oks[i]), 0.01f) << i;
    EXPECT_LT(Back(laid).DistanceTo(oks[i + 1]), 0.01f) << i;
  }
  EXPECT_NEAR(screen->fullpats[0]->GetHeight(), 1.5f, 0.01f);
  EXPECT_NEAR(screen->fullpats[1]->GetWidth(), 1.5f, 0.01f);
  EXPECT_EQ(screen->lastangle.size(), 3u);
  // The first commit after the height change pushed the piece again with
  // the new height; the second, with the same entry and height, did not.
  EXPECT_EQ(screen->heightstack, (std::vector<float>{2.0f, 1.5f}));
  EXPECT_EQ(screen->stackptr, 1);
}

TEST_F(RecordLineTest, LaidPiecesAreMagentaAndThePreviewRed) {
  OkAt(Point(0, 0));
  OkAt(Point(3, 0));
  HandTo(Point(5, 2));
  ASSERT_TRUE(screen->linepatexists);
  Glob::view->Update();
  EXPECT_EQ(DrawnAt(Point(0.75f, 0)), (std::vector<int>{250, 0, 250}));
  EXPECT_EQ(DrawnAt(Point(3.5f, 0.5f)), (std::vector<int>{255, 0, 0}));
}

// A laid piece offers its points as snap targets, except those near its
// end, where the next piece starts.
TEST_F(RecordLineTest, TheNeedleSnapsToLaidPiecesButNotNearTheirEnd) {
  OkAt(Point(0, 0));
  OkAt(Point(3, 0));
  screen->cursnapgridmode = SnapGridOn;
  ASSERT_TRUE(screen->snaponly);
  const struct {
    Point needle;
    bool snapped;
    Point target;
  } cases[] = {{Point(0.1f, 0.05f), true, Point(0, 0)},
               {Point(1.45f, 0.1f), true, Point(1.5f, 0)},
               {Point(3.05f, 0.02f), false, Point(3.05f, 0.02f)},
               {Point(0.3f, 0), false, Point(0.3f, 0)}};
  for (const auto& c : cases) {
    PassAt(c.needle);
    EXPECT_EQ(screen->snapped, c.snapped) << c.needle.x;
    EXPECT_LT(screen->cursnap.DistanceTo(c.target), 0.002f) << c.needle.x;
  }
  PassAt(Point(1.45f, 0.1f));
  screen->OkClick(nullptr);
  EXPECT_LT(screen->actpat->points[0].back().DistanceTo(Point(1.5f, 0)), 0.002f);
}

TEST_F(RecordLineTest, TheStraightLineIsLaidButNeverStacked) {
  EXPECT_FALSE(screen->patternselected);
  OkAt(Point(0, 0));
  EXPECT_TRUE(screen->fullpats.empty());  // the first OK only places the start
  OkAt(Point(3, 0));
  OkAt(Point(3.02f, 0));  // within 0.04 in of the last point: refused
  ASSERT_EQ(screen->fullpats.size(), 1u);
  EXPECT_EQ(Samples(), 2u);
  EXPECT_LT(Front(*screen->fullpats[0]).DistanceTo(Point(0, 0)), 0.01f);
  EXPECT_LT(Back(*screen->fullpats[0]).DistanceTo(Point(3, 0)), 0.01f);
  EXPECT_TRUE(screen->patternstack.empty());
}

// Consecutive pieces run into one list, a break inside a piece stays.
TEST_F(RecordLineTest, SaveJoinsThePiecesAndKeepsAPiecesOwnJumpStitch) {
  Pick({ZigZag("jumpy", true)});
  for (Point p : {Point(0, 0), Point(5, 0), Point(5, 5)}) OkAt(p);
  ScriptedAnswers::Script("MBClearQueue", "No");  // another line pattern?
  ScriptedAnswers::Script("MBClearQueue", "No");  // delete the saved patterns?
  screen->SaveClick(nullptr);
  EXPECT_EQ(Shown(), "QEditMain");
  EXPECT_EQ(Glob::ifmgr->currentmode, NormalMode);
  ASSERT_EQ(Glob::qmgr->patterns.size(), 1u);
  PatternManager& saved = *Glob::qmgr->patterns[0];
  EXPECT_EQ(saved.GetName(), "Line Pattern");
  EXPECT_TRUE(Glob::qmgr->curpats.empty());
  EXPECT_TRUE(Glob::qmgr->notsaved);
  saved.CalcTrans(0);
  ASSERT_EQ(saved.pointstran.size(), 3u);
  EXPECT_EQ(saved.pointstran[0].TransType(), TransitionType::JumpStitch);
  EXPECT_EQ(saved.pointstran[1].TransType(), TransitionType::JumpStitch);
  EXPECT_LT(Front(saved).DistanceTo(Point(0, 0)), 0.01f);
  EXPECT_LT(Back(saved).DistanceTo(Point(5, 5)), 0.01f);
  EXPECT_EQ(screen->patternstack.size(), 1u);
}

TEST_F(RecordLineTest, ScrollWrapsAndRemoveTakesTheNextEntry) {
  ThreePieces();
  screen->ScrollPatternClick(nullptr);
  EXPECT_EQ(screen->stackptr, 0);
  EXPECT_EQ(screen->refpat, screen->patternstack[0]);
  EXPECT_EQ(screen->patternheight, 1.0f);
  EXPECT_EQ(screen->patternht0, 1.5f);

  screen->RemoveClick(nullptr);  // entry 0 of three
  ASSERT_EQ(screen->patternstack.size(), 2u);
  EXPECT_EQ(screen->stackptr, 0);
  EXPECT_EQ(screen->refpat->GetName(), "b");
  EXPECT_EQ(screen->patternheight, 2.0f);
  EXPECT_EQ(screen->heightstack.size(), 2u);
  EXPECT_EQ(screen->height0stack, (std::vector<float>{2.5f, 3.5f}));

  screen->RemoveClick(nullptr);
  screen->hshift = 0.5f;
  screen->RemoveClick(nullptr);  // the single entry: back to the straight line
  EXPECT_TRUE(screen->patternstack.empty() && screen->heightstack.empty() && screen->height0stack.empty());
  EXPECT_EQ(screen->refpat->GetName(), "");
  EXPECT_NEAR(Front(*screen->refpat).DistanceTo(Back(*screen->refpat)), 10, 0.001f);
  EXPECT_EQ(screen->patternheight, 2.0f);
  EXPECT_EQ(screen->hshift, 0.0f);
  EXPECT_FALSE(screen->patternselected);
  EXPECT_EQ(screen->lastangle, std::vector<float>{0});

  // A key may press the hidden buttons of an empty stack.
  const PatternManagerPtr line = screen->refpat;
  screen->ScrollPatternClick(nullptr);
  screen->RemoveClick(nullptr);
  EXPECT_EQ(screen->refpat, line);
  EXPECT_TRUE(screen->patternstack.empty());
}

TEST_F(RecordLineTest, KeysAndKeypadStepTheAdjustedValue) {
  Pick({ZigZag("zigzag")});
  Record& r = *screen;
  const struct {
    const char* what;
    bool (Record::*mode)(gui::widgets::Button*);
    std::function<void()> keys;
    float height, hshift, vshift;
  } cases[] = {
      {"plus", &Record::HeightClick, [&] { r.OnPlusClick(); }, 2.02f, 0, 0},
      {"three plus", &Record::HeightClick, [&] { r.OnPlusClick(), r.OnPlusClick(), r.OnPlusClick(); }, 2.0606f, 0,
       0},
      {"minus at the floor", &Record::HeightClick, [&] { r.patternheight = 0.05f, r.OnMinusClick(); }, 0.05f, 0, 0},
      {"keypad 0.04", &Record::HeightClick, [&] { r.OnViewKeypadEnter(0.04f); }, 2.0f, 0, 0},
      {"arrows in Height", &Record::HeightClick, [&] { r.OnRightClick(), r.OnUpClick(); }, 2.0f, 0, 0},
      {"keypad -1.5", &Record::HShiftClick, [&] { r.OnViewKeypadEnter(-1.5f); }, 2.0f, -1.5f, 0},
      {"right, right, left", &Record::HShiftClick, [&] { r.OnRightClick(), r.OnRightClick(), r.OnLeftClick(); },
       2.0f, 0.05f, 0},
      {"up and sign", &Record::VShiftClick, [&] { r.OnUpClick(), r.OnPlusMinusClick(); }, 2.0f, 0, -0.05f},
      {"minus, down", &Record::VShiftClick, [&] { r.OnMinusClick(), r.OnDownClick(); }, 2.0f, 0, -0.1f},
  };
  for (const auto& c : cases) {
    r.patternheight = 2.0f;
    r.hshift = r.vshift = 0;
    (r.*c.mode)(nullptr);
    c.keys();
    EXPECT_NEAR(r.patternheight, c.height, 1e-4f) << c.what;
    EXPECT_NEAR(r.hshift, c.hshift, 1e-4f) << c.what;
    EXPECT_NEAR(r.vshift, c.vshift, 1e-4f) << c.what;
  }
  r.patternheight = 2.0f * 1.01f * 1.01f * 1.01f;
  r.HeightClick(nullptr);
  EXPECT_EQ(Text("height.label"), "Height: 2.061\"");
  r.patternheight = 2.5f;
  r.hshift = -0.05f;
  r.UpdateView();
  EXPECT_EQ(Text("heightpct.label"), "Scale: 125.0%");
  EXPECT_EQ(Text("hshift.but"), "Shift X: -0.05\"");

  // Without a chosen piece the adjust buttons do nothing.
  r.OkClick(nullptr);
  r.patternselected = false;
  r.VShiftClick(nullptr);
  EXPECT_EQ(r.adjustmode, Record::None);
}

// Moving the finger away from the path segment raises the height by the
// distance gained; towards it, never below 0.05 in.
TEST_F(RecordLineTest, DragChangesTheHeightWithAFloor) {
  Pick({ZigZag("zigzag")});
  OkAt(Point(0, 0));
  HandTo(Point(5, 0));
  screen->HeightClick(nullptr);
  const View& view = *Glob::view;
  const struct {
    float from, to, height;
  } drags[] = {{1.0f, 2.0f, 2.0f}, {1.0f, 0.0f, 0.05f}};
  for (const auto& d : drags) {
    screen->patternheight = 1.0f;
    SDL_MouseButtonEvent down = {};
    EXPECT_FALSE(screen->OnMouseButtonDown(&down));
    screen->mouseDown = true;
    screen->mouseDownX = Uint16(view.ScreenX(screen->curposx / 2));
    screen->mouseDownY = Uint16(view.ScreenY(screen->curposy + d.from));
    SDL_MouseMotionEvent motion = {};
    motion.x = screen->mouseDownX;
    motion.y = Uint16(view.ScreenY(screen->curposy + d.to));
    screen->OnMouseMotion(&motion);
    EXPECT_NEAR(screen->patternheight, d.height, 2 / view.dpi) << d.from << " to " << d.to;
  }
  screen->mouseDown = false;
}

TEST_F(RecordLineTest, WidgetsAndBackByStep) {
  EXPECT_EQ(Text("title.label"), "Line Pattern");
  EXPECT_EQ(screen->subscreen, "ContourMode");
  EXPECT_TRUE(Visible("selectpattern0.but") && Visible("ok.but") && Visible("config.but"));
  for (const char* name : {"selectpattern.but", "scrollpattern0.but", "scrollpattern.but", "flipx.but",
                           "height.label", "hshift.but", "save.but", "remove.but", "finished.but", "start.but"})
    EXPECT_FALSE(Visible(name)) << name;
  Pick({ZigZag("zigzag")});
  EXPECT_EQ(screen->subscreen, "LinePatternMode");
  for (const char* name : {"selectpattern.but", "flipx.but", "flipy.but", "height.but", "height.label",
                           "heightpct.label", "hshift.but", "vshift.but", "remove.but"})
    EXPECT_TRUE(Visible(name)) << name;
  EXPECT_FALSE(Visible("selectpattern0.but") || Visible("scrollpattern.but"));
  Pick({ZigZag("second")});
  EXPECT_TRUE(Visible("scrollpattern.but"));
  EXPECT_FALSE(Visible("scrollpattern0.but"));

  OkAt(Point(0, 0));
  OkAt(Point(2, 0));
  EXPECT_TRUE(Visible("finished.but") && Visible("eraselast.but") && Visible("restart.but"));
  ScriptedAnswers::Script("MBSureExit", "No");
  screen->BackClick(nullptr);
  EXPECT_EQ(Shown(), "Record");
  ScriptedAnswers::Script("MBSureExit", "Yes");
  ScriptedAnswers::Script("MBSureExit", "No");  // keep the saved patterns
  screen->BackClick(nullptr);
  EXPECT_EQ(Shown(), "QEditAdd");
  EXPECT_EQ(Glob::ifmgr->currentmode, NormalMode);
  EXPECT_EQ(screen->patternstack.size(), 2u);
  EXPECT_GT(std::filesystem::file_size("userdata/LinePatternStack"), 4u);
}

TEST_F(RecordLineTest, TheTwoPromptsAndTheirConfigurationPage) {
  const char* another = "anotherlinepatterndisabled";
  const char* erase = "deletesavedlinepatternsdisabled";
  Pick({ZigZag("zigzag")});
  OkAt(Point(0, 0));
  OkAt(Point(1, 0));
  // "Yes" to another line pattern: a fresh path on the same screen.
  ScriptedAnswers::Script("MBClearQueue", "Yes");
  screen->SaveClick(nullptr);
  EXPECT_EQ(Shown(), "Record");
  EXPECT_EQ(Samples(), 0u);
  EXPECT_EQ(Glob::qmgr->patterns.size(), 1u);
  EXPECT_EQ(screen->patternstack.size(), 1u);  // the piece picked in this visit stays
  EXPECT_TRUE(screen->patternselected);

  OkAt(Point(0, 0));
  OkAt(Point(1, 0));
  ScriptedAnswers::Script("MBClearQueue", "Don't ask");
  ScriptedAnswers::Script("MBClearQueue", "Don't ask");
  screen->SaveClick(nullptr);
  EXPECT_EQ(Shown(), "QEditMain");
  EXPECT_EQ(Glob::app->ReadInt(another), 1);
  EXPECT_EQ(Glob::app->ReadInt(erase), 1);

  // No question any more: Save runs through without a scripted answer.
  Glob::ifmgr->currentmode = ContourMode;
  Glob::ifmgr->ShowScreen("Record", "LinePattern");
  EXPECT_EQ(screen->config1sw->GetValString(), "Disabled");
  OkAt(Point(0, 0));
  OkAt(Point(1, 0));
  screen->SaveClick(nullptr);
  EXPECT_EQ(Shown(), "QEditMain");

  Glob::ifmgr->currentmode = ContourMode;
  Glob::ifmgr->ShowScreen("Record", "LinePattern");
  screen->ConfigClick(nullptr);
  EXPECT_EQ(screen->activescreen, "Config");
  EXPECT_EQ(screen->subscreen, "Config");
  EXPECT_GT(screen->screenoffset, 0);
  const float height = screen->patternheight;
  screen->SettingsWidgetClick(screen->config2sw);
  screen->OnMinusClick();  // steps the setting, not the piece
  EXPECT_EQ(screen->patternheight, height);
  EXPECT_EQ(Glob::app->ReadInt(erase), -1);
  EXPECT_EQ(screen->config2sw->GetValString(), "Enabled");
  screen->FinishClick(nullptr);
  EXPECT_EQ(screen->activescreen, "Main");
  EXPECT_EQ(screen->screenoffset, 0);
  screen->FinishClick(nullptr);  // on the main page: nothing
  EXPECT_EQ(screen->screenoffset, 0);

  // Asked again: "Yes" empties the stack.
  OkAt(Point(0, 0));
  OkAt(Point(1, 0));
  ScriptedAnswers::Script("MBSureExit", "Yes");
  ScriptedAnswers::Script("MBSureExit", "Yes");
  screen->BackClick(nullptr);
  EXPECT_TRUE(screen->patternstack.empty());
  EXPECT_FALSE(screen->patternselected);
  EXPECT_EQ(std::filesystem::file_size("userdata/LinePatternStack"), 4u);
}

TEST_F(RecordLineTest, UndoAndRestartKeepTheAngleListUsable) {
  Pick({ZigZag("zigzag")});
  for (Point p : {Point(0, 0), Point(2, 0), Point(2, 2)}) OkAt(p);
  ASSERT_EQ(screen->fullpats.size(), 2u);
  screen->EraseLastClick(nullptr);
  EXPECT_EQ(screen->fullpats.size(), 1u);
  EXPECT_EQ(screen->lastangle.size(), 2u);
  EXPECT_EQ(Samples(), 2u);
  ScriptedAnswers::Script("MBSureRestart", "Yes");
  EXPECT_TRUE(screen->RestartClick(nullptr));
  EXPECT_TRUE(screen->fullpats.empty());
  EXPECT_EQ(screen->lastangle, std::vector<float>{0});
  EXPECT_EQ(screen->screenmode, Record::RunScreen);
  OkAt(Point(0, 0));
  HandTo(Point(1, 1));
  EXPECT_TRUE(screen->linepatexists);
  Glob::view->Update();  // draws the angle read-out against the list
}

// Only the first pick becomes a piece and every pick leaves the quilt; a
// closed piece whose division is cancelled leaves the quilt too, and the
// catalog is shown again.
TEST_F(RecordLineTest, ImportTakesTheFirstPickAndCleansUpTheQuilt) {
  const PatternManagerPtr kept = ZigZag("kept");
  Glob::qmgr->Add(kept);
  Pick({ZigZag("first"), ZigZag("extra")});
  ASSERT_EQ(screen->patternstack.size(), 1u);
  EXPECT_EQ(screen->refpat->GetName(), "first");
  EXPECT_EQ(Glob::qmgr->patterns, std::vector<PatternManagerPtr>{kept});

  ScriptedAnswers::Script("DividePattern", "back");
  Pick({Loop(), ZigZag("extra")});
  EXPECT_EQ(Shown(), "Selector");
  EXPECT_EQ(Glob::qmgr->patterns, std::vector<PatternManagerPtr>{kept});
  EXPECT_EQ(screen->patternstack.size(), 1u);
  EXPECT_EQ(Glob::ifmgr->currentmode, ContourMode);
}

// A piece whose ends meet cannot be stretched by its chord: it is laid
// unstretched rather than with infinite points.
TEST_F(RecordLineTest, APieceWithoutAChordIsLaidUnstretched) {
  ScriptedAnswers::Script("DividePattern", "open");
  Pick({Loop()});
  ASSERT_EQ(screen->patternstack.size(), 1u);
  for (Point p : {Point(0, 0), Point(5, 0)}) OkAt(p);
  ASSERT_EQ(screen->fullpats.size(), 1u);
  PatternManager& laid = *screen->fullpats[0];
  laid.CalcTrans(0);
  ASSERT_EQ(laid.pointstran.size(), 1u);
  EXPECT_EQ(laid.pointstran[0].size(), 5u);
  for (const Point& p : laid.pointstran[0]) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
  EXPECT_LT(Front(laid).DistanceTo(Point(0, 0)), 0.01f);
  EXPECT_LT(laid.GetWidth(), 50.0f);
}

}  // namespace
