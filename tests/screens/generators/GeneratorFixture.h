#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/core/App.h"
#include "gui/widgets/SettingsWidget.h"
#include "model/QuiltManager.h"
#include "model/QuiltTestSupport.h"
#include "screens/QueuedTouches.h"
#include "screens/generators/GeneratorScreen.h"
#include "support/AppFixture.h"
#include "support/StandInScreen.h"

namespace generatortest {

typedef std::function<void()> Step;

// An App that plays the test's next step whenever its event queue runs dry,
// so the steps touch a modal screen and look at it while the screen's own
// loop runs.
class SteppingApp : public gui::core::App {
 public:
  std::deque<Step> steps;
  bool IdleThreadLoop() override {
    if (steps.empty()) return false;
    Step step = steps.front();
    steps.pop_front();
    step();
    return true;
  }
};

using screentest::Push;
using screentest::Tap;

// Where sweeps touch the View: its middle, clear of the toolbars.
const int kSweepX = 400, kSweepY = 340;

// The display pixel of the "Finished" button.
const int kFinishX = 698, kFinishY = 682 + 292;

// A generator screen run under RunModal from a stand-in caller, over a quilt
// whose current pattern is a 2-in square at (50, 50).
class GeneratorFixture : public testsupport::GuiAppFixture {
 protected:
  gui::core::App* NewApp() override { return new SteppingApp; }
  void SetUp() override {
    GuiAppFixture::SetUp();
    Glob::qmgr.reset(new QuiltManager);
    for (const char* caller : {"Selector", "QScaler"}) testsupport::StandInScreen(caller);
    quilt().Add(quilttest::SquarePattern(entities::Point(50, 50)));
    GeneratorScreen::SeedRandom(7);
    testing::internal::CaptureStdout();
  }
  // A failure's report comes with the program's output.
  void TearDown() override {
    output += testing::internal::GetCapturedStdout();
    if (HasFailure()) fputs(output.c_str(), stderr);
    GuiAppFixture::TearDown();
  }

  QuiltManager& quilt() { return *Glob::qmgr; }
  PatternManagerPtr Current() { return quilt().curpats.empty() ? PatternManagerPtr() : quilt().curpats.front(); }
  // A 10 x 8 in block at (20, 30), the current one.
  void AddBlock(float w = 10, float h = 8) {
    quilt().Add(quilttest::Outline<BlockManager>({{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2},
                                                  {-w / 2, h / 2}, {-w / 2, -h / 2}},
                                                 entities::Point(20, 30)));
  }
  template <class ScreenClass>
  ScreenClass* Generator(const std::string& name) {
    return dynamic_cast<ScreenClass*>(Glob::ifmgr->GetScreen(name).get());
  }

  // Runs the screen from `caller` while the steps play, then taps
  // "Finished"; a run that outlives its steps fails and is ended.
  void Run(const std::string& screen, const std::string& caller, std::vector<Step> steps) {
    Glob::ifmgr->ShowScreen(caller);
    SteppingApp& stepping = static_cast<SteppingApp&>(*app);
    stepping.steps.assign(steps.begin(), steps.end());
    stepping.steps.push_back([] { Tap(kFinishX, kFinishY); });
    stepping.steps.push_back([screen] {
      ADD_FAILURE() << "Finished did not end the run of " << screen;
      Glob::ifmgr->GetScreen(screen)->QuitModal("");
    });
    Glob::ifmgr->RunModalArgs(screen, nullptr);
    stepping.steps.clear();
    output += testing::internal::GetCapturedStdout();
    testing::internal::CaptureStdout();
  }

  // Touches the value widget's step button, as the operator activates it.
  static Step Touch(gui::widgets::SettingsWidget* widget) {
    return [widget] {
      const gui::core::Rect r = widget->GetDstRect();
      Tap(r.x + r.h / 2, r.y + r.h / 2);
    };
  }
  // A finger put on the View and moved by each of `moves` pixels down
  // (negative: up) from there; `seen` gets the widget's value after each.
  static std::vector<Step> Sweep(gui::widgets::SettingsWidget* widget, std::vector<int> moves,
                                 std::vector<float>* seen) {
    std::vector<Step> steps;
    for (size_t i = 0; i < moves.size(); ++i) {
      const int dy = moves[i];
      const bool first = i == 0;
      // Each value is read once the motion before it was handled.
      steps.push_back([=] {
        if (first)
          Push(SDL_MOUSEBUTTONDOWN, kSweepX, kSweepY);
        else
          seen->push_back(Value(widget));
        Push(SDL_MOUSEMOTION, kSweepX, kSweepY + dy);
      });
    }
    steps.push_back([widget, seen] {
      seen->push_back(Value(widget));
      Push(SDL_MOUSEBUTTONUP, kSweepX, kSweepY);
    });
    return steps;
  }
  static float Value(gui::widgets::SettingsWidget* widget) {
    return widget->GetValueType() == gui::widgets::Integer ? float(widget->GetValInt()) : widget->GetValFloat();
  }
  // The value typed on the keypad for the widget, after touching it.
  static std::vector<Step> Type(Screen* screen, gui::widgets::SettingsWidget* widget, float value) {
    return {Touch(widget), [screen, value] { screen->OnViewKeypadEnter(value); }};
  }

  std::string output;
};

inline std::vector<Step> operator+(std::vector<Step> a, const std::vector<Step>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace generatortest
