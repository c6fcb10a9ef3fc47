/*
 * Builds the widgets the two selector screens share and switches them on and off. Widgets are made
 * with short names and found again under the screen's name and a dot, so each helper takes the
 * screen it acts on.
 */
#include "screens/editing/SelectionPanel.h"

#include <cstdio>
#include <string>

#include "app/DideveRid.h"
#include "app/core/Glob.h"
#include "gui/widgets/Label.h"
#include "model/QuiltManager.h"
#include "screens/base/Screen.h"
#include "view/View.h"

using gui::core::Rect;
using gui::widgets::Button;

namespace selectionpanel {

Buttons Build(gui::widgets::Window* win, int selectallwidth) {
  new gui::widgets::Label(win, "title.label", Rect(84, 20, 600, 30), "", gui::widgets::Label::Center);
  new gui::widgets::BoldLabel(win, "zoom.label", Rect(80, 50, 608, 30), "Touch the screen to zoom.",
                              gui::widgets::Label::Center);
  // The instructions line sits in the same place as the zoom hint; ShowZoomHint shows only one of
  // the two.
  new gui::widgets::BoldLabel(win, "instructions.label", Rect(80, 50, 608, 30), "", gui::widgets::Label::Center);
  new gui::widgets::BoldLabel(win, "instructions2.label", Rect(80, 80, 608, 30), "", gui::widgets::Label::Center);
  Buttons buttons;
  // Both are returned so the calling screen connects their clicks itself.
  buttons.done = new Button(win, "done.but", Rect(637, 262, 117, 57), "Continue", Button::Standard, 20, true, 0);
  buttons.selectall =
      new Button(win, "selectall.but", Rect(22, 262, selectallwidth, 57), "Select All", Screen::mbtype, 20, true, 0);
  return buttons;
}

void ShowZoomHint(Screen& screen, bool zoomon) {
  // For a screen named Repeat the hint is found as "Repeat.zoom.label".
  const std::string prefix = screen.GetName() + ".";
  for (const char* line : {"instructions.label", "instructions2.label"}) {
    if (zoomon)
      screen.HideWidget(prefix + line, true);
    else
      screen.ShowWidget(prefix + line, true);
  }
  if (zoomon)
    screen.ShowWidget(prefix + "zoom.label", true);
  else
    screen.HideWidget(prefix + "zoom.label", true);
}

void ShowContinueWhen(Screen& screen, bool picked) {
  const std::string done = screen.GetName() + ".done.but";
  if (picked)
    screen.ShowWidget(done, true);
  else
    screen.HideWidget(done, true);
  if (Glob::view) Glob::view->Update();
}

bool NothingPicked(const char* screen, bool needpattern, bool needblock) {
  const QuiltManager& quilt = *Glob::qmgr;
  // The pattern check comes first, so when both are needed and both are missing only one sound
  // plays.
  if (needpattern && quilt.curpats.empty()) {
    Glob::app->ErrorMessage("noneselected.wav");
    printf("%s::DoneClick() curpats.size() is less then 1, no pattern is selected\n", screen);
    return true;
  }
  if (needblock && quilt.curblocks.empty()) {
    printf("%s::DoneClick() No block selected\n", screen);
    Glob::app->ErrorMessage("noneselected.wav");
    return true;
  }
  return false;
}

}  // namespace selectionpanel
