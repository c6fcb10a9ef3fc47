/*
 * Tests mrlib::Serial against pseudo-terminals laid out under a temporary system root. Each
 * adapter is a link in <root>/dev to a pty slave, with optional sysfs entries naming its driver
 * and holding a latency timer. The test plays the board through the pty master. It checks that a
 * closed port refuses every call, the raw 8N1 settings at 9600 baud, restoring settings at close,
 * lowering latency timers, and picking an FTDI adapter among several. It also checks the printed
 * reasons for failing and that failed or repeated opens leak no descriptor.
 */
#include "mrlib/Serial.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "support/TempRoot.h"

namespace {

namespace stdfs = std::filesystem;

// The far end of a pseudo-terminal: what the board would see.
class PseudoTerminal {
 public:
  PseudoTerminal() {
    // O_NOCTTY keeps the pty from becoming the test's controlling terminal. The slave path is set
    // only after grantpt and unlockpt both succeed, otherwise slave_ stays empty.
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ >= 0 && grantpt(master_) == 0 && unlockpt(master_) == 0) slave_ = ptsname(master_);
  }
  ~PseudoTerminal() { close(master_); }
  const std::string& SlavePath() const { return slave_; }

  // An ASSERT inside this void helper ends only the helper, not the calling test.
  void Send(const std::string& bytes) { ASSERT_EQ(write(master_, bytes.data(), bytes.size()), (ssize_t)bytes.size()); }

  // Whatever arrives within the time limit, up to `count` bytes.
  std::string Receive(size_t count, int timeoutms = 500) {
    std::string got;
    pollfd p = {master_, POLLIN, 0};
    // The timeout applies to each poll, so a slow trickle can take longer in total. The loop stops
    // at count or at the first silent interval.
    while (got.size() < count && poll(&p, 1, timeoutms) > 0) {
      char buf[64];
      // It reads no more than is still wanted, so any extra bytes stay queued in the pty.
      ssize_t n = read(master_, buf, std::min(sizeof buf, count - got.size()));
      if (n <= 0) break;
      got.append(buf, n);
    }
    return got;
  }

 private:
  int master_ = -1;
  std::string slave_;
};

// The directory iterator's own descriptor is counted too, but it cancels out when two counts are
// compared.
size_t OpenDescriptorCount() {
  return std::distance(stdfs::directory_iterator("/proc/self/fd"), stdfs::directory_iterator());
}

// Up to `count` bytes that reach the port within a second.
std::string ReadPort(mrlib::Serial& port, size_t count) {
  std::string got;
  // 1000 tries with a 1 ms sleep after each empty read bound the wait to about a second.
  for (int tries = 0; got.size() < count && tries < 1000; ++tries) {
    int byte = port.readChar();
    if (byte >= 0) got.push_back(static_cast<char>(byte)); else usleep(1000);
  }
  return got;
}

std::string ReadText(const stdfs::path& path) {
  std::ifstream in(path);
  std::string text;
  std::getline(in, text);
  return text;
}

// A system root under MARLO_SYSROOT with the /dev and /sys entries a test lays out.
class SerialPort : public ::testing::Test {
 protected:
  void SetUp() override { stdfs::create_directories(root / "dev"); }
  // The port is closed only if open, because closeDevice on a closed port prints an error.
  void TearDown() override {
    if (port.isOpen()) port.closeDevice();
  }

  // /dev/<node> leads to a new pseudo-terminal; driver and latency timer in sysfs when given.
  PseudoTerminal& AddAdapter(const std::string& node, const std::string& driver = "",
                             bool latencytimer = false) {
    terminals.push_back(std::make_unique<PseudoTerminal>());
    stdfs::create_symlink(terminals.back()->SlavePath(), root / "dev" / node);
    stdfs::path device = root / "sys/class/tty" / node / "device";
    stdfs::create_directories(device);
    // The relative link climbs from sys/class/tty/<node>/device to <root>/sys, so the driver name
    // is the link's last component.
    if (!driver.empty()) stdfs::create_symlink("../../../../bus/usb-serial/drivers/" + driver, device / "driver");
    // 16 is the value an open must replace; the tests then expect "1".
    if (latencytimer) std::ofstream(device / "latency_timer") << "16\n";
    return *terminals.back();
  }
  stdfs::path LatencyTimer(const std::string& node) { return root / "sys/class/tty" / node / "device/latency_timer"; }

