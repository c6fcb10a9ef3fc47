/*
 * Defines how each row of the three setup pages loads, steps, accepts typed values and saves. Rule
 * builds a RowRule table per page that gives the labels, the plus/minus limits and the keypad
 * bounds. FillRows reads the config into itemvalue, converted to display units, and snapshots it
 * in itemvalue0. StepRow and OnViewKeypadEnter change itemvalue and apply side effects such as
 * brightness or motor engagement, and ChangeDone may call UpdateConfig, which converts back and
 * writes the config. Timings are stored in microseconds and edited in milliseconds; the needle
 * stop is edited in hundredths of an inch and the homing speed in tenths.
 */
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "app/core/MachineModels.h"
#include "motion/MicroComm.h"
#include "mrlib/process.h"
#include "screens/setup/SewSetup.h"
#include "view/View.h"

namespace {

// Used where a row has no practical limit.
const int kNoLimit = INT_MAX;
// A relay timing longer than this would hold the machine's switch for a long
// time; typed values beyond it are taken for typing errors.
const float kLongestTiming = 10000;

// What plus, minus and the keypad do to one row. Stepped rows: plus adds
// `step` while the value is at most `plusupto`; minus takes `step` off while
// the value is at least `minusfrom`, never below `floor`. Switch rows: plus
// sets `on`, minus sets `off`. The keypad takes values from `keylow` to
// `keyhigh` times `keyscale`, truncated toward zero; a row whose `keylow`
// lies above `keyhigh` ignores it.
struct RowRule {
  const char* label;
  bool isswitch;
  int plusupto, minusfrom, step, floor;
  int on, off;
  float keylow, keyhigh, keyscale;
};

// Keypad bound wide enough to accept any typed value.
const float kAny = 3e9f;

// keyscale defaults to 1, so typed values are stored as typed.
RowRule Stepped(const char* label, int plusupto, int minusfrom, int step, int floor, float keylow, float keyhigh,
                float keyscale = 1) {
  return RowRule{label, false, plusupto, minusfrom, step, floor, 0, 0, keylow, keyhigh, keyscale};
}
// Plus stops at `high` and minus at `low`: with 2 and 20, plus works up to 19 and reaches 20, and
// minus works down from 3 and reaches 2. Untyped rows get keylow 1 above keyhigh 0, so the keypad
// is ignored.
RowRule Bounded(const char* label, int low, int high, bool typed) {
  return Stepped(label, high - 1, low + 1, 1, low, typed ? low : 1, typed ? high : 0);
}
// Typed switch rows accept any value; untyped ones accept none.
RowRule Switch(const char* label, int on, int off, bool typed) {
  return RowRule{label, true, 0, 0, 0, 0, on, off, typed ? -kAny : 1, typed ? kAny : 0, 1};
}
// Timings step by 10 ms, never below 0, and take typed values from 0 to 10000 ms.
RowRule Timing(const char* label) { return Stepped(label, kNoLimit - 10, 10, 10, 0, 0, kLongestTiming); }

RowRule Rule(SewSetup::ScreenMode page, int row) {
  switch (page) {
    case SewSetup::StitchControl: {
      // The order must match the indices FillRows, RowText and UpdateConfig use. The needle stop
      // steps by 5 while at most 99, so from 0 it tops out at 100, which reads 1.00; its keypad is
      // off.
      const RowRule rows[] = {Bounded("Machine#", 1, 3, false),
                              Bounded("Machine Model", 0, machines::kModelCount - 1, false),
                              Bounded("Stitching Control", 0, machines::kStitchControlCount - 1, false),
                              Switch("Single Radevi Phases [1..2]", 2, 1, false),
                              Timing("Single Radevi Pulse Duration [ms]"),
                              Timing("Delay Before Single Radevi [ms]"),
                              Timing("Delay After Single Radevi [ms]"),
                              Timing("Start Pulse Duration [ms]"),
                              Timing("Motor Start Delay [ms]"),
                              Stepped("Needle Stop Distance [inches]", 99, 1, 5, 0, 1, 0)};
      // Rows are not checked here; each caller keeps `row` within RowCount().
      return rows[row];
    }
    case SewSetup::Preferences: {
      // Zrt250 brightness steps stop at 5 + 1 = 6 instead of 9.
      const int brightest = DideveRid::hwver == Zrt250 ? 5 : 8;
      // Row 0 is the clock: its limits and zero step keep plus and minus from changing it, and
      // typed values go to SetClock instead. Timers switches between -1 (on) and 1 (off). Touchpad
      // speed steps between 1 and 9.
      const RowRule rows[] = {Stepped("", -kNoLimit, kNoLimit, 0, 0, 1, 0),
                              Switch("Cursor Type", 1, 0, true),
                              Switch("Cursor", 1, 0, true),
                              Stepped("Warning Beep Duration [sec.]", 7, 1, 1, 0, -kAny, 5),
                              Switch("Timers:", -1, 1, true),
                              Stepped("Screen Brightness", brightest, 1, 1, 0, -kAny, kAny),
                              Stepped("TouchPad Speed [1...9]", 8, 2, 1, 1, -kAny, kAny)};
      return rows[row];
    }
    default: {
      // Homing speed steps in tenths between 10 and 40; a typed 2.5 becomes 25.
      const RowRule rows[] = {Bounded("X-Motor Engagement Strength [2..20]", 2, 20, true),
                              Bounded("Y-Motor Engagement Strength [2..20]", 2, 20, true),
                              Bounded("Obstruction Detection Threshold [0..5]", 0, 5, true),
                              Stepped("Homing Speed [inches/second]", 39, 11, 1, 10, 1, 4, 10),
                              Bounded("Motor Control Sensitivity [8..25]", 8, 25, true)};
      return rows[row];
    }
  }
}

// A stored microsecond timing in whole milliseconds.
int Milliseconds(DideveRid& app, const char* key) { return app.ReadInt(key) / 1000; }

// Values below `low` are replaced: an unset drop time of -1 becomes 3.
int AtLeast(int value, int low, int otherwise) { return value < low ? otherwise : value; }

// Rows 4 to 8 on the StitchControl page, in this order.
const char* const kTimingKeys[] = {"machine.sstime", "machine.ssdelay", "machine.sspause", "machine.starttime",
                                   "machine.startdelay"};

}  // namespace

