/*
 * Finds a USB-serial adapter under /dev, lowers its latency timer through sysfs, and opens it raw
 * at 9600 baud, 8N1 and non-blocking, then moves single bytes, blocks and modem-line states over
 * it. openDevice runs findAdapter, lowerLatency, open, and then tcgetattr and tcsetattr in that
 * order. The settings read at open are kept in oldtio, and closeDevice puts them back. fd and
 * device are the shared state: fd at 0 or above means open. The write, read and modem-line readers
 * check isOpen before touching it.
 */
#include "mrlib/Serial.h"

#include "mrlib/paths.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace mrlib {

namespace {

// Names in /dev that belong to USB-serial adapters, in listing order.
std::vector<std::string> UsbSerialNodes() {
  std::vector<std::string> names;
  // Any name containing "ttyUSB" counts, wherever it stands in the name.
  if (DIR* dir = opendir(SystemPath("/dev").c_str())) {
    while (dirent* entry = readdir(dir)) {
      if (std::strstr(entry->d_name, "ttyUSB")) names.push_back(entry->d_name);
    }
    closedir(dir);
  }
  // Sorted so the order does not depend on readdir. The sort is by text, so "ttyUSB10" comes
  // before "ttyUSB2".
  std::sort(names.begin(), names.end());
  return names;
}

// The tty's sysfs folder, where the adapter's driver and attributes live.
std::string SysfsDevice(const std::string& devicename) {
  // "/dev/ttyUSB0" gives "ttyUSB0". With no slash, rfind gives npos, and npos + 1 wraps to 0, so
  // the whole name is kept.
  std::string node = devicename.substr(devicename.rfind('/') + 1);
  return SystemPath("/sys/class/tty/" + node + "/device/");
}

bool IsFtdiAdapter(const std::string& devicename) {
  char target[256];
  // The driver entry is a link whose target names the driver. One byte is held back because
  // readlink does not add the closing NUL.
  ssize_t len = readlink((SysfsDevice(devicename) + "driver").c_str(), target, sizeof target - 1);
  if (len < 0) return false;
  target[len] = '\0';
  return std::strstr(target, "ftdi") != nullptr;
}

}  // namespace

Serial::Serial() : fd(-1) {
  std::memset(&oldtio, 0, sizeof oldtio);
  std::memset(&newtio, 0, sizeof newtio);
}

std::string Serial::findAdapter() {
  std::vector<std::string> nodes = UsbSerialNodes();
  // The size the listing "ls /dev | grep ttyUSB" would have: one line each.
  size_t listingsize = 0;
  // Each name counts its length plus one for the line end, e.g. "ttyUSB0" gives 7 + 1 = 8.
  for (const std::string& name : nodes) listingsize += name.size() + 1;
  printf("USBcount: %zu\n", listingsize);
  if (listingsize == 0) {
    printf("Serial::openDevice() ERROR: No ttyUSB found\n");
    return "";
  }
  // A total of 8 can only be one node of the form "ttyUSB" plus one character. Two nodes give at
  // least 16, and "ttyUSB12" alone gives 9, so those go on to the probe below.
  if (listingsize == 8) {  // exactly one adapter with a one-digit number
    std::string devicename = "/dev/" + nodes.front().substr(0, 7);
    printf("DEVICE: %s FOUND\n", devicename.c_str());
    return devicename;
  }
  // Only ttyUSB0 to ttyUSB3 are probed, and the first one whose driver link mentions "ftdi" wins.
  for (int n = 0; n < 4; ++n) {
    std::string devicename = "/dev/ttyUSB" + std::to_string(n);
    printf("Serial::openDevice Trying %s\n", devicename.c_str());
    if (IsFtdiAdapter(devicename)) {
      printf("Found FTDI controller!\n");
      return devicename;
    }
    printf("Not an FTDI controller...\n");
  }
  printf("Serial::openDevice() ERROR: No FTDI contoller found\n");
  return "";
}

// The adapter collects received bytes for its latency interval before it
// passes them on; 1 ms keeps the byte-by-byte exchange quick.
void Serial::lowerLatency(const std::string& devicename) {
  std::string path = SysfsDevice(devicename) + "latency_timer";
  // When the driver offers no latency_timer attribute, the step is skipped without a message.
  if (access(path.c_str(), F_OK) != 0) return;
  printf("Serial::openDevice() Changing latency\n");
  fflush(stdout);
  FILE* timer = std::fopen(path.c_str(), "w");
  bool changed = timer && std::fputs("1\n", timer) >= 0;
  // A failing fclose also counts as a failed change, since the buffered "1\n" is written out at
  // close.
  if (timer && std::fclose(timer) != 0) changed = false;
  if (!changed) printf("Serial::openDevice() Error in changing latency\n");
}

// Used after a successful open whose setup then fails: the port settings were never changed, so
// oldtio is not put back.
void Serial::abandonOpen() {
  ::close(fd);
  fd = -1;
  device.clear();
}

