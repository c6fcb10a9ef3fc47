/*
 * Runs touchnudge_run through a HidAccess table of plain functions that answer from one global
 * FakeHid: ten numbered nodes, logs of opens, closes and timed writes, and a clock that only the
 * sleep function advances. The sleep function throws StopLoop once enough writes are logged, which
 * is how Run ends the endless keep-alive loop and tells it apart from a normal return. Standard
 * output and error are captured through memory streams, and a last test runs the real program.
 */
#include <gtest/gtest.h>

#include <linux/hidraw.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "touchnudge/HidAccess.h"

namespace {

// One raw HID node as the fake kernel answers for it.
struct FakeNode {
  bool present = false;
  std::string name;
  std::string phys;
  std::vector<unsigned char> descriptor;
  int reportedDescriptorSize = -1;  // -1: the descriptor's own size
  bool nameFails = false;
  bool physFails = false;
  bool featuresFail = false;
  std::vector<unsigned char> featureReply;
  // Compared with the count of all writes so far on every node, not only this one.
  int writesBeforeFailure = -1;  // -1: writes never fail
};

struct Write {
  long atMs;
  std::vector<unsigned char> bytes;
};

// The device set behind the access table. Plain functions reach it through
// this one instance, as the table holds function pointers.
struct FakeHid {
  std::array<FakeNode, 10> nodes;
  std::vector<int> opened, closed;
  std::vector<Write> writes;
  long clockMs = 0;
  size_t stopAfterWrites = 3;
};
FakeHid* fake = nullptr;

struct StopLoop {};

// Descriptors are node number plus 40, so node 2 opens as 42 and NodeOf(42) finds it again.
const int kFirstFd = 40;
FakeNode& NodeOf(int fd) { return fake->nodes.at(fd - kFirstFd); }

int FakeOpen(const char* path, int) {
  int node = -1;
  // Any path not of the form /dev/hidrawN with N from 0 to 9, or naming an absent node, fails as
  // ENOENT.
  if (sscanf(path, "/dev/hidraw%d", &node) != 1 || node < 0 || node > 9 || !fake->nodes[node].present) {
    errno = ENOENT;
    return -1;
  }
  fake->opened.push_back(node);
  return kFirstFd + node;
}

int FakeClose(int fd) {
  fake->closed.push_back(fd - kFirstFd);
  return 0;
}

int CopyText(const std::string& text, void* into) {
  // At most 256 bytes are copied, but the full length is returned, so the caller sees a size
  // larger than what it got.
  memcpy(into, text.data(), std::min<size_t>(text.size(), 256));
  return static_cast<int>(text.size());
}

int FakeIoctl(int fd, unsigned long request, void* argument) {
  FakeNode& node = NodeOf(fd);
  // Injected failures are checked before any answer, so a failing query leaves the argument
  // untouched and sets EPIPE, printed as Broken pipe.
  if ((node.nameFails && request == HIDIOCGRAWNAME(256)) || (node.physFails && request == HIDIOCGRAWPHYS(256)) ||
      (node.featuresFail && (request == HIDIOCSFEATURE(4) || request == HIDIOCGFEATURE(256)))) {
    errno = EPIPE;
    return -1;
  }
  if (request == HIDIOCGRDESCSIZE) {
    *static_cast<int*>(argument) = node.reportedDescriptorSize >= 0 ? node.reportedDescriptorSize
                                                                    : static_cast<int>(node.descriptor.size());
    return 0;
  }
  if (request == HIDIOCGRDESC) {
    auto* record = static_cast<hidraw_report_descriptor*>(argument);
    if (record->size > HID_MAX_DESCRIPTOR_SIZE) ADD_FAILURE() << "descriptor asked beyond its record";
    // Copies the smaller of the asked size and the descriptor's length; a request above
    // HID_MAX_DESCRIPTOR_SIZE fails the test.
    memcpy(record->value, node.descriptor.data(), std::min<size_t>(record->size, node.descriptor.size()));
    return 0;
  }
  if (request == HIDIOCGRAWNAME(256)) return CopyText(node.name, argument);
  if (request == HIDIOCGRAWPHYS(256)) return CopyText(node.phys, argument);
  if (request == HIDIOCGRAWINFO) {
    auto* info = static_cast<hidraw_devinfo*>(argument);
    info->bustype = 3;
    info->vendor = 0x0eef;
    info->product = 0x0005;
    return 0;
  }
  auto* buffer = static_cast<unsigned char*>(argument);
  // Answers 4 only for the expected bytes, and -1 for any other buffer.
  if (request == HIDIOCSFEATURE(4)) return (buffer[0] == 0x09 && buffer[1] == 0xFF && buffer[3] == 0xFF) ? 4 : -1;
  if (request == HIDIOCGFEATURE(256)) {
    if (buffer[0] != 0x09) return -1;
    memcpy(buffer, node.featureReply.data(), node.featureReply.size());
    return static_cast<int>(node.featureReply.size());
  }
  errno = EINVAL;
  return -1;
}

ssize_t FakeWrite(int fd, const void* bytes, size_t count) {
  FakeNode& node = NodeOf(fd);
  const auto* data = static_cast<const unsigned char*>(bytes);
  // Every write is logged with the clock at that moment, failing ones too, and the failure rule
  // uses the log's size.
  fake->writes.push_back({fake->clockMs, std::vector<unsigned char>(data, data + count)});
  if (node.writesBeforeFailure >= 0 && fake->writes.size() > static_cast<size_t>(node.writesBeforeFailure)) {
    errno = EIO;
    return -1;
  }
  return static_cast<ssize_t>(count);
}

// The loop never ends on its own: the fake clock ends it after the writes the
// test wants to see.
int FakeSleep(unsigned int microseconds) {
  // Integer division, so 200000 µs adds 200 ms. The check follows the write it counts: with
  // stopAfterWrites at 3 the writes come at 0, 200 and 400 ms, and the sleep after the third
  // throws.
  fake->clockMs += microseconds / 1000;
  if (fake->writes.size() >= fake->stopAfterWrites) throw StopLoop();
  return 0;
}

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  // Searching on from at + 1 also counts overlapping matches.
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

const HidAccess kFakeAccess = {&FakeOpen, &FakeIoctl, &FakeWrite, &FakeClose, &FakeSleep};

FakeNode Controller() {
  FakeNode node;
  node.present = true;
  node.name = "Touch Panel";
  node.phys = "usb-0000:00:1d.0-1.2/FTSC1000/input1";
  node.descriptor = {0x05, 0x0d, 0x09, 0x04, 0xa1, 0x01};
  node.featureReply = {0x09, 0x02, 0xab};
  return node;
}

FakeNode Keyboard() {
  FakeNode node;
  node.present = true;
  node.name = "Keyboard";
  node.phys = "usb-0000:00:1d.0-1.1/input0";
  node.descriptor = {0x05, 0x01};
  return node;
}

class TouchnudgeTest : public ::testing::Test {
 protected:
  // Every function in the table reaches this fixture's hid through the global, so it must be set
  // before Run.
  void SetUp() override { fake = &hid; }
  void TearDown() override { fake = nullptr; }

