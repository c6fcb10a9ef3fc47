#pragma once
#include <boost/shared_ptr.hpp>

#include "entities/Point.h"
#include "motion/MotionHost.h"
#include "mrlib/Serial.h"
#include "mrlib/Timer.h"

namespace gui {
namespace widgets {
class Window;
}
}  // namespace gui

// A wait that gives up after a count of passes of exchanges with the board
// also lasts at least as long as those exchanges take on the machine's
// 9600-baud line. The board works at its own pace (a queued target every
// board period), which a count of exchanges measures only on that line: on
// a faster transport (a pseudo-terminal, a board on a native USB port) the
// passes would be over before the board's next step.
class ExchangePasses {
 public:
  // `bytesperpass`: the least a pass puts on the line, both ways.
  ExchangePasses(int passes, int bytesperpass)
      : passes(passes), floorus(static_cast<uint64_t>(passes) * bytesperpass * 10 * 1000000 / kLineBaud) {}
  // Whether another pass is due after `done` passes.
  bool Due(int done) const { return done < passes || elapsed.raw() < floorus; }

  static constexpr int kLineBaud = 9600;

 private:
  int passes;
  uint64_t floorus;
  mrlib::Timer elapsed;
};

// The link to the motion board: the X and Y motor units (A.., B..) and the
// interface unit (E..) on one serial line. Every exchange is a blocking,
// byte-by-byte request and reply: a command is echoed, a query answered with
// its data and a check byte (the sum modulo 128). The protocol carries no
// sequence numbers, so a late reply is waited for rather than the command
// repeated, and bytes left over from an earlier exchange are dropped.
//
// Create it with new: the constructor makes itself Glob::micro, which owns it.
class MicroComm {
 public:
  enum ErrorState { ThreadBreak = 0, BumpDetected = 1, None = 2 };

  MicroComm();
  ~MicroComm();
  MicroComm(const MicroComm&) = delete;
  MicroComm& operator=(const MicroComm&) = delete;

  // Framing.
  void Send(char byte);
  char Receive();
  bool SendCommand(char n);
  bool GetCommand(char n);
  void Synchronize();
  void ResetBuffers();

  // Positions and targets. A reading that fails gives -1 and the last whole
  // position (both axes of one earlier reading).
  int SendXY(float x, float y);
  int GetXY(float* x, float* y);
  int ResetXY();
  int PresetCounters(float x, float y);

  // Queues: the level, or -1 when the reading failed (0 while not connected).
  char GetXBufPtr();
  char GetYBufPtr();
  bool ReadyToSend();
  bool IsBufferFull();

  // Lift motors: 0, or -1 when the reading failed (states kept).
  int GetXMotorPosition();
  int GetYMotorPosition();
  bool XAuxMoving();
  bool YAuxMoving();
  int LiftXMotor();
  int LiftYMotor();
  int DropXMotor();
  int DropYMotor();
  // Whole seconds waited, or -1 when the drive did not reach an end in time.
  int WaitForXMotor();
  int WaitForYMotor();
  int DropMotors();
  int LiftMotors();
  // Shows both lift states in the window's "MoveMotors.status.label".
  void MotorStatusIdleSignal(gui::widgets::Window* window);

  // Drive.
  int HoldXMotor();
  int HoldYMotor();
  int ReleaseXMotor();
  int ReleaseYMotor();
  int HoldMotors();
  int ReleaseMotors();
  int SendXPWM(char direction, char level);
  int SendYPWM(char direction, char level);
  int ConfigXPID(char p, char i, char d);
  int ConfigYPID(char p, char i, char d);
  entities::Point AutoAdjustX();
  entities::Point AutoAdjustY();

  // Switches and diagnostics.
  int MotorStatus();
  bool LimitSwitchOn();
  int GetXDebug();
  int GetYDebug();
  int StopXMotor() { return 0; }
  int StopYMotor() { return 0; }
  int BrakeYMotor() { return 0; }
  bool TargetReached() { return false; }