int Serial::openDevice() {
  // Closing first releases and restores any port already open. When nothing is open it only prints
  // a message, and its -1 is ignored.
  closeDevice();
  std::string devicename = findAdapter();
  if (devicename.empty()) return -1;
  lowerLatency(devicename);

  printf("Serial::openDevice() Attempting to open device name: '%s' speed: %d\n", devicename.c_str(),
         static_cast<int>(B9600));
  // O_NOCTTY keeps the port from becoming the controlling terminal. O_NONBLOCK makes readChar
  // return at once when nothing waits.
  fd = ::open(SystemPath(devicename).c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    printf("Serial::openDevice() Error opening device: '%s'\n", devicename.c_str());
    fd = -1;
    return -1;
  }
  device = devicename;
  printf("Serial::openDevice() device(%d) opened\n", fd);

  // oldtio is kept so closeDevice can restore the port as it was found.
  if (tcgetattr(fd, &oldtio) != 0) {
    printf("Serial::openDevice() Unable to tcgetattr(), abort\n");
    abandonOpen();
    return -1;
  }
  newtio = oldtio;
  // c_cflag is replaced whole. Without PARENB and CSTOPB it is 8 data bits, no parity and one stop
  // bit, with CLOCAL ignoring the modem-control lines.
  newtio.c_cflag = B9600 | CS8 | CREAD | CLOCAL;
  newtio.c_iflag = IGNBRK | IGNPAR | IXANY;
  newtio.c_oflag = 0;
  // A zero c_lflag gives non-canonical input with no echo and no signal characters. VMIN and VTIME
  // matter only for blocking reads.
  newtio.c_lflag = 0;
  newtio.c_cc[VMIN] = 1;
  newtio.c_cc[VTIME] = 0;
  cfsetispeed(&newtio, B9600);
  cfsetospeed(&newtio, B9600);
  // TCSAFLUSH applies the settings after pending output is sent and drops any input received so
  // far.
  if (tcsetattr(fd, TCSAFLUSH, &newtio) != 0) {
    printf("Serial::openDevice Unable to set new attr with TCSAFLUSH\n");
    abandonOpen();
    return -1;
  }
  tcflush(fd, TCIOFLUSH);
  return 0;
}

int Serial::closeDevice() {
  if (!isOpen()) {
    printf("Serial::closeDevice() No device is open\n");
    return -1;
  }
  // TCSADRAIN waits for queued output before restoring the old settings.
  tcsetattr(fd, TCSADRAIN, &oldtio);
  tcflush(fd, TCIOFLUSH);
  int closing = fd;
  // fd is cleared before close, so the object reads as closed even when close reports an error.
  fd = -1;
  device.clear();
  if (::close(closing) != 0) {
    printf("Serial::closeDevice() Failure in closing the active device(%d) return code: %d \n", closing,
           errno);
    return -1;
  }
  return 0;
}

int Serial::writeChar(char ch) {
  if (!isOpen()) return -1;
  if (::write(fd, &ch, 1) != 1) {
    printf("Serial::writeChar() Failure to write character to device\n");
    return -1;
  }
  return 0;
}

int Serial::writeBlock(char* buf, int len) {
  if (!isOpen()) return -1;
  ssize_t written = ::write(fd, buf, len);
  // A partial write, possible on a non-blocking port, counts as a failure like an error does.
  if (written != len) {
    printf("Serial::writeBlock() Failure to write all characters to device, only wrote: %d out of %d\n",
           static_cast<int>(written), len);
    return -1;
  }
  fsync(fd);
  return 0;
}

int Serial::readChar() {
  unsigned char byte;
  // The byte is read unsigned, so 0xFF comes back as 255 and cannot be mistaken for -1.
  if (!isOpen() || ::read(fd, &byte, 1) != 1) return -1;
  return byte;
}

int Serial::modemLines() {
  int lines = 0;
  // When the port is closed or the ioctl fails the answer is 0, so getCTS and getDSR read as low.
  if (!isOpen() || ioctl(fd, TIOCMGET, &lines) != 0) return 0;
  return lines;
}

int Serial::getCTS() { return (modemLines() & TIOCM_CTS) ? 1 : 0; }

int Serial::getDSR() { return (modemLines() & TIOCM_DSR) ? 1 : 0; }

// Reads the modem bits, changes only DSR, and writes them back. Failures are printed, and the
// answer is always 0.
int Serial::setDSR(bool setdsr) {
  int lines = 0;
  if (ioctl(fd, TIOCMGET, &lines) != 0) printf("setDSR() Unable to TIOCMGET\n");
  if (setdsr) {
    lines |= TIOCM_DSR;
  } else {
    lines &= ~TIOCM_DSR;
  }
  if (ioctl(fd, TIOCMSET, &lines) != 0) printf("setDSR() Unable to TIOCMSET\n");
  return 0;
}

}  // namespace mrlib
