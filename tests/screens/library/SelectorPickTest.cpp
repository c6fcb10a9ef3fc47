/*
 * Tests what the Selector browser does with picked files. It covers which tool screen receives the
 * picks, how pantograph, path and line patterns are checked before they are accepted, where blocks
 * are placed, and how computer-art samples become generated patterns. Open writes point lists as
 * pattern files into the catalog, sets the browser's folder and shows the browser for a purpose.
 * Picks are made either by setting a preview's selected flag and calling SelectClick, or by
 * TapPreview, which touches a preview and so runs the checks for that use. A message box counts as
 * asked when its scripted answer has been taken.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SelectorFixture.h"
#include "app/DideveRid.h"
#include "gui/widgets/ScriptedAnswers.h"
#include "motion/MicroComm.h"
#include "support/SimulatedBoard.h"
#include "support/StandInScreen.h"

namespace {

using gui::widgets::ScriptedAnswers;
using selectortest::kCatalog;
typedef std::vector<std::pair<float, float>> Points;

class SelectorPickTest : public selectortest::BrowserFixture {
 protected:
  // The pantograph and the path tool, standing in: these picks come without
  // the pantograph's area or a path in the quilt.
  void SetUp() override {
    BrowserFixture::SetUp();
    testsupport::StandInScreen("Pantograph");
    testsupport::StandInScreen("PathPattern");
  }
  void TearDown() override {
    ScriptedAnswers::Clear();
    BrowserFixture::TearDown();
  }
  // The browser opened by a tool for a purpose, on the catalog of these files.
  void Open(const std::string& purpose, const std::vector<std::pair<std::string, Points>>& files) {
    for (const auto& f : files) testsupport::WritePatternPoints(kCatalog + f.first, f.second);
    selector->lastdir = "Grid";
    ASSERT_TRUE(Glob::ifmgr->ShowScreen("Selector", "Pattern", purpose));
  }
  Screen* Shown() { return Glob::ifmgr->GetActiveScreen().get(); }
  // Selects the preview of that file.
  void SelectFile(const std::string& path) {
    for (Selector::Preview& p : selector->previews)
      if (p.filename == path) p.selected = true;
    // Exactly one preview must match the path; otherwise the pick would carry more or fewer files
    // than the test means.
    ASSERT_EQ(selector->NumSelected(), 1u) << path;
  }
  // Taps the middle of preview i (3 x 3 grid, no scrolling).
  void TapPreview(size_t i) {
    const Selector::BigRect r = selector->previews[i].rect;
    // The touch lands at the rect's centre, shifted down 15 pixels. For example, a 200 x 200 rect
    // at (10, 20) is touched at (110, 135).
    Touch({{r.x + r.w / 2, r.y + 15 + r.h / 2}});
  }
  // Returns true when the box's scripted answer is still waiting, meaning the box was never asked;
  // the tests expect false.
  bool Unanswered(const std::string& box) {
    std::string answer;
    return ScriptedAnswers::Take(box, &answer);
  }
  QuiltManager& Quilt() { return *Glob::qmgr; }
};

// A six-point zigzag, 10 long and 1 high, open at both ends.
const Points kWave = {{0, 0}, {2, 1}, {4, 0}, {6, 1}, {8, 0}, {10, 1}};

TEST_F(SelectorPickTest, PicksGoToTheToolThatAsked) {
  // Each purpose, with the screen and arguments that a successful pick must show.
  struct Case {
    const char* purpose;
    const char* screen;
    std::vector<std::string> args;
  } cases[] = {
      {"Select", "QScaler", {"Pattern"}},
      {"Designer", "Designer", {}},
      {"PathPattern", "PathPattern", {}},
      {"LinePattern", "QScaler", {"Pattern"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.purpose);
    // A fresh quilt for each row, so the pattern counts start at zero.
    Glob::qmgr.reset(new QuiltManager);
    Open(c.purpose, {{"wave.vlp", kWave}, {"cut.vlp", kWave}});
    ASSERT_EQ(selector->previews.size(), 2u);
    // Nothing selected: nothing happens.
    EXPECT_TRUE(selector->SelectClick(nullptr));
    EXPECT_EQ(Shown(), selector);
    EXPECT_TRUE(Quilt().patterns.empty());
    // An unreadable file among the picked ones is passed over.
    root->Root().Write(kCatalog + "cut.vlp", "StitchV2        ");
    selector->UpdatePatterns();
    selector->previews[0].selected = selector->previews[1].selected = true;
    EXPECT_TRUE(selector->SelectClick(nullptr));
    Screen* tool = Shown();
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->GetName(), c.screen);
    EXPECT_EQ(tool->GetArgs(), c.args);
    ASSERT_EQ(Quilt().patterns.size(), 1u);
    // The picks become both the quilt's patterns and its current patterns, and the quilt is marked
    // as not saved.
    EXPECT_EQ(Quilt().curpats, Quilt().patterns);
    EXPECT_EQ(Quilt().patterns[0]->GetName(), "wave");
    EXPECT_TRUE(Quilt().notsaved);
  }
}

TEST_F(SelectorPickTest, TheRecordingScreenGetsItsLinePattern) {
  // A stand-in keeps the hand-over as the browser leaves it: the real screen
  // takes the piece out of the quilt at once.
  testsupport::StandInScreen("Record");
  // Record is shown first, so the browser is entered from the recording screen.
  ASSERT_TRUE(Glob::ifmgr->ShowScreen("Record"));
  Open("LinePattern", {{"wave.vlp", kWave}});
  selector->previews[0].selected = true;
  EXPECT_TRUE(selector->SelectClick(nullptr));
  EXPECT_EQ(Shown()->GetName(), "Record");
  EXPECT_EQ(Glob::ifmgr->currentmode, LinePatternMode);
  // Unlike the other purposes, handing a line pattern to Record leaves the quilt marked as saved,
  // while the one piece stays current.
  EXPECT_FALSE(Quilt().notsaved);
  EXPECT_EQ(Quilt().curpats.size(), 1u);
}

TEST_F(SelectorPickTest, APantographTakesOddThenEvenRows) {
  Open("Pantograph", {{"wave.vlp", kWave}});
  selector->previews[0].selected = true;
  EXPECT_TRUE(selector->SelectClick(nullptr));
  // The first pick covers the odd rows. The browser stays, asks for the even rows, hides Select
  // and clears the selection, with one pattern already in the quilt.
  EXPECT_EQ(Shown(), selector);
  EXPECT_TRUE(selector->secondrow);
  EXPECT_FALSE(Visible("select.but"));
  EXPECT_EQ(selector->GetTextWidget("Selector.instructions1.label"), "you want to use on EVEN ROWS.");
  EXPECT_EQ(selector->NumSelected(), 0u);
  ASSERT_EQ(Quilt().patterns.size(), 1u);
  // The same thumbnail for the even rows enters as a copy of its own.
  selector->previews[0].selected = true;
  EXPECT_TRUE(selector->SelectClick(nullptr));
  EXPECT_EQ(Shown()->GetName(), "Pantograph");
  ASSERT_EQ(Quilt().patterns.size(), 2u);
  // Picking the same file a second time adds a separate pattern object: two distinct pointers that
  // share one name.
  EXPECT_NE(Quilt().patterns[0], Quilt().patterns[1]);
  EXPECT_EQ(Quilt().patterns[1]->GetName(), "wave");
}

TEST_F(SelectorPickTest, ACancelledDivideTakesThePickBack) {
  // The last point lies 0.02 from the first, so the pattern is nearly closed and the
  // closed-pantograph question comes up.
  Open("Pantograph", {{"ring.vlp", {{0, 0}, {5, 5}, {10, 0}, {0.02f, 0.02f}}}});
  // Yes asks for the closed pattern to be divided; back then leaves the divide box, which must
  // undo the whole pick.
  ScriptedAnswers::Script("MBClosedPantoPattern", "Yes");
  ScriptedAnswers::Script("DividePattern", "back");
  TapPreview(0);
  EXPECT_FALSE(Unanswered("DividePattern"));
  EXPECT_EQ(Shown(), selector);
  EXPECT_TRUE(Quilt().patterns.empty());
  EXPECT_TRUE(Quilt().curpats.empty());
  EXPECT_FALSE(selector->secondrow);
  EXPECT_EQ(selector->NumSelected(), 0u);

  // With divide already set, a cancelled divide makes SelectClick itself return false.
  selector->divide = true;
  selector->previews[0].selected = true;
  ScriptedAnswers::Script("DividePattern", "back");
  EXPECT_FALSE(selector->SelectClick(nullptr));
}

TEST_F(SelectorPickTest, PatternsAreCheckedForTheirUse) {
  // Each row holds one pattern and the purpose it is tapped for. It also sets whether the even-row
  // pick is under way, the line-up setting, the boxes to answer, and whether the preview must end
  // up selected.
  struct Case {
    const char* what;
    const char* purpose;
    Points points;
    bool secondrow;
    int lineup;
    std::vector<std::pair<const char*, const char*>> answers;  // box, answer
    bool selected;
    const char* shown;
  } cases[] = {
      {"path: 0.04 in wide", "PathPattern", {{0, 0}, {0.04f, 1}}, false, -1, {}, false, "Selector"},
      {"path: 10 x 0.09 in", "PathPattern", {{0, 0}, {5, 0.09f}, {10, 0}}, false, -1, {}, false, "Selector"},
      {"path: 10 x 0.1 in", "PathPattern", {{0, 0}, {5, 0.1f}, {10, 0}}, false, -1, {}, true, "Selector"},
      {"closed on even rows", "Pantograph", {{0, 0}, {5, 5}, {10, 0}, {0.04f, 0}}, true, -1,
       {{"MBClosedPantoPattern", "Continue"}}, false, "Selector"},
      {"closed on odd rows, divided", "Pantograph", {{0, 0}, {5, 5}, {10, 0}, {0.04f, 0}}, false, -1,
       {{"MBClosedPantoPattern", "Yes"}, {"DividePattern", "ok"}}, true, "Selector"},
      {"overlap of 3 in", "Pantograph", {{0, 0}, {5, 3}, {10, 0}, {3, 0}}, false, -1,
       {{"MBClosedPantoPattern", "Continue"}}, true, "Selector"},
      {"overlap of 5 in", "Pantograph", {{0, 0}, {5, 3}, {10, 0}, {5, 0}}, false, -1, {}, true, "Selector"},
      {"uneven overlap rejected", "Pantograph", {{0, 0}, {5, 3}, {10, 0}, {3, 1}}, false, -1,
       {{"MBClosedPantoPattern", "Reject"}}, false, "Selector"},
      {"uneven overlap with line-up on", "Pantograph", {{0, 0}, {5, 3}, {10, 0}, {3, 1}}, false, 1, {}, true,
       "Selector"},
      {"diagonal stroke after line-up", "Pantograph", {{0, 0}, {10, 5}}, false, 1,
       {{"MBClosedPantoPattern", "No"}}, false, "Selector"},
  };
  // The path rows show that a pattern 10 long is refused at 0.09 high and taken at 0.1 high. In
  // the overlap rows, an end 5 from the start passes without a question and an end 3 off asks but
  // can continue. An end 3 off and raised by 1 is refused unless line-up is on.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Glob::qmgr.reset(new QuiltManager);
    // The catalog is emptied, so each row's browser lists only its own p.vlp, which TapPreview(0)
    // then hits.
    std::filesystem::remove_all(kCatalog);
    Glob::app->SetInt("lineupstartendenabled", c.lineup);
    // Answers are scripted before the browser opens, because the boxes are asked during the tap.
    for (const auto& a : c.answers) ScriptedAnswers::Script(a.first, a.second);
    Open(c.purpose, {{"p.vlp", c.points}});
    selector->secondrow = c.secondrow;
    TapPreview(0);
    // Every scripted answer must have been taken, so each box listed for the row was asked.
    for (const auto& a : c.answers) EXPECT_FALSE(Unanswered(a.first)) << a.first;
    // The divided row goes on to the Pantograph screen with divide set, so its selection and
    // screen are checked differently.
    if (std::string(c.what) == "closed on odd rows, divided") {
      EXPECT_TRUE(selector->divide);
      EXPECT_EQ(Shown()->GetName(), "Pantograph");
      continue;
    }
    EXPECT_EQ(selector->previews[0].selected, c.selected);
    EXPECT_EQ(Shown()->GetName(), c.shown);
  }
}

TEST_F(SelectorPickTest, LineUpTurnsPatternsLeftToRightAndCanBeSwitchedOff) {
  Glob::app->SetInt("lineupstartendenabled", 1);
  // back.vlp runs from right to left; diag.vlp is a single rising stroke.
  Open("Pantograph", {{"back.vlp", {{10, 0}, {5, 3}, {0, 0}}}, {"diag.vlp", {{0, 0}, {10, 5}}}});
  TapPreview(0);
  PatternManagerPtr reversed = selector->GetPattern(kCatalog + "back.vlp");
  // With line-up on, tapping turns back.vlp around, so its first point lies to the left of its
  // last.
  EXPECT_LT(reversed->pointstran.front().ps.front().x, reversed->pointstran.back().ps.back().x);
  EXPECT_TRUE(selector->previews[0].selected);

  ScriptedAnswers::Script("MBClosedPantoPattern", "Yes");
  TapPreview(1);
  // Answering Yes to the closed question for the diagonal stroke switches line-up off, which is
  // stored as -1.
  EXPECT_EQ(Glob::app->ReadInt("lineupstartendenabled"), -1);
}

TEST_F(SelectorPickTest, LinePatternsNeedAStroke) {
  Glob::ifmgr->currentmode = ContourMode;
  // dot.vlp is a single point; thin.vlp is 0.01 wide and 3 tall.
  Open("LinePattern", {{"dot.vlp", {{1, 1}}}, {"thin.vlp", {{0, 0}, {0.01f, 3}}}});
  ScriptedAnswers::Script("MBClosedLinePattern", "Continue");
  TapPreview(0);
  EXPECT_FALSE(Unanswered("MBClosedLinePattern"));
  // A single point is refused even after Continue.
  EXPECT_FALSE(selector->previews[0].selected);
  // Narrow, and its ends horizontally close: the overlap question, continued.
  ScriptedAnswers::Script("MBClosedLinePattern", "Continue");
  TapPreview(1);
  EXPECT_TRUE(selector->previews[1].selected);
}

// --- blocks and computer-art patterns ---

TEST_F(SelectorPickTest, ABlockIsPlacedByTheZoomLock) {
  // The block file's square runs from (0, 0) to (4, 4): placed at P, its
  // centre is P + (2, 2).
  testsupport::WriteBlockFile("userdata/blocks/Squares/four.vlb", 4);
  // zoomlock -1 places the block at the origin and 1 places it at the View's centre. With 0, it
  // goes to (6, 6), midway between the points of the block already in the quilt.
  struct Case {
    int zoomlock;
    bool quiltholdssomething;
    bool atviewcentre;
    float x, y;  // P when not at the View's centre
  } cases[] = {{-1, false, false, 0, 0}, {1, false, true, 0, 0}, {0, true, false, 6, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zoomlock);
    Glob::qmgr.reset(new QuiltManager);
    if (c.quiltholdssomething) {
      BlockManagerPtr other(new BlockManager);
      other->AddNewPointList();
      for (auto p : {std::make_pair(4, 4), std::make_pair(8, 8)}) other->AddPoint(p.first, p.second);
      Glob::qmgr->Add(other);
    }
    Glob::app->SetInt("zoomlock", c.zoomlock);
    ASSERT_TRUE(Glob::ifmgr->ShowScreen("Selector", "Block", "Select"));
    selector->previews[0].selected = true;
    // The View as the browser left it, for the zoom-lock case.
    const float x = c.atviewcentre ? view->startx + 384 / view->dpi : c.x;
    const float y = c.atviewcentre ? view->starty + 341 / view->dpi : c.y;
    EXPECT_TRUE(selector->SelectClick(nullptr));
    Screen* tool = Shown();
    EXPECT_EQ(tool->GetName(), "QScaler");
    EXPECT_EQ(tool->GetArgs(), (std::vector<std::string>{"Block", "Move"}));
    BlockManagerPtr placed = Glob::qmgr->blocks.back();
    placed->CalcTrans(0);
    EXPECT_NEAR(placed->center.x, x + 2, 0.01);
    EXPECT_NEAR(placed->center.y, y + 2, 0.01);
  }
}

TEST_F(SelectorPickTest, ABlockIsPlacedUnderTheNeedleTheBoardReports) {
  testsupport::WriteBlockFile("userdata/blocks/Squares/four.vlb", 4);
  testsupport::SimulatedBoard board;
  // An empty Error() means the simulated board came up.
  ASSERT_EQ(board.Error(), "");
  // The motors are released, so the head can be moved by hand as the next control line does.
  Glob::micro->ReleaseMotors();
  // The head moved by hand, away from where the link started; the zoom lock
  // would otherwise take the View's centre.
  ASSERT_EQ(board.server->Control("hand 900 -400"), "");
  Glob::app->SetInt("zoomlock", 1);
  ASSERT_TRUE(Glob::ifmgr->ShowScreen("Selector", "Block", "Select"));
  selector->previews[0].selected = true;
  EXPECT_TRUE(selector->SelectClick(nullptr));
  entities::Point needle;
  Glob::micro->GetXY(&needle.x, &needle.y);
  // The needle is more than 1 unit from the origin, so a block placed at the origin would fail the
  // checks below.
  EXPECT_GT(needle.DistanceTo(entities::Point(0, 0)), 1.0f) << "the head was moved";
  BlockManagerPtr placed = Glob::qmgr->blocks.back();
  placed->CalcTrans(0);
  EXPECT_NEAR(placed->center.x, needle.x + 2, 0.01);
  EXPECT_NEAR(placed->center.y, needle.y + 2, 0.01);
  EXPECT_EQ(Shown()->GetName(), "QScaler");
}

TEST_F(SelectorPickTest, ComputerArtSamplesMakeGeneratedPatterns) {
  // The program's sample catalog, as installed.
  ASSERT_TRUE(Glob::ifmgr->ShowScreen("Selector", "Pattern", "Select"));
  // The first visit opens on the installed sample folder; substr(20) strips the 20 characters of
  // "data/effectpatterns/".
  ASSERT_EQ(selector->curpagename, "data/effectpatterns/");
  std::vector<std::string> samples;
  for (const Selector::Preview& p : selector->previews) samples.push_back(p.filename.substr(20));
  EXPECT_EQ(samples, (std::vector<std::string>{"Arc.vlp", "Baptist Fan.vlp", "Double Spiral.vlp", "Fancy Star.vlp",
                                               "Pointy Spiral.vlp", "Polyline.vlp", "Rays.vlp", "Spiral.vlp",
                                               "Spirograph.vlp", "Warped Mesh.vlp"}));
  // Every sample must load through GetPattern.
  for (const Selector::Preview& p : selector->previews) EXPECT_TRUE(selector->GetPattern(p.filename)) << p.filename;

  // An 8 x 4 rectangle centred on the origin and offset to (20, 30), present in the quilt when
  // Rays is picked.
  BlockManagerPtr block(new BlockManager);
  block->AddNewPointList();
  for (auto p : {std::make_pair(-4, -2), std::make_pair(4, -2), std::make_pair(4, 2), std::make_pair(-4, 2),
                 std::make_pair(-4, -2)})
    block->AddPoint(p.first, p.second);
  block->SetOffset(20, 30, false);
  Glob::qmgr->Add(block);

  ASSERT_TRUE(Glob::ifmgr->ShowScreen("Selector", "Pattern", "Select"));
  ASSERT_EQ(selector->curpagename, "data/effectpatterns/");
  SelectFile("data/effectpatterns/Rays.vlp");
  ScriptedAnswers::Script("EffectRays", "");
  EXPECT_TRUE(selector->SelectClick(nullptr));
  EXPECT_FALSE(Unanswered("EffectRays"));
  PatternManagerPtr rays = Glob::qmgr->patterns.at(0);
  // The generated pattern records its effect name and parameters: 20 lines of type Full, at scale
  // 3, placed at the block's offset (20, 30).
  EXPECT_EQ(rays->effecttype, "Rays");
  EXPECT_EQ(rays->effectparams["lines"].GetInt(), 20);
  EXPECT_EQ(rays->effectparams["type"].GetStr(), "Full");
  EXPECT_FLOAT_EQ(rays->scale, 3.0f);
  EXPECT_FLOAT_EQ(rays->offset.x, 20);
  EXPECT_FLOAT_EQ(rays->offset.y, 30);
  Screen* tool = Shown();
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(tool->GetName(), "QScaler");
  EXPECT_EQ(tool->GetArgs(), std::vector<std::string>{"Pattern"});

  // A fresh quilt with no block. Arc then gets three control points, from (-4, -4) through (0, 2)
  // to (4, -4).
  Glob::qmgr.reset(new QuiltManager);
  ASSERT_TRUE(Glob::ifmgr->ShowScreen("Selector", "Pattern", "Select"));
  SelectFile("data/effectpatterns/Arc.vlp");
  ScriptedAnswers::Script("EffectArc", "");
  EXPECT_TRUE(selector->SelectClick(nullptr));
  PatternManagerPtr arc = Glob::qmgr->patterns.at(0);
  EXPECT_EQ(arc->effecttype, "Arc3Point");
  ASSERT_EQ(arc->epoints.size(), 1u);
  const std::vector<entities::Point> expected = {{-4, -4}, {0, 2}, {4, -4}};
  ASSERT_EQ(arc->epoints[0].ps.size(), 3u);
  for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(arc->epoints[0].ps[i] == expected[i]) << i;
}

}  // namespace
