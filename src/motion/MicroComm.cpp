/*
 * Talks over a serial line to a controller board with an interface unit and an X and a Y axis
 * unit; the high nibble of each command byte (0xE0, 0xA0, 0xB0) picks the unit and the low nibble
 * the action. Command sends the command byte, its payload and a 7-bit checksum, then waits for the
 * command's echo. Query sends the byte alone, then reads the echo, the data bytes into serbuf and
 * a checksum. Both try up to three times, and on failure they reopen the port and raise CommError.
 * Every exchange shares serbuf and errorcode, and many methods return early while `connected` is
 * false. Positions convert between inches and 16-bit counts through each axis's resolution and
 * offset; the remaining methods drive the lift motors, the axis drives, the stitch relays, the
 * beeper and the inputs.
 */
#include "motion/MicroComm.h"

#include <poll.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "mrlib/paths.h"

namespace {

// Values of the host's hardware model that choose which device check is logged.
const int kHwZrt150 = 1;
const int kHwArchos57 = 4;
const char kZrt150UsbBus[] = "/sys/class/usb_device/usbdev3.1/device/3-1";
// The adapter node when the port has never been opened.
const char kDefaultDeviceNode[] = "/dev/ttyUSB0";

const unsigned char kResync = 0xFB;
// Stands for no byte: a 0xFF read from the line is passed over as if nothing came, so a data byte
// of that value reads as missing.
const unsigned char kNoByte = 0xFF;
// How long each byte of a reply may take, in microseconds.
const long kReplyWindowUs = 20000;
// How long an echo may lag before the exchange counts as lost and is repeated.
// A repeated command is carried out twice (a target queued twice leaves its
// axis a target behind), so a reply that is merely late must not cause one.
const long kLateEchoUs = 100000;
// The highest queue level the axis units may report for it to count as valid.
const int kQueueLimit = 8;
// Ten seconds for a lift motor to reach either end switch.
const long kLiftWaitUs = 10000000;

bool PathExists(const std::string& path) {
  struct stat st;
  return stat(mrlib::SystemPath(path).c_str(), &st) == 0;
}

// Configuration values; -1 (missing) also when there is no application.
int ConfInt(const char* key) { return Glob::app ? Glob::app->ReadInt(key) : -1; }
float ConfFloat(const char* key) { return Glob::app ? Glob::app->ReadFloat(key) : -1.0f; }
// A stored -1 cannot be told apart from a missing key, so it also gets the fallback.
int ConfIntOr(const char* key, int fallback) {
  int value = ConfInt(key);
  return value == -1 ? fallback : value;
}

// Bits 15-14, 13-7 and 6-0 of a 16-bit count.
void EncodeCount(int count, char* bytes) {
  // Each byte is kept below 0x80, so data never looks like a command byte. For example, 300 gives
  // 0, 2, 44, and -1 gives 3, 127, 127.
  bytes[0] = static_cast<char>((count >> 14) & 3);
  bytes[1] = static_cast<char>((count >> 7) & 0x7F);
  bytes[2] = static_cast<char>(count & 0x7F);
}

int DecodeCount(const char* bytes, int firstmask) {
  // Reverses EncodeCount, with bit 15 as the sign: 3, 127, 127 gives 65535, returned as -1.
  // `firstmask` keeps only the bits of the first byte that belong to the count; positions pass 3
  // because the higher bits there carry flags.
  int count = (static_cast<unsigned char>(bytes[0]) & firstmask) * 16384 + static_cast<unsigned char>(bytes[1]) * 128 +
              static_cast<unsigned char>(bytes[2]);
  return (count & 0x8000) ? count - 65536 : count;
}

// Converts inches to counts, truncating toward zero: 2.5 in with offset 0.5 at 1000 per inch gives
// 2000.
int CountFor(float inches, float offset, float res) { return static_cast<int>((inches - offset) * res); }

}  // namespace

timeval StitchClock::Now() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  // A monotonic time, unaffected by changes to the wall clock, given as the seconds and
  // microseconds of a timeval.
  return timeval{ts.tv_sec, static_cast<suseconds_t>(ts.tv_nsec / 1000)};
}

struct MicroComm::AxisState {
  unsigned char base;  // 0xA0 or 0xB0
  const char* name;    // "X" or "Y"
  // These are references into the object, so writing `up` or `down` through a copy of this struct
  // sets XMotorUp, YMotorDown and the rest.
  int& actual;
  bool& up;
  bool& down;
};

MicroComm::AxisState MicroComm::Axis(int axis) {
  // Axis 0 is X; any other value gives Y.
  if (axis == 0) return {0xA0, "X", ActualX, XMotorUp, XMotorDown};
  return {0xB0, "Y", ActualY, YMotorUp, YMotorDown};
}

// ---------------------------------------------------------------- life cycle

MicroComm::MicroComm() : host(new MotionHost) {
  // Resets the global micro pointer to this object. noUSB is set when the open fails, but
  // construction goes on either way and loads the counts per inch for both axes.
  Glob::micro.reset(this);
  QuiltSpace = ConfFloat("machine.quiltspace");
  ser.closeDevice();
  noUSB = ser.openDevice() != 0;
  printf(noUSB ? "USB/Serial open failed...\n" : "USB/Serial opened...\n");
  Xres = LoadResolution("Xres");
  Yres = LoadResolution("Yres");
  printf("MicroComm::MicroComm() Initialized.\n");
}