  // Runs the tool on the fake set; true when it came back by itself (no
  // controller), false when the fake clock ended its keep-alive loop.
  bool Run() {
    char* outText = nullptr;
    char* errText = nullptr;
    size_t outSize = 0, errSize = 0;
    FILE* out = open_memstream(&outText, &outSize);
    FILE* err = open_memstream(&errText, &errSize);
    bool returned = false;
    // touchnudge_run either returns and sets status, or is cut off by StopLoop from FakeSleep and
    // leaves status as it was.
    try {
      status = touchnudge_run(kFakeAccess, out, err);
      returned = true;
    } catch (const StopLoop&) {
    }
    fclose(out);
    fclose(err);
    // The memory streams' buffers and sizes are valid only after fclose.
    stdoutText.assign(outText, outSize);
    stderrText.assign(errText, errSize);
    free(outText);
    free(errText);
    return returned;
  }

  FakeHid hid;
  int status = -1;
  std::string stdoutText, stderrText;
};

TEST_F(TouchnudgeTest, ControllerAtNodeTwoIsLoggedInFullAndKeptAwakeEveryFifthOfASecond) {
  hid.nodes[0] = Keyboard();
  hid.nodes[1] = Keyboard();
  hid.nodes[2] = Controller();
  // Nodes 3 to 9 are controllers too, so the expected opens show that scanning stops at the first
  // one found.
  for (int later = 3; later < 10; ++later) hid.nodes[later] = Controller();

  EXPECT_FALSE(Run());

  const std::string notIt =
      "Report Descriptor Size: 2\nReport Descriptor:\n5 1 \n\nRaw Name: Keyboard\n"
      "Raw Phys: usb-0000:00:1d.0-1.1/input0\nNot the correct Raw Phys name, continuing to next device...\n";
  EXPECT_EQ("\n\n\nChecking hid device: '/dev/hidraw0'\n" + notIt +
                "\n\n\nChecking hid device: '/dev/hidraw1'\n" + notIt +
                "\n\n\nChecking hid device: '/dev/hidraw2'\n"
                "Report Descriptor Size: 6\nReport Descriptor:\n5 d 9 4 a1 1 \n\n"
                "Raw Name: Touch Panel\nRaw Phys: usb-0000:00:1d.0-1.2/FTSC1000/input1\n"
                "Raw Info:\n\tbustype: 3 (USB)\n\tvendor: 0x0eef\n\tproduct: 0x0005\n"
                "ioctl HIDIOCSFEATURE returned: 4\n"
                "ioctl HIDIOCGFEATURE returned: 3\n"
                "Report data (not containing the report number):\n\t9 2 ab \n\n",
            stdoutText);
  EXPECT_EQ("", stderrText);
  EXPECT_EQ((std::vector<int>{0, 1, 2}), hid.opened);
  // Node 2 is not closed: the controller stays open for the keep-alive writes.
  EXPECT_EQ((std::vector<int>{0, 1}), hid.closed);
  ASSERT_EQ(3u, hid.writes.size());
  for (size_t i = 0; i < hid.writes.size(); ++i) {
    EXPECT_EQ(static_cast<long>(200 * i), hid.writes[i].atMs);
    EXPECT_EQ((std::vector<unsigned char>{0x01, 0x77}), hid.writes[i].bytes);
  }
}

TEST_F(TouchnudgeTest, NoNodesGivesTenFailedOpensAndStatusZero) {
  ASSERT_TRUE(Run());
  EXPECT_EQ(0, status);
  EXPECT_EQ(10u, Count(stdoutText, "Checking hid device: '/dev/hidraw"));
  // ENOENT from FakeOpen shows up as its strerror text on standard error, once per node.
  EXPECT_EQ(10u, Count(stderrText, "Unable to open device: No such file or directory\n"));
  EXPECT_NE(std::string::npos, stdoutText.find("'/dev/hidraw9'"));
  EXPECT_TRUE(hid.writes.empty());
}

TEST_F(TouchnudgeTest, RefusedQueriesAreReportedAndTheKeepAliveStillStarts) {
  hid.nodes[0] = Controller();
  hid.nodes[0].featuresFail = true;
  EXPECT_FALSE(Run());
  EXPECT_NE(std::string::npos, stderrText.find("HIDIOCSFEATURE: Broken pipe\n"));
  EXPECT_NE(std::string::npos, stderrText.find("HIDIOCGFEATURE: Broken pipe\n"));
  EXPECT_EQ(3u, hid.writes.size());
}

TEST_F(TouchnudgeTest, NameDecidesOnlyWhenThePathQueryFails) {
  struct Case {
    bool nameFails, physFails;
    bool isController;
  } cases[] = {
      {false, false, false},  // the path answered, and it is not the controller's
      {false, true, true},    // the buffer still holds the name, which is tested
      {true, true, false},    // nothing was read: an empty buffer
  };
  for (const Case& c : cases) {
    // Assigning a fresh FakeHid resets nodes and logs in place, so the global still points at hid.
    hid = FakeHid();
    hid.nodes[0] = Keyboard();
    hid.nodes[0].name = "Panel FTSC1000";
    hid.nodes[0].nameFails = c.nameFails;
    hid.nodes[0].physFails = c.physFails;
    // A run that returns by itself found no controller; one ended by StopLoop found it.
    EXPECT_EQ(!c.isController, Run()) << c.nameFails << c.physFails;
    if (c.physFails) {
      EXPECT_NE(std::string::npos, stderrText.find("HIDIOCGRAWPHYS: Broken pipe\n"));
    }
  }
}

TEST_F(TouchnudgeTest, LostControllerLogsEveryFailedWriteAndNeverGivesUp) {
  hid.nodes[4] = Controller();
  hid.nodes[4].writesBeforeFailure = 1;
  hid.stopAfterWrites = 4;
  EXPECT_FALSE(Run());
  // With one write allowed and the loop stopped at four, writes two to four fail: three errors, 5
  // being EIO's value on Linux, and the last write at 3 × 200 = 600 ms.
  EXPECT_EQ(3u, Count(stdoutText, "Error: 5\n"));
  EXPECT_EQ(3u, Count(stderrText, "write: Input/output error\n"));
  EXPECT_EQ((std::vector<int>{4}), hid.opened);
  EXPECT_EQ(600, hid.writes.back().atMs);
}

TEST_F(TouchnudgeTest, OversizedAnswersStayInsideTheBuffers) {
  hid.nodes[0] = Controller();
  // 1 << 20 is 1048576; the tool prints the size it was told.
  hid.nodes[0].reportedDescriptorSize = 1 << 20;
  hid.nodes[0].phys = std::string(300, 'F') + "FTSC1000";  // no end inside 256 bytes
  EXPECT_TRUE(Run());
  EXPECT_NE(std::string::npos, stdoutText.find("Report Descriptor Size: 1048576\n"));
  // The 256-byte buffer keeps 255 characters and an end, so the FTSC1000 tag past it is never seen
  // and Run returns by itself.
  EXPECT_NE(std::string::npos, stdoutText.find("Raw Phys: " + std::string(255, 'F') + "\n"));
}

TEST(TouchnudgeProgram, WithoutRawHidNodesItChecksTenAndEnds) {
  // The real program would open the machine's own nodes, so the test skips when any of them
  // exists.
  for (int node = 0; node < 10; ++node)
    if (access(("/dev/hidraw" + std::to_string(node)).c_str(), F_OK) == 0)
      GTEST_SKIP() << "this machine has raw HID nodes";
  // 2>&1 merges the error messages into the one stream read back.
  const std::string command = std::string(MARLO_TOUCHNUDGE) + " 2>&1";
  FILE* run = popen(command.c_str(), "r");
  ASSERT_NE(nullptr, run);
  std::string output;
  char chunk[512];
  for (size_t n; (n = fread(chunk, 1, sizeof chunk, run)) > 0;) output.append(chunk, n);
  // pclose gives the child's wait status, read with the W macros below.
  const int status = pclose(run);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(0, WEXITSTATUS(status));
  EXPECT_EQ(10u, Count(output, "Checking hid device"));
  EXPECT_EQ(10u, Count(output, "Unable to open device: "));
}

}  // namespace