void SewSetup::FillRows() {
  DideveRid& app = *Glob::app;
  int* v = itemvalue;
  const int rows = RowCount();
  for (int row = 0; row < rows; ++row)
    if (screenmode != Preferences || row > 0) itemname[row] = Rule(screenmode, row).label;
  switch (screenmode) {
    case StitchControl:
      v[0] = sysno;
      v[1] = std::clamp(app.ReadInt("machine.model"), 0, machines::kModelCount - 1);
      v[2] = std::clamp(app.ReadInt("machine.stitchcontrol"), 0, machines::kStitchControlCount - 1);
      v[3] = app.ReadInt("machine.singlestitch");
      for (int i = 0; i < 5; ++i) v[4 + i] = Milliseconds(app, kTimingKeys[i]);
      v[8] = std::max(v[8], 0);
      // Inches to hundredths, truncated: 0.5 becomes 50.
      v[9] = std::max(int(app.ReadFloat("machine.needlestopdist") * 100), 0);
      break;
    case Preferences: {
      v[1] = std::max(app.ReadInt("cursortype"), 0);
      v[2] = std::max(app.ReadInt("cursor"), 0);
      v[3] = std::clamp(app.ReadInt("warningsound"), 0, 8);
      v[4] = app.ReadInt("timersdisabled");
      // A negative brightness becomes 1, and the value is capped at 7 on Zrt250 and at 10
      // elsewhere.
      v[5] = std::min(AtLeast(app.ReadInt("brightness"), 0, 1), DideveRid::hwver == Zrt250 ? 7 : 10);
      const int speed = app.ReadInt("MSITPspeed");
      // The touchpad speed is stored inverted: a stored 4 shows as 7, and an unset negative value
      // also shows as 7.
      v[6] = speed < 0 ? 7 : 11 - speed;
      // Values below 1 (-1 or 0) mean timers are on, so the reset buttons are enabled.
      if (v[4] < 1) {
        EnableButton("SewSetup.stitchreset.but", false);
        EnableButton("SewSetup.totalreset.but", false);
      } else {
        DisableButton("SewSetup.stitchreset.but", "Timers are disabled.", "", false);
        DisableButton("SewSetup.totalreset.but", "Timers are disabled.", "", false);
      }
      break;
    }
    case MotorControl: {
      v[0] = AtLeast(app.ReadInt("machine.xdroptime"), 0, 3);
      v[1] = AtLeast(app.ReadInt("machine.ydroptime"), 0, 3);
      v[2] = std::max(app.ReadInt("machine.obstruction.threshold"), 0);
      const float homing = app.ReadFloat("machine.homingspeed");
      // Homing speed is rounded to tenths: 2.96 gives 30; a negative value gives 30.
      v[3] = homing < 0 ? 30 : int((homing + 0.05f) * 10);
      v[4] = std::clamp(app.ReadInt("Xpid"), 8, 25);
      break;
    }
    default:
      break;
  }
  // itemvalue0 keeps the values as loaded.
  std::copy(itemvalue, itemvalue + kRows, itemvalue0);
}