  // sysroot is declared before root, so its path is ready when root is initialized.
  testsupport::TempSysRoot sysroot;
  stdfs::path root{sysroot.path};
  std::vector<std::unique_ptr<PseudoTerminal>> terminals;
  mrlib::Serial port;
};

TEST_F(SerialPort, ClosedPortIsMarkedAndRefusesEverything) {
  EXPECT_EQ(port.fd, -1);
  EXPECT_FALSE(port.isOpen());
  testing::internal::CaptureStdout();
  EXPECT_EQ(port.writeChar('x'), -1);
  // A write on a closed port fails silently, unlike closeDevice.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(port.readChar(), -1);
  EXPECT_EQ(port.getCTS(), 0);
  EXPECT_EQ(port.getDSR(), 0);
  testing::internal::CaptureStdout();
  EXPECT_EQ(port.closeDevice(), -1);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("Serial::closeDevice() No device is open"),
            std::string::npos);
}

TEST_F(SerialPort, SingleAdapterCarriesBytesBothWaysRaw) {
  PseudoTerminal& board = AddAdapter("ttyUSB0");  // no driver: a lone adapter is not asked
  ASSERT_EQ(port.openDevice(), 0);
  EXPECT_GE(port.fd, 0);
  EXPECT_EQ(port.deviceName(), "/dev/ttyUSB0");

  termios settings;
  ASSERT_EQ(tcgetattr(port.fd, &settings), 0);
  EXPECT_EQ(cfgetospeed(&settings), B9600);
  // Only these bits are compared: 8 data bits, no parity, one stop bit, modem lines ignored and
  // the receiver enabled.
  EXPECT_EQ(settings.c_cflag & (CSIZE | PARENB | CSTOPB | CLOCAL | CREAD), tcflag_t(CS8 | CLOCAL | CREAD));
  EXPECT_EQ(settings.c_lflag & (ICANON | ECHO | ISIG), 0u);
  EXPECT_EQ(settings.c_oflag & OPOST, 0u);
  EXPECT_EQ(settings.c_iflag & (IXON | IXOFF | ICRNL), 0u);

  // readChar does not block; it returns -1 at once when no byte is waiting.
  EXPECT_EQ(port.readChar(), -1);  // nothing waiting: no wait either
  // CR, NUL and a high byte must all arrive unchanged, which needs raw input with ICRNL off.
  board.Send(std::string("A\xFB\x0d\x00", 4));
  EXPECT_EQ(ReadPort(port, 4), std::string("A\xFB\x0d\x00", 4));

  EXPECT_EQ(port.writeChar('\xA3'), 0);
  char block[] = "\x0a\n\x7f";
  // With OPOST off, the newline goes out without an added CR.
  EXPECT_EQ(port.writeBlock(block, 3), 0);
  EXPECT_EQ(board.Receive(4), "\xA3\x0a\n\x7f");
}

TEST_F(SerialPort, CloseRestoresTheSettingsFoundAtOpening) {
  PseudoTerminal& board = AddAdapter("ttyUSB0");
  // A second descriptor on the slave sees the terminal's settings apart from the port's own
  // descriptor.
  int slave = open(board.SlavePath().c_str(), O_RDWR | O_NOCTTY);
  termios before;
  ASSERT_EQ(tcgetattr(slave, &before), 0);
  // A fresh pty starts in canonical mode, so any change made by openDevice shows.
  ASSERT_NE(before.c_lflag & ICANON, 0u);

  ASSERT_EQ(port.openDevice(), 0);
  termios during;
  tcgetattr(slave, &during);
  EXPECT_EQ(during.c_lflag & ICANON, 0u);
  EXPECT_EQ(port.closeDevice(), 0);
  EXPECT_EQ(port.fd, -1);
  EXPECT_EQ(port.deviceName(), "");
  termios after;
  tcgetattr(slave, &after);
  // Only the local flags are compared against those found before opening.
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  close(slave);
}

