#include "screens/blocks/ClippingConfirm.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/ScriptedAnswers.h"
#include "gui/widgets/SettingsWidget.h"
#include "model/QuiltTestSupport.h"
#include "mrlib/paths.h"
#include "support/AppFixture.h"
#include "support/StandInScreen.h"

namespace {

using entities::Point;
using gui::widgets::ScriptedAnswers;

// The confirmation run as the placement and pantograph tools run it: over
// a 10-inch clip block with the patterns to clip selected.
class ClippingConfirmTest : public testsupport::GuiAppFixture {
 protected:
  void SetUp() override {
    GuiAppFixture::SetUp();
    Glob::qmgr.reset(new QuiltManager);
    testsupport::StandInScreen("QScaler");
    block = quilttest::SquareBlock({5, 5}, 10);
    Glob::qmgr->Add(block);
    screen = dynamic_cast<ClippingConfirm*>(Glob::ifmgr->GetScreen("ClippingConfirm").get());
    ASSERT_NE(screen, nullptr);
  }
  void TearDown() override {
    ScriptedAnswers::Clear();
    GuiAppFixture::TearDown();
  }
  // Runs the screen from the placement tool, `blocktype` in its context;
  // the run ends at once with `answer`.
  std::string Run(const std::string& blocktype = "", const std::string& answer = "declined") {
    // Clearing the context keeps a blocktype from an earlier run away from the screen.
    Glob::ifmgr->ClearContext();
    Glob::ifmgr->ShowScreen("QScaler");
    if (!blocktype.empty()) Glob::ifmgr->curContext->Set("blocktype", blocktype);
    ScriptedAnswers::Script("ClippingConfirm", answer);
    std::string result;
    // The result is the scripted answer; an empty answer gives an empty result.
    Glob::ifmgr->RunModal("ClippingConfirm", &result, {});
    return result;
  }
  // A selected pattern clipped to the block: from (1, 5) up out of the block
  // and back, `k` times.
  PatternManagerPtr ZigZag(int k) {
    // For k = 2 the points are (1,5), (2,12), (3,5), (4,12), (5,5). Each peak leaves the block
    // through its top edge at y = 10.
    std::vector<Point> points = {{1, 5}};
    for (int i = 0; i < k; ++i) {
      points.push_back(Point(2.0f + 2 * i, 12));
      points.push_back(Point(3.0f + 2 * i, 5));
    }
    PatternManagerPtr p = quilttest::Outline<PatternManager>(points);
    p->clipToBlock = block->GetIName();
    Glob::qmgr->Add(p);  // which selects it alone
    return p;
  }
  bool Visible(const char* child) { return screen->FindChildWidget(std::string("ClippingConfirm.") + child)->IsVisible(); }
  std::string Label() { return screen->GetTextWidget("ClippingConfirm.transition.label"); }
  static std::string ConfigFile() {
    std::ifstream in(mrlib::ProgramRoot() + "conf/stitch.conf");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  BlockManagerPtr block;
  ClippingConfirm* screen = nullptr;
};

TEST_F(ClippingConfirmTest, ShowTakesTheStoredSettings) {
  const struct {
    const char* type;  // null: missing
    float threshold;   // negative: missing
    const char* blocktype;
    const char* shown;
    float shownthreshold;
    bool standard, nosew;
  } cases[] = {
      {nullptr, -1, "", "Jumpstitch", 0, true, false},
      {"None", 3, "", "Continuous", 3, false, false},
      {"Tie-Off", 12, "", "Tie-Off", 10, true, false},
      {"Jumpstitch", 1, "nosewzone", "Jumpstitch", 1, false, true},
  };
  DideveRid& app = *Glob::app;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.shown) + " " + c.blocktype);
    app.SetStr("pattern.clippingtransitiontype", c.type ? c.type : "");
    // Both threshold keys get the same value, and a negative threshold stores an empty string.
    for (const char* key : {"pattern.blockclipautojumpstitchcutoffdist", "pattern.nosewautojumpstitchcutoffdist"})
      app.SetStr(key, c.threshold < 0 ? "" : std::to_string(c.threshold));
    Run(c.blocktype);
    EXPECT_EQ(screen->transtypesw->GetValString(), c.shown);
    EXPECT_EQ(app.ReadStr("pattern.clippingtransitiontype", ""), c.shown);
    EXPECT_FLOAT_EQ(screen->standardthressw->GetValFloat(), c.shownthreshold);
    EXPECT_FLOAT_EQ(app.ReadFloat("pattern.blockclipautojumpstitchcutoffdist"), c.threshold < 0 ? 0 : c.threshold)
        << "the stored value stays";
    EXPECT_EQ(Visible("standardthres.sw"), c.standard);
    EXPECT_EQ(Visible("nosewthres.sw"), c.nosew);
  }
}

