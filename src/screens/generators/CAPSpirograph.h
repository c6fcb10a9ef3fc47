#pragma once
#include "screens/generators/GeneratorScreen.h"

// Turns the current pattern into the path of a point on a circle rolling
// around the outside (after "Flip", the inside) of a fixed circle, closed
// and fitted to the current block's smaller side.
class CAPSpirograph : public GeneratorScreen {
 public:
  CAPSpirograph();

  void GenerateEffect() override { GenerateCAP(); }
  void GenerateCAP();
  bool FlipClick(gui::widgets::Button* but);

  // Samples of the curve of `loops` loops, before thinning, about the
  // origin: the rolling radius signed (negative rolls inside), spread in
  // per cent, fitted to `size` when that is over an inch. Single precision
  // throughout, as the curve has always been computed.
  static PointList Curve(int loops, float movingradius, float spread, float size);

  gui::widgets::SettingsWidget* movingoffsetss;
  gui::widgets::SettingsWidget* loopsss;
  float movingradius;
  int loops;

 protected:
  void CreateControls() override;
  bool EnterValues() override;
  void RandomValues() override;
};