MicroComm::~MicroComm() {
  printf("MicroComm::~MicroComm()\n");
  if (ser.isOpen()) ser.closeDevice();
}

// A missing value (-1) is replaced by the default and written back to the configuration. A stored
// 0 is also replaced but left as it is in the configuration.
float MicroComm::LoadResolution(const char* key) {
  float res = ConfFloat(key);
  if (res == -1.0f) {
    res = defaultresolution;
    if (Glob::app) Glob::app->SetFloat(key, res);
  } else if (res == 0.0f) {
    // Counts per inch of 0 would turn every position into infinity.
    printf("MicroComm::MicroComm() WARNING: %s is 0, using %.0f counts per inch\n", key, defaultresolution);
    res = defaultresolution;
  }
  return res;
}

bool MicroComm::Reopen() {
  bool reopened = ser.openDevice() == 0;
  printf(reopened ? "USB/SERIAL RECONNECTED\n" : "USB/SERIAL RECONNECT FAILED\n");
  return reopened;
}

// The node of the adapter this link opened, which is the one that must still be there.
bool MicroComm::DeviceNodePresent() {
  // Until an open has named a device, the default adapter node is checked.
  return PathExists(ser.deviceName().empty() ? kDefaultDeviceNode : ser.deviceName());
}

// Only sets noUSB when the bus path is gone; it never clears it.
void MicroComm::LogUsbBus() {
  bool present = PathExists(kZrt150UsbBus);
  printf(present ? "USB/SERIAL CONNECTED\n" : "USB/SERIAL DISCONNECTED\n");
  if (!present) noUSB = true;
}

// A unit that answers is there, even when its answer came late or on a second try.
bool MicroComm::ProbeUnit(unsigned char query, int* error) {
  // Query refuses to send while `connected` is false, so the flag is raised for the probe and
  // callers settle it afterwards. The unit's error code is 0 when it answered.
  connected = true;
  const bool answered = Query(query, 1);
  *error = answered ? 0 : errorcode;
  return answered;
}

bool MicroComm::NetConnected() {
  connected = true;
  printf("Accessing Interface...\n");
  // The answer to this first query is not used; only the probe that follows decides ifcomm.
  Query(0xE1, 1);
  ifcomm = ProbeUnit(0xE1, &iferror);
  printf(ifcomm ? "Interface O.K.\n" : "Interface Not Connected\n");
  if (!ifcomm) connected = false;

  printf("Accessing X-motor...\n");
  mxcomm = ProbeUnit(0xA1, &xerror);
  if (mxcomm) printf("X-motor O.K.\n");
  printf("Accessing Y-motor...\n");
  mycomm = ProbeUnit(0xB1, &yerror);
  if (mycomm) printf("Y-motor O.K.\n");

  int model = host->HardwareModel();
  if (model == kHwZrt150) LogUsbBus();
  if (model == kHwArchos57) printf(DeviceNodePresent() ? "USB/SERIAL CONNECTED\n" : "USB/SERIAL DISCONNECTED\n");

  // Only a missing interface triggers a reopen, and never while the host shuts down.
  if (!ifcomm && !host->ShuttingDown()) {
    printf("Attempting to reconnect USB/SERIAL device\n");
    noUSB = !Reopen();
  }
  // The link counts as up only when the interface and both axis units answered.
  connected = ifcomm && mxcomm && mycomm;
  return connected;
}

bool MicroComm::Testing() {
  // Probes only the units selected for testing, and reports the link as up whatever they answered.
  connected = true;
  if (testing_if) {
    printf("Accessing Interface...\n");
    ifcomm = ProbeUnit(0xE1, &iferror);
    printf(ifcomm ? "Interface O.K.\n" : "Interface Not Connected\n");
  }
  if (testing_x) {
    printf("Accessing X-motor...\n");
    mxcomm = ProbeUnit(0xA1, &xerror);
    if (mxcomm) printf("X-motor O.K.\n");
  }
  if (testing_y) {
    printf("Accessing Y-motor...\n");
    mycomm = ProbeUnit(0xB1, &yerror);
    if (mycomm) printf("Y-motor O.K.\n");
  }
  connected = true;
  return true;
}

// ---------------------------------------------------------------- framing

void MicroComm::Send(char byte) {
  if (!connected) return;
  // A failed write reopens the port and tries that byte once more; a second failure is not
  // reported.
  if (ser.writeChar(byte) == 0) return;
  printf("ser.writeChar(%2X) failed\n", static_cast<unsigned char>(byte));
  if (ser.openDevice() == 0) ser.writeChar(byte);
}

// When no byte arrives within the window, 0xFF is returned, cast to char.
char MicroComm::Receive() { return static_cast<char>(ReceiveWithin(kReplyWindowUs)); }

