#pragma once
#include <string>
#include <vector>

#include "gui/widgets/Button.h"
#include "signal/vlsignal.h"

namespace gui {
namespace widgets {

enum SettingsWidgetValueType { Float = 0, Integer = 1, String = 2 };

// The value behind every touch value editor: a float or an integer in a range
// with a step, or one entry of a list of texts. It keeps the value in range,
// steps it, and reports changes and activation requests through signals;
// the editor kinds derived from it draw it and take the touches.
class SettingsWidget : public Button {
 public:
  SettingsWidget(SettingsWidgetValueType valuetype, Widget* parent, const std::string& name, const core::Rect& r,
                 std::vector<std::string> values, bool rollover);
  SettingsWidget(SettingsWidgetValueType valuetype, Widget* parent, const std::string& name, const core::Rect& r,
                 int min, int max, int val, int mininc, bool rollover);
  SettingsWidget(SettingsWidgetValueType valuetype, Widget* parent, const std::string& name, const core::Rect& r,
                 float min, float max, float val, float mininc, bool rollover);
  ~SettingsWidget() override;

  void BoundsCheck();
  void SetVal(int newval, bool major, bool signal);
  void SetVal(float newval, bool major, bool signal);
  void SetValInt(int newval, bool major, bool signal) { SetVal(newval, major, signal); }
  void SetValFloat(float newval, bool major, bool signal) { SetVal(newval, major, signal); }
  void SetValString(std::string value, bool major, bool signal);
  void SetValString(unsigned int index, bool major, bool signal);
  void Increment(bool major);
  void Decrement(bool major);
  void SetMin(int min);
  void SetMin(float min);
  void SetMax(int max);
  void SetMax(float max);
  void SetAll(int min, int max, int val, int mininc);
  void SetAll(float min, float max, float val, float mininc);
  void SignalChange(bool major);

  float GetValFloat() const { return valf; }
  int GetValInt() const { return vali; }
  std::string GetValString() const { return Entry(curvalue); }
  SettingsWidgetValueType GetValueType() const { return valuetype; }
  void SetActive(bool newactive, bool update);
  bool GetActive() const { return active; }
  bool IsActive() const { return active; }
  void SetRollover(bool r) { rollover = r; }
  void SetText(std::string t) { text = t; }
  void SetTextAfter(std::string t) { textafter = t; }

  // The activation request: emits sigSWClick, and reports the press as not
  // handled.
  bool OnMouseButtonDown(const SDL_MouseButtonEvent* event) override;

  // `text`, the value as shown and `textafter`, joined.
  std::string ValueText() const;

  vlsignal::Signal3<int, float, float, bool> sigFloatChange;
  vlsignal::Signal3<int, int, int, bool> sigIntChange;
  vlsignal::Signal2<int, std::string, std::string> sigStringChange;
  vlsignal::Signal1<int, SettingsWidget*> sigSWClick;

 protected:
  // The entry at `index`, or "" past the end of the list.
  std::string Entry(unsigned index) const;
  void EmitStringChange(unsigned old) { sigStringChange(Entry(curvalue), Entry(old)); }

  float minf, maxf, valf, minincf;
  int mini, maxi, vali, mininci;
  bool active;
  bool rollover;
  SettingsWidgetValueType valuetype;
  std::vector<std::string> values;
  unsigned curvalue;
  // Drawn before and after the value; the button's own text stays empty.
  std::string text;
  std::string textafter;

 private:
  // The common part of the constructors: the button, cleared values, the
  // kind and the rollover.
  SettingsWidget(SettingsWidgetValueType valuetype, Widget* parent, const std::string& name, const core::Rect& r,
                 bool rollover);
  void InitVars();
  void SetAllUnchecked(int min, int max, int val, int mininc);
  void SetAllUnchecked(float min, float max, float val, float mininc);
  // A single step from the plus or minus button by `direction` (+1 or -1).
  void Step(int direction, bool major);
};

// Selects the entry `text` of a choice widget and tells its listener, as a
// touch would; a text it does not offer changes nothing.
void SelectChoice(SettingsWidget* widget, const std::string& text);

}  // namespace widgets
}  // namespace gui
