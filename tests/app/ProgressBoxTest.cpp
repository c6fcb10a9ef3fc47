#include <gtest/gtest.h>

#include <vector>

#include "ShellFixture.h"
#include "screens/base/Screen.h"
#include "entities/PointList.h"
#include "gui/widgets/Button.h"
#include "gui/widgets/Label.h"
#include "gui/widgets/MessageBox.h"
#include "model/PointManager.h"
#include "support/StandInScreen.h"

namespace {

using entities::Point;
using gui::widgets::Widget;

// The progress box over a shown screen. The box at the bottom lies over the
// screen's control window, the one at the top over the View.
class ProgressBoxTest : public shelltest::ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    testsupport::StandInScreen("Selector");
    testsupport::StandInScreen("Utilities");
    ASSERT_TRUE(ifmgr->ShowScreen("Selector"));
    Glob::view->SetBackgroundColor(Color(200, 220, 200));
    Glob::view->Update();
  }

  Widget* Find(const std::string& fullname) const {
    // Null without a box, so lookups made before it appears return nullptr instead of failing.
    return ifmgr->progmb ? ifmgr->progmb->FindChild(fullname) : nullptr;
  }
  Widget* Cancel() const { return Find("MBProgress.MBButton1"); }
  int IndicatorStep() const {
    auto* indicator = dynamic_cast<gui::widgets::ProgressIndicator*>(Find("MBProgress.PI"));
    // -1 tells a missing indicator apart from step 0.
    return indicator ? indicator->GetStep() : -1;
  }
  // A point inside the box clear of its texts, button and indicator.
  static void BoxBackground(bool bottom, int* x, int* y) {
    *x = 134 + 20;
    *y = (bottom ? 1024 - 282 : (1024 - 562) / 2) + 200;
  }
  void PressCancel() const {
    // The press lands at the button's centre and is only queued; it takes effect in the next
    // update.
    const gui::core::Rect r = Cancel()->GetDstRect();
    PushButton(SDL_MOUSEBUTTONDOWN, r.x + r.w / 2, r.y + r.h / 2);
  }
  // One update once the clock has moved on by ms.
  int UpdateAfter(long long ms) {
    // The clock is ifmgr->now itself, so tests step time exactly without sleeping.
    ifmgr->now += ms;
    return ifmgr->UpdateProgressImpl();
  }
};

TEST_F(ProgressBoxTest, AppearsOnlyOnceItsDelayHasPassed) {
  int x, y;
  BoxBackground(true, &x, &y);
  const Color beneath = PixelAt(x, y);
  testing::internal::CaptureStdout();
  ifmgr->ShowProgress("Loading quilt.", 250, -1, "Cancel", true);
  // 200 ms is short of the 250 ms delay: no box exists and the pixel where it would lie is
  // untouched.
  EXPECT_EQ(0, UpdateAfter(200));
  EXPECT_FALSE(ifmgr->progmb);
  EXPECT_EQ(beneath.GetUint32(), PixelAt(x, y).GetUint32());
  ifmgr->HideProgress(true);
  // Hiding a box that never appeared logs nothing about HideProgress.
  EXPECT_EQ(std::string::npos, testing::internal::GetCapturedStdout().find("HideProgress"));

  ifmgr->ShowProgress("Loading quilt.", 250, -1, "Cancel", true);
  // Reaching the delay exactly is enough for the box to show.
  EXPECT_EQ(0, UpdateAfter(250));
  ASSERT_TRUE(ifmgr->progmb);
  EXPECT_TRUE(ifmgr->progmb->IsVisible());
  EXPECT_EQ("Loading quilt.", Find("MBProgress.MBLabel1")->GetText());
  EXPECT_EQ("Please wait.", Find("MBProgress.MBLabel2")->GetText());
  EXPECT_FALSE(Cancel()) << "a cancel label without a cancel delay gives no button";
  EXPECT_NE(beneath.GetUint32(), PixelAt(x, y).GetUint32());
}

TEST_F(ProgressBoxTest, NoDelayShowsTheBoxAtOnce) {
  ifmgr->ShowProgress("Saving.", 0, -1, "", false);
  ASSERT_TRUE(ifmgr->progmb);
  int x, y;
  BoxBackground(false, &x, &y);
  // With a zero delay ShowProgress draws the box itself, with no update, here at the top position.
  EXPECT_EQ(Color(7, 35, 98).GetUint32(), PixelAt(x, y).GetUint32());
}

