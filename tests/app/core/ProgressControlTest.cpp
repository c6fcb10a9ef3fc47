/*
 * Drives ProgressControl through a subclass whose clock is set by hand and whose drawing hooks
 * only record calls. Each test can then check when the box is created, when the indicator steps,
 * when the cancel button is revealed and what UpdateProgress returns. ShowProgress arms the
 * control, UpdateProgress is polled as the clock moves, and HideProgress removes any box and
 * clears the cancel click.
 */
#include "app/core/ProgressControl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A progress box on a hand-driven clock that records what it would draw.
class FakeProgress : public ProgressControl {
 public:
  // The clock starts at 1000, so every delay below is measured from a nonzero arming time.
  long long now = 1000;
  bool screen = true;
  bool cancelbutton = false;  // the drawn box has a cancel button
  std::vector<std::string> calls;
  int steps = 0;

 protected:
  bool HasActiveScreen() const override { return screen; }
  void CreateProgressBox() override {
    // The box gets a button only when ShowProgress kept a cancel label.
    cancelbutton = !progcancelstr.empty();
    calls.push_back("create:" + progtext + "/" + progcancelstr);
  }
  void AdvanceProgressIndicator() override { ++steps; }
  bool RevealCancelButton() override {
    if (cancelbutton) calls.push_back("reveal");
    return cancelbutton;
  }
  void ProcessProgressEvent() override { calls.push_back("event"); }
  void RemoveProgressBox(bool update) override {
    calls.push_back(update ? "remove:update" : "remove");
  }
  long long NowMs() const override { return now; }
};

TEST(ProgressControlTest, NothingArmedWithoutAScreen) {
  FakeProgress p;
  p.screen = false;
  p.ShowProgress("Loading.", 0, -1, "", true);
  EXPECT_FALSE(p.progactive);
  // With nothing armed the inner update reports -1, while the public UpdateProgress still returns
  // 0.
  EXPECT_EQ(p.UpdateProgressImpl(), -1);
  EXPECT_EQ(p.UpdateProgress(), 0);
  EXPECT_TRUE(p.calls.empty());
}

TEST(ProgressControlTest, HideWithNothingArmedOnlyClearsTheFlags) {
  FakeProgress p;
  p.progcancelclicked = true;
  p.HideProgress(true);
  EXPECT_FALSE(p.progactive);
  EXPECT_FALSE(p.progcancelclicked);
  EXPECT_TRUE(p.calls.empty());
}

TEST(ProgressControlTest, ShortWorkNeverShowsTheBox) {
  FakeProgress p;
  p.ShowProgress("Updating sequence.", 250, -1, "Cancel", true);
  EXPECT_TRUE(p.progactive);
  EXPECT_EQ(p.progcancelstr, "");  // no cancel delay: the label is dropped
  for (int ms = 0; ms < 200; ms += 10) {
    p.now += 10;
    EXPECT_EQ(p.UpdateProgress(), 0);
  }
  p.HideProgress(true);
  EXPECT_TRUE(p.calls.empty());
  EXPECT_FALSE(p.progactive);
}

TEST(ProgressControlTest, BoxAppearsOnceTheShowDelayHasPassed) {
  FakeProgress p;
  p.ShowProgressTop("Smoothing.", 250, -1, "");
  EXPECT_FALSE(p.progbottom);
  // With a 250 ms show delay, nothing is drawn at 249 ms, and the box is created on the poll at
  // exactly 250 ms.
  p.now += 249;
  p.UpdateProgress();
  EXPECT_TRUE(p.calls.empty());
  p.now += 1;
  p.UpdateProgress();
  EXPECT_EQ(p.calls, std::vector<std::string>{"create:Smoothing./"});
  p.HideProgress(false);
  EXPECT_EQ(p.calls.back(), "remove");
}

TEST(ProgressControlTest, ZeroDelayShowsTheBoxAtOnce) {
  FakeProgress p;
  p.ShowProgress("Loading.", 0, -1, "", true);
  EXPECT_EQ(p.calls, std::vector<std::string>{"create:Loading./"});
}

TEST(ProgressControlTest, IndicatorMovesAtMostEveryHundredMilliseconds) {
  FakeProgress p;
  p.ShowProgress("Loading.", 0, -1, "", true);
  for (int ms = 0; ms < 1000; ms += 10) {
    p.now += 10;
    p.UpdateProgress();
  }
  // 1000 ms in 10 ms ticks is 100 polls. Steps come at 110, 220, … 990 ms after arming, so 9 fit.
  EXPECT_EQ(p.steps, 9);  // each step waits for more than 100 ms
}

TEST(ProgressControlTest, CancelButtonComesAfterItsDelayAndCancels) {
  FakeProgress p;
  p.ShowProgress("Sending.", 0, 1000, "Cancel", true);
  EXPECT_EQ(p.calls, std::vector<std::string>{"create:Sending./Cancel"});
  // Arming at 1000 with a 1000 ms cancel delay, polls up to 2000 leave the button hidden.
  while (p.now < 1000 + 1000) {
    p.now += 50;
    EXPECT_EQ(p.UpdateProgress(), 0);
  }
  EXPECT_EQ(p.calls.size(), 1u);  // still hidden during the first second
  // At 2101 the button is revealed, and the same poll then processes an event.
  p.now += 101;
  EXPECT_EQ(p.UpdateProgress(), 0);
  EXPECT_EQ(p.calls, (std::vector<std::string>{"create:Sending./Cancel", "reveal", "event"}));

  // A click makes the next UpdateProgress return -1.
  p.UpdateProgressCancelClickHandler(nullptr);
  EXPECT_EQ(p.UpdateProgress(), -1);
  // The true flag reaches RemoveProgressBox, and the click is cleared.
  p.HideProgress(true);
  EXPECT_EQ(p.calls.back(), "remove:update");
  EXPECT_FALSE(p.progcancelclicked);
  EXPECT_EQ(p.UpdateProgressImpl(), -1);  // nothing armed any more
}

TEST(ProgressControlTest, RearmingKeepsTheBoxButClearsTheCancel) {
  FakeProgress p;
  p.ShowProgress("First.", 0, 1000, "Cancel", true);
  p.UpdateProgressCancelClickHandler(nullptr);
  // Arming again while the box is up neither recreates it nor keeps the earlier click. Without a
  // cancel delay, no reveal follows even 5 s later.
  p.ShowProgress("Second.", 0, -1, "", true);
  EXPECT_FALSE(p.progcancelclicked);
  EXPECT_EQ(p.calls.size(), 1u);  // the box on show was not made again
  p.now += 5000;
  EXPECT_EQ(p.UpdateProgress(), 0);
  EXPECT_EQ(p.calls.size(), 1u);  // no cancel delay any more
}

TEST(ProgressControlTest, RealClockArmsAndShows) {
  // Only the screen and create hooks are overridden, so the real clock and ProgressControl's own
  // remaining hooks are used. The loop spins until 5 ms of real time have passed.
  struct RealClock : ProgressControl {
    bool HasActiveScreen() const override { return true; }
    void CreateProgressBox() override { created = true; }
    bool created = false;
  } p;
  p.ShowProgress("Working.", 5, -1, "", true);
  while (!p.created) p.UpdateProgress();
  EXPECT_TRUE(p.progactive);
}

}  // namespace