TEST_F(SerialPort, LoneAdapterGetsItsLatencyTimerLowered) {
  AddAdapter("ttyUSB0", "", true);
  ASSERT_EQ(port.openDevice(), 0);
  EXPECT_EQ(ReadText(LatencyTimer("ttyUSB0")), "1");
}

TEST_F(SerialPort, SeveralAdaptersOpenTheFirstFtdiOneAndLowerItsOwnTimer) {
  AddAdapter("ttyUSB0", "pl2303", true);
  PseudoTerminal& ftdi = AddAdapter("ttyUSB1", "ftdi_sio", true);
  testing::internal::CaptureStdout();
  ASSERT_EQ(port.openDevice(), 0);
  std::string printed = testing::internal::GetCapturedStdout();
  // The count is the length of the listing, as in the two-digit case below: two seven-character
  // names, each with its newline, make 16.
  EXPECT_NE(printed.find("USBcount: 16\n"), std::string::npos);
  EXPECT_NE(printed.find("Not an FTDI controller..."), std::string::npos);
  EXPECT_EQ(port.deviceName(), "/dev/ttyUSB1");
  EXPECT_EQ(ReadText(LatencyTimer("ttyUSB1")), "1");
  // Only the chosen adapter's timer is lowered; the refused one keeps 16.
  EXPECT_EQ(ReadText(LatencyTimer("ttyUSB0")), "16");
  ASSERT_EQ(port.writeChar('\xE1'), 0);
  EXPECT_EQ(ftdi.Receive(1), "\xE1");
}

TEST_F(SerialPort, OpenWithoutAUsableAdapterSaysWhy) {
  struct Case {
    const char* node;  // added before the attempt; nullptr: none
    const char* listing;
    const char* reason;
  } cases[] = {{nullptr, "USBcount: 0\n", "Serial::openDevice() ERROR: No ttyUSB found"},
               // A two-digit number makes the listing 9 bytes: the probe of 0 to 3 finds nothing.
               {"ttyUSB10", "USBcount: 9\n", "Serial::openDevice() ERROR: No FTDI contoller found"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.listing);
    if (c.node) AddAdapter(c.node, "ftdi_sio");
    testing::internal::CaptureStdout();
    // The cases run in order within one fixture: first no adapter at all, then one the probe
    // misses.
    EXPECT_EQ(port.openDevice(), -1);
    std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find(c.listing), std::string::npos);
    EXPECT_NE(printed.find(c.reason), std::string::npos);
    EXPECT_EQ(port.fd, -1);
  }
}

TEST_F(SerialPort, FailedOpenKeepsNoDescriptor) {
  struct Case {
    const char* name;
    bool regularfile;  // opens, but is no terminal; otherwise a dangling link
  } cases[] = {{"not a terminal", true}, {"missing node", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The old node is removed first because create_symlink fails on an existing path.
    stdfs::remove(root / "dev/ttyUSB0");
    if (c.regularfile) {
      std::ofstream(root / "dev/ttyUSB0") << "x";
    } else {
      stdfs::create_symlink(root / "nowhere", root / "dev/ttyUSB0");
    }
    size_t before = OpenDescriptorCount();
    EXPECT_EQ(port.openDevice(), -1);
    EXPECT_EQ(port.fd, -1);
    EXPECT_FALSE(port.isOpen());
    // Equal counts mean openDevice closed whatever it had opened before it failed.
    EXPECT_EQ(OpenDescriptorCount(), before);
  }
}

TEST_F(SerialPort, ReopeningClosesTheOldDescriptorFirst) {
  PseudoTerminal& board = AddAdapter("ttyUSB0");
  ASSERT_EQ(port.openDevice(), 0);
  size_t opened = OpenDescriptorCount();
  // Reopening must close the first descriptor, so the count is unchanged. The read that follows
  // shows the new descriptor works.
  ASSERT_EQ(port.openDevice(), 0);
  EXPECT_EQ(OpenDescriptorCount(), opened);
  board.Send("Z");
  EXPECT_EQ(ReadPort(port, 1), "Z");
}

}  // namespace
