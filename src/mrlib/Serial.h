#pragma once
#include <termios.h>

#include <string>

namespace mrlib {

// The one serial line to the motion board: a USB-serial adapter at 9600 baud,
// 8N1, raw and non-blocking. It carries bytes only; framing, time-outs and
// retries belong to its user.
class Serial {
 public:
  Serial();

  // Closes any open device, finds the adapter, lowers its latency timer and
  // opens it. 0 when open, -1 with the port left closed.
  int openDevice();
  int closeDevice();

  int writeChar(char ch);
  int writeBlock(char* buf, int len);
  // The next received byte 0..255, or -1 at once when none is waiting.
  int readChar();

  int getCTS();
  int getDSR();
  int setDSR(bool setdsr);

  bool isOpen() const { return fd >= 0; }
  // The device node of the open port ("/dev/ttyUSB0"), empty when closed.
  const std::string& deviceName() const { return device; }

  int fd;  // -1 while closed
  struct termios oldtio;
  struct termios newtio;

 private:
  std::string findAdapter();
  void lowerLatency(const std::string& devicename);
  int modemLines();
  void abandonOpen();

  std::string device;
};

}  // namespace mrlib
