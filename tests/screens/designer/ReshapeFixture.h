#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/core/App.h"
#include "gui/widgets/Button.h"
#include "gui/widgets/ScriptedAnswers.h"
#include "model/QuiltManager.h"
#include "sdl/sdl.h"
#include "support/StandInScreen.h"
#include "screens/QuietScreenFixture.h"
#include "screens/ToolScreen.h"
#include "view/View.h"

namespace reshapescreens {

using entities::Point;
typedef std::vector<std::string> Args;

// One of the pattern reshaping screens in the running program over an open
// quilt, with the screens it leads to stood in; the View is held at 20
// pixels per inch with the quilt origin at its bottom left, so quilt (x, y)
// is pixel (20x, 682 - 20y). The toolbar covers the View's bottom 59 pixels.
class ReshapeFixture : public screentest::QuietScreenFixture {
 protected:
  void StandIn(const std::vector<std::string>& names, Screen::ScreenType type = Screen::Window) {
    for (const std::string& n : names) stand[n] = testsupport::StandInScreen(n, type);
  }
  // Shows the screen from a stand-in of the pattern editing menu.
  template <class S>
  S* Open(const std::string& name, const std::string& arg = "") {
    Glob::ifmgr->ClearContext();
    Glob::ifmgr->ShowScreen("QEditMainPattern");
    Glob::ifmgr->ShowScreen(name, arg);
    HoldView();
    screenname = name;
    return dynamic_cast<S*>(Glob::ifmgr->GetScreen(name).get());
  }
  void HoldView() {
    view->dpi = 20;
    view->startx = view->starty = 0;
    view->CalcEndAndViewpoints();
  }
  // A plain pattern of one stitch line, in quilt inches, added to the quilt.
  PatternManagerPtr AddLine(const std::vector<Point>& points) {
    PatternManagerPtr p(new PatternManager);
    p->AddNewPointList();
    for (const Point& q : points) p->AddPoint(q);
    p->CalcTrans(0);
    Glob::qmgr->Add(p);
    Glob::qmgr->curpats.clear();
    return p;
  }
  std::string Shown() { return Glob::ifmgr->GetAll("screen"); }
  Args ArgsOf(const std::string& name) { return stand.at(name)->GetArgs(); }
  std::string Log() {
    fflush(stdout);
    std::string out = testing::internal::GetCapturedStdout();
    testing::internal::CaptureStdout();
    return out;
  }

  static int PixelX(float x) { return int(std::lround(x * 20)); }
  static int PixelY(float y) { return 682 - int(std::lround(y * 20)); }
  void Send(Uint8 type, const Point& p) { toolbartest::SendButton(*app, type, PixelX(p.x), PixelY(p.y)); }
  void Touch(const Point& p) {
    Send(SDL_MOUSEBUTTONDOWN, p);
    Send(SDL_MOUSEBUTTONUP, p);
  }
  void Drag(const Point& p) { toolbartest::SendDrag(*app, PixelX(p.x), PixelY(p.y)); }

  gui::widgets::Widget* Widget(const std::string& name) {
    return Glob::ifmgr->GetScreen(screenname)->FindChildWidget(screenname + "." + name);
  }
  bool Visible(const std::string& name) {
    gui::widgets::Widget* w = Widget(name);
    return w && w->IsVisible();
  }
  std::string Text(const std::string& name) {
    gui::widgets::Widget* w = Widget(name);
    return w ? w->GetText() : "<none>";
  }
  // A touch on a shown button of the control window, at its left end, where
  // a labelled menu button has its key.
  void Press(const std::string& name) {
    gui::widgets::Widget* w = Widget(name);
    ASSERT_TRUE(w && w->IsVisible()) << name;
    const gui::core::Rect r = w->GetDstRect();
    toolbartest::SendButton(*app, SDL_MOUSEBUTTONDOWN, r.x + r.h / 2, r.y + r.h / 2);
    toolbartest::SendButton(*app, SDL_MOUSEBUTTONUP, r.x + r.h / 2, r.y + r.h / 2);
  }
  // The colour drawn at the quilt point after a fresh drawing of the View.
  Uint32 ColourAt(const Point& p) {
    view->Update();
    Uint8 r, g, b;
    SDL_GetRGB(sdl::getpixel(gui::core::App::screen, PixelX(p.x), PixelY(p.y)), gui::core::App::screen->format, &r,
               &g, &b);
    return Uint32(r) << 16 | Uint32(g) << 8 | b;
  }

  std::map<std::string, PlaceholderScreen*> stand;
  std::string screenname;
};

}  // namespace reshapescreens
