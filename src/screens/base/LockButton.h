#pragma once
#include <unistd.h>

#include <string>

#include "app/core/Glob.h"
#include "motion/MicroComm.h"

#include "screens/base/Screen.h"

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

// Starts an axis lock's drive on its way without waiting for it: on, the
// drive wheel is lowered and its controller holds; off, it is raised and
// released. Without motors the change only takes `demowait` microseconds.
// A press while the last change is still under way (`moving`) is ignored.
inline void ToggleAxisLock(bool x, bool& lock, bool& moving, useconds_t demowait) {
  if (moving) return;
  lock = !lock;
  if (Screen::MotorsConnected()) {
    MicroComm& micro = *Glob::micro;
    if (lock) {
      x ? micro.DropXMotor() : micro.DropYMotor();
      x ? micro.HoldXMotor() : micro.HoldYMotor();
    } else {
      x ? micro.LiftXMotor() : micro.LiftYMotor();
      x ? micro.ReleaseXMotor() : micro.ReleaseYMotor();
    }
  } else {
    usleep(demowait);
  }
  moving = true;
}
