#pragma once
#include "screens/base/Screen.h"

// A pattern menu: start a new pattern in the quilt editor or pick one from
// the library. Nothing in the program opens it; the factory makes it by name.
class DSPattern : public Screen {
 public:
  DSPattern() : Screen("DSPattern", Window) {}

  void CreateScreen() override;

  bool BackClick(gui::widgets::Button*);
  bool NewClick(gui::widgets::Button*);
  bool EditClick(gui::widgets::Button*);
  // The sewing choice has no action.
  bool SewClick(gui::widgets::Button*) { return true; }
};
