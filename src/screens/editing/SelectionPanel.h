#pragma once
// What the two touch selectors share: the lower part of their panel, the
// hint that replaces the instructions while zooming, Continue that shows only
// while something is picked, and the toggling of a multiple selection.

#include <algorithm>
#include <vector>

#include "gui/widgets/Button.h"
#include "gui/widgets/Window.h"

class Screen;

namespace selectionpanel {

struct Buttons {
  gui::widgets::Button* done;
  gui::widgets::Button* selectall;
};

// Title, zoom hint, two instruction lines, Continue and Select All, in this
// order after the back and help buttons.
Buttons Build(gui::widgets::Window* win, int selectallwidth);

// While the zoom tool is on its hint replaces the instruction lines.
void ShowZoomHint(Screen& screen, bool zoomon);

// Continue shows only while something is picked; the View is redrawn.
void ShowContinueWhen(Screen& screen, bool picked);

// True, with the sound and log line, when Continue finds no pattern picked
// though the mode needs one, or no block though it needs one.
bool NothingPicked(const char* screen, bool needpattern, bool needblock);

// Takes `item` out of the selection when it is there, else appends it.
template <class Ptr>
void Toggle(std::vector<Ptr>& selection, const Ptr& item) {
  auto at = std::find(selection.begin(), selection.end(), item);
  if (at != selection.end())
    selection.erase(at);
  else
    selection.push_back(item);
}

}  // namespace selectionpanel
