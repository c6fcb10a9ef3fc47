#pragma once
// What the roads through the real program share: display positions of the
// control panel and of the message boxes, as the program lays them out, and
// the waits on the program's log.
#include <string>

#include "support/KioskRun.h"

namespace road {

// Display pixels: the View fills the top 682 rows, the control panel lies
// below; a menu button is touched on its square, 57 wide, at its left end
// (at its right end in the right column).
const int kPanel = 682;
inline int Row(int y) { return kPanel + y + 28; }
const int kLeftSquare = 22 + 28, kRightSquare = 637 + 58;
// A message box lies at x 134 with its top at `top`; its row of buttons.
inline int BoxButtonY(int top) { return top + 130 + 26; }
// The row of a box at the bottom of the display.
const int kBoxButtonY = BoxButtonY(1024 - 282);
const int kOneButtonX = 134 + 190 + 55, kFirstOfTwoX = 134 + 90 + 55, kSecondOfTwoX = 134 + 290 + 55;
const int kFirstOfThreeX = 134 + 35 + 55;

// The back button at the control panel's top left.
const int kBackX = 20 + 59 / 2, kBackY = kPanel + 18 + 59 / 2;
// The main menu's "Utilities" and the utilities menu's "Library Maintenance".
const int kUtilitiesX = 400 + 28, kUtilitiesY = Row(192);
const int kMaintenanceX = kLeftSquare, kMaintenanceY = Row(122);

// The interval of a poll.
inline void Pause(testsupport::KioskRun& run, int ms) { run.WaitForKioskLog("~never~", ms); }

// True once the program's log holds `text` after `from` characters, within 10 s.
inline bool LogAfter(testsupport::KioskRun& run, size_t from, const std::string& text) {
  for (int i = 0; i < 100; ++i) {
    if (run.KioskLog().find(text, from) != std::string::npos) return true;
    Pause(run, 100);
  }
  return false;
}

// True once a message box at the bottom of the display is drawn (its blue
// lies where the control panel is otherwise), within 10 s; the program's
// log waits unflushed while the box waits.
inline bool BoxShown(testsupport::KioskRun& run) {
  for (int i = 0; i < 50; ++i) {
    if (testsupport::ScreenPicture(run.Screenshot("box.png")).Rgb(140, 750) == 0x072362u) return true;
    run.WaitForKioskLog("~never~", 200);
  }
  return false;
}

}  // namespace road
