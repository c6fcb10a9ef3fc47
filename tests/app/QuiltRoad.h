#pragma once
// The start of the quilt roads through the real program: display positions
// of the panel and the message boxes, and the way from a fresh start on the
// board to the main menu's quilt browser.
#include <gtest/gtest.h>

#include <string>

#include "support/KioskRun.h"

namespace quiltroad {

using testsupport::KioskRun;

// Display pixels: the View fills the top 682 rows, the control panel lies
// below; a menu button is touched on its square, 57 wide, at its left end
// (at its right end in the right column).
const int kPanel = 682;
inline int Row(int y) { return kPanel + y + 28; }
const int kLeftSquare = 22 + 28, kRightSquare = 637 + 58;
// A message box at the bottom of the display: its row of buttons.
const int kBoxButtonY = 1024 - 282 + 130 + 26;
const int kOneButtonX = 134 + 190 + 55, kFirstOfTwoX = 134 + 90 + 55, kSecondOfTwoX = 134 + 290 + 55;
const int kFirstOfThreeX = 134 + 35 + 55;

inline void Pause(KioskRun& run, int ms) { run.WaitForKioskLog("~never~", ms); }

// The screen shown last, by the program's log.
inline std::string LastShown(const KioskRun& run) {
  const std::string log = run.KioskLog();
  const std::string mark = "SCR::EventShowHandler(";
  const size_t at = log.rfind(mark);
  if (at == std::string::npos) return "";
  const size_t from = at + mark.size();
  return log.substr(from, log.find(')', from) - from);
}

// True once `screen` is the screen shown last, within 20 s.
inline bool Shows(KioskRun& run, const std::string& screen) {
  for (int i = 0; i < 200; ++i) {
    if (LastShown(run) == screen) return true;
    Pause(run, 100);
  }
  return false;
}

// From the program's first start with the board: a fresh root says its
// configuration was made, the board asks to move the machine and, not
// calibrated, warns; then "Design/Sew Quilt" and "Edit/Sew Existing" open
// the quilt browser.
inline void OpenQuiltBrowser(KioskRun& run) {
  ASSERT_TRUE(Shows(run, "MainMenu")) << run.KioskLog();
  ASSERT_TRUE(run.WaitForKioskLog("MessageBox::Popup(Configuration file was updated.")) << run.KioskLog();
  ASSERT_TRUE(run.Tap(kOneButtonX, kBoxButtonY));
  ASSERT_TRUE(run.WaitForKioskLog("MessageBox::Popup(Move the machine")) << run.KioskLog();
  ASSERT_TRUE(run.Tap(kOneButtonX, kBoxButtonY));
  ASSERT_TRUE(run.WaitForKioskLog("MessageBox::Popup(WARNING: System is not calibrated.")) << run.KioskLog();
  ASSERT_TRUE(run.Tap(kFirstOfTwoX, kBoxButtonY));
  Pause(run, 1000);
  ASSERT_TRUE(run.Tap(kLeftSquare, Row(122)));  // "Design/Sew Quilt"
  ASSERT_TRUE(Shows(run, "DSQuilt")) << run.KioskLog();
  Pause(run, 500);
  ASSERT_TRUE(run.Tap(kLeftSquare, Row(262)));  // "Edit/Sew Existing"
  ASSERT_TRUE(Shows(run, "Selector")) << run.KioskLog();
  Pause(run, 1500);
}

}  // namespace quiltroad
