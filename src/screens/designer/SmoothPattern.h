#pragma once
#include <string>
#include <vector>

#include "containers/OrderedLines.h"
#include "entities/PointList.h"
#include "model/PatternManager.h"
#include "screens/base/Screen.h"

namespace gui {
namespace widgets {
class SettingsWidget;
}  // namespace widgets
}  // namespace gui

// Smooths the stretch of one pattern between a start and an end marker
// dragged along it, keeping its sharp points; the preview follows every
// change, "Smooth" writes it into the pattern, "Undo" takes back the last
// one and Back restores the pattern as it was on entry. Markers and drawing
// are in SmoothPatternTouch.cpp.
class SmoothPattern : public Screen {
 public:
  SmoothPattern();
  void CreateScreen() override;
  bool OnShow(bool) override;
  void OnHide(bool) override;
  bool OnBlit() override;
  bool OnMouseButtonDown(const SDL_MouseButtonEvent* event) override;
  bool OnMouseMotion(const SDL_MouseMotionEvent* event) override;
  bool OnMouseButtonUp(const SDL_MouseButtonEvent* event) override;
  void OnZoomOn() override;
  void OnZoomOff() override;
  void ZoomFull() override;

  // Rebuilds the preview from the current pattern, the markers and the
  // editors' values.
  void GeneratePattern();

  bool ResetPointsClick(gui::widgets::Button*);
  bool SmoothClick(gui::widgets::Button*);
  bool UndoClick(gui::widgets::Button*);
  bool FinishClick(gui::widgets::Button*);
  bool BackClick(gui::widgets::Button*);
  int SmoothChange(int, int, bool);
  int SharpAngleChange(int, int, bool);
  int ShowPointsChange(std::string newval, std::string);

  PatternManager backup;
  PatternManager undopat;
  PatternManager smoothpat;
  bool smoothpushed;
  bool startdrag, enddrag;
  bool showpoints;
  entities::DetailedPoint startp, endp;
  std::vector<PointList> drawpls;
  gui::widgets::SettingsWidget* smoothsw;
  gui::widgets::SettingsWidget* sharpanglesw;
  gui::widgets::SettingsWidget* showpointssw;

 private:
  // The quilt's only selected pattern.
  static PatternManager& Current();
  void ResetStart();
  void ResetEnd();
  void SetInstruction(const std::string& text);
};
