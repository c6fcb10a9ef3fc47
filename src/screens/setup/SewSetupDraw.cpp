/*
 * Draws the setup screen: a centred title, one text line per row with the selected row in red, the
 * link-test status on the stitching page, and the timers on the preferences page. RowText turns
 * each stored integer in itemvalue into display text for the current page, using the same scales
 * the row code applies when loading and saving, such as hundredths for the needle stop and tenths
 * for homing speed. OnBlit refreshes the date before the rows are drawn, so the preferences clock
 * is current on each draw. Rows whose text comes back empty are not drawn, which hides settings
 * the hardware lacks.
 */
#include <cstdio>
#include <string>

#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/TimerBox.h"
#include "app/core/Glob.h"
#include "app/core/MachineModels.h"
#include "gui/core/App.h"
#include "gui/draw/Font.h"
#include "motion/MicroComm.h"
#include "screens/setup/SewSetup.h"
#include "view/View.h"

namespace {

// The format must take a string and then an int; snprintf truncates anything beyond 159
// characters.
std::string LabelledValue(const char* format, const std::string& label, int value) {
  char text[160];
  snprintf(text, sizeof text, format, label.c_str(), value);
  return text;
}

// The same, for formats that take a double.
std::string LabelledValue(const char* format, const std::string& label, double value) {
  char text[160];
  snprintf(text, sizeof text, format, label.c_str(), value);
  return text;
}

// A name from a table, or the number when the value lies beyond it.
std::string Named(const std::string& label, int value, const char* const* names, int count) {
  // Out-of-table values print as numbers: value 5 in a three-name table gives "Label: 5".
  if (value >= 0 && value < count) return label + ": " + names[value];
  return LabelledValue("%s: %d", label, value);
}

// The tablets whose backlight the page sets.
bool BrightnessShown() {
  switch (DideveRid::hwver) {
    case Zrt250:
    case Zrt350:
    case AsusEP121:
    case VLPad2:
    case Zrt360:
    case MSIWindpad:
    case Cetrix:
    case MSSurfacePro3:
    case CubeI7:
    case CubeMix:
    case MSSurfaceGo:
      return true;
    default:
      return false;
  }
}

}  // namespace

// `unit` 0, 1 and 2 select interface, X-motor and Y-motor, and it is used as an index unchecked.
// An untested unit shows "-", one that answered shows "O.K." with padding, and otherwise the error
// number is shown.
std::string SewSetup::LinkStatusText(int unit) const {
  const MicroComm& micro = *Glob::micro;
  const struct {
    const char* name;
    bool tested, answered;
    int error;
    const char* okpad;
  } units[] = {{"INTERFACE", micro.testing_if, micro.ifcomm, micro.iferror, "  "},
               {"X-MOTOR", micro.testing_x, micro.mxcomm, micro.xerror, "  "},
               {"Y-MOTOR", micro.testing_y, micro.mycomm, micro.yerror, "   "}};
  const auto& u = units[unit];
  char text[64];
  if (!u.tested)
    snprintf(text, sizeof text, "%s: -     ", u.name);
  else if (u.answered)
    snprintf(text, sizeof text, "%s: O.K.%s", u.name, u.okpad);
  else
    snprintf(text, sizeof text, "%s: ERR(%.1d)", u.name, u.error);
  return text;
}

std::string SewSetup::TitleText() const {
  switch (screenmode) {
    case StitchControl:
      return "STITCHING CONTROL CONFIGURATION";
    case Preferences:
      return "PREFERENCES";
    case MotorControl:
      // The machine number comes from sysno.
      return "MOTOR CONTROL CONFIGURATION FOR MACHINE #" + std::to_string(sysno);
    default:
      return "";
  }
}

