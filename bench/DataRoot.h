#pragma once
#include <stdexcept>

#include "gui_root.h"

// Benchmarks that draw need the program data (images, fonts) under a program
// root: one throw-away root is laid out on first use and entered for the run.
inline bool EnterDataRoot() {
  try {
    static testsupport::GuiRoot root;
    return true;
  } catch (const std::exception&) {
    return false;
  }
}