TEST_F(ProgressBoxTest, IndicatorMovesAtMostOnceInAHundredMilliseconds) {
  ifmgr->ShowProgress("Working.", 0, -1, "", true);
  ASSERT_EQ(0, IndicatorStep());
  // Steps need strictly more than 100 ms since the last one: ten 10 ms updates make exactly 100
  // and leave 0, the eleventh gives 1, and each 101 ms update adds one, reaching 3.
  for (int i = 0; i < 10; ++i) UpdateAfter(10);
  EXPECT_EQ(0, IndicatorStep()) << "100 ms in steps of 10 is not more than 100 ms";
  UpdateAfter(10);
  EXPECT_EQ(1, IndicatorStep());
  UpdateAfter(101);
  UpdateAfter(101);
  EXPECT_EQ(3, IndicatorStep());
}

TEST_F(ProgressBoxTest, CancelButtonShowsAfterItsDelayAndAPressCancels) {
  ifmgr->ShowProgress("Fitting pattern,", 0, 1000, "Cancel", true);
  ASSERT_TRUE(Cancel());
  // The button exists from the start but stays hidden until 1000 ms: 900 is short, 900 + 101 is
  // past it.
  EXPECT_FALSE(Cancel()->IsVisible());
  EXPECT_EQ(0, UpdateAfter(900));
  EXPECT_FALSE(Cancel()->IsVisible());
  EXPECT_EQ(0, UpdateAfter(101));
  EXPECT_TRUE(Cancel()->IsVisible());
  // The box on screen leaves the button where it was moved to: right and down.
  EXPECT_EQ(134 + 190 + 185, Cancel()->GetDstRect().x);

  PressCancel();
  EXPECT_EQ(0, UpdateAfter(101)) << "the press is handled during this update";
  // Once cancelled both polls report -1 until the box is hidden.
  EXPECT_TRUE(ifmgr->progcancelclicked);
  EXPECT_EQ(-1, ifmgr->UpdateProgressImpl());
  EXPECT_EQ(-1, ifmgr->UpdateProgress());

  ifmgr->HideProgress(true);
  EXPECT_FALSE(ifmgr->progmb);
  // Hiding clears the cancel flag; afterwards UpdateProgress gives 0 without a box while
  // UpdateProgressImpl gives -1.
  EXPECT_FALSE(ifmgr->progcancelclicked);
  EXPECT_EQ(0, ifmgr->UpdateProgress());
  EXPECT_EQ(-1, ifmgr->UpdateProgressImpl());
}

TEST_F(ProgressBoxTest, ShowingAgainKeepsTheBoxAndItsTexts) {
  ifmgr->ShowProgress("First.", 0, -1, "", true);
  gui::widgets::MessageBox* box = ifmgr->progmb.get();
  ifmgr->ShowProgress("Second.", 0, -1, "", true);
  // A second ShowProgress while a box is up keeps the first box, texts included.
  EXPECT_EQ(box, ifmgr->progmb.get());
  EXPECT_EQ("First.", Find("MBProgress.MBLabel1")->GetText());
}

TEST_F(ProgressBoxTest, HidingRedrawsWhatLayBeneath) {
  for (bool bottom : {true, false}) {
    SCOPED_TRACE(bottom ? "bottom" : "top");
    int x, y;
    BoxBackground(bottom, &x, &y);
    const Color beneath = PixelAt(x, y);
    ifmgr->ShowProgress("Working.", 0, -1, "", bottom);
    ASSERT_NE(beneath.GetUint32(), PixelAt(x, y).GetUint32());
    ifmgr->HideProgress(true);
    EXPECT_FALSE(ifmgr->progmb);
    // HideProgress(true) repaints the spot at both the bottom and the top position.
    EXPECT_EQ(beneath.GetUint32(), PixelAt(x, y).GetUint32());
  }
}

TEST_F(ProgressBoxTest, HidingWithoutUpdateLeavesTheRepairToTheCaller) {
  int x, y;
  BoxBackground(true, &x, &y);
  ifmgr->ShowProgress("Working.", 0, -1, "", true);
  const Color box = PixelAt(x, y);
  ifmgr->HideProgress(false);
  EXPECT_FALSE(ifmgr->progmb);
  // The box is gone but its pixels stay until the caller redraws.
  EXPECT_EQ(box.GetUint32(), PixelAt(x, y).GetUint32());
}

