#pragma once
#include "screens/generators/GeneratorScreen.h"

// Turns the current pattern into a spiral of straight lines winding inward,
// each 0.1 shorter than the one before and turned by a full turn over the
// number of points, scaled to the current block's smaller side. The values
// are the number of points per turn and the first and last line numbers.
class CAPPointySpiral : public GeneratorScreen {
 public:
  CAPPointySpiral();

  void GenerateEffect() override;

  // The open spiral from line `end` in to line `start` + 1, starting at the
  // origin; with no line between them, the single line start + 1.
  static PointList Lines(int n, int start, int end);

  int PointsChange(int newval, int oldval, bool major);
  int StartChange(int newval, int oldval, bool major);
  int EndChange(int newval, int oldval, bool major);

  gui::widgets::SettingsWidget* pointsss;
  gui::widgets::SettingsWidget* startss;
  gui::widgets::SettingsWidget* endss;
  float size;
  int pts;

 protected:
  void CreateControls() override;
  bool EnterValues() override;
  void RandomValues() override;

 private:
  // The end line stays at least one turn beyond the start line.
  void LimitStart();
  void LimitEnd();
  // A final value of a widget: the ranges named are set again, then the
  // spiral is generated.
  int Relimit(bool major, bool start, bool end);
};