void SewSetup::OnPlusClick() { ChangeDone(StepRow(+1)); }

void SewSetup::OnMinusClick() { ChangeDone(StepRow(-1)); }

// The result tells ChangeDone whether to store; it is true except when a machine-number change
// returns GetMachineConfig's false.
bool SewSetup::StepRow(int direction) {
  // With no row selected nothing changes, but the result is still true.
  if (selected < 0 || selected >= RowCount()) return true;
  const RowRule rule = Rule(screenmode, selected);
  int& value = itemvalue[selected];
  const int before = value;
  // Switch rows jump to on or off; stepped rows move only inside their limits, and minus never
  // goes below `floor`.
  if (rule.isswitch)
    value = direction > 0 ? rule.on : rule.off;
  else if (direction > 0 && value <= rule.plusupto)
    value += rule.step;
  else if (direction < 0 && value >= rule.minusfrom)
    value = std::max(value - rule.step, rule.floor);

  DideveRid& app = *Glob::app;
  if (screenmode == StitchControl && selected == 0) {
    // Changing the machine number hands over to GetMachineConfig; an unchanged number does
    // nothing.
    if (value != before) return GetMachineConfig(value);
  } else if (screenmode == MotorControl && selected <= 1) {
    // Engagement rows take effect at once, even when the value did not change.
    ApplyEngagement(selected);
  } else if (screenmode == Preferences) {
    switch (selected) {
      case 1:
        app.SetCursorType(value);
        break;
      case 2:
        // Plus shows the cursor; minus hides it unless a mouse was found.
        SDL_ShowCursor(direction > 0 || app.MouseFound ? SDL_ENABLE : SDL_DISABLE);
        break;
      case 4:
        // Plus selects -1, which is timers on.
        TimersChanged(direction > 0);
        break;
      case 5:
        if (value != before) app.SetBrightness(value);
        break;
      case 6:
        // Stored inverted, as in FillRows.
        app.SetTPSpeed(11 - value);
        break;
    }
  }
  return true;
}

void SewSetup::OnViewKeypadEnter(float value) {
  if (screenmode == Preferences && selected == 0) {
    SetClock();
  } else if (selected >= 0 && selected < RowCount()) {
    const RowRule rule = Rule(screenmode, selected);
    // Out-of-range values leave the row unchanged, but ChangeDone still runs.
    if (value >= rule.keylow && value <= rule.keyhigh) {
      // The typed value is scaled before truncation: 2.57 on the homing row becomes 25.
      itemvalue[selected] = Truncated(value * rule.keyscale);
      if (screenmode == MotorControl && selected <= 1) {
        showkeypad = false;
        ApplyEngagement(selected);
      }
    }
  }
  ChangeDone();
}

