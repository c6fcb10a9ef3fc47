#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "boardsim/BoardServer.h"
#include "mrlib/Timer.h"
#include "support/TempRoot.h"

namespace {

// The simulator's line at a given rate, opened raw as the host opens the adapter.
class BoardLine : public ::testing::Test {
 protected:
  void Open(int baud) {
    std::filesystem::create_directories(sysroot.path + "/dev");
    server.reset();  // its link goes with it
    server.reset(new boardsim::BoardServer(sysroot.path + "/dev/ttyUSB0", baud));
    ASSERT_EQ(server->Error(), "");
    server->Start();
    fd = open((sysroot.path + "/dev/ttyUSB0").c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(fd, 0);
    termios raw;
    tcgetattr(fd, &raw);
    cfmakeraw(&raw);
    tcsetattr(fd, TCSANOW, &raw);
  }
  void TearDown() override {
    if (fd >= 0) close(fd);
    server.reset();
  }
  // Writes `request` at once and collects `length` reply bytes; the
  // milliseconds until the last of them came.
  double Exchange(const std::string& request, size_t length, std::string* reply) {
    mrlib::Timer taken;
    EXPECT_EQ(write(fd, request.data(), request.size()), ssize_t(request.size()));
    while (reply->size() < length && taken.curms() < 2000) {
      pollfd line = {fd, POLLIN, 0};
      char bytes[64];
      if (poll(&line, 1, 100) > 0) {
        const ssize_t n = read(fd, bytes, sizeof bytes);
        if (n > 0) reply->append(bytes, size_t(n));
      }
    }
    return taken.raw() / 1000.0;
  }

  testsupport::TempSysRoot sysroot;
  std::unique_ptr<boardsim::BoardServer> server;
  int fd = -1;
};

// Ten level queries written at once: at 9600 baud each byte takes ten bit
// times (1.04 ms) each way, a reply goes out only once its query is in, and
// the thirty reply bytes follow one another; without a rate they come at once.
TEST_F(BoardLine, RepliesKeepTheLinesPace) {
  const double bytems = 10 * 1000.0 / 9600;
  struct Case {
    int baud;
    int lagms;
    double least, most;
  } cases[] = {{boardsim::BoardServer::kLineBaud, 0, 31 * bytems, 31 * bytems + 60},
               {boardsim::BoardServer::kLineBaud, 40, 40 + 31 * bytems, 40 + 31 * bytems + 60},
               {0, 0, 0, 20}};
  for (const Case& c : cases) {
    ASSERT_NO_FATAL_FAILURE(Open(c.baud));
    ASSERT_EQ(server->Control("fault lag x " + std::to_string(c.lagms)), "");
    std::string reply;
    const double ms = Exchange(std::string(10, '\xA8'), 30, &reply);
    std::string expected;
    for (int i = 0; i < 10; ++i) expected += std::string("\xA8\x00\x28", 3);
    EXPECT_EQ(reply, expected) << c.baud;
    EXPECT_GE(ms, c.least) << c.baud << " baud, lag " << c.lagms;
    EXPECT_LE(ms, c.most) << c.baud << " baud, lag " << c.lagms;
    close(fd);
    fd = -1;
  }
}

}  // namespace
