#pragma once
#include <string>
#include <vector>

#include "model/BlockManager.h"
#include "mrlib/Timer.h"
#include "screens/base/Screen.h"

namespace gui {
namespace widgets {
class SettingsWidget;
}  // namespace widgets
}  // namespace gui

// What the finger tools share. Each runs modally on the quilt's selection
// and ends with the name of another tool ("magneto", "morphing",
// "distort"), "finished" or "leftscreen" for the modify screen to act on. A
// block selected together with patterns is a reference: drawn, never
// reshaped. One undo snapshot is taken per gesture; the quilt's undo stack
// lives only while the tool is on show. The tools that arm on a resting
// finger also share the configuration page of the arming delay and the
// circle preview.
class FingerTool : public Screen {
 public:
  // `tool` is the result that runs this tool.
  FingerTool(const std::string& name, const std::string& tool);

  // Sets the selected blocks aside while patterns are selected, so that the
  // selection holds only what is reshaped; puts them back when it goes,
  // always or only when patterns are selected then.
  class WorkingSet {
   public:
    explicit WorkingSet(FingerTool& tool, bool restorealways = true);
    ~WorkingSet();
    WorkingSet(const WorkingSet&) = delete;
    WorkingSet& operator=(const WorkingSet&) = delete;

   private:
    FingerTool& tool;
    bool restorealways;
  };

  bool MagnetoClick(gui::widgets::Button* but);
  bool MorphingClick(gui::widgets::Button* but);
  bool DistortClick(gui::widgets::Button* but);
  bool ScreenLeftClick(gui::widgets::Button* but);
  // Takes back the last gesture.
  virtual bool UndoClick(gui::widgets::Button* but) = 0;
  // Picks other items without leaving the tool; two or more patterns picked
  // become one group.
  bool SwitchClick(gui::widgets::Button* but);
  bool ConfigClick(gui::widgets::Button* but);
  bool FinishClick(gui::widgets::Button* but);
  int Config1Change(std::string newval, std::string oldval);
  int Config2Change(float newval, float oldval, bool major);
  // The undo button with the number of snapshots, hidden without any.
  void UpdateView();

  void OnZoomOn() override;
  void OnZoomOff() override;

  // Thins every list of the working set and bakes it.
  void OptimizeCurPMs();

  std::string activescreen;
  gui::widgets::SettingsWidget* config1sw;
  gui::widgets::SettingsWidget* config2sw;
  std::vector<BlockManagerPtr> refblock;
  // The circle's centre and where the finger was at the last still test,
  // View pixels.
  int curx, cury, lastcurx, lastcury;
  bool movecircle;
  // The Size at the first entry; below zero before it.
  float curradius;
  mrlib::Timer armtimer;

 protected:
  // The control window: title, help, "<<", the instruction and zoom lines
  // and the three tool buttons; the rest is the tool's.
  void CreateToolWindow(const char* title, const char* instructions);
  // The configuration page of the arming delay and the circle preview,
  // stored under the two keys.
  void CreateConfigPage(const char* title, const char* armingkey, const char* previewkey);
  // Zoom off, the toolbar's zoom and grid, the tool's button marked.
  void ShowTool();
  // The configuration page's editors from the stored keys.
  void ReadConfigKeys();
  // Editors whose values the auxiliary keypad types; and the main page's.
  virtual bool KeypadEditorActive() { return false; }
  virtual std::vector<gui::widgets::SettingsWidget*> MainEditors() { return {}; }
  // Half the mean of the first selected item's width and height, within
  // the Size editor's range; `fallback` without a selection.
  static float SelectionSize(float fallback);
  // A touch that may reshape: main page, zoom off, off the toolbar.
  bool TouchCounts(int x, int y) const;
  // The finger is down at (x, y): the circle follows it and the delay runs.
  void StartArming(int x, int y);
  // The arming delay has passed.
  bool ArmingDue() const;
  // The circle follows the finger; a finger that drifts more than about
  // three pixels between samples starts the delay again.
  void FollowWhileArming(int x, int y);
  // The View's pixel in quilt inches.
  static entities::Point Inches(int x, int y);
  // The quilt, and a reference block standing out in magenta.
  void DrawQuiltAndReference();
  // The effect circle is shown while the Size editor is being set, when the
  // preview is enabled.
  bool PreviewShown(gui::widgets::SettingsWidget* sizeeditor) const;
  // Bakes every selected item, the reference block too.
  static void BakeSelection();
  // After "Select" has changed the selection.
  virtual void AfterReselect() {}

 private:
  std::string tool;
  std::string armingkey, previewkey;
  bool UndoPressed(gui::widgets::Button* but) { return UndoClick(but); }
  bool ToolButton(const std::string& result);
  // Moves the control window between its two pages.
  void ShowPage(bool config);
};