// The line is looked at once more after the window has passed: a byte that
// arrived while this thread waited for the processor is in time.
unsigned char MicroComm::ReceiveWithin(long windowus) {
  if (!connected) return kNoByte;
  mrlib::Timer window;
  for (;;) {
    const long waited = static_cast<long>(window.raw());
    int byte = ser.readChar();
    if (byte >= 0 && byte != kNoByte) return static_cast<unsigned char>(byte);
    if (waited >= windowus) return kNoByte;
    pollfd line = {ser.fd, POLLIN, 0};
    // Sleeps on the line for the rest of the window, rounded up to whole milliseconds: with 7655
    // µs left it waits 8 ms. If poll fails, a 1 ms sleep is used instead.
    if (poll(&line, 1, static_cast<int>((windowus - waited + 999) / 1000)) < 0) usleep(1000);
  }
}

// Bytes waiting before a new exchange are the late end of an earlier one.
void MicroComm::DropStaleBytes() {
  if (!connected) return;
  int dropped = 0;
  // Reads until the line is empty, at most 10000 bytes, logging the first ten.
  for (int byte; dropped < 10000 && (byte = ser.readChar()) >= 0; ++dropped)
    if (dropped < 10) printf(" stale  %2X  %d\n", byte, dropped);
}

// Waits for the echo of `command`, passing over stray bytes; false when it
// did not come, with the error code saying why.
bool MicroComm::AwaitEcho(unsigned char command) {
  // The whole wait is bounded by kLateEchoUs, and each read gets whatever is left of it. An echo
  // after 35 ms still succeeds but marks error 1. Stray bytes set error 2, more than 9990 of them
  // set error 3, and silence with no strays sets error 1.
  mrlib::Timer waited;
  int strays = 0;
  for (;;) {
    const long elapsed = static_cast<long>(waited.raw());
    // Once the budget is spent the window is 0, which still reads the line once.
    unsigned char byte = ReceiveWithin(std::max(kLateEchoUs - elapsed, 0L));
    if (byte == command) {
      if (waited.raw() > static_cast<uint64_t>(kReplyWindowUs)) {
        // Only the trouble of the exchange: a worse error of an earlier try stays the one told.
        if (errorcode == 0) errorcode = 1;
        printf("CMD: %2X        long timeout!!!\n", command);
      }
      return true;
    }
    if (byte == kNoByte) break;
    if (strays < 10) printf(" purge  %2X  %d\n", byte, strays);
    errorcode = 2;
    if (++strays > 9990) {
      printf("MicroComm: POSSIBLE USB DISCONNECT\n");
      if (host->HardwareModel() == kHwZrt150) LogUsbBus();
      errorcode = 3;
      return false;
    }
  }
  // When strays were seen, error 2 is kept.
  if (strays == 0) errorcode = 1;
  return false;
}

// Only the command byte is sent. The reply is the echo, then `n` data bytes into serbuf[1..n],
// then a checksum of the command and data kept to 7 bits: 0xA8 with data 3 expects 0x2B. Error 4
// means a data byte was missing, and error 5 a wrong checksum.
bool MicroComm::QueryOnce(int n) {
  unsigned char command = static_cast<unsigned char>(serbuf[0]);
  DropStaleBytes();
  Send(serbuf[0]);
  if (!AwaitEcho(command)) return false;
  unsigned sum = command;
  for (int i = 1; i <= n; ++i) {
    unsigned char data = static_cast<unsigned char>(Receive());
    if (data == kNoByte) {
      errorcode = 4;
      return false;
    }
    serbuf[i] = static_cast<char>(data);
    sum += data;
  }
  if (static_cast<unsigned char>(Receive()) != (sum & 0x7F)) {
    errorcode = 5;
    return false;
  }
  return true;
}

void MicroComm::ClearCommError() {
  // The status line is cleared only when an error was shown.
  if (!CommError) return;
  CommError = false;
  host->ShowLinkStatus(" ");
}

// The device-node check for model kHwArchos57 runs only when `checknode` is set. The message
// carries the command code, and the port is reopened before CommError is raised.
void MicroComm::RecoverLink(unsigned char command, bool checknode) {
  int model = host->HardwareModel();
  if (model == kHwZrt150 && !PathExists(kZrt150UsbBus)) printf("USB/SERIAL DISCONNECTED\n");
  if (checknode && model == kHwArchos57 && !DeviceNodePresent()) printf("USB/SERIAL DISCONNECTED\n");
  char text[64];
  snprintf(text, sizeof text, "COMM. ERROR(code: %2X) \n", command);
  host->ShowLinkStatus(text);
  printf("COMMUNICATION ERROR(code: %2X) \n", command);
  Reopen();
  CommError = true;
}

// serbuf[0] must already hold the command, as Query sets it. There are three tries, or one while
// the host shuts down, and a failed try stops the retries once the adapter node has gone. The time
// spent is added to exchangeus, and a final failure goes to RecoverLink.
bool MicroComm::GetCommand(char n) {
  if (!connected) {
    errorcode = 1;
    return false;
  }
  errorcode = 0;
  unsigned char command = static_cast<unsigned char>(serbuf[0]);
  bool shuttingdown = host->ShuttingDown();
  int tries = shuttingdown ? 1 : 3;
  int used = 0;
  bool ok = false, cutshort = false;
  mrlib::Timer exchange;
  while (!ok && used < tries) {
    ++used;
    ok = QueryOnce(n);
    // An adapter that is gone answers no retry.
    if (!ok && used < tries && !DeviceNodePresent()) cutshort = true;
    if (cutshort) break;
  }
  exchangeus += exchange.raw();
  if ((used >= 2 || cutshort) && !shuttingdown) printf("COM REPEAT(%2X)\n", command);
  if (!ok) {
    if (!shuttingdown) RecoverLink(command, false);
    return false;
  }
  ClearCommError();
  return true;
}