// The clock takes exactly twelve digits, month, day, hour, minute and year;
// anything else is an invalid date, and no command runs.
void SewSetup::SetClock() {
  std::string typed(keypadbuf);
  if (!typed.empty()) typed.pop_back();  // the keypad's cursor mark
  const bool digits =
      typed.size() == 12 && std::all_of(typed.begin(), typed.end(), [](char c) { return c >= '0' && c <= '9'; });
  // `date` runs only for twelve digits, and a non-zero exit also counts as invalid.
  if (!digits || mrlib::runprocess({"date", typed}).status != 0) {
    Glob::view->FlashMessage("INVALID DATE", 500, 32);
  } else {
    SetTextWidget("SewSetup.instructions.label", "Setting clock, please wait...", false);
    Update();
    // Copies the new system time to the hardware clock.
    if (mrlib::runprocess({"hwclock", "--systohc"}).status < 0) printf("Error executing hwclock --systohc\n");
  }
  // The instruction text is restored on both paths.
  SetTextWidget("SewSetup.instructions.label", "Enter date/time  as MMDDhhmmYYYY.", true);
}

// Enabling only re-enables the reset buttons; disabling zeroes both timers, pauses project timing,
// writes the config and disables the buttons.
void SewSetup::TimersChanged(bool enabled) {
  if (enabled) {
    EnableButton("SewSetup.stitchreset.but", true);
    EnableButton("SewSetup.totalreset.but", true);
    return;
  }
  DideveRid& app = *Glob::app;
  app.stitchtime0 = 0;
  app.SetFloat("timer.stitchtime", 0);
  app.projecttime0 = 0;
  app.SetFloat("timer.projecttime", 0);
  app.pt0 = StitchClock::Now();
  app.projectpause = true;
  app.SetInt("timer.projectpause", 1);
  app.WriteConfig();
  DisableButton("SewSetup.stitchreset.but", "Timers are disabled.", "", true);
  DisableButton("SewSetup.totalreset.but", "Timers are disabled.", "", true);
}

// A new strength acts only when the drives engage, so they are lifted and
// engaged again at once.
void SewSetup::ApplyEngagement(int row) {
  RedrawView();
  // The new strength is stored even when the micro is not connected; only the re-engagement is
  // skipped.
  Glob::app->SetInt(row == 0 ? "machine.xdroptime" : "machine.ydroptime", itemvalue[row]);
  if (!Glob::micro->connected) return;
  Glob::micro->LiftMotors();
  Glob::micro->DropMotors();
  Update();
}

void SewSetup::ChangeDone(bool store) {
  if (store) UpdateConfig();
  RedrawView();
  Glob::ifmgr->PurgeEvents();
}

void SewSetup::UpdateConfig() {
  DideveRid& app = *Glob::app;
  const int* v = itemvalue;
  switch (screenmode) {
    case StitchControl: {
      app.SetInt("machine.model", v[1]);
      // Xres and Yres are read back into the micro right after SignResolutions, so the new model's
      // resolutions apply at once.
      app.SignResolutions(v[1]);
      MicroComm& micro = *Glob::micro;
      micro.Xres = app.ReadFloat("Xres");
      micro.Yres = app.ReadFloat("Yres");
      app.SetInt("machine.stitchcontrol", v[2]);
      app.SetInt("machine.singlestitch", v[3]);
      // Milliseconds back to microseconds.
      for (int i = 0; i < 5; ++i) app.SetInt(kTimingKeys[i], v[4 + i] * 1000);
      // Hundredths back to inches.
      app.SetFloat("machine.needlestopdist", v[9] / 100.0f);
      break;
    }
    case Preferences:
      app.SetInt("cursortype", v[1]);
      app.SetInt("cursor", v[2]);
      app.SetInt("warningsound", v[3]);
      app.SetInt("timersdisabled", v[4]);
      app.SetInt("brightness", v[5]);
      // Inverted back, so a row value of 7 stores 4.
      app.SetInt("MSITPspeed", 11 - v[6]);
      break;
    case MotorControl:
      app.SetInt("machine.xdroptime", v[0]);
      app.SetInt("machine.ydroptime", v[1]);
      app.SetInt("machine.obstruction.threshold", v[2]);
      // Tenths back to inches per second.
      app.SetFloat("machine.homingspeed", v[3] / 10.0f);
      app.SetInt("Xpid", v[4]);
      // The single sensitivity row sets both axes.
      app.SetInt("Ypid", v[4]);
      break;
    default:
      break;
  }
  // The config is written once, whatever the page.
  app.WriteConfig();
}
