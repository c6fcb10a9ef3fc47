#pragma once
#include "screens/base/Screen.h"

// The system menu: the log and system-information exports, the program
// update, and the ordered shutdown of the whole machine (timers and date
// saved, drives lifted, motor power switched off by the operator, then the
// computer powered off).
class System : public Screen {
 public:
  System();

  void CreateScreen() override;
  bool OnBlit() override;
  bool OnMouseMotion(const SDL_MouseMotionEvent*) override { return false; }
  bool OnMouseButtonDown(const SDL_MouseButtonEvent*) override { return false; }
  bool OnMouseButtonUp(const SDL_MouseButtonEvent*) override { return false; }
  bool OnShow(bool back) override;

  bool BackClick(gui::widgets::Button* but);
  bool USBLogCopyClick(gui::widgets::Button* but);
  bool HelpDumpClick(gui::widgets::Button* but);
  bool ProgramUpdateClick(gui::widgets::Button* but);
  bool ShutdownClick(gui::widgets::Button* but);

 private:
  // Lifts the drives and waits, beeping, until the operator has switched the
  // motor power off (and unplugged the tablet on the models that ask).
  void WaitForMotorPowerOff();
};