  // Relays, stitching and signals.
  void SetRelays(char word);
  void StartStitching();
  void StopStitching();
  void SingleStitch(bool stitch);
  void TieOff();
  void BeepOn(char code);
  void BeepOff();
  // The input byte, or (char)0xFF when the reading failed (data bytes never have bit 7).
  char GetInputs();
  ErrorState CheckForErrors();
  int ThreadCounter();

  // Connection.
  bool NetConnected();
  bool Testing();

  // What the link needs of the program; a headless stand-in until one is installed.
  boost::shared_ptr<MotionHost> host;

  bool RearLimit = false, FrontLimit = false, LeftLimit = false, RightLimit = false;
  mrlib::Serial ser;
  bool testing_if = false, testing_x = false, testing_y = false;
  bool noUSB = false;
  bool connected = false;
  bool CommError = false;
  bool synchronized = false;
  bool LimitX = false, LimitY = false;
  bool BumpX = false, BumpY = false;
  bool modelb_plus = false;
  bool ifcomm = false, mxcomm = false, mycomm = false;
  bool isstitching = false;
  bool motorsmoving = false;
  mrlib::Timer startstitchingtimer;
  float Xres = 238, Yres = 238;
  mrlib::Timer warningtimer;
  bool beepon = false;
  bool open = false, startswitchdown = false, startswitchedge = false, motorxcommfail = false,
       motorycommfail = false;
  char serbuf[8] = {0, 0, 0, 0, 0, 0, 0, 0};
  bool XMotorUp = false, XMotorDown = false, YMotorUp = false, YMotorDown = false;
  int BufferLevel = 0;
  float Xbuf[10] = {0}, Ybuf[10] = {0};
  int TargetX = 0, TargetY = 0;
  int ActualX = 0, ActualY = 0;
  float OffsetX = 0, OffsetY = 0;
  float QuiltSpace = 0;
  bool XOnTarget = false, YOnTarget = false;
  entities::Point FakeXY;
  bool getsetxycommand = false;
  bool ManualMode = false, DownButton = false, CtrlButton = false, LaserButton = false, RunLed = false,
       ErrorLed = false, DownLed = false, CtrlLed = false, LaserLed = false;
  char SpeedDial = 0;
  bool debug = false;
  bool sendXY = false;
  int IFVersion = 1;
  int errorcode = 0;
  // Time spent in exchanges with the board, retries included, summed: what a
  // slow line has cost.
  uint64_t exchangeus = 0;
  int xerror = 0, yerror = 0, iferror = 0;

  // Counts per inch when the configuration gives none.
  static constexpr float defaultresolution = 238;

  // Bytes on the line, both ways, of the exchanges that waits count: both
  // queue levels (A8, B8), both counters (A3, B3), a target for both axes
  // (A2, B2 with their payloads and check bytes, and the echoes).
  static constexpr int kLevelsBytes = 8;
  static constexpr int kPositionBytes = 12;
  static constexpr int kTargetBytes = 12;

 private:
  struct AxisState;
  AxisState Axis(int axis);

  bool Command(unsigned char command, const char* payload, int n);
  bool Query(unsigned char command, int n);
  bool QueryOnce(int n);
  unsigned char ReceiveWithin(long windowus);
  void DropStaleBytes();
  bool AwaitEcho(unsigned char command);
  void RecoverLink(unsigned char command, bool checknode);
  void ClearCommError();
  bool Reopen();
  bool DeviceNodePresent();
  void LogUsbBus();

  char GetBufPtr(int axis);
  int GetMotorPosition(int axis);
  bool AuxMoving(int axis);
  int LiftMotor(int axis);
  int DropMotor(int axis);
  int WaitForMotor(int axis);
  int MoveBothDrives(bool engage);
  int HoldOrRelease(int axis, bool release);
  int SendPWM(int axis, char direction, char level);
  int ConfigPID(int axis, char p, char i, char d);
  entities::Point AutoAdjust(int axis);
  float SettledPosition(int axis, bool logdebug);
  bool ReadSwitches(int* xbyte, int* ybyte);
  int GetDebug(int axis);
  bool ReadPosition();
  bool ProbeUnit(unsigned char query, int* error);
  float LoadResolution(const char* key);
};
