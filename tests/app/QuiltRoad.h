#pragma once
// The start of the quilt roads through the real program: the way from a
// fresh start on the board to the main menu's quilt browser.
#include <gtest/gtest.h>

#include <string>

#include "app/Road.h"
#include "support/KioskRun.h"

namespace quiltroad {

using namespace road;
using testsupport::KioskRun;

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

// A touch once the program takes touches again.
inline void TapWhenListening(KioskRun& run, int x, int y) {
  ASSERT_TRUE(run.WaitUntilListening()) << run.KioskLog();
  ASSERT_TRUE(run.Tap(x, y));
}

// From the main menu, "Design/Sew Quilt" and "Edit/Sew Existing" open the
// quilt browser.
inline void BrowseQuilts(KioskRun& run) {
  ASSERT_NO_FATAL_FAILURE(TapWhenListening(run, kLeftSquare, Row(122)));  // "Design/Sew Quilt"
  ASSERT_TRUE(Shows(run, "DSQuilt")) << run.KioskLog();
  ASSERT_NO_FATAL_FAILURE(TapWhenListening(run, kLeftSquare, Row(262)));  // "Edit/Sew Existing"
  ASSERT_TRUE(Shows(run, "Selector")) << run.KioskLog();
}

// From the program's first start with the board: a fresh root says its
// configuration was made, the board asks to move the machine and, not
// calibrated, warns; then the quilt browser is opened.
inline void OpenQuiltBrowser(KioskRun& run) {
  ASSERT_TRUE(Shows(run, "MainMenu")) << run.KioskLog();
  ASSERT_TRUE(run.AnswerBox("Configuration file was updated.", kOneButtonX, kBoxButtonY)) << run.KioskLog();
  ASSERT_TRUE(run.AnswerBox("Move the machine", kOneButtonX, kBoxButtonY)) << run.KioskLog();
  ASSERT_TRUE(run.AnswerBox("WARNING: System is not calibrated.", kFirstOfTwoX, kBoxButtonY)) << run.KioskLog();
  ASSERT_NO_FATAL_FAILURE(BrowseQuilts(run));
}

}  // namespace quiltroad