bool MicroComm::SendCommand(char n) {
  if (!connected) return false;
  unsigned char command = static_cast<unsigned char>(serbuf[0]);
  unsigned sum = 0;
  // The checksum covers the command byte and the payload: 0xE0 with payload 2 sums to 0xE2, which
  // is sent as 0x62.
  for (int i = 0; i <= n; ++i) sum += static_cast<unsigned char>(serbuf[i]);
  bool shuttingdown = host->ShuttingDown();
  int tries = shuttingdown ? 1 : 3;
  int used = 0;
  bool ok = false;
  errorcode = 0;
  mrlib::Timer exchange;
  while (!ok && used < tries) {
    ++used;
    // Each try clears old bytes and resends the whole frame, so a unit that did get an earlier
    // frame carries it out again.
    DropStaleBytes();
    for (int i = 0; i <= n; ++i) Send(serbuf[i]);
    Send(static_cast<char>(sum & 0x7F));
    ok = AwaitEcho(command);
  }
  exchangeus += exchange.raw();
  if (used >= 2 && !shuttingdown) printf("COM REPEAT(%2X)\n", command);
  if (!ok) {
    if (!shuttingdown) RecoverLink(command, true);
    return false;
  }
  ClearCommError();
  return true;
}

bool MicroComm::Command(unsigned char command, const char* payload, int n) {
  serbuf[0] = static_cast<char>(command);
  std::copy(payload, payload + n, serbuf + 1);
  return SendCommand(static_cast<char>(n));
}

bool MicroComm::Query(unsigned char command, int n) {
  serbuf[0] = static_cast<char>(command);
  return GetCommand(static_cast<char>(n));
}

void MicroComm::Synchronize() {
  // Sent directly, outside the framing: there is no checksum and no echo is awaited.
  Send(static_cast<char>(kResync));
  Send(static_cast<char>(kResync & 0x7F));
}

void MicroComm::ResetBuffers() { Synchronize(); }

// ---------------------------------------------------------------- positions

int MicroComm::SendXY(float x, float y) {
  // Both counts are checked before either is sent, so when one is out of range neither axis is
  // sent a target.
  int cx = CountFor(x, OffsetX, Xres), cy = CountFor(y, OffsetY, Yres);
  // A count the 16-bit counters cannot hold would arrive wrapped, far away.
  if (cx < -32768 || cx > 32767 || cy < -32768 || cy > 32767) {
    printf("MicroComm::SendXY() target X %.2f Y %.2f (counts %d, %d) out of range, not sent\n", x, y, cx, cy);
    return -1;
  }
  // Keeps the last ten targets, newest at index 0, with the oldest dropping off.
  std::copy_backward(Xbuf, Xbuf + 9, Xbuf + 10);
  std::copy_backward(Ybuf, Ybuf + 9, Ybuf + 10);
  Xbuf[0] = x;
  Ybuf[0] = y;
  printf("SENDXY: X %.2f Y %.2f\n", x, y);
  sendXY = true;
  // The logged step count is the straight-line distance in counts from the previous target.
  printf("Steps: %.0f\n", std::sqrt(double(cx - TargetX) * (cx - TargetX) + double(cy - TargetY) * (cy - TargetY)));
  char bytes[3];
  EncodeCount(cx, bytes);
  Command(0xA2, bytes, 3);
  EncodeCount(cy, bytes);
  Command(0xB2, bytes, 3);
  TargetX = cx;
  TargetY = cy;
  XOnTarget = YOnTarget = false;
  return 0;
}

// Both position counters with their limit and bump flags into ActualX/Y and
// the flags; false, with all of them kept, when either reading failed: a
// position is taken whole, never one axis new and the other old.
bool MicroComm::ReadPosition() {
  int counts[2];
  char flags[2];
  for (int axis = 0; axis < 2; ++axis) {
    // The first reply byte holds the top count bits, with the limit flag in bit 2 and the bump
    // flag in bit 3.
    if (!Query(Axis(axis).base | 0x3, 3)) return false;
    counts[axis] = DecodeCount(serbuf + 1, 3);
    flags[axis] = serbuf[1];
  }
  ActualX = counts[0];
  ActualY = counts[1];
  LimitX = (flags[0] & 4) != 0;
  LimitY = (flags[1] & 4) != 0;
  BumpX = (flags[0] & 8) != 0;
  BumpY = (flags[1] & 8) != 0;
  return true;
}

int MicroComm::GetXY(float* x, float* y) {
  // With no link, FakeXY is reported and 0 is returned.
  if (!connected) {
    if (x && y) {
      *x = FakeXY.x;
      *y = FakeXY.y;
    }
    return 0;
  }
  // The inches are worked out even when the read failed, from the last counts held; only the
  // return value shows the failure. For example, 2000 counts at 1000 per inch with offset 0.5
  // gives 2.5.
  const bool whole = ReadPosition();
  *x = ActualX / Xres + OffsetX;
  *y = ActualY / Yres + OffsetY;
  // Only the first reading after a SendXY is logged.
  if (sendXY) {
    printf("GetXY: X %.2f Y %.2f\n", *x, *y);
    sendXY = false;
  }
  return whole ? 0 : -1;
}

