// Built from the model and the libraries beneath it only: no application,
// View, display or motion link. The model reaches the configuration and the
// progress box through app/core and is handed touches and the needle.
#include <gtest/gtest.h>

#include <string>

#include "app/core/ConfigStore.h"
#include "app/core/Glob.h"
#include "app/core/ProgressControl.h"
#include "entities/ProgressPoll.h"
#include "model/QuiltManager.h"
#include "model/QuiltTestSupport.h"
#include "support/TempRoot.h"

using entities::Point;
using namespace quilttest;

namespace {

// A progress box that is always allowed to show and draws nothing.
class SilentProgress : public ProgressControl {
 protected:
  bool HasActiveScreen() const override { return true; }
};

// An open quilt with no configuration and no progress box, as a tool has it;
// whatever a test installs is put back.
class ModelAlone : public ::testing::Test {
 protected:
  void SetUp() override {
    savedquilt = Glob::qmgr;
    savedconfig = Glob::config;
    savedprogress = Glob::progress;
    Glob::qmgr.reset(new QuiltManager);
    Glob::config = nullptr;
    Glob::progress = nullptr;
  }
  void TearDown() override {
    Glob::qmgr = savedquilt;
    Glob::config = savedconfig;
    Glob::progress = savedprogress;
  }
  QuiltManager& open() { return *Glob::qmgr; }

  // The pattern sewn alone: the order's path.
  const std::vector<SequencePoint>& Sew(const PatternManagerPtr& pattern) {
    SequenceManager& order = *open().seqmgr;
    order.SetCurIName(pattern->GetIName());
    order.CommitCur();
    EXPECT_EQ(0, order.GenerateSequence());
    return order.sequence;
  }

 private:
  boost::shared_ptr<QuiltManager> savedquilt;
  ConfigStore* savedconfig = nullptr;
  ProgressControl* savedprogress = nullptr;
};

TEST_F(ModelAlone, AQuiltReadBackIsSewnAndClippedToItsRectangle) {
  testsupport::TempFolder folder("marlo-model-alone");
  const std::string file = folder.path + "/Line.vlq";
  {
    QuiltManager written;
    written.Add(Outline<PatternManager>({{-5, 1}, {15, 1}}));
    written.Add(SquareBlock(Point(2, 2), 4));
    ASSERT_EQ(0, written.WriteFile(file));
  }
  ASSERT_EQ(0, open().LoadFile(file));
  ASSERT_EQ(1u, open().patterns.size());
  ASSERT_EQ(1u, open().blocks.size());

  const PatternManagerPtr line = open().patterns[0];
  const std::vector<SequencePoint>& path = Sew(line);
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(Point(-5, 1), Point(path.front()));
  EXPECT_NEAR(20, path.back().distance, 0.01);

  open().seqmgr->SetAllClips(3, 6, 0, 2);
  ASSERT_EQ(0, open().seqmgr->GenerateSequence());
  ASSERT_FALSE(path.empty());
  for (const SequencePoint& p : path) {
    EXPECT_GE(p.x, 2 - 0.001f);
    EXPECT_LE(p.x, 6 + 0.001f);
  }
  EXPECT_NEAR(4, path.back().distance, 0.01);
}

// Leaving the clip block and coming back 2 in further along: the
// configuration store decides whether the stitches run along its outline.
TEST_F(ModelAlone, TheConfigurationStoreDecidesHowAClipLeavesTheBlock) {
  BlockManagerPtr block = SquareBlock(Point(2, 2), 4);
  open().Add(block);
  const struct {
    bool store;
    const char* transition;
    float cutoff;
    size_t pieces;
    TransitionType::TransitionType firstends;
  } cases[] = {
      {true, "None", -1, 2, TransitionType::JumpStitch},
      {true, "Continuous", 0.1f, 3, TransitionType::Continuous},
      {false, "", 0, 3, TransitionType::Continuous},
  };
  for (const auto& c : cases) {
    ConfigStore config;
    config.SetStr("pattern.clippingtransitiontype", c.transition);
    config.SetFloat("pattern.blockclipautojumpstitchcutoffdist", c.cutoff);
    Glob::config = c.store ? &config : nullptr;
    PatternManager pattern;
    pattern.pointstran.emplace_back();
    pattern.pointstran.back().ps = {{1, 1}, {1, 6}, {3, 6}, {3, 1}};
    pattern.clipToBlock = block->GetIName();
    pattern.ClipPoints();
    Glob::config = nullptr;
    ASSERT_EQ(c.pieces, pattern.pointstran.size()) << c.transition;
    EXPECT_EQ(c.firstends, pattern.pointstran[0].TransType()) << c.transition;
  }
}

TEST_F(ModelAlone, LongWorkDrivesTheProgressBoxOfTheContract) {
  SilentProgress progress;
  Glob::progress = &progress;
  PatternManagerPtr line = Outline<PatternManager>({{0, 0}, {3, 0}});
  open().Add(line);
  Sew(line);
  EXPECT_EQ("Updating sequence.", progress.progtext);
  EXPECT_FALSE(progress.progactive) << "hidden again when the order is made";

  EXPECT_FALSE(entities::ProgressCancelled());
  progress.ShowProgress("Fitting pattern,", 250, 2500, "Cancel", true);
  EXPECT_FALSE(entities::ProgressCancelled());
  progress.progcancelclicked = true;
  EXPECT_TRUE(entities::ProgressCancelled());
  progress.HideProgress(false);
}

// The caller's view turns the touch into inches and a reach; the model
// picks with what it is given.
TEST_F(ModelAlone, PicksTakeTheTouchTheViewMade) {
  PatternManagerPtr line = Outline<PatternManager>({{1, 1}, {5, 1}});
  open().Add(line);
  auto touch = [](bool inside, float dpi) {
    ViewTouch t;
    t.inside = inside;
    t.at = Point(3, 1.5f);
    t.dpi = dpi;
    return t;
  };
  Point at;
  EXPECT_EQ(line, open().GetPatternNearScreenPoint(touch(true, 20), &at, "", 20));
  EXPECT_NEAR(3, at.x, 0.2);
  EXPECT_FALSE(open().GetPatternNearScreenPoint(touch(true, 100), &at, "", 20)) << "0.2 in reach";
  EXPECT_FALSE(open().GetPatternNearScreenPoint(touch(false, 20), &at, "", 20)) << "off the view";

  Sew(line);
  const SequenceManager& order = *open().seqmgr;
  const std::pair<SequencePoint, bool> found = order.GetSequencePointNearScreenPoint(touch(false, 20));
  ASSERT_TRUE(found.second) << "the path is picked wherever the touch lies";
  EXPECT_NEAR(2, found.first.distance, 0.011);
  EXPECT_FALSE(order.GetSequencePointNearScreenPoint(ViewTouch()).second) << "no view";
}

TEST_F(ModelAlone, ReAlignPutsTheReferencePointUnderTheNeedleItIsGiven) {
  PatternManagerPtr pattern = SquarePattern(Point(5, 5));
  open().Add(pattern);
  open().refp = Point(2, 3);
  open().ReAlign(Point(1, 1));
  EXPECT_EQ(Point(4, 3), pattern->offset);
  EXPECT_EQ(Point(1, 1), open().refp);
}

}  // namespace