TEST_F(ProgressBoxTest, LeavingTheScreenClosesTheBox) {
  ifmgr->ShowProgress("Working.", 0, -1, "", true);
  ASSERT_TRUE(ifmgr->progmb);
  ifmgr->ShowScreen("Utilities");
  EXPECT_FALSE(ifmgr->progmb);
  EXPECT_FALSE(ifmgr->progactive);
}

// A hardware key that leads to another screen while the box handles input.
struct ScreenChangingKey : gui::core::EventHandler {
  // Returns whatever ShowScreen returns, so the key counts as handled when the switch succeeds.
  bool eventKeyDown(const SDL_KeyboardEvent*) override { return Glob::ifmgr->ShowScreen("Utilities"); }
};

TEST_F(ProgressBoxTest, KeyThatChangesTheScreenDuringTheWorkClosesTheBox) {
  ScreenChangingKey key;
  gui::core::App::app->AddEventListener(&key);
  ifmgr->ShowProgress("Working.", 0, 100, "Cancel", true);
  PushKey(SDLK_F5);
  // The queued key is handled in this update; the screen changes and the box closes, yet the poll
  // returns 0, not -1.
  EXPECT_EQ(0, UpdateAfter(101));
  gui::core::App::app->RemoveEventListener(&key);
  EXPECT_FALSE(ifmgr->progmb);
  EXPECT_FALSE(ifmgr->progactive);
  EXPECT_EQ("Utilities", ifmgr->activescreen->GetName());
  EXPECT_EQ(0, ifmgr->UpdateProgress());
}

// A pattern of many points in one list, zigzagging along x.
PointList Zigzag(int count) {
  PointList list;
  // x rises by 0.01 per point and y alternates 0 and 0.05, so 200000 points span x from 0 to
  // 1999.99.
  for (int i = 0; i < count; ++i) list.push_back(Point(i * 0.01f, (i % 2) * 0.05f));
  return list;
}

// Smoothing polls the box while it works; with the clock jumping on every
// reading the cancel button shows during the work and a press queued
// before it is delivered there.
TEST_F(ProgressBoxTest, CancelPressStopsSmoothingUnderTheDrawnBox) {
  ifmgr->step = 150;
  ifmgr->ShowProgress("Smoothing.", 0, 1000, "Cancel", true);
  ASSERT_TRUE(Cancel());
  // Queued now and delivered by a poll inside Smooth once the clock has moved past the cancel
  // delay.
  PressCancel();
  PointList list = Zigzag(200000);
  const PointList before = list;
  list.Smooth(1.0f, 0.01f, 0.0f);
  EXPECT_TRUE(ifmgr->progcancelclicked);
  EXPECT_GT(IndicatorStep(), 0);
  ASSERT_EQ(before.size(), list.size());
  // Every thousandth point still matches the copy taken before smoothing was cancelled.
  for (size_t i = 0; i < list.size(); i += 1000) EXPECT_EQ(before[i], list[i]);
  ifmgr->HideProgress(true);
  EXPECT_FALSE(ifmgr->progmb);
}

// The transform polls the box for every point; the indicator turns every
// hundred polls here.
TEST_F(ProgressBoxTest, TransformOfABigPatternRunsToItsEnd) {
  ifmgr->step = 1;
  PointManager pm(PointManagerType::PatternManager);
  pm.AddPointList(Zigzag(50000));
  pm.SetRotation(0.5f, false);
  // Copied before the box exists, so the same transform can be run again without one.
  PointManager plain = pm;
  ifmgr->ShowProgress("Rotating.", 0, -1, "", true);
  EXPECT_EQ(0, pm.CalcTrans(0));
  EXPECT_GT(IndicatorStep(), 0);
  ifmgr->HideProgress(true);
  // The copy transformed with no box must end on the same last point, so polling did not change
  // the result.
  EXPECT_EQ(0, plain.CalcTrans(0));
  ASSERT_EQ(plain.pointstran[0].size(), pm.pointstran[0].size());
  EXPECT_EQ(plain.pointstran[0].back(), pm.pointstran[0].back());
}

}  // namespace