int MicroComm::ResetXY() {
  // The results of both Command calls are dropped, and 0 is returned either way.
  const char zero[3] = {0, 0, 0};
  Command(0xA4, zero, 3);
  Command(0xB4, zero, 3);
  return 0;
}

// Sets the offsets so the present counts read as (x, y): 2000 counts at 1000 per inch with x of 5
// gives offset 3. With no link the offsets become the point itself, and a failed read leaves them
// unchanged and returns -1.
int MicroComm::PresetCounters(float x, float y) {
  printf("MicroComm:PresetCounters:  OldOffsX:  %.2f OldOffsY: %.2f X: %.2f  Y: %.2f\n", OffsetX, OffsetY, x, y);
  int result = 0;
  if (!connected) {
    OffsetX = x;
    OffsetY = y;
  } else if (ReadPosition()) {
    OffsetX = x - ActualX / Xres;
    OffsetY = y - ActualY / Yres;
  } else {
    result = -1;
  }
  printf("MicroComm:PresetCounters:  NewOffsX: %.2f  NewOffsY: %.2f\n", OffsetX, OffsetY);
  return result;
}

// ---------------------------------------------------------------- queues

char MicroComm::GetBufPtr(int axis) {
  if (!connected) return 0;
  // Returns one byte, the axis queue level; -1 when the query fails, and 0 with no link.
  return Query(Axis(axis).base | 0x8, 1) ? serbuf[1] : -1;
}

char MicroComm::GetXBufPtr() { return GetBufPtr(0); }
char MicroComm::GetYBufPtr() { return GetBufPtr(1); }

bool MicroComm::ReadyToSend() {
  // Reads both levels repeatedly, as many times as `readings` allows, until they agree and lie in
  // 0..kQueueLimit. The agreed level is kept in BufferLevel.
  const ExchangePasses readings(50, kLevelsBytes);
  for (int reading = 0; readings.Due(reading); ++reading) {
    int x = GetXBufPtr(), y = GetYBufPtr();
    printf("BUFPTR  X: %d   Y: %d\n", x, y);
    if (x >= 0 && x <= kQueueLimit && x == y) {
      BufferLevel = x;
      return true;
    }
  }
  return false;
}

bool MicroComm::IsBufferFull() {
  int x = GetXBufPtr(), y = GetYBufPtr();
  printf("BUFPTR  X: %d   Y: %d\n", x, y);
  // A failed read, or axes that disagree, count as full.
  if (x < 0 || x > kQueueLimit || x != y) return true;
  BufferLevel = x;
  return false;
}

// ---------------------------------------------------------------- lift motors

int MicroComm::GetMotorPosition(int axis) {
  AxisState a = Axis(axis);
  if (!Query(a.base | 0x1, 1)) return -1;
  // Bit 0 is the upper end switch and bit 1 the lower; both are written through to the motor
  // flags.
  a.up = (serbuf[1] & 1) != 0;
  a.down = (serbuf[1] & 2) != 0;
  return 0;
}

int MicroComm::GetXMotorPosition() { return GetMotorPosition(0); }
int MicroComm::GetYMotorPosition() { return GetMotorPosition(1); }

bool MicroComm::AuxMoving(int axis) {
  AxisState a = Axis(axis);
  // Moving means the read worked and neither end switch is on; a failed read counts as not moving.
  return GetMotorPosition(axis) == 0 && !a.up && !a.down;
}

bool MicroComm::XAuxMoving() { return AuxMoving(0); }
bool MicroComm::YAuxMoving() { return AuxMoving(1); }

int MicroComm::LiftMotor(int axis) {
  // Payload 0 is a lift; DropMotor sends 1 to 31 as a drop.
  const char lift = 0;
  Command(Axis(axis).base | 0x0, &lift, 1);
  return 0;
}

int MicroComm::LiftXMotor() { return LiftMotor(0); }
int MicroComm::LiftYMotor() { return LiftMotor(1); }

int MicroComm::DropMotor(int axis) {
  AxisState a = Axis(axis);
  // The board starts the lift motors only after a nudge of the X unit's drive.
  SendXPWM(0, 1);
  SendXPWM(0, 0);
  // Tries the per-axis key first, then the shared one, then 16. A value of 40 would be kept to 31.
  int droptime = ConfInt(axis == 0 ? "machine.xdroptime" : "machine.ydroptime");
  if (droptime < 0) droptime = ConfInt("machine.droptime");
  if (droptime < 0) droptime = 16;
  // 0 would be taken for a lift, and the field holds five bits.
  int strength = std::min(std::max(droptime, 1), 31);
  if (strength != droptime) printf("MicroComm::Drop%sMotor() drop time %d kept to %d\n", a.name, droptime, strength);
  // The drop is sent only when the motor is up; if this read fails, the flag from before decides.
  GetMotorPosition(axis);
  if (a.up) {
    const char payload = static_cast<char>(strength);
    Command(a.base | 0x0, &payload, 1);
  }
  printf("\nDROP %s MOTOR\n", a.name);
  return 0;
}

