/*
 * Builds the system-utilities menu and carries out the machine's shutdown. CreateScreen lays its
 * buttons out from one table that binds each to a member handler. The log and system-info buttons
 * open the same USB copy screen, told apart by the argument passed. ShutdownClick runs in a fixed
 * order once confirmed: it saves the project timer and today's date, stops the GUI application and
 * waits for the motor power to go off when the motion controller is connected. It then kills the
 * named process, shuts the application down and asks the operating system to power off.
 */
#include "screens/transfer/System.h"

#include <unistd.h>

#include <cstdio>
#include <ctime>

#include "app/DideveRid.h"
#include "app/HardwareModel.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/Button.h"
#include "gui/widgets/Label.h"
#include "gui/widgets/MessageBox.h"
#include "motion/MicroComm.h"
#include "mrlib/process.h"

using gui::core::Rect;
using gui::widgets::Button;

namespace {

// Interval of every wait loop in the shutdown, a tenth of a second.
const useconds_t kPollMicroseconds = 100000;
// How long the handler sleeps after asking the system to power off, before it returns.
const unsigned kPowerOffWaitSeconds = 5;
const int kShutdownBeep = 3;
// "warningsound" counts in units of this many seconds.
const double kWarningSoundUnitSeconds = 20.0;

// The models whose tablet is unplugged from the mains before the motors.
bool AsksToUnplug(int model) { return model == VLPad || model == N2600 || model == MSIWindpad; }

// Today as the configuration keeps it: month and day padded with a blank.
std::string Today() {
  const time_t now = time(nullptr);
  tm local;
  // localtime_r fills the caller's struct rather than a shared static one; tm_mon counts from zero
  // and tm_year from 1900, hence the corrections below.
  localtime_r(&now, &local);
  char date[32];
  // %2d pads a single-digit month or day with a leading blank rather than a zero.
  snprintf(date, sizeof date, "%2d/%2d/%4d", local.tm_mon + 1, local.tm_mday, local.tm_year + 1900);
  return date;
}

}  // namespace

System::System() : Screen("System", Window) {}

void System::CreateScreen() {
  win.reset(new gui::widgets::Window(name, nullptr, Rect(0, 682, 768, 341), "Window"));
  Glob::ifmgr->AddScreen(this);

  new gui::widgets::Label(win.get(), "title.label", Rect(84, 20, 600, 30), "System Utilities",
                          gui::widgets::Label::Center);
  AddBackAndHelpButtons(win.get())->sigClick.connect(this, &System::BackClick);

  struct MenuButton {
    const char* name;
    Rect rect;
    const char* caption;
    // A pointer to a member handler, so the loop below can connect each button to its own click
    // method.
    bool (System::*click)(Button*);
  };
  const MenuButton buttons[] = {
      {"usblogcopy.but", Rect(22, 122, 354, 57), "Copy Logs to USB", &System::USBLogCopyClick},
      {"programupdate.but", Rect(22, 192, 354, 57), "Program Update", &System::ProgramUpdateClick},
      {"helpdump.but", Rect(22, 262, 354, 57), "Copy System Info to USB", &System::HelpDumpClick},
      {"shutdown.but", Rect(400, 262, 354, 57), "Shutdown System", &System::ShutdownClick},
  };
  for (const MenuButton& b : buttons) {
    Button* button = new Button(win.get(), b.name, b.rect, b.caption, mbtype, 20, true, 0);
    button->sigClick.connect(this, b.click);
    // Only buttons in the right-hand column (x 400) get an alignment, and which one depends on the
    // button type.
    if (b.rect.x == 400) button->SetAlignment(mbtype == Button::Standard ? Button::Center : Button::Right);
  }
}

bool System::OnBlit() {
  Glob::ifmgr->ShowLogo();
  return true;
}

bool System::OnShow(bool) {
  Glob::ifmgr->currentmode = NormalMode;
  return true;
}

bool System::BackClick(Button*) { return Glob::ifmgr->ShowScreen("MainMenu"); }

bool System::USBLogCopyClick(Button*) {
  Glob::ifmgr->ShowScreen("USBLogCopy", "logs");
  return true;
}

bool System::HelpDumpClick(Button*) {
  Glob::ifmgr->ShowScreen("USBLogCopy", "help");
  return true;
}

bool System::ProgramUpdateClick(Button*) {
  Glob::ifmgr->RunModal("ProgramUpdate", nullptr, {});
  return true;
}

bool System::ShutdownClick(Button*) {
  const std::string answer = gui::widgets::MessageBox("MBShutdown", true)
                                 .Popup("Are you sure you want to", "shut down the system?", "Yes", "No", "");
  // Any answer other than "Yes", including closing the box, leaves the system running.
  if (answer != "Yes") return true;

  DideveRid& app = *Glob::app;
  // Timer, date and configuration are written before the application stops, so they are on disk
  // before the process is killed and the power goes.
  app.SaveProjectTimer();
  app.SetStr("system.date", Today());
  app.WriteConfig();
  win->SetVisible(false, false);
  printf("System::ShutdownClick() System Shutdown initiated.\n");
  fflush(stdout);
  // From here the event loop handles nothing more.
  app.gui::core::App::Shutdown();

  // The motor wait needs a live link to the motion controller; without one the shutdown goes
  // straight on.
  if (Glob::micro && Glob::micro->connected) WaitForMotorPowerOff();

  // The program stays alive through the killall: a termination signal only
  // asks for the shut-down that is already under way.
  InterfaceManager& ifmgr = *Glob::ifmgr;
  ifmgr.ShowMessage("Shutting down...");
  printf("System::ShutdownClick() system('killall bin/marlokiosk') called \n");
  mrlib::runprocess({"killall", "bin/marlokiosk"});
  // This is the application's own Shutdown, distinct from the base-class gui::core::App::Shutdown
  // called above.
  app.Shutdown();
  printf("System::ShutdownClick() system('/sbin/shutdown -P now') called \n");
  fflush(stdout);
  mrlib::runprocess({"/sbin/shutdown", "-h", "now"});
  sleep(kPowerOffWaitSeconds);
  return true;
}

// Lifts the motors and starts the beeper, then blocks in polling loops: on models that ask, until
// the mains adapter reads off, then until the controller's network link drops.
void System::WaitForMotorPowerOff() {
  MicroComm& micro = *Glob::micro;
  DideveRid& app = *Glob::app;
  micro.LiftMotors();
  micro.BeepOn(kShutdownBeep);
  if (AsksToUnplug(DideveRid::hwver)) {
    Glob::ifmgr->ShowMessage("Please unplug the power connector.");
    while (app.ACAdapterOn()) usleep(kPollMicroseconds);
  }
  Glob::ifmgr->ShowMessage("Please turn off the motor power supply.");
  // "warningsound" limits the beep: with 3 the beeper is turned off once the warning timer passes
  // 60 s; 0 or less never silences it here.
  const int warning = app.ReadInt("warningsound");
  do {
    usleep(kPollMicroseconds);
    if (micro.beepon && warning > 0 && micro.warningtimer.curseconds() > kWarningSoundUnitSeconds * warning)
      micro.BeepOff();
  } while (micro.NetConnected());
  // Reached only once NetConnected() reports false, meaning the motor side has lost power.
  printf("System::ShutdownClick() Motors disconnected.\n");
  // The interface unit still takes the beeper command.
  micro.connected = true;
  micro.BeepOff();
}
