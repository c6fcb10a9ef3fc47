#pragma once
// The real program on a screen of its own, for end-to-end roads.
//
// A KioskRun owns a private 768x1024 Xvfb, a throw-away program root with the
// program data installed (machine slot 1), a throw-away system root
// (MARLO_SYSROOT) laid out as a healthy machine (mains power, full battery)
// and, on request, the board simulator and marlokiosk itself, or the run
// command (scripts/run.sh) in its place.
// Everything it started is stopped, and its folders removed, when it goes.
// The test process keeps its own environment: only the programs started here
// see the private display (and not the tests' headless video driver).
//
//   TEST(SomeRoad, SavesTheQuilt) {
//     if (!KioskRun::MissingTools().empty()) GTEST_SKIP() << KioskRun::MissingTools();
//     KioskRun run;
//     ASSERT_TRUE(run.StartBoard());       // boardsim at <sysroot>/dev/ttyUSB0
//     ASSERT_TRUE(run.StartKiosk());
//     ASSERT_TRUE(run.WaitForKioskLog("SCR::EventShowHandler(MainMenu)"));
//     run.Tap(384, 900);                   // display pixels, as the widgets lie
//     run.BoardCommand("status");          // a line to the simulator's control FIFO
//     ASSERT_TRUE(run.WaitForBoardLog("relays 0"));
//     ScreenPicture shot(run.Screenshot("menu.png"));
//     EXPECT_EQ(0xFFFFFFu, shot.Rgb(10, 10));
//     EXPECT_EQ(0, run.StopKiosk());       // SIGTERM and the program's own shut-down
//     EXPECT_TRUE(run.Root().Exists("conf/stitch.conf"));
//   }
//
// The program runs from MARLO_BINARY_DIR/src/marlokiosk, the simulator from
// MARLO_BINARY_DIR/tools/boardsim: a test program using this harness depends
// on both targets. Roads are slow next to unit tests: keep them few and short.

#include <SDL/SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "TempRoot.h"
#include "gui_root.h"

namespace testsupport {

class KioskRun {
 public:
  // The outside programs a run needs that are not on PATH, separated by
  // spaces; empty when all are there (scripts/install-deps.sh installs them).
  static std::string MissingTools();

  // Starts the display; throws std::runtime_error when it does not come up.
  KioskRun();
  ~KioskRun();
  KioskRun(const KioskRun&) = delete;
  KioskRun& operator=(const KioskRun&) = delete;

  const TempRoot& Root() const { return programroot.Root(); }
  const TempSysRoot& SysRoot() const { return sysroot; }
  std::string Display() const { return display; }

  // The board simulator, its link where the program's adapter search finds
  // it, its control FIFO made; `options` follow (e.g. {"--do", "..."}).
  // True once it answers on its log.
  bool StartBoard(const std::vector<std::string>& options = {});
  // Writes one command line to the simulator's control FIFO.
  void BoardCommand(const std::string& command);

  bool StartKiosk(const std::vector<std::string>& arguments = {});
  // scripts/run.sh on what this build holds, with its own board simulator;
  // `environment` ("NAME=value") changes what it gets from the test. Its
  // output and the program's make the kiosk log.
  bool StartRunCommand(const std::vector<std::string>& environment = {});
  // Asks the program (or the run command) to end and waits for it: its exit
  // code, or -1 when it ended by a signal or not within `ms` milliseconds.
  int StopKiosk(int ms = 10000);

  // What the program and the simulator printed so far; the Wait functions
  // are true once the text is there, false after `ms` milliseconds.
  std::string KioskLog() const;
  std::string BoardLog() const;
  bool WaitForKioskLog(const std::string& text, int ms = 20000) const;
  bool WaitForBoardLog(const std::string& text, int ms = 5000) const;
  // The same for text printed after the first `from` bytes of the log (a
  // size of KioskLog() taken before): a step's own line, not an earlier one.
  bool WaitForKioskLogAfter(size_t from, const std::string& text, int ms = 20000) const;
  bool WaitForBoardLogAfter(size_t from, const std::string& text, int ms = 5000) const;

  // A touch at a display pixel: the pointer moves there, presses and lets go.
  bool Tap(int x, int y);
  // A finger drawn from one display pixel to another: pressed at the first,
  // moved there in `steps` even steps `stepms` milliseconds apart, let go.
  bool Drag(int x0, int y0, int x1, int y1, int steps = 8, int stepms = 40);
  // A finger put down at a display pixel and left there, and lifted again:
  // what the program shows while it is down can be taken in between.
  bool Press(int x, int y);
  bool Release();
  // True once the program reads its input again, false after `ms`
  // milliseconds: a key that a screen does not answer is pressed until the
  // program logs it. What the program was busy with meanwhile (a screen
  // drawn, a box closed) dropped the touches that came with it; a touch made
  // now is taken. A message box takes touches from the time it is logged,
  // but ends at a key: true at once while one is up, and not for a moment
  // a box may come up in.
  bool WaitUntilListening(int ms = 20000);
  // True while the program's log shows a message box that has not ended.
  bool BoxUp() const;
  // Waits for the message box whose text starts with `text`, touches (x, y)
  // and waits for the box to end: false when either did not come within
  // `ms` milliseconds.
  bool AnswerBox(const std::string& text, int x, int y, int ms = 20000);
  // A picture of the whole display as a PNG file `name` in the system root;
  // its path, or "" when it could not be taken.
  std::string Screenshot(const std::string& name);
  // The same once the display stands still (a glide ended, the previews
  // loaded): the picture taken when two in a row are alike, or "" when the
  // display still changed after `ms` milliseconds.
  std::string StillScreenshot(const std::string& name, int ms = 10000);
  // Runs a short helper program on the display to its end (within a
  // minute), `environment` ("NAME=value") changed as for the run command:
  // its exit code.
  int Run(const std::vector<std::string>& argv, const std::vector<std::string>& environment = {});

 private:
  class Child;
  void StartDisplay();
  std::string Path(const std::string& name) const { return sysroot.path + "/" + name; }

  GuiRoot programroot;
  TempSysRoot sysroot;
  std::string display;
  int displayanswers = -1;
  std::unique_ptr<Child> xvfb, board, kiosk;
};

// A picture read from a file (a screenshot), for checking its pixels.
class ScreenPicture {
 public:
  explicit ScreenPicture(const std::string& path);
  ~ScreenPicture();
  ScreenPicture(const ScreenPicture&) = delete;
  ScreenPicture& operator=(const ScreenPicture&) = delete;

  bool Loaded() const { return surface != nullptr; }
  int Width() const { return surface ? surface->w : 0; }
  int Height() const { return surface ? surface->h : 0; }
  // The colour at (x, y) as 0xRRGGBB; 0 outside the picture.
  Uint32 Rgb(int x, int y) const;
  // Both loaded, of one size, and alike in every pixel.
  bool SameAs(const ScreenPicture& other) const;

 private:
  SDL_Surface* surface;
};

}  // namespace testsupport