int MicroComm::DropXMotor() { return DropMotor(0); }
int MicroComm::DropYMotor() { return DropMotor(1); }

int MicroComm::WaitForMotor(int axis) {
  if (!connected) return 0;
  AxisState a = Axis(axis);
  mrlib::Timer waited;
  bool arrived = false;
  // Polls without pause until either end switch shows, keeping any shown progress dialog updated.
  while (!arrived && waited.raw() < static_cast<uint64_t>(kLiftWaitUs)) {
    arrived = GetMotorPosition(axis) == 0 && (a.up || a.down);
    if (Glob::ifmgr && Glob::ifmgr->progactive) Glob::ifmgr->UpdateProgressImpl();
  }
  if (!arrived) {
    BeepOn(1);
    host->ShowMessage(std::string("MB") + a.name + "LiftFailure", std::string(a.name) + "-Lift Motor failed.",
                      "Shut down the system.", "Continue");
    BeepOff();
    usleep(500000);
    BeepOff();
    return -1;
  }
  // Whole seconds waited, rounded down.
  return static_cast<int>(waited.raw() / 1000000);
}

int MicroComm::WaitForXMotor() { return WaitForMotor(0); }
int MicroComm::WaitForYMotor() { return WaitForMotor(1); }

int MicroComm::DropMotors() { return MoveBothDrives(true); }
int MicroComm::LiftMotors() { return MoveBothDrives(false); }

// Engages (drops and holds) or disengages (lifts and releases) both axes and
// waits for both drives; -1 when either did not get there.
int MicroComm::MoveBothDrives(bool engage) {
  if (!connected) return 0;
  GetXMotorPosition();
  GetYMotorPosition();
  // The progress dialog is shown only when some motor still has to move.
  bool there = engage ? XMotorDown && YMotorDown : XMotorUp && YMotorUp;
  if (!there && Glob::ifmgr)
    Glob::ifmgr->ShowProgress(engage ? "Engaging motors." : "Disengaging motors.", 0, -1, "Cancel", true);
  for (int axis = 0; axis < 2; ++axis) engage ? DropMotor(axis) : LiftMotor(axis);
  bool arrived = WaitForMotor(0) >= 0;
  // WaitForMotor(1) comes first in the expression, so the Y wait runs even when X failed.
  arrived = WaitForMotor(1) >= 0 && arrived;
  // Engaging holds both drives; lifting releases them.
  HoldOrRelease(0, !engage);
  HoldOrRelease(1, !engage);
  if (Glob::ifmgr) Glob::ifmgr->HideProgress(false);
  return arrived ? 0 : -1;
}

// ---------------------------------------------------------------- drive

int MicroComm::HoldOrRelease(int axis, bool release) {
  // 1 releases the drive and 0 holds it.
  const char payload = release ? 1 : 0;
  Command(Axis(axis).base | 0x6, &payload, 1);
  return 0;
}

int MicroComm::HoldXMotor() { return HoldOrRelease(0, false); }
int MicroComm::HoldYMotor() { return HoldOrRelease(1, false); }
int MicroComm::ReleaseXMotor() { return HoldOrRelease(0, true); }
int MicroComm::ReleaseYMotor() { return HoldOrRelease(1, true); }

int MicroComm::HoldMotors() {
  if (!connected) return 0;
  printf("\nHOLD MOTORS\n");
  HoldXMotor();
  HoldYMotor();
  return 0;
}

int MicroComm::ReleaseMotors() {
  if (!connected) return 0;
  printf("\nRELEASE MOTORS\n");
  ReleaseXMotor();
  ReleaseYMotor();
  return 0;
}

int MicroComm::SendPWM(int axis, char direction, char level) {
  const char payload[2] = {direction, level};
  Command(Axis(axis).base | 0x7, payload, 2);
  return 0;
}

int MicroComm::SendXPWM(char direction, char level) { return SendPWM(0, direction, level); }
int MicroComm::SendYPWM(char direction, char level) { return SendPWM(1, direction, level); }

int MicroComm::ConfigPID(int axis, char p, char i, char d) {
  // Each gain is kept to 7 bits so it stays a data byte.
  const char payload[3] = {static_cast<char>(p & 0x7F), static_cast<char>(i & 0x7F), static_cast<char>(d & 0x7F)};
  Command(Axis(axis).base | 0xA, payload, 3);
  return 0;
}

int MicroComm::ConfigXPID(char p, char i, char d) { return ConfigPID(0, p, i, d); }
int MicroComm::ConfigYPID(char p, char i, char d) { return ConfigPID(1, p, i, d); }

// The axis coordinate once it stops changing: averaged readings 20 ms apart.
float MicroComm::SettledPosition(int axis, bool logdebug) {
  float x, y;
  GetXY(&x, &y);
  float settled = axis == 0 ? x : y;
  if (logdebug) printf("MicroComm::AutoAdjust%s() debug\n", Axis(axis).name);
  for (int i = 0; i < 20; ++i) {
    usleep(20000);
    GetXY(&x, &y);
    float v = axis == 0 ? x : y;
    // A running average that stops once a reading is within 0.02 of it: 1.00 then 1.03 averages to
    // 1.015, which is 0.015 off, so the loop ends. There are at most 20 readings, 20 ms apart.
    settled = (v + settled) / 2;
    printf(axis == 0 ? "i: %d lastx: %.4f x: %.4f\n" : "i: %d lasty: %.4f y: %.4f\n", i, settled, v);
    if (std::fabs(v - settled) < 0.02f) break;
  }
  return settled;
}

