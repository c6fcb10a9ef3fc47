/*
 * Runs the manual-mode screen. On arrival it runs the motor endurance test if one is set, raises
 * both drives and resets both lock flags and captions. Each lock button toggles its drive through
 * ToggleAxisLock. While the motors are connected, the work loop updates each caption from that
 * drive's lift-motor query. Leaving lowers and releases both drives.
 */
#include "screens/base/ManualMode.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/Button.h"
#include "gui/widgets/Label.h"
#include "motion/MicroComm.h"
#include "screens/base/LockButton.h"
#include "view/View.h"

using gui::core::Rect;
using gui::widgets::Button;

namespace {

// Without motors a lock change only takes the time a drive would.
const useconds_t kDemoLockTime = 4000000;

// Takes the pending events up to the first touch; those queued after it stay.
bool TouchWaiting() {
  SDL_Event event;
  while (SDL_PollEvent(&event))
    if (event.type == SDL_MOUSEBUTTONDOWN) return true;
  return false;
}

void ShowOnView(const std::string& text) {
  // snprintf cuts the text to the View's debugstr buffer and always ends it with a NUL.
  snprintf(Glob::view->debugstr, sizeof Glob::view->debugstr, "%s", text.c_str());
  Glob::view->Update();
}

}  // namespace

// Each lock names its button, its caption word, the drive it holds (X for vertical, Y for
// horizontal) and the MicroComm query that reports that drive's lift motor moving.
const ManualMode::LockDrive ManualMode::kVertical = {"ManualMode.vlock.but", "Vertical", true,
                                                    &MicroComm::XAuxMoving};
const ManualMode::LockDrive ManualMode::kHorizontal = {"ManualMode.hlock.but", "Horizontal", false,
                                                      &MicroComm::YAuxMoving};

ManualMode::ManualMode()
    : Screen("ManualMode", Window),
      stopped(true),
      ctrlled(false),
      downled(false),
      failled(false),
      laserled(false),
      onled(false),
      runled(false),
      hlock(false),
      vlock(false),
      hmoving(false),
      vmoving(false) {}

void ManualMode::CreateScreen() {
  win.reset(new gui::widgets::Window(name, nullptr, Rect(0, 682, 768, 341), "Window"));
  Glob::ifmgr->AddScreen(this);

  Button* help = new Button(win.get(), "help.but", Rect(696, 18, 59, 59), "", Button::Help, 20, true, 0);
  help->sigClick.connect(Glob::ifmgr.get(), &InterfaceManager::DefaultHelpHandler);
  new gui::widgets::Label(win.get(), "title.label", Rect(84, 20, 600, 30), "Manual Mode",
                          gui::widgets::Label::Center);
  (new Button(win.get(), "hlock.but", Rect(22, 192, 354, 57), "Horizonal Lock On", mbtype, 20, true, 0))
      ->sigClick.connect(this, &ManualMode::HLockClick);
  (new Button(win.get(), "vlock.but", Rect(22, 262, 354, 57), "Veritcal Lock On", mbtype, 20, true, 0))
      ->sigClick.connect(this, &ManualMode::VLockClick);
  (new Button(win.get(), "done.but", Rect(637, 262, 117, 57), "Finished", Button::Standard, 20, true, 0))
      ->sigClick.connect(this, &ManualMode::DoneClick);
}

bool ManualMode::OnBlit() {
  Glob::ifmgr->ShowLogo();
  return true;
}

bool ManualMode::OnShow(bool) {
  // A "motortest" count above 0 starts a test, and RunMotorTest then sets the count to -1.
  const int cycles = Glob::app->ReadInt("motortest");
  if (cycles > 0) RunMotorTest(cycles);
  Glob::micro->LiftMotors();
  // The captions CreateScreen set are replaced here on every arrival, so the screen always starts
  // with both locks off.
  SetTextWidget(kVertical.button, LockCaption(kVertical.direction, false), false);
  SetTextWidget(kHorizontal.button, LockCaption(kHorizontal.direction, false), false);
  hlock = vlock = false;
  return true;
}

// Lifts and drops both drives `cycles` times; a touch ends the test after
// the cycle under way. The test runs once: the setting is cleared after it.
void ManualMode::RunMotorTest(int cycles) {
  MicroComm& micro = *Glob::micro;
  // Each cycle lifts and drops both drives before looking for a touch. With cycles = 5 and a touch
  // during the third cycle, the View shows 0, 1 and 2, and the loop stops after that cycle.
  for (int i = 0; i < cycles; ++i) {
    ShowOnView(std::to_string(i) + " cycles done...");
    micro.LiftMotors();
    micro.DropMotors();
    if (TouchWaiting()) break;
  }
  Glob::app->SetInt("motortest", -1);
  // A single space clears the debug text on the View.
  ShowOnView(" ");
}

void ManualMode::OnHide(bool) {
  // Both drives are lowered and released, whatever state the locks were in.
  Glob::micro->DropMotors();
  Glob::micro->ReleaseMotors();
}

bool ManualMode::VLockClick(Button*) {
  ToggleLock(kVertical, vlock, vmoving);
  return true;
}

bool ManualMode::HLockClick(Button*) {
  ToggleLock(kHorizontal, hlock, hmoving);
  return true;
}

// The work loop brings the caption up to date once the lift motor has stopped.
void ManualMode::ToggleLock(const LockDrive& drive, bool& lock, bool& moving) {
  // The flags are passed by reference, so ToggleAxisLock flips this screen's own state; a press
  // made while moving is set is ignored there.
  ToggleAxisLock(drive.xmotor, lock, moving, kDemoLockTime);
}

bool ManualMode::OnThreadLoop() {
  // Without motors, the captions are not updated here.
  if (!MotorsConnected()) return false;
  ShowLockState(kVertical, vlock, vmoving);
  ShowLockState(kHorizontal, hlock, hmoving);
  return false;
}

void ManualMode::ShowLockState(const LockDrive& drive, bool lock, bool& moving) {
  ::ShowLockState(*this, drive.button, drive.direction, (Glob::micro.get()->*drive.liftmoving)(), lock, moving);
}

bool ManualMode::DoneClick(Button*) {
  Glob::ifmgr->ShowScreen("MainMenu");
  return true;
}
