#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/core/App.h"
#include "gui/widgets/ScriptedAnswers.h"
#include "model/QuiltManager.h"
#include "screens/designer/Designer.h"
#include "support/AppFixture.h"
#include "support/StandInScreen.h"
#include "screens/ToolScreen.h"
#include "view/View.h"

namespace designertest {

typedef std::pair<int, int> Pixel;

// The View pixel of a quilt point and back, with the View held as the
// fixture holds it.
inline Pixel At(float x, float y) { return Pixel(int(std::lround(x * 20)), 682 - int(std::lround(y * 20))); }
inline entities::Point Inches(const Pixel& p) { return entities::Point(p.first / 20.0f, (682 - p.second) / 20.0f); }

// The designer in the running program, shown from a stand-in of the pattern
// editing menu; the View is then held at 20 pixels per inch with the quilt
// origin at its bottom left, so quilt (x, y) is pixel (20x, 682 - 20y).
// Touches and button presses go through the App as the display sends them;
// the toolbar covers the View's bottom 59 pixels (below 3 in).
class DesignerFixture : public testsupport::GuiAppFixture {
 protected:
  void SetUp() override {
    GuiAppFixture::SetUp();
    Glob::qmgr.reset(new QuiltManager);
    testsupport::StandInScreen("QEditMainPattern");
    designer = dynamic_cast<Designer*>(Glob::ifmgr->GetScreen("Designer").get());
    ASSERT_NE(designer, nullptr);
    testing::internal::CaptureStdout();
  }
  void TearDown() override {
    const std::string out = testing::internal::GetCapturedStdout();
    if (HasFailure()) fputs(out.c_str(), stderr);
    gui::widgets::ScriptedAnswers::Clear();
    GuiAppFixture::TearDown();
  }
  void Open() {
    Glob::ifmgr->ClearContext();
    Glob::ifmgr->ShowScreen("QEditMainPattern");
    Glob::ifmgr->ShowScreen("Designer");
    HoldView();
  }
  void HoldView() {
    view->dpi = 20;
    view->startx = view->starty = 0;
    view->CalcEndAndViewpoints();
  }
  QuiltManager& quilt() { return *Glob::qmgr; }
  std::string Shown() { return Glob::ifmgr->GetAll("screen"); }
  // What the program wrote since the last call.
  std::string Log() {
    fflush(stdout);
    std::string out = testing::internal::GetCapturedStdout();
    testing::internal::CaptureStdout();
    return out;
  }

  void Send(Uint8 type, int x, int y) { toolbartest::SendButton(*app, type, x, y); }
  void Move(int x, int y) { toolbartest::SendDrag(*app, x, y); }
  // A touch at the first pixel, dragged through the others, lifted at the last.
  void Stroke(const std::vector<Pixel>& pixels) {
    Send(SDL_MOUSEBUTTONDOWN, pixels.front().first, pixels.front().second);
    for (size_t i = 1; i < pixels.size(); i++) Move(pixels[i].first, pixels[i].second);
    Send(SDL_MOUSEBUTTONUP, pixels.back().first, pixels.back().second);
  }

  gui::widgets::Widget* Widget(const std::string& name) { return designer->FindChildWidget("Designer." + name); }
  bool Visible(const std::string& name) {
    gui::widgets::Widget* w = Widget(name);
    return w && w->IsVisible();
  }
  bool Marked(const std::string& button) {
    auto* b = dynamic_cast<gui::widgets::Button*>(Widget(button));
    return b && b->IsActive();
  }
  // A touch in the middle of a shown button of the control window.
  void Press(const std::string& name) {
    gui::widgets::Widget* w = Widget(name);
    ASSERT_TRUE(w && w->IsVisible()) << name;
    const gui::core::Rect r = w->GetDstRect();
    Send(SDL_MOUSEBUTTONDOWN, r.x + r.w / 2, r.y + r.h / 2);
    Send(SDL_MOUSEBUTTONUP, r.x + r.w / 2, r.y + r.h / 2);
  }

  Designer* designer = nullptr;
};

}  // namespace designertest