entities::Point MicroComm::AutoAdjust(int axis) {
  AxisState a = Axis(axis);
  // The same nudge as in DropMotor, then the gentlest drop strength, 1; the axis is held once its
  // motor arrives.
  SendXPWM(0, 1);
  SendXPWM(0, 0);
  const char gentlest = 1;
  Command(a.base | 0x0, &gentlest, 1);
  float x, y;
  GetXY(&x, &y);
  float start = axis == 0 ? x : y;
  WaitForMotor(axis);
  HoldOrRelease(axis, false);

  float moved[2];
  static const char* kLegLog[2][2] = {
      {"MicroComm::AutoAdjustX() going left  lastx: %.2f x0: %.2f\n", "MicroComm::AutoAdjustX() going right lastx: %.2f x0: %.2f\n"},
      {"MicroComm::AutoAdjustY() going back  lasty: %.2f y0: %.2f\n", "MicroComm::AutoAdjustY() going forward  lasty: %.2f y0: %.2f\n"}};
  for (int leg = 0; leg < 2; ++leg) {
    if (leg == 1) usleep(200000);
    // Leg 0 drives the axis at level 50 in direction 1, and leg 1 in direction 0, each for half a
    // second with the other axis at 0. Then both stop and hold before the position settles.
    char direction = leg == 0 ? 1 : 0;
    SendPWM(axis, direction, 50);
    SendPWM(1 - axis, 0, 0);
    usleep(500000);
    SendPWM(0, 0, 0);
    SendPWM(1, 0, 0);
    HoldMotors();
    usleep(300000);
    float settled = SettledPosition(axis, leg == 0);
    printf(kLegLog[axis][leg], settled, start);
    moved[leg] = std::fabs(settled - start);
    start = settled;
  }
  // How far each leg moved, the first leg in x and the second in y, whichever axis was driven.
  return entities::Point(moved[0], moved[1]);
}

entities::Point MicroComm::AutoAdjustX() { return AutoAdjust(0); }
entities::Point MicroComm::AutoAdjustY() { return AutoAdjust(1); }

// ---------------------------------------------------------------- switches

bool MicroComm::ReadSwitches(int* xbyte, int* ybyte) {
  // The switch bytes are sign-extended, and a failure of either query gives no result.
  if (!Query(0xA5, 1)) return false;
  *xbyte = static_cast<signed char>(serbuf[1]);
  if (!Query(0xB5, 1)) return false;
  *ybyte = static_cast<signed char>(serbuf[1]);
  return true;
}

int MicroComm::MotorStatus() {
  int xbyte, ybyte;
  if (!ReadSwitches(&xbyte, &ybyte)) return -1;
  // Bit 6 of the X byte is the left limit and bit 5 the right; in the Y byte they are the rear and
  // front. A failed read leaves all four flags as they were.
  LeftLimit = (xbyte & 0x40) != 0;
  RightLimit = (xbyte & 0x20) != 0;
  RearLimit = (ybyte & 0x40) != 0;
  FrontLimit = (ybyte & 0x20) != 0;
  // Packs both bytes into one number: 0x40 and 0x20 give 16416.
  return xbyte * 256 + ybyte;
}

bool MicroComm::LimitSwitchOn() {
  int xbyte, ybyte;
  // Bit 4 of either byte counts as a limit switch.
  return ReadSwitches(&xbyte, &ybyte) && ((xbyte | ybyte) & 0x10) != 0;
}

// Decoded with the whole first byte, unlike a position; returns 0 when the query fails.
int MicroComm::GetDebug(int axis) { return Query(Axis(axis).base | 0x9, 3) ? DecodeCount(serbuf + 1, 0xFF) : 0; }

int MicroComm::GetXDebug() { return GetDebug(0); }
int MicroComm::GetYDebug() { return GetDebug(1); }

// ---------------------------------------------------------------- relays and signals

void MicroComm::SetRelays(char word) {
  if (!connected) return;
  // The relay outputs are active low.
  const char payload = static_cast<char>(~word & 3);
  // Word 1 goes out as 2, and word 0 as 3.
  Command(0xE0, &payload, 1);
}

void MicroComm::StartStitching() {
  int stitchcontrol = ConfInt("machine.stitchcontrol");
  // A second call while already stitching does nothing.
  if (isstitching) return;
  int starttime = ConfIntOr("machine.starttime", 400000);
  int startdelay = ConfInt("machine.startdelay");
  printf("startdelay: %d\n", startdelay < 0 ? 0 : startdelay);
  BeepOn(1);
  SetRelays(1);
  usleep(starttime);
  // With stitchcontrol 0, relay 1 is a press lasting starttime microseconds; otherwise it stays
  // closed until StopStitching.
  if (stitchcontrol == 0) SetRelays(0);
  isstitching = true;
  if (modelb_plus) usleep(1500000);
  if (startdelay > 0) usleep(startdelay);
  // CheckForErrors ignores the thread input for the first 1.5 s measured from here.
  startstitchingtimer.start();
  BeepOff();
  if (ConfInt("IFTEST") == 1) {
    for (int i = 0; i < 4; ++i) {
      usleep(500000);
      BeepOn(1);
      usleep(500000);
      BeepOff();
    }
  }
  host->Clock().st0 = StitchClock::Now();
}