TEST_F(ClippingConfirmTest, CountsTheBreaksBetweenListsButNotAfterTheLast) {
  // Three lists whose last points carry JumpStitch, TieOff and JumpStitch. The last list's break
  // has nothing after it, so the count is one of each.
  PatternManagerPtr p(new PatternManager);
  for (TransitionType::TransitionType t : {TransitionType::JumpStitch, TransitionType::TieOff,
                                           TransitionType::JumpStitch}) {
    p->AddNewPointList();
    p->AddPoint(Point(2, float(2 + p->points.size())));
    p->AddPoint(Point(4, float(2 + p->points.size())));
    p->points.back().SetTransType(t);
  }
  Glob::qmgr->Add(p);
  Glob::qmgr->curpats.assign(1, p);
  Run();
  EXPECT_EQ(screen->jumpstitches, 1u);
  EXPECT_EQ(screen->tieoffs, 1u);
  EXPECT_EQ(Label(), "Total Jumpstitches: 1");
}

TEST_F(ClippingConfirmTest, ChangesClipAgainAndRecount) {
  Glob::app->SetStr("pattern.clippingtransitiontype", "Jumpstitch");
  Glob::app->SetFloat("pattern.blockclipautojumpstitchcutoffdist", 0);
  ZigZag(3);
  Run();
  EXPECT_EQ(screen->jumpstitches, 3u);
  // Each excursion leaves the top edge at x ≈ 1.71 and returns at ≈ 2.29. The gap along the
  // outline is about 0.57, which is under 10.
  screen->standardthressw->SetVal(10.0f, true, true);
  EXPECT_FLOAT_EQ(Glob::app->ReadFloat("pattern.blockclipautojumpstitchcutoffdist"), 10);
  EXPECT_EQ(screen->jumpstitches, 0u) << "the way along the outline is shorter than the threshold";
  screen->standardthressw->SetVal(0.0f, true, true);
  EXPECT_EQ(screen->jumpstitches, 3u);
  screen->transtypesw->SetValString("Tie-Off", true, true);
  EXPECT_EQ(Glob::app->ReadStr("pattern.clippingtransitiontype", ""), "Tie-Off");
  EXPECT_EQ(screen->tieoffs, 3u);
  EXPECT_EQ(Label(), "Total Tie-Offs: 3\n");
  // Continuous counts no breaks and hides the threshold switch.
  screen->transtypesw->SetValString("Continuous", true, true);
  EXPECT_EQ(screen->jumpstitches + screen->tieoffs, 0u);
  EXPECT_FALSE(Visible("standardthres.sw"));
  EXPECT_EQ(Label(), "Total Jumpstitches: 0\n");
}

TEST_F(ClippingConfirmTest, OnlyAnAcceptedCommitWritesTheSettings) {
  DideveRid& app = *Glob::app;
  app.SetStr("pattern.clippingtransitiontype", "Jumpstitch");
  // Writing the config first puts a Jumpstitch baseline in the file to compare against.
  app.WriteConfig();
  const std::string before = ConfigFile();
  ASSERT_NE(before.find("pattern.clippingtransitiontype=Jumpstitch"), std::string::npos);
  Run();
  screen->transtypesw->SetValString("Tie-Off", true, true);
  screen->DeclineClick(nullptr);
  EXPECT_EQ(screen->GetModalData(), "declined");
  EXPECT_EQ(ConfigFile(), before) << "Cancel leaves the file";
  EXPECT_EQ(app.ReadStr("pattern.clippingtransitiontype", ""), "Tie-Off") << "the store keeps the change";
  EXPECT_EQ(Run("", ""), "");
  EXPECT_EQ(ConfigFile(), before) << "nor does back";
  // Calls the show handler directly, without a modal run, before the accept clicks.
  screen->EventShowHandler(false, {});
  // Answering No to the commit box must keep the screen open and the file unchanged.
  ScriptedAnswers::Script("MBCommit", "No");
  screen->AcceptClick(nullptr);
  EXPECT_FALSE(screen->GetQuitModal()) << "the screen stays";
  ScriptedAnswers::Script("MBCommit", "Yes");
  screen->AcceptClick(nullptr);
  EXPECT_EQ(screen->GetModalData(), "accepted");
  EXPECT_NE(ConfigFile().find("pattern.clippingtransitiontype=Tie-Off"), std::string::npos);
}

}  // namespace
