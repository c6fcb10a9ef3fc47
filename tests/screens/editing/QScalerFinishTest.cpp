/*
 * Drives the modify screen's finish button and checks where it leads and what it leaves behind.
 * QScalerFinishRoutes registers the follow-up screens as PlaceholderScreen, so Shown() and
 * Placeholder() can report the next screen and the arguments it got. QScalerClip lays a 4-in line
 * half over a 2-in block and a second line wholly outside it, then enters through the
 * Block/Move/ClipBlock route with a blocktype text key. Its Finish scripts both possible answers
 * before FinishedClick and drains them afterwards, so no answer leaks into the next case. LengthOf
 * measures what is left after the clip.
 */
#include <gtest/gtest.h>

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/linestring.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>

#include <string>
#include <vector>

#include "QScalerFixture.h"
#include "gui/widgets/SettingsWidget.h"
#include "support/StandInScreen.h"

namespace {

namespace bg = boost::geometry;
using gui::widgets::ScriptedAnswers;
using qscalertest::Args;
using quilttest::LinePattern;
// Context keys stored with Setl and text keys stored with Set, in the shapes that Open's keys and
// texts parameters take.
typedef std::vector<std::pair<std::string, long>> Numbers;
typedef std::vector<std::pair<std::string, std::string>> Texts;

// Refreshes the transformed lists with CalcTrans(0) and then sums every list. A clip that splits a
// pattern into pieces is therefore counted whole; for example, the 4-in line with half cut off
// gives 2.
float LengthOf(PointManager& pm) {
  pm.CalcTrans(0);
  float length = 0;
  for (PointList& list : pm.pointstran) length += list.Length();
  return length;
}

// --- finishing routes ---

// The screens a finish leads to stand in as placeholders, built or not.
class QScalerFinishRoutes : public qscalertest::QScalerFixture {
 protected:
  // Runs before each test. The two QEditMain* screens are registered as Window screens with the
  // third argument true, like QEditMain in the fixture; the other screens take the defaults.
  void SetUp() override {
    QScalerFixture::SetUp();
    for (const char* name : {"PathPattern", "FanPattern", "Selector", "PicturePattern", "SplitPattern", "AddBlock",
                             "Repeat"})
      testsupport::StandInScreen(name);
    for (const char* name : {"QEditMainPattern", "QEditMainBlock"})
      testsupport::StandInScreen(name, Screen::Window, true);
  }
};

// Each row enters from `from` with its arguments and keys, finishes, and checks the screen shown
// and the arguments that screen got. A row with an answer scripts the add-another-block question;
// that answer must be consumed, which proves the question was asked.
TEST_F(QScalerFinishRoutes, ArgumentsContextAndPreviousScreenChooseTheNextScreen) {
  const struct {
    Args args;
    std::string from;
    Texts texts;
    Numbers numbers;
    std::string answer;  // to "Do you want to add another block pattern?"
    std::string shown;
    Args shownargs;
  } cases[] = {
      {{"Pattern", "Move", "Pantograph"}, "PathPattern", {{"blocktype", "clipping"}}, {}, "", "PathPattern", {}},
      {{"Pattern"}, "FanPattern", {}, {}, "", "FanPattern", {}},
      {{"Pattern", "Move", "Pantograph"}, "QSelect", {{"blocktype", "clipping"}}, {}, "", "Selector",
       {"Pattern", "Pantograph"}},
      {{"Pattern", "Move", "Pattern"}, "QSelect", {}, {}, "", "Selector", {"Pattern", "Select"}},
      {{"Pattern", "Move", "Block"}, "QSelect", {}, {}, "", "QEditMainBlock", {}},
      {{"Pattern", "Move", "PicturePattern"}, "QSelect", {}, {}, "", "PicturePattern", {}},
      {{"Pattern", "Move", "Other"}, "QSelect", {}, {}, "", "QEditMainPattern", {}},
      {{"Block", "Move", "ClipBlock"}, "QSelect", {}, {}, "", "QEditMainBlock", {}},
      {{"Pattern", "Split"}, "QSelect", {}, {}, "", "SplitPattern", {}},
      {{"Pattern"}, "QSelect", {}, {}, "", "QEditMainPattern", {}},
      {{"Block"}, "QSelect", {}, {}, "", "QEditMainBlock", {}},
      {{"Pattern"}, "QSelect", {{"addblockpattern", "1"}}, {}, "Yes", "AddBlock", {"Pattern"}},
      {{"Pattern"}, "QSelect", {{"addblockpattern", "1"}}, {}, "No", "QEditMainPattern", {}},
      {{"Pattern"}, "QSelect", {{"addblockpattern", "1"}}, {}, "Don't ask", "QEditMainPattern", {}},
      {{"Pattern"}, "QSelect", {{"addblockpattern", "1"}}, {{"flipx1", 1}, {"repeatmodify", 1}}, "", "Repeat",
       {"Pattern"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown + " from " + c.from);
    // The quilt is reset for each row, so items from earlier rows cannot change the selection. One
    // pattern and one 4-in block give both Pattern and Block modes something current.
    quilt().Init();
    AddPattern({0, 0});
    AddBlock({0, 0}, 4);
    // -1 keeps the question enabled so that addblockpattern rows reach it. The last check expects
    // only the "Don't ask" row to turn it into 1.
    Glob::app->SetInt("anotherblockpatterndisabled", -1);
    ASSERT_TRUE(Open(c.args, c.numbers, c.texts, false, c.from));
    if (!c.answer.empty()) ScriptedAnswers::Script("MBAnotherBlockPattern", c.answer);
    scaler->FinishedClick(nullptr);
    ASSERT_EQ(Shown(), c.shown);
    PlaceholderScreen* next = Placeholder(c.shown);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->GetArgs(), c.shownargs);
    std::string left;
    // Take returns false once nothing is queued. An answer still waiting would mean the question
    // was never asked; rows without an answer queue nothing.
    EXPECT_FALSE(ScriptedAnswers::Take("MBAnotherBlockPattern", &left)) << "question not asked";
    EXPECT_EQ(Glob::app->ReadInt("anotherblockpatterndisabled"), c.answer == "Don't ask" ? 1 : -1);
  }
}

// With the prompt already stored as disabled (1), an addblockpattern visit goes straight to the
// pattern hub. No answer is scripted here.
TEST_F(QScalerFinishRoutes, AnAddedBlockPatternIsNotQuestionedOnceDisabled) {
  AddPattern({0, 0});
  Glob::app->SetInt("anotherblockpatterndisabled", 1);
  ASSERT_TRUE(Open({"Pattern"}, {}, {{"addblockpattern", "1"}}));
  scaler->FinishedClick(nullptr);
  EXPECT_EQ(Shown(), "QEditMainPattern");
}

// Entered from a repeat with both mirror keys, the pattern arrives mirrored. Finishing goes back
// to Repeat and mirrors the pattern back. All three keys read -1, both in the current context and
// in the context Repeat was shown with.
TEST_F(QScalerFinishRoutes, BackToTheRepeatUndoesTheEntryMirrorAndDropsTheKeys) {
  PatternManagerPtr p = AddPattern({0, 0});
  ASSERT_TRUE(Open({"Pattern"}, {{"flipx1", 1}, {"flipy1", 1}, {"repeatmodify", 1}}));
  EXPECT_TRUE(p->flipx && p->flipy);
  scaler->FinishedClick(nullptr);
  EXPECT_EQ(Shown(), "Repeat");
  EXPECT_FALSE(p->flipx || p->flipy);
  for (const char* key : {"flipx1", "flipy1", "repeatmodify"}) EXPECT_EQ(Glob::ifmgr->GetAlll(key), -1) << key;
  const InterfaceManager::Context& seen = Placeholder("Repeat")->GetShownContext();
  EXPECT_EQ(seen.Getl("repeatmodify"), -1);
}

// The two current patterns are grouped on entry. Finishing a pattern modify leaves the two visible
// patterns and none current, while the block selection survives.
TEST_F(QScalerFinishRoutes, APatternModifyLeavesNoPatternCurrentABlockModifyKeepsTheBlock) {
  PatternManagerPtr p = AddPattern({0, 0}), q = AddPattern({3, 0});
  BlockManagerPtr b = AddBlock({0, 0}, 4);
  quilt().curpats = {p, q};
  ASSERT_TRUE(Open({"Pattern"}));
  scaler->FinishedClick(nullptr);
  EXPECT_EQ(Shown(), "QEditMainPattern");
  EXPECT_TRUE(quilt().curpats.empty());
  EXPECT_EQ(quilt().patterns.size(), 2u) << "the group is dissolved";
  EXPECT_TRUE(p->isvisible && q->isvisible);
  EXPECT_EQ(quilt().curblocks, std::vector<BlockManagerPtr>({b}));
}

// --- clipping ---

// A straight pattern of 4 in, half of it over a 2-in clipping block, and a
// second one of 4 in that lies wholly outside.
class QScalerClip : public qscalertest::QScalerFixture {
 protected:
  void SetUp() override {
    QScalerFixture::SetUp();
    // The confirmation answers by script without clipping again under
    // settings of its own.
    testsupport::StandInScreen("ClippingConfirm", Screen::Modal);
    Lay();
  }
  // Rebuilds the quilt from nothing, so each case starts with both lines unclipped and a fresh
  // block at (1,0).
  void Lay() {
    quilt().Init();
    half = LinePattern({-2, 0}, {2, 0});
    outside = LinePattern({-2, 10}, {2, 10});
    quilt().Add(half);
    quilt().Add(outside);
    block = AddBlock({1, 0}, 2);
    // The finish must leave this stored value as it was; the table test checks it at the end of
    // every case.
    Glob::app->SetStr("pattern.clippingtransitiontype", "Jumpstitch");
    // 1 keeps the loss question off, so only the tests that set -1 see it.
    Glob::app->SetInt("clipoffpromptdisabled", 1);
  }
  // Shows QEditMain first, then sets the selection, then opens through the ClipBlock route with
  // the given blocktype as a text key.
  void Enter(const std::string& blocktype, const std::vector<PatternManagerPtr>& patterns) {
    // Leaving an earlier visit puts its own entry selection back.
    Glob::ifmgr->ShowScreen("QEditMain");
    quilt().curpats = patterns;
    quilt().curblocks = {block};
    ASSERT_TRUE(Open({"Block", "Move", "ClipBlock"}, {}, {{"blocktype", blocktype}}));
  }
  // Finishes with the confirmation answered `confirm`; true when the loss
  // question was asked (answered `question`).
  bool Finish(const std::string& confirm, const std::string& question = "Continue") {
    // Both answers are queued before the click because the screen may ask either one.
    // ClippingConfirm is drained whatever happens, and the loss answer's absence afterwards shows
    // that it was taken.
    ScriptedAnswers::Script("MBClipBlockClipSize", question);
    ScriptedAnswers::Script("ClippingConfirm", confirm);
    scaler->FinishedClick(nullptr);
    std::string left;
    ScriptedAnswers::Take("ClippingConfirm", &left);
    return !ScriptedAnswers::Take("MBClipBlockClipSize", &left);
  }

