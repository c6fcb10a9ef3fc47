/*
 * Covers entry to the modify screen and what it shows: refused arguments, grouping of several
 * patterns, block mode, mirror keys and fitting. It then covers the read-out labels, the mode
 * buttons, flips and undo, the selector and generator buttons, and the clip settings page. Most
 * tests open through the fixture's Open, which starts from QSelect and sets noautofit unless a fit
 * is asked for. Texts and visibility are read by child widget name. Stdout is captured wherever
 * the screen reports through log lines.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "QScalerFixture.h"
#include "gui/widgets/SettingsWidget.h"

namespace {

using gui::widgets::ScriptedAnswers;
using qscalertest::Args;

class QScalerEntry : public qscalertest::QScalerFixture {};

// Each refused entry logs its reason after "QScaler::OnShow() ", goes back to QSelect and leaves
// the current pattern names unchanged. No arguments, and a first argument other than Pattern or
// Block, both log the same message.
TEST_F(QScalerEntry, RefusedEntriesLogWhyAndGoBack) {
  const struct {
    Args args;
    bool withpattern, withblock;
    const char* log;
  } cases[] = {
      {{}, true, true, "Expecting at least 1 argument that should be Pattern or Block"},
      {{"Quilt"}, true, true, "Expecting at least 1 argument that should be Pattern or Block"},
      {{"Block"}, true, false, "Tried Block mode but there are no curblocks"},
      {{"Pattern"}, false, true, "Tried Pattern mode but there are no curpats"},
  };
  for (const auto& c : cases) {
    quilt().Init();
    if (c.withpattern) AddPattern({0, 0});
    if (c.withblock) AddBlock({5, 5});
    // Snapshot taken before the entry attempt, so the check can show the selection was left alone.
    const std::vector<std::string> before = quilt().GetCurrentPatternINames();
    testing::internal::CaptureStdout();
    EXPECT_FALSE(Open(c.args));
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find(std::string("QScaler::OnShow() ") + c.log), std::string::npos) << c.log;
    EXPECT_EQ(Shown(), "QSelect");
    EXPECT_EQ(quilt().GetCurrentPatternINames(), before);
  }
}

// Three current patterns become one current group holding three point lists, so the quilt holds
// four patterns: the three plus the group. The block stays current, and the entry sets Move mode
// and PatternEditMode.
TEST_F(QScalerEntry, SeveralPatternsBecomeOneGroupAndTheBlocksStay) {
  PatternManagerPtr a = AddPattern({0, 0}), b = AddPattern({4, 0}), c = AddPattern({8, 0});
  BlockManagerPtr block = AddBlock({4, 6});
  quilt().curpats = {a, b, c};
  ASSERT_TRUE(Open({"Pattern"}));
  ASSERT_EQ(quilt().curpats.size(), 1u);
  EXPECT_EQ(quilt().patterns.size(), 4u);
  EXPECT_EQ(quilt().curpats[0]->pointstran.size(), 3u);
  EXPECT_EQ(quilt().curblocks, std::vector<BlockManagerPtr>({block}));
  EXPECT_EQ(Text("title.label"), "Modify Pattern");
  EXPECT_EQ(scaler->scalermode, QScaler::Move);
  EXPECT_EQ(Glob::ifmgr->currentmode, PatternEditMode);
}

// Block mode empties curpats and edits the block alone. Without a blocktype key, the clip settings
// button stays hidden.
TEST_F(QScalerEntry, BlockTypeEditsTheBlockAlone) {
  AddPattern({0, 0});
  BlockManagerPtr block = AddBlock({4, 6});
  ASSERT_TRUE(Open({"Block"}));
  EXPECT_TRUE(quilt().curpats.empty());
  EXPECT_EQ(QScaler::EditedItem(), block.get());
  EXPECT_EQ(Text("title.label"), "Modify Block");
  EXPECT_EQ(scaler->subscreen, "Block");
  EXPECT_FALSE(Visible("config.but"));
}

// The mirror keys toggle rather than set. A second entry with only flipx1 flips x back and leaves
// y flipped.
TEST_F(QScalerEntry, MirrorKeysFlipTheFirstPatternOnEveryEntry) {
  PatternManagerPtr p = AddPattern({0, 0});
  ASSERT_TRUE(Open({"Pattern"}, {{"flipx1", 1}, {"flipy1", 1}}));
  EXPECT_TRUE(p->flipx);
  EXPECT_TRUE(p->flipy);
  ASSERT_TRUE(Open({"Pattern"}, {{"flipx1", 1}}));
  EXPECT_FALSE(p->flipx);
  EXPECT_TRUE(p->flipy);
}

// noautofit is set in two contexts, and the entry goes through ShowScreen directly instead of
// Open. It must remove the key from both contexts (GetAlll reads -1) and log no failed fit.
TEST_F(QScalerEntry, NoAutoFitIsRemovedFromEveryContext) {
  AddPattern({0, 0});
  for (const char* screen : {"QEditAdd", "QSelect"}) {
    Glob::ifmgr->ShowScreen(screen);
    Glob::ifmgr->curContext->Setl("noautofit", 1);
  }
  testing::internal::CaptureStdout();
  Glob::ifmgr->ShowScreen("QScaler", "Pattern");
  EXPECT_EQ(testing::internal::GetCapturedStdout().find("UNSUCCESSFUL FITTING"), std::string::npos);
  EXPECT_EQ(Shown(), "QScaler");
  EXPECT_EQ(Glob::ifmgr->GetAlll("noautofit"), -1);
}

// A 1-in pattern added for a 6-in block at (10,10) is fitted into it. Its width grows past 4 in
// and its x range stays within 7..13, with 0.01 slack.
TEST_F(QScalerEntry, APatternAddedForABlockIsFittedIntoIt) {
  BlockManagerPtr block = AddBlock({10, 10}, 6);
  PatternManagerPtr p = AddPattern({0, 0}, 1);
  quilt().curblocks = {block};
  testing::internal::CaptureStdout();
  ASSERT_TRUE(Open({"Pattern"}, {}, {{"addblockpattern", "1"}}, true));
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_EQ(log.find("UNSUCCESSFUL FITTING"), std::string::npos);
  p->CalcTrans(0);
  EXPECT_GT(p->width, 4.0f);
  EXPECT_GE(p->minx, 7 - 0.01f);
  EXPECT_LE(p->maxx, 13 + 0.01f);
  EXPECT_TRUE(Visible("config.but"));
}

// A fit is asked for, but no block is made current for the entry, so the failed fit is flashed.
TEST_F(QScalerEntry, WithoutAnEntryBlockTheFitIsReportedUnsuccessful) {
  AddPattern({0, 0});
  testing::internal::CaptureStdout();
  ASSERT_TRUE(Open({"Pattern"}, {}, {}, true));
  EXPECT_NE(testing::internal::GetCapturedStdout().find("View::FlashMessage(UNSUCCESSFUL FITTING"),
            std::string::npos);
}

// The select and generator buttons exclude each other, depending on effecttype. Entered from a
// repeat, the select and start/end buttons are both hidden.
TEST_F(QScalerEntry, SelectAndGeneratorButtonsAreNeverBothVisible) {
  PatternManagerPtr p = AddPattern({0, 0});
  ASSERT_TRUE(Open({"Pattern"}));
  EXPECT_TRUE(Visible("switch.but"));
  EXPECT_FALSE(Visible("effect.but"));
  p->effecttype = "Star";
  ASSERT_TRUE(Open({"Pattern"}));
  EXPECT_FALSE(Visible("switch.but"));
  EXPECT_TRUE(Visible("effect.but"));
  p->effecttype.clear();
  ASSERT_TRUE(Open({"Pattern"}, {{"repeatmodify", 1}}));
  EXPECT_FALSE(Visible("switch.but"));
  EXPECT_FALSE(Visible("startend.but"));
}

// Going back to QEditMain restores the entry's two-pattern selection and the clip block, turns
// refpoint off and sets seqmgr's curdistance to 0.
TEST_F(QScalerEntry, LeavingRestoresTheEntrySelectionOfAClipBlockAndStopsSewing) {
  PatternManagerPtr a = AddPattern({0, 0}), b = AddPattern({4, 0});
  BlockManagerPtr block = AddBlock({2, 0}, 8);
  quilt().curpats = {a, b};
  quilt().refpoint = true;
  quilt().seqmgr->curdistance = 5;
  ASSERT_TRUE(Open({"Pattern"}, {}, {{"blocktype", "clipping"}}));
  Glob::ifmgr->ShowScreen("QEditMain");
  EXPECT_EQ(quilt().GetCurrentPatternINames(), std::vector<std::string>({a->iname, b->iname}));
  EXPECT_EQ(quilt().curblocks, std::vector<BlockManagerPtr>({block}));
  EXPECT_FALSE(quilt().refpoint);
  EXPECT_EQ(quilt().seqmgr->curdistance, 0);
}

// --- read-outs ---

class QScalerReadouts : public qscalertest::QScalerFixture {};

// Formats one value into a 64-char buffer; snprintf cuts anything longer to fit.
std::string Printf(const char* format, double value) {
  char text[64];
  snprintf(text, sizeof text, format, value);
  return text;
}

// Inches show one decimal unless more are needed (1.125 keeps three). units 1 switches to
// centimetres, with one decimal of width × 2.54; for example, 10 gives 25.4cm. units stays 1 for
// the final height check.
TEST_F(QScalerReadouts, SizesInInchesAndCentimetres) {
  const struct {
    float width;
    int units;
    std::string text;
  } cases[] = {
      {12.5f, -1, "Width: 12.5\""},
      {3.0f, -1, "Width: 3.0\""},
      {1234.5f, -1, "Width: 1234.5\""},
      {1.125f, -1, "Width: 1.125\""},
      {10.0f, 1, "Width: " + Printf("%.1f", 10.0f * 2.54f) + "cm"},
      {0.3f, 1, "Width: " + Printf("%.1f", 0.3f * 2.54f) + "cm"},
  };
  PatternManagerPtr p = AddPattern({0, 0}, 1);
  ASSERT_TRUE(Open({"Pattern"}));
  for (const auto& c : cases) {
    Glob::app->SetInt("units", c.units);
    // The pattern is 1 in on each side, so scalex is the width in inches.
    p->scalex = c.width;
    p->tainted = true;
    p->CalcTrans(0);
    scaler->UpdateLabels();
    EXPECT_EQ(Text("width.but"), c.text) << c.width;
  }
  EXPECT_EQ(Text("height.but"), Printf("Height: %.1fcm", double(1.0f * 2.54f)));
}

// A rotation of π/2 reads 270.0, that is 2π minus the angle in degrees. A scale of 0.5 reads "
// 50%", padded to three places.
TEST_F(QScalerReadouts, RotationAndScale) {
  PatternManagerPtr p = AddPattern({0, 0});
  ASSERT_TRUE(Open({"Pattern"}));
  EXPECT_EQ(Text("rotation.but"), "Rotation: 0.0\xb0");
  EXPECT_EQ(Text("scale.but"), "Scale: 100%");
  p->rotation = float(M_PI / 2);
  p->scale = 0.5f;
  ASSERT_TRUE(Open({"Pattern"}));
  EXPECT_EQ(Text("rotation.but"), Printf("Rotation: %.1f\xb0", std::fabs((2 * M_PI - M_PI / 2) * 180 / M_PI)));
  EXPECT_EQ(Text("rotation.but"), "Rotation: 270.0\xb0");
  EXPECT_EQ(Text("scale.but"), "Scale:  50%");
}

// Each case that is too small must also flash LIMIT REACHED, and no other case may flash it.
// Scales equal inches here because the pattern is 1 in.
TEST_F(QScalerReadouts, TooSmallBelowATenthOfAnInchSquare) {
  PatternManagerPtr p = AddPattern({0, 0}, 1);
  ASSERT_TRUE(Open({"Pattern"}));
  const struct {
    float sx, sy;
    bool toosmall;
  } cases[] = {{0.1f, 0.1f, true}, {0.12f, 0.11f, false}, {1, 0.0005f, true}, {2, 2, false}};
  for (const auto& c : cases) {
    p->scalex = c.sx;
    p->scaley = c.sy;
    p->tainted = true;
    testing::internal::CaptureStdout();
    EXPECT_EQ(scaler->ObjectTooSmall(), c.toosmall) << c.sx << " x " << c.sy;
    const bool flashed = testing::internal::GetCapturedStdout().find("LIMIT REACHED") != std::string::npos;
    EXPECT_EQ(flashed, c.toosmall);
  }
}

// --- modes, flips, undo, update ---

class QScalerModes : public qscalertest::QScalerFixture {};

// Width offers plus/minus and the aux keypad. With the pattern rotated 10°, Height offers
// plus/minus without the keypad. Rotation offers the keypad and no plus/minus. Stretch starts at
// Stretch1 with an anchor instruction and hides flips. Move shows the snap tools with snap on, but
// no needle button.
TEST_F(QScalerModes, EachModeButtonOffersItsTools) {
  PatternManagerPtr p = AddPattern({0, 0});
  ASSERT_TRUE(Open({"Pattern"}));
  scaler->WidthClick(nullptr);
  EXPECT_EQ(scaler->scalermode, QScaler::Width);
  EXPECT_TRUE(scaler->showplusminus && scaler->showauxkeypad);
  p->rotation = float(10 * M_PI / 180);
  scaler->HeightClick(nullptr);
  EXPECT_TRUE(scaler->showplusminus);
  EXPECT_FALSE(scaler->showauxkeypad);
  scaler->RotationClick(nullptr);
  EXPECT_TRUE(scaler->showrotation && scaler->showauxkeypad && !scaler->showplusminus);
  scaler->StretchClick(nullptr);
  EXPECT_EQ(scaler->scalermode, QScaler::Stretch1);
  EXPECT_TRUE(Visible("instruction.label"));
  EXPECT_EQ(Text("instruction.label"), "Touch the anchor point of the pattern.");
  EXPECT_FALSE(Visible("flipx.but"));
  scaler->MoveClick(nullptr);
  EXPECT_TRUE(scaler->showallmoves && scaler->showsnapbut && scaler->snapon);
  EXPECT_FALSE(scaler->showneedlebut);
  EXPECT_TRUE(Visible("flipx.but"));
}

// A flip keeps Move mode and pushes exactly one undo step, shown as Undo(1).
TEST_F(QScalerModes, AFlipKeepsTheModeAndPushesOneUndoStep) {
  PatternManagerPtr p = AddPattern({0, 0});
  ASSERT_TRUE(Open({"Pattern"}));
  scaler->FlipXClick(nullptr);
  EXPECT_EQ(scaler->scalermode, QScaler::Move);
  EXPECT_TRUE(p->flipx);
  EXPECT_EQ(quilt().mpmstackpos, 1u);
  EXPECT_EQ(Text("undo.but"), "Undo(1)");
  EXPECT_TRUE(Visible("undo.but"));
}

// Undo with an empty stack changes nothing, keeps the undo button hidden and leaves no mode
// chosen.
TEST_F(QScalerModes, UndoWithNothingPushedChangesNothing) {
  PatternManagerPtr p = AddPattern({1, 2});
  ASSERT_TRUE(Open({"Pattern"}));
  scaler->UndoClick(nullptr);
  EXPECT_EQ(quilt().patterns, std::vector<PatternManagerPtr>({p}));
  EXPECT_EQ(p->offset, entities::Point(1, 2));
  EXPECT_FALSE(Visible("undo.but"));
  EXPECT_EQ(scaler->scalermode, QScaler::None);
}

// Writes the quilt at entry, then flips x, flips y and updates, which resets the rotation to 0.
// Three undos must give a file identical byte for byte to the entry one. The read-out then returns
// to (2π − 0.7)·180/π ≈ 319.9, which rounds to 320.0.
TEST_F(QScalerModes, FlipsAndUpdateUndoneGiveTheQuiltFileOfTheEntry) {
  PatternManagerPtr p = AddPattern({3, 1});
  p->rotation = 0.7f;
  p->scalex = 1.5f;
  p->tainted = true;
  AddBlock({0, 0}, 5);
  quilt().curpats = {p};
  ASSERT_TRUE(Open({"Pattern"}));
  ASSERT_EQ(quilt().WriteFile(root->Path("entry.vlq")), 0);
  scaler->FlipXClick(nullptr);
  scaler->FlipYClick(nullptr);
  scaler->UpdateClick(nullptr);
  EXPECT_EQ(QScaler::EditedItem()->rotation, 0);
  EXPECT_EQ(Text("rotation.but"), "Rotation: 0.0\xb0");
  ASSERT_EQ(quilt().WriteFile(root->Path("changed.vlq")), 0);
  EXPECT_NE(root->Root().Read("changed.vlq"), root->Root().Read("entry.vlq"));
  for (int i = 0; i < 3; ++i) scaler->UndoClick(nullptr);
  ASSERT_EQ(quilt().WriteFile(root->Path("undone.vlq")), 0);
  EXPECT_EQ(root->Root().Read("undone.vlq"), root->Root().Read("entry.vlq"));
  EXPECT_EQ(Text("rotation.but"), Printf("Rotation: %.1f\xb0", std::round((2 * M_PI - 0.7f) * 180 / M_PI)));
}

// --- select, generator, clip settings ---

class QScalerSelect : public qscalertest::QScalerFixture {};

// Coming back from the selector modal with an empty answer keeps one group of both patterns with
// rotation 0 and leaves the undo stack at 0. It enters Move and hides the two originals.
TEST_F(QScalerSelect, BackFromTheSelectorKeepsTheGroupAndCommitsIt) {
  PatternManagerPtr a = AddPattern({0, 0}), b = AddPattern({4, 0});
  quilt().curpats = {a, b};
  ASSERT_TRUE(Open({"Pattern"}));
  ScriptedAnswers::Script("QSelectModal", "");
  scaler->SwitchClick(nullptr);
  ASSERT_EQ(quilt().curpats.size(), 1u);
  EXPECT_EQ(quilt().curpats[0]->pointstran.size(), 2u);
  EXPECT_EQ(quilt().curpats[0]->rotation, 0);
  EXPECT_EQ(quilt().mpmstackpos, 0u);
  EXPECT_EQ(scaler->scalermode, QScaler::Move);
  EXPECT_TRUE(a->isvisible == false && b->isvisible == false);
}

// Opened from the page at screen offset 768, the selector leaves no mode chosen.
TEST_F(QScalerSelect, SelectFromTheToolsPageEntersNoMode) {
  AddPattern({0, 0});
  ASSERT_TRUE(Open({"Pattern"}));
  scaler->MoveScreenOffsetTo(768, 0, false);
  ScriptedAnswers::Script("QSelectModal", "");
  scaler->SwitchClick(nullptr);
  EXPECT_EQ(scaler->scalermode, QScaler::None);
}

// Only types or names that map to a generator screen run it modally. For example, "EffectSpiral 3"
// runs EffectSpiral and "CAP-Fancy Star 2" runs CAPFancyStar. QScaler, a path-like type and "Main
// Menu" are refused with a log line, and QScaler stays on show.
TEST_F(QScalerSelect, OnlyTheElevenGeneratorScreensRun) {
  PatternManagerPtr p = AddPattern({0, 0});
  ASSERT_TRUE(Open({"Pattern"}));
  const struct {
    const char* effecttype;
    const char* name;
    const char* screen;
  } cases[] = {{"Star", "", "EffectStar"},
               {"", "EffectSpiral 3", "EffectSpiral"},
               {"", "CAP-Fancy Star 2", "CAPFancyStar"},
               {"", "QScaler", ""},
               {"/../x", "", ""},
               {"", "Main Menu", ""}};
  for (const auto& c : cases) {
    p->effecttype = c.effecttype;
    p->name = c.name;
    // An empty answer is queued for the screen expected to run.
    if (*c.screen) ScriptedAnswers::Script(c.screen, "");
    testing::internal::CaptureStdout();
    scaler->EffectClick(nullptr);
    const std::string log = testing::internal::GetCapturedStdout();
    if (*c.screen) {
      EXPECT_NE(log.find(std::string("IFMGR::RunModal(") + c.screen + ")"), std::string::npos) << c.screen;
    } else {
      EXPECT_EQ(log.find("IFMGR::RunModal("), std::string::npos) << c.name << c.effecttype;
      EXPECT_NE(log.find("is no generator screen, nothing run"), std::string::npos);
    }
    EXPECT_EQ(Shown(), "QScaler");
  }
}

// The config page slides to offset -768 as BlockConfig and shows two switches, which write the
// store as they change. The first FinishClick returns to the Block page and a second one stays
// there. Opening again reads the stored values back.
TEST_F(QScalerSelect, ClipSettingsPageWritesTheStore) {
  AddBlock({0, 0});
  ASSERT_TRUE(Open({"Block"}, {}, {{"blocktype", "clipping"}}));
  EXPECT_TRUE(Visible("config.but"));
  scaler->ConfigClick(nullptr);
  EXPECT_EQ(scaler->activescreen, "Config");
  EXPECT_EQ(scaler->screenoffset, -768);
  EXPECT_EQ(scaler->subscreen, "BlockConfig");
  EXPECT_TRUE(Visible("config1.sw") && Visible("config2.sw"));
  EXPECT_FALSE(Visible("config3.sw"));
  scaler->config2sw->SetVal(35.0f, true, true);
  EXPECT_EQ(Glob::app->ReadFloat("clipping.patternlosspercent"), 35.0f);
  scaler->config1sw->SetValString("Disabled", true, true);
  EXPECT_EQ(Glob::app->ReadInt("clipoffpromptdisabled"), 1);
  scaler->FinishClick(nullptr);
  EXPECT_EQ(scaler->screenoffset, 0);
  EXPECT_EQ(scaler->subscreen, "Block");
  scaler->FinishClick(nullptr);
  EXPECT_EQ(scaler->screenoffset, 0);
  ASSERT_TRUE(Open({"Block"}, {}, {{"blocktype", "clipping"}}));
  EXPECT_EQ(scaler->config2sw->GetValFloat(), 35.0f);
  EXPECT_EQ(scaler->config1sw->GetValString(), "Disabled");
}

// A limit never stored, or stored below zero, shows 50 and stays 50.
TEST_F(QScalerSelect, MissingOrNegativeLossLimitMeansFifty) {
  AddBlock({0, 0});
  for (float stored : {-1.0f, -20.0f}) {
    Glob::app->SetFloat("clipping.patternlosspercent", stored);
    ASSERT_TRUE(Open({"Block"}, {}, {{"blocktype", "nosewzone"}}));
    EXPECT_EQ(scaler->config2sw->GetValFloat(), 50.0f);
    // The store no longer reads 0 after the entry.
    EXPECT_NE(Glob::app->ReadFloat("clipping.patternlosspercent"), 0.0f);
  }
}

// A pattern entry with addblockpattern opens PatternConfig. Only the block-pattern prompt switch
// is shown and active, and it writes anotherblockpatterndisabled.
TEST_F(QScalerSelect, PatternTypeClipSettingsOfferTheBlockPatternPrompt) {
  AddPattern({0, 0});
  ASSERT_TRUE(Open({"Pattern"}, {}, {{"addblockpattern", "1"}}));
  scaler->ConfigClick(nullptr);
  EXPECT_EQ(scaler->subscreen, "PatternConfig");
  EXPECT_TRUE(Visible("config3.sw"));
  EXPECT_TRUE(scaler->config3sw->IsActive());
  EXPECT_FALSE(Visible("config1.sw"));
  EXPECT_TRUE(scaler->showplusminus);
  scaler->config3sw->SetValString("Disabled", true, true);
  EXPECT_EQ(Glob::app->ReadInt("anotherblockpatterndisabled"), 1);
}

}  // namespace
