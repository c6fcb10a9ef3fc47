#pragma once
#include <SDL/SDL.h>

#include "screens/base/Screen.h"

class MicroComm;

// Lets the operator guide the machine head by hand with one axis locked: the
// vertical lock lowers and holds the X drive so the head moves only along Y,
// the horizontal lock does the same with the Y drive. Arriving raises both
// drives; leaving lowers and releases both. A lift-motor endurance test set
// in the configuration ("motortest") runs on arrival.
class ManualMode : public Screen {
 public:
  ManualMode();

  void CreateScreen() override;
  bool OnBlit() override;
  bool OnMouseMotion(const SDL_MouseMotionEvent*) override { return true; }
  bool OnMouseButtonDown(const SDL_MouseButtonEvent*) override { return false; }
  bool OnMouseButtonUp(const SDL_MouseButtonEvent*) override { return false; }
  bool OnShow(bool backpressed) override;
  void OnHide(bool backpressed) override;
  bool OnThreadLoop() override;

  bool HLockClick(gui::widgets::Button* but);
  bool VLockClick(gui::widgets::Button* but);
  bool DoneClick(gui::widgets::Button* but);

  bool stopped;
  bool ctrlled, downled, failled, laserled, onled, runled;
  // The Y drive is (being) lowered and held.
  bool hlock;
  // The X drive is (being) lowered and held.
  bool vlock;
  // A lock change was started and its caption not yet brought up to date.
  bool hmoving;
  bool vmoving;

 private:
  // The drive a lock works and the button that shows it.
  struct LockDrive {
    const char* button;
    const char* direction;  // in the captions: "Vertical" or "Horizontal"
    bool xmotor;  // the drive the lock lowers and holds: X, else Y
    bool (MicroComm::*liftmoving)();
  };
  static const LockDrive kVertical, kHorizontal;

  void RunMotorTest(int cycles);
  void ToggleLock(const LockDrive& drive, bool& lock, bool& moving);
  void ShowLockState(const LockDrive& drive, bool lock, bool& moving);
};