  PatternManagerPtr half, outside;
  BlockManagerPtr block;
};

// With clipping, accepting cuts `half` to 2 in and removes `outside`, leaving 1 pattern; nosewzone
// also clips but keeps both. An empty confirm answer leaves QScaler on show with the entry
// selection recorded. Every case must end with clipToBlock empty, no quilt clipblock and
// Jumpstitch restored.
TEST_F(QScalerClip, OutcomesOfTheConfirmation) {
  const struct {
    std::string blocktype, confirm;
    bool clipped;
    size_t patternsleft;
    std::string shown;
  } cases[] = {
      {"clipping", "accepted", true, 1, "QEditMainBlock"},  {"clipping", "declined", false, 2, "QEditMainBlock"},
      {"clipping", "", false, 2, "QScaler"},                {"nosewzone", "accepted", true, 2, "QEditMainBlock"},
      {"nosewzone", "declined", false, 2, "QEditMainBlock"}, {"nosewzone", "", false, 2, "QScaler"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.blocktype + " / '" + c.confirm + "'");
    Lay();
    Enter(c.blocktype, {half, outside});
    Finish(c.confirm);
    EXPECT_EQ(Shown(), c.shown);
    EXPECT_EQ(quilt().patterns.size(), c.patternsleft);
    EXPECT_NEAR(LengthOf(*half), c.clipped ? 2.0f : 4.0f, 0.01f);
    EXPECT_TRUE(half->clipToBlock.empty());
    EXPECT_FALSE(half->pointstran.empty());
    if (c.clipped) {
      // After a clip, `half` keeps a single point list.
      EXPECT_EQ(half->points.size(), 1u);
    }
    if (c.shown == "QScaler") {
      EXPECT_EQ(scaler->initialcurpatinames, std::vector<std::string>({half->iname, outside->iname}));
    }
    // The block's nosewzone flag is set exactly when the entry blocktype was nosewzone.
    EXPECT_EQ(block->nosewzone, c.blocktype == "nosewzone");
    EXPECT_FALSE(quilt().clipblock);
    EXPECT_EQ(Glob::app->ReadStr("pattern.clippingtransitiontype", ""), "Jumpstitch");
  }
}

// With the question on and a limit of 10, losing half the pattern (50%) goes over the limit, so
// the question is asked. Cancel keeps the screen on show with the pattern whole and its entry
// selection recorded.
TEST_F(QScalerClip, CancelAtTheLossQuestionStaysUnclippedOnTheScreen) {
  Glob::app->SetInt("clipoffpromptdisabled", -1);
  for (const std::string blocktype : {"clipping", "nosewzone"}) {
    SCOPED_TRACE(blocktype);
    Enter(blocktype, {half});
    // The limit is written both to the store and to the settings switch.
    Glob::app->SetFloat("clipping.patternlosspercent", 10);
    scaler->config2sw->SetVal(10.0f, true, true);
    EXPECT_TRUE(Finish("accepted", "Cancel"));
    EXPECT_EQ(Shown(), "QScaler");
    EXPECT_EQ(scaler->initialcurpatinames, std::vector<std::string>({half->iname}));
    EXPECT_NEAR(LengthOf(*half), 4.0f, 1e-4f);
    EXPECT_TRUE(half->clipToBlock.empty());
    // Empties the queue before the next blocktype starts.
    ScriptedAnswers::Clear();
  }
}

TEST_F(QScalerClip, TheLossLimitDecidesWhetherToAsk) {
  Glob::app->SetInt("clipoffpromptdisabled", -1);
  // Half of the pattern is cut away: exactly at a limit of 50 nothing is asked.
  const struct {
    float limit;
    bool asks;
  } cases[] = {{0, true}, {45, true}, {50, false}, {100, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.limit);
    Enter("clipping", {half});
    // The limit is taken from the settings switch. The assert checks that the switch holds the
    // value unchanged.
    scaler->config2sw->SetVal(c.limit, true, true);
    ASSERT_EQ(scaler->config2sw->GetValFloat(), c.limit);
    // Stdout is captured so the warning text can be checked when the question is asked.
    testing::internal::CaptureStdout();
    EXPECT_EQ(Finish("declined"), c.asks);
    const std::string log = testing::internal::GetCapturedStdout();
    if (c.asks) {
      EXPECT_NE(log.find("More than 50% of the selected patterns is being"), std::string::npos);
    }
  }
}

// "Don't ask" stores 1, the settings switch reads Disabled, and the clip still goes ahead, leaving
// 2 in.
TEST_F(QScalerClip, DontAskDisablesTheQuestionAndGoesOn) {
  Glob::app->SetInt("clipoffpromptdisabled", -1);
  Enter("clipping", {half});
  scaler->config2sw->SetVal(0.0f, true, true);
  EXPECT_TRUE(Finish("accepted", "Don't ask"));
  EXPECT_EQ(Shown(), "QEditMainBlock");
  EXPECT_EQ(Glob::app->ReadInt("clipoffpromptdisabled"), 1);
  EXPECT_EQ(scaler->config1sw->GetValString(), "Disabled");
  EXPECT_NEAR(LengthOf(*half), 2.0f, 0.01f);
}

TEST_F(QScalerClip, ANoSewZoneKeepsWhatLiesOutsideIt) {
  // Crosses the zone and runs on beyond the quilt's other items.
  PatternManagerPtr across = LinePattern({-6, 0}, {6, 0});
  quilt().Add(across);
  // `across` is 12 in long (from -6 to 6). The zone removes the 2 in inside the block, leaving 10
  // in as two pieces, one on each side.
  Enter("nosewzone", {across});
  Finish("accepted");
  // The crossings are found to within the clip's 0.025-in sampling.
  EXPECT_NEAR(LengthOf(*across), 10.0f, 0.05f);
  EXPECT_EQ(across->pointstran.size(), 2u);
}

// Without a current block, or with one that has no outline, there is
// nothing to clip to: the patterns stay as they were.
TEST_F(QScalerClip, NoCurrentBlockLeavesThePatternsUnclipped) {
  // The true pass empties the block list; the false pass puts in a default-constructed
  // BlockManager. Both must log the same reason, and the loss question is not asked.
  for (bool empty : {true, false}) {
    Enter("clipping", {half});
    if (empty)
      quilt().curblocks.clear();
    else
      quilt().curblocks = {BlockManagerPtr(new BlockManager)};
    testing::internal::CaptureStdout();
    EXPECT_FALSE(Finish("accepted"));
    EXPECT_NE(testing::internal::GetCapturedStdout().find("No current block with an outline"), std::string::npos);
    EXPECT_NEAR(LengthOf(*half), 4.0f, 1e-4f);
    EXPECT_TRUE(half->clipToBlock.empty());
    ScriptedAnswers::Clear();
  }
}

// Checks the clip against Boost.Geometry's intersection of the same zigzag and diamond. The total
// length must agree within 0.01, with one point list for each piece of the intersection.
TEST_F(QScalerClip, ClippedLengthsAgreeWithBoostGeometry) {
  typedef bg::model::d2::point_xy<double> BPoint;
  // A zigzag over a diamond-shaped block.
  std::vector<entities::Point> zigzag;
  // 13 points spaced 0.5 in apart on x from -3 to 3, with y switching between -1.3 and 1.7; for
  // example, i=1 gives (-2.5, 1.7).
  for (int i = 0; i <= 12; ++i) zigzag.push_back(entities::Point(-3 + i * 0.5f, (i % 2) ? 1.7f : -1.3f));
  PatternManagerPtr zig = quilttest::Outline<PatternManager>(zigzag);
  quilt().Add(zig);
  const std::vector<entities::Point> diamond = {{0, -2.5f}, {2.5f, 0}, {0, 2.5f}, {-2.5f, 0}, {0, -2.5f}};
  // The block is outlined by the diamond shifted by (0.3, 0.1), and the Boost polygon below adds
  // the same shift to each corner.
  block = quilttest::Outline<BlockManager>(diamond, entities::Point(0.3f, 0.1f));
  quilt().Add(block);
  Glob::app->SetStr("pattern.clippingtransitiontype", "None");
  Enter("clipping", {zig});
  Finish("accepted");

  bg::model::linestring<BPoint> line;
  for (const entities::Point& p : zigzag) line.push_back(BPoint(p.x, p.y));
  bg::model::polygon<BPoint> poly;
  for (const entities::Point& p : diamond) poly.outer().push_back(BPoint(p.x + 0.3, p.y + 0.1));
  // The corners are listed anticlockwise; correct reorders and closes the ring to suit the polygon
  // model's default clockwise orientation.
  bg::correct(poly);
  bg::model::multi_linestring<bg::model::linestring<BPoint>> inside;
  bg::intersection(line, poly, inside);
  EXPECT_NEAR(LengthOf(*zig), bg::length(inside), 0.01);
  EXPECT_EQ(zig->pointstran.size(), inside.size());
}

}  // namespace
