#pragma once
#include "app/core/ProgressControl.h"

// The screen manager: creates screens by name, keeps the navigation stack and
// talks to the operator outside the screens (message window, progress box,
// timer box). No SDL header here: the geometry and model libraries include
// this file to reach the progress box.
class InterfaceManager : public ProgressControl {
 public:
  InterfaceManager();
  ~InterfaceManager() override;
};
