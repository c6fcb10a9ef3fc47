#pragma once
#include <string>
#include <vector>

#include "entities/PointList.h"
#include "model/BlockManager.h"
#include "model/PatternManager.h"
#include "screens/base/Screen.h"

namespace gui {
namespace widgets {
class SettingsWidget;
}  // namespace widgets
}  // namespace gui

// The common frame of the modal screens that generate the current pattern of
// the open quilt from a few values: the control window's skeleton, the one
// active value widget, the sweep gesture (a finger moved up or down on the
// View changes the active value), zoom mode, drawing the pattern alone in
// red, and the baking of a computer-art pattern into a plain named one.
// Each screen adds its widgets, its entry rule and its generation. Screens
// of the Back kind have a back button and none of the sweep, the labels or
// the zoom reactions.
class GeneratorScreen : public Screen {
 public:
  ~GeneratorScreen() override;

  void CreateScreen() override;
  bool OnBlit() override;
  bool OnMouseMotion(const SDL_MouseMotionEvent* e) override;
  bool OnMouseButtonDown(const SDL_MouseButtonEvent* e) override;
  bool OnMouseButtonUp(const SDL_MouseButtonEvent* e) override;
  bool OnShow(bool backpressed) override;
  void OnHide(bool) override {}
  void OnZoomOff() override;
  void OnZoomOn() override;
  void ZoomFull() override;
  void OnSettingsWidgetActivate(gui::widgets::SettingsWidget* widget) override;

  // Rebuilds the current pattern from the widgets' values.
  virtual void GenerateEffect() = 0;
  bool FinishClick(gui::widgets::Button* but);
  bool RandomClick(gui::widgets::Button* but);
  // Change signal handlers for values with no rule of their own: the
  // pattern follows final values.
  int IntChange(int newval, int oldval, bool major);
  int FloatChange(float newval, float oldval, bool major);
  // Change signal handlers that regenerate on every value, final or not.
  int RegenerateOnInt(int newval, int oldval, bool major);
  int RegenerateOnFloat(float newval, float oldval, bool major);
  int RegenerateOnString(std::string newval, std::string oldval);

  // The numbers behind "Random"; a test seeds them to repeat a run.
  static int Random();
  static void SeedRandom(unsigned seed);
  // A count from `least` to 19 that differs from `shown`.
  static int RandomCount(int shown, int least = 3);

 protected:
  enum Family { Sweep, Back };
  GeneratorScreen(const std::string& name, const std::string& title, Family family = Sweep);

  // The screen's own widgets, made after the skeleton.
  virtual void CreateControls() = 0;
  // Sets the values for this entry and picks the active widget; false
  // refuses the entry.
  virtual bool EnterValues() = 0;
  // Draws new values for "Random"; the pattern is generated afterwards.
  virtual void RandomValues() {}
  // Fits the View on entry, by default to the pattern.
  virtual void FitView() { FitViewToPattern(); }
  // The instruction label is shown while this holds: by default while any
  // value widget is active.
  virtual bool InstructionWanted();

  // A value widget of the control window, registered in order; a positive
  // `pixelsperunit` lets the sweep change it by one unit per that many
  // pixels of vertical finger movement.
  // `whole` sweeps a float widget in whole units from its whole value.
  gui::widgets::SettingsWidget* AddValue(gui::widgets::SettingsWidget* widget, float pixelsperunit,
                                         bool whole = false);
  // Every change shows the sweep instruction; true for a final value, which
  // the pattern follows (intermediate values of a drag only redraw the widget).
  bool FinalChange(bool major);
  // Generates and redraws the View.
  void Regenerate();
  // "random.but" at its place on the control window.
  void AddRandomButton(int x, int y);
  // Only `widget` (may be null) is active afterwards.
  void Activate(gui::widgets::SettingsWidget* widget);

  static PatternManagerPtr CurrentPattern();
  static BlockManagerPtr CurrentBlock();
  // The smaller side of the current block, 12 in without one.
  static float BlockSize();
  // The current block's offset, or the origin without a block.
  static entities::Point PlacementPoint();
  // Resets the current pattern to `shape` (built about the origin) placed on
  // `at`; the caller may transform it before BakeAs.
  static PatternManagerPtr PlaceShape(PointList shape, entities::Point at);
  // Bakes the current pattern's transform and names it.
  static void BakeAs(const std::string& patternname);
  // The current pattern's parameter `name`, marked as set.
  static PointEffects::EffectParam& Param(const std::string& name);
  // Regenerates the current pattern from its parameters.
  static void Recalculate();
  void FitViewToPattern();
  void ShowInstruction(bool shown);

  // The message lines of a refused entry start with this.
  std::string abortprefix;
  // Zoom mode leaves the toolbar's plus/minus and keypad as they are.
  bool zoomkeepstoolbar;
  // Switching zoom off hides the instruction when it is not wanted.
  bool zoomoffhidesinstruction;

 private:
  struct SweptValue {
    gui::widgets::SettingsWidget* widget;
    float pixelsperunit;
    bool whole;
    float origin;
  };
  std::string title;
  Family family;
  std::vector<SweptValue> swept;
};
