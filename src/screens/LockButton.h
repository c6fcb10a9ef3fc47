#pragma once
#include <string>

#include "screens/Screen.h"

// What touching an axis lock button will do.
inline std::string LockCaption(const char* direction, bool lock) {
  return std::string(lock ? "Turn Off " : "Turn On ") + direction + " Lock";
}

// The caption of an axis lock button: what touching it will do, or what the
// lift motor is doing while it runs. `changing` marks a lock change whose
// caption is still to be brought up to date; it is cleared once the motor
// has stopped.
inline void ShowLockState(Screen& screen, const std::string& button, const char* direction, bool moving, bool lock,
                          bool& changing) {
  if (moving) {
    screen.SetTextWidget(button, lock ? "Engaging..." : "Disengaging...", false);
  } else if (changing) {
    changing = false;
    screen.SetTextWidget(button, LockCaption(direction, lock), false);
  }
}
