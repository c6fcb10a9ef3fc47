#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/ScriptedAnswers.h"
#include "model/QuiltManager.h"
#include "model/QuiltTestSupport.h"
#include "screens/base/Placeholder.h"
#include "screens/editing/QScaler.h"
#include "support/AppFixture.h"
#include "support/StandInScreen.h"
#include "view/View.h"

namespace qscalertest {

typedef std::vector<std::string> Args;

// The modify screen in the running program on the throw-away root, reached
// from a placeholder screen whose context holds the keys of the visit.
class QScalerFixture : public testsupport::GuiAppFixture {
 protected:
  void SetUp() override {
    GuiAppFixture::SetUp();
    Glob::qmgr.reset(new QuiltManager);
    // The selection screens that lead here and the editor's hub it returns
    // to stand in for themselves: the real ones would empty the selection
    // that the tests set up or check.
    testsupport::StandInScreen("QSelect");
    testsupport::StandInScreen("QEditMain", Screen::Window, true);
    scaler = dynamic_cast<QScaler*>(Glob::ifmgr->GetScreen("QScaler").get());
    ASSERT_NE(scaler, nullptr);
  }
  void TearDown() override {
    gui::widgets::ScriptedAnswers::Clear();
    GuiAppFixture::TearDown();
  }

  QuiltManager& quilt() { return *Glob::qmgr; }
  PatternManagerPtr AddPattern(entities::Point at, float side = 2) {
    PatternManagerPtr p = quilttest::SquarePattern(at, side);
    quilt().Add(p);
    return p;
  }
  BlockManagerPtr AddBlock(entities::Point at, float side = 2) {
    BlockManagerPtr b = quilttest::SquareBlock(at, side);
    quilt().Add(b);
    return b;
  }
  // On a fresh navigation stack shows `from`, sets the context keys there and opens the modify screen
  // with `args`; true when it is on show afterwards. Fitting is skipped
  // unless `fit` (a failed fit flashes for half a second).
  bool Open(const Args& args, const std::vector<std::pair<std::string, long>>& keys = {},
            const std::vector<std::pair<std::string, std::string>>& texts = {}, bool fit = false,
            const std::string& from = "QSelect") {
    Glob::ifmgr->ClearContext();
    Glob::ifmgr->ShowScreen(from);
    for (const auto& k : keys) Glob::ifmgr->curContext->Setl(k.first, k.second);
    for (const auto& t : texts) Glob::ifmgr->curContext->Set(t.first, t.second);
    if (!fit) Glob::ifmgr->curContext->Setl("noautofit", 1);
    Glob::ifmgr->ShowScreen("QScaler", args);
    return Shown() == "QScaler";
  }
  std::string Shown() { return Glob::ifmgr->GetAll("screen"); }
  PlaceholderScreen* Placeholder(const std::string& name) {
    return dynamic_cast<PlaceholderScreen*>(Glob::ifmgr->GetScreen(name).get());
  }
  std::string Text(const std::string& child) { return scaler->GetTextWidget("QScaler." + child); }
  bool Visible(const std::string& child) {
    gui::widgets::Widget* w = scaler->FindChildWidget("QScaler." + child);
    return w && w->IsVisible();
  }

  QScaler* scaler = nullptr;
};

}  // namespace qscalertest
