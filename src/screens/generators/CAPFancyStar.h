#pragma once
#include "screens/generators/GeneratorScreen.h"

// Turns the current pattern into a star whose corners alternate between an
// outer circle, as wide as the current block's smaller side, and an inner
// one: the number of points, the depth of the inner circle and the twist of
// the inner corners are the values.
class CAPFancyStar : public GeneratorScreen {
 public:
  CAPFancyStar();

  void GenerateEffect() override;

  // The closed outline of n points on a circle of diameter `size` about the
  // origin, the first straight up; depth and twist in per cent.
  static PointList Outline(int n, float depth, float twist, float size);

  gui::widgets::SettingsWidget* radiusss;
  gui::widgets::SettingsWidget* skewss;
  gui::widgets::SettingsWidget* pointsss;
  float size;
  int pts;

 protected:
  void CreateControls() override;
  bool EnterValues() override;
  void RandomValues() override;
};
