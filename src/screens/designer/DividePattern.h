#pragma once
#include <SDL/SDL.h>

#include <string>
#include <vector>

#include "entities/Line.h"
#include "entities/PointList.h"
#include "model/PatternDivision.h"
#include "screens/base/Screen.h"

namespace gui {
namespace widgets {
class SettingsWidget;
}  // namespace widgets
}  // namespace gui

// Lays a straight line across the one selected pattern and cuts the pattern
// along it ("Divide"), or opens a closed outline at the line so that it
// enters at one crossing and leaves at the other ("Open"). The line is moved,
// turned about its midpoint, or given an exit gap by drag and toolbar. Run
// modally; ends with "open", "divide" or "back".
class DividePattern : public Screen {
 public:
  enum DividePatternMode { Move = 0, Rotate = 1, Gap = 2, None = 3 };

  DividePattern();

  void CreateScreen() override;
  bool OnShow(bool) override;
  void OnHide(bool) override;
  bool OnBlit() override;
  bool OnMouseMotion(const SDL_MouseMotionEvent* event) override;
  bool OnMouseButtonDown(const SDL_MouseButtonEvent* event) override;
  bool OnMouseButtonUp(const SDL_MouseButtonEvent*) override;
  void OnZoomOn() override;
  void OnZoomOff() override;
  void OnMeasureOn() override;
  void OnMeasureOff() override;
  void OnSettingsWidgetActivate(gui::widgets::SettingsWidget*) override;
  void OnLeftClick() override;
  void OnRightClick() override;
  void OnUpClick() override;
  void OnDownClick() override;
  void OnRotateClick(float rotationstep) override;

  // The rotation and gap read-outs and the label line.
  void UpdateView();
  // Every handle button unmarked but the one of the mode in force.
  void UnsetAllBold();

  bool MoveClick(gui::widgets::Button* button);
  bool RotationClick(gui::widgets::Button* button);
  bool GapClick(gui::widgets::Button* button);
  bool ResetClick(gui::widgets::Button*);
  bool BackClick(gui::widgets::Button*);
  bool FinishedClick(gui::widgets::Button*);
  int ModeChange(std::string newval, std::string oldval);
  int StitchModeChange(std::string newval, std::string oldval);
  int TransTypeChange(std::string, std::string) { return 1; }

  // A horizontal line through the middle height of the pattern, centred on it.
  void InitDivideLine();
  // Turns the line clockwise about its midpoint.
  void RotateDivideLine(float rotrads);
  void UpdateRotationDisplay(float anglediff);
  void CalcDivide();
  entities::Point CalcMaxPointWithGap(float curgap) const;

  bool linepatternmode;
  bool pantomode;
  DividePatternMode dividemode;
  gui::widgets::SettingsWidget* dividemodesw;
  gui::widgets::SettingsWidget* transtypesw;
  gui::widgets::SettingsWidget* stitchmodesw;
  float rotationdisplay;  // radians, clockwise
  float gap;
  float basedividelinelength;
  entities::Line divideline;
  entities::Line lastrotline;
  bool rotationactive;
  division::Division divided;

 private:
  bool OpenMode() const;
  bool FullStitching() const;
  // The gap button is offered only where the gap counts.
  void ShowGapButton();
  bool HandleClick(DividePatternMode mode, const char* button);
  void ShowLabel(const char* label);
  void LineChanged();
  void Shift(float dx, float dy);
};
