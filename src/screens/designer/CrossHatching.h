#pragma once
#include "screens/base/Screen.h"

// A screen without controls or drawing of its own, made by name only; the
// base's empty touch, drawing and showing steps are all it does.
class CrossHatching : public Screen {
 public:
  CrossHatching() : Screen("CrossHatching", Window) {}
  void CreateScreen() override;
};
