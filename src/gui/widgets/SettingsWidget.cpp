/*
 * Holds one editable value of one of three kinds: a float, an integer, or an index into a list of
 * strings, chosen by valuetype. Setters store the value, clamp it with BoundsCheck and report
 * changes on that kind's signal. Step moves by one increment with its own wrap-around rule, and
 * ValueText builds the shown string.
 */
#include "gui/widgets/SettingsWidget.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iomanip>
#include <sstream>

namespace gui {
namespace widgets {

namespace {

// Wraps once past either end when asked, then clamps.
template <typename T>
T Bounded(T value, T min, T max, bool rollover) {
  // Example: for the range 0..10 with rollover, 12 becomes 2 and -3 becomes 7. 25 becomes 15 and
  // is then clamped to 10.
  if (rollover) {
    if (value < min)
      value = max - (min - value);
    else if (value > max)
      value = min + (value - max);
  }
  if (value < min) return min;
  if (value > max) return max;
  return value;
}

}  // namespace

SettingsWidget::SettingsWidget(SettingsWidgetValueType type, Widget* parentWidget, const std::string& widgetName,
                               const core::Rect& r, bool wraps)
    : Button(parentWidget, widgetName, r, "", Standard, 20, true, 0) {
  // InitVars resets valuetype and rollover, so they are set after it. Delegating constructors run
  // this body before adding their values.
  InitVars();
  valuetype = type;
  rollover = wraps;
}

SettingsWidget::SettingsWidget(SettingsWidgetValueType type, Widget* parentWidget, const std::string& widgetName,
                               const core::Rect& r, std::vector<std::string> entries, bool wraps)
    : SettingsWidget(type, parentWidget, widgetName, r, wraps) {
  values = entries;
}

SettingsWidget::SettingsWidget(SettingsWidgetValueType type, Widget* parentWidget, const std::string& widgetName,
                               const core::Rect& r, int min, int max, int val, int mininc, bool wraps)
    : SettingsWidget(type, parentWidget, widgetName, r, wraps) {
  // Stored without clamping; a subclass or a later setter calls BoundsCheck.
  SetAllUnchecked(min, max, val, mininc);
}

SettingsWidget::SettingsWidget(SettingsWidgetValueType type, Widget* parentWidget, const std::string& widgetName,
                               const core::Rect& r, float min, float max, float val, float mininc, bool wraps)
    : SettingsWidget(type, parentWidget, widgetName, r, wraps) {
  SetAllUnchecked(min, max, val, mininc);
}

SettingsWidget::~SettingsWidget() {
  sigSWClick.clear();
  sigStringChange.clear();
  sigIntChange.clear();
  sigFloatChange.clear();
}

void SettingsWidget::InitVars() {
  minf = maxf = valf = minincf = 0;
  mini = maxi = vali = mininci = 0;
  values.clear();
  curvalue = 0;
  active = false;
  rollover = false;
  valuetype = Float;
}

// Out-of-range indexes give an empty string.
std::string SettingsWidget::Entry(unsigned index) const { return index < values.size() ? values[index] : ""; }

void SettingsWidget::BoundsCheck() {
  switch (valuetype) {
    case Float:
      valf = Bounded(valf, minf, maxf, rollover);
      break;
    case Integer:
      vali = Bounded(vali, mini, maxi, rollover);
      break;
    case String: {
      // With an empty list this wraps to the largest unsigned, so curvalue is left as it is. Past
      // the end, rollover goes to 0 rather than wrapping by the excess.
      const unsigned last = unsigned(values.size()) - 1;
      if (rollover && curvalue > last) curvalue = 0;
      if (curvalue > last) curvalue = last;
      break;
    }
  }
}

// Example: with a step of 5, half a step is 2, so a change of 2 is kept silently and a change of 3
// is drawn and reported. With a step of 1, every change is reported.
void SettingsWidget::SetVal(int newval, bool major, bool signal) {
  const int old = vali;
  vali = newval;
  BoundsCheck();
  // Changes of half a step or less are kept but not shown or reported.
  if (std::abs(vali - old) <= mininci / 2) return;
  Update();
  if (signal) sigIntChange(vali, old, major);
}

void SettingsWidget::SetVal(float newval, bool major, bool signal) {
  const float old = valf;
  valf = newval;
  BoundsCheck();
  // Compared exactly, so a value clamped back to where it was reports nothing.
  if (valf == old) return;
  Update();
  if (signal) sigFloatChange(valf, old, major);
}

void SettingsWidget::SetValString(std::string value, bool major, bool signal) {
  // The first matching entry wins. Unknown text leaves the value unchanged and emits nothing.
  for (unsigned i = 0; i < values.size(); ++i) {
    if (values[i] == value) {
      SetValString(i, major, signal);
      return;
    }
  }
}

void SettingsWidget::SetValString(unsigned int index, bool, bool signal) {
  const unsigned old = curvalue;
  curvalue = index;
  BoundsCheck();
  // Emits whenever asked, even when the index did not change; the major flag is not used.
  if (signal) EmitStringChange(old);
}

void SettingsWidget::Increment(bool major) {
  printf("SettingsWidget::Increment()\n");
  Step(+1, major);
}

void SettingsWidget::Decrement(bool major) {
  printf("SettingsWidget::Decrement()\n");
  Step(-1, major);
}

// A step past an end with rollover lands exactly on the opposite end.
void SettingsWidget::Step(int direction, bool major) {
  const bool up = direction > 0;
  switch (valuetype) {
    case Float: {
      float n = valf + direction * minincf;
      // Example: with range 0..10, step 3 and value 9, a step up gives 12, which rollover turns
      // into 0 where Bounded would give 2. Without rollover, SetVal clamps it to 10.
      if (rollover && up && n > maxf) n = minf;
      if (rollover && !up && n < minf) n = maxf;
      SetVal(n, major, true);
      break;
    }
    case Integer: {
      int n = vali + direction * mininci;
      if (rollover && up && n > maxi) n = mini;
      if (rollover && !up && n < mini) n = maxi;
      SetVal(n, major, true);
      break;
    }
    case String: {
      if (values.empty()) return;
      const unsigned count = unsigned(values.size());
      const unsigned old = curvalue;
      // The list always wraps, whatever rollover says: with 4 entries, stepping down from 0 gives
      // 3.
      curvalue = up ? (old + 1) % count : (old == 0 ? count - 1 : old - 1);
      Update();
      EmitStringChange(old);
      break;
    }
  }
}

void SettingsWidget::SetMin(int min) {
  mini = min;
  BoundsCheck();
}

void SettingsWidget::SetMin(float min) {
  minf = min;
  BoundsCheck();
}

void SettingsWidget::SetMax(int max) {
  maxi = max;
  BoundsCheck();
}

void SettingsWidget::SetMax(float max) {
  maxf = max;
  BoundsCheck();
}

// Sets the fields without BoundsCheck; SetAll is the clamped form.
void SettingsWidget::SetAllUnchecked(int min, int max, int val, int mininc) {
  mini = min;
  maxi = max;
  vali = val;
  mininci = mininc;
}

void SettingsWidget::SetAllUnchecked(float min, float max, float val, float mininc) {
  minf = min;
  maxf = max;
  valf = val;
  minincf = mininc;
}

void SettingsWidget::SetAll(int min, int max, int val, int mininc) {
  SetAllUnchecked(min, max, val, mininc);
  BoundsCheck();
}

void SettingsWidget::SetAll(float min, float max, float val, float mininc) {
  SetAllUnchecked(min, max, val, mininc);
  BoundsCheck();
}

void SettingsWidget::SignalChange(bool major) {
  switch (valuetype) {
    case Float:
      // Reports the current value as both the new and the old value.
      sigFloatChange(valf, valf, major);
      break;
    case Integer:
      sigIntChange(vali, vali, major);
      break;
    case String:
      EmitStringChange(curvalue);
      break;
  }
}

void SettingsWidget::SetActive(bool newactive, bool update) {
  active = newactive;
  Refresh(update);
}

bool SettingsWidget::OnMouseButtonDown(const SDL_MouseButtonEvent* event) {
  // An editor with one child (the square of a label editor) asks only when
  // that child is touched.
  if (children.size() != 1 || children.front()->GetDstRect().IsInside(Sint16(event->x), Sint16(event->y)))
    sigSWClick(this);
  return false;
}

std::string SettingsWidget::ValueText() const {
  std::ostringstream value;
  switch (valuetype) {
    case Float:
      // Example: 3.14159 with text "Gap " and textafter " mm" shows "Gap 3.14 mm".
      value << std::fixed << std::setprecision(2) << valf;
      break;
    case Integer:
      value << vali;
      break;
    case String:
      value << GetValString();
      break;
  }
  return text + value.str() + textafter;
}

void SelectChoice(SettingsWidget* widget, const std::string& text) {
  // A null widget is ignored; a matching entry is set as a major change and reported.
  if (widget) widget->SetValString(text, true, true);
}

}  // namespace widgets
}  // namespace gui