std::string SewSetup::RowText(int row) const {
  // Rows outside the page give empty text, which OnBlit skips.
  if (row < 0 || row >= RowCount()) return "";
  const std::string& label = itemname[row];
  const int value = itemvalue[row];
  if (screenmode == StitchControl) {
    // Row 1 names the machine model, row 2 the stitching control, and row 9 shows hundredths, so
    // 125 reads "1.25".
    if (row == 1) {
      const char* names[machines::kModelCount];
      for (int i = 0; i < machines::kModelCount; ++i) names[i] = machines::kModels[i].name;
      return Named(label, value, names, machines::kModelCount);
    }
    if (row == 2) return Named(label, value, machines::kStitchControls, machines::kStitchControlCount);
    if (row == 9) return LabelledValue("%s: %.2f", label, value / 100.0);
  } else if (screenmode == Preferences) {
    switch (row) {
      case 0: {
        // `date` is filled only by OnBlit on the Preferences page, so it is null before the first
        // such draw.
        if (!date) return "";
        char text[64];
        // The tm fields count months from 0 and years from 1900, so they are shifted for display.
        snprintf(text, sizeof text, "Date/Time: %d/%d/%4d  %2d:%02d", date->tm_mon + 1, date->tm_mday,
                 date->tm_year + 1900, date->tm_hour, date->tm_min);
        return text;
      }
      case 1:
        return value > 0 ? "Cursor Type: CROSSHAIR" : "Cursor Type: HAND";
      case 2:
        return value > 0 ? "Cursor: ON" : "Cursor: OFF";
      case 3:
        // Warning beep: 0 reads OFF, 1 reads 1, 2 to 7 read 5·v−5 (2 gives 5, 7 gives 30), and 8
        // or more reads CONTINUOUS.
        if (value == 0) return label + ": OFF";
        if (value == 1) return label + ": 1";
        if (value >= 8) return label + ": CONTINUOUS";
        return LabelledValue("%s: %d", label, 5 * value - 5);
      case 4:
        // A positive value is the stored "timers disabled" flag, so it reads OFF.
        return value > 0 ? "Timers: OFF" : "Timers: ON";
      case 5:
        // Shown one above the stored value (0 reads 1), and hidden on tablets outside
        // BrightnessShown.
        return BrightnessShown() ? LabelledValue("%s: %d", label, value + 1) : "";
      case 6:
        // Touchpad speed shows only on MSIWindpad and only when positive.
        return DideveRid::hwver == MSIWindpad && value > 0 ? LabelledValue("%s: %d", label, value) : "";
    }
  } else if (screenmode == MotorControl && row == 3) {
    // Homing speed is held in tenths: 30 reads 3.0.
    return LabelledValue("%s: %.1f", label, value / 10.0);
  }
  return LabelledValue("%s: %d", label, value);
}

bool SewSetup::OnBlit() {
  // A page with no rows shows the logo instead.
  if (RowCount() == 0) {
    Glob::ifmgr->ShowLogo();
    return true;
  }
  SDL_Surface* surface = gui::core::App::screen;
  const int w = Glob::view->Width(), h = Glob::view->Height();
  gui::draw::Font& font = *configitem;
  font.SetColor(0, 0, 0);
  font.SetSize(20);
  const std::string title = TitleText();
  font.Blit(surface, title, w / 2 - font.Width(title) / 2, 40);
  if (screenmode == Preferences) {
    tval = time(nullptr);
    date = localtime(&tval);
  }
  for (int row = 0; row < RowCount(); ++row) {
    // Only the selected row is red.
    if (row == selected)
      font.SetColor(char(255), 0, 0);
    else
      font.SetColor(0, 0, 0);
    const std::string text = RowText(row);
    if (!text.empty()) font.Blit(surface, text, 50, 90 + 36 * row);
  }
  if (screenmode == StitchControl) {
    if (testing) {
      const MicroComm& micro = *Glob::micro;
      const bool tested[] = {micro.testing_if, micro.testing_x, micro.testing_y};
      for (int unit = 0; unit < 3; ++unit) {
        if (tested[unit])
          font.SetColor(0, 0, char(255));
        else
          font.SetColor(char(150), char(150), char(150));
        const std::string text = LinkStatusText(unit);
        // Interface at the left margin, X-motor centred, Y-motor right-aligned 50 pixels from the
        // edge.
        const int x = unit == 0 ? 50 : unit == 1 ? w / 2 - font.Width(text) / 2 : w - font.Width(text) - 50;
        font.Blit(surface, text, x, h - 78);
      }
    }
    // The flag is only ever set here, never cleared.
    if (Glob::app->batterycharge >= 0) Glob::view->showbattery = true;
  }
  // The Timers row holds -1 when timers are on, so a negative value draws them.
  if (screenmode == Preferences && itemvalue[4] < 0) DrawTimes();
  return true;
}

void SewSetup::DrawTimes() {
  DideveRid& app = *Glob::app;
  // app.pt is refreshed so FormatTimers works from the current time; the lines share the height of
  // the link status, which is drawn on a different page.
  app.pt = StitchClock::Now();
  const TimerLines lines = FormatTimers(app, app.projectpause);
  gui::draw::Font& font = *configitem;
  font.SetColor(0, 0, char(255));
  const int h = Glob::view->Height();
  font.Blit(gui::core::App::screen, lines.project, 50, h - 78);
  font.Blit(gui::core::App::screen, lines.stitchingtime, Glob::view->Width() - 318, h - 78);
}
