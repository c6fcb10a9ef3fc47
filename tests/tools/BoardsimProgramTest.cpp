/*
 * Starts the simulator program as a child under a temporary system root, with its standard output
 * written to a file. Tests talk to it through mrlib::Serial on the link it creates and through
 * lines written to its control FIFO, then read the output file to see what it logged. TearDown
 * closes the port before stopping and reaping the child.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "mrlib/Serial.h"
#include "support/TempRoot.h"

// posix_spawn is handed the test's own environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// The simulator program on a link under a throw-away system root, driven
// through its control FIFO.
class BoardsimProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(root / "dev");
    std::string link = (root / "dev/ttyUSB0").string(), fifo = (root / "control").string();
    std::string output = (root / "output").string();
    const char* argv[] = {MARLO_BOARDSIM, link.c_str(), "--control", fifo.c_str(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_EQ(posix_spawn(&child, MARLO_BOARDSIM, &actions, nullptr, const_cast<char**>(argv), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    // Waits up to 200 × 10 ms, two seconds, for both the link and the FIFO to appear.
    for (int i = 0; i < 200 && !(fs::exists(root / "dev/ttyUSB0") && fs::exists(root / "control")); ++i)
      usleep(10000);
    ASSERT_TRUE(fs::exists(root / "dev/ttyUSB0"));
  }
  void TearDown() override {
    if (port.isOpen()) port.closeDevice();
    if (child > 0) {
      kill(child, SIGTERM);
      int status;
      waitpid(child, &status, 0);
    }
  }

  void Control(const std::string& line) {
    std::ofstream(root / "control") << line << "\n";
    // Gives the simulator time to take in the line before the test's next step.
    usleep(50000);  // the simulator polls its FIFO every few milliseconds
  }

  // The reply bytes to one query byte, collected for up to 200 ms.
  std::string Ask(unsigned char query, size_t replylength) {
    port.writeChar(static_cast<char>(query));
    std::string reply;
    // Gives up after 200 tries, and an empty read costs a 1 ms sleep, so a silent simulator yields
    // what arrived within about 200 ms.
    for (int i = 0; i < 200 && reply.size() < replylength; ++i) {
      int byte = port.readChar();
      if (byte >= 0) reply += static_cast<char>(byte); else usleep(1000);
    }
    return reply;
  }

  testsupport::TempSysRoot sysroot;
  fs::path root{sysroot.path};
  pid_t child = -1;
  mrlib::Serial port;
};

TEST_F(BoardsimProgram, AnswersOverTheLinkAcrossReopeningAndFollowsItsControl) {
  ASSERT_EQ(port.openDevice(), 0);
  // The last byte is the check byte, the other bytes' sum modulo 128: 0xE1 + 0x01 = 0xE2, masked
  // to 0x62.
  EXPECT_EQ(Ask(0xE1, 3), std::string("\xE1\x01\x62", 3));
  ASSERT_EQ(port.closeDevice(), 0);
  // Reopening the same link checks that the simulator keeps serving it after the host has closed
  // it.
  ASSERT_EQ(port.openDevice(), 0);
  Control("threadbreak 1");
  EXPECT_EQ(Ask(0xE1, 3), std::string("\xE1\x00\x61", 3));

  char relayon[] = {'\xE0', '\x02', '\x62'};
  ASSERT_EQ(port.writeBlock(relayon, 3), 0);
  usleep(50000);
  std::ifstream output(root / "output");
  std::string log((std::istreambuf_iterator<char>(output)), std::istreambuf_iterator<char>());
  EXPECT_NE(log.find("relay1 closed"), std::string::npos) << log;
}

TEST_F(BoardsimProgram, LogsEachExecutedTarget) {
  ASSERT_EQ(port.openDevice(), 0);
  const char frames[] = {'\xA0', 16, 0x30, '\xA6', 0, 0x26, '\xA2', 0, 0, 10, 0x2C};  // drop, hold, target 10
  ASSERT_EQ(port.writeBlock(const_cast<char*>(frames), sizeof frames), 0);
  std::string log;
  // Polls the log every 20 ms for up to two seconds, as the target is logged only once the axis
  // executes it.
  for (int i = 0; i < 100 && log.find("target x 10 y 0") == std::string::npos; ++i) {
    usleep(20000);
    std::ifstream output(root / "output");
    log.assign(std::istreambuf_iterator<char>(output), std::istreambuf_iterator<char>());
  }
  // The leading space and the newline pin the line's form: a time in ms, then the target.
  EXPECT_NE(log.find(" ms target x 10 y 0\n"), std::string::npos) << log;
}

// A reply held back by a lag does not hold the simulator: its control is
// served meanwhile.
TEST_F(BoardsimProgram, ControlIsServedWhileAReplyLags) {
  ASSERT_EQ(port.openDevice(), 0);
  Control("fault lag x 600");
  ASSERT_EQ(port.writeChar('\xA1'), 0);
  Control("status");
  std::ifstream output(root / "output");
  const std::string log((std::istreambuf_iterator<char>(output)), std::istreambuf_iterator<char>());
  EXPECT_NE(log.find("X pos "), std::string::npos) << log;
  // Read right after the status line is logged, the 600 ms lag still holds the reply back.
  EXPECT_LT(port.readChar(), 0);
  std::string reply;
  // Then up to 200 × 10 ms is allowed for the lagged reply.
  for (int i = 0; i < 200 && reply.size() < 3; ++i) {
    int byte = port.readChar();
    if (byte >= 0) reply += static_cast<char>(byte); else usleep(10000);
  }
  EXPECT_EQ(reply, std::string("\xA1\x01\x22", 3));
}

TEST_F(BoardsimProgram, RefusesAPathThatIsNoLink) {
  std::string taken = (root / "taken").string();
  std::ofstream(taken) << "a real device";
  const char* argv[] = {MARLO_BOARDSIM, taken.c_str(), nullptr};
  pid_t second;
  ASSERT_EQ(posix_spawn(&second, MARLO_BOARDSIM, nullptr, nullptr, const_cast<char**>(argv), environ), 0);
  int status = 0;
  waitpid(second, &status, 0);
  // A path that already exists as a regular file makes the program exit with status 1 and leaves
  // the file as it was.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
  EXPECT_TRUE(fs::is_regular_file(taken));
}

}  // namespace