void MicroComm::StopStitching() {
  int stitchcontrol = ConfInt("machine.stitchcontrol");
  if (!isstitching) return;
  int starttime = ConfIntOr("machine.starttime", 400000);
  // With stitchcontrol 0, stopping is another press of relay 1.
  if (stitchcontrol == 0) {
    SetRelays(1);
    usleep(starttime);
  }
  SetRelays(0);
  isstitching = false;

  StitchClock& clock = host->Clock();
  clock.st = clock.pt = StitchClock::Now();
  // Stitch time gains the whole seconds between start and stop. Project time counts from pt0 on
  // top of projecttime0, or is 0 when timers are disabled, and both are saved.
  clock.stitchtime0 += static_cast<long>(StitchClock::Seconds(clock.st) - StitchClock::Seconds(clock.st0));
  if (!Glob::app) return;
  Glob::app->SetFloat("timer.stitchtime", static_cast<float>(clock.stitchtime0));
  float projecttime = ConfInt("timersdisabled") > 0
                          ? 0.0f
                          : static_cast<float>(clock.pt.tv_sec + clock.projecttime0 - clock.pt0.tv_sec);
  Glob::app->SetFloat("timer.projecttime", projecttime);
  Glob::app->WriteConfig();
}

void MicroComm::SingleStitch(bool stitch) {
  printf(stitch ? "SINGLE STITCH ENABLED\n" : "SINGLE STITCH DISABLED\n");
  int sstime = ConfIntOr("machine.sstime", 200000);
  int ssdelay = ConfIntOr("machine.ssdelay", 1000000);
  int sspause = ConfIntOr("machine.sspause", 500000);
  // Without `stitch`, only the waits happen and no relay changes.
  auto press = [&](char word) {
    if (stitch) SetRelays(word);
    usleep(sstime);
    if (stitch) SetRelays(0);
    usleep(sspause);
  };
  usleep(ssdelay);
  if (ConfInt("machine.singlestitch") == 1) {
    // Mode 1 is a single press: relay 1 when stitchcontrol is 2, and relay 2 otherwise.
    press(ConfInt("machine.stitchcontrol") == 2 ? 1 : 2);
    return;
  }
  // Otherwise relay 2 is pressed twice, ending with an ssdelay wait.
  press(2);
  if (stitch) SetRelays(2);
  usleep(sstime);
  if (stitch) SetRelays(0);
  usleep(ssdelay);
}

void MicroComm::TieOff() {
  int sstime = ConfIntOr("machine.sstime", 200000);
  int pause = ConfIntOr("machine.tieoffpause", 200000);
  int delay = ConfIntOr("machine.tieoffdelay", 1200000);
  // In mode 1, the tie-off is two single stitches; otherwise relay 1 is pulsed twice between the
  // two tie-off delays.
  if (ConfInt("machine.singlestitch") == 1) {
    SingleStitch(true);
    SingleStitch(true);
    return;
  }
  usleep(delay);
  SetRelays(1);
  usleep(sstime);
  SetRelays(0);
  usleep(pause);
  SetRelays(1);
  usleep(sstime);
  SetRelays(0);
  usleep(delay);
}

void MicroComm::BeepOn(char code) {
  // Codes above 1, read as signed, are muted when warningsound is 0, and the beep is marked off.
  // With no link, beepon is left as it was.
  if (static_cast<signed char>(code) > 1 && ConfInt("warningsound") == 0) {
    beepon = false;
    return;
  }
  if (!connected) return;
  Command(0xE2, &code, 1);
  warningtimer.start();
  beepon = true;
}

void MicroComm::BeepOff() {
  if (!connected) return;
  const char off = 0;
  Command(0xE2, &off, 1);
  beepon = false;
}

// A failed query gives 0xFF, which CheckForErrors takes as no reading.
char MicroComm::GetInputs() { return Query(0xE1, 1) ? serbuf[1] : static_cast<char>(kNoByte); }

MicroComm::ErrorState MicroComm::CheckForErrors() {
  if (!connected) return None;
  char inputs = GetInputs();
  if (static_cast<unsigned char>(inputs) == kNoByte) return None;  // no reading, no verdict
  // The thread input counts only 1.5 s after stitching began. It is bit 0 on interface version 1
  // and bit 1 otherwise, and a cleared bit means a break.
  if (isstitching && startstitchingtimer.raw() > 1500000) {
    int threadbit = IFVersion == 1 ? 1 : 2;
    if (!(inputs & threadbit)) return ThreadBreak;
  }
  return None;
}

int MicroComm::ThreadCounter() {
  if (!connected || IFVersion != 2) return 0;
  // Only interface version 2 has the counter. The byte is read as signed, and a failed query gives
  // 0.
  return Query(0xE3, 1) ? static_cast<signed char>(serbuf[1]) : 0;
}
